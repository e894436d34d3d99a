/*
 * Turns a Dokument into RTF in two passes over its runs. The first numbers the typefaces and
 * colours, so that the font and colour tables can stand at the head; the second writes the
 * paragraphs and looks the same numbers up again. Both passes share the two lists, so a format has
 * to be collected before the tables are written, or its number would point past their end.
 */
#include "platform/rtf/RtfPisarz.h"

#include "platform/rtf/StronyKodowe.h"

#include <QHash>

namespace tavik::rtf {

namespace {

const char* const HEX = "0123456789abcdef";

// Appends text in the RTF form described with ZapiszRtf.
void DopiszTekst(QByteArray& wyj, const QString& tekst) {
    for (QChar c : tekst) {
        const char16_t u = detail::ZnakAkapitu(c.unicode());
        if (u == 0) continue;
        if (u == u'\\' || u == u'{' || u == u'}') {
            wyj += '\\';
            wyj += char(u);
        } else if (u == u'\t') {
            // The space ends the control word and is not text; without it a tab before "le" would
            // read as \table.
            wyj += "\\tab ";
        } else if (u == 0x2028) {
            wyj += "\\line ";
        } else if (u < 0x80) {
            wyj += char(u);
        } else if (const int b = detail::BajtCp1250(u); b >= 0) {
            wyj += "\\'";
            wyj += HEX[b >> 4];
            wyj += HEX[b & 15];
        } else {
            // One \u per UTF-16 unit (a pair for characters beyond the BMP), '?' for old readers.
            wyj += "\\u" + QByteArray::number(int(static_cast<std::int16_t>(u))) + '?';
        }
    }
}

class Pisarz {
public:
    explicit Pisarz(const Dokument& d) : d_(d) {}

    QByteArray Zapisz() {
        // Font 0 is the editor's own typeface, so that a bare \plain means something sensible.
        NumerCzcionki(QStringLiteral("Tahoma"));
        for (const rtf::Akapit& a : d_.akapity)
            for (const Fragment& f : a.fragmenty) {
                NumerCzcionki(f.format.kroj);
                NumerKoloru(f.format.kolor);
            }

        QByteArray wyj = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1045\\uc1\r\n{\\fonttbl";
        for (int i = 0; i < czcionki_.size(); ++i) {
            wyj += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset238 ";
            DopiszTekst(wyj, czcionki_[i]);
            wyj += ";}";
        }
        wyj += "}\r\n{\\colortbl ;";
        for (QRgb k : kolory_)
            wyj += "\\red" + QByteArray::number(qRed(k)) + "\\green" + QByteArray::number(qGreen(k)) +
                   "\\blue" + QByteArray::number(qBlue(k)) + ';';
        wyj += "}\r\n{\\*\\generator Tavik;}\\viewkind4\r\n";

        for (const rtf::Akapit& a : d_.akapity) ZapiszAkapit(wyj, a);
        wyj += "}\r\n";
        return wyj;
    }

private:
    int NumerCzcionki(const QString& kroj) {
        // The search uses the name that NazwaCzcionki returns, the same one the font table gets,
        // so spellings it maps to one name share an entry.
        const QString nazwa = detail::NazwaCzcionki(kroj);
        const int i = czcionki_.indexOf(nazwa);
        if (i >= 0) return i;
        czcionki_.append(nazwa);
        return int(czcionki_.size()) - 1;
    }

    // Colour 0 is the empty entry that opens the table, so kolory_[0] is written as \cf1 and the
    // first colour added returns size 1.
    int NumerKoloru(const Kolor& kolor) {
        if (kolor.CzyAutomatyczny()) return 0;
        const int i = kolory_.indexOf(kolor.DoMalowania());
        if (i >= 0) return i + 1;
        kolory_.append(kolor.DoMalowania());
        return int(kolory_.size());
    }

    void Format(QByteArray& wyj, const FormatZnaku& f) {
        // \plain switches off whatever the previous run set, so below only the attributes that are
        // on need writing.
        wyj += "\\plain\\f" + QByteArray::number(NumerCzcionki(f.kroj)) + "\\fs" + QByteArray::number(f.polPunkty);
        if (const int k = NumerKoloru(f.kolor)) wyj += "\\cf" + QByteArray::number(k);
        if (f.pogrubienie) wyj += "\\b";
        if (f.kursywa) wyj += "\\i";
        if (f.podkreslenie) wyj += "\\ul";
        if (f.przekreslenie) wyj += "\\strike";
        // Ends the last control word; otherwise text starting with "5" after \fs16 would turn the
        // size into 165.
        wyj += ' ';
    }

    void ZapiszAkapit(QByteArray& wyj, const rtf::Akapit& a) {
        wyj += "\\pard";
        switch (a.wyrownanie) {
        case Wyrownanie::Lewo: wyj += "\\ql"; break;
        case Wyrownanie::Srodek: wyj += "\\qc"; break;
        case Wyrownanie::Prawo: wyj += "\\qr"; break;
        }
        if (a.numeracja == Numeracja::Punktor) {
            const QByteArray rozmiar =
                QByteArray::number(a.fragmenty.isEmpty() ? 16 : a.fragmenty.first().format.polPunkty);
            wyj += "\\fi-360\\li720{\\pntext\\f0\\fs" + rozmiar +
                   " \\u8226?\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent360{\\pntxtb\\u8226?}}";
        }
        for (const Fragment& f : a.fragmenty) {
            Format(wyj, f.format);
            DopiszTekst(wyj, f.tekst);
            ostatni_ = f.format;
        }
        // An empty paragraph takes the look of the text before it, so that in a word processor
        // a blank line is as high as the lines around it.
        if (a.fragmenty.isEmpty()) Format(wyj, ostatni_);
        wyj += "\\par\r\n";
    }

    const Dokument& d_;
    // Starts as the default format, whose Tahoma and automatic colour are in the tables even if no
    // run uses them, so a leading empty paragraph can be written.
    FormatZnaku ostatni_;
    QStringList czcionki_;
    QList<QRgb> kolory_;
};

}  // namespace

QByteArray ZapiszRtf(const Dokument& dokument) {
    return Pisarz(dokument).Zapisz();
}

}  // namespace tavik::rtf
