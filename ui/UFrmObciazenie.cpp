/*
 * Shows the workload lines it is given as a sortable table with a total below, and hands the
 * chosen caretaker's id back to the caller. The constructor builds everything from its arguments
 * and nothing is read again later. Enter reaches wybierz through the table's own callback, a
 * double click through the widget's signal. The id is kept in the first cell of each row, so
 * sorting does not part a line from its caretaker.
 */
#include "ui/UFrmObciazenie.h"

#include "constants/uStale.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tavik {

namespace {

// A cell that sorts by its number.
QTableWidgetItem* Liczba(int n) {
    // The value is stored as an int, not as text, so 9 sorts before 10; as strings "10" would come
    // first.
    auto* k = new QTableWidgetItem;
    k->setData(Qt::DisplayRole, n);
    k->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return k;
}

// The order fixes the column numbers: the constructor fills columns 1 to 5 from an array in this
// same order, and colours and sorts by column 4.
const char* const Naglowki[] = {"Opiekun", "Firmy", "Brak dokumentów", "Otwarte zobowiązania", "Po terminie",
                                "Wysłane powiadomienia"};

class TTabelaObciazenia : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    std::function<void(int)> Wybor;

protected:
    // Enter is used up here; left to the base class it would go on to the dialog and could press
    // its default button. Without a current row or a callback the key takes the usual path.
    void keyPressEvent(QKeyEvent* e) override {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentRow() >= 0 && Wybor) {
            Wybor(currentRow());
            return;
        }
        QTableWidget::keyPressEvent(e);
    }
};

}  // namespace

TFrmObciazenie::TFrmObciazenie(const std::vector<TObciazenieOpiekuna>& linie, const TObciazenieOpiekuna& suma,
                               int rok, int miesiac, QWidget* parent)
    : QDialog(parent) {
    // Months count from 1 and the list from 0, so miesiac 3 reads index 2.
    const QString okres = QStringLiteral("%1 %2").arg(NazwyMiesiecy.value(miesiac - 1).toLower()).arg(rok);
    setWindowTitle(PodpisOkna(QStringLiteral("Obciążenie opiekunów – %1").arg(okres)));
    auto* uklad = new QVBoxLayout(this);
    auto* opis = new QLabel(QStringLiteral("Stan tablicy za %1. Dwuklik lub Enter pokazuje firmy opiekuna na tablicy.")
                                .arg(okres),
                            this);
    opis->setWordWrap(true);
    uklad->addWidget(opis);

    auto* tabela = new TTabelaObciazenia(int(linie.size()), int(std::size(Naglowki)), this);
    tabela_ = tabela;
    QStringList naglowki;
    for (const char* n : Naglowki) naglowki << QString::fromUtf8(n);
    tabela_->setHorizontalHeaderLabels(naglowki);
    tabela_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela_->setSelectionMode(QAbstractItemView::SingleSelection);
    tabela_->verticalHeader()->hide();
    for (int i = 0; i < int(linie.size()); ++i) {
        const TObciazenieOpiekuna& l = linie[size_t(i)];
        auto* nazwa = new QTableWidgetItem(l.Nazwa);
        nazwa->setData(Qt::UserRole, l.Uzytkownik);
        tabela_->setItem(i, 0, nazwa);
        const int liczby[] = {l.Wiersze, l.BrakDokumentow, l.Otwarte, l.PoTerminie, l.WyslaneListy};
        for (int k = 0; k < 5; ++k) tabela_->setItem(i, k + 1, Liczba(liczby[k]));
        if (l.PoTerminie > 0) tabela_->item(i, 4)->setForeground(QColor(0xC0, 0, 0));
    }
    // Sorting is switched on only after the last setItem. Were it on during the loop, a filled
    // cell could move its row, and the next cells of line i would land in another one.
    tabela_->setSortingEnabled(true);
    tabela_->sortByColumn(4, Qt::DescendingOrder);
    // Whole names and captions on one line (the sort mark beside a caption included).
    tabela_->setWordWrap(false);
    QHeaderView* naglowek = tabela_->horizontalHeader();
    for (int k = 0; k < tabela_->columnCount(); ++k) {
        tabela_->resizeColumnToContents(k);
        naglowek->resizeSection(k, naglowek->sectionSize(k) + 16);
    }
    naglowek->setStretchLastSection(true);
    // Set after sorting, so the cursor starts on the line with the most late obligations and Enter
    // works at once.
    if (tabela_->rowCount() > 0) tabela_->setCurrentCell(0, 0);
    uklad->addWidget(tabela_, 1);

    // A row looked after by two caretakers is on both lines, and once in the total.
    suma_ = new QLabel(QStringLiteral("Razem (każda firma raz): firmy %1, brak dokumentów %2, otwarte zobowiązania %3, "
                                      "po terminie %4, wysłane powiadomienia %5")
                           .arg(suma.Wiersze)
                           .arg(suma.BrakDokumentow)
                           .arg(suma.Otwarte)
                           .arg(suma.PoTerminie)
                           .arg(suma.WyslaneListy),
                       this);
    suma_->setWordWrap(true);
    uklad->addWidget(suma_);

    auto* przyciski = new QDialogButtonBox(QDialogButtonBox::Close, this);
    przyciski->button(QDialogButtonBox::Close)->setText(QStringLiteral("Zamknij"));
    connect(przyciski, &QDialogButtonBox::rejected, this, &QDialog::reject);
    uklad->addWidget(przyciski);

    tabela->Wybor = [this](int w) { wybierz(w); };
    connect(tabela_, &QTableWidget::cellDoubleClicked, this, [this](int w, int) { wybierz(w); });
    resize(std::max(760, naglowek->length() + 40), 420);
}

// wiersz is the row as now displayed. The id is read first and the window accepted next, so
// PokazOpiekuna runs when the dialog is already hidden.
void TFrmObciazenie::wybierz(int wiersz) {
    const QTableWidgetItem* k = tabela_->item(wiersz, 0);
    if (!k) return;
    const int id = k->data(Qt::UserRole).toInt();
    accept();
    if (PokazOpiekuna) PokazOpiekuna(id);
}

}  // namespace tavik
