// Opening documents and addresses with the desktop's default application.
//
// Database connections are sockets and files without close-on-exec: a child that inherited
// them would keep the connection, and with it our named locks, alive after we are gone. So
// nothing is started through QDesktopServices; the opener runs with every descriptor above
// the standard three closed.
#pragma once

#include <QString>
#include <QStringList>

namespace tavik {

// Asks the desktop (xdg-open) to open a file or URL; false when it could not be started.
bool OtworzWSystemie(const QString& plikLubAdres);

// Starts a program detached, without our descriptors; false when it could not be started.
bool UruchomOdlaczony(const QString& program, const QStringList& argumenty);

}  // namespace tavik
