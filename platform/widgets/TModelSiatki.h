// The rows a banded grid shows: rows of field values as the owner read them, the grid's column
// definitions over them, the displayed text of every cell (formatted once, when first needed)
// and the displayed order after sorting. Rows are addressed in displayed order throughout.
#pragma once

#include "platform/widgets/TDefinicjeSiatki.h"
#include "platform/widgets/TFormatLiczby.h"
#include "platform/widgets/TStylKomorki.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QHash>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavik {

// Rows of values, each with one value per field of Pola: given in Wiersze, or made by Zrodlo
// when first needed (shown, sorted, searched or asked for), field by field.
struct TDaneSiatki {
    QStringList Pola;
    std::vector<QVariantList> Wiersze;
    // When set, the rows are these IleZrodla rows instead of Wiersze: the value of field `pole`
    // (an index of Pola) of row `wiersz`.
    std::function<QVariant(int wiersz, int pole)> Zrodlo;
    int IleZrodla = 0;

    int IleWierszy() const { return Zrodlo ? IleZrodla : int(Wiersze.size()); }
    QVariant Wartosc(int wiersz, int pole) const {
        if (Zrodlo) return Zrodlo(wiersz, pole);
        const QVariantList& w = Wiersze[size_t(wiersz)];
        return pole < w.size() ? w[pole] : QVariant();
    }
    QVariantList Wiersz(int wiersz) const {
        if (!Zrodlo) return Wiersze[size_t(wiersz)];
        QVariantList w;
        w.reserve(Pola.size());
        for (int p = 0; p < Pola.size(); ++p) w.append(Zrodlo(wiersz, p));
        return w;
    }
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
    // The field whose keys are indexed (see ZastapWiersze) as soon as rows are given, so that
    // the first replacement finds the index made.
    void UstawPoleKlucza(const QString& pole) { poleKlucza_ = pole; }
    // Changes rows in place, identified by the key field: a row of `nowe` whose key is there
    // takes that row's place with its values, any other is added at the end of the data; the
    // rows whose keys are in `usun` go. Fields are matched by name. The sort is applied again
    // when a sorted text changed or rows were added. Views keep their current and selected
    // rows through the model's usual signals (removal, insertion, data and layout changes).
    // Keys are the same when their texts are. The rows of the keys are indexed on the first
    // call and the index kept from call to call, so that a call costs what its rows do, not
    // what the whole grid holds (a changed row found by key, re-sorted into its place).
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
    // The first displayed row whose field equals the value, or -1. Through the index of the keys
    // (ZastapWiersze) when the field is the key and its keys are whole numbers, each on one row.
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
    // A key as its text compares: a whole number written as such is held as the number.
    struct TKlucz {
        qint64 Liczba = 0;
        QString Tekst;
        bool JestTekst = false;
        bool operator==(const TKlucz& k) const {
            return JestTekst == k.JestTekst && (JestTekst ? Tekst == k.Tekst : Liczba == k.Liczba);
        }
        friend size_t qHash(const TKlucz& k, size_t ziarno = 0) {
            return k.JestTekst ? qHash(k.Tekst, ziarno) : qHash(k.Liczba, ziarno);
        }
    };
    static TKlucz kluczWartosci(const QVariant& wartosc);
    static bool Calkowita(const QVariant& wartosc);

    void przypiszPola();
    QString sformatuj(const QVariant& wartosc, int kolumna) const;
    void ustalKolejnosc();
    // The displayed text of a cell of a row of the data.
    const QString& tekst(size_t d, int kolumna) const;
    // Whether row `a` of the data comes before row `b` in the sort (by their sort keys; equal
    // texts in the order of the data).
    bool przed(int a, int b) const;
    // Rows of the data whose sort text changed or that were added moved where the sort puts them.
    void przestaw(std::vector<int> wiersze);
    // The index of the keys of field `pole` (made anew for another field).
    void zbudujIndeks(int pole);
    void aktualizujWyswietlane() const;
    // Row `d` of the data taken off (its place stays, empty, until scalDane).
    void zwolnij(size_t d);
    void scalDane();

    QList<TKolumnaSiatki> kolumny_;
    std::vector<TFormatLiczby> formatyKolumn_;
    TFormatySiatki formaty_;
    QStringList pola_;
    QHash<QString, int> indeksyPol_;  // field names as given and in upper case
    std::vector<int> poleKolumny_;    // field index of each column, -1: none
    // A row of the data, made from the source when first needed.
    const QVariantList& wiersz(size_t d) const;
    // One field of a row of the data, without making the whole row.
    QVariant wartoscPola(size_t d, int pole) const;

    mutable std::vector<QVariantList> wiersze_;
    mutable std::vector<int> zZrodla_;  // per row of the data: its row of the source, -1: made
    std::function<QVariant(int, int)> zrodlo_;
    std::vector<int> kolejnosc_;      // displayed row -> row of the data
    mutable std::vector<std::unique_ptr<QString[]>> teksty_;  // per row of the data (when first needed), per column
    mutable std::vector<quint8> gotowe_;                      // per row of the data and column
    int usunietych_ = 0;  // rows of the data taken off (zZrodla_ kUsuniety), not yet closed up
    // Per row of the data: its displayed row (-1: taken off), when up to date.
    mutable std::vector<int> wyswietlany_;
    mutable bool wyswietlanyAktualny_ = false;
    // The key field's index: key -> row of the data (with keys on several rows, the last).
    QString poleKlucza_;
    int poleIndeksu_ = -1;
    QHash<TKlucz, int> indeks_;
    bool indeksPowtorzenia_ = false;  // a key on more than one row: found by comparing values
    int indeksNieCalkowitych_ = 0;    // rows whose key is not of a whole number type
    // The sort keys of the sorted column's texts, per row of the data (none: to be made anew).
    std::unique_ptr<QCollator> porownanie_;
    std::vector<std::optional<QCollatorSortKey>> kluczeSortu_;
    int sortKolumna_ = -1;
    bool sortMalejace_ = false;
    std::function<QString(const TPolaWiersza&)> podpowiedzWiersza_;
};

}  // namespace tavik
