// Status colouring of the board: which cells are painted over because the obligation does not
// apply to the row, the grey text of rows the user does not look after, and the red end date of
// a reduced-contribution period that is over. Everything comes from the row's own board fields
// and the selected month; nothing is queried.
#pragma once

#include "platform/widgets/TStylKomorki.h"

#include <QDate>

namespace tavik {

class TKoloryTablicy {
public:
    static const QColor NieDotyczy;         // RGB(128,128,128): cell filled, nothing shown
    static const QColor ObcyWiersz;         // RGB(111,111,111): text of another user's row
    static const QColor KoniecPreferencji;  // RGB(255,0,0): ended preference date
    static const QColor PoTerminie;         // RGB(255,0,0): a due date that has passed

    // The selected period (the preference date is compared with its first day).
    void UstawOkres(int rok, int miesiac);

    // The style of a board cell of the column (its name, "GVPODATEK_PIT5"). In this order:
    // the column's cell rule fills the cell grey; the preference date of an ended preference
    // is red; otherwise, on a row whose CZY_ADMIN is not 1 and that is not focused, grey text.
    // The nearest due date is red once passed (on every row) and bold within three working days.
    TStylKomorki Styl(const TPolaWiersza& wiersz, const QString& kolumna, bool biezacy) const;

    // The same as the grid's style function; it reads this object's period when it runs.
    TFunkcjaStylu FunkcjaStylu() const;

    // True when the column's cell rule fires for the row (the obligation does not apply).
    static bool RegulaKomorki(const TPolaWiersza& wiersz, const QString& kolumna);
    // True when the row's reduced-contribution period ended before the first day of the month.
    static bool PreferencjaZakonczona(const TPolaWiersza& wiersz, const QDate& pierwszyDzien);

private:
    QDate pierwszyDzien_;
};

}  // namespace tavik
