// The month editor's row on a real database, without its window: what the read brings with it,
// which fields a row lets the user change, what a save writes and what it leaves alone, and a
// save that fails halfway.
#include "tests/ledger/SrodowiskoLedgera.h"
#include "ledger/UWierszMiesiaca.h"

#include <gtest/gtest.h>

using namespace ledgertest;
using tavik::KolumnyZapisu;
using tavik::StanPola;
using tavik::TWierszMiesiaca;
using tavik::WczytajWierszMiesiaca;
using tavik::ZapiszWierszMiesiaca;

namespace {

using Wartosci = std::map<QString, fb::Value>;

// Sets up one company and one shareholder; the tests insert month rows for them. A typical test
// reads a row into a map of columns with jakWczytane, changes a few entries, saves the map with
// zapisz and checks the result in the table with kolumna.
class WierszMiesiaca : public testing::Test {
protected:
    void SetUp() override {
        wstaw(s.glowna(), QStringLiteral("AD_FIRMS"),
              {{"ID", 10}, {"NUMBER", 10}, {"SHORTNAME", "Alfa"}, {"FULLNAME", "Alfa Budownictwo sp. z o.o."}});
        s.dodajUdzialowca(7, QStringLiteral("Nowak"), QStringLiteral("Jan"));
    }

    // Reads the column straight from the table, not through WczytajWierszMiesiaca, so an error in
    // reading cannot cover up one in saving. The column name is put into the text because it
    // cannot be a bound parameter.
    fb::Value kolumna(int id, const QString& k) {
        return skalar(s.glowna(), QStringLiteral("select %1 from P7341_ZLD_DANE where ID = :ID").arg(k), {{"ID", id}});
    }
    // What the editor would write back for a row left as it was read.
    Wartosci jakWczytane(int id) {
        const TWierszMiesiaca w = WczytajWierszMiesiaca(s.glowna(), id);
        Wartosci wynik;
        // Every column the save writes gets an entry, even when its value is null. A save writes
        // null to a column that has none, so a test that gave only its changed fields would clear
        // the rest.
        for (const QString& k : KolumnyZapisu()) wynik[k] = w.Wartosc(k);
        return wynik;
    }
    // The user's ID is fixed at 1, which is the value the save test later expects in
    // LOG_IDUSER_ZM.
    bool zapisz(int id, int idFirmy, int rok, const Wartosci& wartosci, QString* blad = nullptr) {
        return ZapiszWierszMiesiaca(s.glowna(), id, 1, idFirmy, rok, wartosci, blad);
    }

    Srodowisko s;
};

TEST_F(WierszMiesiaca, ReadBringsTheCompanysNamesTheShareholderAndEveryColumnTheEditorWrites) {
    const int id = s.wstawWierszDanych(10, 7, 2024, 3,
                                       {{"UWAGI", "stare"}, {"KP_CZAS", 12.5}, {"PODATEK_PIT5W", 1}});
    const TWierszMiesiaca w = WczytajWierszMiesiaca(s.glowna(), id);
    ASSERT_TRUE(w.Znaleziony);
    EXPECT_EQ(w.IdFirmy, 10);
    EXPECT_EQ(w.Rok, 2024);
    EXPECT_EQ(w.NazwaSkrocona, "Alfa");
    EXPECT_EQ(w.NazwaPelna, "Alfa Budownictwo sp. z o.o.");
    EXPECT_EQ(w.Udzialowiec, "Nowak Jan");
    // The column is asked for in lower case on purpose: the lookup must not depend on case.
    EXPECT_EQ(w.Wartosc("uwagi").toString(), "stare");
    EXPECT_EQ(w.Wartosc("KP_CZAS").toDouble(), 12.5);
    EXPECT_TRUE(w.Wartosc("DOK_DATA_DOST").isNull());
    EXPECT_TRUE(w.Flaga("PODATEK_PIT5W"));
    // The entries are counted because a column that is null in the database, such as DOK_DATA_DOST
    // here, still has to be in the map. jakWczytane goes through the same list of columns.
    for (const QString& k : KolumnyZapisu()) EXPECT_EQ(w.Wartosci.count(k), 1u) << k.toStdString();

    // An ID without a row is reported through Znaleziony and not by an exception.
    EXPECT_FALSE(WczytajWierszMiesiaca(s.glowna(), id + 1000).Znaleziony);
}

TEST_F(WierszMiesiaca, EnablingRulesFollowTheTaxFlagsAndThePayrollSources) {
    // wiersz holds the columns that decide and kolumna the field asked about. The two results are
    // separate, since a field can show its stored value and still be locked.
    struct Przypadek {
        testy::Wartosci wiersz;
        const char* kolumna;
        bool wczytane, edytowalne;
    };
    // A tax field is loaded only when its tax flag is 1; a flag that is 0 or not given leaves it
    // unloaded and locked. A payroll source of 1 locks the fields taken from the payroll but not
    // the KWOTA ones: with ZUS_ZRODLO 1, ZUS_SP is locked and ZUS_SUMA_KWOTA stays open. Other
    // source values, 0, 2 or none, lock nothing.
    const Przypadek przypadki[] = {
        {{{"PODATEK_PIT5W", 0}}, "PODATEK_PIT5_KWOTA", false, false},
        {{{"PODATEK_PIT5W", 0}}, "PODATEK_PIT5_ZAP", false, false},
        {{}, "PODATEK_CIT_KWOTA", false, false},
        {{{"PODATEK_PIT5LW", 1}}, "PODATEK_PIT5L_KWOTA", true, true},
        // PIT-4R taken from the payroll: the amount to pay is shown, not edited.
        {{{"PODATEK_PIT4RW", 1}, {"PIT4_8_ZRODLO", 1}}, "PODATEK_PIT4R", true, false},
        {{{"PODATEK_PIT4RW", 1}, {"PIT4_8_ZRODLO", 1}}, "PODATEK_PIT4R_KWOTA", true, true},
        {{{"PODATEK_PIT4RW", 1}, {"PIT4_8_ZRODLO", 0}}, "PODATEK_PIT4R", true, true},
        {{{"PODATEK_PIT4RW", 1}}, "PODATEK_PIT4R", true, true},
        {{{"PODATEK_PIT8RW", 0}, {"PIT4_8_ZRODLO", 0}}, "PODATEK_PIT8R", false, false},
        {{{"ZUS_ZRODLO", 1}}, "ZUS_SP", true, false},
        {{{"ZUS_ZRODLO", 1}}, "ZUS_EP", true, false},
        {{{"ZUS_ZRODLO", 1}}, "ZUS_PRACOWNICY", true, false},
        {{{"ZUS_ZRODLO", 1}}, "ZUS_SUMA_KWOTA", true, true},
        {{{"ZUS_ZRODLO", 0}}, "ZUS_EP", true, true},
        {{{"ZUS_ZRODLO", 2}}, "ZUS_SP", true, true},
        {{}, "ZUS_PRACOWNICY", true, true},
    };
    // Raised before each insert, so the 16 cases use the years 2001 to 2016. Company, shareholder
    // and month are the same throughout, and the year keeps the keys distinct.
    int rok = 2000;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.kolumna);
        const int id = s.wstawWierszDanych(10, 0, ++rok, 3, p.wiersz);
        const auto stan = StanPola(QLatin1String(p.kolumna), WczytajWierszMiesiaca(s.glowna(), id));
        EXPECT_EQ(stan.Wczytane, p.wczytane);
        EXPECT_EQ(stan.Edytowalne, p.edytowalne);
    }
}

TEST_F(WierszMiesiaca, SaveWritesTheEditorsColumnsStampsTheUserAndLeavesTheComputedFiguresAlone) {
    const int id = s.wstawWierszDanych(10, 7, 2024, 3,
                                       {{"UWAGI", "stare"}, {"KP_CZAS", 12.5}, {"WYN_UWAGI", "do usunięcia"},
                                        {"ZUS_SP", fb::Decimal(123456, 4)}, {"ZUS_SUMA", 2500},
                                        {"ZUS_SUMA_BP", 999.99}, {"ZUS_SPOLECZNE", 11.11}, {"ZUS_ZDROWOTNE", 22.22},
                                        {"ZUS_FP", 3.33}, {"VAT_7", 555}});
    // Starting from the values as read keeps KP_CZAS and ZUS_SP in the map, so the save has to
    // write them back unchanged.
    Wartosci w = jakWczytane(id);
    w[QStringLiteral("UWAGI")] = QStringLiteral("nowe");
    // The digits 12345 with one decimal place, that is 1234.5, the number expected when the column
    // is read again.
    w[QStringLiteral("FK_CZAS")] = fb::Decimal(12345, 1);
    w.erase(QStringLiteral("WYN_UWAGI"));  // a column not given is written as null
    QString blad;
    ASSERT_TRUE(zapisz(id, 10, 2024, w, &blad)) << blad.toStdString();
    // The error text is left empty by a save that succeeds.
    EXPECT_TRUE(blad.isEmpty());

    EXPECT_EQ(kolumna(id, "UWAGI").toString(), "nowe");
    EXPECT_EQ(kolumna(id, "KP_CZAS").toDouble(), 12.5);
    EXPECT_EQ(kolumna(id, "FK_CZAS").toDouble(), 1234.5);
    EXPECT_TRUE(kolumna(id, "WYN_UWAGI").isNull());
    // A value read goes back exactly, to the last of its four decimals.
    EXPECT_EQ(kolumna(id, "ZUS_SP").toDecimal(), fb::Decimal(123456, 4));
    EXPECT_EQ(kolumna(id, "LOG_IDUSER_ZM").toInt(), 1);
    EXPECT_FALSE(kolumna(id, "LOG_DATA_ZM").isNull());
    // The computed figures are never the editor's to write.
    EXPECT_EQ(kolumna(id, "ZUS_SUMA").toDouble(), 2500);
    // The seeded amounts all differ, so a value written to the wrong one of these columns would
    // show as well.
    EXPECT_EQ(kolumna(id, "ZUS_SUMA_BP").toDouble(), 999.99);
    EXPECT_EQ(kolumna(id, "ZUS_SPOLECZNE").toDouble(), 11.11);
    EXPECT_EQ(kolumna(id, "ZUS_ZDROWOTNE").toDouble(), 22.22);
    EXPECT_EQ(kolumna(id, "ZUS_FP").toDouble(), 3.33);
    EXPECT_EQ(kolumna(id, "VAT_7").toDouble(), 555);
}

TEST_F(WierszMiesiaca, OpeningBalanceIsOneFlagForTheWholeCompanyYear) {
    wstaw(s.glowna(), QStringLiteral("AD_FIRMS"), {{"ID", 20}, {"NUMBER", 20}, {"SHORTNAME", "Beta"}, {"FULLNAME", "Beta"}});
    const int styczen = s.wstawWierszDanych(10, 0, 2024, 1, {{"BO_PRZENIESIONY", 0}});
    const int luty = s.wstawWierszDanych(10, 0, 2024, 2, {{"BO_PRZENIESIONY", 0}});
    // The shareholder's row is of the same company and year, so it has to follow the flag like the
    // company's own rows. The two rows of another year and another company below must stay at 0.
    const int lutyUdzialowca = s.wstawWierszDanych(10, 7, 2024, 2, {{"BO_PRZENIESIONY", 0}});
    const int marzec = s.wstawWierszDanych(10, 0, 2024, 3, {{"BO_PRZENIESIONY", 0}});
    const int innyRok = s.wstawWierszDanych(10, 0, 2023, 12, {{"BO_PRZENIESIONY", 0}});
    const int innaFirma = s.wstawWierszDanych(20, 0, 2024, 2, {{"BO_PRZENIESIONY", 0}});

    EXPECT_FALSE(WczytajWierszMiesiaca(s.glowna(), luty).Flaga("BO_PRZENIESIONY"));
    Wartosci w = jakWczytane(luty);
    w[QStringLiteral("BO_PRZENIESIONY")] = 1;
    ASSERT_TRUE(zapisz(luty, 10, 2024, w));
    for (int id : {styczen, luty, lutyUdzialowca, marzec}) EXPECT_EQ(kolumna(id, "BO_PRZENIESIONY").toInt(), 1) << id;
    EXPECT_EQ(kolumna(innyRok, "BO_PRZENIESIONY").toInt(), 0);
    EXPECT_EQ(kolumna(innaFirma, "BO_PRZENIESIONY").toInt(), 0);

    // March was not the row that was saved. Clearing the flag from it shows that any month of the
    // year can change it for all the others, in both directions.
    EXPECT_TRUE(WczytajWierszMiesiaca(s.glowna(), marzec).Flaga("BO_PRZENIESIONY"));
    w = jakWczytane(marzec);
    w[QStringLiteral("BO_PRZENIESIONY")] = 0;
    ASSERT_TRUE(zapisz(marzec, 10, 2024, w));
    for (int id : {styczen, luty, lutyUdzialowca, marzec}) EXPECT_EQ(kolumna(id, "BO_PRZENIESIONY").toInt(), 0) << id;

    // Ticked in one month only (written by someone else): every month of the year reads it.
    fb::exec(s.glowna(), "update P7341_ZLD_DANE set BO_PRZENIESIONY = 1 where ID = :ID", {{"ID", lutyUdzialowca}});
    s.glowna().commitRetaining();
    // January's own column is still 0 here. The flag it reads comes from the shareholder's
    // February row, so one ticked row in the company's year is enough.
    EXPECT_TRUE(WczytajWierszMiesiaca(s.glowna(), styczen).Flaga("BO_PRZENIESIONY"));
    EXPECT_FALSE(WczytajWierszMiesiaca(s.glowna(), innyRok).Flaga("BO_PRZENIESIONY"));
}

TEST_F(WierszMiesiaca, SaveThatFailsHalfwayRollsBackBothStatements) {
    const int id = s.wstawWierszDanych(10, 0, 2024, 3, {{"UWAGI", "stare"}, {"BO_PRZENIESIONY", 0}});
    // This row gives the propagation something to update; without it the trigger below would have
    // nothing to stop.
    const int inny = s.wstawWierszDanych(10, 0, 2024, 4, {{"BO_PRZENIESIONY", 0}});
    // The propagation to the other months fails; the row's own update must not survive it.
    s.glowna().execute("create exception E_EDYCJA_TEST 'awaria testowa'");
    // The condition lets the saved row's own update through and raises the exception for any other
    // row whose flag changes. The failure therefore comes after the first statement has done its
    // work, which is what makes the rollback visible.
    s.glowna().execute(QStringLiteral("create trigger T_EDYCJA_TEST for P7341_ZLD_DANE before update as begin "
                                      "if (new.ID <> %1 and new.BO_PRZENIESIONY is distinct from old.BO_PRZENIESIONY) "
                                      "then exception E_EDYCJA_TEST; end")
                           .arg(id));
    // Firebird puts new triggers and exceptions into effect at commit, so this has to come before
    // the save.
    s.glowna().commitRetaining();

    Wartosci w = jakWczytane(id);
    w[QStringLiteral("UWAGI")] = QStringLiteral("nowe");
    w[QStringLiteral("BO_PRZENIESIONY")] = 1;
    QString blad;
    // The database error does not leave the function as an exception: the result is false and the
    // server's message is in blad.
    EXPECT_FALSE(zapisz(id, 10, 2024, w, &blad));
    EXPECT_TRUE(blad.contains("awaria testowa")) << blad.toStdString();
    // These reads use the connection that did the save, which would still see its own uncommitted
    // changes. The old text therefore proves that the update was undone.
    EXPECT_EQ(kolumna(id, "UWAGI").toString(), "stare");
    EXPECT_EQ(kolumna(id, "BO_PRZENIESIONY").toInt(), 0);
    EXPECT_EQ(kolumna(inny, "BO_PRZENIESIONY").toInt(), 0);
    // The stamp is written with the row and has to vanish with it, or the row would claim a change
    // that was not kept.
    EXPECT_TRUE(kolumna(id, "LOG_DATA_ZM").isNull());

    // The connection goes on working after the rollback, and the same values are saved once
    // the cause is gone.
    s.glowna().execute("drop trigger T_EDYCJA_TEST");
    s.glowna().commitRetaining();
    ASSERT_TRUE(zapisz(id, 10, 2024, w, &blad)) << blad.toStdString();
    EXPECT_EQ(kolumna(id, "UWAGI").toString(), "nowe");
    EXPECT_EQ(kolumna(inny, "BO_PRZENIESIONY").toInt(), 1);
}

}  // namespace
