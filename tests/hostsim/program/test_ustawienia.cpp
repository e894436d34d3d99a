// The host's reading of config.xml in the encodings programs save it in: the declaration or the
// byte-order mark decides, so that names with Polish letters are found and read whole.
#include "hostsim/program/TUstawieniaHosta.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <map>

namespace {

// Template for the test file: %1 takes the declared encoding and %2 the line ending. The wanted
// entry comes second, so a search has to pass "Inna", which carries only a name and a path. The
// letters beyond ASCII are Ł, ó, ź and Ę.
const char16_t* const Dokument =
    u"<?xml version=\"1.0\" encoding=\"%1\"?>%2<brevikq7>%2 <configuration>%2  <servers>%2"
    u"   <server NAME=\"Inna\" PATH=\"/dane/INNA.FDB\"/>%2"
    u"   <server NAME=\"Biuro Łódź\" SERVER=\"srv\" PORT=\"3050\" PROTOCOL=\"1\" "
    u"PATH=\"/dane/Łódź.FDB\" DATABASE_USER=\"KSIĘGOWA\" DATABASE_PASSWORD=\"c2VrcmV0\"/>%2"
    u"  </servers>%2 </configuration>%2</brevikq7>%2";

// An 8-bit encoding: ASCII as it is, the few other letters of the document from the table.
QByteArray osmiobitowo(const QString& tekst, const std::map<char16_t, char>& litery) {
    QByteArray b;
    // at() throws std::out_of_range for a letter absent from the table, so a new letter in
    // Dokument must be added to both 8-bit tables below.
    for (const QChar c : tekst)
        b.append(c.unicode() < 0x80 ? char(c.unicode()) : litery.at(c.unicode()));
    return b;
}

// Splits each UTF-16 unit into two bytes, low byte first when le is set: Ł (U+0141) becomes 41 01,
// or 01 41 in big-endian order.
QByteArray szesnastobitowo(const QString& tekst, bool le, bool bom) {
    QByteArray b;
    if (bom) b = le ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : tekst) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        // Appending single chars keeps the zero bytes that ASCII letters produce; '<' gives 3C 00
        // in little-endian order.
        b.append(le ? lo : hi).append(le ? hi : lo);
    }
    return b;
}

struct Przypadek {
    const char* opis;
    const char* deklaracja;
    const char* koniecLinii;
    // A plain function pointer, so the lambdas in the table can't capture anything.
    QByteArray (*zakoduj)(const QString&);
};

// Without a BOM, the name UTF-16 leaves the byte order open, and only the bytes themselves show
// it. The two 8-bit rows differ in ź alone (9F against BC), so that letter tells whether the right
// table was used.
const Przypadek Przypadki[] = {
    {"UTF-8 bez BOM", "utf-8", "\n", [](const QString& t) { return t.toUtf8(); }},
    {"UTF-8 z BOM", "UTF-8", "\r\n", [](const QString& t) { return "\xEF\xBB\xBF" + t.toUtf8(); }},
    {"UTF-16 LE z BOM", "UTF-16", "\r\n", [](const QString& t) { return szesnastobitowo(t, true, true); }},
    {"UTF-16 BE z BOM", "UTF-16", "\n", [](const QString& t) { return szesnastobitowo(t, false, true); }},
    {"UTF-16 LE bez BOM", "UTF-16", "\n", [](const QString& t) { return szesnastobitowo(t, true, false); }},
    {"Windows-1250", "windows-1250", "\r\n",
     [](const QString& t) { return osmiobitowo(t, {{u'Ł', '\xA3'}, {u'ó', '\xF3'}, {u'ź', '\x9F'}, {u'Ę', '\xCA'}}); }},
    {"ISO-8859-2", "ISO-8859-2", "\n",
     [](const QString& t) { return osmiobitowo(t, {{u'Ł', '\xA3'}, {u'ó', '\xF3'}, {u'ź', '\xBC'}, {u'Ę', '\xCA'}}); }},
};

TEST(UstawieniaHosta, ConfigXmlInEveryEncodingGivesTheEntryWhole) {
    for (const Przypadek& p : Przypadki) {
        SCOPED_TRACE(p.opis);
        QTemporaryDir katalog;
        const QString plik = katalog.filePath(QStringLiteral("config.xml"));
        {
            // The inner block destroys the QFile, which flushes and closes it before ZnajdzSerwer
            // reads the path.
            QFile f(plik);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The file is opened without QIODevice::Text, so the line endings are written as the
            // row gives them.
            f.write(p.zakoduj(QString::fromUtf16(Dokument).arg(QLatin1String(p.deklaracja),
                                                              QLatin1String(p.koniecLinii))));
        }
        QString blad;
        const auto wpis = q7host::ZnajdzSerwer(plik, QStringLiteral("Biuro Łódź"), &blad);
        // A failure with continue, not an ASSERT, lets the remaining encodings run and keeps the
        // empty result from being dereferenced.
        if (!wpis) {
            ADD_FAILURE() << "not found: " << blad.toStdString();
            continue;
        }
        EXPECT_EQ(wpis->sciezka, QStringLiteral("/dane/Łódź.FDB"));
        EXPECT_EQ(wpis->uzytkownik, QStringLiteral("KSIĘGOWA"));
        // The password is expected exactly as it stands in the file, with no decoding.
        EXPECT_EQ(wpis->haslo, QStringLiteral("c2VrcmV0"));
        EXPECT_EQ(q7host::StringPolaczenia(*wpis), QStringLiteral("srv/3050:/dane/Łódź.FDB"));
        EXPECT_TRUE(q7host::ZnajdzSerwer(plik, QStringLiteral("Inna")).has_value());
    }
}

TEST(UstawieniaHosta, AnEncodingThatCannotBeReadIsNamed) {
    QTemporaryDir katalog;
    const QString plik = katalog.filePath(QStringLiteral("config.xml"));
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The document is well formed and contains the entry asked for, so the unknown encoding
        // name is what makes the lookup fail.
        f.write("<?xml version=\"1.0\" encoding=\"x-nieznane\"?>\n<brevikq7><configuration><servers>"
                "<server NAME=\"Biuro\" PATH=\"/x.FDB\"/></servers></configuration></brevikq7>\n");
    }
    QString blad;
    EXPECT_FALSE(q7host::ZnajdzSerwer(plik, QStringLiteral("Biuro"), &blad).has_value());
    EXPECT_TRUE(blad.contains(QStringLiteral("x-nieznane"))) << blad.toStdString();
}

// An empty or cut-off config.xml: a Polish sentence, the parser's own words only after it.
TEST(UstawieniaHosta, ADamagedFileIsSaidInPolishFirst) {
    QTemporaryDir katalog;
    const QString plik = katalog.filePath(QStringLiteral("config.xml"));
    for (const QByteArray& tresc : {QByteArray(""), QByteArray("<brevikq7><configuration><servers>")}) {
        QFile f(plik);
        // Both rounds use the same path; Truncate drops the earlier content.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(tresc);
        f.close();
        QString blad;
        EXPECT_FALSE(q7host::ZnajdzSerwer(plik, QStringLiteral("Biuro"), &blad).has_value());
        // Only the text up to the opening of the byte position is compared, so the number and the
        // parser's wording may change.
        EXPECT_TRUE(blad.startsWith(QStringLiteral("plik ") + plik + QStringLiteral(" nie jest poprawnym dokumentem XML (bajt ")))
            << blad.toStdString();
    }
}

}  // namespace
