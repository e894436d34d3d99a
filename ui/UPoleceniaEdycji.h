// The main window's two commands on the focused board row: "[F4] Edycja bieżącego miesiąca"
// (also a double click or Enter in the grid) and "[F10] Lista zadań". Each takes the row's lock,
// tells the user when another user holds it, shows its window modally and releases the lock.
//
// How the main window uses them:
//
//   // acnEdycja, only when the focused record is a data row:
//   const TWierszPolecenia w = TWierszPolecenia::ZPol(polaBiezacegoWiersza, rok, miesiac);
//   const TWidocznoscTablicy v = TWidocznoscTablicy::Zbuduj(polaWidocznychKolumn, podpisyWidocznychPasm);
//   if (UruchomEdycjeMiesiaca(polaczenie, parametry, w, v, this)) {
//       // reopen the board (OtworzTablice), go to the first row, then to the row with ID w.Id,
//       // and set the checklist caption for it
//   }
//
//   // AcnListaZadan:
//   UruchomListeZadan(polaczenie, w, this);
//   // then, always: caption = PodpisPrzyciskuListyZadan(infoFirmy.OpisZadan(w.Id));
#pragma once

#include "ui/UDaneEdycji.h"
#include "platform/fb/fb.h"

#include <QString>

#include <functional>

class QWidget;

namespace tavik {

class TPolaczenie;
class TParametry;

// The board row a command works on, with the period selected in the main window.
struct TWierszPolecenia {
    int Id = 0;            // ID of the month row
    int IdFirmy = 0;       // IDFIRMY
    int IdUdzialowca = 0;  // IDUDZIALOWCA
    int Rok = 0;           // the year as the year box shows it
    int Miesiac = 0;       // the selected month, 1 to 12
    QString NazwaPelna;    // NazwaPelna
    QString NazwaSkrocona; // NazwaSkrocona
    QString Udzialowiec;   // Udzialowiec

    // From the board query's fields of one row (ID, IDFIRMY, IDUDZIALOWCA, NazwaPelna,
    // NazwaSkrocona, Udzialowiec); `pole` returns a field's value by name.
    static TWierszPolecenia ZPol(const std::function<fb::Value(const QString&)>& pole, int rok, int miesiac);
};

// The editor "Edycja danych" of the row, behind the row's lock.
//  - Lock refused: shows "Firma: " + NazwaPelna + CR LF + "nie została zaktualizowana ponieważ
//    jest aktualnie edytowana " + CR LF + "przez innego użytkownika." and opens nothing.
//  - Lock held: shows TFrmEdycja modally over `rodzic` with the two visibility texts.
// The key is released in both cases (also after a refusal: the other user's lock stays).
// Returns whether the board must be reopened, which is always so: afterwards the main window
// reopens its board without a refresh and puts the focus back on the row with ID wiersz.Id.
bool UruchomEdycjeMiesiaca(TPolaczenie& polaczenie, TParametry& parametry, const TWierszPolecenia& wiersz,
                           const TWidocznoscTablicy& widocznosc, QWidget* rodzic);

// The checklist "Lista zadań" of the row, behind the same lock.
//  - Lock refused: shows "Nie można modyfikować listy zadań dla firmy: " + NazwaPelna + CR LF +
//    "ponieważ jest aktualnie edytowana " + CR LF + "przez innego użytkownika.".
//  - Lock held: shows TListaZadan modally with NaglowekListyZadan(wiersz) and the connection's
//    NazwaUzytkownika (written into ZMIENIL on save).
// The key is released in both cases. Returns whether the list was saved. The board is not
// reopened; in every case the main window sets its checklist button's caption again.
bool UruchomListeZadan(TPolaczenie& polaczenie, const TWierszPolecenia& wiersz, QWidget* rodzic);

// NazwaSkrocona, followed by " - " and Udzialowiec when there is a shareholder name.
QString NaglowekListyZadan(const TWierszPolecenia& wiersz);

// The checklist button's caption: "[F10] Lista zadań" followed by the counter text of the
// ledger (TInfoFirmy::OpisZadan, " (done/planned)").
QString PodpisPrzyciskuListyZadan(const QString& opisZadan);

}  // namespace tavik
