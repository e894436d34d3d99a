/*
 * Shows the year's links between companies, shareholders and caretakers as a table, and lets the
 * user add and remove them. Otworz reads the links into przydzialy_ and fills the table in the
 * same order, so a table row is an index into przydzialy_; sorting the table alone would break
 * that. Both commands end a change by reading the list again and emitting ZmienionoRoster. Until
 * the first Otworz the table is empty.
 */
#include "ui/uZakladkaPrzydzialy.h"

#include "db/uPolaczenie.h"
#include "platform/pytania/Zglaszanie.h"
#include "platform/pytania/Pytania.h"
#include "ui/UFrmOpiekun.h"
#include "ui/uWykonanie.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavik {

namespace {

// The values are column numbers and must match the order of the header labels and of the texts in
// Otworz.
enum Kolumna { KolFirma, KolUdzialowiec, KolOpiekun };

}  // namespace

TZakladkaPrzydzialy::TZakladkaPrzydzialy(TPolaczenie& polaczenie, int rok, QWidget* rodzic)
    : QWidget(rodzic), polaczenie_(polaczenie), rok_(rok), dane_(polaczenie) {
    dane_.UstawZglaszanie(&ZglaszanieOkien());
    auto* uklad = new QVBoxLayout(this);
    lista_ = new QTableWidget(this);
    // Tab leaves the list for the buttons; the arrows move in it.
    lista_->setTabKeyNavigation(false);
    lista_->setColumnCount(3);
    lista_->setHorizontalHeaderLabels({QStringLiteral("Firma"), QStringLiteral("Udziałowiec"), QStringLiteral("Opiekun")});
    lista_->setColumnWidth(KolFirma, 421);
    lista_->setColumnWidth(KolUdzialowiec, 298);
    lista_->setColumnWidth(KolOpiekun, 224);
    lista_->horizontalHeader()->setStretchLastSection(true);
    lista_->verticalHeader()->hide();
    // One line per link; a name longer than its column ends in "…" and shows whole as tooltip.
    lista_->setWordWrap(false);
    lista_->setTextElideMode(Qt::ElideRight);
    lista_->verticalHeader()->setDefaultSectionSize(lista_->fontMetrics().height() + 8);
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    uklad->addWidget(lista_, 1);

    auto* przyciski = new QHBoxLayout;
    auto* dodaj = new QPushButton(QStringLiteral("Dodaj przydział"), this);
    usun_ = new QPushButton(QStringLiteral("Usuń przydział"), this);
    przyciski->addWidget(dodaj);
    przyciski->addWidget(usun_);
    przyciski->addStretch(1);
    uklad->addLayout(przyciski);
    connect(dodaj, &QPushButton::clicked, this, Bezpiecznie(&polaczenie_, [this] { BtnDodajClick(); }));
    connect(usun_, &QPushButton::clicked, this, Bezpiecznie(&polaczenie_, [this] { BtnUsunClick(); }));
    // Off until Otworz has found a link that could be removed.
    usun_->setEnabled(false);
}

void TZakladkaPrzydzialy::Otworz(const QString& kluczFokusu) {
    przydzialy_ = dane_.Lista(rok_);
    lista_->setUpdatesEnabled(false);
    lista_->clearSelection();
    lista_->setRowCount(int(przydzialy_.size()));
    // An empty list has no line to focus (-1); otherwise the first line is the choice until the
    // key is found.
    int fokus = przydzialy_.isEmpty() ? -1 : 0;
    for (int i = 0; i < przydzialy_.size(); ++i) {
        const TPrzydzial& p = przydzialy_[i];
        const QString teksty[] = {p.NazwaFirmy, p.Udzialowiec, p.Opiekun};
        for (int k = 0; k < 3; ++k) {
            auto* pole = new QTableWidgetItem(teksty[k]);
            pole->setToolTip(teksty[k]);
            lista_->setItem(i, k, pole);
        }
        if (!kluczFokusu.isEmpty() && p.UzytkownikFirma == kluczFokusu) fokus = i;
    }
    if (fokus >= 0) lista_->setCurrentCell(fokus, 0);
    lista_->setUpdatesEnabled(true);
    usun_->setEnabled(!przydzialy_.isEmpty());
}

void TZakladkaPrzydzialy::BtnDodajClick() {
    // Whatever the dialog did is shown: it commits as it goes.
    Wykonaj(&polaczenie_, [this] { TFrmOpiekun::Pokaz(polaczenie_, rok_, this); });
    // przydzialy_ is still the old list here, so the row gives the key of the line the user was
    // on. The conditional yields a copy of that key, which matters because Otworz replaces the
    // list while it still uses the key.
    Otworz(lista_->currentRow() >= 0 && lista_->currentRow() < przydzialy_.size()
               ? przydzialy_[lista_->currentRow()].UzytkownikFirma
               : QString());
    emit ZmienionoRoster();
}

void TZakladkaPrzydzialy::BtnUsunClick() {
    if (przydzialy_.isEmpty()) return;
    if (!Pytania().TakNie(QStringLiteral("Potwierdzenie"),
                          QStringLiteral("Czy na pewno chcesz usunąć wskazany przydział? ")))
        return;
    const int biezacy = lista_->currentRow();
    // The line above the current one gets the focus afterwards: from row 3 it is the key at index
    // 2. Row 0 has none above it, and the empty key leads to the first line.
    const QString poprzedni = biezacy > 0 && biezacy <= przydzialy_.size() ? przydzialy_[biezacy - 1].UzytkownikFirma
                                                                            : QString();
    QList<TPrzydzial> obslugiwane;
    const QModelIndexList zaznaczone = lista_->selectionModel()->selectedRows();
    // Two or more selected rows are all removed; with fewer, the current row is the one that goes.
    if (zaznaczone.size() < 2) {
        if (biezacy >= 0 && biezacy < przydzialy_.size()) obslugiwane.append(przydzialy_[biezacy]);
    } else {
        // The links are copied out before the first one is removed, so the removal works on rows
        // that cannot shift.
        for (const QModelIndex& i : zaznaczone)
            if (i.row() >= 0 && i.row() < przydzialy_.size()) obslugiwane.append(przydzialy_[i.row()]);
    }
    for (const TPrzydzial& p : obslugiwane)
        dane_.UsunPrzydzial(p.IdOpiekuna, p.IdDeffir, p.Opiekun, p.Udzialowiec, p.NazwaFirmy);
    Otworz(poprzedni);
    emit ZmienionoRoster();
}

}  // namespace tavik
