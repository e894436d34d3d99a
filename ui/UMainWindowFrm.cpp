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
        {akcje_.Oprogramie,
         [this] {
             wykonaj([this] { TOprogramie(WersjaTekst(), polaczenie_.Wdrozenie().StronaWsparcia, this).exec(); });
         }},
        {akcje_.Pomoc, [this] { wykonaj([this] { pomoc(); }); }},
        // The close itself is safe at any time (done).
        {akcje_.Zamknij, [this] { close(); }},
    };
    for (const auto& [akcja, polecenie] : polecenia) connect(akcja, &QAction::triggered, this, polecenie);
}

void TMainWindowFrm::pomoc() {
    if (!pomoc_) return;
    if (pomoc_->Istnieje())
        pomoc_->Otworz();
    else
        Pytania().Komunikat(QStringLiteral("Nie znaleziono pliku pomocy ") + pomoc_->Sciezka() + QLatin1Char('.'),
                            TPytania::Ikona::Ostrzezenie);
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

void TMainWindowFrm::wykonaj(const std::function<void()>& polecenie) {
    if (zamykanie_) return;
    // A command given while the live board looks at the database runs right after the look
    // (at most its time limit later), never inside it.
    if (podgladTrwa_) {
        QTimer::singleShot(0, this, [this, polecenie] { wykonaj(polecenie); });
        return;
    }
    // The first command after a lost connection makes it anew before it runs; while the server
    // is still away it shows why, and does nothing else.
    if (wTrakcie_ == 0 && polaczono_ && !zajety_ && (doPonownegoPolaczenia_ || polaczenie_.PolaczenieUtracone)) {
        ++wTrakcie_;
        const bool przywrocono = przywrocPolaczenie();
        --wTrakcie_;
        if (!przywrocono) {
            if (zamknijPotem_) {
                zamknijPotem_ = false;
                close();
            }
            return;
        }
    }
    ++wTrakcie_;
    const bool udane = Wykonaj(&polaczenie_, polecenie);
    --wTrakcie_;
    if (polaczenie_.PolaczenieUtracone) doPonownegoPolaczenia_ = true;
    // The live board stopped by a database error goes on once a command has run through.
    if (udane && wTrakcie_ == 0 && podgladWstrzymany_ && polaczono_) wznowPodglad();
    if (wTrakcie_ == 0 && zamknijPotem_) {
        zamknijPotem_ = false;
        close();
    }
}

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
    doPonownegoPolaczenia_ = false;
    polaczenie_.PolaczenieUtracone = false;
    if (podgladWstrzymany_) wznowPodglad();
    Pytania().Komunikat(QStringLiteral("Połączenie z bazą danych zostało przywrócone; tablica została wczytana ponownie."),
                        TPytania::Ikona::Informacja);
    return true;
}

void TMainWindowFrm::wypelnijOkres() {
    const QDate dzis = Dzis();
    {
        const QSignalBlocker b(w_.Rok);
        w_.Rok->clear();
        for (const QString& rok : lata_->ListaLat(dzis).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            w_.Rok->addItem(rok);
    }
    // The month before today's.
    const QDate poprzedni = dzis.addMonths(-1);
    ustawOkres(poprzedni.year(), poprzedni.month());
}

int TMainWindowFrm::Rok() const { return w_.Rok->currentText().toInt(); }
int TMainWindowFrm::Miesiac() const { return w_.Miesiac->currentIndex() + 1; }

void TMainWindowFrm::UstawOkres(int rok, int miesiac) {
    wykonaj([this, rok, miesiac] { ustawOkres(rok, miesiac); });
}

// Both boxes are set first and the board is reopened once: a year crossed by an arrow would
// otherwise reopen it for a month nobody asked for.
void TMainWindowFrm::ustawOkres(int rok, int miesiac) {
    // The refresh in progress writes into the period it was started for.
    if (zajety_) return;
    const int przedRok = w_.Rok->currentIndex(), przedMiesiac = w_.Miesiac->currentIndex();
    {
        const QSignalBlocker b1(w_.Rok), b2(w_.Miesiac);
        int indeks = w_.Rok->findText(QString::number(rok));
        if (indeks < 0) {
            // A year outside the host's calendar years still has to be selectable.
            w_.Rok->addItem(QString::number(rok));
            indeks = w_.Rok->count() - 1;
        }
        w_.Rok->setCurrentIndex(indeks);
        w_.Miesiac->setCurrentIndex(qBound(1, miesiac, 12) - 1);
    }
    if (w_.Rok->currentIndex() != przedRok || w_.Miesiac->currentIndex() != przedMiesiac) okresZmieniony();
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
    if (polaczenie_.CzyAdmin) wypelnijOpiekunow();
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
    const bool dane = maWiersze();
    const TAkcjeGlowne& a = akcje_;
    // A period change under a refresh would send the rest of its rows into the other month.
    for (QAction* akcja :
         {a.Aktualizuj, a.AktualizujWybrane, a.Ustawienia, a.Wykres, a.WyslaneMaile, a.MiesiacWstecz, a.MiesiacNaprzod})
        akcja->setEnabled(!zajety_ && polaczono_);
    for (QAction* akcja : {a.EmailWiadomosc, a.EmailZUS, a.EmailPit, a.EmailVAT, a.Edycja, a.EksportXlsx,
                           a.RaportRoczny, a.Przypomnienia, a.Kalendarz, a.Obciazenie})
        akcja->setEnabled(dane && !zajety_);
    a.ListaZadan->setEnabled(dane);
    a.Obciazenie->setVisible(polaczenie_.CzyAdmin);
    for (QWidget* w : std::initializer_list<QWidget*>{w_.Rok, w_.Miesiac, w_.BezStatystyk, w_.PrzyciskOperacje})
        w->setEnabled(!zajety_);
    // Known once the user is: an administrator's filter.
    w_.EtykietaOpiekuna->setVisible(polaczenie_.CzyAdmin);
    w_.Opiekun->setVisible(polaczenie_.CzyAdmin);
    // The rows of a refresh are shown when it ends.
    for (QWidget* w :
         std::initializer_list<QWidget*>{w_.TylkoMoje, w_.TylkoOtwarte, w_.TylkoPoTerminie, w_.Szukaj, w_.Opiekun})
        w->setEnabled(!zajety_);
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
        if (!maWiersze() || zajety_) return;
        QString plik = Pytania().PlikDoZapisu(QStringLiteral("Eksport do Excela"),
                                              QStringLiteral("Pliki programu Excel (*.xlsx)|*.xlsx"),
                                              QStringLiteral("Tavik.xlsx"));
        if (plik.isEmpty()) return;
        if (!plik.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) plik += QStringLiteral(".xlsx");
        EksportujSiatke(*w_.Siatka, plik);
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
        bool zmienionoFirmy = false, zamknijModul = false;
        {
            TFrmUstawienia okno(polaczenie_, *Parametry(), Rok(), raport_.get(), this);
            okno.exec();
            zmienionoFirmy = okno.ZmienionoFirmy();
            zamknijModul = okno.ZamknijModul();
        }
        // The layouts were deleted: the close must not write the window's own back.
        if (zamknijModul) pominZapisUkladu_ = true;
        InfoFirmy()->PomijajStatystyki = w_.BezStatystyk->isChecked();
        // The refresh runs as F5 does, busy, so that nothing else starts while it lets events in.
        if (zmienionoFirmy)
            odswiez(true);
        else
            otworzTablice();
        pasek_->Zeruj(1);
        // Done once this command has ended (wykonaj).
        if (zamknijModul) close();
    });
}

void TMainWindowFrm::RaportRoczny() {
    wykonaj([this] {
        if (!maWiersze() || zajety_ || w_.Siatka->BiezacyWiersz() < 0) return;
        const int w = w_.Siatka->BiezacyWiersz();
        TFrmRaportRoczny okno(polaczenie_, *Parametry(), *InfoFirmy(), Rok(),
                              w_.Siatka->Wartosc(w, QStringLiteral("IDFIRMY")).toInt(),
                              w_.Siatka->Wartosc(w, QStringLiteral("IDUDZIALOWCA")).toInt(),
                              w_.Siatka->Wartosc(w, QStringLiteral("NazwaSkrocona")).toString() + QLatin1Char(' ') +
                                  w_.Siatka->Wartosc(w, QStringLiteral("Udzialowiec")).toString(),
                              this);
        okno.Przygotuj();
        okno.exec();
    });
}

void TMainWindowFrm::WykresKolowy() {
    wykonaj([this] {
        if (zajety_ || !polaczono_) return;
        TWykres_kolowy okno(polaczenie_, *Parametry(), Miesiac(), Rok(), this);
        okno.Przygotuj();
        okno.exec();
    });
}

void TMainWindowFrm::WyslaneMaile() {
    wykonaj([this] {
        if (zajety_ || !polaczono_) return;
        TFrnLog okno(polaczenie_, *Parametry(), this);
        okno.Otworz();
        okno.exec();
    });
}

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
    if (!zamknijPotem_) {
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
    if (!polaczono_ || zajety_ || wTrakcie_ > 0 || zamykanie_ || podgladWstrzymany_ || tablica_->OkresPodgladu() <= 0)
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
        TZmianyTablicy zmiany;
        {
            podgladTrwa_ = true;
            ++wTrakcie_;
            const auto koniec = qScopeGuard([this] {
                podgladTrwa_ = false;
                --wTrakcie_;
            });
            zmiany = tablica_->SprawdzZmiany(std::chrono::seconds(polaczenie_.Wdrozenie().CzasPolaczenia), [this] {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                return !zamknijPotem_;
            });
        }
        if (zamknijPotem_) {
            zamknijPotem_ = false;
            close();
            return true;
        }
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
    } catch (const fb::Error& e) {
        // A lost connection is made anew by the next command.
        if (UtraconoPolaczenie(e)) doPonownegoPolaczenia_ = true;
        wstrzymajPodglad(e.what());
    } catch (const TBrakOdpowiedzi& e) {
        wstrzymajPodglad(e.what(), true);
    } catch (const std::exception& e) {
        wstrzymajPodglad(e.what());
    } catch (...) {
        wstrzymajPodglad("nieznany błąd");
    }
    return true;
}

void TMainWindowFrm::wstrzymajPodglad(const char* blad, bool brakOdpowiedzi) {
    // Quietly: a trace and the notice beside the progress bar, never a message box; the board
    // stays as it was shown.
    qCWarning(lcUi).noquote() << "odświeżanie tablicy wstrzymane:" << QString::fromUtf8(blad);
    podgladWstrzymany_ = true;
    podglad_->stop();
    w_.UwagaPodgladu->setText(brakOdpowiedzi
                                  ? QStringLiteral("Odświeżanie tablicy wstrzymane (serwer bazy danych nie odpowiada)")
                                  : QStringLiteral("Odświeżanie tablicy wstrzymane (błąd bazy danych)"));
    w_.UwagaPodgladu->setVisible(true);
}

void TMainWindowFrm::wznowPodglad() {
    podgladWstrzymany_ = false;
    w_.UwagaPodgladu->setVisible(false);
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
    TParametry& parametry = *Parametry();
    const int f = TParametry::FirmaModulu;
    const QByteArray uklad = parametry.CzytajStrumien(f, klucz(klucze::GridMain));
    if (!uklad.isEmpty() && w_.Siatka->WczytajUklad(uklad)) {
        // A layout stored before the due-date column existed shows it at the end of its band.
        const auto& spoza = w_.Siatka->Uklad().KolumnySpozaUkladu();
        const int k = w_.Siatka->IndeksKolumny(KolumnaNajblizszegoTerminu);
        if (std::find(spoza.begin(), spoza.end(), k) != spoza.end()) {
            const QString pasmo = w_.Siatka->PasmoKolumny(KolumnaNajblizszegoTerminu);
            w_.Siatka->PrzesunKolumne(KolumnaNajblizszegoTerminu, pasmo,
                                      int(w_.Siatka->KolumnyPasma(pasmo).size()) - 1);
        }
    }
    tablica_->UstawFiltr(TFiltrTablicy::Wczytaj(QString::fromUtf8(parametry.CzytajStrumien(f, klucz(FILTR_TABLICY)))));
    {
        const TFiltrTablicy& filtr = tablica_->Filtr();
        const QSignalBlocker b1(w_.TylkoMoje), b2(w_.TylkoOtwarte), b3(w_.TylkoPoTerminie), b4(w_.Szukaj);
        w_.TylkoMoje->setChecked(filtr.TylkoMoje);
        w_.TylkoOtwarte->setChecked(filtr.TylkoOtwarte);
        w_.TylkoPoTerminie->setChecked(filtr.TylkoPoTerminie);
        w_.Szukaj->setText(filtr.Tekst);
    }
    w_.BezStatystyk->setChecked(parametry.CzytajTekst(f, klucz(klucze::LICZ_STAT_DOK), QStringLiteral("0")) !=
                                QLatin1String("0"));
    PrzywrocGeometrie(*this, parametry, polaczenie_.IdUzytkownika, RozmiarProjektu);
}

void TMainWindowFrm::zapiszUklad() {
    if (zapisano_) return;
    zapisano_ = true;
    TParametry* parametry = Parametry();
    if (pominZapisUkladu_ || !parametry) return;
    const int f = TParametry::FirmaModulu;
    parametry->ZapiszStrumien(f, klucz(klucze::GridMain), w_.Siatka->ZapiszUklad());
    ZapiszGeometrie(*this, *parametry, polaczenie_.IdUzytkownika);
    parametry->ZapiszTekst(f, klucz(klucze::LICZ_STAT_DOK),
                           w_.BezStatystyk->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // As UTF-8 bytes: a searched text keeps every character typed, also those Windows-1250 lacks.
    parametry->ZapiszStrumien(f, klucz(FILTR_TABLICY), tablica_->Filtr().Zapisz().toUtf8());
}

TAktualizator* TMainWindowFrm::Aktualizator() const { return aktualizator_; }

void TMainWindowFrm::done(int wynik) {
    // Every way of closing ends here (the close box and "Zamknij" through the close event).
    if (wTrakcie_ > 0) {
        // A close while a command runs and lets events in: a refresh stops after the row it is
        // on; anything else runs to its end. The window closes right after (wykonaj), so
        // nothing the command still uses is freed under it.
        zamknijPotem_ = true;
        if (zajety_ && raport_) raport_->Przerwij();
        return;
    }
    if (zamykanie_) return;
    zamykanie_ = true;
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
    zamykanie_ = false;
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
    if (!polaczono_ || zajety_ || wTrakcie_ > 0 || zamykanie_ || !tablica_->NowyDzien()) return;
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
    w_.Podsumowanie->setText(tablica_->Podsumowanie(podsumowanie, pokazane));
    const QString pusta = tablica_->OpisPustejTablicy(pokazane);
    w_.PustaTablica->setText(pusta);
    w_.PustaTablica->setVisible(!pusta.isEmpty());
}

void TMainWindowFrm::filtrZmieniony() {
    TFiltrTablicy f;
    f.TylkoMoje = w_.TylkoMoje->isChecked();
    f.TylkoOtwarte = w_.TylkoOtwarte->isChecked();
    f.TylkoPoTerminie = w_.TylkoPoTerminie->isChecked();
    f.Tekst = w_.Szukaj->text();
    f.Opiekun = w_.Opiekun->currentData().toInt();
    if (!tablica_->ZmienFiltr(f) || !InfoFirmy() || zajety_) return;
    bezSledzenia([this] { pokazWiersze(); });
    ustawOpisListyZadan();
    aktualizujDostepnosc();
}

void TMainWindowFrm::wypelnijOpiekunow() {
    // The caretakers of the year shown; the one chosen stays chosen while he is among them.
    const int wybrany = w_.Opiekun->currentData().toInt();
    const QSignalBlocker blokada(w_.Opiekun);
    w_.Opiekun->clear();
    w_.Opiekun->addItem(QStringLiteral("(wszyscy)"), 0);
    for (const auto& [id, nazwa] : tablica_->Opiekunowie().Uzytkownicy())
        w_.Opiekun->addItem(nazwa.isEmpty() ? QStringLiteral("(użytkownik %1)").arg(id) : nazwa, id);
    const int i = w_.Opiekun->findData(wybrany);
    w_.Opiekun->setCurrentIndex(i < 0 ? 0 : i);
    tablica_->UstawOpiekuna(w_.Opiekun->currentData().toInt());
}

void TMainWindowFrm::EksportujKalendarz() {
    wykonaj([this] {
        if (!maWiersze() || zajety_ || !InfoFirmy()) return;
        const QString plik = Pytania().PlikDoZapisu(
            QStringLiteral("Eksport terminów do kalendarza"), QStringLiteral("Kalendarz iCalendar (*.ics)|*.ics"),
            QStringLiteral("Terminy Tavik.ics"), QStringLiteral("ics"));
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
        okno.PokazOpiekuna = [this](int id) {
            if (const int i = w_.Opiekun->findData(id); i >= 0) w_.Opiekun->setCurrentIndex(i);
        };
        okno.exec();
    });
}

void TMainWindowFrm::kalendarzeGotowe() {
    if (zamykanie_ || !tablica_->OdbierzKalendarze()) return;
    // Not under a command: a refresh shows its rows when it ends, a modal window works on the
    // rows as they were.
    if (zajety_ || wTrakcie_ > 0) {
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
    if (!InfoFirmy() || !tablica_->CzekajaWiersze() || zamykanie_) return;
    // Not under a command: a refresh reads the board anew, a modal window works on the rows as
    // they were.
    if (zajety_ || wTrakcie_ > 0) {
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
