/*
 * Runs the dialog that edits one monthly row. The tables below name the columns, zbuduj turns each
 * name into a TKontrolka, and the later steps walk kontrolki_. On show, FormShow first settles
 * visibility and size, then WczytajWiersz fills the editors and notes in Pokazane what each one
 * displays. Saving compares the display with Pokazane again, so that only changed columns reach
 * ZapiszZmianyWierszaMiesiaca. Editors are kept as plain QWidget pointers and cast by the Rodzaj
 * of their description, so utworzEdytor and the switches here must agree on the type behind each
 * kind.
 */
#include "ui/UFrmEdycja.h"

#include "constants/uKolumny.h"
#include "ui/uZamykanieOkna.h"
#include "platform/widgets/TKolejnoscTab.h"

#include "platform/pytania/Pytania.h"
#include "platform/widgets/TEtykietaSkracana.h"
#include "ui/UFrmEdytormemo.h"
#include "ui/UPolaEdycji.h"
#include "db/uPolaczenie.h"
#include "constants/uStale.h"
#include "ui/uGeometriaOkna.h"
#include "ui/uRzadPrzyciskow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavik {

namespace {

// Rows of each group's grid; every name takes one label-and-editor pair of columns, a remark
// takes the whole row.
using TUklad = QList<QStringList>;

// Each group in WszystkieGrupy needs an entry, as zbuduj reads the table with at(), which throws
// on a missing key. A name must be known to OpisPola, whose result is dereferenced at once, and
// must stand in one place only, since kontrolki_ is keyed by column. Three names in a row fill
// grid columns 0 to 5, which is what Par = 3 in zbuduj allows for.
const std::map<TGrupaEdycji, TUklad>& ukladGrup() {
    static const std::map<TGrupaEdycji, TUklad> u = {
        {TGrupaEdycji::Firma, {{kdane::UWAGI}, {kdane::ZUS_DATA_PR, kdane::BO_PRZENIESIONY}}},
        {TGrupaEdycji::Dokumenty,
         {{kdane::DOK_DOSTARCZONE, kdane::DOK_OPISANE},
          {kdane::DOK_DATA_DOST, kdane::KP_CZAS},
          {kdane::DOK_DATA_ZAKS, kdane::FK_CZAS}}},
        {TGrupaEdycji::Podatek, {{kdane::PODATEK_UWAGI}}},
        {TGrupaEdycji::JpkVat,
         {{kdane::VAT_AKCEPT, kdane::VAT_KOR_DEKL, kdane::VAT_KOR_KUP},
          {kdane::VAT_7_KWOTA, kdane::VAT_7_ZAP, kdane::VAT_INTRASTAT},
          {kdane::JPK_UWAGI},
          {kdane::VAT_UWAGI}}},
        {TGrupaEdycji::Wynagrodzenia,
         {{kdane::WYN_STATUS, kdane::WYN_WYSLANE, kdane::WYN_DATA_WYS}, {kdane::WYN_UWAGI}}},
        {TGrupaEdycji::Zus,
         {{kdane::ZUS_SP, kdane::ZUS_EP, kdane::ZUS_PRACOWNICY},
          {kdane::ZUS_STAN, kdane::ZUS_SUMA_ZAP, kdane::ZUS_SUMA_KWOTA},
          {kdane::ZUS_PFRON, kdane::ZUS_PFRON_KWOTA},
          {kdane::ZUS_UWAGI}}},
    };
    return u;
}

// A subgroup stacks one field per row, so one pair of columns is enough for it. zbuduj sets the
// subgroups side by side above the remark that ukladGrup gives to Podatek.
const std::map<TPodgrupaPodatku, TUklad>& ukladPodgrup() {
    static const std::map<TPodgrupaPodatku, TUklad> u = {
        {TPodgrupaPodatku::PitFirmowy,
         {{kdane::PODATEK_AKCEPT},
          {kdane::PODATEK_PIT5_KWOTA},
          {kdane::PODATEK_PIT5_ZAP},
          {kdane::PODATEK_PIT5L_KWOTA},
          {kdane::PODATEK_PIT5L_ZAP},
          {kdane::PODATEK_PIT28_KWOTA},
          {kdane::PODATEK_PIT28_ZAP}}},
        {TPodgrupaPodatku::Cit, {{kdane::CIT_AKCEPT}, {kdane::PODATEK_CIT_KWOTA}, {kdane::PODATEK_CIT_ZAP}}},
        {TPodgrupaPodatku::PitPracowniczy,
         {{kdane::PODATEKPR_AKCEPT},
          {kdane::PODATEK_PIT4R},
          {kdane::PODATEK_PIT4R_KWOTA},
          {kdane::PODATEK_PIT4R_ZAP},
          {kdane::PODATEK_PIT8R},
          {kdane::PODATEK_PIT8R_KWOTA},
          {kdane::PODATEK_PIT8R_ZAP}}},
    };
    return u;
}

// Handed to Wypelnij together with StatusyDokumentow, so the two lists have to be changed
// together.
const QList<QColor>& koloryDokumentow() {
    static const QList<QColor> k = {QColor(170, 170, 170), QColor(66, 133, 244), QColor(255, 152, 0),
                                    QColor(230, 200, 0),   QColor(52, 168, 83),  QColor(219, 50, 54)};
    return k;
}

// The partner of StatusyWynagrodzen, in the same way.
const QList<QColor>& koloryWynagrodzen() {
    static const QList<QColor> k = {QColor(170, 170, 170), QColor(66, 133, 244), QColor(52, 168, 83),
                                    QColor(219, 50, 54)};
    return k;
}

// Lays out the nested groups again from the innermost outwards, at once: a group's size hint
// is cached by the layout around it until the group itself has been laid out again, which
// would otherwise wait for the event loop and leave the room of fields hidden just now.
void przeliczUklad(QWidget* w) {
    // Only direct children are listed, since the recursion reaches the deeper ones.
    for (QGroupBox* g : w->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) przeliczUklad(g);
    if (QLayout* l = w->layout()) {
        // activate() does nothing for a layout that still counts as valid, so invalidate() has to
        // come first.
        l->invalidate();
        l->activate();
    }
}

// Fixed widths in pixels. The pairs of grid columns take their width from them, and szerokosc_ in
// turn is measured from the groups.
constexpr int SzerokoscKwoty = 120;
constexpr int SzerokoscDaty = 110;
constexpr int SzerokoscStatusu = 150;

}  // namespace

// Builds the widgets without reading the row; that waits for the first show. The visibility
// settings are copied, so a later change in the opener's object does not reach an open window,
// while polaczenie and parametry are kept as references and must outlive the dialog.
TFrmEdycja::TFrmEdycja(TPolaczenie& polaczenie, TParametry& parametry, const TWidocznoscTablicy& widocznosc,
                       int idDanych, QWidget* rodzic)
    : QDialog(rodzic, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      polaczenie_(polaczenie),
      parametry_(parametry),
      widocznosc_(widocznosc),
      idDanych_(idDanych) {
    setWindowTitle(PodpisOkna(QStringLiteral("Edycja danych: ")));
    zbuduj();
}

// Decides the concrete widget type that the static_casts in the rest of the class rely on:
// changing a type here means changing each switch over Rodzaj. A new kind needs its own case,
// since zbuduj uses the result without asking for null.
QWidget* TFrmEdycja::utworzEdytor(const TOpisPola& opis, QWidget* rodzic) {
    switch (opis.Rodzaj) {
    case TRodzajPola::Uwagi: {
        auto* memo = new TPoleUwag(opis.LimitPisania, rodzic);
        // A remark with a limit above 300 gets the taller box: a limit of 500 gives 52 pixels, a
        // limit of 300 still gives 38.
        memo->setFixedHeight(opis.LimitPisania > 300 ? 52 : 38);
        return memo;
    }
    case TRodzajPola::Data: {
        auto* data = new TPoleDaty(rodzic);
        data->setFixedWidth(SzerokoscDaty);
        return data;
    }
    // The box carries its caption itself, so zbuduj makes no QLabel for it and Etykieta stays
    // null.
    case TRodzajPola::PoleWyboru: return new QCheckBox(opis.Etykieta, rodzic);
    case TRodzajPola::StatusDokumentow:
    case TRodzajPola::StatusWynagrodzen: {
        auto* status = new TWybierakStatusu(rodzic);
        status->setFixedWidth(SzerokoscStatusu);
        return status;
    }
    case TRodzajPola::Godziny: {
        // The same widget type as for Kwota, so loading, comparing and saving handle both kinds in
        // one branch.
        auto* godziny = new TPoleKwoty(opis.Minimum, opis.Maksimum, true, rodzic);
        godziny->setSuffix(QStringLiteral(" godz."));
        godziny->setFixedWidth(SzerokoscKwoty);
        return godziny;
    }
    case TRodzajPola::Kwota: {
        auto* kwota = new TPoleKwoty(opis.Minimum, opis.Maksimum, false, rodzic);
        kwota->setFixedWidth(SzerokoscKwoty);
        return kwota;
    }
    }
    return nullptr;
}

// Creates the editors for all the columns in the tables, whether the board shows them or not;
// afterwards only their visibility changes. The width is measured at the end, while nothing is
// hidden yet, so that switching to all fields later needs no wider window.
void TFrmEdycja::zbuduj() {
    // Puts the rows of a layout into a grid: label and editor per pair of columns.
    const auto wypelnij = [this](QGridLayout* siatka, QWidget* rodzic, const TUklad& uklad, int pierwszyWiersz,
                                 int kolumnSiatki) {
        // Rows already taken at the top of the grid, such as the company name or the tax
        // subgroups, push the table down.
        int w = pierwszyWiersz;
        for (const QStringList& wiersz : uklad) {
            int para = 0;
            for (const QString& kolumna : wiersz) {
                const TOpisPola* opis = OpisPola(kolumna);
                TKontrolka k;
                k.Opis = opis;
                k.Edytor = utworzEdytor(*opis, rodzic);
                // The column name as object name lets BtnZapiszClick find the description of a
                // date field it was handed as a bare widget.
                k.Edytor->setObjectName(kolumna);
                if (opis->Rodzaj == TRodzajPola::PoleWyboru) {
                    // The box takes both columns of its pair: the second one in a row (para = 1)
                    // covers grid columns 2 and 3.
                    siatka->addWidget(k.Edytor, w, 2 * para, 1, 2);
                } else {
                    k.Etykieta = new QLabel(opis->Etykieta, rodzic);
                    k.Etykieta->setTextFormat(Qt::PlainText);
                    k.Etykieta->setBuddy(k.Edytor);
                    siatka->addWidget(k.Etykieta, w, 2 * para);
                }
                if (opis->Rodzaj == TRodzajPola::Uwagi) {
                    k.Przycisk = new QToolButton(rodzic);
                    k.Przycisk->setText(QStringLiteral("..."));
                    k.Przycisk->setToolTip(opis->TytulUwag);
                    k.Przycisk->setFixedWidth(26);
                    // The handler keeps the column name and looks the record up when clicked,
                    // because k is a local that is copied into the map only at the end of this
                    // pass.
                    connect(k.Przycisk, &QToolButton::clicked, this, [this, kolumna] { BtnUwagiClick(kolumna); });
                    auto* obok = new QHBoxLayout;
                    obok->setSpacing(2);
                    obok->addWidget(k.Edytor, 1);
                    obok->addWidget(k.Przycisk, 0, Qt::AlignTop);
                    // A remark runs from column 1 to the end of the grid: 6 columns in a group
                    // (kolumnSiatki = 7), 1 in a subgroup (kolumnSiatki = 2). Anything else in the
                    // same row would lie over it.
                    siatka->addLayout(obok, w, 1, 1, kolumnSiatki - 1);
                } else if (opis->Rodzaj != TRodzajPola::PoleWyboru) {
                    siatka->addWidget(k.Edytor, w, 2 * para + 1, Qt::AlignLeft);
                }
                // The map holds plain pointers; the widgets belong to their Qt parents and are
                // deleted with them.
                kontrolki_[kolumna] = k;
                ++para;
            }
            ++w;
        }
    };
    const auto nowaSiatka = [](QWidget* rodzic, int par) {
        auto* siatka = new QGridLayout(rodzic);
        siatka->setContentsMargins(8, 4, 8, 6);
        siatka->setHorizontalSpacing(8);
        siatka->setVerticalSpacing(4);
        // The last column takes what is left, so the pairs keep their widths.
        siatka->setColumnStretch(2 * par, 1);
        return siatka;
    };

    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(6, 6, 6, 6);
    uklad->setSpacing(OdstepGrupy);
    // The groups scroll inside the window when the screen is too low for them; the buttons
    // stay below, always in sight.
    przewijanie_ = new QScrollArea(this);
    przewijanie_->setFrameShape(QFrame::NoFrame);
    // Lets the content widget follow the width of the viewport instead of staying at its size
    // hint.
    przewijanie_->setWidgetResizable(true);
    zawartosc_ = new QWidget(przewijanie_);
    auto* stosGrup = new QVBoxLayout(zawartosc_);
    stosGrup->setContentsMargins(0, 0, 0, 0);
    stosGrup->setSpacing(OdstepGrupy);

    // The order of WszystkieGrupy is the order of the groups on the screen.
    for (TGrupaEdycji g : WszystkieGrupy) {
        auto* grupa = new QGroupBox(NazwaGrupy(g), zawartosc_);
        grupy_[g] = grupa;
        constexpr int Par = 3;
        QGridLayout* siatka = nowaSiatka(grupa, Par);
        int pierwszy = 0;
        if (g == TGrupaEdycji::Firma) {
            // Names from the database, shown as they are written, never as markup; a long one is
            // cut with "…" (the whole of it in the tooltip) rather than widen the window.
            naglowek_ = new TEtykietaSkracana(grupa);
            QFont pogrubiona = naglowek_->font();
            pogrubiona.setBold(true);
            naglowek_->setFont(pogrubiona);
            // The name spans all 7 columns of the grid (2 * 3 + 1), so the fields of this group
            // start in row 1.
            siatka->addWidget(naglowek_, 0, 0, 1, 2 * Par + 1);
            pierwszy = 1;
        } else if (g == TGrupaEdycji::Podatek) {
            auto* obok = new QHBoxLayout;
            obok->setSpacing(6);
            for (TPodgrupaPodatku pg : WszystkiePodgrupy) {
                auto* podgrupa = new QGroupBox(NazwaPodgrupy(pg), grupa);
                podgrupy_[pg] = podgrupa;
                QGridLayout* s = nowaSiatka(podgrupa, 1);
                // The subgroup is the parent of its editors, so hiding its box hides them too.
                wypelnij(s, podgrupa, ukladPodgrup().at(pg), 0, 2);
                obok->addWidget(podgrupa, 0, Qt::AlignTop);
            }
            obok->addStretch(1);
            siatka->addLayout(obok, 0, 0, 1, 2 * Par + 1);
            pierwszy = 1;
        }
        wypelnij(siatka, grupa, ukladGrup().at(g), pierwszy, 2 * Par + 1);
        stosGrup->addWidget(grupa);
    }
    // Height left over goes below the last group instead of being shared out among them.
    stosGrup->addStretch(1);
    przewijanie_->setWidget(zawartosc_);
    uklad->addWidget(przewijanie_, 1);

    przelacz_ = new TPrzycisk(QStringLiteral("Pokaż wszystkie pola edycyjne"), this);
    zapisz_ = new TPrzycisk(QStringLiteral("Zapisz"), this);
    anuluj_ = new TPrzycisk(QStringLiteral("Anuluj"), this);
    // Push buttons in a QDialog are auto-default, so without this Enter in a field could press one
    // of them.
    for (QPushButton* p : {przelacz_, zapisz_, anuluj_}) p->setAutoDefault(false);
    przelacz_->setMinimumWidth(200);
    connect(przelacz_, &QPushButton::clicked, this, &TFrmEdycja::BtnPrzelaczClick);
    connect(zapisz_, &QPushButton::clicked, this, &TFrmEdycja::BtnZapiszClick);
    // reject() is virtual, so this arrives in the override below, with its question about unsaved
    // changes.
    connect(anuluj_, &QPushButton::clicked, this, &QDialog::reject);
    DodajSkrotZapisu(*this, zapisz_);
    auto* przyciski = new QHBoxLayout;
    przyciski->addWidget(przelacz_);
    przyciski->addStretch(1);
    przyciski->addWidget(zapisz_);
    przyciski->addWidget(anuluj_);
    uklad->addLayout(przyciski);

    // Both status kinds get a TWybierakStatusu from utworzEdytor, which is what makes these casts
    // right.
    for (auto& [kolumna, k] : kontrolki_) {
        if (k.Opis->Rodzaj == TRodzajPola::StatusDokumentow)
            static_cast<TWybierakStatusu*>(k.Edytor)->Wypelnij(StatusyDokumentow, koloryDokumentow());
        if (k.Opis->Rodzaj == TRodzajPola::StatusWynagrodzen)
            static_cast<TWybierakStatusu*>(k.Edytor)->Wypelnij(StatusyWynagrodzen, koloryWynagrodzen());
    }
    // Everything is shown now: the widest the window needs to be (taken from the groups, as a
    // scroll area asks for no more than a few hundred pixels).
    const QMargins m = uklad->contentsMargins();
    // 760 is the least outer width. With margins of 6 on both sides, 748 enters the comparison and
    // the 12 are added back after it.
    szerokosc_ = std::max({zawartosc_->sizeHint().width(), przyciski->sizeHint().width(), 760 - m.left() - m.right()}) +
                 m.left() + m.right();
    // A provisional height; ZastosujWidocznosc sets the one for the shown groups when the window
    // opens.
    resize(szerokosc_, sizeHint().height());
}

// The hint is up to date only after przeliczUklad, which is why ZastosujWidocznosc calls that
// before adding up the heights. A group that zbuduj did not create makes at() throw.
int TFrmEdycja::WysokoscGrupy(TGrupaEdycji grupa) const { return grupy_.at(grupa)->sizeHint().height(); }

// A spontaneous show comes from the window system, for instance when a minimised window is
// restored; loading the row then would wipe out what the user has entered. The Tab order is set
// last, when it is settled which fields show.
void TFrmEdycja::showEvent(QShowEvent* e) {
    if (!e->spontaneous()) FormShow();
    QDialog::showEvent(e);
    UstawKolejnoscTab(this);
}

// Visibility comes before the data: WczytajWiersz may hide the end date of the preferential
// contribution, and ZastosujWidocznosc run after it would show that field again.
void TFrmEdycja::FormShow() {
    ZastosujWidocznosc(false, TMiejsceOkna::NadWlascicielem);
    try {
        WczytajWiersz();
    } catch (const fb::Error& e) {
        // Nothing to edit without the row: say why and close before the user types anything.
        Pytania().Komunikat(QStringLiteral("Nie udało się wczytać danych do edycji.\n") + e.message(),
                            TPytania::Ikona::Blad);
        // Closing waits for the event loop because the window is still inside its showEvent.
        // done() is used instead of reject() so that no question about changes appears.
        QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
    }
}

// Sets what is shown and then fits the window to it. With wszystkie the board's settings are
// passed over. Otherwise a field needs both its own column and its group to be shown, since it
// lies inside the group's box and disappears with it.
void TFrmEdycja::ZastosujWidocznosc(bool wszystkie, TMiejsceOkna miejsce) {
    wszystkie_ = wszystkie;
    const QString& pasma = widocznosc_.WidocznePasma;
    const QString& kolumny = widocznosc_.WidoczneKolumny;
    for (const auto& [g, grupa] : grupy_) grupa->setVisible(wszystkie || GrupaWidoczna(g, pasma));
    for (const auto& [pg, podgrupa] : podgrupy_) podgrupa->setVisible(wszystkie || PodgrupaWidoczna(pg, pasma));
    for (const auto& [kolumna, k] : kontrolki_) {
        const bool widoczne = wszystkie || PoleWidoczne(*k.Opis, kolumny);
        // A check box has neither label nor button, and only a remark has a button, hence the test
        // for null. The casts give the list a single element type.
        for (QWidget* w : {static_cast<QWidget*>(k.Etykieta), k.Edytor, static_cast<QWidget*>(k.Przycisk)})
            if (w) w->setVisible(widoczne);
        if (k.Opis->Rodzaj == TRodzajPola::StatusDokumentow)
            static_cast<TWybierakStatusu*>(k.Edytor)->Wypelnij(StatusyDokumentow, koloryDokumentow());
        if (k.Opis->Rodzaj == TRodzajPola::StatusWynagrodzen)
            static_cast<TWybierakStatusu*>(k.Edytor)->Wypelnij(StatusyWynagrodzen, koloryWynagrodzen());
    }
    // The content goes first because the dialog's own layout measures it. The second call does not
    // descend into the groups: they are children of zawartosc_, not of the dialog itself.
    przeliczUklad(zawartosc_);
    przeliczUklad(this);
    int wysokosc = WysokoscStala;
    // Two shown groups of 80 and 120 pixels give 65 + 83 + 123 = 271. isHidden() reads the group's
    // own flag, while isVisible() would also depend on its parents being shown.
    for (const auto& [g, grupa] : grupy_)
        if (!grupa->isHidden()) wysokosc += WysokoscGrupy(g) + OdstepGrupy;
    // The design height where the screen allows it; below that the groups scroll, and the
    // window is wider by the scroll bar so that no field goes under it.
    int szerokosc = szerokosc_;
    if (wysokosc > DostepnyRozmiar(*this).height())
        szerokosc += przewijanie_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, przewijanie_);
    DopasujDoEkranu(*this, QSize(szerokosc, wysokosc), miejsce);
}

// Reads the row and puts it into the editors. When no row is found, the company and year stay at
// -1 and reject() does not ask about saving. An fb::Error thrown here is handled in FormShow.
void TFrmEdycja::WczytajWiersz() {
    wiersz_ = WczytajWierszMiesiaca(polaczenie_.BazaGlowna, idDanych_);
    idFirmy_ = wiersz_.Znaleziony ? wiersz_.IdFirmy : -1;
    rok_ = wiersz_.Znaleziony ? wiersz_.Rok : -1;
    setWindowTitle(PodpisOkna(QStringLiteral("Edycja danych: ") + wiersz_.NazwaSkrocona));
    // A company without a shareholder has no separator to show.
    naglowek_->setText(wiersz_.Udzialowiec.trimmed().isEmpty()
                           ? wiersz_.NazwaPelna
                           : wiersz_.NazwaPelna + QStringLiteral(" - ") + wiersz_.Udzialowiec);

    for (auto& [kolumna, k] : kontrolki_) {
        // StanPola answers two separate questions: whether the field takes the stored value and
        // whether it can be edited. A field that takes nothing goes on with a null value, through
        // the same branches as an empty column.
        const TStanPola stan = StanPola(kolumna, wiersz_);
        const fb::Value v = stan.Wczytane ? wiersz_.Wartosc(kolumna) : fb::Value();
        k.Wczytane = stan.Wczytane;
        switch (k.Opis->Rodzaj) {
        case TRodzajPola::PoleWyboru:
            // Only 1 ticks the box. A stored 2 shows as unticked, yet stays 2 on saving as long as
            // the user leaves the box alone.
            static_cast<QCheckBox*>(k.Edytor)->setChecked(!v.isNull() && v.toInt() == 1);
            break;
        case TRodzajPola::Kwota:
        case TRodzajPola::Godziny:
            static_cast<TPoleKwoty*>(k.Edytor)->UstawKwote(v.isNull() ? fb::Decimal() : v.toDecimal());
            break;
        case TRodzajPola::Data: static_cast<TPoleDaty*>(k.Edytor)->UstawDate(v.isNull() ? QDate() : v.toDate()); break;
        case TRodzajPola::Uwagi: static_cast<TPoleUwag*>(k.Edytor)->UstawTekst(v.toString()); break;
        case TRodzajPola::StatusDokumentow:
        case TRodzajPola::StatusWynagrodzen:
            // -1 stands for no choice; wartosciDoZapisu writes no negative value.
            static_cast<TWybierakStatusu*>(k.Edytor)->UstawWartosc(v.isNull() ? -1 : int(v.toInt()));
            break;
        }
        // Read back from the editor after it was filled, not taken from v: a field may show a
        // value in another form than the stored one, and would then count as changed without being
        // touched.
        k.Pokazane = pokazane(k);
        k.Edytor->setEnabled(stan.Edytowalne);
        if (k.Etykieta) k.Etykieta->setEnabled(stan.Edytowalne);
    }

    // The end of the preferential contribution means nothing without a preference. Checked
    // here only: the show-all toggle reveals the field all the same.
    const TKontrolka& dataPr = kontrolki_.at(kdane::ZUS_DATA_PR);
    const fb::Value preferencja = wiersz_.Wartosc(kdane::ZUS_CZY_PR);
    // A preference that is null or 0 hides the field and its label, a preference of 1 leaves them.
    if (!dataPr.Edytor->isHidden() && !(!preferencja.isNull() && preferencja.toInt() > 0)) {
        dataPr.Edytor->hide();
        dataPr.Etykieta->hide();
    }
}

// The caption of the button serves as the state, so the text compared here must stay the same as
// the one set in zbuduj and in the else branch.
void TFrmEdycja::BtnPrzelaczClick() {
    if (przelacz_->text() == QStringLiteral("Pokaż wszystkie pola edycyjne")) {
        ZastosujWidocznosc(true, TMiejsceOkna::Zostaw);
        przelacz_->setText(QStringLiteral("Ukryj wyłączone pola edycyjne"));
    } else {
        ZastosujWidocznosc(false, TMiejsceOkna::Zostaw);
        przelacz_->setText(QStringLiteral("Pokaż wszystkie pola edycyjne"));
    }
    // The fields shown moved: Tab follows them.
    UstawKolejnoscTab(this);
}

// Used both for taking the state after loading and for comparing with it, so a kind must give the
// same form each time. A date is compared as text, so that an entry which is no date counts as a
// change too.
QVariant TFrmEdycja::pokazane(const TKontrolka& k) {
    switch (k.Opis->Rodzaj) {
    case TRodzajPola::PoleWyboru: return static_cast<QCheckBox*>(k.Edytor)->isChecked();
    case TRodzajPola::Kwota:
    case TRodzajPola::Godziny: return static_cast<TPoleKwoty*>(k.Edytor)->value();
    case TRodzajPola::Data: return static_cast<TPoleDaty*>(k.Edytor)->displayText();
    case TRodzajPola::Uwagi: return static_cast<TPoleUwag*>(k.Edytor)->Tekst();
    case TRodzajPola::StatusDokumentow:
    case TRodzajPola::StatusWynagrodzen: return static_cast<TWybierakStatusu*>(k.Edytor)->Wartosc();
    }
    return {};
}

// BtnZapiszClick calls this after blednaData found nothing, so the dates read here are proper
// ones. Visibility plays no part: a remark changed in the show-all mode is written even after it
// was hidden again.
std::map<QString, fb::Value> TFrmEdycja::wartosciDoZapisu() const {
    std::map<QString, fb::Value> w;
    for (const auto& [kolumna, k] : kontrolki_) {
        // Only what the user changed is written: whatever else the row holds (a null, a date of
        // any year, a remark's own line breaks, a value the field cannot show) stays as stored.
        if (pokazane(k) == k.Pokazane) continue;
        switch (k.Opis->Rodzaj) {
        case TRodzajPola::PoleWyboru: w[kolumna] = static_cast<QCheckBox*>(k.Edytor)->isChecked() ? 1 : 0; break;
        case TRodzajPola::Kwota:
        case TRodzajPola::Godziny: w[kolumna] = static_cast<TPoleKwoty*>(k.Edytor)->Kwota(); break;
        case TRodzajPola::Data: w[kolumna] = fb::Value(static_cast<TPoleDaty*>(k.Edytor)->Data()); break;
        case TRodzajPola::Uwagi: w[kolumna] = static_cast<TPoleUwag*>(k.Edytor)->Tekst(); break;
        case TRodzajPola::StatusDokumentow:
        case TRodzajPola::StatusWynagrodzen: {
            // Nothing chosen: the column keeps what it held (null or a value without a name).
            const int wartosc = static_cast<TWybierakStatusu*>(k.Edytor)->Wartosc();
            if (wartosc >= 0) w[kolumna] = wartosc;
            break;
        }
        }
    }
    return w;
}

// The first one in the order of kontrolki_, which is sorted by column name and need not follow the
// screen.
TPoleDaty* TFrmEdycja::blednaData() const {
    for (const auto& [kolumna, k] : kontrolki_)
        if (k.Opis->Rodzaj == TRodzajPola::Data && !static_cast<TPoleDaty*>(k.Edytor)->Poprawna())
            return static_cast<TPoleDaty*>(k.Edytor);
    return nullptr;
}

// What counts is the present display, not whether anything was typed: an amount changed from 3 to
// 5 and back to 3 is no change.
bool TFrmEdycja::Zmieniono() const {
    for (const auto& [kolumna, k] : kontrolki_)
        if (pokazane(k) != k.Pokazane) return true;
    return false;
}

// Without a loaded row there is nothing to write to, so the window closes as if unchanged.
void TFrmEdycja::reject() {
    ZamknijPoPytaniu(*this, wiersz_.Znaleziony && Zmieniono(), [this] { BtnZapiszClick(); });
}

// Closes the window through accept() only after a successful save; a wrong date and a failed write
// both return with the window open.
void TFrmEdycja::BtnZapiszClick() {
    // A date that is no date is not guessed at: the user corrects or clears it first.
    if (TPoleDaty* data = blednaData()) {
        // The caption loses its colon to read well inside the sentence: "Data:" becomes "Data".
        QString nazwa = OpisPola(data->objectName())->Etykieta;
        if (nazwa.endsWith(QLatin1Char(':'))) nazwa.chop(1);
        Pytania().Komunikat(QStringLiteral("Pole „%1” nie zawiera poprawnej daty: %2\nPopraw datę albo wyczyść "
                                           "pole klawiszem Delete.")
                                .arg(nazwa, data->displayText()),
                            TPytania::Ikona::Ostrzezenie);
        data->setFocus();
        return;
    }
    QString blad;
    // The call is made even when nothing was changed, with an empty map. The company and year are
    // those kept by WczytajWiersz.
    zapisano_ = ZapiszZmianyWierszaMiesiaca(polaczenie_.BazaGlowna, idDanych_, polaczenie_.IdUzytkownika, idFirmy_,
                                            rok_, wartosciDoZapisu(), &blad);
    if (!zapisano_) {
        // Both statements were rolled back; the window stays open with everything entered, so
        // that nothing is lost and the user can try again or cancel.
        Pytania().Komunikat(QStringLiteral("Nie udało się zapisać danych; wprowadzone zmiany pozostają w oknie.\n") +
                                blad,
                            TPytania::Ikona::Blad);
        return;
    }
    accept();
}

// Connected for remarks only, so the cast holds. The larger editor works on a copy of the text,
// which goes back into the field only when Edytuj returns true; from there it is compared and
// saved like text typed in place.
void TFrmEdycja::BtnUwagiClick(const QString& kolumna) {
    const TKontrolka& k = kontrolki_.at(kolumna);
    auto* memo = static_cast<TPoleUwag*>(k.Edytor);
    QString tekst = memo->Tekst();
    if (TFrmEdytormemo::Edytuj(this, k.Opis->TytulUwag, tekst)) memo->UstawTekst(tekst);
}

// Qt's own order is used only when PrzejdzTabem returns false.
bool TFrmEdycja::focusNextPrevChild(bool dalej) { return PrzejdzTabem(this, dalej) || QDialog::focusNextPrevChild(dalej); }

}  // namespace tavik
