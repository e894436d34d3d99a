// Two users refreshing the same month at the same time, each in his own process, on one
// Firebird server: exactly one month row per company, shareholder, year and month.
#include "tools/tavik-refresh/DemoRoster.h"
#include "tests/wspolne/InstalacjaDemo.h"

#include <gtest/gtest.h>

using namespace ledgertest;

// Fills a demo installation, counts the roster rows that should produce a month row, then lets two
// refresh processes work on the same empty month and checks the table after both have ended.
TEST(Wspolbieznosc, TwoProcessesRefreshingOneMonthLeaveOneRowPerKey) {
    const auto serwer = Serwer::zeSrodowiska();
    if (!serwer) GTEST_SKIP() << "TAVIK_TEST_FB_SERVER is not set: no Firebird server for two processes";

    InstalacjaDemo inst(16, serwer);
    {
        QString dziennik;
        QTextStream out(&dziennik);
        tavik::WypelnijDemoRoster(inst.folder(), DzienDemo, out);
    }
    int wierszeRostera = 0;
    {
        auto b = inst.glowna();
        // The expected number of rows: roster entries of 2025 that are not archived, null counting
        // as not archived, and that have at least one user assigned.
        wierszeRostera = int(fb::scalar(*b, QStringLiteral(
                                                "select count(*) from P7341_ZLD_FIRMY f where f.ROK = 2025 and "
                                                "coalesce(f.ARCHIWALNA, 0) <> 1 and exists (select 1 from "
                                                "P7341_ZLD_UZYTKOWNICY u where u.ID_ZLD_FIRMY = f.ID)"))
                                 .toInt());
    }
    // With an empty roster the comparisons below would hold with no rows at all.
    ASSERT_GT(wierszeRostera, 10);

    // Months without rows yet; both processes start together on each.
    for (int miesiac : {1, 3}) {
        const QStringList a = {inst.folder(), QStringLiteral("--year"), QStringLiteral("2025"), QStringLiteral("--month"),
                               QString::number(miesiac)};
        QProcess pierwszy, drugi;
        // start returns without waiting for the process to end, so the second one is launched
        // while the first may still be working.
        pierwszy.start(QStringLiteral(TAVIK_REFRESH_EXE), a);
        drugi.start(QStringLiteral(TAVIK_REFRESH_EXE), QStringList(a) << QStringLiteral("--user") << QStringLiteral("1"));
        // The limit is in milliseconds, four minutes for each wait.
        ASSERT_TRUE(pierwszy.waitForFinished(240000));
        ASSERT_TRUE(drugi.waitForFinished(240000));
        EXPECT_EQ(pierwszy.exitCode(), 0) << pierwszy.readAllStandardError().toStdString();
        EXPECT_EQ(drugi.exitCode(), 0) << drugi.readAllStandardError().toStdString();

        auto b = inst.glowna();
        // Finds keys that occur more than once. Together with the total below it proves one row
        // per key: this query alone would accept rows that were never written.
        EXPECT_EQ(fb::scalar(*b, QStringLiteral("select count(*) from (select IDFIRMY from P7341_ZLD_DANE where ROK = 2025 and "
                                                "MIESIAC = :M group by IDFIRMY, IDUDZIALOWCA having count(*) > 1)"),
                             {{QStringLiteral("M"), miesiac}})
                      .toInt(),
                  0)
            << "month " << miesiac;
        EXPECT_EQ(fb::scalar(*b, QStringLiteral("select count(*) from P7341_ZLD_DANE where ROK = 2025 and MIESIAC = :M"),
                             {{QStringLiteral("M"), miesiac}})
                      .toInt(),
                  wierszeRostera)
            << "month " << miesiac;
    }
}
