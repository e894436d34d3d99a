// The module's one window: the banded board of the selected month, the period, the refresh,
// and the commands that open every other window. It wires its widgets and actions
// (uWidokGlowny.h) to the board controller (uKontrolerTablicy.h), the live board
// (uTablicaNaZywo.h), the command runner (uBiegPolecen.h), the mail batches (uWysylkaTablicy.h)
// and the windows its commands open (uOknaPolecen.h).
#pragma once

#include "hostapi/Q7Interfejsy.h"
#include "mail/uWysylka.h"
#include "ui/uBiegPolecen.h"
#include "ui/uKontrolerTablicy.h"
#include "ui/uOknaPolecen.h"
#include "ui/uPomoc.h"
#include "ui/uTablicaNaZywo.h"
#include "ui/uWidokGlowny.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

namespace tavik {

class TPolaczenie;
class TParametry;
class TRaport;
class TDbutils;
class TInfoFirmy;
class TStartModulu;
class TAktualizator;
struct TWierszPolecenia;

class TMainWindowFrm : public QDialog {
    Q_OBJECT
public:
    TMainWindowFrm(TPolaczenie& polaczenie, q7::IQ7PubliczneApi* api, QWidget* parent = nullptr);
    ~TMainWindowFrm() override;

    // The clock the start period and the due-date marks follow: the system's unless set (tests).
    // The window looks every `coIleMs` (20 s unless given) whether the date has changed, and so
    // does every look of the live board; a new day recomputes every row's marks, the filters and
    // the summary.
    void UstawZegar(std::function<QDateTime()> czas, int coIleMs = 0);
    // A clock that stands at noon of `dzis`.
    void UstawDzis(const QDate& dzis);
    QDate Dzis() const;

    // True once the start sequence has run through (both databases open, schema current).
    bool Polaczono() const { return polaczono_; }
    bool Zajety() const { return zajety_; }

    // The selected period.
    int Rok() const;
    int Miesiac() const;  // 1 to 12
    void UstawOkres(int rok, int miesiac);

    TSiatka* Siatka() const { return w_.Siatka; }
    // Made by the start (null before, and after the close).
    TInfoFirmy* InfoFirmy() const;
    TParametry* Parametry() const;

    // The update checker while its thread runs (null before the start and after it ended).
    TAktualizator* Aktualizator() const;

    // The live board: every few seconds (ODSWIEZANIE_TABLICY of the user, else the deployment's
    // setting, else 5 s; 0 never) the idle board looks at what other users changed in its month
    // and puts the changed rows in place, marked for a while. One look, as the timer runs it;
    // false when it did not look: busy, a command or a modal window open, no board, looking
    // switched off or stopped after a database error (the next command that runs through
    // starts it again). Never shows a message.
    bool SprawdzZmiany();
    int OkresPodgladu() const { return tablica_->OkresPodgladu(); }  // milliseconds, 0: off
    bool PodgladWstrzymany() const { return naZywo_->Wstrzymany(); }

    const TFiltrTablicy& Filtr() const { return tablica_->Filtr(); }
    // The due-date state of a row of the board's query (InfoFirmy()->Tablica()), by its index.
    const TStanTerminow* StanTerminow(int wierszTablicy) const { return tablica_->StanTerminow(wierszTablicy); }
    // Recomputes the due-date state of one row of the board's query after it was replaced there,
    // and shows the rows again (filters and summary included). Indices past the known rows (a row
    // added) recompute what is missing.
    void PrzeliczWiersz(int wierszTablicy);
    // The calendars of the board's companies have all been read (nothing waits in the background).
    bool KalendarzeWczytane() const { return tablica_->KalendarzeWczytane(); }

    // Set when the stored layouts were reset: the close stores nothing.
    void UstawPominZapisUkladu(bool pomin) { pominZapisUkladu_ = pomin; }

    // The commands (also reached through the actions). Each runs through the shared command
    // runner (uWykonanie.h): an error is shown, never thrown.
    void AktualizujWszystkie();
    void AktualizujZaznaczone();
    void OtworzTablice();
    void MiesiacWstecz();
    void MiesiacNaprzod();
    void EksportujDoExcela();
    void Edycja();
    void ListaZadan();
    // "Raport roczny" of the current row, "Wykres kołowy statusów dokumentów w miesiącu" of the
    // selected month, "Wysłane maile": each a modal window.
    void RaportRoczny();
    void WykresKolowy();
    void WyslaneMaile();
    // "[F6]" to "[F9]": the e-mails of kind `typMaila` (0 message, 1 ZUS, 2 PIT/CIT, 3 VAT) to
    // the selected rows, busy while the batch runs; then the board shows the new e-mail dates.
    void WyslijMaile(int typMaila);
    // "Operacje" -> reminders of missing documents for the month shown, with the report window.
    void WyslijPrzypomnienia();
    // "Operacje" -> the open obligations of the month shown and the next two as a calendar file.
    void EksportujKalendarz();
    // "Operacje" -> administrators: the caretakers' workload in the month shown; a caretaker
    // picked there becomes the board's "Opiekun:" filter.
    void ObciazenieOpiekunow();
    // The "Opiekun:" filter above the board (administrators only; hidden for others).
    // The context menu's "Nie przypominaj tej firmie": the exclusion of the current row's company
    // for the year shown, on or off.
    void PrzelaczPrzypomnienia();
    // Stand-ins for the mail's preview and extra-content dialog (tests); empty: the windows.
    void UstawOknaWysylki(TPokazPodglad podglad, TPokazDialogNL dialog) {
        podgladWysylki_ = std::move(podglad);
        dialogWysylki_ = std::move(dialog);
    }
    // "[F2] Ustawienia": the settings window, then a refresh of the month when the roster
    // changed, and the end of the module when the stored layouts were reset.
    void Ustawienia();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int wynik) override;
    // Tab and Shift+Tab in reading order: the period and the filters above the board first.
    bool focusNextPrevChild(bool dalej) override;

private:
    void FormShow();
    void start();
    // After a lost connection: the start once more (both databases, the settings and the
    // board), keeping the period, the layout and the filter the window shows. Says whether it
    // could (the start's failure message otherwise).
    bool przywrocPolaczenie();
    // Runs one command (or the start, or a period change) through the shared command runner.
    // A close asked for meanwhile (the progress lets events in) is done right after it.
    void wykonaj(const std::function<void()>& polecenie);
    // The commands' actions, the widgets and the timers wired to what they do.
    void polaczAkcje();
    void polaczWidok();
    void polaczMenu();
    void otworzTablice();
    void ustawOkres(int rok, int miesiac);
    void przesunOkres(int oIleMiesiecy);
    void wypelnijOkres();
    void przywrocUklad();
    void zapiszUklad();
    void ustawZajety(bool zajety);
    void odswiez(bool wszystkie);
    void ustawOpisListyZadan();
    void okresZmieniony();
    void aktualizujDostepnosc();
    bool maWiersze() const;
    TWierszPolecenia biezacyWiersz() const;
    // What the windows the commands open work with.
    TPodstawaOkien okna();

    void filtrZmieniony();
    // A mail batch: busy meanwhile, its error reported, then the board read again on the same row.
    void wysylkaWsadowa(const std::function<void()>& wyslij);
    // The preview of a batch: the one a test set, or the preview window.
    TPokazPodglad podgladWysylki();

    TPolaczenie& polaczenie_;
    q7::IQ7PubliczneApi* api_;

    std::unique_ptr<TRaport> raport_;
    // Holds the settings store and the ledger object the window works with; after the
    // reporter, which the ledger object reports to.
    std::unique_ptr<TStartModulu> start_;
    std::unique_ptr<TDbutils> lata_;
    std::unique_ptr<TPomoc> pomoc_;
    std::unique_ptr<TPasekPostepu> pasek_;

    TAkcjeGlowne akcje_;
    TWidokGlowny w_;
    QPointer<TAktualizator> aktualizator_;

    TPokazPodglad podgladWysylki_;
    TPokazDialogNL dialogWysylki_;

    bool pokazano_ = false;
    bool ponownyStart_ = false;  // the start runs to make the attachments anew
    bool polaczono_ = false;
    bool zajety_ = false;
    bool pominZapisUkladu_ = false;
    bool zapisano_ = false;
    TBiegPolecen bieg_;
    std::unique_ptr<TTablicaNaZywo> naZywo_;
    // Last: the calendars' threads are stopped before anything they report to goes.
    std::unique_ptr<TKontrolerTablicy> tablica_;
};

}  // namespace tavik
