// The write guard: what a scope wrote is kept only when the scope committed it.
#include "platform/fb/fb.h"
#include "tests/platform/fb/fb_test_support.h"
#include "platform/fb/write_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using fbtest::EmbeddedDatabase;

// Checks that leaving a WriteGuard scope undoes whatever was written since the last commit,
// whether the scope ends normally or by an exception. The tests write through insert, which never
// commits, so the guard alone decides what stays, and then count with rows. Guards are tried on
// the working transaction, on a separate one and on a closed connection.
class WriteGuardTest : public EmbeddedDatabase {
protected:
    void SetUp() override {
        EmbeddedDatabase::SetUp();
        ddl(QStringLiteral("create table T (ID integer not null primary key)"));
    }
    // Reads in the working transaction, so a row the guard failed to undo would be counted even
    // though it was never committed.
    int64_t rows() { return fb::scalar(db, QStringLiteral("select count(*) from T")).toInt(); }
    void insert(int id) {
        fb::Query q(db);
        q.prepare(QStringLiteral("insert into T (ID) values (:ID)"));
        q.bind(QStringLiteral("ID"), id);
        q.execute();
    }
};

TEST_F(WriteGuardTest, KeepsWhatTheScopeCommittedAndUndoesEveryOtherWayOut) {
    {
        fb::WriteGuard guard(db);
        insert(1);
        guard.commit();
    }
    EXPECT_EQ(rows(), 1);

    {
        fb::WriteGuard guard(db);
        insert(2);
    }  // early return: nothing committed
    EXPECT_EQ(rows(), 1);

    // Row 3 goes in without error before the duplicate fails, so the count shows that the guard
    // undoes the whole scope, not just the failing statement.
    EXPECT_THROW(
        {
            fb::WriteGuard guard(db);
            insert(3);
            insert(1);  // duplicate key: the scope ends by an exception
            guard.commit();
        },
        fb::Error);
    EXPECT_EQ(rows(), 1);

    // What was rolled back is gone for good, not just hidden until the next commit.
    db.commitRetaining();
    EXPECT_EQ(rows(), 1);
}

TEST_F(WriteGuardTest, AnExceptionAfterAnInnerCommitUndoesOnlyWhatFollowedIt) {
    EXPECT_THROW(
        {
            fb::WriteGuard guard(db);
            insert(1);
            guard.commit();
            insert(2);
            throw std::runtime_error("the scope fails after its first commit");
        },
        std::runtime_error);
    // Commits whatever the guard might have left behind. Only row 1, from before the inner commit,
    // may remain.
    db.commitRetaining();
    EXPECT_EQ(rows(), 1);
}

TEST_F(WriteGuardTest, GuardsAnotherTransactionOfTheConnection) {
    fb::Transaction other(db);
    other.start();
    {
        fb::WriteGuard guard(other);
        fb::Query q(db, other);
        q.prepare(QStringLiteral("insert into T (ID) values (7)"));
        q.execute();
    }
    // The guard's rollback keeps the transaction open, so the commit below is still valid but has
    // nothing left to store.
    EXPECT_TRUE(other.active());
    other.commit();
    EXPECT_EQ(rows(), 0);
}

TEST_F(WriteGuardTest, AConnectionThatIsGoneRollsBackWithoutThrowing) {
    EXPECT_NO_THROW({
        fb::WriteGuard guard(db);
        insert(5);
        db.disconnect();
    });
    // Here the connection is already closed when the guard is made, and both the explicit rollback
    // and the destructor must stay quiet.
    EXPECT_NO_THROW({
        fb::WriteGuard guard(db);
        guard.rollback();
    });
}

}  // namespace
