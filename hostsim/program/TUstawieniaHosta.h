// What the host knows about its installation: the session (sesja.ini, overridable from the
// command line) and the database server entries of config.xml.
#pragma once

#include <QString>

#include <optional>

namespace q7host {

// One /brevikq7/configuration/servers/server entry of config.xml.
struct WpisSerwera {
    QString nazwa;       // NAME
    QString serwer;      // SERVER
    QString ip;          // IP
    QString port;        // PORT
    int protokol = -1;   // PROTOCOL; -1 when absent or not a number
    QString sciezka;     // PATH
    QString uzytkownik;  // DATABASE_USER
    QString haslo;       // DATABASE_PASSWORD, enciphered as the file has it
};

// The logged-in session: configuration name, user id, database file of the active company.
struct Sesja {
    QString konfiguracja;
    int uzytkownik = -1;
    QString bazaFirmy;
};

// Reads group [sesja] of an ini file (konfiguracja, uzytkownik, baza_firmy). A missing file
// or key leaves the default.
Sesja CzytajSesje(const QString& plikIni);

// The first server entry whose NAME (trimmed) equals `nazwa` exactly. Without one, or when the
// file cannot be read, nothing; `blad` then says why.
std::optional<WpisSerwera> ZnajdzSerwer(const QString& plikXml, const QString& nazwa,
                                        QString* blad = nullptr);

// The main database connection string: PATH alone for a local database, otherwise
// SERVER + ("/" + PORT when there is a port) + ":" + PATH.
QString StringPolaczenia(const WpisSerwera& wpis);

}  // namespace q7host
