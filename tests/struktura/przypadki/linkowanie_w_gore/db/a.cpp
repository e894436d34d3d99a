/*
 * Defines a(), which takes no arguments and returns the constant 1.
 */
#include "db/a.h"
int a() { return 1; }
