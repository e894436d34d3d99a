// The board's open obligations as calendar events, and the office's workload per caretaker.
//
// Both read the board of a month as the user sees it (TInfoFirmy::OtworzTablice), the roster's
// days and the companies' calendars, and take the states of TTerminyTablicy: an event is exactly
// an obligation the board shows as open with a due date, a workload's figure exactly a count of
// what the board shows.
#pragma once

#include "ledger/UInfoFirmy.h"
#include "ledger/UOpiekunowieRoku.h"
#include "ledger/UTerminyTablicy.h"
#include "ledger/TICalendar.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>

#include <map>
#include <vector>

namespace tavik {

class TPolaczenie;

// The board of one month with its states.
struct TMiesiacTablicy {
    int Rok = 0, Miesiac = 0;
    TZbiorWierszy Tablica;
    std::vector<TStanTerminow> Stany;
};

// Reads boards of months with their due dates final: the roster's days and every company's
// calendar read here, before the states are taken (on `dzis`).
class TCzytnikMiesiecy {
public:
    TCzytnikMiesiecy(TPolaczenie& polaczenie, TInfoFirmy& info);
    TMiesiacTablicy Czytaj(int rok, int miesiac, const QDate& dzis);
    const TTerminyTablicy& Terminy() const { return terminy_; }
    // Shows the calendars being read and lets a window's events run between them (and its stop).
    TRaport* Postep = nullptr;

private:
    TPolaczenie& polaczenie_;
    TInfoFirmy& info_;
    TTerminyTablicy terminy_;
    int rokRostera_ = 0;
};

class TTerminyKalendarza {
public:
    // The event's id: the same company, shareholder, month and obligation give the same id in
    // every export.
    static QString Uid(int idFirmy, int idUdzialowca, int rok, int miesiac, TObowiazek obowiazek);
    // The month of an id made by Uid (rok * 100 + miesiac), 0 for any other id.
    static int MiesiacUid(const QString& uid);

    // One event per open obligation with a due date of every row of the month (only rows that
    // caretaker `opiekun` looks after, unless 0). The reminder goes off one working day before
    // the due date by the company's calendar.
    static std::vector<TZdarzenieKalendarza> Zdarzenia(const TMiesiacTablicy& m, const TTerminyTablicy& terminy,
                                                       const TOpiekunowieRoku* opiekunowie, int opiekun);

    // `biezace` with the events of an earlier export of the same months (`miesiace`,
    // rok * 100 + miesiac) that are no longer there, as cancelled: a calendar that has them drops
    // them. Events of other months are left out.
    static std::vector<TZdarzenieKalendarza> ZOdwolanymi(std::vector<TZdarzenieKalendarza> biezace,
                                                         const std::vector<TZdarzenieKalendarza>& poprzednie,
                                                         const QSet<int>& miesiace);
};

struct TWynikEksportuKalendarza {
    int Miesiecy = 0;           // months exported
    int MiesiecyBezWierszy = 0; // of them never refreshed (no board rows)
    int Zdarzen = 0;            // open obligations written
    int Odwolanych = 0;         // events of the earlier file written as cancelled
};

// Writes the calendar of `miesiecy` months from `rok`/`miesiac` to `plik` (replacing it at once
// when all is written; the file there before, if it is one of ours, gives the cancellations).
// Throws std::runtime_error with a Polish message when the file cannot be read or written.
TWynikEksportuKalendarza EksportujKalendarz(TCzytnikMiesiecy& czytnik, const TOpiekunowieRoku& opiekunowie,
                                             int opiekun, int rok, int miesiac, int miesiecy, const QDate& dzis,
                                             const QString& plik, const QString& nazwaKalendarza);

// One line of the workload: what the board shows of one caretaker's rows in a month.
struct TObciazenieOpiekuna {
    int Uzytkownik = 0;
    QString Nazwa;
    int Wiersze = 0;            // rows looked after
    int BrakDokumentow = 0;     // of them with documents still missing (status "Brak")
    int Otwarte = 0;            // open obligations
    int PoTerminie = 0;         // of them late
    int WyslaneListy = 0;       // ZUS, PIT and VAT notices sent for the month
    void Dodaj(const TObciazenieOpiekuna& o);
};

// One line per caretaker of some row of the month (by id), then nothing else; the total is the
// sum of the lines only where no row has two caretakers, so it is counted apart (`suma`: every
// row once).
std::vector<TObciazenieOpiekuna> ObciazenieOpiekunow(const TMiesiacTablicy& m, const TOpiekunowieRoku& opiekunowie,
                                                     TObciazenieOpiekuna* suma);

}  // namespace tavik
