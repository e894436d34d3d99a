// A parent that holds database resources while a program it started lives on:
//   uruchamianie_probe DATABASE PIDFILE [LOCKKEY]
// connects (user and password from TAVIK_TEST_FB_USER / TAVIK_TEST_FB_PASSWORD for a server),
// takes LOCKKEY through the runtime's lock service when given, starts a shell that writes its
// process id to PIDFILE and then sleeps, prints "gotowe" and waits to be killed.
#include "hostapi/Q7Runtime.h"
#include "platform/proces/Uruchamianie.h"
#include "platform/fb/fb.h"

#include <QString>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    fb::Database baza;
    baza.setName(QString::fromLocal8Bit(argv[1]));
    baza.setUser(qEnvironmentVariable("TAVIK_TEST_FB_USER", QStringLiteral("SYSDBA")));
    baza.setPassword(qEnvironmentVariable("TAVIK_TEST_FB_PASSWORD"));
    baza.connect();
    q7::IQ7Blokada* blokada = nullptr;
    if (argc > 3) {
        void* wynik = nullptr;
        q7::IQ7Unknown* serwis = q7::Q7API()->PobierzSerwis(q7::INT_LOCK);
        if (!serwis || serwis->QueryInterface(q7::IID_IQ7Blokada, &wynik) != q7::S_OK) return 3;
        blokada = static_cast<q7::IQ7Blokada*>(wynik);
        blokada->UstawBaze(&baza);
        blokada->UstawTabele(QStringLiteral("SEMAFORY"));
        blokada->UstawPole(QStringLiteral("NAZWA"));
        if (!blokada->Zablokuj(QString(), QString::fromLocal8Bit(argv[3]), 0)) return 4;
    }
    const QString plik = QString::fromLocal8Bit(argv[2]);
    const bool uruchomiony = tavik::UruchomOdlaczony(
        QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("echo $$ > '%1.tmp' && mv '%1.tmp' '%1' && exec sleep 60").arg(plik)});
    if (!uruchomiony) return 5;
    std::printf("gotowe\n");
    std::fflush(stdout);
    for (;;) pause();
}
