// The checklist grid's two columns over the document's working copy: "Wykonane" (check box)
// and "Nazwa". Ticks and in-place renames go straight into the working copy.
#pragma once

#include <QAbstractTableModel>

namespace tavik {

class TZadania;

class TModelZadan : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Kolumna { KolumnaWykonane = 0, KolumnaNazwa = 1 };
    explicit TModelZadan(TZadania& zadania, QObject* rodzic = nullptr);

    int rowCount(const QModelIndex& rodzic = QModelIndex()) const override;
    int columnCount(const QModelIndex& rodzic = QModelIndex()) const override;
    QVariant data(const QModelIndex& indeks, int rola) const override;
    bool setData(const QModelIndex& indeks, const QVariant& wartosc, int rola) override;
    QVariant headerData(int sekcja, Qt::Orientation orientacja, int rola) const override;
    Qt::ItemFlags flags(const QModelIndex& indeks) const override;

    // After any change of the list's shape.
    void Odswiez();

private:
    TZadania& zadania_;
};

}  // namespace tavik
