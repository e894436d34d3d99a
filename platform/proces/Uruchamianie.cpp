#include "platform/proces/Uruchamianie.h"

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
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

namespace {

// What the intermediate child reports: the program could not be executed (errno), or it ended
// within the watched time (its wait status).
struct TMeldunek {
    int Rodzaj;  // 1: exec failed, 2: ended
    int Wartosc;
};

// The program and its arguments, prepared before fork: after fork only system calls are made.
struct TPolecenie {
    QByteArray Plik;
    std::vector<QByteArray> Teksty;
    std::vector<char*> Argv;

    bool Przygotuj(const QString& program, const QStringList& argumenty) {
        const QString sciezka =
            program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
        if (sciezka.isEmpty()) return false;
        Plik = QFile::encodeName(sciezka);
        Teksty.reserve(static_cast<size_t>(argumenty.size()) + 1);
        Teksty.push_back(QFile::encodeName(program));
        for (const QString& a : argumenty) Teksty.push_back(a.toLocal8Bit());
        for (QByteArray& t : Teksty) Argv.push_back(t.data());
        Argv.push_back(nullptr);
        return true;
    }
};

// The intermediate child: a new session, one more fork, and out (at once, or once the program
// has ended or `czekajMs` have passed), so that the program is adopted by init and never
// becomes our zombie. The program itself gets nothing of ours; a failed exec is reported.
[[noreturn]] void posrednik(const TPolecenie& polecenie, int kanal, int czekajMs) {
    setsid();
    const pid_t wnuk = fork();
    if (wnuk < 0) {
        const TMeldunek m{1, errno};
        pisz(kanal, &m, sizeof m);
        _exit(1);
    }
    if (wnuk == 0) {
        domyslneSygnaly();
        const int nic = open("/dev/null", O_RDONLY);
        if (nic >= 0 && nic != STDIN_FILENO) {
            dup2(nic, STDIN_FILENO);
            close(nic);
        }
        zamknijPrzyUruchomieniu();
        execv(polecenie.Plik.constData(), polecenie.Argv.data());
        const TMeldunek m{1, errno};
        pisz(kanal, &m, sizeof m);
        _exit(127);
    }
    for (int minelo = 0; minelo < czekajMs; minelo += 50) {
        int status = 0;
        const pid_t r = waitpid(wnuk, &status, WNOHANG);
        if (r == wnuk) {
            const TMeldunek m{2, status};
            pisz(kanal, &m, sizeof m);
            break;
        }
        if (r < 0 && errno != EINTR) break;
        const struct timespec chwila {0, 50 * 1000 * 1000};
        nanosleep(&chwila, nullptr);
    }
    _exit(0);
}

// What the pipe brought: false when the program could not be executed or ended with an error.
bool udane(const QByteArray& meldunki) {
    for (qsizetype i = 0; i + qsizetype(sizeof(TMeldunek)) <= meldunki.size(); i += sizeof(TMeldunek)) {
        TMeldunek m{};
        memcpy(&m, meldunki.constData() + i, sizeof m);
        if (m.Rodzaj == 1) return false;
        if (m.Rodzaj == 2 && !(WIFEXITED(m.Wartosc) && WEXITSTATUS(m.Wartosc) == 0)) return false;
    }
    return true;
}

}  // namespace

bool UruchomOdlaczony(const QString& program, const QStringList& argumenty) {
    TPolecenie polecenie;
    if (!polecenie.Przygotuj(program, argumenty)) return false;

    // The grandchild reports a failed exec through this pipe; a successful exec closes it.
    int kanal[2];
    if (pipe2(kanal, O_CLOEXEC) != 0) return false;

    const pid_t dziecko = fork();
    if (dziecko < 0) {
        close(kanal[0]);
        close(kanal[1]);
        return false;
    }
    if (dziecko == 0) posrednik(polecenie, kanal[1], 0);

    close(kanal[1]);
    int status = 0;
    while (waitpid(dziecko, &status, 0) < 0 && errno == EINTR) {
    }
    QByteArray meldunki;
    char bufor[64];
    ssize_t n;
    while ((n = read(kanal[0], bufor, sizeof bufor)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        meldunki.append(bufor, n);
    }
    close(kanal[0]);
    // Nothing read: the write end closed on a successful exec.
    return meldunki.isEmpty();
}

bool UruchomIObserwuj(const QString& program, const QStringList& argumenty, int czekajMs,
                      std::function<void()> gdyNieudane) {
    TPolecenie polecenie;
    if (!polecenie.Przygotuj(program, argumenty)) return false;
    int kanal[2];
    if (pipe2(kanal, O_CLOEXEC) != 0) return false;
    const pid_t dziecko = fork();
    if (dziecko < 0) {
        close(kanal[0]);
        close(kanal[1]);
        return false;
    }
    if (dziecko == 0) posrednik(polecenie, kanal[1], std::max(0, czekajMs));
    close(kanal[1]);
    fcntl(kanal[0], F_SETFL, fcntl(kanal[0], F_GETFL) | O_NONBLOCK);

    // Read as it comes, without waiting: the pipe ends when the intermediate child ends.
    auto* straznik = new QSocketNotifier(kanal[0], QSocketNotifier::Read);
    auto meldunki = std::make_shared<QByteArray>();
    QObject::connect(straznik, &QSocketNotifier::activated, straznik,
                     [straznik, meldunki, dziecko, fd = kanal[0], gdyNieudane = std::move(gdyNieudane)] {
                         char bufor[64];
                         for (;;) {
                             const ssize_t n = read(fd, bufor, sizeof bufor);
                             if (n > 0) {
                                 meldunki->append(bufor, n);
                                 continue;
                             }
                             if (n < 0 && errno == EINTR) continue;
                             if (n < 0) return;  // nothing more yet
                             break;
                         }
                         straznik->setEnabled(false);
                         close(fd);
                         int status = 0;
                         while (waitpid(dziecko, &status, 0) < 0 && errno == EINTR) {
                         }
                         straznik->deleteLater();
                         if (!udane(*meldunki) && gdyNieudane) gdyNieudane();
                     });
    return true;
}

bool OtworzWSystemie(const QString& plikLubAdres, std::function<void()> gdyNieOtwarto) {
    const QString cel = QFileInfo::exists(plikLubAdres)
                            ? QUrl::fromLocalFile(QFileInfo(plikLubAdres).absoluteFilePath()).toString()
                            : plikLubAdres;
    // The desktop's opener ends at once when it hands the document on, with an error when no
    // program takes it; when it runs the program itself it ends only with it: ten seconds of
    // it running count as opened.
    if (!gdyNieOtwarto) return UruchomOdlaczony(QStringLiteral("xdg-open"), {cel});
    return UruchomIObserwuj(QStringLiteral("xdg-open"), {cel}, 10000, std::move(gdyNieOtwarto));
}

}  // namespace tavik
