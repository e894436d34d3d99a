// One module instance bringing a database to the current schema, for the multi-process test.
//
//   schemat_probe <connection string>
//
// The database user and password come from TAVIK_TEST_FB_USER and TAVIK_TEST_FB_PASSWORD.
// Prints, one per line: "ZABLOKOWANO" when the upgrade starts (it holds the upgrade lock then),
// "WYNIK 1" or "WYNIK 0", "KOMUNIKAT <text>" for every message shown (CR, LF and backslash
// escaped), "WERSJA <stored version>". With TAVIK_SCHEMAT_PROBE_PAUZA=1 it waits for a line on
// its standard input after "ZABLOKOWANO", so that a test can start another instance while this
// one holds the lock. With TAVIK_SCHEMAT_PROBE_START=1 it prints "POLACZONO" once connected and
// waits for a line on its standard input before it starts, so that a test can let several
// instances go at the same moment. What the schema code logs (category "tavik.schemat", such as
// waiting for an object another connection is creating) is printed as "LOG <text>".
// Exit code 0, or 2 when the database cannot be used.
#include "platform/pytania/Pytania.h"
#include "db/UAktualizacjaTabel.h"
#include "db/Uparametry.h"
#include "platform/fb/fb.h"
#include "db/uPolaczenie.h"

#include <QLoggingCategory>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

void wypisz(const QString& linia) {
    std::fputs(linia.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QString zakoduj(QString tekst) {
    return tekst.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\r'), QStringLiteral("\\r"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

void naKomunikat(QtMsgType, const QMessageLogContext& kontekst, const QString& tekst) {
    if (kontekst.category && std::strcmp(kontekst.category, "tavik.schemat") == 0) {
        wypisz(QStringLiteral("LOG ") + zakoduj(tekst));
        return;
    }
    std::fputs((tekst + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

// The progress reporter starts once the upgrade lock is held: the moment to tell the test.
class TPasekProby : public tavik::TRaport::Pasek {
public:
    explicit TPasekProby(bool pauza) : pauza_(pauza) {}
    void UstawMaksimum(int) override {
        wypisz(QStringLiteral("ZABLOKOWANO"));
        if (!pauza_) return;
        std::string linia;
        std::getline(std::cin, linia);
    }
    void UstawPozycje(int) override {}
    void UstawSzczyt(int) override {}
    void UstawOpis(const QString&) override {}

private:
    bool pauza_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: schemat_probe <connection string>\n", stderr);
        return 2;
    }
    qInstallMessageHandler(naKomunikat);
    tavik::TPytaniaZastepcze pytania;
    tavik::TPolaczenie polaczenie;
    polaczenie.BazaGlowna.setName(QString::fromLocal8Bit(argv[1]));
    const QString uzytkownik = qEnvironmentVariable("TAVIK_TEST_FB_USER");
    if (!uzytkownik.isEmpty()) polaczenie.BazaGlowna.setUser(uzytkownik);
    polaczenie.BazaGlowna.setPassword(qEnvironmentVariable("TAVIK_TEST_FB_PASSWORD"));
    try {
        polaczenie.BazaGlowna.connect();
        if (qEnvironmentVariable("TAVIK_SCHEMAT_PROBE_START") == QLatin1String("1")) {
            wypisz(QStringLiteral("POLACZONO"));
            std::string linia;
            std::getline(std::cin, linia);
        }
        tavik::TParametry parametry(polaczenie.BazaGlowna);
        TPasekProby pasek(qEnvironmentVariable("TAVIK_SCHEMAT_PROBE_PAUZA") == QLatin1String("1"));
        tavik::TRaport raport(&pasek, &tavik::ZglaszanieOkien());
        const bool wynik = tavik::UzupelnijSchemat(polaczenie, parametry, raport);
        wypisz(QStringLiteral("WYNIK ") + (wynik ? QLatin1Char('1') : QLatin1Char('0')));
        for (const QString& komunikat : pytania.skrypt.komunikaty())
            wypisz(QStringLiteral("KOMUNIKAT ") + zakoduj(komunikat));
        wypisz(QStringLiteral("WERSJA ") +
               parametry.CzytajTekst(-1, QStringLiteral("WERSJABAZY"), QStringLiteral("brak")));
    } catch (const fb::Error& e) {
        wypisz(QStringLiteral("BLAD ") + zakoduj(e.message()));
        return 2;
    }
    return 0;
}
