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
// too. Both offices are built first and their boards opened in turn. Last line:
// "board query 250: X ms, 1000: Y ms, growth G" with G = Y / X for the administrator (a query
// that grows linearly with the rows gives about 4).
#include "bench/Pomiary.h"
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
#include <memory>
#include <stdexcept>
#include <vector>

using namespace tavik;
using tavik::bench::mediana;
using tavik::bench::wypisz;

namespace {

const QDate Dzis(2025, 3, 15);
constexpr int Rok = 2025, Miesiac = 2;

struct Wynik {
    double administrator = 0, zObserwatorem = 0, uzytkownik = 0;
    int wierszeAdmina = 0, wierszeUzytkownika = 0, idUzytkownika = 0;
};

// One main database of `n` companies with its roster and ledger, open in the module.
class Biuro {
public:
    explicit Biuro(int n) : n_(n), plan_(demo::planDemo(n, Rok)) {
        if (!katalog_.isValid()) throw std::runtime_error("no temporary folder");
        QElapsedTimer t;
        t.start();
        {
            demo::GeneratorDemo generator(plan_, Dzis);
            fb::Database b;
            b.create(katalog_.path() + QLatin1Char('/') + QLatin1String(schemat::kPlikBazyGlownej));
            schemat::utworzBazeGlowna(b);
            generator.wypelnijBazeGlowna(b);
            b.disconnect();
            // The start opens the host's current company; its database may stay empty.
            fb::Database f;
            f.create(katalog_.path() + QLatin1Char('/') + schemat::nazwaPlikuBazyFirmy(1));
            schemat::utworzBazeFirmy(f);
            f.disconnect();
        }
        p_.SciezkaHosta = katalog_.path() + QLatin1Char('/');
        p_.SciezkaModulu = katalog_.path() + QStringLiteral("/Moduly/P7341/libP7341.so");
        p_.Baza.StringPolaczenia = katalog_.path() + QLatin1Char('/') + QLatin1String(schemat::kPlikBazyGlownej);
        p_.Baza.Uzytkownik = QStringLiteral("SYSDBA");
        p_.IdUzytkownika = plan_.idAdministratora();
        p_.NumerFirmy = 1;
        start_ = std::make_unique<TStartModulu>(p_, raport_);
        if (start_->Uruchom() != TWynikStartu::Udany) throw std::runtime_error(start_->Blad().toStdString());
        QString dziennik;
        QTextStream out(&dziennik);
        const TPodsumowanieDemo roster = WypelnijRosterDemo(p_, Dzis, out);
        TInfoFirmy& info = *start_->InfoFirmy();
        info.PomijajStatystyki = true;
        for (const auto& [rok, miesiac] : {std::pair{2024, 12}, {2025, 1}, {2025, 2}}) {
            info.Rok = rok;
            info.Miesiac = miesiac;
            info.AktualizujWszystkie();
        }
        const qint64 wLedgerze = fb::scalar(p_.BazaGlowna, QStringLiteral("select count(*) from P7341_ZLD_DANE")).toInt();
        wypisz(QStringLiteral("%1 companies: %2 roster rows with %3 caretaker links (both years), %4 month rows; "
                              "made in %5 s")
                   .arg(n)
                   .arg(roster.WierszeRostera)
                   .arg(roster.Opiekunowie)
                   .arg(wLedgerze)
                   .arg(double(t.elapsed()) / 1000, 0, 'f', 1));
        info.Rok = Rok;
        info.Miesiac = Miesiac;
        // Warm-up: the pages in the cache, the statements' metadata.
        for (int rodzaj = 0; rodzaj < 3; ++rodzaj) otworz(rodzaj);
    }

    int n() const { return n_; }

    // One opening of the board: 0 the administrator's, 1 his with the live board's stamps,
    // 2 an ordinary user's (the first caretaker of the demo who is not an administrator).
    double otworz(int rodzaj) {
        TInfoFirmy& info = *start_->InfoFirmy();
        p_.CzyAdmin = rodzaj != 2;
        p_.IdUzytkownika = rodzaj != 2 ? plan_.idAdministratora() : plan_.uzytkownicy.value(1).id;
        info.ObserwujZmiany = rodzaj == 1;
        QElapsedTimer z;
        z.start();
        info.OtworzTablice();
        const double ms = double(z.nsecsElapsed()) / 1e6;
        (rodzaj == 2 ? wynik_.wierszeUzytkownika : wynik_.wierszeAdmina) = int(info.Tablica().Wiersze.size());
        if (rodzaj == 2) wynik_.idUzytkownika = p_.IdUzytkownika;
        czasy_[rodzaj].push_back(ms);
        return ms;
    }

    Wynik wynik() {
        wynik_.administrator = mediana(czasy_[0]);
        wynik_.zObserwatorem = mediana(czasy_[1]);
        wynik_.uzytkownik = mediana(czasy_[2]);
        return wynik_;
    }

private:
    int n_;
    demo::PlanDemo plan_;
    QTemporaryDir katalog_;
    TPolaczenie p_;
    TRaport raport_;
    std::unique_ptr<TStartModulu> start_;
    std::vector<double> czasy_[3];
    Wynik wynik_;
};

void wypiszBiuro(Biuro& b) {
    const Wynik w = b.wynik();
    wypisz(QStringLiteral("%1 companies, administrator: %2 board rows in %3 ms (%4 ms with the live board's stamps); "
                          "user %5: %6 rows in %7 ms")
               .arg(b.n())
               .arg(w.wierszeAdmina)
               .arg(w.administrator, 0, 'f', 1)
               .arg(w.zObserwatorem, 0, 'f', 1)
               .arg(w.idUzytkownika)
               .arg(w.wierszeUzytkownika)
               .arg(w.uzytkownik, 0, 'f', 1));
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
        // Both offices first, then their boards opened in turn, so that whatever else the machine
        // does meanwhile falls on both alike.
        Biuro maleBiuro(250), duzeBiuro(1000);
        for (int i = 0; i < powtorzenia; ++i)
            for (int rodzaj = 0; rodzaj < 3; ++rodzaj) {
                maleBiuro.otworz(rodzaj);
                duzeBiuro.otworz(rodzaj);
            }
        wypiszBiuro(maleBiuro);
        wypiszBiuro(duzeBiuro);
        const Wynik maly = maleBiuro.wynik(), duzy = duzeBiuro.wynik();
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
