// How the main window's commands run: each through the shared command runner (uWykonanie.h),
// one inside another counted; a command given while the live board waits for the database runs
// right after that look, never inside it; the first command after a lost connection makes it
// anew before it runs; a close asked for while a command runs comes right after the outermost
// one, so that nothing a command still uses is freed under it.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

namespace tavik {

class TPolaczenie;

class TBiegPolecen {
public:
    // What the runner asks of its window.
    struct TOkno {
        std::function<bool()> MoznaPrzywrocic;  // the module has started and nothing is busy
        std::function<bool()> Przywroc;         // the start once more; false while the server is away
        std::function<void()> PoPoleceniu;      // an outermost command has run through
        std::function<void()> Zamknij;          // the close asked for meanwhile, done now
    };
    // `kontekst`: what a command queued behind a look runs with (nothing once it is gone).
    TBiegPolecen(TPolaczenie& polaczenie, QObject* kontekst, TOkno okno);

    void Wykonaj(const std::function<void()>& polecenie);
    // A look of the live board, counted as a command: commands given meanwhile wait for its end.
    template <class F>
    auto Podglad(F&& podglad) {
        podgladTrwa_ = true;
        ++wTrakcie_;
        struct Koniec {
            TBiegPolecen* bieg;
            ~Koniec() {
                bieg->podgladTrwa_ = false;
                --bieg->wTrakcie_;
            }
        } koniec{this};
        return podglad();
    }
    // A close while a command runs: remembered for its end (true); false when nothing runs.
    bool OdlozZamkniecie();
    // After a look: the close that came during it, done now (true).
    bool ZamknijOdlozone();

    bool Trwa() const { return wTrakcie_ > 0; }
    bool ZamkniecieOdlozone() const { return zamknijPotem_; }
    // The close is being done: nothing runs from its start to its end.
    bool Zamykanie() const { return zamykanie_; }
    void UstawZamykanie(bool zamykanie) { zamykanie_ = zamykanie; }
    // A lost connection met outside a command (a look): the next command makes it anew.
    void PolaczenieUtracone() { doPonownegoPolaczenia_ = true; }

private:
    TPolaczenie& polaczenie_;
    QPointer<QObject> kontekst_;
    TOkno okno_;
    int wTrakcie_ = 0;           // commands running (nested ones counted)
    bool zamknijPotem_ = false;  // a close came while a command ran
    bool zamykanie_ = false;
    bool podgladTrwa_ = false;            // a look of the live board waits for the database
    bool doPonownegoPolaczenia_ = false;  // a command or a look met a lost connection
};

}  // namespace tavik
