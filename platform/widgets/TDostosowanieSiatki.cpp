#include "platform/widgets/TDostosowanieSiatki.h"

#include "platform/widgets/TSiatka.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tavik {

TDostosowanieSiatki::TDostosowanieSiatki(TSiatka& siatka, QWidget* parent)
    : QFrame(parent, Qt::Popup), siatka_(siatka), drzewo_(new QTreeWidget(this)) {
    setFrameShape(QFrame::StyledPanel);
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(1, 1, 1, 1);
    uklad->addWidget(drzewo_);
    drzewo_->setHeaderHidden(true);
    drzewo_->setRootIsDecorated(true);
    drzewo_->setUniformRowHeights(true);

    const TDefinicjaSiatki& def = siatka.Definicja();
    const TUkladSiatki& stan = siatka.Uklad();
    for (const TUkladSiatki::TPasmo& p : stan.Pasma()) {
        const TPasmoSiatki& d = def.Pasma[p.Definicja];
        auto* pasmo = new QTreeWidgetItem(drzewo_, {d.Naglowek});
        pasmo->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        pasmo->setCheckState(0, p.Widoczne ? Qt::Checked : Qt::Unchecked);
        pasmo->setData(0, RolaNazwy, d.Nazwa);
        pasmo->setData(0, RolaPasma, true);
        for (int k : p.Kolumny) {
            const TKolumnaSiatki& kol = def.Kolumny[k];
            if (!kol.DoDostosowania) continue;
            auto* kolumna = new QTreeWidgetItem(pasmo, {kol.Naglowek.trimmed()});
            kolumna->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            kolumna->setCheckState(0, stan.WidocznaSama(k) ? Qt::Checked : Qt::Unchecked);
            kolumna->setData(0, RolaNazwy, kol.Nazwa);
            kolumna->setData(0, RolaPasma, false);
        }
    }
    connect(drzewo_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* p, int) { zmieniono(p); });
    resize(300, 420);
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
