// Logging category of the ui layer (the windows): failures the user is not told about
// still leave a trace for the developer (QT_LOGGING_RULES="tavik.*=true" shows everything).
#pragma once

#include <QLoggingCategory>

namespace tavik {

Q_DECLARE_LOGGING_CATEGORY(lcUi)  // "tavik.ui"

}  // namespace tavik
