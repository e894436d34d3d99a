// Two attachments to one database through the private test server: what one uncommitted insert
// does to the other, the way the named-lock service relies on it.
#include "tests/platform/fb/fb_test_support.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using fb::Query;
using fbtest::ServerSettings;

// A database file on the server, dropped at the end whatever happened.
class ServerDatabase : public ::testing::Test {
protected:
    // When the server is not configured, the skip leaves name_ empty, and TearDown, which still
    // runs, then has nothing to connect to or drop. The table is committed before the second
    // attachment opens, since that one could not see it otherwise.
    void SetUp() override {
        const auto settings = ServerSettings::fromEnvironment();
        if (!settings) GTEST_SKIP() << "TAVIK_TEST_FB_SERVER is not set: no Firebird test server to use";
        settings_ = *settings;
        name_ = settings_.uniqueDatabase(QStringLiteral("fb-tests"));
        settings_.apply(first);
        first.create(name_);
        first.execute("create table SEMAFORY (NAZWA varchar(200) not null primary key)");
        first.commitRetaining();
        settings_.apply(second);
        second.setName(name_);
        second.connect();
    }

    // The second attachment goes first, so that it does not stand in the way of the drop. A first
    // connection lost during the test is opened again for it. Errors become test failures instead
    // of leaving TearDown as exceptions.
    void TearDown() override {
        second.disconnect();
        try {
            if (!first.connected() && !name_.isEmpty()) first.connect();
            if (first.connected()) first.drop();
        } catch (const fb::Error& e) {
            ADD_FAILURE() << "could not drop " << name_.toStdString() << ": " << e.what();
        }
    }

    static void take(fb::Database& db, const QString& key) {
        fb::exec(db, "insert into SEMAFORY (NAZWA) values (:N)", {{"N", key}});
    }

    // Either error counts as a refusal: what matters is that the key cannot be taken, not which of
    // the two the server reports.
    static void expectRefused(fb::Database& db, const QString& key) {
        try {
            take(db, key);
            ADD_FAILURE() << "the second insert of " << key.toStdString() << " went through";
        } catch (const fb::Error& e) {
            EXPECT_TRUE(e.isUniqueViolation() || e.isLockConflict()) << e.what();
        }
    }

    ServerSettings settings_;
    QString name_;
    fb::Database first, second;
};

TEST_F(ServerDatabase, UncommittedKeyRefusesTheOtherAttachmentUntilRolledBack) {
    const QString key = QStringLiteral("KP_LISTA_WYPLAT|ŻÓŁĆ|17");
    take(first, key);
    // The row is not committed and second cannot read it, yet its key is already taken.
    expectRefused(second, key);
    first.rollbackRetaining();
    take(second, key);
    second.commitRetaining();
    EXPECT_EQ(fb::scalar(first, "select NAZWA from SEMAFORY").toString(), key);
}

TEST_F(ServerDatabase, KeyHeldInAnOwnTransactionIsFreedByItsRollback) {
    fb::Transaction lock(first);
    lock.start();
    Query ins(first, lock);
    ins.prepare("insert into SEMAFORY (NAZWA) values (:N)");
    ins.bind("N", "A").execute();
    ins.bind("N", "B").execute();
    first.commitRetaining();  // the working transaction's commit does not touch the lock
    expectRefused(second, "A");
    expectRefused(second, "B");
    // Only the held keys are blocked, not the whole table.
    take(second, "C");
    lock.rollback();
    take(second, "A");
    // second has not committed anything, so this removes both C and A. With the lock's rows rolled
    // back too, the table is empty.
    second.rollbackRetaining();
    EXPECT_EQ(fb::scalar(first, "select count(*) from SEMAFORY").toInt(), 0);
}

TEST_F(ServerDatabase, ServerErrorsAndDropThroughTheServer) {
    try {
        second.execute("select * from NO_SUCH_TABLE");
        ADD_FAILURE() << "no error";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.message().contains("NO_SUCH_TABLE")) << e.what();
    }
    fb::Database wrong;
    wrong.setName(name_);
    wrong.setUser(settings_.user);
    wrong.setPassword(settings_.password + "x");
    EXPECT_THROW(wrong.connect(), fb::Error);  // refused, and no prompt

    // Cuts the server part off a name such as host:/path. Without a colon indexOf gives -1, and
    // mid(0) keeps the whole name. The exists checks need the server's files to be visible on this
    // machine.
    const QString file = name_.mid(name_.indexOf(QLatin1Char(':')) + 1);
    EXPECT_TRUE(QFile::exists(file));
    second.disconnect();
    first.drop();
    name_.clear();  // nothing left for TearDown
    EXPECT_FALSE(QFile::exists(file));
}

}  // namespace
