// The windows the main window's commands open over it, each modal, and the files they ask for.
// Each is called from the window's command runner (an error thrown goes to its message).
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace tavik {

class TAktualizator;
class TInfoFirmy;
class TParametry;
class TPolaczenie;
class TPomoc;
class TRaport;
class TSiatka;

// What the windows work with.
struct TPodstawaOkien {
    TPolaczenie& Polaczenie;
    TParametry& Parametry;
    QWidget* Rodzic;
};

// "[F2] Ustawienia" of the year: whether the roster changed (the month wants a refresh) and
// whether the stored layouts were reset (the module ends without storing its own).
struct TWynikUstawien {
    bool ZmienionoFirmy = false;
    bool ZamknijModul = false;
};
TWynikUstawien PokazUstawienia(const TPodstawaOkien& p, int rok, TRaport* raport);
// "Raport roczny" of the row `wiersz` of the board's grid.
void PokazRaportRoczny(const TPodstawaOkien& p, TInfoFirmy& info, int rok, const TSiatka& siatka, int wiersz);
// "Wykres kołowy statusów dokumentów w miesiącu" and "Wysłane maile".
void PokazWykres(const TPodstawaOkien& p, int rok, int miesiac);
void PokazWyslaneMaile(const TPodstawaOkien& p);
// "O programie", and the help file (or why there is none).
void PokazOprogramie(const TPolaczenie& polaczenie, QWidget* rodzic);
void PokazPomoc(TPomoc* pomoc);
// The update checker of this installation (its feed and its server's subject); it asks
// `zajete` before it shows anything.
TAktualizator* UruchomAktualizator(const TPolaczenie& polaczenie, QWidget* okno, std::function<bool()> zajete);
// "Eksport do Excela (xlsx)": the rows the grid shows, into the file the user names.
void EksportujDoExcela(const TSiatka& siatka);
// The calendar file the user names for the export of due dates (empty: none).
QString PlikKalendarza();

}  // namespace tavik
