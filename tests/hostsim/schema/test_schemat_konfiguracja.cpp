// The host databases' schema and the writer of config.xml.
#include "tests/wspolne/DemoTest.h"

#include "hostsim/schema/KonfiguracjaXml.h"
#include "hostsim/schema/SchematHosta.h"
#include "platform/crypto/krypto.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

using namespace demotest;

// The number is padded with zeros to at least five digits, so 12 gives F00012. A longer number
// widens the name instead of being cut: 123456 keeps all six digits.
TEST(SchematHosta, NazwyPlikowBazFirm) {
    EXPECT_EQ(schemat::nazwaPlikuBazyFirmy(1), QStringLiteral("F00001.FDB"));
    EXPECT_EQ(schemat::nazwaPlikuBazyFirmy(12), QStringLiteral("F00012.FDB"));
    EXPECT_EQ(schemat::nazwaPlikuBazyFirmy(99999), QStringLiteral("F99999.FDB"));
    EXPECT_EQ(schemat::nazwaPlikuBazyFirmy(123456), QStringLiteral("F123456.FDB"));
}

// Every test gets a new fixture, and with it two newly created databases in a folder of their own,
// so rows inserted by one test are not seen by another and the generator values can be checked
// from their starting point.
class SchematNaBazie : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test works on databases
        // that were not created.
        ASSERT_TRUE(dir_.isValid());
        glowna_.create(dir_.filePath("BREVIK.FDB"));
        schemat::utworzBazeGlowna(glowna_);
        firma_.create(dir_.filePath("F00001.FDB"));
        schemat::utworzBazeFirmy(firma_);
    }
    struct Kolumna {
        const char* tabela;
        const char* kolumna;
        int typ;  // rdb$field_type: 8 integer, 12 date, 14 char, 16 bigint, 35 timestamp, 37 varchar, 261 blob
        // The power of ten applied to the stored integer: with -2, an amount of 12.34 is stored as
        // 1234.
        int skala;
    };
    // The names are compared as text with the system tables, where Firebird keeps unquoted
    // identifiers in upper case, so they must be given in upper case. A missing column ends only
    // this helper, skipping the rest of its list; the calling test goes on.
    static void sprawdzKolumny(fb::Database& db, std::initializer_list<Kolumna> kolumny) {
        for (const Kolumna& k : kolumny) {
            // A column's type is not in rdb$relation_fields itself but in the rdb$fields row that
            // its field_source names, hence the join.
            const Wiersz w = pierwszy(db,
                "select f.rdb$field_type, f.rdb$field_scale, f.rdb$field_sub_type from rdb$relation_fields rf "
                "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                "where rf.rdb$relation_name = :T and rf.rdb$field_name = :C",
                {{"T", k.tabela}, {"C", k.kolumna}});
            // An absent table or column yields no row, and so an empty result. The check must come
            // before w[0] to w[2] are read.
            ASSERT_EQ(w.size(), 3) << k.tabela << "." << k.kolumna << " nie istnieje";
            EXPECT_EQ(w[0].toInt(), k.typ) << k.tabela << "." << k.kolumna;
            EXPECT_EQ(w[1].toInt(), k.skala) << k.tabela << "." << k.kolumna;
            // Subtype 0 is a binary blob and 1 is text, which would be subject to character set
            // conversion. The subtype is compared for blobs only.
            if (k.typ == 261) {
                EXPECT_EQ(w[2].toInt(), 0) << k.tabela << "." << k.kolumna << ": blob binarny";
            }
        }
    }
    QTemporaryDir dir_;
    // Members are destroyed in reverse order, so the databases, declared after dir_, go before the
    // temporary folder is removed. Keep them below it.
    fb::Database glowna_, firma_;
};

// Amounts are exact numerics, calendar dates dates, dispatch moments timestamps, form data and
// receipts binary blobs (no transliteration of their bytes).
TEST_F(SchematNaBazie, TypyKolumn) {
    sprawdzKolumny(glowna_, {
        {"AD_FIRMS", "NUMBER", 8, 0},
        {"AD_USERS", "ISADMIN", 14, 0},
        {"Q7_DEKLARACJE", "DATA_DEKLARACJI", 12, 0},
        {"Q7_DEKLARACJE", "EDEKL_DATA_WYSLANIA", 35, 0},
        {"Q7_DEKLARACJE", "EDEKL_STATUS_DATA", 35, 0},
        {"Q7_DEKLARACJE", "DANE_DEKLARACJI", 261, 0},
        {"Q7_DEKLARACJE", "EDEKL_DOKUMENT_UPO", 261, 0},
        {"Q7_DEKLARACJE", "PODATEK", 16, -2},
        {"Q7_JPK", "DATA_DO", 12, 0},
        {"Q7_JPK", "DATA_WYSLANIA", 35, 0},
        {"Q7_JPK", "DATA_OSTAT_ZMIANY_STATUSU", 35, 0},
        {"Q7_JPK", "UPO", 261, 0},
        {"Q7_SKLADKI_ZUS_DRA", "SUMA_ZUS_PRZELEW", 16, -2},
        {"Q7_SKLADKI_ZUS_DRA", "DRA_ROCZNA_ZDR_LACZNA_DO_ZWR", 16, -2},
        {"Q7_UDZIALY", "UDZIAL", 8, -4},
        {"SEMAFORY", "NAZWA", 37, 0},
    });
    // Type 7 is smallint, so WARTOSC_B is a small whole number, while WARTOSC_N beside it is a
    // bigint with four decimals.
    sprawdzKolumny(firma_, {
        {"KP_REJESTR_SKLADNIK", "WARTOSC_N", 16, -4},
        {"KP_REJESTR_SKLADNIK", "WARTOSC_B", 7, 0},
        {"KP_LISTA_WYPLAT", "DATA_WYPLATY", 12, 0},
        {"Q7_ACCOUNT_DOCUMENTS", "ACCOUNT_DATE", 12, 0},
        {"KP_KALENDARZ_DNI", "DZIEN", 12, 0},
        {"KP_KALENDARZ_DZIEN", "RODZAJ_DNIA_WOLNEGO", 14, 0},
        {"KP_DNI_SWIATECZNE", "DZIEN", 12, 0},
    });
}

TEST_F(SchematNaBazie, KodowanieWin1250IGeneratory) {
    // The system column is padded with spaces to a fixed width, so the name is trimmed before
    // comparing.
    for (fb::Database* db : {&glowna_, &firma_})
        EXPECT_EQ(fb::scalar(*db, "select rdb$character_set_name from rdb$database").toString().trimmed(),
                  QStringLiteral("WIN1250"));
    const QStringList generatory = schemat::generatoryBazyGlownej() + schemat::generatoryBazyFirmy();
    EXPECT_TRUE(generatory.contains("GEN_AD_FIRMS") && generatory.contains("GEN_KP_KALENDARZ_DNI"));
    // Each list is checked against its own database; the joined list above serves only the lookup
    // of names.
    for (const QString& g : schemat::generatoryBazyGlownej()) EXPECT_EQ(glowna_.generatorValue(g), 1) << g.toStdString();
    for (const QString& g : schemat::generatoryBazyFirmy()) EXPECT_EQ(firma_.generatorValue(g), 1) << g.toStdString();
}

TEST_F(SchematNaBazie, KolumnaNumberIPolskieZnaki) {
    // Polish letters go in by two routes, inside the statement text and as a parameter.
    fb::exec(glowna_, "insert into AD_FIRMS (ID, NUMBER, SHORTNAME, FULLNAME) values (7, 3, 'ŻÓŁW', :N)",
             {{"N", QStringLiteral("Zakład Łączności Ślężańskiej Sp. z o.o.")}});
    // Written bare and quoted, the column is the same.
    EXPECT_EQ(fb::scalar(glowna_, "select f.NUMBER from AD_FIRMS f where f.ID = 7").toInt(), 3);
    // A quoted identifier is matched by exact case, so this form works because the column is
    // stored as upper-case NUMBER.
    EXPECT_EQ(fb::scalar(glowna_, "Select distinct  \"NUMBER\" from AD_FIRMS where ID = :ID", {{"ID", 7}}).toInt(), 3);
    EXPECT_EQ(fb::scalar(glowna_, "select f.FULLNAME from AD_FIRMS f").toString(),
              QStringLiteral("Zakład Łączności Ślężańskiej Sp. z o.o."));
    // Company numbers are unique.
    EXPECT_THROW(fb::exec(glowna_, "insert into AD_FIRMS (ID, NUMBER, SHORTNAME, FULLNAME) values (8, 3, 'X', 'X')"),
                 fb::Error);
    // Rolls back on the main database after the refused insert; the steps below use firma_ alone.
    glowna_.rollbackRetaining();

    // The day kind 'Ś' survives WIN1250 and is told apart from 'S' by NOT IN.
    fb::exec(firma_, "insert into KP_KALENDARZ_DZIEN (ID, RODZAJ, RODZAJ_DNIA_WOLNEGO) values (1, 1, :R)",
             {{"R", QStringLiteral("Ś")}});
    fb::exec(firma_, "insert into KP_KALENDARZ_DZIEN (ID, RODZAJ, RODZAJ_DNIA_WOLNEGO) values (2, 0, 'R')");
    // Row 1 ('Ś') is in the list and row 2 ('R') is not, so one row remains.
    EXPECT_EQ(wiersze(firma_, "select ID from KP_KALENDARZ_DZIEN kdz where kdz.RODZAJ_DNIA_WOLNEGO not in ('Ś','S','N')").size(), 1);
    // Reading the value back shows that the letter itself was kept; the count above would also be
    // 1 for a stored 'S'.
    EXPECT_EQ(fb::scalar(firma_, "select RODZAJ_DNIA_WOLNEGO from KP_KALENDARZ_DZIEN where ID = 1").toString(),
              QStringLiteral("Ś"));
}

TEST_F(SchematNaBazie, BlobyDanychDeklaracjiZachowujaKazdyBajt) {
    QByteArray bajty;
    // All 256 byte values, then doubled to 512 bytes. Zero bytes would expose handling as a
    // terminated string, and values from 128 up would expose a character set conversion.
    for (int i = 0; i < 256; ++i) bajty += char(i);
    bajty += bajty;
    // The second blob drops the first 100 bytes, leaving 412, so the two columns differ in length
    // and content and a mix-up between them would show.
    fb::exec(glowna_,
             "insert into Q7_DEKLARACJE (ID, ID_DEFINICJI_DEKLARACJI, ID_WLASCICIELA, DATA_DEKLARACJI, "
             "DANE_DEKLARACJI, EDEKL_DOKUMENT_UPO) values (1, 1, 1, '2024-05-31', :D, :U)",
             {{"D", fb::Value::blob(bajty)}, {"U", fb::Value::blob(bajty.mid(100))}});
    const Wiersz w = pierwszy(glowna_, "select d.DANE_DEKLARACJI, d.EDEKL_DOKUMENT_UPO from Q7_DEKLARACJE d");
    ASSERT_EQ(w.size(), 2);
    EXPECT_EQ(w[0].toBytes(), bajty);
    EXPECT_EQ(w[1].toBytes(), bajty.mid(100));
}

// The two entries complement each other: a has a password and leaves server, address, port and
// protocol at their defaults, while b sets those and leaves the password out.
TEST(KonfiguracjaXml, WpisySerwerowZZaszyfrowanymHaslem) {
    const QString klucz = krypto::nowyKluczKonfiguracji();
    konfiguracja::WpisSerwera a;
    a.nazwa = QStringLiteral("Demo");
    a.sciezka = QStringLiteral("/dane/Biuro Łódź/BREVIK.FDB");
    a.uzytkownik = QStringLiteral("SYSDBA");
    a.haslo = QStringLiteral("tajne&<\"hasło\">");
    konfiguracja::WpisSerwera b;
    b.nazwa = QStringLiteral("Archiwum");
    b.serwer = QStringLiteral("srv");
    b.ip = QStringLiteral("10.0.0.5");
    b.port = QStringLiteral("3050");
    b.protokol = konfiguracja::Tcp;
    b.sciezka = QStringLiteral("C:\\Dane\\BREVIK.FDB");
    b.uzytkownik = QStringLiteral("KSIEGOWA");

    const QByteArray xml = konfiguracja::konfiguracjaXml({a, b}, klucz);
    // The output is parsed rather than compared as text, so attribute order and the way characters
    // are escaped do not matter.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(xml.constData(), size_t(xml.size())));
    const pugi::xpath_node_set serwery = doc.select_nodes("/brevikq7/configuration/servers/server");
    // Must be fatal, because the checks below index both nodes.
    ASSERT_EQ(serwery.size(), 2u);
    // pugixml returns an empty string for a missing attribute as well as for an empty one, so this
    // helper cannot tell them apart; where that matters, the attribute itself is tested.
    auto atrybut = [](const pugi::xpath_node& n, const char* nazwa) {
        return QString::fromUtf8(n.node().attribute(nazwa).value());
    };
    EXPECT_EQ(atrybut(serwery[0], "NAME"), QStringLiteral("Demo"));
    EXPECT_EQ(atrybut(serwery[0], "SERVER"), QString());
    // The protocol was not set on a, so 3 is the default; Tcp, set on b, is written as 1.
    EXPECT_EQ(atrybut(serwery[0], "PROTOCOL"), QStringLiteral("3"));
    EXPECT_EQ(atrybut(serwery[0], "PATH"), a.sciezka);
    EXPECT_EQ(atrybut(serwery[0], "DATABASE_USER"), QStringLiteral("SYSDBA"));
    const QString szyfr = atrybut(serwery[0], "DATABASE_PASSWORD");
    EXPECT_FALSE(szyfr.contains(QStringLiteral("tajne")));
    EXPECT_EQ(krypto::odszyfrujHaslo(szyfr, klucz), a.haslo);
    // Another key must give no value at all, not a wrong password that a caller might go on to
    // use.
    EXPECT_EQ(krypto::odszyfrujHaslo(szyfr, krypto::nowyKluczKonfiguracji()), std::nullopt);

    EXPECT_EQ(atrybut(serwery[1], "NAME"), QStringLiteral("Archiwum"));
    EXPECT_EQ(atrybut(serwery[1], "SERVER"), QStringLiteral("srv"));
    EXPECT_EQ(atrybut(serwery[1], "IP"), QStringLiteral("10.0.0.5"));
    EXPECT_EQ(atrybut(serwery[1], "PORT"), QStringLiteral("3050"));
    EXPECT_EQ(atrybut(serwery[1], "PROTOCOL"), QStringLiteral("1"));
    EXPECT_EQ(atrybut(serwery[1], "PATH"), b.sciezka);
    // No password: the attribute is there and empty, so the module takes its default.
    EXPECT_TRUE(serwery[1].node().attribute("DATABASE_PASSWORD"));
    EXPECT_EQ(atrybut(serwery[1], "DATABASE_PASSWORD"), QString());
}

// The target folder is not created on demand: a missing one raises an exception. An empty server
// list is valid and still produces a file, and with no entries there is no password to encrypt
// with the key.
TEST(KonfiguracjaXml, BladZapisuJestZglaszany) {
    QTemporaryDir dir;
    EXPECT_THROW(konfiguracja::zapiszKonfiguracje(dir.filePath("brak/folderu/config.xml"), {}, "k"),
                 std::runtime_error);
    konfiguracja::zapiszKonfiguracje(dir.filePath("config.xml"), {}, "k");
    EXPECT_TRUE(QFile::exists(dir.filePath("config.xml")));
}

}  // namespace
