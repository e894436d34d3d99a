// Small editors of the monthly record editor and the remark editor: amounts and hours with the
// module's decimal separator, dates that may be empty, remarks with a typing limit and the two
// status pickers. Each keeps to what its column can hold, and each can tell whether the user
// changed what it was given, so that an untouched value is written back as it was read.
#pragma once

#include "constants/uStale.h"
#include "platform/widgets/TPolaTekstu.h"
#include "platform/fb/fb.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QStringList>

namespace tavik {

// The module's date format (Delphi style, "yyyy-mm-dd") as a Qt display format ("yyyy-MM-dd").
QString FormatDatyQt(const QString& formatModulu, QChar separatorDaty);

// An amount (or hours) with two decimals and the module's decimal separator. Only what the
// format allows can be typed or pasted: digits, one decimal separator (',' or '.') with at most
// two digits after it, a leading minus where the range goes below zero, and nothing outside
// the range; blanks between digits are taken as thousands separators. Leaving the field empty
// gives zero; leaving it with an unfinished number ("-", ",") puts back the value it had. The
// value given by UstawKwote comes back unchanged from Kwota() as long as the user has not
// changed what the field shows, so figures with more decimals than the field shows are written
// back exactly as they were read.
class TPoleKwoty : public QDoubleSpinBox {
    Q_OBJECT
public:
    // `grupujTysiace`: thousands separated by a no-break space (",0.00" formats).
    explicit TPoleKwoty(double minimum, double maksimum, bool grupujTysiace = false,
                        QWidget* rodzic = nullptr);

    void UstawKwote(const fb::Decimal& kwota);
    fb::Decimal Kwota() const;

protected:
    QString textFromValue(double wartosc) const override;
    double valueFromText(const QString& tekst) const override;
    QValidator::State validate(QString& tekst, int& pozycja) const override;
    void fixup(QString& tekst) const override;

private:
    // The number of the text without the prefix, the suffix (or what is left of it) and the
    // thousands separators, with '.' for decimals; false when the text holds anything else.
    bool liczba(const QString& tekst, QString* goleCyfry) const;

    bool grupuj_;
    fb::Decimal wczytana_;
    double pokazana_ = 0;
};

// A date that may be empty, of any year from 1 to 9999, typed into a mask in the module's date
// format (day and month always with two digits, the year with four). Empty is shown as a blank
// mask and read back as a null date; Delete clears the field; Up and Down step the part under
// the cursor (from today in an empty field); the button at its right opens a calendar.
// A paste takes the whole field: a date written with the format's parts (in any separators, or
// as its eight digits); anything else is refused with a note. A text that is no date (an
// unfinished one or "2026-13-05") is never turned into another date: the field turns red and
// says so when it is left, Poprawna() is false and Data() null, and its owner refuses to take it.
class TPoleDaty : public QLineEdit {
    Q_OBJECT
public:
    explicit TPoleDaty(QWidget* rodzic = nullptr);

    void UstawDate(const QDate& data);  // a null date empties the field
    QDate Data() const;                 // null when empty or not a date
    bool Pusta() const;                 // nothing typed
    bool Poprawna() const;              // empty or a real date
    // What the field shows without the blanks of the mask; empty when empty.
    QString Tekst() const;
    void Wyczysc();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    struct TCzesc {
        QChar Rodzaj;  // 'y', 'M' or 'd'
        int Poczatek = 0;
        int Dlugosc = 0;
    };
    // The digits of one part, blanks left out.
    QString cyfry(const TCzesc& czesc) const;
    // The date shown; `kompletna` tells whether every part is filled.
    QDate odczytaj(bool* kompletna) const;
    void pokaz(const QDate& data);
    // The input mask on (typing, a date shown) or off (an empty field left).
    void zMaska(bool zMaska);
    void oznacz(bool blad);
    void krok(int ile);
    void otworzKalendarz();
    void wklej();

    QString format_;  // Qt date format of the mask
    QString maska_;
    QList<TCzesc> czesci_;
    bool bledna_ = false;
};

// Remarks: a text field of a remark column (TPolaTekstu.h), with its typing limit. A longer
// text put in by the program (from the database or from the remark editor) stays whole.
class TPoleUwag : public TPoleTekstu {
    Q_OBJECT
public:
    using TPoleTekstu::TPoleTekstu;
};

// A status picker: one entry per status name, its value the position in the list and an icon of
// its own. Filling again keeps the chosen value.
class TWybierakStatusu : public QComboBox {
    Q_OBJECT
public:
    explicit TWybierakStatusu(QWidget* rodzic = nullptr);
    // The icon of an entry is a dot in the colour at the same position.
    void Wypelnij(const QStringList& nazwy, const QList<QColor>& kolory);
    // -1 when nothing is chosen (the column was null or held an unknown value).
    int Wartosc() const;
    void UstawWartosc(int wartosc);
};

}  // namespace tavik
