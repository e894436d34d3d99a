/*
 * Shows the register of sent mails with a search, a preview of a single mail and a dialog that
 * deletes old entries. Otworz must be called after construction: it reads the register into
 * wiersze_, and Filtruj then puts the matching rows into the grid without touching wiersze_. The
 * preview looks its mail up in wiersze_, not in the grid. The deleting dialog works on the same
 * log_ object as the register window, which reads everything anew once that dialog has closed.
 */
#include "ui/UFrnLog.h"

#include "constants/uStale.h"
#include "hostapi/Q7FormatyDat.h"
#include "platform/pytania/Pytania.h"
#include "platform/widgets/TKolejnoscTab.h"
#include "platform/widgets/TSiatka.h"
#include "ui/UFrmHtmlView.h"
#include "ui/UPolaEdycji.h"
#include "ui/uGeometriaOkna.h"
#include "ui/uDaneSiatki.h"
#include "ui/uKolumnyTablicy.h"
#include "ui/uRzadPrzyciskow.h"
#include "ui/uWykonanie.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QFormLayout>
#include <QKeyEvent>
#include <QTableView>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace tavik {

namespace {

// Serves as both the minimum size and the size the window asks for when it opens.
const QSize RozmiarRejestru(1200, 600);

// Describes the grid as one band and a column per entry of the table below. The visible columns,
// 140 + 160 + 149 + 133 + 81 + 152 + 322, add 1137 to the band's width.
TDefinicjaSiatki DefinicjaLogu() {
    TDefinicjaSiatki d;
    d.TloNaglowkowKolumn = QColor(221, 221, 221);
    const QString pasmo = QStringLiteral("LOG");
    d.Pasma.append({pasmo, QString(), 0, std::nullopt, std::nullopt, false, true, true});
    struct Opis {
        const char* nazwa;
        const char* naglowek;
        const char* pole;
        int szerokosc;
        TRodzajEdytora edytor;
    };
    const Opis opisy[] = {
        {"GLid", "Id", "id", 0, TRodzajEdytora::Tekst},
        {"GLFIRMA", "Firma", "FIRMA", 140, TRodzajEdytora::Tekst},
        {"GLUDZIALOWIEC", "Udziałowiec", "UDZIALOWIEC", 160, TRodzajEdytora::Tekst},
        {"GLDATA_WYSLANIA", "Data wysłania", "DATA_WYSLANIA", 149, TRodzajEdytora::DataCzas},
        {"GLUZYTKOWNIK", "Użytkownik", "UZYTKOWNIK", 133, TRodzajEdytora::Tekst},
        {"GLTYP_MAILA", "Typ", "TYP_MAILA", 81, TRodzajEdytora::ListaObrazkow},
        {"GLADRES_EMAIL_DO", "Adres wysyłki", "ADRES_EMAIL_DO", 152, TRodzajEdytora::Tekst},
        {"GLTEMAT", "Temat", "TEMAT", 322, TRodzajEdytora::Tekst},
    };
    for (const Opis& o : opisy) {
        TKolumnaSiatki k;
        k.Nazwa = QString::fromLatin1(o.nazwa);
        // Names and fields are plain ASCII; the captions hold Polish letters and so must be read
        // as UTF-8.
        k.Naglowek = QString::fromUtf8(o.naglowek);
        k.Pole = QString::fromLatin1(o.pole);
        k.Pasmo = pasmo;
        k.Edytor = o.edytor;
        // Width 0 in the table marks a column that is neither shown nor offered for customizing;
        // it still gets a width of 60. This concerns "id", which has to be there because the grid
        // uses it as its key field.
        k.Widoczna = o.szerokosc > 0;
        k.DoDostosowania = o.szerokosc > 0;
        k.Szerokosc = o.szerokosc > 0 ? o.szerokosc : 60;
        // The position in TypyMaili is the value paired with each text, so reordering that list
        // would change what a stored type number shows.
        if (o.edytor == TRodzajEdytora::ListaObrazkow)
            for (int i = 0; i < TypyMaili.size(); ++i) k.Pozycje.append({i, TypyMaili[i], QPixmap()});
        d.Kolumny.append(k);
        if (k.Widoczna) d.Pasma.last().Szerokosc += k.Szerokosc;
    }
    return d;
}

}  // namespace

// Asks for a day and deletes the mails up to it. The dialog only borrows the connection and the
// log, so both must outlive it.
TFrmusuwanieLoga::TFrmusuwanieLoga(TPolaczenie& polaczenie, TWyslaneMaile& log, QWidget* parent)
    : QDialog(parent), polaczenie_(polaczenie), log_(log) {
    setWindowTitle(PodpisOkna(QStringLiteral("Usuwanie historii wysłanych maili")));
    // Fixed size, no system buttons: the window ends only through its two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* uwaga = new QGroupBox(QStringLiteral("Uwaga!"), this);
    ostrzezenie_ = new QLabel(uwaga);
    ostrzezenie_->setTextFormat(Qt::PlainText);
    ostrzezenie_->setWordWrap(true);
    QFont pogrubiona = ostrzezenie_->font();
    pogrubiona.setBold(true);
    ostrzezenie_->setFont(pogrubiona);
    ostrzezenie_->setText(
        QStringLiteral("Funkcja usunie wszystkie zapisane maile, których data wysłania jest starsza bądź równa dacie "
                       "podanej w parametrze.\nOPERACJA USUNIĘCIA MAILI JEST NIEODWRACALNA!!!"));
    auto* ukladUwagi = new QVBoxLayout(uwaga);
    ukladUwagi->addWidget(ostrzezenie_);

    auto* parametry = new QGroupBox(QStringLiteral("Parametry"), this);
    data_ = new QDateEdit(parametry);
    data_->setCalendarPopup(true);
    data_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The proposed day lies 365 days back, so accepting it unchanged keeps the last year's mails.
    data_->setDate(QDate::currentDate().addDays(-365));
    auto* ukladParametrow = new QFormLayout(parametry);
    ukladParametrow->addRow(QStringLiteral("Usuń wszystkie maile do daty:"), data_);

    usun_ = new TPrzycisk(QStringLiteral("Usuń"), this);
    anuluj_ = new TPrzycisk(QStringLiteral("Anuluj"), this);
    // With auto-default off on both buttons, Enter in the date field cannot start the deletion.
    usun_->setAutoDefault(false);
    anuluj_->setAutoDefault(false);
    connect(usun_, &QPushButton::clicked, this, Bezpiecznie(&polaczenie_, [this] { BtnUsunClick(); }));
    connect(anuluj_, &QPushButton::clicked, this, &QDialog::reject);
    auto* przyciski = new TUkladRzedu;
    przyciski->DodajPrawy(usun_);
    przyciski->DodajPrawy(anuluj_);

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(uwaga);
    uklad->addWidget(parametry);
    uklad->addStretch(1);
    uklad->addLayout(przyciski);
    // The size hint comes from the layout, so this must follow the last addLayout. 440 by 240 is a
    // lower bound for each side: a hint of 500 by 200 gives 500 by 240.
    setFixedSize(QSize(440, 240).expandedTo(sizeHint()));
    DopasujDoEkranu(*this, size(), TMiejsceOkna::NadWlascicielem);
}

void TFrmusuwanieLoga::BtnUsunClick() {
    // The day is read once, before the question, so the day the user confirms is the day passed to
    // Usun. Answering no leaves the dialog open with the date as it was.
    const QDate dzien = data_->date();
    if (!Pytania().TakNie(QStringLiteral("Potwierdzenie"), QStringLiteral("Czy na pewno chcesz usunąć wszystkie maile do ") +
                                                               q7::DataNaTekst(dzien) + QStringLiteral(" włącznie?")))
        return;
    if (!log_.Usun(dzien))
        Pytania().Komunikat(QStringLiteral("Nie udało się usunąć wybranych maili!"), TPytania::Ikona::Blad);
    accept();
}

TFrnLog::TFrnLog(TPolaczenie& polaczenie, TParametry& parametry, QWidget* parent)
    : QDialog(parent), polaczenie_(polaczenie), log_(polaczenie, parametry) {
    setWindowTitle(PodpisOkna(QStringLiteral("Wysłane maile")));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setMinimumSize(RozmiarRejestru);

    auto* grupa = new QGroupBox(QStringLiteral("Wysłane maile"), this);
    // The search over company, address and subject, and the days sent from and to; an empty day
    // sets no bound.
    szukaj_ = new QLineEdit(grupa);
    szukaj_->setPlaceholderText(QStringLiteral("firma, adres e-mail lub temat"));
    szukaj_->setClearButtonEnabled(true);
    // Both day fields are made here, so they get the same parent and width.
    const auto poleDnia = [grupa] {
        auto* d = new TPoleDaty(grupa);
        d->setFixedWidth(110);
        return d;
    };
    od_ = poleDnia();
    do_ = poleDnia();
    auto* filtr = new QHBoxLayout;
    filtr->addWidget(new QLabel(QStringLiteral("Szukaj:"), grupa));
    filtr->addWidget(szukaj_, 1);
    filtr->addSpacing(12);
    filtr->addWidget(new QLabel(QStringLiteral("Wysłane od:"), grupa));
    filtr->addWidget(od_);
    filtr->addWidget(new QLabel(QStringLiteral("do:"), grupa));
    filtr->addWidget(do_);
    // Filtering runs at every keystroke; it works on the rows already in memory and does not read
    // the register again.
    connect(szukaj_, &QLineEdit::textChanged, this, Bezpiecznie(&polaczenie_, [this] { Filtruj(); }));
    // A day is taken once it is a whole date, or empty.
    for (TPoleDaty* d : {od_, do_})
        connect(d, &QLineEdit::textChanged, this, Bezpiecznie(&polaczenie_, [this, d] {
                    if (d->Poprawna()) Filtruj();
                }));
    siatka_ = new TSiatka(grupa);
    siatka_->UstawDefinicje(DefinicjaLogu());
    siatka_->UstawPoleKlucza(QStringLiteral("id"));
    siatka_->UstawWierszPasm(false);
    siatka_->UstawWysokoscNaglowka(24);
    siatka_->UstawFormaty(FormatyTablicy());
    auto* ukladGrupy = new QVBoxLayout(grupa);
    ukladGrupy->setContentsMargins(4, 4, 4, 4);
    ukladGrupy->addLayout(filtr);
    ukladGrupy->addWidget(siatka_);
    connect(siatka_, &TSiatka::wierszAktywowany, this, Bezpiecznie(&polaczenie_, [this] { PokazMail(); }));
    // The grid consists of two views, and a key press goes to the one with the focus, so
    // eventFilter has to watch both.
    siatka_->WidokPrzypiety()->installEventFilter(this);
    siatka_->WidokPrzewijany()->installEventFilter(this);

    usun_ = new TPrzycisk(QStringLiteral("Usuń "), this);
    zamknij_ = new TPrzycisk(QStringLiteral("Zamknij"), this);
    usun_->setAutoDefault(false);
    zamknij_->setAutoDefault(false);
    // The right to delete only decides here whether the button is seen; Usun asks for it again
    // before it opens the dialog.
    usun_->setVisible(log_.MozeUsuwac());
    connect(usun_, &QPushButton::clicked, this, Bezpiecznie(&polaczenie_, [this] { Usun(); }));
    connect(zamknij_, &QPushButton::clicked, this, &QDialog::accept);
    auto* przyciski = new TUkladRzedu;
    przyciski->DodajPrawy(usun_);
    przyciski->DodajPrawy(zamknij_);

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(grupa, 1);
    uklad->addLayout(przyciski);
    DopasujDoEkranu(*this, RozmiarRejestru, TMiejsceOkna::NadWlascicielem);
}

TFrnLog::~TFrnLog() = default;

// Reads the whole register and then applies the filter fields as they stand, so a search stays in
// force when the list is read again after a deletion.
void TFrnLog::Otworz() {
    wiersze_ = log_.Otworz();
    Filtruj();
}

void TFrnLog::Filtruj() {
    // A half-typed day counts as no bound. It does not start a filtering by itself, but one
    // started by the search text or the other day can meet it.
    const auto dzien = [](const TPoleDaty* d) { return d->Poprawna() ? d->Data() : QDate(); };
    siatka_->UstawDane(DaneSiatki(TWyslaneMaile::Filtruj(wiersze_, szukaj_->text(), dzien(od_), dzien(do_))));
    // New data always puts the cursor on the first row, so the preview has a current row whenever
    // the grid is not empty.
    if (siatka_->IleWierszy() > 0) siatka_->PrzejdzDoWiersza(0);
}

// The tab order is set at each showing, when all the widgets made in the constructor are in place.
void TFrnLog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    UstawKolejnoscTab(this);
}

// Steps in only for an empty grid, where there is no row to activate. Returning true uses the key
// up, so the view and the dialog do not act on it as well; everything else goes to the base class.
bool TFrnLog::eventFilter(QObject* obiekt, QEvent* e) {
    // Enter on an empty log still opens the (empty) preview; on rows the grid reports it.
    if (e->type() == QEvent::KeyPress && siatka_->IleWierszy() == 0) {
        const int klawisz = static_cast<QKeyEvent*>(e)->key();
        if (klawisz == Qt::Key_Return || klawisz == Qt::Key_Enter) {
            Wykonaj(&polaczenie_, [this] { PokazMail(); });
            return true;
        }
    }
    return QDialog::eventFilter(obiekt, e);
}

void TFrnLog::PokazMail() {
    // The grid may be sorted by the user: the row is found by its id. Without a current row
    // the preview comes up empty.
    const QVariant id = siatka_->BiezacyWiersz() >= 0 ? siatka_->WartoscKlucza() : QVariant();
    int wiersz = -1;
    // The search goes through the unfiltered wiersze_, so a filter shifts row numbers just as
    // sorting does: grid row 0 with id 57 may be row 12 here. It stops at the first match.
    for (int i = 0; i < wiersze_.Wiersze.size() && wiersz < 0 && id.isValid(); ++i)
        if (wiersze_.Wartosc(i, QStringLiteral("id")).toVariant() == id) wiersz = i;
    const TMailZLogu mail = TWyslaneMaile::Mail(wiersze_, wiersz);
    TPodglad podglad;
    podglad.Html = mail.Tresc;
    podglad.Tryb = TPodglad::Widok;
    podglad.Temat = mail.Temat;
    podglad.Zalaczniki = mail.Zalaczniki;
    podglad.Logo = log_.Logo();
    // A message of the register was really sent.
    podglad.Podpis = QStringLiteral("Wysłano do: ") + mail.AdresDo;
    TFrmHtmlView::Pokaz(podglad, this);
}

void TFrnLog::Usun() {
    if (!log_.MozeUsuwac()) return;
    {
        // The inner block destroys the dialog before the register is read again.
        TFrmusuwanieLoga okno(polaczenie_, log_, this);
        okno.exec();
    }
    // The result of exec is not looked at, so the list is read again after a cancel too.
    Otworz();
}

// Falls back to Qt's focus chain when PrzejdzTabem reports that it did not handle the step.
bool TFrnLog::focusNextPrevChild(bool dalej) { return PrzejdzTabem(this, dalej) || QDialog::focusNextPrevChild(dalej); }

}  // namespace tavik
