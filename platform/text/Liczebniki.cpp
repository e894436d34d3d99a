/*
 * Fits Polish words to their surroundings: a noun to the count before it, by the count's last
 * digits, and a month name's case to the text before it, by scanning backwards until something
 * shows whether a sentence is under way.
 */
#include "platform/text/Liczebniki.h"

#include <QStringList>

namespace tavik {

QString FormaLiczby(qint64 ile, const TFormyLiczby& formy) {
    const qint64 n = ile < 0 ? -ile : ile;
    if (n == 1) return QString::fromUtf8(formy.jeden);
    // `setki` holds the last two digits, to catch the teens: 22 gives 2 and 22, so `kilka`; 112
    // gives 2 and 12, so `wiele`.
    const qint64 jednosci = n % 10, setki = n % 100;
    if (jednosci >= 2 && jednosci <= 4 && !(setki >= 12 && setki <= 14)) return QString::fromUtf8(formy.kilka);
    return QString::fromUtf8(formy.wiele);
}

QString PoLiczbie(qint64 ile, const TFormyLiczby& formy) {
    return QString::number(ile) + QLatin1Char(' ') + FormaLiczby(ile, formy);
}

QString NazwaMiesiacaWZdaniu(const QString& nazwa, const QString& tekst, qsizetype pozycja) {
    qsizetype i = qMin(pozycja, tekst.size());
    while (i > 0) {
        const QChar c = tekst.at(i - 1);
        if (c == QLatin1Char('>')) {
            // Look through a tag; one that starts a line or a paragraph starts a sentence too.
            const qsizetype poczatek = tekst.lastIndexOf(QLatin1Char('<'), i - 1);
            if (poczatek < 0) break;
            QString znacznik = tekst.mid(poczatek + 1, i - poczatek - 2).trimmed().toLower();
            if (znacznik.startsWith(QLatin1Char('/'))) znacznik.remove(0, 1);
            // The name ends at the first other character, so "br/" gives "br" and "p class=..."
            // gives "p".
            qsizetype k = 0;
            while (k < znacznik.size() && znacznik.at(k).isLetterOrNumber()) ++k;
            static const QStringList bloki = {QStringLiteral("br"), QStringLiteral("p"),  QStringLiteral("div"),
                                              QStringLiteral("li"), QStringLiteral("td"), QStringLiteral("tr"),
                                              QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3"),
                                              QStringLiteral("h4"), QStringLiteral("table")};
            if (bloki.contains(znacznik.left(k))) return nazwa;
            // An inline tag is skipped whole: in "za <b>" the scan resumes before "<", passes the
            // blank and stops at "a", giving lower case.
            i = poczatek;
            continue;
        }
        // Without this the entity's ";" would pass for a character inside a sentence.
        if (c == QLatin1Char(';') && i >= 6 && tekst.mid(i - 6, 6) == QLatin1String("&nbsp;")) {
            i -= 6;
            continue;
        }
        // Must come before the isSpace test, which is true for line breaks too.
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) return nazwa;
        if (c.isSpace()) {
            --i;
            continue;
        }
        if (c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?')) return nazwa;
        return nazwa.toLower();
    }
    return nazwa;
}

}  // namespace tavik
