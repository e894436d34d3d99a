// The four default templates and the tool that shows a template's HTML.
#include "tests/wspolne/PomocRtf.h"

#include "platform/rtf/RtfCzytnik.h"
#include "mail/uRichEditToHtml.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

using namespace tavik;
using namespace tavik::rtf;

namespace {

// Checks the default templates one by one, then the command-line converter. Each template, one row
// of SZABLONY, is read from the source folder and passed through the RTF reader and the HTML
// converter, and the two results are compared through the brace-enclosed variables found in them.
// The template is also compared with its copy in the module folder and with a stored plain-text
// export. The later tests write RTF into a temporary folder, run the program on it as a child
// process and compare its output bytes with the same conversion done in-process.
const QStringList ZMIENNE{
    "{NADAWCA_NAZWA}", "{NADAWCA_ADRES_ULICA}", "{NADAWCA_ADRES_MIASTO}", "{NADAWCA_TELEFON}", "{NADAWCA_MAIL}",
    "{NADAWCA_OS_ODPOWIEDZIALANA}", "{NADAWCA_LOGO}", "{ODBIORCA_NAZWA}", "{ODBIORCA_UDZIALOWIEC}",
    "{ODBIORCA_ADRES_ULICA}", "{ODBIORCA_ADRES_MIASTO}", "{ODBIORCA_NIP}", "{DATA}", "{ROK}", "{MIESIAC_NR}",
    "{MIESIAC_SLOWO}", "{KWARTAL_NR_ROK}", "{WIADOMOSC}", "{ZUS_WYROWNANIE}", "{ZUS_SUMA}", "{ZUS_SUMA_BEZ_PRAC}",
    "{ZUS_SK_SPOLECZNA}", "{ZUS_WAKACJE_SKLADKOWE}", "{ZUS_SK_ZDROWOTNA}", "{ZUS_FUNDUSZ_PR}",
    "{ZUS_EMERYTURY_POMOST}", "{ZUS_GW_SWIAD_PRACOWNICZE}", "{ZUS_PRACOWNIKOW}", "{TABELA_ZUS}",
    "{TABELA_ZUS_TERMIN}", "{KONTO_ZUS}", "{TERMIN_ZUS}", "{PODATEK_SUMA}", "{PODATEK_PIT5}", "{PODATEK_PIT5L}",
    "{PODATEK_PIT4R}", "{PODATEK_PIT8R}", "{PODATEK_PIT28}", "{PODATEK_CIT}", "{TERMIN_PODATEK}", "{TABELA_PODATEK}",
    "{TABELA_PODATEK_TERMIN}", "{TABELA_VAT}", "{TABELA_VAT_TERMIN}", "{TABELA_VAT_DO_ZWROTU}",
    "{TABELA_VAT_DO_PRZENIESIENIA}", "{VAT7}", "{VAT8}", "{VAT9M}", "{VAT_DO_ZWROTU}", "{VAT_DO_PRZENIESIENIA}",
    "{TERMIN_VAT}", "{TERMIN_CIT}", "{TERMIN_PRAC}", "{KONTO_PODATKI}", "{NASTEPNY_MIESIAC_NR}",
    "{NASTEPNY_MIESIAC_SLOWO}", "{POPRZEDNI_MIESIAC_NR}", "{POPRZEDNI_MIESIAC_SLOWO}"};

struct Szablon {
    const char* plik;
    QStringList wymagane;  // what this kind of message cannot do without
};

// A new row runs through all the parameterised tests, so it also needs a copy in the target
// folder, a text fixture with the same base name and a base name no other row has.
const Szablon SZABLONY[] = {
    {"Wiadomosc.Rtf", {"{WIADOMOSC}", "{ODBIORCA_NAZWA}"}},
    // The amounts and due dates travel in the tables, which leave out what does not apply.
    {"ZUS.Rtf", {"{TABELA_ZUS_TERMIN}", "{MIESIAC_NR}", "{ZUS_WAKACJE_SKLADKOWE}"}},
    {"Podatek.Rtf", {"{TABELA_PODATEK_TERMIN}", "{MIESIAC_NR}"}},
    {"Podatek_VAT.rtf", {"{TABELA_VAT_TERMIN}", "{TABELA_VAT_DO_ZWROTU}", "{TABELA_VAT_DO_PRZENIESIENIA}",
                         "{MIESIAC_NR}"}},
    // The reminder names the month whose documents are missing.
    {"Przypomnienie.Rtf", {"{ODBIORCA_NAZWA}", "{MIESIAC_NR}", "{ROK}"}},
};

// A file that cannot be opened gives the same empty result as an empty file, so callers check for
// emptiness before they compare contents.
QByteArray Czytaj(const QString& sciezka) {
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Returns the matches in text order with repeats kept, so comparing two lists also compares order
// and number. "{DATA} i {ROK} {DATA}" gives three entries.
QStringList Wystapienia(const QString& tekst) {
    QStringList z;
    // Anything but a brace may stand inside, markup and line breaks included. A variable cut by a
    // tag is therefore still found, but with the tag in it, and no longer equals the plain one.
    static const QRegularExpression wzor(u"\\{[^{}]*\\}"_qs);
    for (auto it = wzor.globalMatch(tekst); it.hasNext();) z << it.next().captured();
    return z;
}

class DomyslnySzablon : public ::testing::TestWithParam<Szablon> {
protected:
    QString Plik() const { return QString::fromLatin1(GetParam().plik); }
    // Reads the disk at every call; the macro must be a string literal, because the slash is
    // joined to it at compile time.
    QByteArray Rtf() const { return Czytaj(QStringLiteral(TAVIK_SZABLONY_ZRODLO "/") + Plik()); }
};

TEST_P(DomyslnySzablon, PoprawnyRtfWindows1250) {
    const QByteArray rtf = Rtf();
    ASSERT_FALSE(rtf.isEmpty()) << Plik().toStdString();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1250"));
    // Without the cast, a platform with signed char would see bytes from 0x80 up as negative
    // numbers, and they would pass the comparison.
    for (char c : rtf) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "7-bit, Polish letters as \\'hh";
    // In Windows-1250 the byte b3 is the letter ł.
    EXPECT_TRUE(rtf.contains("\\'b3")) << "written in Polish";
    // Escaped braces are text, not groups, so they are subtracted. In "{a \{DATA\}}" both sides
    // come to 2 - 1 = 1.
    EXPECT_EQ(rtf.count('{') - rtf.count("\\{"), rtf.count('}') - rtf.count("\\}")) << "balanced groups";
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
}

TEST_P(DomyslnySzablon, FormatowanyJakPrawdziwyList) {
    const Dokument d = CzytajRtf(Rtf());
    ASSERT_GT(d.akapity.size(), 15);
    // Each flag is gathered over the whole document: one matching paragraph or fragment is enough
    // to set it.
    bool pogrubienie = false, kolor = false, punktor = false, srodek = false;
    for (const Akapit& a : d.akapity) {
        punktor |= a.numeracja == Numeracja::Punktor;
        srodek |= a.wyrownanie == Wyrownanie::Srodek;
        for (const Fragment& f : a.fragmenty) {
            pogrubienie |= f.format.pogrubienie;
            kolor |= !f.format.kolor.CzyAutomatyczny();
        }
    }
    EXPECT_TRUE(pogrubienie && kolor);
    // The page writes a bulleted paragraph as a bare <LI>, whose marker a mail reader puts in the
    // body's margin or drops: the letters use sentences instead.
    EXPECT_FALSE(punktor);
    // The plain message is the one template excused from having a centred heading.
    if (Plik() != u"Wiadomosc.Rtf"_qs) {
        EXPECT_TRUE(srodek) << "a centred heading";
    }
    const QString tekst = d.Tekst();
    EXPECT_TRUE(tekst.contains(u"Szanowni Państwo,"_qs));
    EXPECT_TRUE(tekst.contains(u"Z poważaniem"_qs));
}

TEST_P(DomyslnySzablon, ZmienneZostajaCaleWHtml) {
    const Dokument d = CzytajRtf(Rtf());
    const QString html = TKonwerterRTF().RtfToHtml(Rtf());
    const QStringList wTekscie = Wystapienia(d.Tekst());
    const QStringList wHtml = Wystapienia(html);
    // Every brace in the page belongs to a whole, known variable: none is split by a span.
    EXPECT_EQ(wHtml, wTekscie);
    // Catches a misspelt variable, and also any other braced text in the page, such as a style
    // rule.
    for (const QString& z : wHtml) EXPECT_TRUE(ZMIENNE.contains(z)) << z.toStdString();
    // A match holds exactly one opening brace, so a higher count means an opening brace that was
    // never closed, which the list comparison alone would not show.
    EXPECT_EQ(html.count(u'{'), wHtml.size());
    const QSet<QString> obecne(wHtml.begin(), wHtml.end());
    for (const QString& z : GetParam().wymagane) EXPECT_TRUE(obecne.contains(z)) << z.toStdString();
    // Month names are nominative and capitalised: they cannot stand inside a Polish sentence.
    for (const char* z : {"{MIESIAC_SLOWO}", "{NASTEPNY_MIESIAC_SLOWO}", "{POPRZEDNI_MIESIAC_SLOWO}"})
        EXPECT_FALSE(obecne.contains(QString::fromLatin1(z))) << z;
    // The sender block with the logo.
    for (const char* z : {"{NADAWCA_LOGO}", "{NADAWCA_NAZWA}", "{NADAWCA_OS_ODPOWIEDZIALANA}", "{NADAWCA_TELEFON}",
                          "{NADAWCA_MAIL}", "{DATA}"})
        EXPECT_TRUE(obecne.contains(QString::fromLatin1(z))) << z;
}

TEST_P(DomyslnySzablon, LezyWFolderzeModulu) {
    const QByteArray zainstalowany = Czytaj(QStringLiteral(TAVIK_SZABLONY_CEL "/") + Plik());
    // Has to come with the comparison below: if both files were missing, two empty arrays would
    // count as equal.
    EXPECT_FALSE(zainstalowany.isEmpty()) << "not copied to " TAVIK_SZABLONY_CEL;
    EXPECT_EQ(zainstalowany, Rtf());
}

TEST_P(DomyslnySzablon, LibreOfficeCzytaTenSamTekst) {
    // LibreOffice's plain-text export of the template: bullets come as "    • " in front.
    QString tekst = QString::fromUtf8(testy::Fixture(u"szablony/"_qs + QFileInfo(Plik()).completeBaseName() + u".txt"_qs));
    ASSERT_FALSE(tekst.isEmpty());
    // A byte order mark left in place would become part of the first line and make it differ.
    if (tekst.startsWith(QChar(0xFEFF))) tekst.remove(0, 1);
    // Accepts both line endings. A final line break leaves an empty last entry, so trailing empty
    // lines are dropped on both sides, while empty lines in the middle still have to match.
    QStringList linie = tekst.split(QRegularExpression(u"\r?\n"_qs));
    while (!linie.isEmpty() && linie.last().isEmpty()) linie.removeLast();

    const Dokument d = CzytajRtf(Rtf());
    QStringList nasze;
    for (const Akapit& a : d.akapity) {
        nasze << (a.numeracja == Numeracja::Punktor ? u"    • "_qs : QString()) + a.Tekst();
    }
    while (!nasze.isEmpty() && nasze.last().isEmpty()) nasze.removeLast();
    EXPECT_EQ(linie, nasze);
}

// Test names cannot contain a dot, so the extension is cut off: "Podatek_VAT.rtf" becomes
// "Podatek_VAT".
INSTANTIATE_TEST_SUITE_P(Szablony, DomyslnySzablon, ::testing::ValuesIn(SZABLONY), [](const auto& info) {
    return QFileInfo(QString::fromLatin1(info.param.plik)).completeBaseName().toStdString();
});

// --- tavik-rtf2html -----------------------------------------------------------------------

struct Wynik {
    // The exit code, or -1 when the program crashed.
    int kod;
    // Kept as raw bytes so that tests can check the encoding itself.
    QByteArray wyjscie;
    QString bledy;
};

Wynik Uruchom(const QStringList& argumenty) {
    QProcess p;
    p.start(QStringLiteral(TAVIK_RTF2HTML), argumenty);
    // The limit is one minute, in milliseconds. A failure here is recorded but does not stop the
    // calling test.
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            QString::fromUtf8(p.readAllStandardError())};
}

// The file `nazwa` in `dir` holding `dane`.
QString Plik(const QTemporaryDir& dir, const QString& nazwa, const QByteArray& dane) {
    const QString sciezka = dir.filePath(nazwa);
    QFile f(sciezka);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is closed when the function returns, so the bytes are written out before the caller
    // starts the program.
    EXPECT_EQ(f.write(dane), dane.size());
    return sciezka;
}

TEST(Rtf2Html, WypisujeHtmlWUtf8) {
    QTemporaryDir dir;
    const QByteArray rtf = testy::Rtf("\\qc Ko\\'f1 \\'b9 \\u20013?\\par");
    const QString sciezka = Plik(dir, u"wzor.rtf"_qs, rtf);

    const Wynik w = Uruchom({sciezka});
    EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
    EXPECT_EQ(w.wyjscie, TKonwerterRTF().RtfToHtml(rtf).toUtf8());
    // Two ways of writing letters meet here: ń and the Chinese character come out as numeric
    // references, ą as its two UTF-8 bytes.
    EXPECT_TRUE(w.wyjscie.contains("Ko&#324; \xc4\x85 &#20013;")) << "ą as UTF-8";
    EXPECT_TRUE(w.bledy.isEmpty());
}

TEST(Rtf2Html, DuzaStronaWychodziKawalkamiBezZmian) {
    // A few megabytes of page in many paragraphs with Polish letters and references: the pieces
    // (each ending between paragraphs) put together are the page, also through the program.
    QByteArray tresc;
    // The running number makes every paragraph different, so a lost, repeated or swapped piece
    // changes the joined page.
    for (int i = 0; i < 60000; ++i) tresc += "{\\b Za\\'bf\\'f3\\'b3\\'e6} g\\'ea\\'9cl\\'b9 ja\\'9f\\u20013? " + QByteArray::number(i) + "\\par\r\n";
    const QByteArray rtf = testy::Rtf(tresc);
    const QString strona = TKonwerterRTF().RtfToHtml(rtf);
    // Makes sure that the page, over 3,145,728 characters, is large enough for the piece count
    // below to mean something.
    ASSERT_GT(strona.size(), 3 << 20);

    QString zlozona;
    int kawalkow = 0;
    TKonwerterRTF().RtfToHtml(rtf, [&](QStringView k) {
        EXPECT_TRUE(k.endsWith(u"\r\n")) << "a piece ends with a whole line";
        // The view owns no characters, so they are copied during the call.
        zlozona += k;
        ++kawalkow;
    });
    EXPECT_GT(kawalkow, 2);
    EXPECT_EQ(zlozona, strona);

    QTemporaryDir dir;
    const QString sciezka = Plik(dir, u"duzy.rtf"_qs, rtf);
    const Wynik w = Uruchom({sciezka});
    EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
    // Compared inside EXPECT_TRUE so that a failure does not print megabytes of page.
    EXPECT_TRUE(w.wyjscie == strona.toUtf8());

    // An output that takes nothing: a Polish message and status 1, not a page reported as written.
    QProcess p;
    // A Linux device on which every write fails as if the disk were full.
    p.setStandardOutputFile(u"/dev/full"_qs);
    p.start(QStringLiteral(TAVIK_RTF2HTML), {sciezka});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).startsWith(u"tavik-rtf2html: nie można wypisać wyniku"_qs));
}

TEST(Rtf2Html, OstrzegaOUrwanymIDoklejonymKoncu) {
    // Damage at the end is only a warning: the status stays 0 and the page is still written.
    // Chopping the last brace in the first case leaves the document and the bold group open, hence
    // 2. The case with zeros gives its length, 14, because a plain literal would end at the first
    // zero.
    const struct {
        const char* opis;
        QByteArray rtf;
        QString ostrzezenie;  // empty: none
    } przypadki[] = {
        {"cut off inside a group", testy::Rtf("{\\b pogrubiony").chopped(1),
         u"kończy się przed zamknięciem wszystkich grup (niezamkniętych: 2)."_qs},
        {"cut off before the document's brace", "{\\rtf1 tekst\\par", u"(niezamkniętych: 1)."_qs},
        {"text after the document's brace", "{\\rtf1 a}}} b",
         u"po nawiasie „}” kończącym dokument jest jeszcze tekst; pominięto go."_qs},
        {"blanks and zeros after the brace are nothing", QByteArray("{\\rtf1 a}\r\n\0\0 ", 14), QString()},
        {"a whole document", testy::Rtf("tekst\\par"), QString()},
    };
    QTemporaryDir dir;
    for (const auto& p : przypadki) {
        const QString sciezka = dir.filePath(u"wzor.rtf"_qs);
        QFile f(sciezka);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(p.rtf);
        // Closing flushes the data; the program started next would otherwise find an empty or
        // partial file.
        f.close();

        const Wynik w = Uruchom({sciezka});
        EXPECT_EQ(w.kod, 0) << p.opis;
        EXPECT_EQ(w.wyjscie, TKonwerterRTF().RtfToHtml(p.rtf).toUtf8()) << p.opis;
        if (p.ostrzezenie.isEmpty()) {
            EXPECT_TRUE(w.bledy.isEmpty()) << p.opis << ": " << w.bledy.toStdString();
        } else {
            EXPECT_TRUE(w.bledy.startsWith(u"tavik-rtf2html: uwaga: "_qs)) << p.opis << ": " << w.bledy.toStdString();
            EXPECT_TRUE(w.bledy.contains(p.ostrzezenie)) << p.opis << ": " << w.bledy.toStdString();
            EXPECT_TRUE(w.bledy.contains(sciezka)) << p.opis;
            // A single line break means one warning on one line.
            EXPECT_EQ(w.bledy.count(u'\n'), 1) << p.opis;
        }
    }
}

TEST(Rtf2Html, BledneWywolania) {
    QTemporaryDir dir;
    const QString nieRtf = dir.filePath(u"tekst.rtf"_qs);
    QFile f(nieRtf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("zwykły tekst");
    f.close();

    // The status tells the kinds of failure apart: 1 for a path that cannot be read as a file, 2
    // for a call without arguments, 3 for contents that are not RTF.
    const struct {
        QStringList argumenty;
        int kod;
        QString komunikat;
    } przypadki[] = {
        {{dir.filePath(u"brak.rtf"_qs)}, 1, u"nie ma pliku"_qs},
        {{dir.path()}, 1, u"jest folderem"_qs},
        {{nieRtf}, 3, u"Dane nie są dokumentem RTF."_qs},
        {{}, 2, u"użycie: tavik-rtf2html PLIK.rtf"_qs},
    };
    for (const auto& p : przypadki) {
        const Wynik w = Uruchom(p.argumenty);
        EXPECT_EQ(w.kod, p.kod) << p.komunikat.toStdString();
        EXPECT_TRUE(w.bledy.contains(p.komunikat)) << w.bledy.toStdString();
        // Errors and the usage text go to the error stream alone, so output redirected to a file
        // never mixes them with a page.
        EXPECT_TRUE(w.wyjscie.isEmpty());
    }
}

}  // namespace
