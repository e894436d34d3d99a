#include "ui/UMainWindowFrm.h"

#include "db/uPolaczenie.h"
#include "ledger/uStartModulu.h"
#include "platform/pytania/Pytania.h"
#include "platform/widgets/TKolejnoscTab.h"
#include "platform/widgets/TSiatka.h"
#include "ui/UFrmHtmlView.h"
#include "ui/UFrmObciazenie.h"
#include "ui/UPoleceniaEdycji.h"
#include "ui/UTParametryNL.h"
#include "ui/uAktualizator.h"
#include "ui/uGeometriaOkna.h"
#include "ui/uWykonanie.h"
#include "ui/uWysylkaTablicy.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace tavik {

namespace {

// The client area at design.
const QSize RozmiarProjektu(1490, 731);

}  // namespace

TMainWindowFrm::TMainWindowFrm(TPolaczenie& polaczenie, q7::IQ7PubliczneApi* api, QWidget* parent)
    : QDialog(parent),
      polaczenie_(polaczenie),
      api_(api),
      bieg_(polaczenie, this,
            {[this] { return polaczono_ && !zajety_; }, [this] { return przywrocPolaczenie(); },
             [this] {
                 // The live board stopped by a database error goes on once a command has run through.
                 if (naZywo_->Wstrzymany() && polaczono_) naZywo_->Wznow();
             },
             [this] { close(); }}),
      tablica_(std::make_unique<TKontrolerTablicy>(
          polaczenie, [this] { return InfoFirmy(); }, [this] { return Parametry(); })) {
    setWindowTitle(QStringLiteral("Brevik SQL"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setMinimumSize(1009, 600);
    resize(RozmiarProjektu);
    QFont czcionka(QStringLiteral("Tahoma"));
    czcionka.setPointSize(8);
    setFont(czcionka);
    akcje_.Zbuduj(this);
    w_.Zbuduj(this, akcje_);
    pasek_ = std::make_unique<TPasekPostepu>(w_.Postep);
    polaczAkcje();
    polaczWidok();
    polaczMenu();
    aktualizujDostepnosc();
    // On a screen smaller than the design the window comes up as large as the screen allows;
    // the stored size and place are applied at start (przywrocUklad), fitted the same way.
    DopasujDoEkranu(*this, RozmiarProjektu, TMiejsceOkna::NadWlascicielem);
}

TMainWindowFrm::~TMainWindowFrm() = default;

TInfoFirmy* TMainWindowFrm::InfoFirmy() const { return start_ ? start_->InfoFirmy() : nullptr; }
TParametry* TMainWindowFrm::Parametry() const { return start_ ? start_->Parametry() : nullptr; }

void TMainWindowFrm::polaczAkcje() {
    const std::pair<QAction*, std::function<void()>> polecenia[] = {
        {akcje_.Aktualizuj, [this] { AktualizujWszystkie(); }},
        {akcje_.AktualizujWybrane, [this] { AktualizujZaznaczone(); }},
        {akcje_.Edycja, [this] { Edycja(); }},
        {akcje_.Ustawienia, [this] { Ustawienia(); }},
        {akcje_.EmailWiadomosc, [this] { WyslijMaile(typmaila::Wiadomosc); }},
        {akcje_.EmailZUS, [this] { WyslijMaile(typmaila::ZUS); }},
        {akcje_.EmailPit, [this] { WyslijMaile(typmaila::Podatek); }},
        {akcje_.EmailVAT, [this] { WyslijMaile(typmaila::VAT); }},
        {akcje_.ListaZadan, [this] { ListaZadan(); }},
        {akcje_.RaportRoczny, [this] { RaportRoczny(); }},
        {akcje_.EksportXlsx, [this] { EksportujDoExcela(); }},
        {akcje_.Wykres, [this] { WykresKolowy(); }},
        {akcje_.WyslaneMaile, [this] { WyslaneMaile(); }},
        {akcje_.Przypomnienia, [this] { WyslijPrzypomnienia(); }},
        {akcje_.Kalendarz, [this] { EksportujKalendarz(); }},
        {akcje_.Obciazenie, [this] { ObciazenieOpiekunow(); }},
        {akcje_.MiesiacWstecz, [this] { MiesiacWstecz(); }},
        {akcje_.MiesiacNaprzod, [this] { MiesiacNaprzod(); }},
        {akcje_.Oprogramie, [this] { wykonaj([this] { PokazOprogramie(polaczenie_, this); }); }},
        {akcje_.Pomoc, [this] { wykonaj([this] { PokazPomoc(pomoc_.get()); }); }},
        // The close itself is safe at any time (done).
        {akcje_.Zamknij, [this] { close(); }},
    };
    for (const auto& [akcja, polecenie] : polecenia) connect(akcja, &QAction::triggered, this, polecenie);
}

void TMainWindowFrm::polaczWidok() {
    connect(w_.Rok, &QComboBox::currentIndexChanged, this, [this] { wykonaj([this] { okresZmieniony(); }); });
    connect(w_.Miesiac, &QComboBox::currentIndexChanged, this, [this] { wykonaj([this] { okresZmieniony(); }); });
    connect(w_.BezStatystyk, &QCheckBox::toggled, this, [this](bool zaznaczone) {
        if (InfoFirmy()) InfoFirmy()->PomijajStatystyki = zaznaczone;
    });
    naZywo_ = std::make_unique<TTablicaNaZywo>(
        polaczenie_, *tablica_, bieg_, w_, [this] { return InfoFirmy(); },
        TTablicaNaZywo::TOkno{this, [this] { return polaczono_ && !zajety_; }, [this] { return zajety_; },
                              [this] { ustawOpisListyZadan(); }, [this] { aktualizujDostepnosc(); },
                              [this] { otworzTablice(); }});
    for (QCheckBox* c : {w_.TylkoMoje, w_.TylkoOtwarte, w_.TylkoPoTerminie})
        connect(c, &QCheckBox::toggled, this, [this] { wykonaj([this] { filtrZmieniony(); }); });
    connect(w_.Szukaj, &QLineEdit::textChanged, this, [this] { wykonaj([this] { filtrZmieniony(); }); });
    connect(w_.Opiekun, &QComboBox::currentIndexChanged, this, [this] { wykonaj([this] { filtrZmieniony(); }); });
    connect(w_.Siatka, &TSiatka::wierszAktywowany, this, [this] {
        if (!zajety_) akcje_.Edycja->trigger();
    });
    connect(w_.Siatka, &TSiatka::biezacyWierszZmieniony, this, [this] {
        if (naZywo_->Sledzi()) ustawOpisListyZadan();
    });
}

void TMainWindowFrm::polaczMenu() {
    connect(w_.NiePrzypominaj, &QAction::triggered, this, [this] { PrzelaczPrzypomnienia(); });
    // The tick shows the current row's state when the menu opens.
    connect(w_.MenuKontekstowe, &QMenu::aboutToShow, this, [this] {
        const int w = w_.Siatka->BiezacyWiersz();
        w_.NiePrzypominaj->setEnabled(w >= 0 && !zajety_);
        w_.NiePrzypominaj->setChecked(w >= 0 && tablica_->Wylaczona(w_.FirmaWiersza(w)));
    });
}

void TMainWindowFrm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (pokazano_) return;
    pokazano_ = true;
    // After the window has appeared, so that messages and progress have a window on screen.
    QTimer::singleShot(0, this, &TMainWindowFrm::FormShow);
}

void TMainWindowFrm::keyPressEvent(QKeyEvent* e) {
    // Escape is no command of this window (a dialog would close on it): the module ends only
    // through "Zamknij" or the close box.
    if (e->matches(QKeySequence::Cancel)) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TMainWindowFrm::wykonaj(const std::function<void()>& polecenie) { bieg_.Wykonaj(polecenie); }

void TMainWindowFrm::FormShow() {
    wykonaj([this] { start(); });
    // A start that did not get through ends the module's run (the host's own process goes on);
    // the message has been shown.
    if (!polaczono_ && isVisible()) {
        zapisano_ = true;
        reject();
        return;
    }
    pasek_->Zeruj(1);
    aktualizujDostepnosc();
}

void TMainWindowFrm::start() {
    pominZapisUkladu_ = false;
    start_.reset();
    raport_ = std::make_unique<TRaport>(pasek_.get(), &ZglaszanieOkien());
    start_ = std::make_unique<TStartModulu>(polaczenie_, *raport_);
    TKrokiStartu kroki;
    kroki.PoBazieGlownej = [this] {
        lata_ = std::make_unique<TDbutils>(polaczenie_, start_->Parametry());
        pomoc_ = std::make_unique<TPomoc>(polaczenie_.SciezkaModulu, this);
        w_.PrzyciskPomoc->setVisible(pomoc_->Istnieje());
        w_.Konfiguracja->setText(polaczenie_.Baza.NazwaKonfiguracji);
        w_.Uzytkownik->setText(polaczenie_.NazwaUzytkownika);
    };
    // Before the ledger object is there, so that filling the period opens no board yet. A start
    // that makes a lost connection anew keeps what the window shows.
    kroki.PoSchemacie = [this] {
        if (ponownyStart_) return;
        wypelnijOkres();
        przywrocUklad();
    };
    switch (start_->Uruchom(kroki)) {
    case TWynikStartu::Udany:
        break;
    case TWynikStartu::BladSchematu:
        return;  // a failed update shows its own message
    case TWynikStartu::BladBazyGlownej:
    case TWynikStartu::BladBazyFirmy:
        Pytania().Komunikat(start_->Blad(), TPytania::Ikona::Blad);
        return;
    }
    InfoFirmy()->PomijajStatystyki = w_.BezStatystyk->isChecked();
    // The companies' calendars are read on a thread of their own once the board is shown; the
    // pick-up runs here, on this thread.
    tablica_->UruchomKalendarze([zywo = naZywo_.get()] {
        QMetaObject::invokeMethod(
            zywo, [zywo] { zywo->KalendarzeGotowe(); }, Qt::QueuedConnection);
    });
    polaczono_ = true;
    naZywo_->WczytajOkresPodgladu();
    // The window stays open when only the board cannot be read: the period can be changed.
    otworzTablice();
    // Last: the update checker, with the feed and the server's subject of this installation.
    if (!aktualizator_) aktualizator_ = UruchomAktualizator(polaczenie_, this, [this] { return zajety_; });
}

bool TMainWindowFrm::przywrocPolaczenie() {
    polaczenie_.PolaczenieUtracone = false;
    ponownyStart_ = true;
    const bool udane = Wykonaj(&polaczenie_, [this] { start(); }) && InfoFirmy() != nullptr;
    ponownyStart_ = false;
    if (!udane) return false;
    polaczenie_.PolaczenieUtracone = false;
    if (naZywo_->Wstrzymany()) naZywo_->Wznow();
    Pytania().Komunikat(QStringLiteral("Połączenie z bazą danych zostało przywrócone; tablica została wczytana ponownie."),
                        TPytania::Ikona::Informacja);
    return true;
}

void TMainWindowFrm::wypelnijOkres() {
    const QDate dzis = Dzis();
    w_.UstawLata(lata_->ListaLat(dzis).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    // The month before today's.
    const QDate poprzedni = dzis.addMonths(-1);
    ustawOkres(poprzedni.year(), poprzedni.month());
}

int TMainWindowFrm::Rok() const { return w_.WybranyRok(); }
int TMainWindowFrm::Miesiac() const { return w_.WybranyMiesiac(); }

void TMainWindowFrm::UstawOkres(int rok, int miesiac) {
    wykonaj([this, rok, miesiac] { ustawOkres(rok, miesiac); });
}

// Both boxes are set first and the board is reopened once: a year crossed by an arrow would
// otherwise reopen it for a month nobody asked for.
void TMainWindowFrm::ustawOkres(int rok, int miesiac) {
    // The refresh in progress writes into the period it was started for.
    if (!zajety_ && w_.UstawOkres(rok, miesiac)) okresZmieniony();
}

void TMainWindowFrm::okresZmieniony() {
    // Changes made while the window is being built do nothing; nor does anything change the
    // period under a running refresh.
    if (!InfoFirmy() || zajety_) return;
    otworzTablice();
}

void TMainWindowFrm::przesunOkres(int oIleMiesiecy) {
    if (!InfoFirmy() || zajety_) return;
    const QDate nowy = TKontrolerTablicy::Przesun(Rok(), Miesiac(), oIleMiesiecy);
    if (nowy.isValid()) ustawOkres(nowy.year(), nowy.month());
}

void TMainWindowFrm::MiesiacWstecz() {
    wykonaj([this] { przesunOkres(-1); });
}

void TMainWindowFrm::MiesiacNaprzod() {
    wykonaj([this] { przesunOkres(1); });
}

void TMainWindowFrm::OtworzTablice() {
    wykonaj([this] { otworzTablice(); });
}

void TMainWindowFrm::otworzTablice() {
    if (!InfoFirmy()) return;
    const auto koniec = qScopeGuard([this] {
        naZywo_->UstawSledzenie(true);
        ustawOpisListyZadan();
        aktualizujDostepnosc();
    });
    naZywo_->UstawSledzenie(false);
    tablica_->Otworz(Rok(), Miesiac(), tablica_->OkresPodgladu() > 0);
    if (polaczenie_.CzyAdmin) tablica_->UstawOpiekuna(w_.UstawOpiekunow(tablica_->Opiekunowie().Uzytkownicy()));
    naZywo_->PokazWiersze();
    tablica_->ZlecKalendarze();
}

bool TMainWindowFrm::maWiersze() const { return w_.Siatka->IleWierszy() > 0; }

void TMainWindowFrm::ustawOpisListyZadan() {
    if (InfoFirmy())
        w_.PrzyciskListy->setText(QStringLiteral("[F10] Lista zadań") + tablica_->OpisZadan(w_.BiezaceId()));
}

void TMainWindowFrm::aktualizujDostepnosc() {
    w_.UstawDostepnosc(akcje_, maWiersze(), zajety_, polaczono_, polaczenie_.CzyAdmin);
}

void TMainWindowFrm::ustawZajety(bool zajety) {
    zajety_ = zajety;
    w_.Siatka->setUpdatesEnabled(!zajety);
    aktualizujDostepnosc();
}

void TMainWindowFrm::AktualizujWszystkie() {
    wykonaj([this] { odswiez(true); });
}

void TMainWindowFrm::AktualizujZaznaczone() {
    wykonaj([this] { odswiez(false); });
}

void TMainWindowFrm::odswiez(bool wszystkie) {
    if (!InfoFirmy() || zajety_) return;
    ustawZajety(true);
    raport_->Wznow();
    const QVariant klucz = w_.Siatka->WartoscKlucza();
    naZywo_->UstawSledzenie(false);
    try {
        tablica_->Aktualizuj(Rok(), Miesiac(), w_.BezStatystyk->isChecked(), wszystkie,
                             wszystkie ? QList<TKluczWiersza>() : w_.ZaznaczoneFirmy());
        otworzTablice();
        if (const QString uwaga = tablica_->UwagaAktualizacji(); !uwaga.isEmpty())
            Pytania().Komunikat(uwaga, TPytania::Ikona::Ostrzezenie);
    } catch (...) {
        // Also a refresh stopped by a close (quietly): the rows written so far stay, each whole.
        ZglosBlad(&polaczenie_, std::current_exception());
    }
    raport_->Wznow();
    // Always: back to the remembered row (or the first), not busy any more.
    w_.WrocDoWiersza(klucz);
    naZywo_->UstawSledzenie(true);
    ustawOpisListyZadan();
    ustawZajety(false);
    pasek_->Zeruj(1);
}

void TMainWindowFrm::EksportujDoExcela() {
    wykonaj([this] {
        if (maWiersze() && !zajety_) tavik::EksportujDoExcela(*w_.Siatka);
    });
}

TWierszPolecenia TMainWindowFrm::biezacyWiersz() const {
    const int w = w_.Siatka->BiezacyWiersz();
    return TWierszPolecenia::ZPol([this, w](const QString& pole) { return WartoscBazy(w_.Siatka->Wartosc(w, pole)); },
                                  Rok(), Miesiac());
}

void TMainWindowFrm::Edycja() {
    wykonaj([this] {
        if (!maWiersze() || zajety_ || w_.Siatka->BiezacyWiersz() < 0) return;
        const TWierszPolecenia wiersz = biezacyWiersz();
        // What the editor shows follows what the board shows.
        const TWidocznoscTablicy widocznosc =
            TWidocznoscTablicy::Zbuduj(w_.Siatka->PolaWidocznychKolumn(), w_.Siatka->WidocznePasma());
        if (UruchomEdycjeMiesiaca(polaczenie_, *Parametry(), wiersz, widocznosc, this)) {
            // Back to the row also when the board cannot be read again (the error is shown).
            Wykonaj(&polaczenie_, [this] { otworzTablice(); });
            w_.WrocDoWiersza(wiersz.Id);
        }
    });
}

void TMainWindowFrm::Ustawienia() {
    wykonaj([this] {
        if (zajety_ || !InfoFirmy()) return;
        const TWynikUstawien wynik = PokazUstawienia(okna(), Rok(), raport_.get());
        // The layouts were deleted: the close must not write the window's own back.
        if (wynik.ZamknijModul) pominZapisUkladu_ = true;
        InfoFirmy()->PomijajStatystyki = w_.BezStatystyk->isChecked();
        // The refresh runs as F5 does, busy, so that nothing else starts while it lets events in.
        if (wynik.ZmienionoFirmy)
            odswiez(true);
        else
            otworzTablice();
        pasek_->Zeruj(1);
        // Done once this command has ended (wykonaj).
        if (wynik.ZamknijModul) close();
    });
}

void TMainWindowFrm::RaportRoczny() {
    wykonaj([this] {
        if (maWiersze() && !zajety_ && w_.Siatka->BiezacyWiersz() >= 0)
            PokazRaportRoczny(okna(), *InfoFirmy(), Rok(), *w_.Siatka, w_.Siatka->BiezacyWiersz());
    });
}

void TMainWindowFrm::WykresKolowy() {
    wykonaj([this] {
        if (!zajety_ && polaczono_) PokazWykres(okna(), Rok(), Miesiac());
    });
}

void TMainWindowFrm::WyslaneMaile() {
    wykonaj([this] {
        if (!zajety_ && polaczono_) PokazWyslaneMaile(okna());
    });
}

TPodstawaOkien TMainWindowFrm::okna() { return {polaczenie_, *Parametry(), this}; }

void TMainWindowFrm::WyslijMaile(int typMaila) {
    wykonaj([this, typMaila] {
        if (!maWiersze() || zajety_ || !InfoFirmy()) return;
        wysylkaWsadowa([&] {
            TWysylkaTablicy wysylka(polaczenie_, *Parametry(), InfoFirmy()->Tablica());
            wysylka.Postep = raport_.get();
            wysylka.Podglad = podgladWysylki();
            wysylka.DialogNL =
                dialogWysylki_ ? dialogWysylki_ : TPokazDialogNL([this](const QString& t, const QString& u) {
                    return TParametryNL::Pokaz(t, u, this);
                });
            if (wysylka.PrzygotujMaile(typMaila, w_.ZaznaczoneId(), w_.BiezaceId())) wysylka.Wyslij();
        });
    });
}

TPokazPodglad TMainWindowFrm::podgladWysylki() {
    return podgladWysylki_ ? podgladWysylki_
                           : TPokazPodglad([this](const TPodglad& p) { return TFrmHtmlView::Pokaz(p, this); });
}

void TMainWindowFrm::wysylkaWsadowa(const std::function<void()>& wyslij) {
    ustawZajety(true);
    raport_->Wznow();
    const QVariant klucz = w_.Siatka->WartoscKlucza();
    try {
        wyslij();
    } catch (...) {
        // Also a batch stopped by a close (quietly): what was sent stays sent and logged.
        ZglosBlad(&polaczenie_, std::current_exception());
    }
    raport_->Wznow();
    ustawZajety(false);
    pasek_->Zeruj(1);
    // The new e-mail dates show on the board, on the same row.
    if (!bieg_.ZamkniecieOdlozone()) {
        Wykonaj(&polaczenie_, [this] { otworzTablice(); });
        if (maWiersze() && !klucz.isNull()) w_.Siatka->PrzejdzDoKlucza(klucz);
    }
}

void TMainWindowFrm::PrzelaczPrzypomnienia() {
    wykonaj([this] {
        const int w = w_.Siatka->BiezacyWiersz();
        if (w < 0 || zajety_ || !Parametry()) return;
        const TKluczFirmy kf = w_.FirmaWiersza(w);
        if (!tablica_->PrzelaczPrzypomnienia(kf)) {
            Pytania().Komunikat(QStringLiteral("Nie udało się zapisać ustawienia przypomnień dla tej firmy. Sprawdź "
                                               "połączenie z bazą danych i spróbuj ponownie."),
                                TPytania::Ikona::Blad);
            return;
        }
        for (int i = 0; i < w_.Siatka->IleWierszy(); ++i)
            if (w_.FirmaWiersza(i) == kf) w_.Siatka->OdswiezWiersz(i);
    });
}

void TMainWindowFrm::WyslijPrzypomnienia() {
    wykonaj([this] {
        if (!maWiersze() || zajety_ || !InfoFirmy()) return;
        TWysylkaTablicy wysylka(polaczenie_, *Parametry(), InfoFirmy()->Tablica());
        // Like every other command: the rows the board shows.
        if (!wysylka.PrzygotujPrzypomnienia(Rok(), Miesiac(), w_.PokazaneId())) return;
        wysylkaWsadowa([&] {
            wysylka.Postep = raport_.get();
            wysylka.Podglad = podgladWysylki();
            wysylka.Wyslij();
        });
    });
}

void TMainWindowFrm::ListaZadan() {
    wykonaj([this] {
        if (!maWiersze() || w_.Siatka->BiezacyWiersz() < 0) return;
        Wykonaj(&polaczenie_, [this] { UruchomListeZadan(polaczenie_, biezacyWiersz(), this); });
        // In every case, also after an error.
        ustawOpisListyZadan();
    });
}

// --- the live board ------------------------------------------------------------------------

bool TMainWindowFrm::SprawdzZmiany() { return naZywo_->SprawdzZmiany(); }

void TMainWindowFrm::przywrocUklad() {
    tablica_->UstawFiltr(w_.PrzywrocUklad(*this, *Parametry(), polaczenie_.IdUzytkownika, RozmiarProjektu));
}

void TMainWindowFrm::zapiszUklad() {
    if (zapisano_) return;
    zapisano_ = true;
    if (!pominZapisUkladu_ && Parametry())
        w_.ZapiszUklad(*this, *Parametry(), polaczenie_.IdUzytkownika, tablica_->Filtr());
}

TAktualizator* TMainWindowFrm::Aktualizator() const { return aktualizator_; }

void TMainWindowFrm::done(int wynik) {
    // Every way of closing ends here (the close box and "Zamknij" through the close event).
    // A close while a command runs and lets events in: a refresh stops after the row it is on;
    // anything else runs to its end, and the window closes right after it.
    if (bieg_.OdlozZamkniecie()) {
        if (zajety_ && raport_) raport_->Przerwij();
        return;
    }
    if (bieg_.Zamykanie()) return;
    bieg_.UstawZamykanie(true);
    // A close that came by no close event (which the checker stops on itself).
    if (aktualizator_) aktualizator_->Zakoncz();
    naZywo_->Zatrzymaj();
    // A layout that cannot be stored (the connection is gone) is reported; the window closes.
    Wykonaj(&polaczenie_, [this] { zapiszUklad(); });
    // What the window created at start goes with it, before the connection does.
    lata_.reset();
    pomoc_.reset();
    tablica_->ZatrzymajKalendarze();
    start_.reset();
    QDialog::done(wynik);
    bieg_.UstawZamykanie(false);
}

// --- due dates, filters and summary ----------------------------------------------------------------

QDate TMainWindowFrm::Dzis() const { return tablica_->Dzis(); }

void TMainWindowFrm::UstawDzis(const QDate& dzis) {
    UstawZegar([dzis] { return QDateTime(dzis, QTime(12, 0)); });
}

void TMainWindowFrm::UstawZegar(std::function<QDateTime()> czas, int coIleMs) {
    tablica_->UstawZegar(std::move(czas));
    naZywo_->UstawZegarDnia(coIleMs);
}

void TMainWindowFrm::PrzeliczWiersz(int wierszTablicy) {
    if (InfoFirmy() && wierszTablicy >= 0) naZywo_->PrzeliczWiersz(wierszTablicy);
}

void TMainWindowFrm::filtrZmieniony() {
    if (!tablica_->ZmienFiltr(w_.Filtr()) || !InfoFirmy() || zajety_) return;
    naZywo_->UstawSledzenie(false);
    naZywo_->PokazWiersze();
    naZywo_->UstawSledzenie(true);
    ustawOpisListyZadan();
    aktualizujDostepnosc();
}

void TMainWindowFrm::EksportujKalendarz() {
    wykonaj([this] {
        if (!maWiersze() || zajety_ || !InfoFirmy()) return;
        const QString plik = PlikKalendarza();
        if (plik.isEmpty()) return;
        QString tekst, blad;
        {
            ustawZajety(true);
            const auto koniec = qScopeGuard([this] { ustawZajety(false); });
            try {
                tekst = tablica_->EksportujKalendarz(*raport_, Rok(), Miesiac(), plik);
            } catch (const std::runtime_error& e) {
                blad = QString::fromUtf8(e.what());
            }
        }
        if (!blad.isEmpty())
            Pytania().Komunikat(blad, TPytania::Ikona::Blad);
        else
            Pytania().Komunikat(tekst);
    });
}

void TMainWindowFrm::ObciazenieOpiekunow() {
    wykonaj([this] {
        if (!maWiersze() || zajety_ || !InfoFirmy() || !polaczenie_.CzyAdmin) return;
        TObciazenieOpiekuna suma;
        const auto linie = tablica_->Obciazenie(Rok(), Miesiac(), &suma);
        TFrmObciazenie okno(linie, suma, Rok(), Miesiac(), this);
        okno.PokazOpiekuna = [this](int id) { w_.WybierzOpiekuna(id); };
        okno.exec();
    });
}

bool TMainWindowFrm::focusNextPrevChild(bool dalej) { return PrzejdzTabem(this, dalej) || QDialog::focusNextPrevChild(dalej); }

}  // namespace tavik
