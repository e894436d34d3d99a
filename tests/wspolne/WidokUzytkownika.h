// A window's controls found as the user finds them: a button by its caption (or its tooltip, for
// an arrow), an entry of a menu by its caption, the menu a button opens.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <QtDebug>

namespace testy {

// The button of `okno` whose caption (or, without one, whose tooltip) is `tekst`; null (and a warning)
// when the window has none.
inline QAbstractButton* Przycisk(QWidget& okno, const QString& tekst) {
    const QList<QAbstractButton*> przyciski = okno.findChildren<QAbstractButton*>();
    for (QAbstractButton* b : przyciski)
        if (b->text() == tekst || (b->text().isEmpty() && b->toolTip() == tekst)) return b;
    // A caption that goes on with a counter ("[F10] Lista zadań (1/3)").
    for (QAbstractButton* b : przyciski)
        if (b->text().startsWith(tekst + QLatin1Char(' '))) return b;
    qWarning().noquote() << "no button" << tekst;
    return nullptr;
}

// The text field of `okno` that shows `podpowiedz` while empty (null, and a warning, when none).
inline QLineEdit* PoleTekstu(QWidget& okno, const QString& podpowiedz) {
    for (QLineEdit* p : okno.findChildren<QLineEdit*>())
        if (p->placeholderText() == podpowiedz) return p;
    qWarning().noquote() << "no text field" << podpowiedz;
    return nullptr;
}

// The field a label with the caption `etykieta` stands for (its buddy), as `T` (null, and a
// warning, when there is none).
template <class T>
T* PoleEtykiety(QWidget& okno, const QString& etykieta) {
    for (QLabel* l : okno.findChildren<QLabel*>())
        if (l->text() == etykieta)
            if (auto* p = qobject_cast<T*>(l->buddy())) return p;
    qWarning().noquote() << "no field labelled" << etykieta;
    return nullptr;
}

// Clicks the button as the user does (nothing happens while it is disabled).
inline void Kliknij(QWidget& okno, const QString& tekst) {
    if (QAbstractButton* b = Przycisk(okno, tekst)) b->click();
}

// The entry of `menu` whose caption is `tekst` (null, and a warning, when there is none).
inline QAction* Wpis(QMenu* menu, const QString& tekst) {
    if (menu)
        for (QAction* a : menu->actions())
            if (a->text() == tekst) return a;
    qWarning().noquote() << "no menu entry" << tekst;
    return nullptr;
}

// The menu that opens when the button `przycisk` is clicked (null when none opens).
inline QMenu* MenuPrzycisku(QWidget& okno, const QString& przycisk) {
    Kliknij(okno, przycisk);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The context menu of `w` as the menu key opens it in the focused part of it (null when none
// opens).
inline QMenu* MenuKontekstowe(QWidget* w) {
    QWidget* cel = w->focusProxy() ? w->focusProxy() : w;
    QContextMenuEvent e(QContextMenuEvent::Keyboard, cel->rect().center(), cel->mapToGlobal(cel->rect().center()));
    QApplication::sendEvent(cel, &e);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The captions of a menu's entries in their order (separators left out).
inline QStringList Wpisy(QMenu* menu) {
    QStringList w;
    if (menu)
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) w << a->text();
    return w;
}

// Opens the menu of the button `przycisk` and clicks its entry `wpis` (the menu closes; a
// disabled entry does nothing). False when the menu did not open or has no such entry.
inline bool WybierzZMenu(QWidget& okno, const QString& przycisk, const QString& wpis) {
    QMenu* menu = MenuPrzycisku(okno, przycisk);
    QAction* a = Wpis(menu, wpis);
    if (!a) {
        if (menu) menu->close();
        return false;
    }
    // A click on the entry: the menu closes, then the command runs.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    if (menu->isVisible()) menu->close();  // on a disabled entry
    return true;
}

}  // namespace testy
