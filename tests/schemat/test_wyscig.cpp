// Two module instances starting at once on one database served by a Firebird server: one
// upgrades, the other is told that someone else is upgrading and ends its run.
#include "SchematTestowy.h"

#include "Uparametry.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QUuid>

#include <array>
#include <memory>

using namespace schemat_test;

namespace {

constexpr int LimitMs = 120000;  // a safety net against a hung child, not a measurement

// Holds the sign-in data and the directory for the test database. ustaw() sets the user and
// password only; the database name comes separately, through create() or setName(), and the
// credentials must be in place before either connects.
struct TSerwer {
    QString serwer, uzytkownik, haslo, katalog;
    void ustaw(fb::Database& baza) const {
        baza.setUser(uzytkownik);
        baza.setPassword(haslo);
    }
};

// Drops the test's database on every way out of the test.
struct TUsuwanieBazy {
    // Held by reference, so the TSerwer has to outlive this object.
    const TSerwer& serwer;
    QString polaczenie;
    // Dropping needs an open connection, so the destructor makes its own. Exceptions end here
    // because one leaving a destructor would terminate the whole test program.
    ~TUsuwanieBazy() {
        try {
            fb::Database baza;
            serwer.ustaw(baza);
            baza.setName(polaczenie);
            baza.connect();
            baza.drop();
        } catch (const std::exception&) {
        }
    }
};

// QProcess needs an application object. Qt keeps references to argc and argv for as long as that
// object lives, hence the statics. An instance that already exists is used instead of creating a
// second one.
QCoreApplication& aplikacja() {
    static int argc = 1;
    static char nazwa[] = "schemat_tests";
    static char* argv[] = {nazwa, nullptr};
    static QCoreApplication* app =
        QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

// Undoes the escaping that keeps a message on one output line. One pass from left to right
// consumes a backslash together with the character after it, so an escaped backslash followed by n
// gives a backslash and n, not a line break. A lone backslash at the end stays.
QString zdekoduj(const QString& tekst) {
    QString wynik;
    for (int i = 0; i < tekst.size(); ++i) {
        if (tekst[i] != QLatin1Char('\\') || i + 1 == tekst.size()) {
            wynik += tekst[i];
            continue;
        }
        const QChar c = tekst[++i];
        wynik += c == QLatin1Char('r') ? QChar('\r') : c == QLatin1Char('n') ? QChar('\n') : c;
    }
    return wynik;
}

// The standard output of one child, split into lines. Its outcome is the exact line "WYNIK 1"; a
// longer line that merely contains this text does not count.
struct TWynikProby {
    QStringList linie;
    bool wynik() const { return linie.contains(QStringLiteral("WYNIK 1")); }
    QStringList komunikaty() const {
        QStringList k;
        // The prefix "KOMUNIKAT " is 10 characters long, so mid(10) leaves just the escaped
        // message.
        for (const QString& l : linie)
            if (l.startsWith(QStringLiteral("KOMUNIKAT "))) k << zdekoduj(l.mid(10));
        return k;
    }
};

TEST(SchematWieleProcesow, DwieInstancjeNaRazJednaAktualizujeDrugaDostajeKomunikat) {
    TSerwer serwer{qEnvironmentVariable("TAVIK_TEST_FB_SERVER"),
                   qEnvironmentVariable("TAVIK_TEST_FB_USER", QStringLiteral("SYSDBA")),
                   qEnvironmentVariable("TAVIK_TEST_FB_PASSWORD"),
                   qEnvironmentVariable("TAVIK_TEST_FB_DATA")};
    // The password may be empty and the user has a default, but without a server or a directory
    // there is nowhere to create the database.
    if (serwer.serwer.isEmpty() || serwer.katalog.isEmpty())
        GTEST_SKIP() << "TAVIK_TEST_FB_SERVER or TAVIK_TEST_FB_DATA not set: the multi-process "
                        "case needs a Firebird server";
    aplikacja();

    // The random identifier in the name keeps runs that share a server directory from meeting each
    // other's file.
    const QString plik = QDir(serwer.katalog).filePath(
        QStringLiteral("schemat_%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128)));
    const QString polaczenie = serwer.serwer + QLatin1Char(':') + plik;
    {
        // The host's database: its lock table and its add-on settings table, no module table.
        fb::Database baza;
        serwer.ustaw(baza);
        baza.create(polaczenie, QStringLiteral("WIN1250"));
        UtworzSemafory(baza);
        tavik::TParametry(baza).CzytajTekst(-1, QStringLiteral("WERSJABAZY"));
        baza.disconnect();
    }
    // Declared before the processes and the later connection, so it is destroyed after them: on an
    // early return the QProcess destructors end the children first, and the drop does not meet
    // their connections.
    TUsuwanieBazy usuwanie{serwer, polaczenie};

    // Both start at once; whichever gets the lock stops right after taking it and waits for
    // the test, so the other one is sure to meet the lock.
    std::array<std::unique_ptr<QProcess>, 2> proby;
    // Output is gathered over many reads, since a line may arrive in pieces.
    std::array<QByteArray, 2> wyjscie;
    QProcessEnvironment srodowisko = QProcessEnvironment::systemEnvironment();
    srodowisko.insert(QStringLiteral("TAVIK_SCHEMAT_PROBE_PAUZA"), QStringLiteral("1"));
    for (auto& p : proby) {
        p = std::make_unique<QProcess>();
        p->setProcessEnvironment(srodowisko);
        // Error output stays out of the lines that are parsed; it is shown only in the failure
        // trace.
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start(QStringLiteral(SCHEMAT_PROBE), {polaczenie});
    }
    // Waiting begins only after both have been launched, so the first gets no head start from it.
    for (auto& p : proby) ASSERT_TRUE(p->waitForStarted(LimitMs)) << s(p->errorString());

    // Index of the child holding the lock, -1 while there is none; the other child is then 1 -
    // trzyma.
    int trzyma = -1, trzymajacych = 0;
    QElapsedTimer zegar;
    zegar.start();
    while (zegar.elapsed() < LimitMs) {
        // Counted afresh in each pass because the collected output keeps its markers; otherwise a
        // single holder would count as two on the second pass.
        trzymajacych = 0;
        for (int i = 0; i < 2; ++i) {
            // No event loop runs here, so this wait is what lets QProcess receive data and notice
            // an exit. Output is read even from a finished child, to collect what it left behind.
            if (proby[i]->state() != QProcess::NotRunning) proby[i]->waitForReadyRead(20);
            wyjscie[i] += proby[i]->readAllStandardOutput();
            if (wyjscie[i].contains("ZABLOKOWANO\n")) {
                trzyma = i;
                ++trzymajacych;
            }
        }
        const bool obaSkonczone = proby[0]->state() == QProcess::NotRunning &&
                                  proby[1]->state() == QProcess::NotRunning;
        // Stops when both have ended, when both hold the lock, or, as expected, when one holds it
        // and the other has ended. A holder beside a running child is not enough: the second must
        // still meet the lock.
        if (obaSkonczone || trzymajacych == 2 ||
            (trzyma >= 0 && proby[1 - trzyma]->state() == QProcess::NotRunning))
            break;
    }
    ASSERT_LT(trzymajacych, 2) << "both instances started the upgrade at once";
    ASSERT_GE(trzyma, 0) << "no instance started the upgrade:\n"
                         << wyjscie[0].toStdString() << "\n---\n" << wyjscie[1].toStdString();
    QProcess& zwyciezca = *proby[trzyma];
    QProcess& drugi = *proby[1 - trzyma];
    ASSERT_EQ(drugi.state(), QProcess::NotRunning) << "the second instance did not end";

    // The upgrader goes on now that the other one has ended.
    zwyciezca.write("\n");
    // The channel closes after the pending newline is written, so the paused child gets its line
    // and then end of input.
    zwyciezca.closeWriteChannel();
    ASSERT_TRUE(zwyciezca.waitForFinished(LimitMs));
    // Collects what arrived after the loop's last read, such as the holder's result lines.
    wyjscie[trzyma] += zwyciezca.readAllStandardOutput();
    wyjscie[1 - trzyma] += drugi.readAllStandardOutput();

    const auto linie = [](const QByteArray& b) {
        return TWynikProby{QString::fromUtf8(b).split(QLatin1Char('\n'), Qt::SkipEmptyParts)};
    };
    const TWynikProby wygrany = linie(wyjscie[trzyma]);
    const TWynikProby przegrany = linie(wyjscie[1 - trzyma]);
    SCOPED_TRACE("upgrader:\n" + s(wygrany.linie) + "\nother:\n" + s(przegrany.linie) +
                 "\nstderr:\n" + zwyciezca.readAllStandardError().toStdString() + "\n---\n" +
                 drugi.readAllStandardError().toStdString());
    EXPECT_EQ(zwyciezca.exitCode(), 0);
    // Being refused is an orderly end too: the exit code is 0 and only the missing "WYNIK 1" tells
    // the two outcomes apart.
    EXPECT_EQ(drugi.exitCode(), 0);
    EXPECT_TRUE(wygrany.wynik());
    EXPECT_TRUE(wygrany.komunikaty().isEmpty());
    EXPECT_TRUE(wygrany.linie.contains(QStringLiteral("WERSJA 15")));
    EXPECT_FALSE(przegrany.wynik());
    EXPECT_FALSE(przegrany.linie.contains(QStringLiteral("ZABLOKOWANO")));
    EXPECT_EQ(s(przegrany.komunikaty()),
              "Nastapiła próba aktualizacji bazy danych wtyczki \"Tavik\". Niestety ktoś inny w "
              "tej chwili aktualizuje tabelę danych tej wtyczki. Proszę chwilę poczekać i "
              "ponownie spróbować uruchomić wtyczkę");

    // The schema is that of one run; the version is stored once.
    fb::Database baza;
    serwer.ustaw(baza);
    baza.setName(polaczenie);
    baza.connect();
    EXPECT_EQ(OpisSchematu(baza), OczekiwanyOpis());
    EXPECT_EQ(fb::scalar(baza, "select count(*) from WTY_PARAMETRY where KLUCZ = 'WERSJABAZY'")
                  .toInt(),
              1);
    EXPECT_EQ(s(tavik::TParametry(baza).CzytajTekst(-1, "WERSJABAZY")), "15");
    // The table must exist for the count to succeed, and the upgrade leaves it empty.
    EXPECT_EQ(LiczbaWierszy(baza, "P7341_ZLD_UZYTKOWNICY"), 0);
    baza.disconnect();
}

}  // namespace
