// Working out the database credentials from the host's configuration file, the start-up
// error log, and the company database names.
#include "platform/text/Cp1250.h"
#include "hostapi/Q7FormatyDat.h"
#include "tests/wspolne/ZestawTestowy.h"
#include "db/uApiHosta.h"
#include "module/uInit.h"

#include <QDate>

using namespace tavik;
using testy::Instalacja;

namespace {

// The module's own formats are in force while it runs.
class Formaty : public ::testing::Test {
protected:
    void SetUp() override {
        // The formats in force are saved before the module's own replace them. In the opposite
        // order TearDown would restore the module's formats and they would leak into later tests.
        // GoogleTest runs TearDown even after a failed ASSERT in the test body.
        zapamietane_ = TQ7FormatySystemowe::Zapamietaj();
        TQ7FormatySystemowe::UstawFormatyModulu();
    }
    void TearDown() override { zapamietane_.Przywroc(); }
    TQ7FormatySystemowe zapamietane_;
};

using Konfiguruj = Formaty;

// Passwords made with this key are the ones Konfiguruj can decrypt after przygotuj. The test of
// undecryptable passwords uses another key on purpose.
const QString szyfr(const QString& haslo) { return krypto::zaszyfrujHaslo(haslo, testy::KluczTestowy); }
std::string s(const QString& t) { return t.toStdString(); }
std::string s(const QStringList& t) { return t.join(QLatin1Char('\n')).toStdString(); }

TEST_F(Konfiguruj, DokladnieJedenWpisDajeUzytkownikaIOdszyfrowaneHaslo) {
    Instalacja inst;
    // The wanted entry comes second and has blanks around its name and user. The expected results
    // are "Biuro" and "KSIEGOWA", so both are compared and stored trimmed, and the first entry's
    // password must not be picked up.
    inst.zapiszConfig(Instalacja::config(Instalacja::wpis("Inna", "X", szyfr("zle")) +
                                         Instalacja::wpis(" Biuro ", " KSIEGOWA ", szyfr("Żółć#1"))));
    TPolaczenie p;
    inst.przygotuj(p);
    ASSERT_TRUE(p.Konfiguruj(inst.konfiguracja("Biuro", "/x/BREVIK.FDB"), 7, 15));
    EXPECT_EQ(p.Baza.Uzytkownik, "KSIEGOWA");
    EXPECT_EQ(p.Baza.Haslo, QStringLiteral("Żółć#1"));
    EXPECT_EQ(p.NumerFirmy, 7);
    EXPECT_EQ(p.IdUzytkownika, 15);
    EXPECT_EQ(p.Baza.NazwaKonfiguracji, "Biuro");
    EXPECT_EQ(p.Baza.Protokol, 3);
    EXPECT_TRUE(inst.logi().isEmpty());
}

TEST_F(Konfiguruj, PusteAtrybutyBioraUstawieniaWdrozenia) {
    Instalacja inst;
    // Empty attributes count as not given: the user and the password are both replaced, and the
    // empty password is not treated as a failed decryption.
    inst.zapiszConfig(Instalacja::config(Instalacja::wpis("Biuro", "", "")));
    TPolaczenie p;
    inst.przygotuj(p);
    ASSERT_TRUE(p.Konfiguruj(inst.konfiguracja("Biuro"), 1, 1));
    EXPECT_EQ(p.Baza.Uzytkownik, "DOMYSLNY");
    EXPECT_EQ(p.Baza.Haslo, "tajne");
}

TEST_F(Konfiguruj, ProtokolSpozaListyToZero) {
    Instalacja inst;
    inst.zapiszConfig(Instalacja::config(Instalacja::wpis("Biuro", "", "")));
    // Values below and above the accepted range do not make Konfiguruj fail; the number is just
    // replaced by 0. A fresh connection object in each pass keeps one result from hiding the next.
    for (int protokol : {-1, 5, 99}) {
        TPolaczenie p;
        inst.przygotuj(p);
        auto k = inst.konfiguracja("Biuro");
        k.Protokol = protokol;
        ASSERT_TRUE(p.Konfiguruj(k, 1, 1));
        EXPECT_EQ(p.Baza.Protokol, 0) << protokol;
    }
}

// Every way of not finding exactly one entry fails and leaves the log.
TEST_F(Konfiguruj, BrakJednoznacznegoWpisuZapisujeLog) {
    struct Przypadek {
        const char* opis;
        QByteArray zawartosc;  // empty: no file
    };
    // Two entries share the name but differ in user and password. Taking the first would connect
    // with credentials that may be the wrong ones, so the ambiguity has to be an error.
    const QByteArray dwa = Instalacja::config(Instalacja::wpis("Biuro", "A", szyfr("a")) +
                                              Instalacja::wpis("Biuro", "B", szyfr("b")));
    // Blanks around a name are forgiven, but letter case is not: "BIURO" does not match "Biuro".
    // In the case with another structure the name fits, yet the element sits under a different
    // root and does not count. The last case puts its own XML declaration in place of the first 39
    // bytes of config(), so that number is tied to how config() begins.
    const Przypadek przypadki[] = {
        {"dwa wpisy o tej nazwie", dwa},
        {"nazwa rozni sie wielkoscia liter", Instalacja::config(Instalacja::wpis("BIURO", "A", szyfr("a")))},
        {"brak pliku", QByteArray()},
        {"plik uszkodzony", "<brevikq7><configuration><servers><server NAME=\"Biuro\""},
        {"inna struktura", "<inny><server NAME=\"Biuro\"/></inny>"},
        // An encoding nothing here can read is not guessed at.
        {"nieznane kodowanie", "<?xml version=\"1.0\" encoding=\"x-nieznane\"?>\n" +
                                   Instalacja::config(Instalacja::wpis("Biuro", "A", szyfr("a"))).mid(39)},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Instalacja inst;
        if (!p.zawartosc.isEmpty()) inst.zapiszConfig(p.zawartosc);
        TPolaczenie pol;
        inst.przygotuj(pol);
        EXPECT_FALSE(pol.Konfiguruj(inst.konfiguracja("Biuro", "/x/BREVIK.FDB"), 1, 1));
        const QStringList logi = inst.logi();
        // Stops here on a wrong count, because the next line takes the first element.
        ASSERT_EQ(logi.size(), 1);
        const QString tekst = tekst::ZCp1250(inst.log(logi[0]));
        // host() is joined directly to "config.xml", so it has to end with a path separator. The
        // line end is part of the expected text.
        EXPECT_TRUE(tekst.contains(QStringLiteral("Błąd: W pliku ") + inst.host() +
                                   QStringLiteral("config.xml nie znaleziono konfiguracji o nazwie: \"Biuro\" "
                                                  "lub nazwa konfiguracji nie jest nazwą unikalną!\r\n")))
            << tekst.toStdString();
    }
}

TEST_F(Konfiguruj, HasloNieDoOdszyfrowaniaToBladZLogiem) {
    // Three ways to fail: text that is not Base64, a well-formed value encrypted with another key,
    // and valid Base64 that the encryption did not produce. The entry itself is found in each
    // case, so the log must name the password and not a missing configuration.
    for (const QString& haslo : {QStringLiteral("to-nie-base64!"),
                                 krypto::zaszyfrujHaslo("x", "inny-klucz-0000-0000-0000-000000000000"),
                                 QStringLiteral("QUJD")}) {
        Instalacja inst;
        inst.zapiszConfig(Instalacja::config(Instalacja::wpis("Biuro", "A", haslo)));
        TPolaczenie p;
        inst.przygotuj(p);
        EXPECT_FALSE(p.Konfiguruj(inst.konfiguracja("Biuro"), 1, 1));
        ASSERT_EQ(inst.logi().size(), 1);
        EXPECT_TRUE(tekst::ZCp1250(inst.log(inst.logi()[0])).contains("Nie udało się odszyfrować hasła"));
    }
}

TEST_F(Formaty, LogStartowyMaPietnascieLiniiIKopieConfiguBezHasla) {
    Instalacja inst;
    const QString zaszyfrowane = szyfr("tajne-haslo");
    inst.zapiszConfig(Instalacja::config(Instalacja::wpis("Inna", "A", zaszyfrowane)));
    TPolaczenie p;
    inst.przygotuj(p);
    TKonfiguracja k = inst.konfiguracja("Biuro", "C:\\Dane\\BREVIK.FDB");
    k.Serwer = "srv";
    k.IP = "10.0.0.1";
    k.Port = "3050";
    k.Protokol = 1;
    k.StringPolaczenia = "srv:C:\\Dane\\BREVIK.FDB";
    ASSERT_FALSE(p.Konfiguruj(k, 1, 1));

    const QString nazwa = QStringLiteral("ErrorLog_") + QDate::currentDate().toString("yyyy-MM-dd") + ".Txt";
    ASSERT_EQ(inst.logi(), QStringList{nazwa});
    const QByteArray surowy = inst.log(nazwa);
    EXPECT_FALSE(surowy.contains("\xC5")) << "UTF-8 zamiast Windows-1250";
    EXPECT_TRUE(surowy.startsWith("B\xA3\xA5" "D URUCHOMIENIA MODU\xA3U!\r\n"));
    EXPECT_FALSE(surowy.contains(zaszyfrowane.toUtf8()));
    const QStringList linie = tekst::ZCp1250(surowy).split("\r\n");
    ASSERT_GE(linie.size(), 22);
    const QString sep(89, '=');
    EXPECT_EQ(linie[1], sep);
    EXPECT_TRUE(linie[2].startsWith("Czas: " + QDate::currentDate().toString("yyyy-MM-dd") + " "));
    EXPECT_EQ(linie[4], sep);
    EXPECT_EQ(linie[5], "Nazwa konfiguracji: Biuro");
    EXPECT_EQ(linie[6], "Rzeczywisty string połączenia: srv:C:\\Dane\\BREVIK.FDB");
    EXPECT_EQ(linie[7], "Ścieżka: C:\\Dane\\BREVIK.FDB");
    EXPECT_EQ(linie[8], "String połączenia: srv:C:\\Dane\\BREVIK.FDB");
    EXPECT_EQ(linie[9], "Serwer: srv");
    EXPECT_EQ(linie[10], "IP: 10.0.0.1");
    EXPECT_EQ(linie[11], "Port: 3050");
    EXPECT_EQ(linie[12], "Protokół: nr 1 - npTCP");
    EXPECT_EQ(linie[13], "Ścieżka do biblioteki modułu: " + inst.modul());
    EXPECT_EQ(linie[14], "Ścieżka do programu BREVIK SQL: " + inst.host());
    EXPECT_EQ(linie[15], "");
    EXPECT_EQ(linie[16], "");
    EXPECT_EQ(linie[17], sep);
    EXPECT_EQ(linie[18], inst.host() + "config.xml");
    EXPECT_EQ(linie[19], sep);
    EXPECT_EQ(linie[20], "Plik konfiguracyjny programu BREVIK SQL: ");
    EXPECT_TRUE(linie.mid(21).join("\n").contains("DATABASE_PASSWORD=\"********\""));
    EXPECT_FALSE(surowy.contains("\n\n")) << "same LF bez CR";
}

TEST_F(Formaty, DrugiBladTegoDniaZastepujeLog) {
    Instalacja inst;
    TPolaczenie p;
    inst.przygotuj(p);
    // Both calls write to the file named after the current day, so the second replaces the first
    // instead of adding to it. No config.xml was saved for this installation.
    p.ZapiszBladUruchomienia("pierwszy", p.Baza, "a");
    p.ZapiszBladUruchomienia("drugi", p.Baza, "b");
    ASSERT_EQ(inst.logi().size(), 1);
    const QString tekst = tekst::ZCp1250(inst.log(inst.logi()[0]));
    EXPECT_TRUE(tekst.contains("Błąd: drugi\r\n"));
    EXPECT_FALSE(tekst.contains("pierwszy"));
    // Without config.xml the appendix is left out.
    EXPECT_FALSE(tekst.contains("Plik Konfiguracyjny"));
}

// config.xml as different programs save it: the encoding its declaration names, or its
// byte-order mark, decides how it is read.
struct KodowanieConfigu {
    const char* opis;
    const char* deklaracja;  // the encoding="..." of the XML declaration
    const char* koniecLinii;
    // A plain function pointer: the lambdas in the table below capture nothing and so convert to
    // it, just as the named function does.
    QByteArray (*zakoduj)(const QString&);
};

// Writes the byte-order mark and then each 16-bit unit in the chosen order. For example Ł, U+0141,
// becomes 41 01 in little endian and 01 41 in big endian. Surrogate pairs need no special care, as
// QString already holds them as two units.
QByteArray utf16(const QString& t, bool le) {
    QByteArray b(le ? "\xFF\xFE" : "\xFE\xFF", 2);
    for (const QChar c : t) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        b.append(le ? lo : hi).append(le ? hi : lo);
    }
    return b;
}

// ISO-8859-2 for the letters of the test's texts; everything else in them is ASCII.
QByteArray iso88592(const QString& t) {
    QByteArray b;
    for (const QChar c : t) {
        switch (c.unicode()) {
        case u'Ł': b.append('\xA3'); break;
        case u'ó': b.append('\xF3'); break;
        // The letter that tells the two single-byte encodings apart: ź is 0xBC here but 0x9F in
        // Windows-1250, while Ł, ó and Ę have the same bytes in both. Without it in the texts,
        // reading one as the other would go unnoticed.
        case u'ź': b.append('\xBC'); break;
        case u'Ę': b.append('\xCA'); break;
        // Keeps just the low byte, which is right for ASCII. A new letter in the texts needs its
        // own case: ś, U+015B, would silently turn into 0x5B, the character '['.
        default: b.append(char(c.unicode()));
        }
    }
    return b;
}

// The names in the declarations vary in letter case, and both line ends occur. The two UTF-16 rows
// declare no byte order, so only the mark at the start tells them apart.
const KodowanieConfigu KodowaniaConfigu[] = {
    {"UTF-8 bez BOM", "utf-8", "\n", [](const QString& t) { return t.toUtf8(); }},
    {"UTF-8 z BOM", "UTF-8", "\r\n", [](const QString& t) { return "\xEF\xBB\xBF" + t.toUtf8(); }},
    {"UTF-16 LE z BOM", "UTF-16", "\r\n", [](const QString& t) { return utf16(t, true); }},
    {"UTF-16 BE z BOM", "utf-16", "\n", [](const QString& t) { return utf16(t, false); }},
    {"Windows-1250", "windows-1250", "\r\n", [](const QString& t) { return tekst::DoCp1250(t); }},
    {"ISO-8859-2", "ISO-8859-2", "\n", iso88592},
};

// The lines of a config.xml with two entries, "Inna" and "Biuro Łódź".
QStringList linieConfigu(const char* deklaracja, const QString& haslo) {
    // Returned as separate lines so that callers can join them with either line end and later
    // compare them with the log line by line. The entries are decoded from UTF-8 first, because
    // the whole text is encoded once, by zakoduj.
    return {QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>").arg(QLatin1String(deklaracja)),
            QStringLiteral("<brevikq7>"),
            QStringLiteral(" <configuration>"),
            QStringLiteral("  <servers>"),
            QStringLiteral("   ") + QString::fromUtf8(Instalacja::wpis("Inna", "X", haslo)),
            QStringLiteral("   ") + QString::fromUtf8(Instalacja::wpis("Biuro Łódź", "KSIĘGOWA", haslo,
                                                                        "/dane/Łódź.FDB")),
            QStringLiteral("  </servers>"),
            QStringLiteral(" </configuration>"),
            QStringLiteral("</brevikq7>")};
}

TEST_F(Konfiguruj, PlikWInnymKodowaniuCzytanyWedlugDeklaracjiLubBom) {
    const QString zaszyfrowane = szyfr("Żółć#1");
    for (const KodowanieConfigu& k : KodowaniaConfigu) {
        SCOPED_TRACE(k.opis);
        Instalacja inst;
        const QString koniec = QLatin1String(k.koniecLinii);
        inst.zapiszConfig(k.zakoduj(linieConfigu(k.deklaracja, zaszyfrowane).join(koniec) + koniec));
        TPolaczenie p;
        inst.przygotuj(p);
        // Shows the log's text when the call fails, and checks that a log exists before taking the
        // first one.
        EXPECT_TRUE(p.Konfiguruj(inst.konfiguracja("Biuro Łódź"), 1, 15)) << s(tekst::ZCp1250(
            inst.logi().isEmpty() ? QByteArray() : inst.log(inst.logi()[0])));
        // The name searched for and this user have letters outside ASCII, so they match only if
        // the file was decoded correctly. The password's Polish letters are inside the encrypted
        // text and do not depend on the file's encoding.
        EXPECT_EQ(p.Baza.Uzytkownik, QStringLiteral("KSIĘGOWA"));
        EXPECT_EQ(p.Baza.Haslo, QStringLiteral("Żółć#1"));
        EXPECT_TRUE(inst.logi().isEmpty());
    }
}

// The start-up log copies the file as text, in the log's own Windows-1250 with CR LF, whatever
// the file's encoding, and the database password never appears in it.
TEST_F(Formaty, KopiaConfiguWLoguWKazdymKodowaniuZZamaskowanymHaslem) {
    const QString zaszyfrowane = szyfr("tajne-haslo");
    for (const KodowanieConfigu& k : KodowaniaConfigu) {
        SCOPED_TRACE(k.opis);
        Instalacja inst;
        const QString koniec = QLatin1String(k.koniecLinii);
        inst.zapiszConfig(k.zakoduj(linieConfigu(k.deklaracja, zaszyfrowane).join(koniec) + koniec));
        TPolaczenie p;
        inst.przygotuj(p);
        EXPECT_FALSE(p.Konfiguruj(inst.konfiguracja("Nieznana"), 1, 1));
        if (inst.logi().size() != 1) {
            ADD_FAILURE() << "logs: " << s(inst.logi());
            continue;
        }
        const QByteArray surowy = inst.log(inst.logi()[0]);
        const QString tekst = tekst::ZCp1250(surowy);
        const QStringList linie = tekst.split(QStringLiteral("\r\n"));
        if (linie.size() < 30) {
            ADD_FAILURE() << s(tekst);
            continue;
        }
        EXPECT_EQ(linie[20], "Plik konfiguracyjny programu BREVIK SQL: ");
        QStringList oczekiwane = linieConfigu(k.deklaracja, zaszyfrowane);
        oczekiwane.replaceInStrings(zaszyfrowane, QStringLiteral("********"));
        EXPECT_EQ(s(linie.mid(21, oczekiwane.size())), s(oczekiwane));
        EXPECT_FALSE(tekst.contains(zaszyfrowane)) << s(tekst);
        EXPECT_FALSE(surowy.contains(zaszyfrowane.toLatin1()));
        EXPECT_FALSE(surowy.contains("\n\n")) << "same LF bez CR";
    }
}

// A damaged file whose password value never closes still gives no password to the log.
TEST_F(Formaty, NiezamknieteHasloWUszkodzonymPlikuTezJestZamaskowane) {
    const QString zaszyfrowane = szyfr("tajne-haslo");
    // Either quote can open the value, and the line ends without closing it, so masking cannot
    // depend on finding the matching quote or on the file being valid XML.
    for (const char* cudzyslow : {"\"", "'"}) {
        SCOPED_TRACE(cudzyslow);
        Instalacja inst;
        inst.zapiszConfig(QByteArray("<?xml version=\"1.0\"?>\n<brevikq7><configuration><servers>\n"
                                     "<server NAME=\"Biuro\" DATABASE_PASSWORD = ") +
                          cudzyslow + zaszyfrowane.toLatin1() + "\n");
        TPolaczenie p;
        inst.przygotuj(p);
        ASSERT_FALSE(p.Konfiguruj(inst.konfiguracja("Biuro"), 1, 1));
        ASSERT_EQ(inst.logi().size(), 1);
        const QString tekst = tekst::ZCp1250(inst.log(inst.logi()[0]));
        // The blanks around the equals sign are kept, but the masked value is in double quotes
        // even when the file opened it with a single one.
        EXPECT_TRUE(tekst.contains("DATABASE_PASSWORD = \"********\"")) << s(tekst);
        EXPECT_FALSE(tekst.contains(zaszyfrowane)) << s(tekst);
    }
}

TEST(SciezkaBazyFirmy, FolderIRozszerzenieBazyGlownej) {
    // Everything up to the last separator, slash or backslash, is kept, server part included. The
    // file name becomes F and the number padded to five digits, so 12 gives F00012, while 123456
    // is longer and is not cut. The extension is copied in its own letter case.
    struct {
        const char* glowna;
        int numer;
        const char* oczekiwana;
    } przypadki[] = {
        {"srv:/data/F00001.FDB", 12, "srv:/data/F00012.FDB"},
        {"srv:C:\\Dane\\F00001.FDB", 12, "srv:C:\\Dane\\F00012.FDB"},
        {"localhost/3057:/var/dane/BREVIK.FDB", 7, "localhost/3057:/var/dane/F00007.FDB"},
        {"/home/biuro/dane/BREVIK.fdb", 3, "/home/biuro/dane/F00003.fdb"},
        {"srv:/data/BREVIK.FDB", 123456, "srv:/data/F123456.FDB"},
        {"C:\\a/b\\BREVIK.GDB", 1, "C:\\a/b\\F00001.GDB"},
    };
    for (const auto& c : przypadki) {
        TPolaczenie p;
        p.Baza.StringPolaczenia = QString::fromUtf8(c.glowna);
        EXPECT_EQ(p.SciezkaBazyFirmy(c.numer), QString::fromUtf8(c.oczekiwana)) << c.glowna;
    }
}

TEST(NumerAktywnejFirmy, PiecZnakowPrzedFdb) {
    // The number is the five characters before the first ".FDB", in any letter case, so a path
    // with two of them gives 12 and not 13. Without the extension the last five characters count,
    // as in "00042". In "F12.FDB" the five are "e/F12", which is no number and gives 0, like
    // "FIRMA" and an empty path. A valid 00000 stands for company 1.
    struct {
        const char* sciezka;
        int numer;
    } przypadki[] = {
        {"/dane/F00007.FDB", 7},   {"/dane/f00007.fdb", 7},    {"/dane/F00000.FDB", 1},
        {"/dane/FIRMA.FDB", 0},    {"/dane/F12.FDB", 0},       {"00042", 42},
        {"/dane/F00012.FDB.bak/F00013.FDB", 12},               {"", 0},
    };
    for (const auto& c : przypadki)
        EXPECT_EQ(NumerFirmyZeSciezki(QString::fromUtf8(c.sciezka)), c.numer) << c.sciezka;
}

}  // namespace
