#include "platform/widgets/TKolejnoscTab.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

namespace tavik {

namespace {

// A widget of the window that is a stop of its own, not a part of a field made of several
// widgets (a list's line, a spin box's text, a grid's inner views).
bool stop(QWidget* w, QWidget* okno) {
    if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) return false;
    if (qobject_cast<QScrollArea*>(w)) return false;
    for (QWidget* p = w->parentWidget(); p && p != okno; p = p->parentWidget())
        if (qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractItemView*>(p))
            return false;
    return true;
}

// The ancestors of `w` up to `okno` (`w` first).
QList<QWidget*> przodkowie(QWidget* w, QWidget* okno) {
    QList<QWidget*> l;
    for (QWidget* p = w; p && p != okno; p = p->parentWidget()) l << p;
    return l;
}

// Whether `a` is read before `b`: of the two branches of their nearest common container, the
// one higher up, or on the same line the one more to the left.
bool wczesniej(QWidget* a, QWidget* b, QWidget* okno) {
    const QList<QWidget*> pa = przodkowie(a, okno), pb = przodkowie(b, okno);
    int i = int(pa.size()) - 1, j = int(pb.size()) - 1;
    while (i >= 0 && j >= 0 && pa[i] == pb[j]) {
        --i;
        --j;
    }
    if (i < 0) return true;  // `a` holds `b`
    if (j < 0) return false;
    const QRect ra = pa[i]->geometry(), rb = pb[j]->geometry();
    const bool wJednejLinii = ra.top() < rb.bottom() && rb.top() < ra.bottom() &&
                              std::min(ra.bottom(), rb.bottom()) - std::max(ra.top(), rb.top()) >=
                                  std::min(ra.height(), rb.height()) / 2;
    if (wJednejLinii) return ra.left() < rb.left();
    return ra.top() < rb.top();
}

}  // namespace

QList<QWidget*> KolejnoscNaEkranie(QWidget* okno) {
    QList<QWidget*> wynik;
    for (QWidget* w : okno->findChildren<QWidget*>()) {
        if (!stop(w, okno) || w->isWindow()) continue;
        // Insertion keeps the order sound whatever the layout: no sort needs a strict order here.
        int k = int(wynik.size());
        while (k > 0 && wczesniej(w, wynik[k - 1], okno)) --k;
        wynik.insert(k, w);
    }
    return wynik;
}

void UstawKolejnoscTab(QWidget* okno) {
    for (QScrollArea* s : okno->findChildren<QScrollArea*>())
        if (!qobject_cast<QAbstractItemView*>(s)) s->setFocusPolicy(Qt::NoFocus);
    // A widget that only hands the focus to another (a page control to its tab bar) is no stop
    // of its own: the walk would come back to its proxy out of turn.
    for (QWidget* w : okno->findChildren<QWidget*>())
        if (w->focusProxy() && (w->focusPolicy() & Qt::TabFocus)) w->setFocusPolicy(Qt::ClickFocus);
    const QList<QWidget*> kolejnosc = KolejnoscNaEkranie(okno);
    for (int i = 1; i < kolejnosc.size(); ++i) QWidget::setTabOrder(kolejnosc[i - 1], kolejnosc[i]);
}

bool PrzejdzTabem(QWidget* okno, bool dalej) {
    QList<QWidget*> pola;
    for (QWidget* w : KolejnoscNaEkranie(okno)) {
        // Shown, enabled and with room on the screen (a grid's empty pinned part has none).
        if (!w->isVisibleTo(okno) || !w->isEnabled() || w->width() <= 0 || w->height() <= 0) continue;
        const auto* b = qobject_cast<QAbstractButton*>(w);
        if (b && b->group() && b->group()->exclusive() && !b->isChecked()) continue;
        pola << w;
    }
    if (pola.isEmpty()) return false;
    // The field that holds the focus (the focus may sit in a part of it).
    int biezace = -1;
    for (QWidget* f = okno->focusWidget(); f && biezace < 0 && f != okno; f = f->parentWidget())
        biezace = int(pola.indexOf(f));
    const int n = int(pola.size());
    const int nastepne = biezace < 0 ? (dalej ? 0 : n - 1) : (biezace + (dalej ? 1 : n - 1)) % n;
    pola[nastepne]->setFocus(dalej ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

}  // namespace tavik
