/*
 * Implements the small input fields of the editing windows: an amount box, a date line with an
 * input mask, and a status list. The amount box sends each text through one parser, which
 * validation, conversion and repair share, and it compares the shown value with a remembered one
 * to return an untouched amount as loaded. The date line cuts its format into parts once, then
 * uses those positions to read digits, step with the arrows and fit in pasted text. Its mask is on
 * while the field has focus or holds text, and a flag remembers whether it is marked red.
 */
#include "ui/UPolaEdycji.h"

#include "hostapi/Q7Runtime.h"
#include "constants/uStale.h"
#include "ui/uGeometriaOkna.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>

namespace tavik {

namespace {

// textFromValue inserts this character and liczba strips it again, so both must use the same one,
// or the box would reject its own text.
const QChar SeparatorTysiecy(0x00A0);

QChar separatorDziesietny() {
    // A null separator would glue the whole part and the decimals together, so a comma stands in
    // for it.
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

// Translates letter by letter. The month must become a capital M, because Qt reads a small m as
// minutes. With '.' as the separator, "dd/mm/yyyy" gives "dd.MM.yyyy"; an empty format gives the
// ISO order.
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

// Remembers both the exact amount and what the box made of it. 12.3456 is kept whole, while
// value() reads back 12.35; reading it back also picks up any clamping to the range.
void TPoleKwoty::UstawKwote(const fb::Decimal& kwota) {
    wczytana_ = kwota;
    setValue(kwota.toDouble());
    pokazana_ = value();
}

fb::Decimal TPoleKwoty::Kwota() const {
    // An exact comparison of doubles works here, since both come from value() with the same
    // rounding. Typing 12.40 and then 12.35 again counts as unchanged and returns the loaded
    // 12.3456.
    if (value() == pokazana_) return wczytana_;
    return fb::Decimal::fromDouble(value(), 2);
}

// Formats the absolute value with a plain dot, then puts the sign, the groups and the module's
// separator around it. With grouping and a comma, 1234567.5 becomes "1 234 567,50".
QString TPoleKwoty::textFromValue(double wartosc) const {
    QString tekst = QString::number(std::abs(wartosc), 'f', 2);
    const int kropka = tekst.indexOf(QLatin1Char('.'));
    QString calosc = tekst.left(kropka);
    const QString ulamek = tekst.mid(kropka + 1);
    // Works from the right end, so an inserted blank does not shift the places still to come: for
    // "1234567" these are 4 and then 1. The condition i > 0 keeps a blank from leading a number
    // such as "123".
    if (grupuj_)
        for (int i = calosc.size() - 3; i > 0; i -= 3) calosc.insert(i, SeparatorTysiecy);
    // A value that rounds to zero gets no minus: -0.004 reads "0,00", not "-0,00".
    const bool ujemna = wartosc < 0 && std::round(std::abs(wartosc) * 100) != 0;
    return (ujemna ? QStringLiteral("-") : QString()) + calosc + separatorDziesietny() + ulamek;
}

// Also accepts unfinished texts such as "", "-" or "."; the callers decide what those mean. A
// third decimal or a second separator fails, so "1,234.50" is refused.
bool TPoleKwoty::liczba(const QString& tekst, QString* goleCyfry) const {
    static const QRegularExpression wzor(QStringLiteral("^-?\\d*([.,]\\d{0,2})?$"));
    QString t = tekst;
    if (!prefix().isEmpty() && t.startsWith(prefix())) t.remove(0, prefix().size());
    const QString przyrostek = suffix();
    if (!przyrostek.isEmpty() && t.endsWith(przyrostek)) t.chop(przyrostek.size());
    // What is left of a partly deleted suffix: the characters of the suffix, in its order.
    const auto zPrzyrostka = [&przyrostek](const QString& ogon) {
        // Tests for a subsequence: for a suffix " godz." the tail "gd" passes, because the letters
        // keep their order, and "dg" does not.
        int j = 0;
        for (const QChar c : ogon) {
            while (j < przyrostek.size() && przyrostek[j] != c) ++j;
            if (j == przyrostek.size()) return false;
            ++j;
        }
        return true;
    };
    // Tries the longest number first and moves one more character to the suffix each round. With
    // the suffix " godz." and the text "12 go", the tails "" and "o" leave "12go" and "12g", which
    // fail; the tail "go" leaves "12". At zero the whole text is suffix remains and the number is
    // empty.
    for (int koniec = int(t.size()); koniec >= 0; --koniec) {
        // Once a tail does not fit the suffix, no longer tail can, as it would contain this one.
        if (!zPrzyrostka(t.mid(koniec))) break;
        QString g = t.left(koniec);
        // Both kinds of blank go, so an amount pasted with ordinary spaces reads like one the box
        // has grouped itself. The comma is turned into a dot even when the module's separator is
        // something else.
        g.remove(SeparatorTysiecy);
        g.remove(QLatin1Char(' '));
        g.replace(separatorDziesietny(), QLatin1Char('.'));
        g.replace(QLatin1Char(','), QLatin1Char('.'));
        if (wzor.match(g).hasMatch()) {
            if (goleCyfry) *goleCyfry = g;
            return true;
        }
    }
    return false;
}

double TPoleKwoty::valueFromText(const QString& tekst) const {
    QString g;
    return liczba(tekst, &g) ? g.toDouble() : value();
}

QValidator::State TPoleKwoty::validate(QString& tekst, int&) const {
    QString g;
    // Invalid makes the box refuse the keystroke or paste at once; Intermediate lets the text
    // stand but does not take it as a value.
    if (!liczba(tekst, &g)) return QValidator::Invalid;
    // Must come before the test for unfinished texts, which would otherwise let a lone "-" stand
    // in a range without negative numbers.
    if (g.startsWith(QLatin1Char('-')) && minimum() >= 0) return QValidator::Invalid;
    if (g.isEmpty() || g == QLatin1String("-") || g == QLatin1String(".") || g == QLatin1String("-."))
        return QValidator::Intermediate;
    const double v = g.toDouble();
    // The ranges start at zero or below, so a value outside cannot become valid by typing on.
    if (v > maximum() || v < minimum()) return QValidator::Invalid;
    return QValidator::Acceptable;
}

void TPoleKwoty::fixup(QString& tekst) const {
    // An emptied field means zero; an unfinished number is left alone, so that the field
    // takes back the value it had.
    QString g;
    // The repaired text has to pass validate again, so it is built by textFromValue and, in a
    // range that starts above zero, uses the minimum instead of zero.
    if (liczba(tekst, &g) && g.isEmpty()) tekst = textFromValue(std::max(0.0, minimum())) + suffix();
}

// --- TPoleDaty ---

namespace {

// The module's date format with every part at its full width.
QString pelnyFormatDaty() {
    // Each run of one letter is written once at full width and the rest of the run is skipped:
    // "d.M.yy" becomes "dd.MM.yyyy".
    const q7::FormatySystemowe& f = q7::Formaty();
    const QString qt = FormatDatyQt(f.KrotkiFormatDaty, f.SeparatorDaty);
    QString wynik;
    QChar poprzedni;
    for (const QChar c : qt) {
        const bool czesc = c == QLatin1Char('y') || c == QLatin1Char('M') || c == QLatin1Char('d');
        if (!czesc) {
            wynik += c;
        } else if (c != poprzedni) {
            wynik += c == QLatin1Char('y') ? QStringLiteral("yyyy") : QString(2, c);
        }
        poprzedni = c;
    }
    // Reading and pasting need each part exactly once. A format with a weekday, such as "dddd, d
    // MMMM yyyy", yields "dd" twice and falls back to the ISO order.
    const int lata = int(wynik.count(QStringLiteral("yyyy"))), miesiace = int(wynik.count(QStringLiteral("MM"))),
              dni = int(wynik.count(QStringLiteral("dd")));
    return lata == 1 && miesiace == 1 && dni == 1 ? wynik : QStringLiteral("yyyy-MM-dd");
}

QIcon ikonaKalendarza() {
    QPixmap obraz(14, 14);
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 11, 10);
    p.fillRect(2, 3, 10, 3, QColor(200, 60, 60));
    for (int w = 0; w < 2; ++w)
        for (int k = 0; k < 3; ++k) p.fillRect(3 + 3 * k, 7 + 3 * w, 2, 2, QColor(90, 90, 90));
    return QIcon(obraz);
}

}  // namespace

// Builds the mask and the table of parts in one pass. "yyyy-MM-dd" gives the mask "9999-99-99" and
// parts starting at 0, 5 and 8 with lengths 4, 2 and 2.
TPoleDaty::TPoleDaty(QWidget* rodzic) : QLineEdit(rodzic), format_(pelnyFormatDaty()) {
    QString maska;
    for (int i = 0; i < format_.size(); ++i) {
        const QChar c = format_[i];
        if (c == QLatin1Char('y') || c == QLatin1Char('M') || c == QLatin1Char('d')) {
            if (czesci_.isEmpty() || czesci_.last().Rodzaj != c) czesci_.append({c, int(i), 0});
            ++czesci_.last().Dlugosc;
            maska += QLatin1Char('9');
        } else {
            // Characters with a meaning of their own in a Qt mask are escaped. The backslash takes
            // no place on the screen, so the positions in czesci_ fit the format and the shown
            // text alike.
            if (QStringLiteral("AaNnXx90Dd#HhBb><!;[]{}\\").contains(c)) maska += QLatin1Char('\\');
            maska += c;
        }
    }
    maska_ = maska;
    // The mask's separators show only while the field is being typed into or holds a date: an
    // empty field reads empty, not "    -  -  ".
    QAction* kalendarz = addAction(ikonaKalendarza(), QLineEdit::TrailingPosition);
    kalendarz->setToolTip(QStringLiteral("Kalendarz"));
    connect(kalendarz, &QAction::triggered, this, &TPoleDaty::otworzKalendarz);
    // A drop would go into the mask character by character; a paste is taken whole instead.
    setAcceptDrops(false);
    connect(this, &QLineEdit::textEdited, this, [this] {
        bool kompletna = false;
        const QDate d = odczytaj(&kompletna);
        // Red at once for a finished text that is no date; an unfinished one waits for leaving.
        oznacz(kompletna && !d.isValid());
    });
}

// Reads displayText(), because text() drops the blanks of a mask and would shift the later parts:
// with the month missing, the day would no longer start at its place.
QString TPoleDaty::cyfry(const TCzesc& czesc) const {
    QString c = displayText().mid(czesc.Poczatek, czesc.Dlugosc);
    c.remove(QLatin1Char(' '));
    return c;
}

// A part counts as filled with one digit, except the year, so "2026-3 -05" is the fifth of March.
// "2026-13-05" is complete and still gives an invalid date, which lets the caller tell a wrong
// date from an unfinished one.
QDate TPoleDaty::odczytaj(bool* kompletna) const {
    int rok = 0, miesiac = 0, dzien = 0;
    bool pelna = true;
    for (const TCzesc& czesc : czesci_) {
        const QString c = cyfry(czesc);
        // A year of fewer digits is not taken as a year of the first centuries.
        if (c.isEmpty() || (czesc.Rodzaj == QLatin1Char('y') && c.size() < 4)) {
            pelna = false;
            continue;
        }
        const int liczba = c.toInt();
        if (czesc.Rodzaj == QLatin1Char('y')) rok = liczba;
        else if (czesc.Rodzaj == QLatin1Char('M')) miesiac = liczba;
        else dzien = liczba;
    }
    if (kompletna) *kompletna = pelna;
    // The year 0000 has its four digits but lies outside the range of the field, so it gives a
    // null date.
    if (!pelna || rok < 1) return QDate();
    return QDate(rok, miesiac, dzien);  // invalid for a month 13 or a 30 February
}

bool TPoleDaty::Pusta() const {
    for (const TCzesc& czesc : czesci_)
        if (!cyfry(czesc).isEmpty()) return false;
    return true;
}

QDate TPoleDaty::Data() const { return Pusta() ? QDate() : odczytaj(nullptr); }

bool TPoleDaty::Poprawna() const { return Pusta() || odczytaj(nullptr).isValid(); }

QString TPoleDaty::Tekst() const { return Pusta() ? QString() : displayText().trimmed(); }

// The mask goes on before the text, so that the date falls into its places. An emptied field keeps
// the mask while it has focus, because typing may go on.
void TPoleDaty::pokaz(const QDate& data) {
    if (data.isValid()) {
        zMaska(true);
        setText(data.toString(format_));
    } else {
        clear();
        zMaska(hasFocus());
    }
    oznacz(false);
}

// Turning the mask off also empties the field, so it is meant for a field without a date; the
// separators would otherwise stay behind as plain text.
void TPoleDaty::zMaska(bool zMaska) {
    if (zMaska == !inputMask().isEmpty()) return;
    setInputMask(zMaska ? maska_ : QString());
    if (!zMaska) clear();
}

void TPoleDaty::UstawDate(const QDate& data) { pokaz(data); }

void TPoleDaty::Wyczysc() { pokaz(QDate()); }

void TPoleDaty::oznacz(bool blad) {
    // Done before the early return, because a refused paste shows a note without marking the field
    // red.
    if (!blad) PokazUwage(this, QString());
    if (blad == bledna_) return;
    bledna_ = blad;
    if (blad) {
        QPalette p = palette();
        p.setColor(QPalette::Base, QColor(255, 205, 205));
        setPalette(p);
    } else {
        setPalette(QPalette());  // back to the inherited colours
    }
}

// An empty field gets today's date without a step, and an unfinished or impossible date is left as
// typed.
void TPoleDaty::krok(int ile) {
    const QDate d = Data();
    if (Pusta() || !d.isValid()) {
        if (Pusta()) pokaz(QDate::currentDate());
        return;
    }
    // Showing the new date moves the cursor, so its place is put back at the end; repeated presses
    // then step the same part.
    const int pozycja = cursorPosition();
    QChar rodzaj = czesci_.isEmpty() ? QLatin1Char('d') : czesci_.last().Rodzaj;
    // Both edges belong to a part and the first match wins. In "yyyy-MM-dd" places 0 to 4 step the
    // year, 5 to 7 the month and 8 to 10 the day. A place outside the parts steps the last one.
    for (const TCzesc& czesc : czesci_)
        if (pozycja >= czesc.Poczatek && pozycja <= czesc.Poczatek + czesc.Dlugosc) {
            rodzaj = czesc.Rodzaj;
            break;
        }
    // Qt shortens the day where the target month lacks it: 31 January plus a month is the last day
    // of February.
    const QDate nowa = rodzaj == QLatin1Char('y')   ? d.addYears(ile)
                       : rodzaj == QLatin1Char('M') ? d.addMonths(ile)
                                                    : d.addDays(ile);
    // The mask has room for four digits of the year, so Up on 9999-12-31 changes nothing.
    if (nowa.isValid() && nowa.year() >= 1 && nowa.year() <= 9999) pokaz(nowa);
    setCursorPosition(pozycja);
}

// Splits the clipboard into groups of digits and fits them to the parts in order. In the format
// "dd.MM.yyyy", "5.3.2026" becomes "05.03.2026". Only the shape is checked here, so "2026-13-05"
// goes in and is marked red afterwards.
void TPoleDaty::wklej() {
    zMaska(true);
    const QString schowek = QApplication::clipboard()->text().trimmed();
    static const QRegularExpression nieCyfry(QStringLiteral("[^0-9]+"));
    QStringList kawalki = schowek.split(nieCyfry, Qt::SkipEmptyParts);
    int wszystkie = 0;
    for (const TCzesc& c : czesci_) wszystkie += c.Dlugosc;
    if (kawalki.size() == 1 && kawalki[0].size() == wszystkie) {
        // The eight digits in the format's order.
        const QString cyfry = kawalki[0];
        kawalki.clear();
        int od = 0;
        for (const TCzesc& c : czesci_) {
            kawalki << cyfry.mid(od, c.Dlugosc);
            od += c.Dlugosc;
        }
    }
    // Letters refuse the paste even when the digit groups would fit, and so does an extra group,
    // such as an hour after the date.
    bool pasuje = !schowek.contains(QRegularExpression(QStringLiteral("[^0-9\\s./-]"))) &&
                  kawalki.size() == czesci_.size();
    // Starts from the format and overwrites its letters. Replacements of equal length keep the
    // later positions valid; a group that is too long would shift them, but then the text is
    // dropped.
    QString tekst = format_;
    for (int i = 0; pasuje && i < czesci_.size(); ++i) {
        const TCzesc& c = czesci_[i];
        QString k = kawalki[i];
        // A short day or month is padded with a zero below, while a short year is refused, since
        // "26" would turn into the year 0026.
        if (k.size() > c.Dlugosc || (c.Rodzaj == QLatin1Char('y') && k.size() < c.Dlugosc)) pasuje = false;
        k = k.rightJustified(c.Dlugosc, QLatin1Char('0'));
        tekst.replace(c.Poczatek, c.Dlugosc, k);
    }
    if (!pasuje) {
        PokazUwage(this, QStringLiteral("Schowek nie zawiera daty w formacie %1.").arg(format_));
        return;
    }
    setText(tekst);
    // setText() does not send textEdited, so it is sent by hand; the handler from the constructor
    // then marks the field or clears the mark.
    emit textEdited(text());
}

void TPoleDaty::contextMenuEvent(QContextMenuEvent* e) {
    QMenu* menu = createStandardContextMenu();
    // Qt names its paste action "edit-paste". Its own connection is cut so that the menu pastes
    // through wklej, as the keyboard does, and not character by character.
    if (QAction* wklejanie = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        disconnect(wklejanie, &QAction::triggered, nullptr, nullptr);
        connect(wklejanie, &QAction::triggered, this, &TPoleDaty::wklej);
    }
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

void TPoleDaty::keyPressEvent(QKeyEvent* e) {
    if (inputMask().isEmpty()) {
        zMaska(true);
        setCursorPosition(0);
    }
    if (e->matches(QKeySequence::Paste)) {
        if (!isReadOnly()) wklej();
        e->accept();
        return;
    }
    switch (e->key()) {
    // Delete empties the whole field, not one character, whatever the cursor or selection.
    case Qt::Key_Delete:
        Wyczysc();
        setCursorPosition(0);
        e->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        krok(e->key() == Qt::Key_Up ? 1 : -1);
        e->accept();
        return;
    default: break;
    }
    // The arrow keys can move the cursor inside an empty mask, so the first digit is sent back to
    // the first place. A selection is left to the base class.
    if (Pusta() && !e->text().isEmpty() && e->text().front().isDigit() && !hasSelectedText()) setCursorPosition(0);
    QLineEdit::keyPressEvent(e);
}

void TPoleDaty::focusInEvent(QFocusEvent* e) {
    zMaska(true);
    QLineEdit::focusInEvent(e);
    // Comes after the base handler, which sets the cursor or the selection itself.
    if (Pusta()) setCursorPosition(0);
}

void TPoleDaty::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    const bool blad = !Poprawna();
    // Goes before the note, because oznacz(false) resets it. A wrong text stays in the field with
    // its mask, so that the user can correct it.
    oznacz(blad);
    if (blad) PokazUwage(this, QStringLiteral("To nie jest poprawna data: %1").arg(displayText()));
    if (Pusta()) zMaska(false);
}

void TPoleDaty::mousePressEvent(QMouseEvent* e) {
    zMaska(true);
    QLineEdit::mousePressEvent(e);
    // Typing into an empty mask starts at its first place, wherever it was clicked.
    if (Pusta()) setCursorPosition(0);
}

void TPoleDaty::otworzKalendarz() {
    auto* okno = new QCalendarWidget(this);
    okno->setWindowFlags(Qt::Popup);
    okno->setAttribute(Qt::WA_DeleteOnClose);
    okno->setGridVisible(true);
    const QDate d = Data();
    okno->setSelectedDate(d.isValid() ? d : QDate::currentDate());
    // pokaz sets the text from code, so picking a day does not send textEdited; code that follows
    // changes must listen to textChanged for this path.
    connect(okno, &QCalendarWidget::clicked, this, [this, okno](const QDate& wybrana) {
        pokaz(wybrana);
        okno->close();
        setFocus();
    });
    okno->adjustSize();
    okno->move(mapToGlobal(QPoint(0, height())));
    okno->show();
    // Below the field, or above it when the screen has no room below; wholly on the screen.
    // Placed once shown, with whatever frame the window system gives a popup.
    const QRect klient = okno->geometry(), zRamka = okno->frameGeometry();
    // Widths of the frame on each side, taken as the difference between the outer and the inner
    // rectangle.
    const QMargins ramka(klient.left() - zRamka.left(), klient.top() - zRamka.top(), zRamka.right() - klient.right(),
                         zRamka.bottom() - klient.bottom());
    const QRect obszar = ObszarPunktu(mapToGlobal(rect().center()));
    const QPoint pod = mapToGlobal(QPoint(0, height()));
    const int nad = mapToGlobal(QPoint(0, 0)).y() - zRamka.height();
    int gora = pod.y();
    // bottom() is the last row inside a QRect, hence the added 1. With a field from 1000 to 1024,
    // a popup 200 high and an area ending at 1040, 1224 is too low and the popup moves up to 800.
    // Without room above either, it keeps the lower place and PolozenieNaObszarze settles the
    // rest.
    if (pod.y() + zRamka.height() > obszar.bottom() + 1 && nad >= obszar.top()) gora = nad;
    // setGeometry() takes the rectangle without its frame, so the left and top frame widths are
    // added to the outer corner.
    okno->setGeometry(QRect(PolozenieNaObszarze(QPoint(pod.x(), gora) + QPoint(ramka.left(), ramka.top()),
                                                klient.size(), ramka, obszar),
                            klient.size()));
}

// --- TWybierakStatusu ---

TWybierakStatusu::TWybierakStatusu(QWidget* rodzic) : QComboBox(rodzic) {
    setEditable(false);
}

// The choice is read before clear() and set again at the end, even when it was none, because a
// combo box selects the first entry added to an empty list. If the new list is too short for the
// old value, nothing is chosen.
void TWybierakStatusu::Wypelnij(const QStringList& nazwy, const QList<QColor>& kolory) {
    const int wybrana = Wartosc();
    clear();
    for (int i = 0; i < nazwy.size(); ++i)
        addItem(kropka(i < kolory.size() ? kolory[i] : QColor(Qt::gray)), nazwy[i], i);
    UstawWartosc(wybrana);
}

// Without the test, an empty choice would read as 0, which is the first status.
int TWybierakStatusu::Wartosc() const { return currentIndex() < 0 ? -1 : currentData().toInt(); }

// findData() returns -1 for a value not in the list, which clears the choice.
void TWybierakStatusu::UstawWartosc(int wartosc) { setCurrentIndex(findData(wartosc)); }

}  // namespace tavik
