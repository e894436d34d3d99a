/*
 * Parses a number format once into digit counts, a grouping flag and the literal texts around the
 * digits, then writes numbers from those fields. With a non-empty format the work is done on
 * decimal digit strings, not on the double: the digits are split into whole and fractional parts,
 * rounded by hand, trimmed, padded and grouped, then joined with the sign and the literals. The
 * spreadsheet format is rebuilt from the same fields.
 */
#include "platform/widgets/TFormatLiczby.h"

#include <cmath>

namespace tavik {

namespace {

bool jestZnakiemCyfry(QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#'); }

// Adds one unit in the last place of the decimal digits `calk` + `ulam`.
void zwiekszOJeden(QString& calk, QString& ulam) {
    // A 9 turns to 0 and carries to its left, through the fraction and then into the whole part,
    // until some digit can take the one.
    for (int i = ulam.size() - 1; i >= 0; --i) {
        if (ulam[i] != QLatin1Char('9')) {
            ulam[i] = QChar(ulam[i].unicode() + 1);
            return;
        }
        ulam[i] = QLatin1Char('0');
    }
    for (int i = calk.size() - 1; i >= 0; --i) {
        if (calk[i] != QLatin1Char('9')) {
            calk[i] = QChar(calk[i].unicode() + 1);
            return;
        }
        calk[i] = QLatin1Char('0');
    }
    // The carry ran out of digits: 9 and 9 (9.9) become 10 and 0. An empty whole part, as for 0.99
    // cut to one place, gets its 1 here too.
    calk.prepend(QLatin1Char('1'));
}

QString grupuj(const QString& calk, QChar separator) {
    if (calk.size() <= 3) return calk;
    QString wynik;
    wynik.reserve(calk.size() + calk.size() / 3);
    // The leftmost group takes what full threes leave over: 1234567 has 7 digits, so 1 comes
    // first, then 234 and 567.
    const int pierwsza = calk.size() % 3 == 0 ? 3 : calk.size() % 3;
    wynik += calk.left(pierwsza);
    for (int i = pierwsza; i < calk.size(); i += 3) {
        wynik += separator;
        wynik += QStringView(calk).mid(i, 3);
    }
    return wynik;
}

}  // namespace

TFormatLiczby::TFormatLiczby(const QString& format) {
    pusty_ = format.trimmed().isEmpty();
    if (pusty_) return;
    bool liczba = false;      // a placeholder, '.' or ',' has been seen
    bool przecinek = false;   // the decimal point has been seen
    QString& przed = przed_;
    QString& po = po_;
    const int n = format.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char(';')) break;
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // A quote without its partner runs to the end of the format. A ';' inside quotes is
            // copied here and so does not end the section.
            int koniec = format.indexOf(c, i + 1);
            if (koniec < 0) koniec = n;
            (liczba ? po : przed) += format.mid(i + 1, koniec - i - 1);
            i = koniec;
            continue;
        }
        if (jestZnakiemCyfry(c)) {
            po.clear();  // text between placeholders is not kept
            liczba = true;
            const bool zero = c == QLatin1Char('0');
            if (przecinek) {
                ++maxDziesietne_;
                // The last '0' right of the point sets how many decimals are kept: "0.0#" gives 1
                // to 2 places, "0.#0" gives 2.
                if (zero) minDziesietne_ = maxDziesietne_;
            } else if (zero) {
                ++minCalkowite_;
            }
            continue;
        }
        // Once literal text follows a placeholder, '.' and ',' belong to that text; a further
        // placeholder clears it and they count again.
        if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && po.isEmpty()) {
            // A second '.' and a ',' right of the decimal point change nothing.
            liczba = true;
            if (c == QLatin1Char('.')) {
                przecinek = true;
            } else if (!przecinek) {
                grupy_ = true;
            }
            continue;
        }
        (liczba ? po : przed) += c;
    }
}

QString TFormatLiczby::Formatuj(double wartosc, QChar separatorDziesietny,
                                QChar separatorTysiecy) const {
    if (!std::isfinite(wartosc)) return QString::number(wartosc);
    if (pusty_) {
        // Below 1e15 a whole number fits qint64 and is written without an exponent.
        if (wartosc == std::trunc(wartosc) && std::fabs(wartosc) < 1e15)
            return QString::number(static_cast<qint64>(wartosc));
        QString tekst = QString::number(wartosc, 'g', 15);
        tekst.replace(QLatin1Char('.'), separatorDziesietny);
        return tekst;
    }
    // 15 significant digits d.dddddddddddddd and the power of ten of the first one.
    const QString naukowy = QString::number(std::fabs(wartosc), 'e', 14);
    // 1234.5 prints as 1.23450000000000e+03: the digits become 123450000000000 and the exponent 3,
    // so 4 of them are whole.
    const int e = naukowy.indexOf(QLatin1Char('e'));
    const QString cyfry = naukowy.left(1) + naukowy.mid(2, e - 2);
    const int wykladnik = naukowy.mid(e + 1).toInt();
    const int ileCalkowitych = wykladnik + 1;
    QString calk;
    QString ulam;
    if (ileCalkowitych > 0) {
        calk = cyfry.left(ileCalkowitych);
        if (ileCalkowitych > cyfry.size())
            calk += QString(ileCalkowitych - cyfry.size(), QLatin1Char('0'));
        ulam = cyfry.mid(ileCalkowitych);
    } else {
        // 0.05 has exponent -2, so one zero goes before its digits: 050...
        ulam = QString(-ileCalkowitych, QLatin1Char('0')) + cyfry;
    }
    if (ulam.size() > maxDziesietne_) {
        // The first dropped digit decides. The sign is added later, so halves move away from zero:
        // -1.5 with "0" gives -2.
        const bool wGore = ulam[maxDziesietne_] >= QLatin1Char('5');
        ulam.truncate(maxDziesietne_);
        if (wGore) zwiekszOJeden(calk, ulam);
    } else {
        ulam += QString(maxDziesietne_ - ulam.size(), QLatin1Char('0'));
    }
    while (ulam.size() > minDziesietne_ && ulam.endsWith(QLatin1Char('0'))) ulam.chop(1);
    int zera = 0;
    while (zera < calk.size() && calk[zera] == QLatin1Char('0')) ++zera;
    // Zeros are stripped so that only the '0' placeholders bring them back: 0.5 gives ",5" with
    // "#.0" but "0,5" with "0.0".
    calk.remove(0, zera);
    // Tested after rounding and before padding, so that -0.001 with "0.00" is written without a
    // minus.
    bool zero = calk.isEmpty();
    for (QChar c : ulam)
        if (c != QLatin1Char('0')) zero = false;
    if (calk.size() < minCalkowite_) calk.prepend(QString(minCalkowite_ - calk.size(), QLatin1Char('0')));
    if (grupy_) calk = grupuj(calk, separatorTysiecy);

    QString wynik;
    if (wartosc < 0 && !zero) wynik += QLatin1Char('-');
    wynik += przed_;
    wynik += calk;
    if (!ulam.isEmpty()) {
        wynik += separatorDziesietny;
        wynik += ulam;
    }
    wynik += po_;
    return wynik;
}

QString TFormatLiczby::FormatArkusza() const {
    if (pusty_) return QString();
    auto doslownie = [](const QString& tekst) {
        if (tekst.isEmpty()) return QString();
        QString t = tekst;
        // A quote inside the text would close the literal early.
        t.remove(QLatin1Char('"'));
        return QLatin1Char('"') + t + QLatin1Char('"');
    };
    QString calk;
    if (grupy_) {
        // "#,##0" with as many trailing zeros as the format asks for.
        calk = QStringLiteral("#,##0");
        // Zeros replace '#' from the right: 2 gives "#,#00", 3 gives "#,000".
        for (int i = 2; i <= minCalkowite_; ++i) {
            const int hash = calk.lastIndexOf(QLatin1Char('#'));
            if (hash < 0) calk.insert(calk.indexOf(QLatin1Char(',')) + 1, QLatin1Char('0'));
            else calk[hash] = QLatin1Char('0');
        }
    } else
        calk = minCalkowite_ > 0 ? QString(minCalkowite_, QLatin1Char('0')) : QStringLiteral("#");
    QString wynik = doslownie(przed_) + calk;
    if (maxDziesietne_ > 0)
        wynik += QLatin1Char('.') + QString(minDziesietne_, QLatin1Char('0')) +
                 QString(maxDziesietne_ - minDziesietne_, QLatin1Char('#'));
    return wynik + doslownie(po_);
}

}  // namespace tavik
