// The mail dispatcher: for one board row and one mail kind, the subject, the HTML body with the
// 59 template variables filled in, the recipient, the sender, the logo and the copy lists; the
// eight payment tables and the five due dates the variables draw on; and the dispatch (the
// check of the server settings, the batch over the selected rows, sending over one SMTP session
// per batch, the sent-mail log, the stamps on the month rows and the report of the batch).
//
// Nothing here needs a window: the preview and the extra-content dialog are functions the
// caller hands in (the windows in ui/, scripted ones in tests).
#pragma once

#include "ledger/UTerminy.h"
#include "mail/uPodglad.h"
#include "mail/uSmtp.h"
#include "platform/fb/fb.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace tavik {

class TPolaczenie;
class TParametry;
class TRaport;
class TZglaszanie;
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

// What the extra-content dialog ("News Letter") gives back when the user pressed "Wyślij".
struct TDodatkiWysylki {
    QString Temat;
    QString DodatkowaTresc;  // every line break already "<BR>"
    TZalaczniki Zalaczniki;
};
// Shows the dialog modally with `temat` in its subject field and `uwaga` (when not empty) above
// its text field; std::nullopt when cancelled.
using TPokazDialogNL = std::function<std::optional<TDodatkiWysylki>(const QString& temat, const QString& uwaga)>;

// An amount of ten-thousandths as messages write it: two decimals (half away from zero), a
// decimal comma, no grouping, a leading minus ("1234,50", "-12,50", "0,00").
QString Kwota(qint64 dziesieciotysieczne);
// Subject and template keys of a mail kind (0 to 3); another kind throws std::invalid_argument.
QString KluczTematu(int typMaila);
QString KluczWzoru(int typMaila);
// The month row's column stamped when a notice of the kind was sent; empty for the free message.
QString KolumnaDatyMaila(int typMaila);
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
    // Whether the kind's stored letter has a place for the extra text ("{WIADOMOSC}"). Without
    // one, ZlozWiadomosc puts an extra text in a paragraph of its own above the letter.
    bool WzorMaMiejsceNaTresc();
    // What the extra-content dialog says about where the typed text goes; empty when the letter
    // has its place.
    QString UwagaDoTresci();
    // Empty when the kind's stored subject is not blank; otherwise the message to show (which
    // template lacks it).
    QString BrakTematu();
    // The template's name as the list "Wzory" shows it.
    QString NazwaWzoru() const;

    // What belongs to a company (VAT, the reminder of documents) goes once per company and
    // address: a partnership's partners get one letter, addressed to the company. What belongs
    // to a partner (ZUS, income tax) and the free message go per row.
    bool ListFirmowy() const { return Przypomnienie || TypMaila == typmaila::VAT; }
    struct TGrupaWierszy {
        TWierszTablicy Wiersz;          // the row the letter is built from and sent for
        QList<TWierszTablicy> Razem;    // the other rows it serves (stamped with it)
    };
    // The rows in their order, those of one company and one address put together (for a
    // company's letter; otherwise each row on its own).
    QList<TGrupaWierszy> Grupy(const QList<TWierszTablicy>& wiersze) const;
    // Before a notice (kinds 1 to 3) goes to rows already stamped with its date for the month:
    // asks (naming how many, "Nie" by default) and on "Nie" leaves them out of Zaznaczone and
    // Biezacy. False when nothing is left to send.
    bool PominWyslane();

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

    // --- dispatch ---
    // Set by the caller before WyslijMaile.
    TRaport* Postep = nullptr;             // the main window's progress (lets its events run)
    // Where the messages and questions of the dispatch go: the one handed here, else the
    // progress reporter's (TRaport::Zglaszanie), else the log.
    void UstawZglaszanie(TZglaszanie* zglaszanie) { zglaszanie_ = zglaszanie; }
    TZglaszanie& Zglaszanie() const;
    QList<TWierszTablicy> Zaznaczone;      // the selected rows, in selection order
    std::optional<TWierszTablicy> Biezacy; // the focused row, when it is a data row
    TPokazPodglad Podglad;                 // the preview window (modes 1, 2 and 4)
    TPokazDialogNL DialogNL;               // the extra-content dialog
    // The HTML report of the batch; emptied when a batch starts.
    QString RaportHtml;

    // Reminders of missing documents (ledger/UPrzypomnienia): the reminder's template instead of
    // the kind's (the kind stays 0, so the log row is one of kind 0), no stamp on the month row
    // but the company-month recorded as reminded; a row already reminded is skipped, checked
    // again under the row's lock, unless Ponownie.
    bool Przypomnienie = false;
    bool Ponownie = false;
    // What became of the last row WyslijMail handled.
    // Zablokowany: the month row is held (an editor); Wysylany: another run is sending it.
    // Niepewny: an earlier run ended before the server confirmed this row's message, so it is
    // not sent again (the report says so).
    enum class TWynikWiersza { Wyslany, TrybTestowy, Pominiety, Zablokowany, JuzPrzypomniany, Niepewny, Blad, Wysylany };
    struct TOstatniWiersz {
        TWynikWiersza Wynik = TWynikWiersza::Blad;
        QString NazwaDo, AdresDo, Temat;
    };
    const TOstatniWiersz& OstatniWiersz() const { return ostatni_; }
    // Rows sent, rows skipped and rows that failed (an error line in the report) since the
    // batch began, and of those the messages of which nobody knows whether they arrived.
    int LiczbaWyslanych() const { return wyslane_; }
    int LiczbaPominietych() const { return pominiete_; }
    int LiczbaBledow() const { return bledy_; }
    int LiczbaNiepewnych() const { return niepewne_; }
    // Called after each row of WyslijPrzypomnienia: its position (from 1), the count, the row.
    std::function<void(int nr, int z, const TOstatniWiersz&)> PoWierszu;

    // Empty when the server settings are complete, otherwise the lines to show.
    QString SprawdzParametry();
    // The batch: asks for confirmation, sends to the selected rows (or the focused one), shows
    // the report. An error that is not one of a row's expected outcomes (a port that is not a
    // number, a database error while building a message) ends the batch and is thrown; what
    // was sent stays sent, logged and stamped. TPrzerwanie from the progress (the window is
    // being closed) stops it between two rows.
    void WyslijMaile();
    // The reminders batch over Zaznaczone, in order, on one session: no dialog and no question
    // but the one about reminders an earlier run left uncertain (the caller has chosen the
    // rows); the report is shown at the end when there is one.
    // TPrzerwanie from the progress stops it between two rows.
    void WyslijPrzypomnienia();
    // One row: assembles, previews, locks the month row, sends, logs and stamps.
    void WyslijMail(const TWierszTablicy& wiersz, const TZalaczniki& zalaczniki,
                    const std::optional<QString>& tematZDialogu, const QString& dodatkowaTresc);
    // Level 0 plain, 1 success (green), 2 error (red), 3 notice.
    void DodajDoRaportu(int poziom, const QString& tekst);
    // The log row of a sent message; false (rolled back) when it could not be written, with the
    // cause in `blad`. Texts longer than their column are cut with "…", characters that
    // Windows-1250 lacks become "?"; `zmieniono` tells whether either happened.
    bool ZapiszLog(const TWierszTablicy& wiersz, const TWiadomosc& wiadomosc, QString* blad = nullptr,
                   bool* zmieniono = nullptr);

    // A message in the hands of the server whose answer has not been seen: recorded under the
    // month row's lock before the message goes out and removed once the answer settles it. A
    // record left by a run that ended in between (a stop, a kill, a lost database) keeps every
    // later run from sending that message again. Settings-store key, shared by all users:
    //   WYS_NIEPEWNA_<year>_<month, two digits>_<kind, "P" for a reminder>_<company>_<shareholder>
    // holding when the message went ("yyyy-MM-dd hh:mm").
    QString KluczNiepewnej(const TWierszTablicy& wiersz) const;
    // When the row's message of this kind went without an answer; empty when none is recorded.
    QString NiepewnaWysylka(const TWierszTablicy& wiersz);
    // The e-mail date of the month row (kinds 1 to 3); false (rolled back) when it failed.
    bool ZapiszDateWysylki(const TWierszTablicy& wiersz);
    // The server settings of the logged-in user, the passwords deciphered. Throws
    // std::runtime_error with a Polish text when the port is not a number.
    TUstawieniaSmtp UstawieniaSmtp();
    // Connections opened by the batch's session so far (0 before the first send).
    int LiczbaPolaczen() const { return polaczenia_; }

    // --- due dates (ledger/UTerminy) ---
    // "yyyy-mm-dd" or empty; a note goes to Uwagi when the day had to be mended or was refused.
    QString DajTermin(TObowiazek obowiazek, int idFirmy, int idUdzialowca, int miesiac, int rok);
    QDate NastepnyDzienRoboczy(int idFirmy, const QDate& data) { return terminy_.NastepnyDzienRoboczy(idFirmy, data); }
    static QDate PominWeekend(const QDate& data) { return tavik::PominWeekend(data); }
    bool CzyJDG(int idFirmy, int idUdzialowca, int rok) { return terminy_.CzyJDG(idFirmy, idUdzialowca, rok); }

private:
    TZglaszanie* zglaszanie_ = nullptr;
    QString tekstZapytania(const QString& sql, std::initializer_list<std::pair<const char*, fb::Value>> parametry);
    // The columns of the first row that are not empty, trimmed and joined with one space.
    QString czesci(const QString& sql, std::initializer_list<std::pair<const char*, fb::Value>> parametry);
    QString termin(TObowiazek obowiazek, const TWierszTablicy& w);
    void dodajUwage(const QString& uwaga);
    QString kluczTematu() const;
    QString kluczWzoru() const;
    int slotWzoru() const;
    // The kind's stored letter as HTML, its variables not yet replaced.
    QString stronaWzoru();
    void pokazRaport();
    // The sums of the batch above its rows.
    void dodajSumy();

    // The shareholder whose name and address a row's letter carries: none (0) for a company's
    // letter to a partner of a partnership.
    int udzialowiecListu(const TWierszTablicy& w);

    QList<TWierszTablicy> razem_;  // the other rows the letter being sent serves
    TTerminy terminy_;
    QStringList uwagi_;
    // The batch's session and its settings, made at the first row that needs them.
    std::optional<TUstawieniaSmtp> ustawieniaSmtp_;
    std::unique_ptr<TSesjaSmtp> sesja_;
    int polaczenia_ = 0;
    TOstatniWiersz ostatni_;
    int wyslane_ = 0, bledy_ = 0, pominiete_ = 0, niepewne_ = 0, testowe_ = 0;
    // The server refused the login earlier in this batch: its words; no further login is tried.
    QString logowanieOdrzucone_;
    // The user chose to send again the messages of which nobody knows whether they arrived.
    bool ponowNiepewne_ = false;
    void rozpocznijLiczenie();
    void pytajONiepewne(const QList<TWierszTablicy>& wiersze);
    void policzWiersz();
};

}  // namespace tavik
