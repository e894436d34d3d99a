// What a banded grid shows: its bands, its columns and how each column shows its field, plus the
// number and date conventions the texts are formatted with. Plain data; the grid (TSiatka.h)
// takes a copy when it is set up.
#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace tavik {

// How a column shows its value.
enum class TRodzajEdytora {
    Tekst,          // the value as text
    Memo,           // multi-line text shown on one line (line breaks become blanks)
    PoleWyboru,     // check box: exactly 1 is ticked, 0, null and anything else clear
    ListaObrazkow,  // image combo: a text and an optional image per value
    Liczba,         // number with a format ("0", "0.00", ",0.00 godz.")
    Data,           // date in the date format of TFormatySiatki
    DataCzas,       // date and time
};

// One value of an image-combo column.
struct TPozycjaListy {
    QVariant Wartosc;
    QString Tekst;
    QPixmap Obraz;  // may be null: text only
};

struct TKolumnaSiatki {
    QString Nazwa;     // unique name of the column, e.g. "GVNRFIRMY"; used in stored layouts
    QString Naglowek;  // caption
    QString Pole;      // field of the data it shows (letter case ignored)
    QString Pasmo;     // name of the band it belongs to by design
    TRodzajEdytora Edytor = TRodzajEdytora::Tekst;
    // Number format of Liczba columns, Delphi style: 0 digit, # optional digit, '.' the
    // decimal separator, ',' anywhere in the integer part groups thousands, text in quotes or
    // after the last digit copied as it stands. Empty: the value in its shortest form.
    QString Format;
    bool Widoczna = true;
    // False: never listed for the user to show or hide (columns that carry data for the owner,
    // such as flags read by the cell colouring); a stored layout does not change it either.
    bool DoDostosowania = true;
    int Szerokosc = 80;  // design width in pixels
    QList<TPozycjaListy> Pozycje;  // ListaObrazkow
    // A field of the row whose text is the cell's tooltip; empty: the tooltip of the editor kind.
    QString PolePodpowiedzi;
    // In a band fixed at the left: the column scrolls with the other bands all the same (at the
    // start of the scrolled part), so that the fixed part holds only what names the row.
    bool Przewijana = false;
};

struct TPasmoSiatki {
    QString Nazwa;     // unique name, used in stored layouts
    QString Naglowek;  // caption
    int Szerokosc = 0;  // design width: the sum of the design widths of its visible columns
    std::optional<QColor> Tlo;          // background of its cells
    std::optional<QColor> TloNaglowka;  // background of its caption
    bool Przypiete = false;  // fixed at the left: does not scroll horizontally (see Przewijana)
    // True: a column of this band cannot be moved to another band and no column of another
    // band can be moved into it. Columns move between two bands only when both allow it.
    bool TylkoWlasneKolumny = true;
    bool Widoczne = true;
};

// Bands in their design order and columns in band order, each band's columns in their order.
struct TDefinicjaSiatki {
    QList<TPasmoSiatki> Pasma;
    QList<TKolumnaSiatki> Kolumny;
    std::optional<QColor> TloNaglowkowKolumn;  // background of the column captions
};

// Conventions for the texts of numbers and dates.
struct TFormatySiatki {
    QChar SeparatorDziesietny = QLatin1Char(',');
    QChar SeparatorTysiecy = QChar(0x00A0);  // no-break space, as in Polish settings
    std::function<QString(const QDate&)> Data;          // empty: "yyyy-MM-dd"
    std::function<QString(const QDateTime&)> DataCzas;  // empty: "yyyy-MM-dd hh:mm:ss"
};

}  // namespace tavik
