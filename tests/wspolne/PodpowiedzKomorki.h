// What a grid shows as the tooltip of one of its cells, as the user gets it with the pointer.
#pragma once

#include "platform/widgets/TSiatka.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTableView>
#include <QToolTip>

namespace siatkitest {

// The tooltip the grid shows where the pointer rests on a cell (brought into view first); empty
// when none shows.
inline QString PodpowiedzKomorki(tavik::TSiatka& s, int wiersz, const QString& kolumna) {
    const int k = s.IndeksKolumny(kolumna);
    const QModelIndex i = s.Model().index(wiersz, k);
    QTableView* v = s.WidokPrzypiety()->isColumnHidden(k) ? s.WidokPrzewijany() : s.WidokPrzypiety();
    v->scrollTo(i);
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel")) w->hide();
    const QPoint p = v->visualRect(i).center();
    QHelpEvent e(QEvent::ToolTip, p, v->viewport()->mapToGlobal(p));
    QApplication::sendEvent(v->viewport(), &e);
    const QString t = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return t;
}

}  // namespace siatkitest
