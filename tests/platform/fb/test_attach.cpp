// Which way an attachment goes, and how long it may wait: a plain path is the embedded engine's
// alone, and a server that accepts the connection but never answers ends the attach within its
// time-out, with a message that names it.
#include "platform/fb/fb.h"
#include "tests/wspolne/MilczacySerwer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

using ::testy::TMilczacySerwer;

// An empty serwer means the string names no server. A colon counts as the end of a host name
// neither after a slash, as in "/dane/a:b.fdb", nor after a lone drive letter, as in "C:\Dane"; a
// port stays in the result, as in "localhost/3057".
TEST(Attach, KnowsWhichConnectionStringsNameAServer) {
    const struct {
        const char* tekst;
        const char* serwer;
    } przypadki[] = {
        {"/dane/F00001.FDB", ""},
        {"/dane/a:b.fdb", ""},
        {"dane/F00001.FDB", ""},
        {"C:\\Dane\\F00001.FDB", ""},
        {"localhost:/dane/F00001.FDB", "localhost"},
        {"srv:C:\\Dane\\F00001.FDB", "srv"},
        {"localhost/3057:/dane/F00001.FDB", "localhost/3057"},
        {"inet://srv:3050/dane/x.fdb", "srv:3050"},
        {"inet:///dane/x.fdb", "localhost"},
        {"\\\\srv\\dane\\x.fdb", "srv"},
    };
    for (const auto& p : przypadki) EXPECT_EQ(fb::serverOf(p.tekst), QString(p.serwer)) << p.tekst;
}

TEST(Attach, AServerThatNeverAnswersFailsWithinTheTimeOutNamingIt) {
    TMilczacySerwer serwer;
    // Without a working listener the connection would be refused at once and the time-out never
    // reached.
    ASSERT_TRUE(serwer.Dziala());
    const QString nazwa = QStringLiteral("127.0.0.1/%1:/dane/F00001.FDB").arg(serwer.Port());
    fb::Database db;
    db.setName(nazwa);
    db.setPassword("x");
    db.setConnectTimeout(2);
    QElapsedTimer t;
    t.start();
    try {
        db.connect();
        FAIL() << "connected to a listener that never answers";
    } catch (const fb::Error& e) {
        // Four times the 2 s set above: room for a slow machine, while a much longer wait still
        // fails.
        EXPECT_LT(t.elapsed(), 8000);
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("Serwer bazy danych 127.0.0.1/%1 nie odpowiedział w ciągu 2 s.").arg(serwer.Port())))
            << e.message().toStdString();
    }
    EXPECT_FALSE(db.connected());
    // At least one accepted connection shows that the attach reached the listener and then waited,
    // rather than failing earlier.
    EXPECT_GE(serwer.Przyjete(), 1u);
}

TEST(Attach, APlainPathToAMissingFileFailsAtOnceWhateverListensOnTheDefaultPort) {
    TMilczacySerwer serwer(3050);
    // With the port held by another program, the count of connections at the end would prove
    // nothing.
    if (!serwer.Dziala()) GTEST_SKIP() << "port 3050 is taken";
    QTemporaryDir katalog;
    fb::Database db;
    db.setName(katalog.filePath("nie_ma.fdb"));
    QElapsedTimer t;
    t.start();
    EXPECT_THROW(db.connect(), fb::Error);
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_FALSE(db.connected());
    // Zero connections show that the missing file was not sought through a server on this machine
    // either.
    EXPECT_EQ(serwer.Przyjete(), 0u);
}

}  // namespace
