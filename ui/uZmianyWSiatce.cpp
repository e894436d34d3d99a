/*
 * Replaces single board rows in the grid and works off a queue of changed keys in time-limited
 * steps. Dodaj queues a key, Krok finds its row and writes the new state into the caller's
 * `stany`, and the indices it returns have the form PokazWierszeWSiatce takes. That function uses
 * the states as they stand, so they must be computed before it is called.
 */
#include "ui/uZmianyWSiatce.h"

#include "platform/widgets/TSiatka.h"
#include "ui/uKolumnyTablicy.h"

#include <QElapsedTimer>
#include <QHash>

namespace tavik {

TPodsumowanieTerminow PokazWierszeWSiatce(TSiatka& siatka, const TZbiorWierszy& tablica,
                                          const std::vector<TStanTerminow>& stany, const std::vector<int>& wiersze,
                                          const TFiltrTablicy& filtr, const TTerminyTablicy& terminy, QVariantList usun) {
    TZbiorWierszy wybrane;
    wybrane.Kolumny = tablica.Kolumny;
    std::vector<TStanTerminow> stanyWybranych;
    const int id = tablica.Kolumna(PoleKluczaTablicy);
    QSet<int> klucze;
    for (int w : wiersze) {
        // An index outside the table, or one with no state yet, is skipped.
        if (w < 0 || w >= tablica.Wiersze.size() || size_t(w) >= stany.size()) continue;
        wybrane.Wiersze.append(tablica.Wiersze[w]);
        stanyWybranych.push_back(stany[size_t(w)]);
        if (id >= 0) klucze.insert(int(tablica.Wiersze[w][id].toInt()));
    }
    TWierszeTablicy nowe = WierszeTablicy(wybrane, stanyWybranych, filtr, terminy);
    // What the filter no longer lets through leaves the grid.
    const int kluczPokazanych = int(nowe.Dane.Pola.indexOf(PoleKluczaTablicy));
    // Of the chosen keys only those missing from the filtered rows remain: with 7, 8 and 9 chosen
    // and 7 and 9 let through, 8 is taken off the grid.
    if (kluczPokazanych >= 0)
        for (int w = 0; w < nowe.Dane.IleWierszy(); ++w) klucze.remove(nowe.Dane.Wartosc(w, kluczPokazanych).toInt());
    for (int k : std::as_const(klucze)) usun.append(k);
    if (nowe.Dane.IleWierszy() > 0 || !usun.isEmpty()) siatka.ZastapWiersze(std::move(nowe.Dane), usun);
    return PodsumowanieTablicy(tablica, stany, filtr, terminy);
}

void TWierszeDoPokazania::Dodaj(const QList<int>& klucze) {
    for (int k : klucze)
        if (!czekajace_.contains(k)) {
            czekajace_.insert(k);
            kolejka_.push_back(k);
        }
}

void TWierszeDoPokazania::Wyczysc() {
    kolejka_.clear();
    czekajace_.clear();
    gdzie_.clear();
}

std::vector<int> TWierszeDoPokazania::Krok(const TZbiorWierszy& tablica, std::vector<TStanTerminow>& stany,
                                           const TTerminyTablicy& terminy, int rok, int miesiac, const QDate& dzis,
                                           std::chrono::microseconds budzet) {
    std::vector<int> zrobione;
    QElapsedTimer czas;
    czas.start();
    const int id = tablica.Kolumna(PoleKluczaTablicy);
    stany.resize(size_t(tablica.Wiersze.size()));
    // Without a key column no row can be found; emptying the queue also lets the loop in Dokoncz
    // end.
    if (id < 0) {
        Wyczysc();
        return zrobione;
    }
    // The board's rows move only when rows are taken off or it is read anew: the map of the
    // last step mostly still holds, and is made anew only when a key is not where it says.
    bool nowaMapa = false;
    // Runs at most twice: a stale entry, say key 42 mapped to row 5 after an earlier row went,
    // fails the check and the map is rebuilt; a second miss gives -1.
    const auto znajdz = [&](int klucz) {
        for (;;) {
            const auto it = gdzie_.constFind(klucz);
            if (it != gdzie_.cend() && *it < tablica.Wiersze.size() && tablica.Wiersze[*it][id].toInt() == klucz)
                return *it;
            if (nowaMapa) return -1;
            nowaMapa = true;
            gdzie_.clear();
            gdzie_.reserve(tablica.Wiersze.size());
            for (int w = 0; w < tablica.Wiersze.size(); ++w) gdzie_.insert(int(tablica.Wiersze[w][id].toInt()), w);
        }
    };
    const TPolaZbioru pola(tablica);
    const qint64 limit = std::chrono::duration_cast<std::chrono::nanoseconds>(budzet).count();
    // Time is checked between rows, so a step can overrun by one row, and dropped keys don't count
    // as the row that must be done.
    while (!kolejka_.empty() && (zrobione.empty() || czas.nsecsElapsed() < limit)) {
        const int klucz = kolejka_.front();
        kolejka_.pop_front();
        czekajace_.remove(klucz);
        const int w = znajdz(klucz);
        if (w < 0) continue;
        stany[size_t(w)] = terminy.Stan(pola.Pole(w), rok, miesiac, dzis);
        zrobione.push_back(w);
    }
    return zrobione;
}

// Ends because each Krok takes at least one key off the queue; the row indices are discarded, so
// showing the rows is left to the caller.
void TWierszeDoPokazania::Dokoncz(const TZbiorWierszy& tablica, std::vector<TStanTerminow>& stany,
                                  const TTerminyTablicy& terminy, int rok, int miesiac, const QDate& dzis) {
    while (!Puste()) Krok(tablica, stany, terminy, rok, miesiac, dzis, std::chrono::hours(1));
}

}  // namespace tavik
