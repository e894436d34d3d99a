// tavik-refresh as a nightly job runs it: a real demo installation, the tool as its own process.
#include "tools/tavik-refresh/DemoRoster.h"
#include "tests/wspolne/InstalacjaDemo.h"
#include "tests/wspolne/MilczacySerwer.h"
#include "hostsim/demo/Instalacja.h"
#include "hostsim/schema/KonfiguracjaXml.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <csignal>
#include <sys/resource.h>

#include <functional>

#include <gtest/gtest.h>

using namespace ledgertest;

namespace {

// Each test builds its own demo installation, starts the tool as a separate process with chosen
// arguments and judges it by exit status, by the text on its two output streams and by the rows it
// left in the main database. SetUp fills the roster first, and its summary supplies the number of
// rows a fully refreshed month must have.
class Narzedzie : public ::testing::Test {
protected:
    void SetUp() override {
        QString dziennik;
        QTextStream out(&dziennik);
        // The roster of 2024 and 2025; February 2025 is refreshed by it already.
        roster = tavik::WypelnijDemoRoster(inst.folder(), DzienDemo, out);
        // The tests compare row counts with this number. Were it zero, a tool that wrote nothing
        // would satisfy them.
        ASSERT_GT(roster.WierszeMiesiaca, 0);
    }
    // Counts the month's rows for all companies and users together, so a test that limits the run
    // to one user can see rows written for others.
    int wiersze(int rok, int miesiac) {
        auto b = inst.glowna();
        return int(fb::scalar(*b, QStringLiteral("select count(*) from P7341_ZLD_DANE where ROK = :R and MIESIAC = :M"),
                              {{QStringLiteral("R"), rok}, {QStringLiteral("M"), miesiac}})
                       .toInt());
    }
    // The user is left out on purpose: a test that needs another one appends --user to this list.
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
    // Each entry breaks one rule of the command line: a missing folder, year or month, a month
    // just outside 1 to 12, a value that is not a number, a second folder, an unknown option,
    // --previous-month together with an explicit period, or an option without its value.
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
        {d, "--previous-month", "--year", "2025"},
        {d, "--previous-month", "--month", "1"},
        {d, "--year"},
    };
    for (const QStringList& a : przypadki) {
        const auto w = InstalacjaDemo::uruchom(a);
        EXPECT_EQ(w.kod, 2) << a.join(' ').toStdString();
        EXPECT_TRUE(w.bledy.contains(QStringLiteral("Użycie: tavik-refresh"))) << w.bledy.toStdString();
    }
    // Most of the cases name January 2025, which SetUp leaves without rows, so a row here would
    // mean that a rejected command line was carried out anyway.
    EXPECT_EQ(wiersze(2025, 1), 0);
}

TEST_F(Narzedzie, RefreshesTheMonthWithProgressAndSummary) {
    const auto w = InstalacjaDemo::uruchom(argumenty(2025, 1));
    ASSERT_EQ(w.kod, 0) << w.bledy.toStdString() << w.wyjscie.toStdString();
    // The month was empty before, so every row counts as created in the summary below.
    EXPECT_EQ(wiersze(2025, 1), roster.WierszeMiesiaca);
    EXPECT_TRUE(w.wyjscie.contains(QStringLiteral("Aktualizowanie danych..."))) << w.wyjscie.toStdString();
    EXPECT_TRUE(w.wyjscie.contains(QStringLiteral("] Ok"))) << w.wyjscie.toStdString();
    EXPECT_TRUE(w.wyjscie.contains(QStringLiteral("Zakończono: wierszy ")));
    // The trailing comma closes the number: with 12 rows expected, "utworzone 120," does not
    // match.
    EXPECT_TRUE(w.wyjscie.contains(QStringLiteral("utworzone %1,").arg(roster.WierszeMiesiaca))) << w.wyjscie.toStdString();
    EXPECT_TRUE(w.bledy.isEmpty()) << w.bledy.toStdString();

    // Again: the same rows, refreshed.
    const auto w2 = InstalacjaDemo::uruchom(argumenty(2025, 1));
    ASSERT_EQ(w2.kod, 0);
    // An unchanged total shows that the second run updated rows in place; inserting them again
    // would have doubled it.
    EXPECT_EQ(wiersze(2025, 1), roster.WierszeMiesiaca);
    EXPECT_TRUE(w2.wyjscie.contains(QStringLiteral("zaktualizowane %1,").arg(roster.WierszeMiesiaca))) << w2.wyjscie.toStdString();
}

TEST_F(Narzedzie, ReaderMessagesArePrintedAndTheRunGoesOn) {
    // Only the database file of company 2 goes. The main database stays usable, so the failure
    // belongs to one company and not to the whole run.
    ASSERT_TRUE(QFile::remove(inst.plikBazyFirmy(2)));
    const auto w = InstalacjaDemo::uruchom(argumenty(2025, 1));
    ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
    EXPECT_TRUE(w.wyjscie.contains(QStringLiteral("Błąd: Błąd zliczania dokumentów firmy nr: 2")))
        << w.wyjscie.toStdString();
    // The total is still that of a full month: a company whose documents cannot be counted does
    // not cost the month a row.
    EXPECT_EQ(wiersze(2025, 1), roster.WierszeMiesiaca);
    // The failed opening is in the module's start-up error log, as in the host.
    EXPECT_FALSE(QDir(inst.folder() + QStringLiteral("/Moduly/P7341"))
                     .entryList({QStringLiteral("ErrorLog_*.Txt")}, QDir::Files)
                     .isEmpty());
}

TEST_F(Narzedzie, AnErrorThatEndsTheRunGivesItsOwnExitStatus) {
    {
        auto b = inst.glowna();
        // Overwrites the January declarations of four definitions with bytes that are not a form,
        // so reading them fails in the middle of the refresh rather than at the connection.
        fb::exec(*b, QStringLiteral("update Q7_DEKLARACJE set DANE_DEKLARACJI = :D where ID_DEFINICJI_DEKLARACJI "
                                    "in (1, 2, 3, 4) and DATA_DEKLARACJI between '2025-01-01' and '2025-01-31'"),
                 {{QStringLiteral("D"), fb::Value::blob("nie formularz")}});
        // The tool works in a transaction of its own and sees the damaged declarations only once
        // they are committed.
        b->commitRetaining();
    }
    const auto w = InstalacjaDemo::uruchom(argumenty(2025, 1));
    EXPECT_EQ(w.kod, 3) << w.wyjscie.toStdString();
    EXPECT_TRUE(w.bledy.contains(QStringLiteral("Błąd: odświeżanie przerwane"))) << w.bledy.toStdString();
    EXPECT_TRUE(w.bledy.contains(QStringLiteral("Nie można odczytać danych deklaracji"))) << w.bledy.toStdString();
    // Only an upper bound is checked, because how many rows were written before the run stopped is
    // not fixed here.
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
    // The content is const and replace() changes its object, so the replacement works on a copy.
    // If the session did not contain the text, the file would stay as it was and the status check
    // below would fail.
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
        // The expected count comes from the roster itself: companies of 2025 assigned to user 3
        // and not archived. The coalesce makes a null ARCHIWALNA count as not archived.
        jego = int(fb::scalar(*b, QStringLiteral("select count(*) from P7341_ZLD_FIRMY f join P7341_ZLD_UZYTKOWNICY u on "
                                                 "u.ID_ZLD_FIRMY = f.ID where f.ROK = 2025 and u.ID_UZYTKOWNIKA = 3 and "
                                                 "coalesce(f.ARCHIWALNA, 0) <> 1"))
                       .toInt());
    }
    // Both bounds matter: with 0 a run that wrote nothing would pass, and with the full month so
    // would a run that ignored --user.
    ASSERT_GT(jego, 0);
    ASSERT_LT(jego, roster.WierszeMiesiaca);
    const auto w = InstalacjaDemo::uruchom(argumenty(2025, 1) << QStringLiteral("--user") << QStringLiteral("3"));
    ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
    EXPECT_EQ(wiersze(2025, 1), jego);
    EXPECT_TRUE(w.wyjscie.contains(QStringLiteral("(id 3)"))) << w.wyjscie.toStdString();
}

// A run that cannot do its work says why once ("Błąd: " is not doubled) and ends with the status
// the README gives; a failed connection never aborts the tool.
TEST_F(Narzedzie, FailuresEndWithTheirExitStatusAndOneMessage) {
    // Replaces text in a file and insists that the text is there, since otherwise a case would run
    // against an unchanged file. The ASSERT macros return without a value, so the lambda must
    // return void. The last write reaches the disk when f is destroyed, before the tool starts.
    auto zmienPlik = [](const QString& plik, const QByteArray& co, const QByteArray& naCo) {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray tresc = f.readAll();
        f.close();
        ASSERT_TRUE(tresc.contains(co)) << plik.toStdString();
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(tresc).replace(co, naCo));
    };
    const QString config = inst.folder() + QStringLiteral("/config.xml");
    QFile::copy(config, config + QStringLiteral(".wzor"));
    // QFile::copy does not overwrite an existing file, so the changed configuration is removed
    // before the saved one is put back.
    auto przywroc = [&] {
        QFile::remove(config);
        QFile::copy(config + QStringLiteral(".wzor"), config);
    };
    struct Przypadek {
        const char* opis;
        std::function<void()> przygotuj;
        int kod;
        const char* bledy;    // how the error line starts
        const char* zawiera;  // and what it names
        int logi = 0;         // lines of the log before it: one per row not written, with the server's text
    } const przypadki[] = {
        {"a database user without rights on the host's user table",
         [&] { zmienPlik(config, "DATABASE_USER=\"SYSDBA\"", "DATABASE_USER=\"GOSC\""); }, 1,
         "Błąd: Nie udało się połączyć z bazą danych: ", "AD_USERS"},
        {"a main database that is not there",
         [&] {
             zmienPlik(config, QByteArray(schemat::kPlikBazyGlownej), "BRAK.FDB");
         },
         1, "Błąd: Nie udało się połączyć z bazą danych: ", "BRAK.FDB"},
        {"rows the database refuses to take",
         [&] {
             // This case has to stay last. The trigger remains in the database, where przywroc,
             // which restores only config.xml, does not undo it, and the run after the loop relies
             // on it.
             auto b = inst.glowna();
             b->execute(QStringLiteral("create exception TEST_ODMOWA 'zapis odrzucony'"));
             // The exception is committed before the trigger that refers to it is created.
             b->commitRetaining();
             // Refuses only the company with the lowest IDFIRMY of 2025, which is why the case
             // expects one log line and the other rows can still be written.
             b->execute(QStringLiteral(
                 "create trigger TEST_ODMOWA_ZAPISU for P7341_ZLD_DANE before insert as begin "
                 "if (new.IDFIRMY = (select min(IDFIRMY) from P7341_ZLD_FIRMY where ROK = 2025)) then "
                 "exception TEST_ODMOWA; end"));
             b->commitRetaining();
         },
         4, "Błąd: nie udało się zapisać wierszy: ", "wycofane", 1},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        przywroc();
        p.przygotuj();
        const auto w = InstalacjaDemo::uruchom(argumenty(2025, 1));
        EXPECT_EQ(w.kod, p.kod) << w.bledy.toStdString() << w.wyjscie.toStdString();
        const QStringList linie = w.bledy.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Fatal on a mismatch, because last() and the indexing below need these lines to exist.
        // For the refused row that is 1 + 1 = 2 lines, for the connection failures 0 + 1 = 1.
        ASSERT_EQ(linie.size(), p.logi + 1) << w.bledy.toStdString();
        EXPECT_TRUE(linie.last().startsWith(QString::fromUtf8(p.bledy))) << w.bledy.toStdString();
        EXPECT_TRUE(linie.last().contains(QString::fromUtf8(p.zawiera))) << w.bledy.toStdString();
        for (int i = 0; i < p.logi; ++i) {
            EXPECT_TRUE(linie[i].startsWith(QStringLiteral("tavik.ledger: nie zapisano wiersza miesiąca 2025-01 firmy ")))
                << linie[i].toStdString();
            EXPECT_TRUE(linie[i].contains(QStringLiteral("zapis odrzucony"))) << linie[i].toStdString();
        }
        EXPECT_FALSE((w.bledy + w.wyjscie).contains(QStringLiteral("Błąd: Błąd:"))) << w.bledy.toStdString();
        EXPECT_TRUE(w.bledy.endsWith(QLatin1Char('\n'))) << w.bledy.toStdString();
    }
    // The refused rows are counted in the summary; every other row of the month is there.
    const auto w = InstalacjaDemo::uruchom(argumenty(2025, 1));
    // The last case left config.xml intact and its trigger active, so this run connects, tries the
    // refused row again and fails on it again.
    EXPECT_EQ(w.kod, 4);
    EXPECT_FALSE(w.wyjscie.contains(QStringLiteral("nieudane zapisy 0,"))) << w.wyjscie.toStdString();
    EXPECT_GT(wiersze(2025, 1), 0);
    EXPECT_LT(wiersze(2025, 1), roster.WierszeMiesiaca);
}

namespace {

// Starts `program` with core dumps on in `katalog`, lets it run until `gotowy`, ends it with
// SIGSEGV and gives what it left there under the name of a core (empty: nothing).
QByteArray zrzutPoAwarii(const QString& program, const QStringList& argumenty, const QString& katalog,
                         const std::function<bool()>& gotowy) {
    QProcess p;
    // With a relative core_pattern the kernel writes the core into the working directory of the
    // process, which is where the search below looks.
    p.setWorkingDirectory(katalog);
    // Runs in the child between fork and exec, so the test's own limit stays untouched while the
    // program inherits the raised one. Raising the soft limit to the hard one needs no privilege;
    // if the hard limit is 0, no core appears.
    p.setChildProcessModifier([] {
        rlimit r{};
        if (::getrlimit(RLIMIT_CORE, &r) == 0) {
            r.rlim_cur = r.rlim_max;
            ::setrlimit(RLIMIT_CORE, &r);
        }
    });
    p.start(program, argumenty);
    // A program that did not start gives the same empty result as one that left no core, so the
    // caller needs its own proof that it ran.
    if (!p.waitForStarted(10000)) return {};
    QElapsedTimer t;
    t.start();
    while (!gotowy() && t.elapsed() < 15000) QThread::msleep(20);
    ::kill(pid_t(p.processId()), SIGSEGV);
    // The process counts as finished only after the kernel has written its core, so the files read
    // below are complete.
    p.waitForFinished(30000);
    QByteArray zrzut;
    for (const QString& plik : QDir(katalog).entryList({QStringLiteral("core*")}, QDir::Files)) {
        QFile f(QDir(katalog).filePath(plik));
        if (f.open(QIODevice::ReadOnly)) zrzut += f.readAll();
        // Removed so that a later call with the same directory does not take this core for its
        // own; the test below makes two such calls.
        f.remove();
    }
    return zrzut;
}

}  // namespace

// A crash of the tool while it holds the database password (here: waiting for a server that
// never answers) leaves no core that carries it.
TEST_F(Narzedzie, ACrashLeavesNoCoreWithThePassword) {
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    // Core dumps must be possible here at all: a program of no secrets leaves one.
    if (zrzutPoAwarii(QStringLiteral("/bin/sleep"), {QStringLiteral("30")}, katalog.path(), [] { return true; })
            .isEmpty())
        GTEST_SKIP() << "no core dumps on this machine (core_pattern, limits)";

    testy::TMilczacySerwer milczacy;
    ASSERT_TRUE(milczacy.Dziala());
    // Random for each run, so a match in a dump can only come from this configuration.
    const QString haslo = QStringLiteral("Tajne-") + QUuid::createUuid().toString(QUuid::Id128);
    const QSettings ini(inst.folder() + QStringLiteral("/Moduly/P7341/P7341.ini"), QSettings::IniFormat);
    konfiguracja::WpisSerwera w;
    // The session selects the configuration by name; with another name the tool would end before
    // connecting, as ConnectionProblems shows.
    w.nazwa = QString::fromLatin1(demo::kNazwaKonfiguracji);
    w.serwer = QStringLiteral("127.0.0.1");
    w.port = QString::number(milczacy.Port());
    w.protokol = konfiguracja::Tcp;
    // The path need not exist, since the server never answers the attach.
    w.sciezka = QStringLiteral("/dane/GLOWNA.FDB");
    w.uzytkownik = QStringLiteral("SYSDBA");
    w.haslo = haslo;
    // Written with the key from the installation's own P7341.ini, so that the tool can read the
    // password back.
    konfiguracja::zapiszKonfiguracje(inst.folder() + QStringLiteral("/config.xml"), {w},
                                     ini.value(QStringLiteral("host/klucz_konfiguracji")).toString());

    // The first accepted connection is the signal to crash the tool: by then it has read the
    // configuration and is waiting for the reply.
    const QByteArray zrzut = zrzutPoAwarii(QStringLiteral(TAVIK_REFRESH_EXE), argumenty(2025, 1), katalog.path(),
                                           [&] { return milczacy.Przyjete() > 0; });
    // Without this check, a tool that ended early would leave no core either and the test would
    // pass for the wrong reason.
    EXPECT_GT(milczacy.Przyjete(), 0u) << "the tool never came to the attach";
    EXPECT_FALSE(zrzut.contains(haslo.toUtf8()));
    // QString keeps its text as UTF-16, so the password is also sought in that form, two bytes per
    // unit: 6 + 32 = 38 characters make 76 bytes.
    EXPECT_FALSE(zrzut.contains(QByteArray(reinterpret_cast<const char*>(haslo.utf16()), haslo.size() * 2)));
    // Stricter than the two searches above, which tell on a failure whether the core really
    // carried the password.
    EXPECT_TRUE(zrzut.isEmpty()) << "a core of " << zrzut.size() << " bytes";
}
