// Due dates on real host databases: the roster's day placed in the month after the period or in
// the next quarter, moved past weekends and then by the company's master payroll calendar or, with
// no master calendar covering the day, by the host's holiday table. Every case is computed both
// the e-mail's way (queries per date) and from the calendar read once for the year; the two must
// agree.
#include "tests/ledger/SrodowiskoLedgera.h"
#include "hostsim/demo/SwietaPolskie.h"
#include "ledger/UTerminy.h"
#include "ledger/UTerminyTablicy.h"
#include "db/Uparametry.h"

#include <QElapsedTimer>
#include <QThread>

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
    TTerminy terminy(s.polaczenie);
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ustawDzien(p.firma, p.obowiazek, p.dzien, p.okres);
        const TTermin t = terminy.DajTermin(p.obowiazek, p.firma, 0, p.miesiac, 2024);
        EXPECT_EQ(t.Data, p.oczekiwany);
        EXPECT_EQ(t.Skrocony, p.skrocony);
        EXPECT_EQ(t.Tekst(), p.oczekiwany.isNull() ? QString() : p.oczekiwany.toString(QStringLiteral("yyyy-MM-dd")));
        // A mended day and a day left unset are both noted.
        EXPECT_EQ(t.Uwaga(p.obowiazek).isEmpty(), !p.skrocony && !p.oczekiwany.isNull())
            << t.Uwaga(p.obowiazek).toStdString();

        // The calendar read once for the year gives the same date.
        const TKalendarzFirmy k = TKalendarzFirmy::WczytajRok(s.firma(p.firma), 2024);
        const TTermin z = k.Termin(p.dzien, p.okres, p.miesiac, 2024);
        EXPECT_EQ(z.Data, p.oczekiwany);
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


// --- the board's due dates ------------------------------------------------------------------------

using tavik::TFiltrTablicy;
using tavik::TPodsumowanieTerminow;
using tavik::TStanTerminow;
using tavik::TTerminyTablicy;
using tavik::TWczytywanieKalendarzy;

// The board fields of one row, by name; every field not given is null.
struct WierszTablicy {
    std::map<QString, fb::Value> pola;
    tavik::TPoleTablicy pole() const {
        return [this](const QString& n) {
            const auto it = pola.find(n.toUpper());
            return it == pola.end() ? fb::Value() : it->second;
        };
    }
};

// A row of company `firma` (its number is its id) on which every obligation applies, something
// is to be paid for each and nothing is paid, changed by `zmiany`.
WierszTablicy wierszFirmy(int firma, std::initializer_list<std::pair<const char*, fb::Value>> zmiany = {}) {
    WierszTablicy w;
    w.pola = {{"IDFIRMY", firma},       {"IDUDZIALOWCA", 0},      {"NRFIRMY", firma},      {"ZUS_CZY_PLACI", 1},
              {"PODATEK_PIT5W", 1},     {"PODATEK_CITW", 1},      {"PODATEK_PIT4RW", 1},   {"VAT_7W", 1},
              {"ZUS_SUMA", 1200.5},     {"PODATEK_PIT5", 310},    {"PODATEK_CIT", 420},    {"PODATEK_PIT4R", 95},
              {"VAT_7", 1530},          {"CZY_ADMIN", 1}};
    for (const auto& [k, v] : zmiany) w.pola[QString::fromLatin1(k).toUpper()] = v;
    return w;
}

// Reads the calendars through the background reader, as the board does, and waits for them.
void wczytajKalendarze(TTerminyTablicy& t, Srodowisko& s, const std::vector<int>& firmy, int rok,
                       int* otwarcia = nullptr) {
    TWczytywanieKalendarzy w(s.polaczenie.Baza.Uzytkownik, s.polaczenie.Baza.Haslo, nullptr);
    std::vector<TWczytywanieKalendarzy::TZadanie> z;
    for (int f : firmy) z.push_back({f, rok, s.sciezkaFirmy(f)});
    w.Zlec(z);
    w.Zlec(z);  // asked twice, read once
    QElapsedTimer czas;
    czas.start();
    while (!w.Bezczynne() || czas.elapsed() < 1) {
        for (auto& wynik : w.Odbierz()) {
            EXPECT_TRUE(wynik.Blad.isEmpty()) << wynik.Blad.toStdString();
            t.UstawKalendarz(wynik.Numer, wynik.Rok, wynik.Kalendarz);
        }
        ASSERT_LT(czas.elapsed(), 30000);
        QThread::msleep(2);
    }
    if (otwarcia) *otwarcia = w.LiczbaOtwarc();
}

TEST_F(Terminy, TerminyTablicyTeSameCoWMailu) {
    struct Dzien {
        const char* opis;
        int firma;
        TObowiazek obowiazek;
        int dzien;
        int okres;
        int miesiac;
    };
    const Dzien dni[] = {
        {"monthly ZUS, December into January", BezKalendarza, TObowiazek::ZUS, 15, 0, 12},
        {"Saturday to Monday", BezKalendarza, TObowiazek::Podatek, 15, 0, 5},
        {"quarterly VAT", BezKalendarza, TObowiazek::VAT, 25, 1, 5},
        {"quarterly CIT, fourth quarter", BezKalendarza, TObowiazek::CIT, 20, 1, 11},
        {"holiday table, no master calendar", BezKalendarza, TObowiazek::VAT, 1, 0, 10},
        {"two holidays in a row", BezKalendarza, TObowiazek::Prac, 25, 0, 11},
        {"master calendar's own day off", ZKalendarzem, TObowiazek::VAT, 25, 1, 5},
        {"master calendar works a listed holiday", ZKalendarzem, TObowiazek::ZUS, 15, 0, 7},
        {"master calendar's holiday", ZKalendarzem, TObowiazek::Podatek, 1, 0, 3},
        {"beyond the master calendar: holiday table", ZKalendarzem, TObowiazek::CIT, 1, 0, 12},
    };
    TTerminy mail(s.polaczenie);
    TTerminyTablicy t;
    wczytajKalendarze(t, s, {BezKalendarza, ZKalendarzem}, 2024);
    for (const Dzien& d : dni) {
        SCOPED_TRACE(d.opis);
        ustawDzien(d.firma, d.obowiazek, d.dzien, d.okres);
        t.WczytajRoster(s.glowna(), 2024);
        const WierszTablicy w = wierszFirmy(d.firma);
        const TStanTerminow stan = t.Stan(w.pole(), 2024, d.miesiac);
        const TTermin oczekiwany = mail.DajTermin(d.obowiazek, d.firma, 0, d.miesiac, 2024);
        ASSERT_FALSE(oczekiwany.Pusty());
        EXPECT_EQ(stan[d.obowiazek].Termin.Data, oczekiwany.Data);
        ustawDzien(d.firma, d.obowiazek, 0, 0);
    }
    // Before the calendar is read only weekends move a date: Easter Monday stays.
    ustawDzien(BezKalendarza, TObowiazek::ZUS, 1, 0);
    TTerminyTablicy bez;
    bez.WczytajRoster(s.glowna(), 2024);
    EXPECT_EQ(bez.Stan(wierszFirmy(BezKalendarza).pole(), 2024, 3)[TObowiazek::ZUS].Termin.Data, QDate(2024, 4, 1));
    t.WczytajRoster(s.glowna(), 2024);
    EXPECT_EQ(t.Stan(wierszFirmy(BezKalendarza).pole(), 2024, 3)[TObowiazek::ZUS].Termin.Data, QDate(2024, 4, 2));
}

TEST_F(Terminy, KalendarzeCzytaneRazNaFirmeIRokWTle) {
    int otwarcia = 0;
    TTerminyTablicy t;
    wczytajKalendarze(t, s, {BezKalendarza, ZKalendarzem, BezKalendarza}, 2024, &otwarcia);
    EXPECT_EQ(otwarcia, 2);
    EXPECT_TRUE(t.MaKalendarz(BezKalendarza, 2024));
    EXPECT_FALSE(t.MaKalendarz(BezKalendarza, 2025));
    // Asked again after Zapomnij: read again; a company without a database gives an empty
    // calendar with the engine's message, and the rest still comes.
    TWczytywanieKalendarzy w(s.polaczenie.Baza.Uzytkownik, s.polaczenie.Baza.Haslo, nullptr);
    w.Zlec({{ZKalendarzem, 2024, s.sciezkaFirmy(ZKalendarzem)}});
    while (!w.Bezczynne()) {
        if (!w.Odbierz().empty()) break;
        QThread::msleep(2);
    }
    w.Zapomnij();
    w.Zlec({{ZKalendarzem, 2024, s.sciezkaFirmy(ZKalendarzem)}, {9, 2024, s.sciezkaFirmy(9)}});
    std::vector<TWczytywanieKalendarzy::TWynik> wyniki;
    QElapsedTimer czas;
    czas.start();
    while (wyniki.size() < 2 && czas.elapsed() < 30000) {
        for (auto& r : w.Odbierz()) wyniki.push_back(std::move(r));
        QThread::msleep(2);
    }
    ASSERT_EQ(wyniki.size(), 2u);
    EXPECT_EQ(w.LiczbaOtwarc(), 3);
    for (const auto& r : wyniki) {
        ASSERT_TRUE(r.Kalendarz);
        EXPECT_EQ(r.Blad.isEmpty(), r.Numer == ZKalendarzem);
    }
    // A calendar that could not be read: weekends only, and the tooltip says so.
    ustawDzien(BezKalendarza, TObowiazek::ZUS, 1, 0);
    t.WczytajRoster(s.glowna(), 2024);
    t.UstawKalendarz(BezKalendarza, 2024, nullptr);
    const TStanTerminow stan = t.Stan(wierszFirmy(BezKalendarza).pole(), 2024, 3);
    EXPECT_TRUE(stan.BezKalendarza);
    EXPECT_EQ(stan[TObowiazek::ZUS].Termin.Data, QDate(2024, 4, 1));
    EXPECT_TRUE(stan.Podpowiedz().endsWith(QStringLiteral("terminy przesunięte tylko o weekendy."))) << stan.Podpowiedz().toStdString();
}

// The rows of a board's query made of board rows (every field any of them names).
tavik::TZbiorWierszy zbior(const std::vector<WierszTablicy>& wiersze) {
    tavik::TZbiorWierszy z;
    for (const WierszTablicy& w : wiersze)
        for (const auto& [k, v] : w.pola)
            if (!z.Kolumny.contains(k)) z.Kolumny << k;
    for (const WierszTablicy& w : wiersze) {
        QList<fb::Value> r;
        for (const QString& k : z.Kolumny) r << (w.pola.count(k) ? w.pola.at(k) : fb::Value());
        z.Wiersze << r;
    }
    return z;
}

TEST_F(Terminy, KalendarzTylkoDlaOtwartychIPrzeliczoneTylkoWierszeJegoFirmy) {
    // ZUS on the 1st: March's is due on Easter Monday 2024-04-01, a holiday of both companies.
    ustawDzien(BezKalendarza, TObowiazek::ZUS, 1, 0);
    ustawDzien(ZKalendarzem, TObowiazek::ZUS, 1, 0);
    const auto zaplacony = {std::pair<const char*, fb::Value>{"ZUS_SUMA_ZAP", 1}, {"PODATEK_PIT5_ZAP", 1},
                            {"PODATEK_PIT4R_ZAP", 1}, {"PODATEK_CIT_ZAP", 1}, {"VAT_7_ZAP", 1}};
    // Row 0 open; row 1 the other company, everything paid; row 2 the first one's company again.
    const tavik::TZbiorWierszy tablica =
        zbior({wierszFirmy(BezKalendarza, {{"ID", 1}}), wierszFirmy(ZKalendarzem, zaplacony), wierszFirmy(BezKalendarza, {{"ID", 3}})});
    TTerminyTablicy t;
    t.WczytajRoster(s.glowna(), 2024);
    const QDate dzis(2024, 3, 28);
    t.Zegar = [dzis] { return dzis; };
    std::vector<TStanTerminow> stany = t.Stany(tablica, 2024, 3);
    // Only the company with an open row waits for its calendar; asked again after a refresh.
    EXPECT_EQ(t.FirmyDoKalendarza(tablica, stany, 2024), (std::set<int>{BezKalendarza}));
    wczytajKalendarze(t, s, {BezKalendarza}, 2024);
    EXPECT_TRUE(t.FirmyDoKalendarza(tablica, stany, 2024).empty());
    EXPECT_EQ(t.FirmyDoKalendarza(tablica, stany, 2024, true), (std::set<int>{BezKalendarza}));
    // The calendar moves the two open rows' date; the paid row of the other company is not
    // looked at, and a second pass finds nothing to change.
    EXPECT_EQ(stany[0][TObowiazek::ZUS].Termin.Data, QDate(2024, 4, 1));
    const std::vector<int> zmienione = t.PrzeliczFirmy(tablica, stany, {BezKalendarza}, 2024, 3, dzis);
    EXPECT_EQ(zmienione, (std::vector<int>{0, 2}));
    EXPECT_EQ(stany[0][TObowiazek::ZUS].Termin.Data, QDate(2024, 4, 2));
    EXPECT_TRUE(stany == t.Stany(tablica, 2024, 3));
    EXPECT_TRUE(t.PrzeliczFirmy(tablica, stany, {BezKalendarza, ZKalendarzem}, 2024, 3, dzis).empty());
    // The summary counts the rows the filter lets through.
    tavik::TFiltrTablicy filtr;
    EXPECT_EQ(tavik::PodsumowanieTablicy(tablica, stany, filtr, t).Wiersze, 3);
    filtr.TylkoOtwarte = true;
    const tavik::TPodsumowanieTerminow p = tavik::PodsumowanieTablicy(tablica, stany, filtr, t);
    EXPECT_EQ(p.Wiersze, 2);
    EXPECT_EQ(p.Wymagane[size_t(TObowiazek::ZUS)], 2);
    EXPECT_EQ(p.Zrobione[size_t(TObowiazek::ZUS)], 0);
}

TEST_F(Terminy, ZachowaneKalendarzePokazaneOdRazuISprawdzoneOdczytem) {
    // ZUS on the 1st: March's is due on Easter Monday 2024-04-01, moved to the 2nd by both.
    ustawDzien(BezKalendarza, TObowiazek::ZUS, 1, 0);
    ustawDzien(ZKalendarzem, TObowiazek::ZUS, 1, 0);
    const tavik::TZbiorWierszy tablica =
        zbior({wierszFirmy(BezKalendarza, {{"ID", 1}}), wierszFirmy(ZKalendarzem, {{"ID", 2}})});
    const QDate dzis(2024, 3, 28);
    auto tablicaZachowanych = [&](TTerminyTablicy& t) {
        t.Zegar = [dzis] { return dzis; };
        t.WczytajRoster(s.glowna(), 2024);
        return t.WczytajZachowaneKalendarze(s.glowna(), 2024);
    };
    // The first start: nothing kept; what was read is kept once.
    TTerminyTablicy pierwsza;
    EXPECT_EQ(tablicaZachowanych(pierwsza), 0);
    wczytajKalendarze(pierwsza, s, {BezKalendarza, ZKalendarzem}, 2024);
    EXPECT_TRUE(pierwsza.ZachowajKalendarze(s.glowna(), 2024));
    EXPECT_FALSE(pierwsza.ZachowajKalendarze(s.glowna(), 2024));
    const std::vector<TStanTerminow> przedZmiana = pierwsza.Stany(tablica, 2024, 3);
    EXPECT_EQ(przedZmiana[1][TObowiazek::ZUS].Termin.Data, QDate(2024, 4, 2));

    // The host makes April 2nd a holiday in the second company's master calendar.
    s.firma(ZKalendarzem)
        .execute(
            QStringLiteral("update KP_KALENDARZ_DNI set ID_DNIA = 4 where ID_KALENDARZA = 1 and DZIEN = '2024-04-02'"));
    s.firma(ZKalendarzem).commitRetaining();

    // The next start shows the kept dates at once, still asks for both calendars, and the reading
    // corrects the changed company's row alone.
    TTerminyTablicy nastepna;
    EXPECT_EQ(tablicaZachowanych(nastepna), 2);
    std::vector<TStanTerminow> stany = nastepna.Stany(tablica, 2024, 3);
    EXPECT_TRUE(stany == przedZmiana);
    EXPECT_TRUE(nastepna.Zachowany(ZKalendarzem, 2024));
    EXPECT_EQ(nastepna.FirmyDoKalendarza(tablica, stany, 2024), (std::set<int>{BezKalendarza, ZKalendarzem}));
    wczytajKalendarze(nastepna, s, {BezKalendarza, ZKalendarzem}, 2024);
    EXPECT_FALSE(nastepna.Zachowany(ZKalendarzem, 2024));
    EXPECT_TRUE(nastepna.FirmyDoKalendarza(tablica, stany, 2024).empty());
    EXPECT_EQ(nastepna.PrzeliczFirmy(tablica, stany, {BezKalendarza, ZKalendarzem}, 2024, 3, dzis),
              (std::vector<int>{1}));
    EXPECT_EQ(stany[1][TObowiazek::ZUS].Termin.Data, QDate(2024, 4, 3));
    // What changed is kept; the start after that shows it at once.
    EXPECT_TRUE(nastepna.ZachowajKalendarze(s.glowna(), 2024));
    TTerminyTablicy trzecia;
    EXPECT_EQ(tablicaZachowanych(trzecia), 2);
    EXPECT_TRUE(trzecia.Stany(tablica, 2024, 3) == stany);
    // A calendar read before the kept ones are looked at is not replaced by them.
    TTerminyTablicy wczytana;
    wczytana.WczytajRoster(s.glowna(), 2024);
    wczytajKalendarze(wczytana, s, {ZKalendarzem}, 2024);
    EXPECT_EQ(wczytana.WczytajZachowaneKalendarze(s.glowna(), 2024), 1);
    EXPECT_FALSE(wczytana.Zachowany(ZKalendarzem, 2024));
    EXPECT_TRUE(wczytana.Zachowany(BezKalendarza, 2024));
}

TEST_F(Terminy, ZachowaneKalendarzeNieczytelneSaPomijane) {
    std::map<int, std::shared_ptr<const TKalendarzFirmy>> kalendarze;
    for (int f : {BezKalendarza, ZKalendarzem})
        kalendarze[f] = std::make_shared<const TKalendarzFirmy>(TKalendarzFirmy::WczytajRok(s.firma(f), 2024));
    const QByteArray dobre = TTerminyTablicy::ZachowajRok(2024, kalendarze);
    std::map<int, std::shared_ptr<const TKalendarzFirmy>> odczytane;
    ASSERT_TRUE(TTerminyTablicy::OdczytajRok(dobre, 2024, odczytane));
    ASSERT_EQ(odczytane.size(), 2u);
    for (int f : {BezKalendarza, ZKalendarzem}) EXPECT_TRUE(*odczytane[f] == *kalendarze[f]);

    const QByteArray rozpakowane = qUncompress(dobre);
    QByteArray zmieniony = rozpakowane;
    zmieniony[rozpakowane.size() / 2] = char(~zmieniony[rozpakowane.size() / 2]);
    QByteArray duzo = rozpakowane;
    duzo[8] = duzo[9] = duzo[10] = duzo[11] = char(0x7f);  // the number of companies
    const struct {
        const char* opis;
        QByteArray dane;
    } zle[] = {
        {"not packed at all", QByteArrayLiteral("kalendarz")},
        {"a packed size far too large", QByteArray("\xff\xff\xff\xff", 4) + dobre.mid(4)},
        {"cut short", dobre.left(dobre.size() - 5)},
        {"cut short inside", qCompress(rozpakowane.left(rozpakowane.size() - 3))},
        {"a byte changed", qCompress(zmieniony)},
        {"more companies claimed than there are bytes", qCompress(duzo)},
        {"bytes after the end", qCompress(rozpakowane + "x")},
        {"another year's", TTerminyTablicy::ZachowajRok(2025, kalendarze)},
    };
    for (const auto& z : zle) {
        SCOPED_TRACE(z.opis);
        // A byte changed inside a date may still read as a date: then it must at least not
        // claim to be what was kept.
        const bool czytelne = TTerminyTablicy::OdczytajRok(z.dane, 2024, odczytane);
        if (czytelne) {
            EXPECT_STREQ(z.opis, "a byte changed");
            bool takieSame = odczytane.size() == kalendarze.size();
            for (const auto& [f, k] : odczytane) takieSame = takieSame && kalendarze.count(f) && *k == *kalendarze[f];
            EXPECT_FALSE(takieSame);
        } else {
            EXPECT_TRUE(odczytane.empty());
        }
    }
    // Damaged bytes in the settings: nothing taken, both calendars are read.
    tavik::TParametry(s.glowna())
        .ZapiszStrumien(tavik::TParametry::FirmaModulu, QStringLiteral("KALENDARZE_FIRM2024"),
                        dobre.left(dobre.size() / 2));
    TTerminyTablicy t;
    EXPECT_EQ(t.WczytajZachowaneKalendarze(s.glowna(), 2024), 0);
    EXPECT_FALSE(t.MaKalendarz(ZKalendarzem, 2024));
}

TEST_F(Terminy, OtwarteZaplaconeINieDotyczace) {
    // ZUS on the 15th, income tax and payroll tax on the 20th, CIT on the 25th, VAT on the 25th;
    // April 2024 dates for March.
    ustawDzien(BezKalendarza, TObowiazek::ZUS, 15, 0);
    ustawDzien(BezKalendarza, TObowiazek::Podatek, 20, 0);
    ustawDzien(BezKalendarza, TObowiazek::Prac, 20, 0);
    ustawDzien(BezKalendarza, TObowiazek::CIT, 25, 0);
    ustawDzien(BezKalendarza, TObowiazek::VAT, 25, 0);
    TTerminyTablicy t;
    t.Zegar = [] { return QDate(2024, 4, 1); };
    t.WczytajRoster(s.glowna(), 2024);
    struct Przypadek {
        const char* opis;
        std::initializer_list<std::pair<const char*, fb::Value>> zmiany;
        QDate najblizszy;
        bool otwarte;
        QString skroty;  // what the tooltip's first line starts with
    };
    const Przypadek przypadki[] = {
        {"nothing paid: ZUS first", {}, QDate(2024, 4, 15), true, "ZUS: 2024-04-15"},
        {"ZUS paid: income and payroll tax", {{"ZUS_SUMA_ZAP", 1}}, QDate(2024, 4, 22), true, "PIT, PIT-4R: 2024-04-22"},
        {"ZUS does not apply (ZUS_CZY_PLACI 0)", {{"ZUS_CZY_PLACI", 0}}, QDate(2024, 4, 22), true, "PIT, PIT-4R"},
        {"ZUS_CZY_PLACI null still pays", {{"ZUS_CZY_PLACI", fb::Value()}}, QDate(2024, 4, 15), true, "ZUS"},
        {"every obligation paid: no date",
         {{"ZUS_SUMA_ZAP", 1}, {"PODATEK_PIT5_ZAP", 1}, {"PODATEK_PIT4R_ZAP", 1}, {"PODATEK_CIT_ZAP", 1}, {"VAT_7_ZAP", 1}},
         QDate(), false, "Zapłacone: ZUS, PIT, CIT, PIT-4R, VAT"},
        {"nothing applies: no date",
         {{"ZUS_CZY_PLACI", 0}, {"PODATEK_PIT5W", 0}, {"PODATEK_CITW", fb::Value()}, {"PODATEK_PIT4RW", 2}, {"VAT_7W", 0}},
         QDate(), false, ""},
        {"PIT-5 paid but PIT-5L due: income tax open",
         {{"ZUS_SUMA_ZAP", 1}, {"PODATEK_PIT4RW", 0}, {"PODATEK_PIT5_ZAP", 1}, {"PODATEK_PIT5LW", 1}, {"PODATEK_PIT5L", 80}},
         QDate(2024, 4, 22), true, "PIT: 2024-04-22"},
        {"a paid flag of a tax that is not filed does not count",
         {{"ZUS_CZY_PLACI", 0}, {"PODATEK_PIT4RW", 0}, {"PODATEK_PIT5_ZAP", 1}, {"PODATEK_PIT28_ZAP", 0}},
         QDate(2024, 4, 25), true, "CIT, VAT: 2024-04-25"},
        {"VAT-7 not filed: its paid flag is greyed, VAT does not apply",
         {{"ZUS_CZY_PLACI", 0}, {"PODATEK_PIT5W", 0}, {"PODATEK_PIT4RW", 0}, {"PODATEK_CITW", 0}, {"VAT_7W", 0},
          {"VAT_UE_W", 1}},
         QDate(), false, ""},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const WierszTablicy w = wierszFirmy(BezKalendarza, p.zmiany);
        const TStanTerminow stan = t.Stan(w.pole(), 2024, 3);
        EXPECT_EQ(stan.Najblizszy, p.najblizszy);
        EXPECT_EQ(stan.Otwarte, p.otwarte);
        if (p.skroty.isEmpty()) {
            EXPECT_TRUE(stan.Podpowiedz().isEmpty()) << stan.Podpowiedz().toStdString();
        } else {
            EXPECT_TRUE(stan.Podpowiedz().startsWith(p.skroty)) << stan.Podpowiedz().toStdString();
        }
    }
    // An open obligation without a day in the roster is open, with no date.
    ustawDzien(BezKalendarza, TObowiazek::ZUS, 0, 0);
    t.WczytajRoster(s.glowna(), 2024);
    const TStanTerminow bezDnia =
        t.Stan(wierszFirmy(BezKalendarza, {{"PODATEK_PIT5W", 0}, {"PODATEK_PIT4RW", 0}, {"PODATEK_CITW", 0}, {"VAT_7W", 0}}).pole(),
               2024, 3);
    EXPECT_TRUE(bezDnia.Otwarte);
    EXPECT_TRUE(bezDnia.Najblizszy.isNull());
    EXPECT_EQ(bezDnia.Podpowiedz(), QStringLiteral("ZUS: bez terminu w parametrach firmy"));
}

// Rows whose every amount above 0 is paid, in each month of 2026: whatever else they hold, none is
// open or overdue, the summary counts nothing undone and the filters let none through; the same
// rows unpaid are open and overdue exactly where something is to be paid.
TEST_F(Terminy, ZaplaconeCoNalezneNicOtwartegoWZadnymMiesiacu) {
    constexpr int Miesiecznie = 0, Kwartalnie = 1;  // shareholder ids of the two roster rows
    for (int udzialowiec : {Miesiecznie, Kwartalnie})
        s.roster(BezKalendarza, udzialowiec, 2026,
                 {{"TERMIN_ZUS", 15}, {"ZUS_OKRES", 0}, {"TERMIN_PODATEK", 20}, {"PODATEK_OKRES", 0},
                  {"TERMIN_CIT", 20}, {"CIT_OKRES", 0}, {"TERMIN_PRAC", 20}, {"PRAC_OKRES", 0},
                  {"TERMIN_VAT", 25}, {"VAT_OKRES", udzialowiec == Kwartalnie ? 1 : 0}});
    using Pola = std::initializer_list<std::pair<const char*, fb::Value>>;
    const auto ustaw = [](WierszTablicy& w, Pola pola) {
        for (const auto& [k, v] : pola) w.pola[QString::fromLatin1(k)] = v;
    };
    struct Przypadek {
        const char* opis;
        int udzialowiec;
        std::function<void(WierszTablicy&, int miesiac)> zmien;
        QString nicDoZaplaty;  // the tooltip's line of what applies with nothing to pay (January)
    };
    const Przypadek przypadki[] = {
        {"quarterly VAT: the quarter's VAT-7K on its last month", Kwartalnie,
         [&](WierszTablicy& w, int m) {
             ustaw(w, {{"VAT_7W", 1}, {"VAT_OKRES", 1}, {"VAT_7", m % 3 == 0 ? 2750 : 0}, {"VAT_7_ZAP", m % 3 == 0 ? 1 : 0}});
         },
         "VAT: nic do zapłaty (rozliczenie kwartalne, płatne za ostatni miesiąc kwartału)"},
        {"VAT carried forward", Miesiecznie,
         [&](WierszTablicy& w, int) { ustaw(w, {{"VAT_7W", 1}, {"VAT_7", 0}, {"VAT_7_PRZEN", 812.4}}); },
         "VAT: nic do zapłaty (VAT do przeniesienia 812,40)"},
        {"VAT refunded", Miesiecznie,
         [&](WierszTablicy& w, int) { ustaw(w, {{"VAT_7W", 1}, {"VAT_7", fb::Value()}, {"VAT_7_ZWROT", 95}}); },
         "VAT: nic do zapłaty (VAT do zwrotu 95,00)"},
        {"PIT-4R flagged with 0 to pay", Miesiecznie,
         [&](WierszTablicy& w, int) { ustaw(w, {{"PODATEK_PIT4RW", 1}, {"PODATEK_PIT4R", 0}}); },
         "PIT-4R: nic do zapłaty (PIT-4R 0,00)"},
        {"PIT-8R of 0 beside PIT-4R paid", Miesiecznie,
         [&](WierszTablicy& w, int) {
             ustaw(w, {{"PODATEK_PIT4RW", 1}, {"PODATEK_PIT4R", 330}, {"PODATEK_PIT4R_ZAP", 1}, {"PODATEK_PIT8RW", 1},
                       {"PODATEK_PIT8R", 0}});
         },
         ""},
        {"negative ZUS sum", Miesiecznie,
         [&](WierszTablicy& w, int) { ustaw(w, {{"ZUS_CZY_PLACI", 1}, {"ZUS_SUMA", -150.25}}); },
         "ZUS: nic do zapłaty (suma ZUS -150,25)"},
        {"everything owed paid, a PIT-28 of 0 left unticked", Miesiecznie,
         [&](WierszTablicy& w, int) {
             ustaw(w, {{"ZUS_CZY_PLACI", 1}, {"ZUS_SUMA", 1600}, {"ZUS_SUMA_ZAP", 1}, {"PODATEK_PIT5W", 1},
                       {"PODATEK_PIT5", 410}, {"PODATEK_PIT5_ZAP", 1}, {"PODATEK_PIT28W", 1}, {"PODATEK_PIT28", 0},
                       {"PODATEK_CITW", 1}, {"PODATEK_CIT", 77}, {"PODATEK_CIT_ZAP", 1}, {"VAT_7W", 1},
                       {"VAT_7", 1200}, {"VAT_7_ZAP", 1}});
         },
         ""},
    };
    TTerminyTablicy t;
    t.WczytajRoster(s.glowna(), 2026);
    // After every due date of 2026 (the fourth quarter's VAT on 2027-01-25): anything open is late.
    const QDate dzis(2027, 2, 1);
    const TFiltrTablicy filtry[] = {{false, true, false, {}}, {false, false, true, {}}};
    TPodsumowanieTerminow zaplacone, niezaplacone;
    for (const Przypadek& p : przypadki) {
        for (int m = 1; m <= 12; ++m) {
            SCOPED_TRACE(std::string(p.opis) + ", month " + std::to_string(m));
            // Nothing applies unless the case says so.
            WierszTablicy w = wierszFirmy(BezKalendarza, {{"IDUDZIALOWCA", p.udzialowiec}, {"ZUS_CZY_PLACI", 0},
                                                          {"PODATEK_PIT5W", 0}, {"PODATEK_CITW", 0},
                                                          {"PODATEK_PIT4RW", 0}, {"VAT_7W", 0}});
            p.zmien(w, m);
            const TStanTerminow stan = t.Stan(w.pole(), 2026, m, dzis);
            EXPECT_FALSE(stan.Otwarte) << stan.Podpowiedz().toStdString();
            EXPECT_FALSE(stan.PoTerminie);
            EXPECT_TRUE(stan.Najblizszy.isNull());
            for (const TFiltrTablicy& f : filtry) EXPECT_FALSE(f.Pasuje(w.pole(), stan, QString()));
            zaplacone.Dodaj(stan);
            if (m == 1 && !p.nicDoZaplaty.isEmpty()) {
                EXPECT_TRUE(stan.Podpowiedz().split(QLatin1Char('\n')).contains(p.nicDoZaplaty))
                    << stan.Podpowiedz().toStdString();
            }
            // Unpaid: open and late exactly where something is to be paid.
            for (auto& [pole, wartosc] : w.pola)
                if (pole.endsWith(QLatin1String("_ZAP"))) wartosc = 0;
            const TStanTerminow bez = t.Stan(w.pole(), 2026, m, dzis);
            niezaplacone.Dodaj(bez);
            const tavik::TNaleznosci n(w.pole());
            for (TObowiazek o : tavik::WszystkieObowiazki) {
                EXPECT_EQ(bez[o].Otwarte(), n.DoZaplaty(o)) << int(o);
                EXPECT_EQ(bez[o].PoTerminie, n.DoZaplaty(o)) << int(o);
            }
        }
    }
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(zaplacone.Zrobione[i], zaplacone.Wymagane[i]) << i;
        EXPECT_EQ(zaplacone.PoTerminie[i], 0) << i;
        EXPECT_EQ(niezaplacone.Zrobione[i], 0) << i;
        EXPECT_EQ(niezaplacone.PoTerminie[i], niezaplacone.Wymagane[i]) << i;
    }
    // To be paid: the quarterly VAT in 4 months, the PIT-4R beside the PIT-8R of 0 and the last
    // case's four obligations in all 12.
    EXPECT_EQ(zaplacone.Tekst(), QStringLiteral("ZUS 12/12 · VAT 16/16 · PIT 12/12 · CIT 12/12 · PIT-4R 12/12"));
}

TEST_F(Terminy, PoTerminieIWCiaguTrzechDniRoboczych) {
    // ZUS for March 2024 is due on Monday 2024-04-15 (no calendar); VAT for the second quarter
    // of the company with a calendar on Friday 2024-07-26 (its 25th is a day off).
    ustawDzien(BezKalendarza, TObowiazek::ZUS, 15, 0);
    ustawDzien(ZKalendarzem, TObowiazek::VAT, 25, 1);
    TTerminyTablicy t;
    wczytajKalendarze(t, s, {BezKalendarza, ZKalendarzem}, 2024);
    t.WczytajRoster(s.glowna(), 2024);
    const WierszTablicy zus = wierszFirmy(BezKalendarza, {{"PODATEK_PIT5W", 0}, {"PODATEK_CITW", 0},
                                                           {"PODATEK_PIT4RW", 0}, {"VAT_7W", 0}});
    const WierszTablicy vat = wierszFirmy(ZKalendarzem, {{"ZUS_CZY_PLACI", 0}, {"PODATEK_PIT5W", 0},
                                                          {"PODATEK_CITW", 0}, {"PODATEK_PIT4RW", 0}});
    struct Przypadek {
        const char* opis;
        const WierszTablicy& wiersz;
        int miesiac;
        QDate dzis;
        bool poTerminie, wkrotce;
    };
    const Przypadek przypadki[] = {
        {"the day after: overdue", zus, 3, QDate(2024, 4, 16), true, false},
        {"on the day: due, not overdue", zus, 3, QDate(2024, 4, 15), false, true},
        {"Wednesday before: the third working day after", zus, 3, QDate(2024, 4, 10), false, true},
        {"Tuesday before: four working days off", zus, 3, QDate(2024, 4, 9), false, false},
        {"Friday before: Mon, Tue, Wed", zus, 3, QDate(2024, 4, 12), false, true},
        {"weeks before", zus, 3, QDate(2024, 3, 20), false, false},
        {"the company's day off is no working day", vat, 5, QDate(2024, 7, 22), false, true},
        {"Friday before it: Mon, Tue, Wed", vat, 5, QDate(2024, 7, 19), false, false},
        {"a month late", vat, 5, QDate(2024, 8, 26), true, false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        t.Zegar = [&] { return p.dzis; };
        const TStanTerminow stan = t.Stan(p.wiersz.pole(), 2024, p.miesiac);
        ASSERT_FALSE(stan.Najblizszy.isNull());
        EXPECT_EQ(stan.PoTerminie, p.poTerminie);
        EXPECT_EQ(stan.Wkrotce, p.wkrotce);
        for (TObowiazek o : tavik::WszystkieObowiazki) {
            EXPECT_EQ(stan[o].PoTerminie, stan[o].Otwarte() && p.poTerminie);
        }
    }
}

TEST(FiltrTablicy, PojedynczoIRazemZPolskimSkladaniem) {
    auto wiersz = [](const char* pelna, const char* skrot, const char* udzialowiec, int moja) {
        WierszTablicy w;
        w.pola = {{"NAZWAPELNA", QString::fromUtf8(pelna)},
                  {"NAZWASKROCONA", QString::fromUtf8(skrot)},
                  {"UDZIALOWIEC", QString::fromUtf8(udzialowiec)},
                  {"CZY_ADMIN", moja}};
        return w;
    };
    struct Wiersz {
        WierszTablicy w;
        bool otwarte, poTerminie;
        QString nip;
    };
    const Wiersz wiersze[] = {
        {wiersz("Piekarnia Łódź Sp. z o.o.", "PIEKARNIA", "", 1), true, true, "725-001-22-33"},
        {wiersz("Usługi Budowlane", "BUDOWLANE", "Żółkiewska Ewa", 0), true, false, "5260250274"},
        {wiersz("Kwiaciarnia", "KWIATY", "Nowak Jan", 1), false, false, ""},
    };
    struct Przypadek {
        const char* opis;
        TFiltrTablicy filtr;
        std::vector<bool> pokazane;
    };
    const Przypadek przypadki[] = {
        {"no filter", {}, {true, true, true}},
        {"mine", {true, false, false, {}}, {true, false, true}},
        {"open", {false, true, false, {}}, {true, true, false}},
        {"overdue", {false, false, true, {}}, {true, false, false}},
        {"\"lodz\" finds \"Łódź\"", {false, false, false, "lodz"}, {true, false, false}},
        {"\"ŁÓDŹ\" too", {false, false, false, QStringLiteral("ŁÓDŹ")}, {true, false, false}},
        {"the shareholder, folded", {false, false, false, "zolkiew"}, {false, true, false}},
        {"the short name", {false, false, false, " kwiaty "}, {false, false, true}},
        {"the tax id with dashes", {false, false, false, "526-025"}, {false, true, false}},
        {"the tax id without them", {false, false, false, "7250012233"}, {true, false, false}},
        {"nothing matches", {false, false, false, "xyz"}, {false, false, false}},
        {"mine and open", {true, true, false, {}}, {true, false, false}},
        {"open and a name", {false, true, false, "us"}, {false, true, false}},
        {"mine, overdue and a name not overdue", {true, false, true, "kwiac"}, {false, false, false}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        for (size_t i = 0; i < std::size(wiersze); ++i) {
            TStanTerminow stan;
            stan.Otwarte = wiersze[i].otwarte;
            stan.PoTerminie = wiersze[i].poTerminie;
            EXPECT_EQ(p.filtr.Pasuje(wiersze[i].w.pole(), stan, wiersze[i].nip), p.pokazane[i]) << i;
        }
        // Kept as it was chosen.
        EXPECT_EQ(TFiltrTablicy::Wczytaj(p.filtr.Zapisz()), p.filtr);
    }
    const TFiltrTablicy zSrednikiem{false, true, false, QStringLiteral("a;b;c")};
    EXPECT_EQ(TFiltrTablicy::Wczytaj(zSrednikiem.Zapisz()), zSrednikiem);
    EXPECT_EQ(TFiltrTablicy::Wczytaj(QString()), TFiltrTablicy());
    EXPECT_EQ(TFiltrTablicy::Wczytaj(QStringLiteral("śmieci")), TFiltrTablicy());
}

// The company's and the shareholder's tax ids (one a line, as the roster gives them) are searched
// each on its own: digits that run from the end of one into the other find nothing.
TEST(FiltrTablicy, NipFirmyIUdzialowcaKazdyOsobno) {
    WierszTablicy w;
    w.pola = {{"NAZWAPELNA", QStringLiteral("Spółka")}, {"NAZWASKROCONA", QStringLiteral("S")},
              {"UDZIALOWIEC", QStringLiteral("Nowak Jan")}, {"CZY_ADMIN", 1}};
    const QString nip = QStringLiteral("525-000-81-73\n9466001234");
    struct Przypadek {
        const char* szukany;
        bool znaleziony;
    } const przypadki[] = {
        {"8173-9466", false}, {"81739466", false}, {"73 94", false},
        {"525-000-81-73", true}, {"5250008173", true}, {"946-600", true}, {"9466001234", true},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.szukany);
        TFiltrTablicy filtr;
        filtr.Tekst = QString::fromUtf8(c.szukany);
        EXPECT_EQ(filtr.Pasuje(w.pole(), TStanTerminow(), nip), c.znaleziony);
    }
}

TEST_F(Terminy, PodsumowanieNaMalejTablicy) {
    for (TObowiazek o : tavik::WszystkieObowiazki) ustawDzien(BezKalendarza, o, 20, 0);
    TTerminyTablicy t;
    t.Zegar = [] { return QDate(2024, 4, 23); };  // the 20th of April (moved to the 22nd) has passed
    t.WczytajRoster(s.glowna(), 2024);
    TPodsumowanieTerminow p;
    // Everything applies and nothing is paid; all paid; only ZUS and VAT, VAT paid; CIT only
    // and not yet due (May).
    p.Dodaj(t.Stan(wierszFirmy(BezKalendarza).pole(), 2024, 3));
    p.Dodaj(t.Stan(wierszFirmy(BezKalendarza, {{"ZUS_SUMA_ZAP", 1}, {"PODATEK_PIT5_ZAP", 1}, {"PODATEK_CIT_ZAP", 1},
                                              {"PODATEK_PIT4R_ZAP", 1}, {"VAT_7_ZAP", 1}})
                       .pole(),
                   2024, 3));
    p.Dodaj(t.Stan(wierszFirmy(BezKalendarza, {{"PODATEK_PIT5W", 0}, {"PODATEK_CITW", 0}, {"PODATEK_PIT4RW", 0},
                                              {"VAT_7_ZAP", 1}})
                       .pole(),
                   2024, 3));
    p.Dodaj(t.Stan(wierszFirmy(BezKalendarza, {{"ZUS_CZY_PLACI", 0}, {"PODATEK_PIT5W", 0}, {"PODATEK_PIT4RW", 0},
                                              {"VAT_7W", 0}})
                       .pole(),
                   2024, 4));
    EXPECT_EQ(p.Wiersze, 4);
    EXPECT_EQ(p.Tekst(), QStringLiteral("ZUS 1/3 (2 po terminie) · VAT 2/3 (1 po terminie) · PIT 1/2 (1 po terminie) · "
                                        "CIT 1/3 (1 po terminie) · PIT-4R 1/2 (1 po terminie)"));
    EXPECT_TRUE(p.Html().contains(QStringLiteral("<span style=\"color:#ff0000;\">(2 po terminie)</span>")));
}

}  // namespace
