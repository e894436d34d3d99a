#include "ui/uFrmListaZadan.h"

#include "platform/pytania/Pytania.h"
#include "host/api/Q7FormatyDat.h"
#include "platform/widgets/TPolaTekstu.h"
#include "ui/UPolaEdycji.h"
#include "platform/fb/fb.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tavik {

namespace {

// NAZWA is varchar(255), ZMIENIL varchar(50).
constexpr int DlugoscNazwy = 255;
constexpr int DlugoscZmienil = 50;

// In-place editing of a name keeps to what the column holds.
class TDelegatNazwy : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* rodzic, const QStyleOptionViewItem& opcje, const QModelIndex& indeks) const override {
        QWidget* edytor = QStyledItemDelegate::createEditor(rodzic, opcje, indeks);
        if (auto* linia = qobject_cast<QLineEdit*>(edytor)) OgraniczPoleTekstu(linia, DlugoscNazwy);
        return edytor;
    }
};

QLabel* etykieta(const QString& tekst, QWidget* rodzic) {
    auto* e = new QLabel(tekst, rodzic);
    // Names from the database, shown as they are written, never as markup.
    e->setTextFormat(Qt::PlainText);
    return e;
}

// "Wykonane": the check box drawn in the middle of its cell; a click anywhere in the cell or
// Space ticks it.
class TDelegatWykonania : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& opcje, const QModelIndex& indeks) const override {
        QStyleOptionViewItem tlo = opcje;
        initStyleOption(&tlo, indeks);
        tlo.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        tlo.state &= ~QStyle::State_HasFocus;
        QStyle* styl = tlo.widget ? tlo.widget->style() : QApplication::style();
        styl->drawControl(QStyle::CE_ItemViewItem, &tlo, p, tlo.widget);

        QStyleOptionButton pole;
        pole.rect = prostokat(opcje);
        pole.state = QStyle::State_Enabled |
                     (indeks.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        styl->drawPrimitive(QStyle::PE_IndicatorCheckBox, &pole, p, tlo.widget);
    }

    bool editorEvent(QEvent* e, QAbstractItemModel* model, const QStyleOptionViewItem& opcje,
                     const QModelIndex& indeks) override {
        bool przelacz = false;
        if (e->type() == QEvent::MouseButtonRelease)
            przelacz = static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
                       opcje.rect.contains(static_cast<QMouseEvent*>(e)->position().toPoint());
        else if (e->type() == QEvent::KeyPress)
            przelacz = static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space;
        else if (e->type() == QEvent::MouseButtonDblClick)
            return true;  // not an edit
        if (!przelacz) return false;
        const bool zaznaczone = indeks.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(indeks, zaznaczone ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

private:
    static QRect prostokat(const QStyleOptionViewItem& opcje) {
        QStyle* styl = opcje.widget ? opcje.widget->style() : QApplication::style();
        const int w = styl->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, opcje.widget);
        const int h = styl->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, opcje.widget);
        return QRect(opcje.rect.center().x() - w / 2, opcje.rect.center().y() - h / 2, w, h);
    }
};

}  // namespace

// --- TZadania ---

TZadania::TZadania(fb::Database& baza, int idDane, const QString& uzytkownik)
    : baza_(baza), idDane_(idDane), uzytkownik_(PrzygotujTekst(uzytkownik, DlugoscZmienil, false).Tekst) {}

void TZadania::wczytaj(int idDane, bool kopia) {
    fb::Query q(baza_);
    if (kopia)
        q.prepare(QStringLiteral(
            "select gen_id(P7341_ZLD_LISTA_GEN, 1) AS ID, ID_DANE, NAZWA, 0 as \"CHECK\", ZMIENIL, DATA_ZMIANY, "
            "\"SORT\" from P7341_ZLD_LISTA l where l.id_dane =  :IdDane order by \"SORT\" "));
    else
        q.prepare(QStringLiteral("select ID, ID_DANE, NAZWA, \"CHECK\", ZMIENIL, DATA_ZMIANY, \"SORT\" "
                                 "from P7341_ZLD_LISTA l where l.id_dane =  :IdDane order by \"SORT\" "));
    q.bind(QStringLiteral("IdDane"), idDane);
    q.execute();
    while (q.next()) {
        TZadanie z;
        z.Id = int(q.field(0).toInt());
        z.IdDane = int(q.field(1).toInt());
        z.Nazwa = q.field(2).toString();
        z.Check = int(q.field(3).toInt());
        z.Zmienil = q.field(4).toString();
        z.DataZmiany = q.field(5).toDateTime();
        z.Sort = int(q.field(6).toInt());
        lista_.push_back(z);
    }
}

void TZadania::Wczytaj() {
    lista_.clear();
    zmodyfikowana_ = false;
    skopiowana_ = false;
    wczytaj(idDane_, false);
    // A save writes the same time and author into every task.
    dataZmiany_ = lista_.empty() ? QDateTime() : lista_.front().DataZmiany;
    zmienil_ = lista_.empty() ? QString() : lista_.front().Zmienil;
    if (!lista_.empty()) return;

    fb::Query wiersz(baza_);
    wiersz.prepare(QStringLiteral("select IDFIRMY, IDUDZIALOWCA, ROK, MIESIAC from P7341_ZLD_DANE  where ID =  :ID "));
    wiersz.bind(QStringLiteral("ID"), idDane_);
    wiersz.execute();
    if (!wiersz.next()) return;
    const fb::Value idFirmy = wiersz.field(0), idUdzialowca = wiersz.field(1);
    int rok = int(wiersz.field(2).toInt());
    int miesiac = int(wiersz.field(3).toInt());
    wiersz.close();
    if (miesiac == 1) {
        miesiac = 12;
        --rok;
    } else {
        --miesiac;
    }
    fb::Query poprzedni(baza_);
    poprzedni.prepare(QStringLiteral("select ID from P7341_ZLD_DANE where IDFIRMY = :IDFIRMY and IDUDZIALOWCA = "
                                     ":IDUDZIALOWCA and ROK = :ROK and MIESIAC = :MIESIAC "));
    poprzedni.bind(QStringLiteral("IDFIRMY"), idFirmy);
    poprzedni.bind(QStringLiteral("IDUDZIALOWCA"), idUdzialowca);
    poprzedni.bind(QStringLiteral("ROK"), rok);
    poprzedni.bind(QStringLiteral("MIESIAC"), miesiac);
    poprzedni.execute();
    // No previous month row counts as row 0, which has no tasks.
    const int idPoprzedniego = poprzedni.next() ? int(poprzedni.field(0).toInt()) : 0;
    poprzedni.close();
    wczytaj(idPoprzedniego, true);
    skopiowana_ = !lista_.empty();
}

void TZadania::uporzadkuj() {
    std::stable_sort(lista_.begin(), lista_.end(), [](const TZadanie& a, const TZadanie& b) { return a.Sort < b.Sort; });
}

int TZadania::Dodaj(const QString& nazwa) {
    TZadanie z;
    z.Id = int(fb::scalar(baza_, QStringLiteral("select gen_id(P7341_ZLD_LISTA_GEN, 1) AS GID from rdb$database")).toInt());
    z.IdDane = idDane_;
    z.Nazwa = nazwa;
    z.Check = 0;
    z.Zmienil = uzytkownik_;
    z.DataZmiany = QDateTime::currentDateTime();
    z.Sort = Liczba() + 1;
    lista_.push_back(z);
    uporzadkuj();
    zmodyfikowana_ = true;
    for (int i = 0; i < Liczba(); ++i)
        if (lista_[i].Id == z.Id) return i;
    return Liczba() - 1;
}

void TZadania::ZmienNazwe(int pozycja, const QString& nazwa) {
    if (!poprawna(pozycja)) return;
    lista_[pozycja].Nazwa = nazwa;
    zmodyfikowana_ = true;
}

void TZadania::Zaznacz(int pozycja, bool wykonane) {
    if (!poprawna(pozycja)) return;
    lista_[pozycja].Check = wykonane ? 1 : 0;
    zmodyfikowana_ = true;
}

int TZadania::PrzesunWGore(int pozycja) {
    if (!poprawna(pozycja) || pozycja == 0 || lista_[pozycja].Sort < 2) return pozycja;
    std::swap(lista_[pozycja].Sort, lista_[pozycja - 1].Sort);
    std::swap(lista_[pozycja], lista_[pozycja - 1]);
    zmodyfikowana_ = true;
    return pozycja - 1;
}

int TZadania::PrzesunWDol(int pozycja) {
    if (!poprawna(pozycja) || pozycja + 1 >= Liczba() || lista_[pozycja].Sort + 1 > Liczba()) return pozycja;
    std::swap(lista_[pozycja].Sort, lista_[pozycja + 1].Sort);
    std::swap(lista_[pozycja], lista_[pozycja + 1]);
    zmodyfikowana_ = true;
    return pozycja + 1;
}

int TZadania::Usun(int pozycja) {
    if (!poprawna(pozycja)) return -1;
    const bool ostatnie = pozycja == Liczba() - 1;
    lista_.erase(lista_.begin() + pozycja);
    for (int i = 0; i < Liczba(); ++i) lista_[i].Sort = i + 1;
    zmodyfikowana_ = true;
    if (lista_.empty()) return -1;
    // The one above took the last place; otherwise the one below moved into this one.
    return ostatnie ? pozycja - 1 : pozycja;
}

void TZadania::Wyczysc() {
    lista_.clear();
    zmodyfikowana_ = true;
}

bool TZadania::Zapisz() {
    const QDateTime teraz = QDateTime::currentDateTime();
    bladZapisu_.clear();
    try {
        fb::Query usun(baza_);
        usun.prepare(QStringLiteral("delete from P7341_ZLD_LISTA where id_dane =  :IdDane "));
        usun.bind(QStringLiteral("IdDane"), idDane_);
        usun.execute();
        fb::Query wstaw(baza_);
        wstaw.prepare(QStringLiteral("insert into P7341_ZLD_LISTA (ID, ID_DANE, NAZWA, \"CHECK\", ZMIENIL, DATA_ZMIANY, "
                                     "\"SORT\") values (:ID, :ID_DANE, :NAZWA, :CHECK, :ZMIENIL, :DATA_ZMIANY, :SORT) "));
        for (int i = 0; i < Liczba(); ++i) {
            const TZadanie& z = lista_[i];
            wstaw.bind(QStringLiteral("ID"), z.Id);
            wstaw.bind(QStringLiteral("ID_DANE"), idDane_);
            wstaw.bind(QStringLiteral("NAZWA"), z.Nazwa);
            wstaw.bind(QStringLiteral("CHECK"), z.Check);
            wstaw.bind(QStringLiteral("ZMIENIL"), uzytkownik_);
            wstaw.bind(QStringLiteral("DATA_ZMIANY"), teraz);
            wstaw.bind(QStringLiteral("SORT"), i + 1);
            wstaw.execute();
        }
        baza_.commitRetaining();
    } catch (const fb::Error& e) {
        bladZapisu_ = e.message();
        try {
            baza_.rollbackRetaining();
        } catch (const fb::Error&) {
        }
        return false;
    }
    for (int i = 0; i < Liczba(); ++i) {
        TZadanie& z = lista_[i];
        z.IdDane = idDane_;
        z.Zmienil = uzytkownik_;
        z.DataZmiany = teraz;
        z.Sort = i + 1;
    }
    dataZmiany_ = teraz;
    zmienil_ = uzytkownik_;
    zmodyfikowana_ = false;
    return true;
}

// --- TModelZadan ---

TModelZadan::TModelZadan(TZadania& zadania, QObject* rodzic) : QAbstractTableModel(rodzic), zadania_(zadania) {}

int TModelZadan::rowCount(const QModelIndex& rodzic) const { return rodzic.isValid() ? 0 : zadania_.Liczba(); }

int TModelZadan::columnCount(const QModelIndex& rodzic) const { return rodzic.isValid() ? 0 : 2; }

QVariant TModelZadan::data(const QModelIndex& indeks, int rola) const {
    if (!indeks.isValid() || indeks.row() >= zadania_.Liczba()) return QVariant();
    const TZadanie& z = zadania_.Lista()[indeks.row()];
    if (indeks.column() == KolumnaWykonane) {
        if (rola == Qt::CheckStateRole) return z.Check == 1 ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    }
    if (rola == Qt::DisplayRole || rola == Qt::EditRole) return z.Nazwa;
    return QVariant();
}

bool TModelZadan::setData(const QModelIndex& indeks, const QVariant& wartosc, int rola) {
    if (!indeks.isValid() || indeks.row() >= zadania_.Liczba()) return false;
    const int wiersz = indeks.row();
    if (indeks.column() == KolumnaWykonane && rola == Qt::CheckStateRole) {
        zadania_.Zaznacz(wiersz, wartosc.toInt() == Qt::Checked);
    } else if (indeks.column() == KolumnaNazwa && rola == Qt::EditRole) {
        const QString nazwa = PrzygotujTekst(wartosc.toString(), DlugoscNazwy, false).Tekst;
        if (nazwa == zadania_.Lista()[wiersz].Nazwa) return true;
        zadania_.ZmienNazwe(wiersz, nazwa);
    } else {
        return false;
    }
    emit dataChanged(indeks, indeks, {rola});
    return true;
}

QVariant TModelZadan::headerData(int sekcja, Qt::Orientation orientacja, int rola) const {
    if (orientacja != Qt::Horizontal || rola != Qt::DisplayRole) return QVariant();
    return sekcja == KolumnaWykonane ? QStringLiteral("Wykonane") : QStringLiteral("Nazwa");
}

Qt::ItemFlags TModelZadan::flags(const QModelIndex& indeks) const {
    if (!indeks.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return f | (indeks.column() == KolumnaWykonane ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

void TModelZadan::Odswiez() {
    beginResetModel();
    endResetModel();
}

// --- TDodajEdytujZadanie ---

TDodajEdytujZadanie::TDodajEdytujZadanie(bool edycja, const QString& nazwa, QWidget* rodzic)
    : QDialog(rodzic, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(PodpisOkna(edycja ? QStringLiteral("Edytuj zadanie") : QStringLiteral("Dodaj zadanie")));
    auto* grupa = new QGroupBox(QStringLiteral("Nazwa zadania"), this);
    nazwa_ = new QLineEdit(grupa);
    OgraniczPoleTekstu(nazwa_, DlugoscNazwy);
    nazwa_->setText(nazwa);
    auto* ukladGrupy = new QVBoxLayout(grupa);
    ukladGrupy->addWidget(nazwa_);

    zapisz_ = new QPushButton(QStringLiteral("Zapisz"), this);
    anuluj_ = new QPushButton(QStringLiteral("Anuluj"), this);
    zapisz_->setDefault(true);
    connect(zapisz_, &QPushButton::clicked, this, &QDialog::accept);
    connect(anuluj_, &QPushButton::clicked, this, &QDialog::reject);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    przyciski->addWidget(zapisz_);
    przyciski->addWidget(anuluj_);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(grupa);
    uklad->addLayout(przyciski);
    setFixedSize(460, sizeHint().height());
}

QString TDodajEdytujZadanie::Nazwa() const { return nazwa_->text(); }

std::optional<QString> TDodajEdytujZadanie::Pytaj(QWidget* rodzic, bool edycja, const QString& nazwa) {
    TDodajEdytujZadanie okno(edycja, nazwa, rodzic);
    if (okno.exec() != QDialog::Accepted) return std::nullopt;
    return okno.Nazwa();
}

// --- TListaZadan ---

TListaZadan::TListaZadan(fb::Database& baza, int idDane, const QString& naglowek, const QString& uzytkownik,
                         QWidget* rodzic)
    : QDialog(rodzic, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint),
      zadania_(baza, idDane, uzytkownik),
      tekstNaglowka_(naglowek) {
    setWindowTitle(PodpisOkna(QStringLiteral("Lista zadań")));
    resize(640, 520);

    auto* firma = new QGroupBox(QStringLiteral("Firma i udziałowiec"), this);
    naglowek_ = etykieta(QString(), firma);
    QFont pogrubiona = naglowek_->font();
    pogrubiona.setBold(true);
    naglowek_->setFont(pogrubiona);
    dataZmiany_ = etykieta(QStringLiteral("Data zmiany: "), firma);
    zmienil_ = etykieta(QStringLiteral("Zmienił: "), firma);
    auto* ukladFirmy = new QVBoxLayout(firma);
    ukladFirmy->addWidget(naglowek_);
    auto* zmiana = new QHBoxLayout;
    zmiana->addWidget(dataZmiany_);
    zmiana->addSpacing(24);
    zmiana->addWidget(zmienil_);
    zmiana->addStretch(1);
    ukladFirmy->addLayout(zmiana);

    auto* lista = new QGroupBox(QStringLiteral("Lista zadań"), this);
    model_ = new TModelZadan(zadania_, this);
    siatka_ = new QTableView(lista);
    siatka_->setModel(model_);
    siatka_->setItemDelegateForColumn(TModelZadan::KolumnaNazwa, new TDelegatNazwy(siatka_));
    siatka_->setItemDelegateForColumn(TModelZadan::KolumnaWykonane, new TDelegatWykonania(siatka_));
    siatka_->setSelectionBehavior(QAbstractItemView::SelectRows);
    siatka_->setSelectionMode(QAbstractItemView::SingleSelection);
    siatka_->setSortingEnabled(false);
    siatka_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                             QAbstractItemView::AnyKeyPressed);
    siatka_->verticalHeader()->hide();
    siatka_->verticalHeader()->setDefaultSectionSize(22);
    siatka_->horizontalHeader()->setSectionResizeMode(TModelZadan::KolumnaWykonane, QHeaderView::Fixed);
    siatka_->horizontalHeader()->resizeSection(TModelZadan::KolumnaWykonane, 80);
    siatka_->horizontalHeader()->setStretchLastSection(true);
    siatka_->horizontalHeader()->setSectionsMovable(false);
    siatka_->horizontalHeader()->setHighlightSections(false);
    // The selected task in money green, its text black, also when the grid has no focus.
    QPalette paleta = siatka_->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        paleta.setColor(g, QPalette::Highlight, QColor(192, 220, 192));
        paleta.setColor(g, QPalette::HighlightedText, Qt::black);
    }
    siatka_->setPalette(paleta);
    auto* ukladListy = new QVBoxLayout(lista);
    ukladListy->addWidget(siatka_);

    const auto akcja = [this](const QString& tekst, const QKeySequence& klawisz, void (TListaZadan::*wykonaj)()) {
        auto* a = new QAction(tekst, this);
        if (!klawisz.isEmpty()) a->setShortcut(klawisz);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, wykonaj);
        return a;
    };
    acnWGore = akcja(QStringLiteral("Przesuń w górę"), QKeySequence(Qt::Key_PageUp), &TListaZadan::acnWGoreExecute);
    acnWDol = akcja(QStringLiteral("Przesuń w dół"), QKeySequence(Qt::Key_PageDown), &TListaZadan::acnWDolExecute);
    acnDodaj = akcja(QStringLiteral("[F2] Dodaj"), QKeySequence(Qt::Key_F2), &TListaZadan::acnDodajExecute);
    acnEdytuj = akcja(QStringLiteral("[F3] Edytuj"), QKeySequence(Qt::Key_F3), &TListaZadan::acnEdytujExecute);
    acnUsun = akcja(QStringLiteral("[Del] Usuń"), QKeySequence(Qt::Key_Delete), &TListaZadan::acnUsunExecute);
    acnWyczysc = akcja(QStringLiteral("[F4] Wyczyść listę"), QKeySequence(Qt::Key_F4), &TListaZadan::acnWyczyscExecute);
    acnZapisz = akcja(QStringLiteral("[F5] Zapisz"), QKeySequence(Qt::Key_F5), &TListaZadan::acnZapiszExecute);
    // Escape reaches the dialog's own handler (reject) unless an in-place edit takes it first,
    // so it has no shortcut of its own here.
    acnAnuluj = akcja(QStringLiteral("Anuluj"), QKeySequence(), &TListaZadan::reject);

    auto* menu = new QMenu(this);
    menu->addAction(acnWGore);
    menu->addAction(acnWDol);
    menu->addSeparator();
    menu->addAction(acnDodaj);
    menu->addAction(acnEdytuj);
    menu->addAction(acnUsun);
    menu->addAction(acnWyczysc);
    siatka_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(siatka_, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) { menu->popup(siatka_->viewport()->mapToGlobal(p)); });

    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    for (QAction* a : {acnDodaj, acnEdytuj, acnUsun, acnWyczysc, acnZapisz, acnAnuluj}) {
        auto* p = new QPushButton(a->text(), this);
        p->setAutoDefault(false);
        p->setFocusPolicy(Qt::TabFocus);
        connect(p, &QPushButton::clicked, a, &QAction::trigger);
        connect(a, &QAction::changed, p, [a, p] { p->setEnabled(a->isEnabled()); });
        przyciski->addWidget(p);
        przyciski_.emplace_back(a, p);
    }

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(firma);
    uklad->addWidget(lista, 1);
    uklad->addLayout(przyciski);
    AktualizujAkcje();
}

QPushButton* TListaZadan::PrzyciskDla(QAction* akcja) const {
    for (const auto& [a, p] : przyciski_)
        if (a == akcja) return p;
    return nullptr;
}

void TListaZadan::showEvent(QShowEvent* e) {
    if (!e->spontaneous()) FormShow();
    QDialog::showEvent(e);
}

void TListaZadan::FormShow() {
    naglowek_->setText(tekstNaglowka_);
    try {
        zadania_.Wczytaj();
    } catch (const fb::Error& e) {
        // Without the stored list a save would replace it with nothing: close instead.
        Pytania().Komunikat(QStringLiteral("Nie udało się wczytać listy zadań.\n") + e.message(), TPytania::Ikona::Blad);
        QTimer::singleShot(0, this, [this] { QDialog::reject(); });
        return;
    }
    const QDateTime& kiedy = zadania_.DataZmiany();
    dataZmiany_->setText(QStringLiteral("Data zmiany: ") + (kiedy.isValid() ? q7::DataCzasNaTekst(kiedy) : QString()));
    zmienil_->setText(QStringLiteral("Zmienił: ") + zadania_.Zmienil());
    odswiez(zadania_.Liczba() > 0 ? 0 : -1);
    siatka_->setFocus();
}

int TListaZadan::Biezace() const {
    const QModelIndex i = siatka_->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void TListaZadan::UstawBiezace(int pozycja) {
    if (pozycja < 0 || pozycja >= zadania_.Liczba()) {
        siatka_->setCurrentIndex(QModelIndex());
        return;
    }
    siatka_->setCurrentIndex(model_->index(pozycja, TModelZadan::KolumnaNazwa));
    siatka_->selectRow(pozycja);
}

void TListaZadan::odswiez(int biezace) {
    model_->Odswiez();
    UstawBiezace(biezace);
    AktualizujAkcje();
}

void TListaZadan::AktualizujAkcje() {
    const bool niepusta = zadania_.Liczba() > 0;
    for (QAction* a : {acnWGore, acnWDol, acnEdytuj, acnUsun, acnWyczysc}) a->setEnabled(niepusta);
    for (const auto& [a, p] : przyciski_) p->setEnabled(a->isEnabled());
}

// Every command first ends an in-place edit (moving the focus to the grid commits it), so that
// it works on what the user sees.
void TListaZadan::zatwierdzEdycje() { siatka_->setFocus(); }

void TListaZadan::acnWGoreExecute() {
    zatwierdzEdycje();
    if (Biezace() >= 0) odswiez(zadania_.PrzesunWGore(Biezace()));
}

void TListaZadan::acnWDolExecute() {
    zatwierdzEdycje();
    if (Biezace() >= 0) odswiez(zadania_.PrzesunWDol(Biezace()));
}

void TListaZadan::acnDodajExecute() {
    zatwierdzEdycje();
    const std::optional<QString> nazwa = TDodajEdytujZadanie::Pytaj(this, false, QString());
    if (!nazwa) return;
    try {
        odswiez(zadania_.Dodaj(*nazwa));
    } catch (const fb::Error& e) {
        // The new task's id comes from the database.
        Pytania().Komunikat(QStringLiteral("Nie udało się dodać zadania.\n") + e.message(), TPytania::Ikona::Blad);
    }
}

void TListaZadan::acnEdytujExecute() {
    zatwierdzEdycje();
    const int p = Biezace();
    if (p < 0) return;
    const std::optional<QString> nazwa = TDodajEdytujZadanie::Pytaj(this, true, zadania_.Lista()[p].Nazwa);
    if (!nazwa) return;
    zadania_.ZmienNazwe(p, *nazwa);
    odswiez(p);
}

void TListaZadan::acnUsunExecute() {
    zatwierdzEdycje();
    const int p = Biezace();
    if (p < 0) return;
    if (!Pytania().TakNie(QStringLiteral("Potwierdzenie"), QStringLiteral("Czy na pewno chcesz usunąć zaznaczone zadanie?")))
        return;
    odswiez(zadania_.Usun(p));
}

void TListaZadan::acnWyczyscExecute() {
    zatwierdzEdycje();
    if (!Pytania().TakNie(QStringLiteral("Potwierdzenie"), QStringLiteral("Czy na pewno chcesz usunąć wszystkie zadania?")))
        return;
    zadania_.Wyczysc();
    odswiez(-1);
}

void TListaZadan::acnZapiszExecute() {
    zatwierdzEdycje();
    zapisano_ = zadania_.Zapisz();
    if (!zapisano_) {
        // The stored list is the one from before; the window stays open with the user's list,
        // so that nothing is lost and the save can be tried again.
        Pytania().Komunikat(QStringLiteral("Nie udało się zapisać listy zadań\n") + zadania_.BladZapisu(),
                            TPytania::Ikona::Blad);
        return;
    }
    QDialog::accept();
}

void TListaZadan::reject() {
    if (zadania_.Zmodyfikowana() &&
        !Pytania().TakNie(QStringLiteral("Potwierdzenie"), QStringLiteral("Czy chcesz zamknąć listę bez zapisu?")))
        return;
    QDialog::reject();
}

}  // namespace tavik
