/*
 * Lets the user pick one company and one or more users, and hands the choice to przydzialy_ to be
 * linked for the year. Both lists are read once in the constructor and kept as members, and the
 * widgets show them in the same order, so a row number in a widget is also the index into its
 * list. The dialog is accepted only after a successful assignment, which is how Pokaz tells its
 * caller whether anything was linked.
 */
#include "ui/UFrmOpiekun.h"
#include "platform/pytania/Zglaszanie.h"
#include "platform/widgets/TKolejnoscTab.h"

#include "db/uPolaczenie.h"
#include "platform/pytania/Pytania.h"
#include "ui/UPolaEdycji.h"
#include "ui/uGeometriaOkna.h"
#include "ui/uWykonanie.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace tavik {

TFrmOpiekun::TFrmOpiekun(TPolaczenie& polaczenie, int rok, QWidget* rodzic)
    : QDialog(rodzic), polaczenie_(polaczenie), rok_(rok), przydzialy_(polaczenie) {
    przydzialy_.UstawZglaszanie(&ZglaszanieOkien());
    setWindowTitle(PodpisOkna(QStringLiteral("Przydzielanie opiekuna")));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setMinimumSize(800, 700);

    auto* uklad = new QVBoxLayout(this);
    auto* grupaFirmy = new QGroupBox(QStringLiteral("Wybierz firmę"), this);
    auto* ukladFirmy = new QFormLayout(grupaFirmy);
    firma_ = new QComboBox(grupaFirmy);
    // The lookup shows the label and the company number; nothing is chosen at first.
    auto* model = new QStandardItemModel(0, 2, firma_);
    model->setHorizontalHeaderLabels({QStringLiteral("Firma i udziałowiec"), QStringLiteral("Numer")});
    // firmy_ must stay in step with the model filled below: BtnPrzydzielClick uses the combo's row
    // as an index into it, so sorting or filtering only one of the two would assign the wrong
    // company.
    firmy_ = przydzialy_.FirmyDoWyboru(rok_);
    for (const TFirmaDoWyboru& f : firmy_) {
        auto* etykieta = new QStandardItem(f.Etykieta);
        etykieta->setToolTip(f.Etykieta);
        model->appendRow({etykieta, new QStandardItem(QString::number(f.NrFirmy))});
    }
    auto* widok = new QTreeView(firma_);
    widok->setRootIsDecorated(false);
    widok->setHeaderHidden(true);
    widok->setUniformRowHeights(true);
    firma_->setModel(model);
    firma_->setView(widok);
    firma_->setModelColumn(0);
    // A combo box selects the first row by itself when it gets a filled model. Clearing that makes
    // the user choose, and the click handler takes -1 as "no company".
    firma_->setCurrentIndex(-1);
    firma_->setMaxVisibleItems(20);
    // The resize mode of a single section can be set only when the header has that section, so
    // this comes after setView has joined the tree to the two-column model.
    widok->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    widok->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    ukladFirmy->addRow(QStringLiteral("Firma i udziałowiec:"), firma_);
    uklad->addWidget(grupaFirmy);

    auto* grupaUzytkownikow = new QGroupBox(QStringLiteral("Użytkownicy"), this);
    auto* ukladUzytkownikow = new QVBoxLayout(grupaUzytkownikow);
    uzytkownicy_ = new QTableWidget(grupaUzytkownikow);
    // Tab leaves the list for the buttons; the arrows move in it.
    uzytkownicy_->setTabKeyNavigation(false);
    uzytkownicy_->setColumnCount(1);
    uzytkownicy_->setHorizontalHeaderLabels({QStringLiteral("Nazwa")});
    uzytkownicy_->setColumnWidth(0, 748);
    uzytkownicy_->horizontalHeader()->setStretchLastSection(true);
    uzytkownicy_->verticalHeader()->hide();
    uzytkownicy_->setWordWrap(false);
    uzytkownicy_->verticalHeader()->setDefaultSectionSize(uzytkownicy_->fontMetrics().height() + 8);
    uzytkownicy_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    uzytkownicy_->setSelectionBehavior(QAbstractItemView::SelectRows);
    uzytkownicy_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QPalette paleta = uzytkownicy_->palette();
    // The same colours for both groups keep the selected lines equally visible when the window is
    // not the active one.
    for (auto grupa : {QPalette::Active, QPalette::Inactive}) {
        paleta.setColor(grupa, QPalette::Highlight, QColor(192, 220, 192));
        paleta.setColor(grupa, QPalette::HighlightedText, Qt::black);
    }
    uzytkownicy_->setPalette(paleta);
    // The table is not sortable, so table row i stays listaUzytkownikow_[i]; the click handler
    // depends on that.
    listaUzytkownikow_ = przydzialy_.Uzytkownicy();
    uzytkownicy_->setRowCount(int(listaUzytkownikow_.size()));
    for (int i = 0; i < listaUzytkownikow_.size(); ++i)
        uzytkownicy_->setItem(i, 0, new QTableWidgetItem(listaUzytkownikow_[i].Nazwa));
    ukladUzytkownikow->addWidget(uzytkownicy_);
    uklad->addWidget(grupaUzytkownikow, 1);

    auto* przyciski = new QDialogButtonBox(this);
    QPushButton* przydziel = przyciski->addButton(QStringLiteral("Przydziel"), QDialogButtonBox::AcceptRole);
    QPushButton* anuluj = przyciski->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    przydziel->setDefault(true);
    // The role alone does not close the window, since the box's accepted signal is not connected.
    // Closing is left to BtnPrzydzielClick, which can keep the dialog open after a message.
    connect(przydziel, &QPushButton::clicked, this, Bezpiecznie(&polaczenie_, [this] { BtnPrzydzielClick(); }));
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);
    uklad->addWidget(przyciski);
    DopasujDoEkranu(*this, minimumSize(), TMiejsceOkna::NadWlascicielem);
}

void TFrmOpiekun::BtnPrzydzielClick() {
    const int wybrana = firma_->currentIndex();
    if (wybrana < 0 || wybrana >= firmy_.size()) {
        Pytania().Komunikat(QStringLiteral("Nie wybrano firmy, do której mają być przydzieleni użytkownicy!"));
        return;
    }
    // The focused line when fewer than two are selected, otherwise every selected line in the
    // order it was selected.
    QList<TUzytkownikHosta> obslugiwani;
    const QModelIndexList zaznaczone = uzytkownicy_->selectionModel()->selectedRows();
    const int biezacy = uzytkownicy_->currentRow();
    // With nothing or one line selected the current row decides, not the selection: no selection
    // and the cursor on row 3 gives the user of row 3. Without a current row the list stays empty
    // and the message below follows.
    if (zaznaczone.size() < 2) {
        if (biezacy >= 0 && biezacy < listaUzytkownikow_.size()) obslugiwani.append(listaUzytkownikow_[biezacy]);
    } else {
        for (const QModelIndex& i : zaznaczone)
            if (i.row() >= 0 && i.row() < listaUzytkownikow_.size()) obslugiwani.append(listaUzytkownikow_[i.row()]);
    }
    if (obslugiwani.isEmpty()) {
        Pytania().Komunikat(QStringLiteral("Nie wybrano żadnego użytkownika!"));
        return;
    }
    // The current line supplies wlasciciel even when several are selected: rows 2 and 5 selected
    // with the cursor on 5 give the id from row 5. Without a current line the first collected user
    // is taken; the return above guarantees there is one.
    const int wlasciciel = biezacy >= 0 && biezacy < listaUzytkownikow_.size() ? listaUzytkownikow_[biezacy].Id
                                                                               : obslugiwani.first().Id;
    // When this returns false the window stays open after the message, with both choices kept for
    // another try.
    if (przydzialy_.Przydziel(firmy_[wybrana], rok_, wlasciciel, obslugiwani)) {
        accept();
        return;
    }
    Pytania().Komunikat(QStringLiteral("Nie udało się przydzielić wskazanych użytkowników do wybranej firmy!"));
}

bool TFrmOpiekun::Pokaz(TPolaczenie& polaczenie, int rok, QWidget* rodzic) {
    TFrmOpiekun okno(polaczenie, rok, rodzic);
    return okno.exec() == QDialog::Accepted;
}

// The reading-order step is tried first; Qt's own focus chain takes over only when it reports that
// it did not move the focus.
bool TFrmOpiekun::focusNextPrevChild(bool dalej) { return PrzejdzTabem(this, dalej) || QDialog::focusNextPrevChild(dalej); }

}  // namespace tavik
