#include "ui/UMainWindowFrm.h"

#include "db/Uparametry.h"
#include "db/uBlokada.h"
#include "db/uPolaczenie.h"
#include "ledger/UInfoFirmy.h"
#include "ledger/UTerminyKalendarza.h"
#include "ledger/uStartModulu.h"
#include "platform/eksport/EksportSiatki.h"
#include "platform/pytania/Pytania.h"
#include "platform/widgets/TKolejnoscTab.h"
#include "platform/widgets/TSiatka.h"
#include "ui/UFrmHtmlView.h"
#include "ui/UFrmObciazenie.h"
#include "ui/UFrmRaportRoczny.h"
#include "ui/UFrnLog.h"
#include "ui/UPoleceniaEdycji.h"
#include "ui/UTParametryNL.h"
#include "ui/UUstawienia.h"
#include "ui/UWykres_kolowy.h"
#include "ui/uAktualizator.h"
#include "ui/uDaneSiatki.h"
#include "ui/uGeometriaOkna.h"
#include "ui/uLog.h"
#include "constants/uStale.h"
#include "ui/uOprogramie.h"
#include "ui/uWykonanie.h"
#include "ui/uWysylkaTablicy.h"
#include "ui/uZapisOkna.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace tavik {

namespace {

// The client area at design.
const QSize RozmiarProjektu(1490, 731);

constexpr int KrokZanikania = 250;  // ms: the fading of the marks of rows other users changed
// How often the window looks whether the date has changed (the due-date marks of a new day).
constexpr int OkresZegaraDnia = 20000;  // ms

// The filter choice of the board, per user (stored as a stream of UTF-8 text).
const QString FILTR_TABLICY = QStringLiteral("FILTR_TABLICY");

}  // namespace

TMainWindowFrm::TMainWindowFrm(TPolaczenie& polaczenie, q7::IQ7PubliczneApi* api, QWidget* parent)
    : QDialog(parent),
      polaczenie_(polaczenie),
      api_(api),
      bieg_(polaczenie, this,
            {[this] { return polaczono_ && !zajety_; }, [this] { return przywrocPolaczenie(); },
             [this] {
                 // The live board stopped by a database error goes on once a command has run through.
                 if (podgladWstrzymany_ && polaczono_) wznowPodglad();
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
        {akcje_.Pomoc,
         [this] {
             wykonaj([this] {
                 if (pomoc_) PokazPomoc(*pomoc_);
             });
         }},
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
    // The status colouring, and over it the fading mark of rows other users have just changed.
    w_.Siatka->UstawStyl(tablica_->FunkcjaStylu());
    w_.Siatka->UstawPodpowiedzWiersza([this](const TPolaWiersza& w) { return tablica_->Podpowiedz(w); });
    podglad_ = new QTimer(this);
    connect(podglad_, &QTimer::timeout, this, [this] { SprawdzZmiany(); });
    zanikanie_ = new QTimer(this);
    zanikanie_->setInterval(KrokZanikania);
    connect(zanikanie_, &QTimer::timeout, this, [this] { zanikanieZnacznikow(); });
    // The due-date marks follow the calendar: a board left open over midnight moves to the new day.
    zegarDnia_ = new QTimer(this);
    zegarDnia_->setInterval(OkresZegaraDnia);
    connect(zegarDnia_, &QTimer::timeout, this, [this] { sprawdzDzien(); });
    zegarDnia_->start();
    for (QCheckBox* c : {w_.TylkoMoje, w_.TylkoOtwarte, w_.TylkoPoTerminie})
        connect(c, &QCheckBox::toggled, this, [this] { wykonaj([this] { filtrZmieniony(); }); });
    connect(w_.Szukaj, &QLineEdit::textChanged, this, [this] { wykonaj([this] { filtrZmieniony(); }); });
    connect(w_.Opiekun, &QComboBox::currentIndexChanged, this, [this] { wykonaj([this] { filtrZmieniony(); }); });
    connect(w_.Siatka, &TSiatka::wierszAktywowany, this, [this] {
        if (!zajety_) akcje_.Edycja->trigger();
    });
    connect(w_.Siatka, &TSiatka::biezacyWierszZmieniony, this, [this] {
        if (sledzWiersz_) ustawOpisListyZadan();
    });
}

void TMainWindowFrm::polaczMenu() {
    connect(w_.NiePrzypominaj, &QAction::triggered, this, [this] { PrzelaczPrzypomnienia(); });
    // The tick shows the current row's state when the menu opens.
    connect(w_.MenuKontekstowe, &QMenu::aboutToShow, this, [this] {
        const int w = w_.Siatka->BiezacyWiersz();
        w_.NiePrzypominaj->setEnabled(w >= 0 && !zajety_);
        w_.NiePrzypominaj->setChecked(w >= 0 && tablica_->Wylaczona(firmaWiersza(w)));
    });
    connect(w_.Siatka, &TSiatka::menuKontekstowe, this, [this](const QPoint& p) { w_.MenuKontekstowe->popup(p); });
    // The keys of the window's commands work while it is open, also for the entries that only
    // stand for a command under a longer caption (F4, F2).
    w_.MenuKontekstowe->installEventFilter(this);
    // The menu opens above its button.
    connect(w_.PrzyciskOperacje, &QPushButton::clicked, this, [this] {
        const QSize rozmiar = w_.MenuOperacje->sizeHint();
        w_.MenuOperacje->popup(w_.PrzyciskOperacje->mapToGlobal(QPoint(0, -rozmiar.height())));
    });
}

TKluczFirmy TMainWindowFrm::firmaWiersza(int w) const {
    return {w_.Siatka->Wartosc(w, QStringLiteral("IDFIRMY")).toInt(),
            w_.Siatka->Wartosc(w, QStringLiteral("IDUDZIALOWCA")).toInt()};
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

bool TMainWindowFrm::eventFilter(QObject* obiekt, QEvent* e) {
    if (obiekt == w_.MenuKontekstowe && e->type() == QEvent::KeyPress) {
        const QKeySequence klawisz(static_cast<QKeyEvent*>(e)->keyCombination());
        for (QAction* a : actions()) {
            if (a->shortcut().isEmpty() || a->shortcut() != klawisz) continue;
            w_.MenuKontekstowe->close();
            // After the menu has closed: the command may open a window of its own.
            if (a->isEnabled()) QTimer::singleShot(0, a, &QAction::trigger);
            return true;
        }
    }
    return QDialog::eventFilter(obiekt, e);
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
    raport_ = std::make_unique<TRaport>(pasek_.get());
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
    tablica_->UruchomKalendarze([this] {
        QMetaObject::invokeMethod(
            this, [this] { kalendarzeGotowe(); }, Qt::QueuedConnection);
    });
    polaczono_ = true;
    wczytajOkresPodgladu();
    // The window stays open when only the board cannot be read: the period can be changed.
    otworzTablice();
    // Last: the update checker, with the feed and the server's subject of this installation.
    if (!aktualizator_) {
        TUstawieniaAktualizatora ustawienia;
        ustawienia.AdresSerwera = polaczenie_.Wdrozenie().AdresAktualizacji;
        ustawienia.Pobieranie.OczekiwanyPodmiot = polaczenie_.Wdrozenie().CertyfikatAktualizacji;
        ustawienia.Zajete = [this] { return zajety_; };
        aktualizator_ = TAktualizator::Uruchom(QStringLiteral("P7341"), this, WersjaTekst(), std::move(ustawienia));
    }
}

bool TMainWindowFrm::przywrocPolaczenie() {
    polaczenie_.PolaczenieUtracone = false;
    ponownyStart_ = true;
    const bool udane = Wykonaj(&polaczenie_, [this] { start(); }) && InfoFirmy() != nullptr;
    ponownyStart_ = false;
    if (!udane) return false;
    polaczenie_.PolaczenieUtracone = false;
    if (podgladWstrzymany_) wznowPodglad();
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
        sledzWiersz_ = true;
        ustawOpisListyZadan();
        aktualizujDostepnosc();
    });
    sledzWiersz_ = false;
    tablica_->Otworz(Rok(), Miesiac(), tablica_->OkresPodgladu() > 0);
    if (polaczenie_.CzyAdmin) tablica_->UstawOpiekuna(w_.UstawOpiekunow(tablica_->Opiekunowie().Uzytkownicy()));
    pokazWiersze();
    tablica_->ZlecKalendarze();
}

bool TMainWindowFrm::maWiersze() const { return w_.Siatka->IleWierszy() > 0; }

void TMainWindowFrm::ustawOpisListyZadan() {
    TInfoFirmy* info = InfoFirmy();
    if (!info) return;
    const int id = w_.Siatka->WartoscKlucza().toInt();
    QString opis;
    // Runs on every change of the focused row: a counter that cannot be read is left out
    // rather than shown as an error at each row.
    try {
        opis = info->OpisZadan(id);
    } catch (const std::exception& e) {
        qCWarning(lcUi).noquote() << "licznik listy zadań nieczytelny:" << e.what();
    } catch (...) {
    }
    w_.PrzyciskListy->setText(QStringLiteral("[F10] Lista zadań") + opis);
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
    sledzWiersz_ = false;
    try {
        QList<TKluczWiersza> zaznaczone;
        if (!wszystkie)
            for (int w : w_.Siatka->ZaznaczoneWiersze())
                zaznaczone.append({firmaWiersza(w).first, firmaWiersza(w).second});
        tablica_->Aktualizuj(Rok(), Miesiac(), w_.BezStatystyk->isChecked(), wszystkie, zaznaczone);
        otworzTablice();
        if (const QString uwaga = tablica_->UwagaAktualizacji(); !uwaga.isEmpty())
            Pytania().Komunikat(uwaga, TPytania::Ikona::Ostrzezenie);
    } catch (...) {
        // Also a refresh stopped by a close (quietly): the rows written so far stay, each whole.
        ZglosBlad(&polaczenie_, std::current_exception());
    }
    raport_->Wznow();
    // Always: back to the remembered row (or the first), not busy any more.
    if (maWiersze()) {
        w_.Siatka->PrzejdzDoWiersza(0);
        if (!klucz.isNull()) w_.Siatka->PrzejdzDoKlucza(klucz);
    }
    sledzWiersz_ = true;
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
            if (maWiersze()) {
                w_.Siatka->PrzejdzDoWiersza(0);
                w_.Siatka->PrzejdzDoKlucza(wiersz.Id);
            }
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
            QList<int> zaznaczone;
            for (int w : w_.Siatka->ZaznaczoneWiersze())
                zaznaczone.append(w_.Siatka->Wartosc(w, QStringLiteral("ID")).toInt());
            std::optional<int> biezacy;
            if (const int w = w_.Siatka->BiezacyWiersz(); w >= 0)
                biezacy = w_.Siatka->Wartosc(w, QStringLiteral("ID")).toInt();
            if (wysylka.PrzygotujMaile(typMaila, zaznaczone, biezacy)) wysylka.Wyslij();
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
        const TKluczFirmy kf = firmaWiersza(w);
        if (!tablica_->PrzelaczPrzypomnienia(kf)) {
            Pytania().Komunikat(QStringLiteral("Nie udało się zapisać ustawienia przypomnień dla tej firmy. Sprawdź "
                                               "połączenie z bazą danych i spróbuj ponownie."),
                                TPytania::Ikona::Blad);
            return;
        }
        for (int i = 0; i < w_.Siatka->IleWierszy(); ++i)
            if (firmaWiersza(i) == kf) w_.Siatka->OdswiezWiersz(i);
    });
}

void TMainWindowFrm::WyslijPrzypomnienia() {
    wykonaj([this] {
        if (!maWiersze() || zajety_ || !InfoFirmy()) return;
        TWysylkaTablicy wysylka(polaczenie_, *Parametry(), InfoFirmy()->Tablica());
        // Like every other command: the rows the board shows.
        QSet<int> pokazane;
        for (int i = 0; i < w_.Siatka->IleWierszy(); ++i)
            pokazane.insert(w_.Siatka->Wartosc(i, QStringLiteral("ID")).toInt());
        if (!wysylka.PrzygotujPrzypomnienia(Rok(), Miesiac(), pokazane)) return;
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

void TMainWindowFrm::wczytajOkresPodgladu() {
    const int okres = tablica_->WczytajOkresPodgladu();
    podglad_->stop();
    if (okres > 0) podglad_->start(okres);
}

bool TMainWindowFrm::SprawdzZmiany() {
    if (!polaczono_ || zajety_ || bieg_.Trwa() || bieg_.Zamykanie() || podgladWstrzymany_ ||
        tablica_->OkresPodgladu() <= 0)
        return false;
    // The rows of the last look are still being shown.
    if (tablica_->CzekajaWiersze()) return false;
    // Not under a modal window either (the module's own, a message, a file dialog): what it
    // shows or is about to do may be about the rows as they are now.
    if (QWidget* modalne = QApplication::activeModalWidget(); modalne && modalne != this) return false;
    if (!InfoFirmy()) return false;
    try {
        // A new day first: every row's marks, the filters and the summary on today's date.
        nowyDzien();
        // On a thread of its own: the window goes on meanwhile (a close gives the look up, a
        // command waits for its end); a server that does not answer within the deployment's
        // time limit stops the looks with a notice.
        const TZmianyTablicy zmiany = bieg_.Podglad([this] {
            return tablica_->SprawdzZmiany(std::chrono::seconds(polaczenie_.Wdrozenie().CzasPolaczenia), [this] {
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
        const QList<int> zmienione = tablica_->Zastosuj(zmiany);
        QVariantList usun;
        for (int u : zmiany.Usuniete) usun.append(u);
        if (!usun.isEmpty()) w_.Siatka->ZastapWiersze({}, usun);
        pokazKrok();
        if (tablica_->SaZnaczniki() && !zanikanie_->isActive()) zanikanie_->start();
        // The checklist caption follows its row: the current row changed, or another one is current.
        const QVariant biezacyPotem = w_.Siatka->WartoscKlucza();
        if (biezacyPotem != biezacy || (!biezacy.isNull() && zmienione.contains(biezacy.toInt()))) ustawOpisListyZadan();
        aktualizujDostepnosc();
    } catch (...) {
        wstrzymajPodglad(TBladPodgladu::Z(std::current_exception()));
    }
    return true;
}

void TMainWindowFrm::wstrzymajPodglad(const TBladPodgladu& blad) {
    // Quietly: a trace and the notice beside the progress bar, never a message box; the board
    // stays as it was shown. A lost connection is made anew by the next command.
    qCWarning(lcUi).noquote() << "odświeżanie tablicy wstrzymane:" << blad.Slad;
    if (blad.UtraconoPolaczenie) bieg_.PolaczenieUtracone();
    podgladWstrzymany_ = true;
    podglad_->stop();
    w_.PokazUwagePodgladu(blad.Uwaga);
}

void TMainWindowFrm::wznowPodglad() {
    podgladWstrzymany_ = false;
    w_.PokazUwagePodgladu(QString());
    const int okres = tablica_->OkresPodgladu();
    // A look given up watches nothing more: the board is read anew, with its watch.
    if (okres > 0 && InfoFirmy() && !InfoFirmy()->Obserwuje()) Wykonaj(&polaczenie_, [this] { otworzTablice(); });
    if (okres > 0) podglad_->start(okres);
}

void TMainWindowFrm::zanikanieZnacznikow() {
    for (int klucz : tablica_->ZanikanieZnacznikow())
        if (const int w = w_.Siatka->Model().ZnajdzWiersz(PoleKluczaTablicy, klucz); w >= 0)
            w_.Siatka->OdswiezWiersz(w);
    if (!tablica_->SaZnaczniki()) zanikanie_->stop();
}

QString TMainWindowFrm::klucz(const QString& nazwa) const {
    return TParametry::KluczUzytkownika(nazwa, polaczenie_.IdUzytkownika);
}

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
    podglad_->stop();
    zanikanie_->stop();
    zegarDnia_->stop();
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
    zegarDnia_->start(coIleMs > 0 ? coIleMs : OkresZegaraDnia);
}

bool TMainWindowFrm::nowyDzien() {
    if (!tablica_->NowyDzien()) return false;
    // Every state anew and the rows shown again, the current row kept.
    bezSledzenia([this] {
        tablica_->PrzeliczTerminy();
        pokazWiersze();
    });
    aktualizujDostepnosc();
    return true;
}

void TMainWindowFrm::bezSledzenia(const std::function<void()>& pokaz) {
    sledzWiersz_ = false;
    const auto koniec = qScopeGuard([this] { sledzWiersz_ = true; });
    pokaz();
}

void TMainWindowFrm::sprawdzDzien() {
    // Not under a command: a refresh shows its rows when it ends, a modal window works on the
    // rows as they were; the next tick looks again.
    if (!polaczono_ || zajety_ || bieg_.Trwa() || bieg_.Zamykanie() || !tablica_->NowyDzien()) return;
    wykonaj([this] { nowyDzien(); });
}

void TMainWindowFrm::PrzeliczWiersz(int wierszTablicy) {
    if (!InfoFirmy() || wierszTablicy < 0) return;
    tablica_->PrzeliczWiersz(wierszTablicy);
    pokazWiersze();
    tablica_->ZlecKalendarze();
}

void TMainWindowFrm::pokazWiersze() {
    if (!InfoFirmy()) return;
    TWierszeTablicy wiersze = tablica_->Wiersze();
    const int pokazane = wiersze.Dane.IleWierszy();
    UstawDaneZZaznaczeniem(*w_.Siatka, std::move(wiersze.Dane));
    pokazPodsumowanie(wiersze.Podsumowanie, pokazane);
}

void TMainWindowFrm::pokazPodsumowanie(const TPodsumowanieTerminow& podsumowanie, int pokazane) {
    w_.PokazPodsumowanie(tablica_->Podsumowanie(podsumowanie, pokazane), tablica_->OpisPustejTablicy(pokazane));
}

void TMainWindowFrm::filtrZmieniony() {
    if (!tablica_->ZmienFiltr(w_.Filtr()) || !InfoFirmy() || zajety_) return;
    bezSledzenia([this] { pokazWiersze(); });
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

void TMainWindowFrm::kalendarzeGotowe() {
    if (bieg_.Zamykanie() || !tablica_->OdbierzKalendarze()) return;
    // Not under a command: a refresh shows its rows when it ends, a modal window works on the
    // rows as they were.
    if (zajety_ || bieg_.Trwa()) {
        QTimer::singleShot(300, this, [this] { kalendarzeGotowe(); });
        return;
    }
    wykonaj([this] {
        if (!InfoFirmy()) return;
        const std::vector<int> zmienione = tablica_->WierszeNowychKalendarzy();
        if (!zmienione.empty()) bezSledzenia([&] { pokazWierszeTablicy(zmienione); });
    });
}

void TMainWindowFrm::pokazWierszeTablicy(const std::vector<int>& wiersze, QVariantList usun) {
    TInfoFirmy* info = InfoFirmy();
    if (!info) return;
    pokazPodsumowanie(PokazWierszeWSiatce(*w_.Siatka, info->Tablica(), tablica_->Stany(), wiersze, tablica_->Filtr(),
                                          tablica_->Terminy(), std::move(usun)),
                      w_.Siatka->IleWierszy());
}

void TMainWindowFrm::pokazKrok() {
    if (!InfoFirmy() || !tablica_->CzekajaWiersze() || bieg_.Zamykanie()) return;
    // Not under a command: a refresh reads the board anew, a modal window works on the rows as
    // they were.
    if (zajety_ || bieg_.Trwa()) {
        QTimer::singleShot(50, this, [this] { pokazKrok(); });
        return;
    }
    wykonaj([this] {
        if (!InfoFirmy()) return;
        const QVariant biezacy = w_.Siatka->WartoscKlucza();
        bezSledzenia([this] { pokazWierszeTablicy(tablica_->Krok()); });
        if (tablica_->CzekajaWiersze()) {
            QTimer::singleShot(0, this, [this] { pokazKrok(); });
            return;
        }
        // The last step: a row that opened may want its company's calendar; the checklist
        // caption follows its row.
        tablica_->ZlecKalendarze();
        if (w_.Siatka->WartoscKlucza() != biezacy || tablica_->ZmienionyPrzezInnych(biezacy.toInt()))
            ustawOpisListyZadan();
        aktualizujDostepnosc();
    });
}

bool TMainWindowFrm::focusNextPrevChild(bool dalej) { return PrzejdzTabem(this, dalej) || QDialog::focusNextPrevChild(dalej); }

}  // namespace tavik
