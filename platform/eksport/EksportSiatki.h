// A banded grid as a spreadsheet: every row in the displayed order, the shown columns in the
// order the user sees them under their band and column captions.
//
// Values by column kind: numbers as numbers in the column's format ("0.00" for amounts, whole
// numbers "0"), dates and date-times as real dates, check boxes as "✓" when ticked and empty
// when not (the mark the grid sorts and searches by), image combos as their text, texts and
// memos as text (memos with their line breaks); a number or date in a text column keeps its type. A
// cell the grid's style fills (painted over, nothing shown) is left empty.
#pragma once

#include "platform/eksport/TEksportXlsx.h"

namespace tavik {

class TSiatka;

TArkusz ArkuszZSiatki(const TSiatka& siatka);
// Throws TBladEksportu when the file cannot be written.
void EksportujSiatke(const TSiatka& siatka, const QString& plik);

}  // namespace tavik
