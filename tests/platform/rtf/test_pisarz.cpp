// The RTF writer and the editor bridge: what is written reads back the same.
#include "tests/wspolne/PomocRtf.h"

#include "platform/rtf/RtfCzytnik.h"
#include "platform/rtf/RtfPisarz.h"
#include "platform/rtf/RtfQt.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

using namespace tavik::rtf;

namespace {

// Sizes are in half-points, so the 21 used below for "kursywa 10,5 pt" is 10.5 pt. A call that
// leaves the colour out passes a default-constructed Kolor.
FormatZnaku Fmt(const QString& kroj, int polPunkty, Kolor kolor = {}, bool b = false, bool i = false,
                bool u = false, bool s = false) {
    FormatZnaku f;
    f.kroj = kroj;
    f.polPunkty = polPunkty;
    f.kolor = kolor;
    f.pogrubienie = b;
    f.kursywa = i;
    f.podkreslenie = u;
    f.przekreslenie = s;
    return f;
}

Akapit A(Wyrownanie w, Numeracja n, QList<Fragment> fragmenty) {
    Akapit a;
    a.wyrownanie = w;
    a.numeracja = n;
    a.fragmenty = std::move(fragmenty);
    return a;
}

// Everything the editor can set, and text that tests every way of writing a character.
Dokument PelnyDokument() {
    const Kolor czerwony = Kolor::Rgb(qRgb(255, 0, 0));
    const Kolor czarny = Kolor::Rgb(qRgb(0, 0, 0));
    Dokument d;
    // Neighbouring fragments need different formats: QTextDocument joins adjacent text of one
    // format, and the trip through it would return fewer fragments. The order counts too, because
    // DokumentPrzezQTextDocumentWracaTakiSam changes akapity[7].fragmenty[1], the text with size
    // 0, and a paragraph added before it would move that index.
    d.akapity << A(Wyrownanie::Srodek, Numeracja::Brak,
                   {{Fmt("Tahoma", 24, czerwony, true), u"Nagłówek "_qs},
                    {Fmt("Arial", 21, czarny, false, true), u"kursywa 10,5 pt"_qs}})
              << A(Wyrownanie::Prawo, Numeracja::Brak,
                   {{Fmt("Times New Roman", 16, {}, false, false, true), u"podkreślenie"_qs},
                    {Fmt("Times New Roman", 16, {}, false, false, false, true), u" przekreślenie"_qs},
                    {Fmt("Courier New", 18, Kolor::Rgb(qRgb(0x12, 0xAB, 0x0C)), true, true, true, true), u"wszystko"_qs}})
              << A(Wyrownanie::Lewo, Numeracja::Punktor, {{Fmt("Tahoma", 16), u"punkt pierwszy"_qs}})
              << A(Wyrownanie::Srodek, Numeracja::Punktor, {{Fmt("Tahoma", 16), u"punkt drugi"_qs}})
              << A(Wyrownanie::Lewo, Numeracja::Punktor, {})
              << A(Wyrownanie::Lewo, Numeracja::Brak, {})
              << A(Wyrownanie::Lewo, Numeracja::Brak,
                   {{Fmt("Tahoma", 16),
                     QString::fromUcs4(U"ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ € „cytat” – Привет 中文 \U0001F600 \\{}\t tab\u2028linia  ")}})
              << A(Wyrownanie::Lewo, Numeracja::Brak,
                   {{Fmt(u"Czcionka {dziwna} \\ Łódź"_qs, 16), u"{ZUS_SUMA}"_qs}, {Fmt("Tahoma", 0), u" rozmiar 0"_qs}})
              << A(Wyrownanie::Lewo, Numeracja::Brak, {});
    return d;
}

// Reading back shows only that the writer and our reader agree with each other; the byte checks
// after it pin the form that other RTF readers depend on.
TEST(Pisarz, ZapisanyDokumentCzytaSieTakSamo) {
    const Dokument d = PelnyDokument();
    const QByteArray rtf = ZapiszRtf(d);
    EXPECT_EQ(CzytajRtf(rtf), d);

    // The cast matters where char is signed: a stray byte 0xB9 would be -71 and pass a plain
    // comparison with 0x80.
    for (char c : rtf) ASSERT_TRUE(static_cast<unsigned char>(c) < 0x80) << "RTF must be 7-bit";
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1250")) << rtf.left(60).toStdString();
    EXPECT_TRUE(rtf.contains("\\fcharset238 Tahoma;"));
    EXPECT_TRUE(rtf.contains("\\'b9\\'e6\\'ea\\'b3\\'f1\\'f3\\'9c\\'9f\\'bf")) << "Polish letters as Windows-1250 bytes";
    EXPECT_TRUE(rtf.contains("\\u20013?\\u25991?")) << "characters outside Windows-1250 as \\uN";
    EXPECT_TRUE(rtf.contains("\\u-10179?\\u-8704?")) << "beyond the BMP as a surrogate pair";
    EXPECT_TRUE(rtf.contains("\\pnlvlblt"));
}

TEST(Pisarz, PustyDokumentZostajePusty) {
    // No paragraphs must stay distinct from one empty paragraph: the header is still written, but
    // the reader may not make a paragraph out of it.
    const QByteArray rtf = ZapiszRtf(Dokument{});
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(CzytajRtf(rtf).akapity.isEmpty());
}

TEST(Pisarz, WordPadowePunktoryCzytaSieJakoPunktory) {
    // The \pn form the writer uses is the one old readers know; our reader must take it whole
    // and leave no marker text behind.
    Dokument d;
    d.akapity << A(Wyrownanie::Lewo, Numeracja::Punktor, {{Fmt("Tahoma", 20), u"a"_qs}})
              << A(Wyrownanie::Lewo, Numeracja::Brak, {{Fmt("Tahoma", 20), u"b"_qs}});
    const Dokument wynik = CzytajRtf(ZapiszRtf(d));
    ASSERT_EQ(wynik.akapity.size(), 2);
    EXPECT_EQ(wynik.akapity[0].Tekst(), u"a"_qs);
    EXPECT_EQ(wynik.akapity[0].numeracja, Numeracja::Punktor);
    EXPECT_EQ(wynik.akapity[1].numeracja, Numeracja::Brak);
}

// --- the editor bridge ---------------------------------------------------------------------

struct Znak {
    QString tekst;
    QString kroj;
    double punkty;
    // Tells an unset foreground from an explicit black, since both can give the same kolor.
    bool maKolor;
    QRgb kolor;
    bool b, i, u, s;
    // Compares every field exactly, punkty included; the editor test uses whole point sizes, so no
    // tolerance is needed.
    bool operator==(const Znak&) const = default;
};

struct Blok {
    Qt::Alignment wyrownanie;
    bool lista;
    QList<Znak> znaki;
    bool operator==(const Blok&) const = default;
};

// What the editor shows of a document, fragment by fragment, read through Qt's own API.
QList<Blok> CoWidacWEdytorze(const QTextDocument& doc) {
    QList<Blok> bloki;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // AlignHorizontal_Mask includes the AlignAbsolute bit, so that bit is removed separately;
        // otherwise two blocks aligned alike could compare unequal.
        Blok blok{b.blockFormat().alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute, b.textList() != nullptr, {}};
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QFont font = f.font();
            blok.znaki << Znak{it.fragment().text(), font.families().value(0, font.family()), font.pointSizeF(),
                               f.foreground().style() != Qt::NoBrush, f.foreground().color().rgb(),
                               font.bold(), font.italic(), font.underline(), font.strikeOut()};
        }
        bloki << blok;
    }
    return bloki;
}

// Builds a document the way the template editor's toolbar does: through a cursor.
void NapiszJakEdytor(QTextDocument& doc) {
    QTextCursor k(&doc);
    // Each call fills a fresh format, so nothing carries over from the text before. An invalid
    // QColor sets no foreground, which CoWidacWEdytorze reports as maKolor false.
    auto pisz = [&](const QString& t, const QString& kroj, double pt, QColor kolor, bool b, bool i, bool u, bool s) {
        QTextCharFormat f;
        f.setFontFamilies({kroj});
        f.setFontPointSize(pt);
        if (kolor.isValid()) f.setForeground(kolor);
        f.setFontWeight(b ? QFont::Bold : QFont::Normal);
        f.setFontItalic(i);
        f.setFontUnderline(u);
        f.setFontStrikeOut(s);
        k.insertText(t, f);
    };
    auto akapit = [&](Qt::Alignment a) {
        QTextBlockFormat bf;
        bf.setAlignment(a);
        k.insertBlock(bf);
    };
    // A new QTextDocument already has one block, so the first paragraph formats that one;
    // inserting another would leave an empty block on top and a count of seven.
    QTextBlockFormat pierwszy;
    pierwszy.setAlignment(Qt::AlignHCenter);
    k.setBlockFormat(pierwszy);
    pisz(u"Składki ZUS"_qs, "Arial", 14, QColor("#c00000"), true, false, false, false);
    pisz(u" za {MIESIAC_SLOWO}"_qs, "Tahoma", 8, QColor(), false, true, false, false);
    akapit(Qt::AlignLeft);
    pisz(u"podkreślone"_qs, "Tahoma", 10, QColor(), false, false, true, false);
    pisz(u" przekreślone"_qs, "Tahoma", 10, QColor("navy"), false, false, false, true);
    akapit(Qt::AlignRight);
    pisz(u"do prawej"_qs, "Verdana", 30, QColor(), true, true, true, true);
    akapit(Qt::AlignLeft);
    k.createList(QTextListFormat::ListDisc);
    pisz(u"punkt 1"_qs, "Tahoma", 9, QColor(), false, false, false, false);
    k.insertBlock();  // Enter in a list item: the new block stays in the list
    pisz(u"punkt 2 – zażółć"_qs, "Tahoma", 9, QColor(), false, false, false, false);
    QTextBlockFormat bezListy;
    bezListy.setAlignment(Qt::AlignLeft);
    // The fresh block format belongs to no list, which is what ends the list here; insertBlock()
    // without an argument would go on with it.
    k.insertBlock(bezListy);
    pisz(u"po liście"_qs, "Tahoma", 8, QColor(), false, false, false, false);
}

TEST(EdytorQt, RtfZEdytoraWracaDoEdytoraBezZmian) {
    QTextDocument zrodlo;
    zrodlo.setDefaultFont(QFont("Tahoma", 8));
    NapiszJakEdytor(zrodlo);
    // These checks guard the source, not the RTF: blocks 3 and 4 are the list items and 5 follows
    // the list. If the source had no list, comparing the two documents would prove nothing about
    // lists.
    ASSERT_EQ(zrodlo.blockCount(), 6);
    ASSERT_NE(zrodlo.findBlockByNumber(3).textList(), nullptr);
    ASSERT_NE(zrodlo.findBlockByNumber(4).textList(), nullptr);
    ASSERT_EQ(zrodlo.findBlockByNumber(5).textList(), nullptr);

    const QByteArray rtf = ZapiszRtf(zrodlo);
    QTextDocument cel;
    cel.setDefaultFont(QFont("Tahoma", 8));
    WczytajRtf(cel, rtf);

    const QList<Blok> przed = CoWidacWEdytorze(zrodlo);
    const QList<Blok> po = CoWidacWEdytorze(cel);
    ASSERT_EQ(po.size(), przed.size());
    for (qsizetype i = 0; i < przed.size(); ++i) {
        EXPECT_EQ(po[i].wyrownanie, przed[i].wyrownanie) << "block " << i;
        EXPECT_EQ(po[i].lista, przed[i].lista) << "block " << i;
        ASSERT_EQ(po[i].znaki.size(), przed[i].znaki.size()) << "block " << i;
        for (qsizetype j = 0; j < przed[i].znaki.size(); ++j)
            EXPECT_TRUE(po[i].znaki[j] == przed[i].znaki[j])
                << "block " << i << " fragment " << j << ": " << po[i].znaki[j].tekst.toStdString();
    }
    // The two bullet items stay one list.
    EXPECT_EQ(cel.findBlockByNumber(3).textList(), cel.findBlockByNumber(4).textList());
}

TEST(EdytorQt, DokumentPrzezQTextDocumentWracaTakiSam) {
    Dokument d = PelnyDokument();
    // The editor cannot hold sizes of zero; everything else goes through it unchanged.
    d.akapity[7].fragmenty[1].format.polPunkty = 16;
    // No RTF text comes between the two calls, so a failure here points to the bridge and not to
    // the writer or reader.
    QTextDocument doc;
    DoQTextDocument(d, doc);
    EXPECT_EQ(ZQTextDocument(doc), d);
}

TEST(EdytorQt, PustyEdytorToPustyDokument) {
    // Even an empty QTextDocument has one block, and it must give zero paragraphs rather than one
    // empty one.
    QTextDocument doc;
    EXPECT_TRUE(ZQTextDocument(doc).akapity.isEmpty());
    WczytajRtf(doc, ZapiszRtf(doc));
    EXPECT_TRUE(doc.isEmpty());
}

TEST(EdytorQt, BladRtfZostawiaEdytorNietkniety) {
    QTextDocument doc;
    doc.setPlainText(u"treść"_qs);
    // A failed load must throw with the old content still in place, or the user would lose the
    // text being edited.
    EXPECT_THROW(WczytajRtf(doc, "nie RTF"), BladRtf);
    EXPECT_EQ(doc.toPlainText(), u"treść"_qs);
}

}  // namespace
