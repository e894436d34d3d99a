// The write guard: what a scope wrote is kept only when the scope committed it.
#include "platform/fb/fb.h"
#include "tests/platform/fb/fb_test_support.h"
#include "platform/fb/write_guard.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using fbtest::EmbeddedDatabase;

class WriteGuardTest : public EmbeddedDatabase {
protected:
    void SetUp() override {
        EmbeddedDatabase::SetUp();
        ddl(QStringLiteral("create table T (ID integer not null primary key)"));
    }
    int64_t rows() { return fb::scalar(db, QStringLiteral("select count(*) from T")).toInt(); }
    // Rows committed: what a second attachment of the same file sees.
    int64_t committedRows() {
        fb::Database other;
        other.setName(path_);
        other.connect();
        return fb::scalar(other, QStringLiteral("select count(*) from T")).toInt();
    }
    void insert(int id) { fb::exec(db, QStringLiteral("insert into T (ID) values (:ID)"), {{"ID", id}}); }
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
        fb::Query(db, other, QStringLiteral("insert into T (ID) values (7)")).exec();
    }
    EXPECT_TRUE(other.active());
    other.commit();
    EXPECT_EQ(rows(), 0);

    // A guard of the working transaction does not make one of another transaction nested.
    fb::Transaction third(db);
    third.start();
    fb::WriteGuard outer(db);
    fb::WriteGuard inner(third);
    EXPECT_FALSE(outer.nested());
    EXPECT_FALSE(inner.nested());
}

TEST_F(WriteGuardTest, OnlyTheOutermostOfNestedGuardsCommits) {
    {
        fb::WriteGuard outer(db);
        insert(1);
        {
            fb::WriteGuard inner(db);
            EXPECT_TRUE(inner.nested());
            insert(2);
            inner.commit();
        }
        EXPECT_EQ(committedRows(), 0);  // the inner commit kept nothing yet
        insert(3);
        outer.commit();
    }
    EXPECT_EQ(committedRows(), 3);

    {
        fb::WriteGuard outer(db);
        {
            fb::WriteGuard inner(db);
            insert(4);
            inner.commit();
        }
    }  // the outer scope gives up: the inner part goes with it
    db.commitRetaining();
    EXPECT_EQ(rows(), 3);

    // The nesting ends with the outermost guard: the next one commits on its own.
    {
        fb::WriteGuard next(db);
        EXPECT_FALSE(next.nested());
        insert(5);
        next.commit();
    }
    EXPECT_EQ(committedRows(), 4);
}

TEST_F(WriteGuardTest, AFailedInnerScopeFailsTheWholeUnit) {
    struct Case {
        const char* name;
        std::function<void()> inner;
    };
    const Case cases[] = {
        {"leaves without its commit",
         [this] {
             fb::WriteGuard inner(db);
             insert(11);
         }},
        {"ends by an exception the outer scope catches",
         [this] {
             try {
                 fb::WriteGuard inner(db);
                 insert(11);
                 throw std::runtime_error("inner failure");
             } catch (const std::runtime_error&) {}
         }},
        {"writes after its commit",
         [this] {
             fb::WriteGuard inner(db);
             insert(11);
             inner.commit();
             insert(12);
         }},
        {"rolls back",
         [this] {
             fb::WriteGuard inner(db);
             insert(11);
             inner.rollback();
         }},
    };
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t before = committedRows();
        {
            fb::WriteGuard outer(db);
            insert(++id);
            c.inner();
            insert(++id);  // the outer scope goes on as if nothing happened
            EXPECT_THROW(outer.commit(), fb::Error);
        }
        db.commitRetaining();  // an unrelated commit finds nothing of the unit left
        EXPECT_EQ(rows(), before);

        // The failure belonged to that unit only.
        {
            fb::WriteGuard next(db);
            insert(++id);
            next.commit();
        }
        EXPECT_EQ(committedRows(), before + 1);
    }
}

TEST_F(WriteGuardTest, AWriteAfterTheLastCommitIsUndoneNotLeftForTheNextCommit) {
    {
        fb::WriteGuard guard(db);
        insert(1);
        guard.commit();
        insert(2);  // a fault of the scope: no commit follows
    }
    db.commitRetaining();  // an unrelated commit elsewhere in the program
    EXPECT_EQ(rows(), 1);

    // Writes between two commits of one scope are kept; reads after the last commit are fine.
    {
        fb::WriteGuard guard(db);
        insert(3);
        guard.commit();
        insert(4);
        guard.commit();
        EXPECT_EQ(rows(), 3);
    }
    EXPECT_EQ(committedRows(), 3);

    // A write after an explicit rollback is undone as well.
    {
        fb::WriteGuard guard(db);
        insert(5);
        guard.rollback();
        insert(6);
    }
    db.commitRetaining();
    EXPECT_EQ(rows(), 3);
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
