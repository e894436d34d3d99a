#include "platform/fb/write_guard.h"

#include "platform/fb/fb.h"

namespace fb {

Q_LOGGING_CATEGORY(lcFb, "tavik.fb")

WriteGuard::WriteGuard(Database& db) : transaction_(db.work()) {}

WriteGuard::WriteGuard(Transaction& transaction) : transaction_(transaction) {}

WriteGuard::~WriteGuard() {
    if (!done_) rollback();
}

void WriteGuard::commit() {
    transaction_.commitRetaining();
    done_ = true;
}

void WriteGuard::rollback() noexcept {
    done_ = true;
    try {
        if (transaction_.active()) transaction_.rollbackRetaining();
    } catch (const std::exception& e) {
        qCWarning(lcFb).noquote() << "rollback failed:" << e.what();
    } catch (...) {
        qCWarning(lcFb) << "rollback failed";
    }
}

}  // namespace fb
