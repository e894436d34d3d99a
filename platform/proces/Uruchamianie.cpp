#include "platform/proces/Uruchamianie.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavik {

namespace {

// Everything above stderr closes when the program is executed. Only async-signal-safe calls:
// this runs between fork and exec in a process that had other threads.
void zamknijPrzyUruchomieniu() {
    if (syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
    struct rlimit granica {};
    const rlim_t najwyzszy =
        getrlimit(RLIMIT_NOFILE, &granica) == 0 && granica.rlim_cur != RLIM_INFINITY
            ? granica.rlim_cur
            : 65536;
    for (rlim_t fd = 3; fd < najwyzszy; ++fd) fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
}

// Ignored signals and the blocked mask survive exec; the program gets the defaults.
void domyslneSygnaly() {
    struct sigaction domyslna {};
    domyslna.sa_handler = SIG_DFL;
    sigemptyset(&domyslna.sa_mask);
    for (int s = 1; s < NSIG; ++s) sigaction(s, &domyslna, nullptr);
    sigset_t pusty;
    sigemptyset(&pusty);
    sigprocmask(SIG_SETMASK, &pusty, nullptr);
}

bool pisz(int fd, const void* dane, size_t dlugosc) {
    const auto* p = static_cast<const char*>(dane);
    while (dlugosc > 0) {
        const ssize_t n = write(fd, p, dlugosc);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        dlugosc -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool UruchomOdlaczony(const QString& program, const QStringList& argumenty) {
    // Everything the children need is prepared here: after fork only system calls are made.
    const QString sciezka = program.contains(QLatin1Char('/'))
                                ? program
                                : QStandardPaths::findExecutable(program);
    if (sciezka.isEmpty()) return false;
    const QByteArray plik = QFile::encodeName(sciezka);
    std::vector<QByteArray> teksty;
    teksty.reserve(static_cast<size_t>(argumenty.size()) + 1);
    teksty.push_back(QFile::encodeName(program));
    for (const QString& a : argumenty) teksty.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& t : teksty) argv.push_back(t.data());
    argv.push_back(nullptr);

    // The grandchild reports a failed exec through this pipe; a successful exec closes it.
    int kanal[2];
    if (pipe2(kanal, O_CLOEXEC) != 0) return false;

    const pid_t posrednik = fork();
    if (posrednik < 0) {
        close(kanal[0]);
        close(kanal[1]);
        return false;
    }
    if (posrednik == 0) {
        // The intermediate child: a new session, one more fork, and out, so that the program
        // is adopted by init and never becomes our zombie.
        setsid();
        const pid_t wnuk = fork();
        if (wnuk < 0) {
            const int blad = errno;
            pisz(kanal[1], &blad, sizeof blad);
            _exit(1);
        }
        if (wnuk > 0) _exit(0);
        domyslneSygnaly();
        const int nic = open("/dev/null", O_RDONLY);
        if (nic >= 0 && nic != STDIN_FILENO) {
            dup2(nic, STDIN_FILENO);
            close(nic);
        }
        zamknijPrzyUruchomieniu();
        execv(plik.constData(), argv.data());
        const int blad = errno;
        pisz(kanal[1], &blad, sizeof blad);
        _exit(127);
    }

    close(kanal[1]);
    int status = 0;
    while (waitpid(posrednik, &status, 0) < 0 && errno == EINTR) {
    }
    int blad = 0;
    ssize_t n;
    do {
        n = read(kanal[0], &blad, sizeof blad);
    } while (n < 0 && errno == EINTR);
    close(kanal[0]);
    // Nothing read: the write end closed on a successful exec.
    return n == 0;
}

bool OtworzWSystemie(const QString& plikLubAdres) {
    const QString cel = QFileInfo::exists(plikLubAdres)
                            ? QUrl::fromLocalFile(QFileInfo(plikLubAdres).absoluteFilePath()).toString()
                            : plikLubAdres;
    return UruchomOdlaczony(QStringLiteral("xdg-open"), {cel});
}

}  // namespace tavik
