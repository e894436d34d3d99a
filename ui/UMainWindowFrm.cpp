#include "ui/uLog.h"
#include "ui/UMainWindowFrm.h"

#include "ledger/UTerminyKalendarza.h"
#include "ui/UFrmObciazenie.h"

#include "ui/UPoleceniaEdycji.h"
#include "ui/UFrmHtmlView.h"
#include "ui/UTParametryNL.h"
#include "mail/uWysylka.h"
#include "mail/uWyborPrzypomnien.h"

#include "platform/widgets/TKolejnoscTab.h"
#include "platform/eksport/EksportSiatki.h"
#include "platform/pytania/Pytania.h"
#include "hostapi/Q7FormatyDat.h"
#include "platform/widgets/TEtykietaSkracana.h"
#include "platform/widgets/TSiatka.h"
#include "ledger/UInfoFirmy.h"
#include "ledger/uStartModulu.h"
#include "db/Uparametry.h"
#include "db/uBlokada.h"
#include "ui/uKoloryTablicy.h"
#include "ui/uKolumnyTablicy.h"
#include "ui/uOprogramie.h"
#include "ui/UFrmRaportRoczny.h"
#include "ui/UFrnLog.h"
#include "ui/UUstawienia.h"
#include "ui/UWykres_kolowy.h"
#include "db/uPolaczenie.h"
#include "constants/uStale.h"
#include "ui/uGeometriaOkna.h"
#include "ui/uAktualizator.h"
#include "ui/uRzadPrzyciskow.h"
#include "ui/uDaneSiatki.h"
#include "ui/uWykonanie.h"
#include "ui/uZapisOkna.h"
#include "platform/text/Liczebniki.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QDateTime>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace tavik {

namespace {

// Names of the actions, as the commands are called.
const char* const acnAktualizuj = "acnAktualizuj";
const char* const AcnAktualizujWybrane = "AcnAktualizujWybrane";
const char* const acnEdycja = "acnEdycja";
const char* const acnustawienia = "acnustawienia";
const char* const acnEmailWiadomosc = "acnEmailWiadomosc";
const char* const acnEmailZUS = "acnEmailZUS";
const char* const acnEmailPit = "acnEmailPit";
const char* const acnEmailVAT = "acnEmailVAT";
const char* const AcnListaZadan = "AcnListaZadan";
const char* const AcnRaportRoczny = "AcnRaportRoczny";
const char* const acnaEksportxlsx = "acnaEksportxlsx";
const char* const acnWykres = "acnWykres";
const char* const acnWyslaneMaile = "acnWyslaneMaile";
const char* const acnPrzypomnienia = "acnPrzypomnienia";
const char* const acnKalendarz = "acnKalendarz";
const char* const acnObciazenie = "acnObciazenie";
const char* const acnmiesiacwstecz = "acnmiesiacwstecz";
const char* const acnMiesiacprzod = "acnMiesiacprzod";
const char* const AcnOprogramie = "AcnOprogramie";
const char* const acnPomoc = "acnPomoc";
const char* const acnZamknij = "acnZamknij";

// A board value back as a database value (the board keeps what the query returned).
fb::Value wartoscBazy(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return fb::Value();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
        return fb::Value(int64_t(v.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return fb::Value(v.toDouble());
    case QMetaType::QDate:
        return fb::Value(v.toDate());
    case QMetaType::QDateTime:
        return fb::Value(v.toDateTime());
    case QMetaType::Bool:
        return fb::Value(v.toBool());
    default:
        return fb::Value(v.toString());
    }
}

// The client area at design.
const QSize RozmiarProjektu(1490, 731);

// The live board: seconds between two looks unless set otherwise, and how long the mark of a
// row changed by another user takes to fade.
constexpr int DomyslnyOkresPodgladu = 5;
constexpr int NajdluzszyOkresPodgladu = 3600;
constexpr qint64 CzasZnacznika = 10000;  // ms
constexpr int KrokZanikania = 250;       // ms
// How often the window looks whether the date has changed (the due-date marks of a new day).
constexpr int OkresZegaraDnia = 20000;   // ms
const QColor KolorZnacznika(255, 196, 0);

// A setting of seconds as written: a whole number from 0 to an hour, anything else none.
std::optional<int> sekundyPodgladu(const QString& tekst) {
    bool ok = false;
    const int s = tekst.trimmed().toInt(&ok);
    if (!ok || s < 0 || s > NajdluzszyOkresPodgladu) return std::nullopt;
    return s;
}

// The filter choice of the board, per user (stored as a stream of UTF-8 text).
const QString FILTR_TABLICY = QStringLiteral("FILTR_TABLICY");

// A label that shows its text as it is: names and remarks come from the database, and a
// company called "<b>x</b>" is not to be drawn in bold.
QLabel* etykieta(const QString& tekst, QWidget* rodzic) {
    auto* l = new QLabel(rodzic);
    l->setTextFormat(Qt::PlainText);
    l->setText(tekst);
    return l;
}

QPushButton* przyciskAkcji(QAction* akcja, const QString& tekst, QWidget* rodzic) {
    auto* p = new TPrzycisk(tekst, rodzic);
    p->setEnabled(akcja->isEnabled());
    QObject::connect(p, &QPushButton::clicked, akcja, &QAction::trigger);
    QObject::connect(akcja, &QAction::changed, p, [p, akcja] { p->setEnabled(akcja->isEnabled()); });
    return p;
}

}  // namespace

// The progress bar as the progress reporter drives it; the peak marker has no look of its own.
class TMainWindowFrm::TPasekPostepu : public TRaport::Pasek {
public:
    explicit TPasekPostepu(QProgressBar* pasek) : pasek_(pasek) {}
    void UstawMaksimum(int maksimum) override { pasek_->setMaximum(qMax(0, maksimum)); }
    void UstawPozycje(int pozycja) override { pasek_->setValue(qMin(pozycja, pasek_->maximum())); }
    void UstawSzczyt(int) override {}
    void UstawOpis(const QString& opis) override {
        pasek_->setFormat(opis.isEmpty() ? QString() : opis + QStringLiteral("  %p%"));
    }
    void Zeruj(int maksimum) {
        pasek_->setMaximum(maksimum);
        pasek_->setValue(0);
        pasek_->setFormat(QString());
    }

private:
    QProgressBar* pasek_;
};

TMainWindowFrm::TMainWindowFrm(TPolaczenie& polaczenie, q7::IQ7PubliczneApi* api, QWidget* parent)
    : QDialog(parent), polaczenie_(polaczenie), api_(api) {
    setWindowTitle(QStringLiteral("Brevik SQL"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setMinimumSize(1009, 600);
    resize(RozmiarProjektu);
    QFont czcionka(QStringLiteral("Tahoma"));
    czcionka.setPointSize(8);
    setFont(czcionka);
    zbudujAkcje();
    zbudujOkno();
    // On a screen smaller than the design the window comes up as large as the screen allows;
    // the stored size and place are applied at start (przywrocUklad), fitted the same way.
    DopasujDoEkranu(*this, RozmiarProjektu, TMiejsceOkna::NadWlascicielem);
}

TMainWindowFrm::~TMainWindowFrm() = default;

TInfoFirmy* TMainWindowFrm::InfoFirmy() const { return start_ ? start_->InfoFirmy() : nullptr; }
TParametry* TMainWindowFrm::Parametry() const { return start_ ? start_->Parametry() : nullptr; }

QAction* TMainWindowFrm::Akcja(const QString& nazwa) const {
    return findChild<QAction*>(nazwa, Qt::FindDirectChildrenOnly);
}

void TMainWindowFrm::zbudujAkcje() {
    struct Opis {
        const char* nazwa;
        const char* tekst;
        Qt::Key klawisz;
        std::function<void()> wykonaj;
    };
    const Opis opisy[] = {
        {acnAktualizuj, "[F5] Aktualizuj wszystkie", Qt::Key_F5, [this] { AktualizujWszystkie(); }},
        {AcnAktualizujWybrane, "[F3] Aktualizuj zaznaczone", Qt::Key_F3, [this] { AktualizujZaznaczone(); }},
        {acnEdycja, "[F4] Edycja", Qt::Key_F4, [this] { Edycja(); }},
        {acnustawienia, "[F2] Ustawienia", Qt::Key_F2, [this] { Ustawienia(); }},
        {acnEmailWiadomosc, "[F6] Wyślij wiadomość", Qt::Key_F6, [this] { WyslijMaile(typmaila::Wiadomosc); }},
        {acnEmailZUS, "[F7] Wyślij info o ZUS", Qt::Key_F7, [this] { WyslijMaile(typmaila::ZUS); }},
        {acnEmailPit, "[F8] Wyślij info o PIT/CIT", Qt::Key_F8, [this] { WyslijMaile(typmaila::Podatek); }},
        {acnEmailVAT, "[F9] Wyślij info o VAT", Qt::Key_F9, [this] { WyslijMaile(typmaila::VAT); }},
        {AcnListaZadan, "Lista zadań", Qt::Key_F10, [this] { ListaZadan(); }},
        {AcnRaportRoczny, "Raport roczny", Qt::Key_unknown, [this] { RaportRoczny(); }},
        {acnaEksportxlsx, "Eksport do Excela (xlsx)", Qt::Key_unknown, [this] { EksportujDoExcela(); }},
        {acnWykres, "Wykres kołowy statusów dokumentów w miesiącu", Qt::Key_unknown, [this] { WykresKolowy(); }},
        {acnWyslaneMaile, "Wysłane maile", Qt::Key_unknown, [this] { WyslaneMaile(); }},
        {acnPrzypomnienia, "Wyślij przypomnienia o dokumentach", Qt::Key_unknown, [this] { WyslijPrzypomnienia(); }},
        {acnKalendarz, "Eksport terminów do kalendarza (iCalendar)", Qt::Key_unknown, [this] { EksportujKalendarz(); }},
        {acnObciazenie, "Obciążenie opiekunów", Qt::Key_unknown, [this] { ObciazenieOpiekunow(); }},
        {acnmiesiacwstecz, "", Qt::Key_unknown, [this] { MiesiacWstecz(); }},
        {acnMiesiacprzod, "", Qt::Key_unknown, [this] { MiesiacNaprzod(); }},
        {AcnOprogramie, "O programie", Qt::Key_unknown,
         [this] {
             wykonaj([this] {
                 TOprogramie okno(WersjaTekst(), polaczenie_.Wdrozenie().StronaWsparcia, this);
                 okno.exec();
             });
         }},
        {acnPomoc, "Pomoc", Qt::Key_F1, [this] {
             wykonaj([this] {
                 if (!pomoc_) return;
                 if (pomoc_->Istnieje())
                     pomoc_->Otworz();
                 else
                     Pytania().Komunikat(QStringLiteral("Nie znaleziono pliku pomocy ") + pomoc_->Sciezka() +
                                             QLatin1Char('.'),
                                         TPytania::Ikona::Ostrzezenie);
             });
         }},
        // The close itself is safe at any time (done).
        {acnZamknij, "Zamknij", Qt::Key_unknown, [this] { close(); }},
    };
    for (const Opis& o : opisy) {
        auto* a = new QAction(QString::fromUtf8(o.tekst), this);
        a->setObjectName(QString::fromLatin1(o.nazwa));
        if (o.klawisz != Qt::Key_unknown) {
            a->setShortcut(QKeySequence(o.klawisz));
            a->setShortcutContext(Qt::WindowShortcut);
        }
        if (o.wykonaj) connect(a, &QAction::triggered, this, o.wykonaj);
        addAction(a);
    }
}

void TMainWindowFrm::zbudujOkno() {
    // 1. The header picture with the title and the two labels.
    auto* naglowek = new QFrame(this);
    naglowek->setObjectName(QStringLiteral("naglowek"));
    naglowek->setFixedHeight(44);
    naglowek->setStyleSheet(QStringLiteral(
        "QFrame#naglowek { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1c4a72, "
        "stop:0.6 #2a6aa3, stop:1 #3a86c8); }"
        "QLabel { color: white; background: transparent; }"));
    tytul_ = etykieta(QStringLiteral("Tavik ") + WersjaTekst(), naglowek);
    tytul_->setObjectName(QStringLiteral("tytul"));
    QFont duza(QStringLiteral("Tahoma"));
    duza.setPixelSize(15);
    duza.setBold(true);
    tytul_->setFont(duza);
    // Names from the databases: cut with "…" rather than widen the window.
    konfiguracja_ = new TEtykietaSkracana(naglowek);
    konfiguracja_->setObjectName(QStringLiteral("konfiguracja"));
    konfiguracja_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    uzytkownik_ = new TEtykietaSkracana(naglowek);
    uzytkownik_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    uzytkownik_->setObjectName(QStringLiteral("uzytkownik"));
    auto* ukladNaglowka = new QHBoxLayout(naglowek);
    ukladNaglowka->setContentsMargins(12, 2, 12, 2);
    ukladNaglowka->addWidget(tytul_);
    ukladNaglowka->addSpacing(24);
    auto* prawe = new QVBoxLayout;
    prawe->setSpacing(0);
    prawe->addWidget(konfiguracja_);
    prawe->addWidget(uzytkownik_);
    ukladNaglowka->addLayout(prawe, 1);

    // 2. "Parametry".
    auto* parametry = new QGroupBox(QStringLiteral("Parametry"), this);
    rok_ = new QComboBox(parametry);
    rok_->setMinimumWidth(80);
    miesiac_ = new QComboBox(parametry);
    miesiac_->setMinimumWidth(120);
    miesiac_->addItems(NazwyMiesiecy);
    auto* wstecz = new QToolButton(parametry);
    wstecz->setDefaultAction(Akcja(QString::fromLatin1(acnmiesiacwstecz)));
    wstecz->setArrowType(Qt::LeftArrow);
    wstecz->setToolTip(QStringLiteral("Poprzedni miesiąc"));
    auto* naprzod = new QToolButton(parametry);
    naprzod->setDefaultAction(Akcja(QString::fromLatin1(acnMiesiacprzod)));
    naprzod->setArrowType(Qt::RightArrow);
    naprzod->setToolTip(QStringLiteral("Następny miesiąc"));
    przyciskListy_ = przyciskAkcji(Akcja(QString::fromLatin1(AcnListaZadan)),
                                   QStringLiteral("[F10] Lista zadań"), parametry);
    bezStatystyk_ = new QCheckBox(QStringLiteral("Nie zliczaj statystyk dokumentów"), parametry);
    // Goes onto two lines in a window too narrow for one, rather than cut its captions.
    auto* ukladParametrow = new TUkladRzedu(parametry);
    ukladParametrow->DodajLewy(etykieta(QStringLiteral("Rok:"), parametry));
    ukladParametrow->DodajLewy(rok_);
    ukladParametrow->DodajOdstep(12);
    ukladParametrow->DodajLewy(etykieta(QStringLiteral("Miesiąc:"), parametry));
    ukladParametrow->DodajLewy(miesiac_);
    ukladParametrow->DodajLewy(wstecz);
    ukladParametrow->DodajLewy(naprzod);
    ukladParametrow->DodajOdstep(12);
    ukladParametrow->DodajLewy(przyciskListy_);
    ukladParametrow->DodajPrawy(bezStatystyk_);
    ukladParametrow->DodajPrawy(przyciskAkcji(Akcja(QString::fromLatin1(AcnAktualizujWybrane)),
                                              QStringLiteral("[F3] Aktualizuj zaznaczone"), parametry));
    ukladParametrow->DodajPrawy(przyciskAkcji(Akcja(QString::fromLatin1(acnAktualizuj)),
                                              QStringLiteral("[F5] Aktualizuj wszystkie"), parametry));
    connect(rok_, &QComboBox::currentIndexChanged, this, [this] { wykonaj([this] { okresZmieniony(); }); });
    connect(miesiac_, &QComboBox::currentIndexChanged, this, [this] { wykonaj([this] { okresZmieniony(); }); });
    connect(bezStatystyk_, &QCheckBox::toggled, this, [this](bool zaznaczone) {
        if (InfoFirmy()) InfoFirmy()->PomijajStatystyki = zaznaczone;
    });

    // 3. "Informacje o firmach" with the board.
    auto* informacje = new QGroupBox(QStringLiteral("Informacje o firmach"), this);
    siatka_ = new TSiatka(informacje);
    siatka_->UstawDefinicje(DefinicjaTablicy());
    siatka_->UstawPoleKlucza(PoleKluczaTablicy);
    siatka_->UstawWysokoscNaglowka(60);
    siatka_->UstawKolorZaznaczenia(QColor(192, 220, 192), Qt::black);
    siatka_->UstawFormaty(FormatyTablicy());
    kolory_ = std::make_unique<TKoloryTablicy>();
    // The status colouring, and over it the fading mark of rows other users have just changed.
    siatka_->UstawStyl([this, kolory = kolory_->FunkcjaStylu()](const TPolaWiersza& w, const TKolumnaSiatki& k,
                                                                 bool biezacy) {
        TStylKomorki styl = kolory(w, k, biezacy);
        // The reminders: a reminded month shows its document status in bold italics, an excluded
        // company its name in italics (the row's tooltip says which).
        if (!przypomnienia_.Wylaczone.isEmpty() || !przypomnienia_.Wyslane.isEmpty()) {
            const TKluczFirmy kf{w.Pole(QStringLiteral("IDFIRMY")).toInt(), w.Pole(QStringLiteral("IDUDZIALOWCA")).toInt()};
            if (k.Pole.compare(QLatin1String("DOK_DOSTARCZONE"), Qt::CaseInsensitive) == 0 &&
                przypomnienia_.Wyslane.contains(kf)) {
                styl.Pogrubiona = true;
                styl.Kursywa = true;
            } else if (k.Pole.compare(QLatin1String("NazwaSkrocona"), Qt::CaseInsensitive) == 0 &&
                       przypomnienia_.Wylaczone.contains(kf)) {
                styl.Kursywa = true;
            }
        }
        if (!styl.Wypelnienie && !znaczniki_.isEmpty()) {
            const double z = Znacznik(w.Pole(PoleKluczaTablicy).toInt());
            if (z > 0) {
                QColor c = KolorZnacznika;
                c.setAlphaF(0.5 * z);
                styl.Nakladka = c;
            }
        }
        return styl;
    });
    siatka_->UstawPodpowiedzWiersza([this](const TPolaWiersza& w) { return podpowiedzWiersza(w); });
    zegar_.start();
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
    tylkoMoje_ = new QCheckBox(QStringLiteral("Tylko moje"), informacje);
    tylkoMoje_->setToolTip(QStringLiteral("Tylko firmy, których jesteś opiekunem"));
    tylkoOtwarte_ = new QCheckBox(QStringLiteral("Tylko otwarte"), informacje);
    tylkoOtwarte_->setToolTip(QStringLiteral("Tylko firmy z niezapłaconym ZUS, podatkiem lub VAT za ten miesiąc"));
    tylkoPoTerminie_ = new QCheckBox(QStringLiteral("Tylko po terminie"), informacje);
    tylkoPoTerminie_->setToolTip(QStringLiteral("Tylko firmy z płatnością, której termin już minął"));
    szukaj_ = new QLineEdit(informacje);
    szukaj_->setObjectName(QStringLiteral("szukaj"));
    szukaj_->setPlaceholderText(QStringLiteral("nazwa, udziałowiec lub NIP"));
    szukaj_->setClearButtonEnabled(true);
    szukaj_->setMinimumWidth(220);
    auto* ukladFiltrow = new QHBoxLayout;
    ukladFiltrow->setContentsMargins(0, 0, 0, 0);
    ukladFiltrow->addWidget(tylkoMoje_);
    ukladFiltrow->addWidget(tylkoOtwarte_);
    ukladFiltrow->addWidget(tylkoPoTerminie_);
    ukladFiltrow->addSpacing(12);
    ukladFiltrow->addWidget(etykieta(QStringLiteral("Szukaj:"), informacje));
    ukladFiltrow->addWidget(szukaj_);
    // An administrator's fifth filter: one caretaker's rows.
    opiekun_ = new QComboBox(informacje);
    opiekun_->setObjectName(QStringLiteral("opiekun"));
    opiekun_->setToolTip(QStringLiteral("Tylko firmy wybranego opiekuna"));
    opiekun_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    opiekun_->addItem(QStringLiteral("(wszyscy)"), 0);
    etykietaOpiekuna_ = etykieta(QStringLiteral("Opiekun:"), informacje);
    ukladFiltrow->addSpacing(12);
    ukladFiltrow->addWidget(etykietaOpiekuna_);
    ukladFiltrow->addWidget(opiekun_);
    etykietaOpiekuna_->hide();
    opiekun_->hide();
    connect(opiekun_, &QComboBox::currentIndexChanged, this, [this] { wykonaj([this] { filtrZmieniony(); }); });
    ukladFiltrow->addStretch(1);
    for (QCheckBox* c : {tylkoMoje_, tylkoOtwarte_, tylkoPoTerminie_})
        connect(c, &QCheckBox::toggled, this, [this] { wykonaj([this] { filtrZmieniony(); }); });
    connect(szukaj_, &QLineEdit::textChanged, this, [this] { wykonaj([this] { filtrZmieniony(); }); });
    podsumowanie_ = new QLabel(informacje);
    podsumowanie_->setObjectName(QStringLiteral("podsumowanie"));
    podsumowanie_->setTextFormat(Qt::RichText);
    // Over the middle of an empty board: why it is empty and what fills it.
    pustaTablica_ = new QLabel(informacje);
    pustaTablica_->setObjectName(QStringLiteral("pustaTablica"));
    pustaTablica_->setTextFormat(Qt::PlainText);
    pustaTablica_->setAlignment(Qt::AlignCenter);
    pustaTablica_->setMargin(16);
    pustaTablica_->setFrameShape(QFrame::StyledPanel);
    pustaTablica_->setAutoFillBackground(true);
    pustaTablica_->setBackgroundRole(QPalette::Base);
    pustaTablica_->hide();
    auto* obszarTablicy = new QGridLayout;
    obszarTablicy->setContentsMargins(0, 0, 0, 0);
    obszarTablicy->addWidget(siatka_, 0, 0);
    obszarTablicy->addWidget(pustaTablica_, 0, 0, Qt::AlignCenter);
    auto* ukladInformacji = new QVBoxLayout(informacje);
    ukladInformacji->setContentsMargins(4, 4, 4, 4);
    ukladInformacji->addLayout(ukladFiltrow);
    ukladInformacji->addLayout(obszarTablicy, 1);
    ukladInformacji->addWidget(podsumowanie_);
    connect(siatka_, &TSiatka::wierszAktywowany, this, [this] {
        if (!zajety_) Akcja(QString::fromLatin1(acnEdycja))->trigger();
    });
    connect(siatka_, &TSiatka::biezacyWierszZmieniony, this, [this] {
        if (sledzWiersz_) ustawOpisListyZadan();
    });

    // The grid's context menu.
    menuKontekstowe_ = new QMenu(this);
    menuKontekstowe_->addAction(Akcja(QString::fromLatin1(acnAktualizuj)));
    menuKontekstowe_->addAction(Akcja(QString::fromLatin1(AcnAktualizujWybrane)));
    menuKontekstowe_->addSeparator();
    QAction* edycja = menuKontekstowe_->addAction(QStringLiteral("[F4] Edycja bieżącego miesiąca"));
    connect(edycja, &QAction::triggered, Akcja(QString::fromLatin1(acnEdycja)), &QAction::trigger);
    connect(Akcja(QString::fromLatin1(acnEdycja)), &QAction::changed, edycja,
            [this, edycja] { edycja->setEnabled(Akcja(QString::fromLatin1(acnEdycja))->isEnabled()); });
    QAction* ustawienia = menuKontekstowe_->addAction(QStringLiteral("[F2] Ustawienia i parametry domyślne"));
    connect(ustawienia, &QAction::triggered, Akcja(QString::fromLatin1(acnustawienia)), &QAction::trigger);
    connect(Akcja(QString::fromLatin1(acnustawienia)), &QAction::changed, ustawienia,
            [this, ustawienia] { ustawienia->setEnabled(Akcja(QString::fromLatin1(acnustawienia))->isEnabled()); });
    menuKontekstowe_->addSeparator();
    menuKontekstowe_->addAction(Akcja(QString::fromLatin1(AcnListaZadan)));
    menuKontekstowe_->addSeparator();
    menuKontekstowe_->addAction(Akcja(QString::fromLatin1(AcnRaportRoczny)));
    menuKontekstowe_->addAction(Akcja(QString::fromLatin1(acnaEksportxlsx)));
    menuKontekstowe_->addSeparator();
    niePrzypominaj_ = menuKontekstowe_->addAction(QStringLiteral("Nie przypominaj tej firmie"));
    niePrzypominaj_->setObjectName(QStringLiteral("acnNiePrzypominaj"));
    niePrzypominaj_->setCheckable(true);
    connect(niePrzypominaj_, &QAction::triggered, this, [this] { PrzelaczPrzypomnienia(); });
    // The tick shows the current row's state when the menu opens.
    connect(menuKontekstowe_, &QMenu::aboutToShow, this, [this] {
        const int w = siatka_->BiezacyWiersz();
        niePrzypominaj_->setEnabled(w >= 0 && !zajety_);
        niePrzypominaj_->setChecked(
            w >= 0 && przypomnienia_.Wylaczone.contains({siatka_->Wartosc(w, QStringLiteral("IDFIRMY")).toInt(),
                                                          siatka_->Wartosc(w, QStringLiteral("IDUDZIALOWCA")).toInt()}));
    });
    connect(siatka_, &TSiatka::menuKontekstowe, this, [this](const QPoint& p) { menuKontekstowe_->popup(p); });
    // Its captions name their keys ("[F5] ..."): the key is not repeated beside them. The keys
    // of the window's commands work while it is open, also for the entries that only stand
    // for a command under a longer caption (F4, F2).
    for (QAction* a : menuKontekstowe_->actions())
        if (a->text().startsWith(QLatin1Char('['))) a->setShortcutVisibleInContextMenu(false);
    menuKontekstowe_->installEventFilter(this);

    // 4. The progress bar.
    postep_ = new QProgressBar(this);
    postep_->setTextVisible(true);
    postep_->setAlignment(Qt::AlignCenter);
    postep_->setMaximum(1);
    postep_->setValue(0);
    postep_->setFormat(QString());
    pasek_ = std::make_unique<TPasekPostepu>(postep_);
    // Beside it, only while the live board is stopped by a database error.
    uwagaPodgladu_ = etykieta(QStringLiteral("Odświeżanie tablicy wstrzymane (błąd bazy danych)"), this);
    uwagaPodgladu_->setObjectName(QStringLiteral("uwagaPodgladu"));
    uwagaPodgladu_->setStyleSheet(QStringLiteral("QLabel { color: rgb(160, 0, 0); }"));
    uwagaPodgladu_->setVisible(false);

    // 5. The buttons: two lines in a window too narrow for one.
    auto* przyciski = new TUkladRzedu;
    przyciski->DodajLewy(przyciskAkcji(Akcja(QString::fromLatin1(AcnOprogramie)), QStringLiteral("O programie"), this));
    przyciskPomoc_ = przyciskAkcji(Akcja(QString::fromLatin1(acnPomoc)), QStringLiteral("Pomoc"), this);
    przyciskPomoc_->setVisible(false);
    przyciski->DodajLewy(przyciskPomoc_);
    przyciski->DodajLewy(przyciskAkcji(Akcja(QString::fromLatin1(acnustawienia)),
                                       QStringLiteral("[F2] Ustawienia i parametry domyślne"), this));
    przyciskOperacje_ = new TPrzycisk(QStringLiteral("Operacje"), this);
    menuOperacje_ = new QMenu(this);
    menuOperacje_->addAction(Akcja(QString::fromLatin1(AcnRaportRoczny)));
    menuOperacje_->addAction(Akcja(QString::fromLatin1(acnWykres)));
    menuOperacje_->addSeparator();
    menuOperacje_->addAction(Akcja(QString::fromLatin1(acnaEksportxlsx)));
    menuOperacje_->addSeparator();
    menuOperacje_->addAction(Akcja(QString::fromLatin1(acnWyslaneMaile)));
    menuOperacje_->addAction(Akcja(QString::fromLatin1(acnPrzypomnienia)));
    menuOperacje_->addSeparator();
    menuOperacje_->addAction(Akcja(QString::fromLatin1(acnKalendarz)));
    menuOperacje_->addAction(Akcja(QString::fromLatin1(acnObciazenie)));
    // The menu opens above its button.
    connect(przyciskOperacje_, &QPushButton::clicked, this, [this] {
        const QSize rozmiar = menuOperacje_->sizeHint();
        menuOperacje_->popup(przyciskOperacje_->mapToGlobal(QPoint(0, -rozmiar.height())));
    });
    przyciski->DodajLewy(przyciskOperacje_);
    przyciski->DodajPrawy(przyciskAkcji(Akcja(QString::fromLatin1(acnEmailWiadomosc)), QStringLiteral("[F6] Wyślij wiadomość"), this));
    przyciski->DodajPrawy(przyciskAkcji(Akcja(QString::fromLatin1(acnEmailZUS)), QStringLiteral("[F7] Wyślij info o ZUS"), this));
    przyciski->DodajPrawy(przyciskAkcji(Akcja(QString::fromLatin1(acnEmailPit)), QStringLiteral("[F8] Wyślij info o PIT/CIT"), this));
    przyciski->DodajPrawy(przyciskAkcji(Akcja(QString::fromLatin1(acnEmailVAT)), QStringLiteral("[F9] Wyślij info o VAT"), this));
    przyciski->DodajPrawy(przyciskAkcji(Akcja(QString::fromLatin1(acnEdycja)), QStringLiteral("[F4] Edycja bieżącego miesiąca"), this));
    przyciski->DodajPrawy(przyciskAkcji(Akcja(QString::fromLatin1(acnZamknij)), QStringLiteral("Zamknij"), this));

    auto* srodek = new QVBoxLayout;
    srodek->setContentsMargins(6, 4, 6, 6);
    srodek->addWidget(parametry);
    srodek->addWidget(informacje, 1);
    auto* stan = new QHBoxLayout;
    stan->addWidget(postep_, 1);
    stan->addWidget(uwagaPodgladu_);
    srodek->addLayout(stan);
    srodek->addLayout(przyciski);

    auto* glowny = new QVBoxLayout(this);
    glowny->setContentsMargins(0, 0, 0, 0);
    glowny->setSpacing(0);
    glowny->addWidget(naglowek);
    glowny->addLayout(srodek, 1);

    aktualizujDostepnosc();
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
    if (obiekt == menuKontekstowe_ && e->type() == QEvent::KeyPress) {
        const QKeySequence klawisz(static_cast<QKeyEvent*>(e)->keyCombination());
        for (QAction* a : actions()) {
            if (a->shortcut().isEmpty() || a->shortcut() != klawisz) continue;
            menuKontekstowe_->close();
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
    raport_ = std::make_unique<TRaport>(pasek_.get(), &ZglaszanieOkien());
    start_ = std::make_unique<TStartModulu>(polaczenie_, *raport_);
    TKrokiStartu kroki;
    kroki.PoBazieGlownej = [this] {
        lata_ = std::make_unique<TDbutils>(polaczenie_, start_->Parametry());
        pomoc_ = std::make_unique<TPomoc>(polaczenie_.SciezkaModulu, this);
        przyciskPomoc_->setVisible(pomoc_->Istnieje());
        konfiguracja_->setText(polaczenie_.Baza.NazwaKonfiguracji);
        uzytkownik_->setText(polaczenie_.NazwaUzytkownika);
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
    InfoFirmy()->PomijajStatystyki = bezStatystyk_->isChecked();
    // The companies' calendars are read on a thread of their own once the board is shown; the
    // pick-up runs here, on this thread.
    kalendarze_ = std::make_unique<TWczytywanieKalendarzy>(polaczenie_.Baza.Uzytkownik, polaczenie_.Baza.Haslo, [this] {
        QMetaObject::invokeMethod(this, [this] { kalendarzeGotowe(); }, Qt::QueuedConnection);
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
        const QSignalBlocker b(rok_);
        rok_->clear();
        for (const QString& rok : lata_->ListaLat(dzis).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            rok_->addItem(rok);
    }
    // The month before today's.
    const QDate poprzedni = dzis.addMonths(-1);
    ustawOkres(poprzedni.year(), poprzedni.month());
}

int TMainWindowFrm::Rok() const { return rok_->currentText().toInt(); }
int TMainWindowFrm::Miesiac() const { return miesiac_->currentIndex() + 1; }

void TMainWindowFrm::UstawOkres(int rok, int miesiac) {
    wykonaj([this, rok, miesiac] { ustawOkres(rok, miesiac); });
}

// Both boxes are set first and the board is reopened once: a year crossed by an arrow would
// otherwise reopen it for a month nobody asked for.
void TMainWindowFrm::ustawOkres(int rok, int miesiac) {
    // The refresh in progress writes into the period it was started for.
    if (zajety_) return;
    const int przedRok = rok_->currentIndex(), przedMiesiac = miesiac_->currentIndex();
    {
        const QSignalBlocker b1(rok_), b2(miesiac_);
        int indeks = rok_->findText(QString::number(rok));
        if (indeks < 0) {
            // A year outside the host's calendar years still has to be selectable.
            rok_->addItem(QString::number(rok));
            indeks = rok_->count() - 1;
        }
        rok_->setCurrentIndex(indeks);
        miesiac_->setCurrentIndex(qBound(1, miesiac, 12) - 1);
    }
    if (rok_->currentIndex() != przedRok || miesiac_->currentIndex() != przedMiesiac) okresZmieniony();
}

void TMainWindowFrm::okresZmieniony() {
    // Changes made while the window is being built do nothing; nor does anything change the
    // period under a running refresh.
    if (!InfoFirmy() || zajety_) return;
    otworzTablice();
}

void TMainWindowFrm::przesunOkres(int oIleMiesiecy) {
    if (!InfoFirmy() || zajety_) return;
    const QDate nowy = QDate(Rok(), Miesiac(), 1).addMonths(oIleMiesiecy);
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
    TInfoFirmy* info = InfoFirmy();
    if (!info) return;
    sledzWiersz_ = false;
    try {
        info->Rok = Rok();
        info->Miesiac = Miesiac();
        kolory_->UstawOkres(Rok(), Miesiac());
        info->ObserwujZmiany = okresPodgladu_ > 0;
        info->OtworzTablice();
        // A board read anew: what others changed before is simply in it.
        znaczniki_.clear();
        zmienionePrzezInnych_.clear();
        wczytajPrzypomnienia();
        // The roster's days of payment: one query; the calendars kept from the last reading show
        // the dates at once, the companies' own come later (zlecKalendarze) and correct them.
        terminy_.WczytajRoster(polaczenie_.BazaGlowna, Rok());
        terminy_.WczytajZachowaneKalendarze(polaczenie_.BazaGlowna, Rok());
        if (polaczenie_.CzyAdmin) {
            opiekunowie_.Wczytaj(polaczenie_.BazaGlowna, Rok());
            wypelnijOpiekunow();
        }
        przeliczTerminy();
        pokazWiersze();
        zlecKalendarze();
    } catch (...) {
        sledzWiersz_ = true;
        ustawOpisListyZadan();
        aktualizujDostepnosc();
        throw;
    }
    sledzWiersz_ = true;
    ustawOpisListyZadan();
    aktualizujDostepnosc();
}

bool TMainWindowFrm::maWiersze() const { return siatka_->IleWierszy() > 0; }

void TMainWindowFrm::ustawOpisListyZadan() {
    TInfoFirmy* info = InfoFirmy();
    if (!info) return;
    const int id = siatka_->WartoscKlucza().toInt();
    QString opis;
    // Runs on every change of the focused row: a counter that cannot be read is left out
    // rather than shown as an error at each row.
    try {
        opis = info->OpisZadan(id);
    } catch (const std::exception& e) {
        qCWarning(lcUi).noquote() << "licznik listy zadań nieczytelny:" << e.what();
    } catch (...) {
    }
    przyciskListy_->setText(QStringLiteral("[F10] Lista zadań") + opis);
}

void TMainWindowFrm::aktualizujDostepnosc() {
    const bool dane = maWiersze();
    for (QAction* a : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString n = a->objectName();
        if (n.isEmpty()) continue;
        bool wlaczona = true;
        if (n == QLatin1String(acnEmailWiadomosc) || n == QLatin1String(acnEmailZUS) ||
            n == QLatin1String(acnEmailPit) || n == QLatin1String(acnEmailVAT))
            wlaczona = dane && !zajety_;
        else if (n == QLatin1String(acnAktualizuj) || n == QLatin1String(AcnAktualizujWybrane) ||
                 n == QLatin1String(acnustawienia))
            wlaczona = !zajety_ && polaczono_;
        else if (n == QLatin1String(acnEdycja) || n == QLatin1String(acnaEksportxlsx) ||
                 n == QLatin1String(AcnRaportRoczny))
            wlaczona = dane && !zajety_;
        else if (n == QLatin1String(acnPrzypomnienia) || n == QLatin1String(acnKalendarz))
            wlaczona = dane && !zajety_;
        else if (n == QLatin1String(acnObciazenie)) {
            wlaczona = dane && !zajety_;
            a->setVisible(polaczenie_.CzyAdmin);
        }
        else if (n == QLatin1String(acnWykres) || n == QLatin1String(acnWyslaneMaile))
            wlaczona = !zajety_ && polaczono_;
        else if (n == QLatin1String(AcnListaZadan))
            wlaczona = dane;
        else if (n == QLatin1String(acnmiesiacwstecz) || n == QLatin1String(acnMiesiacprzod))
            // A period change under a refresh would send the rest of its rows into the other month.
            wlaczona = !zajety_ && polaczono_;
        a->setEnabled(wlaczona);
    }
    rok_->setEnabled(!zajety_);
    miesiac_->setEnabled(!zajety_);
    bezStatystyk_->setEnabled(!zajety_);
    przyciskOperacje_->setEnabled(!zajety_);
    // Known once the user is: an administrator's filter.
    etykietaOpiekuna_->setVisible(polaczenie_.CzyAdmin);
    opiekun_->setVisible(polaczenie_.CzyAdmin);
    // The rows of a refresh are shown when it ends.
    for (QWidget* w : std::initializer_list<QWidget*>{tylkoMoje_, tylkoOtwarte_, tylkoPoTerminie_, szukaj_, opiekun_})
        w->setEnabled(!zajety_);
}

void TMainWindowFrm::ustawZajety(bool zajety) {
    zajety_ = zajety;
    siatka_->setUpdatesEnabled(!zajety);
    aktualizujDostepnosc();
}

void TMainWindowFrm::AktualizujWszystkie() {
    wykonaj([this] { odswiez(true); });
}

void TMainWindowFrm::AktualizujZaznaczone() {
    wykonaj([this] { odswiez(false); });
}

void TMainWindowFrm::odswiez(bool wszystkie) {
    TInfoFirmy* info = InfoFirmy();
    if (!info || zajety_) return;
    ustawZajety(true);
    raport_->Wznow();
    const QVariant klucz = siatka_->WartoscKlucza();
    sledzWiersz_ = false;
    try {
        info->Rok = Rok();
        info->Miesiac = Miesiac();
        info->PomijajStatystyki = bezStatystyk_->isChecked();
        if (wszystkie) {
            info->AktualizujWszystkie();
        } else {
            QList<TKluczWiersza> zaznaczone;
            for (int w : siatka_->ZaznaczoneWiersze())
                zaznaczone.append({siatka_->Wartosc(w, QStringLiteral("IDFIRMY")).toInt(),
                                   siatka_->Wartosc(w, QStringLiteral("IDUDZIALOWCA")).toInt()});
            info->AktualizujZaznaczone(zaznaczone);
        }
        // Read again after a refresh; the dates shown meanwhile keep the calendars read before.
        if (kalendarze_) kalendarze_->Zapomnij();
        kalendarzeOdNowa_ = true;
        otworzTablice();
        // Rows whose write failed were rolled back (each is in the log with the server's text).
        if (const int nieudane = info->Podsumowanie().NieudaneZapisy; nieudane > 0)
            Pytania().Komunikat(QStringLiteral("Nie udało się zapisać wierszy: %1 (zapisy wycofane, pozostałe "
                                               "wiersze zapisano).").arg(nieudane),
                                TPytania::Ikona::Ostrzezenie);
    } catch (...) {
        // Also a refresh stopped by a close (quietly): the rows written so far stay, each whole.
        ZglosBlad(&polaczenie_, std::current_exception());
    }
    raport_->Wznow();
    // Always: back to the remembered row (or the first), not busy any more.
    if (maWiersze()) {
        siatka_->PrzejdzDoWiersza(0);
        if (!klucz.isNull()) siatka_->PrzejdzDoKlucza(klucz);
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
        EksportujSiatke(*siatka_, plik);
    });
}

TWierszPolecenia TMainWindowFrm::biezacyWiersz() const {
    const int w = siatka_->BiezacyWiersz();
    return TWierszPolecenia::ZPol(
        [this, w](const QString& pole) { return wartoscBazy(siatka_->Wartosc(w, pole)); }, Rok(),
        Miesiac());
}

void TMainWindowFrm::Edycja() {
    wykonaj([this] {
        if (!maWiersze() || zajety_ || siatka_->BiezacyWiersz() < 0) return;
        const TWierszPolecenia wiersz = biezacyWiersz();
        // What the editor shows follows what the board shows.
        const TWidocznoscTablicy widocznosc =
            TWidocznoscTablicy::Zbuduj(siatka_->PolaWidocznychKolumn(), siatka_->WidocznePasma());
        if (UruchomEdycjeMiesiaca(polaczenie_, *Parametry(), wiersz, widocznosc, this)) {
            // Back to the row also when the board cannot be read again (the error is shown).
            Wykonaj(&polaczenie_, [this] { otworzTablice(); });
            if (maWiersze()) {
                siatka_->PrzejdzDoWiersza(0);
                siatka_->PrzejdzDoKlucza(wiersz.Id);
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
        InfoFirmy()->PomijajStatystyki = bezStatystyk_->isChecked();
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
        if (!maWiersze() || zajety_ || siatka_->BiezacyWiersz() < 0) return;
        const int w = siatka_->BiezacyWiersz();
        TFrmRaportRoczny okno(polaczenie_, *Parametry(), *InfoFirmy(), Rok(),
                              siatka_->Wartosc(w, QStringLiteral("IDFIRMY")).toInt(),
                              siatka_->Wartosc(w, QStringLiteral("IDUDZIALOWCA")).toInt(),
                              siatka_->Wartosc(w, QStringLiteral("NazwaSkrocona")).toString() + QLatin1Char(' ') +
                                  siatka_->Wartosc(w, QStringLiteral("Udzialowiec")).toString(),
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
            TWysylka wysylka(polaczenie_, *Parametry(), typMaila);
            wysylka.Postep = raport_.get();
            // The rows as the board's query returned them, by their ID.
            const TZbiorWierszy& tablica = InfoFirmy()->Tablica();
            const int kolumnaId = tablica.Kolumny.indexOf(QStringLiteral("ID"));
            QHash<int, int> wierszeId;
            for (int i = 0; kolumnaId >= 0 && i < tablica.Wiersze.size(); ++i)
                wierszeId.insert(int(tablica.Wiersze[i].value(kolumnaId).toInt()), i);
            const auto wiersz = [&](int w) -> std::optional<TWierszTablicy> {
                const auto it = wierszeId.constFind(siatka_->Wartosc(w, QStringLiteral("ID")).toInt());
                if (it == wierszeId.constEnd()) return std::nullopt;
                return TWierszTablicy::ZeZbioru(tablica, *it);
            };
            for (int w : siatka_->ZaznaczoneWiersze())
                if (auto r = wiersz(w)) wysylka.Zaznaczone.append(*r);
            if (siatka_->BiezacyWiersz() >= 0) wysylka.Biezacy = wiersz(siatka_->BiezacyWiersz());
            wysylka.Podglad = podgladWysylki();
            wysylka.DialogNL = dialogWysylki_ ? dialogWysylki_ : TPokazDialogNL([this](const QString& temat, const QString& uwaga) {
                return TParametryNL::Pokaz(temat, uwaga, this);
            });
            const QString braki = wysylka.SprawdzParametry();
            if (!braki.isEmpty())
                Pytania().Komunikat(braki, TPytania::Ikona::Ostrzezenie);
            else
                wysylka.WyslijMaile();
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
    const QVariant klucz = siatka_->WartoscKlucza();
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
        if (maWiersze() && !klucz.isNull()) siatka_->PrzejdzDoKlucza(klucz);
    }
}

void TMainWindowFrm::wczytajPrzypomnienia() {
    // The marks are a help, not the board: a store that cannot be read leaves them out.
    try {
        przypomnienia_ = TPrzypomnienia(polaczenie_, *Parametry()).Stan(Rok(), Miesiac());
    } catch (const std::exception& e) {
        przypomnienia_ = {};
        qCWarning(lcUi).noquote() << "stan przypomnień nieczytelny:" << e.what();
    }
}

void TMainWindowFrm::PrzelaczPrzypomnienia() {
    wykonaj([this] {
        const int w = siatka_->BiezacyWiersz();
        if (w < 0 || zajety_ || !Parametry()) return;
        const TKluczFirmy kf{siatka_->Wartosc(w, QStringLiteral("IDFIRMY")).toInt(),
                             siatka_->Wartosc(w, QStringLiteral("IDUDZIALOWCA")).toInt()};
        const bool wylacz = !przypomnienia_.Wylaczone.contains(kf);
        if (!TPrzypomnienia(polaczenie_, *Parametry()).UstawWylaczenie(kf.first, kf.second, Rok(), wylacz)) {
            Pytania().Komunikat(QStringLiteral("Nie udało się zapisać ustawienia przypomnień dla tej firmy. Sprawdź "
                                               "połączenie z bazą danych i spróbuj ponownie."),
                                TPytania::Ikona::Blad);
            return;
        }
        wczytajPrzypomnienia();
        for (int i = 0; i < siatka_->IleWierszy(); ++i)
            if (siatka_->Wartosc(i, QStringLiteral("IDFIRMY")).toInt() == kf.first &&
                siatka_->Wartosc(i, QStringLiteral("IDUDZIALOWCA")).toInt() == kf.second)
                siatka_->OdswiezWiersz(i);
    });
}

void TMainWindowFrm::WyslijPrzypomnienia() {
    wykonaj([this] {
        if (!maWiersze() || zajety_ || !InfoFirmy()) return;
        TWysylka wysylka(polaczenie_, *Parametry(), typmaila::Wiadomosc);
        wysylka.Przypomnienie = true;
        QString braki = wysylka.SprawdzParametry();
        if (braki.isEmpty()) braki = BrakiWzoruPrzypomnienia(*Parametry(), polaczenie_.IdUzytkownika);
        if (!braki.isEmpty()) {
            Pytania().Komunikat(braki, TPytania::Ikona::Ostrzezenie);
            return;
        }
        // Like every other command: the rows the board shows.
        QSet<int> pokazane;
        for (int i = 0; i < siatka_->IleWierszy(); ++i) pokazane.insert(siatka_->Wartosc(i, QStringLiteral("ID")).toInt());
        TWyborPrzypomnien wybor =
            WybierzDoPrzypomnien(polaczenie_, *Parametry(), InfoFirmy()->Tablica(), Rok(), Miesiac(), pokazane);
        if (!wybor.JuzPrzypomniane.isEmpty() &&
            Pytania().TakNie(
                QStringLiteral("Potwierdzenie"),
                QStringLiteral("Przypomnienie za ten miesiąc wysłano już do firm (%1): %2. Czy wysłać je tym firmom "
                               "ponownie?")
                    .arg(OdbiorcyListow(wysylka, wybor.JuzPrzypomniane).size())
                    .arg(ListaNazw(OdbiorcyListow(wysylka, wybor.JuzPrzypomniane))))) {
            wybor.Wiersze += wybor.JuzPrzypomniane;
            wysylka.Ponownie = true;
        }
        if (wybor.Wiersze.isEmpty()) {
            Pytania().Komunikat(pokazane.size() == InfoFirmy()->Tablica().Wiersze.size()
                                    ? QStringLiteral("Żadna firma nie czeka na przypomnienie o dokumentach za ten miesiąc.")
                                    : QStringLiteral("Żadna z firm pokazanych na tablicy nie czeka na przypomnienie o "
                                                     "dokumentach za ten miesiąc."));
            return;
        }
        const QStringList odbiorcy = OdbiorcyListow(wysylka, wybor.Wiersze);
        if (!Pytania().TakNie(QStringLiteral("Potwierdzenie"),
                              QStringLiteral("Czy na pewno chcesz wysłać przypomnienia o brakujących dokumentach do "
                                             "firm (%1): %2?")
                                  .arg(odbiorcy.size())
                                  .arg(ListaNazw(odbiorcy))))
            return;
        wysylkaWsadowa([&] {
            wysylka.Postep = raport_.get();
            wysylka.Zaznaczone = wybor.Wiersze;
            wysylka.Podglad = podgladWysylki();
            wysylka.WyslijPrzypomnienia();
        });
    });
}

void TMainWindowFrm::ListaZadan() {
    wykonaj([this] {
        if (!maWiersze() || siatka_->BiezacyWiersz() < 0) return;
        Wykonaj(&polaczenie_, [this] { UruchomListeZadan(polaczenie_, biezacyWiersz(), this); });
        // In every case, also after an error.
        ustawOpisListyZadan();
    });
}

// --- the live board ------------------------------------------------------------------------

void TMainWindowFrm::wczytajOkresPodgladu() {
    std::optional<int> sekundy;
    // A setting that cannot be read or makes no sense is left out, with a trace.
    try {
        const QString uzytkownika = Parametry()->CzytajTekst(TParametry::FirmaModulu, klucz(klucze::ODSWIEZANIE_TABLICY), QString());
        if (!uzytkownika.trimmed().isEmpty()) {
            sekundy = sekundyPodgladu(uzytkownika);
            if (!sekundy) qCWarning(lcUi).noquote() << "ODSWIEZANIE_TABLICY pominięte:" << uzytkownika;
        }
    } catch (const std::exception& e) {
        qCWarning(lcUi).noquote() << "ODSWIEZANIE_TABLICY nieczytelne:" << e.what();
    }
    const QString wdrozenia = polaczenie_.Wdrozenie().OdswiezanieTablicy;
    if (!sekundy && !wdrozenia.isEmpty()) {
        sekundy = sekundyPodgladu(wdrozenia);
        if (!sekundy) qCWarning(lcUi).noquote() << "tablica/odswiezanie pominięte:" << wdrozenia;
    }
    okresPodgladu_ = sekundy.value_or(DomyslnyOkresPodgladu) * 1000;
    podglad_->stop();
    if (okresPodgladu_ > 0) {
        podglad_->setInterval(okresPodgladu_);
        podglad_->start();
    }
}

bool TMainWindowFrm::SprawdzZmiany() {
    if (!polaczono_ || zajety_ || wTrakcie_ > 0 || zamykanie_ || podgladWstrzymany_ || okresPodgladu_ <= 0) return false;
    // The rows of the last look are still being shown.
    if (!doPokazania_.Puste()) return false;
    // Not under a modal window either (the module's own, a message, a file dialog): what it
    // shows or is about to do may be about the rows as they are now.
    if (QWidget* modalne = QApplication::activeModalWidget(); modalne && modalne != this) return false;
    TInfoFirmy* info = InfoFirmy();
    if (!info) return false;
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
            struct Koniec {
                TMainWindowFrm* okno;
                ~Koniec() {
                    okno->podgladTrwa_ = false;
                    --okno->wTrakcie_;
                }
            } koniec{this};
            zmiany = info->SprawdzZmianyTablicy(std::chrono::seconds(polaczenie_.Wdrozenie().CzasPolaczenia), [this] {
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
        const QVariant biezacy = siatka_->WartoscKlucza();
        QList<int> zmienione;
        const int id = zmiany.Wiersze.Kolumna(PoleKluczaTablicy);
        for (const QList<fb::Value>& w : zmiany.Wiersze.Wiersze) zmienione.append(int(w[id].toInt()));
        // The board's rows and their due dates first, then the rows as the filter shows them:
        // a changed row that no longer passes it leaves the grid, a new one that passes comes in.
        // The states of the other rows are kept (by their key: rows taken off move the rest);
        // the changed ones are computed and shown a few at a time (pokazKrok), the rows taken
        // off leave the grid at once.
        // Rows replaced keep their places and new ones come at the end: only rows taken off move
        // the others.
        const bool naMiejscu = zmiany.Usuniete.isEmpty() && stany_.size() == size_t(info->Tablica().Wiersze.size());
        QHash<int, TStanTerminow> stare;
        if (!naMiejscu) {
            const TZbiorWierszy& przed = info->Tablica();
            const int k = przed.Kolumna(PoleKluczaTablicy);
            if (k >= 0 && stany_.size() == size_t(przed.Wiersze.size()))
                for (int w = 0; w < przed.Wiersze.size(); ++w)
                    stare.insert(int(przed.Wiersze[w][k].toInt()), std::move(stany_[size_t(w)]));
        }
        info->ZastosujZmianyTablicy(zmiany);
        const TZbiorWierszy& tablica = info->Tablica();
        if (naMiejscu) {
            stany_.resize(size_t(tablica.Wiersze.size()));
        } else if (stare.isEmpty()) {
            przeliczTerminy();
        } else {
            const int k = tablica.Kolumna(PoleKluczaTablicy);
            stany_.assign(size_t(tablica.Wiersze.size()), TStanTerminow());
            for (int w = 0; w < tablica.Wiersze.size() && k >= 0; ++w) {
                const auto it = stare.find(int(tablica.Wiersze[w][k].toInt()));
                if (it != stare.end()) stany_[size_t(w)] = std::move(*it);
            }
        }
        doPokazania_.Dodaj(zmienione);
        QVariantList usun;
        for (int u : zmiany.Usuniete) usun.append(u);
        if (!usun.isEmpty()) siatka_->ZastapWiersze({}, usun);
        pokazKrok();
        const qint64 teraz = zegar_.elapsed();
        for (int z : zmienione) {
            znaczniki_.insert(z, teraz);
            zmienionePrzezInnych_.insert(z);
        }
        for (int u : zmiany.Usuniete) {
            znaczniki_.remove(u);
            zmienionePrzezInnych_.remove(u);
        }
        if (!znaczniki_.isEmpty() && !zanikanie_->isActive()) zanikanie_->start();
        // The checklist caption follows its row: the current row changed, or another one is current.
        const QVariant biezacyPotem = siatka_->WartoscKlucza();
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
    uwagaPodgladu_->setText(brakOdpowiedzi ? QStringLiteral("Odświeżanie tablicy wstrzymane (serwer bazy danych nie odpowiada)")
                                           : QStringLiteral("Odświeżanie tablicy wstrzymane (błąd bazy danych)"));
    uwagaPodgladu_->setVisible(true);
}

void TMainWindowFrm::wznowPodglad() {
    podgladWstrzymany_ = false;
    uwagaPodgladu_->setVisible(false);
    // A look given up watches nothing more: the board is read anew, with its watch.
    if (okresPodgladu_ > 0 && InfoFirmy() && !InfoFirmy()->Obserwuje()) Wykonaj(&polaczenie_, [this] { otworzTablice(); });
    if (okresPodgladu_ > 0) podglad_->start(okresPodgladu_);
}

double TMainWindowFrm::Znacznik(int idWiersza) const {
    const auto it = znaczniki_.constFind(idWiersza);
    if (it == znaczniki_.cend()) return 0;
    const qint64 minelo = zegar_.elapsed() - it.value();
    return minelo >= CzasZnacznika ? 0 : 1.0 - double(minelo) / double(CzasZnacznika);
}

void TMainWindowFrm::zanikanieZnacznikow() {
    const qint64 teraz = zegar_.elapsed();
    for (auto it = znaczniki_.begin(); it != znaczniki_.end();) {
        const int w = siatka_->Model().ZnajdzWiersz(PoleKluczaTablicy, it.key());
        if (w >= 0) siatka_->OdswiezWiersz(w);
        if (teraz - it.value() >= CzasZnacznika) it = znaczniki_.erase(it);
        else ++it;
    }
    if (znaczniki_.isEmpty()) zanikanie_->stop();
}

QString TMainWindowFrm::podpowiedzWiersza(const TPolaWiersza& wiersz) const {
    QStringList linie;
    const TKluczFirmy kf{wiersz.Pole(QStringLiteral("IDFIRMY")).toInt(), wiersz.Pole(QStringLiteral("IDUDZIALOWCA")).toInt()};
    if (const auto it = przypomnienia_.Wyslane.constFind(kf); it != przypomnienia_.Wyslane.constEnd())
        linie << QStringLiteral("Przypomnienie o dokumentach wysłano: ") + *it;
    if (przypomnienia_.Wylaczone.contains(kf))
        linie << QStringLiteral("Bez przypomnień o dokumentach w roku ") + QString::number(Rok());
    const QString zmiana = podpowiedzZmiany(wiersz);
    if (!zmiana.isEmpty()) linie << zmiana;
    return linie.join(QLatin1Char('\n'));
}

QString TMainWindowFrm::podpowiedzZmiany(const TPolaWiersza& wiersz) const {
    if (zmienionePrzezInnych_.isEmpty() || !zmienionePrzezInnych_.contains(wiersz.Pole(PoleKluczaTablicy).toInt()))
        return QString();
    const QString kto = wiersz.Pole(QStringLiteral("ZMIENIL")).toString().trimmed();
    const QDateTime kiedy = wiersz.Pole(QStringLiteral("LOG_DATA_ZM")).toDateTime();
    QString tekst = QStringLiteral("Zmienił: ") + (kto.isEmpty() ? QStringLiteral("?") : kto);
    if (kiedy.isValid()) {
        // The day too when it is not today.
        if (kiedy.date() != Dzis()) tekst += QLatin1Char(' ') + q7::DataNaTekst(kiedy.date());
        tekst += QStringLiteral(" o ") + kiedy.toString(QStringLiteral("HH:mm"));
    }
    return tekst;
}

QString TMainWindowFrm::klucz(const QString& nazwa) const {
    return TParametry::KluczUzytkownika(nazwa, polaczenie_.IdUzytkownika);
}

void TMainWindowFrm::przywrocUklad() {
    TParametry& parametry = *Parametry();
    const int f = TParametry::FirmaModulu;
    const QByteArray uklad = parametry.CzytajStrumien(f, klucz(klucze::GridMain));
    if (!uklad.isEmpty() && siatka_->WczytajUklad(uklad)) {
        // A layout stored before the due-date column existed shows it at the end of its band.
        const auto& spoza = siatka_->Uklad().KolumnySpozaUkladu();
        const int k = siatka_->IndeksKolumny(KolumnaNajblizszegoTerminu);
        if (std::find(spoza.begin(), spoza.end(), k) != spoza.end()) {
            const QString pasmo = siatka_->PasmoKolumny(KolumnaNajblizszegoTerminu);
            siatka_->PrzesunKolumne(KolumnaNajblizszegoTerminu, pasmo, int(siatka_->KolumnyPasma(pasmo).size()) - 1);
        }
    }
    filtr_ = TFiltrTablicy::Wczytaj(QString::fromUtf8(parametry.CzytajStrumien(f, klucz(FILTR_TABLICY))));
    {
        const QSignalBlocker b1(tylkoMoje_), b2(tylkoOtwarte_), b3(tylkoPoTerminie_), b4(szukaj_);
        tylkoMoje_->setChecked(filtr_.TylkoMoje);
        tylkoOtwarte_->setChecked(filtr_.TylkoOtwarte);
        tylkoPoTerminie_->setChecked(filtr_.TylkoPoTerminie);
        szukaj_->setText(filtr_.Tekst);
    }
    bezStatystyk_->setChecked(parametry.CzytajTekst(f, klucz(klucze::LICZ_STAT_DOK), QStringLiteral("0")) !=
                              QLatin1String("0"));
    PrzywrocGeometrie(*this, parametry, polaczenie_.IdUzytkownika, RozmiarProjektu);
}

void TMainWindowFrm::zapiszUklad() {
    if (zapisano_) return;
    zapisano_ = true;
    TParametry* parametry = Parametry();
    if (pominZapisUkladu_ || !parametry) return;
    const int f = TParametry::FirmaModulu;
    parametry->ZapiszStrumien(f, klucz(klucze::GridMain), siatka_->ZapiszUklad());
    ZapiszGeometrie(*this, *parametry, polaczenie_.IdUzytkownika);
    parametry->ZapiszTekst(f, klucz(klucze::LICZ_STAT_DOK),
                           bezStatystyk_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // As UTF-8 bytes: a searched text keeps every character typed, also those Windows-1250 lacks.
    parametry->ZapiszStrumien(f, klucz(FILTR_TABLICY), filtr_.Zapisz().toUtf8());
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
    kalendarze_.reset();
    start_.reset();
    QDialog::done(wynik);
    zamykanie_ = false;
}

// --- due dates, filters and summary ----------------------------------------------------------------

QDate TMainWindowFrm::Dzis() const { return czas_ ? czas_().date() : QDate::currentDate(); }

void TMainWindowFrm::UstawDzis(const QDate& dzis) {
    UstawZegar([dzis] { return QDateTime(dzis, QTime(12, 0)); });
}

void TMainWindowFrm::UstawZegar(std::function<QDateTime()> czas, int coIleMs) {
    czas_ = std::move(czas);
    zegarDnia_->start(coIleMs > 0 ? coIleMs : OkresZegaraDnia);
}

void TMainWindowFrm::przeliczTerminy() {
    doPokazania_.Wyczysc();
    dzienStanow_ = Dzis();
    terminy_.Zegar = [dzien = dzienStanow_] { return dzien; };
    stany_ = terminy_.Stany(InfoFirmy()->Tablica(), Rok(), Miesiac());
}

void TMainWindowFrm::pokazStanyNaNowo() {
    sledzWiersz_ = false;
    try {
        przeliczTerminy();
        pokazWiersze();
    } catch (...) {
        sledzWiersz_ = true;
        throw;
    }
    sledzWiersz_ = true;
}

bool TMainWindowFrm::nowyDzien() {
    if (!InfoFirmy() || dzienStanow_.isNull() || Dzis() == dzienStanow_) return false;
    pokazStanyNaNowo();
    aktualizujDostepnosc();
    return true;
}

void TMainWindowFrm::sprawdzDzien() {
    // Not under a command: a refresh shows its rows when it ends, a modal window works on the
    // rows as they were; the next tick looks again.
    if (!polaczono_ || zajety_ || wTrakcie_ > 0 || zamykanie_) return;
    if (Dzis() == dzienStanow_) return;
    wykonaj([this] { nowyDzien(); });
}

const TStanTerminow* TMainWindowFrm::StanTerminow(int wierszTablicy) const {
    return wierszTablicy >= 0 && size_t(wierszTablicy) < stany_.size() ? &stany_[size_t(wierszTablicy)] : nullptr;
}

void TMainWindowFrm::PrzeliczWiersz(int wierszTablicy) {
    TInfoFirmy* info = InfoFirmy();
    if (!info || wierszTablicy < 0) return;
    const TZbiorWierszy& tablica = info->Tablica();
    const size_t ile = size_t(tablica.Wiersze.size());
    if (stany_.size() != ile) {
        // Rows added or dropped: every state anew (the indices moved).
        przeliczTerminy();
    } else if (size_t(wierszTablicy) < ile) {
        stany_[size_t(wierszTablicy)] =
            terminy_.Stan(TPolaZbioru(tablica).Pole(wierszTablicy), Rok(), Miesiac(), dzienStanow_);
    }
    pokazWiersze();
    zlecKalendarze();
}

void TMainWindowFrm::pokazWiersze() {
    TInfoFirmy* info = InfoFirmy();
    if (!info) return;
    const TZbiorWierszy& tablica = info->Tablica();
    if (stany_.size() != size_t(tablica.Wiersze.size())) przeliczTerminy();
    doPokazania_.Dokoncz(tablica, stany_, terminy_, Rok(), Miesiac(), dzienStanow_);
    TWierszeTablicy wiersze = WierszeTablicy(tablica, stany_, filtr_, terminy_);
    const int pokazane = wiersze.Dane.IleWierszy();
    // The selection stays on the rows still shown.
    QVariantList zaznaczone;
    for (int w : siatka_->ZaznaczoneWiersze()) zaznaczone.append(siatka_->Wartosc(w, PoleKluczaTablicy));
    siatka_->UstawDane(std::move(wiersze.Dane));
    if (zaznaczone.size() > 1) {
        QHash<QString, int> numery;
        for (int w = 0; w < siatka_->IleWierszy(); ++w) numery.insert(siatka_->Wartosc(w, PoleKluczaTablicy).toString(), w);
        QList<int> znowu;
        for (const QVariant& k : zaznaczone) {
            const auto it = numery.constFind(k.toString());
            if (it != numery.constEnd()) znowu.append(*it);
        }
        if (!znowu.isEmpty()) siatka_->ZaznaczWiersze(znowu);
    }
    pokazPodsumowanie(wiersze.Podsumowanie, pokazane);
}

void TMainWindowFrm::pokazPodsumowanie(const TPodsumowanieTerminow& podsumowanie, int pokazane) {
    const TZbiorWierszy& tablica = InfoFirmy()->Tablica();
    QString tekst = podsumowanie.Html();
    if (pokazane != tablica.Wiersze.size())
        tekst += QStringLiteral(" &nbsp;&nbsp;(filtr: %1 z %2)")
                     .arg(pokazane)
                     .arg(PoLiczbie(tablica.Wiersze.size(), formy::WierszaDopelniacz));
    podsumowanie_->setText(tekst);
    pokazPustaTablice(pokazane);
}

void TMainWindowFrm::pokazPustaTablice(int pokazane) {
    const int wszystkie = int(InfoFirmy()->Tablica().Wiersze.size());
    QString tekst;
    if (wszystkie == 0) {
        const QString miesiac = Miesiac() >= 1 && Miesiac() <= 12 ? NazwyMiesiecy.at(Miesiac() - 1).toLower() : QString();
        tekst = QStringLiteral("Tablica za %1 %2 nie ma jeszcze wierszy.\nWiersze tego miesiąca odczyta "
                               "„[F5] Aktualizuj wszystkie”.")
                    .arg(miesiac)
                    .arg(Rok());
    } else if (pokazane == 0) {
        tekst = wszystkie == 1 ? QStringLiteral("Jedyny wiersz tablicy nie pasuje do filtra.")
                               : QStringLiteral("Żaden z %1 wierszy tablicy nie pasuje do filtra.").arg(wszystkie);
    }
    pustaTablica_->setText(tekst);
    pustaTablica_->setVisible(!tekst.isEmpty());
}

void TMainWindowFrm::filtrZmieniony() {
    TFiltrTablicy f;
    f.TylkoMoje = tylkoMoje_->isChecked();
    f.TylkoOtwarte = tylkoOtwarte_->isChecked();
    f.TylkoPoTerminie = tylkoPoTerminie_->isChecked();
    f.Tekst = szukaj_->text();
    f.Opiekun = polaczenie_.CzyAdmin ? opiekun_->currentData().toInt() : 0;
    f.Opiekunowie = &opiekunowie_;
    if (f == filtr_) return;
    filtr_ = f;
    if (!InfoFirmy() || zajety_) return;
    sledzWiersz_ = false;
    pokazWiersze();
    sledzWiersz_ = true;
    ustawOpisListyZadan();
    aktualizujDostepnosc();
}

void TMainWindowFrm::wypelnijOpiekunow() {
    // The caretakers of the year shown; the one chosen stays chosen while he is among them.
    const int wybrany = opiekun_->currentData().toInt();
    const QSignalBlocker blokada(opiekun_);
    opiekun_->clear();
    opiekun_->addItem(QStringLiteral("(wszyscy)"), 0);
    for (const auto& [id, nazwa] : opiekunowie_.Uzytkownicy())
        opiekun_->addItem(nazwa.isEmpty() ? QStringLiteral("(użytkownik %1)").arg(id) : nazwa, id);
    const int i = opiekun_->findData(wybrany);
    opiekun_->setCurrentIndex(i < 0 ? 0 : i);
    filtr_.Opiekun = opiekun_->currentData().toInt();
    filtr_.Opiekunowie = &opiekunowie_;
}

void TMainWindowFrm::EksportujKalendarz() {
    wykonaj([this] {
        if (!maWiersze() || zajety_ || !InfoFirmy()) return;
        constexpr int Miesiecy = 3;
        const QString plik = Pytania().PlikDoZapisu(
            QStringLiteral("Eksport terminów do kalendarza"), QStringLiteral("Kalendarz iCalendar (*.ics)|*.ics"),
            QStringLiteral("Terminy Tavik.ics"), QStringLiteral("ics"));
        if (plik.isEmpty()) return;
        // The months are read apart from the board, which stays as it is.
        TInfoFirmy info(polaczenie_, *raport_, *Parametry());
        TCzytnikMiesiecy czytnik(polaczenie_, info);
        czytnik.Postep = raport_.get();
        TWynikEksportuKalendarza w;
        ustawZajety(true);
        try {
            w = tavik::EksportujKalendarz(czytnik, opiekunowie_, polaczenie_.CzyAdmin ? filtr_.Opiekun : 0, Rok(),
                                          Miesiac(), Miesiecy, terminy_.Dzis(), plik,
                                          QStringLiteral("Terminy płatności – %1").arg(polaczenie_.NazwaUzytkownika));
        } catch (const std::runtime_error& e) {
            ustawZajety(false);
            Pytania().Komunikat(QString::fromUtf8(e.what()), TPytania::Ikona::Blad);
            return;
        } catch (...) {
            ustawZajety(false);
            throw;
        }
        ustawZajety(false);
        QString tekst = QStringLiteral("Zapisano terminy %1 – %2 w pliku „%3”. Zdarzenia: %4, odwołane: %5.")
                            .arg(QDate(Rok(), Miesiac(), 1).toString(QStringLiteral("MM.yyyy")),
                                 QDate(Rok(), Miesiac(), 1).addMonths(Miesiecy - 1).toString(QStringLiteral("MM.yyyy")),
                                 plik)
                            .arg(w.Zdarzen)
                            .arg(w.Odwolanych);
        if (w.MiesiecyBezWierszy > 0)
            tekst += QStringLiteral("\nMiesiące bez wierszy (jeszcze nieaktualizowane): %1; ich terminów nie ma w pliku.")
                         .arg(w.MiesiecyBezWierszy);
        Pytania().Komunikat(tekst);
    });
}

void TMainWindowFrm::ObciazenieOpiekunow() {
    wykonaj([this] {
        if (!maWiersze() || zajety_ || !InfoFirmy() || !polaczenie_.CzyAdmin) return;
        TMiesiacTablicy m;
        m.Rok = Rok();
        m.Miesiac = Miesiac();
        m.Tablica = InfoFirmy()->Tablica();
        m.Stany = stany_;
        TObciazenieOpiekuna suma;
        const auto linie = tavik::ObciazenieOpiekunow(m, opiekunowie_, &suma);
        TFrmObciazenie okno(linie, suma, Rok(), Miesiac(), this);
        okno.PokazOpiekuna = [this](int id) {
            const int i = opiekun_->findData(id);
            if (i >= 0) opiekun_->setCurrentIndex(i);
        };
        okno.exec();
    });
}

void TMainWindowFrm::zlecKalendarze() {
    TInfoFirmy* info = InfoFirmy();
    if (!info || !kalendarze_) return;
    // Only the companies of rows with an open obligation: no other row shows a date. A row that
    // opens later (a look, an edit) asks for its company then.
    std::vector<TWczytywanieKalendarzy::TZadanie> zadania;
    for (int numer : terminy_.FirmyDoKalendarza(info->Tablica(), stany_, Rok(), std::exchange(kalendarzeOdNowa_, false)))
        zadania.push_back({numer, Rok(), polaczenie_.SciezkaBazyFirmy(numer)});
    if (!zadania.empty()) kalendarze_->Zlec(zadania);
}

void TMainWindowFrm::kalendarzeGotowe() {
    if (!kalendarze_ || zamykanie_) return;
    const auto wyniki = kalendarze_->Odbierz();
    for (const TWczytywanieKalendarzy::TWynik& w : wyniki) {
        if (!w.Blad.isEmpty())
            qCWarning(lcUi).noquote() << "kalendarz firmy nr" << w.Numer << "nieczytelny, terminy tylko bez weekendów:"
                                      << w.Blad;
        terminy_.UstawKalendarz(w.Numer, w.Rok, w.Blad.isEmpty() ? w.Kalendarz : nullptr);
        if (w.Rok == Rok()) kalendarzeDoPokazania_.insert(w.Numer);
    }
    if (kalendarzeDoPokazania_.empty() || !InfoFirmy()) return;
    // Not under a command: a refresh shows its rows when it ends, a modal window works on the
    // rows as they were.
    if (zajety_ || wTrakcie_ > 0) {
        QTimer::singleShot(300, this, [this] { kalendarzeGotowe(); });
        return;
    }
    wykonaj([this] {
        TInfoFirmy* info = InfoFirmy();
        if (!info) return;
        const std::set<int> numery = std::exchange(kalendarzeDoPokazania_, {});
        if (stany_.size() != size_t(info->Tablica().Wiersze.size())) przeliczTerminy();
        // Only the rows of these companies, and of them only those whose dates moved.
        const std::vector<int> zmienione =
            terminy_.PrzeliczFirmy(info->Tablica(), stany_, numery, Rok(), Miesiac(), dzienStanow_);
        if (kalendarze_->Bezczynne()) terminy_.ZachowajKalendarze(polaczenie_.BazaGlowna, Rok());
        if (zmienione.empty()) return;
        sledzWiersz_ = false;
        try {
            pokazWierszeTablicy(zmienione);
        } catch (...) {
            sledzWiersz_ = true;
            throw;
        }
        sledzWiersz_ = true;
    });
}

void TMainWindowFrm::pokazWierszeTablicy(const std::vector<int>& wiersze, QVariantList usun) {
    TInfoFirmy* info = InfoFirmy();
    if (!info) return;
    pokazPodsumowanie(PokazWierszeWSiatce(*siatka_, info->Tablica(), stany_, wiersze, filtr_, terminy_, std::move(usun)),
                      siatka_->IleWierszy());
}

void TMainWindowFrm::pokazKrok() {
    TInfoFirmy* info = InfoFirmy();
    if (!info || doPokazania_.Puste() || zamykanie_) return;
    // Not under a command: a refresh reads the board anew, a modal window works on the rows as
    // they were.
    if (zajety_ || wTrakcie_ > 0) {
        QTimer::singleShot(50, this, [this] { pokazKrok(); });
        return;
    }
    wykonaj([this] {
        TInfoFirmy* info = InfoFirmy();
        if (!info) return;
        const QVariant biezacy = siatka_->WartoscKlucza();
        sledzWiersz_ = false;
        try {
            terminy_.Zegar = [dzien = dzienStanow_] { return dzien; };
            pokazWierszeTablicy(doPokazania_.Krok(info->Tablica(), stany_, terminy_, Rok(), Miesiac(), dzienStanow_,
                                                  KrokPokazu));
        } catch (...) {
            sledzWiersz_ = true;
            throw;
        }
        sledzWiersz_ = true;
        if (!doPokazania_.Puste()) {
            QTimer::singleShot(0, this, [this] { pokazKrok(); });
            return;
        }
        // The last step: a row that opened may want its company's calendar; the checklist
        // caption follows its row.
        zlecKalendarze();
        if (siatka_->WartoscKlucza() != biezacy || zmienionePrzezInnych_.contains(biezacy.toInt())) ustawOpisListyZadan();
        aktualizujDostepnosc();
    });
}

bool TMainWindowFrm::KalendarzeWczytane() const {
    return !kalendarze_ || (kalendarze_->Bezczynne() && kalendarzeDoPokazania_.empty());
}

bool TMainWindowFrm::focusNextPrevChild(bool dalej) { return PrzejdzTabem(this, dalej) || QDialog::focusNextPrevChild(dalej); }

}  // namespace tavik
