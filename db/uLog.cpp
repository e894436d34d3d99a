/*
 * Defines the database layer's logging categories; tavik.schemat drops debug messages by default.
 */
#include "db/uLog.h"

namespace tavik {

Q_LOGGING_CATEGORY(lcDb, "tavik.db")
Q_LOGGING_CATEGORY(lcSchemat, "tavik.schemat", QtInfoMsg)

}  // namespace tavik
