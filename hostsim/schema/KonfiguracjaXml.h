// The host's configuration file config.xml: the database configurations it offers, as
//   <brevikq7><configuration><servers><server NAME SERVER IP PORT PROTOCOL PATH
//       DATABASE_USER DATABASE_PASSWORD/>...</servers></configuration></brevikq7>
// DATABASE_PASSWORD holds the password enciphered with the host cipher (krypto) under the
// installation's configuration key; an empty password is written as an empty attribute.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace konfiguracja {

// Protocol numbers as the host writes them.
enum Protokol { BrakProtokolu = 0, Tcp = 1, NetBui = 2, Lokalny = 3, Zdalny = 4 };

struct WpisSerwera {
    QString nazwa;       // NAME: the configuration's name
    QString serwer;      // SERVER: host name of the database server; empty for embedded files
    QString ip;          // IP
    QString port;        // PORT
    int protokol = Lokalny;  // PROTOCOL
    QString sciezka;     // PATH: the main database file as the server sees it
    QString uzytkownik;  // DATABASE_USER
    QString haslo;       // the password in the clear; written enciphered
};

// The document text (UTF-8, with an XML declaration).
QByteArray konfiguracjaXml(const QList<WpisSerwera>& wpisy, const QString& kluczKonfiguracji);

// Writes the document to a file; throws std::runtime_error when the file cannot be written.
void zapiszKonfiguracje(const QString& plik, const QList<WpisSerwera>& wpisy,
                        const QString& kluczKonfiguracji);

}  // namespace konfiguracja
