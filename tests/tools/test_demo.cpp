// The module's part of a demo installation: the roster built from the demo data and the
// previous month refreshed.
#include "hostsim/schema/DaneDeklaracji.h"
#include "tools/tavik-refresh/DemoRoster.h"
#include "tests/wspolne/InstalacjaDemo.h"

#include <gtest/gtest.h>

#include <set>

using namespace ledgertest;

namespace {

// Each test gets its own installation, filled in SetUp(), so changes made by one do not reach
// another. The connection is opened only after the filling has returned.
class Demo : public ::testing::Test {
protected:
    void SetUp() override {
        QTextStream out(&dziennik);
        wynik = tavik::WypelnijDemoRoster(inst.folder(), DzienDemo, out);
        b = inst.glowna();
    }
    // For queries that give a single number.
    int liczba(const QString& sql) { return int(fb::scalar(*b, sql).toInt()); }

    InstalacjaDemo inst{8};
    QString dziennik;
    tavik::TPodsumowanieDemo wynik;
    // Declared after inst, so the connection closes before the installation is destroyed.
    std::unique_ptr<fb::Database> b;
};

}  // namespace

// A company without shareholders still takes one row, which makes the sum below 11 for each year.
// The parameter checks look at 2025 only.
TEST_F(Demo, RosterOfBothYearsWithVariedParameters) {
    EXPECT_EQ(wynik.Rok, 2025);
    EXPECT_EQ(wynik.Miesiac, 2);
    // One row per company, or per shareholder of those that have them: the seven demo profiles
    // have 0, 1, 2, 1, 0, 0 and 3 shareholders, the test company one.
    for (int rok : {2024, 2025})
        EXPECT_EQ(liczba(QStringLiteral("select count(*) from P7341_ZLD_FIRMY where ROK = %1").arg(rok)),
                  1 + 1 + 2 + 1 + 1 + 1 + 3 + 1)
            << rok;

    // warunek is an SQL condition on a roster row, opis names the case when it fails, and jest
    // says whether such a row has to exist.
    struct Przypadek {
        const char* opis;
        const char* warunek;
        bool jest;
    };
    // Only presence is checked, so one row may serve several cases. Monthly and quarterly VAT
    // share VAT_7 = 1 and differ in VAT_OKRES. The account length of 26 is 2 check digits, 8
    // digits of the first part and 16 of the second.
    const Przypadek przypadki[] = {
        {"monthly VAT", "VAT_7 = 1 and VAT_OKRES = 0", true},
        {"quarterly VAT", "VAT_7 = 1 and VAT_OKRES = 1", true},
        {"quarterly income tax", "PODATEK_OKRES = 1", true},
        {"VAT-8", "VAT_8 = 1", true},
        {"VAT-UE", "VAT_UE = 1", true},
        {"VAT-27", "VAT_27 = 1", true},
        {"VAT-9M", "VAT_9M = 1", true},
        {"PIT-5", "PODATEK_PIT5 = 1", true},
        {"PIT-5L", "PODATEK_PIT5L = 1", true},
        {"PIT-28", "PODATEK_PIT28 = 1", true},
        {"PIT-4R", "PODATEK_PIT4R = 1", true},
        {"PIT-8R", "PODATEK_PIT8R = 1", true},
        {"CIT", "PODATEK_CIT = 1", true},
        {"fixed PIT", "PODATEK_STALY = 1 and PODATEK_STALY_KWOTA = 1234.56", true},
        {"fixed CIT", "PODATEK_STALY_CIT = 1 and PODATEK_STALY_CIT_KWOTA = 2500.40", true},
        {"payroll from the host", "ZUS_ZRODLO = 1", true},
        {"payroll less benefits", "ZUS_ZRODLO = 2", true},
        {"payroll deadline 31", "TERMIN_WYN = 31", true},
        {"archived", "ARCHIWALNA = 1", true},
        {"preference ended", "ZUS_CZY_PR > 0 and ZUS_DATA_PR is not null", true},
        {"valid bank account", "char_length(ZUS_KONTO_BANKOWE) = 26", true},
    };
    // The condition is appended after "and" without parentheses, so a case containing "or" would
    // have to bring its own, or it would escape the year filter.
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(liczba(QStringLiteral("select count(*) from P7341_ZLD_FIRMY where ROK = 2025 and ") +
                         QLatin1String(p.warunek)) > 0,
                  p.jest)
            << p.opis;
    // Several caretakers on some rows, none on the test company's.
    EXPECT_GT(liczba("select count(*) from (select ID_ZLD_FIRMY from P7341_ZLD_UZYTKOWNICY group by ID_ZLD_FIRMY "
                     "having count(*) > 1)"),
              0);
    EXPECT_EQ(liczba("select count(*) from P7341_ZLD_FIRMY f join AD_FIRMS a on a.ID = f.IDFIRMY where a.TESTOWA = 1 "
                     "and exists (select 1 from P7341_ZLD_UZYTKOWNICY u where u.ID_ZLD_FIRMY = f.ID)"),
              0);
    // Counts people, not assignments: a caretaker of several rows counts once.
    EXPECT_EQ(liczba("select count(distinct ID_UZYTKOWNIKA) from P7341_ZLD_UZYTKOWNICY"), 4);
    // The check digits of a published example account (PL61 1090 1014 0000 0712 1981 2874).
    EXPECT_EQ(tavik::NumerRachunku(QStringLiteral("10901014"), QStringLiteral("0000071219812874")),
              QStringLiteral("61109010140000071219812874"));
}

// The expected number is computed from the roster, so it follows changes in the demo data.
// coalesce makes a null ARCHIWALNA count as not archived; a bare comparison with null would drop
// the row.
TEST_F(Demo, PreviousMonthRefreshedFromTheDemoData) {
    // Every looked-after, not archived row of 2025 has its February row; the rest have none.
    const int oczekiwane = liczba(
        "select count(*) from P7341_ZLD_FIRMY f where f.ROK = 2025 and coalesce(f.ARCHIWALNA, 0) <> 1 and exists "
        "(select 1 from P7341_ZLD_UZYTKOWNICY u where u.ID_ZLD_FIRMY = f.ID)");
    EXPECT_EQ(wynik.WierszeMiesiaca, oczekiwane);
    // The reported number is compared with the stored rows as well, so a wrong summary and a wrong
    // table are told apart.
    EXPECT_EQ(liczba("select count(*) from P7341_ZLD_DANE where ROK = 2025 and MIESIAC = 2"), oczekiwane);
    // Grouping treats nulls as equal, so repeated rows of a company without a shareholder id would
    // be found too.
    EXPECT_EQ(liczba("select count(*) from (select IDFIRMY, IDUDZIALOWCA from P7341_ZLD_DANE group by IDFIRMY, "
                     "IDUDZIALOWCA, ROK, MIESIAC having count(*) > 1)"),
              0);

    // The VAT to pay of each monthly JPK filer is box P51 of its February declaration.
    fb::Query q(*b);
    // For a company with several February declarations the newest counts: latest date first, then
    // the highest ID.
    q.prepare(QStringLiteral(
        "select z.VAT_7, (select first 1 d.DANE_DEKLARACJI from Q7_DEKLARACJE d join Q7_DEFINICJE_DEKLARACJI df on "
        "df.ID = d.ID_DEFINICJI_DEKLARACJI where d.ID_WLASCICIELA = z.IDFIRMY and df.NAZWA = 'JPK-V7M' and "
        "d.DATA_DEKLARACJI between '2025-02-01' and '2025-02-28' order by d.DATA_DEKLARACJI desc, d.ID desc) "
        "from P7341_ZLD_DANE z where z.ROK = 2025 and z.MIESIAC = 2 and z.VAT_7W = 1"));
    q.execute();
    int sprawdzone = 0;
    while (q.next()) {
        // The subquery gives null when the company has no such declaration in February; there is
        // nothing to compare, and the row is not counted as checked.
        if (q.field(1).isNull()) continue;
        const auto formularz = dane_deklaracji::czytaj(q.field(1).toBytes());
        // A fatal check, because the form is dereferenced right after it.
        ASSERT_TRUE(formularz);
        const auto p51 = formularz->wartosc(0, QStringLiteral("P51"));
        // A box that holds no decimal counts as 0.0, so the stored VAT must then be zero.
        const double oczekiwana = std::holds_alternative<fb::Decimal>(p51) ? std::get<fb::Decimal>(p51).toDouble() : 0.0;
        EXPECT_DOUBLE_EQ(q.field(0).toDouble(), oczekiwana);
        ++sprawdzone;
    }
    // Without this the test would pass even if the query returned no rows or all of them were
    // skipped.
    EXPECT_GT(sprawdzone, 0);
    // Payroll and documents came from the company databases.
    EXPECT_GT(liczba("select count(*) from P7341_ZLD_DANE where ROK = 2025 and MIESIAC = 2 and ZUS_PRACOWNICY <> 0"), 0);
    // Both counts must be positive in the same row.
    EXPECT_GT(liczba("select count(*) from P7341_ZLD_DANE where ROK = 2025 and MIESIAC = 2 and DOK_ILOSC_DOK > 0 "
                     "and DOK_ILOSC_POZ > 0"),
              0);
    // The ended small-ZUS-plus preference of the lump-sum trader was noticed.
    EXPECT_TRUE(dziennik.contains(QStringLiteral("skończył się okres Małego ZUS-u plus!"))) << dziennik.toStdString();
}

TEST_F(Demo, RunningItAgainAddsNothing) {
    const int roster = liczba("select count(*) from P7341_ZLD_FIRMY");
    const int opiekunowie = liczba("select count(*) from P7341_ZLD_UZYTKOWNICY");
    // Closed so that the second run starts as the first did, with no connection of the fixture
    // open; the counts above have to be read before this.
    b.reset();
    QString drugi;
    QTextStream out(&drugi);
    const tavik::TPodsumowanieDemo w = tavik::WypelnijDemoRoster(inst.folder(), DzienDemo, out);
    EXPECT_EQ(w.WierszeRostera, 0);
    // The roster gains nothing, but the month is refreshed again, so its number repeats that of
    // the first run instead of falling to zero.
    EXPECT_EQ(w.WierszeMiesiaca, wynik.WierszeMiesiaca);
    b = inst.glowna();
    // Read through a new connection, these totals confirm in the tables what the summary reports.
    EXPECT_EQ(liczba("select count(*) from P7341_ZLD_FIRMY"), roster);
    EXPECT_EQ(liczba("select count(*) from P7341_ZLD_UZYTKOWNICY"), opiekunowie);
    EXPECT_TRUE(drugi.contains(QStringLiteral("już istnieje")));
}
