// Due dates on real host databases: the roster's day placed in the month after the period or in
// the next quarter, moved past weekends and then by the company's master payroll calendar or, with
// no master calendar covering the day, by the host's holiday table. Every case is computed both
// the e-mail's way (queries per date) and from the calendar read once for the year; the two must
// agree.
#include "tests/ledger/SrodowiskoLedgera.h"
#include "hostsim/demo/SwietaPolskie.h"
#include "ledger/UTerminy.h"

#include <gtest/gtest.h>

using namespace ledgertest;
using tavik::TKalendarzFirmy;
using tavik::TObowiazek;
using tavik::TTermin;
using tavik::TTerminy;

namespace {

constexpr int BezKalendarza = 1;  // company id and number: only the holiday table
constexpr int ZKalendarzem = 2;   // a master calendar for 2024 and a derived one

// The holiday table and, when asked, a master calendar of 2024 (with the Polish holidays, one
// company holiday on 2024-07-25 and 2024-08-15 worked) and a derived calendar that works every
// day and must be ignored.
void wypelnijKalendarz(fb::Database& b, bool zKalendarzem) {
    // Both years are needed, because a period of December 2024 falls due in January 2025. Day 1
    // after that period has to find January 1 in the table to move on to January 2.
    for (int rok : {2024, 2025})
        for (const demo::Swieto& s : demo::swietaPolskie(rok))
            wstaw(b, QStringLiteral("KP_DNI_SWIATECZNE"),
                  {{"ID", int(b.generatorValue(QStringLiteral("GEN_KP_DNI_SWIATECZNE")))}, {"DZIEN", s.dzien},
                   {"NAZWA", s.nazwa}});
    if (!zKalendarzem) return;
    // The letter for a holiday lies outside Latin-1, so it is built from its code point;
    // QLatin1Char could not hold it.
    const QChar swieto(0x015A);
    // Letter of a day's kind to its ID in KP_KALENDARZ_DZIEN. The day rows below store this ID in
    // ID_DNIA, so the two have to agree.
    const std::map<QChar, int> rodzaj = {{QLatin1Char('R'), 1}, {QLatin1Char('S'), 2}, {QLatin1Char('N'), 3}, {swieto, 4}};
    for (const auto& [r, id] : rodzaj)
        wstaw(b, QStringLiteral("KP_KALENDARZ_DZIEN"),
              {{"ID", id}, {"NAZWA", QString(r)}, {"RODZAJ", r == QLatin1Char('R') ? 0 : 1},
               {"RODZAJ_DNIA_WOLNEGO", QString(r)}});
    wstaw(b, QStringLiteral("KP_KALENDARZ"),
          {{"ID", 1}, {"NAZWA", "Podstawowy"}, {"POCZATEK", QDate(2024, 1, 1)}, {"KONIEC", QDate(2024, 12, 31)}});
    // ID_PARENT is what makes this calendar a derived one. Its range equals the master's, so a
    // lookup that took no notice of the parent would find two calendars for one day of 2024.
    wstaw(b, QStringLiteral("KP_KALENDARZ"),
          {{"ID", 2}, {"ID_PARENT", 1}, {"NAZWA", "Zmianowy"}, {"POCZATEK", QDate(2024, 1, 1)},
           {"KONIEC", QDate(2024, 12, 31)}});
    const QList<demo::Swieto> swieta = demo::swietaPolskie(2024);
    fb::Query q(b);
    q.prepare(QStringLiteral("insert into KP_KALENDARZ_DNI (ID, ID_KALENDARZA, DZIEN, ID_DNIA) values (:ID, :K, :D, :R)"));
    int id = 0;
    // The condition on the year ends the loop, so the leap day is included: 366 passes write 732
    // rows, odd IDs for the master calendar and even ones for the derived.
    for (QDate d(2024, 1, 1); d.year() == 2024; d = d.addDays(1)) {
        QChar r = demo::rodzajDnia(d, swieta);
        // The two exceptions come after rodzajDnia so that they override what it derived from the
        // Polish holidays. Both dates are Thursdays, so no weekend hides their effect.
        if (d == QDate(2024, 7, 25)) r = swieto;
        if (d == QDate(2024, 8, 15)) r = QLatin1Char('R');
        q.bind(QStringLiteral("ID"), ++id).bind(QStringLiteral("K"), 1).bind(QStringLiteral("D"), d);
        q.bind(QStringLiteral("R"), rodzaj.at(r));
        q.execute();
        // D is not bound again: the second row uses the date still bound from the first. ID_DNIA 1
        // is the row for R, which makes weekends and holidays working days in the derived
        // calendar.
        q.bind(QStringLiteral("ID"), ++id).bind(QStringLiteral("K"), 2).bind(QStringLiteral("R"), 1);
        q.execute();
    }
    b.commitRetaining();
}

// Gives each test two companies with databases of their own and one roster row each for 2024. A
// test puts a day and period into that row with ustawDzien and then asks TTerminy, which goes
// through s.polaczenie, or reads a TKalendarzFirmy straight from the company's database.
class Terminy : public testing::Test {
protected:
    void SetUp() override {
        s.dodajFirme(BezKalendarza, BezKalendarza, QStringLiteral("Bez Kalendarza Sp. z o.o."));
        s.dodajFirme(ZKalendarzem, ZKalendarzem, QStringLiteral("Z Kalendarzem S.A."));
        wypelnijKalendarz(s.firma(BezKalendarza), false);
        wypelnijKalendarz(s.firma(ZKalendarzem), true);
        // The rows belong to shareholder 0 and the year 2024, so a question about another
        // shareholder or year finds no row unless the test adds one. The IDs are kept for the
        // update in ustawDzien.
        for (int f : {BezKalendarza, ZKalendarzem}) roster_[f] = s.roster(f, 0, 2024);
    }
    // Column names cannot be bound as parameters, so they are put into the text from
    // OpisObowiazku, while the values are bound. A call overwrites the day and period set earlier
    // for the same obligation, and at() throws for a company that SetUp did not enter in the map.
    void ustawDzien(int idFirmy, TObowiazek o, const fb::Value& dzien, const fb::Value& okres) {
        const auto& opis = tavik::OpisObowiazku(o);
        fb::exec(s.glowna(),
                 QStringLiteral("update P7341_ZLD_FIRMY set %1 = :D, %2 = :P where ID = :ID")
                     .arg(QLatin1String(opis.KolumnaDnia), QLatin1String(opis.KolumnaOkresu)),
                 {{"D", dzien}, {"P", okres}, {"ID", roster_.at(idFirmy)}});
        s.glowna().commitRetaining();
    }
    Srodowisko s;
    std::map<int, int> roster_;
};

// One row of the table test. miesiac is the month of the settled period in 2024, not the month in
// which the payment is due.
struct Przypadek {
    const char* opis;
    int firma;
    TObowiazek obowiazek;
    fb::Value dzien, okres;
    int miesiac;
    QDate oczekiwany;  // null: no due date
    // True when the wanted day does not exist in the target month and its last day was taken. It
    // stays true if that last day then moves: June 30, 2024 is a Sunday, so day 31 gives July 1.
    bool skrocony = false;
};

TEST_F(Terminy, DzienRoboczyWedlugKalendarzaLubSwiat) {
    // Each date follows from placing the day and then moving it forward. Monthly, day 15 after May
    // is Saturday, June 15, so it becomes Monday, June 17. Quarterly, May belongs to the second
    // quarter, so day 25 falls on July 25. The moves repeat until a working day is met: day 1
    // after October is the holiday November 1, a Friday, then comes the weekend, and November 4 is
    // the result.
    const Przypadek przypadki[] = {
        {"monthly, December into January", BezKalendarza, TObowiazek::ZUS, 15, 0, 12, QDate(2025, 1, 15)},
        {"Saturday to Monday", BezKalendarza, TObowiazek::ZUS, 15, 0, 5, QDate(2024, 6, 17)},
        {"Sunday to Monday", BezKalendarza, TObowiazek::Podatek, 15, fb::Value(), 8, QDate(2024, 9, 16)},
        {"quarterly, next quarter's first month", BezKalendarza, TObowiazek::VAT, 25, 1, 5, QDate(2024, 7, 25)},
        {"quarterly, fourth quarter into January", BezKalendarza, TObowiazek::CIT, 20, 1, 11, QDate(2025, 1, 20)},
        {"a period other than 1 is monthly", BezKalendarza, TObowiazek::Prac, 20, 2, 2, QDate(2024, 3, 20)},
        {"holiday, then the weekend after it", BezKalendarza, TObowiazek::VAT, 1, 0, 10,
         QDate(2024, 11, 4)},
        {"two holidays in a row", BezKalendarza, TObowiazek::VAT, 25, 0, 11, QDate(2024, 12, 27)},
        {"Easter Monday from the holiday table", BezKalendarza, TObowiazek::ZUS, 1, 0, 3, QDate(2024, 4, 2)},
        {"master calendar's own day off", ZKalendarzem, TObowiazek::VAT, 25, 1, 5, QDate(2024, 7, 26)},
        {"master calendar works a listed holiday", ZKalendarzem, TObowiazek::ZUS, 15, 0, 7, QDate(2024, 8, 15)},
        {"master calendar's holiday", ZKalendarzem, TObowiazek::ZUS, 1, 0, 3, QDate(2024, 4, 2)},
        {"no master calendar covers January: holiday table", ZKalendarzem, TObowiazek::ZUS, 1, 0, 12,
         QDate(2025, 1, 2)},
        {"day 31 in April takes April 30", BezKalendarza, TObowiazek::VAT, 31, 0, 3, QDate(2024, 4, 30), true},
        {"day 31 in a leap February", ZKalendarzem, TObowiazek::ZUS, 31, 0, 1, QDate(2024, 2, 29), true},
        {"day 31 in June, which ends on a Sunday", BezKalendarza, TObowiazek::Podatek, 31, 0, 5,
         QDate(2024, 7, 1), true},
        {"day 0: no due date", BezKalendarza, TObowiazek::ZUS, 0, 0, 5, QDate()},
        {"no day: no due date", ZKalendarzem, TObowiazek::CIT, fb::Value(), 1, 5, QDate()},
    };
    // One object serves all the cases while the roster row changes under it. The ZUS day of the
    // same company goes from 15 to 1 and then to 0, so DajTermin must not answer from a day it
    // read earlier.
    TTerminy terminy(s.polaczenie);
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ustawDzien(p.firma, p.obowiazek, p.dzien, p.okres);
        const TTermin t = terminy.DajTermin(p.obowiazek, p.firma, 0, p.miesiac, 2024);
        EXPECT_EQ(t.Data, p.oczekiwany);
        EXPECT_EQ(t.Skrocony, p.skrocony);
        EXPECT_EQ(t.Tekst(), p.oczekiwany.isNull() ? QString() : p.oczekiwany.toString(QStringLiteral("yyyy-MM-dd")));
        // A remark is expected exactly for the shortened cases. Day 0 and a null day give no date
        // and no remark either, since they mean that nothing is due.
        EXPECT_EQ(t.Uwaga(p.obowiazek).isEmpty(), !p.skrocony) << t.Uwaga(p.obowiazek).toStdString();

        // The calendar read once for the year gives the same date.
        const TKalendarzFirmy k = TKalendarzFirmy::WczytajRok(s.firma(p.firma), 2024);
        // Here the day and period are passed in directly, so the roster plays no part and only the
        // placing of the day and the calendar are compared.
        const TTermin z = k.Termin(p.dzien, p.okres, p.miesiac, 2024);
        EXPECT_EQ(z.Data, p.oczekiwany);
        // Cases with no base date have nothing to look up. For the others the loaded range has to
        // reach past its own year, as a December period asks about January 2025.
        if (!z.Bazowa.isNull()) {
            EXPECT_TRUE(k.Obejmuje(z.Bazowa));
        }
    }
}

TEST_F(Terminy, UwagaOSkroconymDniu) {
    ustawDzien(BezKalendarza, TObowiazek::VAT, 31, 0);
    const TTermin t = TTerminy(s.polaczenie).DajTermin(TObowiazek::VAT, BezKalendarza, 0, 3, 2024);
    EXPECT_EQ(t.Uwaga(TObowiazek::VAT),
              QStringLiteral("Termin zapłaty VAT: miesiąc 2024-04 nie ma dnia 31, przyjęto ostatni dzień miesiąca "
                             "(2024-04-30)."));
    // A negative day is told apart from day 0: both leave the date empty, but this one sets
    // Niepoprawny and produces a remark for the user.
    ustawDzien(BezKalendarza, TObowiazek::VAT, -3, 0);
    const TTermin n = TTerminy(s.polaczenie).DajTermin(TObowiazek::VAT, BezKalendarza, 0, 3, 2024);
    EXPECT_TRUE(n.Pusty());
    EXPECT_TRUE(n.Niepoprawny);
    EXPECT_FALSE(n.Uwaga(TObowiazek::VAT).isEmpty());
}

TEST_F(Terminy, BezWierszaRosteraBrakTerminuANieznanaFirmaToBlad) {
    TTerminy terminy(s.polaczenie);
    // No roster row for the shareholder, or for the year on the next line, is an ordinary state
    // and gives an empty result. A company that cannot be looked up throws instead.
    EXPECT_TRUE(terminy.DajTermin(TObowiazek::ZUS, BezKalendarza, 77, 3, 2024).Pusty());
    EXPECT_TRUE(terminy.DajTermin(TObowiazek::ZUS, BezKalendarza, 0, 3, 2023).Pusty());
    EXPECT_THROW(terminy.NastepnyDzienRoboczy(999, QDate(2024, 4, 1)), tavik::TBladTerminu);
    // A company whose database is missing.
    s.dodajFirme(3, 3, QStringLiteral("Bez Bazy"), false);
    EXPECT_THROW(terminy.NastepnyDzienRoboczy(3, QDate(2024, 4, 1)), tavik::TBladTerminu);
}

TEST_F(Terminy, KalendarzWczytanyRazZgadzaSieZZapytaniamiDzienPoDniu) {
    TTerminy terminy(s.polaczenie);
    for (int f : {BezKalendarza, ZKalendarzem}) {
        const TKalendarzFirmy k = TKalendarzFirmy::WczytajRok(s.firma(f), 2024);
        // Easter, the summer days the calendar changes, the year's end and the range's end.
        for (const auto& [od, do_] : {std::pair{QDate(2024, 3, 27), QDate(2024, 4, 4)},
                                      std::pair{QDate(2024, 7, 24), QDate(2024, 8, 19)},
                                      std::pair{QDate(2024, 12, 22), QDate(2025, 1, 8)},
                                      std::pair{QDate(2025, 1, 28), QDate(2025, 2, 1)}})
            for (QDate d = od; d <= do_; d = d.addDays(1)) {
                // The calendar was read for 2024, yet the last range runs to February 1, 2025, so
                // the days after New Year must be covered too. ASSERT stops at the first wrong
                // day.
                ASSERT_TRUE(k.Obejmuje(d));
                // A working day is returned unchanged. For July 25, 2024 the first company gives
                // the same day and the second July 26, so the comparison runs over days on which
                // the two sources differ.
                ASSERT_EQ(k.NastepnyDzienRoboczy(d), terminy.NastepnyDzienRoboczy(f, d))
                    << f << " " << d.toString(Qt::ISODate).toStdString();
            }
    }
    // An empty calendar only skips weekends.
    EXPECT_EQ(TKalendarzFirmy().NastepnyDzienRoboczy(QDate(2024, 11, 1)), QDate(2024, 11, 1));
    // June 15, 2024 is a Saturday and June 16 a Sunday, and both move forward to Monday the 17th.
    // Friday the 14th stays.
    EXPECT_EQ(tavik::PominWeekend(QDate(2024, 6, 15)), QDate(2024, 6, 17));
    EXPECT_EQ(tavik::PominWeekend(QDate(2024, 6, 16)), QDate(2024, 6, 17));
    EXPECT_EQ(tavik::PominWeekend(QDate(2024, 6, 14)), QDate(2024, 6, 14));
}

TEST_F(Terminy, JdgTylkoJedynyWlascicielFirmyOsobyFizycznej) {
    // The first argument is the year's ID, which the shares below store in LATA_KALEND_ID. Share 3
    // points to ID 2, that is to 2023.
    s.dodajRok(1, 2024);
    s.dodajRok(2, 2023);
    fb::exec(s.glowna(), QStringLiteral("update AD_FIRMS set FIRM_TYPE = 1 where ID = :ID"), {{"ID", BezKalendarza}});
    s.glowna().commitRetaining();
    s.dodajUdzialowca(11, QStringLiteral("Nowak"), QStringLiteral("Jan"), 1);     // 100 %
    s.dodajUdzialowca(12, QStringLiteral("Lis"), QStringLiteral("Ewa"), 1);       // 50 %
    s.dodajUdzialowca(13, QStringLiteral("Wróbel"), QStringLiteral("Olga"), 2);   // 100 %, another year
    s.dodajUdzialowca(14, QStringLiteral("Kos"), QStringLiteral("Adam"), 1);      // 100 % of a company (type 0)
    struct Udzial {
        int id, udzialowiec, rokId, firma;
        double udzial;
    };
    // Shareholder 11 meets every condition, and the other three each miss one: 12 holds half, 13
    // has his share in 2023, and 14 owns a company whose type was not set to 1. Shares 1 and 2 are
    // of the same company and year, so the answer for 11 has to come from his own share.
    for (const Udzial& u : {Udzial{1, 11, 1, BezKalendarza, 100}, Udzial{2, 12, 1, BezKalendarza, 50},
                            Udzial{3, 13, 2, BezKalendarza, 100}, Udzial{4, 14, 1, ZKalendarzem, 100}})
        wstaw(s.glowna(), QStringLiteral("Q7_UDZIALY"),
              {{"ID", u.id}, {"ID_ZRODLA", u.firma}, {"ID_UDZIALOWCA", u.udzialowiec}, {"LATA_KALEND_ID", u.rokId},
               {"UDZIAL", u.udzial}});
    // All four have a roster row for 2024, so a false answer for 12, 13 or 14 cannot come from the
    // lack of one.
    s.roster(BezKalendarza, 11, 2024);
    s.roster(BezKalendarza, 12, 2024);
    s.roster(BezKalendarza, 13, 2024);
    s.roster(ZKalendarzem, 14, 2024);
    TTerminy t(s.polaczenie);
    EXPECT_TRUE(t.CzyJDG(BezKalendarza, 11, 2024));
    EXPECT_FALSE(t.CzyJDG(BezKalendarza, 12, 2024));
    EXPECT_FALSE(t.CzyJDG(BezKalendarza, 13, 2024));
    EXPECT_FALSE(t.CzyJDG(ZKalendarzem, 14, 2024));
    // Shareholder 0 stands for the company itself and has no share. On the next line the person is
    // right but his share belongs to 2024, not 2023.
    EXPECT_FALSE(t.CzyJDG(BezKalendarza, 0, 2024));
    EXPECT_FALSE(t.CzyJDG(BezKalendarza, 11, 2023));
}

}  // namespace
