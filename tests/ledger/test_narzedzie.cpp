// tavik-refresh as a nightly job runs it: a real demo installation, the tool as its own process.
#include "DemoRoster.h"
#include "InstalacjaDemo.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace ledgertest;

namespace {

// Each test gets a demo installation with a filled roster and starts the tool on its folder as a
// separate process. It judges the run by the exit status, the two output streams and the files and
// rows left behind. The statuses expected below are 0 for a finished run, 1 for no connection, 2
// for a bad command line and 3 for an error during the refresh.
class Narzedzie : public ::testing::Test {
protected:
    void SetUp() override {
        QString dziennik;
        QTextStream out(&dziennik);
        // The roster of 2024 and 2025; February 2025 is refreshed by it already.
        roster = tavik::WypelnijDemoRoster(inst.folder(), DzienDemo, out);
        // WierszeMiesiaca is the yardstick for the row counts below. If it were 0, a tool that
        // writes nothing would satisfy several of them, so the test stops here instead.
        ASSERT_GT(roster.WierszeMiesiaca, 0);
    }
    // Counts the month's rows of all users together, which is why it can also show that a run for
    // one user wrote nothing for the others.
    int wiersze(int rok, int miesiac) {
        auto b = inst.glowna();
        return int(fb::scalar(*b, QStringLiteral("select count(*) from P7341_ZLD_DANE where ROK = :R and MIESIAC = :M"),
                              {{QStringLiteral("R"), rok}, {QStringLiteral("M"), miesiac}})
                       .toInt());
    }
    QStringList argumenty(int rok, int miesiac) {
        return {inst.folder(), QStringLiteral("--year"), QString::number(rok), QStringLiteral("--month"),
                QString::number(miesiac)};
    }

    InstalacjaDemo inst{4};
    tavik::TPodsumowanieDemo roster;
};

}  // namespace

TEST_F(Narzedzie, BadCommandLines) {
    const QString d = inst.folder();
    const QStringList przypadki[] = {
        {},
        {d},
        {d, "--year", "2025"},
        {d, "--month", "1"},
        {d, "--year", "2025", "--month", "13"},
        {d, "--year", "2025", "--month", "0"},
        {d, "--year", "dwa", "--month", "1"},
        {d, "--year", "2025", "--month", "1", "--user", "x"},
        {d, d, "--year", "2025", "--month", "1"},
        {d, "--year", "2025", "--month", "1", "--nieznana"},
    };
    for (const QStringList& a : przypadki) {
        const auto w = InstalacjaDemo::uruchom(a);
        EXPECT_EQ(w.kod, 2) << a.join(' ').toStdString();
        EXPECT_TRUE(w.bledy.contains(QStringLiteral("Użycie: tavik-refresh"))) << w.bledy.toStdString();
    }
    // January 2025 is empty before the test, as SetUp refreshes February, so 0 here shows that
    // none of the rejected command lines wrote a row.
    EXPECT_EQ(wiersze(2025, 1), 0);
}

TEST_F(Narzedzie, RefreshesTheMonthWithProgressAndSummary) {
    const auto w = InstalacjaDemo::uruchom(argumenty(2025, 1));
    ASSERT_EQ(w.kod, 0) << w.bledy.toStdString() << w.wyjscie.toStdString();
    EXPECT_EQ(wiersze(2025, 1), roster.WierszeMiesiaca);
    EXPECT_TRUE(w.wyjscie.contains(QStringLiteral("Aktualizowanie danych..."))) << w.wyjscie.toStdString();
    EXPECT_TRUE(w.wyjscie.contains(QStringLiteral("] Ok"))) << w.wyjscie.toStdString();
    EXPECT_TRUE(w.wyjscie.contains(QStringLiteral("Zakończono: wierszy ")));
    // The comma closes the number: without it, an expected 4 would also be found in 40.
    EXPECT_TRUE(w.wyjscie.contains(QStringLiteral("utworzone %1,").arg(roster.WierszeMiesiaca))) << w.wyjscie.toStdString();
    EXPECT_TRUE(w.bledy.isEmpty()) << w.bledy.toStdString();

    // Again: the same rows, refreshed.
    const auto w2 = InstalacjaDemo::uruchom(argumenty(2025, 1));
    ASSERT_EQ(w2.kod, 0);
    EXPECT_EQ(wiersze(2025, 1), roster.WierszeMiesiaca);
    EXPECT_TRUE(w2.wyjscie.contains(QStringLiteral("zaktualizowane %1,").arg(roster.WierszeMiesiaca))) << w2.wyjscie.toStdString();
}

TEST_F(Narzedzie, ReaderMessagesArePrintedAndTheRunGoesOn) {
    // Without its database file the documents of company 2 cannot be counted. That gives a message
    // on standard output and no failure: the status stays 0, and the full number of rows is still
    // written.
    ASSERT_TRUE(QFile::remove(inst.plikBazyFirmy(2)));
    const auto w = InstalacjaDemo::uruchom(argumenty(2025, 1));
    ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
    EXPECT_TRUE(w.wyjscie.contains(QStringLiteral("Błąd: Błąd! zliczania ilości dokumentów firmy nr: 2")))
        << w.wyjscie.toStdString();
    EXPECT_EQ(wiersze(2025, 1), roster.WierszeMiesiaca);
    // The failed opening is in the module's start-up error log, as in the host.
    EXPECT_FALSE(QDir(inst.folder() + QStringLiteral("/Moduly/P7341"))
                     .entryList({QStringLiteral("ErrorLog_*.Txt")}, QDir::Files)
                     .isEmpty());
}

TEST_F(Narzedzie, AnErrorThatEndsTheRunGivesItsOwnExitStatus) {
    {
        auto b = inst.glowna();
        // The new content is text that cannot be read as a declaration, and meeting it ends the
        // run. The tool has its own connection and sees just what is committed, so the commit has
        // to come before it starts. Rows not yet reached are then missing, which is why the count
        // at the end is below a full month.
        fb::exec(*b, QStringLiteral("update Q7_DEKLARACJE set DANE_DEKLARACJI = :D where ID_DEFINICJI_DEKLARACJI "
                                    "in (1, 2, 3, 4) and DATA_DEKLARACJI between '2025-01-01' and '2025-01-31'"),
                 {{QStringLiteral("D"), fb::Value::blob("nie formularz")}});
        b->commitRetaining();
    }
    const auto w = InstalacjaDemo::uruchom(argumenty(2025, 1));
    EXPECT_EQ(w.kod, 3) << w.wyjscie.toStdString();
    EXPECT_TRUE(w.bledy.contains(QStringLiteral("Błąd: odświeżanie przerwane"))) << w.bledy.toStdString();
    EXPECT_TRUE(w.bledy.contains(QStringLiteral("Nie można odczytać danych deklaracji"))) << w.bledy.toStdString();
    EXPECT_LT(wiersze(2025, 1), roster.WierszeMiesiaca);
}

TEST_F(Narzedzie, ConnectionProblems) {
    // No installation there.
    auto w = InstalacjaDemo::uruchom({inst.folder() + QStringLiteral("/nie-ma"), "--year", "2025", "--month", "1"});
    EXPECT_EQ(w.kod, 1);
    EXPECT_TRUE(w.bledy.startsWith(QStringLiteral("Błąd: "))) << w.bledy.toStdString();
    // A session naming a configuration config.xml does not have.
    QFile sesja(inst.folder() + QStringLiteral("/sesja.ini"));
    ASSERT_TRUE(sesja.open(QIODevice::ReadOnly));
    const QByteArray tresc = sesja.readAll();
    sesja.close();
    ASSERT_TRUE(sesja.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // replace() changes the array it is called on, hence the copy of the const tresc. The close()
    // that follows writes out what QFile still buffers, and this must happen before the tool reads
    // the session.
    sesja.write(QByteArray(tresc).replace("konfiguracja=Demo", "konfiguracja=Inna"));
    sesja.close();
    w = InstalacjaDemo::uruchom(argumenty(2025, 1));
    EXPECT_EQ(w.kod, 1);
    EXPECT_TRUE(w.bledy.contains(QStringLiteral("Inna"))) << w.bledy.toStdString();
}

TEST_F(Narzedzie, AnotherUserRefreshesOnlyHisRows) {
    int jego = 0;
    {
        auto b = inst.glowna();
        // The expected number comes from the links of user 3, not from the tool. A null ARCHIWALNA
        // counts as not archived, since coalesce turns it into 0.
        jego = int(fb::scalar(*b, QStringLiteral("select count(*) from P7341_ZLD_FIRMY f join P7341_ZLD_UZYTKOWNICY u on "
                                                 "u.ID_ZLD_FIRMY = f.ID where f.ROK = 2025 and u.ID_UZYTKOWNIKA = 3 and "
                                                 "coalesce(f.ARCHIWALNA, 0) <> 1"))
                       .toInt());
    }
    // The number has to lie strictly between 0 and the full month. At either end this run would
    // look the same as one that writes nothing or one that ignores --user.
    ASSERT_GT(jego, 0);
    ASSERT_LT(jego, roster.WierszeMiesiaca);
    const auto w = InstalacjaDemo::uruchom(argumenty(2025, 1) << QStringLiteral("--user") << QStringLiteral("3"));
    ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
    EXPECT_EQ(wiersze(2025, 1), jego);
    EXPECT_TRUE(w.wyjscie.contains(QStringLiteral("(id 3)"))) << w.wyjscie.toStdString();
}
