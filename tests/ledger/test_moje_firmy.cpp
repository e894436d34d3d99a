// A user's roster of a year on a real database, without the settings window: the list, the
// removal of the user's link, and the year copy with what it skips, what it links again, what
// it fills in, and how a failure leaves nothing behind.
#include "tests/ledger/SrodowiskoLedgera.h"
#include "ledger/UMojeFirmy.h"
#include "db/uBlokada.h"
#include "hostapi/Q7Blokady.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace ledgertest;
using tavik::TFirmaUzytkownika;
using tavik::TMojeFirmy;
using tavik::TWynikKopiiRoku;

namespace {

// Each test gets a fresh environment with the years 2024 and 2025 and works as user 1. The helpers
// write host companies and shareholders straight into the main database and count roster rows and
// links there, so results are checked apart from what the module itself reports.
class MojeFirmy : public testing::Test {
protected:
    void SetUp() override {
        // The window's reporting: a wait for another user's key lets the events run.
        moje.UstawZglaszanie(&tavik::ZglaszanieOkien());
        // The fixture numbers its roster rows and links from 1; the module's own rows take theirs
        // from the generators.
        s.glowna().execute(QStringLiteral("set generator P7341_ZLD_FIRMY_GEN to 1000"));
        s.glowna().execute(QStringLiteral("set generator P7341_ZLD_UZYTKOWNICY_GEN to 1000"));
        s.glowna().commitRetaining();
        // The first argument is the id of the year's row, which the shareholders refer to: 1
        // stands for 2024 and 2 for 2025.
        s.dodajRok(1, 2024);
        s.dodajRok(2, 2025);
    }

    // The company's number is its id plus 100, so a test notices when one is taken for the other.
    // The short name is the first ten characters of the full one, and an empty NIP is stored as
    // null.
    void firma(int id, const QString& pelna, const QString& nip = QString()) {
        wstaw(s.glowna(), QStringLiteral("AD_FIRMS"),
              {{"ID", id}, {"NUMBER", id + 100}, {"SHORTNAME", pelna.left(10)}, {"FULLNAME", pelna},
               {"TAXID", nip.isEmpty() ? fb::Value() : fb::Value(nip)}});
    }
    // A shareholder record belongs to one year: idRoku is the id given in SetUp, not the year
    // itself. The names and the NIP are plain values so that a test can pass null for them.
    void udzialowiec(int id, int idRoku, const fb::Value& nazwisko, const fb::Value& imie, const fb::Value& nip,
                     int sposob = 1) {
        wstaw(s.glowna(), QStringLiteral("Q7_UDZIALOWCY"),
              {{"ID", id}, {"LATA_KALEND_ID", idRoku}, {"NAZWISKO", nazwisko}, {"IMIE_PIERWSZE", imie},
               {"NIP", nip}, {"SPOSOB_ROZLICZENIA_PODATKU", sposob}});
    }

    // Counts the roster rows of the year whoever looks after them; the links of one user are
    // counted by powiazania.
    int wierszeRoku(int rok) {
        return int(skalar(s.glowna(), "select count(*) from P7341_ZLD_FIRMY where ROK = :R", {{"R", rok}}).toInt());
    }
    // The link table has no year of its own, so the year comes from the joined roster row.
    int powiazania(int rok, int uzytkownik = 1) {
        return int(skalar(s.glowna(),
                          "select count(*) from P7341_ZLD_UZYTKOWNICY u join P7341_ZLD_FIRMY f on f.ID = u.ID_ZLD_FIRMY "
                          "where f.ROK = :R and u.ID_UZYTKOWNIKA = :U",
                          {{"R", rok}, {"U", uzytkownik}})
                       .toInt());
    }
    int idWiersza(int idFirmy, int idUdzialowca, int rok) {
        return int(skalar(s.glowna(),
                          "select ID from P7341_ZLD_FIRMY where IDFIRMY = :F and IDUDZIALOWCA = :U and ROK = :R",
                          {{"F", idFirmy}, {"U", idUdzialowca}, {"R", rok}})
                       .toInt());
    }
    // A column name cannot be a bound parameter, so it goes into the statement's text; the tests
    // pass fixed names.
    fb::Value kolumna(int id, const QString& k) {
        return skalar(s.glowna(), QStringLiteral("select %1 from P7341_ZLD_FIRMY where ID = :ID").arg(k), {{"ID", id}});
    }
    // (company, shareholder) of the user's list, in list order.
    QList<std::pair<int, int>> klucze(const std::vector<TFirmaUzytkownika>& lista) {
        QList<std::pair<int, int>> k;
        for (const auto& f : lista) k.append({f.IdFirmy, f.IdUdzialowca});
        return k;
    }

    // Members are built in the order of declaration: the environment must come first, since the
    // roster object takes its main database.
    Srodowisko s;
    TMojeFirmy moje{s.glowna(), 1};
};

// The rows are made in another order than the list returns them: Alfa's own row is the last one
// inserted for the year and comes first. Shareholder 0 stands for the company itself, ahead of its
// shareholders 7 and 8.
TEST_F(MojeFirmy, ListShowsTheUsersRowsOfTheYearWithTheShareholdersNipOrTheCompanys) {
    firma(20, "Beta Handel sp. j.", "5250000020");
    firma(10, "Alfa Usługi", "5250000010");
    udzialowiec(7, 2, "Nowak", "Jan", "7770000007");
    udzialowiec(8, 2, "Kowalska", fb::Value(), fb::Value());
    const int beta = s.rosterZOpiekunem(20, 0, 2025, {{"EMAIL", "biuro@beta.pl"}, {"RODZAJ_FK", 1}});
    const int nowak = s.rosterZOpiekunem(10, 7, 2025);
    const int kowalska = s.rosterZOpiekunem(10, 8, 2025);
    const int alfa = s.rosterZOpiekunem(10, 0, 2025);
    s.rosterZOpiekunem(10, 0, 2024);                  // another year
    s.opiekun(s.roster(30, 0, 2025), 2);             // another user's company

    const auto lista = moje.Lista(2025);
    EXPECT_EQ(klucze(lista), (QList<std::pair<int, int>>{{10, 0}, {10, 7}, {10, 8}, {20, 0}}));
    ASSERT_EQ(lista.size(), 4u);
    EXPECT_EQ(lista[0].Id, alfa);
    EXPECT_EQ(lista[0].Nip, "5250000010");
    EXPECT_TRUE(lista[0].Udzialowiec.isNull());
    // The number from the host (10 + 100), not the company's id.
    EXPECT_EQ(lista[0].FirmaNr.toInt(), 110);
    EXPECT_EQ(lista[1].Id, nowak);
    EXPECT_EQ(lista[1].Nip, "7770000007");
    EXPECT_EQ(lista[1].Udzialowiec.toString(), "Nowak Jan");
    EXPECT_EQ(lista[2].Id, kowalska);
    EXPECT_EQ(lista[2].Nip, "5250000010") << "a shareholder without a NIP shows the company's";
    EXPECT_TRUE(lista[2].Udzialowiec.isNull()) << "no first name: no name at all";
    EXPECT_EQ(lista[3].Id, beta);
    EXPECT_EQ(lista[3].FirmaPelna, "Beta Handel sp. j.");
    // The first ten characters of "Beta Handel sp. j.", as the helper stored them.
    EXPECT_EQ(lista[3].FirmaSkrot, "Beta Hande");
    EXPECT_EQ(lista[3].Email, "biuro@beta.pl");
    // Typ carries the roster's RODZAJ_FK.
    EXPECT_EQ(lista[3].Typ.toInt(), 1);
}

// Six rows of 2024 belong to the user. Two are carried over (the company itself and Jan Nowak),
// four are skipped with a reason, and the other user's company 30 does not count as either. A
// second run then has to change nothing.
TEST_F(MojeFirmy, CopyCarriesTheRosterOverOnceAndSkipsArchivedMissingAndOtherUsersRows) {
    // Nothing in the previous year: nothing written, and that is a success.
    TWynikKopiiRoku pusta = moje.KopiujZPoprzedniegoRoku(2025);
    EXPECT_TRUE(pusta.Udana);
    EXPECT_EQ(wierszeRoku(2025), 0);

    firma(10, "Alfa");
    firma(20, "Beta");
    firma(30, "Gamma");
    // Shareholders get a new id with each year, so the copy has to find the same person again: 7
    // of 2024 is 17 of 2025 because surname, first name, NIP and settlement method agree. The next
    // two pairs each differ in one of these and must not match.
    udzialowiec(7, 1, "Nowak", "Jan", "111", 1);
    udzialowiec(8, 1, "Kowalska", "Anna", "222", 1);
    udzialowiec(9, 1, "Wiśniewski", "Piotr", fb::Value(), 2);
    udzialowiec(17, 2, "Nowak", "Jan", "111", 1);          // Jan Nowak again in 2025
    udzialowiec(18, 2, "Kowalska", "Anna", "999", 1);      // another NIP: not the same person
    udzialowiec(19, 2, "Wiśniewski", "Piotr", fb::Value(), 1);  // another settlement method
    s.rosterZOpiekunem(10, 0, 2024, {{"EMAIL", "alfa@firma.pl"}});
    s.rosterZOpiekunem(10, 7, 2024);
    s.rosterZOpiekunem(10, 8, 2024);
    s.rosterZOpiekunem(10, 9, 2024);
    s.rosterZOpiekunem(40, 0, 2024);                          // company gone from the host
    s.rosterZOpiekunem(20, 0, 2024, {{"ARCHIWALNA", 1}});     // archived
    s.opiekun(s.roster(30, 0, 2024), 2);                      // another user's company

    const TWynikKopiiRoku wynik = moje.KopiujZPoprzedniegoRoku(2025);
    ASSERT_TRUE(wynik.Udana) << wynik.Blad.toStdString();
    EXPECT_EQ(wynik.Utworzone, 2);
    // The archived one, the company gone, the two shareholders without their record of the year:
    // each named with why.
    EXPECT_EQ(wynik.Pominiete, 4);
    // Company 20 is archived, company 40 has no host record, and shareholders 8 and 9 have no
    // match in 2025.
    ASSERT_EQ(wynik.PominieteFirmy.size(), 4u);
    QStringList powody;
    for (const auto& p : wynik.PominieteFirmy) powody << p.Nazwa + ": " + p.Powod;
    EXPECT_TRUE(powody.contains("Beta: firma archiwalna")) << powody.join(" | ").toStdString();
    // Without a host record there is no name to show, so the id from the roster stands in for it.
    EXPECT_TRUE(powody.contains("firma nr 40: firmy nie ma już w systemie BREVIK SQL")) << powody.join(" | ").toStdString();
    // The filter keeps entries containing the text, so this also proves that the shareholder is
    // reported once.
    EXPECT_TRUE(powody.filter("Alfa Kowalska Anna: udziałowiec nie ma w roku 2025").size() == 1)
        << powody.join(" | ").toStdString();
    const QString raport = wynik.Raport(2025);
    // The report is given the target year and names the year before it as the source.
    EXPECT_TRUE(raport.startsWith("Skopiowano firm z roku 2024: 2.\r\nPominięto: 4")) << raport.toStdString();
    EXPECT_TRUE(raport.contains("\r\n - Beta: firma archiwalna")) << raport.toStdString();
    // The copied row points to 17, the shareholder's id of 2025, and not to the 7 it was copied
    // from.
    EXPECT_EQ(klucze(moje.Lista(2025)), (QList<std::pair<int, int>>{{10, 0}, {10, 17}}));
    EXPECT_EQ(wierszeRoku(2025), 2);
    EXPECT_EQ(kolumna(idWiersza(10, 0, 2025), "EMAIL").toString(), "alfa@firma.pl");

    // The second copy finds everything in place.
    const TWynikKopiiRoku znowu = moje.KopiujZPoprzedniegoRoku(2025);
    ASSERT_TRUE(znowu.Udana);
    EXPECT_EQ(znowu.Utworzone, 0);
    EXPECT_EQ(znowu.Dolaczone, 0);
    EXPECT_EQ(wierszeRoku(2025), 2);
    // Still two: a link that is already there is not added again, and the run above counted none
    // as joined.
    EXPECT_EQ(powiazania(2025), 2);
    // The copy works for user 1 alone, so company 30 brings user 2 nothing in the new year.
    EXPECT_EQ(powiazania(2025, 2), 0);
}

// Removing a company deletes the user's link and nothing else. The copy must therefore find the
// existing row of 2025 and link it again, without overwriting it from 2024 or adding a second row.
// The e-mail and PODATEK_PIT5 differ between the years to show which row the values came from.
TEST_F(MojeFirmy, RemovedCompanyComesBackWithItsParametersOfTheYearAndOtherLinksStay) {
    firma(10, "Alfa");
    s.rosterZOpiekunem(10, 0, 2024, {{"EMAIL", "stary@alfa.pl"}, {"PODATEK_PIT5", 1}});
    const int biezacy = s.rosterZOpiekunem(10, 0, 2025, {{"EMAIL", "nowy@alfa.pl"}, {"PODATEK_PIT5", 0}});
    s.opiekun(biezacy, 2);
    // A month row of February 2025, there to prove that the month data outlive the removal.
    const int dane = s.wstawWierszDanych(10, 0, 2025, 2);

    ASSERT_TRUE(moje.UsunPowiazanie(biezacy));
    EXPECT_TRUE(moje.Lista(2025).empty());
    EXPECT_EQ(powiazania(2025, 2), 1) << "another user's link stays";
    EXPECT_EQ(wierszeRoku(2025), 1) << "the roster row stays";
    EXPECT_EQ(int(skalar(s.glowna(), "select count(*) from P7341_ZLD_DANE where ID = :I", {{"I", dane}}).toInt()), 1);

    const TWynikKopiiRoku wynik = moje.KopiujZPoprzedniegoRoku(2025);
    ASSERT_TRUE(wynik.Udana);
    EXPECT_EQ(wynik.Utworzone, 0);
    // Dolaczone counts links made to a roster row that already existed; Utworzone counts new
    // roster rows, here none.
    EXPECT_EQ(wynik.Dolaczone, 1);
    const auto lista = moje.Lista(2025);
    ASSERT_EQ(lista.size(), 1u);
    // The same id as before the removal: the old row is back in the list, not a copy of it.
    EXPECT_EQ(lista[0].Id, biezacy);
    EXPECT_EQ(lista[0].Email, "nowy@alfa.pl");
    EXPECT_EQ(kolumna(biezacy, "PODATEK_PIT5").toInt(), 0);
    EXPECT_EQ(wierszeRoku(2025), 1);
}

// Two rows are copied, one with its parameters set and one with them null, and each column is
// compared in both. A null becomes the value that reads the same to the user, for example
// ZUS_CZY_PLACI becomes 1. ARCHIWALNA, WYNAGRODZENIA and TERMIN_WYN stay null even where the
// source had a value.
TEST_F(MojeFirmy, CopiedRowTakesThePreviousYearsValuesAndFillsTheNullsAsTheirMeaningIs) {
    firma(10, "Alfa");
    firma(20, "Beta");
    // One row with its parameters set, one with every parameter null.
    s.rosterZOpiekunem(10, 0, 2024,
                       {{"RODZAJ_FK", 2},
                        {"UWAGI", "Klient płaci przelewem"},
                        {"ZUS_DATA_PR", QDate(2025, 6, 30)},
                        {"ZUS_CZY_PLACI", 0},
                        {"PODATEK_STALY_CIT_KWOTA", fb::Decimal(1234567, 4)},
                        {"VAT_OKRES", 1},
                        {"TERMIN_ZUS", 15},
                        {"ADRESYUDW", "a@b.pl;c@d.pl"},
                        {"ARCHIWALNA", 0},
                        {"WYNAGRODZENIA", 1},
                        {"TERMIN_WYN", 10}});
    s.rosterZOpiekunem(20, 0, 2024);
    ASSERT_TRUE(moje.KopiujZPoprzedniegoRoku(2025).Udana);
    const int pelny = idWiersza(10, 0, 2025), pusty = idWiersza(20, 0, 2025);

    struct Przypadek {
        const char* kolumna;
        fb::Value zUstawionego;  // from the row with the value set
        fb::Value zPustego;      // from the row with null
    };
    const Przypadek przypadki[] = {
        {"ID_UZYTKOWNIKA", -1, -1},
        {"RODZAJ_FK", 2, -1},  // null is "not chosen", not "KPiR"
        {"UWAGI", "Klient płaci przelewem", ""},
        {"ZUS_DATA_PR", QDate(2025, 6, 30), fb::Value()},
        {"ZUS_CZY_PLACI", 0, 1},  // null reads "pays ZUS"
        {"PODATEK_STALY_CIT_KWOTA", 123.4567, 0.0},
        {"VAT_OKRES", 1, 0},
        {"TERMIN_ZUS", 15, 0},
        {"ADRESYUDW", "a@b.pl;c@d.pl", ""},
        {"EMAIL", "", ""},
        {"ARCHIWALNA", fb::Value(), fb::Value()},
        {"WYNAGRODZENIA", fb::Value(), fb::Value()},
        {"TERMIN_WYN", fb::Value(), fb::Value()},
    };
    for (const Przypadek& p : przypadki) {
        for (const auto& [id, oczekiwana] : {std::pair{pelny, p.zUstawionego}, std::pair{pusty, p.zPustego}}) {
            const fb::Value v = kolumna(id, QString::fromLatin1(p.kolumna));
            SCOPED_TRACE(std::string(p.kolumna) + (id == pelny ? " (set)" : " (null)"));
            // Checked apart from the value, because null, an empty text and zero are different
            // outcomes in this table.
            EXPECT_EQ(v.isNull(), oczekiwana.isNull());
            // Amounts are compared as numbers, so the scale of the stored decimal does not matter:
            // Decimal(1234567, 4) is 123.4567. The other kinds are compared as text.
            if (oczekiwana.kind() == fb::Value::Kind::Double) {
                EXPECT_DOUBLE_EQ(v.toDouble(), oczekiwana.toDouble());
            } else if (!oczekiwana.isNull()) {
                EXPECT_EQ(v.toString(), oczekiwana.toString());
            }
        }
    }
}

// The copy is one transaction: when one company fails, the rows and links already written for the
// others must go as well. A trigger that refuses only company 30 provides the failure.
TEST_F(MojeFirmy, FailingInsertRollsTheWholeCopyBack) {
    firma(10, "Alfa");
    firma(20, "Beta");
    firma(30, "Gamma");
    s.rosterZOpiekunem(10, 0, 2024);
    s.rosterZOpiekunem(20, 0, 2024);
    s.rosterZOpiekunem(30, 0, 2024);
    // Beta's row of the year is there, the user's link to it was removed.
    const int beta = s.roster(20, 0, 2025);
    // The database refuses the third company's row, after the first two were written.
    s.glowna().execute(QStringLiteral("create exception E_KOPIA 'odmowa zapisu'"));
    // The trigger below refers to the exception, so the exception is committed first.
    s.glowna().commitRetaining();
    s.glowna().execute(QStringLiteral(
        "create trigger T_KOPIA for P7341_ZLD_FIRMY active before insert position 0 as begin "
        "if (new.IDFIRMY = 30) then exception E_KOPIA; end"));
    s.glowna().commitRetaining();

    const TWynikKopiiRoku wynik = moje.KopiujZPoprzedniegoRoku(2025);
    EXPECT_FALSE(wynik.Udana);
    EXPECT_TRUE(wynik.Blad.contains("odmowa zapisu")) << wynik.Blad.toStdString();
    // The one row is Beta's, which was there before; Alfa's insert has been undone.
    EXPECT_EQ(wierszeRoku(2025), 1);
    EXPECT_EQ(powiazania(2025), 0) << "not even the link to the row that was there";
    EXPECT_TRUE(moje.Lista(2025).empty());

    // Nothing of the failed copy is left pending: the next one starts clean.
    s.glowna().execute(QStringLiteral("drop trigger T_KOPIA"));
    s.glowna().commitRetaining();
    const TWynikKopiiRoku potem = moje.KopiujZPoprzedniegoRoku(2025);
    ASSERT_TRUE(potem.Udana) << potem.Blad.toStdString();
    // Alfa and Gamma are new; Beta's row existed and only gets its link.
    EXPECT_EQ(potem.Utworzone, 2);
    EXPECT_EQ(potem.Dolaczone, 1);
    EXPECT_EQ(wierszeRoku(2025), 3);
    EXPECT_EQ(idWiersza(20, 0, 2025), beta);
}

}  // namespace

// Two users share both companies and copy the year at the same time. The key of a company's entry
// makes the second copy wait, and after the wait it has to look again and link the row it finds
// instead of inserting its own.
TEST_F(MojeFirmy, TwoCopiesOfTheYearAtOnceMakeOneRosterRowPerCompany) {
    firma(10, "Alfa");
    firma(20, "Beta");
    const int alfa = s.rosterZOpiekunem(10, 0, 2024, {{"EMAIL", "alfa@firma.pl"}});
    const int beta = s.rosterZOpiekunem(20, 0, 2024);
    s.opiekun(alfa, 2);
    s.opiekun(beta, 2);
    // The other connection sees only committed rows.
    s.glowna().commitRetaining();

    // The other caretaker's copy is under way: it holds Alfa's key of 2025 and has inserted the
    // row, not yet committed; it commits a moment later.
    fb::Database inna;
    inna.setName(s.sciezkaGlownej());
    inna.connect();
    tavik::TBlokada jego(inna);
    ASSERT_TRUE(jego.Zablokuj(tavik::TBlokada::KluczWpisuFirmy(10, 0, 2025)));
    fb::exec(inna, "insert into P7341_ZLD_FIRMY (ID, ID_UZYTKOWNIKA, IDFIRMY, IDUDZIALOWCA, ROK, EMAIL) "
                   "values (5000, -1, 10, 0, 2025, 'jego@firma.pl')");
    // Id 5000 is far above the generators, which start from 1000, so it cannot meet an id the
    // module draws here.
    fb::exec(inna, "insert into P7341_ZLD_UZYTKOWNICY (ID, ID_UZYTKOWNIKA, ID_ZLD_FIRMY) values (5000, 2, 5000)");
    // The timer fires only when this thread runs its events, so the waiting copy has to process
    // them, as set up by the reporting in SetUp; otherwise the key would not be released. The
    // commit comes before the release: whoever gets the key next must already see the row.
    QTimer::singleShot(400, [&] {
        inna.commitRetaining();
        jego.Odblokuj();
    });
    const TWynikKopiiRoku wynik = moje.KopiujZPoprzedniegoRoku(2025);
    ASSERT_TRUE(wynik.Udana) << wynik.Blad.toStdString();
    EXPECT_EQ(wierszeRoku(2025), 2);
    // Beta is created by this copy; Alfa is joined to the row 5000 of the other one.
    EXPECT_EQ(wynik.Utworzone, 1);
    EXPECT_EQ(wynik.Dolaczone, 1);
    EXPECT_EQ(idWiersza(10, 0, 2025), 5000);
    EXPECT_EQ(klucze(moje.Lista(2025)), (QList<std::pair<int, int>>{{10, 0}, {20, 0}}));
    // User 2 has only the link he inserted himself: this copy of Beta gave him none.
    EXPECT_EQ(powiazania(2025, 2), 1);
    // Gives back whatever the connection still holds before it closes.
    q7::ZwolnijBlokady(&inna);
    inna.disconnect();
}
