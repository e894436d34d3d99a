// Board rows shown anew in the grid without showing the whole board again: the rows of the
// board's query by index, each replaced in the grid or taken off it when the filter no longer
// lets it through; and the rows other users changed, shown a few at a time so that no step holds
// the window long, however many there are.
#pragma once

#include "ledger/UInfoFirmy.h"
#include "ledger/UTerminyTablicy.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QVariantList>

#include <chrono>
#include <deque>
#include <vector>

namespace tavik {

class TSiatka;

// Rows `wiersze` of `tablica` (with their states in `stany`, every row's) shown anew in `siatka`,
// the rows of the keys `usun` taken off; then the summary of every row the filter lets through.
TPodsumowanieTerminow PokazWierszeWSiatce(TSiatka& siatka, const TZbiorWierszy& tablica,
                                          const std::vector<TStanTerminow>& stany, const std::vector<int>& wiersze,
                                          const TFiltrTablicy& filtr, const TTerminyTablicy& terminy,
                                          QVariantList usun = {});

// How long one step of showing changed rows computes states: their grid rows, the grid's update
// and the summary of the whole board come on top, together within a frame.
inline constexpr std::chrono::microseconds KrokPokazu{1000};

// The keys (month row ids) of changed rows whose states are still to be computed and shown.
class TWierszeDoPokazania {
public:
    void Dodaj(const QList<int>& klucze);
    void Wyczysc();
    bool Puste() const { return kolejka_.empty(); }

    // The states of waiting rows computed into `stany` (every row's state, in the query's order)
    // until `budzet` has passed (at least one row): the indices of the rows done. Keys no longer
    // on the board are dropped.
    std::vector<int> Krok(const TZbiorWierszy& tablica, std::vector<TStanTerminow>& stany, const TTerminyTablicy& terminy,
                          int rok, int miesiac, const QDate& dzis, std::chrono::microseconds budzet);
    // Every waiting row's state at once (before the whole board is shown again).
    void Dokoncz(const TZbiorWierszy& tablica, std::vector<TStanTerminow>& stany, const TTerminyTablicy& terminy,
                 int rok, int miesiac, const QDate& dzis);

private:
    std::deque<int> kolejka_;
    QSet<int> czekajace_;
    // Key -> row of the board, as last seen: a row found there is checked, and the map made anew
    // (once a step) when a key is not where it says.
    QHash<int, int> gdzie_;
};

}  // namespace tavik
