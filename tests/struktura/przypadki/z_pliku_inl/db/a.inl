// The inline part of db/a.h.
#include "ledger/b.h"
inline int a() { return 1; }
