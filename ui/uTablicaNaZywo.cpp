#include "ui/uTablicaNaZywo.h"

#include "db/uPolaczenie.h"
#include "platform/widgets/TSiatka.h"
#include "ui/uBiegPolecen.h"
#include "ui/uLog.h"
#include "ui/uWidokGlowny.h"
#include "ui/uWykonanie.h"

#include <QApplication>
#include <QTimer>

namespace tavik {

namespace {

constexpr int KrokZanikania = 250;  // ms: the fading of the marks of rows other users changed
// How often the date is looked at (the due-date marks of a new day).
constexpr int OkresZegaraDnia = 20000;  // ms

}  // namespace

TTablicaNaZywo::TTablicaNaZywo(TPolaczenie& polaczenie, TKontrolerTablicy& tablica, TBiegPolecen& bieg,
                               TWidokGlowny& widok, std::function<TInfoFirmy*()> info, TOkno okno)
    : polaczenie_(polaczenie),
      tablica_(tablica),
      bieg_(bieg),
      w_(widok),
      info_(std::move(info)),
      okno_(std::move(okno)),
      podglad_(new QTimer(this)),
      zanikanie_(new QTimer(this)),
      zegarDnia_(new QTimer(this)) {
    connect(podglad_, &QTimer::timeout, this, [this] { SprawdzZmiany(); });
    zanikanie_->setInterval(KrokZanikania);
    connect(zanikanie_, &QTimer::timeout, this, [this] { zanikanie(); });
    // The due-date marks follow the calendar: a board left open over midnight moves to the new day.
    zegarDnia_->setInterval(OkresZegaraDnia);
    connect(zegarDnia_, &QTimer::timeout, this, [this] { sprawdzDzien(); });
    zegarDnia_->start();
    // The status colouring, and over it the fading mark of rows other users have just changed.
    w_.Siatka->UstawStyl(tablica_.FunkcjaStylu());
    w_.Siatka->UstawPodpowiedzWiersza([this](const TPolaWiersza& w) { return tablica_.Podpowiedz(w); });
}

TTablicaNaZywo::~TTablicaNaZywo() = default;

void TTablicaNaZywo::UstawZegarDnia(int coIleMs) { zegarDnia_->start(coIleMs > 0 ? coIleMs : OkresZegaraDnia); }

void TTablicaNaZywo::Zatrzymaj() {
    podglad_->stop();
    zanikanie_->stop();
    zegarDnia_->stop();
}

void TTablicaNaZywo::bezSledzenia(const std::function<void()>& pokaz) {
    sledz_ = false;
    const auto koniec = qScopeGuard([this] { sledz_ = true; });
    pokaz();
}

bool TTablicaNaZywo::SprawdzZmiany() {
    if (!okno_.Gotowe() || bieg_.Trwa() || bieg_.Zamykanie() || wstrzymany_ || tablica_.OkresPodgladu() <= 0)
        return false;
    // The rows of the last look are still being shown.
    if (tablica_.CzekajaWiersze()) return false;
    // Not under a modal window either (the module's own, a message, a file dialog): what it
    // shows or is about to do may be about the rows as they are now.
    if (QWidget* modalne = QApplication::activeModalWidget(); modalne && modalne != okno_.Okno) return false;
    if (!info_()) return false;
    try {
        // A new day first: every row's marks, the filters and the summary on today's date.
        NowyDzien();
        // On a thread of its own: the window goes on meanwhile (a close gives the look up, a
        // command waits for its end); a server that does not answer within the deployment's
        // time limit stops the looks with a notice.
        const TZmianyTablicy zmiany = bieg_.Podglad([this] {
            return tablica_.SprawdzZmiany(std::chrono::seconds(polaczenie_.Wdrozenie().CzasPolaczenia), [this] {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                return !bieg_.ZamkniecieOdlozone();
            });
        });
        if (bieg_.ZamknijOdlozone()) return true;
        if (zmiany.Puste()) return true;
        const QVariant biezacy = w_.Siatka->WartoscKlucza();
        // The board's rows and their due dates first, then the rows as the filter shows them:
        // a changed row that no longer passes it leaves the grid, a new one that passes comes in
        // (a few at a time, pokazKrok); the rows taken off leave the grid at once.
        const QList<int> zmienione = tablica_.Zastosuj(zmiany);
        QVariantList usun;
        for (int u : zmiany.Usuniete) usun.append(u);
        if (!usun.isEmpty()) w_.Siatka->ZastapWiersze({}, usun);
        pokazKrok();
        if (tablica_.SaZnaczniki() && !zanikanie_->isActive()) zanikanie_->start();
        // The checklist caption follows its row: the current row changed, or another one is current.
        const QVariant biezacyPotem = w_.Siatka->WartoscKlucza();
        if (biezacyPotem != biezacy || (!biezacy.isNull() && zmienione.contains(biezacy.toInt())))
            okno_.BiezacyZmieniony();
        okno_.Dostepnosc();
    } catch (...) {
        wstrzymaj(TBladPodgladu::Z(std::current_exception()));
    }
    return true;
}

void TTablicaNaZywo::wstrzymaj(const TBladPodgladu& blad) {
    // Quietly: a trace and the notice beside the progress bar, never a message box; the board
    // stays as it was shown. A lost connection is made anew by the next command.
    qCWarning(lcUi).noquote() << "odświeżanie tablicy wstrzymane:" << blad.Slad;
    if (blad.UtraconoPolaczenie) bieg_.PolaczenieUtracone();
    wstrzymany_ = true;
    podglad_->stop();
    w_.PokazUwagePodgladu(blad.Uwaga);
}

void TTablicaNaZywo::Wznow() {
    wstrzymany_ = false;
    w_.PokazUwagePodgladu(QString());
    const int okres = tablica_.OkresPodgladu();
    // A look given up watches nothing more: the board is read anew, with its watch.
    if (okres > 0 && info_() && !info_()->Obserwuje()) Wykonaj(&polaczenie_, okno_.OtworzTablice);
    if (okres > 0) podglad_->start(okres);
}

void TTablicaNaZywo::zanikanie() {
    for (int klucz : tablica_.ZanikanieZnacznikow())
        if (const int w = w_.Siatka->Model().ZnajdzWiersz(PoleKluczaTablicy, klucz); w >= 0)
            w_.Siatka->OdswiezWiersz(w);
    if (!tablica_.SaZnaczniki()) zanikanie_->stop();
}

bool TTablicaNaZywo::NowyDzien() {
    if (!tablica_.NowyDzien()) return false;
    // Every state anew and the rows shown again, the current row kept.
    bezSledzenia([this] {
        tablica_.PrzeliczTerminy();
        PokazWiersze();
    });
    okno_.Dostepnosc();
    return true;
}

void TTablicaNaZywo::sprawdzDzien() {
    // Not under a command: a refresh shows its rows when it ends, a modal window works on the
    // rows as they were; the next tick looks again.
    if (!okno_.Gotowe() || bieg_.Trwa() || bieg_.Zamykanie() || !tablica_.NowyDzien()) return;
    bieg_.Wykonaj([this] { NowyDzien(); });
}

void TTablicaNaZywo::PrzeliczWiersz(int wierszTablicy) {
    if (!info_() || wierszTablicy < 0) return;
    tablica_.PrzeliczWiersz(wierszTablicy);
    PokazWiersze();
    tablica_.ZlecKalendarze();
}

void TTablicaNaZywo::PokazWiersze() {
    if (!info_()) return;
    TWierszeTablicy wiersze = tablica_.Wiersze();
    const int pokazane = wiersze.Dane.IleWierszy();
    UstawDaneZZaznaczeniem(*w_.Siatka, std::move(wiersze.Dane));
    pokazPodsumowanie(wiersze.Podsumowanie, pokazane);
}

void TTablicaNaZywo::pokazPodsumowanie(const TPodsumowanieTerminow& podsumowanie, int pokazane) {
    w_.PokazPodsumowanie(tablica_.Podsumowanie(podsumowanie, pokazane), tablica_.OpisPustejTablicy(pokazane));
}

void TTablicaNaZywo::KalendarzeGotowe() {
    if (bieg_.Zamykanie() || !tablica_.OdbierzKalendarze()) return;
    // Not under a command: a refresh shows its rows when it ends, a modal window works on the
    // rows as they were.
    if (okno_.Zajety() || bieg_.Trwa()) {
        QTimer::singleShot(300, this, [this] { KalendarzeGotowe(); });
        return;
    }
    bieg_.Wykonaj([this] {
        if (!info_()) return;
        const std::vector<int> zmienione = tablica_.WierszeNowychKalendarzy();
        if (!zmienione.empty()) bezSledzenia([&] { pokazWierszeTablicy(zmienione); });
    });
}

void TTablicaNaZywo::pokazWierszeTablicy(const std::vector<int>& wiersze, QVariantList usun) {
    TInfoFirmy* info = info_();
    if (!info) return;
    pokazPodsumowanie(PokazWierszeWSiatce(*w_.Siatka, info->Tablica(), tablica_.Stany(), wiersze, tablica_.Filtr(),
                                          tablica_.Terminy(), std::move(usun)),
                      w_.Siatka->IleWierszy());
}

void TTablicaNaZywo::pokazKrok() {
    if (!info_() || !tablica_.CzekajaWiersze() || bieg_.Zamykanie()) return;
    // Not under a command: a refresh reads the board anew, a modal window works on the rows as
    // they were.
    if (okno_.Zajety() || bieg_.Trwa()) {
        QTimer::singleShot(50, this, [this] { pokazKrok(); });
        return;
    }
    bieg_.Wykonaj([this] {
        if (!info_()) return;
        const QVariant biezacy = w_.Siatka->WartoscKlucza();
        bezSledzenia([this] { pokazWierszeTablicy(tablica_.Krok()); });
        if (tablica_.CzekajaWiersze()) {
            QTimer::singleShot(0, this, [this] { pokazKrok(); });
            return;
        }
        // The last step: a row that opened may want its company's calendar; the checklist
        // caption follows its row.
        tablica_.ZlecKalendarze();
        if (w_.Siatka->WartoscKlucza() != biezacy || tablica_.ZmienionyPrzezInnych(biezacy.toInt()))
            okno_.BiezacyZmieniony();
        okno_.Dostepnosc();
    });
}

void TTablicaNaZywo::WczytajOkresPodgladu() {
    const int okres = tablica_.WczytajOkresPodgladu();
    podglad_->stop();
    if (okres > 0) podglad_->start(okres);
}

}  // namespace tavik
