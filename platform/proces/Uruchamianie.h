// Starting other programs: documents and addresses with the desktop's default application,
// and installers or tools by path.
//
// Database connections are sockets and files without close-on-exec: a child that inherited
// them would keep the connection, and with it our named locks and the embedded engine's
// exclusive hold on the database files, alive after we are gone. So every program is started
// here, by our own double fork, with nothing of ours open beyond standard input (the null
// device), output and error. Nothing goes through QDesktopServices or QProcess, whose detached
// start cannot be told to close descriptors.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tavik {

// Asks the desktop (xdg-open) to open a file or URL; false when it could not be started. With
// `gdyNieOtwarto`, the opener is watched without waiting: when it reports that no program
// opened the document, `gdyNieOtwarto` runs later on this thread's event loop.
bool OtworzWSystemie(const QString& plikLubAdres, std::function<void()> gdyNieOtwarto = {});

// Starts a program as UruchomOdlaczony does and watches it for at most `czekajMs` without
// waiting: when it cannot be executed or ends with an error (an exit code other than 0 or a
// signal) within that time, `gdyNieudane` runs on this thread's event loop. False when it
// could not be started at all.
bool UruchomIObserwuj(const QString& program, const QStringList& argumenty, int czekajMs,
                      std::function<void()> gdyNieudane);

// Starts a program detached (it outlives us and is never our child), without our descriptors
// and with default signal handling; false when the program could not be found or executed.
// A program without a slash is looked up in PATH.
bool UruchomOdlaczony(const QString& program, const QStringList& argumenty);

}  // namespace tavik
