// A window's place and size against the screens there are now. A stored geometry may come from
// another monitor set-up, or be plain garbage in the settings table; a window restored to it
// must still come up where the user can find and grab it, and a place nobody can see is never
// stored again. A window's design size may be larger than a small screen: every window of the
// module is fitted to the available area of its screen, so that its buttons stay reachable.
#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

namespace tavik {

// The largest width or height taken from stored settings (the window system's own limit).
inline constexpr int NajwiekszyRozmiarOkna = 32767;

// The frame assumed around a window the window system has not framed yet (it tells only once
// the window is shown): 10 pixels across and 40 down, as Qt itself assumes when it places a
// dialog, most of it the title bar.
inline constexpr QMargins RamkaZalozona(5, 30, 5, 10);

// The available area of the screen a window of `zRamka` (frame included) overlaps most; no
// value when it overlaps none of `ekrany`.
std::optional<QRect> EkranOkna(const QRect& zRamka, const QList<QRect>& ekrany);

// Where a window of `rozmiar` stored at (lewo, gora) goes on screens with the available areas
// `ekrany`: on the screen it overlaps most, moved just enough that its top edge is on that
// screen and a strip of it shows at each side. No value when it overlaps no screen at all: the
// caller then keeps its design size, centred. Any int is a valid input (no overflow). This is
// the test of a place the user can find again; where a window is put is PolozenieNaObszarze.
std::optional<QPoint> PolozenieNaEkranach(qint64 lewo, qint64 gora, const QSize& rozmiar,
                                          const QList<QRect>& ekrany);

// The design size centred on the first screen and then placed as above.
QPoint SrodekEkranu(const QSize& rozmiar, const QList<QRect>& ekrany);

// The client-area size a window that wants `rozmiar` gets on a screen whose available area is
// `obszar`, framed by `ramka`: no larger than what the area leaves inside the frame, and no
// smaller than `minimum` unless the area is smaller than that too.
QSize RozmiarNaObszarze(const QSize& rozmiar, const QSize& minimum, const QMargins& ramka, const QRect& obszar);

// The client area's top-left for a window of client size `rozmiar` framed by `ramka` that is
// wanted with its client area at `lewyGorny`: moved just enough that the whole framed window is
// on `obszar`; a window larger than the area keeps its top-left corner (the title bar) on it.
QPoint PolozenieNaObszarze(const QPoint& lewyGorny, const QSize& rozmiar, const QMargins& ramka,
                           const QRect& obszar);

// The available areas of the application's screens, the primary first (or the stand-in's).
QList<QRect> DostepneEkrany();

// The available area of the screen under `punkt` (global), else the primary screen's.
QRect ObszarPunktu(const QPoint& punkt);

// The available area a top-level window goes on: that of the screen under the middle of its
// owner (a dialog opens over the window that opened it), else under its own middle.
QRect ObszarOkna(const QWidget& okno);

// The frame around a top-level window's client area: the window system's once it has told it,
// else the assumed one.
QMargins RamkaOkna(const QWidget& okno);

// The largest client area `okno` can have on its screen.
QSize DostepnyRozmiar(const QWidget& okno);

enum class TMiejsceOkna {
    Zostaw,           // where it is, moved only as far as needed to be wholly on the screen
    NadWlascicielem,  // centred over its owner (the screen when it has none), then as above
};

// Fits a top-level window onto its screen: gives it the client size `rozmiar` (its design or
// stored size) as far as the available area allows, lowers its minimum size where the area is
// smaller than that, and puts it wholly on the area. Returns the size given.
QSize DopasujDoEkranu(QWidget& okno, const QSize& rozmiar, TMiejsceOkna miejsce);

// Stands in for the screens' available areas for the lifetime of the object (tests: the
// offscreen platform has one screen of its own size).
class TEkranyZastepcze {
public:
    explicit TEkranyZastepcze(const QList<QRect>& ekrany);
    ~TEkranyZastepcze();
    TEkranyZastepcze(const TEkranyZastepcze&) = delete;
    TEkranyZastepcze& operator=(const TEkranyZastepcze&) = delete;

private:
    QList<QRect> poprzednie_;
};

}  // namespace tavik
