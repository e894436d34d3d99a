// The yearly parameters of one company (or one shareholder of a company) in the roster, as the
// company-year parameters window edits them, without any window: the table of its fields with
// their defaults and limits, the rules that tie fields together, the picker's list of companies
// and shareholders, the checks before a save with their messages, the e-mail address and list
// checks, and the save itself (insert or update of the roster row and the user's link to it,
// committed together).
#pragma once

#include "platform/pytania/Zglaszanie.h"
#include "ledger/UKonfliktZapisu.h"
#include "platform/fb/fb.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace tavik {

class TPolaczenie;

// Where a field stands in the window: the upper group or one of the seven tabs.
enum class TZakladkaFirmy { Firma, Zus, PitPracowniczy, PitFirmowy, Cit, JpkVat, FirmaOpis, Wynagrodzenia };

enum class TRodzajPolaFirmy {
    Tekst,   // one line, up to Dlugosc characters
    Memo,    // several lines, up to Dlugosc characters
    Wybor,   // pick list: the index of the chosen item, -1 for none
    Flaga,   // check box: 1 ticked, 0 unticked
    Dzien,   // day of the month, Minimum to Maksimum
    Kwota,   // amount, Minimum to Maksimum
    Data,    // a date or null
    Ukryte,  // not shown; the stored value is written back as read
};

struct TOpisPolaFirmy {
    QString Kolumna;  // of P7341_ZLD_FIRMY
    TRodzajPolaFirmy Rodzaj;
    TZakladkaFirmy Zakladka;
    QString Etykieta;       // label or caption, as the window shows it
    QStringList Pozycje;    // items of a pick list, value = position
    int Minimum = 0;        // day numbers and amounts
    int Maksimum = 0;
    int Dlugosc = 0;        // texts: the column's (or the field's) length
    fb::Value Domyslna;     // of a new row
};

// Every field of the window (the read-only company line and the picker aside), in the order in
// which the window shows them.
const std::vector<TOpisPolaFirmy>& PolaFirmy();
// nullptr for a column the window does not edit.
const TOpisPolaFirmy* OpisPolaFirmy(const QString& kolumna);
QString NazwaZakladki(TZakladkaFirmy zakladka);

// Values of the edited columns by name (upper case).
using TWartosciFirmy = std::map<QString, fb::Value>;

// A new row: every field at its default.
TWartosciFirmy DomyslneWartosciFirmy();

// The columns the save writes, the catalogue's roster columns the editor writes, in the order of
// the insert (besides ID, ID_UZYTKOWNIKA, IDFIRMY, IDUDZIALOWCA and ROK). The roster's other
// columns are left as they are.
const QStringList& KolumnyZapisuFirmy();

// The message when another user holds a roster row's lock: "Firma: " + name + CR LF + "nie może
// być zmieniona, ponieważ jest aktualnie edytowana " + CR LF + who holds it (PrzezKogo).
QString KomunikatBlokadyFirmy(const QString& nazwa, const QString& wlasciciel);

// --- e-mail checks (used also by the e-mail parameters) ---

// Only A-Z, a-z, digits, '-', '.', '_' and '@'; exactly one '@'; a '.' somewhere after it; not
// ending with '.'. Nothing more: "@b.pl" passes, "" does not.
bool PoprawnyAdresEmail(const QString& adres);
// The pieces of a list of addresses: separated by ';' and by runs of blanks and control
// characters, leading ones skipped. A ';' at the very end, or two with only blanks between
// them, give an empty piece.
QStringList CzesciListyEmail(const QString& lista);
// Every piece a valid address; an empty list is valid.
bool PoprawnaListaEmail(const QString& lista);

// --- rules between fields ---

// A lump-sum advance box and its amount.
struct TStanZaliczki {
    bool Aktywna = false;     // the box may be changed
    bool Zaznaczona = false;  // the box is ticked
    bool KwotaWidoczna = false;
};
// The PIT advance (entered into PIT-5 and PIT-5L) needs one of those two; the CIT advance needs
// CIT. Without it the box is unticked and disabled, and its amount hidden. `przyOtwarciu`: the
// window is just being filled; a stored tick is then kept (and the box left enabled, so that
// the user can take it away), since nothing the user did asked for it to go.
TStanZaliczki ZaliczkaPit(bool pit5, bool pit5l, bool zaznaczona, bool przyOtwarciu = false);
TStanZaliczki ZaliczkaCit(bool cit, bool zaznaczona, bool przyOtwarciu = false);

// Employees' contributions taken from the payroll less benefits need the entity to pay its
// employees' ZUS: otherwise the source falls back to the payroll without that reduction.
// Returns true, with `zrodlo` changed, when the rule had to step in (the window then shows
// KomunikatZrodlaZus).
bool PoprawZrodloZus(int czyPlaciPracownikow, int& zrodlo);
extern const QString KomunikatZrodlaZus;

// --- the roster row ---

// One entry of the picker: a shareholder of a company in the year, or a company itself.
struct TPozycjaWyboru {
    int NrFirmy = 0;        // NUMBER of AD_FIRMS
    QString Tekst;          // short name, and the shareholder's surname and first name
    int IdFirmy = 0;
    int IdUdzialowca = 0;   // 0: the company itself
};

struct TWierszFirmy {
    bool Znaleziony = false;
    int Id = 0;
    int IdFirmy = 0;
    int IdUdzialowca = 0;
    int Rok = 0;
    int NrFirmy = 0;
    QString Udzialowiec;    // the read-only company line
    TWartosciFirmy Wartosci;  // every column of KolumnyZapisuFirmy as stored; ZUS_CZY_PLACI null reads 1
};

// One opening of the parameters window: add or edit mode, what the picker chose, the checks and
// the save. Statements run on BazaGlowna in its working transaction; reads throw fb::Error.
class TEdycjaFirm : public TZglaszajacy {
public:
    TEdycjaFirm(TPolaczenie& polaczenie, int rok);

    int Rok() const { return rok_; }
    bool TrybEdycji() const { return wiersz_.Znaleziony; }
    // The row being edited (edit mode only).
    const TWierszFirmy& Wiersz() const { return wiersz_; }
    // Whether add mode has a picker entry chosen (always true in edit mode).
    bool Wybrano() const { return TrybEdycji() || wybrano_; }
    const TPozycjaWyboru& Wybor() const { return wybor_; }

    // Edit mode on a roster row of the year. False when there is no such row.
    bool Wczytaj(int idZldFirmy);

    // The picker's entries for the year, ordered by company number and text: every shareholder
    // of the year of a company that is not a test company, and every company of type 0 that is
    // not a test company, without those whose roster row of the year is linked to this user.
    QList<TPozycjaWyboru> ListaWyboru();

    // A picker entry chosen. When the company (and shareholder) already has a roster row of the
    // year, the editor turns into edit mode on it and true is returned; otherwise the entry is
    // kept for the rights check and the insert.
    bool Wybierz(const TPozycjaWyboru& pozycja);

    // The checks of a save, in order; the message of the first that fails, empty when all pass.
    QString Sprawdz(const TWartosciFirmy& wartosci);

    // Inserts (add mode) or updates (edit mode) the row with `wartosci` (missing columns null),
    // links the current user to it unless he already is, and commits. On any failure nothing
    // stays written, false is returned with the server's text in `blad`, and the mode does not
    // change. After a save the editor is in edit mode on the written row.
    //
    // `pokazane`: what the window showed when it was filled (the row as read, or the defaults
    // of a new row). Only the columns the user changed from it are written; a column another
    // connection changed since to something else is written only when `rozstrzygnij` says so
    // (without it, never). An add that finds the company's row made meanwhile by another user
    // updates that row in the same way, so that the other user's values stay where this user
    // left the defaults. The company's row of the year is looked for and inserted under
    // TBlokada::KluczWpisuFirmy, held until the commit.
    bool Zapisz(const TWartosciFirmy& wartosci, const TWartosciFirmy& pokazane,
                const TRozstrzygniecieKonfliktu& rozstrzygnij, QString* blad = nullptr);
    // As above with every column taken as changed (all written, others' changes overwritten).
    bool Zapisz(const TWartosciFirmy& wartosci, QString* blad = nullptr);

    // The roster row of the picker's entry in the year, 0 when there is none.
    int ZnajdzWiersz(const TPozycjaWyboru& pozycja) { return znajdzWiersz(pozycja.IdFirmy, pozycja.IdUdzialowca); }

private:
    int znajdzWiersz(int idFirmy, int idUdzialowca);
    // The columns of KolumnyZapisuFirmy as stored in the row (ZUS_CZY_PLACI null read as 1).
    TWartosciFirmy czytajWartosci(int id);

    TPolaczenie& polaczenie_;
    int rok_;
    TWierszFirmy wiersz_;
    bool wybrano_ = false;
    TPozycjaWyboru wybor_;
};

}  // namespace tavik
