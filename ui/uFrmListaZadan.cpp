/*
 * Edits one row's checklist in memory and writes it back only on an explicit save. Showing the
 * window loads zadania_ from the database. Most commands then follow one path: end any in-place
 * edit, take the current grid row as a position in zadania_, change the list there, and pass the
 * position to select next to odswiez, which refreshes the model, the selection and the enabled
 * state of the commands. Saving closes the window on success, while cancelling goes through
 * reject, which asks before dropping changes. Two small delegates handle name editing and the tick
 * box.
 */
#include "ui/uFrmListaZadan.h"

#include "platform/pytania/Pytania.h"
#include "hostapi/Q7FormatyDat.h"
#include "platform/widgets/TEtykietaSkracana.h"
#include "platform/widgets/TPolaTekstu.h"
#include "ui/UPolaEdycji.h"
#include "ui/uFrmDodajEdytujZadanie.h"
#include "ui/uGeometriaOkna.h"
#include "ui/uRzadPrzyciskow.h"
#include "ui/uModelZadan.h"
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

namespace tavik {

namespace {

// In-place editing of a name keeps to what the column holds.
class TDelegatNazwy : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* rodzic, const QStyleOptionViewItem& opcje, const QModelIndex& indeks) const override {
        QWidget* edytor = QStyledItemDelegate::createEditor(rodzic, opcje, indeks);
        // The cast gives null when the default editor is not a line edit; such an editor is
        // returned without the length limit.
        if (auto* linia = qobject_cast<QLineEdit*>(edytor)) OgraniczPoleTekstu(linia, TZadania::DlugoscNazwy);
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
        // The cell is drawn in two passes. The style first paints the item without its own check
        // mark and focus frame, so background and selection look as in the other columns; then the
        // box is drawn on top at the place prostokat works out. Leaving HasCheckIndicator set
        // would show a second box at the style's usual place.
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
        // Returning true tells the view that the event is used up. A double click arrives as
        // release, double click, release: each release toggles, so the tick ends where it began,
        // and the double click itself is swallowed so that it opens no editor.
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
        // The new state goes through the model's setData, whose result tells the view whether the
        // event was handled.
        return model->setData(indeks, zaznaczone ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

private:
    static QRect prostokat(const QStyleOptionViewItem& opcje) {
        QStyle* styl = opcje.widget ? opcje.widget->style() : QApplication::style();
        // The box size comes from the style, so it follows the platform's look. With a cell
        // starting at x = 0 and 80 wide, the centre is 39; an indicator 16 wide then starts at 39
        // - 8 = 31.
        const int w = styl->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, opcje.widget);
        const int h = styl->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, opcje.widget);
        return QRect(opcje.rect.center().x() - w / 2, opcje.rect.center().y() - h / 2, w, h);
    }
};

}  // namespace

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
    // The names may be longer than the window is wide: cut with "…", the whole in the tooltip.
    naglowek_ = new TEtykietaSkracana(firma);
    QFont pogrubiona = naglowek_->font();
    pogrubiona.setBold(true);
    naglowek_->setFont(pogrubiona);
    dataZmiany_ = etykieta(QStringLiteral("Data zmiany: "), firma);
    zmienil_ = new TEtykietaSkracana(QStringLiteral("Zmienił: "), firma);
    auto* ukladFirmy = new QVBoxLayout(firma);
    ukladFirmy->addWidget(naglowek_);
    auto* zmiana = new QHBoxLayout;
    zmiana->addWidget(dataZmiany_);
    zmiana->addSpacing(24);
    zmiana->addWidget(zmienil_, 1);
    ukladFirmy->addLayout(zmiana);

    auto* lista = new QGroupBox(QStringLiteral("Lista zadań"), this);
    model_ = new TModelZadan(zadania_, this);
    siatka_ = new QTableView(lista);
    siatka_->setModel(model_);
    // A view does not take ownership of its delegates, so the grid is made their parent and
    // deletes them with itself.
    siatka_->setItemDelegateForColumn(TModelZadan::KolumnaNazwa, new TDelegatNazwy(siatka_));
    siatka_->setItemDelegateForColumn(TModelZadan::KolumnaWykonane, new TDelegatWykonania(siatka_));
    siatka_->setSelectionBehavior(QAbstractItemView::SelectRows);
    siatka_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A row number is used directly as a position in zadania_ (see Biezace and UstawBiezace).
    // Sorting the grid would break that match, and commands would hit the wrong task.
    siatka_->setSortingEnabled(false);
    // The edit key is left out of the triggers, because F2, the usual one, is the shortcut for
    // adding a task here.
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

    // Makes one command of the window. The action must be added to the dialog itself, since a
    // shortcut works only for an action that belongs to a widget; the window context then lets it
    // fire wherever the focus is in this window. An empty key sequence leaves the action without a
    // shortcut.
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
    // While a name is edited in place, the line edit claims Delete for itself, so the key erases
    // text instead of removing the task.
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
    // For a scrolling view the requested point is in the viewport's coordinates, not those of the
    // grid's outer frame, so the viewport maps it to the screen; otherwise the menu would open off
    // by the header's height.
    siatka_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(siatka_, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) { menu->popup(siatka_->viewport()->mapToGlobal(p)); });

    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    for (QAction* a : {acnDodaj, acnEdytuj, acnUsun, acnWyczysc, acnZapisz, acnAnuluj}) {
        auto* p = new TPrzycisk(a->text(), this);
        // No button becomes the default by having focus, so Enter pressed in the grid does not set
        // off a command. With focus by Tab only, a mouse click leaves the focus where it was; an
        // open in-place edit is therefore still open when the command starts, and zatwierdzEdycje
        // has to end it.
        p->setAutoDefault(false);
        p->setFocusPolicy(Qt::TabFocus);
        connect(p, &QPushButton::clicked, a, &QAction::trigger);
        // The button follows its action's enabled state. The pair is also kept in przyciski_, so
        // that AktualizujAkcje can bring all the buttons into line at once.
        connect(a, &QAction::changed, p, [a, p] { p->setEnabled(a->isEnabled()); });
        przyciski->addWidget(p);
        przyciski_.emplace_back(a, p);
    }

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(firma);
    uklad->addWidget(lista, 1);
    uklad->addLayout(przyciski);
    // Must come after the actions and buttons exist, as it goes through both.
    AktualizujAkcje();
}

void TListaZadan::showEvent(QShowEvent* e) {
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Loading again then would overwrite the user's unsaved changes, so only a show made
    // by the program loads the list.
    if (!e->spontaneous()) FormShow();
    QDialog::showEvent(e);
}

void TListaZadan::FormShow() {
    DopasujDoEkranu(*this, size(), TMiejsceOkna::NadWlascicielem);
    naglowek_->setText(tekstNaglowka_);
    try {
        zadania_.Wczytaj();
    } catch (const fb::Error& e) {
        // Without the stored list a save would replace it with nothing: close instead.
        Pytania().Komunikat(QStringLiteral("Nie udało się wczytać listy zadań.\n") + e.message(), TPytania::Ikona::Blad);
        // This runs inside the show event, so the close waits for the event loop to turn. The base
        // class's reject is called directly, which skips the question about unsaved changes. With
        // this as context, the call is dropped if the window is gone by then.
        QTimer::singleShot(0, this, [this] { QDialog::reject(); });
        return;
    }
    const QDateTime& kiedy = zadania_.DataZmiany();
    // An invalid date leaves the label with its caption only.
    dataZmiany_->setText(QStringLiteral("Data zmiany: ") + (kiedy.isValid() ? q7::DataCzasNaTekst(kiedy) : QString()));
    zmienil_->setText(QStringLiteral("Zmienił: ") + zadania_.Zmienil());
    // Selects the first task, or nothing when the list is empty.
    odswiez(zadania_.Liczba() > 0 ? 0 : -1);
    siatka_->setFocus();
}

int TListaZadan::Biezace() const {
    const QModelIndex i = siatka_->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void TListaZadan::UstawBiezace(int pozycja) {
    // With an empty list even position 0 is out of range, so the selection is cleared; callers
    // need not check first.
    if (pozycja < 0 || pozycja >= zadania_.Liczba()) {
        siatka_->setCurrentIndex(QModelIndex());
        return;
    }
    // The name cell is made current, so that typing starts an edit of the name.
    siatka_->setCurrentIndex(model_->index(pozycja, TModelZadan::KolumnaNazwa));
    siatka_->selectRow(pozycja);
}

void TListaZadan::odswiez(int biezace) {
    // The model is refreshed first, because the index for the new position is valid only once the
    // model knows the changed list. The position given must be the one after the change.
    model_->Odswiez();
    UstawBiezace(biezace);
    AktualizujAkcje();
}

void TListaZadan::AktualizujAkcje() {
    const bool niepusta = zadania_.Liczba() > 0;
    // Adding, saving and cancelling are not switched here: an empty list can still be saved, which
    // is how a cleared list reaches the database.
    for (QAction* a : {acnWGore, acnWDol, acnEdytuj, acnUsun, acnWyczysc}) a->setEnabled(niepusta);
    for (const auto& [a, p] : przyciski_) p->setEnabled(a->isEnabled());
}

// Every command first ends an in-place edit (moving the focus to the grid commits it), so that
// it works on what the user sees.
void TListaZadan::zatwierdzEdycje() { siatka_->setFocus(); }

void TListaZadan::acnWGoreExecute() {
    zatwierdzEdycje();
    // The position is read after the edit has ended. PrzesunWGore returns the position to select
    // next, so repeated presses keep working on the selected task.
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
        // Dodaj runs before odswiez, so when it throws the grid and its selection stay as they
        // were.
        odswiez(zadania_.Dodaj(*nazwa));
    } catch (const fb::Error& e) {
        // The new task's id comes from the database.
        Pytania().Komunikat(QStringLiteral("Nie udało się dodać zadania.\n") + e.message(), TPytania::Ikona::Blad);
    }
}

void TListaZadan::acnEdytujExecute() {
    zatwierdzEdycje();
    // The position is taken once, before the question, and serves for the old name, the change and
    // the selection afterwards; renaming does not move a task.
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
    // Usun returns the position to select after the removal; odswiez clears the selection if it
    // lies outside the list.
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
    // The edit has already been committed at this point, so a name still being typed is saved too.
    // The result is kept for Zapisano, which the caller can read after the window closes.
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
    // An unchanged list closes without a question. A "no" returns with the dialog still open and
    // the list untouched.
    if (zadania_.Zmodyfikowana() &&
        !Pytania().TakNie(QStringLiteral("Potwierdzenie"), QStringLiteral("Czy chcesz zamknąć listę bez zapisu?")))
        return;
    QDialog::reject();
}

}  // namespace tavik
