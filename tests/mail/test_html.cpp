// RTF to HTML: the page, spans and paragraphs and their order, and the character references.
#include "tests/wspolne/PomocRtf.h"

#include "platform/text/Cp1250.h"
#include "platform/rtf/RtfCzytnik.h"
#include "mail/uRichEditToHtml.h"

using namespace tavik;
using testy::Rtf;

namespace {

// Black 8 pt Tahoma, the same text as Span("000000", 8). The page opens it right after BODY, and
// runs whose format comes back to these values open it again inside.
const QString DOMYSLNY = u"<SPAN style=\"color: #000000; font-size: 8pt; font-family: Tahoma;\">"_qs;

QString Span(const QString& kolor, int pt, const QString& kroj = u"Tahoma"_qs) {
    // Each arg call fills the lowest marker still left, so the calls must stay in the order
    // colour, size, font.
    return u"<SPAN style=\"color: #%1; font-size: %2pt; font-family: %3;\">"_qs.arg(kolor).arg(pt).arg(kroj);
}

// Converts with a fresh converter and cuts the page at CR LF. EXPECT is used here because the
// ASSERT macros need a function that returns void, so a failed check is recorded and the list is
// still returned.
QStringList Linie(const QByteArray& rtf) {
    const QString html = TKonwerterRTF().RtfToHtml(rtf);
    EXPECT_TRUE(html.endsWith(u"\r\n"_qs));
    QStringList linie = html.split(u"\r\n"_qs);
    linie.removeLast();  // after the CR LF that ends the last line
    return linie;
}

// The lines of the body: between the default span's opening and the five closing lines.
QStringList Tresc(const QByteArray& rtf) {
    const QStringList l = Linie(rtf);
    EXPECT_GE(l.size(), 9);
    EXPECT_EQ(l.mid(0, 4), (QStringList{u"<!DOCTYPE html><HTML>"_qs, u"<TITLE></TITLE>"_qs, u"<BODY>"_qs, DOMYSLNY}));
    // Four opening lines and five closing ones make 9, so a page of 11 lines gives mid(4, 2), its
    // two body lines. An empty document has exactly 9 lines and gives an empty list.
    return l.mid(4, l.size() - 9);
}

// The first two of these five lines close the last span and the last paragraph, and stay empty
// when neither was opened. The other three close the default span, the body and the page.
QStringList Zamkniecia(const QByteArray& rtf) { return Linie(rtf).mid(Linie(rtf).size() - 5); }

TEST(Html, PustyDokumentDajeDokladnieTeLinie) {
    const QString oczekiwany = u"<!DOCTYPE html><HTML>\r\n<TITLE></TITLE>\r\n<BODY>\r\n"_qs + DOMYSLNY +
                               u"\r\n\r\n\r\n</SPAN>\r\n</BODY>\r\n</HTML>\r\n"_qs;
    // No bytes at all, a bare RTF group and the helper's document with no text must all give the
    // same page; empty input is not an error, unlike the plain text in the last test.
    EXPECT_EQ(TKonwerterRTF().RtfToHtml({}), oczekiwany);
    EXPECT_EQ(TKonwerterRTF().RtfToHtml("{\\rtf1}"), oczekiwany);
    EXPECT_EQ(TKonwerterRTF().RtfToHtml(Rtf("")), oczekiwany);
}

TEST(Html, LiniaWFormacieDomyslnymBezAkapitu) {
    const QByteArray rtf = Rtf("Dzie\\'f1 dobry, ko\\u324?\\par");
    EXPECT_EQ(Tresc(rtf), QStringList{u"<BR>Dzie&#324; dobry, ko&#324;"_qs});
    EXPECT_EQ(Zamkniecia(rtf), (QStringList{"", "", "</SPAN>", "</BODY>", "</HTML>"}));
    EXPECT_FALSE(TKonwerterRTF().RtfToHtml(rtf).contains(u"<P"_qs));
}

TEST(Html, WysrodkowanyAkapitPotemLewy) {
    // \pard puts the alignment back to left. Left text at the start of a document gets no P, as
    // the test above shows, but after a centred paragraph it needs one of its own. The old span
    // and P are closed after the BR of the new line, not at the end of the line before.
    const QByteArray rtf = Rtf("\\qc Tytu\\'b3\\par\\pard Tekst\\par");
    EXPECT_EQ(Tresc(rtf),
              (QStringList{u"<BR><P STYLE=\"text-align: center;\">"_qs + DOMYSLNY + u"Tytu&#322;"_qs,
                           u"<BR></SPAN></P><P STYLE=\"text-align: left;\">"_qs + DOMYSLNY + u"Tekst"_qs}));
    EXPECT_EQ(Zamkniecia(rtf), (QStringList{"</SPAN>", "</P>", "</SPAN>", "</BODY>", "</HTML>"}));
}

TEST(Html, PunktorToGoleLI) {
    // The bullet character in \pntext is dropped and the bullet itself becomes LI. The second item
    // has the same state as the first, so it adds just a BR and stays inside the first LI until
    // \pard ends the bullets.
    const QByteArray rtf =
        Rtf("{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}jeden\\par{\\pntext\\'b7\\tab}dwa\\par\\pard\\qr koniec\\par");
    EXPECT_EQ(Tresc(rtf), (QStringList{u"<BR><LI STYLE=\"text-align: left;\">"_qs + DOMYSLNY + u"jeden"_qs,
                                       u"<BR>dwa"_qs,
                                       u"<BR></SPAN></LI><P STYLE=\"text-align: right;\">"_qs + DOMYSLNY + u"koniec"_qs}));
    const QString html = TKonwerterRTF().RtfToHtml(rtf);
    EXPECT_FALSE(html.contains(u"<UL"_qs, Qt::CaseInsensitive));
    EXPECT_FALSE(html.contains(u"<OL"_qs, Qt::CaseInsensitive));
}

// A size of 0 is written as 8 pt but still counts as a change, so a span equal to the default one
// is opened inside it. For \fs21 the half points give 10.5, written as 10.
TEST(Html, RozmiarZeroToOsiemPunktow) {
    // The first change of format has no span of its own to close yet.
    EXPECT_EQ(Tresc(Rtf("\\fs0 x\\par")), QStringList{u"<BR>"_qs + Span("000000", 8) + u"x"_qs});
    // Half points are rounded down, as the rich-text control counts whole points.
    EXPECT_EQ(Tresc(Rtf("\\fs21 x\\par")), QStringList{u"<BR>"_qs + Span("000000", 10) + u"x"_qs});
}

TEST(Html, ZmiennaZPolowaPogrubionaJestRozcieta) {
    // Bold ends in the middle of the first variable, so closing and opening tags fall between
    // {ZUS_ and SUMA}. The second variable is bold throughout and stays in one piece. Its B is
    // still open at the end of the line, because the closing lines of the page end it.
    const QStringList t = Tresc(Rtf("{\\b \\{ZUS_}SUMA\\} i {\\b \\{TERMIN_ZUS\\}}\\par"));
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t[0], u"<BR>"_qs + DOMYSLNY + u"<B>{ZUS_</B></SPAN>"_qs + DOMYSLNY + u"SUMA} i </SPAN>"_qs +
                        DOMYSLNY + u"<B>{TERMIN_ZUS}"_qs);
    // Code that looks for the whole variable in the finished page cannot find one whose format
    // changes inside it.
    EXPECT_FALSE(t[0].contains(u"{ZUS_SUMA}"_qs));
}

// The RTF escapes \{ and \} come out as plain braces, so a variable in a single format reaches the
// page unbroken.
TEST(Html, ZnakiSpecjalne) {
    EXPECT_EQ(Tresc(Rtf("A & B > C ^ D ~ E \"q\" <x> \\{_9\\}\\par")),
              QStringList{u"<BR>A & B &gt; C &#136; D &#152; E &quot;q&quot; &lt;x&gt; {_9}"_qs});
}

TEST(Html, SamaZmianaWyrownaniaOtwieraSpanOdNowa) {
    // Colour and bold are applied first, which opens a span; the alignment change then closes it,
    // opens the P and repeats the same span inside. A span therefore does not cross the edge of a
    // paragraph, even when nothing but the alignment differs, as on the second line.
    const QByteArray rtf = Rtf("\\cf1\\b\\qc a\\par\\qr b\\par");
    const QString czerwony = Span("FF0000", 8);
    EXPECT_EQ(Tresc(rtf), (QStringList{u"<BR>"_qs + czerwony + u"<B></B></SPAN><P STYLE=\"text-align: center;\">"_qs +
                                           czerwony + u"<B>a"_qs,
                                       u"<BR></B></SPAN></P><P STYLE=\"text-align: right;\">"_qs + czerwony + u"<B>b"_qs}));
}

TEST(Html, StylePoKolei) {
    // The RTF sets the styles in the order U, STRIKE, I, B, but the tags are nested B, I, STRIKE,
    // U and closed in reverse. \plain clears the styles, and \fs16 gives the 8 pt of the default
    // span.
    const QStringList t = Tresc(Rtf("\\ul\\strike\\i\\b x\\plain\\fs16 y\\par"));
    EXPECT_EQ(t, QStringList{u"<BR>"_qs + DOMYSLNY + u"<B><I><STRIKE><U>x</U></STRIKE></I></B></SPAN>"_qs + DOMYSLNY + u"y"_qs});
}

TEST(Html, PusteLinieNieZmieniajaStanu) {
    // The empty left-aligned line between two centred ones does not close the paragraph.
    EXPECT_EQ(Tresc(Rtf("\\qc a\\par\\pard\\par\\qc b\\line c\\par")),
              (QStringList{u"<BR><P STYLE=\"text-align: center;\">"_qs + DOMYSLNY + u"a"_qs, u"<BR>"_qs, u"<BR>b"_qs,
                           u"<BR>c"_qs}));
}

TEST(Html, PolskieLiteryZBajtowIZUnicode) {
    // Both forms must give the same line. ą, ś, ź and capital Ą, Ś, Ź, Ż stay as letters and the
    // others become references, so ż and Ż are treated differently.
    const QByteArray zBajtow = Rtf("\\'b9\\'e6\\'ea\\'b3\\'f1\\'f3\\'9c\\'9f\\'bf \\'a5\\'c6\\'ca\\'a3\\'d1\\'d3\\'8c\\'8f\\'af\\par");
    const QByteArray zUnicode = Rtf("\\u261?\\u263?\\u281?\\u322?\\u324?\\u243?\\u347?\\u378?\\u380? "
                                    "\\u260?\\u262?\\u280?\\u321?\\u323?\\u211?\\u346?\\u377?\\u379?\\par");
    const QStringList oczekiwane{u"<BR>ą&#263;&#281;&#322;&#324;&#243;śź&#380; Ą&#262;&#280;&#321;&#323;&#211;ŚŹŻ"_qs};
    EXPECT_EQ(Tresc(zBajtow), oczekiwane);
    EXPECT_EQ(Tresc(zUnicode), oczekiwane);
}

TEST(Html, ZnakiSpozaCp1250JakoOdwolaniaNumeryczne) {
    const QByteArray rtf = Rtf("\\'b9 \\u20013? \\u-10179?\\u-8704? \\u1055? \\u8364?\\par");
    EXPECT_EQ(Tresc(rtf), QStringList{u"<BR>ą &#20013; &#128512; &#1055; €"_qs});
    const QByteArray bajty = TKonwerterRTF().RtfToHtmlCp1250(rtf);
    EXPECT_TRUE(bajty.contains("\xb9 &#20013; &#128512; &#1055; \x80"));
    // A question mark would mean either a substitute left over from the RTF or a character lost on
    // the way to Windows-1250.
    EXPECT_FALSE(bajty.contains('?'));
    EXPECT_EQ(tekst::ZCp1250(bajty), TKonwerterRTF().RtfToHtml(rtf));
}

TEST(Html, TytulStronyIListaOprozniana) {
    TRichEditToHtml k;
    k.SetTitle(u"Podgląd"_qs);
    QStringList linie{"stare", "linie"};
    // The list passed in is emptied before the page is written, and the title set earlier lands in
    // its second line.
    k.ConvertToHtml(rtf::Dokument{}, linie);
    ASSERT_EQ(linie.size(), 9);
    EXPECT_EQ(linie[1], u"<TITLE>Podgląd</TITLE>"_qs);
    EXPECT_FALSE(linie.contains(u"stare"_qs));
}

TEST(Html, KoloryHtml) {
    TRGBToHTML k;
    // Black is the answer even before a colour is set.
    EXPECT_EQ(k.HTML(), u"000000"_qs);
    for (const auto& [kolor, html] : std::initializer_list<std::pair<rtf::Kolor, QString>>{
             {rtf::Kolor::Rgb(qRgb(255, 0, 0)), u"FF0000"_qs},
             {rtf::Kolor::Rgb(qRgb(0x12, 0xAB, 0x0C)), u"12AB0C"_qs},
             {rtf::Kolor::Rgb(qRgb(0, 0, 255)), u"0000FF"_qs},
             {rtf::Kolor::Automatyczny(), u"000000"_qs}}) {
        k.UstawKolor(kolor);
        EXPECT_EQ(k.HTML(), html);
        // The automatic colour is written as 000000, yet the object must still give back the
        // automatic colour it was handed.
        EXPECT_EQ(k.Kolor(), kolor);
    }
}

TEST(Html, TablicaOdwolanDokladnie72Znaki) {
    const TStrToHtml s;
    const std::pair<char32_t, const char*> nazwane[] = {{U'"', "&quot;"},   {U'<', "&lt;"},     {U'>', "&gt;"},
                                                        {U'ç', "&ccedil;"}, {U'é', "&eacute;"}, {U'ë', "&euml;"},
                                                        {U'^', "&#136;"},   {U'~', "&#152;"}};
    for (const auto& [z, ref] : nazwane) EXPECT_EQ(s.CharToHtml(z), QString::fromLatin1(ref)) << quint32(z);

    // The other 64, as Windows-1250 byte and code point; each is written "&#" + code point + ";".
    const std::pair<int, int> reszta[] = {
        {0xA3, 321}, {0xA7, 167}, {0xB0, 176}, {0xB2, 731}, {0xB3, 322}, {0xB5, 181}, {0xB7, 183}, {0xBC, 317},
        {0xBD, 733}, {0xBF, 380}, {0xC0, 340}, {0xC1, 193}, {0xC2, 194}, {0xC3, 258}, {0xC4, 196}, {0xC5, 313},
        {0xC6, 262}, {0xC7, 199}, {0xC8, 268}, {0xC9, 201}, {0xCA, 280}, {0xCB, 203}, {0xCC, 282}, {0xCD, 205},
        {0xCE, 206}, {0xCF, 270}, {0xD1, 323}, {0xD2, 327}, {0xD3, 211}, {0xD4, 212}, {0xD5, 336}, {0xD6, 214},
        {0xD9, 366}, {0xDA, 218}, {0xDB, 368}, {0xDC, 220}, {0xDD, 221}, {0xDF, 223}, {0xE0, 341}, {0xE1, 225},
        {0xE2, 226}, {0xE3, 259}, {0xE4, 228}, {0xE5, 314}, {0xE6, 263}, {0xE8, 269}, {0xEA, 281}, {0xEC, 283},
        {0xED, 237}, {0xEE, 238}, {0xEF, 271}, {0xF1, 324}, {0xF2, 328}, {0xF3, 243}, {0xF4, 244}, {0xF5, 337},
        {0xF6, 246}, {0xF7, 247}, {0xF9, 367}, {0xFA, 250}, {0xFB, 369}, {0xFC, 252}, {0xFD, 253}, {0xFF, 729}};
    ASSERT_EQ(std::size(reszta), 64u);
    for (const auto& [bajt, kod] : reszta) {
        // Checks the row itself first: the byte must decode to the listed code point, or the next
        // expectation would test a wrong pair.
        ASSERT_EQ(tekst::ZCp1250(QByteArray(1, char(bajt))), QString(QChar(kod))) << bajt;
        EXPECT_EQ(s.CharToHtml(char32_t(kod)), u"&#%1;"_qs.arg(kod)) << bajt;
    }

    // Every other Windows-1250 character is written as it is.
    int wTablicy = 0;
    for (int b = 0x20; b <= 0xFF; ++b) {
        const QString z = tekst::ZCp1250(QByteArray(1, char(b)));
        // Bytes with no character in the code page are left out of the count.
        if (z.size() != 1 || z[0] == QChar(0xFFFD)) continue;
        if (s.CharToHtml(z[0].unicode()) != z) ++wTablicy;
    }
    // The 8 named and 64 numbered characters are proved above, so a total of 72 leaves no room for
    // another replaced character.
    EXPECT_EQ(wTablicy, 72);
    for (const char16_t z : {u'&', u'ą', u'ś', u'ź', u'Ą', u'Ś', u'Ź', u'Ż', u'{', u'}', u'_', u'a', u'Z', u'0', u'€', u'\t'})
        EXPECT_EQ(s.CharToHtml(z), QString(QChar(z)));
}

TEST(Html, BladRtfPrzechodziDoWolajacego) {
    // The converter lets the reader's exception out instead of returning an empty page.
    EXPECT_THROW(TKonwerterRTF().RtfToHtml("zwykły tekst"), rtf::BladRtf);
}

}  // namespace
