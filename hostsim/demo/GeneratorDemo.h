// Writes the demo data of a plan into freshly created host databases: everything of the main
// database, and per company its payroll, documents and calendars. Each database is filled in
// its working transaction with one prepared statement per table and committed once at the end.
//
// Periods. Data covers the previous and the current calendar year up to `dzis`: a month's
// declarations, JPK files, DRA contributions and payroll exist once the month is over;
// declarations and JPK files count as sent once their sending day lies before `dzis`.
// Payroll calendars and the holiday table cover the previous, current and next year.
//
// Sending outcomes by period month (declarations): 3 accepted without the receipt fetched yet,
// 5 rejected (status 408), all others accepted with a receipt (status 200, UPO stored).
// JPK files: 4 accepted without UPO, 8 a rejected file followed by an accepted correction,
// all others accepted with UPO.
// Yearly health settlement: in the DRA of April; contribution holiday: the shareholder's
// `miesiacWakacji`.
#pragma once

#include "hostsim/demo/PlanDemo.h"

#include <QDate>
#include <QHash>
#include <QString>

namespace fb {
class Database;
}

namespace demo {

// Declaration definitions the demo creates: name and category.
struct DefinicjaDeklaracji {
    int id;
    const char* nazwa;
    int kategoria;
    const char* opis;
};
extern const DefinicjaDeklaracji kDefinicjeDeklaracji[];
extern const int kLiczbaDefinicjiDeklaracji;

// Months of the sending outcomes described above.
inline constexpr int kMiesiacBezUpo = 3;
inline constexpr int kMiesiacOdrzucona = 5;
inline constexpr int kMiesiacJpkBezUpo = 4;
inline constexpr int kMiesiacJpkKorekta = 8;
inline constexpr int kMiesiacRozliczeniaZdrowotnej = 4;
inline constexpr int kStatusPrzyjeta = 200;

class GeneratorDemo {
public:
    GeneratorDemo(const PlanDemo& plan, const QDate& dzis);

    // The database must be connected, with the main schema and no rows.
    void wypelnijBazeGlowna(fb::Database& baza);
    // The database must be connected, with the company schema and no rows.
    void wypelnijBazeFirmy(const PlanFirmy& firma, fb::Database& baza);

    int liczbaWierszy() const { return wiersze_; }

    // True when the month is over on `dzis` (its data exists).
    bool miesiacZakonczony(int rok, int miesiac) const;

private:
    class Baza;
    void uzytkownicyIFirmy(Baza& b);
    void udzialowcy(Baza& b);
    void deklaracje(Baza& b);
    void plikiJpk(Baza& b);
    void skladkiDra(Baza& b);
    void kalendarze(const PlanFirmy& f, Baza& b);
    void dokumenty(const PlanFirmy& f, Baza& b);
    void listyPlac(const PlanFirmy& f, Baza& b);

    const PlanDemo& plan_;
    QDate dzis_;
    int wiersze_ = 0;
    // Shareholder ids by company number, year and position.
    QHash<QString, int> idUdzialowcow_;
    QString kluczUdzialowca(int numer, int rok, int pozycja) const;
};

}  // namespace demo
