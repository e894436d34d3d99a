// The board of the main window without its widgets: the month it shows, the refresh of that
// month, the due-date state of every row with the filter and the summary, the reminders' marks,
// the calendars read in the background and what the live board found other users changed. The
// window puts what it hands out into the grid and the labels, and asks it when the user or a
// timer does something.
#pragma once

#include "ledger/UInfoFirmy.h"
#include "ledger/UOpiekunowieRoku.h"
#include "ledger/UPrzypomnienia.h"
#include "ledger/UTerminyKalendarza.h"
#include "ledger/UTerminyTablicy.h"
#include "platform/widgets/TStylKomorki.h"
#include "ui/uKolumnyTablicy.h"
#include "ui/uZmianyWSiatce.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace tavik {

class TParametry;
class TRaport;
class TPolaczenie;
class TKoloryTablicy;

// A board value back as a database value (the board keeps what the query returned).
fb::Value WartoscBazy(const QVariant& v);

// Why the live board stopped looking: the notice beside the progress bar, the trace, and
// whether the connection is lost (the next command makes it anew).
struct TBladPodgladu {
    QString Uwaga;
    QString Slad;
    bool UtraconoPolaczenie = false;
    static TBladPodgladu Z(std::exception_ptr blad);
};

class TKontrolerTablicy {
public:
    // `info` and `parametry`: the ledger object and the settings store of the module's start
    // (null before it and after the close).
    TKontrolerTablicy(TPolaczenie& polaczenie, std::function<TInfoFirmy*()> info,
                      std::function<TParametry*()> parametry);
    ~TKontrolerTablicy();

    // The clock the due-date marks follow: the system's unless set (tests).
    void UstawZegar(std::function<QDateTime()> czas) { czas_ = std::move(czas); }
    QDate Dzis() const;

    // The month of the board opened last (0 before).
    int Rok() const { return rok_; }
    int Miesiac() const { return miesiac_; }
    // The first day of the month `oIle` months away from the given one (invalid past the
    // calendar's range).
    static QDate Przesun(int rok, int miesiac, int oIle);

    // --- the month ------------------------------------------------------------------------
    // The board of the month read anew (watched for other users' changes when `obserwuj`): its
    // rows, the reminders' marks, the roster's days of payment, for an administrator the
    // caretakers of the year, and every row's state. What others changed before is simply in it.
    void Otworz(int rok, int miesiac, bool obserwuj);
    // The refresh of the month: every roster row, or only the given ones. The calendars are read
    // again once the board is opened anew (Otworz, then ZlecKalendarze).
    void Aktualizuj(int rok, int miesiac, bool pomijajStatystyki, bool wszystkie,
                    const QList<TKluczWiersza>& zaznaczone = {});
    // After a refresh: how many rows could not be written, as the user is told (empty: none).
    QString UwagaAktualizacji() const;

    // --- the rows shown -------------------------------------------------------------------
    // Every row that passes the filter as the grid shows it, with the summary of them (the
    // states of rows still waiting are computed first).
    TWierszeTablicy Wiersze();
    // The summary under the board: `pokazane` of the rows pass the filter.
    QString Podsumowanie(const TPodsumowanieTerminow& podsumowanie, int pokazane) const;
    // Over an empty board: that the month has no rows yet (and what reads them), or that the
    // filter lets none through; empty while rows are shown.
    QString OpisPustejTablicy(int pokazane) const;

    // Every state computed anew for today.
    void PrzeliczTerminy();
    // The date has changed since the states were computed (the board needs them anew).
    bool NowyDzien() const;
    // The state of one row of the board's query recomputed after it was replaced there; rows
    // added or dropped: every state anew.
    void PrzeliczWiersz(int wierszTablicy);
    const TStanTerminow* StanTerminow(int wierszTablicy) const;
    const std::vector<TStanTerminow>& Stany() const { return stany_; }
    const TTerminyTablicy& Terminy() const { return terminy_; }

    // --- the filter -----------------------------------------------------------------------
    const TFiltrTablicy& Filtr() const { return filtr_; }
    // The filter as stored (its caretaker is not stored).
    void UstawFiltr(const TFiltrTablicy& filtr);
    // The filter the user set; false when it is the one in force.
    bool ZmienFiltr(TFiltrTablicy filtr);
    // The caretakers of the year shown (administrators) and the one the filter follows (0: all).
    const TOpiekunowieRoku& Opiekunowie() const { return opiekunowie_; }
    void UstawOpiekuna(int id);

    // --- the companies' calendars ---------------------------------------------------------
    // Read on threads of their own; `gotowe` runs on a reading thread after each one.
    void UruchomKalendarze(std::function<void()> gotowe);
    void ZatrzymajKalendarze();
    // Asks for the calendars of the companies of rows with an open obligation.
    void ZlecKalendarze();
    // Takes what the threads have read; true when rows of the year shown wait to use them.
    bool OdbierzKalendarze();
    // The states of the rows of those companies recomputed: the rows whose dates moved. Once
    // nothing more is being read, the calendars are kept for the next opening of the year.
    std::vector<int> WierszeNowychKalendarzy();
    bool KalendarzeWczytane() const;

    // --- the live board -------------------------------------------------------------------
    // Milliseconds between two looks: the user's setting, else the deployment's, else 5 s; 0 off.
    int WczytajOkresPodgladu();
    int OkresPodgladu() const { return okresPodgladu_; }
    // One look at what other users changed in the month (the engine waits with `czekaj`).
    TZmianyTablicy SprawdzZmiany(std::chrono::milliseconds limit, const std::function<bool()>& czekaj);
    // What a look found put into the board's rows: the states of the other rows kept, the
    // changed ones queued to be shown (Krok), their marks set. Returns the changed keys.
    QList<int> Zastosuj(const TZmianyTablicy& zmiany);
    // The next few queued rows' states: their indices in the board's query.
    std::vector<int> Krok();
    bool CzekajaWiersze() const { return !doPokazania_.Puste(); }
    // How far the mark of a row changed by another user has faded: 1 just changed, 0 none.
    double Znacznik(int idWiersza) const;
    bool SaZnaczniki() const { return !znaczniki_.isEmpty(); }
    // One step of the fading: the keys of the marked rows (to paint again), the faded dropped.
    QList<int> ZanikanieZnacznikow();
    bool ZmienionyPrzezInnych(int idWiersza) const { return zmienionePrzezInnych_.contains(idWiersza); }

    // The checklist counter of the month row of this ID (" (done/planned)"); empty when it
    // cannot be read (with a trace: it is asked at every change of the current row).
    QString OpisZadan(std::optional<int> idWiersza) const;

    // --- the reminders' marks -------------------------------------------------------------
    bool Wylaczona(const TKluczFirmy& firma) const { return przypomnienia_.Wylaczone.contains(firma); }
    // The company's exclusion for the year shown switched; false when the store refused it.
    bool PrzelaczPrzypomnienia(const TKluczFirmy& firma);

    // --- what is made of the month shown ---------------------------------------------------
    // The open obligations of the month (`rok`, `miesiac`) and the next two as a calendar file
    // (the months read apart from the board, which stays as it is): what the user is told then.
    // Throws std::runtime_error with a Polish message when the file cannot be read or written.
    QString EksportujKalendarz(TRaport& raport, int rok, int miesiac, const QString& plik);
    // The caretakers' workload in the month (`suma`: every row once).
    std::vector<TObciazenieOpiekuna> Obciazenie(int rok, int miesiac, TObciazenieOpiekuna* suma) const;

    // The status colouring, with the reminders' marks and the fading mark over it.
    TFunkcjaStylu FunkcjaStylu() const;
    // The tooltip of a row: its reminders and who changed it last.
    QString Podpowiedz(const TPolaWiersza& wiersz) const;

private:
    void wczytajPrzypomnienia();
    QString podpowiedzZmiany(const TPolaWiersza& wiersz) const;

    TPolaczenie& polaczenie_;
    std::function<TInfoFirmy*()> info_;
    std::function<TParametry*()> parametry_;
    std::function<QDateTime()> czas_;  // empty: the system's clock
    int rok_ = 0, miesiac_ = 0;
    QDate dzienStanow_;  // the day the due-date states were computed for
    std::unique_ptr<TKoloryTablicy> kolory_;

    TStanPrzypomnien przypomnienia_;  // of the month shown: exclusions of its year, reminders sent
    TOpiekunowieRoku opiekunowie_;    // of the year shown (administrators)
    TFiltrTablicy filtr_;
    TTerminyTablicy terminy_;
    std::vector<TStanTerminow> stany_;     // per row of the board's query
    std::set<int> kalendarzeDoPokazania_;  // companies whose calendars the rows shown do not use yet
    bool kalendarzeOdNowa_ = false;        // after a refresh: the calendars read again
    TWierszeDoPokazania doPokazania_;      // rows a look changed, not shown yet

    int okresPodgladu_ = 0;
    QElapsedTimer zegar_;
    QHash<int, qint64> znaczniki_;    // rows changed by others: when (zegar_) they were marked
    QSet<int> zmienionePrzezInnych_;  // rows changed by others since the board was opened
    // Last: its threads are stopped before anything they report to goes.
    std::unique_ptr<TWczytywanieKalendarzy> kalendarze_;
};

}  // namespace tavik
