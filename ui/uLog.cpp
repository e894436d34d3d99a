#include "ui/uLog.h"

namespace tavik {

Q_LOGGING_CATEGORY(lcUi, "tavik.ui")

}  // namespace tavik
