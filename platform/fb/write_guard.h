// A scope of writes: the one way the module writes to a database.
//
//     fb::WriteGuard guard(db);
//     ... statements on db's working transaction ...
//     guard.commit();
//
// commit() commits (retaining: the working transaction goes on). A scope may commit more than
// once (DDL must be committed before the next statement sees it); its last statement is a
// commit. Leaving the scope through an exception, or without any commit, rolls the transaction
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
    int exceptions_;  // in flight when the scope began
    bool committed_ = false;
};

}  // namespace fb
