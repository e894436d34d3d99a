// The embedded engine of one installation, shared by the processes that work on it.
//
// In its default mode the embedded engine opens a database file for one process alone: a host
// with the board open keeps every other program of the installation (a nightly job, a second
// host) out of its databases. Every program of an installation therefore starts the embedded
// engine from the installation's own engine folder, `<installation>/firebird`, whose
// configuration runs the engine in the mode that shares files between processes, with the lock
// folder `<installation>/firebird/lock` that all of them use. The folder is made on first use
// from the system's Firebird and renewed when the system's Firebird changes.
//
// A process must call useInstallationEngine before its first attachment: the client reads its
// configuration once.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace fb {

struct EngineSetup {
    bool ok = false;
    QString root;   // the engine folder of the installation
    QString error;  // why the installation's engine could not be used (Polish, for the user)
};

// Prepares `<installationFolder>/firebird` and points this process's embedded engine at it.
// On failure the process keeps the default engine (one process per database file).
EngineSetup useInstallationEngine(const QString& installationFolder);

// A process holding a file open.
struct FileHolder {
    int64_t pid = 0;
    QString program;
    QString user;
};

// Other processes that hold `file` open (those this process may look at: its user's, or all
// for the superuser).
std::vector<FileHolder> holdersOf(const QString& file);

// "brevik-host (PID 1234, użytkownik biuro), …" for a message.
QString describeHolders(const std::vector<FileHolder>& holders);

}  // namespace fb
