// A window driven as its user drives it: shown, its buttons found by their captions and clicked
// with the mouse, its fields found by the labels beside them or reached with Tab, keys typed into
// the widget that has the focus, and what it shows read from the widgets on the screen.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace uzytkownik {

// A caption as the user reads it: without the "&" that marks its Alt key.
inline QString BezSkrotu(QString tekst) {
    tekst.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    tekst.remove(QLatin1Char('&'));
    return tekst.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// Whether `w` is on the screen of `okno` (shown there, not hidden in a closed tab or group).
inline bool NaEkranie(const QWidget* w, const QWidget* okno) {
    return w->isVisibleTo(okno) && w->width() > 0 && w->height() > 0;
}

// The widgets of type T that `okno` shows.
template <class T>
QList<T*> Widoczne(QWidget* okno) {
    QList<T*> wynik;
    for (T* w : okno->findChildren<T*>())
        if (NaEkranie(w, okno)) wynik << w;
    return wynik;
}

// The button shown in `okno` with caption `podpis`; nullptr (and a failure) unless exactly one.
inline QAbstractButton* Przycisk(QWidget* okno, const QString& podpis) {
    QList<QAbstractButton*> znalezione;
    for (QAbstractButton* b : Widoczne<QAbstractButton>(okno))
        if (BezSkrotu(b->text()) == podpis) znalezione << b;
    if (znalezione.size() != 1) {
        ADD_FAILURE() << "buttons \"" << podpis.toStdString() << "\" on the screen: " << znalezione.size();
        return nullptr;
    }
    return znalezione.first();
}
inline bool JestPrzycisk(QWidget* okno, const QString& podpis) {
    for (QAbstractButton* b : Widoczne<QAbstractButton>(okno))
        if (BezSkrotu(b->text()) == podpis) return true;
    return false;
}

// A click of the mouse in the middle of `w` (which makes its window the active one).
inline void Kliknij(QWidget* w) {
    ASSERT_NE(w, nullptr);
    if (QApplication::activeWindow() != w->window()) QApplication::setActiveWindow(w->window());
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}
// A click on the button with caption `podpis`.
inline void Kliknij(QWidget* okno, const QString& podpis) {
    QAbstractButton* b = Przycisk(okno, podpis);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isEnabled()) << "\"" << podpis.toStdString() << "\" is disabled";
    Kliknij(b);
}

// The widget the keys go to.
inline QWidget* Fokus() { return QApplication::focusWidget(); }

// A key (with modifiers) pressed in the focused widget.
inline void Klawisz(int klawisz, Qt::KeyboardModifiers modyfikatory = Qt::NoModifier) {
    QWidget* f = Fokus();
    ASSERT_NE(f, nullptr) << "no widget has the focus";
    QTest::keyClick(f, Qt::Key(klawisz), modyfikatory);
}
// Text typed into the focused widget.
inline void Pisz(const QString& tekst) {
    QWidget* f = Fokus();
    ASSERT_NE(f, nullptr) << "no widget has the focus";
    QTest::keyClicks(f, tekst);
}
// What the focused field holds replaced by typed text (Ctrl+A, then the text).
inline void Zastap(const QString& tekst) {
    Klawisz(Qt::Key_A, Qt::ControlModifier);
    Pisz(tekst);
}

// The field a label names: its buddy, its field in a form, the next widget of its grid row.
inline QWidget* PoleEtykiety(const QLabel* etykieta) {
    if (etykieta->buddy()) return etykieta->buddy();
    QWidget* rodzic = etykieta->parentWidget();
    if (!rodzic) return nullptr;
    if (QLayout* u = rodzic->layout()) {
        QList<QLayout*> uklady{u};
        uklady << u->findChildren<QLayout*>();
        for (QLayout* l : uklady) {
            if (auto* f = qobject_cast<QFormLayout*>(l)) {
                int wiersz = -1;
                QFormLayout::ItemRole rola;
                f->getWidgetPosition(const_cast<QLabel*>(etykieta), &wiersz, &rola);
                if (wiersz >= 0 && rola == QFormLayout::LabelRole)
                    if (QLayoutItem* p = f->itemAt(wiersz, QFormLayout::FieldRole)) {
                        if (p->widget()) return p->widget();
                        if (p->layout() && p->layout()->count() > 0 && p->layout()->itemAt(0)->widget())
                            return p->layout()->itemAt(0)->widget();
                    }
            } else if (auto* g = qobject_cast<QGridLayout*>(l)) {
                const int i = g->indexOf(const_cast<QLabel*>(etykieta));
                if (i < 0) continue;
                int w, k, rw, rk;
                g->getItemPosition(i, &w, &k, &rw, &rk);
                if (QLayoutItem* p = g->itemAtPosition(w, k + rk))
                    if (p->widget()) return p->widget();
            } else {
                const int i = l->indexOf(const_cast<QLabel*>(etykieta));
                if (i >= 0 && i + 1 < l->count())
                    if (QWidget* p = l->itemAt(i + 1)->widget()) return p;
            }
        }
    }
    return nullptr;
}

// The field shown beside the label `etykieta` (the label's text without its "&").
inline QWidget* Pole(QWidget* okno, const QString& etykieta) {
    QList<QWidget*> znalezione;
    for (QLabel* l : Widoczne<QLabel>(okno))
        if (BezSkrotu(l->text()) == etykieta)
            if (QWidget* p = PoleEtykiety(l)) znalezione << p;
    if (znalezione.size() != 1) {
        ADD_FAILURE() << "fields labelled \"" << etykieta.toStdString() << "\": " << znalezione.size();
        return nullptr;
    }
    return znalezione.first();
}
template <class T>
T* Pole(QWidget* okno, const QString& etykieta) {
    QWidget* p = Pole(okno, etykieta);
    T* t = qobject_cast<T*>(p);
    if (p && !t)
        ADD_FAILURE() << "the field \"" << etykieta.toStdString() << "\" is a " << p->metaObject()->className();
    return t;
}

// The group box shown with the title `tytul`.
inline QGroupBox* Grupa(QWidget* okno, const QString& tytul) {
    for (QGroupBox* g : Widoczne<QGroupBox>(okno))
        if (BezSkrotu(g->title()) == tytul) return g;
    ADD_FAILURE() << "no group \"" << tytul.toStdString() << "\" on the screen";
    return nullptr;
}

// Whether `okno` shows a group box with the title `tytul`.
inline bool JestGrupa(QWidget* okno, const QString& tytul) {
    for (QGroupBox* g : Widoczne<QGroupBox>(okno))
        if (BezSkrotu(g->title()) == tytul) return true;
    return false;
}

// The only widget of type T shown in `okno` (a failure unless exactly one).
template <class T>
T* Jedyny(QWidget* okno) {
    const QList<T*> w = Widoczne<T>(okno);
    if (w.size() != 1) {
        ADD_FAILURE() << T::staticMetaObject.className() << " on the screen: " << w.size();
        return nullptr;
    }
    return w.first();
}

// The texts of the labels `okno` shows, in no particular order.
inline QStringList TekstyEtykiet(QWidget* okno) {
    QStringList t;
    for (QLabel* l : Widoczne<QLabel>(okno)) t << l->text();
    return t;
}

// A click into a field, as the user puts the focus there before typing.
inline void KliknijW(QWidget* pole) {
    ASSERT_NE(pole, nullptr);
    Kliknij(pole);
    EXPECT_TRUE(Fokus() == pole || pole->isAncestorOf(Fokus())) << "a click did not put the focus there";
}

// Tab pressed in the focused widget until the focus is in `pole` (at most `razy` presses).
inline void DoPola(QWidget* pole, int razy = 200) {
    ASSERT_NE(pole, nullptr);
    QApplication::setActiveWindow(pole->window());
    for (int i = 0; i < razy; ++i) {
        QWidget* f = Fokus();
        if (f && (f == pole || pole->isAncestorOf(f))) return;
        if (!f) pole->window()->setFocus(Qt::TabFocusReason);
        Klawisz(Qt::Key_Tab);
    }
    ADD_FAILURE() << "Tab does not reach " << pole->metaObject()->className();
}

// The middle of the cell of line `wiersz` in column `kolumna` on the screen; with no column,
// of the first cell the view shows (a grid may hide its first columns).
inline QPoint Komorka(QAbstractItemView* widok, int wiersz, int kolumna = -1) {
    QModelIndex i;
    const int kolumn = widok->model()->columnCount(widok->rootIndex());
    for (int k = kolumna < 0 ? 0 : kolumna; k < (kolumna < 0 ? kolumn : kolumna + 1); ++k) {
        i = widok->model()->index(wiersz, k, widok->rootIndex());
        if (!i.isValid()) break;
        widok->scrollTo(i);
        if (!widok->visualRect(i).isEmpty()) break;
    }
    EXPECT_TRUE(i.isValid() && !widok->visualRect(i).isEmpty()) << "no line " << wiersz << " on the screen";
    return i.isValid() ? widok->visualRect(i).center() : QPoint();
}

// A click on line `wiersz` of a list or grid (with Ctrl or Shift to add to the selection).
inline void KliknijWiersz(QAbstractItemView* widok, int wiersz, Qt::KeyboardModifiers modyfikatory = Qt::NoModifier,
                          int kolumna = -1) {
    ASSERT_NE(widok, nullptr);
    const QPoint punkt = Komorka(widok, wiersz, kolumna);
    if (QApplication::activeWindow() != widok->window()) QApplication::setActiveWindow(widok->window());
    QTest::mouseClick(widok->viewport(), Qt::LeftButton, modyfikatory, punkt);
}
// The editor of a cell opened as the user opens it: a click that makes the line current and one
// more on the cell, each after the double-click time; the editor that then has the focus.
inline QWidget* OtworzEdytor(QAbstractItemView* widok, int wiersz, int kolumna) {
    if (!widok) return nullptr;
    const QPoint punkt = Komorka(widok, wiersz, kolumna);
    if (QApplication::activeWindow() != widok->window()) QApplication::setActiveWindow(widok->window());
    const auto edytor = [widok]() -> QWidget* {
        QWidget* f = Fokus();
        return f && f != widok && widok->isAncestorOf(f) ? f : nullptr;
    };
    for (int klikniecie = 0; klikniecie < 2 && !edytor(); ++klikniecie) {
        QTest::mouseClick(widok->viewport(), Qt::LeftButton, Qt::NoModifier, punkt);
        for (int i = 0; i < 20 && !edytor(); ++i) QTest::qWait(QApplication::doubleClickInterval() / 10 + 10);
    }
    return edytor();
}

// The entry `tekst` of a drop-down list chosen as the user chooses it: a click opens the list,
// the arrow keys go down to the entry from the top and Enter closes the list on it.
inline void WybierzZListy(QComboBox* lista, const QString& tekst) {
    ASSERT_NE(lista, nullptr);
    const int wiersz = lista->findText(tekst);
    ASSERT_GE(wiersz, 0) << "no entry \"" << tekst.toStdString() << "\" in the list";
    Kliknij(lista);
    QAbstractItemView* widok = lista->view();
    ASSERT_TRUE(QTest::qWaitFor([widok] { return widok->isVisible(); }, 2000)) << "the list did not open";
    QTest::keyClick(widok, Qt::Key_Home);
    for (int i = 0; i < wiersz; ++i) QTest::keyClick(widok, Qt::Key_Down);
    ASSERT_EQ(widok->currentIndex().row(), wiersz) << "the arrows do not reach \"" << tekst.toStdString() << "\"";
    QTest::keyClick(widok, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(widok->isVisible()) << "the list stayed open";
}

// The texts of column `kolumna` of a list or grid, line by line, as shown.
inline QStringList TekstyKolumny(const QAbstractItemView* widok, int kolumna = 0) {
    QStringList t;
    const QAbstractItemModel* m = widok->model();
    for (int w = 0; w < m->rowCount(widok->rootIndex()); ++w)
        t << m->index(w, kolumna, widok->rootIndex()).data(Qt::DisplayRole).toString();
    return t;
}

// The menu open on the screen (one the user opened with a click or a key).
inline QMenu* OtwarteMenu() {
    QApplication::processEvents();
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}
// The captions of the open menu's entries.
inline QStringList PozycjeMenu() {
    QStringList p;
    if (QMenu* m = OtwarteMenu())
        for (QAction* a : m->actions())
            if (a->isVisible() && !a->isSeparator()) p << BezSkrotu(a->text());
    return p;
}
// A click on the entry `pozycja` of the open menu.
inline void WybierzZMenu(const QString& pozycja) {
    QMenu* m = OtwarteMenu();
    ASSERT_NE(m, nullptr) << "no menu is open";
    for (QAction* a : m->actions())
        if (a->isVisible() && BezSkrotu(a->text()) == pozycja) {
            QTest::mouseClick(m, Qt::LeftButton, Qt::NoModifier, m->actionGeometry(a).center());
            QApplication::processEvents();
            return;
        }
    ADD_FAILURE() << "no entry \"" << pozycja.toStdString() << "\" in the menu";
}

// Shows `okno` as the active window and waits until it is on the screen.
inline void Pokaz(QWidget* okno) {
    okno->show();
    QApplication::setActiveWindow(okno);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(okno));
    QApplication::processEvents();
}

// Selects the tab with caption `podpis` with a click on it.
inline void WybierzZakladke(QWidget* okno, const QString& podpis) {
    for (QTabBar* pasek : Widoczne<QTabBar>(okno))
        for (int i = 0; i < pasek->count(); ++i)
            if (BezSkrotu(pasek->tabText(i)) == podpis) {
                QTest::mouseClick(pasek, Qt::LeftButton, Qt::NoModifier, pasek->tabRect(i).center());
                QApplication::processEvents();
                return;
            }
    ADD_FAILURE() << "no tab \"" << podpis.toStdString() << "\" on the screen";
}
// The captions of the only row of tabs `okno` shows, in their order.
inline QStringList NazwyZakladek(QWidget* okno) {
    QStringList n;
    if (QTabBar* pasek = Jedyny<QTabBar>(okno))
        for (int i = 0; i < pasek->count(); ++i) n << BezSkrotu(pasek->tabText(i));
    return n;
}
// The caption of the tab selected in the only row of tabs `okno` shows.
inline QString BiezacaZakladka(QWidget* okno) {
    QTabBar* pasek = Jedyny<QTabBar>(okno);
    return pasek ? BezSkrotu(pasek->tabText(pasek->currentIndex())) : QString();
}

}  // namespace uzytkownik
