// bench_mail [N]: sends N messages (default 200) to the loopback SMTP server of the tests
// (tests/wspolne/serwer_smtp.py) with STARTTLS and AUTH LOGIN, every reply of the server delayed
// by 20 ms to stand for a real server's round trip: once with a connection per message, once with
// one session for the whole batch. Each message is a small letter with a logo, as a batch of
// notices goes out. Prints per way the time, the connections opened and the messages the server
// received; last line "messages per second R1, R2, ratio Q" (R1 a connection per message, R2 one
// session, Q = R2 / R1).
#include "mail/uMime.h"
#include "mail/uSmtp.h"
#include "tests/wspolne/SerwerSmtp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

const QString UZYTKOWNIK = QStringLiteral("biuro@bench.tavik");
const QString HASLO = QStringLiteral("haslo-benchmarku");

// Sends n messages on one session; returns messages a second, or a negative value on failure.
double Wyslij(bool naWiadomosc, int n, const testy::CertyfikatyTestowe& cert, const QString& logo) {
    testy::OpcjeSerwera o = testy::OpcjeSerwera::Z(QStringLiteral("starttls"), cert, UZYTKOWNIK, HASLO);
    o.opoznienieMs = 20;
    testy::SerwerSmtp serwer(o);
    if (!serwer.port()) {
        std::fprintf(stderr, "serwer SMTP nie wystartował: %s\n", qPrintable(serwer.blad()));
        return -1;
    }
    tavik::TUstawieniaSmtp u;
    u.Host = QStringLiteral("localhost");
    u.Port = serwer.port();
    u.Uzytkownik = UZYTKOWNIK;
    u.Haslo = HASLO;
    u.Ssl = QStringLiteral("STARTTLS");
    u.TypAuth = QStringLiteral("satDefault");
    u.PlikCA = cert.plik(QStringLiteral("ca.pem"));
    u.PolaczenieNaWiadomosc = naWiadomosc;

    QElapsedTimer zegar;
    zegar.start();
    int przyjete = 0;
    {
        tavik::TSesjaSmtp sesja(u);
        for (int i = 0; i < n; ++i) {
            tavik::TDaneWiadomosci d;
            d.NadawcaNazwa = QStringLiteral("Biuro Rachunkowe Łączka");
            d.NadawcaAdres = UZYTKOWNIK;
            d.Do = {{QStringLiteral("Klient nr %1 Sp. z o.o.").arg(i), QStringLiteral("klient%1@bench.tavik").arg(i)}};
            d.Temat = QStringLiteral("Składki ZUS za 03/2024 – klient %1").arg(i);
            d.TrescHtml = QStringLiteral("<html><body><img src=\"cid:logo_small\"><p>Szanowni Państwo,</p>"
                                         "<p>składki do zapłaty: 1%1,00 zł do 15.04.2024.</p></body></html>")
                              .arg(i);
            d.Logo = logo;
            tavik::TWiadomoscMime w;
            QString blad;
            if (!tavik::TBudowaMime::Zbuduj(d, w, blad)) {
                std::fprintf(stderr, "%s\n", qPrintable(blad));
                return -1;
            }
            const tavik::TWynikWysylki wynik = sesja.Wyslij(w);
            if (!wynik.Przyjeta) {
                std::fprintf(stderr, "wiadomość %d: %s\n", i, qPrintable(wynik.Komunikat()));
                return -1;
            }
            ++przyjete;
        }
        sesja.Zakoncz();
        const double s = zegar.elapsed() / 1000.0;
        std::printf("%-26s %4d messages in %6.2f s, %3d connections, server received %d\n",
                    naWiadomosc ? "connection per message:" : "one session per batch:", przyjete, s,
                    sesja.LiczbaPolaczen(), int(serwer.wiadomosci().size()));
        if (serwer.wiadomosci().size() != n) return -1;
        return przyjete / s;
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 200;
    if (n <= 0) {
        std::fprintf(stderr, "użycie: bench_mail [N]\n");
        return 2;
    }
    testy::CertyfikatyTestowe cert;
    if (!cert.blad.isEmpty()) {
        std::fprintf(stderr, "certyfikaty: %s\n", qPrintable(cert.blad));
        return 1;
    }
    const QString logo = cert.plik(QStringLiteral("logo.png"));
    {
        QFile f(logo);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(4000, '\x07'));
    }
    std::printf("bench_mail: %d messages, STARTTLS and AUTH LOGIN, every reply delayed 20 ms\n", n);
    std::fflush(stdout);
    const double r1 = Wyslij(true, n, cert, logo);
    std::fflush(stdout);
    const double r2 = Wyslij(false, n, cert, logo);
    if (r1 <= 0 || r2 <= 0) return 1;
    std::printf("messages per second %.1f, %.1f, ratio %.2f\n", r1, r2, r2 / r1);
    return 0;
}
