// Pieces of TSiatka: one of its two table views, the banded header, the row indicator and the
// cell painter. Only TSiatka.cpp and the grid's tests use them.
#pragma once

#include "platform/widgets/TStylKomorki.h"

#include <QAbstractItemDelegate>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QStaticText>
#include <QStringList>
#include <QTableView>

namespace tavik {

class TSiatka;

// A caption laid out in its box: lines break only between words. When the words still do not
// fit (a word wider than the box, or more lines than the box holds), the last line that fits
// ends in "…" and the caption counts as cut; its whole text is then shown as a tooltip.
struct TUlozonyNapis {
    QStringList Linie;
    bool Sciety = false;
};
TUlozonyNapis UlozNapis(const QString& tekst, const QFontMetricsF& miary, const QSizeF& pole);

// Column captions in the lower part, band captions over the columns of each band on top.
class TNaglowekSiatki : public QHeaderView {
public:
    TNaglowekSiatki(TSiatka& siatka, bool przypiety, QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void paintSection(QPainter* painter, const QRect& rect, int kolumna) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    struct TPasmoWidoku {
        QRect Prostokat;  // in viewport coordinates, band row only
        int Definicja;
    };
    bool wPasmie(const QPoint& p) const;
    // The shown bands of this header, each over its shown columns.
    QList<TPasmoWidoku> pasmaWidoku() const;
    // Where the caption of a band or of a column section is written.
    QRect poleNapisuPasma(const QRect& pasmo) const;
    QRectF poleNapisuKolumny(const QRect& sekcja) const;
    // The whole caption under a viewport point when it is shown cut there, else empty.
    QString pelnyNapisPod(const QPoint& p, QRect* obszar) const;
    TSiatka& siatka_;
    bool przypiety_;
    bool naciskWPasmie_ = false;
};

// The 10-pixel indicator column: marks the current row.
class TWskaznikWierszy : public QHeaderView {
public:
    TWskaznikWierszy(TSiatka& siatka, QWidget* parent);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int wiersz) const override;

private:
    TSiatka& siatka_;
};

class TWidokSiatki : public QTableView {
public:
    TWidokSiatki(TSiatka& siatka, bool przypiety, QWidget* parent);
    bool Przypiety() const { return przypiety_; }
    TNaglowekSiatki* Naglowek() const { return naglowek_; }
    // First or last shown column in visual order, -1 when none is shown here.
    int SkrajnaKolumna(bool ostatnia) const;
    void keyboardSearch(const QString& tekst) override;
    // The fixed view asks for the width of its columns (its maximum width).
    QSize sizeHint() const override;
    void PrzeliczGeometrie() { updateGeometries(); }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // The current cell is framed while the grid has the focus.
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void updateGeometries() override;

private:
    TSiatka& siatka_;
    bool przypiety_;
    TNaglowekSiatki* naglowek_;
};

// Texts already laid out for drawing, by text: shaping a text costs far more than drawing its
// glyphs, and a board repeats many texts (dates, marks, statuses). Bounded: when full it starts
// again, so at worst one repaint lays its texts out anew.
class TPamiecTekstow {
public:
    const QStaticText& Tekst(const QString& tekst, const QFont& czcionka);
    void Wyczysc() { mapa_.clear(); }

private:
    static constexpr qsizetype kNajwiecej = 20000;
    QHash<QString, QStaticText> mapa_;
};

// Paints every cell straight from the model's cached texts, with the owner's style.
class TDelegatSiatki : public QAbstractItemDelegate {
public:
    TDelegatSiatki(TSiatka& siatka, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& opcje, const QModelIndex& indeks) const override;
    QSize sizeHint(const QStyleOptionViewItem& opcje, const QModelIndex& indeks) const override;
    // The tooltip of a cell: the model's, with the whole text of a text shown cut.
    bool helpEvent(QHelpEvent* e, QAbstractItemView* widok, const QStyleOptionViewItem& opcje,
                   const QModelIndex& indeks) override;
    // After a change of font.
    void ZapomnijTeksty() { teksty_.Wyczysc(); }

    // What a cell's text shows in `szerokosc` pixels: the text when it fits; else a number
    // shows ZnakNieMiesci and any other text is cut with "…". `sciety` says which.
    static QString TekstWPolu(const QString& tekst, const TKolumnaSiatki& kolumna, const QFontMetrics& miary,
                              int szerokosc, bool* sciety);
    static const QString ZnakNieMiesci;  // "###"

private:
    void malujKomorke(QPainter* painter, const QStyleOptionViewItem& opcje, const QModelIndex& indeks) const;
    // Where the text of a cell (its rectangle with the grid lines) goes.
    QRect obszarTekstu(const QRect& komorka, int wiersz, int kolumna) const;
    static QFont czcionkaKomorki(const QFont& podstawowa, const TStylKomorki& styl);

    TSiatka& siatka_;
    mutable TPamiecTekstow teksty_;
};

}  // namespace tavik
