// The order in which Tab walks a window's fields: the order the user reads them, top to bottom
// and left to right, a group or a column of fields taken whole before the one beside or below
// it. Containers that only scroll their content take no stop of their own.
#pragma once

#include <QList>

class QWidget;

namespace tavik {

// The fields of `okno` that Tab stops at (visible or not), in reading order.
QList<QWidget*> KolejnoscNaEkranie(QWidget* okno);

// Sets the window's Tab order to KolejnoscNaEkranie, after its layout is done (in showEvent and
// whenever fields move); scroll areas that only hold content are taken out of the walk.
void UstawKolejnoscTab(QWidget* okno);

}  // namespace tavik
