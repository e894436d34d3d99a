// A window's size, place and state kept per user under the OKNO_ keys of the settings store
// (the main window and the annual report share them): each stored value applied only when it is
// not "0", fitted to the screens there are now, and stored again only where the window can be
// found.
#pragma once

#include <QSize>

class QWidget;

namespace tavik {

class TParametry;

// Restores the geometry stored for the user; what was never stored leaves `rozmiarProjektu`
// and the window's place.
void PrzywrocGeometrie(QWidget& okno, TParametry& parametry, int idUzytkownika, const QSize& rozmiarProjektu);

// Stores the window's normal geometry (the client area) and its state (0 normal, 1 minimised,
// 2 maximised). A place no screen shows is not stored; what was stored stays.
void ZapiszGeometrie(const QWidget& okno, TParametry& parametry, int idUzytkownika);

}  // namespace tavik
