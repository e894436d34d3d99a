// Quick customization of a banded grid: a popup list of the bands, each with the columns offered
// to the user, every entry with a check box; ticking one shows it at once. Columns not offered
// for customization are not listed.
#pragma once

#include <QFrame>
#include <QRect>

class QTreeWidget;
class QTreeWidgetItem;

namespace tavik {

class TSiatka;

class TDostosowanieSiatki : public QFrame {
    Q_OBJECT
public:
    // Role of an entry's data holding the band or column name.
    static constexpr int RolaNazwy = Qt::UserRole;
    // Role of an entry's data: true for a band, false for a column.
    static constexpr int RolaPasma = Qt::UserRole + 1;

    TDostosowanieSiatki(TSiatka& siatka, QWidget* parent = nullptr);
    QTreeWidget* Drzewo() const { return drzewo_; }
    // Sizes the list to its whole captions within the available area (default: the screen's).
    void DopasujRozmiar(const QRect& ekran = QRect());

private:
    void zmieniono(QTreeWidgetItem* pozycja);
    TSiatka& siatka_;
    QTreeWidget* drzewo_;
};

}  // namespace tavik
