#include "db/a.h"
#include "narzedzia_bazy/n.h"
