// Ending a program from outside: SIGTERM (a logout, a shutdown, a service manager stopping a
// job), SIGINT (Ctrl+C) and SIGHUP (the terminal closed) end the program the orderly way, not
// where it happens to stand; so does the loss of the X display.
//
// A program adopts it with two lines: an object at the top of main, right after the application
// object and before any database is opened or thread started, and its exit status through it:
//
//     QCoreApplication app(argc, argv);               // or QApplication
//     tavik::TZakonczenieProgramu zakonczenie;
//     ...
//     return zakonczenie.KodWyjscia(kod);
//
// A batch also asks ZakonczenieZadane() between two of its rows and ends there, after the row in
// work has been finished or rolled back (everything that reports progress through TRaport does
// so in TRaport::Krok, which then throws TPrzerwanie); it names the row it stopped at on its
// last line (OpisZakonczenia gives the words) and returns KodWyjscia, 128 + the signal's number:
// 143 for SIGTERM, 130 for SIGINT, 129 for SIGHUP.
//
// What happens on a signal:
// - The handler only notes the signal and writes one byte into a pipe; nothing else is safe
//   inside a handler.
// - A program with windows (one that handed ZamknijOkna of platform/okna to the object) closes
//   them on its main thread the way a click on the close box would, the innermost modal window first, so that every window's own close path runs (a
//   window busy with a refresh stops it after the row it is on and closes right after). Prompts
//   are no longer shown then (platform/pytania answers them with "no").
// - Should the orderly way not have ended the process within CzasNaZakonczenie of the signal
//   (something refused to close, the main thread is stuck), a watchdog thread ends it with
//   _exit and the same status: never a process that stays.
// - The Firebird client library is told not to act on SIGINT and SIGTERM itself; its shutdown
//   runs once, in this object's destructor, after the program's attachments are gone.
// - An exit() that does not unwind the stack (Qt's X11 plug-in calls exit(1) when the connection
//   to the display breaks) first shuts the client library down on the exiting thread, which ends
//   every attachment still open and rolls its transactions back, so no engine lock stays behind
//   and nothing spins; the watchdog guards that too.
#pragma once

#include <QString>

#include <chrono>
#include <memory>

namespace tavik {

class TZakonczenieProgramu {
public:
    // One per process. Installs the handlers for SIGTERM, SIGINT and SIGHUP. Every program of
    // ours holds passwords (of the databases, of the mail server) in its memory: the process is
    // also made non-dumpable, so that a crash leaves no core of it and no other process of the
    // user can read its memory (a program it starts is dumpable again after its exec).
    // `zamknijOkna`: how the program closes its windows on a signal (none: it has none).
    explicit TZakonczenieProgramu(void (*zamknijOkna)() = nullptr);
    // Shuts the Firebird client library down (once per process).
    ~TZakonczenieProgramu();
    TZakonczenieProgramu(const TZakonczenieProgramu&) = delete;
    TZakonczenieProgramu& operator=(const TZakonczenieProgramu&) = delete;

    // 128 + the signal's number once a signal asked the program to end, otherwise `kod`.
    int KodWyjscia(int kod) const;

    static constexpr std::chrono::milliseconds CzasNaZakonczenie{4000};

private:
    struct Dane;
    std::unique_ptr<Dane> d_;
};

// Whether a signal asked the program to end. Any thread; cheap enough for every row.
bool ZakonczenieZadane();
// The signal that asked it (SIGTERM, SIGINT, SIGHUP), 0 when none did.
int SygnalZakonczenia();
// "SIGTERM", "SIGINT", "SIGHUP" or "sygnał N".
QString NazwaSygnalu(int sygnal);
// The beginning of a batch's last line: "Przerwano (SIGTERM)".
QString OpisZakonczenia();

// Thrown where a batch that does not report through TRaport stops between two of its steps
// (PrzerwijJesliZadano). Deliberately not a std::exception: no handler of errors on the way may
// take it for one.
struct TZakonczenieZadane {
    int sygnal = 0;
    QString miejsce;  // the step not begun, for the batch's last line
};
// Throws TZakonczenieZadane naming `miejsce` when a signal asked the program to end.
void PrzerwijJesliZadano(const QString& miejsce = QString());

// For tests: notes `sygnal` as the handler would (the flag, the pipe; windows close when the
// program has its TZakonczenieProgramu), and clears it again with 0.
void ZadajZakonczenia(int sygnal);

}  // namespace tavik
