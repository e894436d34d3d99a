// The board's bands and columns: captions, fields, editors, widths, colours and value lists, as
// the main window's grid shows them, and the number and date conventions of its texts.
#pragma once

#include "ledger/UTerminyTablicy.h"
#include "platform/widgets/TDefinicjeSiatki.h"
#include "platform/widgets/TModelSiatki.h"

namespace tavik {

// Bands in their order with their columns; value lists filled, status images drawn. Needs a
// running QGuiApplication (for the images).
TDefinicjaSiatki DefinicjaTablicy();

// The module's formats (q7::Formaty()): its decimal separator as it is now (the module run
// installs its formats before any window opens), its date texts as they are when a text is made.
TFormatySiatki FormatyTablicy();

// The colours of the document statuses 0 to 5, the board's status images and the chart's slices.
extern const QList<QColor> KoloryStatusowDokumentow;

// The fields that name the client of a row (ids, number, short name, shareholder): the part of
// the band FIRMA that stays at the left while the rest scrolls.
bool KolumnaKlienta(const QString& pole);

// Key field of a board row.
extern const QString PoleKluczaTablicy;  // "ID"

// The due-date column of the band FIRMA and the fields the window adds to every board row for
// it: the date, its tooltip (the open obligations with their dates) and the two marks
// the colouring reads (1: passed; 1: within the next three working days).
extern const QString KolumnaNajblizszegoTerminu;  // "GVNAJBLIZSZY_TERMIN"
extern const QString PoleNajblizszegoTerminu;     // "NAJBLIZSZY_TERMIN"
extern const QString PoleOpisuTerminow;           // "TERMIN_OPIS"
extern const QString PolePoTerminie;              // "TERMIN_PO"
extern const QString PoleTerminuWkrotce;          // "TERMIN_WKROTCE"

// The rows of the board's query that pass the filter, as the grid shows them (the due-date
// fields above added to each), and the summary of those rows. `stany` holds the due-date state
// of every row of the query, in its order.
struct TWierszeTablicy {
    TDaneSiatki Dane;
    TPodsumowanieTerminow Podsumowanie;
};
TWierszeTablicy WierszeTablicy(const TZbiorWierszy& tablica, const std::vector<TStanTerminow>& stany,
                               const TFiltrTablicy& filtr, const TTerminyTablicy& terminy);

}  // namespace tavik
