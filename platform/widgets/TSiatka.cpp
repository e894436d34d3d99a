/*
 * Shows one table model in two table views side by side, a fixed one at the left and a scrolled
 * one at the right, under a header with a row of bands. The views share the model, the selection
 * and the cell painter; both headers hold the same columns and each hides those the other shows.
 * Layout changes go into uklad_ first and zastosujUklad carries them to both headers, with
 * stosowanie_ silencing the signals this causes. When rows are replaced, the current row is found
 * again by its key.
 */
#include "platform/widgets/TSiatka.h"

#include "platform/widgets/TDostosowanieSiatki.h"
#include "platform/widgets/TSiatka_p.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>
#include <QtMath>

#include <algorithm>
#include <climits>

namespace tavik {

namespace {
// Width of the row indicator, of the button above it, and so the least width of the fixed view.
constexpr int kSzerokoscWskaznika = 10;
constexpr int kMarginesTekstu = 3;
constexpr int kMinimalnaSzerokoscPrzewijanej = 60;
}  // namespace

// ==========================================================================================
// Header with bands

TNaglowekSiatki::TNaglowekSiatki(TSiatka& siatka, bool przypiety, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), siatka_(siatka), przypiety_(przypiety) {
    // Headers let the user drag and resize freely; the grid judges the outcome afterwards in
    // kolumnaPrzesunieta and kolumnaZmienionaSzerokosc.
    setSectionsMovable(true);
    setSectionsClickable(true);
    setHighlightSections(false);
    setStretchLastSection(false);
    setMinimumSectionSize(8);
    setSectionResizeMode(QHeaderView::Interactive);
    setDefaultAlignment(Qt::AlignCenter);
}

QSize TNaglowekSiatki::sizeHint() const {
    return QSize(length(), siatka_.wysokoscPasma_ + siatka_.wysokoscNaglowka_);
}

// With the band row switched off its height is 0, so no point inside the header lies in a band and
// the mouse handlers pass everything to the base class.
bool TNaglowekSiatki::wPasmie(const QPoint& p) const { return p.y() < siatka_.wysokoscPasma_; }

// Fills lines greedily with whole words, as many lines as the height holds and at least one.
// Painting and the tooltip test both use it, so they agree on what is cut. An empty caption gives
// no lines.
TUlozonyNapis UlozNapis(const QString& tekst, const QFontMetricsF& miary, const QSizeF& pole) {
    TUlozonyNapis wynik;
    const QStringList slowa = tekst.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const qreal szerokosc = std::max<qreal>(pole.width(), 0);
    // The last line needs no leading below it, so one is added before dividing: with a line
    // spacing of 15, a leading of 1 and a height of 29, (29 + 1) / 15 gives 2 lines.
    const int najwiecejLinii =
        std::max(1, int((pole.height() + miary.leading()) / miary.lineSpacing()));
    for (qsizetype i = 0; i < slowa.size();) {
        QString linia = slowa[i];
        qsizetype j = i + 1;
        // After the loop `j` is the first word not on this line; it is where the next line starts.
        while (j < slowa.size() &&
               miary.horizontalAdvance(linia + QLatin1Char(' ') + slowa[j]) <= szerokosc)
            linia += QLatin1Char(' ') + slowa[j++];
        const bool ostatnia = wynik.Linie.size() + 1 == najwiecejLinii;
        // Two cases end the caption here: a single word wider than the field, or words left over
        // on the last line allowed. The cut text starts at word `i`, not `j`, so the line keeps
        // its own words and is filled up to the ellipsis.
        if (miary.horizontalAdvance(linia) > szerokosc || (ostatnia && j < slowa.size())) {
            // The rest of the caption goes on this line, cut with an ellipsis.
            wynik.Linie << miary.elidedText(slowa.mid(i).join(QLatin1Char(' ')), Qt::ElideRight,
                                            szerokosc);
            wynik.Sciety = true;
            return wynik;
        }
        wynik.Linie << linia;
        i = j;
    }
    return wynik;
}

// `sekcja` is the section over the full header height; the band row is taken off here.
// paintSection and pelnyNapisPod share this field, otherwise a tooltip could disagree with what is
// drawn.
QRectF TNaglowekSiatki::poleNapisuKolumny(const QRect& sekcja) const {
    return QRectF(
        sekcja.adjusted(kMarginesTekstu, siatka_.wysokoscPasma_ + 2, -kMarginesTekstu, -2));
}

QRect TNaglowekSiatki::poleNapisuPasma(const QRect& pasmo) const {
    // The caption stays in sight while a wide band is scrolled half out of view.
    return pasmo.intersected(viewport()->rect()).adjusted(kMarginesTekstu, 0, -kMarginesTekstu, 0);
}

QList<TNaglowekSiatki::TPasmoWidoku> TNaglowekSiatki::pasmaWidoku() const {
    QList<TPasmoWidoku> wynik;
    // Each band over its columns in this view: a fixed band whose columns partly scroll has a
    // part in each view.
    for (const TUkladSiatki::TPasmo& pasmo : siatka_.uklad_->Pasma()) {
        if (!pasmo.Widoczne) continue;
        // The limits start crossed over, so a band with no column shown in this view leaves x1
        // above x2 and is skipped. Taking the outermost edges is enough because zastosujUklad
        // keeps the columns of a band next to one another.
        int x1 = INT_MAX;
        int x2 = INT_MIN;
        for (int k : pasmo.Kolumny) {
            if (isSectionHidden(k)) continue;
            const int x = sectionViewportPosition(k);
            x1 = std::min(x1, x);
            x2 = std::max(x2, x + sectionSize(k));
        }
        if (x1 < x2) wynik.append({QRect(x1, 0, x2 - x1, siatka_.wysokoscPasma_), pasmo.Definicja});
    }
    return wynik;
}

// The caption under the point if it is drawn cut, else an empty text. `obszar` is written only
// together with a non-empty result, so callers must look at the text first.
QString TNaglowekSiatki::pelnyNapisPod(const QPoint& p, QRect* obszar) const {
    const TDefinicjaSiatki& def = *siatka_.definicja_;
    if (wPasmie(p)) {
        for (const TPasmoWidoku& pasmo : pasmaWidoku()) {
            if (!pasmo.Prostokat.contains(p)) continue;
            const QString& napis = def.Pasma[pasmo.Definicja].Naglowek;
            const int miejsce = poleNapisuPasma(pasmo.Prostokat).width();
            if (fontMetrics().elidedText(napis, Qt::ElideRight, miejsce) == napis) return {};
            *obszar = pasmo.Prostokat;
            return napis;
        }
        return {};
    }
    // Beyond the last section logicalIndexAt gives -1, which has no caption.
    const int kolumna = logicalIndexAt(p.x());
    if (kolumna < 0 || kolumna >= def.Kolumny.size()) return {};
    const QRect sekcja(sectionViewportPosition(kolumna), 0, sectionSize(kolumna),
                       viewport()->height());
    const QString& napis = def.Kolumny[kolumna].Naglowek;
    if (!UlozNapis(napis, QFontMetricsF(font()), poleNapisuKolumny(sekcja).size()).Sciety)
        return {};
    *obszar = sekcja.adjusted(0, siatka_.wysokoscPasma_, 0, 0);
    // Runs of blanks are collapsed as UlozNapis does, so the tooltip reads like the drawn caption.
    return napis.simplified();
}

bool TNaglowekSiatki::viewportEvent(QEvent* e) {
    if (e->type() != QEvent::ToolTip) return QHeaderView::viewportEvent(e);
    // A caption cut to fit its column or band shows its whole text.
    const auto* pomoc = static_cast<QHelpEvent*>(e);
    QRect obszar;
    const QString napis = pelnyNapisPod(pomoc->pos(), &obszar);
    if (napis.isEmpty()) {
        // A tooltip left from a neighbouring caption is taken down; the event still counts as
        // handled, so the base class does not show one of its own.
        QToolTip::hideText();
        e->ignore();
    } else {
        // A caption that looks like markup is converted so that it shows literally. With `obszar`
        // given, the tooltip goes when the pointer leaves the column or band.
        QToolTip::showText(pomoc->globalPos(),
                           Qt::mightBeRichText(napis) ? Qt::convertFromPlainText(napis) : napis,
                           viewport(), obszar);
    }
    return true;
}

// Draws a column's part below the band row only; the bands span several sections and are drawn
// over the top by paintEvent.
void TNaglowekSiatki::paintSection(QPainter* p, const QRect& rect, int kolumna) const {
    const TDefinicjaSiatki& def = *siatka_.definicja_;
    const QRect r = rect.adjusted(0, siatka_.wysokoscPasma_, 0, 0);
    p->fillRect(r, def.TloNaglowkowKolumn.value_or(palette().color(QPalette::Button)));
    p->setPen(palette().color(QPalette::Mid));
    p->drawLine(r.topLeft(), r.topRight());
    p->drawLine(r.topRight(), r.bottomRight());
    p->drawLine(r.bottomLeft(), r.bottomRight());
    p->setPen(palette().color(QPalette::ButtonText));
    // Captions wrap between words only; one that still does not fit ends in an ellipsis.
    p->setFont(font());
    const QFontMetricsF miary(font());
    const QRectF pole = poleNapisuKolumny(rect);
    const TUlozonyNapis napis = UlozNapis(def.Kolumny[kolumna].Naglowek, miary, pole.size());
    // The height UlozNapis reckoned with: the lines without the leading after the last, for
    // example 2 * 15 - 1 = 29. Half of what is left over goes above the text.
    const qreal wysokosc = napis.Linie.size() * miary.lineSpacing() - miary.leading();
    qreal y = pole.top() + (pole.height() - wysokosc) / 2;
    p->save();
    // Even the one line that is always allowed may be taller than a very low header; the clip
    // keeps it out of the band row and the neighbours.
    p->setClipRect(r);
    for (const QString& linia : napis.Linie) {
        p->drawText(QRectF(pole.left(), y, pole.width(), miary.height()),
                    Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, linia);
        y += miary.lineSpacing();
    }
    p->restore();
    if (siatka_.model_->KolumnaSortowania() == kolumna) {
        // A small triangle at the top: up for ascending, down for descending.
        const int x = r.center().x();
        const int y = r.top() + 3;
        QPolygon t;
        if (siatka_.model_->SortowanieMalejace())
            t << QPoint(x - 4, y) << QPoint(x + 4, y) << QPoint(x, y + 4);
        else
            t << QPoint(x - 4, y + 4) << QPoint(x + 4, y + 4) << QPoint(x, y);
        p->setPen(Qt::NoPen);
        p->setBrush(palette().color(QPalette::ButtonText));
        p->drawPolygon(t);
        p->setBrush(Qt::NoBrush);
    }
}

// The bands come after the sections so that they lie on top. The base class has finished with its
// own painter by then, as two painters may not be active on one viewport.
void TNaglowekSiatki::paintEvent(QPaintEvent* e) {
    QHeaderView::paintEvent(e);
    QPainter p(viewport());
    p.setClipRect(e->rect());
    const TDefinicjaSiatki& def = *siatka_.definicja_;
    const QColor tloDomyslne = palette().color(QPalette::Button);
    for (const TPasmoWidoku& pasmo : pasmaWidoku()) {
        const TPasmoSiatki& d = def.Pasma[pasmo.Definicja];
        const QRect& r = pasmo.Prostokat;
        // A band outside the repainted area needs no eliding or drawing, which matters while
        // single columns are refreshed.
        if (!r.intersects(e->rect())) continue;
        p.fillRect(r, d.TloNaglowka.value_or(tloDomyslne));
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(r.topRight(), r.bottomRight());
        p.drawLine(r.topLeft(), r.topRight());
        p.setPen(palette().color(QPalette::ButtonText));
        const QRect tekst = poleNapisuPasma(r);
        p.drawText(tekst, Qt::AlignCenter | Qt::TextSingleLine,
                   fontMetrics().elidedText(d.Naglowek, Qt::ElideRight, tekst.width()));
    }
}

void TNaglowekSiatki::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && wPasmie(e->position().toPoint())) {
        // The band row has no sections of its own: no sorting, moving or resizing from there.
        naciskWPasmie_ = true;
        e->accept();
        return;
    }
    QHeaderView::mousePressEvent(e);
}

void TNaglowekSiatki::mouseMoveEvent(QMouseEvent* e) {
    // A drag begun in the band row belongs to it until the release, even if the pointer slips down
    // to the columns; otherwise the base class would see movement without a press. Plain hovering
    // there is kept from it as well.
    if (naciskWPasmie_ || (e->buttons() == Qt::NoButton && wPasmie(e->position().toPoint()))) {
        // The base class may have left its resize cursor on the way up from a column edge.
        if (!naciskWPasmie_) unsetCursor();
        e->accept();
        return;
    }
    QHeaderView::mouseMoveEvent(e);
}

void TNaglowekSiatki::mouseReleaseEvent(QMouseEvent* e) {
    if (naciskWPasmie_) {
        // The base class never saw the press, so it does not get the release either.
        naciskWPasmie_ = false;
        e->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(e);
}

void TNaglowekSiatki::mouseDoubleClickEvent(QMouseEvent* e) {
    // Judged by place alone: a double click on a band must not count for the column beneath it.
    if (wPasmie(e->position().toPoint())) {
        e->accept();
        return;
    }
    QHeaderView::mouseDoubleClickEvent(e);
}

void TNaglowekSiatki::contextMenuEvent(QContextMenuEvent* e) {
    siatka_.PokazDostosowanie(e->globalPos());
    e->accept();
}

// ==========================================================================================
// Row indicator

TWskaznikWierszy::TWskaznikWierszy(TSiatka& siatka, QWidget* parent)
    : QHeaderView(Qt::Vertical, parent), siatka_(siatka) {
    // The table selects a row when its vertical header is pressed, which needs clickable sections.
    setSectionsClickable(true);
    setHighlightSections(false);
}

void TWskaznikWierszy::paintSection(QPainter* p, const QRect& rect, int wiersz) const {
    p->fillRect(rect, palette().color(QPalette::Button));
    p->setPen(palette().color(QPalette::Mid));
    p->drawLine(rect.bottomLeft(), rect.bottomRight());
    p->drawLine(rect.topRight(), rect.bottomRight());
    // The triangle marks the current row, not the selected ones. It moves because odswiezWiersz
    // also repaints this header.
    if (wiersz == siatka_.BiezacyWiersz()) {
        const int y = rect.center().y();
        const int x = rect.left() + 2;
        const QPoint t[3] = {QPoint(x, y - 4), QPoint(x, y + 4), QPoint(x + 4, y)};
        p->setPen(Qt::NoPen);
        p->setBrush(palette().color(QPalette::ButtonText));
        p->drawPolygon(t, 3);
        p->setBrush(Qt::NoBrush);
    }
}

// ==========================================================================================
// One view

TWidokSiatki::TWidokSiatki(TSiatka& siatka, bool przypiety, QWidget* parent)
    : QTableView(parent), siatka_(siatka), przypiety_(przypiety) {
    naglowek_ = new TNaglowekSiatki(siatka, przypiety, this);
    setHorizontalHeader(naglowek_);
    // Only the fixed view shows a row header; the scrolled one keeps its default header, hidden,
    // which still sets the row height.
    if (przypiety) setVerticalHeader(new TWskaznikWierszy(siatka, this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setFrameShape(QFrame::NoFrame);
    // Tab leaves the grid instead of walking through the cells.
    setTabKeyNavigation(false);
    // The view's own bar stays unseen but goes on holding the position; the constructor of TSiatka
    // ties it to the bar that runs under both views.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(przypiety ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Scrolling by whole rows makes the bar's value a row number. ZastapWiersze relies on this
    // when it puts a row back at the top.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setShowGrid(false);  // the cells draw their own lines (TDelegatSiatki)
    QHeaderView* pionowy = verticalHeader();
    pionowy->setVisible(przypiety);
    // Without this the style's minimum section size could make the rows higher than
    // aktualizujWymiary asks for.
    pionowy->setMinimumSectionSize(1);
    pionowy->setSectionResizeMode(QHeaderView::Fixed);
    if (przypiety) pionowy->setFixedWidth(kSzerokoscWskaznika);
}

// Walks the visual order, from the right for `ostatnia`, because a moved column keeps its logical
// index. Gives -1 when the view shows no column.
int TWidokSiatki::SkrajnaKolumna(bool ostatnia) const {
    const QHeaderView* h = horizontalHeader();
    const int n = h->count();
    for (int i = 0; i < n; ++i) {
        const int k = h->logicalIndex(ostatnia ? n - 1 - i : i);
        if (!h->isSectionHidden(k)) return k;
    }
    return -1;
}

QSize TWidokSiatki::sizeHint() const {
    QSize s = QTableView::sizeHint();
    // The fixed view asks for exactly its maximum, which aktualizujSzerokoscPrzypietego sets to
    // the width of its columns.
    if (przypiety_) s.setWidth(maximumWidth());
    return s;
}

// The base class calls this for printable keys. The grid's own search replaces the table's, as it
// runs on the displayed text and marks the found prefix.
void TWidokSiatki::keyboardSearch(const QString& tekst) { siatka_.SzukajPrzyrostowo(tekst); }

void TWidokSiatki::keyPressEvent(QKeyEvent* e) {
    // The arrows of the numeric keypad carry the keypad flag and should behave like the others.
    const bool bezModyfikatorow = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Accepted here, so that Return does not go on to a default button of the window around
        // the grid.
        siatka_.aktywuj();
        e->accept();
        return;
    case Qt::Key_Escape:
        // Escape is taken only to end a search; without one it goes on to the base class, so a
        // dialog around the grid can still use it.
        if (!siatka_.szukany_.isEmpty()) {
            siatka_.ZakonczWyszukiwanie();
            e->accept();
            return;
        }
        break;
    case Qt::Key_Backspace:
        if (!siatka_.szukany_.isEmpty()) {
            siatka_.CofnijWyszukiwanie();
            e->accept();
            return;
        }
        break;
    case Qt::Key_Space:
        // A blank belongs to the searched text once a search runs ("Jan K...").
        if (!siatka_.szukany_.isEmpty() && bezModyfikatorow) {
            siatka_.SzukajPrzyrostowo(QStringLiteral(" "));
            e->accept();
            return;
        }
        break;
    case Qt::Key_Left:
        siatka_.ZakonczWyszukiwanie();
        // From its first shown column the scrolled view hands over to the fixed one; the Right key
        // does the reverse. With a modifier held the key keeps the table's own meaning.
        if (!przypiety_ && bezModyfikatorow && currentIndex().column() == SkrajnaKolumna(false)) {
            siatka_.przejdzDoSasiedniegoWidoku(this, false);
            e->accept();
            return;
        }
        break;
    case Qt::Key_Right:
        siatka_.ZakonczWyszukiwanie();
        if (przypiety_ && bezModyfikatorow && currentIndex().column() == SkrajnaKolumna(true)) {
            siatka_.przejdzDoSasiedniegoWidoku(this, true);
            e->accept();
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        // The searched text belongs to the row it was found in, so moving by key ends the search
        // before the table moves.
        siatka_.ZakonczWyszukiwanie();
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(e);
}

void TWidokSiatki::focusInEvent(QFocusEvent* e) {
    QTableView::focusInEvent(e);
    // The focus frame shows only while one of the views has the focus, and a style may mark the
    // whole row, so the current row is repainted in both views; the same happens when the focus
    // goes.
    siatka_.odswiezWiersz(siatka_.BiezacyWiersz());
}

void TWidokSiatki::focusOutEvent(QFocusEvent* e) {
    QTableView::focusOutEvent(e);
    siatka_.odswiezWiersz(siatka_.BiezacyWiersz());
}

void TWidokSiatki::mousePressEvent(QMouseEvent* e) {
    siatka_.ZakonczWyszukiwanie();
    QTableView::mousePressEvent(e);
}

void TWidokSiatki::mouseDoubleClickEvent(QMouseEvent* e) {
    QTableView::mouseDoubleClickEvent(e);
    // A double click below the last row or beside the columns activates nothing, though some row
    // is still current.
    if (e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid()) siatka_.aktywuj();
}

void TWidokSiatki::contextMenuEvent(QContextMenuEvent* e) {
    const QModelIndex i = indexAt(e->pos());
    // A right click on an unselected row makes it the current and only selected one; on a selected
    // row the selection stays, so that the menu can apply to all of it. Outside the rows the menu
    // opens with nothing changed.
    if (i.isValid() && !selectionModel()->isRowSelected(i.row(), QModelIndex()))
        siatka_.przejdzDoIndeksu(i.row(), i.column(), true);
    emit siatka_.menuKontekstowe(e->globalPos());
    e->accept();
}

void TWidokSiatki::updateGeometries() {
    QTableView::updateGeometries();
    // The corner button is laid over the indicator after the base class has placed the headers. It
    // is tested because the view is laid out before the constructor of TSiatka makes the button.
    if (przypiety_ && siatka_.przyciskDostosowania_) {
        siatka_.przyciskDostosowania_->setGeometry(0, 0, kSzerokoscWskaznika, horizontalHeader()->height());
        siatka_.przyciskDostosowania_->raise();
    }
}

// ==========================================================================================
// Cell painter

const QStaticText& TPamiecTekstow::Tekst(const QString& tekst, const QFont& czcionka) {
    // The key is the text alone, without the font, so only texts in the ordinary cell font may
    // come here: bold and italic cells are drawn another way, and aktualizujWymiary calls
    // ZapomnijTeksty after a font change.
    auto it = mapa_.find(tekst);
    if (it == mapa_.end()) {
        // When full the map is emptied whole. A returned reference therefore holds only until the
        // next call.
        if (mapa_.size() >= kNajwiecej) mapa_.clear();
        QStaticText gotowy(tekst);
        gotowy.setTextFormat(Qt::PlainText);
        gotowy.setPerformanceHint(QStaticText::AggressiveCaching);
        // Laid out with the cell font at once, since malujKomorke asks for the size before
        // drawing.
        gotowy.prepare(QTransform(), czcionka);
        it = mapa_.insert(tekst, gotowy);
    }
    return it.value();
}

TDelegatSiatki::TDelegatSiatki(TSiatka& siatka, QObject* parent) : QAbstractItemDelegate(parent), siatka_(siatka) {}

// Column width and row height come from the grid, not from the contents, so long texts do not
// widen a column.
QSize TDelegatSiatki::sizeHint(const QStyleOptionViewItem&, const QModelIndex& indeks) const {
    return QSize(siatka_.uklad_->Szerokosc(indeks.column()), siatka_.wysokoscWiersza_);
}

// What is drawn for a text in a field of the given width: the text itself if it fits, the mark for
// a number, a text ending in an ellipsis for the rest. `sciety` is set on every call. Painting and
// the tooltip share this.
QString TDelegatSiatki::TekstWPolu(const QString& tekst, const TKolumnaSiatki& kolumna, const QFontMetrics& miary,
                                   int szerokosc, bool* sciety) {
    *sciety = miary.horizontalAdvance(tekst) > szerokosc;
    if (!*sciety) return tekst;
    // A number is never shown in part: a cut "1 234 567,89" would read "234 567,89".
    if (kolumna.Edytor == TRodzajEdytora::Liczba) return ZnakNieMiesci;
    return miary.elidedText(tekst, Qt::ElideRight, szerokosc);
}

const QString TDelegatSiatki::ZnakNieMiesci = QStringLiteral("###");

// Example: a cell 100 pixels wide leaves 93 for text (3 at the left, 3 and the grid line at the
// right); an image 16 wide with its own margin of 3 leaves 74.
QRect TDelegatSiatki::obszarTekstu(const QRect& komorka, int wiersz, int kolumna) const {
    // The cell without its grid lines and margins, and without the image of an image combo.
    QRect obszar = komorka.adjusted(kMarginesTekstu, 0, -1 - kMarginesTekstu, -1);
    if (siatka_.model_->Kolumna(kolumna).Edytor == TRodzajEdytora::ListaObrazkow) {
        const TPozycjaListy* pozycja = siatka_.model_->Pozycja(wiersz, kolumna);
        if (pozycja && !pozycja->Obraz.isNull())
            obszar.setLeft(obszar.left() + pozycja->Obraz.deviceIndependentSize().toSize().width() + kMarginesTekstu);
    }
    return obszar;
}

// A style can only add bold or italic; what the base font already has stays.
QFont TDelegatSiatki::czcionkaKomorki(const QFont& podstawowa, const TStylKomorki& styl) {
    QFont f = podstawowa;
    if (styl.Pogrubiona) f.setBold(true);
    if (styl.Kursywa) f.setItalic(true);
    return f;
}

bool TDelegatSiatki::helpEvent(QHelpEvent* e, QAbstractItemView* widok, const QStyleOptionViewItem& opcje,
                               const QModelIndex& indeks) {
    if (!e || e->type() != QEvent::ToolTip || !indeks.isValid()) return false;
    const TModelSiatki& m = *siatka_.model_;
    const int w = indeks.row();
    const int k = indeks.column();
    // A text shown cut (or a number shown as "###") has its whole text in the tooltip.
    bool sciety = false;
    const QString& tekst = m.Tekst(w, k);
    const TKolumnaSiatki& kolumna = m.Kolumna(k);
    // Repeats the choices of malujKomorke (style, font, field) to learn whether the text is drawn
    // cut. Check boxes and filled cells draw no text, so they never count as cut.
    if (!tekst.isEmpty() && kolumna.Edytor != TRodzajEdytora::PoleWyboru) {
        TStylKomorki styl;
        if (siatka_.styl_) styl = siatka_.styl_(TModelSiatki::TWiersz(m, w), kolumna, w == siatka_.BiezacyWiersz());
        if (!styl.Wypelnienie) {
            const QFontMetrics miary(czcionkaKomorki(opcje.font, styl));
            // Only `sciety` is wanted here; the shortened text is dropped.
            TekstWPolu(tekst, kolumna, miary, obszarTekstu(opcje.rect, w, k).width(), &sciety);
        }
    }
    const QString podpowiedz = m.Podpowiedz(w, k, sciety);
    if (podpowiedz.isEmpty()) {
        QToolTip::hideText();
        e->ignore();
        return true;
    }
    QToolTip::showText(e->globalPos(), podpowiedz, widok->viewport(), widok->visualRect(indeks));
    return true;
}

void TDelegatSiatki::paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& indeks) const {
    malujKomorke(p, o, indeks);
    // The current cell of the grid that has the keyboard focus is framed.
    if (siatka_.MaFokus() && siatka_.zaznaczenie_->currentIndex() == indeks) {
        p->save();
        QPen pioro(o.palette.color(QPalette::Highlight).darker(130), 1, Qt::SolidLine);
        p->setPen(pioro);
        p->setBrush(Qt::NoBrush);
        // Two pixels less: drawRect covers one more than the width it is given, and the last
        // column and row of pixels are the grid line. A cell 100 wide is framed over pixels 0 to
        // 98.
        p->drawRect(o.rect.adjusted(0, 0, -2, -2));
        p->restore();
    }
}

// Paints in layers: grid lines, background, overlay, then the image and the text. The order
// matters, as each layer covers the one before.
void TDelegatSiatki::malujKomorke(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& indeks) const {
    const TModelSiatki& m = *siatka_.model_;
    const int w = indeks.row();
    const int k = indeks.column();
    const TKolumnaSiatki& kolumna = m.Kolumna(k);
    const bool zaznaczony = o.state & QStyle::State_Selected;
    const int biezacy = siatka_.zaznaczenie_->currentIndex().row();
    TStylKomorki styl;
    if (siatka_.styl_) styl = siatka_.styl_(TModelSiatki::TWiersz(m, w), kolumna, w == biezacy);
    // Grid lines belong to the cell (right and bottom edge): many short fills cost less than
    // the view's long lines across the whole viewport.
    const QRect& r0 = o.rect;
    // The right line takes the full height and the bottom one stops a pixel short, so the corner
    // is painted once.
    p->fillRect(QRect(r0.right(), r0.top(), 1, r0.height()), siatka_.kolorSiatki_);
    p->fillRect(QRect(r0.left(), r0.bottom(), r0.width() - 1, 1), siatka_.kolorSiatki_);
    const QRect r = r0.adjusted(0, 0, -1, -1);
    // A filled cell shows its colour alone: no text, and not even the selection.
    if (styl.Wypelnienie) {
        p->fillRect(r, *styl.Wypelnienie);
        return;
    }
    const TPasmoSiatki& pasmo = siatka_.definicja_->Pasma[siatka_.uklad_->PasmoKolumny(k)];
    // The first that applies wins: selection, the cell's own style, the band. With none of them,
    // what the view has painted stays.
    if (zaznaczony)
        p->fillRect(r, siatka_.tloZaznaczenia_);
    else if (styl.Tlo)
        p->fillRect(r, *styl.Tlo);
    else if (pasmo.Tlo)
        p->fillRect(r, *pasmo.Tlo);
    // Laid over whichever background was chosen, the selection included.
    if (styl.Nakladka) p->fillRect(r, *styl.Nakladka);
    // On a selected row the selection's text colour wins unless the style sets TekstNaZaznaczeniu;
    // then, as on other rows, the style's colour is used, or the palette's if it names none.
    const QColor kolor = zaznaczony && !styl.TekstNaZaznaczeniu ? siatka_.tekstZaznaczenia_
                                                                 : styl.Tekst.value_or(o.palette.color(QPalette::Text));

    // A check-box cell is done after its image: the text the model gives for it serves sorting and
    // searching only.
    if (kolumna.Edytor == TRodzajEdytora::PoleWyboru) {
        const QPixmap& obraz = siatka_.obrazPolaWyboru(m.Zaznaczone(w, k));
        const QSize s = obraz.deviceIndependentSize().toSize();
        p->drawPixmap(r.left() + (r.width() - s.width()) / 2, r.top() + (r.height() - s.height()) / 2, obraz);
        return;
    }

    const QRect obszar = obszarTekstu(r0, w, k);
    if (kolumna.Edytor == TRodzajEdytora::ListaObrazkow) {
        const TPozycjaListy* pozycja = m.Pozycja(w, k);
        if (pozycja && !pozycja->Obraz.isNull()) {
            const QSize s = pozycja->Obraz.deviceIndependentSize().toSize();
            p->drawPixmap(r.left() + kMarginesTekstu, r.top() + (r.height() - s.height()) / 2, pozycja->Obraz);
        }
    }
    const QString& pelny = m.Tekst(w, k);
    if (pelny.isEmpty()) return;
    const bool innaCzcionka = styl.Pogrubiona || styl.Kursywa;
    // From here to the end there must be no early return, because the last line gives the painter
    // its font back.
    if (innaCzcionka) p->setFont(czcionkaKomorki(o.font, styl));
    const Qt::Alignment wyrownanie =
        (kolumna.Edytor == TRodzajEdytora::Liczba ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    // What does not fit ends in "…" (a number shows "###"): nothing is shown cut without a mark.
    bool sciety = false;
    // In the ordinary font the cached layout tells the width, rounded up, so a text that fits is
    // not measured again. Only one that is too wide goes through TekstWPolu.
    const QString tekst =
        innaCzcionka ? TekstWPolu(pelny, kolumna, p->fontMetrics(), obszar.width(), &sciety)
        : qCeil(teksty_.Tekst(pelny, o.font).size().width()) <= obszar.width()
            ? pelny
            : TekstWPolu(pelny, kolumna, QFontMetrics(o.font), obszar.width(), &sciety);

    // The searched prefix of the current cell is drawn highlighted.
    const QString& szukany = siatka_.szukany_;
    // Tested on the text as drawn, not the full one: a number shown as "###", or a text cut inside
    // the prefix, gets no highlight.
    if (!szukany.isEmpty() && w == biezacy && k == siatka_.biezacaKolumnaIndeks() &&
        tekst.startsWith(szukany, Qt::CaseInsensitive)) {
        const QFontMetrics fm = p->fontMetrics();
        const int calosc = fm.horizontalAdvance(tekst);
        // Cut from the drawn text rather than the typed one, so that the cell's letter case stays:
        // "jan" typed still shows "Jan".
        const QString przedrostek = tekst.left(szukany.size());
        // A right-aligned text starts its own width before the right edge: with the edge at pixel
        // 95 and a text 40 wide, at 95 + 1 - 40 = 56.
        const int x = wyrownanie & Qt::AlignRight ? obszar.right() + 1 - calosc : obszar.left();
        const QRect zaznaczenie(x, r.top() + 1, fm.horizontalAdvance(przedrostek), r.height() - 2);
        p->setPen(kolor);
        // The whole text goes first, then the highlight covers its beginning and the prefix is
        // drawn again on top. This keeps the rest of the text where it would stand without a
        // search.
        p->drawText(obszar, wyrownanie | Qt::TextSingleLine, tekst);
        p->fillRect(zaznaczenie & obszar, o.palette.color(QPalette::Highlight));
        p->setPen(o.palette.color(QPalette::HighlightedText));
        p->drawText(QRect(x, r.top(), zaznaczenie.width(), r.height()) & obszar,
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, przedrostek);
    } else if (innaCzcionka) {
        p->setPen(kolor);
        p->drawText(obszar, wyrownanie | Qt::TextSingleLine, tekst);
    } else {
        // The common case, kept cheap: the text laid out once, drawn at its place; clipped to
        // the cell, which only the mark "…" or "###" wider than a very narrow column needs.
        const QStaticText& gotowy = teksty_.Tekst(tekst, o.font);
        const int szerokosc = qCeil(gotowy.size().width());
        const int x = wyrownanie & Qt::AlignRight ? obszar.right() + 1 - szerokosc : obszar.left();
        const QPointF miejsce(x, r.top() + (r.height() - gotowy.size().height()) / 2);
        p->setPen(kolor);
        if (szerokosc > obszar.width()) {
            p->save();
            p->setClipRect(obszar, Qt::IntersectClip);
            p->drawStaticText(miejsce, gotowy);
            p->restore();
        } else {
            p->drawStaticText(miejsce, gotowy);
        }
    }
    // The view paints its cells with one painter, so a bold font left set would carry over to
    // later cells.
    if (innaCzcionka) p->setFont(o.font);
}

// ==========================================================================================
// The grid

TSiatka::TSiatka(QWidget* parent)
    : QFrame(parent),
      definicja_(std::make_unique<TDefinicjaSiatki>()),
      uklad_(std::make_unique<TUkladSiatki>(*definicja_)) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    // Made before the views and given to both. With one selection model the current cell and the
    // selected rows are common to both views without any copying.
    model_ = new TModelSiatki(this);
    zaznaczenie_ = new QItemSelectionModel(model_, this);
    delegat_ = new TDelegatSiatki(*this, this);
    lewy_ = new TWidokSiatki(*this, true, this);
    prawy_ = new TWidokSiatki(*this, false, this);
    for (TWidokSiatki* v : {lewy_, prawy_}) {
        v->setModel(model_);
        // setModel gives each view a selection model of its own, which setSelectionModel replaces
        // but does not delete; it is fetched first so that it can be deleted.
        QItemSelectionModel* wlasne = v->selectionModel();
        v->setSelectionModel(zaznaczenie_);
        delete wlasne;
        v->setItemDelegate(delegat_);
        TNaglowekSiatki* h = v->Naglowek();
        connect(h, &QHeaderView::sectionClicked, this, [this](int k) { klikNaglowka(k); });
        connect(h, &QHeaderView::sectionMoved, this,
                [this, v](int k, int, int doWizualnej) { kolumnaPrzesunieta(v, k, doWizualnej); });
        connect(h, &QHeaderView::sectionResized, this,
                [this](int k, int, int nowa) { kolumnaZmienionaSzerokosc(k, nowa); });
    }
    // Focus given to the grid goes to the scrolled view.
    setFocusProxy(prawy_);

    przyciskDostosowania_ = new QToolButton(lewy_);
    przyciskDostosowania_->setArrowType(Qt::DownArrow);
    przyciskDostosowania_->setAutoRaise(true);
    // A click on the button leaves the keyboard focus, and with it the focus frame, in the cells.
    przyciskDostosowania_->setFocusPolicy(Qt::NoFocus);
    przyciskDostosowania_->setToolTip(QStringLiteral("Pasma i kolumny"));
    connect(przyciskDostosowania_, &QToolButton::clicked, this, [this] {
        PokazDostosowanie(przyciskDostosowania_->mapToGlobal(QPoint(0, przyciskDostosowania_->height())));
    });

    poziomy_ = new QScrollBar(Qt::Horizontal, this);
    poziomy_->setVisible(false);
    auto* uklad = new QGridLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    // The fixed view may shrink down to its indicator, while the scrolled one keeps a minimum of
    // its own and takes the spare width.
    lewy_->setMinimumWidth(kSzerokoscWskaznika);
    lewy_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Expanding);
    prawy_->setMinimumWidth(kMinimalnaSzerokoscPrzewijanej);
    uklad->addWidget(lewy_, 0, 0);
    uklad->addWidget(prawy_, 0, 1);
    uklad->addWidget(poziomy_, 1, 0, 1, 2);
    uklad->setColumnStretch(1, 1);

    // One vertical position for both views; the right view's horizontal position on a bar
    // that runs under both, so that the two viewports stay the same height.
    QScrollBar* lewyPionowy = lewy_->verticalScrollBar();
    QScrollBar* prawyPionowy = prawy_->verticalScrollBar();
    // Tied both ways without looping, because setValue emits valueChanged only for a value that
    // differs. Equal values mean the same row, as both views have the same rows and scroll by
    // whole rows.
    connect(lewyPionowy, &QScrollBar::valueChanged, prawyPionowy, &QScrollBar::setValue);
    connect(prawyPionowy, &QScrollBar::valueChanged, lewyPionowy, &QScrollBar::setValue);
    QScrollBar* prawyPoziomy = prawy_->horizontalScrollBar();
    // The range changes with column widths and the window size, often with no change of value, so
    // it needs a connection of its own.
    connect(prawyPoziomy, &QScrollBar::rangeChanged, this, [this] { aktualizujPrzewijanie(); });
    connect(prawyPoziomy, &QScrollBar::valueChanged, poziomy_, &QScrollBar::setValue);
    connect(poziomy_, &QScrollBar::valueChanged, prawyPoziomy, &QScrollBar::setValue);

    connect(zaznaczenie_, &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& b, const QModelIndex& p) { biezacyZmieniony(b, p); });
    aktualizujWymiary();
}

TSiatka::~TSiatka() {
    // The views call back into the grid while they go (losing the focus, asking their header's
    // size): they are destroyed first, while the grid is still whole.
    delete lewy_;
    delete prawy_;
}

QTableView* TSiatka::WidokPrzypiety() const { return lewy_; }
bool TSiatka::MaFokus() const { return lewy_->hasFocus() || prawy_->hasFocus(); }
QTableView* TSiatka::WidokPrzewijany() const { return prawy_; }

void TSiatka::UstawDefinicje(const TDefinicjaSiatki& definicja) {
    ZakonczWyszukiwanie();
    // The layout is built over *definicja_, so it goes before the definition is overwritten and is
    // made anew from the new one.
    uklad_.reset();
    *definicja_ = definicja;
    uklad_ = std::make_unique<TUkladSiatki>(*definicja_);
    // The model gets the columns before the layout is applied: zastosujUklad skips a header whose
    // number of sections differs from the layout's.
    model_->UstawKolumny(definicja_->Kolumny);
    zastosujUklad();
}

void TSiatka::UstawFormaty(const TFormatySiatki& formaty) { model_->UstawFormaty(formaty); }

void TSiatka::UstawStyl(TFunkcjaStylu styl) {
    styl_ = std::move(styl);
    lewy_->viewport()->update();
    prawy_->viewport()->update();
}

void TSiatka::UstawWysokoscNaglowka(int piksele) {
    wysokoscNaglowka_ = std::max(1, piksele);
    aktualizujWymiary();
}

void TSiatka::UstawWierszPasm(bool widoczny) {
    wierszPasm_ = widoczny;
    aktualizujWymiary();
}

void TSiatka::UstawKolorZaznaczenia(const QColor& tlo, const QColor& tekst) {
    tloZaznaczenia_ = tlo;
    tekstZaznaczenia_ = tekst;
    lewy_->viewport()->update();
    prawy_->viewport()->update();
}

void TSiatka::aktualizujWymiary() {
    if (!delegat_) return;  // still being built
    QStyleOptionViewItem opcje;
    opcje.initFrom(prawy_);
    kolorSiatki_ = QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &opcje, prawy_)));
    const QFontMetrics fm(font());
    // The laid-out texts were made with the old font and would be drawn and measured wrongly.
    delegat_->ZapomnijTeksty();
    // Example: a font 15 high gives bands of 21 and rows of 19; one 13 high gives 19 and, by the
    // lower limit, 18.
    wysokoscPasma_ = wierszPasm_ ? fm.height() + 6 : 0;
    wysokoscWiersza_ = std::max(fm.height() + 4, 18);
    for (TWidokSiatki* v : {lewy_, prawy_}) {
        v->verticalHeader()->setDefaultSectionSize(wysokoscWiersza_);
        v->Naglowek()->setFixedHeight(wysokoscPasma_ + wysokoscNaglowka_);
        v->PrzeliczGeometrie();
    }
    // Emptied images are drawn again by obrazPolaWyboru when next needed, in the new style.
    poleZaznaczone_ = QPixmap();
    polePuste_ = QPixmap();
    aktualizujSzerokoscPrzypietego();
}

void TSiatka::changeEvent(QEvent* e) {
    QFrame::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) aktualizujWymiary();
}

void TSiatka::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    aktualizujSzerokoscPrzypietego();
    aktualizujPrzewijanie();
}

// A column is fixed when its band is, unless the column itself is marked as scrolled; a fixed band
// can thus have columns in both views.
bool TSiatka::kolumnaPrzypieta(int kolumna) const {
    return definicja_->Pasma[uklad_->PasmoKolumny(kolumna)].Przypiete && !definicja_->Kolumny[kolumna].Przewijana;
}

// A hidden column belongs to neither view. For a visible one exactly one of the two values of
// `przypiety` gives true.
bool TSiatka::kolumnaWWidoku(int kolumna, bool przypiety) const {
    return uklad_->Widoczna(kolumna) && kolumnaPrzypieta(kolumna) == przypiety;
}

TWidokSiatki* TSiatka::widokKolumny(int kolumna) const {
    if (kolumna < 0 || kolumna >= definicja_->Kolumny.size()) return nullptr;
    return kolumnaPrzypieta(kolumna) ? lewy_ : prawy_;
}

std::vector<int> TSiatka::kolejnoscWidokow() const {
    // The fixed bands first: what of them scrolls starts the scrolled part.
    std::vector<int> wynik;
    for (bool przypiete : {true, false})
        for (const TUkladSiatki::TPasmo& p : uklad_->Pasma())
            if (definicja_->Pasma[p.Definicja].Przypiete == przypiete)
                wynik.insert(wynik.end(), p.Kolumny.begin(), p.Kolumny.end());
    return wynik;
}

void TSiatka::zastosujUklad() {
    // Moving and resizing sections emits the same signals as the user's dragging. The flag keeps
    // the handlers from writing half-applied states back into the layout and reporting them as
    // changes.
    stosowanie_ = true;
    const std::vector<int> kolejnosc = kolejnoscWidokow();
    for (TWidokSiatki* v : {lewy_, prawy_}) {
        QHeaderView* h = v->horizontalHeader();
        // A header that does not yet have the model's new columns is left alone; asking it for
        // these indices would be meaningless.
        if (h->count() != static_cast<int>(kolejnosc.size())) continue;
        for (int i = 0; i < static_cast<int>(kolejnosc.size()); ++i) {
            // Places are filled from the left, so those before `i` are final and a section only
            // ever moves leftwards. For the order 2, 0, 1 over 0, 1, 2 a single move of column 2
            // to the front is enough.
            const int z = h->visualIndex(kolejnosc[i]);
            if (z != i) h->moveSection(z, i);
        }
        for (int k = 0; k < static_cast<int>(kolejnosc.size()); ++k) {
            if (kolumnaWWidoku(k, v->Przypiety())) {
                // Shown before it is sized: a hidden section reports a size of 0 and would not
                // compare with the layout's width.
                if (h->isSectionHidden(k)) h->showSection(k);
                if (h->sectionSize(k) != uklad_->Szerokosc(k)) h->resizeSection(k, uklad_->Szerokosc(k));
            } else if (!h->isSectionHidden(k)) {
                h->hideSection(k);
            }
        }
    }
    stosowanie_ = false;
    aktualizujSzerokoscPrzypietego();
    odswiezNaglowki();
}

void TSiatka::aktualizujSzerokoscPrzypietego() {
    // As wide as its columns when there is room; narrower (cut at the right) in a grid too
    // narrow for them, so the fixed part never forces the window to grow.
    const int szerokosc = kSzerokoscWskaznika + lewy_->horizontalHeader()->length();
    if (lewy_->maximumWidth() != szerokosc) {
        lewy_->setMaximumWidth(szerokosc);
        lewy_->updateGeometry();
    }
}

void TSiatka::aktualizujPrzewijanie() {
    const QScrollBar* h = prawy_->horizontalScrollBar();
    // The range goes before the value, which would otherwise be clamped to the old range.
    poziomy_->setRange(h->minimum(), h->maximum());
    poziomy_->setPageStep(h->pageStep());
    poziomy_->setSingleStep(std::max(1, h->singleStep()));
    poziomy_->setValue(h->value());
    // With every scrolled column in sight the bar goes and leaves its height to the rows.
    poziomy_->setVisible(h->maximum() > h->minimum());
}

void TSiatka::odswiezNaglowki() {
    for (TWidokSiatki* v : {lewy_, prawy_}) v->Naglowek()->viewport()->update();
}

void TSiatka::odswiezWiersz(int wiersz) {
    if (wiersz < 0) return;
    for (TWidokSiatki* v : {lewy_, prawy_}) {
        const int y = v->rowViewportPosition(wiersz);
        // A row outside the viewport is not repainted; the margin of one row height keeps a partly
        // visible one at the top.
        if (y < -wysokoscWiersza_ || y > v->viewport()->height()) continue;
        v->viewport()->update(QRect(0, y, v->viewport()->width(), v->rowHeight(wiersz)));
    }
    // The indicator is repainted whole, because the triangle has to vanish from the former row
    // too.
    lewy_->verticalHeader()->viewport()->update();
}

// --- rows ---------------------------------------------------------------------------------

void TSiatka::UstawDane(TDaneSiatki dane) {
    // Key and column are read before the model drops the old rows, since the current index goes
    // with them.
    const QVariant klucz = WartoscKlucza();
    const int kolumna = zaznaczenie_->currentIndex().column();
    ZakonczWyszukiwanie();
    model_->UstawDane(std::move(dane));
    if (IleWierszy() == 0) return;
    // Example: the current key stood in row 5 and the new data show it in row 2, so row 2 becomes
    // current. With the key gone, or no key field set, it is row 0.
    const int wiersz = klucz.isNull() || poleKlucza_.isEmpty() ? -1 : model_->ZnajdzWiersz(poleKlucza_, klucz);
    const int k = kolumna >= 0 && uklad_->Widoczna(kolumna) ? kolumna : biezacaKolumnaIndeks();
    przejdzDoIndeksu(wiersz >= 0 ? wiersz : 0, k, true);
}

void TSiatka::UstawPoleKlucza(const QString& pole) {
    poleKlucza_ = pole;
    model_->UstawPoleKlucza(pole);
}

void TSiatka::ZastapWiersze(TDaneSiatki nowe, const QVariantList& usun) {
    // Without a key field rows cannot be matched, so nothing is replaced.
    if (poleKlucza_.isEmpty()) return;
    // The rows in view stay in view: the first one shown is kept at the top while it is there.
    QScrollBar* pionowy = prawy_->verticalScrollBar();
    const int przewiniecie = pionowy->value();
    const int gorny = prawy_->rowAt(0);
    // Kept as a value, because row numbers mean something else once rows are removed, added or
    // sorted.
    const QVariant kluczGornego = gorny >= 0 ? model_->Pole(gorny, poleKlucza_) : QVariant();
    const int biezacy = BiezacyWiersz();
    const QVariant kluczBiezacego = WartoscKlucza();
    const int kolumna = biezacaKolumnaIndeks();
    model_->ZastapWiersze(poleKlucza_, std::move(nowe), usun);
    // No row was current before, for instance in an empty grid: the first row becomes current and
    // is selected.
    if (biezacy < 0 && IleWierszy() > 0) {
        przejdzDoIndeksu(0, kolumna, true);
    } else if (IleWierszy() > 0 && model_->ZnajdzWiersz(poleKlucza_, kluczBiezacego) < 0) {
        // The current row went: the one that took its place is current, the selection stays.
        const QModelIndex i = model_->index(std::min(biezacy, IleWierszy() - 1), std::max(0, kolumna));
        zaznaczenie_->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    }
    const int nowyGorny = kluczGornego.isNull() ? -1 : model_->ZnajdzWiersz(poleKlucza_, kluczGornego);
    // The views are laid out again before scrolling, since a value beyond the bar's range would be
    // clamped.
    for (TWidokSiatki* v : {lewy_, prawy_}) v->PrzeliczGeometrie();
    // Scrolled by whole rows: the value is the first row shown.
    pionowy->setValue(nowyGorny >= 0 ? nowyGorny : przewiniecie);
}

void TSiatka::UstawPodpowiedzWiersza(std::function<QString(const TPolaWiersza&)> podpowiedz) {
    model_->UstawPodpowiedzWiersza(std::move(podpowiedz));
}

int TSiatka::BiezacyWiersz() const {
    const QModelIndex i = zaznaczenie_->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// Null without a current row or a key field; UstawDane then starts from the first row.
QVariant TSiatka::WartoscKlucza() const {
    const int w = BiezacyWiersz();
    if (w < 0 || poleKlucza_.isEmpty()) return {};
    return model_->Pole(w, poleKlucza_);
}

// Gives false and leaves the current row alone for a null key, without a key field, or when no row
// has the key.
bool TSiatka::PrzejdzDoKlucza(const QVariant& klucz) {
    if (klucz.isNull() || poleKlucza_.isEmpty()) return false;
    const int w = model_->ZnajdzWiersz(poleKlucza_, klucz);
    if (w < 0) return false;
    PrzejdzDoWiersza(w);
    return true;
}

void TSiatka::PrzejdzDoWiersza(int wiersz) {
    if (wiersz < 0 || wiersz >= IleWierszy()) return;
    przejdzDoIndeksu(wiersz, biezacaKolumnaIndeks(), true);
}

// With `zaznacz` the row becomes the only selected one; without it just the current cell moves and
// the selection stays. An index outside the model changes nothing.
void TSiatka::przejdzDoIndeksu(int wiersz, int kolumna, bool zaznacz) {
    // biezacaKolumnaIndeks gives -1 when there are no columns; index() then refuses column 0 as
    // well and the next line returns.
    if (kolumna < 0) kolumna = 0;
    const QModelIndex i = model_->index(wiersz, kolumna);
    if (!i.isValid()) return;
    zaznaczenie_->setCurrentIndex(
        i, zaznacz ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate);
    lewy_->scrollTo(i);
    if (TWidokSiatki* v = widokKolumny(kolumna); v == prawy_) prawy_->scrollTo(i);
}

QList<int> TSiatka::ZaznaczoneWiersze() const {
    QList<int> wynik;
    for (const QItemSelectionRange& zakres : zaznaczenie_->selection())
        for (int w = zakres.top(); w <= zakres.bottom(); ++w) wynik.append(w);
    // Ranges may overlap and come in any order, and std::unique drops only neighbouring
    // duplicates, hence the sort. Ranges 4-5 and 2-4 give 4, 5, 2, 3, 4 and finally 2, 3, 4, 5.
    std::sort(wynik.begin(), wynik.end());
    wynik.erase(std::unique(wynik.begin(), wynik.end()), wynik.end());
    return wynik;
}

void TSiatka::ZaznaczWiersze(const QList<int>& wiersze) {
    // Gathered into one selection so that it is applied in a single step. Row numbers out of range
    // are skipped, an empty list clears the selection, and the current row does not move.
    QItemSelection wybor;
    const int ostatnia = model_->columnCount() - 1;
    for (int w : wiersze)
        if (w >= 0 && w < IleWierszy() && ostatnia >= 0) wybor.select(model_->index(w, 0), model_->index(w, ostatnia));
    zaznaczenie_->select(wybor, QItemSelectionModel::ClearAndSelect);
}

void TSiatka::biezacyZmieniony(const QModelIndex& biezacy, const QModelIndex& poprzedni) {
    // A move between columns of one row is not a change of row: nothing is emitted. The cells
    // themselves are repainted by the views.
    if (biezacy.row() == poprzedni.row()) return;
    // The owner's style may depend on which row is focused: both rows are painted again.
    odswiezWiersz(poprzedni.row());
    odswiezWiersz(biezacy.row());
    emit biezacyWierszZmieniony(biezacy.isValid() ? biezacy.row() : -1);
}

void TSiatka::aktywuj() {
    const int w = BiezacyWiersz();
    if (w >= 0) emit wierszAktywowany(w);
}

void TSiatka::przejdzDoSasiedniegoWidoku(TWidokSiatki* zWidoku, bool wPrawo) {
    TWidokSiatki* cel = zWidoku == lewy_ ? prawy_ : lewy_;
    // There is nothing left of the fixed view or right of the scrolled one, so a direction that
    // does not lead to the other view is ignored.
    if (wPrawo != (cel == prawy_)) return;
    // The other view is entered at its near edge: going right at its first shown column, going
    // left at its last.
    const int k = cel->SkrajnaKolumna(!wPrawo);
    const int w = BiezacyWiersz();
    if (k < 0 || w < 0) return;
    const QModelIndex i = model_->index(w, k);
    // Only the current cell moves, so several selected rows survive the change of view.
    zaznaczenie_->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    cel->setFocus(Qt::OtherFocusReason);
    cel->scrollTo(i);
}

// --- bands and columns --------------------------------------------------------------------

int TSiatka::IndeksKolumny(const QString& nazwa) const {
    // Names are compared with letter case, and the first match counts. The methods that take names
    // treat -1 as an unknown name and change nothing.
    for (int i = 0; i < definicja_->Kolumny.size(); ++i)
        if (definicja_->Kolumny[i].Nazwa == nazwa) return i;
    return -1;
}

int TSiatka::IndeksPasma(const QString& nazwa) const {
    for (int i = 0; i < definicja_->Pasma.size(); ++i)
        if (definicja_->Pasma[i].Nazwa == nazwa) return i;
    return -1;
}

bool TSiatka::KolumnaWidoczna(const QString& kolumna) const {
    const int k = IndeksKolumny(kolumna);
    return k >= 0 && uklad_->Widoczna(k);
}

void TSiatka::UstawWidocznoscKolumny(const QString& kolumna, bool widoczna) {
    const int k = IndeksKolumny(kolumna);
    // A setting that is already in force returns early, so ukladZmieniony is not emitted for
    // nothing.
    if (k < 0 || uklad_->WidocznaSama(k) == widoczna) return;
    uklad_->UstawWidocznosc(k, widoczna);
    zastosujUklad();
    emit ukladZmieniony();
}

bool TSiatka::PasmoWidoczne(const QString& pasmo) const {
    const int b = IndeksPasma(pasmo);
    return b >= 0 && uklad_->WidocznePasmo(b);
}

void TSiatka::UstawWidocznoscPasma(const QString& pasmo, bool widoczne) {
    const int b = IndeksPasma(pasmo);
    if (b < 0 || uklad_->WidocznePasmo(b) == widoczne) return;
    uklad_->UstawWidocznoscPasma(b, widoczne);
    zastosujUklad();
    emit ukladZmieniony();
}

int TSiatka::SzerokoscKolumny(const QString& kolumna) const {
    const int k = IndeksKolumny(kolumna);
    return k >= 0 ? uklad_->Szerokosc(k) : 0;
}

void TSiatka::UstawSzerokoscKolumny(const QString& kolumna, int szerokosc) {
    const int k = IndeksKolumny(kolumna);
    if (k < 0 || szerokosc <= 0) return;
    uklad_->UstawSzerokosc(k, szerokosc);
    zastosujUklad();
    emit ukladZmieniony();
}

int TSiatka::SzerokoscPasma(const QString& pasmo) const {
    const int b = IndeksPasma(pasmo);
    return b >= 0 ? uklad_->SzerokoscPasma(b) : 0;
}

QString TSiatka::PasmoKolumny(const QString& kolumna) const {
    const int k = IndeksKolumny(kolumna);
    return k >= 0 ? definicja_->Pasma[uklad_->PasmoKolumny(k)].Nazwa : QString();
}

QStringList TSiatka::KolumnyPasma(const QString& pasmo) const {
    QStringList wynik;
    const int b = IndeksPasma(pasmo);
    // Hidden columns are listed too, in the order of the layout. An unknown name gives an empty
    // list.
    for (const TUkladSiatki::TPasmo& p : uklad_->Pasma())
        if (p.Definicja == b)
            for (int k : p.Kolumny) wynik.append(definicja_->Kolumny[k].Nazwa);
    return wynik;
}

bool TSiatka::PrzesunKolumne(const QString& kolumna, const QString& pasmo, int pozycja) {
    const int k = IndeksKolumny(kolumna);
    const int b = IndeksPasma(pasmo);
    // The layout may refuse the move; then the headers are left as they are and no signal goes
    // out.
    if (k < 0 || b < 0 || !uklad_->PrzesunKolumne(k, b, pozycja)) return false;
    zastosujUklad();
    emit ukladZmieniony();
    return true;
}

void TSiatka::PrzesunPasmo(const QString& pasmo, int pozycja) {
    const int b = IndeksPasma(pasmo);
    if (b < 0) return;
    uklad_->PrzesunPasmo(b, pozycja);
    zastosujUklad();
    emit ukladZmieniony();
}

std::vector<int> TSiatka::KolumnyWyswietlane() const {
    std::vector<int> wynik;
    // Walked twice, because a fixed band may have scrolled columns: with fixed columns 0, 1, 2, of
    // which 1 is scrolled, and a further column 3, the order on screen is 0, 2, 1, 3.
    const std::vector<int> kolejnosc = kolejnoscWidokow();
    for (bool przypiete : {true, false})
        for (int k : kolejnosc)
            if (kolumnaWWidoku(k, przypiete)) wynik.push_back(k);
    return wynik;
}

QStringList TSiatka::PolaWidocznychKolumn() const {
    QStringList wynik;
    for (int k : KolumnyWyswietlane()) wynik.append(definicja_->Kolumny[k].Pole);
    return wynik;
}

QStringList TSiatka::WidocznePasma() const {
    QStringList wynik;
    for (bool przypiete : {true, false})
        for (const TUkladSiatki::TPasmo& p : uklad_->Pasma())
            if (p.Widoczne && definicja_->Pasma[p.Definicja].Przypiete == przypiete)
                wynik.append(definicja_->Pasma[p.Definicja].Nazwa);
    return wynik;
}

void TSiatka::kolumnaPrzesunieta(TWidokSiatki* widok, int kolumna, int doWizualnej) {
    // The signal also comes from zastosujUklad moving sections, which is not the user's doing.
    if (stosowanie_) return;
    ZakonczWyszukiwanie();
    const QHeaderView* h = widok->horizontalHeader();
    int lewa = -1;
    int prawa = -1;
    // Hidden sections are passed over, because the user dropped the column between the neighbours
    // that can be seen.
    for (int v = doWizualnej - 1; v >= 0 && lewa < 0; --v)
        if (!h->isSectionHidden(h->logicalIndex(v))) lewa = h->logicalIndex(v);
    for (int v = doWizualnej + 1; v < h->count() && prawa < 0; ++v)
        if (!h->isSectionHidden(h->logicalIndex(v))) prawa = h->logicalIndex(v);

    // Where the user dropped it: next to a column of its own band if there is one, inside
    // another band when dropped between two of its columns, at a boundary the first band of
    // the two that may take it.
    const int wlasne = uklad_->PasmoKolumny(kolumna);
    const int pasmoL = lewa >= 0 ? uklad_->PasmoKolumny(lewa) : -1;
    const int pasmoP = prawa >= 0 ? uklad_->PasmoKolumny(prawa) : -1;
    struct TCel {
        int pasmo = -1;
        int kotwica = -1;  // the neighbour it goes next to
        bool za = true;    // after the neighbour (else before it)
    } cel;
    // The order of the cases decides: a neighbour in the own band wins over a change of band. A
    // column of band A dropped between two columns of B goes into B after the left one; at the
    // border of B and C it goes to B if allowed, else to C.
    if (pasmoL == wlasne)
        cel = {wlasne, lewa, true};
    else if (pasmoP == wlasne)
        cel = {wlasne, prawa, false};
    else if (pasmoL >= 0 && pasmoL == pasmoP)
        cel = {pasmoL, lewa, true};
    else if (pasmoL >= 0 && uklad_->MoznaPrzeniesc(kolumna, pasmoL))
        cel = {pasmoL, lewa, true};
    else if (pasmoP >= 0 && uklad_->MoznaPrzeniesc(kolumna, pasmoP))
        cel = {pasmoP, prawa, false};
    bool przesunieta = false;
    // The middle case above did not ask whether the band takes the column, so it is asked here for
    // whichever was chosen.
    if (cel.pasmo >= 0 && uklad_->MoznaPrzeniesc(kolumna, cel.pasmo)) {
        // The place is counted without the moved column but with hidden ones. In a band 3, 4, 5
        // with column 3 dropped after 5, the rest is 4, 5, the anchor has place 1 and the new
        // place is 2.
        std::vector<int> pozostale;
        for (const TUkladSiatki::TPasmo& p : uklad_->Pasma())
            if (p.Definicja == cel.pasmo)
                for (int k : p.Kolumny)
                    if (k != kolumna) pozostale.push_back(k);
        const auto it = std::find(pozostale.begin(), pozostale.end(), cel.kotwica);
        const int pozycja = static_cast<int>(it - pozostale.begin()) + (cel.za ? 1 : 0);
        przesunieta = uklad_->PrzesunKolumne(kolumna, cel.pasmo, pozycja);
    }
    // Refused moves snap back; accepted ones are tidied (hidden columns stay in their band).
    zastosujUklad();
    if (przesunieta) emit ukladZmieniony();
}

void TSiatka::kolumnaZmienionaSzerokosc(int kolumna, int nowa) {
    // Hiding a section reports a width of 0, which must not replace the width kept in the layout.
    if (stosowanie_ || nowa <= 0) return;
    uklad_->UstawSzerokosc(kolumna, nowa);
    // The header already has the new width, so applying the whole layout again is not needed; only
    // the fixed view has to grow or shrink with it.
    aktualizujSzerokoscPrzypietego();
    odswiezNaglowki();
    emit ukladZmieniony();
}

// --- sorting ------------------------------------------------------------------------------

void TSiatka::klikNaglowka(int kolumna) {
    ZakonczWyszukiwanie();
    // A click with Ctrl takes the sort away and shows the rows in the order of the data.
    if (QApplication::keyboardModifiers() & Qt::ControlModifier) {
        Sortuj(QString(), false);
        return;
    }
    // Descending only when this column is already sorted ascending: repeated clicks alternate, and
    // another column starts ascending.
    const bool malejaco = model_->KolumnaSortowania() == kolumna && !model_->SortowanieMalejace();
    Sortuj(definicja_->Kolumny[kolumna].Nazwa, malejaco);
}

void TSiatka::Sortuj(const QString& kolumna, bool malejaco) {
    const int k = kolumna.isEmpty() ? -1 : IndeksKolumny(kolumna);
    if (!kolumna.isEmpty() && k < 0) return;
    model_->Sortuj(k, malejaco);
    // The layout keeps the sort as well, since WczytajUklad takes it from there.
    uklad_->UstawSortowanie(k, malejaco);
    odswiezNaglowki();
    const QModelIndex biezacy = zaznaczenie_->currentIndex();
    if (biezacy.isValid()) lewy_->scrollTo(biezacy);
    emit ukladZmieniony();
}

QString TSiatka::KolumnaSortowania() const {
    const int k = model_->KolumnaSortowania();
    return k >= 0 ? definicja_->Kolumny[k].Nazwa : QString();
}

// --- layout -------------------------------------------------------------------------------

QByteArray TSiatka::ZapiszUklad() const { return uklad_->Zapisz(); }

bool TSiatka::WczytajUklad(const QByteArray& dane) {
    // A layout that cannot be read leaves the views as they were. Loading one does not emit
    // ukladZmieniony, so an owner that saves on that signal does not save what it has just loaded.
    if (!uklad_->Wczytaj(dane)) return false;
    zastosujUklad();
    model_->Sortuj(uklad_->KolumnaSortowania(), uklad_->SortowanieMalejace());
    odswiezNaglowki();
    return true;
}

void TSiatka::PrzywrocUkladProjektowy() {
    uklad_->Projektowy();
    zastosujUklad();
    // The design layout is shown in the order of the data, so the model's sort is dropped
    // explicitly.
    model_->Sortuj(-1, false);
    odswiezNaglowki();
}

// --- incremental search -------------------------------------------------------------------

int TSiatka::biezacaKolumnaIndeks() const {
    const QModelIndex i = zaznaczenie_->currentIndex();
    // A current column hidden meanwhile no longer counts. The first displayed one stands in; with
    // none displayed it is column 0, and -1 only without any columns.
    if (i.isValid() && uklad_->Widoczna(i.column())) return i.column();
    const std::vector<int> kolumny = KolumnyWyswietlane();
    if (!kolumny.empty()) return kolumny.front();
    return definicja_->Kolumny.isEmpty() ? -1 : 0;
}

QString TSiatka::BiezacaKolumna() const {
    const int k = biezacaKolumnaIndeks();
    return k >= 0 ? definicja_->Kolumny[k].Nazwa : QString();
}

void TSiatka::UstawBiezacaKolumne(const QString& kolumna) {
    const int k = IndeksKolumny(kolumna);
    if (k < 0) return;
    ZakonczWyszukiwanie();
    // Without a current row the first is taken, and only then is it selected too; an existing
    // selection is kept when just the column changes.
    const int w = std::max(0, BiezacyWiersz());
    if (w >= IleWierszy()) return;
    przejdzDoIndeksu(w, k, BiezacyWiersz() < 0);
    if (TWidokSiatki* v = widokKolumny(k)) v->setFocus(Qt::OtherFocusReason);
}

// Tries the search text lengthened by the typed characters from the current row on, wrapping
// round: with 5 rows and row 3 current the order is 3, 4, 0, 1, 2. Starting at the current row
// lets a longer prefix stay on it. When no row matches, the former search text and row remain.
bool TSiatka::SzukajPrzyrostowo(const QString& znaki) {
    QString dodane;
    for (QChar c : znaki)
        if (c.isPrint()) dodane += c;
    const int k = biezacaKolumnaIndeks();
    const int ile = IleWierszy();
    if (dodane.isEmpty() || k < 0 || ile == 0) return false;
    const QString szukany = szukany_ + dodane;
    const int start = std::max(0, BiezacyWiersz());
    for (int i = 0; i < ile; ++i) {
        const int w = (start + i) % ile;
        if (model_->Tekst(w, k).startsWith(szukany, Qt::CaseInsensitive)) {
            // Set before the move, so that the repainting it causes already shows the longer
            // prefix.
            szukany_ = szukany;
            przejdzDoIndeksu(w, k, true);
            // When the match is the row that was current already, the move changes no row and
            // would not repaint it.
            odswiezWiersz(w);
            return true;
        }
    }
    return false;
}

void TSiatka::CofnijWyszukiwanie() {
    if (szukany_.isEmpty()) return;
    // The current row stays: a shorter prefix still matches it, so no new search is needed.
    szukany_.chop(1);
    odswiezWiersz(BiezacyWiersz());
}

void TSiatka::ZakonczWyszukiwanie() {
    // Called from many places, before most moves and changes; without a search it costs nothing
    // and repaints nothing.
    if (szukany_.isEmpty()) return;
    szukany_.clear();
    odswiezWiersz(BiezacyWiersz());
}

// --- quick customization ------------------------------------------------------------------

void TSiatka::PokazDostosowanie(const QPoint& globalnie) {
    auto* okno = new TDostosowanieSiatki(*this, this);
    okno->setAttribute(Qt::WA_DeleteOnClose);
    // The whole list on the screen it opens on, at the point asked for where it fits there.
    const QScreen* ekran = QGuiApplication::screenAt(globalnie);
    // The point may lie between screens or off them; the grid's own screen is used then.
    if (!ekran) ekran = screen();
    const QRect dostepne = ekran ? ekran->availableGeometry() : QRect();
    // The size is settled first because the limits below are reckoned from it.
    okno->DopasujRozmiar(dostepne);
    QPoint miejsce = globalnie;
    if (!dostepne.isEmpty()) {
        // The rightmost place at which the window still fits: on a screen from 0 to 1919 a window
        // 300 wide asked for at 1800 opens at 1620. The maximum keeps the upper limit from falling
        // below the lower one, which std::clamp requires, when the window is larger than the
        // screen.
        const int x = std::max(dostepne.left(), dostepne.right() + 1 - okno->width());
        const int y = std::max(dostepne.top(), dostepne.bottom() + 1 - okno->height());
        miejsce = QPoint(std::clamp(miejsce.x(), dostepne.left(), x),
                         std::clamp(miejsce.y(), dostepne.top(), y));
    }
    okno->move(miejsce);
    okno->show();
}

const QPixmap& TSiatka::obrazPolaWyboru(bool zaznaczone) const {
    // Drawn by the style on first use and kept, because drawing an indicator for each cell would
    // be slow. aktualizujWymiary empties both images.
    QPixmap& obraz = zaznaczone ? poleZaznaczone_ : polePuste_;
    if (obraz.isNull()) {
        const int bok = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
        const qreal dpr = devicePixelRatioF();
        // Made in device pixels so that it is sharp on a scaled screen: 16 at a ratio of 1.5 gives
        // 24 pixels, which the ratio set below shows as 16 again.
        obraz = QPixmap(QSize(bok, bok) * dpr);
        obraz.setDevicePixelRatio(dpr);
        obraz.fill(Qt::transparent);
        QPainter p(&obraz);
        QStyleOptionButton o;
        o.rect = QRect(0, 0, bok, bok);
        o.state = QStyle::State_Enabled | (zaznaczone ? QStyle::State_On : QStyle::State_Off);
        o.palette = palette();
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &o, &p, this);
    }
    return obraz;
}

}  // namespace tavik
