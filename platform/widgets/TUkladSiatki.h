// The user's arrangement of a banded grid: the order and visibility of the bands, which band
// each column sits in and its place there, column widths and visibility, and the sorted column.
// Plain state with the rules of moving columns between bands, and its storage as JSON bytes.
// Bands and columns are addressed by their index in the definition.
#pragma once

#include "platform/widgets/TDefinicjeSiatki.h"

#include <QByteArray>

#include <vector>

namespace tavik {

class TUkladSiatki {
public:
    struct TPasmo {
        int Definicja = 0;          // index in TDefinicjaSiatki::Pasma
        bool Widoczne = true;
        std::vector<int> Kolumny;   // indices in TDefinicjaSiatki::Kolumny, in their order
    };

    // The designed arrangement of `definicja`, which must outlive the layout.
    explicit TUkladSiatki(const TDefinicjaSiatki& definicja);

    // Back to the designed arrangement.
    void Projektowy();

    // Bands in their order.
    const std::vector<TPasmo>& Pasma() const { return pasma_; }
    // Index (in the definition) of the band the column sits in now.
    int PasmoKolumny(int kolumna) const { return kolumny_[kolumna].Pasmo; }
    int Szerokosc(int kolumna) const { return kolumny_[kolumna].Szerokosc; }
    // The column's own visibility, whatever its band's.
    bool WidocznaSama(int kolumna) const { return kolumny_[kolumna].Widoczna; }
    // Shown: the column and its band are visible.
    bool Widoczna(int kolumna) const;
    bool WidocznePasmo(int pasmo) const;
    // Sum of the widths of the band's shown columns (0 for a hidden band).
    int SzerokoscPasma(int pasmo) const;

    // Every column, band after band, each band's columns in their order.
    std::vector<int> Kolejnosc() const;

    void UstawSzerokosc(int kolumna, int szerokosc);
    void UstawWidocznosc(int kolumna, bool widoczna);
    void UstawWidocznoscPasma(int pasmo, bool widoczne);

    // True when the column may sit in the band: its own band, or both bands let columns move.
    bool MoznaPrzeniesc(int kolumna, int pasmo) const;
    // Puts the column at `pozycja` (0 = first) among the other columns of `pasmo`; false, and
    // nothing changes, when the column may not go there.
    bool PrzesunKolumne(int kolumna, int pasmo, int pozycja);
    // Puts the band at `pozycja` among the bands.
    void PrzesunPasmo(int pasmo, int pozycja);

    // Sorted column (-1: none) and direction.
    int KolumnaSortowania() const { return sortKolumna_; }
    bool SortowanieMalejace() const { return sortMalejace_; }
    void UstawSortowanie(int kolumna, bool malejace);

    QByteArray Zapisz() const;
    // Applies a stored layout. Unknown bands and columns are ignored; bands and columns the
    // stored layout lacks keep their designed place, width and visibility; a width that is not
    // a positive number keeps the design width; a column stored in a band it may not sit in
    // goes back to its own band; the visibility of columns not offered to the user never
    // changes. False, and nothing changes, for bytes that are not a stored layout.
    bool Wczytaj(const QByteArray& dane);
    // The columns the last layout applied did not know (definition indices, ascending).
    const std::vector<int>& KolumnySpozaUkladu() const { return spozaUkladu_; }

private:
    struct TKolumna {
        int Pasmo = 0;
        int Szerokosc = 0;
        bool Widoczna = true;
    };
    int pozycjaPasma(int pasmo) const;
    int indeksPasma(const QString& nazwa) const;
    int indeksKolumny(const QString& nazwa) const;
    int pasmoProjektowe(int kolumna) const;

    const TDefinicjaSiatki& def_;
    std::vector<TPasmo> pasma_;
    std::vector<TKolumna> kolumny_;
    int sortKolumna_ = -1;
    bool sortMalejace_ = false;
    std::vector<int> spozaUkladu_;
};

}  // namespace tavik
