// The mail dispatcher's assembly: for one board row and one mail kind, the subject, the HTML body
// with the 59 template variables filled in, the recipient, the sender, the logo and the copy
// lists; the eight payment tables and the five due dates the variables draw on.
//
// Nothing here needs a window or a mail server: the dispatch (checking the server settings,
// the batch over the selected rows, sending, the log and the stamps) builds on this class and
// keeps its state here (TypMaila, the connection, the settings store).
#pragma once

#include "ledger/UTerminy.h"
#include "platform/fb/fb.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavik {

class TPolaczenie;
class TParametry;
struct TZbiorWierszy;

using TZalaczniki = QStringList;
using TAdresyCC = QStringList;
using TAdresyBCC = QStringList;

// Mail kinds: the free message and the three notices of amounts to pay.
namespace typmaila {
inline constexpr int Wiadomosc = 0;
inline constexpr int ZUS = 1;
inline constexpr int Podatek = 2;
inline constexpr int VAT = 3;
}  // namespace typmaila

// One message as it leaves the assembly.
struct TWiadomosc {
    QString Temat;
    QString Tresc;  // HTML page, the logo tag "cid:logo_small" still in it
    QString AdresDo;
    QString NazwaDo;
    QString NadawcaNazwa;
    QString NadawcaAdres;
    QString Logo;  // path of the PNG shown as "cid:logo_small", possibly empty
    TAdresyCC AdresyDW;
    TAdresyBCC AdresyUDW;
    TZalaczniki Zalaczniki;
};

// One board row: the ledger row's columns with the roster's EMAIL, ADRESYDW and ADRESYUDW (and
// VAT_8_W), by column name with letter case ignored. An absent column reads as null.
class TWierszTablicy {
public:
    TWierszTablicy() = default;
    // Row `wiersz` of the board's dataset.
    static TWierszTablicy ZeZbioru(const TZbiorWierszy& zbior, int wiersz);

    TWierszTablicy& Ustaw(const QString& kolumna, const fb::Value& wartosc);
    fb::Value Wartosc(const QString& kolumna) const;
    // Null counts as 0.
    int Liczba(const QString& kolumna) const;
    // The amount in ten-thousandths (the ledger keeps four decimals); null counts as 0.
    qint64 Kwota(const QString& kolumna) const;
    QString Tekst(const QString& kolumna) const;

private:
    QHash<QString, fb::Value> wartosci_;  // by upper-case name
};

// An amount of ten-thousandths as messages write it: two decimals (half away from zero), a
// decimal comma, no grouping, a leading minus ("1234,50", "-12,50", "0,00").
QString Kwota(qint64 dziesieciotysieczne);
// Subject and template keys of a mail kind (0 to 3); another kind throws std::invalid_argument.
QString KluczTematu(int typMaila);
QString KluczWzoru(int typMaila);
// The 59 variable names in the order of their replacement.
const QStringList& NazwyZmiennych();

class TWysylka {
public:
    TWysylka(TPolaczenie& polaczenie, TParametry& parametry, int typMaila);
    TWysylka(const TWysylka&) = delete;
    TWysylka& operator=(const TWysylka&) = delete;

    TPolaczenie& Polaczenie;
    TParametry& Parametry;
    int TypMaila;
    // Today, for "{DATA}" (replaceable in tests).
    std::function<QDate()> Dzis = [] { return QDate::currentDate(); };

    // --- assembly ---
    // The message of one row. `tematZDialogu` is the subject confirmed in the extra-content
    // dialog when one was shown for this send (an emptied subject stays empty); without it the
    // kind's stored subject is used. Reads only; throws fb::Error, rtf::BladRtf or TBladTerminu,
    // which end the caller's batch.
    TWiadomosc ZlozWiadomosc(const TWierszTablicy& wiersz, const std::optional<QString>& tematZDialogu,
                             const QString& dodatkowaTresc, const TZalaczniki& zalaczniki);
    // Replaces the 59 variables one after another in their order, each everywhere in the text as
    // it stands by then (text put in by an earlier one is searched by the later ones). A variable
    // that does not occur costs nothing, so its look-ups and due dates are not computed.
    QString PodstawZmienne(const QString& tekst, const QString& dodatkowaTresc, const TWierszTablicy& wiersz);

    // Notes of the assembly since the last WyczyscUwagi, each once: due days a month lacks (the
    // month's last day was taken) and refused days. The dispatch shows them in its report.
    const QStringList& Uwagi() const { return uwagi_; }
    void WyczyscUwagi() { uwagi_.clear(); }

    // --- recipient and sender look-ups (empty when there is no row or the value is null; a name or
    // address made of parts keeps the parts that are present) ---
    QString AdresOdbiorcy(int idFirmy, int idUdzialowca, int rok);
    QString NazwaFirmy(int idFirmy);
    QString NazwaUdzialowca(int idUdzialowca);
    // Of the shareholder when idUdzialowca is not 0, else of the company.
    QString UlicaOdbiorcy(int idFirmy, int idUdzialowca);
    QString MiastoOdbiorcy(int idFirmy, int idUdzialowca);
    QString NipOdbiorcy(int idFirmy, int idUdzialowca);
    QString KontoZus(int idFirmy, int idUdzialowca, int rok);
    QString KontoPodatki(int idFirmy, int idUdzialowca, int rok);
    // A per-user setting of the logged-in user, and a setting shared by all users.
    QString Ustawienie(const QString& klucz);
    QString UstawienieWspolne(const QString& klucz, const QString& domyslny = QString());

    // --- payment tables (empty text: the variable disappears) ---
    QString TabelaZus(const TWierszTablicy& w);
    QString TabelaZusTermin(const TWierszTablicy& w);
    QString TabelaPodatek(const TWierszTablicy& w);
    QString TabelaPodatekTermin(const TWierszTablicy& w);
    QString TabelaVat(const TWierszTablicy& w);
    QString TabelaVatTermin(const TWierszTablicy& w);
    QString TabelaVatDoZwrotu(const TWierszTablicy& w);
    QString TabelaVatDoPrzeniesienia(const TWierszTablicy& w);

    // --- due dates (ledger/UTerminy) ---
    // "yyyy-mm-dd" or empty; a note goes to Uwagi when the day had to be mended or was refused.
    QString DajTermin(TObowiazek obowiazek, int idFirmy, int idUdzialowca, int miesiac, int rok);
    QDate NastepnyDzienRoboczy(int idFirmy, const QDate& data) { return terminy_.NastepnyDzienRoboczy(idFirmy, data); }
    static QDate PominWeekend(const QDate& data) { return tavik::PominWeekend(data); }
    bool CzyJDG(int idFirmy, int idUdzialowca, int rok) { return terminy_.CzyJDG(idFirmy, idUdzialowca, rok); }

private:
    QString tekstZapytania(const QString& sql, std::initializer_list<std::pair<const char*, fb::Value>> parametry);
    // The columns of the first row that are not empty, trimmed and joined with one space.
    QString czesci(const QString& sql, std::initializer_list<std::pair<const char*, fb::Value>> parametry);
    QString termin(TObowiazek obowiazek, const TWierszTablicy& w);
    void dodajUwage(const QString& uwaga);

    TTerminy terminy_;
    QStringList uwagi_;
};

}  // namespace tavik
