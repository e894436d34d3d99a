/*
 * Computes where a window goes and how large it may be on the available screen areas, first as
 * plain arithmetic on rectangles and then applied to live widgets. DopasujDoEkranu is the full
 * path: it finds the area and the frame, limits the size, picks a corner and moves the framed
 * window onto the area. PolozenieNaEkranach is looser and asks only for a visible strip. Screen
 * areas come from DostepneEkrany, which a list shared by the whole process can replace while a
 * TEkranyZastepcze object lives.
 */
#include "ui/uGeometriaOkna.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace tavik {

namespace {

// How much of a window must show at the left and right and below its top edge.
constexpr qint64 PasPoziomy = 100;
constexpr qint64 PasPionowy = 50;

qint64 czescWspolna(qint64 od1, qint64 do1, qint64 od2, qint64 do2) {
    // Spans are half-open. The floor of 0 matters because the caller multiplies two results: a
    // window off the screen in both directions would otherwise give two negatives and a positive
    // area.
    return std::max<qint64>(0, std::min(do1, do2) - std::max(od1, od2));
}

// The screen a window at (lewo, gora) of w × h overlaps most; null when none.
const QRect* najlepszyEkran(qint64 lewo, qint64 gora, qint64 w, qint64 h, const QList<QRect>& ekrany) {
    const QRect* najlepszy = nullptr;
    // Starting at 0 with a strict comparison rejects screens that are not touched, and on equal
    // overlap the earlier screen in the list wins.
    qint64 najwiecej = 0;
    for (const QRect& e : ekrany) {
        const qint64 pole = czescWspolna(lewo, lewo + w, e.left(), qint64(e.left()) + e.width()) *
                            czescWspolna(gora, gora + h, e.top(), qint64(e.top()) + e.height());
        if (pole > najwiecej) {
            najwiecej = pole;
            // Points into the caller's list, so the result is valid only as long as that list is.
            najlepszy = &e;
        }
    }
    return najlepszy;
}

// Set by TEkranyZastepcze; empty: the screens'.
QList<QRect>& zastepcze() {
    static QList<QRect> e;
    return e;
}

// One side of a window of `dlugosc` wanted at `od` on the span [poczatek, poczatek + zakres).
int naOdcinku(int od, int dlugosc, int poczatek, int zakres) {
    // The lower bound is applied last, so it wins when the window is too long: length 1100 on a
    // span from 0 to 1024 gives -76 from the inner step, then 0.
    return std::max(poczatek, std::min(od, poczatek + zakres - dlugosc));
}

}  // namespace

std::optional<QRect> EkranOkna(const QRect& zRamka, const QList<QRect>& ekrany) {
    // An empty rectangle counts as one pixel, so it can still overlap a screen.
    const QRect* e = najlepszyEkran(zRamka.left(), zRamka.top(), std::max(1, zRamka.width()),
                                    std::max(1, zRamka.height()), ekrany);
    if (!e) return std::nullopt;
    return *e;
}

std::optional<QPoint> PolozenieNaEkranach(qint64 lewo, qint64 gora, const QSize& rozmiar,
                                          const QList<QRect>& ekrany) {
    const qint64 w = std::max(1, rozmiar.width()), h = std::max(1, rozmiar.height());
    const QRect* najlepszy = najlepszyEkran(lewo, gora, w, h, ekrany);
    if (!najlepszy) return std::nullopt;
    const QRect& e = *najlepszy;
    // A window smaller than the strip has to show whole, which also keeps the lower clamp bound
    // from exceeding the upper one.
    const qint64 pasX = std::min(w, PasPoziomy), pasY = std::min(h, PasPionowy);
    // For an 800 wide window on a screen from 0 to 1920, x may run from -700 to 1820; a stored
    // -750 becomes -700.
    const qint64 x = std::clamp(lewo, qint64(e.left()) - w + pasX,
                                std::max(qint64(e.left()), qint64(e.left()) + e.width() - pasX));
    // The top edge never goes above the screen, unlike the left one; on a height of 1080 it stops
    // at 1030.
    const qint64 y = std::clamp(gora, qint64(e.top()),
                                std::max(qint64(e.top()), qint64(e.top()) + e.height() - pasY));
    return QPoint(int(x), int(y));
}

QPoint SrodekEkranu(const QSize& rozmiar, const QList<QRect>& ekrany) {
    if (ekrany.isEmpty()) return QPoint(0, 0);
    QRect r(QPoint(0, 0), rozmiar);
    r.moveCenter(ekrany.first().center());
    return PolozenieNaEkranach(r.left(), r.top(), rozmiar, ekrany).value_or(ekrany.first().topLeft());
}

QSize RozmiarNaObszarze(const QSize& rozmiar, const QSize& minimum, const QMargins& ramka, const QRect& obszar) {
    // With an area of 1024 × 768 and the assumed frame, 1014 × 728 is left for the client. A
    // wanted 1200 × 700 then becomes 1014 × 700.
    const int najwW = std::max(1, obszar.width() - ramka.left() - ramka.right());
    const int najwH = std::max(1, obszar.height() - ramka.top() - ramka.bottom());
    const int w = std::max(std::min(rozmiar.width(), najwW), std::min(minimum.width(), najwW));
    const int h = std::max(std::min(rozmiar.height(), najwH), std::min(minimum.height(), najwH));
    return QSize(std::max(1, w), std::max(1, h));
}

QPoint PolozenieNaObszarze(const QPoint& lewyGorny, const QSize& rozmiar, const QMargins& ramka,
                           const QRect& obszar) {
    // The clamping is done on the framed rectangle and the frame is added back at the end. A 300 ×
    // 200 client wanted at (900, 0) on 1024 × 768 with the assumed frame ends at (719, 30).
    const QSize zRamka = rozmiar.grownBy(ramka);
    const int x = naOdcinku(lewyGorny.x() - ramka.left(), zRamka.width(), obszar.left(), obszar.width());
    const int y = naOdcinku(lewyGorny.y() - ramka.top(), zRamka.height(), obszar.top(), obszar.height());
    return QPoint(x + ramka.left(), y + ramka.top());
}

QList<QRect> DostepneEkrany() {
    if (!zastepcze().isEmpty()) return zastepcze();
    QList<QRect> ekrany;
    // The primary screen must come first, as SrodekEkranu and ObszarPunktu fall back on the first
    // entry.
    if (QScreen* glowny = QGuiApplication::primaryScreen()) ekrany << glowny->availableGeometry();
    for (QScreen* s : QGuiApplication::screens())
        if (s != QGuiApplication::primaryScreen()) ekrany << s->availableGeometry();
    return ekrany;
}

QRect ObszarPunktu(const QPoint& punkt) {
    const QList<QRect> ekrany = DostepneEkrany();
    for (const QRect& e : ekrany)
        if (e.contains(punkt)) return e;
    // Between screens or off all of them: the primary one.
    return ekrany.isEmpty() ? QRect(0, 0, 1024, 768) : ekrany.first();
}

QRect ObszarOkna(const QWidget& okno) {
    const QWidget* wlasciciel = okno.parentWidget() ? okno.parentWidget()->window() : nullptr;
    if (wlasciciel && wlasciciel->isVisible()) return ObszarPunktu(wlasciciel->frameGeometry().center());
    return ObszarPunktu(okno.frameGeometry().center());
}

QMargins RamkaOkna(const QWidget& okno) {
    const QRect zRamka = okno.frameGeometry(), klient = okno.geometry();
    if (!okno.isVisible() || zRamka == klient) return RamkaZalozona;
    // QRect's right and bottom are inclusive, but the same offset is in both rectangles and
    // cancels out.
    return QMargins(klient.left() - zRamka.left(), klient.top() - zRamka.top(), zRamka.right() - klient.right(),
                    zRamka.bottom() - klient.bottom());
}

QSize DostepnyRozmiar(const QWidget& okno) {
    // Asking for the largest size with no minimum leaves the area less the frame as the only
    // limit.
    return RozmiarNaObszarze(QSize(NajwiekszyRozmiarOkna, NajwiekszyRozmiarOkna), QSize(0, 0), RamkaOkna(okno),
                             ObszarOkna(okno));
}

QSize DopasujDoEkranu(QWidget& okno, const QSize& rozmiar, TMiejsceOkna miejsce) {
    // The minimum the layout asks for, as the window will keep to it.
    if (QLayout* uklad = okno.layout()) uklad->activate();
    const QRect obszar = ObszarOkna(okno);
    const QMargins ramka = RamkaOkna(okno);
    const QSize nowy = RozmiarNaObszarze(rozmiar, okno.minimumSize(), ramka, obszar);
    // A screen smaller than the window's minimum: the window gives way, as nothing else would
    // keep its buttons on the screen.
    if (okno.minimumWidth() > nowy.width() || okno.minimumHeight() > nowy.height())
        okno.setMinimumSize(okno.minimumSize().boundedTo(nowy));
    QPoint lewyGorny = okno.geometry().topLeft();
    if (miejsce == TMiejsceOkna::NadWlascicielem) {
        const QWidget* wlasciciel = okno.parentWidget() ? okno.parentWidget()->window() : nullptr;
        const QPoint srodek = wlasciciel && wlasciciel->isVisible() ? wlasciciel->frameGeometry().center()
                                                                     : obszar.center();
        // The framed rectangle is centred, not the client area, so the title bar's height does not
        // push the window off centre; the frame is then taken off again to get the client corner.
        QRect zRamka(QPoint(0, 0), nowy.grownBy(ramka));
        zRamka.moveCenter(srodek);
        lewyGorny = zRamka.topLeft() + QPoint(ramka.left(), ramka.top());
    }
    // Must follow the lowering of the minimum size, since a widget does not shrink below its
    // minimum.
    okno.setGeometry(QRect(PolozenieNaObszarze(lewyGorny, nowy, ramka, obszar), nowy));
    return okno.size();
}

TEkranyZastepcze::TEkranyZastepcze(const QList<QRect>& ekrany) : poprzednie_(zastepcze()) { zastepcze() = ekrany; }

TEkranyZastepcze::~TEkranyZastepcze() { zastepcze() = poprzednie_; }

}  // namespace tavik
