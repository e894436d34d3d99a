/*
 * Keeps a transaction's writes together through counters in Transaction::Impl, which nested guards
 * share. The constructor counts the guard in, commit() and rollback() note the write count at that
 * moment, and the destructor compares it with the present one to decide on undo(). The outermost
 * guard resets unitFailed at both ends, so a failed unit doesn't block the next.
 */
#include "platform/fb/write_guard.h"

#include "platform/fb/fb.h"
#include "platform/fb/fb_p.h"

#include <exception>

namespace fb {

Q_LOGGING_CATEGORY(lcFb, "tavik.fb")

WriteGuard::WriteGuard(Database& db) : WriteGuard(db.work()) {}

WriteGuard::WriteGuard(Transaction& transaction) : transaction_(transaction), exceptions_(std::uncaught_exceptions()) {
    Transaction::Impl& t = *transaction_.impl();
    nested_ = t.guards > 0;
    if (!nested_) t.unitFailed = false;
    ++t.guards;
}

WriteGuard::~WriteGuard() {
    Transaction::Impl& t = *transaction_.impl();
    // A write after the last commit that the transaction has neither kept nor undone since.
    const bool writeAfterFinish = finished_ && t.writes > writesAtFinish_ && t.writes != t.writesAtEnd;
    if (writeAfterFinish) qCWarning(lcFb) << "a write after the last commit of its scope is rolled back";
    // Exceptions are compared by number: a guard made during unwinding starts with 1, and 1 at its
    // end is no failure of its own.
    if (!finished_ || writeAfterFinish || std::uncaught_exceptions() > exceptions_) undo();
    if (--t.guards == 0) t.unitFailed = false;
}

void WriteGuard::commit() {
    Transaction::Impl& t = *transaction_.impl();
    if (t.unitFailed) throw Error(QStringLiteral("A part of this unit of writes failed; the unit was rolled back"));
    if (!nested_) transaction_.commitRetaining();
    finished_ = true;
    writesAtFinish_ = t.writes;
}

void WriteGuard::rollback() noexcept {
    undo();
    finished_ = true;  // nothing left to undo
    writesAtFinish_ = transaction_.impl()->writes;
}

void WriteGuard::undo() noexcept {
    if (nested_) transaction_.impl()->unitFailed = true;
    try {
        if (transaction_.active()) transaction_.rollbackRetaining();
    } catch (const std::exception& e) {
        qCWarning(lcFb).noquote() << "rollback failed:" << e.what();
    } catch (...) {
        qCWarning(lcFb) << "rollback failed";
    }
}

}  // namespace fb
