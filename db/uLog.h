// Logging categories of the database layer: failures the user is not told about still leave a
// trace for the developer (QT_LOGGING_RULES="tavik.*=true" shows everything).
#pragma once

#include <QLoggingCategory>

namespace tavik {

Q_DECLARE_LOGGING_CATEGORY(lcDb)       // "tavik.db": settings store, connection, locks
Q_DECLARE_LOGGING_CATEGORY(lcSchemat)  // "tavik.schemat": creation and migration of tables

}  // namespace tavik
