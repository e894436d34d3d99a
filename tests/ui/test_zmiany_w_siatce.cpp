// Changed board rows shown a few at a time: each step computes the states of waiting rows (a key
// asked twice once, a key no longer on the board dropped), and the grid takes the new rows in
// place, drops the rows the filter no longer lets through and keeps the others.
#include "platform/widgets/TSiatka.h"
#include "ui/uKolumnyTablicy.h"
#include "ui/uZmianyWSiatce.h"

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

}  // namespace
}  // namespace tavik
