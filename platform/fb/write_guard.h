// A scope of writes: the one way the module writes to a database.
//
//     fb::WriteGuard guard(db);
//     ... statements on db's working transaction ...
//     guard.commit();
//
// commit() commits (retaining: the working transaction goes on). A scope may commit more than
// once (DDL must be committed before the next statement sees it); its last statement is a
// commit. Leaving the scope through an exception, or without any commit, rolls the transaction
// back to its last commit, and so does leaving it with a write run after its last commit (that
// write is a fault of the scope: it is logged and undone, never left for the next unrelated
// commit to take). That rollback never throws (a connection that is gone has nothing left to
// roll back); its failure is logged under the category "tavik.fb".
//
// Guards nest: a guard made while another guards the same transaction is part of the outer
// one's unit of work. Only the outermost commits; an inner commit() only says that the inner
// scope finished its part. An inner scope that fails (leaves without its commit, through an
// exception, or with a write after its commit) fails the whole unit: the transaction is rolled
// back to its last commit at once, and every later commit() of the unit throws Error, so that
// the outer scope never keeps half of its work.
#pragma once

#include <QLoggingCategory>

#include <cstdint>

namespace fb {

class Database;
class Transaction;

Q_DECLARE_LOGGING_CATEGORY(lcFb)

class WriteGuard {
public:
    // Guards the connection's working transaction.
    explicit WriteGuard(Database& db);
    // Guards another started transaction.
    explicit WriteGuard(Transaction& transaction);
    ~WriteGuard();
    WriteGuard(const WriteGuard&) = delete;
    WriteGuard& operator=(const WriteGuard&) = delete;

    // Commits what the scope wrote (the outermost guard), or marks the inner scope's part done.
    // Throws Error when the commit fails or an inner scope has failed the unit (the destructor
    // then rolls back).
    void commit();
    // Rolls back at once; never throws. In an inner scope it fails the outer unit as well.
    void rollback() noexcept;

    // Whether another guard of the same transaction encloses this one.
    bool nested() const { return nested_; }

private:
    void undo() noexcept;

    Transaction& transaction_;
    int exceptions_;  // in flight when the scope began
    bool nested_;
    bool finished_ = false;        // committed or rolled back
    uint64_t writesAtFinish_ = 0;  // the transaction's write count then
};

}  // namespace fb
