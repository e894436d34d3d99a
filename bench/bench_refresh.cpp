// bench_refresh [N] [--server HOST] [--openers K] [--ahead A]: one month's ledger refresh of a
// realistic roster, once as the original behaves (every company reader switches the company
// database there and back, every statement is prepared anew) and once with reuse (the
// company's database opened once for its consecutive rows, in the background, statements
// prepared once). Both must leave identical month rows.
//
// The host data is the demo generator's: N companies (default 200) in the demo's seven profiles;
// every company database of a profile is a copy of one generated for that profile (the readers
// look at dates, never at company ids, so copies read the same way and take the same time as
// separately generated data). Every roster row has every flag set and takes payroll and ZUS
// figures from the host. The databases are embedded files, or with --server they are made and
// read through that Firebird server ("localhost/3057"), in the folder TAVIK_TEST_FB_DATA with
// the user TAVIK_TEST_FB_USER and the password TAVIK_TEST_FB_PASSWORD (the test server's
// variables that scripts/fbserver.sh prints). --openers and --ahead replace the sizes the
// refresh takes from the cores it may use.
//
// Prints both times, the cost of one database opening measured in this run, the cost per roster
// row, and last the lines "per row P x opening" (reuse on) and "ratio R" (reuse off over on).
// The run with reuse is made three times, each after a measurement of the opening; the medians
// count.
#include "bench/Pomiary.h"
#include "hostsim/demo/GeneratorDemo.h"
#include "hostsim/demo/PlanDemo.h"
#include "hostsim/schema/SchematHosta.h"
#include "ledger/UBazyFirm.h"
#include "ledger/UInfoFirmy.h"
#include "platform/fb/fb.h"
#include "db/uPolaczenie.h"
#include "ledger/uStartModulu.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace tavik;
using tavik::bench::mediana;
using tavik::bench::wypisz;

namespace {

const QDate Dzis(2025, 3, 15);
constexpr int Rok = 2025, Miesiac = 2;

// Host databases of the plan in `folder`: the main one generated whole, the company ones copied
// from one generated database per profile.
struct Serwer {
    QString adres, uzytkownik, haslo;
    // The connection string of a file: the file itself, or the file through the server.
    QString baza(const QString& plik) const { return adres.isEmpty() ? plik : adres + QLatin1Char(':') + plik; }
    void ustaw(fb::Database& b) const {
        if (adres.isEmpty()) return;
        b.setUser(uzytkownik);
        b.setPassword(haslo);
    }
};

void utworzBazy(const demo::PlanDemo& plan, const QString& folder, const Serwer& serwer) {
    demo::GeneratorDemo generator(plan, Dzis);
    {
        fb::Database b;
        serwer.ustaw(b);
        b.create(serwer.baza(folder + QLatin1Char('/') + QLatin1String(schemat::kPlikBazyGlownej)));
        schemat::utworzBazeGlowna(b);
        generator.wypelnijBazeGlowna(b);
        b.disconnect();
    }
    QMap<int, QString> wzory;  // profile -> file
    for (const demo::PlanFirmy& f : plan.firmy) {
        const QString plik = folder + QLatin1Char('/') + schemat::nazwaPlikuBazyFirmy(f.numer);
        if (wzory.contains(f.profil)) {
            if (!QFile::copy(wzory[f.profil], plik)) throw std::runtime_error("copy failed");
            continue;
        }
        fb::Database b;
        serwer.ustaw(b);
        b.create(serwer.baza(plik));
        schemat::utworzBazeFirmy(b);
        generator.wypelnijBazeFirmy(f, b);
        b.disconnect();
        wzory[f.profil] = plik;
    }
}

// The roster of the year: every company (each shareholder of those that have them), every flag
// set, payroll figures from the host, looked after by the administrator.
int utworzRoster(fb::Database& b, const demo::PlanDemo& plan) {
    fb::Query udz(
        b, QStringLiteral("select u.ID_UDZIALOWCA from Q7_UDZIALY u join Q7_ZRODLA_PRZYCHODOW z on z.ID = u.ID_ZRODLA "
                          "where z.ID_W_SYSTEMIE = :F and u.LATA_KALEND_ID = :L order by 1"));
    fb::Query wstaw(
        b,
        QStringLiteral(
            "insert into P7341_ZLD_FIRMY (ID, ID_UZYTKOWNIKA, IDFIRMY, IDUDZIALOWCA, ROK, RODZAJ_FK, ZUS_CZY_PRAC, "
            "ZUS_ZRODLO, PIT4_8_ZRODLO, PODATEK_OKRES, VAT_OKRES, PRAC_OKRES, CIT_OKRES, PODATEK_PIT5, PODATEK_PIT5L, "
            "PODATEK_PIT4R, PODATEK_PIT8R, PODATEK_PIT28, PODATEK_CIT, VAT_7, VAT_8, VAT_UE, VAT_27, VAT_9M, "
            "TERMIN_WYN, "
            "PODATEK_STALY, PODATEK_STALY_CIT, ARCHIWALNA, ZUS_CZY_PLACI, WYNAGRODZENIA) values "
            "(gen_id(P7341_ZLD_FIRMY_GEN, 1), :U, :F, :S, :R, 1, 1, :ZRODLO, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, "
            "1, 1, 31, 0, 0, 0, 1, 1) returning ID"));
    fb::Query link(b, QStringLiteral("insert into P7341_ZLD_UZYTKOWNICY (ID, ID_UZYTKOWNIKA, ID_ZLD_FIRMY) values "
                                     "(gen_id(P7341_ZLD_UZYTKOWNICY_GEN, 1), :U, :F)"));
    int wiersze = 0;
    for (const demo::PlanFirmy& f : plan.firmy) {
        QList<int> udzialowcy;
        for (const fb::Query& w : udz.run({{"F", f.id}, {"L", demo::idRokuKalendarzowego(plan, Rok)}}))
            udzialowcy << int(w.field(0).toInt());
        if (udzialowcy.isEmpty()) udzialowcy << 0;
        for (int u : udzialowcy) {
            const fb::Value id = wstaw.scalar(
                {{"U", plan.idAdministratora()}, {"F", f.id}, {"S", u}, {"R", Rok}, {"ZRODLO", 1 + f.numer % 2}});
            link.exec({{"U", plan.idAdministratora()}, {"F", id}});
            ++wiersze;
        }
    }
    b.commitRetaining();
    return wiersze;
}

// The month rows without the columns that hold the time of the refresh.
QStringList migawka(fb::Database& b) {
    fb::Query q(b, QStringLiteral("select * from P7341_ZLD_DANE where ROK = :R and MIESIAC = :M "
                                  "order by IDFIRMY, IDUDZIALOWCA"));
    QStringList wynik;
    for (const fb::Query& r : q.run({{"R", Rok}, {"M", Miesiac}})) {
        QStringList w;
        for (int i = 0; i < r.fieldCount(); ++i) {
            const QString n = r.fieldName(i);
            if (n == QLatin1String("ID") || n == QLatin1String("DATA_AKTUALIZACJI") || n == QLatin1String("LOG_DATA_ZM"))
                continue;
            w << n + QLatin1Char('=') + (r.field(i).isNull() ? QStringLiteral("null") : r.field(i).toString());
        }
        wynik << w.join(QLatin1Char(' '));
    }
    return wynik;
}

struct Pomiar {
    double ms = 0;
    int otwarcia = 0;
    QStringList wiersze;
};

Pomiar odswiez(TPolaczenie& p, TInfoFirmy& info, TZglaszanieZapis& zglaszanie, bool ponowne) {
    zglaszanie.wpisy.clear();  // each run's messages on their own
    fb::exec(p.BazaGlowna, QStringLiteral("delete from P7341_ZLD_DANE"));
    p.BazaGlowna.commitRetaining();
    info.Rok = Rok;
    info.Miesiac = Miesiac;
    info.PonowneUzycie = ponowne;
    QElapsedTimer t;
    t.start();
    info.AktualizujWszystkie();
    Pomiar m;
    m.ms = double(t.nsecsElapsed()) / 1e6;
    m.otwarcia = info.Podsumowanie().OtwarciaBaz;
    m.wiersze = migawka(p.BazaGlowna);
    return m;
}

// Attach and detach of one company database, as every opening of the refresh does.
double kosztOtwarcia(TPolaczenie& p, int numer, int ile) {
    fb::Database b;
    b.setName(p.SciezkaBazyFirmy(numer));
    b.setUser(p.Baza.Uzytkownik);
    b.setPassword(p.Baza.Haslo);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < ile; ++i) {
        b.connect();
        b.disconnect();
    }
    return double(t.nsecsElapsed()) / 1e6 / ile;
}

}  // namespace

int uzycie() {
    std::fprintf(stderr, "usage: bench_refresh [N] [--server HOST] [--openers K] [--ahead A]\n"
                         "  2 <= N <= 99999 (default 200); 1 <= K, A <= 64\n");
    return 2;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int n = 200, otwierajace = 0, wyprzedzenie = 0;
    Serwer serwer;
    const QStringList argumenty = app.arguments().mid(1);
    for (qsizetype i = 0; i < argumenty.size(); ++i) {
        const QString& a = argumenty[i];
        const bool maWartosc = i + 1 < argumenty.size();
        bool ok = true;
        if (a == QLatin1String("--server") && maWartosc) serwer.adres = argumenty[++i];
        else if (a == QLatin1String("--openers") && maWartosc) otwierajace = argumenty[++i].toInt(&ok);
        else if (a == QLatin1String("--ahead") && maWartosc) wyprzedzenie = argumenty[++i].toInt(&ok);
        else n = a.toInt(&ok);
        if (!ok) return uzycie();
    }
    if (n < 2 || n > 99999 || otwierajace < 0 || otwierajace > 64 || wyprzedzenie < 0 || wyprzedzenie > 64)
        return uzycie();
    QString folder;
    if (!serwer.adres.isEmpty()) {
        serwer.uzytkownik = qEnvironmentVariable("TAVIK_TEST_FB_USER", QStringLiteral("SYSDBA"));
        serwer.haslo = qEnvironmentVariable("TAVIK_TEST_FB_PASSWORD");
        folder = qEnvironmentVariable("TAVIK_TEST_FB_DATA");
        if (folder.isEmpty()) {
            std::fprintf(stderr, "--server needs TAVIK_TEST_FB_DATA: a folder the server may write to\n");
            return 2;
        }
    }
    QTemporaryDir katalog(folder.isEmpty() ? QDir::tempPath() + QStringLiteral("/bench_refresh-XXXXXX")
                                           : folder + QStringLiteral("/bench_refresh-XXXXXX"));
    if (!katalog.isValid()) return 1;

    const demo::PlanDemo plan = demo::planDemo(n, Rok);
    QElapsedTimer t;
    t.start();
    utworzBazy(plan, katalog.path(), serwer);
    wypisz(QStringLiteral("host data: %1 companies (demo profiles), %2, generated in %3 s")
               .arg(n)
               .arg(serwer.adres.isEmpty() ? QStringLiteral("embedded files") : QStringLiteral("through ") + serwer.adres)
               .arg(double(t.elapsed()) / 1000, 0, 'f', 1));

    TPolaczenie p;
    p.SciezkaHosta = katalog.path() + QLatin1Char('/');
    p.SciezkaModulu = katalog.path() + QStringLiteral("/Moduly/P7341/libP7341.so");
    p.Baza.StringPolaczenia = serwer.baza(katalog.path() + QLatin1Char('/') + QLatin1String(schemat::kPlikBazyGlownej));
    p.Baza.Uzytkownik = serwer.adres.isEmpty() ? QStringLiteral("SYSDBA") : serwer.uzytkownik;
    p.Baza.Haslo = serwer.haslo;
    p.IdUzytkownika = plan.idAdministratora();
    p.NumerFirmy = 1;
    TZglaszanieZapis zglaszanie;  // messages are counted, never shown
    TRaport raport(nullptr, &zglaszanie);
    TStartModulu start(p, raport);
    switch (start.Uruchom()) {
    case TWynikStartu::Udany:
        break;
    case TWynikStartu::BladBazyGlownej:
    case TWynikStartu::BladBazyFirmy:
        std::fprintf(stderr, "%s\n", start.Blad().toUtf8().constData());
        return 1;
    case TWynikStartu::BladSchematu:
        return 1;
    }
    const int wiersze = utworzRoster(p.BazaGlowna, plan);
    wypisz(QStringLiteral("roster: %1 rows of %2, every flag set; refreshing %3-%4")
               .arg(wiersze)
               .arg(Rok)
               .arg(Rok)
               .arg(Miesiac, 2, 10, QLatin1Char('0')));

    TInfoFirmy& info = *start.InfoFirmy();
    info.Otwierajace = otwierajace;
    info.Wyprzedzenie = wyprzedzenie;
    const TBazyFirm::TRozmiar rozmiar =
        TBazyFirm::RozmiarDlaRdzeni(TBazyFirm::DostepneRdzenie(), TBazyFirm::PrzezSerwer(p.Baza.StringPolaczenia));
    wypisz(QStringLiteral("%1 cores available: %2 openers, %3 rows ahead")
               .arg(TBazyFirm::DostepneRdzenie())
               .arg(otwierajace > 0 ? otwierajace : rozmiar.Otwierajace)
               .arg(wyprzedzenie > 0 ? wyprzedzenie : rozmiar.Wyprzedzenie));

    // Warm the file cache, so that neither measured run pays for first reads.
    odswiez(p, *start.InfoFirmy(), zglaszanie, true);
    const Pomiar bez = odswiez(p, *start.InfoFirmy(), zglaszanie, false);
    // The runs with reuse and the openings in turn, each their median: whatever else the machine
    // does meanwhile falls on both alike.
    constexpr int Przebiegi = 3;
    std::vector<double> otwarcia, czasy;
    Pomiar z;
    for (int i = 0; i < Przebiegi; ++i) {
        otwarcia.push_back(kosztOtwarcia(p, 2, 50));
        const Pomiar m = odswiez(p, *start.InfoFirmy(), zglaszanie, true);
        czasy.push_back(m.ms);
        if (i == 0) z = m;
        else if (m.wiersze != z.wiersze) z.wiersze.clear();  // differing runs are never "identical"
    }
    z.ms = mediana(czasy);
    const double otwarcie = mediana(otwarcia);

    const bool zgodne = bez.wiersze == z.wiersze && bez.wiersze.size() == wiersze;
    const double naWiersz = z.ms / wiersze;
    wypisz(QStringLiteral("one database opening (attach + detach): %1 ms (median of %2 measurements)")
               .arg(otwarcie, 0, 'f', 2)
               .arg(Przebiegi));
    wypisz(QStringLiteral("reuse off: %1 ms, %2 openings, %3 ms per roster row")
               .arg(bez.ms, 0, 'f', 0)
               .arg(bez.otwarcia)
               .arg(bez.ms / wiersze, 0, 'f', 2));
    wypisz(QStringLiteral("reuse on:  %1 ms (median of %4 runs), %2 openings, %3 ms per roster row")
               .arg(z.ms, 0, 'f', 0)
               .arg(z.otwarcia)
               .arg(naWiersz, 0, 'f', 2)
               .arg(Przebiegi));
    wypisz(QStringLiteral("cost per roster row with reuse: %1 ms").arg(naWiersz, 0, 'f', 2));
    wypisz(QStringLiteral("month rows identical: %1 (%2 and %3 rows; %4 notices per run)")
               .arg(zgodne ? QStringLiteral("yes") : QStringLiteral("NO"))
               .arg(bez.wiersze.size())
               .arg(z.wiersze.size())
               .arg(zglaszanie.komunikaty().size()));
    if (!zgodne) {
        for (int i = 0; i < std::min(bez.wiersze.size(), z.wiersze.size()); ++i)
            if (bez.wiersze[i] != z.wiersze[i]) {
                wypisz(QStringLiteral("first difference:\n  off: %1\n  on:  %2").arg(bez.wiersze[i], z.wiersze[i]));
                break;
            }
    }
    wypisz(QStringLiteral("per row %1 x opening").arg(naWiersz / otwarcie, 0, 'f', 2));
    wypisz(QStringLiteral("ratio %1").arg(bez.ms / z.ms, 0, 'f', 2));
    return zgodne ? 0 : 1;
}
