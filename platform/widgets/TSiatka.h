// A read-only banded grid: columns grouped under bands, a two-level header (band captions over
// column captions), bands marked fixed kept at the left (but for their columns marked to scroll)
// while the rest scrolls horizontally, extended row selection, sorting by displayed text,
// incremental search in the focused column, quick customization of bands and columns, layouts
// stored as bytes, an owner-supplied style per cell, texts too wide cut with a mark and shown
// whole in the tooltip, and the current cell framed while the grid has the focus. Generic: what
// it shows comes from TDefinicjaSiatki and TDaneSiatki.
//
// Rows are addressed in displayed order (after sorting); columns and bands by their names.
#pragma once

#include "platform/widgets/TDefinicjeSiatki.h"
#include "platform/widgets/TModelSiatki.h"
#include "platform/widgets/TStylKomorki.h"
#include "platform/widgets/TUkladSiatki.h"

#include <QFrame>
#include <QPixmap>

#include <memory>
#include <vector>

class QItemSelectionModel;
class QScrollBar;
class QTableView;
class QToolButton;

namespace tavik {

class TWidokSiatki;
class TNaglowekSiatki;
class TDelegatSiatki;

class TSiatka : public QFrame {
    Q_OBJECT
public:
    explicit TSiatka(QWidget* parent = nullptr);
    ~TSiatka() override;

    // --- set-up ---------------------------------------------------------------------------
    // Bands and columns; the grid takes the designed layout and drops its rows.
    void UstawDefinicje(const TDefinicjaSiatki& definicja);
    const TDefinicjaSiatki& Definicja() const { return *definicja_; }
    void UstawFormaty(const TFormatySiatki& formaty);
    void UstawStyl(TFunkcjaStylu styl);
    const TFunkcjaStylu& Styl() const { return styl_; }
    // The field that identifies a row (keeping the current row over a reload).
    void UstawPoleKlucza(const QString& pole);
    // Height of the column-caption row of the header (the band row comes on top of it).
    void UstawWysokoscNaglowka(int piksele);
    // Without the band row (a grid of one band has nothing to say there); shown by default.
    void UstawWierszPasm(bool widoczny);
    void UstawKolorZaznaczenia(const QColor& tlo, const QColor& tekst);
    int WysokoscWiersza() const { return wysokoscWiersza_; }

    // --- rows -----------------------------------------------------------------------------
    // Replaces the rows. The current row stays on the row with the same key when it is still
    // there; otherwise the first row becomes current. The sort and the current column stay.
    void UstawDane(TDaneSiatki dane);
    // Changes rows in place by their key (TModelSiatki::ZastapWiersze) and keeps what the user
    // has: the current row and column, the selected rows, the rows in view, the sort and the
    // incremental search. When the current row goes, the next one becomes current.
    void ZastapWiersze(TDaneSiatki nowe, const QVariantList& usun);
    // The owner's tooltip of a whole row (TModelSiatki::UstawPodpowiedzWiersza).
    void UstawPodpowiedzWiersza(std::function<QString(const TPolaWiersza&)> podpowiedz);
    // Paints the row again (a style that changes with time).
    void OdswiezWiersz(int wiersz) { odswiezWiersz(wiersz); }
    int IleWierszy() const { return model_->IleWierszy(); }
    const TModelSiatki& Model() const { return *model_; }
    QVariant Wartosc(int wiersz, const QString& pole) const { return model_->Pole(wiersz, pole); }

    int BiezacyWiersz() const;
    // Key field of the current row (null without a current row).
    QVariant WartoscKlucza() const;
    // Makes the row with this key current and the only one selected; false when it is absent.
    bool PrzejdzDoKlucza(const QVariant& klucz);
    void PrzejdzDoWiersza(int wiersz);
    // Selected rows, ascending.
    QList<int> ZaznaczoneWiersze() const;
    void ZaznaczWiersze(const QList<int>& wiersze);

    // --- bands and columns ----------------------------------------------------------------
    int IndeksKolumny(const QString& nazwa) const;
    int IndeksPasma(const QString& nazwa) const;
    bool KolumnaWidoczna(const QString& kolumna) const;  // itself and its band visible
    void UstawWidocznoscKolumny(const QString& kolumna, bool widoczna);
    bool PasmoWidoczne(const QString& pasmo) const;
    void UstawWidocznoscPasma(const QString& pasmo, bool widoczne);
    int SzerokoscKolumny(const QString& kolumna) const;
    void UstawSzerokoscKolumny(const QString& kolumna, int szerokosc);
    int SzerokoscPasma(const QString& pasmo) const;  // sum of its shown columns
    QString PasmoKolumny(const QString& kolumna) const;
    QStringList KolumnyPasma(const QString& pasmo) const;  // in order, hidden ones too
    // Puts the column at `pozycja` among the other columns of the band; false when it may not
    // go there (see TPasmoSiatki::TylkoWlasneKolumny).
    bool PrzesunKolumne(const QString& kolumna, const QString& pasmo, int pozycja);
    void PrzesunPasmo(const QString& pasmo, int pozycja);
    // Shown columns (definition indices) in the order the user sees them: the fixed part first,
    // then the scrolled part (the scrolled columns of fixed bands at its start).
    std::vector<int> KolumnyWyswietlane() const;
    // Fields of the shown columns, in that order.
    QStringList PolaWidocznychKolumn() const;
    // Names of the shown bands, in the order the user sees them.
    QStringList WidocznePasma() const;
    const TUkladSiatki& Uklad() const { return *uklad_; }

    // Empty column name: the order of the data.
    void Sortuj(const QString& kolumna, bool malejaco);
    QString KolumnaSortowania() const;
    bool SortowanieMalejace() const { return model_->SortowanieMalejace(); }

    // --- layout ---------------------------------------------------------------------------
    QByteArray ZapiszUklad() const;
    // See TUkladSiatki::Wczytaj; false, and the layout stays, for bytes that are not a layout.
    bool WczytajUklad(const QByteArray& dane);
    void PrzywrocUkladProjektowy();

    // --- incremental search ---------------------------------------------------------------
    // Adds the characters to the searched text and moves to the first row, from the current
    // one on and round, whose text in the current column starts with it (letter case ignored).
    // False, and the searched text stays as it was, when no row matches.
    bool SzukajPrzyrostowo(const QString& znaki);
    // Drops the last searched character.
    void CofnijWyszukiwanie();
    QString TekstWyszukiwania() const { return szukany_; }
    void ZakonczWyszukiwanie();
    // Name of the column of the current cell (the first shown column without one).
    QString BiezacaKolumna() const;
    void UstawBiezacaKolumne(const QString& kolumna);

    // --- quick customization --------------------------------------------------------------
    void PokazDostosowanie(const QPoint& globalnie);

    // One of the two views has the keyboard focus (its current cell is then framed).
    bool MaFokus() const;

    // The two views: the fixed bands at the left, the scrolled bands at the right.
    QTableView* WidokPrzypiety() const;
    QTableView* WidokPrzewijany() const;

signals:
    // Double click on a row or Enter in the grid.
    void wierszAktywowany(int wiersz);
    void biezacyWierszZmieniony(int wiersz);
    // Right click on the rows (the clicked row is current).
    void menuKontekstowe(const QPoint& globalnie);
    // Columns or bands shown, hidden, moved or resized, or the sort changed.
    void ukladZmieniony();

protected:
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class TWidokSiatki;
    friend class TNaglowekSiatki;
    friend class TDelegatSiatki;

    int biezacaKolumnaIndeks() const;
    void zastosujUklad();
    void aktualizujWymiary();
    void aktualizujSzerokoscPrzypietego();
    void aktualizujPrzewijanie();
    void odswiezNaglowki();
    void odswiezWiersz(int wiersz);
    // Shown in the fixed view: in a fixed band and not one of its scrolled columns.
    bool kolumnaPrzypieta(int kolumna) const;
    bool kolumnaWWidoku(int kolumna, bool przypiety) const;
    // Every column in the order of the two views: the fixed bands first, then the others.
    std::vector<int> kolejnoscWidokow() const;
    TWidokSiatki* widokKolumny(int kolumna) const;
    void przejdzDoIndeksu(int wiersz, int kolumna, bool zaznacz);

    void klikNaglowka(int kolumna);
    void kolumnaPrzesunieta(TWidokSiatki* widok, int kolumna, int doWizualnej);
    void kolumnaZmienionaSzerokosc(int kolumna, int nowa);
    void biezacyZmieniony(const QModelIndex& biezacy, const QModelIndex& poprzedni);
    void przejdzDoSasiedniegoWidoku(TWidokSiatki* zWidoku, bool wPrawo);
    void aktywuj();

    const QPixmap& obrazPolaWyboru(bool zaznaczone) const;

    std::unique_ptr<TDefinicjaSiatki> definicja_;
    std::unique_ptr<TUkladSiatki> uklad_;
    TModelSiatki* model_ = nullptr;
    QItemSelectionModel* zaznaczenie_ = nullptr;
    TDelegatSiatki* delegat_ = nullptr;
    TWidokSiatki* lewy_ = nullptr;
    TWidokSiatki* prawy_ = nullptr;
    QScrollBar* poziomy_ = nullptr;
    QToolButton* przyciskDostosowania_ = nullptr;

    TFunkcjaStylu styl_;
    QString poleKlucza_;
    QString szukany_;
    QColor tloZaznaczenia_{192, 220, 192};
    QColor tekstZaznaczenia_{0, 0, 0};
    QColor kolorSiatki_{208, 208, 208};
    int wysokoscNaglowka_ = 60;
    int wysokoscPasma_ = 20;
    bool wierszPasm_ = true;
    int wysokoscWiersza_ = 18;
    bool stosowanie_ = false;
    mutable QPixmap poleZaznaczone_;
    mutable QPixmap polePuste_;
};

}  // namespace tavik
