/*
 * Defines b(), which returns 2 without calling anything else.
 */
#include "ledger/b.h"
int b() { return 2; }
