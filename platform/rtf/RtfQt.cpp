/*
 * Moves a document between the RTF model and Qt's rich-text document, in both directions. Loading
 * parses the bytes into a Dokument and only then refills the QTextDocument block by block; saving
 * walks the blocks back into a Dokument for the RTF writer. The length check stands apart: loading
 * does not call it, so a caller that wants the limit reads, checks and fills in separate steps.
 */
#include "platform/rtf/RtfQt.h"

#include "platform/rtf/RtfCzytnik.h"
#include "platform/rtf/RtfPisarz.h"
#include "platform/rtf/StronyKodowe.h"

#include <QBrush>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <cmath>

namespace tavik::rtf {

namespace {

QTextCharFormat FormatQt(const FormatZnaku& f) {
    QTextCharFormat q;
    q.setFontFamilies(QStringList{f.kroj});
    // Qt refuses sizes that are not positive; such sizes (0 counts as the default) are kept
    // only in the RTF, which the editor never shows.
    if (f.polPunkty > 0) q.setFontPointSize(f.polPunkty / 2.0);
    // An automatic colour is stored as no foreground at all, which FormatRtf reads back as
    // automatic; a black brush would come back as fixed black.
    if (f.kolor.CzyAutomatyczny())
        q.clearForeground();
    else
        q.setForeground(QBrush(QColor::fromRgb(f.kolor.DoMalowania())));
    q.setFontWeight(f.pogrubienie ? QFont::Bold : QFont::Normal);
    q.setFontItalic(f.kursywa);
    q.setFontUnderline(f.podkreslenie);
    q.setFontStrikeOut(f.przekreslenie);
    return q;
}

// Apart from colour, a property the fragment does not set comes from the document's default font.
// hasProperty tells unset from set to false, so explicitly non-bold text stays non-bold under a
// bold default font.
FormatZnaku FormatRtf(const QTextCharFormat& q, const QFont& domyslna) {
    FormatZnaku f;
    const QStringList rodziny = q.fontFamilies().toStringList();
    if (!rodziny.isEmpty() && !rodziny.first().isEmpty())
        f.kroj = rodziny.first();
    else if (q.hasProperty(QTextFormat::FontFamily))
        f.kroj = q.stringProperty(QTextFormat::FontFamily);
    else
        f.kroj = domyslna.family();
    const double punkty = q.hasProperty(QTextFormat::FontPointSize) ? q.fontPointSize() : domyslna.pointSizeF();
    // Sizes round to whole half-points: 10.5 pt gives 21, and so does 10.3 pt. A default font
    // sized in pixels reports -1, and 16 (8 pt) is taken instead.
    f.polPunkty = punkty > 0 ? int(std::lround(punkty * 2)) : 16;
    const QBrush pedzel = q.foreground();
    if (q.hasProperty(QTextFormat::ForegroundBrush) && pedzel.style() != Qt::NoBrush)
        f.kolor = Kolor::Rgb(pedzel.color().rgb());
    f.pogrubienie = q.hasProperty(QTextFormat::FontWeight) ? q.fontWeight() >= QFont::DemiBold : domyslna.bold();
    f.kursywa = q.hasProperty(QTextFormat::FontItalic) ? q.fontItalic() : domyslna.italic();
    f.podkreslenie = q.hasProperty(QTextFormat::TextUnderlineStyle) || q.hasProperty(QTextFormat::FontUnderline)
                         ? q.fontUnderline()
                         : domyslna.underline();
    f.przekreslenie = q.hasProperty(QTextFormat::FontStrikeOut) ? q.fontStrikeOut() : domyslna.strikeOut();
    return f;
}

Qt::Alignment WyrownanieQt(Wyrownanie w) {
    switch (w) {
    case Wyrownanie::Srodek: return Qt::AlignHCenter;
    // AlignAbsolute pins the side; without it Qt mirrors left and right in right-to-left
    // paragraphs.
    case Wyrownanie::Prawo: return Qt::AlignRight | Qt::AlignAbsolute;
    case Wyrownanie::Lewo: break;
    }
    return Qt::AlignLeft | Qt::AlignAbsolute;
}

Wyrownanie WyrownanieRtf(Qt::Alignment a, Qt::LayoutDirection kierunek) {
    const Qt::Alignment poziome = a & Qt::AlignHorizontal_Mask;
    if (poziome & Qt::AlignHCenter) return Wyrownanie::Srodek;
    if (poziome & Qt::AlignRight) {
        // Without AlignAbsolute, "right" means "trailing", which flips in right-to-left text.
        if ((poziome & Qt::AlignAbsolute) || kierunek != Qt::RightToLeft) return Wyrownanie::Prawo;
        return Wyrownanie::Lewo;
    }
    // The mirror case: plain AlignLeft in a right-to-left block is drawn at the right edge.
    if ((poziome & Qt::AlignLeft) && !(poziome & Qt::AlignAbsolute) && kierunek == Qt::RightToLeft)
        return Wyrownanie::Prawo;
    return Wyrownanie::Lewo;  // justified text reads as left, as in the templates' HTML
}

}  // namespace

void DoQTextDocument(const Dokument& dokument, QTextDocument& cel) {
    // Clearing leaves one empty block, which the first paragraph reuses; inserting a block for it
    // too would leave an empty paragraph at the top.
    cel.clear();
    QTextCursor kursor(&cel);
    kursor.beginEditBlock();
    QTextList* lista = nullptr;
    bool pierwszy = true;
    for (const Akapit& a : dokument.akapity) {
        QTextBlockFormat bf;
        bf.setAlignment(WyrownanieQt(a.wyrownanie));
        const QTextCharFormat znakAkapitu =
            a.fragmenty.isEmpty() ? QTextCharFormat() : FormatQt(a.fragmenty.first().format);
        if (pierwszy) {
            kursor.setBlockFormat(bf);
            kursor.setBlockCharFormat(znakAkapitu);
            pierwszy = false;
        } else {
            kursor.insertBlock(bf, znakAkapitu);
        }
        // Bulleted paragraphs in a row share one QTextList and a plain one ends it: bullet,
        // bullet, plain, bullet makes two lists.
        if (a.numeracja == Numeracja::Punktor) {
            if (lista)
                lista->add(kursor.block());
            else
                lista = kursor.createList(QTextListFormat::ListDisc);
        } else {
            lista = nullptr;
        }
        for (const Fragment& f : a.fragmenty) kursor.insertText(f.tekst, FormatQt(f.format));
    }
    kursor.endEditBlock();
}

Dokument ZQTextDocument(const QTextDocument& zrodlo) {
    Dokument d;
    const QFont domyslna = zrodlo.defaultFont();
    for (QTextBlock blok = zrodlo.begin(); blok.isValid(); blok = blok.next()) {
        Akapit a;
        a.wyrownanie = WyrownanieRtf(blok.blockFormat().alignment(), blok.textDirection());
        // Only list membership counts, so a numbered list comes back as bullets.
        a.numeracja = blok.textList() ? Numeracja::Punktor : Numeracja::Brak;
        for (auto it = blok.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            QString tekst;
            for (QChar c : fragment.text())
                if (const char16_t z = detail::ZnakAkapitu(c.unicode())) tekst.append(QChar(z));
            // Qt also splits fragments on properties that FormatRtf drops, such as a background;
            // Dopisz joins such neighbours again.
            a.Dopisz(tekst, FormatRtf(fragment.charFormat(), domyslna));
        }
        d.akapity.append(std::move(a));
    }
    // An editor always holds one paragraph; an untouched one is an empty document.
    if (d.akapity.size() == 1 && d.akapity.first().fragmenty.isEmpty() &&
        d.akapity.first().numeracja == Numeracja::Brak)
        d.akapity.clear();
    return d;
}

// Counts UTF-16 units and stops at the first run that passes the limit. Both limits are inclusive:
// 20000 paragraphs fit, 20001 do not.
bool MiesciSieWEdytorze(const Dokument& dokument) {
    if (dokument.akapity.size() > NajwiecejAkapitowEdytora) return false;
    qsizetype znaki = 0;
    for (const Akapit& a : dokument.akapity)
        for (const Fragment& f : a.fragmenty)
            if ((znaki += f.tekst.size()) > NajwiecejZnakowEdytora) return false;
    return true;
}

// CzytajRtf finishes before DoQTextDocument clears `cel`, so an exception from reading leaves the
// old content in place.
void WczytajRtf(QTextDocument& cel, const QByteArray& rtf) {
    DoQTextDocument(CzytajRtf(rtf, cel.defaultFont().family()), cel);
}

QByteArray ZapiszRtf(const QTextDocument& zrodlo) {
    return ZapiszRtf(ZQTextDocument(zrodlo));
}

}  // namespace tavik::rtf
