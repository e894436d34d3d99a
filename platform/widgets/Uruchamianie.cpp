/*
 * Starts programs detached from this process; OtworzWSystemie only prepares the target for
 * xdg-open and leaves the launch to UruchomOdlaczony.
 */
#include "Uruchamianie.h"

#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <linux/close_range.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tavik {

bool UruchomOdlaczony(const QString& program, const QStringList& argumenty) {
    QProcess proces;
    proces.setProgram(program);
    proces.setArguments(argumenty);
    proces.setStandardInputFile(QProcess::nullDevice());
    // Runs in the child before the new program replaces it, so this process keeps its own
    // descriptors unmarked.
    proces.setChildProcessModifier([] {
        // Marks every descriptor above stderr close-on-exec, so only the program's own survive.
        syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
    });
    return proces.startDetached();
}

bool OtworzWSystemie(const QString& plikLubAdres) {
    // An existing path wins over reading the text as an address; made absolute, it doesn't depend
    // on the working directory.
    const QString cel = QFileInfo::exists(plikLubAdres)
                            ? QUrl::fromLocalFile(QFileInfo(plikLubAdres).absoluteFilePath()).toString()
                            : plikLubAdres;
    return UruchomOdlaczony(QStringLiteral("xdg-open"), {cel});
}

}  // namespace tavik
