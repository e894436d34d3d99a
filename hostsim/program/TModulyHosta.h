// The host's module folder: registration libraries directly in it, each module's main library
// wherever its registration record points (usually a subfolder).
#pragma once

#include "hostapi/Q7Interfejsy.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace q7host {

// The registration record the host hands Registrate: larger than the fields a module writes,
// and filled with the host's own byte pattern so that anything else a module touches shows.
constexpr int RozmiarRekordu = 1024;
constexpr unsigned char WzorRekordu = 0xA5;

struct ZarejestrowanyModul {
    QString bibliotekaRejestracji;  // full path of the registration library
    unsigned char flaga = 0;
    QString nazwa;                  // display name
    QString sciezka;                // main library path as the record gives it
    QString sciezkaPelna;           // the same, resolved against the module folder
    QByteArray rekord;              // the whole record after Registrate
};

struct Rejestracja {
    std::vector<ZarejestrowanyModul> moduly;  // in the order of their file names
    QStringList bledy;                        // one message per library that failed
};

// Loads every *.so file directly in `folderModulow` (sorted by name) and calls Registrate of
// those that export it. Libraries that register stay loaded; the others are closed again.
Rejestracja ZarejestrujModuly(const QString& folderModulow);

// Decodes a length-prefixed Windows-1250 text at `offset` (at most `rozmiarPola` - 1 bytes).
QString CzytajTekstRekordu(const QByteArray& rekord, int offset, int rozmiarPola);

// A record path made absolute against the module folder; '\' counts as a separator.
QString RozwiazSciezke(const QString& folderModulow, const QString& sciezka);

// A module's main library, loaded and asked for a new module object.
class TBibliotekaModulu {
public:
    // Empty result and `blad` set when the library cannot be loaded or lacks Run.
    static TBibliotekaModulu Zaladuj(const QString& sciezka, QString* blad);
    bool zaladowana() const { return run_ != nullptr; }
    // Calls Run; the slot holds the module object (one reference for the caller) or nullptr.
    q7::IQ7Wtyczka* UtworzModul() const;

private:
    q7::RunFn run_ = nullptr;
};

}  // namespace q7host
