// The runtime's lock service on a database served by the private test server: between
// processes (lock_probe children), within one process, and when connections go away.
#include "hostapi/Q7Blokady.h"
#include "hostapi/Q7Runtime.h"

#include "platform/fb/fb.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

struct SerwerTestowy {
    QString serwer = qEnvironmentVariable("TAVIK_TEST_FB_SERVER");
    QString uzytkownik = qEnvironmentVariable("TAVIK_TEST_FB_USER");
    QString haslo = qEnvironmentVariable("TAVIK_TEST_FB_PASSWORD");
    QString dane = qEnvironmentVariable("TAVIK_TEST_FB_DATA");
    bool dostepny() const { return !serwer.isEmpty() && !dane.isEmpty(); }
};

const SerwerTestowy& serwer() {
    static const SerwerTestowy s;
    return s;
}

QString& stringPolaczenia() {
    static QString s;
    return s;
}

std::unique_ptr<fb::Database> polacz() {
    auto baza = std::make_unique<fb::Database>();
    baza->setName(stringPolaczenia());
    baza->setUser(serwer().uzytkownik);
    baza->setPassword(serwer().haslo);
    baza->connect();
    return baza;
}

// The service as the module uses it: a fresh object for every call.
q7::IQ7Blokada* usluga(fb::Database* baza) {
    auto* b = static_cast<q7::IQ7Blokada*>(q7::Q7API()->PobierzSerwis(q7::INT_LOCK));
    b->UstawBaze(baza);
    b->UstawTabele(QStringLiteral("SEMAFORY"));
    b->UstawPole(QStringLiteral("NAZWA"));
    return b;
}

bool zablokuj(fb::Database& baza, const QString& klucz) {
    q7::IQ7Blokada* b = usluga(&baza);
    const bool wynik = b->Zablokuj(QString(), klucz, 0);
    b->Release();
    return wynik;
}

void odblokuj(fb::Database& baza, const QString& klucz) {
    q7::IQ7Blokada* b = usluga(&baza);
    b->Odblokuj(klucz);
    b->Release();
}

// Children must not keep this process's database sockets alive: everything above stderr is
// closed when the child executes its program.
void bezDziedziczonychDeskryptorow() {
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
    const long najwyzszy = sysconf(_SC_OPEN_MAX);
    for (int fd = 3; fd < (najwyzszy > 0 ? najwyzszy : 4096); ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// A lock_probe child holding its own connection.
class Sonda {
public:
    explicit Sonda(const QString& klucz = QString()) {
        proces_.setChildProcessModifier(bezDziedziczonychDeskryptorow);
        proces_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList argumenty{stringPolaczenia()};
        if (!klucz.isEmpty()) argumenty << klucz;
        proces_.start(QStringLiteral(LOCK_PROBE_EXE), argumenty);
        EXPECT_TRUE(proces_.waitForStarted(30000));
        EXPECT_EQ(linia(), "READY");
    }
    ~Sonda() {
        if (proces_.state() == QProcess::NotRunning) return;
        proces_.write("quit\n");
        if (!proces_.waitForFinished(30000)) {
            proces_.kill();
            proces_.waitForFinished();
        }
    }

    QString linia() {
        while (!proces_.canReadLine()) {
            if (!proces_.waitForReadyRead(30000)) return QStringLiteral("<no answer>");
        }
        return QString::fromUtf8(proces_.readLine()).trimmed();
    }
    QString polecenie(const QString& tekst) {
        proces_.write((tekst + QLatin1Char('\n')).toUtf8());
        return linia();
    }
    void zabij() {
        proces_.kill();  // SIGKILL: no detach, no clean-up
        proces_.waitForFinished(30000);
    }

private:
    QProcess proces_;
};

// One database per test process on the test server, with the host's lock table, dropped at
// the end. Its character set does not matter to the locks; UTF8 needs no extra modules.
class BazaTestowa : public testing::Environment {
public:
    void SetUp() override {
        if (!serwer().dostepny()) return;
        const QString plik = QDir(serwer().dane).filePath(
            QStringLiteral("hostsim_blokady_%1.fdb").arg(QCoreApplication::applicationPid()));
        stringPolaczenia() = serwer().serwer + QLatin1Char(':') + plik;
        fb::Database baza;
        baza.setUser(serwer().uzytkownik);
        baza.setPassword(serwer().haslo);
        baza.create(stringPolaczenia(), QStringLiteral("UTF8"));
        baza.execute(QStringLiteral("create table SEMAFORY (NAZWA varchar(200) not null primary key)"));
        baza.commitRetaining();
        baza.disconnect();
        utworzona_ = true;
    }
    void TearDown() override {
        if (!utworzona_) return;
        try {
            polacz()->drop();
        } catch (const fb::Error& e) {
            ADD_FAILURE() << "drop: " << e.what();
        }
    }

private:
    bool utworzona_ = false;
};

class Blokady : public testing::Test {
protected:
    void SetUp() override {
        if (!serwer().dostepny())
            GTEST_SKIP() << "TAVIK_TEST_FB_SERVER/TAVIK_TEST_FB_DATA not set: no Firebird test server";
    }

    // Rows of the lock table as another connection sees them: a lock is never committed.
    static int64_t zapisaneKlucze() {
        return fb::scalar(*polacz(), QStringLiteral("select count(*) from SEMAFORY")).toInt();
    }
};

TEST_F(Blokady, SecondProcessIsRefusedUntilTheFirstUnlocks) {
    Sonda pierwsza(QStringLiteral("VX_UPDATE"));
    ASSERT_EQ(pierwsza.linia(), "HELD");
    Sonda druga(QStringLiteral("VX_UPDATE"));
    EXPECT_EQ(druga.linia(), "REFUSED");
    EXPECT_EQ(druga.polecenie("lock VX_UPDATE"), "REFUSED");

    EXPECT_EQ(pierwsza.polecenie("unlock"), "UNLOCKED");
    EXPECT_EQ(druga.polecenie("lock VX_UPDATE"), "HELD");
    EXPECT_EQ(pierwsza.polecenie("lock VX_UPDATE"), "REFUSED");
    EXPECT_EQ(druga.polecenie("unlock VX_UPDATE"), "UNLOCKED");
    EXPECT_EQ(zapisaneKlucze(), 0);
}

TEST_F(Blokady, KillingTheHolderFreesTheKey) {
    Sonda wlasciciel(QStringLiteral("P7341_ZLD_FIRMY17"));
    ASSERT_EQ(wlasciciel.linia(), "HELD");
    Sonda czekajacy(QStringLiteral("P7341_ZLD_FIRMY17"));
    ASSERT_EQ(czekajacy.linia(), "REFUSED");

    wlasciciel.zabij();
    // The server rolls a dead attachment back as soon as its socket closes; allow it a moment.
    QString odpowiedz;
    for (int proba = 0; proba < 100; ++proba) {
        odpowiedz = czekajacy.polecenie("lock P7341_ZLD_FIRMY17");
        if (odpowiedz == "HELD") break;
        QThread::msleep(100);
    }
    EXPECT_EQ(odpowiedz, "HELD");
}

TEST_F(Blokady, KeysWithEqualConcatenationsExcludeEachOther) {
    // Company 1 shareholder 12 and company 11 shareholder 2, May 2024.
    Sonda pierwsza(QStringLiteral("P7341_ZLD_DANE") + "1" + "12" + "2024" + "5");
    ASSERT_EQ(pierwsza.linia(), "HELD");
    Sonda druga;
    EXPECT_EQ(druga.polecenie(QStringLiteral("lock P7341_ZLD_DANE") + "11" + "2" + "2024" + "5"), "REFUSED");
    // The next month is another key.
    EXPECT_EQ(druga.polecenie(QStringLiteral("lock P7341_ZLD_DANE") + "11" + "2" + "2024" + "6"), "HELD");
}

TEST_F(Blokady, UnlockByANonHolderChangesNothing) {
    Sonda wlasciciel(QStringLiteral("P7341_ZLD_FIRMY5"));
    ASSERT_EQ(wlasciciel.linia(), "HELD");
    // Callers free a key after a refusal too.
    Sonda obcy(QStringLiteral("P7341_ZLD_FIRMY5"));
    ASSERT_EQ(obcy.linia(), "REFUSED");
    EXPECT_EQ(obcy.polecenie("unlock"), "UNLOCKED");
    EXPECT_EQ(obcy.polecenie("lock P7341_ZLD_FIRMY5"), "REFUSED");

    auto baza = polacz();
    odblokuj(*baza, QStringLiteral("P7341_ZLD_FIRMY5"));
    EXPECT_FALSE(zablokuj(*baza, QStringLiteral("P7341_ZLD_FIRMY5")));
    EXPECT_EQ(wlasciciel.polecenie("lock P7341_ZLD_FIRMY5"), "HELD");  // still its own
}

TEST_F(Blokady, SameConnectionRelocksAndCountsItsHolds) {
    auto baza = polacz();
    auto inna = polacz();
    const QString klucz = QStringLiteral("P7341_ZLD_DANE1020245");
    ASSERT_TRUE(zablokuj(*baza, klucz));
    EXPECT_TRUE(zablokuj(*baza, klucz));
    EXPECT_EQ(q7::LiczbaBlokad(baza.get()), 1);

    odblokuj(*baza, klucz);
    EXPECT_FALSE(zablokuj(*inna, klucz)) << "freed after one of two holds";
    odblokuj(*baza, klucz);
    EXPECT_EQ(q7::LiczbaBlokad(baza.get()), 0);
    EXPECT_TRUE(zablokuj(*inna, klucz));
    odblokuj(*inna, klucz);
}

TEST_F(Blokady, TwoConnectionsInOneProcessExcludeEachOther) {
    auto pierwsza = polacz();
    auto druga = polacz();
    const QString klucz = QStringLiteral("P7341_ZLD_FIRMY9");
    ASSERT_TRUE(zablokuj(*pierwsza, klucz));
    EXPECT_FALSE(zablokuj(*druga, klucz));
    odblokuj(*druga, klucz);
    EXPECT_FALSE(zablokuj(*druga, klucz));
    // The lock does not touch the connection's working transaction.
    EXPECT_TRUE(pierwsza->work().active());

    odblokuj(*pierwsza, klucz);
    EXPECT_TRUE(zablokuj(*druga, klucz));
    EXPECT_FALSE(zablokuj(*pierwsza, klucz));
    odblokuj(*druga, klucz);
    EXPECT_EQ(zapisaneKlucze(), 0);
}

TEST_F(Blokady, LocksEndWithTheirConnection) {
    auto inna = polacz();
    const QString a = QStringLiteral("KLUCZ_A"), b = QStringLiteral("KLUCZ_B");

    // Released on purpose, whatever the counts.
    auto baza = polacz();
    ASSERT_TRUE(zablokuj(*baza, a));
    ASSERT_TRUE(zablokuj(*baza, a));
    ASSERT_TRUE(zablokuj(*baza, b));
    q7::ZwolnijBlokady(baza.get());
    EXPECT_TRUE(zablokuj(*inna, a));
    EXPECT_TRUE(zablokuj(*inna, b));
    odblokuj(*inna, a);
    odblokuj(*inna, b);

    // Disconnected under a held lock, then connected again: the server let the key go with
    // the attachment, so the same object must not count itself a holder any more.
    ASSERT_TRUE(zablokuj(*baza, a));
    baza->disconnect();
    ASSERT_TRUE(zablokuj(*inna, a));
    baza->connect();
    EXPECT_FALSE(zablokuj(*baza, a)) << "a hold of the closed attachment still counted";
    odblokuj(*baza, a);  // after a refusal: not the holder
    EXPECT_FALSE(zablokuj(*baza, a));
    odblokuj(*inna, a);
    EXPECT_TRUE(zablokuj(*baza, a));
    odblokuj(*baza, a);

    // Odblokuj on a closed connection is tolerated and forgets the hold.
    ASSERT_TRUE(zablokuj(*baza, b));
    baza->disconnect();
    odblokuj(*baza, b);
    EXPECT_EQ(q7::LiczbaBlokad(baza.get()), 0);
    baza->connect();

    // Destroyed under a held lock.
    ASSERT_TRUE(zablokuj(*baza, b));
    baza.reset();
    EXPECT_TRUE(zablokuj(*inna, b));
    odblokuj(*inna, b);
}

// A service set up wrongly fails with an error (a refusal would blame another user), puts
// nothing into SQL and leaves no lock behind.
struct ZleUstawienie {
    const char* opis;
    bool baza;
    const char* tabela;
    const char* pole;
};

class BlokadyUstawienia : public Blokady, public testing::WithParamInterface<ZleUstawienie> {};

// A freed lock leaves its prepared statement for the connection's next lock: that must still
// lock and refuse as a fresh one after the connection was closed and opened again without
// ZwolnijBlokady, for a new connection in a closed one's place, and for another lock table.
TEST_F(Blokady, AFreedLocksPlaceServesOnlyItsOwnConnection) {
    auto inna = polacz();
    const QString a = QStringLiteral("KLUCZ_A");
    auto wylacznie = [&](fb::Database& baza, const char* gdzie) {
        EXPECT_TRUE(zablokuj(baza, a)) << gdzie;
        EXPECT_FALSE(zablokuj(*inna, a)) << gdzie;
        odblokuj(baza, a);
        EXPECT_TRUE(zablokuj(*inna, a)) << gdzie;
        EXPECT_FALSE(zablokuj(baza, a)) << gdzie << ": a refusal from a kept place";
        odblokuj(*inna, a);
        odblokuj(baza, a);
    };
    std::optional<fb::Database> baza;  // each connection in the same place
    auto otworz = [&] {
        baza.emplace();
        baza->setName(stringPolaczenia());
        baza->setUser(serwer().uzytkownik);
        baza->setPassword(serwer().haslo);
        baza->connect();
    };
    otworz();
    wylacznie(*baza, "first");
    wylacznie(*baza, "again");
    baza->disconnect();
    baza->connect();
    wylacznie(*baza, "after a reconnect");
    baza.reset();
    otworz();
    wylacznie(*baza, "a new connection in the place of a closed one");

    // Another table: the kept statement of SEMAFORY is not used for it.
    baza->execute(QStringLiteral("create table SEMAFORY_INNE (KLUCZ varchar(200) not null primary key)"));
    baza->commitRetaining();
    q7::IQ7Blokada* b = usluga(&*baza);
    b->UstawTabele(QStringLiteral("SEMAFORY_INNE"));
    b->UstawPole(QStringLiteral("KLUCZ"));
    ASSERT_TRUE(b->Zablokuj(QString(), a, 0));
    EXPECT_TRUE(zablokuj(*inna, a)) << "a key of another table";
    odblokuj(*inna, a);
    b->Odblokuj(a);
    b->Release();
    baza->disconnect();
}

TEST_P(BlokadyUstawienia, FailsWithAnErrorWithoutHarm) {
    const ZleUstawienie& u = GetParam();
    auto baza = polacz();
    auto* b = static_cast<q7::IQ7Blokada*>(q7::Q7API()->PobierzSerwis(q7::INT_LOCK));
    b->UstawBaze(u.baza ? baza.get() : nullptr);
    b->UstawTabele(QString::fromUtf8(u.tabela));
    b->UstawPole(QString::fromUtf8(u.pole));
    EXPECT_THROW(b->Zablokuj(QString(), QStringLiteral("K"), 0), fb::Error) << u.opis;
    b->Odblokuj(QStringLiteral("K"));
    b->Release();

    EXPECT_EQ(q7::LiczbaBlokad(baza.get()), 0);
    auto inna = polacz();
    EXPECT_TRUE(zablokuj(*inna, QStringLiteral("K")));
    odblokuj(*inna, QStringLiteral("K"));
    EXPECT_EQ(fb::scalar(*inna, QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = 'SEMAFORY'")).toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Przypadki, BlokadyUstawienia,
    testing::Values(ZleUstawienie{"no database", false, "SEMAFORY", "NAZWA"},
                    ZleUstawienie{"statement in the table name", true,
                                  "SEMAFORY (NAZWA) values ('K'); drop table SEMAFORY; --", "NAZWA"},
                    ZleUstawienie{"quote in the column name", true, "SEMAFORY", "NAZWA\""},
                    ZleUstawienie{"empty table name", true, "", "NAZWA"},
                    ZleUstawienie{"table that does not exist", true, "NIE_MA_TAKIEJ", "NAZWA"}));

TEST_F(Blokady, KeyLongerThanTheColumnIsAnErrorNotARefusal) {
    auto baza = polacz();
    EXPECT_THROW(zablokuj(*baza, QString(201, QLatin1Char('X'))), fb::Error);
    EXPECT_EQ(q7::LiczbaBlokad(baza.get()), 0);
    EXPECT_TRUE(zablokuj(*baza, QString(200, QLatin1Char('X'))));
    odblokuj(*baza, QString(200, QLatin1Char('X')));
}

// Only another holder gives false. A connection that is gone (ended by the server or an
// administrator, or closed) gives the database error: a caller that took it for a refusal
// would tell the user that someone else is editing the row.
TEST_F(Blokady, ALostConnectionIsAnErrorNotARefusal) {
    const QString klucz = QStringLiteral("P7341_ZLD_DANE3420251");
    struct Przypadek {
        const char* opis;
        std::function<void(fb::Database&)> utrata;
    } const przypadki[] = {
        {"attachment ended through MON$ATTACHMENTS",
         [](fb::Database& baza) {
             const auto id = fb::scalar(baza, QStringLiteral("select current_connection from rdb$database"));
             auto administrator = polacz();
             fb::exec(*administrator, QStringLiteral("delete from mon$attachments where mon$attachment_id = :ID"),
                      {{QStringLiteral("ID"), id}});
             administrator->commitRetaining();
         }},
        {"connection closed", [](fb::Database& baza) { baza.disconnect(); }},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        auto inna = polacz();
        ASSERT_TRUE(zablokuj(*inna, klucz));
        auto baza = polacz();
        EXPECT_FALSE(zablokuj(*baza, klucz)) << "a real conflict is a refusal";
        odblokuj(*baza, klucz);
        odblokuj(*inna, klucz);

        p.utrata(*baza);
        EXPECT_THROW(zablokuj(*baza, klucz), fb::Error);
        odblokuj(*baza, klucz);
        EXPECT_EQ(q7::LiczbaBlokad(baza.get()), 0);
        EXPECT_TRUE(zablokuj(*inna, klucz)) << "nothing held by the lost connection";
        odblokuj(*inna, klucz);
    }
}

}  // namespace

// The test database on the server, made once for the program.
testing::Environment* const bazaTestowa = testing::AddGlobalTestEnvironment(new BazaTestowa);
