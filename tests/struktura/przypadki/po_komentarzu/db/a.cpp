#include "db/a.h"
/* the month row of the ledger */ #include "ledger/b.h"
