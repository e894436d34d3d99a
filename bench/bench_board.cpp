// bench_board [N [R [PNG]]]: a board of N rows (default 2000) with every column of the board shown, opened
// in the banded grid with the status colouring, the nearest due date of every row and the summary
// line under the grid, and fully repainted offscreen at 1490 x 731; the same rows in the designed
// layout for comparison. Opening counts what the window does once the board query has returned:
// the due-date state of every row (the roster's days and the companies' calendars in memory, as
// they are after the background read), the filter, the grid's rows and the summary. Then the live
// board's look at what other users changed, on a main database (embedded, in a temporary folder)
// whose month has N month rows, every column filled, beside eleven more months of as many rows:
// "poll Z ms" is the median of R looks that find nothing changed; "full look Z ms" the longest time
// a look held the window's thread, among looks as the window makes them (some of which read the
// whole month) and one after every row of the month was restamped, its rows put in and shown
// step by step (the rows put in and the first step count as one hold, as the window makes them).
// Prints the details and, as its
// last line, "open X ms, repaint Y ms" of the board with every column (repaint: the median of R
// full repaints after the first, default 30; PNG: where to save its first repaint).
#include "bench/Pomiary.h"
#include "platform/widgets/TSiatka.h"
#include "hostapi/Q7Runtime.h"
#include "hostsim/schema/SchematHosta.h"
#include "ledger/UInfoFirmy.h"
#include "ledger/uStartModulu.h"
#include "db/uPolaczenie.h"
#include "ui/uKoloryTablicy.h"
#include "ui/uKolumnyTablicy.h"
#include "ui/uZmianyWSiatce.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>
#include <QRandomGenerator>
#include <QDir>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <vector>

using namespace tavik;
using tavik::bench::mediana;

namespace {

const char* const Nazwiska[] = {"Nowak", "Kowalski", "Wiśniewski", "Wójcik", "Kowalczyk", "Kamiński", "Lewandowski",
                                "Zieliński", "Szymański", "Woźniak", "Dąbrowski", "Kozłowski", "Jankowski", "Mazur"};
const char* const Firmy[] = {"Usługi Budowlane", "Piekarnia", "Transport", "Biuro Projektowe", "Sklep Spożywczy",
                             "Auto Serwis", "Kwiaciarnia", "Hurtownia", "Drukarnia", "Apteka"};

// One board row with values of the kind each field holds: flags mostly set, amounts with two
// decimals, dates within the month, texts of realistic length.
QVariantList wiersz(const QStringList& pola, const std::vector<const TKolumnaSiatki*>& kolumnyPol, int i,
                    QRandomGenerator& los) {
    QVariantList w;
    w.reserve(pola.size());
    const QDate maj(2025, 5, 1);
    for (qsizetype p = 0; p < pola.size(); ++p) {
        const QString& pole = pola[p];
        const TKolumnaSiatki* k = kolumnyPol[p];
        if (pole == QLatin1String("ID")) {
            w.append(1000 + i);
        } else if (pole.endsWith(QLatin1String("W")) || pole == QLatin1String("CZY_ADMIN") ||
                   pole == QLatin1String("ZUS_CZY_PLACI") || pole == QLatin1String("WYNAGRODZENIA")) {
            w.append(los.bounded(10) < 7 ? 1 : 0);
        } else if (pole == QLatin1String("NazwaSkrocona") || pole == QLatin1String("NazwaPelna")) {
            w.append(QStringLiteral("%1 %2 nr %3")
                         .arg(QString::fromUtf8(Firmy[los.bounded(10)]), QString::fromUtf8(Nazwiska[los.bounded(14)]))
                         .arg(i));
        } else if (pole == QLatin1String("Udzialowiec") || pole == QLatin1String("WLASCICIEL") ||
                   pole == QLatin1String("ZMIENIL")) {
            w.append(los.bounded(3) == 0 ? QString() : QString::fromUtf8(Nazwiska[los.bounded(14)]) + " Jan");
        } else if (!k) {
            w.append(QVariant());
        } else {
            switch (k->Edytor) {
            case TRodzajEdytora::PoleWyboru: w.append(los.bounded(2)); break;
            case TRodzajEdytora::ListaObrazkow: w.append(int(los.bounded(std::max<qsizetype>(1, k->Pozycje.size())))); break;
            case TRodzajEdytora::Liczba:
                w.append(k->Format == QLatin1String("0") ? QVariant(int(los.bounded(900)))
                                                         : QVariant(los.bounded(2000000) / 100.0));
                break;
            case TRodzajEdytora::Data: w.append(los.bounded(4) == 0 ? QVariant() : QVariant(maj.addDays(los.bounded(60) - 30))); break;
            case TRodzajEdytora::DataCzas: w.append(QDateTime(maj.addDays(los.bounded(30)), QTime(los.bounded(24), los.bounded(60)))); break;
            case TRodzajEdytora::Memo: w.append(QStringLiteral("Uwagi do miesiąca\r\nwiersz %1").arg(i)); break;
            default:
                w.append(pole.startsWith(QLatin1String("ID")) || pole == QLatin1String("ROK") || pole == QLatin1String("MIESIAC") ||
                                 pole == QLatin1String("NRFIRMY") || pole == QLatin1String("LOG_IDUSER_ZM")
                             ? QVariant(int(los.bounded(500)))
                             : QVariant(QStringLiteral("opis %1").arg(los.bounded(100000))));
            }
        }
    }
    return w;
}

// A generated value as the board query would have returned it.
fb::Value zBazy(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    if (v.typeId() == QMetaType::Int) return fb::Value(int64_t(v.toInt()));
    if (v.typeId() == QMetaType::Double) return fb::Value(v.toDouble());
    if (v.typeId() == QMetaType::QDate) return fb::Value(v.toDate());
    if (v.typeId() == QMetaType::QDateTime) return fb::Value(v.toDateTime());
    return fb::Value(v.toString());
}

// The board as the window has it after the board query: its rows, the roster's days of every
// row's company and the (here empty) calendars of the companies, "today" in the month after.
struct Tablica {
    TZbiorWierszy wiersze;
    TTerminyTablicy terminy;
    TFiltrTablicy filtr;
};

double ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// This thread's processor time, in milliseconds: what a step costs when other programs take the
// processor from it meanwhile.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Pomiar {
    int kolumny = 0;
    int wysokoscWiersza = 0;
    double otwarcie = 0, ponowne = 0, pierwsze = 0, przewiniete = 0, sortowanie = 0, bezTerminow = 0;
    int poTerminie = 0;
    double malowanie = 0, najkrocej = 0, najdluzej = 0;
    size_t ile = 0;
    void wypisz(const char* opis, int n) const {
        std::printf("%s (%d columns): open %.1f ms (without due dates %.1f ms), reopen keeping the current row %.1f ms, "
                    "sort %d rows %.1f ms, %d rows overdue\n",
                    opis, kolumny, otwarcie, bezTerminow, ponowne, n, sortowanie, poTerminie);
        std::printf("  repaint: first %.1f ms, after scrolling to new cells %.1f ms, min %.1f / median %.1f / "
                    "max %.1f ms of %zu\n",
                    pierwsze, przewiniete, najkrocej, malowanie, najdluzej, ile);
    }
};

// Opens the rows in a grid of the board with the summary under it at 1490 x 731 and repaints it.
Pomiar zmierz(const TDefinicjaSiatki& definicja, const Tablica& tablica, int powtorzenia, const char* png) {
    Pomiar wynik;
    const int n = static_cast<int>(tablica.wiersze.Wiersze.size());
    QFont czcionka(QStringLiteral("Tahoma"));
    czcionka.setPointSize(8);
    QWidget okno;
    okno.setFont(czcionka);
    okno.resize(1490, 731);
    TSiatka& siatka = *new TSiatka(&okno);
    QLabel& podsumowanie = *new QLabel(&okno);
    podsumowanie.setTextFormat(Qt::RichText);
    auto* uklad = new QVBoxLayout(&okno);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->addWidget(&siatka, 1);
    uklad->addWidget(&podsumowanie);
    siatka.UstawDefinicje(definicja);
    siatka.UstawFormaty(FormatyTablicy());
    siatka.UstawPoleKlucza(PoleKluczaTablicy);
    TKoloryTablicy kolory;
    kolory.UstawOkres(2025, 5);
    siatka.UstawStyl(kolory.FunkcjaStylu());
    okno.show();
    QApplication::processEvents();
    for (const TKolumnaSiatki& k : siatka.Definicja().Kolumny) wynik.kolumny += siatka.KolumnaWidoczna(k.Nazwa) ? 1 : 0;
    wynik.wysokoscWiersza = siatka.WysokoscWiersza();

    // Open: the due-date states, the filtered rows and the summary, the rows handed to the grid
    // until it is ready to paint.
    auto otworz = [&] {
        const std::vector<TStanTerminow> stany = tablica.terminy.Stany(tablica.wiersze, 2025, 5);
        TWierszeTablicy w = WierszeTablicy(tablica.wiersze, stany, tablica.filtr, tablica.terminy);
        for (const TStanTerminow& s : stany) wynik.poTerminie += s.PoTerminie;
        siatka.UstawDane(std::move(w.Dane));
        podsumowanie.setText(w.Podsumowanie.Html());
        QApplication::processEvents();
    };
    QElapsedTimer t;
    t.start();
    otworz();
    wynik.otwarcie = ms(t);
    // What the board's opening did before it had due dates: the query's rows to the grid.
    t.restart();
    TDaneSiatki kopia;
    kopia.Pola = tablica.wiersze.Kolumny;
    for (const QList<fb::Value>& w : tablica.wiersze.Wiersze) {
        QVariantList v;
        v.reserve(w.size());
        for (const fb::Value& x : w) v.append(x.toVariant());
        kopia.Wiersze.push_back(std::move(v));
    }
    siatka.UstawDane(std::move(kopia));
    QApplication::processEvents();
    wynik.bezTerminow = ms(t);

    // Reopen with the current row kept (what every refresh does).
    siatka.PrzejdzDoWiersza(n / 2);
    wynik.poTerminie = 0;
    t.restart();
    otworz();
    wynik.ponowne = ms(t);
    siatka.PrzejdzDoWiersza(0);
    QApplication::processEvents();

    // Full repaints of the whole widget into one image, as into a window's backing store.
    QImage obraz(okno.size() * okno.devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    obraz.setDevicePixelRatio(okno.devicePixelRatio());
    auto maluj = [&] {
        QElapsedTimer czas;
        czas.start();
        okno.render(&obraz);
        return ms(czas);
    };
    wynik.pierwsze = maluj();
    if (png) obraz.save(QString::fromLocal8Bit(png));
    std::vector<double> czasy;
    for (int i = 0; i < powtorzenia; ++i) czasy.push_back(maluj());
    wynik.malowanie = mediana(czasy);
    wynik.najkrocej = *std::min_element(czasy.begin(), czasy.end());
    wynik.najdluzej = *std::max_element(czasy.begin(), czasy.end());
    wynik.ile = czasy.size();

    // Elsewhere on the board: cells not painted before get their texts on the way.
    siatka.WidokPrzewijany()->verticalScrollBar()->setValue(n / 2);
    QScrollBar* poziomy = siatka.WidokPrzewijany()->horizontalScrollBar();
    poziomy->setValue(poziomy->maximum() / 2);
    QApplication::processEvents();
    wynik.przewiniete = maluj();

    t.restart();
    siatka.Sortuj(QStringLiteral("GVNazwaSkrocona"), false);
    wynik.sortowanie = ms(t);
    return wynik;
}

// Month rows of one year, `wierszy` per month, every column filled with a value of its type, and
// the roster rows that put them on the user's board.
void wypelnijMiesiace(fb::Database& baza, int rok, int wierszy) {
    fb::Query kolumny(
        baza, QStringLiteral(
                  "select trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE from RDB$RELATION_FIELDS rf join RDB$FIELDS f on "
                  "f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE where rf.RDB$RELATION_NAME = 'P7341_ZLD_DANE' order by "
                  "rf.RDB$FIELD_POSITION"));
    QStringList nazwy, parametry;
    QList<int> typy;
    for (const fb::Query& w : kolumny.run()) {
        nazwy << w.field(0).toString();
        parametry << QLatin1Char(':') + w.field(0).toString();
        typy << int(w.field(1).toInt());
    }
    fb::Query wstaw(baza, QStringLiteral("insert into P7341_ZLD_DANE (%1) values (%2)")
                              .arg(nazwy.join(QStringLiteral(", ")), parametry.join(QStringLiteral(", "))));
    QRandomGenerator los(15);
    const QDateTime poczatek(QDate(rok, 1, 1), QTime(8, 0));
    int id = 0;
    for (int miesiac = 1; miesiac <= 12; ++miesiac)
        for (int i = 0; i < wierszy; ++i) {
            ++id;
            for (qsizetype k = 0; k < nazwy.size(); ++k) {
                const QString& n = nazwy[k];
                fb::Value v;
                if (n == QLatin1String("ID")) v = id;
                else if (n == QLatin1String("IDFIRMY")) v = 1 + i;
                else if (n == QLatin1String("IDUDZIALOWCA")) v = 0;
                else if (n == QLatin1String("ROK")) v = rok;
                else if (n == QLatin1String("MIESIAC")) v = miesiac;
                else if (n == QLatin1String("LOG_IDUSER_ZM")) v = 1;
                else if (typy[k] == 35) v = poczatek.addSecs(qint64(id) * 61);  // timestamp
                else if (typy[k] == 12) v = poczatek.date().addDays(i % 300);   // date
                else if (typy[k] == 37 || typy[k] == 14) v = QStringLiteral("uwagi %1").arg(i);
                else if (typy[k] == 261) v = fb::Value::blob(QStringLiteral("Uwagi do miesiąca %1").arg(i).toUtf8());
                else if (typy[k] == 27 || typy[k] == 10) v = los.bounded(100000) / 100.0;
                else v = int(los.bounded(2));
                wstaw.bind(n, v);
            }
            wstaw.execute();
        }
    // A roster row per company of the year, the user (1) its caretaker: every month row is on his board.
    fb::Query roster(baza,
                     QStringLiteral("insert into P7341_ZLD_FIRMY (ID, IDFIRMY, IDUDZIALOWCA, ROK, ID_UZYTKOWNIKA) "
                                    "values (:ID, :ID, 0, :ROK, 1)"));
    fb::Query opiekun(baza,
                      QStringLiteral("insert into P7341_ZLD_UZYTKOWNICY (ID, ID_UZYTKOWNIKA, ID_ZLD_FIRMY) values "
                                     "(:ID, 1, :ID)"));
    for (int i = 1; i <= wierszy; ++i) {
        roster.exec({{"ID", i}, {"ROK", rok}});
        opiekun.exec({{"ID", i}});
    }
    baza.commitRetaining();
}

// A look as the window makes it (the read on the look's own thread, this one waiting in short
// slices): the longest time this thread was held between two of its slices, in milliseconds.
TZmianyTablicy spojrzenie(TInfoFirmy& info, double& najdluzej) {
    QElapsedTimer t;
    t.start();
    najdluzej = 0;
    auto odcinek = [&] {
        najdluzej = std::max(najdluzej, ms(t));
        return true;
    };
    TZmianyTablicy z = info.SprawdzZmianyTablicy(std::chrono::seconds(60), [&] {
        odcinek();
        QApplication::processEvents();
        t.restart();
        return true;
    });
    odcinek();
    return z;
}

// The look of the live board at a month of `wierszy` rows in which nothing changed: the median of
// `powtorzenia` looks, in milliseconds. `pelne`: the longest time a look held this thread, among
// looks with nothing changed (every so often one reads the whole month) and a look after another
// user restamped every row of the month, with its rows shown in the grid step by step as the
// window shows them.
double zmierzPodglad(int wierszy, int powtorzenia, double* pelne) {
    // On the private test server when there is one (scripts/fbserver.sh), embedded otherwise.
    const QString serwer = qEnvironmentVariable("TAVIK_TEST_FB_SERVER");
    const QString uzytkownik = qEnvironmentVariable("TAVIK_TEST_FB_USER"), haslo = qEnvironmentVariable("TAVIK_TEST_FB_PASSWORD");
    QTemporaryDir katalog(serwer.isEmpty() ? QDir::tempPath() + QStringLiteral("/bench-XXXXXX")
                                           : qEnvironmentVariable("TAVIK_TEST_FB_DATA") + QStringLiteral("/bench-XXXXXX"));
    QDir().mkpath(katalog.path() + QStringLiteral("/Moduly/P7341"));
    const QString plik = katalog.path() + QStringLiteral("/BREVIK.FDB");
    const QString baza = serwer.isEmpty() ? plik : serwer + QLatin1Char(':') + plik;
    auto przygotuj = [&](fb::Database& b, const QString& nazwa) {
        b.setName(nazwa);
        if (!serwer.isEmpty()) {
            b.setUser(uzytkownik);
            b.setPassword(haslo);
        }
    };
    {
        fb::Database b;
        przygotuj(b, baza);
        b.create(baza);
        schemat::utworzBazeGlowna(b);
        b.disconnect();
        fb::Database firma;
        const QString plikFirmy = katalog.path() + QLatin1Char('/') + schemat::nazwaPlikuBazyFirmy(1);
        przygotuj(firma, serwer.isEmpty() ? plikFirmy : serwer + QLatin1Char(':') + plikFirmy);
        firma.create(serwer.isEmpty() ? plikFirmy : serwer + QLatin1Char(':') + plikFirmy);
        schemat::utworzBazeFirmy(firma);
        firma.disconnect();
    }
    double wynik = 0;
    {
        TPolaczenie polaczenie;
        polaczenie.SciezkaHosta = katalog.path() + QStringLiteral("/");
        polaczenie.SciezkaModulu = katalog.path() + QStringLiteral("/Moduly/P7341/libP7341.so");
        polaczenie.Baza.StringPolaczenia = baza;
        polaczenie.Baza.Uzytkownik = serwer.isEmpty() ? QStringLiteral("SYSDBA") : uzytkownik;
        polaczenie.Baza.Haslo = haslo;
        polaczenie.IdUzytkownika = 1;
        polaczenie.NumerFirmy = 1;
        TRaport raport;
        TStartModulu start(polaczenie, raport);
        if (start.Uruchom() != TWynikStartu::Udany) {
            std::fprintf(stderr, "the module did not start: %s\n", start.Blad().toUtf8().constData());
            return -1;
        }
        wypelnijMiesiace(polaczenie.BazaGlowna, 2025, wierszy);
        TInfoFirmy& info = *start.InfoFirmy();
        info.Rok = 2025;
        info.Miesiac = 5;
        info.OtworzTablice();
        info.SprawdzZmianyTablicy();  // the statement prepared, the pages read once
        std::vector<double> czasy;
        for (int i = 0; i < powtorzenia; ++i) {
            QElapsedTimer t;
            t.start();
            const TZmianyTablicy z = info.SprawdzZmianyTablicy();
            czasy.push_back(ms(t));
            if (!z.Puste()) std::fprintf(stderr, "a look found changes where there are none\n");
        }
        wynik = mediana(czasy);
        // As the window looks: the longest hold of this thread, over enough looks to include
        // those that read the whole month.
        double bezZmian = 0;
        for (int i = 0; i < std::max(powtorzenia, 30); ++i) {
            double d = 0;
            if (!spojrzenie(info, d).Puste()) std::fprintf(stderr, "a look found changes where there are none\n");
            bezZmian = std::max(bezZmian, d);
        }
        // Another user's refresh of the whole month, then the window's look and its steps.
        fb::exec(polaczenie.BazaGlowna,
                 QStringLiteral("update P7341_ZLD_DANE set LOG_DATA_ZM = dateadd(1 second to LOG_DATA_ZM) "
                                "where ROK = 2025 and MIESIAC = 5"));
        polaczenie.BazaGlowna.commitRetaining();
        TTerminyTablicy terminy;
        terminy.WczytajRoster(polaczenie.BazaGlowna, 2025);
        terminy.Zegar = [] { return QDate(2025, 6, 18); };
        std::vector<TStanTerminow> stany = terminy.Stany(info.Tablica(), 2025, 5);
        QWidget okno;
        okno.resize(1490, 731);
        TSiatka& siatka = *new TSiatka(&okno);
        siatka.resize(okno.size());
        siatka.UstawDefinicje(DefinicjaTablicy());
        siatka.UstawFormaty(FormatyTablicy());
        siatka.UstawPoleKlucza(PoleKluczaTablicy);
        const TFiltrTablicy filtr;
        siatka.UstawDane(WierszeTablicy(info.Tablica(), stany, filtr, terminy).Dane);
        okno.show();
        QApplication::processEvents();
        double spojrzenieZmian = 0;
        const TZmianyTablicy z = spojrzenie(info, spojrzenieZmian);
        QElapsedTimer t;
        t.start();
        info.ZastosujZmianyTablicy(z);
        double zastosowanie = ms(t);
        TWierszeDoPokazania doPokazania;
        QList<int> klucze;
        const int id = z.Wiersze.Kolumna(QStringLiteral("ID"));
        for (const QList<fb::Value>& w : z.Wiersze.Wiersze) klucze.append(int(w[id].toInt()));
        doPokazania.Dodaj(klucze);
        double najdluzszyKrok = 0, wszystkieKroki = 0, najdluzszyKrokCpu = 0, zPierwszymKrokiem = 0;
        std::vector<double> czasyKrokow;
        int kroki = 0;
        QElapsedTimer razem;
        razem.start();
        while (!doPokazania.Puste()) {
            const double cpu = cpuMs();
            t.restart();
            PokazWierszeWSiatce(siatka, info.Tablica(), stany,
                                doPokazania.Krok(info.Tablica(), stany, terminy, 2025, 5, QDate(2025, 6, 18), KrokPokazu),
                                filtr, terminy);
            najdluzszyKrok = std::max(najdluzszyKrok, ms(t));
            // The window puts the rows in and shows the first step in one go.
            if (kroki == 0) zPierwszymKrokiem = zastosowanie + ms(t);
            czasyKrokow.push_back(ms(t));
            najdluzszyKrokCpu = std::max(najdluzszyKrokCpu, cpuMs() - cpu);
            ++kroki;
            QApplication::processEvents();
        }
        wszystkieKroki = ms(razem);
        if (stany != terminy.Stany(info.Tablica(), 2025, 5)) std::fprintf(stderr, "the states shown step by step differ\n");
        std::printf(
            "live board, looks as the window makes them: nothing changed: longest hold %.1f ms; all %d rows "
            "restamped: %d rows found, look held %.1f ms, rows put in %.1f ms (with the first step %.1f ms), "
            "shown in %d steps (median %.1f, longest %.1f ms, longest in processor time %.1f ms, %.0f ms in all)\n",
            bezZmian, wierszy, int(z.Wiersze.Wiersze.size()), spojrzenieZmian, zastosowanie, zPierwszymKrokiem, kroki,
            mediana(czasyKrokow), najdluzszyKrok, najdluzszyKrokCpu, wszystkieKroki);
        if (pelne) *pelne = std::max({bezZmian, spojrzenieZmian, zPierwszymKrokiem, najdluzszyKrok});
        double suma = 0;
        for (double c : czasy) suma += c;
        std::printf("live board (%s): month of %d rows among %d, %zu looks with nothing changed: min %.3f / median %.3f / "
                    "mean %.3f / max %.3f ms (the max: the month read whatever the server's counts say)\n",
                    serwer.isEmpty() ? "embedded" : "test server", wierszy, 12 * wierszy, czasy.size(),
                    *std::min_element(czasy.begin(), czasy.end()), wynik, suma / double(czasy.size()),
                    *std::max_element(czasy.begin(), czasy.end()));
    }
    if (!serwer.isEmpty()) {
        for (const QString& f : {plik, katalog.path() + QLatin1Char('/') + schemat::nazwaPlikuBazyFirmy(1)}) {
            fb::Database b;
            przygotuj(b, serwer + QLatin1Char(':') + f);
            b.connect();
            b.drop();
        }
    }
    return wynik;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;
    const int powtorzenia = argc > 2 ? std::max(1, atoi(argv[2])) : 30;

    // The module's formats, as its run installs them.
    q7::Formaty().SeparatorDziesietny = QLatin1Char(',');
    q7::Formaty().SeparatorDaty = QLatin1Char('-');
    q7::Formaty().KrotkiFormatDaty = QStringLiteral("yyyy-mm-dd");

    TDefinicjaSiatki definicja = DefinicjaTablicy();
    for (TKolumnaSiatki& k : definicja.Kolumny) k.Widoczna = true;  // every column shown
    TDaneSiatki dane;
    // The fields of the board query (the due-date fields are the window's own).
    for (const TKolumnaSiatki& k : definicja.Kolumny)
        if (!dane.Pola.contains(k.Pole) && k.Pole != PoleNajblizszegoTerminu) dane.Pola.append(k.Pole);
    for (const char* extra : {"ADRESYDW", "ADRESYUDW"}) dane.Pola.append(QString::fromLatin1(extra));
    std::vector<const TKolumnaSiatki*> kolumnyPol;
    for (const QString& pole : dane.Pola) {
        const TKolumnaSiatki* k = nullptr;
        for (const TKolumnaSiatki& c : definicja.Kolumny)
            if (c.Pole == pole && !k) k = &c;
        kolumnyPol.push_back(k);
    }
    QRandomGenerator los(7341);
    for (int i = 0; i < n; ++i) dane.Wiersze.push_back(wiersz(dane.Pola, kolumnyPol, i, los));

    // The board query's rows; every row's roster days (ZUS on the 15th, taxes on the 20th, VAT on
    // the 25th, some quarterly) and a calendar per company; "today" 2025-06-18, so that May's
    // taxes are overdue, VAT is due soon, and quarterly ones are not due yet.
    Tablica tablica;
    tablica.wiersze.Kolumny = dane.Pola;
    const int idFirmy = int(dane.Pola.indexOf(QStringLiteral("IDFIRMY")));
    const int idUdzialowca = int(dane.Pola.indexOf(QStringLiteral("IDUDZIALOWCA")));
    const int nrFirmy = int(dane.Pola.indexOf(QStringLiteral("NRFIRMY")));
    auto kalendarz = std::make_shared<const TKalendarzFirmy>();
    for (const QVariantList& w : dane.Wiersze) {
        QList<fb::Value> r;
        for (const QVariant& v : w) r.append(zBazy(v));
        tablica.wiersze.Wiersze.append(r);
        const std::array<fb::Value, 5> dni{15, 20, 20, 20, 25};
        std::array<fb::Value, 5> okresy;
        for (fb::Value& o : okresy) o = fb::Value(int64_t(los.bounded(4) == 0 ? 1 : 0));
        tablica.terminy.UstawDni(2025, w[idFirmy].toInt(), w[idUdzialowca].toInt(), dni, okresy,
                                 QString::number(5260000000LL + w[idFirmy].toInt()));
        tablica.terminy.UstawKalendarz(w[nrFirmy].toInt(), 2025, kalendarz);
    }
    tablica.terminy.Zegar = [] { return QDate(2025, 6, 18); };

    const Pomiar wszystkie = zmierz(definicja, tablica, powtorzenia, argc > 3 ? argv[3] : nullptr);
    const Pomiar projektowy = zmierz(DefinicjaTablicy(), tablica, powtorzenia, nullptr);
    std::printf("rows %d, fields %lld, size 1490x731, row height %d\n", n, static_cast<long long>(dane.Pola.size()),
                wszystkie.wysokoscWiersza);
    wszystkie.wypisz("every column shown", n);
    projektowy.wypisz("designed layout", n);
    double pelne = 0;
    const double podglad = zmierzPodglad(n, std::max(powtorzenia, 50), &pelne);
    std::printf("poll %.2f ms\n", podglad);
    std::printf("full look %.1f ms\n", pelne);
    std::printf("open %.0f ms, repaint %.1f ms\n", wszystkie.otwarcie, wszystkie.malowanie);
    return 0;
}
