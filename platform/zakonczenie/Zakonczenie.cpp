#include "platform/zakonczenie/Zakonczenie.h"

#include "platform/fb/fb.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include <sys/prctl.h>

#include <fcntl.h>
#include <unistd.h>

namespace tavik {

namespace {

// Set by the handler; read anywhere. Lock-free, so safe inside a handler.
std::atomic<int> zadanySygnal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// The handler's pipe (read by the watchdog thread) and the main thread's pipe (written by the
// watchdog thread, read by a socket notifier of the main thread's event loop).
int pipeSygnalu[2] = {-1, -1};
int pipeOkien[2] = {-1, -1};

// The object in force, between its constructor and its destructor.
std::atomic<bool> aktywne{false};

const int Sygnaly[] = {SIGTERM, SIGINT, SIGHUP};

// One byte into a pipe; async-signal-safe. A full pipe loses nothing: a byte already waits.
void wyslij(int fd, unsigned char bajt) {
    if (fd < 0) return;
    const ssize_t n = ::write(fd, &bajt, 1);
    static_cast<void>(n);
}

void obsluzSygnal(int sygnal) {
    const int zachowaneErrno = errno;
    int oczekiwany = 0;
    // The first signal counts; a second one while the program ends changes nothing.
    zadanySygnal.compare_exchange_strong(oczekiwany, sygnal);
    wyslij(pipeSygnalu[1], static_cast<unsigned char>(sygnal));
    errno = zachowaneErrno;
}

bool utworzPipe(int (&fd)[2]) {
    return ::pipe2(fd, O_CLOEXEC | O_NONBLOCK) == 0;
}

void spij(std::chrono::milliseconds czas) {
    timespec t{static_cast<time_t>(czas.count() / 1000), static_cast<long>((czas.count() % 1000) * 1000000)};
    while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

// Waits for the handler's byte, hands it to the main thread and gives the orderly way its time;
// a process still there after it ends here.
void straznik() {
    // The read end was made non-blocking together with the handler's end; this thread waits in
    // blocking reads.
    const int fd = pipeSygnalu[0];
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    unsigned char bajt = 0;
    for (;;) {
        const ssize_t n = ::read(fd, &bajt, 1);
        if (n == 1) break;
        if (n < 0 && errno == EINTR) continue;
        return;
    }
    wyslij(pipeOkien[1], bajt);
    spij(TZakonczenieProgramu::CzasNaZakonczenie);
    const int sygnal = zadanySygnal.load();
    static const char tekst[] = "Program nie zakończył się w wyznaczonym czasie; kończę go.\n";
    const ssize_t n = ::write(2, tekst, sizeof tekst - 1);
    static_cast<void>(n);
    // A byte 0 comes from an exit() on its way (przyWyjsciu): it ends as that exit would have.
    ::_exit(sygnal > 0 ? 128 + sygnal : 1);
}

// The exit of a process whose stack is not unwound (exit() called from inside the event loop):
// the client library is shut down here, on this thread, which is not inside the engine, before
// the library's own clean-up at exit meets the attachments still open (the shutdown ends them
// and rolls their transactions back, also those a worker thread uses at that moment).
void przyWyjsciu() {
    if (!aktywne.exchange(false)) return;
    // Should even this hang, the watchdog ends the process.
    wyslij(pipeSygnalu[1], 0);
    fb::shutdownClient();
    // The rest of such an exit would destroy the libraries' static objects while the program's
    // other threads (calendar readers, the live board's look, the update checker) still use
    // them, which can crash a process that was ending anyway. What had to be done is done: the
    // process ends here, as such an exit does (Qt's when the display is lost: status 1).
    std::fflush(nullptr);
    ::_exit(1);
}

}  // namespace

struct TZakonczenieProgramu::Dane {
    void (*zamknijOkna)() = nullptr;
    std::unique_ptr<QSocketNotifier> powiadomienie;
    std::unique_ptr<QTimer> ostatecznie;
};

TZakonczenieProgramu::TZakonczenieProgramu(void (*zamknijOkna)()) : d_(std::make_unique<Dane>()) {
    d_->zamknijOkna = zamknijOkna;
    // First, before any secret is read.
    if (::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0) std::perror("prctl(PR_SET_DUMPABLE)");
    if (pipeSygnalu[0] < 0 && !utworzPipe(pipeSygnalu)) std::perror("pipe");
    if (pipeOkien[0] < 0 && !utworzPipe(pipeOkien)) std::perror("pipe");
    // Before the handlers: the client library must not act on a signal on its own.
    fb::refuseClientSignalShutdown();

    static bool straznikDziala = false;
    if (!straznikDziala && pipeSygnalu[0] >= 0) {
        straznikDziala = true;
        std::thread(straznik).detach();
    }

    struct sigaction akcja {};
    akcja.sa_handler = obsluzSygnal;
    sigemptyset(&akcja.sa_mask);
    for (const int s : Sygnaly) sigaddset(&akcja.sa_mask, s);
    akcja.sa_flags = SA_RESTART;
    for (const int s : Sygnaly) sigaction(s, &akcja, nullptr);

    static bool zarejestrowano = false;
    if (!zarejestrowano) {
        zarejestrowano = std::atexit(przyWyjsciu) == 0;
    }
    aktywne = true;

    if (QCoreApplication::instance() && pipeOkien[0] >= 0) {
        d_->powiadomienie = std::make_unique<QSocketNotifier>(pipeOkien[0], QSocketNotifier::Read);
        QObject::connect(d_->powiadomienie.get(), &QSocketNotifier::activated, [this] {
            unsigned char bufor[16];
            while (::read(pipeOkien[0], bufor, sizeof bufor) > 0) {
            }
            if (!ZakonczenieZadane()) return;
            if (d_->zamknijOkna) d_->zamknijOkna();
            // Whatever event loop still runs after the windows had their chance (a window that
            // refused to close, a loop of its own) is told to end, well before the watchdog.
            if (!d_->ostatecznie) {
                d_->ostatecznie = std::make_unique<QTimer>();
                d_->ostatecznie->setSingleShot(true);
                QObject::connect(d_->ostatecznie.get(), &QTimer::timeout,
                                 [this] { QCoreApplication::exit(KodWyjscia(0)); });
                d_->ostatecznie->start(CzasNaZakonczenie / 2);
            }
        });
    }
}

TZakonczenieProgramu::~TZakonczenieProgramu() {
    d_->powiadomienie.reset();
    d_->ostatecznie.reset();
    aktywne = false;
    // The program's own attachments are closed by now.
    fb::shutdownClient();
}

int TZakonczenieProgramu::KodWyjscia(int kod) const {
    const int s = SygnalZakonczenia();
    return s > 0 ? 128 + s : kod;
}

bool ZakonczenieZadane() { return zadanySygnal.load(std::memory_order_relaxed) != 0; }

int SygnalZakonczenia() { return zadanySygnal.load(); }

QString NazwaSygnalu(int sygnal) {
    switch (sygnal) {
    case SIGTERM: return QStringLiteral("SIGTERM");
    case SIGINT: return QStringLiteral("SIGINT");
    case SIGHUP: return QStringLiteral("SIGHUP");
    default: return QStringLiteral("sygnał %1").arg(sygnal);
    }
}

QString OpisZakonczenia() {
    return QStringLiteral("Przerwano (%1)").arg(NazwaSygnalu(SygnalZakonczenia()));
}

void PrzerwijJesliZadano(const QString& miejsce) {
    if (const int s = SygnalZakonczenia()) throw TZakonczenieZadane{s, miejsce};
}

void ZadajZakonczenia(int sygnal) {
    zadanySygnal = sygnal;
    if (sygnal == 0) return;
    wyslij(pipeOkien[1], static_cast<unsigned char>(sygnal));
}

}  // namespace tavik
