// What the board shows of due dates: for every board row, which of its five payment obligations
// apply and are still open (by the rule of ledger/UNaleznosci.h), the due date of each (the roster's day moved to a working day by the
// company's calendar, through ObliczTermin as the e-mail does), the earliest open one, whether it
// has passed or falls within the next three working days; the filters over the rows and the
// summary of what is done.
//
// The board opens without touching a company database: the roster's days are read with one query
// of the main database, and the companies' calendars come from TWczytywanieKalendarzy, which reads
// them on a few threads of their own, each company once per year, after the board is shown. Until
// a company's calendar is read its dates follow the calendar kept from the last reading (in the
// module's settings), or are moved past weekends only when none was kept.
#pragma once

#include "ledger/UInfoFirmy.h"
#include "ledger/UNaleznosci.h"
#include "ledger/UOpiekunowieRoku.h"
#include "ledger/UTerminy.h"
#include "platform/fb/fb.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace tavik {

// The fields of the rows of a query by name (letter case ignored), each name found once.
class TPolaZbioru {
public:
    explicit TPolaZbioru(const TZbiorWierszy& zbior);
    // The fields of row `wiersz`; the set must outlive what this returns.
    TPoleTablicy Pole(int wiersz) const;
    int Kolumna(const QString& nazwa) const;  // -1: none
    // A whole number of a field, 0 for null or an unknown field.
    int Liczba(int wiersz, int kolumna) const;
    // Asks the processor to fetch the fields of TPoleWiersza of row `wiersz` ahead of their use:
    // a board's rows are large, so going through them is mostly waiting for memory.
    void Przygotuj(int wiersz) const;

private:
    const TZbiorWierszy& zbior_;
    QHash<QString, int> kolumny_;  // upper case
    TMiejscaPol miejsca_;
};

// One obligation of one board row (TNaleznosci's answers, with the due date of an open one).
struct TStanObowiazku {
    bool Dotyczy = false;     // not painted over on the board (the same rules as the colouring)
    bool DoZaplaty = false;   // something is to be paid: the payment tables list it
    bool Zaplacone = false;   // every paid flag of what is to be paid is 1
    bool PoTerminie = false;  // open and its due date has passed
    qint64 Kwota = 0;         // to be paid, in ten-thousandths
    QString NicDoZaplaty;     // applies with nothing to pay: why ("VAT do przeniesienia 120,00")
    TTermin Termin;
    bool Otwarte() const { return Dotyczy && DoZaplaty && !Zaplacone; }
    bool operator==(const TStanObowiazku&) const = default;
};

struct TStanTerminow {
    std::array<TStanObowiazku, 5> Obowiazki;  // in the order of TObowiazek
    QDate Najblizszy;        // the earliest due date of the open obligations; null: none
    bool PoTerminie = false; // it has passed (so at least one obligation is overdue)
    bool Wkrotce = false;    // not passed, and on or before the third working day after today
    bool Otwarte = false;    // at least one obligation is open (with a due date or not)
    // The company's calendar could not be read: the dates are moved past weekends only.
    bool BezKalendarza = false;
    bool operator==(const TStanTerminow&) const = default;

    const TStanObowiazku& operator[](TObowiazek o) const { return Obowiazki[size_t(o)]; }
    // What applies: the open obligations with their dates, the earliest first ("ZUS, VAT:
    // 2025-04-15 (po terminie)"), then those with nothing to pay and why ("VAT: nic do zapłaty
    // (VAT do przeniesienia 120,00)"), then those paid ("Zapłacone: ZUS, PIT"). Empty when
    // nothing applies.
    QString Podpowiedz() const;
};

class TTerminyTablicy {
public:
    // The clock: today's date. Empty: the system's.
    std::function<QDate()> Zegar;
    QDate Dzis() const { return Zegar ? Zegar() : QDate::currentDate(); }

    // Reads the days and periods of payment of every roster row of the year and the tax ids of
    // the companies and shareholders (one query).
    void WczytajRoster(fb::Database& glowna, int rok);
    // The tax ids of the row's company and shareholder, one a line.
    QString Nip(int idFirmy, int idUdzialowca) const;

    // The calendar of company number `numer` for the due dates of year `rok`; null: it could not
    // be read (the dates are moved past weekends only, and the rows say so).
    void UstawKalendarz(int numer, int rok, std::shared_ptr<const TKalendarzFirmy> kalendarz);
    bool MaKalendarz(int numer, int rok) const;
    void ZapomnijKalendarze() {
        kalendarze_.clear();
        zachowane_.clear();
        doZachowania_.clear();
        lataZachowane_.clear();
        trzeci_ = {};
    }

    // The calendars of a year are kept in the module's settings (one entry per year, every
    // company's calendar as last read), so that a board shows its dates by them at once. A kept
    // calendar is not taken as true: the host may have changed it in the company database since,
    // and only reading it tells. So each kept one is still asked for by FirmyDoKalendarza until a
    // reading is given with UstawKalendarz; rows whose dates that moves are then recomputed
    // (PrzeliczFirmy). Takes the kept calendars of `rok` of companies with no calendar yet; bytes
    // that cannot be read are left out (those calendars are read anew) with a note in the log, as
    // is a settings store that cannot be read. A year is looked at once (until
    // ZapomnijKalendarze). Returns how many were taken.
    int WczytajZachowaneKalendarze(fb::Database& glowna, int rok);
    // Keeps the calendars of `rok` held now (read, or kept and not yet read), when a reading
    // brought one that differs from what was kept. False when nothing was to be written or the
    // write failed (the log says why; the next reading tries again).
    bool ZachowajKalendarze(fb::Database& glowna, int rok);
    // The calendar of company `numer` for `rok` came from the settings and no reading has
    // confirmed it yet.
    bool Zachowany(int numer, int rok) const { return zachowane_.count({numer, rok}) > 0; }
    // Bytes of the kept calendars of one year, and back (false for bytes not made by Zachowaj).
    static QByteArray ZachowajRok(int rok, const std::map<int, std::shared_ptr<const TKalendarzFirmy>>& kalendarze);
    static bool OdczytajRok(const QByteArray& dane, int rok,
                            std::map<int, std::shared_ptr<const TKalendarzFirmy>>& kalendarze);

    // The due date of an obligation of one board row of month `miesiac` of `rok` (the roster read
    // for that year; none: empty); its fields IDFIRMY, IDUDZIALOWCA and NRFIRMY find the roster
    // row and the calendar.
    TTermin Termin(TObowiazek obowiazek, const TPoleTablicy& pole, int rok, int miesiac) const;
    // The due-date state of one board row on day `dzis` (the clock's today when not given).
    TStanTerminow Stan(const TPoleTablicy& pole, int rok, int miesiac, const QDate& dzis) const;
    TStanTerminow Stan(const TPoleTablicy& pole, int rok, int miesiac) const { return Stan(pole, rok, miesiac, Dzis()); }
    // The last working day before `data` by the calendar of the row's company for year `rok`
    // (weekends only until it is read); null when none is found within two weeks.
    QDate PoprzedniDzienRoboczy(const TPoleTablicy& pole, int rok, const QDate& data) const;
    // The states of every row of the board's query, on the clock's today.
    std::vector<TStanTerminow> Stany(const TZbiorWierszy& tablica, int rok, int miesiac) const;
    // The states of the rows whose company (NRFIRMY) is one of `numery` computed anew into
    // `stany` (the state of every row, in the query's order) on day `dzis`: the rows whose state
    // changed, in ascending order. Calendars that came in change only their companies' rows.
    std::vector<int> PrzeliczFirmy(const TZbiorWierszy& tablica, std::vector<TStanTerminow>& stany,
                                   const std::set<int>& numery, int rok, int miesiac, const QDate& dzis) const;
    // The company numbers (NRFIRMY) of the rows with an open obligation whose calendar for `rok`
    // is not there or is a kept one not read yet (`takzeWczytane`: also those whose calendar was
    // read): only their dates want one.
    std::set<int> FirmyDoKalendarza(const TZbiorWierszy& tablica, const std::vector<TStanTerminow>& stany, int rok,
                                    bool takzeWczytane = false) const;

    // The days and periods of one roster row as WczytajRoster reads them (in TObowiazek order),
    // for boards made without a database (measurements).
    void UstawDni(int rok, int idFirmy, int idUdzialowca, const std::array<fb::Value, 5>& dni,
                  const std::array<fb::Value, 5>& okresy, const QString& nip = QString());

private:
    struct TDni {
        std::array<fb::Value, 5> Dzien, Okres;
        QString Nip;
    };
    const TKalendarzFirmy* kalendarz(const TPoleTablicy& pole, int rok, bool* nieczytelny = nullptr) const;
    const TDni* dni(const TPoleTablicy& pole, int rok) const;
    int rokRostera_ = 0;
    std::map<std::pair<int, int>, TDni> roster_;  // (company, shareholder): the first row found
    std::map<std::pair<int, int>, std::shared_ptr<const TKalendarzFirmy>> kalendarze_;  // (number, year)
    std::set<std::pair<int, int>> zachowane_;  // of them kept ones, not read since
    std::set<int> doZachowania_;               // years whose reading differs from what was kept
    std::set<int> lataZachowane_;              // years whose kept calendars were looked at
    // The third working day after today by the calendar last asked about (rows come by company).
    struct TTrzeci {
        QDate dzis;
        const TKalendarzFirmy* kalendarz = nullptr;
        QDate data;
    };
    mutable TTrzeci trzeci_;
};

// Folds a text for searching as a Polish reader compares: letter case and the diacritics of the
// Polish letters (ą ć ę ł ń ó ś ź ż) ignored, so "lodz" matches "Łódź".
QString ZlozPolski(const QString& tekst);

// The filters above the board.
struct TFiltrTablicy;
struct TFiltrTablicy {
    bool TylkoMoje = false;        // rows the user is caretaker of (CZY_ADMIN 1)
    bool TylkoOtwarte = false;     // rows with an open obligation
    bool TylkoPoTerminie = false;  // rows with an overdue obligation
    QString Tekst;                 // in the full or short name, the shareholder or a tax id
    // An administrator's choice: the rows this caretaker looks after (0: all), by the
    // assignments of `Opiekunowie`. Neither is stored with the filter.
    int Opiekun = 0;
    const TOpiekunowieRoku* Opiekunowie = nullptr;

    // `nip`: the row's tax ids (TTerminyTablicy::Nip), read only when Szuka.
    bool Pasuje(const TPoleTablicy& pole, const TStanTerminow& stan, const QString& nip) const;
    bool Szuka() const { return !Tekst.trimmed().isEmpty(); }
    // As kept in the settings store: "1;0;0;" and the text.
    QString Zapisz() const;
    static TFiltrTablicy Wczytaj(const QString& zapisany);
    // The same choice of rows (where the assignments come from is not part of it).
    bool operator==(const TFiltrTablicy& f) const {
        return TylkoMoje == f.TylkoMoje && TylkoOtwarte == f.TylkoOtwarte && TylkoPoTerminie == f.TylkoPoTerminie &&
               Tekst == f.Tekst && Opiekun == f.Opiekun;
    }
};

// Paid out of what is to be paid, per obligation, among the rows shown (an obligation with
// nothing to pay is not counted).
struct TPodsumowanieTerminow {
    std::array<int, 5> Zrobione{}, Wymagane{}, PoTerminie{};
    int Wiersze = 0;

    void Dodaj(const TStanTerminow& stan);
    // One line of rich text, overdue counts in red: "ZUS 31/40 · VAT 28/35 (2 po terminie) · ...".
    QString Html() const;
    // The same as plain text.
    QString Tekst() const;
};

// The summary of the rows of the board's query that pass the filter (`stany`: every row's state).
TPodsumowanieTerminow PodsumowanieTablicy(const TZbiorWierszy& tablica, const std::vector<TStanTerminow>& stany,
                                          const TFiltrTablicy& filtr, const TTerminyTablicy& terminy);

// Reads company calendars on a few threads of their own (each company database is a file of its
// own, so the attachments run side by side): one attachment per company and year asked for,
// closed right after. `gotowe` runs on a reading thread after each calendar (the owner queues the
// pick-up to its own thread); results are taken with Odbierz.
class TWczytywanieKalendarzy {
public:
    struct TZadanie {
        int Numer = 0;
        int Rok = 0;
        QString Baza;  // connection string of the company database
    };
    struct TWynik {
        int Numer = 0;
        int Rok = 0;
        std::shared_ptr<const TKalendarzFirmy> Kalendarz;  // an empty one when it could not be read
        QString Blad;                                      // the engine's message then
    };

    // `watki` reading threads; 0: as many as DomyslneWatki.
    TWczytywanieKalendarzy(QString uzytkownik, QString haslo, std::function<void()> gotowe, int watki = 0);
    ~TWczytywanieKalendarzy();  // stops after the calendars being read and waits for the threads
    // A few more than the cores: most of a reading's time is spent waiting on the engine's files
    // or the server; never more than 8 attachments at once.
    static int DomyslneWatki();
    TWczytywanieKalendarzy(const TWczytywanieKalendarzy&) = delete;
    TWczytywanieKalendarzy& operator=(const TWczytywanieKalendarzy&) = delete;

    // Queues calendars (those already queued or read since the last Zapomnij are left out).
    void Zlec(const std::vector<TZadanie>& zadania);
    // Drops what is queued and what was read: the next Zlec reads anew.
    void Zapomnij();
    // The calendars read since the last call.
    std::vector<TWynik> Odbierz();
    // Nothing queued, nothing being read and nothing left to pick up.
    bool Bezczynne() const;
    int LiczbaOtwarc() const;

private:
    void praca();

    const QString uzytkownik_, haslo_;
    const std::function<void()> gotowe_;
    mutable std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::pair<TZadanie, int>> kolejka_;  // with the generation it was asked in
    std::vector<TWynik> wyniki_;
    std::set<std::pair<int, int>> zlecone_;  // (number, year) since the last Zapomnij
    int pokolenie_ = 0;
    int pracujace_ = 0;  // threads reading a calendar now
    bool koniec_ = false;
    int otwarcia_ = 0;
    std::vector<std::thread> watki_;
};

}  // namespace tavik
