/*
 * Defines the empty type B and passes db/a.h on to its includers.
 */
#pragma once
#include "db/a.h"
struct B {};
