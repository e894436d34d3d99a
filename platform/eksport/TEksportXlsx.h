// A spreadsheet (.xlsx) of one sheet: two header rows, band captions merged over their columns
// and then column captions, under them the rows. Written through libxlsxwriter.
#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include <stdexcept>
#include <vector>

namespace tavik {

struct TKolumnaArkusza {
    QString Naglowek;
    int Szerokosc = 80;  // pixels
    // Number format of its numbers, e.g. "0.00"; empty: whole numbers "0", others as they are.
    QString FormatLiczby;
};

struct TPasmoArkusza {
    QString Naglowek;
    int Pierwsza = 0;  // its columns, inclusive
    int Ostatnia = 0;
};

// Cell values by type: a text, a number (integer types and double), a QDate (written as a
// date "yyyy-mm-dd"), a QDateTime (date and time); null or an empty text leaves the cell empty.
// Dates before 1900-01-01, which a spreadsheet cannot hold as dates, are written as their text
// ("yyyy-mm-dd", with " hh:mm:ss" for a date and time).
struct TArkusz {
    QString Nazwa = QStringLiteral("Arkusz1");
    QList<TPasmoArkusza> Pasma;
    QList<TKolumnaArkusza> Kolumny;
    std::vector<QVariantList> Wiersze;
    int PrzypieteKolumny = 0;  // columns kept in view when scrolling right
};

// A file that could not be written, with the library's own explanation.
class TBladEksportu : public std::runtime_error {
public:
    explicit TBladEksportu(const QString& komunikat);
    QString Komunikat() const { return QString::fromUtf8(what()); }
};

// Writes the sheet to `plik` (overwriting it); throws TBladEksportu when it cannot.
void ZapiszXlsx(const TArkusz& arkusz, const QString& plik);

}  // namespace tavik
