/*
 * Defines the empty type C in a header that draws in ledger/b.h.
 */
#pragma once
#include "ledger/b.h"
struct C {};
