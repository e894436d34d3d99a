#include "ledger/uLog.h"

namespace tavik {

Q_LOGGING_CATEGORY(lcLedger, "tavik.ledger")

}  // namespace tavik
