// Another module instance for lock tests: its own attachment to the same database and the
// host's lock service on it.
#pragma once

#include "hostapi/Q7Blokady.h"
#include "hostapi/Q7Runtime.h"
#include "platform/fb/fb.h"

#include <QString>

namespace testy {

// Another module instance: its own attachment and the host's lock service on it.
class DrugiUzytkownik {
public:
    explicit DrugiUzytkownik(const QString& sciezka) {
        baza_.setName(sciezka);
        baza_.connect();
    }
    ~DrugiUzytkownik() {
        q7::ZwolnijBlokady(&baza_);
        baza_.disconnect();
    }
    bool zablokuj(const QString& klucz) {
        q7::IQ7Blokada* b = usluga();
        const bool wynik = b->Zablokuj(QString(), klucz, 0);
        b->Release();
        return wynik;
    }
    void odblokuj(const QString& klucz) {
        q7::IQ7Blokada* b = usluga();
        b->Odblokuj(klucz);
        b->Release();
    }
    // Takes the key and gives it back at once: whether it was free.
    bool wolny(const QString& klucz) {
        const bool wynik = zablokuj(klucz);
        odblokuj(klucz);
        return wynik;
    }

private:
    q7::IQ7Blokada* usluga() {
        auto* b = static_cast<q7::IQ7Blokada*>(q7::Q7API()->PobierzSerwis(q7::INT_LOCK));
        b->UstawBaze(&baza_);
        b->UstawTabele(QStringLiteral("SEMAFORY"));
        b->UstawPole(QStringLiteral("NAZWA"));
        return b;
    }
    fb::Database baza_;
};

}  // namespace testy
