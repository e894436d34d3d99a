// Tab through a window as the user does, and the fields it ought to reach in reading order.
#pragma once

#include "platform/widgets/TKolejnoscTab.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QScrollArea>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace testy {

// Presses Tab in the focused widget from `start` on until the focus is back where it began: the
// widgets met, in order.
inline QList<QWidget*> LancuchTab(QWidget* okno, QWidget* start) {
    QApplication::setActiveWindow(okno);
    start->setFocus();
    QList<QWidget*> lancuch{okno->focusWidget()};
    for (int i = 0; i < 400; ++i) {
        QWidget* f = okno->focusWidget();
        QTest::keyClick(f, Qt::Key_Tab);
        QWidget* nastepny = okno->focusWidget();
        if (nastepny == lancuch.first() || nastepny == f) break;
        lancuch << nastepny;
    }
    return lancuch;
}

// The fields shown and enabled, in the order they are read on the screen. Of buttons that
// exclude each other Tab reaches the chosen one (the arrows move between them).
inline QList<QWidget*> PolaNaEkranie(QWidget* okno) {
    QList<QWidget*> w;
    for (QWidget* p : tavik::KolejnoscNaEkranie(okno)) {
        if (!p->isVisibleTo(okno) || !p->isEnabled() || p->width() <= 0 || p->height() <= 0) continue;
        const auto* b = qobject_cast<QAbstractButton*>(p);
        if (b && b->group() && b->group()->exclusive() && !b->isChecked()) continue;
        w << p;
    }
    return w;
}

inline QString Nazwa(const QWidget* w) {
    QString n = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) n += QLatin1Char('#') + w->objectName();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) n += QLatin1Char('"') + b->text() + QLatin1Char('"');
    return n;
}
inline std::string Nazwy(const QList<QWidget*>& l) {
    QStringList n;
    for (const QWidget* w : l) n << Nazwa(w);
    return n.join(QStringLiteral(" → ")).toStdString();
}

// The walk of Tab from the first field is the fields on the screen in reading order, each shown,
// none a container; within one group each next field stands lower or on the same line.
inline void SprawdzKolejnoscTab(QWidget* okno) {
    const QList<QWidget*> naEkranie = PolaNaEkranie(okno);
    ASSERT_FALSE(naEkranie.isEmpty());
    const QList<QWidget*> lancuch = LancuchTab(okno, naEkranie.first());
    EXPECT_EQ(Nazwy(lancuch), Nazwy(naEkranie));
    for (int i = 0; i < lancuch.size(); ++i) {
        QWidget* w = lancuch[i];
        EXPECT_TRUE(w->isVisibleTo(okno) && w->width() > 0 && w->height() > 0)
            << "an invisible stop: " << Nazwa(w).toStdString();
        EXPECT_EQ(qobject_cast<QScrollArea*>(w), nullptr) << "a container's stop: " << Nazwa(w).toStdString();
        if (i == 0) continue;
        QWidget* a = lancuch[i - 1];
        const auto grupa = [okno](QWidget* x) {
            for (QWidget* p = x->parentWidget(); p && p != okno; p = p->parentWidget())
                if (qobject_cast<QGroupBox*>(p)) return p;
            return static_cast<QWidget*>(nullptr);
        };
        if (grupa(a) && grupa(a) == grupa(w)) {
            const QRect ra(a->mapTo(okno, QPoint(0, 0)), a->size()), rw(w->mapTo(okno, QPoint(0, 0)), w->size());
            EXPECT_GE(rw.bottom(), ra.top()) << Nazwa(a).toStdString() << " → " << Nazwa(w).toStdString()
                                             << " goes up within its group";
        }
    }
}

}  // namespace testy
