/*
 * Serves a task list to a Qt view as a two-column table without keeping any rows of its own. Each
 * read goes through zadania_ to the list itself, and setData passes a tick or a new name back to
 * it before announcing the change. The list is held by reference, so it must outlive the model,
 * and a change in its number of rows has to be followed by Odswiez.
 */
#include "ui/uModelZadan.h"

#include "ledger/UZadania.h"
#include "platform/text/TekstKolumny.h"

namespace tavik {

TModelZadan::TModelZadan(TZadania& zadania, QObject* rodzic) : QAbstractTableModel(rodzic), zadania_(zadania) {}

int TModelZadan::rowCount(const QModelIndex& rodzic) const { return rodzic.isValid() ? 0 : zadania_.Liczba(); }

int TModelZadan::columnCount(const QModelIndex& rodzic) const { return rodzic.isValid() ? 0 : 2; }

QVariant TModelZadan::data(const QModelIndex& indeks, int rola) const {
    // The row is checked against the current count because an index may be older than the last
    // change of the list.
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
        // Only Qt::Checked (2) ticks the task; 0 and the partial state 1 both clear it.
        zadania_.Zaznacz(wiersz, wartosc.toInt() == Qt::Checked);
    } else if (indeks.column() == KolumnaNazwa && rola == Qt::EditRole) {
        const QString nazwa = PrzygotujTekst(wartosc.toString(), TZadania::DlugoscNazwy, false).Tekst;
        // The comparison uses the prepared text, so an edit that ends up equal to the stored name
        // is accepted without a write or a dataChanged signal.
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
    // A reset makes views read everything again and drops their selection and current index.
    beginResetModel();
    endResetModel();
}

}  // namespace tavik
