// The rows of a query, fetched whole, as a grid's data.
#pragma once

#include "ledger/UInfoFirmy.h"
#include "platform/widgets/TModelSiatki.h"

namespace tavik {

inline TDaneSiatki DaneSiatki(const TZbiorWierszy& zbior) {
    TDaneSiatki dane;
    dane.Pola = zbior.Kolumny;
    dane.Wiersze.reserve(size_t(zbior.Wiersze.size()));
    for (const QList<fb::Value>& wiersz : zbior.Wiersze) {
        QVariantList wartosci;
        wartosci.reserve(wiersz.size());
        for (const fb::Value& v : wiersz) wartosci.append(v.toVariant());
        dane.Wiersze.push_back(std::move(wartosci));
    }
    return dane;
}

}  // namespace tavik
