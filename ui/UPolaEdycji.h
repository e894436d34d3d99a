// Small editors of the monthly record editor and the remark editor: amounts and hours with the
// module's decimal separator, dates that may be empty, remarks with a typing limit and the two
// status pickers.
#pragma once

#include "fb.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QStringList>

namespace tavik {

// The module's date format (Delphi style, "yyyy-mm-dd") as a Qt display format ("yyyy-MM-dd").
QString FormatDatyQt(const QString& formatModulu, QChar separatorDaty);

// A caption ending with the version text: "<tytul> - Tavik <version>".
QString PodpisOkna(const QString& tytul);

// An amount (or hours) with two decimals and the module's decimal separator. A value outside
// the range is refused while typing. The value given by UstawKwote comes back unchanged from
// Kwota() as long as the user has not changed what the field shows, so figures with more
// decimals than the field shows are written back exactly as they were read.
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
    // The text without the suffix and the thousands separators, with '.' for decimals.
    QString goleLiczby(const QString& tekst) const;

    bool grupuj_;
    fb::Decimal wczytana_;
    double pokazana_ = 0;
};

// A date that may be empty. Empty is shown as a blank field and read back as a null date;
// Delete clears the field. Typing into an empty field or opening its calendar starts at today.
class TPoleDaty : public QDateEdit {
    Q_OBJECT
public:
    explicit TPoleDaty(QWidget* rodzic = nullptr);

    void UstawDate(const QDate& data);  // a null date empties the field
    QDate Data() const;                 // null when empty
    bool Pusta() const;
    void Wyczysc();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    static QDate pusta();
};

// Remarks. Typing and pasting stop at the limit; a longer text put in by the program (from the
// database or from the remark editor) stays whole.
class TPoleUwag : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TPoleUwag(int limitPisania, QWidget* rodzic = nullptr);
    int LimitPisania() const { return limit_; }
    QString Tekst() const { return toPlainText(); }
    void UstawTekst(const QString& tekst) { setPlainText(tekst); }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void insertFromMimeData(const QMimeData* zrodlo) override;
    bool canInsertFromMimeData(const QMimeData* zrodlo) const override;

private:
    // How many characters may still be typed in place of the current selection.
    int wolneMiejsce() const;
    int limit_;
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
