// A window's stored place against the screens there are now. A stored geometry may come from
// another monitor set-up, or be plain garbage in the settings table; a window restored to it
// must still come up where the user can find and grab it, and a place nobody can see is never
// stored again.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace tavik {

// The largest width or height taken from stored settings (the window system's own limit).
inline constexpr int NajwiekszyRozmiarOkna = 32767;

// Where a window of `rozmiar` stored at (lewo, gora) goes on screens with the available areas
// `ekrany`: on the screen it overlaps most, moved just enough that its top edge is on that
// screen and a strip of it shows at each side. No value when it overlaps no screen at all: the
// caller then keeps its design size, centred. Any int is a valid input (no overflow).
std::optional<QPoint> PolozenieNaEkranach(qint64 lewo, qint64 gora, const QSize& rozmiar,
                                          const QList<QRect>& ekrany);

// The design size centred on the first screen and then placed as above.
QPoint SrodekEkranu(const QSize& rozmiar, const QList<QRect>& ekrany);

// The available areas of the application's screens, the primary first.
QList<QRect> DostepneEkrany();

}  // namespace tavik
