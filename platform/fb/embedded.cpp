// The installation's engine folder and the holders of a database file.
#include "platform/fb/embedded.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace fb {

namespace {

#ifndef TAVIK_FIREBIRD_ROOT
// Default for a build that does not define its own Firebird folder.
#define TAVIK_FIREBIRD_ROOT "/usr/lib/x86_64-linux-gnu/firebird/3.0"
#endif

// Compared byte for byte with the file on disk, so a change to this text, comments included,
// rewrites the file at the next start.
const char* const kConfiguration =
    "# The embedded engine of this installation. Every program of the installation (the host with\n"
    "# its modules, the nightly jobs) starts the engine from this folder, so that its databases can\n"
    "# be open in several processes at once; they share the lock folder beside this file.\n"
    "# Made by the programs of the installation; changes are overwritten.\n"
    "ServerMode = SuperClassic\n";

// A symlink `link` to `target`, replaced atomically when it points elsewhere.
bool linkTo(const QString& target, const QString& link, QString& error) {
    // symLinkTarget() returns an absolute path, so the target has to be given as one; a relative
    // target would never match, and the link would be made anew each time.
    if (QFileInfo(link).symLinkTarget() == target) return true;
    // The process number keeps programs that start together from using the same temporary name.
    // The rename then replaces the link in one step, so others see the old link or the new one,
    // not a gap.
    const QString temporary = link + QStringLiteral(".%1.tmp").arg(::getpid());
    // A leftover from an earlier process with the same number would make symlink() fail.
    QFile::remove(temporary);
    if (::symlink(QFile::encodeName(target).constData(), QFile::encodeName(temporary).constData()) != 0 ||
        ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(link).constData()) != 0) {
        error = QStringLiteral("nie można utworzyć dowiązania %1 (%2)").arg(link, QString::fromLocal8Bit(std::strerror(errno)));
        QFile::remove(temporary);
        return false;
    }
    return true;
}

// A copy of `source` at `copy`, renewed (atomically) when the source's size or time differs.
// The engine loads its character sets only from a file inside its own folder.
bool copyOf(const QString& source, const QString& copy, QString& error) {
    const QFileInfo s(source), c(copy);
    // A link is refused even though it would compare equal: size and time are read through it,
    // from the source itself.
    if (c.exists() && !c.isSymLink() && c.size() == s.size() && c.lastModified() == s.lastModified()) return true;
    QFile in(source);
    QSaveFile out(copy);
    // The number of bytes written is compared with the source's size, so a read that ended early
    // also counts as a failure and the old copy stays.
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) || out.write(in.readAll()) != s.size() ||
        !out.commit()) {
        error = QStringLiteral("nie można skopiować %1 do %2 (%3)")
                    .arg(source, copy, in.error() != QFile::NoError ? in.errorString() : out.errorString());
        return false;
    }
    // Without the source's time the copy would carry the time of copying, and the test at the top
    // would renew it at every start. Failing to set it is not an error; it only costs another
    // copy.
    QFile done(copy);
    if (done.open(QIODevice::ReadWrite)) done.setFileTime(s.lastModified(), QFileDevice::FileModificationTime);
    return true;
}

// An equal file is left untouched. One that is missing or cannot be read counts as different and
// is written.
bool writeIfDifferent(const QString& file, const QByteArray& content, QString& error) {
    QFile f(file);
    if (f.open(QIODevice::ReadOnly) && f.readAll() == content) return true;
    f.close();
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit()) {
        error = QStringLiteral("nie można zapisać %1 (%2)").arg(file, out.errorString());
        return false;
    }
    return true;
}

// Fills the installation's engine folder. Firebird's presence is tested first, so without it no
// folder is made. The steps stop at the first failure, which has put its reason in `error`; a
// repeated call finds finished steps done and goes on from there.
bool prepare(const QString& root, QString& error) {
    const QString system = QStringLiteral(TAVIK_FIREBIRD_ROOT);
    if (!QFileInfo(system + QStringLiteral("/plugins")).isDir()) {
        error = QStringLiteral("brak Firebirda w %1").arg(system);
        return false;
    }
    for (const char* folder : {"", "/lock", "/intl"}) {
        if (!QDir().mkpath(root + QLatin1String(folder))) {
            error = QStringLiteral("nie można utworzyć folderu %1").arg(root + QLatin1String(folder));
            return false;
        }
    }
    // An entry the system folder lacks is skipped, not reported. "intl" is absent from this list
    // because it has to be a real folder that holds the copied library.
    for (const char* entry : {"UDF", "firebird.msg", "lib", "plugins", "plugins.conf", "fbtrace.conf"}) {
        const QString name = QLatin1String(entry);
        if (QFileInfo::exists(system + QLatin1Char('/') + name) &&
            !linkTo(system + QLatin1Char('/') + name, root + QLatin1Char('/') + name, error))
            return false;
    }
    return linkTo(system + QStringLiteral("/intl/fbintl.conf"), root + QStringLiteral("/intl/fbintl.conf"), error) &&
           copyOf(system + QStringLiteral("/intl/libfbintl.so"), root + QStringLiteral("/intl/libfbintl.so"), error) &&
           writeIfDifferent(root + QStringLiteral("/firebird.conf"), QByteArray(kConfiguration), error);
}

}  // namespace

// Call it before the engine is first used, since Firebird reads these variables when it starts up.
// They are set only once the folder is ready; after a failure the process keeps its former
// environment and the caller finds the reason in `error`. For the installation folder /srv/app the
// root is /srv/app/firebird and the locks go to its "lock" subfolder.
EngineSetup useInstallationEngine(const QString& installationFolder) {
    EngineSetup setup;
    setup.root = QDir(installationFolder).absoluteFilePath(QStringLiteral("firebird"));
    QString error;
    if (!prepare(setup.root, error)) {
        setup.error = QStringLiteral("Nie można przygotować silnika baz danych instalacji w %1: %2. Bazy danych "
                                     "instalacji otworzy naraz tylko jeden program.")
                          .arg(setup.root, error);
        return setup;
    }
    ::setenv("FIREBIRD", QFile::encodeName(setup.root).constData(), 1);
    ::setenv("FIREBIRD_LOCK", QFile::encodeName(setup.root + QStringLiteral("/lock")).constData(), 1);
    setup.ok = true;
    return setup;
}

// Finds the other processes that have the file open by following the links in /proc/<pid>/fd. The
// descriptors of a process that this user may not inspect cannot be listed, so an empty result
// does not prove that nobody holds the file.
std::vector<FileHolder> holdersOf(const QString& file) {
    std::vector<FileHolder> holders;
    // The kernel's links show resolved paths, so the file's own path has to be resolved too. A
    // file that does not exist gives an empty path and no holders.
    const QString wanted = QFileInfo(file).canonicalFilePath();
    if (wanted.isEmpty()) return holders;
    const QString self = QString::number(::getpid());
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        bool number = false;
        const qint64 id = pid.toLongLong(&number);
        // /proc also has folders that are not processes, such as "sys"; the calling process is
        // left out as well.
        if (!number || pid == self) continue;
        const QString fds = QStringLiteral("/proc/") + pid + QStringLiteral("/fd");
        bool holds = false;
        for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            if (QFile::symLinkTarget(fds + QLatin1Char('/') + fd) == wanted) {
                holds = true;
                // One matching descriptor is enough, so a process with the file open several times
                // is listed once.
                break;
            }
        }
        if (!holds) continue;
        FileHolder h;
        h.pid = id;
        QFile comm(QStringLiteral("/proc/") + pid + QStringLiteral("/comm"));
        // The kernel keeps at most 15 characters of the name and ends it with a newline. A process
        // that has ended meanwhile leaves the name empty.
        if (comm.open(QIODevice::ReadOnly)) h.program = QString::fromLocal8Bit(comm.readAll()).trimmed();
        struct stat st {};
        if (::stat(QFile::encodeName(QStringLiteral("/proc/") + pid).constData(), &st) == 0) {
            // The owner of the /proc folder is normally the user of the process. getpwuid()
            // returns shared storage, so the name is copied at once; a user without an account
            // entry is shown by number.
            const passwd* pw = ::getpwuid(st.st_uid);
            h.user = pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(st.st_uid);
        }
        holders.push_back(h);
    }
    return holders;
}

// Gives for example "host (PID 412, użytkownik www)", with further holders after a comma, and an
// empty string for no holders.
QString describeHolders(const std::vector<FileHolder>& holders) {
    QStringList parts;
    for (const FileHolder& h : holders)
        parts << QStringLiteral("%1 (PID %2, użytkownik %3)").arg(h.program).arg(h.pid).arg(h.user);
    return parts.join(QStringLiteral(", "));
}

}  // namespace fb
