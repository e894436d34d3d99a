// What the monthly record editor shows and writes, without any window: its fields, which of
// them the board's layout shows, which of them a row lets the user change, and the row's
// loading and saving.
#pragma once

#include "platform/fb/fb.h"

#include <QString>
#include <QStringList>

#include <map>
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

// One ledger row as the editor reads it.
struct TWierszMiesiaca {
    bool Znaleziony = false;
    int IdFirmy = -1;
    int Rok = -1;
    QString NazwaSkrocona, NazwaPelna, Udzialowiec;
    std::map<QString, fb::Value> Wartosci;  // by column name, upper case

    fb::Value Wartosc(const QString& kolumna) const;
    // A flag is set only when it holds 1.
    bool Flaga(const QString& kolumna) const;
};

// Whether a field takes the row's value and whether the user may change it. A field that is
// not loaded shows zero or unticked.
struct TStanPola {
    bool Wczytane = true;
    bool Edytowalne = true;
};
TStanPola StanPola(const QString& kolumna, const TWierszMiesiaca& wiersz);

// Reads the row with its company names, its shareholder and the opening-balance flag of its
// company-year. Znaleziony is false when there is no such row.
TWierszMiesiaca WczytajWierszMiesiaca(fb::Database& baza, int idDanych);

// The columns the editor writes, in the order of its UPDATE (besides LOG_IDUSER_ZM and
// LOG_DATA_ZM, which it fills itself).
const QStringList& KolumnyZapisu();

// Writes the row (every column of KolumnyZapisu from `wartosci`, missing ones as null, with the
// user and the server's time of the change) and the opening-balance flag to every row of the
// company-year, committed together. On any failure both are rolled back and false is returned,
// with the server's text in `blad` when given.
bool ZapiszWierszMiesiaca(fb::Database& baza, int idDanych, int idUzytkownika, int idFirmy, int rok,
                          const std::map<QString, fb::Value>& wartosci, QString* blad = nullptr);

}  // namespace tavik
