// Changed board rows shown a few at a time: each step computes the states of waiting rows (a key
// asked twice once, a key no longer on the board dropped), and the grid takes the new rows in
// place, drops the rows the filter no longer lets through and keeps the others.
#include "platform/widgets/TSiatka.h"
#include "ui/uKolumnyTablicy.h"
#include "ui/uZmianyWSiatce.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace tavik {
namespace {

const QDate Dzis(2025, 6, 10);

// A board row of company `nr` whose ZUS (due on the 15th) is open or paid.
QList<fb::Value> wiersz(int id, int nr, bool zaplacony) {
    return {fb::Value(int64_t(id)), fb::Value(int64_t(nr)), fb::Value(int64_t(0)), fb::Value(int64_t(nr)),
            fb::Value(500.0),       fb::Value(int64_t(1)),  fb::Value(int64_t(zaplacony ? 1 : 0))};
}

TEST(ZmianyWSiatce, KrokPoKrokuTylkoZmienioneWierszeIFiltr) {
    TZbiorWierszy tablica;
    tablica.Kolumny = {QStringLiteral("ID"),       QStringLiteral("IDFIRMY"),       QStringLiteral("IDUDZIALOWCA"),
                       QStringLiteral("NRFIRMY"),  QStringLiteral("ZUS_SUMA"),      QStringLiteral("ZUS_CZY_PLACI"),
                       QStringLiteral("ZUS_SUMA_ZAP")};
    TTerminyTablicy terminy;
    for (int i = 1; i <= 4; ++i) {
        tablica.Wiersze.append(wiersz(i, i, false));
        terminy.UstawDni(2025, i, 0, {15, 0, 0, 0, 0}, {0, 0, 0, 0, 0});
    }
    terminy.Zegar = [] { return Dzis; };
    std::vector<TStanTerminow> stany = terminy.Stany(tablica, 2025, 5);
    TFiltrTablicy filtr;
    filtr.TylkoOtwarte = true;
    TSiatka siatka;
    siatka.UstawDefinicje(DefinicjaTablicy());
    siatka.UstawPoleKlucza(PoleKluczaTablicy);
    siatka.UstawDane(WierszeTablicy(tablica, stany, filtr, terminy).Dane);
    ASSERT_EQ(siatka.IleWierszy(), 4);

    // Another user paid rows 2 and 3; row 9 is not on this board.
    tablica.Wiersze[1] = wiersz(2, 2, true);
    tablica.Wiersze[2] = wiersz(3, 3, true);
    TWierszeDoPokazania czekajace;
    czekajace.Dodaj({2, 9, 3, 2});
    // No time at all: one row a step, in the order asked; the unknown key is passed over within a step.
    EXPECT_EQ(czekajace.Krok(tablica, stany, terminy, 2025, 5, Dzis, std::chrono::microseconds(0)), std::vector<int>{1});
    TPodsumowanieTerminow p = PokazWierszeWSiatce(siatka, tablica, stany, {1}, filtr, terminy);
    EXPECT_EQ(siatka.IleWierszy(), 3);
    EXPECT_EQ(siatka.Wartosc(1, PoleKluczaTablicy).toInt(), 3);  // not yet shown anew: still there
    EXPECT_EQ(p.Wiersze, 3);
    EXPECT_FALSE(czekajace.Puste());
    EXPECT_EQ(czekajace.Krok(tablica, stany, terminy, 2025, 5, Dzis, std::chrono::microseconds(0)), std::vector<int>{2});
    EXPECT_TRUE(czekajace.Puste());
    p = PokazWierszeWSiatce(siatka, tablica, stany, {2}, filtr, terminy, {QVariant(4)});
    ASSERT_EQ(siatka.IleWierszy(), 1);
    EXPECT_EQ(siatka.Wartosc(0, PoleKluczaTablicy).toInt(), 1);
    EXPECT_TRUE(stany == terminy.Stany(tablica, 2025, 5));
    // The summary is of every row the filter lets through (row 4 only left the grid).
    EXPECT_EQ(p.Wiersze, 2);

    // Rows that open again come back; finishing computes every waiting state at once.
    tablica.Wiersze[1] = wiersz(2, 2, false);
    czekajace.Dodaj({2});
    czekajace.Dokoncz(tablica, stany, terminy, 2025, 5, Dzis);
    EXPECT_TRUE(czekajace.Puste());
    PokazWierszeWSiatce(siatka, tablica, stany, {1}, filtr, terminy);
    EXPECT_EQ(siatka.IleWierszy(), 2);
    EXPECT_TRUE(stany[1].Otwarte);
}

// Rounds of changes as the live board gets them, under a sort and a filter: rows paid (they leave
// the filter), opened again (they come back), renamed (they move in the sort), new rows and rows
// taken off, shown a few rows a step. After every round the grid holds what a grid given the
// whole board at once holds, in the same order, finds every row by its key, and the current row
// stays.
TEST(ZmianyWSiatce, RundyZmianJakCalaTablicaNaRaz) {
    TZbiorWierszy tablica;
    tablica.Kolumny = {QStringLiteral("ID"),           QStringLiteral("IDFIRMY"),      QStringLiteral("IDUDZIALOWCA"),
                       QStringLiteral("NRFIRMY"),      QStringLiteral("ZUS_SUMA"),     QStringLiteral("ZUS_CZY_PLACI"),
                       QStringLiteral("ZUS_SUMA_ZAP"), QStringLiteral("NazwaSkrocona")};
    const QStringList nazwy{QStringLiteral("Łuczak"), QStringLiteral("lis"), QStringLiteral("Żak"),
                            QStringLiteral("Cisek"), QStringLiteral("ćma")};
    QRandomGenerator los(36);
    TTerminyTablicy terminy;
    auto nowy = [&](int id) {
        QList<fb::Value> w = wiersz(id, id, los.bounded(3) == 0);
        // Names differ (a row that comes back through the filter comes after its equals).
        w.append(fb::Value(nazwy[los.bounded(int(nazwy.size()))] + QString::number(id)));
        terminy.UstawDni(2025, id, 0, {15, 0, 0, 0, 0}, {0, 0, 0, 0, 0});
        return w;
    };
    for (int i = 1; i <= 300; ++i) tablica.Wiersze.append(nowy(i));
    int nastepny = 1000;
    terminy.Zegar = [] { return Dzis; };
    std::vector<TStanTerminow> stany = terminy.Stany(tablica, 2025, 5);
    TFiltrTablicy filtr;
    filtr.TylkoOtwarte = true;
    auto siatkaTablicy = [&](TSiatka& s, const std::vector<TStanTerminow>& st) {
        s.UstawDefinicje(DefinicjaTablicy());
        s.UstawPoleKlucza(PoleKluczaTablicy);
        s.UstawDane(WierszeTablicy(tablica, st, filtr, terminy).Dane);
        s.Sortuj(QStringLiteral("GVNazwaSkrocona"), true);
    };
    TSiatka siatka;
    siatkaTablicy(siatka, stany);
    TWierszeDoPokazania czekajace;
    const int id = 0, placi = 6, nazwa = 7;
    for (int runda = 0; runda < 8; ++runda) {
        SCOPED_TRACE(runda);
        // The current row: one shown that nothing changes this round.
        const int biezacy = siatka.Wartosc(los.bounded(siatka.IleWierszy()), PoleKluczaTablicy).toInt();
        ASSERT_TRUE(siatka.PrzejdzDoKlucza(biezacy));
        QList<int> zmienione;
        QSet<int> usuniete;
        for (int i = 0; i < 40; ++i) {
            const int w = los.bounded(int(tablica.Wiersze.size()));
            const int k = int(tablica.Wiersze[w][id].toInt());
            if (k == biezacy || zmienione.contains(k)) continue;
            if (i % 2)
                tablica.Wiersze[w][nazwa] =
                    fb::Value(nazwy[los.bounded(int(nazwy.size()))] + QString::number(k) + QStringLiteral("x"));
            else
                tablica.Wiersze[w][placi] = fb::Value(int64_t(tablica.Wiersze[w][placi].toInt() ? 0 : 1));
            zmienione << k;
        }
        for (int i = 0; i < 15; ++i) {
            const int k = int(tablica.Wiersze[los.bounded(int(tablica.Wiersze.size()))][id].toInt());
            if (k != biezacy && !zmienione.contains(k)) usuniete.insert(k);
        }
        for (int i = 0; i < 10; ++i) {
            tablica.Wiersze.append(nowy(nastepny));
            zmienione << nastepny++;
        }
        // As the window puts them in: the states of the others kept by key, rows taken off at once.
        QHash<int, TStanTerminow> stare;
        for (int w = 0; w < tablica.Wiersze.size() && size_t(w) < stany.size(); ++w)
            stare.insert(int(tablica.Wiersze[w][id].toInt()), stany[size_t(w)]);
        tablica.Wiersze.removeIf([&](const QList<fb::Value>& w) { return usuniete.contains(int(w[id].toInt())); });
        stany.assign(size_t(tablica.Wiersze.size()), TStanTerminow());
        for (int w = 0; w < tablica.Wiersze.size(); ++w)
            stany[size_t(w)] = stare.value(int(tablica.Wiersze[w][id].toInt()));
        QVariantList usun;
        for (int k : std::as_const(usuniete)) usun << k;
        czekajace.Dodaj(zmienione);
        PokazWierszeWSiatce(siatka, tablica, stany, {}, filtr, terminy, usun);
        while (!czekajace.Puste())
            PokazWierszeWSiatce(
                siatka, tablica, stany,
                czekajace.Krok(tablica, stany, terminy, 2025, 5, Dzis, std::chrono::microseconds(runda % 2 ? 0 : 300)),
                filtr, terminy);

        ASSERT_TRUE(stany == terminy.Stany(tablica, 2025, 5));
        TSiatka wzor;
        siatkaTablicy(wzor, stany);
        ASSERT_EQ(siatka.IleWierszy(), wzor.IleWierszy());
        for (int w = 0; w < siatka.IleWierszy(); ++w)
            for (int k = 0; k < siatka.Definicja().Kolumny.size(); ++k)
                ASSERT_EQ(siatka.Model().Tekst(w, k), wzor.Model().Tekst(w, k)) << w << " " << k;
        for (const QList<fb::Value>& w : std::as_const(tablica.Wiersze)) {
            const int k = int(w[id].toInt());
            ASSERT_EQ(siatka.Model().ZnajdzWiersz(PoleKluczaTablicy, k),
                      wzor.Model().ZnajdzWiersz(PoleKluczaTablicy, k))
                << k;
        }
        for (int k : std::as_const(usuniete)) EXPECT_EQ(siatka.Model().ZnajdzWiersz(PoleKluczaTablicy, k), -1);
        EXPECT_EQ(siatka.WartoscKlucza(), QVariant(biezacy));
    }
}

}  // namespace
}  // namespace tavik
