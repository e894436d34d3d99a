// The module's one window: the banded board of the selected month, the period, the refresh,
// and the commands that open every other window.
#pragma once

#include "hostapi/Q7Interfejsy.h"
#include "ledger/UTerminyTablicy.h"
#include "ledger/UPrzypomnienia.h"
#include "mail/uWysylka.h"
#include "ui/uPomoc.h"
#include "ui/uZmianyWSiatce.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QMargins>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;

namespace tavik {

class TPolaczenie;
class TParametry;
class TRaport;
class TDbutils;
class TInfoFirmy;
class TStartModulu;
class TSiatka;
class TKoloryTablicy;
class TAktualizator;
struct TWierszPolecenia;
class TPolaWiersza;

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

    TSiatka* Siatka() const { return siatka_; }
    // Made by the start (null before, and after the close).
    TInfoFirmy* InfoFirmy() const;
    TParametry* Parametry() const;
    QProgressBar* Postep() const { return postep_; }
    QComboBox* PoleRoku() const { return rok_; }
    QComboBox* PoleMiesiaca() const { return miesiac_; }
    QCheckBox* PoleStatystyk() const { return bezStatystyk_; }
    QPushButton* PrzyciskListyZadan() const { return przyciskListy_; }
    QPushButton* PrzyciskPomocy() const { return przyciskPomoc_; }
    QPushButton* PrzyciskOperacji() const { return przyciskOperacje_; }
    QMenu* MenuOperacji() const { return menuOperacje_; }
    QMenu* MenuKontekstowe() const { return menuKontekstowe_; }
    QAction* Akcja(const QString& nazwa) const;

    // The update checker while its thread runs (null before the start and after it ended).
    TAktualizator* Aktualizator() const;

    // The live board: every few seconds (ODSWIEZANIE_TABLICY of the user, else the deployment's
    // setting, else 5 s; 0 never) the idle board looks at what other users changed in its month
    // and puts the changed rows in place, marked for a while. One look, as the timer runs it;
    // false when it did not look: busy, a command or a modal window open, no board, looking
    // switched off or stopped after a database error (the next command that runs through
    // starts it again). Never shows a message.
    bool SprawdzZmiany();
    int OkresPodgladu() const { return okresPodgladu_; }  // milliseconds, 0: off
    bool PodgladWstrzymany() const { return podgladWstrzymany_; }
    QLabel* UwagaPodgladu() const { return uwagaPodgladu_; }
    // How far the mark of a row changed by another user has faded: 1 just changed, 0 none.
    double Znacznik(int idWiersza) const;

    // The filters above the board and the summary under it.
    QCheckBox* FiltrMoje() const { return tylkoMoje_; }
    QCheckBox* FiltrOtwarte() const { return tylkoOtwarte_; }
    QCheckBox* FiltrPoTerminie() const { return tylkoPoTerminie_; }
    QLineEdit* FiltrTekstu() const { return szukaj_; }
    QLabel* PodsumowanieTablicy() const { return podsumowanie_; }
    // Over an empty board: that the month has no rows yet (and what reads them), or that the
    // filter lets none through; hidden otherwise.
    QLabel* OpisPustejTablicy() const { return pustaTablica_; }
    const TFiltrTablicy& Filtr() const { return filtr_; }
    // The due-date state of a row of the board's query (InfoFirmy()->Tablica()), by its index.
    const TStanTerminow* StanTerminow(int wierszTablicy) const;
    // Recomputes the due-date state of one row of the board's query after it was replaced there,
    // and shows the rows again (filters and summary included). Indices past the known rows (a row
    // added) recompute what is missing.
    void PrzeliczWiersz(int wierszTablicy);
    // The calendars of the board's companies have all been read (nothing waits in the background).
    bool KalendarzeWczytane() const;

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
    QComboBox* FiltrOpiekuna() const { return opiekun_; }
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
    // The keys of the window's commands in the open context menu.
    bool eventFilter(QObject* obiekt, QEvent* e) override;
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
    void otworzTablice();
    void ustawOkres(int rok, int miesiac);
    void przesunOkres(int oIleMiesiecy);
    void zbudujOkno();
    void zbudujAkcje();
    void wypelnijOkres();
    void przywrocUklad();
    void zapiszUklad();
    void ustawZajety(bool zajety);
    void odswiez(bool wszystkie);
    void ustawOpisListyZadan();
    void okresZmieniony();
    void aktualizujDostepnosc();
    bool maWiersze() const;
    QString klucz(const QString& nazwa) const;
    TWierszPolecenia biezacyWiersz() const;
    void wczytajOkresPodgladu();
    void wstrzymajPodglad(const char* blad, bool brakOdpowiedzi = false);
    void wznowPodglad();
    void zanikanieZnacznikow();
    QString podpowiedzWiersza(const TPolaWiersza& wiersz) const;
    QString podpowiedzZmiany(const TPolaWiersza& wiersz) const;

    // Due dates, filters and summary (see UTerminyTablicy.h).
    void przeliczTerminy();
    void pokazWiersze();
    // The rows of the given indices of the board's query shown anew from their states: each
    // replaced in the grid or taken off it when it no longer passes the filter, the rows of the
    // keys `usun` taken off, the summary of every row shown. The rest of the grid stays.
    void pokazWierszeTablicy(const std::vector<int>& wiersze, QVariantList usun = {});
    // One step of showing the rows a look found changed; the next one queued while rows wait.
    void pokazKrok();
    void pokazPodsumowanie(const TPodsumowanieTerminow& podsumowanie, int pokazane);
    void pokazPustaTablice(int pokazane);
    // The date has changed since the states were computed: all of them anew and the rows shown
    // again (true); otherwise nothing.
    bool nowyDzien();
    // Every state anew and the rows shown again, the current row kept.
    void pokazStanyNaNowo();
    void sprawdzDzien();
    void filtrZmieniony();
    void zlecKalendarze();
    void kalendarzeGotowe();

    TPolaczenie& polaczenie_;
    q7::IQ7PubliczneApi* api_;
    std::function<QDateTime()> czas_;  // empty: the system's clock
    QDate dzienStanow_;                // the day the due-date states were computed for
    QTimer* zegarDnia_ = nullptr;

    std::unique_ptr<TRaport> raport_;
    // Holds the settings store and the ledger object the window works with; after the
    // reporter, which the ledger object reports to.
    std::unique_ptr<TStartModulu> start_;
    std::unique_ptr<TDbutils> lata_;
    std::unique_ptr<TPomoc> pomoc_;
    std::unique_ptr<TKoloryTablicy> kolory_;
    class TPasekPostepu;
    std::unique_ptr<TPasekPostepu> pasek_;

    QLabel* tytul_ = nullptr;
    QLabel* konfiguracja_ = nullptr;
    QLabel* uzytkownik_ = nullptr;
    QComboBox* rok_ = nullptr;
    QComboBox* miesiac_ = nullptr;
    QCheckBox* bezStatystyk_ = nullptr;
    QPushButton* przyciskListy_ = nullptr;
    QPushButton* przyciskPomoc_ = nullptr;
    QPushButton* przyciskOperacje_ = nullptr;
    QMenu* menuOperacje_ = nullptr;
    QMenu* menuKontekstowe_ = nullptr;
    QAction* niePrzypominaj_ = nullptr;
    // The reminders of the month shown: exclusions of its year and reminders sent.
    TStanPrzypomnien przypomnienia_;
    void wczytajPrzypomnienia();
    // A mail batch: busy meanwhile, its error reported, then the board read again on the same row.
    void wysylkaWsadowa(const std::function<void()>& wyslij);
    // The preview of a batch: the one a test set, or the preview window.
    TPokazPodglad podgladWysylki();
    TSiatka* siatka_ = nullptr;
    QProgressBar* postep_ = nullptr;
    QPointer<TAktualizator> aktualizator_;
    QLabel* uwagaPodgladu_ = nullptr;
    QTimer* podglad_ = nullptr;
    QTimer* zanikanie_ = nullptr;
    int okresPodgladu_ = 0;
    bool podgladWstrzymany_ = false;
    QElapsedTimer zegar_;
    QHash<int, qint64> znaczniki_;       // rows changed by others: when (zegar_) they were marked
    QSet<int> zmienionePrzezInnych_;     // rows changed by others since the board was opened

    QCheckBox* tylkoMoje_ = nullptr;
    QCheckBox* tylkoOtwarte_ = nullptr;
    QCheckBox* tylkoPoTerminie_ = nullptr;
    QLineEdit* szukaj_ = nullptr;
    QComboBox* opiekun_ = nullptr;
    QLabel* etykietaOpiekuna_ = nullptr;
    TOpiekunowieRoku opiekunowie_;  // of the year shown (administrators)
    void wypelnijOpiekunow();
    QLabel* podsumowanie_ = nullptr;
    QLabel* pustaTablica_ = nullptr;

    TFiltrTablicy filtr_;
    TTerminyTablicy terminy_;
    std::vector<TStanTerminow> stany_;  // per row of the board's query
    std::set<int> kalendarzeDoPokazania_;  // companies whose calendars the rows shown do not use yet
    bool kalendarzeOdNowa_ = false;        // after a refresh: the calendars read again
    TWierszeDoPokazania doPokazania_;      // rows a look changed, not shown yet

    TPokazPodglad podgladWysylki_;
    TPokazDialogNL dialogWysylki_;

    bool pokazano_ = false;
    bool doPonownegoPolaczenia_ = false;  // a command or a look met a lost connection
    bool podgladTrwa_ = false;            // a look of the live board waits for the database
    bool ponownyStart_ = false;           // the start runs to make the attachments anew
    bool polaczono_ = false;
    bool zajety_ = false;
    bool pominZapisUkladu_ = false;
    bool zapisano_ = false;
    bool sledzWiersz_ = true;
    int wTrakcie_ = 0;           // commands running (nested ones counted)
    bool zamknijPotem_ = false;  // a close came while a command ran
    bool zamykanie_ = false;     // the close is being done
    // Last: its thread is stopped before anything it reports to goes.
    std::unique_ptr<TWczytywanieKalendarzy> kalendarze_;
};

}  // namespace tavik
