// The settings store on real databases: insert then update, empty values, the table guard,
// Windows-1250 storage, per-user keys, failed writes, streams and the grid-layout reset.
#include "tests/db/SchematTestowy.h"

#include "platform/pytania/Pytania.h"
#include "db/UAktualizacjaTabel.h"
#include "db/Uparametry.h"

#include <gtest/gtest.h>

using namespace schemat_test;
using tavik::TParametry;

namespace {

class Parametry : public ::testing::Test {
protected:
    fb::Database& baza() { return db.baza(); }

    // The row of a key as stored: id and raw blob; id -1 when missing.
    std::pair<int64_t, QByteArray> wiersz(const QString& klucz, int firma = -1) {
        fb::Query q(baza(), QStringLiteral("select ID, WARTOSC from WTY_PARAMETRY where WLASCICIEL = 'P7341' "
                                           "and FIRMA = :F and KLUCZ = :K"));
        if (!q.run({{"F", firma}, {"K", klucz}}).next()) return {-1, {}};
        auto wynik = std::make_pair(q.field(0).toInt(), q.field(1).toBytes());
        EXPECT_FALSE(q.next()) << "more than one row for " << s(klucz);
        return wynik;
    }

    TBazaTestowa db;
    tavik::TPytaniaZastepcze pytania;
    TParametry parametry{db.baza()};
};

TEST_F(Parametry, PierwszyZapisWstawiaZKolejnaWartosciaGeneratoraDrugiAktualizuje) {
    // The host's table is there already, its generator well past zero.
    baza().execute("Create table WTY_PARAMETRY ( id int not null primary key, WLASCICIEL "
                   "varchar(20) not null, FIRMA int not null, KLUCZ varchar(100)  not null, "
                   "WARTOSC blob )");
    baza().execute("CREATE GENERATOR WTY_PARAMETRY_GEN");
    baza().commitRetaining();
    baza().execute("SET GENERATOR WTY_PARAMETRY_GEN TO 41");
    baza().commitRetaining();

    parametry.ZapiszTekst(-1, "NAZWA_BR15", "Biuro");
    EXPECT_EQ(wiersz("NAZWA_BR15").first, 42);
    EXPECT_EQ(Generator(baza(), "WTY_PARAMETRY_GEN"), 42);

    parametry.ZapiszTekst(-1, "NAZWA_BR15", "Biuro Rachunkowe");
    EXPECT_EQ(wiersz("NAZWA_BR15"), std::make_pair(int64_t(42), QByteArray("Biuro Rachunkowe")));
    EXPECT_EQ(Generator(baza(), "WTY_PARAMETRY_GEN"), 42);
    EXPECT_EQ(LiczbaWierszy(baza(), "WTY_PARAMETRY"), 1);
    EXPECT_EQ(s(parametry.CzytajTekst(-1, "NAZWA_BR15", "x")), "Biuro Rachunkowe");
    // Written and committed: another connection sees it.
    auto drugie = db.drugiePolaczenie();
    EXPECT_EQ(s(TParametry(drugie->BazaGlowna).CzytajTekst(-1, "NAZWA_BR15")), "Biuro Rachunkowe");
}

TEST_F(Parametry, ZapisDoBazyBezTabeliTworzyTabeleIGenerator) {
    ASSERT_FALSE(tavik::TabelaIstnieje(baza(), "WTY_PARAMETRY"));
    parametry.ZapiszTekst(-1, "HOST15", "smtp.example.org");
    EXPECT_TRUE(tavik::TabelaIstnieje(baza(), "WTY_PARAMETRY"));
    EXPECT_EQ(wiersz("HOST15"), std::make_pair(int64_t(1), QByteArray("smtp.example.org")));
    EXPECT_EQ(s(KolumnyTabeli(baza(), "WTY_PARAMETRY")),
              "ID INTEGER NOT NULL\nWLASCICIEL VARCHAR(20) NOT NULL\nFIRMA INTEGER NOT NULL\n"
              "KLUCZ VARCHAR(100) NOT NULL\nWARTOSC BLOB SUB_TYPE 0");
    // The table and its generator are committed, not just visible to this transaction.
    auto drugie = db.drugiePolaczenie();
    EXPECT_TRUE(tavik::TabelaIstnieje(drugie->BazaGlowna, "WTY_PARAMETRY"));
    EXPECT_EQ(Generator(drugie->BazaGlowna, "WTY_PARAMETRY_GEN"), 1);
}

TEST_F(Parametry, OdczytZBazyBezTabeliTworzyJaIDajeDomyslna) {
    EXPECT_EQ(s(parametry.CzytajTekst(-1, "WERSJABAZY", "0")), "0");
    EXPECT_TRUE(parametry.CzytajStrumien(-1, "GridMain15").isEmpty());
    EXPECT_TRUE(tavik::TabelaIstnieje(baza(), "WTY_PARAMETRY"));
}

TEST_F(Parametry, PustaWartoscCzytaSieJakoPustaANieDomyslna) {
    parametry.ZapiszTekst(-1, "OKNO_STATE15", "");
    EXPECT_NE(wiersz("OKNO_STATE15").first, -1);
    EXPECT_EQ(s(parametry.CzytajTekst(-1, "OKNO_STATE15", "domyslna")), "");
    EXPECT_EQ(s(parametry.CzytajTekst(-1, "OKNO_STATE16", "domyslna")), "domyslna");
    // The second write of the empty key updates the row it has, it does not add one.
    parametry.ZapiszTekst(-1, "OKNO_STATE15", "2");
    EXPECT_EQ(LiczbaWierszy(baza(), "WTY_PARAMETRY"), 1);
    EXPECT_EQ(s(parametry.CzytajTekst(-1, "OKNO_STATE15", "domyslna")), "2");
}

TEST_F(Parametry, PolskieLiteryZapisaneJakoBajtyWindows1250) {
    const QString tekst = QStringLiteral("Łódź, żółw i gęś; ZAŻÓŁĆ GĘŚLĄ JAŹŃ");
    parametry.ZapiszTekst(-1, "TXT_WAKACJE_SKL", tekst);
    EXPECT_EQ(s(parametry.CzytajTekst(-1, "TXT_WAKACJE_SKL")), s(tekst));
    // One byte per letter, in the single-byte code page of the host.
    const QByteArray oczekiwane("\xA3\xF3" "d\x9F, \xBF\xF3\xB3w i g\xEA\x9C; ZA\xAF\xD3\xA3\xC6 "
                                "G\xCA\x8CL\xA5 JA\x8F\xD1");
    EXPECT_EQ(wiersz("TXT_WAKACJE_SKL").second.toHex(' ').toStdString(),
              oczekiwane.toHex(' ').toStdString());
}

TEST_F(Parametry, KluczeUzytkownikowNieMieszajaSie) {
    EXPECT_EQ(s(TParametry::KluczUzytkownika("HOST", 15)), "HOST15");
    parametry.ZapiszTekst(-1, TParametry::KluczUzytkownika("HOST", 1), "smtp.jeden.pl");
    parametry.ZapiszTekst(-1, TParametry::KluczUzytkownika("HOST", 15), "smtp.pietnascie.pl");
    parametry.ZapiszTekst(-1, TParametry::KluczUzytkownika("HOST", 1), "smtp.jeden.com.pl");
    EXPECT_EQ(s(parametry.CzytajTekst(-1, "HOST1")), "smtp.jeden.com.pl");
    EXPECT_EQ(s(parametry.CzytajTekst(-1, "HOST15")), "smtp.pietnascie.pl");
    EXPECT_EQ(s(parametry.CzytajTekst(-1, "HOST")), "");
    // Keys are compared exactly, letter case included; scope and owner part them as well.
    EXPECT_EQ(s(parametry.CzytajTekst(-1, "host15", "brak")), "brak");
    EXPECT_EQ(s(parametry.CzytajTekst(7, "HOST15", "brak")), "brak");
    EXPECT_EQ(s(TParametry(baza(), "P9999").CzytajTekst(-1, "HOST15", "brak")), "brak");
}

TEST_F(Parametry, NieudanyZapisZostawiaStaraWartoscIMilczy) {
    parametry.ZapiszTekst(-1, "W_ZUS_TEMAT15", "stary temat");
    const int64_t generator = Generator(baza(), "WTY_PARAMETRY_GEN");

    {
        // Another user is changing the same row and has not committed: our update meets a lock
        // conflict at once.
        auto drugie = db.drugiePolaczenie();
        fb::exec(drugie->BazaGlowna,
                 "update WTY_PARAMETRY set WARTOSC = null where KLUCZ = 'W_ZUS_TEMAT15'");
        parametry.ZapiszTekst(-1, "W_ZUS_TEMAT15", "nowy temat");
        drugie->BazaGlowna.rollbackRetaining();
    }
    // An insert that cannot be stored (the key is longer than the column).
    const QString zaDlugi(150, QLatin1Char('K'));
    parametry.ZapiszTekst(-1, zaDlugi, "x");

    EXPECT_EQ(s(parametry.CzytajTekst(-1, "W_ZUS_TEMAT15")), "stary temat");
    EXPECT_EQ(LiczbaWierszy(baza(), "WTY_PARAMETRY"), 1);
    EXPECT_TRUE(pytania.skrypt.komunikaty().isEmpty());
    // The working transaction is usable again and the next write goes through.
    parametry.ZapiszTekst(-1, "W_ZUS_TEMAT15", "nowy temat");
    EXPECT_EQ(s(parametry.CzytajTekst(-1, "W_ZUS_TEMAT15")), "nowy temat");
    EXPECT_GE(Generator(baza(), "WTY_PARAMETRY_GEN"), generator);
}

TEST_F(Parametry, BledyOdczytuITworzeniaTabeliDochodzaDoWywolujacego) {
    // A procedure holds the table's name: creating the table fails, and no table appears.
    baza().execute("CREATE PROCEDURE WTY_PARAMETRY AS BEGIN END");
    baza().commitRetaining();
    EXPECT_THROW(parametry.ZapiszTekst(-1, "HOST15", "x"), fb::Error);
    EXPECT_THROW(parametry.CzytajTekst(-1, "HOST15"), fb::Error);
    EXPECT_FALSE(tavik::TabelaIstnieje(baza(), "WTY_PARAMETRY"));

    // A table that lacks the value column: the read itself fails.
    baza().execute("DROP PROCEDURE WTY_PARAMETRY");
    baza().execute("create table WTY_PARAMETRY (ID int not null, WLASCICIEL varchar(20), "
                   "FIRMA int, KLUCZ varchar(100))");
    baza().commitRetaining();
    EXPECT_THROW(parametry.CzytajTekst(-1, "HOST15"), fb::Error);
    EXPECT_THROW(parametry.CzytajStrumien(-1, "GridMain15"), fb::Error);
    EXPECT_TRUE(pytania.skrypt.komunikaty().isEmpty());
}

// The generator is there already (another connection made it first, or an older run left it):
// the guard takes it as it is and makes the table.
TEST_F(Parametry, ZastanyGeneratorTabeliJestPrzyjety) {
    baza().execute("CREATE GENERATOR WTY_PARAMETRY_GEN");
    baza().commitRetaining();
    parametry.ZapiszTekst(-1, "HOST15", "x");
    EXPECT_EQ(s(parametry.CzytajTekst(-1, "HOST15")), "x");
    EXPECT_TRUE(tavik::TabelaIstnieje(baza(), "WTY_PARAMETRY"));
    EXPECT_EQ(wiersz("HOST15").first, 1);
}

TEST_F(Parametry, StrumienieWracajaBajtWBajt) {
    QByteArray wszystkie;
    for (int i = 0; i < 256; ++i) wszystkie.append(char(i));
    QByteArray duzy;
    for (int i = 0; i < 300000; ++i) duzy.append(char((i % 251) ^ (i >> 8)));

    EXPECT_TRUE(parametry.CzytajStrumien(-1, "W_ZUS_WZOR_RTF15").isEmpty());
    parametry.ZapiszStrumien(-1, "W_ZUS_WZOR_RTF15", wszystkie);
    EXPECT_EQ(parametry.CzytajStrumien(-1, "W_ZUS_WZOR_RTF15"), wszystkie);
    EXPECT_EQ(wiersz("W_ZUS_WZOR_RTF15").second, wszystkie);

    parametry.ZapiszStrumien(-1, "W_ZUS_WZOR_RTF15", duzy);
    EXPECT_TRUE(parametry.CzytajStrumien(-1, "W_ZUS_WZOR_RTF15") == duzy);
    // A shorter stream replaces the whole value.
    parametry.ZapiszStrumien(-1, "W_ZUS_WZOR_RTF15", QByteArray("{\\rtf1}"));
    EXPECT_EQ(parametry.CzytajStrumien(-1, "W_ZUS_WZOR_RTF15"), QByteArray("{\\rtf1}"));
    EXPECT_EQ(LiczbaWierszy(baza(), "WTY_PARAMETRY"), 1);
}

TEST_F(Parametry, UsuniecieUkladowSiatekZabieraTylkoUkladyTegoModulu) {
    TParametry inny(baza(), "P9999");
    parametry.ZapiszStrumien(-1, "GridMain15", "a");
    parametry.ZapiszStrumien(-1, "GridMain7", "b");
    parametry.ZapiszStrumien(-1, "GridRaport15123", "c");
    parametry.ZapiszTekst(-1, "OKNO_TOP15", "10");
    parametry.ZapiszStrumien(-1, "gridMain15", "d");
    parametry.ZapiszStrumien(3, "GridMain15", "e");
    inny.ZapiszStrumien(-1, "GridMain15", "f");

    EXPECT_TRUE(parametry.UsunUkladySiatek());
    EXPECT_TRUE(parametry.CzytajStrumien(-1, "GridMain15").isEmpty());
    EXPECT_TRUE(parametry.CzytajStrumien(-1, "GridMain7").isEmpty());
    EXPECT_TRUE(parametry.CzytajStrumien(-1, "GridRaport15123").isEmpty());
    EXPECT_EQ(s(parametry.CzytajTekst(-1, "OKNO_TOP15")), "10");
    EXPECT_EQ(parametry.CzytajStrumien(-1, "gridMain15"), QByteArray("d"));
    EXPECT_EQ(parametry.CzytajStrumien(3, "GridMain15"), QByteArray("e"));
    EXPECT_EQ(inny.CzytajStrumien(-1, "GridMain15"), QByteArray("f"));
    // Committed.
    auto drugie = db.drugiePolaczenie();
    EXPECT_EQ(LiczbaWierszy(drugie->BazaGlowna, "WTY_PARAMETRY"), 4);
}

}  // namespace
