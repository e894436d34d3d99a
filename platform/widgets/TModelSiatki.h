// The rows a banded grid shows: rows of field values as the owner read them, the grid's column
// definitions over them, the displayed text of every cell (formatted once, when first needed)
// and the displayed order after sorting. Rows are addressed in displayed order throughout.
#pragma once

#include "platform/widgets/TDefinicjeSiatki.h"
#include "platform/widgets/TFormatLiczby.h"
#include "platform/widgets/TStylKomorki.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <vector>

namespace tavik {

// Rows of values, each with one value per field of Pola.
struct TDaneSiatki {
    QStringList Pola;
    std::vector<QVariantList> Wiersze;
};

class TModelSiatki : public QAbstractTableModel {
    Q_OBJECT
public:
    // The text of a ticked check box (an unticked one has none): what sorting, searching and
    // export see of a check-box cell.
    static const QString ZnakZaznaczenia;

    explicit TModelSiatki(QObject* parent = nullptr);

    void UstawKolumny(const QList<TKolumnaSiatki>& kolumny);
    void UstawFormaty(const TFormatySiatki& formaty);
    // Replaces every row (the old rows are removed, the new inserted, in the current sort).
    void UstawDane(TDaneSiatki dane);
    // Changes rows in place, identified by the key field: a row of `nowe` whose key is there
    // takes that row's place with its values, any other is added at the end of the data; the
    // rows whose keys are in `usun` go. Fields are matched by name. The sort is applied again
    // when a sorted text changed or rows were added. Views keep their current and selected
    // rows through the model's usual signals (removal, insertion, data and layout changes).
    void ZastapWiersze(const QString& poleKlucza, TDaneSiatki nowe, const QVariantList& usun);
    // A text the whole row shows as its tooltip, above a cell's own (empty: none).
    void UstawPodpowiedzWiersza(std::function<QString(const TPolaWiersza&)> podpowiedz) {
        podpowiedzWiersza_ = std::move(podpowiedz);
    }

    // The tooltip of a cell: the row's, then the whole text of a text or memo cell, or of any
    // other cell whose text is shown cut (`sciety`); empty for none. Ready to show (a text
    // that looks like markup is escaped).
    QString Podpowiedz(int wiersz, int kolumna, bool sciety) const;

    int rowCount(const QModelIndex& rodzic = {}) const override;
    int columnCount(const QModelIndex& rodzic = {}) const override;
    QVariant data(const QModelIndex& indeks, int rola = Qt::DisplayRole) const override;
    QVariant headerData(int sekcja, Qt::Orientation orientacja, int rola = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indeks) const override;
    void sort(int kolumna, Qt::SortOrder kierunek = Qt::AscendingOrder) override;

    // Sorts by the displayed text, case-insensitively in Polish alphabetical order; equal texts
    // keep the order of the data. Column -1 shows the rows in the order of the data.
    void Sortuj(int kolumna, bool malejaco);
    int KolumnaSortowania() const { return sortKolumna_; }
    bool SortowanieMalejace() const { return sortMalejace_; }

    int IleWierszy() const { return static_cast<int>(kolejnosc_.size()); }
    const QList<TKolumnaSiatki>& Kolumny() const { return kolumny_; }
    const TKolumnaSiatki& Kolumna(int kolumna) const { return kolumny_[kolumna]; }
    const TFormatLiczby& FormatKolumny(int kolumna) const { return formatyKolumn_[kolumna]; }

    // Displayed text of a cell (memo on one line, image-combo text, the check mark).
    const QString& Tekst(int wiersz, int kolumna) const;
    // The value of the column's field.
    const QVariant& Wartosc(int wiersz, int kolumna) const;
    // Any field of the row, by name (letter case ignored; unknown: null).
    const QVariant& Pole(int wiersz, const QString& pole) const;
    int IndeksPola(const QString& pole) const;
    bool Zaznaczone(int wiersz, int kolumna) const;
    // The image-combo entry of the cell's value, or nullptr.
    const TPozycjaListy* Pozycja(int wiersz, int kolumna) const;
    // The first displayed row whose field equals the value, or -1.
    int ZnajdzWiersz(const QString& pole, const QVariant& wartosc) const;

    // The fields of one displayed row for a style function.
    class TWiersz final : public TPolaWiersza {
    public:
        TWiersz(const TModelSiatki& model, int wiersz) : model_(model), wiersz_(wiersz) {}
        QVariant Pole(const QString& nazwa) const override { return model_.Pole(wiersz_, nazwa); }

    private:
        const TModelSiatki& model_;
        int wiersz_;
    };

    // True for a set flag: a value that is exactly 1.
    static bool JestJeden(const QVariant& wartosc);
    // True for a value of a numeric type.
    static bool JestLiczba(const QVariant& wartosc);

private:
    void przypiszPola();
    QString sformatuj(const QVariant& wartosc, int kolumna) const;
    void ustalKolejnosc();

    QList<TKolumnaSiatki> kolumny_;
    std::vector<TFormatLiczby> formatyKolumn_;
    TFormatySiatki formaty_;
    QStringList pola_;
    QHash<QString, int> indeksyPol_;  // field names as given and in upper case
    std::vector<int> poleKolumny_;    // field index of each column, -1: none
    std::vector<QVariantList> wiersze_;
    std::vector<int> kolejnosc_;      // displayed row -> row of the data
    mutable std::vector<QString> teksty_;  // per row of the data and column
    mutable std::vector<quint8> gotowe_;
    int sortKolumna_ = -1;
    bool sortMalejace_ = false;
    std::function<QString(const TPolaWiersza&)> podpowiedzWiersza_;
};

}  // namespace tavik
