/*
 * Makes text storable in a fixed order: line breaks, replacement, then the cut, so the room is
 * measured on the final characters and no surrogate pair can be split.
 */
#include "platform/text/TekstKolumny.h"

#include "platform/text/Cp1250.h"

#include <algorithm>

namespace tavik {

TWstawianyTekst PrzygotujTekst(const QString& tekst, int wolne, bool wieleLinii) {
    TWstawianyTekst w;
    QString t = tekst;
    if (t.contains(QLatin1Char('\r')) || (!wieleLinii && t.contains(QLatin1Char('\n')))) {
        // Pairs go first; otherwise each "\r\n" would become two breaks.
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        if (!wieleLinii) t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    w.Tekst = tekst::TylkoCp1250(t, &w.Zastapione);
    const int miejsce = std::max(0, wolne);
    if (w.Tekst.size() > miejsce) {
        w.Tekst.truncate(miejsce);
        w.Obciety = true;
    }
    return w;
}

}  // namespace tavik
