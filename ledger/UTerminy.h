// Due dates of a client's payments: the day of payment set in the company's yearly roster row,
// placed in the month after the period (monthly) or in the first month of the next quarter
// (quarterly), then moved forward to the next working day by the company's master payroll
// calendar or, where no master calendar covers the day, by the host's holiday table.
//
// Two ways to the same result:
// - TTerminy works as the e-mail does, on the connection: it reads the roster row, reconnects
//   BazaFirmy to the company's database and asks the calendar tables for every date;
// - TKalendarzFirmy holds what those queries would find for a range of dates, read once per
//   company (and year), so that a board of many rows computes its dates without a query each.
// Both go through ObliczTermin, so the day arithmetic is one piece of code.
#pragma once

#include "platform/fb/fb.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tavik {

class TPolaczenie;

// The five payment obligations that have a due date, each with its pair of roster columns.
enum class TObowiazek { ZUS, Podatek, CIT, Prac, VAT };
inline constexpr TObowiazek WszystkieObowiazki[] = {TObowiazek::ZUS, TObowiazek::Podatek, TObowiazek::CIT,
                                                    TObowiazek::Prac, TObowiazek::VAT};

struct TOpisObowiazku {
    QLatin1String KolumnaDnia;    // roster column with the day of the month (0 or null: none)
    QLatin1String KolumnaOkresu;  // roster column with the period (1 quarterly, else monthly)
    const char* Skrot;         // short name for lists and tooltips: "ZUS", "PIT", "CIT", "PIT-4R", "VAT"
    const char* Nazwa;         // for sentences: "ZUS", "podatku dochodowego", ...
};
const TOpisObowiazku& OpisObowiazku(TObowiazek obowiazek);

// A Saturday becomes the following Monday, a Sunday the following Monday; other days stay.
QDate PominWeekend(const QDate& data);

// One due date.
struct TTermin {
    QDate Data;             // the working day the payment is due; null when no day is set
    QDate Bazowa;           // the day of payment in its month, before the move to a working day
    int Dzien = 0;          // the roster's day
    bool Skrocony = false;  // the month has no such day: its last day was taken instead
    bool Niepoprawny = false;  // the roster's day is negative: no due date
    bool BezDnia = false;      // the roster's row sets no day (0 or null): no due date
    bool operator==(const TTermin&) const = default;

    bool Pusty() const { return Data.isNull(); }
    // "yyyy-mm-dd", or empty.
    QString Tekst() const;
    // The Polish note of a mended or refused day for the obligation, empty when there is none.
    QString Uwaga(TObowiazek obowiazek) const;
};

// The day of payment of the period (month `miesiac` of `rok`) placed in its month, without the
// move to a working day. `dzien` 0 or null gives an empty result; a day the month lacks gives
// the month's last day with Skrocony set; a negative day gives an empty result marked
// Niepoprawny. `okres` 1 is quarterly, any other value (null too) monthly.
TTermin DataBazowa(const fb::Value& dzien, const fb::Value& okres, int miesiac, int rok);

// DataBazowa moved by `nastepnyRoboczy` (one of the two NastepnyDzienRoboczy below).
TTermin ObliczTermin(const fb::Value& dzien, const fb::Value& okres, int miesiac, int rok,
                     const std::function<QDate(const QDate&)>& nastepnyRoboczy);

// Raised when a due date cannot be computed because the company's database cannot be reached
// or the company is unknown. The text is Polish and meant for the user.
class TBladTerminu : public std::runtime_error {
public:
    explicit TBladTerminu(const QString& tekst) : std::runtime_error(tekst.toStdString()) {}
    QString Tekst() const { return QString::fromStdString(what()); }
};

// What the calendar queries of one company find for dates in a range: the master calendars
// (those without a parent) that overlap it, each with its days that are not days off of the
// kinds 'Ś', 'S' or 'N', and every holiday of the holiday table from the range's start on.
class TKalendarzFirmy {
public:
    TKalendarzFirmy() = default;  // no calendar and no holidays: only weekends move a date

    // Reads the calendars of the company database `bazaFirmy` for dates from `od` to `do_`.
    static TKalendarzFirmy Wczytaj(fb::Database& bazaFirmy, const QDate& od, const QDate& do_);
    // The range a year's due dates can ask about: from January 1 of `rok` until the first
    // working days of February of the next year (December's and the fourth quarter's dates).
    static QDate PoczatekRoku(int rok) { return QDate(rok, 1, 1); }
    static QDate KoniecRoku(int rok) { return QDate(rok + 1, 2, 3); }
    static TKalendarzFirmy WczytajRok(fb::Database& bazaFirmy, int rok) {
        return Wczytaj(bazaFirmy, PoczatekRoku(rok), KoniecRoku(rok));
    }

    // Whether the weekend-adjusted date falls in the range read (outside it the answer may differ
    // from the queries').
    bool Obejmuje(const QDate& data) const;
    // The same answer as TTerminy::NastepnyDzienRoboczy for any date Obejmuje accepts.
    QDate NastepnyDzienRoboczy(const QDate& data) const;
    // The due date of a roster day and period for month `miesiac` of `rok` (ObliczTermin with
    // this calendar); a calendar read by WczytajRok(rok) answers every month of that year.
    TTermin Termin(const fb::Value& dzien, const fb::Value& okres, int miesiac, int rok) const {
        return ObliczTermin(dzien, okres, miesiac, rok, [this](const QDate& d) { return NastepnyDzienRoboczy(d); });
    }

    QDate Od() const { return od_; }
    QDate Do() const { return do_; }

    // The calendar as bytes to keep (Zapisz) and back (Odczytaj: nothing for bytes that Zapisz
    // did not make or that were damaged).
    QByteArray Zapisz() const;
    static std::optional<TKalendarzFirmy> Odczytaj(const QByteArray& dane);
    bool operator==(const TKalendarzFirmy&) const = default;

private:
    struct Kalendarz {
        QDate poczatek, koniec;
        std::vector<QDate> dni;  // working days from od_ on, ascending
        bool operator==(const Kalendarz&) const = default;
    };
    std::vector<Kalendarz> kalendarze_;
    std::vector<QDate> swieta_;  // ascending
    QDate od_, do_;
};

// The due dates as the e-mail computes them: every call reads the roster and the company's
// calendar anew. Leaves BazaFirmy connected to the last company asked about.
class TTerminy {
public:
    explicit TTerminy(TPolaczenie& polaczenie) : polaczenie_(polaczenie) {}

    // The due date of the obligation for month `miesiac` of `rok` of the roster row of the
    // company and shareholder (the first row found; none gives an empty result).
    TTermin DajTermin(TObowiazek obowiazek, int idFirmy, int idUdzialowca, int miesiac, int rok);
    // The next working day on or after `data` in the company's calendar. Throws TBladTerminu when
    // the company or its database cannot be found, fb::Error for a failing query.
    QDate NastepnyDzienRoboczy(int idFirmy, const QDate& data);
    // A shareholder who owns the whole of a sole trader's business (company type 1) in that year.
    bool CzyJDG(int idFirmy, int idUdzialowca, int rok);

private:
    TPolaczenie& polaczenie_;
};

}  // namespace tavik
