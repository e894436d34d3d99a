// Creation and upgrade of the module's tables on real embedded databases.
#include "tests/db/SchematTestowy.h"

#include "platform/pytania/Pytania.h"
#include "hostapi/Q7Blokady.h"
#include "db/UAktualizacjaTabel.h"
#include "db/Uparametry.h"
#include "db/uBlokada.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace schemat_test;
using tavik::TParametry;

namespace {

const QString KomunikatBlokady = QStringLiteral(
    "Nastąpiła próba aktualizacji bazy danych wtyczki \"Tavik\". Niestety ktoś inny w tej chwili "
    "aktualizuje tabelę danych tej wtyczki. Proszę chwilę poczekać i ponownie spróbować "
    "uruchomić wtyczkę");
const QString KomunikatWersji = QStringLiteral(
    "Wersja bazy danych jest starsza niż wersja wtyczki. Proszę zaktualizować wtyczkę do "
    "najnowszej wersji!");

class Schemat : public ::testing::Test {
protected:
    bool uzupelnij() {
        const bool wynik = tavik::UzupelnijSchemat(db.polaczenie, parametry, raport);
        // Whatever the way out, the upgrade lock is not left behind.
        EXPECT_EQ(q7::LiczbaBlokad(&db.baza()), 0);
        return wynik;
    }
    QString wersja() { return parametry.CzytajTekst(-1, "WERSJABAZY", "brak"); }
    int64_t wierszeWersji() {
        return fb::scalar(baza(), "select count(*) from WTY_PARAMETRY where KLUCZ = 'WERSJABAZY'")
            .toInt();
    }
    QStringList komunikaty() const { return pytania.skrypt.komunikaty(); }
    fb::Database& baza() { return db.baza(); }

    // The user links as "roster row:user" pairs, and whether their ids are all different.
    QStringList powiazania(bool* idRozne = nullptr) {
        fb::Query q(baza());
        q.prepare("select ID, ID_ZLD_FIRMY, ID_UZYTKOWNIKA from P7341_ZLD_UZYTKOWNICY "
                  "order by ID_ZLD_FIRMY");
        q.execute();
        QStringList wynik;
        QSet<int64_t> id;
        while (q.next()) {
            wynik << QStringLiteral("%1:%2").arg(q.field(1).toInt()).arg(q.field(2).toInt());
            id.insert(q.field(0).toInt());
        }
        if (idRozne) *idRozne = id.size() == wynik.size();
        return wynik;
    }

    void oczekujPelnegoPrzebiegu() {
        EXPECT_EQ(s(pasek.zdarzenia),
                  "max 15\nopis Aktualizacja bazy danych... proszę czekać. \nopis ok");
        EXPECT_EQ(pasek.pozycje,
                  (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15}));
    }

    TBazaTestowa db;
    tavik::TPytaniaZastepcze pytania;
    TParametry parametry{db.baza()};
    TPasekZapis pasek;
    tavik::TRaport raport{&pasek, &tavik::ZglaszanieOkien()};
};

TEST_F(Schemat, PustaBazaDostajeWszystkoWWersji15) {
    ASSERT_TRUE(uzupelnij());
    EXPECT_TRUE(komunikaty().isEmpty());
    EXPECT_EQ(OpisSchematu(baza()), OczekiwanyOpis());
    EXPECT_EQ(s(wersja()), "15");
    EXPECT_EQ(wierszeWersji(), 1);
    // The user-link copy ran on an empty roster.
    EXPECT_EQ(LiczbaWierszy(baza(), "P7341_ZLD_UZYTKOWNICY"), 0);
    EXPECT_EQ(Generator(baza(), "P7341_ZLD_UZYTKOWNICY_GEN"), 0);
    oczekujPelnegoPrzebiegu();

    // Everything is committed: another connection sees the same schema and version, and its own
    // run has nothing to do.
    auto drugie = db.drugiePolaczenie();
    EXPECT_EQ(OpisSchematu(drugie->BazaGlowna), OczekiwanyOpis());
    TParametry drugieParametry(drugie->BazaGlowna);
    tavik::TRaport drugiRaport;
    EXPECT_TRUE(tavik::UzupelnijSchemat(*drugie, drugieParametry, drugiRaport));
    EXPECT_EQ(OpisSchematu(baza()), OczekiwanyOpis());
}

TEST_F(Schemat, NazwyZastrzezoneListyZadanDzialajaWZapytaniach) {
    ASSERT_TRUE(uzupelnij());
    fb::exec(baza(), "insert into P7341_ZLD_LISTA (ID, ID_DANE, NAZWA, \"CHECK\", SORT) "
                     "values (gen_id(P7341_ZLD_LISTA_GEN, 1), 7, 'Zadanie', 1, 2)");
    EXPECT_EQ(fb::scalar(baza(), "select \"CHECK\" + SORT from P7341_ZLD_LISTA").toInt(), 3);
}

TEST_F(Schemat, Wersja3PrzechodziKroki4Do15IDostajePowiazaniaZWlascicielami) {
    ZbudujWersje(baza(), 3);
    // Roster rows of two users, and a ledger row, kept through the upgrade.
    fb::exec(baza(), "insert into P7341_ZLD_FIRMY (ID, ID_UZYTKOWNIKA, IDFIRMY, IDUDZIALOWCA, ROK, "
                     "ADRESYDW) values (3, 5, 101, 0, 2023, 'a@b.pl')");
    fb::exec(baza(), "insert into P7341_ZLD_FIRMY (ID, ID_UZYTKOWNIKA, IDFIRMY, IDUDZIALOWCA, ROK) "
                     "values (4, 7, 102, 0, 2023)");
    fb::exec(baza(), "insert into P7341_ZLD_FIRMY (ID, ID_UZYTKOWNIKA, IDFIRMY, IDUDZIALOWCA, ROK) "
                     "values (9, 5, 102, 12, 2024)");
    fb::exec(baza(), "insert into P7341_ZLD_DANE (ID, IDFIRMY, IDUDZIALOWCA, ROK, MIESIAC, "
                     "LOG_IDUSER_ZM, JPK_UWAGI) values (1, 101, 0, 2023, 5, 5, 'uwagi')");
    baza().commitRetaining();

    ASSERT_TRUE(uzupelnij());
    EXPECT_TRUE(komunikaty().isEmpty());
    EXPECT_EQ(OpisSchematu(baza()), OczekiwanyOpis());
    EXPECT_EQ(s(wersja()), "15");
    EXPECT_EQ(wierszeWersji(), 1);
    bool idRozne = false;
    EXPECT_EQ(s(powiazania(&idRozne)), "3:5\n4:7\n9:5");
    EXPECT_TRUE(idRozne);
    EXPECT_EQ(Generator(baza(), "P7341_ZLD_UZYTKOWNICY_GEN"), 3);
    EXPECT_EQ(s(fb::scalar(baza(), "select ADRESYDW from P7341_ZLD_FIRMY where ID = 3").toString()),
              "a@b.pl");
    EXPECT_EQ(s(fb::scalar(baza(), "select JPK_UWAGI from P7341_ZLD_DANE").toString()), "uwagi");
    oczekujPelnegoPrzebiegu();
}

TEST_F(Schemat, Wersja11ZIndeksamiUsuwaIOdtwarzaWszystkieCztery) {
    // The four indexes are there, ascending: only the drop and create of step 13 makes them
    // descending.
    ZbudujWersje(baza(), 11, /*indeksyRosnace=*/true);
    fb::exec(baza(), "insert into P7341_ZLD_FIRMY (ID, ID_UZYTKOWNIKA, IDFIRMY, IDUDZIALOWCA, ROK) "
                     "values (1, 5, 101, 0, 2023)");
    baza().commitRetaining();

    ASSERT_TRUE(uzupelnij());
    EXPECT_TRUE(komunikaty().isEmpty());
    EXPECT_EQ(OpisSchematu(baza()), OczekiwanyOpis());
    EXPECT_EQ(fb::scalar(baza(), "select count(*) from rdb$indices where rdb$index_name "
                                 "starting with 'P7341' and rdb$index_type = 1")
                  .toInt(),
              4);
    // Steps 4 to 11 did not run again: no user link was copied a second time.
    EXPECT_EQ(LiczbaWierszy(baza(), "P7341_ZLD_UZYTKOWNICY"), 0);
    EXPECT_EQ(s(wersja()), "15");
}

// Databases on which the run changes nothing: the current version, a newer one, and a
// database that another instance is upgrading. Another connection holds "VX_UPDATE" in every
// case, so a run that asked for the lock would be refused and say so.
struct NicNieZmienia {
    const char* nazwa;
    int wersja;
    bool wynik;
    QString komunikat;
};

void PrintTo(const NicNieZmienia& p, std::ostream* os) { *os << p.nazwa; }

class SchematBezZmian : public Schemat, public ::testing::WithParamInterface<NicNieZmienia> {};

TEST_P(SchematBezZmian, NieWykonujeKrokowINieRuszaSchematu) {
    const NicNieZmienia& przypadek = GetParam();
    // No module table at all: any step that ran would create one.
    if (przypadek.wersja > 0)
        parametry.ZapiszTekst(-1, "WERSJABAZY", QString::number(przypadek.wersja));
    auto inny = db.drugiePolaczenie();
    tavik::TBlokada blokadaInnego(*inny);
    ASSERT_TRUE(blokadaInnego.Zablokuj("VX_UPDATE"));

    EXPECT_EQ(uzupelnij(), przypadek.wynik);
    EXPECT_EQ(s(komunikaty()), s(przypadek.komunikat));
    EXPECT_TRUE(TabeleModulu(baza()).isEmpty());
    EXPECT_EQ(s(wersja()), przypadek.wersja > 0 ? std::to_string(przypadek.wersja) : "brak");
    EXPECT_TRUE(pasek.zdarzenia.isEmpty());
    EXPECT_TRUE(pasek.pozycje.isEmpty());
    // The other instance still holds its lock.
    tavik::TBlokada proba(db.polaczenie);
    EXPECT_FALSE(proba.Zablokuj("VX_UPDATE"));
    proba.Odblokuj();
}

INSTANTIATE_TEST_SUITE_P(
    Przypadki, SchematBezZmian,
    ::testing::Values(NicNieZmienia{"Wersja15", 15, true, QString()},
                      NicNieZmienia{"Wersja16", 16, false, KomunikatWersji},
                      NicNieZmienia{"ZajetaBlokada", 0, false, KomunikatBlokady}),
    [](const auto& info) { return std::string(info.param.nazwa); });

TEST_F(Schemat, Wersja3ZTabelaPowiazanPomijaCalyKrok4) {
    ZbudujWersje(baza(), 3);
    UtworzTabele(baza(), "P7341_ZLD_UZYTKOWNICY", 4);
    fb::exec(baza(), "insert into P7341_ZLD_FIRMY (ID, ID_UZYTKOWNIKA, IDFIRMY, IDUDZIALOWCA, ROK) "
                     "values (1, 5, 101, 0, 2023)");
    baza().commitRetaining();

    ASSERT_TRUE(uzupelnij());
    EXPECT_TRUE(komunikaty().isEmpty());
    // No step-4 columns on the roster and ledger tables, no sent-mail log, no copied links;
    // every other step ran.
    EXPECT_EQ(OpisSchematu(baza()), OczekiwanyOpis(/*bezKroku4=*/true));
    EXPECT_EQ(LiczbaWierszy(baza(), "P7341_ZLD_UZYTKOWNICY"), 0);
    EXPECT_EQ(s(wersja()), "15");
}

// A run that fails in a later step: the earlier steps stay committed, the version does not
// move, the lock is released; once the obstacle is gone, the next run ends at the same schema
// as a clean one.
struct Przeszkoda {
    const char* nazwa;
    const char* utworz;
    const char* usun;
    const char* tekstTabeli;
    const char* kolumnaPrzedBledem;  // added by an earlier step, committed before the failure
    const char* brakujacaTabela;     // created by the failed step; nullptr: none
    const char* brakujacyIndeks;     // created by the failed step; nullptr: none
};

void PrintTo(const Przeszkoda& p, std::ostream* os) { *os << p.nazwa; }

class SchematPoBledzie : public Schemat, public ::testing::WithParamInterface<Przeszkoda> {};

TEST_P(SchematPoBledzie, PonownyPrzebiegKonczyNaTymSamymSchemacie) {
    const Przeszkoda& p = GetParam();
    fb::exec(baza(), p.utworz);
    baza().commitRetaining();

    EXPECT_FALSE(uzupelnij());
    ASSERT_EQ(komunikaty().size(), 1);
    const QString prefiks = QStringLiteral("Błąd aktualizacji bazy danych do wersji 15") +
                            QString::fromUtf8(p.tekstTabeli) +
                            QStringLiteral(". Proszę skontaktować się z działem wsparcia firmy "
                                           "Brevik sp. z o.o.\r\n");
    EXPECT_TRUE(komunikaty()[0].startsWith(prefiks)) << s(komunikaty()[0]);
    EXPECT_GT(komunikaty()[0].size(), prefiks.size()) << "no database error text";
    EXPECT_EQ(pasek.zdarzenia.last(), QStringLiteral("opis Błąd!"));
    EXPECT_EQ(s(wersja()), "brak");
    EXPECT_TRUE(tavik::KolumnaIstnieje(baza(), "P7341_ZLD_DANE", p.kolumnaPrzedBledem));
    if (p.brakujacaTabela) {
        EXPECT_FALSE(tavik::TabelaIstnieje(baza(), p.brakujacaTabela));
    }
    if (p.brakujacyIndeks) {
        EXPECT_FALSE(tavik::IndeksIstnieje(baza(), p.brakujacyIndeks));
    }

    fb::exec(baza(), p.usun);
    baza().commitRetaining();
    pytania.skrypt.wpisy.clear();
    pasek.zdarzenia.clear();
    pasek.pozycje.clear();

    ASSERT_TRUE(uzupelnij());
    EXPECT_TRUE(komunikaty().isEmpty()) << s(komunikaty());
    EXPECT_EQ(OpisSchematu(baza()), OczekiwanyOpis());
    EXPECT_EQ(s(wersja()), "15");
    EXPECT_EQ(wierszeWersji(), 1);
    EXPECT_EQ(LiczbaWierszy(baza(), "P7341_ZLD_UZYTKOWNICY"), 0);
    oczekujPelnegoPrzebiegu();
}

INSTANTIATE_TEST_SUITE_P(
    Przypadki, SchematPoBledzie,
    ::testing::Values(
        // A procedure holds the log table's name: step 4 fails after creating the link table,
        // which is dropped again so that the next run repeats the step whole.
        Przeszkoda{"Krok4", "CREATE PROCEDURE P7341_ZLD_LOG AS BEGIN END",
                   "DROP PROCEDURE P7341_ZLD_LOG", " tabela: ZLD_LOG", "BO_PRZENIESIONY",
                   "P7341_ZLD_UZYTKOWNICY", nullptr},
        // A procedure holds the checklist's name: step 8 fails after steps 1 to 7 committed.
        Przeszkoda{"Krok8", "CREATE PROCEDURE P7341_ZLD_LISTA AS BEGIN END",
                   "DROP PROCEDURE P7341_ZLD_LISTA", " tabela: ZLD_LISTA",
                   "ZUS_WYROWNANIE", "P7341_ZLD_LISTA", nullptr},
        // An expression index has no segments, so the ledger index looks missing while its name
        // is taken: step 12 fails after steps 1 to 11 committed.
        Przeszkoda{"Krok12",
                   "CREATE INDEX P7341_ZLD_DANE_IDX1 ON SEMAFORY COMPUTED BY (UPPER(NAZWA))",
                   "DROP INDEX P7341_ZLD_DANE_IDX1", " INDEX", "ZUS_CZY_WAKACJE_SKLADKOWE",
                   nullptr, "P7341_ZLD_FIRMY_IDX1"}),
    [](const auto& info) { return std::string(info.param.nazwa); });

// Objects a step makes that are there already, without what the step checks first (a table's
// generator without its table, as another connection's create leaves it for a moment): they
// are taken as they are, and the run ends at the schema of a clean one.
TEST_F(Schemat, ZastaneObiektyKrokuSaPrzyjete) {
    for (const char* generator : {"P7341_ZLD_FIRMY_GEN", "P7341_ZLD_UZYTKOWNICY_GEN",
                                  "P7341_ZLD_LOG_GEN", "P7341_ZLD_LISTA_GEN"})
        baza().execute(QStringLiteral("CREATE GENERATOR ") + QLatin1String(generator));
    baza().commitRetaining();

    ASSERT_TRUE(uzupelnij());
    EXPECT_TRUE(komunikaty().isEmpty()) << s(komunikaty());
    EXPECT_EQ(OpisSchematu(baza()), OczekiwanyOpis());
    EXPECT_EQ(s(wersja()), "15");
    oczekujPelnegoPrzebiegu();
}

TEST_F(Schemat, PowtorzoneKrokiKolumnNicNieZmieniaja) {
    // As if an earlier run had added all of its columns and failed before writing the version:
    // the whole schema is there, the stored version says 2.
    ASSERT_TRUE(uzupelnij());
    parametry.ZapiszTekst(-1, "WERSJABAZY", "2");
    pasek.zdarzenia.clear();
    pasek.pozycje.clear();

    ASSERT_TRUE(uzupelnij());
    EXPECT_TRUE(komunikaty().isEmpty()) << s(komunikaty());
    EXPECT_EQ(OpisSchematu(baza()), OczekiwanyOpis());
    EXPECT_EQ(s(wersja()), "15");
    EXPECT_EQ(wierszeWersji(), 1);
    oczekujPelnegoPrzebiegu();
}

TEST(SchematZapytania, TabelaIIndeksIstnieja) {
    TBazaTestowa db;
    EXPECT_TRUE(tavik::TabelaIstnieje(db.baza(), "SEMAFORY"));
    EXPECT_FALSE(tavik::TabelaIstnieje(db.baza(), "semafory"));
    EXPECT_FALSE(tavik::TabelaIstnieje(db.baza(), "P7341_ZLD_FIRMY"));
    fb::exec(db.baza(), "create index SEMAFORY_IDX on SEMAFORY (NAZWA)");
    db.baza().commitRetaining();
    EXPECT_TRUE(tavik::IndeksIstnieje(db.baza(), "SEMAFORY_IDX"));
    EXPECT_FALSE(tavik::IndeksIstnieje(db.baza(), "SEMAFORY_IDX2"));
    EXPECT_TRUE(tavik::KolumnaIstnieje(db.baza(), "SEMAFORY", "NAZWA"));
    EXPECT_FALSE(tavik::KolumnaIstnieje(db.baza(), "SEMAFORY", "KLUCZ"));
}

}  // namespace
