/*
 * Builds the main window's controls, hands out what the user has chosen in them and stores their
 * state per user. The actions are made first; the window then makes buttons, tool buttons and menu
 * entries that trigger them and follow their enabled state, so UstawDostepnosc can switch a
 * command in one place. Setters for the period, the caretaker list and the filter block the
 * widgets' signals, which leaves the caller to act on the change, mostly by a returned value.
 * PrzywrocUklad and ZapiszUklad use the same keys and belong together. The helpers at the end keep
 * the function keys alive under an open menu, drive the progress bar and carry a selection over to
 * new data.
 */
#include "ui/uWidokGlowny.h"

#include "constants/uStale.h"
#include "db/Uparametry.h"
#include "platform/widgets/TEtykietaSkracana.h"
#include "platform/widgets/TSiatka.h"
#include "ui/uKolumnyTablicy.h"
#include "ui/uOprogramie.h"
#include "ui/uRzadPrzyciskow.h"
#include "ui/uZapisOkna.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavik {

namespace {

// A label that shows its text as it is: names and remarks come from the database, and a
// company called "<b>x</b>" is not to be drawn in bold.
QLabel* etykieta(const QString& tekst, QWidget* rodzic) {
    auto* l = new QLabel(rodzic);
    l->setTextFormat(Qt::PlainText);
    l->setText(tekst);
    return l;
}

// Ties a button to a command in both directions: a click triggers the action, and the action's
// changed signal copies its enabled state to the button. The state is also copied once here,
// because changed tells only of later changes. Neither caption nor visibility is followed, so
// hiding the action leaves its button in place. The button is the context of the second
// connection, which therefore ends with it.
QPushButton* przyciskAkcji(QAction* akcja, const QString& tekst, QWidget* rodzic) {
    auto* p = new TPrzycisk(tekst, rodzic);
    p->setEnabled(akcja->isEnabled());
    QObject::connect(p, &QPushButton::clicked, akcja, &QAction::trigger);
    QObject::connect(akcja, &QAction::changed, p, [p, akcja] { p->setEnabled(akcja->isEnabled()); });
    return p;
}

// The filter choice of the board, per user (stored as a stream of UTF-8 text).
const QString FILTR_TABLICY = QStringLiteral("FILTR_TABLICY");

// An entry of a menu that stands for a command under a longer caption: it runs the command and
// is enabled with it.
void wpisAkcji(QMenu* menu, QAction* akcja, const QString& tekst) {
    // The new entry starts enabled and takes over the command's state from that command's next
    // change on, so it is to be made while the command is still enabled, as Zbuduj of the actions
    // leaves it.
    QAction* wpis = menu->addAction(tekst);
    QObject::connect(wpis, &QAction::triggered, akcja, &QAction::trigger);
    QObject::connect(akcja, &QAction::changed, wpis, [wpis, akcja] { wpis->setEnabled(akcja->isEnabled()); });
}

}  // namespace

// Has to run before TWidokGlowny::Zbuduj, which connects its buttons and menus to these pointers.
// The window is the parent of the actions and deletes them.
void TAkcjeGlowne::Zbuduj(QWidget* okno) {
    const auto akcja = [okno](const char* tekst, Qt::Key klawisz = Qt::Key_unknown) {
        auto* a = new QAction(QString::fromUtf8(tekst), okno);
        if (klawisz != Qt::Key_unknown) {
            a->setShortcut(QKeySequence(klawisz));
            a->setShortcutContext(Qt::WindowShortcut);
        }
        // Being on the window makes the shortcut work although no visible control may carry the
        // action. TKlawiszeMenu also searches the window's actions, so a command left out here
        // would not answer its key under an open menu.
        okno->addAction(a);
        return a;
    };
    Aktualizuj = akcja("[F5] Aktualizuj wszystkie", Qt::Key_F5);
    AktualizujWybrane = akcja("[F3] Aktualizuj zaznaczone", Qt::Key_F3);
    Edycja = akcja("[F4] Edycja", Qt::Key_F4);
    Ustawienia = akcja("[F2] Ustawienia", Qt::Key_F2);
    EmailWiadomosc = akcja("[F6] Wyślij wiadomość", Qt::Key_F6);
    EmailZUS = akcja("[F7] Wyślij info o ZUS", Qt::Key_F7);
    EmailPit = akcja("[F8] Wyślij info o PIT/CIT", Qt::Key_F8);
    EmailVAT = akcja("[F9] Wyślij info o VAT", Qt::Key_F9);
    // The caption does not name the key, so the context menu goes on showing F10 beside it;
    // menuKontekstowe hides the key just for captions that begin with a bracket.
    ListaZadan = akcja("Lista zadań", Qt::Key_F10);
    RaportRoczny = akcja("Raport roczny");
    EksportXlsx = akcja("Eksport do Excela (xlsx)");
    Wykres = akcja("Wykres kołowy statusów dokumentów w miesiącu");
    WyslaneMaile = akcja("Wysłane maile");
    Przypomnienia = akcja("Wyślij przypomnienia o dokumentach");
    Kalendarz = akcja("Eksport terminów do kalendarza (iCalendar)");
    Obciazenie = akcja("Obciążenie opiekunów");
    // Arrows beside the month: no caption, the tooltip says which way (a button that shows an
    // action takes its tooltip from it).
    MiesiacWstecz = akcja("");
    MiesiacWstecz->setToolTip(QStringLiteral("Poprzedni miesiąc"));
    MiesiacNaprzod = akcja("");
    MiesiacNaprzod->setToolTip(QStringLiteral("Następny miesiąc"));
    Oprogramie = akcja("O programie");
    Pomoc = akcja("Pomoc", Qt::Key_F1);
    Zamknij = akcja("Zamknij");
}

// The order of the calls matters: informacje creates Siatka, to which menuKontekstowe connects,
// and pasekPostepu creates Postep and UwagaPodgladu, which are put into the status line below.
void TWidokGlowny::Zbuduj(QDialog* okno, const TAkcjeGlowne& akcje) {
    QWidget* gora = naglowek(okno);
    QGroupBox* okres = parametry(okno, akcje);
    QGroupBox* tablica = informacje(okno);
    menuKontekstowe(okno, akcje);
    pasekPostepu(okno);

    auto* srodek = new QVBoxLayout;
    srodek->setContentsMargins(6, 4, 6, 6);
    srodek->addWidget(okres);
    // The stretch gives the spare height to the board; the period, the status line and the buttons
    // keep their own.
    srodek->addWidget(tablica, 1);
    auto* stan = new QHBoxLayout;
    stan->addWidget(Postep, 1);
    stan->addWidget(UwagaPodgladu);
    srodek->addLayout(stan);
    srodek->addLayout(przyciski(okno, akcje));

    // The outer layout has no margins, so the header reaches the window's edges, while the
    // controls below keep the margins of their own layout.
    auto* glowny = new QVBoxLayout(okno);
    glowny->setContentsMargins(0, 0, 0, 0);
    glowny->setSpacing(0);
    glowny->addWidget(gora);
    glowny->addLayout(srodek, 1);
}

// The header picture with the title and the two labels.
QWidget* TWidokGlowny::naglowek(QWidget* okno) {
    auto* naglowek = new QFrame(okno);
    naglowek->setObjectName(QStringLiteral("naglowek"));
    naglowek->setFixedHeight(44);
    // The gradient is tied to the object name because a QLabel is itself a QFrame: a rule for
    // plain QFrame would match the labels in the header too.
    naglowek->setStyleSheet(
        QStringLiteral("QFrame#naglowek { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1c4a72, "
                       "stop:0.6 #2a6aa3, stop:1 #3a86c8); }"
                       "QLabel { color: white; background: transparent; }"));
    Tytul = etykieta(QStringLiteral("Tavik ") + WersjaTekst(), naglowek);
    Tytul->setObjectName(QStringLiteral("tytul"));
    // The size is in pixels, like the fixed height of the header, so the title keeps fitting it at
    // another font resolution.
    QFont duza(QStringLiteral("Tahoma"));
    duza.setPixelSize(15);
    duza.setBold(true);
    Tytul->setFont(duza);
    // Names from the databases: cut with "…" rather than widen the window.
    Konfiguracja = new TEtykietaSkracana(naglowek);
    Konfiguracja->setObjectName(QStringLiteral("konfiguracja"));
    Konfiguracja->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Uzytkownik = new TEtykietaSkracana(naglowek);
    Uzytkownik->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Uzytkownik->setObjectName(QStringLiteral("uzytkownik"));
    auto* uklad = new QHBoxLayout(naglowek);
    uklad->setContentsMargins(12, 2, 12, 2);
    uklad->addWidget(Tytul);
    uklad->addSpacing(24);
    auto* prawe = new QVBoxLayout;
    prawe->setSpacing(0);
    prawe->addWidget(Konfiguracja);
    prawe->addWidget(Uzytkownik);
    // The stretch gives this column the whole remaining width, so its right-aligned texts end at
    // the header's right margin.
    uklad->addLayout(prawe, 1);
    return naglowek;
}

// "Parametry": the period, the checklist and the refresh.
QGroupBox* TWidokGlowny::parametry(QWidget* okno, const TAkcjeGlowne& akcje) {
    auto* parametry = new QGroupBox(QStringLiteral("Parametry"), okno);
    Rok = new QComboBox(parametry);
    Rok->setMinimumWidth(80);
    Miesiac = new QComboBox(parametry);
    Miesiac->setMinimumWidth(120);
    // The names have to run from January to December: UstawOkres and WybranyMiesiac take the
    // position plus one for the month number.
    Miesiac->addItems(NazwyMiesiecy);
    auto* wstecz = new QToolButton(parametry);
    // A tool button takes its tooltip and its enabled state from the default action by itself, so
    // the arrows need no przyciskAkcji.
    wstecz->setDefaultAction(akcje.MiesiacWstecz);
    wstecz->setArrowType(Qt::LeftArrow);
    auto* naprzod = new QToolButton(parametry);
    naprzod->setDefaultAction(akcje.MiesiacNaprzod);
    naprzod->setArrowType(Qt::RightArrow);
    PrzyciskListy = przyciskAkcji(akcje.ListaZadan, QStringLiteral("[F10] Lista zadań"), parametry);
    BezStatystyk = new QCheckBox(QStringLiteral("Nie zliczaj statystyk dokumentów"), parametry);
    // Goes onto two lines in a window too narrow for one, rather than cut its captions.
    auto* uklad = new TUkladRzedu(parametry);
    // Each label stands for its field (a screen reader names the field by it).
    QLabel* etykietaRoku = etykieta(QStringLiteral("Rok:"), parametry);
    etykietaRoku->setBuddy(Rok);
    QLabel* etykietaMiesiaca = etykieta(QStringLiteral("Miesiąc:"), parametry);
    etykietaMiesiaca->setBuddy(Miesiac);
    uklad->DodajLewy(etykietaRoku);
    uklad->DodajLewy(Rok);
    uklad->DodajOdstep(12);
    uklad->DodajLewy(etykietaMiesiaca);
    uklad->DodajLewy(Miesiac);
    uklad->DodajLewy(wstecz);
    uklad->DodajLewy(naprzod);
    uklad->DodajOdstep(12);
    uklad->DodajLewy(PrzyciskListy);
    uklad->DodajPrawy(BezStatystyk);
    uklad->DodajPrawy(przyciskAkcji(akcje.AktualizujWybrane, QStringLiteral("[F3] Aktualizuj zaznaczone"), parametry));
    uklad->DodajPrawy(przyciskAkcji(akcje.Aktualizuj, QStringLiteral("[F5] Aktualizuj wszystkie"), parametry));
    return parametry;
}

// "Informacje o firmach": the filters, the board with the notice over an empty one, the summary.
QGroupBox* TWidokGlowny::informacje(QWidget* okno) {
    auto* informacje = new QGroupBox(QStringLiteral("Informacje o firmach"), okno);
    Siatka = new TSiatka(informacje);
    Siatka->UstawDefinicje(DefinicjaTablicy());
    // The same field serves UstawDaneZZaznaczeniem for finding the selected rows again once the
    // row numbers have changed.
    Siatka->UstawPoleKlucza(PoleKluczaTablicy);
    Siatka->UstawWysokoscNaglowka(60);
    Siatka->UstawKolorZaznaczenia(QColor(192, 220, 192), Qt::black);
    Siatka->UstawFormaty(FormatyTablicy());
    QLayout* ukladFiltrow = filtry(informacje);
    Podsumowanie = new QLabel(informacje);
    Podsumowanie->setObjectName(QStringLiteral("podsumowanie"));
    // Unlike the labels from etykieta this one reads its text as markup, so names put into the
    // summary have to be escaped by whoever composes it.
    Podsumowanie->setTextFormat(Qt::RichText);
    // Over the middle of an empty board: why it is empty and what fills it.
    PustaTablica = new QLabel(informacje);
    PustaTablica->setObjectName(QStringLiteral("pustaTablica"));
    PustaTablica->setTextFormat(Qt::PlainText);
    PustaTablica->setAlignment(Qt::AlignCenter);
    PustaTablica->setMargin(16);
    PustaTablica->setFrameShape(QFrame::StyledPanel);
    // The label lies over the grid, whose lines and header would show through it without a
    // background of its own.
    PustaTablica->setAutoFillBackground(true);
    PustaTablica->setBackgroundRole(QPalette::Base);
    PustaTablica->hide();
    auto* obszarTablicy = new QGridLayout;
    obszarTablicy->setContentsMargins(0, 0, 0, 0);
    // Both widgets share one cell, so the label floats over the grid instead of taking room from
    // it. It is on top because it was created after the grid under the same parent.
    obszarTablicy->addWidget(Siatka, 0, 0);
    obszarTablicy->addWidget(PustaTablica, 0, 0, Qt::AlignCenter);
    auto* uklad = new QVBoxLayout(informacje);
    uklad->setContentsMargins(4, 4, 4, 4);
    uklad->addLayout(ukladFiltrow);
    uklad->addLayout(obszarTablicy, 1);
    uklad->addWidget(Podsumowanie);
    return informacje;
}

// Builds the filter controls and connects none of their signals; their values are read together by
// Filtr.
QLayout* TWidokGlowny::filtry(QWidget* rodzic) {
    TylkoMoje = new QCheckBox(QStringLiteral("Tylko moje"), rodzic);
    TylkoMoje->setToolTip(QStringLiteral("Tylko firmy, których jesteś opiekunem"));
    TylkoOtwarte = new QCheckBox(QStringLiteral("Tylko otwarte"), rodzic);
    TylkoOtwarte->setToolTip(QStringLiteral("Tylko firmy z niezapłaconym ZUS, podatkiem lub VAT za ten miesiąc"));
    TylkoPoTerminie = new QCheckBox(QStringLiteral("Tylko po terminie"), rodzic);
    TylkoPoTerminie->setToolTip(QStringLiteral("Tylko firmy z płatnością, której termin już minął"));
    Szukaj = new QLineEdit(rodzic);
    Szukaj->setObjectName(QStringLiteral("szukaj"));
    Szukaj->setPlaceholderText(QStringLiteral("nazwa, udziałowiec lub NIP"));
    Szukaj->setClearButtonEnabled(true);
    Szukaj->setMinimumWidth(220);
    auto* uklad = new QHBoxLayout;
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->addWidget(TylkoMoje);
    uklad->addWidget(TylkoOtwarte);
    uklad->addWidget(TylkoPoTerminie);
    uklad->addSpacing(12);
    QLabel* etykietaSzukaj = etykieta(QStringLiteral("Szukaj:"), rodzic);
    etykietaSzukaj->setBuddy(Szukaj);
    uklad->addWidget(etykietaSzukaj);
    uklad->addWidget(Szukaj);
    // An administrator's fifth filter: one caretaker's rows.
    Opiekun = new QComboBox(rodzic);
    Opiekun->setObjectName(QStringLiteral("opiekun"));
    Opiekun->setToolTip(QStringLiteral("Tylko firmy wybranego opiekuna"));
    Opiekun->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The value 0 stands for no choice of caretaker, and Filtr passes it on as such.
    // UstawOpiekunow puts the same entry first again when it refills the list.
    Opiekun->addItem(QStringLiteral("(wszyscy)"), 0);
    EtykietaOpiekuna = etykieta(QStringLiteral("Opiekun:"), rodzic);
    EtykietaOpiekuna->setBuddy(Opiekun);
    uklad->addSpacing(12);
    uklad->addWidget(EtykietaOpiekuna);
    uklad->addWidget(Opiekun);
    // Both stay hidden until UstawDostepnosc is told that the user is an administrator.
    EtykietaOpiekuna->hide();
    Opiekun->hide();
    uklad->addStretch(1);
    return uklad;
}

// The grid's context menu.
void TWidokGlowny::menuKontekstowe(QWidget* okno, const TAkcjeGlowne& akcje) {
    MenuKontekstowe = new QMenu(okno);
    QMenu* menu = MenuKontekstowe;
    menu->addAction(akcje.Aktualizuj);
    menu->addAction(akcje.AktualizujWybrane);
    menu->addSeparator();
    wpisAkcji(menu, akcje.Edycja, QStringLiteral("[F4] Edycja bieżącego miesiąca"));
    wpisAkcji(menu, akcje.Ustawienia, QStringLiteral("[F2] Ustawienia i parametry domyślne"));
    menu->addSeparator();
    menu->addAction(akcje.ListaZadan);
    menu->addSeparator();
    menu->addAction(akcje.RaportRoczny);
    menu->addAction(akcje.EksportXlsx);
    menu->addSeparator();
    // This entry is no part of TAkcjeGlowne, so UstawDostepnosc leaves its enabled state alone.
    NiePrzypominaj = menu->addAction(QStringLiteral("Nie przypominaj tej firmie"));
    NiePrzypominaj->setCheckable(true);
    // Its captions name their keys ("[F5] ..."): the key is not repeated beside them. The keys
    // of the window's commands work while it is open, also for the entries that only stand for
    // a command under a longer caption (F4, F2).
    for (QAction* a : menu->actions())
        if (a->text().startsWith(QLatin1Char('['))) a->setShortcutVisibleInContextMenu(false);
    KlawiszeWMenu(menu, okno);
    // The position is taken as one on the screen, which popup expects. popup returns at once, so
    // the grid's signal is not held up while the menu is open.
    QObject::connect(Siatka, &TSiatka::menuKontekstowe, menu, [menu](const QPoint& p) { menu->popup(p); });
}

// The progress bar, and beside it the notice shown only while the live board is stopped by a
// database error.
void TWidokGlowny::pasekPostepu(QWidget* okno) {
    Postep = new QProgressBar(okno);
    Postep->setTextVisible(true);
    Postep->setAlignment(Qt::AlignCenter);
    // The range 0 to 1 at value 0 draws an empty bar. A maximum of 0 would make Qt show the moving
    // busy indicator instead.
    Postep->setMaximum(1);
    Postep->setValue(0);
    Postep->setFormat(QString());
    UwagaPodgladu = etykieta(QStringLiteral("Odświeżanie tablicy wstrzymane (błąd bazy danych)"), okno);
    UwagaPodgladu->setObjectName(QStringLiteral("uwagaPodgladu"));
    UwagaPodgladu->setStyleSheet(QStringLiteral("QLabel { color: rgb(160, 0, 0); }"));
    UwagaPodgladu->setVisible(false);
}

// The buttons, with the "Operacje" menu: two lines in a window too narrow for one.
QLayout* TWidokGlowny::przyciski(QWidget* okno, const TAkcjeGlowne& akcje) {
    // Made without a parent, since Zbuduj adds it to the middle layout; the buttons already have
    // the window as theirs.
    auto* uklad = new TUkladRzedu;
    uklad->DodajLewy(przyciskAkcji(akcje.Oprogramie, QStringLiteral("O programie"), okno));
    PrzyciskPomoc = przyciskAkcji(akcje.Pomoc, QStringLiteral("Pomoc"), okno);
    // Hidden, the button takes no room in the row. F1 does not depend on it, because the action
    // itself sits on the window.
    PrzyciskPomoc->setVisible(false);
    uklad->DodajLewy(PrzyciskPomoc);
    uklad->DodajLewy(przyciskAkcji(akcje.Ustawienia, QStringLiteral("[F2] Ustawienia i parametry domyślne"), okno));
    PrzyciskOperacje = new TPrzycisk(QStringLiteral("Operacje"), okno);
    MenuOperacje = new QMenu(okno);
    MenuOperacje->addAction(akcje.RaportRoczny);
    MenuOperacje->addAction(akcje.Wykres);
    MenuOperacje->addSeparator();
    MenuOperacje->addAction(akcje.EksportXlsx);
    MenuOperacje->addSeparator();
    MenuOperacje->addAction(akcje.WyslaneMaile);
    MenuOperacje->addAction(akcje.Przypomnienia);
    MenuOperacje->addSeparator();
    MenuOperacje->addAction(akcje.Kalendarz);
    MenuOperacje->addAction(akcje.Obciazenie);
    // The menu opens above its button.
    QObject::connect(PrzyciskOperacje, &QPushButton::clicked, MenuOperacje, [this] {
        // The point is the button's top left corner moved up by the menu's height: with the
        // button's top at 700 on the screen and a menu 180 high, the menu opens at 520 and ends at
        // the button. The height is asked for at each click, as Obciazenie may be visible or not.
        MenuOperacje->popup(PrzyciskOperacje->mapToGlobal(QPoint(0, -MenuOperacje->sizeHint().height())));
    });
    uklad->DodajLewy(PrzyciskOperacje);
    uklad->DodajPrawy(przyciskAkcji(akcje.EmailWiadomosc, QStringLiteral("[F6] Wyślij wiadomość"), okno));
    uklad->DodajPrawy(przyciskAkcji(akcje.EmailZUS, QStringLiteral("[F7] Wyślij info o ZUS"), okno));
    uklad->DodajPrawy(przyciskAkcji(akcje.EmailPit, QStringLiteral("[F8] Wyślij info o PIT/CIT"), okno));
    uklad->DodajPrawy(przyciskAkcji(akcje.EmailVAT, QStringLiteral("[F9] Wyślij info o VAT"), okno));
    uklad->DodajPrawy(przyciskAkcji(akcje.Edycja, QStringLiteral("[F4] Edycja bieżącego miesiąca"), okno));
    uklad->DodajPrawy(przyciskAkcji(akcje.Zamknij, QStringLiteral("Zamknij"), okno));
    return uklad;
}

// Replaces the years without a signal and does not bring back the earlier choice: the first year
// becomes current, and a year that UstawOkres had appended is gone. UstawOkres is to be called
// afterwards to select the period.
void TWidokGlowny::UstawLata(const QStringList& lata) {
    const QSignalBlocker b(Rok);
    Rok->clear();
    Rok->addItems(lata);
}

// Selects the period without signals and returns whether the position in either list has moved, so
// the caller knows to read the board for it. Positions are compared, not year numbers.
bool TWidokGlowny::UstawOkres(int rok, int miesiac) {
    const int przedRok = Rok->currentIndex(), przedMiesiac = Miesiac->currentIndex();
    const QSignalBlocker b1(Rok), b2(Miesiac);
    int indeks = Rok->findText(QString::number(rok));
    if (indeks < 0) {
        // A year outside the host's calendar years still has to be selectable.
        Rok->addItem(QString::number(rok));
        indeks = Rok->count() - 1;
    }
    Rok->setCurrentIndex(indeks);
    // A month out of range is pulled to the nearest end and does not run over into another year: 7
    // gives position 6, 0 gives January at 0 and 13 gives December at 11.
    Miesiac->setCurrentIndex(qBound(1, miesiac, 12) - 1);
    return Rok->currentIndex() != przedRok || Miesiac->currentIndex() != przedMiesiac;
}

// With no year in the list the text is empty and the result is 0.
int TWidokGlowny::WybranyRok() const { return Rok->currentText().toInt(); }
int TWidokGlowny::WybranyMiesiac() const { return Miesiac->currentIndex() + 1; }

// The searched text is passed on exactly as typed. The caretaker is read even while its list is
// hidden; an empty list gives 0, the same as no choice.
TFiltrTablicy TWidokGlowny::Filtr() const {
    TFiltrTablicy f;
    f.TylkoMoje = TylkoMoje->isChecked();
    f.TylkoOtwarte = TylkoOtwarte->isChecked();
    f.TylkoPoTerminie = TylkoPoTerminie->isChecked();
    f.Tekst = Szukaj->text();
    f.Opiekun = Opiekun->currentData().toInt();
    return f;
}

// The signals are blocked so that four settings do not set off four rounds of filtering; the
// caller shows the rows itself. The caretaker in the filter is not applied here, as its list is
// filled by UstawOpiekunow and chosen in by WybierzOpiekuna.
void TWidokGlowny::PokazFiltr(const TFiltrTablicy& filtr) {
    const QSignalBlocker b1(TylkoMoje), b2(TylkoOtwarte), b3(TylkoPoTerminie), b4(Szukaj);
    TylkoMoje->setChecked(filtr.TylkoMoje);
    TylkoOtwarte->setChecked(filtr.TylkoOtwarte);
    TylkoPoTerminie->setChecked(filtr.TylkoPoTerminie);
    Szukaj->setText(filtr.Tekst);
}

// Refills the list, in order of user number, keeps the chosen caretaker if still there and returns
// the number now in force. With 7 chosen and a new list of 3 and 9, 7 is not found, the first
// entry becomes current and the result is 0. As no signal is sent, the caller learns of the lost
// choice only from this result.
int TWidokGlowny::UstawOpiekunow(const std::map<int, QString>& opiekunowie) {
    const int wybrany = Opiekun->currentData().toInt();
    const QSignalBlocker blokada(Opiekun);
    Opiekun->clear();
    Opiekun->addItem(QStringLiteral("(wszyscy)"), 0);
    for (const auto& [id, nazwa] : opiekunowie)
        Opiekun->addItem(nazwa.isEmpty() ? QStringLiteral("(użytkownik %1)").arg(id) : nazwa, id);
    const int i = Opiekun->findData(wybrany);
    Opiekun->setCurrentIndex(i < 0 ? 0 : i);
    return Opiekun->currentData().toInt();
}

// Signals are not blocked here, so a real change of the choice is reported as if the user had made
// it. A number not in the list changes nothing and gives false; 0 goes back to all caretakers.
bool TWidokGlowny::WybierzOpiekuna(int id) {
    const int i = Opiekun->findData(id);
    if (i >= 0) Opiekun->setCurrentIndex(i);
    return i >= 0;
}

// Enabling goes through the actions, and their buttons and menu entries follow. About, help and
// close are not touched, so the window can be asked to close during a refresh too.
void TWidokGlowny::UstawDostepnosc(const TAkcjeGlowne& a, bool dane, bool zajety, bool polaczono, bool admin) {
    // A period change under a refresh would send the rest of its rows into the other month.
    for (QAction* akcja :
         {a.Aktualizuj, a.AktualizujWybrane, a.Ustawienia, a.Wykres, a.WyslaneMaile, a.MiesiacWstecz, a.MiesiacNaprzod})
        akcja->setEnabled(!zajety && polaczono);
    // These work on the rows of the board, so they ask for data and an idle window, and the
    // connection is not looked at: with rows loaded they stay enabled while it is lost.
    for (QAction* akcja : {a.EmailWiadomosc, a.EmailZUS, a.EmailPit, a.EmailVAT, a.Edycja, a.EksportXlsx,
                           a.RaportRoczny, a.Przypomnienia, a.Kalendarz, a.Obciazenie})
        akcja->setEnabled(dane && !zajety);
    // The checklist stays available during a refresh as well, as long as there is data.
    a.ListaZadan->setEnabled(dane);
    // The Operacje menu holds this same action, so the entry disappears from it together with the
    // action.
    a.Obciazenie->setVisible(admin);
    // The rows of a refresh are shown when it ends.
    for (QWidget* w : std::initializer_list<QWidget*>{Rok, Miesiac, BezStatystyk, PrzyciskOperacje, TylkoMoje,
                                                      TylkoOtwarte, TylkoPoTerminie, Szukaj, Opiekun})
        w->setEnabled(!zajety);
    // Known once the user is: an administrator's filter.
    EtykietaOpiekuna->setVisible(admin);
    Opiekun->setVisible(admin);
}

// An empty second text means there is nothing to explain and uncovers the grid; otherwise the
// notice lies over its middle.
void TWidokGlowny::PokazPodsumowanie(const QString& podsumowanie, const QString& pustaTablica) {
    Podsumowanie->setText(podsumowanie);
    PustaTablica->setText(pustaTablica);
    PustaTablica->setVisible(!pustaTablica.isEmpty());
}

// An empty text hides the notice, and any other replaces the earlier one and shows it.
void TWidokGlowny::PokazUwagePodgladu(const QString& uwaga) {
    if (!uwaga.isEmpty()) UwagaPodgladu->setText(uwaga);
    UwagaPodgladu->setVisible(!uwaga.isEmpty());
}

// Needs the widgets built. The filter is returned as well as shown, because PokazFiltr leaves out
// its caretaker, which the caller can still take from the result.
TFiltrTablicy TWidokGlowny::PrzywrocUklad(QDialog& okno, TParametry& parametry, int idUzytkownika,
                                          const QSize& rozmiarProjektu) {
    const int f = TParametry::FirmaModulu;
    const auto klucz = [idUzytkownika](const QString& nazwa) {
        return TParametry::KluczUzytkownika(nazwa, idUzytkownika);
    };
    // With nothing stored for the user the grid keeps the layout of its definition.
    const QByteArray uklad = parametry.CzytajStrumien(f, klucz(klucze::GridMain));
    if (!uklad.isEmpty() && Siatka->WczytajUklad(uklad)) {
        // A layout stored before the due-date column existed shows it at the end of its band.
        const auto& spoza = Siatka->Uklad().KolumnySpozaUkladu();
        const int k = Siatka->IndeksKolumny(KolumnaNajblizszegoTerminu);
        if (std::find(spoza.begin(), spoza.end(), k) != spoza.end()) {
            const QString pasmo = Siatka->PasmoKolumny(KolumnaNajblizszegoTerminu);
            // Positions count from 0, so in a band of five columns the last place is 4.
            Siatka->PrzesunKolumne(KolumnaNajblizszegoTerminu, pasmo, int(Siatka->KolumnyPasma(pasmo).size()) - 1);
        }
    }
    const TFiltrTablicy filtr =
        TFiltrTablicy::Wczytaj(QString::fromUtf8(parametry.CzytajStrumien(f, klucz(FILTR_TABLICY))));
    PokazFiltr(filtr);
    // A stored 1 means that the box is ticked, so the statistics are not counted. A user without
    // the entry gets the default 0 and an unticked box; whatever differs from 0 ticks it.
    BezStatystyk->setChecked(parametry.CzytajTekst(f, klucz(klucze::LICZ_STAT_DOK), QStringLiteral("0")) !=
                             QLatin1String("0"));
    PrzywrocGeometrie(okno, parametry, idUzytkownika, rozmiarProjektu);
    return filtr;
}

// Counterpart of PrzywrocUklad: keys and formats have to stay the same in both. The filter comes
// from the caller and is not read from the controls.
void TWidokGlowny::ZapiszUklad(const QDialog& okno, TParametry& parametry, int idUzytkownika,
                               const TFiltrTablicy& filtr) {
    const int f = TParametry::FirmaModulu;
    const auto klucz = [idUzytkownika](const QString& nazwa) {
        return TParametry::KluczUzytkownika(nazwa, idUzytkownika);
    };
    parametry.ZapiszStrumien(f, klucz(klucze::GridMain), Siatka->ZapiszUklad());
    ZapiszGeometrie(okno, parametry, idUzytkownika);
    parametry.ZapiszTekst(f, klucz(klucze::LICZ_STAT_DOK),
                          BezStatystyk->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // As UTF-8 bytes: a searched text keeps every character typed, also those Windows-1250 lacks.
    parametry.ZapiszStrumien(f, klucz(FILTR_TABLICY), filtr.Zapisz().toUtf8());
}

QList<int> TWidokGlowny::ZaznaczoneId() const {
    QList<int> id;
    for (int w : Siatka->ZaznaczoneWiersze()) id.append(Siatka->Wartosc(w, QStringLiteral("ID")).toInt());
    return id;
}

// An empty result tells a missing current row apart from a row whose ID reads as 0.
std::optional<int> TWidokGlowny::BiezaceId() const {
    const int w = Siatka->BiezacyWiersz();
    if (w < 0) return std::nullopt;
    return Siatka->Wartosc(w, QStringLiteral("ID")).toInt();
}

// The grid holds the rows that the filter lets through, so companies filtered out are not in the
// set.
QSet<int> TWidokGlowny::PokazaneId() const {
    QSet<int> id;
    for (int w = 0; w < Siatka->IleWierszy(); ++w) id.insert(Siatka->Wartosc(w, QStringLiteral("ID")).toInt());
    return id;
}

// The company comes first, then the shareholder; an empty field reads as 0. The row number is not
// checked here.
std::pair<int, int> TWidokGlowny::FirmaWiersza(int w) const {
    return {Siatka->Wartosc(w, QStringLiteral("IDFIRMY")).toInt(),
            Siatka->Wartosc(w, QStringLiteral("IDUDZIALOWCA")).toInt()};
}

QList<TKluczWiersza> TWidokGlowny::ZaznaczoneFirmy() const {
    QList<TKluczWiersza> firmy;
    for (int w : Siatka->ZaznaczoneWiersze()) firmy.append({FirmaWiersza(w).first, FirmaWiersza(w).second});
    return firmy;
}

// The first row is made current before the key is looked for, so a null key ends there. An empty
// grid is left alone.
void TWidokGlowny::WrocDoWiersza(const QVariant& klucz) {
    if (Siatka->IleWierszy() == 0) return;
    Siatka->PrzejdzDoWiersza(0);
    if (!klucz.isNull()) Siatka->PrzejdzDoKlucza(klucz);
}

namespace {

// An open menu takes the key presses, so the window's shortcuts do not fire under it. This filter
// looks the pressed key up among the window's actions and runs the command itself. The menu is its
// parent and deletes it; the window has to live as long as the menu does.
class TKlawiszeMenu : public QObject {
public:
    TKlawiszeMenu(QMenu* menu, QWidget* okno) : QObject(menu), menu_(menu), okno_(okno) {}
    bool eventFilter(QObject* obiekt, QEvent* e) override {
        if (obiekt != menu_ || e->type() != QEvent::KeyPress) return false;
        // The combination includes the modifiers, so Ctrl+F5 does not count as F5.
        const QKeySequence klawisz(static_cast<QKeyEvent*>(e)->keyCombination());
        for (QAction* a : okno_->actions()) {
            if (a->shortcut().isEmpty() || a->shortcut() != klawisz) continue;
            menu_->close();
            // The command starts from the event loop, once the menu is closed and this handler has
            // returned, since it may open a modal window of its own. The action is the timer's
            // context, so nothing runs if it is deleted first. With a disabled command the key
            // still closes the menu and is used up.
            if (a->isEnabled()) QTimer::singleShot(0, a, &QAction::trigger);
            return true;
        }
        // Keys that belong to no command, such as the arrows or Enter, go on to the menu itself.
        return false;
    }

private:
    QMenu* menu_;
    QWidget* okno_;
};

}  // namespace

void KlawiszeWMenu(QMenu* menu, QWidget* okno) { menu->installEventFilter(new TKlawiszeMenu(menu, okno)); }

void TPasekPostepu::UstawMaksimum(int maksimum) { pasek_->setMaximum(qMax(0, maksimum)); }
// QProgressBar ignores a value beyond its maximum, so the bar would stay where it was: with a
// maximum of 10, position 12 is shown as 10. The maximum therefore has to be set before the
// position.
void TPasekPostepu::UstawPozycje(int pozycja) { pasek_->setValue(qMin(pozycja, pasek_->maximum())); }
// The bar replaces %p with the percentage: the description "Firmy" at 3 of 12 reads "Firmy  25%".
// An empty description removes the percentage too.
void TPasekPostepu::UstawOpis(const QString& opis) {
    pasek_->setFormat(opis.isEmpty() ? QString() : opis + QStringLiteral("  %p%"));
}
void TPasekPostepu::Zeruj(int maksimum) {
    pasek_->setMaximum(maksimum);
    pasek_->setValue(0);
    pasek_->setFormat(QString());
}

// Remembers the selected rows by key, since their numbers mean nothing once the data is replaced.
// For one selected row or none it stops after UstawDane, and the rest concerns multiple
// selections.
void UstawDaneZZaznaczeniem(TSiatka& siatka, TDaneSiatki dane) {
    QVariantList zaznaczone;
    for (int w : siatka.ZaznaczoneWiersze()) zaznaczone.append(siatka.Wartosc(w, PoleKluczaTablicy));
    siatka.UstawDane(std::move(dane));
    if (zaznaczone.size() <= 1) return;
    // Maps each key to its new row, so the rows are gone through once and not for every selected
    // key. Keys are compared as text, so a number and its written form match. With 5 and 8
    // selected and new rows 8 and 9, only row 0 is selected again.
    QHash<QString, int> numery;
    for (int w = 0; w < siatka.IleWierszy(); ++w) numery.insert(siatka.Wartosc(w, PoleKluczaTablicy).toString(), w);
    QList<int> znowu;
    for (const QVariant& k : zaznaczone)
        if (const auto it = numery.constFind(k.toString()); it != numery.constEnd()) znowu.append(*it);
    // When none of the keys has come back, the selection stays as UstawDane left it.
    if (!znowu.isEmpty()) siatka.ZaznaczWiersze(znowu);
}

}  // namespace tavik
