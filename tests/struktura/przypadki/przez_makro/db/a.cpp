/*
 * Includes ledger/b.h through a macro, so the directive names no path.
 */
#include "db/a.h"
#define WIERSZ_MIESIACA "ledger/b.h"
#include WIERSZ_MIESIACA
