// The company-year parameters without their window, on a real database: the e-mail checks, the
// rules between fields, the picker's list, the turn into edit mode, the checks before a save and
// the save with its user link, and a save that fails halfway.
#include "tests/ledger/SrodowiskoLedgera.h"
#include "ledger/UEdycjaFirm.h"

#include <gtest/gtest.h>

// Texts in failure messages as they read.
inline void PrintTo(const QString& tekst, std::ostream* os) { *os << '"' << tekst.toStdString() << '"'; }

using namespace ledgertest;
using namespace tavik;

namespace {

// SetUp gives each database test the same companies, shareholders, income sources, rights and
// three roster rows. The tests then take TEdycjaFirm through its steps: ListaWyboru offers
// entries, Wybierz or Wczytaj fills Wiersz and settles add or edit mode, Sprawdz returns a message
// or an empty text, and Zapisz writes the row and the user's link. What was stored is read back
// with plain SQL, apart from the editor's own loading. The address checks and the rules between
// fields are free functions, tested from tables without the fixture.
constexpr int Rok = 2024;

// GoogleTest builds a new object of this class for every TEST_F, so a test may change s and its
// rows without touching the next one. SetUp inserts fixed ids, which relies on s starting without
// those rows.
class EdycjaFirm : public testing::Test {
protected:
    void SetUp() override {
        // Rows the fixture writes take small ids; the module's own come from the generators.
        fb::exec(s.glowna(), QStringLiteral("set generator P7341_ZLD_FIRMY_GEN to 1000"));
        fb::exec(s.glowna(), QStringLiteral("set generator P7341_ZLD_UZYTKOWNICY_GEN to 1000"));
        s.glowna().commitRetaining();

        // The first argument is the id that LATA_KALEND_ID and the last argument of
        // dodajUdzialowca refer to: 1 is Rok, 2 the year before.
        s.dodajRok(1, Rok);
        s.dodajRok(2, Rok - 1);
        // Ids and numbers run in different orders: Gamma is id 40 but number 3, Delta id 50 but
        // number 4. The picker's expected order 3, 4, 10, 20 therefore comes from the number;
        // neither id nor name would give it.
        firma(10, 10, "Alfa", 0);
        firma(20, 20, "Beta", 1);   // a partnership: only its shareholders are listed
        firma(30, 5, "Próba", 0, 1);  // a test company
        firma(40, 3, "Gamma", 0);
        firma(50, 4, "Delta", 0);   // no rights for the user
        s.dodajUdzialowca(7, "Nowak", "Jan", 1);
        s.dodajUdzialowca(8, "Kowalska", "Ewa", 1);
        s.dodajUdzialowca(9, "Stary", "Adam", 2);  // the year before
        s.dodajUdzialowca(11, "Zieliński", "Piotr", 1);
        s.dodajUdzialowca(12, "Testowy", "Tomasz", 1);
        udzial(1, 20, 7);
        udzial(2, 20, 7);  // a second income source of the same shareholder
        udzial(3, 20, 8);
        // udzial writes year id 1 here too, so the source and the share count for Rok. It is the
        // shareholder's own record, with year id 2, that must keep this entry out of the picker.
        udzial(4, 20, 9);
        udzial(5, 40, 11);
        // Gives the test company a shareholder, so both its own entry and the shareholder's have
        // to be dropped. It has no rights row either, but neither has Delta, which is listed, so
        // the missing right is not what hides it.
        udzial(6, 30, 12);
        // Rights go to user 1, the one the tests work as unless they change IdUzytkownika. Company
        // 50 is left out so that Sprawdz has a choice to refuse.
        for (int f : {10, 20, 40}) wstaw(s.glowna(), "AD_FIRM_RIGHTS", {{"ID", f}, {"USERID", 1}, {"FIRMID", f}});

        wlasnaAlfa = s.rosterZOpiekunem(10, 0, Rok, {{"EMAIL", "alfa@alfa.pl"}});
        // Linked to user 2 only. TERMIN_ZUS 15 and ZUS_CZY_PLACI 0 differ from a new row's 10 and
        // 1, so a load that fell back on the defaults would show.
        nowakDrugiego = s.roster(20, 7, Rok,
                                 {{"EMAIL", "nowak@beta.pl"}, {"TERMIN_ZUS", 15}, {"ZUS_CZY_PLACI", 0}, {"VAT_27", 1}});
        s.opiekun(nowakDrugiego, 2);
        s.rosterZOpiekunem(40, 0, Rok - 1);
    }

    void firma(int id, int numer, const QString& nazwa, int typ, int testowa = 0) {
        wstaw(s.glowna(), "AD_FIRMS",
              {{"ID", id}, {"NUMBER", numer}, {"SHORTNAME", nazwa}, {"FULLNAME", nazwa + " sp. z o.o."},
               {"FIRM_TYPE", typ}, {"TESTOWA", testowa}});
    }
    // One id serves both the source and the share, which ID_ZRODLA joins. Calling this twice for
    // the same company and shareholder with different ids makes two sources, as for shareholder 7.
    void udzial(int id, int idFirmy, int idUdzialowca) {
        wstaw(s.glowna(), "Q7_ZRODLA_PRZYCHODOW", {{"ID", id}, {"ID_W_SYSTEMIE", idFirmy}, {"LATA_KALEND_ID", 1}});
        wstaw(s.glowna(), "Q7_UDZIALY",
              {{"ID", id}, {"ID_ZRODLA", id}, {"ID_UDZIALOWCA", idUdzialowca}, {"LATA_KALEND_ID", 1}, {"UDZIAL", 0.5}});
    }

    // Finds an entry by its exact text in the list the editor gives at that moment. A missing
    // entry is recorded as a failure but does not stop the test, which goes on with a default
    // entry.
    TPozycjaWyboru pozycja(TEdycjaFirm& e, const QString& tekst) {
        for (const TPozycjaWyboru& p : e.ListaWyboru())
            if (p.Tekst == tekst) return p;
        ADD_FAILURE() << "no entry " << tekst.toStdString();
        return {};
    }
    // The column name is pasted into the statement because SQL parameters can stand for values
    // only, so pass nothing but fixed column names.
    fb::Value kolumna(int id, const QString& k) {
        return skalar(s.glowna(), QStringLiteral("select %1 from P7341_ZLD_FIRMY where ID = :ID").arg(k), {{"ID", id}});
    }
    // Counts the year's rows for the pair whoever they are linked to, so a duplicate of another
    // user's row shows up as 2.
    int wiersze(int idFirmy, int idUdzialowca) {
        return int(skalar(s.glowna(),
                          "select count(*) from P7341_ZLD_FIRMY where IDFIRMY = :F and IDUDZIALOWCA = :U and ROK = :R",
                          {{"F", idFirmy}, {"U", idUdzialowca}, {"R", Rok}})
                       .toInt());
    }
    // Returns a count rather than a yes or no, so a link added twice is told from one added once.
    int linki(int idZld, int idUzytkownika) {
        return int(skalar(s.glowna(),
                          "select count(*) from P7341_ZLD_UZYTKOWNICY where ID_ZLD_FIRMY = :Z and ID_UZYTKOWNIKA = :U",
                          {{"Z", idZld}, {"U", idUzytkownika}})
                       .toInt());
    }
    // Works on its own copy of the values, so the map passed in, such as the editor's loaded row,
    // stays as it was.
    static TWartosciFirmy zAdresem(TWartosciFirmy w, const QString& adres = "biuro@firma.pl") {
        w["EMAIL"] = adres;
        return w;
    }

    Srodowisko s;
    int wlasnaAlfa = 0, nowakDrugiego = 0;
};

TEST(AdresEmail, AddressAndListChecks) {
    struct Przypadek {
        const char* tekst;
        bool adres, lista;
    };
    const Przypadek przypadki[] = {
        {"jan.kowalski@firma.pl", true, true},
        {"a-b_c.9@e-f.g.pl", true, true},
        {"", false, true},                     // an empty address fails, an empty list passes
        {"@b.pl", true, true},                 // nothing needed before '@' or between it and the '.'
        {"jan@firma.", false, false},          // its only '.' after '@' is the last character
        {"jan@firma", false, false},           // no '.' after '@'
        {"jan.kowalski@firma", false, false},  // a '.' only before '@'
        {"jan@firma.pl.", false, false},
        {"jan@@firma.pl", false, false},
        {"a@b@firma.pl", false, false},
        {"jan kowalski@firma.pl", false, false},  // one piece of a list, not an address
        {"łukasz@firma.pl", false, false},
        {"jan+biuro@firma.pl", false, false},
        {"a@b.pl; c@d.pl", false, true},       // two addresses, a semicolon and a blank
        {"a@b.pl;c@d.pl", false, true},
        {"  a@b.pl", false, true},             // leading blanks skipped
        {"a@b.pl  ", false, true},
        {"a@b.pl c@d.pl", false, true},        // a blank separates too
        {"a@b.pl\r\nc@d.pl", false, true},     // and so do line breaks
        {"a@b.pl ; c@d.pl", false, true},
        {"a@b.pl;", false, false},             // ';' as the very last character
        {"a@b.pl;;c@d.pl", false, false},      // two ';' with nothing between
        {"a@b.pl; ;c@d.pl", false, false},     // ... or only blanks
        {";a@b.pl", false, false},
        {"a@b.pl;c@d", false, false},
    };
    for (const Przypadek& p : przypadki) {
        const QString t = QString::fromUtf8(p.tekst);
        EXPECT_EQ(PoprawnyAdresEmail(t), p.adres) << p.tekst;
        EXPECT_EQ(PoprawnaListaEmail(t), p.lista) << p.tekst;
    }
    // An empty piece marks a place where an address is missing: between two semicolons, even with
    // a blank there, or after a final one. Blanks alone give no pieces at all, which fits a blank
    // list being no error.
    EXPECT_EQ(CzesciListyEmail("a@b.pl; ;c@d.pl"), QStringList({"a@b.pl", "", "c@d.pl"}));
    EXPECT_EQ(CzesciListyEmail("a@b.pl;"), QStringList({"a@b.pl", ""}));
    EXPECT_TRUE(CzesciListyEmail("   ").isEmpty());
}

// The box is enabled when at least one of the two taxes is ticked, and its tick survives only
// then. Opening a row is the exception: a stored tick with neither tax stays ticked and enabled,
// while the same input outside opening clears it. In every case the amount shows exactly when the
// resulting tick is on.
TEST(RegulyFirmy, LumpSumAdvancesNeedTheirTaxes) {
    struct Przypadek {
        bool pit5, pit5l, zaznaczona, przyOtwarciu;
        bool aktywna, wynikZaznaczona, kwota;
    };
    const Przypadek przypadki[] = {
        {true, false, true, false, true, true, true},
        {false, true, true, false, true, true, true},
        {true, true, false, false, true, false, false},
        {false, false, true, false, false, false, false},  // both unticked: unticked and disabled
        {false, false, false, false, false, false, false},
        {false, false, false, true, false, false, false},  // a new row opens with the box disabled
        {false, false, true, true, true, true, true},      // a stored tick is not taken away on opening
    };
    for (const Przypadek& p : przypadki) {
        const TStanZaliczki pit = ZaliczkaPit(p.pit5, p.pit5l, p.zaznaczona, p.przyOtwarciu);
        EXPECT_EQ(pit.Aktywna, p.aktywna) << p.pit5 << p.pit5l << p.zaznaczona << p.przyOtwarciu;
        EXPECT_EQ(pit.Zaznaczona, p.wynikZaznaczona) << p.pit5 << p.pit5l << p.zaznaczona << p.przyOtwarciu;
        EXPECT_EQ(pit.KwotaWidoczna, p.kwota) << p.pit5 << p.pit5l << p.zaznaczona << p.przyOtwarciu;
        // CIT follows the same rule with its one tax.
        const TStanZaliczki cit = ZaliczkaCit(p.pit5 || p.pit5l, p.zaznaczona, p.przyOtwarciu);
        EXPECT_EQ(cit.Aktywna, p.aktywna);
        EXPECT_EQ(cit.Zaznaczona, p.wynikZaznaczona);
        EXPECT_EQ(cit.KwotaWidoczna, p.kwota);
    }
}

// PoprawZrodloZus changes source 2 to 1 when czyPrac is 0 and returns whether it changed anything.
// With czyPrac -1 the source 2 stands, so only 0 triggers the correction, not every value other
// than 1.
TEST(RegulyFirmy, PayrollLessBenefitsNeedsTheEntityToPayEmployeesZus) {
    struct Przypadek {
        int czyPrac, zrodlo;
        bool poprawione;
        int wynik;
    };
    const Przypadek przypadki[] = {
        {0, 2, true, 1}, {1, 2, false, 2}, {0, 1, false, 1}, {0, 0, false, 0}, {-1, 2, false, 2},
    };
    for (const Przypadek& p : przypadki) {
        // The function writes into its argument, so it gets a copy and the table row stays
        // constant.
        int zrodlo = p.zrodlo;
        EXPECT_EQ(PoprawZrodloZus(p.czyPrac, zrodlo), p.poprawione) << p.czyPrac << " " << p.zrodlo;
        EXPECT_EQ(zrodlo, p.wynik) << p.czyPrac << " " << p.zrodlo;
    }
}

TEST_F(EdycjaFirm, PickerListsTheYearsShareholdersAndCompaniesButNeverTheUsersOwnRows) {
    struct Wpis {
        int nr;
        QString tekst;
        int idFirmy, idUdzialowca;
    };
    // Builds a new editor on every call, so the list follows whichever user s.polaczenie holds at
    // that time.
    const auto lista = [this] {
        TEdycjaFirm e(s.polaczenie, Rok);
        QList<Wpis> w;
        for (const TPozycjaWyboru& p : e.ListaWyboru()) w.append({p.NrFirmy, p.Tekst, p.IdFirmy, p.IdUdzialowca});
        return w;
    };
    // Turns the entries into plain texts such as "4|Delta|50|0", so that a mismatch prints
    // readably and the order is compared as well.
    const auto opis = [](const QList<Wpis>& w) {
        QStringList t;
        for (const Wpis& p : w) t << QStringLiteral("%1|%2|%3|%4").arg(p.nr).arg(p.tekst).arg(p.idFirmy).arg(p.idUdzialowca);
        return t;
    };
    // Alfa is the user's own row of the year; Beta's row of Nowak is only another user's, so it
    // stays. Gamma's row of the year before does not count. A partnership is listed only by its
    // shareholders, a test company not at all; a shareholder with two sources once.
    EXPECT_EQ(opis(lista()), QStringList({"3|Gamma|40|0", "3|Gamma Zieliński Piotr|40|11", "4|Delta|50|0",
                                          "20|Beta Kowalska Ewa|20|8", "20|Beta Nowak Jan|20|7"}));

    // For user 2 the picture turns round: Nowak's row is now the user's own and drops out, while
    // Alfa's belongs to user 1 and appears. Delta is listed for both users, because missing rights
    // are reported by Sprawdz and not filtered here.
    s.polaczenie.IdUzytkownika = 2;
    EXPECT_EQ(opis(lista()), QStringList({"3|Gamma|40|0", "3|Gamma Zieliński Piotr|40|11", "4|Delta|50|0",
                                          "10|Alfa|10|0", "20|Beta Kowalska Ewa|20|8"}));
}

// Wybierz returns true when the year already has a row for the chosen pair, and then loads it.
// Saving must update that row, so the count stays 1, and add a link for user 1 beside the one of
// user 2.
TEST_F(EdycjaFirm, ChoosingAnotherUsersRowEditsItAndLinksTheUserOnce) {
    TEdycjaFirm e(s.polaczenie, Rok);
    EXPECT_FALSE(e.TrybEdycji());
    ASSERT_TRUE(e.Wybierz(pozycja(e, "Beta Nowak Jan")));
    ASSERT_TRUE(e.TrybEdycji());
    EXPECT_EQ(e.Wiersz().Id, nowakDrugiego);
    EXPECT_EQ(e.Wiersz().Udzialowiec, "Beta Nowak Jan");
    EXPECT_EQ(e.Wiersz().NrFirmy, 20);
    EXPECT_EQ(e.Wiersz().Wartosci.at("EMAIL").toString(), "nowak@beta.pl");
    EXPECT_EQ(e.Wiersz().Wartosci.at("TERMIN_ZUS").toInt(), 15);
    EXPECT_EQ(e.Wiersz().Wartosci.at("ZUS_CZY_PLACI").toInt(), 0);

    // Starts from the loaded values, so the fields the test does not touch go back as they were
    // read.
    TWartosciFirmy w = e.Wiersz().Wartosci;
    w["EMAIL"] = "jan.nowak@beta.pl";
    w["TERMIN_ZUS"] = 20;
    EXPECT_EQ(e.Sprawdz(w), "");
    QString blad;
    ASSERT_TRUE(e.Zapisz(w, &blad)) << blad.toStdString();
    EXPECT_EQ(wiersze(20, 7), 1);
    EXPECT_EQ(kolumna(nowakDrugiego, "EMAIL").toString(), "jan.nowak@beta.pl");
    EXPECT_EQ(kolumna(nowakDrugiego, "TERMIN_ZUS").toInt(), 20);
    EXPECT_EQ(kolumna(nowakDrugiego, "VAT_27").toInt(), 1);  // not the editor's: kept
    EXPECT_EQ(linki(nowakDrugiego, 1), 1);
    EXPECT_EQ(linki(nowakDrugiego, 2), 1);

    // Saving again, or editing a row the user is already linked to, adds no second link.
    ASSERT_TRUE(e.Zapisz(w));
    EXPECT_EQ(linki(nowakDrugiego, 1), 1);
    TEdycjaFirm wlasna(s.polaczenie, Rok);
    ASSERT_TRUE(wlasna.Wczytaj(wlasnaAlfa));
    ASSERT_TRUE(wlasna.Zapisz(wlasna.Wiersz().Wartosci));
    EXPECT_EQ(linki(wlasnaAlfa, 1), 1);
}

TEST_F(EdycjaFirm, ANewRowStoresTheDefaultsWithNoKindOfBookkeepingAsMinusOne) {
    TEdycjaFirm e(s.polaczenie, Rok);
    // False here means that the year has no row yet for this pair, not that the choice failed:
    // Wybrano is true and the editor stays in add mode.
    EXPECT_FALSE(e.Wybierz(pozycja(e, "Gamma Zieliński Piotr")));
    EXPECT_FALSE(e.TrybEdycji());
    EXPECT_TRUE(e.Wybrano());
    const TWartosciFirmy w = zAdresem(DomyslneWartosciFirmy());
    EXPECT_EQ(e.Sprawdz(w), "");
    QString blad;
    ASSERT_TRUE(e.Zapisz(w, &blad)) << blad.toStdString();

    // A successful insert moves the editor to edit mode with the new row's id, so a second save
    // would find the row it has just written.
    ASSERT_TRUE(e.TrybEdycji());
    const int id = e.Wiersz().Id;
    // SetUp set the generators to 1000, so a larger id shows that the row took its id from the
    // generator.
    EXPECT_GT(id, 1000);
    EXPECT_EQ(wiersze(40, 11), 1);
    EXPECT_EQ(linki(id, 1), 1);
    const std::pair<const char*, fb::Value> oczekiwane[] = {
        {"ID_UZYTKOWNIKA", -1}, {"IDFIRMY", 40},     {"IDUDZIALOWCA", 11},  {"ROK", Rok},
        {"RODZAJ_FK", -1},      {"EMAIL", "biuro@firma.pl"},                 {"ZUS_CZY_PLACI", 1},
        {"ZUS_CZY_PRAC", 0},    {"ZUS_ZRODLO", 0},   {"TERMIN_ZUS", 10},    {"PIT4_8_ZRODLO", 0},
        {"PRAC_OKRES", 0},      {"TERMIN_PRAC", 20}, {"PODATEK_OKRES", 0},  {"TERMIN_PODATEK", 20},
        {"CIT_OKRES", 0},       {"TERMIN_CIT", 20},  {"VAT_OKRES", 0},      {"TERMIN_VAT", 25},
        {"TERMIN_WYN", 0},      {"ARCHIWALNA", 0},   {"PODATEK_STALY", 0},  {"PODATEK_STALY_KWOTA", fb::Decimal(0, 4)},
        {"VAT_KOR_KUP", 0},     {"WYNAGRODZENIA", 0}, {"ADRESYDW", ""},     {"UWAGI", ""},
    };
    // Values are compared as text so that one table can hold numbers, texts and a decimal. Null is
    // ruled out separately, because ADRESYDW and UWAGI must be stored as empty text.
    for (const auto& [k, v] : oczekiwane) {
        const fb::Value zapisana = kolumna(id, QLatin1String(k));
        EXPECT_FALSE(zapisana.isNull()) << k;
        EXPECT_EQ(zapisana.toString(), v.toString()) << k;
    }
    // What the editor does not show stays null in a new row.
    for (const char* k : {"ZUS_DATA_PR", "ZUS_CZY_PR", "ZUS_SPOLECZNE", "VAT_27", "ZUS_OKRES"})
        EXPECT_TRUE(kolumna(id, QLatin1String(k)).isNull()) << k;
}

TEST_F(EdycjaFirm, ChecksRunInOrderAndStopAtTheFirstThatFails) {
    struct Przypadek {
        const char* wybor;  // nullptr: nothing chosen
        const char* email;
        const char* dw;
        QString komunikat;
    };
    // Each failing row that can do so also breaks the later rules, which proves the order. Delta,
    // for example, comes with an empty address and a list ending in ';', yet only the missing
    // right is reported.
    const Przypadek przypadki[] = {
        {nullptr, "", "a@b.pl;", "Należy wybrać firmę lub firmę i udziałowca!"},
        {"Delta", "", "a@b.pl;", "Brak uprawnień do wybranej firmy. \r\nUprawnienie nadaje się w systemie BREVIK SQL!"},
        {"Gamma", "", "a@b.pl;",
         "Brak lub niepoprawny adres e-mail! Wprowadź adres e-mail w polu: \"Adres e-mail\". "},
        {"Gamma", "biuro@gamma", "", "Brak lub niepoprawny adres e-mail! Wprowadź adres e-mail w polu: \"Adres e-mail\". "},
        {"Gamma", "biuro@gamma.pl", "a@b.pl;",
         "Niepoprawny jeden z adresów e-mail w polu \"Adresy e-mail DW\"! Pamiętaj, aby adresy oddzielać średnikami."},
        {"Gamma", "biuro@gamma.pl", "a@b.pl; c@d.pl", ""},
    };
    for (const Przypadek& p : przypadki) {
        // A new editor for each row, so that no choice carries over from the one before.
        TEdycjaFirm e(s.polaczenie, Rok);
        if (p.wybor) e.Wybierz(pozycja(e, QString::fromUtf8(p.wybor)));
        TWartosciFirmy w = zAdresem(DomyslneWartosciFirmy(), QString::fromUtf8(p.email));
        w["ADRESYDW"] = QString::fromUtf8(p.dw);
        w["ADRESYUDW"] = "to nie są adresy;;";  // never checked
        EXPECT_EQ(e.Sprawdz(w), p.komunikat) << (p.wybor ? p.wybor : "-") << " " << p.email << " " << p.dw;
    }
    // The blind-copy list is stored as typed.
    TEdycjaFirm e(s.polaczenie, Rok);
    e.Wybierz(pozycja(e, "Gamma"));
    TWartosciFirmy w = zAdresem(DomyslneWartosciFirmy());
    w["ADRESYUDW"] = "to nie są adresy;;";
    ASSERT_TRUE(e.Zapisz(w));
    EXPECT_EQ(kolumna(e.Wiersz().Id, "ADRESYUDW").toString(), "to nie są adresy;;");
}

// The row is written without ZUS_CZY_PLACI and TERMIN_VAT. The first is read as 1 while the second
// stays null, so the replacement is special to the payer field. The amount 12.3456 must come back
// as 123456 with four decimal places, without rounding.
TEST_F(EdycjaFirm, LoadingTakesANullPayerForAPayerAndNamesTheCompanyAndShareholder) {
    const int id = s.roster(40, 11, Rok, {{"EMAIL", "g@g.pl"}, {"RODZAJ_FK", 2}, {"PODATEK_STALY_KWOTA", 12.3456}});
    TEdycjaFirm e(s.polaczenie, Rok);
    // An unknown id returns false and leaves the editor in add mode; the same object can then load
    // a real row.
    EXPECT_FALSE(e.Wczytaj(99999));
    EXPECT_FALSE(e.TrybEdycji());
    ASSERT_TRUE(e.Wczytaj(id));
    EXPECT_EQ(e.Wiersz().IdFirmy, 40);
    EXPECT_EQ(e.Wiersz().IdUdzialowca, 11);
    EXPECT_EQ(e.Wiersz().NrFirmy, 3);
    EXPECT_EQ(e.Wiersz().Udzialowiec, "Gamma Zieliński Piotr");
    EXPECT_EQ(e.Wiersz().Wartosci.at("ZUS_CZY_PLACI").toInt(), 1);
    EXPECT_EQ(e.Wiersz().Wartosci.at("RODZAJ_FK").toInt(), 2);
    EXPECT_EQ(e.Wiersz().Wartosci.at("PODATEK_STALY_KWOTA").toDecimal(), fb::Decimal(123456, 4));
    EXPECT_TRUE(e.Wiersz().Wartosci.at("TERMIN_VAT").isNull());

    TEdycjaFirm alfa(s.polaczenie, Rok);
    ASSERT_TRUE(alfa.Wczytaj(wlasnaAlfa));
    // Trimmed, so a blank left after the company name when there is no shareholder does not
    // matter.
    EXPECT_EQ(alfa.Wiersz().Udzialowiec.trimmed(), "Alfa");
}

TEST_F(EdycjaFirm, ACompanyAddedByAnotherUserMeanwhileIsWrittenNotAddedTwice) {
    TEdycjaFirm e(s.polaczenie, Rok);
    EXPECT_FALSE(e.Wybierz(pozycja(e, "Gamma")));
    // The row appears after Wybierz found none, so the editor still believes it is adding. Zapisz
    // has to look for the row again: it takes over the existing id, overwrites the address and
    // adds user 1's link next to user 3's.
    const int cudzy = s.roster(40, 0, Rok, {{"EMAIL", "inny@gamma.pl"}});
    s.opiekun(cudzy, 3);
    ASSERT_TRUE(e.Zapisz(zAdresem(DomyslneWartosciFirmy(), "moj@gamma.pl")));
    EXPECT_EQ(wiersze(40, 0), 1);
    EXPECT_EQ(e.Wiersz().Id, cudzy);
    EXPECT_EQ(kolumna(cudzy, "EMAIL").toString(), "moj@gamma.pl");
    EXPECT_EQ(linki(cudzy, 1), 1);
    EXPECT_EQ(linki(cudzy, 3), 1);
}

TEST_F(EdycjaFirm, AFailedLinkRollsBackTheRowAndLeavesTheModeAsItWas) {
    fb::exec(s.glowna(), "create exception E_TEST_LINK 'link refused'");
    // Committed before the trigger is created, because the trigger's body refers to the exception
    // by name.
    s.glowna().commitRetaining();
    // Only inserts into the link table are refused. The write of the company row itself can
    // succeed, so the old values seen afterwards show that it was undone together with the link.
    fb::exec(s.glowna(),
             "create trigger T_TEST_LINK for P7341_ZLD_UZYTKOWNICY before insert as begin "
             "exception E_TEST_LINK; end");
    s.glowna().commitRetaining();

    // Edit mode: the update of the row goes with the link.
    TEdycjaFirm edycja(s.polaczenie, Rok);
    ASSERT_TRUE(edycja.Wybierz(pozycja(edycja, "Beta Nowak Jan")));
    QString blad;
    EXPECT_FALSE(edycja.Zapisz(zAdresem(edycja.Wiersz().Wartosci, "zmieniony@beta.pl"), &blad));
    EXPECT_TRUE(blad.contains("link refused")) << blad.toStdString();
    EXPECT_EQ(kolumna(nowakDrugiego, "EMAIL").toString(), "nowak@beta.pl");
    EXPECT_EQ(linki(nowakDrugiego, 1), 0);

    // Add mode: so does the insert, and the editor stays in add mode for another try.
    TEdycjaFirm nowa(s.polaczenie, Rok);
    // This choice has no row for the year, so the save below goes through the insert.
    nowa.Wybierz(pozycja(nowa, "Gamma"));
    EXPECT_FALSE(nowa.Zapisz(zAdresem(DomyslneWartosciFirmy())));
    EXPECT_FALSE(nowa.TrybEdycji());
    EXPECT_EQ(wiersze(40, 0), 0);

    fb::exec(s.glowna(), "drop trigger T_TEST_LINK");
    s.glowna().commitRetaining();
    // The same editor tries again with no new choice. Exactly one row and one link show that the
    // failed attempt left nothing behind, neither in the database nor in the editor's state.
    ASSERT_TRUE(nowa.Zapisz(zAdresem(DomyslneWartosciFirmy())));
    EXPECT_EQ(wiersze(40, 0), 1);
    EXPECT_EQ(linki(nowa.Wiersz().Id, 1), 1);
}

}  // namespace
