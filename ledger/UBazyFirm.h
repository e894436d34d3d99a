// Statements and company databases of one refresh run.
//
// The readers were built around a single connection to "the" company database (BazaFirmy of
// TPolaczenie): a company reader switches it to the roster row's company, reads, and switches it
// back to the host's current company, so that the rest of the module keeps finding the current
// company there. Done literally that costs two database openings per company reader (up to eight
// per roster row) and a fresh prepare for every statement, which is nearly all of a refresh.
//
// With reuse on (the default) the same results come cheaper:
//  - BazaFirmy is never switched. The row's company, when it is not the current one, is opened
//    in an attachment of its own, at most once per roster row, and closed when the row is done
//    (before the progress step lets window events run). So whatever looks at BazaFirmy between
//    two readers, or while events run, finds the host's current company open there: the rule
//    "after every reader the current company is open again" holds at every moment instead of
//    being restored after each reader. A row of the current company itself is read through
//    BazaFirmy directly. If BazaFirmy is not open on the current company when a reader first
//    needs it, it is opened once for the run.
//  - Opening and closing an attachment is waiting on the engine, not work of this thread. The
//    refresh announces each row's company a few rows ahead; a worker thread attaches to it,
//    prepares the statements the row's company readers will use (those the roster row's flags
//    and the statistics setting call for, among them the ones built from what the database holds:
//    the lines of the kind of books the company keeps and the payroll sums over component ids,
//    which the worker looks up there first) and hands attachment and statements over when the row's first
//    company reader asks for them (the future's hand-over orders every use of them on this
//    thread after the worker's); a finished row's attachment is detached by the workers too. The
//    workers touch nothing but the attachments they are given: no message, no shared state. An
//    announced row that needs nothing from its company only costs a worker an opening. So a few
//    company attachments exist besides BazaFirmy: those of the next rows, the current row's and
//    those being closed; none is used after its rows.
//  - Consecutive rows of one company (a company and its shareholders) share its attachment and
//    statements: a row announced right after a row of the same company opens nothing, and the
//    earlier row leaves the attachment to it (or, when it never asked for it, the opening).
//  - How many workers and how many rows ahead follow the cores this process may run on and
//    whether the databases are opened through a server (RozmiarDlaRdzeni): embedded, openings
//    are mostly work for a core and only a few overlap with the refresh's own thread; through a
//    server the openers mostly wait, and more of them overlap.
//  - A company database that cannot be opened is tried once per row; every reader of that row
//    still shows its own message, as each of them would have after its own failed attempt, and
//    the failure is recorded in OstatniBlad and the start-up error log as PolaczZFirma does (on
//    this thread, when the row's first reader meets it).
//  - Statements are prepared once and kept for the run (those of a row's attachment for the row).
// Each attachment reads in its own read-committed working transaction, so every statement sees
// what the host has committed when it runs, exactly as on a freshly opened connection.
//
// With reuse off every company reader goes through PolaczZFirma twice and every statement is
// prepared anew: the original behaviour, kept for measurement.
#pragma once

#include "platform/fb/fb.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace tavik {

class TPolaczenie;

// Prepared statements by database and text.
class TZapytania {
public:
    explicit TZapytania(bool ponowneUzycie) : ponowne_(ponowneUzycie) {}
    TZapytania(const TZapytania&) = delete;
    TZapytania& operator=(const TZapytania&) = delete;

    // A statement ready to bind and run. With reuse off a new statement every time (the previous
    // one is freed). Callers use one statement at a time and close it when done.
    fb::Query& Zapytanie(fb::Database& baza, const QString& sql);
    // Forgets the statements of a database that is about to be closed (or handed to another thread).
    void Zapomnij(fb::Database& baza);
    // Takes a statement prepared elsewhere on `baza` as the one for its text (reuse only).
    void Przyjmij(fb::Database& baza, const QString& sql, std::unique_ptr<fb::Query> zapytanie);

    int LiczbaPrzygotowan() const { return przygotowania_; }

private:
    bool ponowne_;
    std::map<std::pair<const fb::Database*, QString>, std::unique_ptr<fb::Query>> zapytania_;
    std::unique_ptr<fb::Query> jednorazowe_;
    int przygotowania_ = 0;
};

// Attaches and detaches company databases on a thread of its own (see the comment at the top).
class TWatekBaz;

// The company database of a company reader (see the comment at the top).
class TBazyFirm {
public:
    TBazyFirm(TPolaczenie& polaczenie, TZapytania& zapytania, bool ponowneUzycie);
    ~TBazyFirm();
    TBazyFirm(const TBazyFirm&) = delete;
    TBazyFirm& operator=(const TBazyFirm&) = delete;

    // Statements to prepare that depend on what the company's database holds; run by the worker
    // on the fresh attachment, after the fixed ones, each on its own (one that fails leaves its
    // statements to the readers, the others are still prepared).
    using TDalszeZapytania = std::vector<std::function<QStringList(fb::Database&)>>;

    // Announces the roster row after the ones announced so far: its company readers will want
    // company `numer` (0: none of them will, or it is the current company). With reuse the
    // database is opened in the background and `zapytania` (then those `dalsze` gives) prepared
    // there once, unless the row before is of the same company. Rows are announced in their
    // order, ahead of their turn; KoniecWiersza ends the oldest one.
    void Zapowiedz(int numer, const QStringList& zapytania, TDalszeZapytania dalsze = {});

    // Worker threads that open and close the announced databases (set before the first
    // announcement), and how far ahead a refresh should announce, for a number of cores.
    struct TRozmiar {
        int Otwierajace = 1;
        int Wyprzedzenie = 2;
    };
    static TRozmiar RozmiarDlaRdzeni(int rdzenie, bool przezSerwer);
    // Whether a connection string names a database through a server.
    static bool PrzezSerwer(const QString& baza);
    // The cores this process may run on (its affinity, as taskset sets it).
    static int DostepneRdzenie();
    int Otwierajace = 1;

    // The database of company `numer` for one reader; `biezaca` is the host's current company.
    // nullptr when it cannot be opened; the current company is open afterwards.
    fb::Database* Otworz(int numer, int biezaca);
    // Called when a reader that opened a database ends, on every path.
    void Zamknij(int biezaca);
    // The roster row is done: its company's own attachment is closed.
    void KoniecWiersza();

    // Database openings so far (successful or not), for measurements and tests.
    int LiczbaOtwarc() const { return otwarcia_; }

    // What the worker gives back for an announced row.
    struct TOtwarcie {
        std::unique_ptr<fb::Database> baza;  // connected, or null
        QString blad;                        // the engine's message when it could not be opened
        // The announced statements that prepared, for the readers to use.
        std::vector<std::pair<QString, std::unique_ptr<fb::Query>>> zapytania;
    };

private:
    struct TZapowiedz {
        int numer = 0;
        std::future<TOtwarcie> wynik;  // not valid: nothing opened for this row
        bool wziety = false;
        bool poPoprzednim = false;  // takes the attachment of the row before
    };
    bool otworzWlasna(int numer);
    void zamknijWlasna();
    void bladOtwarcia(const QString& nazwa, const QString& tekst);
    TWatekBaz& watek();

    TPolaczenie& polaczenie_;
    TZapytania& zapytania_;
    bool ponowne_;
    // The row's company when it is not the host's current one.
    std::unique_ptr<fb::Database> wiersza_;
    int numerWiersza_ = 0;      // 0: nothing tried in this row
    bool udaneWiersza_ = false;
    QString bladWiersza_;       // OstatniBlad of the failed opening, given again to later readers
    // The host's current company in BazaFirmy: checked (and opened if needed) once per run.
    bool biezacaSprawdzona_ = false;
    bool biezacaOtwarta_ = false;
    int otwarcia_ = 0;
    std::deque<TZapowiedz> zapowiedzi_;
    std::unique_ptr<TWatekBaz> watek_;
};

}  // namespace tavik
