// Logging category of the ledger layer (readers, refresh, board queries): failures the user is not told about
// still leave a trace for the developer (QT_LOGGING_RULES="tavik.*=true" shows everything).
#pragma once

#include <QLoggingCategory>

namespace tavik {

Q_DECLARE_LOGGING_CATEGORY(lcLedger)  // "tavik.ledger"

}  // namespace tavik
