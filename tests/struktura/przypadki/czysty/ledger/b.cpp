#include "ledger/b.h"
#include "db/a.h"
