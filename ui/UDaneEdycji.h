// What the monthly record editor shows, without any window: its fields group by group and which
// of them the board's layout shows. The row it edits, and what the row lets the user change, are
// the ledger's (ledger/UWierszMiesiaca.h).
#pragma once

#include "ledger/UWierszMiesiaca.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tavik {

// Which parts of the board the user shows, as two texts searched by plain substring tests.
struct TWidocznoscTablicy {
    // Field names of the visible columns, each followed by one blank; the company-remark column
    // (field UWAGI) is written "UWAGI_FIRMA" with no blank after it.
    QString WidoczneKolumny;
    // Captions of the visible bands, each followed by one blank ("FIRMA DOKUMENTY ZUS ").
    QString WidocznePasma;

    // Both texts from the fields of the visible columns and the captions of the visible bands,
    // each in the board's order.
    static TWidocznoscTablicy Zbuduj(const QStringList& polaWidocznychKolumn,
                                     const QStringList& podpisyWidocznychPasm);
};

enum class TGrupaEdycji { Firma, Dokumenty, Podatek, JpkVat, Wynagrodzenia, Zus };
enum class TPodgrupaPodatku { Brak, PitFirmowy, Cit, PitPracowniczy };

enum class TRodzajPola {
    Uwagi,              // remark memo with a "..." button
    Data,               // date that may be empty
    PoleWyboru,         // check box, 1 ticked
    StatusDokumentow,   // picker of DOK_DOSTARCZONE
    StatusWynagrodzen,  // picker of WYN_STATUS
    Godziny,            // hours, two decimals, ",0.00 godz."
    Kwota,              // amount, two decimals
};

struct TOpisPola {
    QString Kolumna;  // column of P7341_ZLD_DANE
    TGrupaEdycji Grupa = TGrupaEdycji::Firma;
    TPodgrupaPodatku Podgrupa = TPodgrupaPodatku::Brak;
    QString Etykieta;  // label, or the caption of a check box
    TRodzajPola Rodzaj = TRodzajPola::PoleWyboru;
    double Minimum = 0, Maksimum = 0;  // Kwota, Godziny
    int LimitPisania = 0;               // Uwagi
    QString TytulUwag;                  // Uwagi: the remark editor's title
    QString KluczWidocznosci;           // shown when the visible-columns text contains it
};

// Every field of the editor, group by group, top to bottom.
const std::vector<TOpisPola>& PolaEdycji();
const TOpisPola* OpisPola(const QString& kolumna);

// The group and sub-group captions.
QString NazwaGrupy(TGrupaEdycji grupa);
QString NazwaPodgrupy(TPodgrupaPodatku podgrupa);
inline constexpr TGrupaEdycji WszystkieGrupy[] = {TGrupaEdycji::Firma,  TGrupaEdycji::Dokumenty,
                                                  TGrupaEdycji::Podatek, TGrupaEdycji::JpkVat,
                                                  TGrupaEdycji::Wynagrodzenia, TGrupaEdycji::Zus};
inline constexpr TPodgrupaPodatku WszystkiePodgrupy[] = {
    TPodgrupaPodatku::PitFirmowy, TPodgrupaPodatku::Cit, TPodgrupaPodatku::PitPracowniczy};

// The filtered mode's rules: a group follows the visible bands, a field the visible columns.
bool GrupaWidoczna(TGrupaEdycji grupa, const QString& widocznePasma);
bool PodgrupaWidoczna(TPodgrupaPodatku podgrupa, const QString& widocznePasma);
bool PoleWidoczne(const TOpisPola& pole, const QString& widoczneKolumny);

}  // namespace tavik
