/*
 * Edits the parameters of one company for one year: an existing row, or a new one for a company
 * picked from a list. The form is generated from PolaFirmy(): zbuduj makes the widgets and keeps
 * them in pola_ by column, wczytaj and Wartosci carry values in and out by the same Rodzaj, and
 * dane_ checks and writes them. Edytuj drives it all, calling Przygotuj before exec(). Choosing a
 * company that already has its row turns add mode into edit mode under a lock. The day and list
 * fields at the top keep stored values they cannot offer, so that saving leaves those as they
 * were.
 */
#include "ui/UFrmEdycjaFirm.h"

#include "constants/uKolumny.h"

#include "db/uBlokada.h"
#include "platform/pytania/Zglaszanie.h"
#include "platform/widgets/TEtykietaSkracana.h"
#include "platform/widgets/TKolejnoscTab.h"
#include "ui/uZamykanieOkna.h"

#include "db/uPolaczenie.h"
#include "constants/uStale.h"
#include "platform/pytania/Pytania.h"
#include "platform/widgets/TPolaTekstu.h"
#include "ui/uGeometriaOkna.h"
#include "ui/UPolaEdycji.h"
#include "ui/uWykonanie.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace tavik {

namespace {

// The design size in pixels: contents that need less still get it, contents that need more enlarge
// the window.
constexpr int MinimalnaSzerokosc = 800;
constexpr int MinimalnaWysokosc = 650;

// A column without a check box counts as unticked, since PoleWyboru returns null for it.
bool zaznaczone(const QCheckBox* c) { return c && c->isChecked(); }

// The fields that only a ZUS payer fills in.
const QStringList ZaleznePolaZus = {kfirmy::ZUS_CZY_PRAC, kfirmy::ZUS_ZRODLO, kfirmy::ZUS_DATA_PR, kfirmy::TERMIN_ZUS};

}  // namespace

// --- TPoleDnia ---

TPoleDnia::TPoleDnia(int minimum, int maksimum, QWidget* rodzic)
    : QSpinBox(rodzic), minimum_(minimum), maksimum_(maksimum) {
    // The limits are also kept in members, because UstawDzien widens the spin box's own range by
    // one.
    setRange(minimum, maksimum);
    setFixedWidth(70);
}

// Shows a stored day even when it lies outside the limits. With limits 1 to 31, a 20 is set as it
// is; a 45 widens the range to 0 to 31, sets 0 and shows "45" there as the special text. The first
// step up then gives 1, a regular day.
void TPoleDnia::UstawDzien(const fb::Value& dzien) {
    zapisany_ = dzien;
    const bool wZakresie = !dzien.isNull() && dzien.toInt() >= minimum_ && dzien.toInt() <= maksimum_;
    zachowany_ = !wZakresie;
    if (wZakresie) {
        // The special text is cleared because the minimum is a real day in this branch: left over
        // from an earlier row, it would be shown in place of that day.
        setSpecialValueText(QString());
        setRange(minimum_, maksimum_);
        setValue(int(dzien.toInt()));
    } else {
        // One step below the limits shows the stored value; stepping up leaves it for good.
        setRange(minimum_ - 1, maksimum_);
        // QSpinBox takes an empty special text to mean that there is none and would show the
        // number itself, so a null day is shown as a space.
        setSpecialValueText(dzien.isNull() ? QStringLiteral(" ") : QString::number(dzien.toInt()));
        setValue(minimum_ - 1);
    }
}

// As long as the kept value is shown, it is returned exactly as it came, null included, so saving
// an untouched field does not replace it with the number standing in for it.
fb::Value TPoleDnia::Dzien() const { return Zachowany() ? zapisany_ : fb::Value(value()); }

// --- TListaPozycji ---

TListaPozycji::TListaPozycji(const QStringList& pozycje, QWidget* rodzic) : QComboBox(rodzic) {
    // A QComboBox selects its first entry when an empty list is filled; the index is set back so
    // that nothing looks chosen.
    addItems(pozycje);
    setEditable(false);
    setCurrentIndex(-1);
}

// The stored number is the index of the entry: of three entries, 2 selects the last, while 5 or a
// null selects none and is only remembered.
void TListaPozycji::UstawWartosc(const fb::Value& wartosc) {
    zapisana_ = wartosc;
    const int i = wartosc.isNull() ? -1 : int(wartosc.toInt());
    setCurrentIndex(i >= 0 && i < count() ? i : -1);
}

// With nothing selected the remembered value is returned, so a number without an entry is not lost
// on saving.
fb::Value TListaPozycji::Wartosc() const {
    return currentIndex() >= 0 ? fb::Value(currentIndex()) : zapisana_;
}

// --- TWybierakFirmy ---

void TWybierakFirmy::keyPressEvent(QKeyEvent* e) {
    // In a plain QComboBox an arrow key or a typed letter changes the entry at once and emits
    // activated, which here runs WybierzPozycje with its locking and loading. So these keys just
    // open the list, and the choice is made there.
    const bool otwiera = e->key() == Qt::Key_F4 || e->key() == Qt::Key_Space ||
                         (e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier));
    if (otwiera) {
        showPopup();
        e->accept();
        return;
    }
    // Tab, Escape and the window's shortcuts go on as usual; nothing else chooses an entry.
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab || e->key() == Qt::Key_Escape ||
        (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QComboBox::keyPressEvent(e);
        return;
    }
    // Accepted though ignored, so that the key does not travel on to the parent widgets.
    e->accept();
}

// Turning the wheel over the box would change the company in the same way. As the event is
// accepted, the scroll area does not move either.
void TWybierakFirmy::wheelEvent(QWheelEvent* e) { e->accept(); }

// --- TFrmEdycjaFirm ---

TFrmEdycjaFirm::TFrmEdycjaFirm(TPolaczenie& polaczenie, int rok, int idZldFirmy, QWidget* rodzic)
    : QDialog(rodzic, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      polaczenie_(polaczenie),
      dane_(polaczenie, rok),
      idZldFirmy_(idZldFirmy) {
    // Only the widgets are made here. The data comes in Przygotuj, which can refuse and say so by
    // its result.
    dane_.UstawZglaszanie(&ZglaszanieOkien());
    setWindowTitle(PodpisOkna(QStringLiteral("Parametry firmy")));
    zbuduj();
}

// Defaulted in this file, where db/uBlokada.h is included, so that the lock in blokadaWiersza_ is
// destroyed with its type fully known.
TFrmEdycjaFirm::~TFrmEdycjaFirm() = default;

// True only after a successful save. A refusal by Przygotuj leaves just the lambda, so zapisano
// stays false and the window is never run.
bool TFrmEdycjaFirm::Edytuj(TPolaczenie& polaczenie, TParametry& /*parametry*/, int rok, int idZldFirmy,
                            QWidget* rodzic) {
    bool zapisano = false;
    Wykonaj(&polaczenie, [&] {
        TFrmEdycjaFirm okno(polaczenie, rok, idZldFirmy, rodzic);
        if (!okno.Przygotuj()) return;
        okno.exec();
        zapisano = okno.Zapisano();
    });
    return zapisano;
}

// Fixes the widget type that wczytaj and Wartosci cast to for the same kind. For Ukryte nullptr is
// a regular answer: zbuduj skips the column, and Wartosci passes its stored value through
// unchanged.
QWidget* TFrmEdycjaFirm::utworzPole(const TOpisPolaFirmy& opis, QWidget* rodzic) {
    switch (opis.Rodzaj) {
    case TRodzajPolaFirmy::Tekst: {
        auto* linia = new QLineEdit(rodzic);
        OgraniczPoleTekstu(linia, opis.Dlugosc);
        return linia;
    }
    case TRodzajPolaFirmy::Memo: {
        auto* memo = new TPoleTekstu(opis.Dlugosc, rodzic);
        // Only a memo in the upper group is held low; on a tab it can use the height of the page.
        if (opis.Zakladka == TZakladkaFirmy::Firma) memo->setFixedHeight(46);
        return memo;
    }
    case TRodzajPolaFirmy::Wybor: {
        auto* lista = new TListaPozycji(opis.Pozycje, rodzic);
        lista->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        lista->setMinimumWidth(140);
        return lista;
    }
    case TRodzajPolaFirmy::Flaga: return new QCheckBox(opis.Etykieta, rodzic);
    case TRodzajPolaFirmy::Dzien: return new TPoleDnia(opis.Minimum, opis.Maksimum, rodzic);
    case TRodzajPolaFirmy::Kwota: {
        auto* kwota = new TPoleKwoty(opis.Minimum, opis.Maksimum, false, rodzic);
        kwota->setFixedWidth(130);
        return kwota;
    }
    case TRodzajPolaFirmy::Data: {
        auto* data = new TPoleDaty(rodzic);
        data->setFixedWidth(110);
        return data;
    }
    case TRodzajPolaFirmy::Ukryte: return nullptr;
    }
    return nullptr;
}

// The connections come after the loop over PolaFirmy(), since they look their widgets up in pola_,
// and the size is worked out last, from the finished contents.
void TFrmEdycjaFirm::zbuduj() {
    const auto nowaSiatka = [](QWidget* rodzic) {
        auto* siatka = new QGridLayout(rodzic);
        siatka->setContentsMargins(8, 6, 8, 6);
        siatka->setHorizontalSpacing(8);
        siatka->setVerticalSpacing(5);
        siatka->setColumnStretch(2, 1);
        return siatka;
    };
    const auto etykieta = [](const QString& tekst, QWidget* rodzic) {
        auto* l = new QLabel(tekst, rodzic);
        l->setTextFormat(Qt::PlainText);
        return l;
    };

    // Made without a parent; the scroll area takes ownership of it in setWidget further down.
    auto* tresc = new QWidget;
    auto* ukladTresci = new QVBoxLayout(tresc);
    ukladTresci->setContentsMargins(0, 0, 0, 0);
    ukladTresci->setSpacing(6);

    // The upper group: the company line or the picker, contacts and bank accounts.
    auto* grupaFirmy = new QGroupBox(NazwaZakladki(TZakladkaFirmy::Firma), tresc);
    QGridLayout* siatkaFirmy = nowaSiatka(grupaFirmy);
    etykietaFirmy_ = etykieta(QStringLiteral("Firma i udziałowiec:"), grupaFirmy);
    // Names from the database, shown as they are written, never as markup; a name longer than
    // the window is cut with "…" and shown whole in the tooltip.
    liniaFirmy_ = new TEtykietaSkracana(grupaFirmy);
    QFont pogrubiona = liniaFirmy_->font();
    pogrubiona.setBold(true);
    liniaFirmy_->setFont(pogrubiona);
    etykietaWyboru_ = etykieta(QStringLiteral("Wybierz firmę i udziałowca:"), grupaFirmy);
    wybierak_ = new TWybierakFirmy(grupaFirmy);
    // As wide as the window gives it, whatever the longest name of the list.
    wybierak_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    wybierak_->setMinimumContentsLength(30);
    modelWyboru_ = new QStandardItemModel(0, 2, wybierak_);
    modelWyboru_->setHorizontalHeaderLabels({QStringLiteral("Nr firmy"), QStringLiteral("Firma, udziałowiec")});
    auto* widok = new QTreeView(wybierak_);
    widok->setRootIsDecorated(false);
    widok->setItemsExpandable(false);
    widok->setAllColumnsShowFocus(true);
    widok->setUniformRowHeights(true);
    widok->header()->setStretchLastSection(true);
    widok->setMinimumWidth(520);
    wybierak_->setModel(modelWyboru_);
    wybierak_->setView(widok);
    // The closed box shows the name from column 1; the company number in column 0 is seen only in
    // the opened list.
    wybierak_->setModelColumn(1);
    wybierak_->setMaxVisibleItems(20);
    widok->setColumnWidth(0, 80);
    // activated reports a choice by the user and not a setCurrentIndex from code, so
    // WybierzPozycje can move the index without calling itself again.
    connect(wybierak_, &QComboBox::activated, this,
            Bezpiecznie(&polaczenie_, [this] { WybierzPozycje(wybierak_->currentIndex()); }));
    siatkaFirmy->addWidget(etykietaFirmy_, 0, 0);
    siatkaFirmy->addWidget(liniaFirmy_, 0, 1, 1, 2);
    siatkaFirmy->addWidget(etykietaWyboru_, 1, 0);
    siatkaFirmy->addWidget(wybierak_, 1, 1, 1, 2);

    // The seven tabs of the company's properties.
    auto* grupaWlasciwosci = new QGroupBox(QStringLiteral("Właściwości firmy"), tresc);
    auto* ukladWlasciwosci = new QVBoxLayout(grupaWlasciwosci);
    ukladWlasciwosci->setContentsMargins(6, 6, 6, 6);
    zakladki_ = new QTabWidget(grupaWlasciwosci);
    ukladWlasciwosci->addWidget(zakladki_);
    std::map<TZakladkaFirmy, std::pair<QWidget*, QGridLayout*>> strony;
    // The upper group stands in the same map as the tabs, so the loop over the fields places them
    // all in one way.
    strony[TZakladkaFirmy::Firma] = {grupaFirmy, siatkaFirmy};
    // The order of the tabs. Zus has to stay first, because Przygotuj and BtnZapiszClick reach it
    // by index 0.
    for (TZakladkaFirmy z : {TZakladkaFirmy::Zus, TZakladkaFirmy::PitPracowniczy, TZakladkaFirmy::PitFirmowy,
                             TZakladkaFirmy::Cit, TZakladkaFirmy::JpkVat, TZakladkaFirmy::FirmaOpis,
                             TZakladkaFirmy::Wynagrodzenia}) {
        auto* strona = new QWidget(zakladki_);
        strony[z] = {strona, nowaSiatka(strona)};
        zakladki_->addTab(strona, NazwaZakladki(z));
    }

    std::map<TZakladkaFirmy, int> wiersze;
    // Rows 0 and 1 hold the company line and the picker. For the tabs operator[] creates a counter
    // of 0, so their fields begin at the top.
    wiersze[TZakladkaFirmy::Firma] = 2;
    // A check box takes a whole row; a lump-sum amount stands beside the box before it.
    QHBoxLayout* wierszFlagi = nullptr;
    for (const TOpisPolaFirmy& opis : PolaFirmy()) {
        QWidget* pole = utworzPole(opis, strony.at(opis.Zakladka).first);
        if (!pole) continue;
        pole->setObjectName(opis.Kolumna);
        pola_[opis.Kolumna] = pole;
        QGridLayout* siatka = strony.at(opis.Zakladka).second;
        int& w = wiersze[opis.Zakladka];
        // Depends on the order in PolaFirmy(): an amount directly after a check box goes to
        // position 1 of that row, between the box and the stretch. The pointer is then cleared, so
        // a second amount gets a row and label of its own. A hidden column in between does not
        // part the two, as it is skipped earlier.
        if (opis.Rodzaj == TRodzajPolaFirmy::Kwota && wierszFlagi) {
            wierszFlagi->insertWidget(1, pole);
            wierszFlagi = nullptr;
            continue;
        }
        if (opis.Rodzaj == TRodzajPolaFirmy::Flaga) {
            wierszFlagi = new QHBoxLayout;
            wierszFlagi->setSpacing(8);
            wierszFlagi->addWidget(pole);
            wierszFlagi->addStretch(1);
            siatka->addLayout(wierszFlagi, w++, 0, 1, 3);
            continue;
        }
        wierszFlagi = nullptr;
        // A field without a caption takes the full width and gets no entry in etykiety_.
        if (opis.Etykieta.isEmpty()) {
            siatka->addWidget(pole, w++, 0, 1, 3);
            continue;
        }
        QLabel* l = etykieta(opis.Etykieta, pole->parentWidget());
        l->setBuddy(pole);
        etykiety_[opis.Kolumna] = l;
        siatka->addWidget(l, w, 0);
        const bool szerokie = opis.Rodzaj == TRodzajPolaFirmy::Tekst || opis.Rodzaj == TRodzajPolaFirmy::Memo;
        if (szerokie)
            siatka->addWidget(pole, w, 1, 1, 2);
        else
            siatka->addWidget(pole, w, 1, Qt::AlignLeft);
        ++w;
    }
    // wiersze[z] is by now the first free row. A stretch there takes the spare height and keeps
    // the fields together at the top of the tab.
    for (auto& [z, strona] : strony)
        if (z != TZakladkaFirmy::Firma && z != TZakladkaFirmy::FirmaOpis) strona.second->setRowStretch(wiersze[z], 1);

    // The rules follow what the user changes; while a row is being put in, they wait for the
    // whole row (wczytaj applies them at its end).
    const auto pit = Bezpiecznie(&polaczenie_, [this] {
        if (!wczytywanie_) ZaliczkaPitChange(false);
    });
    const auto cit = Bezpiecznie(&polaczenie_, [this] {
        if (!wczytywanie_) ZaliczkaCitChange(false);
    });
    // The columns listed here must be described as Flaga in PolaFirmy(), otherwise PoleWyboru has
    // no box to connect.
    for (const QLatin1String k : {kfirmy::PODATEK_PIT5, kfirmy::PODATEK_PIT5L, kfirmy::PODATEK_STALY})
        connect(PoleWyboru(k), &QCheckBox::toggled, this, pit);
    for (const QLatin1String k : {kfirmy::PODATEK_CIT, kfirmy::PODATEK_STALY_CIT})
        connect(PoleWyboru(k), &QCheckBox::toggled, this, cit);
    connect(PoleWyboru(kfirmy::ZUS_CZY_PLACI), &QCheckBox::toggled, this, Bezpiecznie(&polaczenie_, [this] {
                if (!wczytywanie_) ZusCzyPlaciChange();
            }));
    // These two need no test of wczytywanie_ in the lambda; ZusZrodloChange makes it itself.
    connect(Lista(kfirmy::ZUS_CZY_PRAC), &QComboBox::currentIndexChanged, this,
            Bezpiecznie(&polaczenie_, [this] { ZusZrodloChange(); }));
    connect(Lista(kfirmy::ZUS_ZRODLO), &QComboBox::currentIndexChanged, this,
            Bezpiecznie(&polaczenie_, [this] { ZusZrodloChange(); }));

    ukladTresci->addWidget(grupaFirmy);
    ukladTresci->addWidget(grupaWlasciwosci, 1);

    // Everything above the buttons scrolls when the screen is lower than the window.
    przewijanie_ = new QScrollArea(this);
    przewijanie_->setWidgetResizable(true);
    przewijanie_->setFrameShape(QFrame::NoFrame);
    // The window is made wide enough for the contents, so only the height may call for scrolling.
    przewijanie_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    przewijanie_->setWidget(tresc);

    zapisz_ = new QPushButton(QStringLiteral("Zapisz"), this);
    anuluj_ = new QPushButton(QStringLiteral("Anuluj"), this);
    for (QPushButton* p : {zapisz_, anuluj_}) {
        p->setAutoDefault(false);
        p->setMinimumWidth(90);
    }
    connect(zapisz_, &QPushButton::clicked, this, Bezpiecznie(&polaczenie_, [this] { BtnZapiszClick(); }));
    connect(anuluj_, &QPushButton::clicked, this, &QDialog::reject);
    DodajSkrotZapisu(*this, zapisz_);
    // The content has no stop of its own between the fields and the buttons.
    przewijanie_->setFocusPolicy(Qt::NoFocus);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    przyciski->addWidget(zapisz_);
    przyciski->addWidget(anuluj_);

    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(8, 8, 8, 8);
    uklad->addWidget(przewijanie_, 1);
    uklad->addLayout(przyciski);

    // Fixed in size: at least its design size, no larger than the screen lets it be.
    const QSize potrzebne = tresc->sizeHint() + QSize(16, przyciski->sizeHint().height() + 30);
    // For contents that need 700 by 900 the size asked for is 800 by 900: each dimension is raised
    // to its minimum separately.
    setMinimumSize(MinimalnaSzerokosc, MinimalnaWysokosc);
    const QSize rozmiar = DopasujDoEkranu(
        *this, QSize(std::max(MinimalnaSzerokosc, potrzebne.width()), std::max(MinimalnaWysokosc, potrzebne.height())),
        TMiejsceOkna::NadWlascicielem);
    // setFixedSize replaces the minimum set above as well, so the size returned by DopasujDoEkranu
    // stands even where it is smaller.
    setFixedSize(rozmiar);
}

// Null both for an unknown column and for a hidden one, which has no widget.
QWidget* TFrmEdycjaFirm::Pole(const QString& kolumna) const {
    const auto it = pola_.find(kolumna);
    return it == pola_.end() ? nullptr : it->second;
}
// Null for check boxes, for amounts placed beside them and for fields without a caption, so
// callers have to test it.
QLabel* TFrmEdycjaFirm::Etykieta(const QString& kolumna) const {
    const auto it = etykiety_.find(kolumna);
    return it == etykiety_.end() ? nullptr : it->second;
}
// This and the typed lookups below return null when the column has no field or a field of another
// type, as qobject_cast does for both.
QCheckBox* TFrmEdycjaFirm::PoleWyboru(const QString& k) const { return qobject_cast<QCheckBox*>(Pole(k)); }
TListaPozycji* TFrmEdycjaFirm::Lista(const QString& k) const { return qobject_cast<TListaPozycji*>(Pole(k)); }
TPoleDnia* TFrmEdycjaFirm::Dzien(const QString& k) const { return qobject_cast<TPoleDnia*>(Pole(k)); }
TPoleKwoty* TFrmEdycjaFirm::Kwota(const QString& k) const { return qobject_cast<TPoleKwoty*>(Pole(k)); }
TPoleDaty* TFrmEdycjaFirm::Data(const QString& k) const { return qobject_cast<TPoleDaty*>(Pole(k)); }
QLineEdit* TFrmEdycjaFirm::Linia(const QString& k) const { return qobject_cast<QLineEdit*>(Pole(k)); }
TPoleTekstu* TFrmEdycjaFirm::Memo(const QString& k) const { return qobject_cast<TPoleTekstu*>(Pole(k)); }

// Called once before exec(); false means the user has already been told why and the window is not
// to be shown. The comparison state is taken at the very end, because wczytaj applies rules that
// may change a field after it was filled.
bool TFrmEdycjaFirm::Przygotuj() {
    pozycje_ = dane_.ListaWyboru();
    modelWyboru_->removeRows(0, modelWyboru_->rowCount());
    for (const TPozycjaWyboru& p : pozycje_) {
        auto* nr = new QStandardItem(QString::number(p.NrFirmy));
        nr->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Rows are added in the order of pozycje_, so the index in the picker is also the index in
        // that list; WybierzPozycje relies on it.
        modelWyboru_->appendRow({nr, new QStandardItem(p.Tekst)});
    }
    // Filling the empty model may have made the first company current, which would look like a
    // choice nobody made.
    wybierak_->setCurrentIndex(-1);

    // An id above 0 opens that row for editing; 0 or less starts a new one from the default
    // values.
    if (idZldFirmy_ > 0) {
        if (!dane_.Wczytaj(idZldFirmy_)) {
            Pytania().Komunikat(QStringLiteral("Nie znaleziono parametrów tej firmy w roku %1.").arg(dane_.Rok()),
                                TPytania::Ikona::Ostrzezenie);
            return false;
        }
        wczytaj(dane_.Wiersz().Wartosci);
    } else {
        wczytaj(DomyslneWartosciFirmy());
    }
    ustawTryb();
    zakladki_->setCurrentIndex(0);  // "ZUS"
    pokazane_ = Wartosci();
    return true;
}

// In add mode a chosen company is a change in itself, even if no field was touched. Otherwise the
// values are compared column by column with pokazane_, where a missing column counts as null.
bool TFrmEdycjaFirm::Zmieniono() const {
    if (!dane_.TrybEdycji() && dane_.Wybrano()) return true;
    const TWartosciFirmy teraz = Wartosci();
    for (const auto& [kolumna, wartosc] : teraz) {
        const auto it = pokazane_.find(kolumna);
        if (!TakieSame(wartosc, it == pokazane_.end() ? fb::Value() : it->second)) return true;
    }
    return false;
}

void TFrmEdycjaFirm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Tab in reading order: the upper group, the tab bar and the shown tab, the buttons.
    UstawKolejnoscTab(this);
}

// An open list is closed before any question appears. The save goes through Wykonaj here because
// this path bypasses the Bezpiecznie wrapper on the button.
void TFrmEdycjaFirm::reject() {
    wybierak_->hidePopup();
    ZamknijPoPytaniu(*this, Zmieniono(), [this] { Wykonaj(&polaczenie_, [this] { BtnZapiszClick(); }); });
}

// Shows the company line in edit mode and the picker in add mode, never both. Called a second time
// when the picked company turns out to have its row already.
void TFrmEdycjaFirm::ustawTryb() {
    const bool edycja = dane_.TrybEdycji();
    etykietaWyboru_->setVisible(!edycja);
    wybierak_->setVisible(!edycja);
    etykietaFirmy_->setVisible(edycja);
    liniaFirmy_->setVisible(edycja);
    liniaFirmy_->setText(edycja ? dane_.Wiersz().Udzialowiec : QString());
}

// Puts a whole row into the fields, with a missing column treated as null. Setting the fields
// fires their signals in the order of pola_, when the rules would see half of the old row and half
// of the new, so wczytywanie_ holds them back. ZusZrodloChange is not caught up on at the end,
// since it could alter a stored value.
void TFrmEdycjaFirm::wczytaj(const TWartosciFirmy& wartosci) {
    wczytywanie_ = true;
    for (const auto& [kolumna, pole] : pola_) {
        const auto it = wartosci.find(kolumna);
        const fb::Value v = it == wartosci.end() ? fb::Value() : it->second;
        switch (OpisPolaFirmy(kolumna)->Rodzaj) {
        case TRodzajPolaFirmy::Tekst: static_cast<QLineEdit*>(pole)->setText(v.toString()); break;
        case TRodzajPolaFirmy::Memo: static_cast<TPoleTekstu*>(pole)->UstawTekst(v.toString()); break;
        case TRodzajPolaFirmy::Wybor: static_cast<TListaPozycji*>(pole)->UstawWartosc(v); break;
        // Only a stored 1 ticks the box; null and other numbers leave it empty.
        case TRodzajPolaFirmy::Flaga: static_cast<QCheckBox*>(pole)->setChecked(!v.isNull() && v.toInt() == 1); break;
        case TRodzajPolaFirmy::Dzien: static_cast<TPoleDnia*>(pole)->UstawDzien(v); break;
        case TRodzajPolaFirmy::Kwota:
            static_cast<TPoleKwoty*>(pole)->UstawKwote(v.isNull() ? fb::Decimal() : v.toDecimal());
            break;
        case TRodzajPolaFirmy::Data: static_cast<TPoleDaty*>(pole)->UstawDate(v.isNull() ? QDate() : v.toDate()); break;
        case TRodzajPolaFirmy::Ukryte: break;
        }
    }
    // Run while wczytywanie_ is still set: the setChecked inside them fires toggled, and the
    // handler would otherwise apply the rule again as if the user had clicked.
    ZaliczkaPitChange(true);
    ZaliczkaCitChange(true);
    ZusCzyPlaciChange();
    wczytywanie_ = false;
}

// Returns the full set of values, changed or not. The same method gives both the state kept in
// pokazane_ and the one to be saved, so the two can be compared column by column.
TWartosciFirmy TFrmEdycjaFirm::Wartosci() const {
    // Columns without a field of their own keep what the row (or a new row) holds.
    TWartosciFirmy w = dane_.TrybEdycji() ? dane_.Wiersz().Wartosci : DomyslneWartosciFirmy();
    for (const auto& [kolumna, pole] : pola_) {
        switch (OpisPolaFirmy(kolumna)->Rodzaj) {
        case TRodzajPolaFirmy::Tekst: w[kolumna] = static_cast<QLineEdit*>(pole)->text(); break;
        case TRodzajPolaFirmy::Memo: w[kolumna] = static_cast<TPoleTekstu*>(pole)->Tekst(); break;
        case TRodzajPolaFirmy::Wybor: w[kolumna] = static_cast<TListaPozycji*>(pole)->Wartosc(); break;
        case TRodzajPolaFirmy::Flaga: w[kolumna] = static_cast<QCheckBox*>(pole)->isChecked() ? 1 : 0; break;
        case TRodzajPolaFirmy::Dzien: w[kolumna] = static_cast<TPoleDnia*>(pole)->Dzien(); break;
        case TRodzajPolaFirmy::Kwota: w[kolumna] = static_cast<TPoleKwoty*>(pole)->Kwota(); break;
        case TRodzajPolaFirmy::Data: w[kolumna] = fb::Value(static_cast<TPoleDaty*>(pole)->Data()); break;
        case TRodzajPolaFirmy::Ukryte: break;
        }
    }
    return w;
}

// Acts only in add mode and on a real entry; index -1 means nothing is chosen. The lock is taken
// before the row is loaded, so that the values shown are not ones another user is still editing.
void TFrmEdycjaFirm::WybierzPozycje(int wiersz) {
    if (dane_.TrybEdycji() || wiersz < 0 || wiersz >= pozycje_.size()) return;
    const TPozycjaWyboru& pozycja = pozycje_[wiersz];
    // A row of the year that another user already made is edited under its lock, as "Edytuj"
    // does; while someone holds it, the window stays in add mode with nothing chosen.
    if (const int id = dane_.ZnajdzWiersz(pozycja)) {
        // Reached only with a non-zero id; a company without a row for the year goes on without a
        // lock.
        auto blokada = std::make_unique<TBlokada>(polaczenie_);
        if (!blokada->Zablokuj(TBlokada::KluczFirmy(id))) {
            blokada->Odblokuj();
            Pytania().Komunikat(KomunikatBlokadyFirmy(pozycja.Tekst, blokada->Wlasciciel()), TPytania::Ikona::Ostrzezenie);
            wybierak_->setCurrentIndex(-1);
            return;
        }
        // The lock moves into the member only once it was obtained, and is then kept while the row
        // is being edited.
        blokadaWiersza_ = std::move(blokada);
    }
    wybierak_->setCurrentIndex(wiersz);
    // The values entered before the choice stay in the fields for a new row.
    if (dane_.Wybierz(pozycja)) {
        // The company already has its row for the year: that row is edited from now on.
        wczytaj(dane_.Wiersz().Wartosci);
        // The mode is settled before the new comparison state is taken. From here on only changes
        // to the loaded row count, and the choice itself no longer does.
        ustawTryb();
        pokazane_ = Wartosci();
    } else {
        // A new row has nothing to lock. This also drops a lock taken above when ZnajdzWiersz
        // found a row but Wybierz did not.
        blokadaWiersza_.reset();
    }
}

// ZaliczkaPit makes the decision from the three boxes; this method only carries its answer to the
// fixed-advance box and to the amount beside it. przyOtwarciu tells it whether a row is being
// loaded or the user has clicked.
void TFrmEdycjaFirm::ZaliczkaPitChange(bool przyOtwarciu) {
    QCheckBox* staly = PoleWyboru(kfirmy::PODATEK_STALY);
    const TStanZaliczki s =
        ZaliczkaPit(zaznaczone(PoleWyboru(kfirmy::PODATEK_PIT5)), zaznaczone(PoleWyboru(kfirmy::PODATEK_PIT5L)),
                    staly->isChecked(), przyOtwarciu);
    staly->setEnabled(s.Aktywna);
    // Outside loading, setChecked leads back into this method through toggled. The comparison ends
    // that as soon as ZaliczkaPit agrees with the box.
    if (staly->isChecked() != s.Zaznaczona) staly->setChecked(s.Zaznaczona);
    Kwota(kfirmy::PODATEK_STALY_KWOTA)->setVisible(s.KwotaWidoczna);
}

// The same for CIT, where one box instead of two decides about the advance.
void TFrmEdycjaFirm::ZaliczkaCitChange(bool przyOtwarciu) {
    QCheckBox* staly = PoleWyboru(kfirmy::PODATEK_STALY_CIT);
    const TStanZaliczki s = ZaliczkaCit(zaznaczone(PoleWyboru(kfirmy::PODATEK_CIT)), staly->isChecked(), przyOtwarciu);
    staly->setEnabled(s.Aktywna);
    if (staly->isChecked() != s.Zaznaczona) staly->setChecked(s.Zaznaczona);
    Kwota(kfirmy::PODATEK_STALY_CIT_KWOTA)->setVisible(s.KwotaWidoczna);
}

void TFrmEdycjaFirm::ZusCzyPlaciChange() {
    // Disabled fields keep their values, which are saved as they are.
    const bool platnik = zaznaczone(PoleWyboru(kfirmy::ZUS_CZY_PLACI));
    for (const QString& k : ZaleznePolaZus) {
        // Each name in ZaleznePolaZus must have a field, while a label may be missing.
        Pole(k)->setEnabled(platnik);
        if (QLabel* l = Etykieta(k)) l->setEnabled(platnik);
    }
}

// Runs when either of the two lists changes, because PoprawZrodloZus judges the pair together.
void TFrmEdycjaFirm::ZusZrodloChange() {
    // Only what the user changes: a stored row is shown as it is.
    if (wczytywanie_) return;
    TListaPozycji* zrodlo = Lista(kfirmy::ZUS_ZRODLO);
    int wartosc = zrodlo->currentIndex();
    // wartosc goes in as the chosen index and, when the answer is true, comes back as the one to
    // use instead.
    if (PoprawZrodloZus(Lista(kfirmy::ZUS_CZY_PRAC)->currentIndex(), wartosc)) {
        Pytania().Komunikat(KomunikatZrodlaZus, TPytania::Ikona::Informacja);
        // This emits currentIndexChanged when the index differs, so the method runs once more on
        // the corrected pair.
        zrodlo->setCurrentIndex(wartosc);
    }
}

// The values are read once, so what Sprawdz has passed is exactly what Zapisz receives. Each
// failed step returns with the window open; only after the write does accept() close it.
void TFrmEdycjaFirm::BtnZapiszClick() {
    const TWartosciFirmy wartosci = Wartosci();
    const QString komunikat = dane_.Sprawdz(wartosci);
    if (!komunikat.isEmpty()) {
        Pytania().Komunikat(komunikat, TPytania::Ikona::Ostrzezenie);
        return;
    }
    // A date that is no date is not guessed at: the user corrects or clears it first.
    TPoleDaty* data = Data(kfirmy::ZUS_DATA_PR);
    if (!data->Poprawna()) {
        Pytania().Komunikat(QStringLiteral("Pole „Data zakończenia preferencyjnej składki ZUS” nie zawiera poprawnej "
                                           "daty: %1\nPopraw datę albo wyczyść pole klawiszem Delete.")
                                .arg(data->displayText()),
                            TPytania::Ikona::Ostrzezenie);
        // The ZUS tab is brought forward first, since a field on a tab that is not shown could not
        // take the focus visibly.
        zakladki_->setCurrentIndex(0);
        data->setFocus();
        return;
    }
    QString blad;
    // pokazane_ goes along as the state before the user's changes, next to the new values.
    if (!dane_.Zapisz(wartosci, pokazane_, PytajOKonflikt(ZglaszanieOkien()), &blad)) {
        // Rolled back as a whole; the window stays open with everything entered, so that
        // nothing is lost and the user can try again or cancel.
        Pytania().Komunikat(
            QStringLiteral("Nie udało się zapisać parametrów firmy; wprowadzone dane pozostają w oknie.\n") + blad,
            TPytania::Ikona::Blad);
        return;
    }
    // Edytuj reads this after exec() has ended and returns it to its caller.
    zapisano_ = true;
    accept();
}

// Qt moves the focus itself only when PrzejdzTabem returns false.
bool TFrmEdycjaFirm::focusNextPrevChild(bool dalej) { return PrzejdzTabem(this, dalej) || QDialog::focusNextPrevChild(dalej); }

}  // namespace tavik
