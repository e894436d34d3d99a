// A scope of writes: the one way the module writes to a database.
//
//     fb::WriteGuard guard(db);
//     ... statements on db's working transaction ...
//     guard.commit();
//
// commit() commits (retaining: the working transaction goes on) and ends the guard's duty.
// Leaving the scope without it, through an exception or an early return, rolls the transaction
// back to its last commit. That rollback never throws (a connection that is gone has nothing
// left to roll back); its failure is logged under the category "tavik.fb".
#pragma once

#include <QLoggingCategory>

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

    // Commits what the scope wrote. Throws Error when the commit fails (the destructor then
    // rolls back).
    void commit();
    // Rolls back at once; never throws.
    void rollback() noexcept;

private:
    Transaction& transaction_;
    bool done_ = false;
};

}  // namespace fb
