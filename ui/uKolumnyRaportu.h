// The annual report's bands and columns. Each column shows its field as the board's column of
// the same field does (editor, format, width, value list, band colours); captions, order and what
// is shown at start are the report's own, and so are its value lists of "Status dokumentów"
// (texts only) and "Status Wynagrodzenia" (none: the number).
#pragma once

#include "platform/widgets/TDefinicjeSiatki.h"

namespace tavik {

// Needs a running QGuiApplication (the board's status images).
TDefinicjaSiatki DefinicjaRaportu();

// Key field of a report row.
extern const QString PoleKluczaRaportu;  // "ID"

}  // namespace tavik
