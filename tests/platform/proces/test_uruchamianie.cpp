// Programs we start get nothing of ours: no descriptor beyond 0-2, so no database socket or
// file, and with them no lock, outlives us in a viewer or an installer.
#include "hostapi/Q7Runtime.h"
#include "platform/proces/Uruchamianie.h"
#include "platform/fb/fb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Waits until the file exists (the started program writes it) and gives its content.
QByteArray czekajNaPlik(const QString& sciezka, int ms = 10000) {
    QElapsedTimer zegar;
    zegar.start();
    while (zegar.elapsed() < ms) {
        QFile f(sciezka);
        if (f.exists() && f.open(QIODevice::ReadOnly)) return f.readAll();
        QThread::msleep(20);
    }
    return {};
}

void zabij(const QByteArray& pid) {
    bool ok = false;
    const int n = pid.trimmed().toInt(&ok);
    if (ok && n > 1) ::kill(n, SIGKILL);
}

TEST(Uruchamianie, TheProgramHasOnlyTheStandardDescriptorsAndNullInput) {
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    // Descriptors of ours without close-on-exec, as database sockets and files are.
    int para[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, para), 0);
    const int plik = ::open("/proc/self/exe", O_RDONLY);
    ASSERT_GE(plik, 0);

    const QString wynik = katalog.filePath(QStringLiteral("fd.txt"));
    ASSERT_TRUE(tavik::UruchomOdlaczony(
        QStringLiteral("sh"),
        {QStringLiteral("-c"),
         // The shell's own descriptors, listed by its child; "exec" redirects without keeping
         // a saved copy of standard output.
         QStringLiteral("exec > '%1.tmp'; ls /proc/$$/fd; readlink /proc/$$/fd/0; mv '%1.tmp' '%1'").arg(wynik)}));
    const QList<QByteArray> linie = czekajNaPlik(wynik).trimmed().split('\n');
    ::close(para[0]);
    ::close(para[1]);
    ::close(plik);
    ASSERT_EQ(linie.size(), 4) << linie.join(' ').constData();
    EXPECT_EQ(linie[0], "0");
    EXPECT_EQ(linie[1], "1");
    EXPECT_EQ(linie[2], "2");
    EXPECT_EQ(linie[3], "/dev/null");
}

TEST(Uruchamianie, AProgramThatCannotBeStartedIsReported) {
    QTemporaryDir katalog;
    const QString zwykly = katalog.filePath(QStringLiteral("nie-program"));
    QFile f(zwykly);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("tekst");
    f.close();
    struct Przypadek {
        const char* opis;
        QString program;
    } przypadki[] = {
        {"not in PATH", QStringLiteral("tavik-nie-ma-takiego-programu")},
        {"missing path", katalog.filePath(QStringLiteral("brak"))},
        {"not executable", zwykly},
    };
    for (const auto& p : przypadki) EXPECT_FALSE(tavik::UruchomOdlaczony(p.program, {})) << p.opis;
}

// A watched program that cannot run or ends with an error is reported afterwards, on the event
// loop, without the caller waiting; one that ends well or still runs when the watch ends is not.
TEST(Uruchamianie, AWatchedProgramThatFailsIsReportedLater) {
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    const QString zwykly = katalog.filePath(QStringLiteral("nie-program"));
    {
        QFile f(zwykly);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("tekst\n");
    }
    const QString slad = katalog.filePath(QStringLiteral("slad"));
    struct Przypadek {
        const char* opis;
        QString program;
        QStringList argumenty;
        int czekajMs;
        bool zgloszony;
    } const przypadki[] = {
        {"exit 3", QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("touch '%1'; exit 3").arg(slad)}, 10000, true},
        {"killed", QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("touch '%1'; kill -9 $$").arg(slad)}, 10000, true},
        {"not executable", zwykly, {}, 10000, true},
        {"exit 0", QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("touch '%1'; exit 0").arg(slad)}, 1000, false},
        {"still running when the watch ends", QStringLiteral("/bin/sh"),
         {QStringLiteral("-c"), QStringLiteral("touch '%1'; sleep 2; exit 3").arg(slad)}, 100, false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        QFile::remove(slad);
        bool zgloszony = false;
        QElapsedTimer zegar;
        zegar.start();
        ASSERT_TRUE(tavik::UruchomIObserwuj(p.program, p.argumenty, p.czekajMs, [&] { zgloszony = true; }));
        EXPECT_LT(zegar.elapsed(), 1000) << "the caller does not wait for the program";
        if (p.zgloszony) {
            while (!zgloszony && zegar.elapsed() < 10000) QTest::qWait(20);
            EXPECT_TRUE(zgloszony);
        } else {
            // Long enough for the watch to end: the program has run, and the watch is over.
            czekajNaPlik(slad);
            QTest::qWait(p.czekajMs + 500);
            EXPECT_FALSE(zgloszony);
        }
    }
    EXPECT_FALSE(tavik::UruchomIObserwuj(QStringLiteral("tavik-nie-ma-takiego-programu"), {}, 100, [] {}));
}

// Starts the probe on the database, waits for its program, kills the probe with SIGKILL and
// leaves the program running; returns the program's process id.
QByteArray sondaZabitaPrzyZyjacymProgramie(const QString& baza, const QString& pidfile,
                                           const QString& klucz = QString()) {
    QProcess sonda;
    QStringList argumenty{baza, pidfile};
    if (!klucz.isEmpty()) argumenty << klucz;
    sonda.start(QStringLiteral(PROBE_EXE), argumenty);
    EXPECT_TRUE(sonda.waitForStarted(10000));
    EXPECT_TRUE(sonda.waitForReadyRead(30000)) << sonda.readAllStandardError().constData();
    EXPECT_EQ(sonda.readAllStandardOutput().trimmed(), "gotowe");
    const QByteArray pid = czekajNaPlik(pidfile);
    EXPECT_FALSE(pid.isEmpty());
    sonda.kill();
    sonda.waitForFinished(10000);
    // The program is alive and is not the probe's any more.
    EXPECT_EQ(::kill(pid.trimmed().toInt(), 0), 0);
    return pid;
}

TEST(Uruchamianie, AnEmbeddedDatabaseOpensAgainWhileTheProgramOfAKilledParentLives) {
    QTemporaryDir katalog;
    const QString sciezka = katalog.filePath(QStringLiteral("baza.fdb"));
    {
        fb::Database baza;
        baza.create(sciezka);
    }
    const QByteArray pid = sondaZabitaPrzyZyjacymProgramie(sciezka, katalog.filePath(QStringLiteral("pid")));
    fb::Database znowu;
    znowu.setName(sciezka);
    EXPECT_NO_THROW(znowu.connect());
    znowu.disconnect();
    zabij(pid);
}

TEST(Uruchamianie, ALockOfAKilledParentIsFreeWhileItsProgramLives) {
    const QString serwer = qEnvironmentVariable("TAVIK_TEST_FB_SERVER");
    if (serwer.isEmpty()) GTEST_SKIP() << "no test server (TAVIK_TEST_FB_SERVER)";
    const QString dane = qEnvironmentVariable("TAVIK_TEST_FB_DATA", QDir::tempPath());
    const QString baza = serwer + QLatin1Char(':') +
                         QDir(dane).absoluteFilePath(QStringLiteral("uruchamianie-%1.fdb")
                                                         .arg(QUuid::createUuid().toString(QUuid::Id128)));
    fb::Database moja;
    moja.setUser(qEnvironmentVariable("TAVIK_TEST_FB_USER"));
    moja.setPassword(qEnvironmentVariable("TAVIK_TEST_FB_PASSWORD"));
    moja.create(baza);
    moja.execute(QStringLiteral("create table SEMAFORY (NAZWA varchar(200) not null primary key)"));
    moja.commitRetaining();

    QTemporaryDir katalog;
    const QString klucz = QStringLiteral("P7341_ZLD_DANE1020261");
    const QByteArray pid = sondaZabitaPrzyZyjacymProgramie(baza, katalog.filePath(QStringLiteral("pid")), klucz);

    // The server rolls back a dead attachment as soon as its socket closes; allow it a moment
    // to notice, but a socket kept open by the program would hold the key for a minute.
    auto* blokada = static_cast<q7::IQ7Blokada*>(q7::Q7API()->PobierzSerwis(q7::INT_LOCK));
    blokada->UstawBaze(&moja);
    blokada->UstawTabele(QStringLiteral("SEMAFORY"));
    blokada->UstawPole(QStringLiteral("NAZWA"));
    bool wolna = false;
    for (int i = 0; i < 50 && !wolna; ++i) {
        wolna = blokada->Zablokuj(QString(), klucz, 0);
        if (!wolna) QThread::msleep(100);
    }
    EXPECT_TRUE(wolna);
    if (wolna) blokada->Odblokuj(klucz);
    blokada->Release();
    zabij(pid);
    moja.drop();
}

}  // namespace
