#include "UPolaEdycji.h"

#include "Q7Runtime.h"
#include "uStale.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>

namespace tavik {

namespace {

const QChar SeparatorTysiecy(0x00A0);

QChar separatorDziesietny() {
    const QChar s = q7::Formaty().SeparatorDziesietny;
    return s.isNull() ? QLatin1Char(',') : s;
}

QIcon kropka(const QColor& kolor) {
    QPixmap obraz(12, 12);
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(kolor.darker(140));
    p.setBrush(kolor);
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    return QIcon(obraz);
}

}  // namespace

QString FormatDatyQt(const QString& formatModulu, QChar separatorDaty) {
    QString wynik;
    for (const QChar c : formatModulu) {
        switch (c.toLower().unicode()) {
        case 'y': wynik += QLatin1Char('y'); break;
        case 'm': wynik += QLatin1Char('M'); break;
        case 'd': wynik += QLatin1Char('d'); break;
        case '/': wynik += separatorDaty; break;
        default: wynik += c;
        }
    }
    return wynik.isEmpty() ? QStringLiteral("yyyy-MM-dd") : wynik;
}

QString PodpisOkna(const QString& tytul) {
    const QString wersja = WersjaTekst();
    return wersja.isEmpty() ? tytul + QStringLiteral(" - Tavik")
                            : tytul + QStringLiteral(" - Tavik ") + wersja;
}

// --- TPoleKwoty ---

TPoleKwoty::TPoleKwoty(double minimum, double maksimum, bool grupujTysiace, QWidget* rodzic)
    : QDoubleSpinBox(rodzic), grupuj_(grupujTysiace) {
    setDecimals(2);
    setRange(minimum, maksimum);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setValue(0);
    pokazana_ = value();
}

void TPoleKwoty::UstawKwote(const fb::Decimal& kwota) {
    wczytana_ = kwota;
    setValue(kwota.toDouble());
    pokazana_ = value();
}

fb::Decimal TPoleKwoty::Kwota() const {
    if (value() == pokazana_) return wczytana_;
    return fb::Decimal::fromDouble(value(), 2);
}

QString TPoleKwoty::textFromValue(double wartosc) const {
    QString tekst = QString::number(std::abs(wartosc), 'f', 2);
    const int kropka = tekst.indexOf(QLatin1Char('.'));
    QString calosc = tekst.left(kropka);
    const QString ulamek = tekst.mid(kropka + 1);
    if (grupuj_)
        for (int i = calosc.size() - 3; i > 0; i -= 3) calosc.insert(i, SeparatorTysiecy);
    const bool ujemna = wartosc < 0 && std::round(std::abs(wartosc) * 100) != 0;
    return (ujemna ? QStringLiteral("-") : QString()) + calosc + separatorDziesietny() + ulamek;
}

QString TPoleKwoty::goleLiczby(const QString& tekst) const {
    QString t = tekst;
    if (!suffix().isEmpty() && t.endsWith(suffix())) t.chop(suffix().size());
    if (!prefix().isEmpty() && t.startsWith(prefix())) t.remove(0, prefix().size());
    // What is left of a partly deleted suffix.
    while (!t.isEmpty() && (t.back().isLetter() || t.back().isSpace() ||
                            (t.back() == QLatin1Char('.') && t.size() > 1 && t[t.size() - 2].isLetter())))
        t.chop(1);
    t.remove(SeparatorTysiecy);
    t.remove(QLatin1Char(' '));
    t.replace(separatorDziesietny(), QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.trimmed();
}

double TPoleKwoty::valueFromText(const QString& tekst) const { return goleLiczby(tekst).toDouble(); }

QValidator::State TPoleKwoty::validate(QString& tekst, int&) const {
    static const QRegularExpression liczba(QStringLiteral("^-?\\d*(\\.\\d{0,2})?$"));
    const QString g = goleLiczby(tekst);
    if (!liczba.match(g).hasMatch()) return QValidator::Invalid;
    if (g.startsWith(QLatin1Char('-')) && minimum() >= 0) return QValidator::Invalid;
    if (g.isEmpty() || g == QLatin1String("-") || g == QLatin1String(".") || g == QLatin1String("-."))
        return QValidator::Intermediate;
    const double v = g.toDouble();
    // The ranges start at zero or below, so a value outside cannot become valid by typing on.
    if (v > maximum() || v < minimum()) return QValidator::Invalid;
    return QValidator::Acceptable;
}

void TPoleKwoty::fixup(QString& tekst) const {
    if (goleLiczby(tekst).isEmpty()) tekst = textFromValue(std::max(0.0, minimum())) + suffix();
}

// --- TPoleDaty ---

TPoleDaty::TPoleDaty(QWidget* rodzic) : QDateEdit(rodzic) {
    setCalendarPopup(true);
    setMinimumDate(pusta());
    setMaximumDate(QDate(9999, 12, 31));
    // Shown instead of the minimum date, which stands for "no date".
    setSpecialValueText(QStringLiteral(" "));
    const q7::FormatySystemowe& f = q7::Formaty();
    setDisplayFormat(FormatDatyQt(f.KrotkiFormatDaty, f.SeparatorDaty));
    setDate(pusta());
}

QDate TPoleDaty::pusta() { return QDate(1899, 12, 30); }

void TPoleDaty::UstawDate(const QDate& data) { setDate(data.isValid() ? data : pusta()); }

QDate TPoleDaty::Data() const { return Pusta() ? QDate() : date(); }

bool TPoleDaty::Pusta() const { return date() <= pusta(); }

void TPoleDaty::Wyczysc() { setDate(pusta()); }

void TPoleDaty::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Delete) {
        Wyczysc();
        e->accept();
        return;
    }
    const bool cyfra = !e->text().isEmpty() && e->text().front().isDigit();
    if (Pusta() && (cyfra || e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)) {
        setDate(QDate::currentDate());
        setCurrentSectionIndex(0);
        if (cyfra) lineEdit()->setSelection(0, sectionText(currentSection()).size());
        if (!cyfra) return;  // today is the first step
    }
    QDateEdit::keyPressEvent(e);
}

void TPoleDaty::mousePressEvent(QMouseEvent* e) {
    // The calendar of an empty field would open on the placeholder year.
    const bool przycisk = e->position().x() >= width() - 22;
    if (Pusta() && przycisk) setDate(QDate::currentDate());
    QDateEdit::mousePressEvent(e);
}

// --- TPoleUwag ---

TPoleUwag::TPoleUwag(int limitPisania, QWidget* rodzic) : QPlainTextEdit(rodzic), limit_(limitPisania) {
    setTabChangesFocus(true);
}

int TPoleUwag::wolneMiejsce() const {
    const int zaznaczone = textCursor().selectedText().size();
    return limit_ - (toPlainText().size() - zaznaczone);
}

void TPoleUwag::keyPressEvent(QKeyEvent* e) {
    const bool sterujacy = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool nowaLinia = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool znak = !e->text().isEmpty() && (e->text().front().isPrint() || nowaLinia);
    if (!sterujacy && znak && wolneMiejsce() < e->text().size()) {
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

bool TPoleUwag::canInsertFromMimeData(const QMimeData* zrodlo) const {
    return zrodlo->hasText() && QPlainTextEdit::canInsertFromMimeData(zrodlo);
}

void TPoleUwag::insertFromMimeData(const QMimeData* zrodlo) {
    if (!zrodlo->hasText()) return;
    const int wolne = std::max(0, wolneMiejsce());
    const QString tekst = zrodlo->text().left(wolne);
    if (tekst.isEmpty() && !textCursor().hasSelection()) return;
    textCursor().insertText(tekst);
    ensureCursorVisible();
}

// --- TWybierakStatusu ---

TWybierakStatusu::TWybierakStatusu(QWidget* rodzic) : QComboBox(rodzic) {
    setEditable(false);
}

void TWybierakStatusu::Wypelnij(const QStringList& nazwy, const QList<QColor>& kolory) {
    const int wybrana = Wartosc();
    clear();
    for (int i = 0; i < nazwy.size(); ++i)
        addItem(kropka(i < kolory.size() ? kolory[i] : QColor(Qt::gray)), nazwy[i], i);
    UstawWartosc(wybrana);
}

int TWybierakStatusu::Wartosc() const { return currentIndex() < 0 ? -1 : currentData().toInt(); }

void TWybierakStatusu::UstawWartosc(int wartosc) { setCurrentIndex(findData(wartosc)); }

}  // namespace tavik
