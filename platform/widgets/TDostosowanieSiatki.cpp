/*
 * Builds the tick list from the grid's definition and present layout, and passes a changed tick
 * straight to the grid. The constructor fills the tree once, storing in each entry the name and
 * kind it stands for. zmieniono reads these two back to choose the grid call, so an entry holds no
 * position in the grid's lists. The grid is held by reference and must outlive the popup.
 */
#include "platform/widgets/TDostosowanieSiatki.h"

#include "platform/widgets/TSiatka.h"

#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tavik {

namespace {
// The list, with the width its entries need in reach of the popup.
class TDrzewoDostosowania : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    using QTreeWidget::sizeHintForColumn;
};
}  // namespace

TDostosowanieSiatki::TDostosowanieSiatki(TSiatka& siatka, QWidget* parent)
    : QFrame(parent, Qt::Popup), siatka_(siatka), drzewo_(new TDrzewoDostosowania(this)) {
    setFrameShape(QFrame::StyledPanel);
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(1, 1, 1, 1);
    uklad->addWidget(drzewo_);
    drzewo_->setHeaderHidden(true);
    drzewo_->setRootIsDecorated(true);
    drzewo_->setUniformRowHeights(true);

    const TDefinicjaSiatki& def = siatka.Definicja();
    const TUkladSiatki& stan = siatka.Uklad();
    // The order of bands and columns comes from the layout, captions and options from the
    // definition; p.Definicja and the numbers in p.Kolumny are positions in the definition's
    // lists.
    for (const TUkladSiatki::TPasmo& p : stan.Pasma()) {
        const TPasmoSiatki& d = def.Pasma[p.Definicja];
        // A band without a caption is no entry of its own (it could only be hidden whole,
        // blanking the grid): its columns are listed at the top.
        QTreeWidgetItem* pasmo = nullptr;
        if (!d.Naglowek.trimmed().isEmpty()) {
            pasmo = new QTreeWidgetItem(drzewo_, {d.Naglowek});
            pasmo->setToolTip(0, d.Naglowek);
            // The flags are replaced, not added to, so the entry can be ticked but not selected,
            // edited or dragged.
            pasmo->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            pasmo->setCheckState(0, p.Widoczne ? Qt::Checked : Qt::Unchecked);
            pasmo->setData(0, RolaNazwy, d.Nazwa);
            pasmo->setData(0, RolaPasma, true);
        }
        for (int k : p.Kolumny) {
            const TKolumnaSiatki& kol = def.Kolumny[k];
            if (!kol.DoDostosowania || kol.Naglowek.trimmed().isEmpty()) continue;
            auto* kolumna = pasmo ? new QTreeWidgetItem(pasmo, {kol.Naglowek.trimmed()})
                                  : new QTreeWidgetItem(drzewo_, {kol.Naglowek.trimmed()});
            kolumna->setToolTip(0, kol.Naglowek.trimmed());
            kolumna->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            kolumna->setCheckState(0, stan.WidocznaSama(k) ? Qt::Checked : Qt::Unchecked);
            kolumna->setData(0, RolaNazwy, kol.Nazwa);
            kolumna->setData(0, RolaPasma, false);
        }
    }
    // Connected after the tree is filled: the setCheckState and setData calls above emit
    // itemChanged too and would send the grid its own state back.
    connect(drzewo_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* p, int) { zmieniono(p); });
    DopasujRozmiar();
}

void TDostosowanieSiatki::DopasujRozmiar(const QRect& ekran) {
    // Wide enough for the longest caption of any band, opened or not, with room for the
    // vertical scroll bar; never wider or taller than the screen.
    QList<QTreeWidgetItem*> zamkniete;
    // The size hint takes in only entries that are laid out, so closed bands are opened for the
    // measuring and closed again after it.
    for (int i = 0; i < drzewo_->topLevelItemCount(); ++i)
        if (!drzewo_->topLevelItem(i)->isExpanded()) zamkniete.append(drzewo_->topLevelItem(i));
    drzewo_->expandAll();
    const int tresc = static_cast<TDrzewoDostosowania*>(drzewo_)->sizeHintForColumn(0);
    for (QTreeWidgetItem* p : zamkniete) p->setExpanded(false);
    // The tree's frame on both sides, then the popup's frame together with the 1 pixel margin of
    // its layout.
    const int ramki = 2 * drzewo_->frameWidth() + 2 * (frameWidth() + 1);
    const int pasek = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, drzewo_);
    QRect dostepne = ekran;
    if (dostepne.isEmpty()) {
        const QScreen* s = screen();
        dostepne = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    }
    // Contents of 250 with 20 for frames and bar give 300, contents of 500 give 520; an area 400
    // wide cuts the second to 400.
    resize(std::min(std::max(300, tresc + ramki + pasek), dostepne.width()),
           std::min(420, dostepne.height()));
}

void TDostosowanieSiatki::zmieniono(QTreeWidgetItem* pozycja) {
    const QString nazwa = pozycja->data(0, RolaNazwy).toString();
    const bool zaznaczona = pozycja->checkState(0) == Qt::Checked;
    if (pozycja->data(0, RolaPasma).toBool())
        siatka_.UstawWidocznoscPasma(nazwa, zaznaczona);
    else
        siatka_.UstawWidocznoscKolumny(nazwa, zaznaczona);
}

}  // namespace tavik
