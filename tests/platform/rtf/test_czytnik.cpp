// The RTF reader: text and its code pages, character formats, paragraphs and bullets, skipped
// destinations, and damaged input.
#include "tests/wspolne/PomocRtf.h"

#include "platform/rtf/RtfCzytnik.h"

using namespace tavik::rtf;
using testy::Rtf;
using testy::Teksty;

namespace {

// The tests pass RTF source to CzytajRtf and compare the Dokument it returns: a list of
// paragraphs, each with an alignment, a bullet state and fragments of text with one format. Many
// are tables, where a struct holds a description, the input and the expected result, one TEST_P
// body checks it, and the instantiation lists the rows. Rtf() wraps a body in a shared header with
// fonts and colours; rows that need a different header spell out the whole document. Damaged input
// must give whatever could be read, while data that is not RTF and extreme nesting throw BladRtf.
struct PrzypadekTekstu {
    const char* opis;
    QByteArray rtf;
    QString tekst;  // the one paragraph's text
};

class CzytnikTekst : public ::testing::TestWithParam<PrzypadekTekstu> {};

TEST_P(CzytnikTekst, DajeZnakiDokumentu) {
    const Dokument d = CzytajRtf(GetParam().rtf);
    // Has to be an ASSERT: the next line indexes the first paragraph, which an empty list does not
    // have.
    ASSERT_EQ(d.akapity.size(), 1) << GetParam().opis;
    EXPECT_EQ(d.akapity[0].Tekst(), GetParam().tekst) << GetParam().opis;
}

INSTANTIATE_TEST_SUITE_P(
    Znaki, CzytnikTekst,
    ::testing::Values(
        PrzypadekTekstu{"Windows-1250 bytes of a Central European font",
                        Rtf("Za\\'bf\\'f3\\'b3\\'e6 g\\'ea\\'9cl\\'b9 ja\\'9f\\'f1 \\'a3\\'a5\\'8c\\'8f\\'af\\par"),
                        u"Zażółć gęślą jaźń ŁĄŚŹŻ"_qs},
        PrzypadekTekstu{"\\uN with one fallback character",
                        Rtf("Za\\u380?\\u243\\'f3\\u322?\\u263? \\u321?\\u260?\\par"), u"Zażółć ŁĄ"_qs},
        PrzypadekTekstu{"\\uc2 skips two fallback bytes, \\uc0 none",
                        Rtf("\\uc2\\u380\\'bf\\'bf x\\uc0\\u261 y\\par"), u"ż xąy"_qs},
        PrzypadekTekstu{"\\uc is kept per group", Rtf("{\\uc2\\u380??}\\u380?\\par"), u"żż"_qs},
        PrzypadekTekstu{"negative \\uN and a surrogate pair",
                        Rtf("\\u-4064?\\u-10179?\\u-8704?\\par"), QString::fromUcs4(U"\uF020\U0001F600")},
        PrzypadekTekstu{"a Cyrillic font's bytes", Rtf("\\f1 \\'cf\\'f0\\'e8\\par"), u"При"_qs},
        PrzypadekTekstu{"an ANSI font's bytes are Windows-1252", Rtf("\\f2 \\'e9\\'b9\\par"), u"é¹"_qs},
        PrzypadekTekstu{"a font without a character set follows \\ansicpg",
                        "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Tahoma;}}\\f0 \\'b9\\'9c\\par}", u"ąś"_qs},
        PrzypadekTekstu{"8-bit text without escapes", Rtf("\xb9\xe6\\par"), u"ąć"_qs},
        PrzypadekTekstu{"double-byte code page",
                        "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 \\'93\\'fa\\'96\\'7b\\par}",
                        u"日本"_qs},
        PrzypadekTekstu{"\\upr reads its Unicode twin", Rtf("{\\upr{abc}{\\*\\ud{\\u261?b}}}\\par"), u"ąb"_qs},
        PrzypadekTekstu{"special characters",
                        Rtf("\\tab|\\emdash|\\endash|\\bullet|\\lquote\\rquote|\\ldblquote\\rdblquote|\\~|a\\-b|\\_|\\\\\\{\\}\\par"),
                        u"\t|—|–|•|‘’|“”|\u00A0|ab|\u2011|\\{}"_qs},
        PrzypadekTekstu{"\\line stays in the paragraph, CR and LF in the source are nothing",
                        Rtf("jeden\\line dwa\r\ntrzy\\par"), u"jeden\u2028dwatrzy"_qs},
        PrzypadekTekstu{"hidden text is not shown", Rtf("a{\\v ukryty}b\\par"), u"ab"_qs},
        PrzypadekTekstu{"control characters are dropped", Rtf("a\\'01\\u7?b\\u8233?c\\par"), u"ab\u2028c"_qs}),
    [](const auto& info) { return "p" + std::to_string(info.index); });

TEST(Czytnik, FormatyZnakow) {
    const Dokument d = CzytajRtf(Rtf("\\fs20 a{\\b b{\\i c}}\\ul d\\ulnone\\strike e\\strike0\\cf1 f\\cf0 g"
                                     "\\fs0 h\\plain i\\f1\\fs17\\cf2\\b j\\plain\\uldb\\ulc2 k\\ul0\\cf9 l\\f7 m\\par"));
    ASSERT_EQ(d.akapity.size(), 1);
    const auto& fr = d.akapity[0].fragmenty;
    QString tekst;
    // The bars make the fragment borders part of the comparison. l and m share a fragment because
    // \f7 names no font in the table and so leaves the format unchanged: neighbours with equal
    // formats are joined.
    for (const Fragment& f : fr) tekst += f.tekst + u'|';
    ASSERT_EQ(tekst, u"a|b|c|d|e|f|g|h|i|j|k|lm|"_qs);

    FormatZnaku tahoma10;
    // \fs counts half-points, so 20 is 10 pt. The typeface is not set here, so the comparison also
    // relies on the default of FormatZnaku being the header's \f0.
    tahoma10.polPunkty = 20;
    EXPECT_EQ(fr[0].format, tahoma10);

    // From here f is changed step by step and carried into the next expectation, so these blocks
    // depend on their order.
    FormatZnaku f = tahoma10;
    f.pogrubienie = true;
    EXPECT_EQ(fr[1].format, f) << "bold in a group";
    f.kursywa = true;
    EXPECT_EQ(fr[2].format, f) << "bold italic in a nested group";
    // Starts again from the plain format because the closing braces before d dropped both bold and
    // italic.
    f = tahoma10;
    f.podkreslenie = true;
    EXPECT_EQ(fr[3].format, f) << "group closed: only the underline after it";
    f.podkreslenie = false;
    f.przekreslenie = true;
    EXPECT_EQ(fr[4].format, f);
    f.przekreslenie = false;
    f.kolor = Kolor::Rgb(qRgb(255, 0, 0));
    EXPECT_EQ(fr[5].format, f);
    f.kolor = Kolor::Automatyczny();
    EXPECT_EQ(fr[6].format, f) << "\\cf0 is the automatic colour";
    f.polPunkty = 0;
    EXPECT_EQ(fr[7].format, f) << "size 0 is kept for the converter to decide";

    FormatZnaku plain;
    // \plain also discards the \fs0 in force before it: the size returns to 24 half-points, not to
    // the 20 set at the start.
    plain.polPunkty = 24;
    EXPECT_EQ(fr[8].format, plain) << "\\plain: default font, 12 pt";

    FormatZnaku arial;
    arial.kroj = u"Arial"_qs;
    // 17 half-points is 8.5 pt, a size that whole points could not hold.
    arial.polPunkty = 17;
    arial.kolor = Kolor::Rgb(qRgb(0, 0, 255));
    arial.pogrubienie = true;
    EXPECT_EQ(fr[9].format, arial);

    f = plain;
    f.podkreslenie = true;
    EXPECT_EQ(fr[10].format, f) << "double underline is underline, \\ulc only its colour";
    f.podkreslenie = false;
    EXPECT_EQ(fr[11].format, f) << "a colour beyond the table is automatic, a font beyond it the default font";
}

TEST(Czytnik, BezTabeliCzcionekKrojZastepczy) {
    // The second argument is the typeface to use when the document has no font table. \f3 then
    // points at nothing, so a and b keep one format and form a single fragment.
    const Dokument d = CzytajRtf("{\\rtf1\\ansi a\\f3 b\\par}", u"Verdana"_qs);
    ASSERT_EQ(d.akapity.size(), 1);
    ASSERT_EQ(d.akapity[0].fragmenty.size(), 1);
    EXPECT_EQ(d.akapity[0].fragmenty[0].format.kroj, u"Verdana"_qs);
    EXPECT_EQ(d.akapity[0].fragmenty[0].format.polPunkty, 24);
}

// The lists run in parallel, one element per paragraph. teksty is compared in every row, so an
// empty list there means no paragraphs; an empty wyrownania or numeracje means that the row does
// not check that property.
struct PrzypadekAkapitow {
    const char* opis;
    QByteArray rtf;
    QStringList teksty;
    QList<Wyrownanie> wyrownania;
    QList<Numeracja> numeracje;
};

class CzytnikAkapity : public ::testing::TestWithParam<PrzypadekAkapitow> {};

TEST_P(CzytnikAkapity, DajeAkapityZWyrownaniemIPunktorami) {
    const auto& p = GetParam();
    const Dokument d = CzytajRtf(p.rtf);
    EXPECT_EQ(Teksty(d), p.teksty) << p.opis;
    QList<Wyrownanie> w;
    QList<Numeracja> n;
    for (const Akapit& a : d.akapity) {
        w << a.wyrownanie;
        n << a.numeracja;
    }
    // Without this guard, a row that leaves the list empty would demand a document without
    // paragraphs.
    if (!p.wyrownania.isEmpty()) {
        EXPECT_EQ(w, p.wyrownania) << p.opis;
    }
    if (!p.numeracje.isEmpty()) {
        EXPECT_EQ(n, p.numeracje) << p.opis;
    }
}

constexpr auto L = Wyrownanie::Lewo;
constexpr auto C = Wyrownanie::Srodek;
constexpr auto R = Wyrownanie::Prawo;
constexpr auto N0 = Numeracja::Brak;
constexpr auto NP = Numeracja::Punktor;

// A paragraph's \ls number is not a list id: it selects an override, which names the id, which
// leads to the list. \ls1 goes through 111 to a level with number format 23, a bullet; \ls2 goes
// through 222 to format 0, decimal numbers.
const QByteArray LISTY_WORDA =
    "{\\*\\listtable{\\list\\listtemplateid1\\listhybrid{\\listlevel\\levelnfc23\\levelnfcn23\\leveljc0"
    "{\\leveltext\\leveltemplateid67698689\\'01\\u-3913 ?;}{\\levelnumbers;}\\f3\\fi-360\\li720}"
    "{\\listname ;}\\listid111}"
    "{\\list\\listtemplateid2{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}\\listid222}}"
    "{\\*\\listoverridetable{\\listoverride\\listid111\\listoverridecount0\\ls1}"
    "{\\listoverride\\listid222\\listoverridecount0\\ls2}}";

INSTANTIATE_TEST_SUITE_P(
    Akapity, CzytnikAkapity,
    ::testing::Values(
        PrzypadekAkapitow{"alignment lasts across \\par until \\pard; justified reads as left",
                          Rtf("\\qc a\\par b\\par\\pard c\\par\\qr d\\par\\qj e\\par"),
                          {"a", "b", "c", "d", "e"}, {C, C, L, R, L}, {}},
        PrzypadekAkapitow{"paragraph properties belong to their group", Rtf("{\\qc a\\par}b\\par"), {"a", "b"}, {C, L}, {}},
        PrzypadekAkapitow{"text after the last \\par is one more paragraph", Rtf("a\\par b"), {"a", "b"}, {}, {}},
        PrzypadekAkapitow{"every \\par ends a paragraph, empty ones too", Rtf("a\\par\\par"), {"a", ""}, {}, {}},
        PrzypadekAkapitow{"no paragraph without text", Rtf("\\pard\\plain "), {}, {}, {}},
        PrzypadekAkapitow{"WordPad bullets (\\pntext and \\pn)",
                          Rtf("{\\pntext\\f3\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf3\\pnindent0{\\pntxtb\\'b7}}"
                              "\\fi-200\\li200 jeden\\par{\\pntext\\f3\\'b7\\tab}dwa\\par\\pard trzy\\par"),
                          {"jeden", "dwa", "trzy"}, {}, {NP, NP, N0}},
        PrzypadekAkapitow{"Word 97: \\pntext before \\pard",
                          Rtf("{\\pntext\\f3\\'b7\\tab}\\pard\\plain\\qc{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}x\\par"),
                          {"x"}, {C}, {NP}},
        PrzypadekAkapitow{"list tables: a bullet level, a numbered level",
                          Rtf(LISTY_WORDA + "\\pard\\ls1\\ilvl0{\\listtext\\f3\\'b7\\tab}punkt\\par"
                                            "\\pard\\ls2{\\listtext 1.\\tab}numer\\par\\pard zwykly\\par"),
                          {"punkt", "1.\tnumer", "zwykly"}, {}, {NP, N0, N0}},
        PrzypadekAkapitow{"LibreOffice's \\listtext resets its own group only",
                          Rtf(LISTY_WORDA + "\\pard\\qr{\\listtext\\pard\\plain  \\u8226\\'95\\tab}\\ls1 \\b punkt\\par"),
                          {"punkt"}, {R}, {NP}},
        PrzypadekAkapitow{"an unknown list guessed from its marker",
                          Rtf("\\pard\\ls5{\\listtext \\u8226?\\tab}a\\par\\pard\\ls6{\\listtext 2)\\tab}b\\par"),
                          {"a", "2)\tb"}, {}, {NP, N0}},
        PrzypadekAkapitow{"a table row gives one paragraph of tab-separated cells",
                          Rtf("\\trowd\\cellx1000\\cellx2000\\pard\\intbl A\\cell B\\cell\\row\\pard po\\par"),
                          {"A\tB", "po"}, {}, {}}),
    [](const auto& info) { return "p" + std::to_string(info.index); });

TEST(Czytnik, PomijaGrupyNiewidoczne) {
    // Only the field's result and the last word are document text. \bin4 makes the next four bytes
    // raw data, here "}}{{", so the brace after them is the one that closes the picture. A reader
    // that counted those four as groups would lose its nesting and the text that follows.
    const QByteArray rtf = Rtf(
        "{\\info{\\title Tytu\\'b3}{\\author Kto\\'9c}}{\\stylesheet{\\s0 Normal;}}{\\*\\generator X;}"
        "{\\*\\nieznana niewidoczna}{\\header Nag\\'b3\\'f3wek}{\\footnote Przypis}"
        "{\\pict\\pngblip 89504e47{\\*\\blipuid 00}}{\\*\\bkmkstart z}"
        "{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt Widoczny}}"
        "{\\pict\\bin4 }}{{} tekst{\\*\\themedata 0a0b}\\par");
    const Dokument d = CzytajRtf(rtf);
    EXPECT_EQ(Teksty(d), QStringList{u"Widoczny tekst"_qs});
}

TEST(Czytnik, PustyDokument) {
    // No data, or only white space, is an empty document and not an error, unlike other input that
    // lacks the RTF start.
    EXPECT_TRUE(CzytajRtf({}).akapity.isEmpty());
    EXPECT_TRUE(CzytajRtf(" \r\n\t").akapity.isEmpty());
    EXPECT_TRUE(CzytajRtf("{\\rtf1}").akapity.isEmpty());
    EXPECT_TRUE(CzytajRtf(Rtf("")).akapity.isEmpty());
}

struct PrzypadekUszkodzenia {
    const char* opis;
    QByteArray rtf;
    QStringList teksty;
};

class CzytnikUszkodzone : public ::testing::TestWithParam<PrzypadekUszkodzenia> {};

// Getting a result at all is part of the check, since an exception would fail the test.
TEST_P(CzytnikUszkodzone, DajeCoSieDaPrzeczytac) {
    EXPECT_EQ(Teksty(CzytajRtf(GetParam().rtf)), GetParam().teksty) << GetParam().opis;
}

INSTANTIATE_TEST_SUITE_P(
    Uszkodzone, CzytnikUszkodzone,
    ::testing::Values(
        PrzypadekUszkodzenia{"cut off in the text", "{\\rtf1 urwany tekst", {"urwany tekst"}},
        PrzypadekUszkodzenia{"cut off in a group", "{\\rtf1 a\\par{\\b b", {"a", "b"}},
        PrzypadekUszkodzenia{"cut off after a backslash", "{\\rtf1 a\\", {"a"}},
        PrzypadekUszkodzenia{"cut off in \\'hh", "{\\rtf1 a\\'4", {"a4"}},
        PrzypadekUszkodzenia{"bad hex digits are text", "{\\rtf1 a\\'zzb}", {"azzb"}},
        PrzypadekUszkodzenia{"\\u without a number, at the end", "{\\rtf1 a\\u", {"a"}},
        PrzypadekUszkodzenia{"\\bin longer than the data", "{\\rtf1 a\\bin999999999 xyz}", {"a"}},
        PrzypadekUszkodzenia{"text after the document's end is ignored", "{\\rtf1 a}}}} b", {"a"}},
        PrzypadekUszkodzenia{"huge numbers; the fallback skips control words too",
                             "{\\rtf1\\fs99999999999999999 a\\par\\uc99999999 \\u261 bcd\\par efg}", {"a", "ą"}},
        PrzypadekUszkodzenia{"cut off in the font table", "{\\rtf1{\\fonttbl{\\f0 Tahoma", {}},
        PrzypadekUszkodzenia{"a colour table out of range", "{\\rtf1{\\colortbl\\red300\\green-5;}\\cf1 a}", {"a"}}),
    [](const auto& info) { return "p" + std::to_string(info.index); });

TEST(Czytnik, KoloryPozaZakresemPrzycinane) {
    // The lone semicolon makes entry 0 empty, so \cf1 is the entry with values. Each part is
    // limited to 0..255 on its own: 300 becomes 255, -5 becomes 0 and 7 stays.
    const Dokument d = CzytajRtf("{\\rtf1{\\colortbl;\\red300\\green-5\\blue7;}\\cf1 a}");
    ASSERT_EQ(d.akapity.size(), 1);
    EXPECT_EQ(d.akapity[0].fragmenty[0].format.kolor, Kolor::Rgb(qRgb(255, 0, 7)));
}

struct PrzypadekKoloru {
    const char* opis;
    QByteArray rtf;
    Kolor kolor;
};

class CzytnikKolor : public ::testing::TestWithParam<PrzypadekKoloru> {};

TEST_P(CzytnikKolor, KolorZTabeli) {
    const Dokument d = CzytajRtf(GetParam().rtf);
    ASSERT_EQ(d.akapity.size(), 1) << GetParam().opis;
    // One fragment is required so that the colour checked below covers the whole text.
    ASSERT_EQ(d.akapity[0].fragmenty.size(), 1) << GetParam().opis;
    EXPECT_EQ(d.akapity[0].fragmenty[0].format.kolor, GetParam().kolor) << GetParam().opis;
}

// Both prefixes leave the document group open; each row adds its text and the closing brace.
const QByteArray JAWNY_PIERWSZY = "{\\rtf1{\\colortbl\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";
const QByteArray PUSTY_PIERWSZY = "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}";

// Entries are counted from 0 and each semicolon ends one. In "\colortbl;;\red9;" entries 0 and 1
// are empty, so \cf1 is automatic and the red value belongs to \cf2. Text with no \cf is not the
// same as \cf0: with an explicit first entry, the former stays automatic while the latter takes
// that entry's red.
INSTANTIATE_TEST_SUITE_P(
    Kolory, CzytnikKolor,
    ::testing::Values(
        PrzypadekKoloru{"\\cf0 takes an explicit first entry", JAWNY_PIERWSZY + "\\cf0 a}", Kolor::Rgb(qRgb(255, 0, 0))},
        PrzypadekKoloru{"\\cf without a number is \\cf0", JAWNY_PIERWSZY + "\\cf a}", Kolor::Rgb(qRgb(255, 0, 0))},
        PrzypadekKoloru{"\\cf1 is the second entry", JAWNY_PIERWSZY + "\\cf1 a}", Kolor::Rgb(qRgb(0, 0, 255))},
        PrzypadekKoloru{"text without \\cf is automatic", JAWNY_PIERWSZY + "a}", Kolor::Automatyczny()},
        PrzypadekKoloru{"\\plain goes back to automatic", JAWNY_PIERWSZY + "\\cf1\\plain a}", Kolor::Automatyczny()},
        PrzypadekKoloru{"an empty first entry is automatic", PUSTY_PIERWSZY + "\\cf0 a}", Kolor::Automatyczny()},
        PrzypadekKoloru{"an entry without values is automatic", "{\\rtf1{\\colortbl;;\\red9;}\\cf1 a}", Kolor::Automatyczny()}),
    [](const auto& info) { return "p" + std::to_string(info.index); });

struct PrzypadekKroju {
    const char* opis;
    QByteArray wpis;  // the name part of a font table entry
    QString kroj;
};

class CzytnikKroj : public ::testing::TestWithParam<PrzypadekKroju> {};

TEST_P(CzytnikKroj, NajwyzejTrzydziesciJedenZnakow) {
    // The space after \f0 only ends the control word and is not part of the name; blanks that a
    // row puts in front come in addition to it.
    const Dokument d = CzytajRtf("{\\rtf1{\\fonttbl{\\f0 " + GetParam().wpis + ";}}\\f0 a}");
    ASSERT_EQ(d.akapity.size(), 1) << GetParam().opis;
    EXPECT_EQ(d.akapity[0].fragmenty[0].format.kroj, GetParam().kroj) << GetParam().opis;
}

// The limit is 31 UTF-16 units, applied after leading blanks are dropped; otherwise six blanks
// would leave room for only 25 of the B's. "Times" with 40 blanks is cut inside the blanks, and
// the remaining 26 are trimmed. Thirty C's and a surrogate pair make 32 units; cutting at 31 would
// keep half the pair, so the whole pair goes and 30 remain.
INSTANTIATE_TEST_SUITE_P(
    Kroje, CzytnikKroj,
    ::testing::Values(
        PrzypadekKroju{"a name of 100,000 characters", QByteArray(100000, 'A'), QString(31, u'A')},
        PrzypadekKroju{"blanks in front do not count", "      " + QByteArray(40, 'B'), QString(31, u'B')},
        PrzypadekKroju{"no blanks left where the name is cut", "Times" + QByteArray(40, ' ') + "New Roman", u"Times"_qs},
        PrzypadekKroju{"a surrogate pair is not cut in half", QByteArray(30, 'C') + "\\u-10179?\\u-8704?",
                       QString(30, u'C')},
        PrzypadekKroju{"31 characters stay whole", "Microsoft Sans Serif Condensed1", u"Microsoft Sans Serif Condensed1"_qs}),
    [](const auto& info) { return "p" + std::to_string(info.index); });

TEST(Czytnik, DaneNieRtfToBlad) {
    // The second sample opens a group with a control word, which is not enough: the word has to be
    // \rtf.
    for (const QByteArray& dane : {QByteArray("To nie jest RTF"), QByteArray("{\\rtx1 a}"), QByteArray("<html>")}) {
        try {
            CzytajRtf(dane);
            // Reached only when nothing was thrown. The try block is written out, instead of using
            // EXPECT_THROW, so that the message can be compared too.
            ADD_FAILURE() << "no error for " << dane.toStdString();
        } catch (const BladRtf& e) {
            EXPECT_STREQ(e.what(), "Dane nie są dokumentem RTF.");
        }
    }
}

TEST(Czytnik, ZbytGlebokieGrupyToBlad) {
    // The groups are never closed, but input that is cut off is not an error by itself, so the
    // exception can only come from the depth. The limit must lie somewhere between the 201 levels
    // accepted below and the 5001 opened here.
    const QByteArray rtf = "{\\rtf1 " + QByteArray(5000, '{') + "a";
    try {
        CzytajRtf(rtf);
        ADD_FAILURE() << "no error";
    } catch (const BladRtf& e) {
        // The text differs from the one for data that is not RTF, so comparing it shows which
        // check stopped the reading.
        EXPECT_STREQ(e.what(), "Dokument RTF ma zbyt głęboko zagnieżdżone grupy.");
    }
    // Depth that real documents reach is fine.
    EXPECT_EQ(Teksty(CzytajRtf("{\\rtf1 " + QByteArray(200, '{') + "a" + QByteArray(200, '}') + "}")),
              QStringList{u"a"_qs});
}

}  // namespace
