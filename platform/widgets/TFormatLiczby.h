// Number texts after a Delphi-style format such as "0", "0.00" or ",0.00 godz.".
//
//   0   a digit that is always written        #   a digit written only when significant
//   .   the place of the decimal separator    ,   anywhere left of '.': group thousands
//   "…" or '…' text copied as it stands; so is any other text before the first or after the
//   last digit placeholder (" godz." stays " godz.", its dot included).
// Only the first section of a "positive;negative;zero" format is used; negative values get a
// leading minus. Rounding is half away from zero on the value's 15 significant digits, so
// 2.675 with "0.00" gives 2,68 as the user reads the number, not as binary floating point has it.
#pragma once

#include <QChar>
#include <QString>

namespace tavik {

class TFormatLiczby {
public:
    TFormatLiczby() = default;
    explicit TFormatLiczby(const QString& format);

    // True for an empty format: numbers are written in their shortest form.
    bool Pusty() const { return pusty_; }
    int MiejscaDziesietne() const { return maxDziesietne_; }

    QString Formatuj(double wartosc, QChar separatorDziesietny, QChar separatorTysiecy) const;
    // The same format as a spreadsheet number format ("#,##0.00\" godz.\""); empty for an
    // empty format.
    QString FormatArkusza() const;

private:
    bool pusty_ = true;
    QString przed_;  // literal text before the digits
    QString po_;     // literal text after the digits
    int minCalkowite_ = 0;
    bool grupy_ = false;
    int minDziesietne_ = 0;
    int maxDziesietne_ = 0;
};

}  // namespace tavik
