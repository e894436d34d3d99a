// A second (third, ...) holder for the lock tests: attaches to a database and takes and frees
// keys with the runtime's lock service on command.
//
//   lock_probe CONNECTION [KEY]      user and password from TAVIK_TEST_FB_USER/_PASSWORD
//
// With KEY it takes that key at once. Then it reads commands from stdin, one per line, and
// answers each with one line:
//   lock K    -> HELD | REFUSED        unlock K -> UNLOCKED
//   unlock    -> UNLOCKED (the key of the command line)
//   quit      -> leaves (disconnecting)
// "READY" is printed once attached; "ERROR text" when attaching fails.
#include "hostapi/Q7Blokady.h"
#include "hostapi/Q7Runtime.h"

#include "platform/fb/fb.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

void odpowiedz(const char* tekst) {
    std::printf("%s\n", tekst);
    std::fflush(stdout);
}

// A fresh service object for every use, as the module does.
bool zablokuj(fb::Database& baza, const QString& klucz) {
    auto* blokada = static_cast<q7::IQ7Blokada*>(q7::Q7API()->PobierzSerwis(q7::INT_LOCK));
    blokada->UstawBaze(&baza);
    blokada->UstawTabele(QStringLiteral("SEMAFORY"));
    blokada->UstawPole(QStringLiteral("NAZWA"));
    const bool wynik = blokada->Zablokuj(QString(), klucz, 0);
    blokada->Release();
    return wynik;
}

void odblokuj(fb::Database& baza, const QString& klucz) {
    auto* blokada = static_cast<q7::IQ7Blokada*>(q7::Q7API()->PobierzSerwis(q7::INT_LOCK));
    blokada->UstawBaze(&baza);
    blokada->UstawTabele(QStringLiteral("SEMAFORY"));
    blokada->UstawPole(QStringLiteral("NAZWA"));
    blokada->Odblokuj(klucz);
    blokada->Release();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: lock_probe CONNECTION [KEY]\n");
        return 2;
    }
    fb::Database baza;
    baza.setName(QString::fromLocal8Bit(argv[1]));
    baza.setUser(QString::fromLocal8Bit(qgetenv("TAVIK_TEST_FB_USER")));
    baza.setPassword(QString::fromLocal8Bit(qgetenv("TAVIK_TEST_FB_PASSWORD")));
    try {
        baza.connect();
    } catch (const fb::Error& e) {
        std::printf("ERROR %s\n", e.what());
        return 1;
    }
    odpowiedz("READY");
    const QString kluczStartowy = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (argc > 2) odpowiedz(zablokuj(baza, kluczStartowy) ? "HELD" : "REFUSED");

    std::string linia;
    while (std::getline(std::cin, linia)) {
        const QString polecenie = QString::fromStdString(linia).trimmed();
        if (polecenie == QLatin1String("quit")) break;
        if (polecenie == QLatin1String("unlock")) {
            odblokuj(baza, kluczStartowy);
            odpowiedz("UNLOCKED");
        } else if (polecenie.startsWith(QLatin1String("unlock "))) {
            odblokuj(baza, polecenie.mid(7));
            odpowiedz("UNLOCKED");
        } else if (polecenie.startsWith(QLatin1String("lock "))) {
            odpowiedz(zablokuj(baza, polecenie.mid(5)) ? "HELD" : "REFUSED");
        } else {
            odpowiedz("UNKNOWN");
        }
    }
    q7::ZwolnijBlokady(&baza);
    baza.disconnect();
    return 0;
}
