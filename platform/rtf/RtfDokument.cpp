/*
 * Builds paragraphs from runs and flattens them to plain text.
 */
#include "platform/rtf/RtfDokument.h"

namespace tavik::rtf {

void Akapit::Dopisz(const QString& tekst, const FormatZnaku& format) {
    if (tekst.isEmpty()) return;
    // Without this merge the same text added in two steps would compare unequal to text added in
    // one.
    if (!fragmenty.isEmpty() && fragmenty.last().format == format)
        fragmenty.last().tekst += tekst;
    else
        fragmenty.append(Fragment{format, tekst});
}

QString Akapit::Tekst() const {
    QString wynik;
    for (const Fragment& f : fragmenty) wynik += f.tekst;
    return wynik;
}

QString Dokument::Tekst() const {
    QStringList linie;
    for (const Akapit& a : akapity) linie << a.Tekst();
    return linie.join(QLatin1Char('\n'));
}

}  // namespace tavik::rtf
