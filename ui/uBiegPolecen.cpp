#include "ui/uBiegPolecen.h"

#include "db/uPolaczenie.h"
#include "ui/uWykonanie.h"

#include <QTimer>

namespace tavik {

TBiegPolecen::TBiegPolecen(TPolaczenie& polaczenie, QObject* kontekst, TOkno okno)
    : polaczenie_(polaczenie), kontekst_(kontekst), okno_(std::move(okno)) {}

void TBiegPolecen::Wykonaj(const std::function<void()>& polecenie) {
    if (zamykanie_) return;
    // A command given while the live board looks at the database runs right after the look
    // (at most its time limit later), never inside it.
    if (podgladTrwa_) {
        if (kontekst_) QTimer::singleShot(0, kontekst_, [this, polecenie] { Wykonaj(polecenie); });
        return;
    }
    // The first command after a lost connection makes it anew before it runs; while the server
    // is still away it shows why, and does nothing else.
    if (wTrakcie_ == 0 && okno_.MoznaPrzywrocic() && (doPonownegoPolaczenia_ || polaczenie_.PolaczenieUtracone)) {
        ++wTrakcie_;
        const bool przywrocono = okno_.Przywroc();
        --wTrakcie_;
        if (przywrocono) doPonownegoPolaczenia_ = false;
        if (!przywrocono) {
            ZamknijOdlozone();
            return;
        }
    }
    ++wTrakcie_;
    const bool udane = tavik::Wykonaj(&polaczenie_, polecenie);
    --wTrakcie_;
    if (polaczenie_.PolaczenieUtracone) doPonownegoPolaczenia_ = true;
    if (udane && wTrakcie_ == 0) okno_.PoPoleceniu();
    if (wTrakcie_ == 0) ZamknijOdlozone();
}

bool TBiegPolecen::OdlozZamkniecie() {
    if (wTrakcie_ == 0) return false;
    zamknijPotem_ = true;
    return true;
}

bool TBiegPolecen::ZamknijOdlozone() {
    if (!zamknijPotem_) return false;
    zamknijPotem_ = false;
    okno_.Zamknij();
    return true;
}

}  // namespace tavik
