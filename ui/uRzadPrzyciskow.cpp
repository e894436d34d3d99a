/*
 * Lays controls out in a row with a left and a right group, breaking into further lines when the
 * width runs short. TPrzycisk reports a width that fits its whole caption, and TUkladRzedu relies
 * on such hints. Its uloz does all the line breaking: heightForWidth calls it just to measure and
 * setGeometry to place, so the height promised and the height used follow the same rules. Items
 * are owned by the layout until takeAt hands them out.
 */
#include "ui/uRzadPrzyciskow.h"

#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>

namespace tavik {

// --- TPrzycisk ---

TPrzycisk::TPrzycisk(const QString& tekst, QWidget* rodzic) : QPushButton(tekst, rodzic) {}

QSize TPrzycisk::sizeHint() const {
    QSize r = QPushButton::sizeHint();
    QStyleOptionButton opcje;
    initStyleOption(&opcje);
    // The width is added up from the caption, margins, frame, icon and menu arrow, and serves as a
    // lower limit: the style's own hint wins when it is larger.
    int potrzebna = fontMetrics().horizontalAdvance(text()) + 2 * MarginesPrzycisku +
                    2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcje, this);
    if (!icon().isNull()) potrzebna += iconSize().width() + 4;
    if (menu()) potrzebna += style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opcje, this);
    r.setWidth(std::max(r.width(), potrzebna));
    return r;
}

// With the minimum equal to the hint, a layout that respects it does not squeeze the button until
// its caption is cut.
QSize TPrzycisk::minimumSizeHint() const { return sizeHint(); }

// --- TUkladRzedu ---

TUkladRzedu::TUkladRzedu(QWidget* rodzic) : QLayout(rodzic) {}

// Deletes the layout items; the widgets belong to their parent widget and are not deleted with
// them.
TUkladRzedu::~TUkladRzedu() {
    while (QLayoutItem* e = takeAt(0)) delete e;
}

void TUkladRzedu::DodajLewy(QWidget* w) {
    // Gives the widget to the layout's parent widget, without which it would not appear inside the
    // window.
    addChildWidget(w);
    pozycje_.append({new QWidgetItem(w), false});
    invalidate();
}

void TUkladRzedu::DodajPrawy(QWidget* w) {
    addChildWidget(w);
    pozycje_.append({new QWidgetItem(w), true});
    invalidate();
}

void TUkladRzedu::DodajOdstep(int piksele) {
    pozycje_.append({new QSpacerItem(piksele, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), false});
    invalidate();
}

void TUkladRzedu::addItem(QLayoutItem* element) {
    pozycje_.append({element, false});
    invalidate();
}

int TUkladRzedu::count() const { return int(pozycje_.size()); }

QLayoutItem* TUkladRzedu::itemAt(int indeks) const {
    return indeks >= 0 && indeks < pozycje_.size() ? pozycje_[indeks].Element : nullptr;
}

// The caller becomes the owner of the returned item. An index out of range gives null, which ends
// loops that take items until none is left.
QLayoutItem* TUkladRzedu::takeAt(int indeks) {
    if (indeks < 0 || indeks >= pozycje_.size()) return nullptr;
    QLayoutItem* e = pozycje_.takeAt(indeks).Element;
    invalidate();
    return e;
}

Qt::Orientations TUkladRzedu::expandingDirections() const { return {}; }

bool TUkladRzedu::hasHeightForWidth() const { return true; }

int TUkladRzedu::odstep() const {
    // A spacing that is set comes first, then the style's; a style may answer with a negative
    // number, and then 6 pixels are used.
    if (spacing() >= 0) return spacing();
    const QWidget* w = parentWidget();
    const int zeStylu = w ? w->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, w) : -1;
    return zeStylu >= 0 ? zeStylu : 6;
}

int TUkladRzedu::heightForWidth(int szerokosc) const {
    const QMargins m = contentsMargins();
    // The margins are taken off the width before measuring and added to the height afterwards,
    // matching the rectangle setGeometry passes on.
    return uloz(QRect(0, 0, szerokosc - m.left() - m.right(), 0), false) + m.top() + m.bottom();
}

QSize TUkladRzedu::sizeHint() const {
    const QMargins m = contentsMargins();
    const int sp = odstep();
    int w = 0, h = 0, ile = 0;
    for (const TPozycja& p : pozycje_) {
        if (p.Element->isEmpty()) continue;
        const QSize s = p.Element->sizeHint();
        // The preferred width is that of everything on one line, with a gap before each item but
        // the first: widths 80 and 100 with a gap of 6 give 186.
        w += s.width() + (ile++ > 0 ? sp : 0);
        h = std::max(h, s.height());
    }
    return QSize(w + m.left() + m.right(), h + m.top() + m.bottom());
}

QSize TUkladRzedu::minimumSize() const {
    // The widest control decides; the height is that of one line (heightForWidth adds the rest).
    const QMargins m = contentsMargins();
    int w = 0, h = 0;
    for (const TPozycja& p : pozycje_) {
        if (p.Element->isEmpty() || p.Element->spacerItem()) continue;
        const QSize s = p.Element->sizeHint();
        w = std::max(w, s.width());
        h = std::max(h, s.height());
    }
    return QSize(w + m.left() + m.right(), h + m.top() + m.bottom());
}

void TUkladRzedu::setGeometry(const QRect& r) {
    QLayout::setGeometry(r);
    uloz(r.marginsRemoved(contentsMargins()), true);
}

int TUkladRzedu::uloz(const QRect& r, bool umiesc) const {
    const int sp = odstep();
    // At least 1, so that a layout without any width yet still gives its items a positive width.
    const int szerokosc = std::max(1, r.width());
    struct TMiejsce {
        QLayoutItem* Element;
        int W, H;
    };
    struct TLinia {
        QList<TMiejsce> Lewe, Prawe;
        int Wysokosc = 0;
    };
    const auto dlugosc = [sp](const QList<TMiejsce>& m) {
        int s = 0;
        for (int i = 0; i < m.size(); ++i) s += (i > 0 ? sp : 0) + m[i].W;
        return s;
    };
    QList<TMiejsce> lewe, prawe;
    for (const TPozycja& p : pozycje_) {
        // Items that report themselves empty, such as hidden widgets, take neither room nor a gap,
        // so the rest close up.
        if (p.Element->isEmpty()) continue;
        // The width is capped to the row below, so a control of 200 in a row of 150 gets 150 and a
        // line to itself.
        const QSize s = p.Element->sizeHint();
        const int h = p.Element->spacerItem() ? 0 : s.height();
        (p.Prawy ? prawe : lewe).append({p.Element, std::min(s.width(), szerokosc), h});
    }
    QList<TLinia> linie;
    // One line is enough if both groups and the gap between them fit. With a gap of 6, a left
    // group of 166 and a right one of 100 need 272; at 271 they are separated.
    if (dlugosc(lewe) + (!lewe.isEmpty() && !prawe.isEmpty() ? sp : 0) + dlugosc(prawe) <= szerokosc) {
        TLinia l{lewe, prawe, 0};
        for (const QList<TMiejsce>* czesc : {&lewe, &prawe})
            for (const TMiejsce& m : *czesc) l.Wysokosc = std::max(l.Wysokosc, m.H);
        linie.append(l);
    } else {
        // Otherwise the left group fills its lines first and the right group starts on a new one,
        // so the two do not share a line.
        for (bool prawa : {false, true}) {
            TLinia l;
            for (const TMiejsce& m : prawa ? prawe : lewe) {
                QList<TMiejsce>* biezaca = prawa ? &l.Prawe : &l.Lewe;
                // In a row of 200 with a gap of 6, two controls of 80 take 166; a third would make
                // 252 and so opens the next line.
                if (!biezaca->isEmpty() && dlugosc(*biezaca) + sp + m.W > szerokosc) {
                    linie.append(l);
                    l = TLinia();
                    biezaca = prawa ? &l.Prawe : &l.Lewe;
                }
                // Blank room at the start of a line is no use.
                if (biezaca->isEmpty() && m.Element->spacerItem()) continue;
                biezaca->append(m);
                l.Wysokosc = std::max(l.Wysokosc, m.H);
            }
            // Stores the last line begun; an empty group adds none, and so no stray gap in height.
            if (!l.Lewe.isEmpty() || !l.Prawe.isEmpty()) linie.append(l);
        }
    }

    int y = r.top();
    for (int i = 0; i < linie.size(); ++i) {
        const TLinia& l = linie[i];
        if (i > 0) y += sp;
        if (umiesc) {
            const auto poloz = [&](const QList<TMiejsce>& czesc, int x) {
                for (const TMiejsce& m : czesc) {
                    // A control keeps its own height and is centred in the line: 20 in a line of
                    // 30 starts 5 pixels lower.
                    const int h = std::min(m.Element->sizeHint().height(), l.Wysokosc);
                    m.Element->setGeometry(QRect(x, y + (l.Wysokosc - h) / 2, m.W, h));
                    x += m.W + sp;
                }
            };
            poloz(l.Lewe, r.left());
            // The start is worked back from the line's length so that the last control ends at the
            // right edge.
            poloz(l.Prawe, r.left() + szerokosc - dlugosc(l.Prawe));
        }
        y += l.Wysokosc;
    }
    // The height without margins, counted the same whether or not anything was placed; with no
    // lines it is 0.
    return y - r.top();
}

}  // namespace tavik
