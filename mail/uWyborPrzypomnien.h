// Which rows of a month's board get a reminder of missing documents: those whose documents are
// still missing, whose roster row is not archived and has an e-mail address (ledger/UPrzypomnienia),
// whose company is not excluded for the year and which were not reminded for the month yet.
// The board's rows are the user's own (an administrator's board: every looked-after company).
#pragma once

#include "ledger/UPrzypomnienia.h"
#include "mail/uWysylka.h"

#include <QSet>

#include <optional>

namespace tavik {

struct TZbiorWierszy;

struct TWyborPrzypomnien {
    QList<TWierszTablicy> Wiersze;          // to be reminded, in the board's order
    QList<TWierszTablicy> JuzPrzypomniane;  // would qualify, but were reminded for the month
    int Wylaczone = 0;                      // would qualify, but their company is excluded
};

// `tylkoId`: only the month rows of these ids (the rows a filtered board shows).
TWyborPrzypomnien WybierzDoPrzypomnien(TPolaczenie& polaczenie, TParametry& parametry, const TZbiorWierszy& tablica,
                                       int rok, int miesiac, const std::optional<QSet<int>>& tylkoId = std::nullopt);

// Who gets a letter from these rows, one name per letter in their order (a partnership's
// partners with one address get one, under the company's name).
QStringList OdbiorcyListow(const TWysylka& wysylka, const QList<TWierszTablicy>& wiersze);
// The names joined for a question: all of them, or the first `ile` and how many more.
QString ListaNazw(const QStringList& nazwy, int ile = 12);

}  // namespace tavik
