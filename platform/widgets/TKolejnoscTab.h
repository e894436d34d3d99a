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

// Tab and Shift+Tab of a window (its focusNextPrevChild): the focus goes to the next (previous)
// field shown and enabled in KolejnoscNaEkranie, round from the last to the first, whatever the
// order the widgets were made in. Of buttons that exclude each other only the chosen one is a
// stop. False when the window has no such field.
bool PrzejdzTabem(QWidget* okno, bool dalej);

}  // namespace tavik
