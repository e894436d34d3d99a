// RTF written by LibreOffice from the source documents in fixtures/ (see fixtures/przygotuj.sh):
// \uN with \'3f fallbacks, style sheets, list tables with \listtext, fields, headers, footnotes,
// pictures and tables, as a word processor really writes them.
#include "tests/wspolne/PomocRtf.h"

#include "platform/rtf/RtfCzytnik.h"
#include "mail/uRichEditToHtml.h"

using namespace tavik;
using namespace tavik::rtf;
using testy::Fixture;
using testy::Teksty;

namespace {

// Matches a whole fragment, not a part of one, so a hit also shows that the reader set the
// fragment's edges exactly there. The pointer goes into the paragraph and is valid only as long as
// that is; null means no match.
const Fragment* ZTekstem(const Akapit& a, const QString& tekst) {
    for (const Fragment& f : a.fragmenty)
        if (f.tekst == tekst) return &f;
    return nullptr;
}

TEST(LibreOffice, Pismo) {
    const QByteArray rtf = Fixture(u"pismo.rtf"_qs);
    ASSERT_FALSE(rtf.isEmpty());
    const Dokument d = CzytajRtf(rtf);
    // The index checks below rest on these 14 paragraphs. The numbered item keeps its "1." and tab
    // as text, the bullet items at 6 and 7 have no marker in theirs, the line break stays inside
    // its paragraph as U+2028, and the empty paragraph is kept.
    ASSERT_EQ(Teksty(d), (QStringList{u"Zażółć gęślą jaźń"_qs, u"ZAŻÓŁĆ GĘŚLĄ JAŹŃ"_qs,
                                      u"Kwota: {ZUS_SUMA} zł, termin {TERMIN_ZUS}."_qs, u"Połowa: {ZUS_SUMA}"_qs,
                                      u"A & B > C ^ D ~ E \"cytat\" <znak>"_qs, u"Arial 14 mono niebieski"_qs,
                                      u"Pierwszy punkt"_qs, u"Drugi ważny punkt"_qs, u"1.\tNumer jeden"_qs,
                                      u"Tab\tpo\u2028linia"_qs, u"Strona: łącze biura"_qs, u"Wyjustowany akapit"_qs,
                                      u""_qs, u"Koniec"_qs}));

    QList<Wyrownanie> w;
    QList<Numeracja> n;
    for (const Akapit& a : d.akapity) {
        w << a.wyrownanie;
        n << a.numeracja;
    }
    using enum Wyrownanie;
    // Paragraph 11, whose text calls it justified, is expected as Lewo.
    EXPECT_EQ(w, (QList<Wyrownanie>{Srodek, Prawo, Lewo, Lewo, Lewo, Lewo, Lewo, Lewo, Lewo, Lewo, Lewo, Lewo, Lewo, Lewo}));
    // The count and the two positions together rule out a bullet on any other paragraph, the
    // numbered one at 8 included.
    EXPECT_EQ(n.count(Numeracja::Punktor), 2);
    EXPECT_EQ(n[6], Numeracja::Punktor);
    EXPECT_EQ(n[7], Numeracja::Punktor);

    const Fragment* gesla = ZTekstem(d.akapity[0], u"gęślą"_qs);
    ASSERT_NE(gesla, nullptr);
    EXPECT_TRUE(gesla->format.pogrubienie);
    EXPECT_EQ(gesla->format.kolor, Kolor::Rgb(qRgb(0xC0, 0, 0)));
    EXPECT_EQ(gesla->format.kroj, u"Tahoma"_qs);
    // In half-points 20 is 10 pt; 28 and 18 below are 14 and 9 pt.
    EXPECT_EQ(gesla->format.polPunkty, 20);

    const Fragment* arial = ZTekstem(d.akapity[5], u"Arial 14"_qs);
    ASSERT_NE(arial, nullptr);
    EXPECT_EQ(arial->format.kroj, u"Arial"_qs);
    EXPECT_EQ(arial->format.polPunkty, 28);
    EXPECT_TRUE(arial->format.kursywa);
    EXPECT_TRUE(arial->format.podkreslenie);
    EXPECT_TRUE(arial->format.przekreslenie);
    EXPECT_FALSE(arial->format.pogrubienie);
    const Fragment* mono = ZTekstem(d.akapity[5], u"mono"_qs);
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->format.kroj, u"Courier New"_qs);
    EXPECT_EQ(mono->format.polPunkty, 18);
    const Fragment* niebieski = ZTekstem(d.akapity[5], u"niebieski"_qs);
    ASSERT_NE(niebieski, nullptr);
    EXPECT_EQ(niebieski->format.kolor, Kolor::Rgb(qRgb(0, 0, 0xFF)));
    EXPECT_TRUE(ZTekstem(d.akapity[2], u"{ZUS_SUMA}"_qs)->format.pogrubienie);
}

TEST(LibreOffice, PismoJakoHtml) {
    const QByteArray rtf = Fixture(u"pismo.rtf"_qs);
    ASSERT_FALSE(rtf.isEmpty());
    const QString html = TKonwerterRTF().RtfToHtml(rtf);
    EXPECT_TRUE(html.contains(u"<P STYLE=\"text-align: center;\">"_qs));
    EXPECT_TRUE(html.contains(u"<P STYLE=\"text-align: right;\">"_qs));
    EXPECT_TRUE(html.contains(u"<LI STYLE=\"text-align: left;\">"_qs));
    // Only ę turns into a reference in this word, U+0119 being 281; ś and ą stay letters.
    EXPECT_TRUE(html.contains(u"<B>g&#281;ślą</B>"_qs));
    EXPECT_TRUE(html.contains(u"<B>{ZUS_SUMA}</B>"_qs)) << "a variable in one format stays whole";
    EXPECT_TRUE(html.contains(u"<I>{TERMIN_ZUS}</I>"_qs));
    EXPECT_TRUE(html.contains(u"<B>{ZUS_</B>"_qs)) << "a half-bold variable is split";
    EXPECT_TRUE(html.contains(u"A & B &gt; C &#136; D &#152; E &quot;cytat&quot; &lt;znak&gt;"_qs));
    EXPECT_TRUE(html.contains(u"<I><STRIKE><U>Arial 14</U></STRIKE></I>"_qs));
    EXPECT_TRUE(html.contains(u"font-size: 14pt; font-family: Arial;"_qs));
    EXPECT_TRUE(html.contains(u"color: #0000FF; font-size: 10pt; font-family: Tahoma;\">niebieski"_qs));
    EXPECT_FALSE(html.contains(u"HYPERLINK"_qs));
    // This works as a check because the document's own text has no question mark.
    EXPECT_FALSE(html.contains(u"?"_qs)) << "no fallback character of \\uN comes through";
}

TEST(LibreOffice, TabelaNaglowekPrzypisObrazek) {
    const QByteArray rtf = Fixture(u"tabela.rtf"_qs);
    ASSERT_FALSE(rtf.isEmpty());
    // Without these parts in the fixture, the comparison below would pass without showing that
    // their content is left out.
    ASSERT_TRUE(rtf.contains("\\header") && rtf.contains("\\footnote") && rtf.contains("\\pict"))
        << "the fixture no longer has what this test is about";
    // Each table row comes out as one paragraph with a tab between its cells. The picture leaves
    // nothing behind, hence the two spaces after "Obrazek:", and no header or footnote text may
    // appear.
    EXPECT_EQ(Teksty(CzytajRtf(rtf)), (QStringList{u"Przed tabelą tekst."_qs, u"Składka\tKwota"_qs,
                                                   u"Zdrowotna\t381,78"_qs, u"Obrazek:  koniec."_qs}));
}

}  // namespace
