#include "db/a.h"
