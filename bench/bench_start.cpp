// bench_start [N [T]]: how soon after a board is shown its due dates are final, at N companies
// (default 1000), each with a company database of its own (the demo's company database with
// its payroll calendars and holidays, copied N times), embedded and, when the private test server
// is there (scripts/fbserver.sh), through it.
//
// The board holds a row per company and a second one for every third (a shareholder); seven rows
// in ten have an open obligation, the rest are paid, so their dates wait for no calendar. As the
// main window does it: every row's state on weekends only, the calendars of the companies with an
// open row asked for, each pick-up on this thread recomputing the rows of the companies that came
// in. "dates final" runs from the request to the last pick-up; "longest pick-up" is the longest
// time a pick-up held this thread. For comparison the way before: one reading thread, every
// company of the board. The states at the end are checked against those computed at once with
// every calendar in memory.
//
// Then the next start: the calendars kept in the main database by the first one show the dates
// at once ("dates shown": from the request, the kept calendars read and every state computed),
// while the company databases are read all the same to verify them; meanwhile the host changed
// the calendar of a few companies (a working day made a holiday), so their rows must be
// corrected, and only theirs. "final" is the last verified pick-up. The embedded engine runs as
// the host runs it (the installation's engine, files shared between processes). Last line:
// "dates final X ms embedded, Y ms test server" (the next start's verified dates) with the dates
// shown at once.
#include "bench/Pomiary.h"
#include "db/Uparametry.h"
#include "hostsim/demo/GeneratorDemo.h"
#include "hostsim/demo/PlanDemo.h"
#include "hostsim/schema/SchematHosta.h"
#include "ledger/UTerminyTablicy.h"
#include "platform/fb/embedded.h"
#include "platform/fb/fb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>

using namespace tavik;
using tavik::bench::wypisz;

namespace {

// October: VAT due on the 11th of November falls on a holiday for every fourth company.
constexpr int Rok = 2025, Miesiac = 10;
const QDate Dzis(2025, 11, 5);
int Watki = 0;  // reading threads (0: the reader's own choice)

struct Serwer {
    QString adres, uzytkownik, haslo, dane;
    bool jest() const { return !adres.isEmpty(); }
    QString nazwa(const QString& plik) const { return jest() ? adres + QLatin1Char(':') + plik : plik; }
};

// The board: a row per company, a shareholder's row for every third one.
struct Tablica {
    TZbiorWierszy wiersze;
    TTerminyTablicy terminy;
};

void zbudujTablice(Tablica& t, int n) {
    t.wiersze.Kolumny = {QStringLiteral("ID"),       QStringLiteral("IDFIRMY"),      QStringLiteral("IDUDZIALOWCA"),
                         QStringLiteral("NRFIRMY"),  QStringLiteral("ROK"),          QStringLiteral("MIESIAC"),
                         QStringLiteral("ZUS_SUMA"), QStringLiteral("ZUS_CZY_PLACI"), QStringLiteral("ZUS_SUMA_ZAP"),
                         QStringLiteral("VAT_7"),    QStringLiteral("VAT_7W"),       QStringLiteral("VAT_7_ZAP"),
                         QStringLiteral("VAT_OKRES")};
    int id = 0;
    for (int nr = 1; nr <= n; ++nr)
        for (int udzialowiec : {0, 5000 + nr}) {
            if (udzialowiec && nr % 3) continue;
            ++id;
            const bool otwarty = id % 10 < 7;
            t.wiersze.Wiersze.append({fb::Value(int64_t(id)), fb::Value(int64_t(100 + nr)), fb::Value(int64_t(udzialowiec)),
                                      fb::Value(int64_t(nr)), fb::Value(int64_t(Rok)), fb::Value(int64_t(Miesiac)),
                                      fb::Value(812.5), fb::Value(int64_t(1)), fb::Value(int64_t(otwarty ? 0 : 1)),
                                      fb::Value(300.0), fb::Value(int64_t(1)), fb::Value(int64_t(otwarty && id % 2 ? 0 : 1)),
                                      fb::Value(int64_t(0))});
            t.terminy.UstawDni(Rok, 100 + nr, udzialowiec, {15, 20, 20, 20, nr % 4 ? 25 : 11}, {0, 0, 0, 0, 0});
        }
    t.terminy.Zegar = [] { return Dzis; };
}

struct Wynik {
    double pokazane = 0, koniec = 0, najdluzej = 0;
    int firmy = 0, zmienione = 0, otwarcia = 0, zachowane = 0;
    std::set<int> firmyZmienionychWierszy;
};

// The calendars asked for as the window asks for them and picked up on this thread. With
// `glowna`: the kept calendars are taken first and the read ones kept at the end.
Wynik zmierz(const Serwer& s, const QString& katalog, int n, int watki, bool wszystkieFirmy,
             fb::Database* glowna = nullptr) {
    Tablica t;
    zbudujTablice(t, n);
    Wynik w;
    QElapsedTimer zegar;
    zegar.start();
    if (glowna) w.zachowane = t.terminy.WczytajZachowaneKalendarze(*glowna, Rok);
    std::vector<TStanTerminow> stany = t.terminy.Stany(t.wiersze, Rok, Miesiac);
    w.pokazane = zegar.nsecsElapsed() / 1e6;
    const std::vector<TStanTerminow> pokazane = stany;
    QEventLoop petla;
    std::unique_ptr<TWczytywanieKalendarzy> czytnik;
    auto odbierz = [&] {
        QElapsedTimer z;
        z.start();
        std::set<int> numery;
        for (const TWczytywanieKalendarzy::TWynik& r : czytnik->Odbierz()) {
            if (!r.Blad.isEmpty()) std::fprintf(stderr, "calendar %d: %s\n", r.Numer, r.Blad.toUtf8().constData());
            t.terminy.UstawKalendarz(r.Numer, r.Rok, r.Blad.isEmpty() ? r.Kalendarz : nullptr);
            numery.insert(r.Numer);
        }
        if (wszystkieFirmy) {
            // The way before: every state anew.
            std::vector<TStanTerminow> nowe = t.terminy.Stany(t.wiersze, Rok, Miesiac);
            for (size_t i = 0; i < nowe.size(); ++i) w.zmienione += nowe[i] == stany[i] ? 0 : 1;
            stany = std::move(nowe);
        } else {
            w.zmienione += int(t.terminy.PrzeliczFirmy(t.wiersze, stany, numery, Rok, Miesiac, Dzis).size());
        }
        w.najdluzej = std::max(w.najdluzej, z.nsecsElapsed() / 1e6);
        if (czytnik->Bezczynne()) {
            w.koniec = zegar.nsecsElapsed() / 1e6;
            petla.quit();
        }
    };
    czytnik = std::make_unique<TWczytywanieKalendarzy>(
        s.jest() ? s.uzytkownik : QStringLiteral("SYSDBA"), s.haslo,
        [&] { QMetaObject::invokeMethod(&petla, odbierz, Qt::QueuedConnection); }, watki);
    std::set<int> numery;
    if (wszystkieFirmy)
        for (int nr = 1; nr <= n; ++nr) numery.insert(nr);
    else
        numery = t.terminy.FirmyDoKalendarza(t.wiersze, stany, Rok);
    std::vector<TWczytywanieKalendarzy::TZadanie> zadania;
    for (int nr : numery)
        zadania.push_back({nr, Rok, s.nazwa(katalog + QLatin1Char('/') + schemat::nazwaPlikuBazyFirmy(nr))});
    w.firmy = int(zadania.size());
    czytnik->Zlec(zadania);
    petla.exec();
    w.otwarcia = czytnik->LiczbaOtwarc();
    czytnik.reset();
    // The same states as with every calendar there from the start.
    if (stany != t.terminy.Stany(t.wiersze, Rok, Miesiac)) std::fprintf(stderr, "the states differ from those computed at once\n");
    for (size_t i = 0; i < stany.size(); ++i)
        if (stany[i] != pokazane[i]) w.firmyZmienionychWierszy.insert(t.wiersze.Wiersze[qsizetype(i)][3].toInt());
    if (glowna) t.terminy.ZachowajKalendarze(*glowna, Rok);
    return w;
}

// N company databases in a folder (on the server's side when there is one): the demo's first
// company, copied.
void przygotuj(const Serwer& s, const QString& katalog, int n) {
    const demo::PlanDemo plan = demo::planDemo(4, Rok);
    const QString wzor = katalog + QLatin1Char('/') + schemat::nazwaPlikuBazyFirmy(1);
    {
        demo::GeneratorDemo generator(plan, Dzis);
        fb::Database b;
        b.setName(s.nazwa(wzor));
        if (s.jest()) {
            b.setUser(s.uzytkownik);
            b.setPassword(s.haslo);
        }
        b.create(s.nazwa(wzor));
        schemat::utworzBazeFirmy(b);
        generator.wypelnijBazeFirmy(plan.firmy.first(), b);
        b.disconnect();
    }
    for (int nr = 2; nr <= n; ++nr)
        if (!QFile::copy(wzor, katalog + QLatin1Char('/') + schemat::nazwaPlikuBazyFirmy(nr)))
            throw std::runtime_error("cannot copy a company database");
}

// The host changes the calendars of companies `numery`: November 17th becomes a holiday.
void zmienKalendarze(const Serwer& s, const QString& katalog, const std::set<int>& numery) {
    for (int nr : numery) {
        fb::Database b;
        b.setName(s.nazwa(katalog + QLatin1Char('/') + schemat::nazwaPlikuBazyFirmy(nr)));
        if (s.jest()) {
            b.setUser(s.uzytkownik);
            b.setPassword(s.haslo);
        }
        b.connect();
        b.execute(
            QString::fromUtf8("update KP_KALENDARZ_DNI set ID_DNIA = (select first 1 ID from KP_KALENDARZ_DZIEN "
                              "where RODZAJ_DNIA_WOLNEGO = '\u015A') where DZIEN = '2025-11-17'"));
        b.execute(
            QStringLiteral("insert into KP_DNI_SWIATECZNE (ID, DZIEN, NAZWA) values (gen_id(GEN_KP_DNI_SWIATECZNE, 1), "
                           "'2025-11-17', 'Dzień firmy')"));
        b.commitRetaining();
        b.disconnect();
    }
}

Wynik zmierzBiuro(const Serwer& s, int n) {
    QTemporaryDir katalog(s.jest() ? s.dane + QStringLiteral("/bench-start-XXXXXX") : QDir::tempPath() + QStringLiteral("/bench-start-XXXXXX"));
    if (!katalog.isValid()) throw std::runtime_error("no temporary folder");
    przygotuj(s, katalog.path(), n);
    const char* gdzie = s.jest() ? "test server" : "embedded";
    zmierz(s, katalog.path(), std::min(n, 50), 0, false);  // warm-up: the engine's caches
    const Wynik przedtem = zmierz(s, katalog.path(), n, 1, true);
    wypisz(QStringLiteral("%1, before (one thread, every company): %2 calendars in %3 ms, longest pick-up %4 ms")
               .arg(QLatin1String(gdzie))
               .arg(przedtem.firmy)
               .arg(przedtem.koniec, 0, 'f', 0)
               .arg(przedtem.najdluzej, 0, 'f', 1));
    const Wynik teraz = zmierz(s, katalog.path(), n, Watki, false);
    wypisz(QStringLiteral("%1, now (%2 threads, companies with an open row): %3 calendars in %4 ms, %5 rows changed, "
                          "longest pick-up %6 ms; %7 times faster")
               .arg(QLatin1String(gdzie))
               .arg(Watki > 0 ? Watki : TWczytywanieKalendarzy::DomyslneWatki())
               .arg(teraz.firmy)
               .arg(teraz.koniec, 0, 'f', 0)
               .arg(teraz.zmienione)
               .arg(teraz.najdluzej, 0, 'f', 1)
               .arg(przedtem.koniec / teraz.koniec, 0, 'f', 1));
    // The first start keeps what it read in the main database; the host then changes a few
    // companies' calendars; the next start shows the kept ones at once and verifies every one.
    fb::Database glowna;
    glowna.setName(s.nazwa(katalog.path() + QStringLiteral("/glowna.fdb")));
    if (s.jest()) {
        glowna.setUser(s.uzytkownik);
        glowna.setPassword(s.haslo);
    }
    glowna.create(glowna.name());
    const Wynik pierwszy = zmierz(s, katalog.path(), n, Watki, false, &glowna);
    // Five companies with an open row, spread over the roster.
    std::set<int> zmienione;
    {
        Tablica t;
        zbudujTablice(t, n);
        const std::set<int> otwarte =
            t.terminy.FirmyDoKalendarza(t.wiersze, t.terminy.Stany(t.wiersze, Rok, Miesiac), Rok);
        int i = 0;
        for (int nr : otwarte)
            if (i++ % std::max(1, int(otwarte.size()) / 5) == 0 && zmienione.size() < 5) zmienione.insert(nr);
    }
    zmienKalendarze(s, katalog.path(), zmienione);
    const Wynik nastepny = zmierz(s, katalog.path(), n, Watki, false, &glowna);
    bool tylkoZmienione = !nastepny.firmyZmienionychWierszy.empty();
    for (int nr : nastepny.firmyZmienionychWierszy) tylkoZmienione = tylkoZmienione && zmienione.count(nr);
    const qsizetype bajty =
        TParametry(glowna)
            .CzytajStrumien(TParametry::FirmaModulu, QString(klucze::KALENDARZE_FIRM) + QString::number(Rok))
            .size();
    wypisz(QStringLiteral(
               "%1, next start (%2 calendars kept by the first in %3 kB, %4 of them changed by the host since): "
               "dates shown %5 ms, final %6 ms after verifying %7 calendars; %8 rows corrected, %9")
               .arg(QLatin1String(gdzie))
               .arg(nastepny.zachowane)
               .arg(double(bajty) / 1024, 0, 'f', 0)
               .arg(zmienione.size())
               .arg(nastepny.pokazane, 0, 'f', 1)
               .arg(nastepny.koniec, 0, 'f', 0)
               .arg(nastepny.firmy)
               .arg(nastepny.zmienione)
               .arg(tylkoZmienione ? QStringLiteral("each of a changed company")
                                   : QStringLiteral("NOT JUST THE CHANGED COMPANIES' (a fault)")));
    if (pierwszy.zachowane != 0) std::fprintf(stderr, "the first start found kept calendars\n");
    glowna.drop();
    return nastepny;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 1000;
    Watki = argc > 2 ? std::atoi(argv[2]) : 0;
    if (n < 1 || n > 20000 || Watki < 0 || Watki > 16) {
        std::fprintf(stderr, "usage: bench_start [N [T]]   (1 <= N <= 20000, default 1000; T reading threads, 0-16)\n");
        return 2;
    }
    QTemporaryDir instalacja;
    const fb::EngineSetup silnik = fb::useInstallationEngine(instalacja.path());
    if (!silnik.ok) std::fprintf(stderr, "%s\n", silnik.error.toUtf8().constData());
    try {
        const Wynik wbudowany = zmierzBiuro(Serwer{}, n);
        Serwer s{qEnvironmentVariable("TAVIK_TEST_FB_SERVER"), qEnvironmentVariable("TAVIK_TEST_FB_USER"),
                 qEnvironmentVariable("TAVIK_TEST_FB_PASSWORD"), qEnvironmentVariable("TAVIK_TEST_FB_DATA")};
        QString serwer = QStringLiteral("no test server"), pokazaneSerwer;
        if (s.jest()) {
            const Wynik w = zmierzBiuro(s, n);
            serwer = QStringLiteral("%1 ms test server").arg(w.koniec, 0, 'f', 0);
            pokazaneSerwer = QStringLiteral(", %1 ms test server").arg(w.pokazane, 0, 'f', 1);
        }
        wypisz(
            QStringLiteral("dates final %1 ms embedded, %2 (%3 companies; shown at once by the kept calendars in %4 ms "
                           "embedded%5)")
                .arg(wbudowany.koniec, 0, 'f', 0)
                .arg(serwer)
                .arg(n)
                .arg(wbudowany.pokazane, 0, 'f', 1)
                .arg(pokazaneSerwer));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
