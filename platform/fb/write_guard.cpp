/*
 * Undoes uncommitted writes when a scope ends badly, which the destructor detects by comparing the
 * exceptions in flight with the count taken at construction.
 */
#include "platform/fb/write_guard.h"

#include "platform/fb/fb.h"

#include <exception>

namespace fb {

Q_LOGGING_CATEGORY(lcFb, "tavik.fb")

WriteGuard::WriteGuard(Database& db)
    : transaction_(db.work()), exceptions_(std::uncaught_exceptions()) {}

WriteGuard::WriteGuard(Transaction& transaction)
    : transaction_(transaction), exceptions_(std::uncaught_exceptions()) {}

WriteGuard::~WriteGuard() {
    // A guard built while one exception is in flight stores 1, so only a count of 2 marks a new
    // one.
    if (!committed_ || std::uncaught_exceptions() > exceptions_) rollback();
}

void WriteGuard::commit() {
    transaction_.commitRetaining();
    // Reached only when the commit did not throw.
    committed_ = true;
}

void WriteGuard::rollback() noexcept {
    committed_ = true;  // nothing left to undo
    try {
        if (transaction_.active()) transaction_.rollbackRetaining();
    } catch (const std::exception& e) {
        qCWarning(lcFb).noquote() << "rollback failed:" << e.what();
    } catch (...) {
        qCWarning(lcFb) << "rollback failed";
    }
}

}  // namespace fb
