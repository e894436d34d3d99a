// Which rows of a month's board get a reminder of missing documents: those whose documents are
// still missing, whose roster row is not archived and has an e-mail address (ledger/UPrzypomnienia),
// whose company is not excluded for the year and which were not reminded for the month yet.
// The board's rows are the user's own (an administrator's board: every looked-after company).
#pragma once

#include "ledger/UPrzypomnienia.h"
#include "mail/uWysylka.h"

namespace tavik {

struct TZbiorWierszy;

struct TWyborPrzypomnien {
    QList<TWierszTablicy> Wiersze;          // to be reminded, in the board's order
    QList<TWierszTablicy> JuzPrzypomniane;  // would qualify, but were reminded for the month
    int Wylaczone = 0;                      // would qualify, but their company is excluded
};

TWyborPrzypomnien WybierzDoPrzypomnien(TPolaczenie& polaczenie, TParametry& parametry, const TZbiorWierszy& tablica,
                                       int rok, int miesiac);

}  // namespace tavik
