// The board as the main window shows it: the controller's rows put into the grid with the
// summary; every few seconds a look at what other users changed, the changed rows shown a few at
// a time and marked for a while; the rows of companies whose calendars have come in shown anew;
// a new day's due-date marks. Every step runs through the window's command runner, none under a
// command or a modal window, and a database error stops the looks quietly with a notice.
#pragma once

#include "ui/uKontrolerTablicy.h"

#include <QObject>
#include <QVariantList>

#include <functional>
#include <vector>

class QTimer;
class QWidget;

namespace tavik {

class TBiegPolecen;
class TPolaczenie;
struct TWidokGlowny;

class TTablicaNaZywo : public QObject {
    Q_OBJECT
public:
    // What it asks of the window.
    struct TOkno {
        QWidget* Okno = nullptr;                 // a modal window over another one stops the looks
        std::function<bool()> Gotowe;            // the module has started and nothing is busy
        std::function<bool()> Zajety;            // a refresh or a batch runs
        std::function<void()> BiezacyZmieniony;  // the current row is another one, or it changed
        std::function<void()> Dostepnosc;        // the commands enabled as the rows now stand
        std::function<void()> OtworzTablice;     // the board read anew
    };
    TTablicaNaZywo(TPolaczenie& polaczenie, TKontrolerTablicy& tablica, TBiegPolecen& bieg, TWidokGlowny& widok,
                   std::function<TInfoFirmy*()> info, TOkno okno);
    ~TTablicaNaZywo() override;

    // Every row the filter lets through shown anew (the selection kept), with the summary.
    void PokazWiersze();
    // One row of the board's query recomputed and shown again (PrzeliczWiersz of the controller).
    void PrzeliczWiersz(int wierszTablicy);
    // While rows are being shown anew the checklist caption does not follow the current row.
    bool Sledzi() const { return sledz_; }
    void UstawSledzenie(bool sledz) { sledz_ = sledz; }

    // The looks: their period read (TKontrolerTablicy::WczytajOkresPodgladu) and started.
    void WczytajOkresPodgladu();
    // One look, as the timer runs it; false when it did not look (busy, a command or a modal
    // window open, no board, looking switched off or stopped after a database error).
    bool SprawdzZmiany();
    bool Wstrzymany() const { return wstrzymany_; }
    // The looks stopped by an error go on (the board read anew when its watch was given up).
    void Wznow();
    // The date has changed since the states were computed: all of them anew and the rows shown
    // again (true); otherwise nothing.
    bool NowyDzien();
    // How often the date is looked at (20 s unless given).
    void UstawZegarDnia(int coIleMs);
    // The calendars read meanwhile picked up (on this thread).
    void KalendarzeGotowe();
    // At the close: no timer runs any more.
    void Zatrzymaj();

private:
    void wstrzymaj(const TBladPodgladu& blad);
    void zanikanie();
    void sprawdzDzien();
    void pokazWierszeTablicy(const std::vector<int>& wiersze, QVariantList usun = {});
    void pokazKrok();
    void pokazPodsumowanie(const TPodsumowanieTerminow& podsumowanie, int pokazane);
    void bezSledzenia(const std::function<void()>& pokaz);

    TPolaczenie& polaczenie_;
    TKontrolerTablicy& tablica_;
    TBiegPolecen& bieg_;
    TWidokGlowny& w_;
    std::function<TInfoFirmy*()> info_;
    TOkno okno_;
    QTimer* podglad_;
    QTimer* zanikanie_;
    QTimer* zegarDnia_;
    bool wstrzymany_ = false;
    bool sledz_ = true;
};

}  // namespace tavik
