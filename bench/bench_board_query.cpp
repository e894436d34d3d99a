// bench_board_query [R]: the main window's board query (TInfoFirmy::OtworzTablice: prepare, run,
// fetch every row) on main databases of 250 and of 1,000 companies, for the administrator and for
// an ordinary user; each time is the median of R runs (default 7) after one warm-up run.
//
// The host data is the demo generator's main database (companies in the demo's seven profiles,
// their shareholders, users, declarations); the roster is the demo's own (a row per company or
// per shareholder, the users in turn as caretakers, two caretakers on some rows, the test company
// without any), and the ledger holds three refreshed months (2024-12, 2025-01 and 2025-02) of
// which the board shows the last. No company database is needed: the statistics are skipped and
// the demo roster takes no payroll figures from companies whose databases it cannot open.
//
// The board query is timed alone (the live board's watcher off); the opening as the main window
// does it, with the watcher taking the month's stamps first, is printed for the administrator
// too. Last line: "board query 250: X ms, 1000: Y ms, growth G" with G = Y / X for the
// administrator (a query that grows linearly with the rows gives about 4).
#include "hostsim/demo/GeneratorDemo.h"
#include "hostsim/demo/PlanDemo.h"
#include "hostsim/schema/SchematHosta.h"
#include "ledger/UInfoFirmy.h"
#include "ledger/uStartModulu.h"
#include "platform/fb/fb.h"
#include "platform/pytania/Pytania.h"
#include "db/uPolaczenie.h"
#include "tools/tavik-refresh/DemoRoster.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

using namespace tavik;

namespace {

const QDate Dzis(2025, 3, 15);
constexpr int Rok = 2025, Miesiac = 2;

void wypisz(const QString& tekst) {
    std::printf("%s\n", tekst.toUtf8().constData());
    std::fflush(stdout);
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Wynik {
    double administrator = 0, zObserwatorem = 0, uzytkownik = 0;
};

// One main database of `n` companies, its roster and ledger, and the two boards timed.
Wynik zmierz(int n, int powtorzenia) {
    QTemporaryDir katalog;
    if (!katalog.isValid()) throw std::runtime_error("no temporary folder");
    const demo::PlanDemo plan = demo::planDemo(n, Rok);
    QElapsedTimer t;
    t.start();
    {
        demo::GeneratorDemo generator(plan, Dzis);
        fb::Database b;
        b.create(katalog.path() + QLatin1Char('/') + QLatin1String(schemat::kPlikBazyGlownej));
        schemat::utworzBazeGlowna(b);
        generator.wypelnijBazeGlowna(b);
        b.disconnect();
        // The start opens the host's current company; its database may stay empty.
        fb::Database f;
        f.create(katalog.path() + QLatin1Char('/') + schemat::nazwaPlikuBazyFirmy(1));
        schemat::utworzBazeFirmy(f);
        f.disconnect();
    }

    TPolaczenie p;
    p.SciezkaHosta = katalog.path() + QLatin1Char('/');
    p.SciezkaModulu = katalog.path() + QStringLiteral("/Moduly/P7341/libP7341.so");
    p.Baza.StringPolaczenia = katalog.path() + QLatin1Char('/') + QLatin1String(schemat::kPlikBazyGlownej);
    p.Baza.Uzytkownik = QStringLiteral("SYSDBA");
    p.IdUzytkownika = plan.idAdministratora();
    p.NumerFirmy = 1;
    TRaport raport;
    TStartModulu start(p, raport);
    if (start.Uruchom() != TWynikStartu::Udany) throw std::runtime_error(start.Blad().toStdString());
    QString dziennik;
    QTextStream out(&dziennik);
    const TPodsumowanieDemo roster = WypelnijRosterDemo(p, Dzis, out);
    TInfoFirmy& info = *start.InfoFirmy();
    info.PomijajStatystyki = true;
    for (const auto& [rok, miesiac] : {std::pair{2024, 12}, {2025, 1}, {2025, 2}}) {
        info.Rok = rok;
        info.Miesiac = miesiac;
        info.AktualizujWszystkie();
    }
    const qint64 wLedgerze = fb::scalar(p.BazaGlowna, QStringLiteral("select count(*) from P7341_ZLD_DANE")).toInt();
    wypisz(QStringLiteral("%1 companies: %2 roster rows with %3 caretaker links (both years), %4 month rows; "
                          "made in %5 s")
               .arg(n)
               .arg(roster.WierszeRostera)
               .arg(roster.Opiekunowie)
               .arg(wLedgerze)
               .arg(double(t.elapsed()) / 1000, 0, 'f', 1));

    info.Rok = Rok;
    info.Miesiac = Miesiac;
    auto czas = [&](int& wiersze) {
        info.OtworzTablice();  // warm-up: the pages in the cache, the statement's metadata
        std::vector<double> czasy;
        for (int i = 0; i < powtorzenia; ++i) {
            QElapsedTimer z;
            z.start();
            info.OtworzTablice();
            czasy.push_back(double(z.nsecsElapsed()) / 1e6);
        }
        wiersze = int(info.Tablica().Wiersze.size());
        return mediana(czasy);
    };
    Wynik w;
    int wierszeAdmina = 0, wierszeUzytkownika = 0;
    info.ObserwujZmiany = true;
    w.zObserwatorem = czas(wierszeAdmina);
    info.ObserwujZmiany = false;
    w.administrator = czas(wierszeAdmina);
    // An ordinary user: the first caretaker of the demo who is not an administrator.
    p.CzyAdmin = false;
    p.IdUzytkownika = plan.uzytkownicy.value(1).id;
    w.uzytkownik = czas(wierszeUzytkownika);
    wypisz(QStringLiteral("  administrator: %1 board rows in %2 ms (%3 ms with the live board's stamps); "
                          "user %4: %5 rows in %6 ms")
               .arg(wierszeAdmina)
               .arg(w.administrator, 0, 'f', 1)
               .arg(w.zObserwatorem, 0, 'f', 1)
               .arg(p.IdUzytkownika)
               .arg(wierszeUzytkownika)
               .arg(w.uzytkownik, 0, 'f', 1));
    return w;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int powtorzenia = argc > 1 ? std::atoi(argv[1]) : 7;
    if (powtorzenia < 1 || powtorzenia > 1000) {
        std::fprintf(stderr, "usage: bench_board_query [R]   (1 <= R <= 1000, default 7)\n");
        return 2;
    }
    TPytaniaZastepcze pytania;  // the refresh's notices are counted, never shown
    try {
        const Wynik maly = zmierz(250, powtorzenia);
        const Wynik duzy = zmierz(1000, powtorzenia);
        wypisz(QStringLiteral("user's board: 250: %1 ms, 1000: %2 ms, growth %3")
                   .arg(maly.uzytkownik, 0, 'f', 1)
                   .arg(duzy.uzytkownik, 0, 'f', 1)
                   .arg(duzy.uzytkownik / maly.uzytkownik, 0, 'f', 2));
        wypisz(QStringLiteral("board query 250: %1 ms, 1000: %2 ms, growth %3")
                   .arg(maly.administrator, 0, 'f', 1)
                   .arg(duzy.administrator, 0, 'f', 1)
                   .arg(duzy.administrator / maly.administrator, 0, 'f', 2));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
