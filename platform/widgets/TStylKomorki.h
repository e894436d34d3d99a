// The owner's say in how a grid cell is drawn: a function of the row's own fields, the column
// and whether the row is the focused one. It runs for every painted cell, so it must only read
// the row (no queries) and stay cheap.
#pragma once

#include "platform/widgets/TDefinicjeSiatki.h"

#include <QColor>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace tavik {

// The fields of one grid row by name (letter case ignored; an unknown field is null).
class TPolaWiersza {
public:
    virtual QVariant Pole(const QString& nazwa) const = 0;

protected:
    ~TPolaWiersza() = default;
};

struct TStylKomorki {
    // The whole cell filled with this colour and nothing else drawn (no value, check box, image
    // or text), selected or not.
    std::optional<QColor> Wypelnienie;
    // Background of the cell when its row is not selected (otherwise the selection colour).
    std::optional<QColor> Tlo;
    // Text colour; on a selected row the selection's text colour wins unless
    // TekstNaZaznaczeniu is set.
    std::optional<QColor> Tekst;
    bool TekstNaZaznaczeniu = false;
    // A translucent colour laid over the cell's background, selected or not (a passing mark).
    std::optional<QColor> Nakladka;
    bool Pogrubiona = false;
    bool Kursywa = false;
};

using TFunkcjaStylu =
    std::function<TStylKomorki(const TPolaWiersza& wiersz, const TKolumnaSiatki& kolumna, bool biezacy)>;

}  // namespace tavik
