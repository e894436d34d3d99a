// The monthly ledger: the refresh that creates and re-fills the month rows of P7341_ZLD_DANE
// from the host's figures, the board query of one month, the year query of one company and the
// checklist counter of a month row.
#pragma once

#include <chrono>
#include <functional>
#include <stdexcept>

#include "platform/fb/fb.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace tavik {

class TPolaczenie;
class TRaport;
class TParametry;
class TDanebrevik;
class TBlokada;
class TZglaszanie;
struct TWierszRostera;

// A row selected on the board: its company and shareholder.
struct TKluczWiersza {
    int IdFirmy = 0;
    int IdUdzialowca = 0;
};

// What the last refresh did, row by row.
struct TPodsumowanieOdswiezenia {
    int Wiersze = 0;          // roster rows handled
    int Utworzone = 0;        // month rows created
    int Zaktualizowane = 0;   // month rows refreshed
    int Zablokowane = 0;      // skipped: edited by another user
    int Archiwalne = 0;       // skipped: archived, no month row yet
    int NieudaneZapisy = 0;   // insert or update failed (rolled back)
    int OtwarciaBaz = 0;      // company database openings
};

// The rows of a query, fetched whole, with its column names.
struct TZbiorWierszy {
    QStringList Kolumny;
    QList<QList<fb::Value>> Wiersze;
    // Index of a column, letter case ignored; -1 when absent.
    int Kolumna(const QString& nazwa) const;
    // A value by row and column name; null for an unknown column.
    fb::Value Wartosc(int wiersz, const QString& kolumna) const;
    static TZbiorWierszy Pobierz(fb::Query& q);
};

// Board rows that other users changed since the board was opened or last looked at.
struct TZmianyTablicy {
    TZbiorWierszy Wiersze;  // changed and new rows, as the board query gives them
    QList<int> Usuniete;    // ids of month rows to take off the board (gone, or no longer on it)
    bool Puste() const { return Wiersze.Wiersze.isEmpty() && Usuniete.isEmpty(); }
    // The board's rows with these put in, made by the look on its own thread from the rows as
    // they were when it began (the board's `Wersja` then): ZastosujZmianyTablicy takes them
    // as they are while the board has not changed since.
    std::optional<QList<QList<fb::Value>>> Wstawione;
    quint64 Wersja = 0;
};

class TObserwatorMiesiaca;

class TInfoFirmy {
public:
    TInfoFirmy(TPolaczenie& polaczenie, TRaport& raport, TParametry& parametry);
    ~TInfoFirmy();
    TInfoFirmy(const TInfoFirmy&) = delete;
    TInfoFirmy& operator=(const TInfoFirmy&) = delete;

    // The selected period (the main window sets them before every refresh and board query).
    int Rok = 0;
    int Miesiac = 1;  // 1 to 12
    // The main window's "Nie zliczaj statystyk dokumentów".
    bool PomijajStatystyki = false;
    // Reuse of connections and statements during a refresh (see UBazyFirm.h); off gives the
    // original behaviour, for measurements.
    bool PonowneUzycie = true;
    // Threads opening the company databases and how many roster rows ahead they are asked for;
    // 0 (the default) sizes both from the cores this process may use (see UBazyFirm.h).
    int Otwierajace = 0;
    int Wyprzedzenie = 0;
    // How long a refresh waits for another user's refresh that is creating the same month row
    // at this moment, in milliseconds (see UInfoFirmy.cpp).
    int CzasOczekiwaniaNaUtworzenie = 10000;

    // Refreshes every roster row of the selected year that the user may see.
    void AktualizujWszystkie();
    // Refreshes the roster rows of the selected board rows: every roster row of the year whose
    // company is one of the selected companies and whose shareholder is one of the selected
    // shareholders. Nothing happens for an empty selection.
    void AktualizujZaznaczone(const QList<TKluczWiersza>& zaznaczone);
    const TPodsumowanieOdswiezenia& Podsumowanie() const { return podsumowanie_; }

    // (Re)opens the board of the selected month for the current user.
    void OtworzTablice();
    const TZbiorWierszy& Tablica() const { return tablica_; }

    // Whether opening the board also starts watching its month rows (SprawdzZmianyTablicy).
    bool ObserwujZmiany = true;
    // What other users changed in the month rows of the last opened board since it was opened
    // or last looked at: the changed and new rows read again with the board query, and the
    // rows to take off. Cheap when nothing changed. Nothing before a board was opened.
    //
    // The look runs on a thread of its own, on an attachment of its own (made when the board is
    // opened), so that a server that does not answer cannot hold the caller: `czekaj` is called
    // over and over while the look runs (the window lets its events in there; it must not touch
    // this object meanwhile); when it returns false the look is given up quietly (nothing
    // found). A look that has not ended after `limit` is given up, its attachment dropped, and
    // TBrakOdpowiedzi is thrown. After a look given up (or one that lost its attachment) nothing
    // is watched (Obserwuje) until the board is opened again.
    TZmianyTablicy SprawdzZmianyTablicy(std::chrono::milliseconds limit = std::chrono::seconds(10),
                                        const std::function<bool()>& czekaj = {});
    bool Obserwuje() const;
    // Puts what SprawdzZmianyTablicy found into the board's rows (Tablica): changed rows replaced
    // by their ID, new ones added at the end, the rows to take off removed.
    void ZastosujZmianyTablicy(const TZmianyTablicy& zmiany);

    // Opens the given query on the month rows of one company and shareholder in one year
    // (annual report). The query's database is set by the caller.
    void OtworzRok(fb::Query& zapytanie, int rok, int idUdzialowca, int idFirmy);

    // Checklist counter of a month row: " (done/planned)".
    QString OpisZadan(int idDane);

    // Key of the short lock a refresh holds while it creates a month row. It has separators,
    // so unlike the month-row key it never stands for two rows, and only refreshes take it.
    static QString KluczTworzenia(int idFirmy, int idUdzialowca, int rok, int miesiac);

private:
    class TZapis;
    void odswiez(const QString& sql, bool zUzytkownikiem);
    void odswiezWiersz(TDanebrevik& dane, TZapis& zapis, const TWierszRostera& w);
    void utworz(TDanebrevik& dane, TZapis& zapis, const TWierszRostera& w, std::unique_ptr<TBlokada> tworzenie);
    void aktualizuj(TDanebrevik& dane, TZapis& zapis, const TWierszRostera& w);
    void komunikatZablokowany(TZglaszanie& zglaszanie, const TWierszRostera& w);
    // The board of the period on `baza` as user `ja` (an administrator or not) sees it; only the
    // rows with these ids unless the list is empty. Touches nothing of the object: the look's
    // thread reads with it too.
    static TZbiorWierszy czytajTablice(fb::Database& baza, bool administrator, int64_t ja, int rok, int miesiac,
                                       const QList<int>& tylkoId);
    // The board of the year `rok` (see UInfoFirmy.cpp), with `zawezenie` among its conditions;
    // `wiaz` binds the period and the narrowing's parameters.
    static TZbiorWierszy tablicaZOpiekunami(fb::Database& baza, bool administrator, int64_t ja, int rok,
                                            const QString& zawezenie, const std::function<void(fb::Query&)>& wiaz);
    // The company database a row's company readers will want (0: none, or the current one).
    int potrzebnaBazaFirmy(const TWierszRostera& w) const;

    TPolaczenie& polaczenie_;
    TRaport& raport_;
    TParametry& parametry_;
    TZbiorWierszy tablica_;
    quint64 wersjaTablicy_ = 0;  // one more at every change of tablica_
    TPodsumowanieOdswiezenia podsumowanie_;
    // The live board's attachment and watcher, shared with the thread of a look in progress.
    struct TPodglad;
    std::shared_ptr<TPodglad> podglad_;
    void porzucPodglad();
};

// A look at the database gave up: the server did not answer within its time limit.
class TBrakOdpowiedzi : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tavik
