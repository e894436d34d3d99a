#include "ui/UFrmEdycjaFirm.h"
#include "ui/uZakladkaPrzydzialy.h"
#include "ui/uZakladkiEmail.h"
#include "ui/UUstawienia.h"
#include "ui/uZamykanieOkna.h"
#include "platform/pytania/Zglaszanie.h"
#include "platform/widgets/TKolejnoscTab.h"

#include "platform/pytania/Pytania.h"
#include "db/Uparametry.h"
#include "db/uBlokada.h"
#include "db/uHaslaPoczty.h"
#include "ledger/UParametryEmail.h"
#include "db/uPolaczenie.h"
#include "constants/uStale.h"
#include "ui/uGeometriaOkna.h"
#include "ui/uWykonanie.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tavik {

namespace {

// These captions are also the keys that Zakladka and ZakladkaWidoczna search by, so a changed text
// changes what their callers must pass.
const QString ZakladkaMojeFirmy = QStringLiteral("Moje firmy");
const QString ZakladkaPrzydzialy = QStringLiteral("Przydzielanie firm");
const QString ZakladkaParametryEmail = QStringLiteral("Parametry e-mail");
const QString ZakladkaWzoryEmail = QStringLiteral("Wzory e-mail");
const QString ZakladkaParametryRozne = QStringLiteral("Parametry różne");

// The window at design; smaller screens get what they have.
const QSize RozmiarProjektu(1000, 640);

// Columns of the "Moje firmy" list in field order. Those the user may show or hide are offered
// in the header's menu; ID_FIRMY and TYP stay hidden.
struct KolumnaListy {
    const char* pole;
    // UTF-8 text, converted with fromUtf8 both for the header and for the header's menu.
    const char* podpis;
    // The state at the start only; the header's menu can change it later for columns with
    // doWyboru.
    bool widoczna;
    bool doWyboru;
    int szerokosc;
};
// A line's position here is its column number, and TModelMoichFirm::data switches on the same
// numbers. Inserting or moving a line therefore means changing the cases there too. FIRMA_SKROT,
// for example, is column 3: hidden at first, but offered in the menu.
constexpr KolumnaListy KolumnyListy[] = {
    {"ID_FIRMY", "ID Firmy", false, false, 70},
    {"FIRMA_NR", "Nr Firmy", true, true, 70},
    {"TYP", "Typ Firmy", false, false, 80},
    {"FIRMA_SKROT", "Nazwa skrócona firmy", false, true, 170},
    {"FIRMA_PELNA", "Pełna nazwa firmy", true, true, 390},
    {"NIP", "NIP", true, true, 100},
    {"UDZIALOWIEC", "Udziałowiec", true, true, 170},
    {"EMAIL", "E-mail", true, true, 200},
};
constexpr int LiczbaKolumn = int(std::size(KolumnyListy));

// A database NULL is shown as an empty cell.
QString tekstWartosci(const fb::Value& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

// The list's lines as the table shows them: plain text, read only.
class TModelMoichFirm : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The reset makes the view drop its current line and selection, so whoever calls this has to
    // set the focus again, as otworzListe does.
    void Ustaw(std::vector<TFirmaUzytkownika> firmy) {
        beginResetModel();
        firmy_ = std::move(firmy);
        endResetModel();
    }
    const std::vector<TFirmaUzytkownika>& Firmy() const { return firmy_; }
    // Searches by the roster row's Id, not by IdFirmy, and gives -1 when it is absent. Row numbers
    // may shift with a reload, so the commands remember ids and come back here for the row.
    int Wiersz(int idZldFirmy) const {
        for (size_t i = 0; i < firmy_.size(); ++i)
            if (firmy_[i].Id == idZldFirmy) return int(i);
        return -1;
    }

    int rowCount(const QModelIndex& rodzic = QModelIndex()) const override {
        // A valid parent would ask for children of a cell, and a flat table has none.
        return rodzic.isValid() ? 0 : int(firmy_.size());
    }
    int columnCount(const QModelIndex& rodzic = QModelIndex()) const override {
        return rodzic.isValid() ? 0 : LiczbaKolumn;
    }
    QVariant data(const QModelIndex& indeks, int rola) const override {
        if (!indeks.isValid() || indeks.row() >= rowCount()) return QVariant();
        // A name longer than its column can be read whole in the tooltip.
        if (rola == Qt::ToolTipRole) return data(indeks, Qt::DisplayRole);
        if (rola != Qt::DisplayRole) return QVariant();
        const TFirmaUzytkownika& f = firmy_[size_t(indeks.row())];
        switch (indeks.column()) {
        case 0: return f.IdFirmy;
        case 1: return tekstWartosci(f.FirmaNr);
        case 2: {
            // NULL becomes -1, which fails the range test just as a number past the end of the
            // list does, so both show an empty cell. With three names in the list, 0 to 2 give a
            // name and 3 gives none.
            const int typ = f.Typ.isNull() ? -1 : int(f.Typ.toInt());
            return typ >= 0 && typ < RodzajeKsiegowosci.size() ? RodzajeKsiegowosci[typ] : QString();
        }
        case 3: return f.FirmaSkrot;
        case 4: return f.FirmaPelna;
        case 5: return f.Nip;
        case 6: return tekstWartosci(f.Udzialowiec);
        case 7: return f.Email;
        }
        return QVariant();
    }
    QVariant headerData(int sekcja, Qt::Orientation orientacja, int rola) const override {
        if (orientacja != Qt::Horizontal || rola != Qt::DisplayRole || sekcja < 0 || sekcja >= LiczbaKolumn)
            return QVariant();
        return QString::fromUtf8(KolumnyListy[sekcja].podpis);
    }
    Qt::ItemFlags flags(const QModelIndex& indeks) const override {
        return indeks.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    std::vector<TFirmaUzytkownika> firmy_;
};

TFrmUstawienia::TFrmUstawienia(TPolaczenie& polaczenie, TParametry& parametry, int rok, TRaport* raport,
                               QWidget* rodzic)
    : QDialog(rodzic, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint),
      polaczenie_(polaczenie),
      parametry_(parametry),
      rok_(rok),
      raport_(raport),
      mojeFirmy_(polaczenie.BazaGlowna, polaczenie.IdUzytkownika) {
    mojeFirmy_.UstawZglaszanie(&ZglaszanieOkien());
    OtworzEdycjeFirmy = &TFrmEdycjaFirm::Edytuj;
    setWindowTitle(PodpisOkna(QStringLiteral("Ustawienia")));

    zakladki_ = new QTabWidget(this);
    zakladki_->addTab(zbudujMojeFirmy(), ZakladkaMojeFirmy);
    // Caretaker assignment: its list is read each time the tab is selected.
    auto* przydzialy = new TZakladkaPrzydzialy(polaczenie_, rok_);
    przydzialy_ = przydzialy;
    zakladki_->addTab(przydzialy_, ZakladkaPrzydzialy);
    connect(this, &TFrmUstawienia::zakladkaPrzydzialowWybrana, przydzialy,
            Bezpiecznie(&polaczenie_, [przydzialy] { przydzialy->Otworz(); }));
    connect(przydzialy, &TZakladkaPrzydzialy::ZmienionoRoster, this, &TFrmUstawienia::PrzydzialyZmienione);
    // The e-mail parameters and templates; the default templates and the templates' file
    // dialogs are in the module's folder.
    email_ = new TZakladkiEmail(
        polaczenie_.SciezkaModulu.isEmpty() ? QString() : QFileInfo(polaczenie_.SciezkaModulu).absolutePath(), this);
    zakladki_->addTab(email_->StronaParametrow(), ZakladkaParametryEmail);
    zakladki_->addTab(email_->StronaWzorow(), ZakladkaWzoryEmail);
    zakladki_->addTab(zbudujParametryRozne(), ZakladkaParametryRozne);
    connect(zakladki_, &QTabWidget::currentChanged, this, [this](int indeks) {
        if (zakladki_->widget(indeks) == przydzialy_ && polaczenie_.CzyAdmin) emit zakladkaPrzydzialowWybrana();
        // A page laid out only now: Tab follows its fields.
        if (isVisible()) UstawKolejnoscTab(this);
    });

    zapisz_ = new QPushButton(QStringLiteral("Zapisz"), this);
    anuluj_ = new QPushButton(QStringLiteral("Anuluj"), this);
    for (QPushButton* p : {zapisz_, anuluj_}) p->setAutoDefault(false);
    connect(zapisz_, &QPushButton::clicked, this, [this] { Zapisz(); });
    connect(anuluj_, &QPushButton::clicked, this, &QDialog::reject);
    DodajSkrotZapisu(*this, zapisz_);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    przyciski->addWidget(zapisz_);
    przyciski->addWidget(anuluj_);

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(zakladki_, 1);
    uklad->addLayout(przyciski);

    setMinimumSize(720, 480);
    // Fits the screen it comes up on (a laptop's 1366 x 768 included), frame and task bar left.
    QSize rozmiar = RozmiarProjektu;
    const QList<QRect> ekrany = DostepneEkrany();
    if (!ekrany.isEmpty()) rozmiar = rozmiar.boundedTo(ekrany.first().size() - QSize(20, 40));
    resize(rozmiar.expandedTo(minimumSize()));
}

TFrmUstawienia::~TFrmUstawienia() = default;

QWidget* TFrmUstawienia::zbudujMojeFirmy() {
    auto* strona = new QWidget;
    grupaFirm_ = new QGroupBox(strona);
    model_ = new TModelMoichFirm(this);
    lista_ = new QTableView(grupaFirm_);
    lista_->setObjectName(QStringLiteral("ListaFirm"));
    lista_->setModel(model_);
    lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista_->setSelectionMode(QAbstractItemView::SingleSelection);
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the buttons; the arrows move in it.
    lista_->setTabKeyNavigation(false);
    lista_->setWordWrap(false);
    lista_->verticalHeader()->hide();
    lista_->verticalHeader()->setDefaultSectionSize(22);
    lista_->horizontalHeader()->setHighlightSections(false);
    lista_->horizontalHeader()->setStretchLastSection(true);
    // The focused line in money green with black text, as in the module's other lists.
    QPalette paleta = lista_->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        paleta.setColor(g, QPalette::Highlight, QColor(192, 220, 192));
        paleta.setColor(g, QPalette::HighlightedText, Qt::black);
    }
    lista_->setPalette(paleta);
    for (int i = 0; i < LiczbaKolumn; ++i) {
        lista_->setColumnWidth(i, KolumnyListy[i].szerokosc);
        lista_->setColumnHidden(i, !KolumnyListy[i].widoczna);
    }
    // The columns the user may show or hide, from the header's menu.
    lista_->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lista_->horizontalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu menu(this);
        for (int i = 0; i < LiczbaKolumn; ++i) {
            if (!KolumnyListy[i].doWyboru) continue;
            QAction* a = menu.addAction(QString::fromUtf8(KolumnyListy[i].podpis));
            a->setCheckable(true);
            a->setChecked(!lista_->isColumnHidden(i));
            connect(a, &QAction::toggled, this, [this, i](bool widoczna) { lista_->setColumnHidden(i, !widoczna); });
        }
        menu.exec(lista_->horizontalHeader()->mapToGlobal(p));
    });
    lista_->installEventFilter(this);
    connect(lista_, &QAbstractItemView::doubleClicked, this, [this] { Edytuj(); });
    auto* ukladGrupy = new QVBoxLayout(grupaFirm_);
    ukladGrupy->addWidget(lista_);

    dodaj_ = new QPushButton(QStringLiteral("Dodaj"), strona);
    edytuj_ = new QPushButton(QStringLiteral("Edytuj"), strona);
    usun_ = new QPushButton(QStringLiteral("Usuń"), strona);
    kopiuj_ = new QPushButton(QStringLiteral("Kopiuj firmy z poprzedniego roku"), strona);
    for (QPushButton* p : {dodaj_, edytuj_, usun_, kopiuj_}) p->setAutoDefault(false);
    connect(dodaj_, &QPushButton::clicked, this, [this] { Dodaj(); });
    connect(edytuj_, &QPushButton::clicked, this, [this] { Edytuj(); });
    connect(usun_, &QPushButton::clicked, this, [this] { Usun(); });
    connect(kopiuj_, &QPushButton::clicked, this, [this] { KopiujFirmy(); });
    auto* przyciski = new QHBoxLayout;
    przyciski->addWidget(dodaj_);
    przyciski->addWidget(edytuj_);
    przyciski->addWidget(usun_);
    przyciski->addStretch(1);
    przyciski->addWidget(kopiuj_);

    auto* uklad = new QVBoxLayout(strona);
    uklad->addWidget(grupaFirm_, 1);
    uklad->addLayout(przyciski);
    return strona;
}

QWidget* TFrmUstawienia::zbudujParametryRozne() {
    auto* strona = new QWidget;
    auto* grupa = new QGroupBox(QStringLiteral("Główna tabela danych"), strona);
    przywrocUklad_ = new QPushButton(QStringLiteral("Przywróć domyślne ustawienia tabeli głównej"), grupa);
    przywrocUklad_->setAutoDefault(false);
    connect(przywrocUklad_, &QPushButton::clicked, this, [this] { PrzywrocUkladSiatek(); });
    auto* ukladGrupy = new QHBoxLayout(grupa);
    ukladGrupy->addWidget(przywrocUklad_);
    ukladGrupy->addStretch(1);
    // "Opcje statystyk" and "ZUS wakacje składkowe" are stored with the e-mail settings.
    auto* uklad = new QVBoxLayout(strona);
    // The two groups are owned by email_ in content but placed here, so their values are loaded
    // and collected together with the e-mail pages.
    uklad->addWidget(email_->GrupaStatystyk());
    uklad->addWidget(email_->GrupaWakacji());
    uklad->addWidget(grupa);
    uklad->addStretch(1);
    return strona;
}

const std::vector<TFirmaUzytkownika>& TFrmUstawienia::Firmy() const { return model_->Firmy(); }

int TFrmUstawienia::BiezacaFirma() const {
    // Without a current line the row is -1 and the result is 0. The editor reads 0 as add mode, so
    // a caller that wants to edit or remove must stop on it.
    const int w = lista_->currentIndex().row();
    return w >= 0 && w < int(Firmy().size()) ? Firmy()[size_t(w)].Id : 0;
}

// Sets the current index, which the commands read, and the selection, which the user sees, so that
// the two agree. An unknown id returns false and leaves the focus where it was.
bool TFrmUstawienia::UstawBiezacaFirme(int idZldFirmy) {
    const int w = model_->Wiersz(idZldFirmy);
    if (w < 0) return false;
    lista_->setCurrentIndex(model_->index(w, 1));
    lista_->selectRow(w);
    return true;
}

void TFrmUstawienia::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!e->spontaneous()) FormShow();
    UstawKolejnoscTab(this);
}

void TFrmUstawienia::FormShow() {
    zmienionoFirmy_ = false;
    zamknijModul_ = false;
    setWindowTitle(PodpisOkna(QStringLiteral("Ustawienia")));
    grupaFirm_->setTitle(QStringLiteral("Firmy i udziałowcy - Rok obrachunkowy: ") + QString::number(rok_));
    zakladki_->setCurrentIndex(0);
    Wykonaj(&polaczenie_, [this] { otworzListe(BiezacaFirma()); });
    // Anybody but an administrator goes without the tab. It is taken out, not hidden: the tab
    // bar's arrow keys and mouse wheel still reach a hidden tab.
    const int przydzialy = zakladki_->indexOf(przydzialy_);
    if (polaczenie_.CzyAdmin && przydzialy < 0)
        zakladki_->insertTab(1, przydzialy_, ZakladkaPrzydzialy);
    else if (!polaczenie_.CzyAdmin && przydzialy >= 0)
        zakladki_->removeTab(przydzialy);
    wczytajEmail();
    aktualizujPolecenia();
}

void TFrmUstawienia::wczytajEmail() {
    emailWczytany_ = false;
    Wykonaj(&polaczenie_, [this] {
        const QString folder =
            polaczenie_.SciezkaModulu.isEmpty() ? QString() : QFileInfo(polaczenie_.SciezkaModulu).absolutePath();
        // What the store holds, and what the window shows (the default template files added):
        // "Zapisz" writes what the user changed and leaves what others stored since.
        zapisaneEmail_ = WczytajParametryEmail(parametry_, polaczenie_.IdUzytkownika,
                                               polaczenie_.Wdrozenie().KluczHasel, QString());
        email_->Wczytaj(WczytajParametryEmail(parametry_, polaczenie_.IdUzytkownika,
                                              polaczenie_.Wdrozenie().KluczHasel, folder));
        pokazaneEmail_ = email_->Pobierz();
        email_->UstawPlikCA(polaczenie_.Wdrozenie().PlikCA);
        emailWczytany_ = true;
    });
}

// Reads the list again and puts the focus on the line of `naFirme`, or on the first line when
// that one is not there. An error leaves the list empty (the caller's runner reports it).
void TFrmUstawienia::otworzListe(int naFirme) {
    // Read into a local first, so the model is changed in one step once the query has succeeded.
    std::vector<TFirmaUzytkownika> firmy;
    try {
        firmy = mojeFirmy_.Lista(rok_);
    } catch (...) {
        // The old lines must not stay on screen as if they were current. The commands are switched
        // off before the error goes on to the caller's runner.
        model_->Ustaw({});
        aktualizujPolecenia();
        throw;
    }
    model_->Ustaw(std::move(firmy));
    // Passing 0 is the way to ask for the first line. With ids 7, 9 and 12, asking for 9 focuses
    // the second line; if 9 has gone meanwhile, the focus falls on 7.
    if (!UstawBiezacaFirme(naFirme) && model_->rowCount() > 0) UstawBiezacaFirme(Firmy().front().Id);
    aktualizujPolecenia();
}

// Adding and copying from the previous year stay enabled, because they make sense on an empty list
// as well.
void TFrmUstawienia::aktualizujPolecenia() {
    const bool sa = model_->rowCount() > 0;
    edytuj_->setEnabled(sa);
    usun_->setEnabled(sa);
}

// Return and the keypad's Enter on the list act like the "Edytuj" button. Returning true consumes
// the key, so neither the table nor the dialog handles it again.
bool TFrmUstawienia::eventFilter(QObject* obiekt, QEvent* e) {
    if (obiekt == lista_ && e->type() == QEvent::KeyPress) {
        const int klawisz = static_cast<QKeyEvent*>(e)->key();
        if (klawisz == Qt::Key_Return || klawisz == Qt::Key_Enter) {
            Edytuj();
            return true;
        }
    }
    return QDialog::eventFilter(obiekt, e);
}

void TFrmUstawienia::Dodaj() {
    Wykonaj(&polaczenie_, [this] {
        // Taken before the editor opens. Afterwards the focus returns to this line, not to a
        // company just added.
        const int biezaca = BiezacaFirma();
        // Whatever happens in the editor, the month is refreshed afterwards.
        zmienionoFirmy_ = true;
        // The inner runner deals with an error of the editor, so the reload below still takes
        // place. The 0 asks the editor for add mode.
        Wykonaj(&polaczenie_, [this] { OtworzEdycjeFirmy(polaczenie_, parametry_, rok_, 0, this); });
        otworzListe(biezaca);
    });
}

void TFrmUstawienia::Edytuj() {
    Wykonaj(&polaczenie_, [this] { edytuj(); });
}

void TFrmUstawienia::edytuj() {
    const int id = BiezacaFirma();
    if (id == 0) return;
    // Another user (an administrator) may have taken the company away meanwhile.
    otworzListe(id);
    const int w = model_->Wiersz(id);
    if (w < 0) {
        Pytania().Komunikat(QStringLiteral("Administrator odebrał dostęp do tej firmy!"), TPytania::Ikona::Ostrzezenie);
        return;
    }
    const QString nazwa = Firmy()[size_t(w)].FirmaPelna;
    Wykonaj(&polaczenie_, [&] {
        TBlokada blokada(polaczenie_);
        if (!blokada.Zablokuj(TBlokada::KluczFirmy(id))) {
            Pytania().Komunikat(KomunikatBlokadyFirmy(nazwa, blokada.Wlasciciel()), TPytania::Ikona::Ostrzezenie);
        } else {
            zmienionoFirmy_ = true;
            OtworzEdycjeFirmy(polaczenie_, parametry_, rok_, id, this);
        }
        blokada.Odblokuj();
    });
    // In every case, also after an error of the editor.
    otworzListe(id);
}

void TFrmUstawienia::Usun() {
    Wykonaj(&polaczenie_, [this] {
        const int id = BiezacaFirma();
        if (id == 0) return;
        if (!Pytania().TakNie(QStringLiteral("Potwierdzenie"),
                              QStringLiteral("Czy na pewno chcesz usunąć zaznaczoną firmę lub udziałowca?")))
            return;
        // The neighbour's id has to be read before the removal, while the rows still match the
        // screen. With ids 7, 9 and 12, removing 9 at row 1 remembers 7. Removing 7 at row 0
        // remembers 0, and the reload then focuses 9, the new first line.
        const int w = lista_->currentIndex().row();
        // The line above the removed one takes the focus; after the first, the new first line.
        const int powyzej = w > 0 ? Firmy()[size_t(w - 1)].Id : 0;
        // An error here skips the flag and the reload, so a removal that failed is not announced
        // as a change.
        mojeFirmy_.UsunPowiazanie(id);
        zmienionoFirmy_ = true;
        otworzListe(powyzej);
    });
}

void TFrmUstawienia::KopiujFirmy() {
    Wykonaj(&polaczenie_, [this] {
        if (!Pytania().TakNie(
                QStringLiteral("Potwierdzenie"),
                QStringLiteral("Czy chcesz skopiować wszystkie firmy wraz z parametrami z poprzedniego roku "
                               "obrachunkowego? \r\nUWAGA! Pominięci zostaną udziałowcy, którzy w bieżącym roku nie "
                               "mają przypisanych źródeł dochodu w systemie BREVIK SQL! \r\nDane firm usuniętych w "
                               "bieżącym roku nie zostaną skopiowane, ale przywrócone sprzed usunięcia.")))
            return;
        const int biezaca = BiezacaFirma();
        const TWynikKopiiRoku wynik = mojeFirmy_.KopiujZPoprzedniegoRoku(rok_);
        if (wynik.Udana) {
            zmienionoFirmy_ = true;
            otworzListe(biezaca);
            // What was copied and what was left, with why.
            Pytania().Komunikat(wynik.Raport(rok_), TPytania::Ikona::Informacja);
        } else
            Pytania().Komunikat(QStringLiteral("Nie udało się skopiować firm z poprzedniego roku!"),
                                TPytania::Ikona::Blad);
        otworzListe(biezaca);
    });
}

void TFrmUstawienia::PrzywrocUkladSiatek() {
    Wykonaj(&polaczenie_, [this] {
        if (!Pytania().TakNie(QStringLiteral("Potwierdzenie"),
                              QStringLiteral("Czy chcesz przywrócić domyślny widok układu kolumn tabeli z listą firm "
                                             "oraz tabeli raportu rocznego?\r\nUWAGA! Operacja zamknie moduł!")))
            return;
        // A failed delete is rolled back without a word; the module closes all the same.
        parametry_.UsunUkladySiatek();
        zamknijModul_ = true;
        done(QDialog::Rejected);
    });
}

void TFrmUstawienia::Zapisz() {
    Wykonaj(&polaczenie_, [this] { zapisz(); });
}

// The checks and the storing of the e-mail parameters and templates; a check that fails keeps
// the window open on its tab with the focus on the field, and nothing is stored.
void TFrmUstawienia::zapisz() {
    if (!emailWczytany_) {
        Pytania().Komunikat(QStringLiteral("Parametry e-mail nie zostały wczytane z bazy danych, więc nie mogą "
                                           "zostać zapisane. Zamknij okno przyciskiem \"Anuluj\" i otwórz je ponownie."),
                            TPytania::Ikona::Blad);
        return;
    }
    email_->ZachowajBiezacyWzor();
    const TParametryEmail p = email_->Pobierz();
    const auto doPola = [this](QWidget* pole) {
        zakladki_->setCurrentWidget(email_->StronaParametrow());
        pole->setFocus();
    };
    const TBladParametrowEmail blad = SprawdzParametryEmail(p);
    if (blad != TBladParametrowEmail::Brak) {
        Pytania().Komunikat(KomunikatBledu(blad), TPytania::Ikona::Ostrzezenie);
        doPola(blad == TBladParametrowEmail::Port ? static_cast<QWidget*>(email_->Pole().Port)
                                                  : email_->Pole().Mail);
        return;
    }
    QStringList niezapisane;
    try {
        niezapisane = ZapiszParametryEmail(parametry_, polaczenie_.IdUzytkownika, polaczenie_.Wdrozenie().KluczHasel, p,
                                           &pokazaneEmail_, &zapisaneEmail_, PytajOKonflikt(ZglaszanieOkien()));
    } catch (const TBrakKluczaHasel& e) {
        Pytania().Komunikat(QString::fromUtf8(e.what()), TPytania::Ikona::Blad);
        doPola(email_->Pole().Pass);
        return;
    }
    // A save the database refused in part is not reported as done: the window stays open with
    // everything typed, for another "Zapisz".
    if (!niezapisane.isEmpty()) {
        Pytania().Komunikat(KomunikatNiezapisanych(niezapisane), TPytania::Ikona::Blad);
        return;
    }
    accept();
}

bool TFrmUstawienia::Zmieniono() const {
    if (!emailWczytany_) return false;
    email_->ZachowajBiezacyWzor();
    const std::vector<TWpisUstawien> teraz = WpisyParametrowEmail(email_->Pobierz(), polaczenie_.IdUzytkownika);
    const std::vector<TWpisUstawien> wczesniej = WpisyParametrowEmail(pokazaneEmail_, polaczenie_.IdUzytkownika);
    for (size_t i = 0; i < teraz.size(); ++i)
        if (teraz[i].Wartosc != wczesniej[i].Wartosc) return true;
    return false;
}

void TFrmUstawienia::reject() {
    ZamknijPoPytaniu(*this, Zmieniono(), [this] { Zapisz(); });
}

// If the change took away the user's own focused company, the reload moves the focus to the first
// line.
void TFrmUstawienia::PrzydzialyZmienione() {
    Wykonaj(&polaczenie_, [this] {
        zmienionoFirmy_ = true;
        otworzListe(BiezacaFirma());
    });
}

bool TFrmUstawienia::focusNextPrevChild(bool dalej) { return PrzejdzTabem(this, dalej) || QDialog::focusNextPrevChild(dalej); }

}  // namespace tavik
