// The refresh of TInfoFirmy: which roster rows get month rows, what a new row holds, what a
// refresh overwrites and what it leaves to the user, derived values, notices and messages,
// locks, and reuse giving the same rows as the original behaviour.
#include "hostsim/schema/DaneDeklaracji.h"
#include "tests/ledger/SrodowiskoLedgera.h"
#include "ledger/UDaneDeklaracji.h"
#include "ledger/UInfoFirmy.h"
#include "hostapi/Q7Blokady.h"
#include "db/uBlokada.h"

#include <chrono>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

using namespace ledgertest;
using tavik::TInfoFirmy;
using tavik::TKluczWiersza;
namespace dd = dane_deklaracji;

namespace {

// The month the helpers below write their declarations and payroll for; the fixture sets the
// refresh to it as well.
constexpr int Rok = 2024, Mies = 5;

// Builds the data of a declaration form from pairs of field name and amount, the amounts with two
// decimals. A field that is not listed is absent from the form, which a test uses to see what a
// missing field gives.
QByteArray formularz(std::initializer_list<std::pair<const char*, double>> ramki) {
    QList<std::pair<QString, std::optional<fb::Decimal>>> pola;
    for (const auto& [nazwa, kwota] : ramki) pola.append({QLatin1String(nazwa), fb::Decimal::fromDouble(kwota, 2)});
    return dd::DaneDeklaracjiWriter::formularz(pola);
}

// The status changes a day after sending, so the two dates can be told apart in the ledger: a JPK
// sent on 24 June has its receipt date on the 25th, while the VAT columns take the day of sending.
// With upo false there is no receipt and the receipt date stays null.
Wysylka wyslana(const QDate& d, bool upo = true) {
    Wysylka w;
    w.wyslano = QDateTime(d, QTime(9, 15));
    w.upo = upo;
    w.zmianaStatusu = QDateTime(d.addDays(1), QTime(7, 0));
    return w;
}

// Payroll of May 2024: ZUS withheld 440, benefits 540, PIT-4R 109, PIT-8R 5 (see the reader tests).
void listaPlac(fb::Database& f) {
    // The same component name occurs under both prefixes, PP for the payroll and SS for contracts,
    // so a reader has to look at the prefix as well as the name.
    auto skladnik = [&](int id, const char* nazwa, const char* prefiks) {
        wstaw(f, "KP_SKLADNIK", {{"ID", id}, {"NAZWA", nazwa}, {"PREFIX", prefiks}});
    };
    skladnik(1, "ZUS_SUMA_SKLADEK", "PP");
    skladnik(2, "NFZ_SKLADKA_POBRANA", "PP");
    skladnik(3, "PDOF_ZALICZKA_DO_ZAPLATY", "PP");
    skladnik(4, "ZASILEK_SUMA", "PP");
    skladnik(5, "ZUS_SUMA_SKLADEK", "SS");
    skladnik(6, "PDOF_ZALICZKA_DO_ZAPLATY", "SS");
    skladnik(7, "CZY_UMOWA_ZRYCZ", "SS");
    // The payment dates are the last and the first day of May, so both ends of the month have to
    // be included.
    wstaw(f, "KP_LISTA_WYPLAT", {{"ID", 1}, {"DATA_WYPLATY", QDate(2024, 5, 31)}, {"ZLECENIE", 0}});
    wstaw(f, "KP_LISTA_WYPLAT", {{"ID", 2}, {"DATA_WYPLATY", QDate(2024, 5, 1)}, {"ZLECENIE", 1}});
    // The two counters number the rows across all calls of the lambda below, which keeps the ids
    // unique.
    int real = 0, rej = 0;
    // ryczalt decides about component 7: -1 writes no row for it, 0 and 1 write that value.
    auto realizacja = [&](int lista, std::initializer_list<std::pair<int, double>> w, int ryczalt = -1) {
        wstaw(f, "KP_LISTA_REALIZACJA", {{"ID", ++real}, {"ID_LISTY_WYPLATY", lista}, {"WERSJA_SCHEMATU", real}});
        for (const auto& [s, v] : w)
            wstaw(f, "KP_REJESTR_SKLADNIK", {{"ID", ++rej}, {"ID_REALIZACJI", real}, {"ID_SKLADNIKA", s}, {"WARTOSC_N", v}});
        if (ryczalt >= 0)
            wstaw(f, "KP_REJESTR_SKLADNIK", {{"ID", ++rej}, {"ID_REALIZACJI", real}, {"ID_SKLADNIKA", 7}, {"WARTOSC_B", ryczalt}});
    };
    // The contributions add up to 100 + 50 + 200 + 60 from the payroll and 10 + 20 from the
    // contracts, 440 in all; the benefits are 40 + 500 = 540. PIT-4R is 30 + 70 and the 9 of the
    // contract with component 7 at 0, so 109. The 5 of the contract with it at 1 is PIT-8R.
    realizacja(1, {{1, 100}, {2, 50}, {3, 30}, {4, 40}});
    realizacja(1, {{1, 200}, {2, 60}, {3, 70}, {4, 500}});
    realizacja(2, {{5, 10}, {6, 5}}, 1);
    realizacja(2, {{5, 20}, {6, 9}}, 0);
    // Documents: two of May with five tax-book lines.
    wstaw(f, "FI_LATA_OBRACHUNKOWE", {{"ID", 1}, {"NUMER", 2024}, {"TYP", 1}});
    wstaw(f, "Q7_ACCOUNT_DOCUMENTS", {{"ID", 1}, {"DOCUMENT_DATE", QDate(2024, 5, 2)}});
    wstaw(f, "Q7_ACCOUNT_DOCUMENTS", {{"ID", 2}, {"DOCUMENT_DATE", QDate(2024, 5, 30)}});
    // Two lines go to the first document and three to the second, so the number of documents (2)
    // and of lines (5) cannot be mixed up unnoticed.
    for (int i = 1; i <= 5; ++i) wstaw(f, "KR_DOKUMENTY_KSIEGA", {{"ID", i}, {"ACCOUNT_DOC_ID", i <= 2 ? 1 : 2}});
}

// Company 10 (number 2) with shareholder 23 files everything in May 2024.
void firmaZeWszystkim(Srodowisko& s, int idFirmy = 10, int numer = 2, int idUdz = 23, int pierwszeId = 1000) {
    // The company gets a database of its own, which the payroll is written to at the end; its
    // number, not its id, selects that database.
    s.dodajFirme(idFirmy, numer, QStringLiteral("ACME %1 Sp. z o.o.").arg(idFirmy));
    s.dodajUdzialowca(idUdz, QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    // Each record takes the next id, here 1001 to 1009. A test that calls this twice must pass a
    // different start, and a different shareholder, for the second company.
    int id = pierwszeId;
    const QDate koniec(Rok, Mies, 31);
    // P51, P54 and P62 are read back as VAT_7, VAT_7_ZWROT and VAT_7_PRZEN.
    s.deklaracja(++id, "JPK-V7M", idFirmy, koniec, formularz({{"P51", 1000}, {"P54", 200}, {"P62", 300}}), 1000,
                 wyslana(QDate(2024, 6, 20)));
    s.deklaracja(++id, "VAT-8", idFirmy, koniec, formularz({{"P23", 80}}));
    // Sent but without a receipt, so VAT_UE_WYG is 1 while VAT_UE_UPO stays 0 and its date null.
    s.deklaracja(++id, "VAT-UE", idFirmy, koniec, {}, 0, wyslana(QDate(2024, 6, 21), false));
    s.deklaracja(++id, "VAT-27", idFirmy, koniec, {}, 0, wyslana(QDate(2024, 6, 22)));
    s.deklaracja(++id, "VAT-9M", idFirmy, koniec, {}, 90, wyslana(QDate(2024, 6, 23)));
    // PIT is filed by the person, so it stands under the shareholder's id; CIT and VAT stand under
    // the company's.
    s.deklaracja(++id, "PIT-5", idUdz, koniec, {}, 500);
    s.deklaracja(++id, "CIT-2", idFirmy, koniec, {}, 700);
    s.jpk(++id, idFirmy, 8, koniec, wyslana(QDate(2024, 6, 24)));
    Srodowisko::Dra d;
    d.spoleczne = 1000;
    d.zdrowotna = 380;
    d.fp = 24;
    // The transfer is the sum of the three contributions: 1000 + 380 + 24. The amounts due and to
    // be refunded below differ by -250, which the ledger shows as a settlement of 0.
    d.przelew = 1404;
    d.doZaplaty = 100.0;
    d.doZwrotu = 350.0;
    s.dra(++id, idFirmy, idUdz, 1, Mies, d);
    listaPlac(s.firma(numer));
}

// Switches on the tax and VAT columns and takes the employees' figures from the payroll. The end
// date of the preference lies in 2030, far after the tested month, so no notice about it gets
// among the expected messages.
const Wartosci WszystkieFlagi = {
    {"RODZAJ_FK", 1},       {"ZUS_CZY_PRAC", 1},  {"ZUS_ZRODLO", 1},    {"ZUS_DATA_PR", QDate(2030, 1, 31)},
    {"PODATEK_OKRES", 1},   {"VAT_OKRES", 0},     {"PRAC_OKRES", 0},    {"CIT_OKRES", 1},
    {"PIT4_8_ZRODLO", 1},   {"TERMIN_WYN", 10},   {"PODATEK_PIT5", 1},  {"PODATEK_PIT5L", 1},
    {"PODATEK_PIT28", 1},   {"PODATEK_PIT4R", 1}, {"PODATEK_PIT8R", 1}, {"PODATEK_CIT", 1},
    {"VAT_7", 1},           {"VAT_8", 1},         {"VAT_UE", 1},        {"VAT_27", 1},
    {"VAT_9M", 1},          {"ZUS_CZY_PR", 0},
};

// Holds the environment and a refresh set to May 2024. The tests write the roster and the host's
// data through s, run the refresh through info, and read the month rows back from the main
// database.
class Odswiezanie : public ::testing::Test {
protected:
    void SetUp() override {
        s.dodajRok(1, Rok);
        info.Rok = Rok;
        info.Miesiac = Mies;
        // With no waiting time a row that another refresh is creating is given up at once; the one
        // test that needs the wait sets its own.
        info.CzasOczekiwaniaNaUtworzenie = 0;
    }
    // One column of the month row of May 2024, for a company and a shareholder (0 for the company
    // itself).
    fb::Value k(int idFirmy, int idUdz, const char* kolumna) { return s.kolumna(idFirmy, idUdz, Rok, Mies, QLatin1String(kolumna)); }
    // The month rows of the ledger without the columns a refresh stamps with the time.
    QStringList migawka() {
        fb::Query q(s.glowna());
        q.prepare(QStringLiteral("select * from P7341_ZLD_DANE order by IDFIRMY, IDUDZIALOWCA, ROK, MIESIAC"));
        q.execute();
        QStringList wynik;
        while (q.next()) {
            QStringList w;
            for (int i = 0; i < q.fieldCount(); ++i) {
                // The id is left out too: rows that are deleted and created again draw new ids,
                // and the comparison would fail on those alone.
                const QString n = q.fieldName(i);
                if (n == QLatin1String("ID") || n == QLatin1String("DATA_AKTUALIZACJI") || n == QLatin1String("LOG_DATA_ZM"))
                    continue;
                // Null gets a word of its own so that it differs from an empty text.
                w << n + QLatin1Char('=') + (q.field(i).isNull() ? QStringLiteral("null") : q.field(i).toString());
            }
            wynik << w.join(QLatin1Char(' '));
        }
        return wynik;
    }
    // Creates the month, then refreshes it, once without and once with reuse of connections and
    // statements: both ways leave the same `wierszy` rows. `otwarcia` gets the database openings
    // of each way's creating pass (without reuse first).
    void obaTryby(qsizetype wierszy, int (&otwarcia)[2]) {
        // Index 0 is the way without reuse, index 1 with it. Each way starts from an empty ledger,
        // so the first snapshot shows created rows and the second refreshed ones.
        QStringList utworzone[2], odswiezone[2];
        for (int tryb : {0, 1}) {
            fb::exec(s.glowna(), QStringLiteral("delete from P7341_ZLD_DANE"));
            s.glowna().commitRetaining();
            info.PonowneUzycie = tryb == 1;
            info.AktualizujWszystkie();
            utworzone[tryb] = migawka();
            // Read before the second run, because the summary describes the latest run only.
            otwarcia[tryb] = info.Podsumowanie().OtwarciaBaz;
            info.AktualizujWszystkie();
            odswiezone[tryb] = migawka();
        }
        // A failed ASSERT leaves just this helper, not the test that called it; the callers
        // therefore wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(utworzone[0].size(), wierszy);
        EXPECT_EQ(utworzone[0], utworzone[1]);
        EXPECT_EQ(odswiezone[0], odswiezone[1]);
    }

    // The environment is declared first because the refresh is built from its connection, report
    // and parameters.
    Srodowisko s;
    TInfoFirmy info{s.polaczenie, s.raport, *s.parametry};
};

}  // namespace

// Goes through a created row column by column: settings copied from the roster, figures from each
// reader, derived sums, and the start values of the fields that belong to the user.
TEST_F(Odswiezanie, NewRowFromTheRosterAndTheReaders) {
    firmaZeWszystkim(s);
    s.rosterZOpiekunem(10, 23, Rok, WszystkieFlagi);
    info.AktualizujWszystkie();
    ASSERT_EQ(s.liczbaWierszy(10, 23, Rok, Mies), 1);
    EXPECT_EQ(info.Podsumowanie().Utworzone, 1);

    struct Oczekiwane {
        const char* kolumna;
        QString wartosc;  // toString of the value, "null" for null
    };
    // The sums follow from the helpers' data: ZUS_SUMA_BP is the transfer of 1404 plus a
    // settlement of 0, and ZUS_SUMA adds the employees' 440 to give 1844. TERMIN_WYN turns the
    // roster's day 10 into a date of the month.
    const Oczekiwane oczekiwane[] = {
        {"RODZAJ_FK", "1"}, {"ZUS_CZY_PRAC", "1"}, {"ZUS_ZRODLO", "1"}, {"ZUS_DATA_PR", "2030-01-31"},
        {"PODATEK_OKRES", "1"}, {"VAT_OKRES", "0"}, {"PRAC_OKRES", "0"}, {"CIT_OKRES", "1"}, {"PIT4_8_ZRODLO", "1"},
        {"LOG_IDUSER_ZM", "1"}, {"DOK_ILOSC_DOK", "2"}, {"DOK_ILOSC_POZ", "5"}, {"TERMIN_WYN", "2024-05-10"},
        {"ZUS_CZY_PR", "0"}, {"ZUS_SPOLECZNE", "1000.0000"}, {"ZUS_ZDROWOTNE", "380.0000"}, {"ZUS_FP", "24.0000"},
        {"ZUS_CZY_WAKACJE_SKLADKOWE", "0"},
        // The refund is larger than the amount due: the settlement is clipped at 0.
        {"ZUS_WYROWNANIE", "0.0000"}, {"ZUS_SUMA_BP", "1404.0000"}, {"ZUS_PRACOWNICY", "440.0000"},
        {"ZUS_SUMA", "1844.0000"},
        // PIT-5 and PIT-5L from the one declaration of the shareholder; PIT-28 from it as well.
        {"PODATEK_STALY", "0"}, {"PODATEK_STALY_KWOTA", "0.0000"}, {"PODATEK_PIT5", "500.0000"},
        {"PODATEK_PIT5L", "500.0000"}, {"PODATEK_PIT28", "500.0000"}, {"PODATEK_PIT4R", "109.0000"},
        {"PODATEK_PIT8R", "5.0000"}, {"PODATEK_CIT", "700.0000"}, {"PODATEK_STALY_CIT", "0"},
        {"PODATEK_PIT5W", "1"}, {"PODATEK_PIT5LW", "1"}, {"PODATEK_PIT28W", "1"}, {"PODATEK_PIT4RW", "1"},
        {"PODATEK_PIT8RW", "1"}, {"PODATEK_CITW", "1"},
        {"VAT_7", "1000.0000"}, {"VAT_7_ZWROT", "200.0000"}, {"VAT_7_PRZEN", "300.0000"},
        {"VAT_7_DATA_DEKL", "2024-05-31"}, {"VAT_7_DATA_UPO", "2024-06-20"}, {"VAT_7_UPO", "1"},
        {"VAT_8_KWOTA", "80.0000"}, {"VAT_UE_WYG", "1"}, {"VAT_UE_DATA_UPO", "null"}, {"VAT_UE_UPO", "0"},
        {"VAT_27_WYG", "1"}, {"VAT_27_DATA_UPO", "2024-06-22"}, {"VAT_27_UPO", "1"}, {"VAT_9M", "90.0000"},
        {"VAT_9M_UPO_DATA", "2024-06-23"}, {"VAT_9M_UPO", "1"}, {"JPK_WYGENEROWANO", "1"},
        {"JPK_DATA_WYSLANIA", "2024-06-24"}, {"JPK_DATA_UPO", "2024-06-25"}, {"JPK_UPO", "1"},
        {"VAT_7W", "1"}, {"VAT_UE_W", "1"}, {"VAT_27_W", "1"}, {"VAT_9M_W", "1"},
        {"UWAGI", ""}, {"JPK_UWAGI", ""}, {"DOK_DATA_DOST", "null"}, {"ZUS_DATA_MAILA", "null"},
        {"VAT_DATA_MAILA", "null"}, {"DOK_DOSTARCZONE", "0"}, {"BO_PRZENIESIONY", "0"}, {"ZUS_PFRON_KWOTA", "0.0000"},
        {"PODATEK_CIT_ZAP", "0"}, {"VAT_7_KWOTA", "0.0000"}, {"KP_CZAS", "null"}, {"FK_CZAS", "null"},
    };
    for (const Oczekiwane& o : oczekiwane) {
        const fb::Value v = k(10, 23, o.kolumna);
        // Compared as text, so the four decimals of the stored amounts count too.
        EXPECT_EQ(v.isNull() ? QStringLiteral("null") : v.toString(), o.wartosc) << o.kolumna;
    }
    EXPECT_FALSE(k(10, 23, "DATA_AKTUALIZACJI").isNull());
    // With data present for every reader, the run has nothing to report.
    EXPECT_TRUE(s.komunikaty().isEmpty()) << s.komunikaty().join("|").toStdString();
}

// A refresh may overwrite only what comes from the host or the roster. Notes, statuses, paid
// amounts, mail dates, times and the row's own ZUS_ZRODLO and ZUS_DATA_PR must survive it, even
// where the roster says otherwise: the row has source 2 here and the roster 1.
TEST_F(Odswiezanie, ARefreshRewritesTheHostsFiguresAndLeavesTheUsersOwn) {
    firmaZeWszystkim(s);
    s.rosterZOpiekunem(10, 23, Rok, WszystkieFlagi);
    info.AktualizujWszystkie();

    // What the user did to the row since.
    const std::pair<const char*, fb::Value> wlasne[] = {
        {"UWAGI", "uwagi"}, {"WYN_UWAGI", "w"}, {"ZUS_UWAGI", "z"}, {"PODATEK_UWAGI", "p"}, {"VAT_UWAGI", "v"},
        {"JPK_UWAGI", "j"}, {"DOK_DOSTARCZONE", 3}, {"DOK_DATA_DOST", QDate(2024, 6, 3)},
        {"DOK_DATA_ZAKS", QDate(2024, 6, 9)}, {"DOK_OPISANE", 1}, {"BO_PRZENIESIONY", 1}, {"WYN_STATUS", 2},
        {"WYN_WYSLANE", 1}, {"WYN_DATA_WYS", QDate(2024, 6, 5)}, {"ZUS_STAN", 1}, {"ZUS_EP", 11.5}, {"ZUS_SP", 1.5},
        {"ZUS_PFRON", 1}, {"ZUS_PFRON_KWOTA", 77.0}, {"VAT_INTRASTAT", 1}, {"VAT_KOR_DEKL", 1}, {"VAT_KOR_KUP", 1},
        {"PODATEK_AKCEPT", 1}, {"VAT_AKCEPT", 1}, {"PODATEKPR_AKCEPT", 1}, {"CIT_AKCEPT", 1},
        {"PODATEK_PIT5_KWOTA", 500.0}, {"PODATEK_PIT5_ZAP", 1}, {"PODATEK_CIT_KWOTA", 700.0}, {"PODATEK_CIT_ZAP", 1},
        {"ZUS_SUMA_KWOTA", 1844.0}, {"ZUS_SUMA_ZAP", 1}, {"VAT_7_KWOTA", 1000.0}, {"VAT_7_ZAP", 1},
        {"ZUS_DATA_MAILA", QDateTime(QDate(2024, 6, 10), QTime(8, 0))},
        {"PODATEK_DATA_MAILA", QDateTime(QDate(2024, 6, 11), QTime(8, 0))}, {"VAT_DATA_MAILA", QDate(2024, 6, 12)},
        {"KP_CZAS", 2.5}, {"FK_CZAS", 1.25}, {"ZUS_ZRODLO", 2}, {"ZUS_DATA_PR", QDate(2029, 1, 1)},
    };
    for (const auto& [kol, v] : wlasne) s.ustaw(10, 23, Rok, Mies, QLatin1String(kol), v);
    QStringList przed;
    // The values are read back from the database before the refresh, so both sides of the later
    // comparison have passed through the same column types.
    for (const auto& [kol, v] : wlasne) przed << k(10, 23, kol).toString();

    // The host's figures change: a newer VAT declaration, the CIT settlement goes.
    s.deklaracja(2000, "JPK-V7M", 10, QDate(Rok, Mies, 31), formularz({{"P51", 1111}}));
    fb::exec(s.glowna(), QStringLiteral("delete from Q7_DEKLARACJE where ID_DEFINICJI_DEKLARACJI = 14"));
    s.glowna().commitRetaining();
    info.AktualizujWszystkie();
    EXPECT_EQ(info.Podsumowanie().Zaktualizowane, 1);
    ASSERT_EQ(s.liczbaWierszy(10, 23, Rok, Mies), 1);

    // Steps through the saved texts in the same order as the list of columns.
    int i = 0;
    for (const auto& [kol, v] : wlasne) EXPECT_EQ(k(10, 23, kol).toString(), przed[i++]) << kol;
    EXPECT_EQ(k(10, 23, "VAT_7").toDouble(), 1111);
    EXPECT_EQ(k(10, 23, "VAT_7_PRZEN").toDouble(), 0);  // the new form has no P62
    // The receipt date is that of the latest declaration with a receipt: still the first one.
    EXPECT_EQ(k(10, 23, "VAT_7_DATA_UPO").toDate(), QDate(2024, 6, 20));
    // Without a declaration the column goes back to 0; the old 700 is not kept.
    EXPECT_EQ(k(10, 23, "PODATEK_CIT").toDouble(), 0);
}

// Covers the choice between a fixed advance from the roster and the amount of a declaration. The
// PIT-5 of 20 May (321) is later than the PIT-5L of 2 May (999), so 321 is what both PIT columns
// show without fixed advances, and 999 must not appear anywhere.
TEST_F(Odswiezanie, FixedAdvancesAndDeclarations) {
    // The flags go into the roster; the fields ending in Oczek are the amounts expected in the
    // month row.
    struct Przypadek {
        int idFirmy;
        int staly, pit5, pit5l;
        int stalyCit, cit;
        double pit5Oczek, pit5lOczek, stalyKwotaOczek, citOczek, stalyCitKwotaOczek;
    };
    const Przypadek przypadki[] = {
        // Fixed PIT keeps its decimals and goes where the form is filed; fixed CIT is whole złoty.
        {21, 1, 1, 0, 1, 1, 1234.56, 0, 1234.56, 1235, 1235},
        {22, 1, 0, 1, 1, 0, 0, 1234.56, 1234.56, 0, 1235},
        // Without fixed advances both PIT columns come from the one latest declaration.
        {23, 0, 1, 1, 0, 1, 321, 321, 0, 654, 0},
        {24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Przypadek& p : przypadki) {
        s.dodajFirme(p.idFirmy, p.idFirmy, QStringLiteral("F%1").arg(p.idFirmy), false);
        // Each company has its own shareholder, the company's id plus 100, so the declarations of
        // one case cannot reach another.
        s.dodajUdzialowca(p.idFirmy + 100, QStringLiteral("U"), QStringLiteral("W"));
        s.deklaracja(p.idFirmy * 10, "PIT-5", p.idFirmy + 100, QDate(Rok, Mies, 20), {}, 321);
        s.deklaracja(p.idFirmy * 10 + 1, "PIT-5L", p.idFirmy + 100, QDate(Rok, Mies, 2), {}, 999);
        s.deklaracja(p.idFirmy * 10 + 2, "CIT-2", p.idFirmy, QDate(Rok, Mies, 20), {}, 654);
        s.rosterZOpiekunem(p.idFirmy, p.idFirmy + 100, Rok,
                           {{"PODATEK_STALY", p.staly}, {"PODATEK_STALY_KWOTA", 1234.56}, {"PODATEK_PIT5", p.pit5},
                            {"PODATEK_PIT5L", p.pit5l}, {"PODATEK_STALY_CIT", p.stalyCit},
                            {"PODATEK_STALY_CIT_KWOTA", 1234.56}, {"PODATEK_CIT", p.cit}});
    }
    // These companies have no database, and counting their documents would end in an error message
    // for each.
    info.PomijajStatystyki = true;
    info.AktualizujWszystkie();
    for (const Przypadek& p : przypadki) {
        const int u = p.idFirmy + 100;
        EXPECT_DOUBLE_EQ(k(p.idFirmy, u, "PODATEK_PIT5").toDouble(), p.pit5Oczek) << p.idFirmy;
        EXPECT_DOUBLE_EQ(k(p.idFirmy, u, "PODATEK_PIT5L").toDouble(), p.pit5lOczek) << p.idFirmy;
        EXPECT_EQ(k(p.idFirmy, u, "PODATEK_STALY").toInt(), p.staly) << p.idFirmy;
        EXPECT_DOUBLE_EQ(k(p.idFirmy, u, "PODATEK_STALY_KWOTA").toDouble(), p.stalyKwotaOczek) << p.idFirmy;
        // The same 1234.56 as for PIT, but rounded to 1235. If CIT is not filed, as for company
        // 22, this column is 0 and only the fixed amount below keeps the 1235.
        EXPECT_DOUBLE_EQ(k(p.idFirmy, u, "PODATEK_CIT").toDouble(), p.citOczek) << p.idFirmy;
        EXPECT_EQ(k(p.idFirmy, u, "PODATEK_STALY_CIT").toInt(), p.stalyCit) << p.idFirmy;
        EXPECT_DOUBLE_EQ(k(p.idFirmy, u, "PODATEK_STALY_CIT_KWOTA").toDouble(), p.stalyCitKwotaOczek) << p.idFirmy;
    }
}

// The roster holds a day of the month and the ledger a date. A day past the end of the month
// becomes its last day: 31 gives 29 February in 2024, and 29 gives 28 February in 2023. Zero and
// null both mean no deadline.
TEST_F(Odswiezanie, PayrollDeadline) {
    struct Przypadek {
        fb::Value dzien;
        int rok, miesiac;
        QDate termin;
    };
    const Przypadek przypadki[] = {
        {31, 2024, 4, QDate(2024, 4, 30)}, {30, 2024, 4, QDate(2024, 4, 30)}, {31, 2024, 2, QDate(2024, 2, 29)},
        {29, 2023, 2, QDate(2023, 2, 28)}, {15, 2024, 7, QDate(2024, 7, 15)}, {31, 2024, 12, QDate(2024, 12, 31)},
        {0, 2024, 5, QDate()},             {fb::Value(), 2024, 5, QDate()},
    };
    // Each case has its own company, so its row is created for the case's own month and the
    // assertion reads that one row.
    int id = 40;
    for (const Przypadek& p : przypadki) {
        ++id;
        s.dodajFirme(id, id, QStringLiteral("F%1").arg(id), false);
        s.rosterZOpiekunem(id, 0, p.rok, {{"TERMIN_WYN", p.dzien}});
        info.Rok = p.rok;
        info.Miesiac = p.miesiac;
        info.AktualizujWszystkie();
        EXPECT_EQ(s.kolumna(id, 0, p.rok, p.miesiac, "TERMIN_WYN").toDate(), p.termin) << id;
    }
}

// A source of 0 means that the user types the figure. The test follows the same columns through
// three stages: zero in a new row, typed figures kept by a refresh, and payroll figures once the
// roster's source changes.
TEST_F(Odswiezanie, HandEnteredFiguresOfManualSources) {
    firmaZeWszystkim(s);
    // Sources entered by hand: a new row gets 0, a refresh keeps what was typed.
    s.rosterZOpiekunem(10, 23, Rok, {{"ZUS_ZRODLO", 0}, {"PIT4_8_ZRODLO", 0}, {"PODATEK_PIT4R", 1}, {"PODATEK_PIT8R", 1}});
    info.AktualizujWszystkie();
    EXPECT_EQ(k(10, 23, "ZUS_PRACOWNICY").toDouble(), 0);
    EXPECT_EQ(k(10, 23, "PODATEK_PIT4R").toDouble(), 0);
    EXPECT_EQ(k(10, 23, "PODATEK_PIT8R").toDouble(), 0);
    s.ustaw(10, 23, Rok, Mies, "ZUS_PRACOWNICY", 812.34);
    s.ustaw(10, 23, Rok, Mies, "PODATEK_PIT4R", 45.67);
    s.ustaw(10, 23, Rok, Mies, "PODATEK_PIT8R", 8.9);
    info.AktualizujWszystkie();
    EXPECT_DOUBLE_EQ(k(10, 23, "ZUS_PRACOWNICY").toDouble(), 812.34);
    // The derived sum is worked out again from the typed figure: 1404 + 812.34.
    EXPECT_NEAR(k(10, 23, "ZUS_SUMA").toDouble(), 2216.34, 1e-9);
    EXPECT_DOUBLE_EQ(k(10, 23, "PODATEK_PIT4R").toDouble(), 45.67);
    EXPECT_DOUBLE_EQ(k(10, 23, "PODATEK_PIT8R").toDouble(), 8.9);

    // Taken from the payroll once the roster says so.
    fb::exec(s.glowna(), QStringLiteral("update P7341_ZLD_FIRMY set ZUS_ZRODLO = 2, PIT4_8_ZRODLO = 1"));
    // The refresh takes the source from the roster, not from the copy in the month row.
    s.glowna().commitRetaining();
    info.AktualizujWszystkie();
    // Source 2 takes the benefits off the contributions: 440 - 540. The result may be negative and
    // is not clipped, unlike the settlement.
    EXPECT_DOUBLE_EQ(k(10, 23, "ZUS_PRACOWNICY").toDouble(), -100);  // benefits above contributions
    EXPECT_DOUBLE_EQ(k(10, 23, "PODATEK_PIT4R").toDouble(), 109);
    EXPECT_DOUBLE_EQ(k(10, 23, "PODATEK_PIT8R").toDouble(), 5);
    EXPECT_EQ(k(10, 23, "ZUS_ZRODLO").toInt(), 0);  // as it was when the row was created
}

// Without a DRA the owner's contributions belong to the user: a new row starts with zeros, and a
// refresh leaves what was typed since.
TEST_F(Odswiezanie, OwnerContributionsWithoutADraStayAsEntered) {
    s.dodajFirme(10, 2, QStringLiteral("ACME"));
    s.rosterZOpiekunem(10, 0, Rok);
    info.AktualizujWszystkie();
    for (const char* c : {"ZUS_CZY_PR", "ZUS_SPOLECZNE", "ZUS_ZDROWOTNE", "ZUS_FP", "ZUS_SUMA"})
        EXPECT_EQ(k(10, 0, c).toDouble(), 0) << c;
    s.ustaw(10, 0, Rok, Mies, "ZUS_CZY_PR", 1);
    s.ustaw(10, 0, Rok, Mies, "ZUS_SPOLECZNE", 450.0);
    s.ustaw(10, 0, Rok, Mies, "ZUS_ZDROWOTNE", 381.78);
    s.ustaw(10, 0, Rok, Mies, "ZUS_FP", 12.0);
    s.ustaw(10, 0, Rok, Mies, "ZUS_WYROWNANIE", 50.0);
    info.AktualizujWszystkie();
    EXPECT_EQ(k(10, 0, "ZUS_CZY_PR").toInt(), 1);
    EXPECT_DOUBLE_EQ(k(10, 0, "ZUS_SPOLECZNE").toDouble(), 450);
    EXPECT_DOUBLE_EQ(k(10, 0, "ZUS_ZDROWOTNE").toDouble(), 381.78);
    EXPECT_DOUBLE_EQ(k(10, 0, "ZUS_FP").toDouble(), 12);
    // No transfer without a DRA: the sums hold the settlement (and the employees' part).
    EXPECT_DOUBLE_EQ(k(10, 0, "ZUS_SUMA_BP").toDouble(), 50);
    // Only the settlement of 50 counts. The typed 450, 381.78 and 12 are not added up, because the
    // sum starts from the transfer of a DRA.
    EXPECT_DOUBLE_EQ(k(10, 0, "ZUS_SUMA").toDouble(), 50);
}

// First an administrator's run, which takes in the rows of all users but still needs somebody to
// look after the company, then an ordinary user's run. An archived company gets no new month row,
// yet one that already has a row is refreshed.
TEST_F(Odswiezanie, WhichRosterRowsGetMonthRows) {
    s.polaczenie.CzyAdmin = true;
    for (int id : {1, 2, 3, 4}) s.dodajFirme(id, id, QStringLiteral("F%1").arg(id), false);
    s.rosterZOpiekunem(1, 0, Rok);
    s.rosterZOpiekunem(2, 0, Rok, {{"ARCHIWALNA", 1}});          // archived, no month row yet
    s.rosterZOpiekunem(3, 0, Rok, {{"ARCHIWALNA", 1}});          // archived, month row exists
    s.roster(4, 0, Rok);                                          // nobody looks after it
    s.rosterZOpiekunem(1, 0, Rok + 1);                            // another year
    // The 5 is a marker: the roster does not give this value, so a 0 afterwards proves that the
    // row was refreshed.
    s.wstawWierszDanych(3, 0, Rok, Mies, {{"VAT_7W", 5}});
    info.PomijajStatystyki = true;
    info.AktualizujWszystkie();
    EXPECT_EQ(s.liczbaWierszy(1, 0, Rok, Mies), 1);
    EXPECT_EQ(s.liczbaWierszy(2, 0, Rok, Mies), 0);
    EXPECT_EQ(s.liczbaWierszy(3, 0, Rok, Mies), 1);
    EXPECT_EQ(k(3, 0, "VAT_7W").toInt(), 0);  // refreshed from the roster
    EXPECT_EQ(s.liczbaWierszy(4, 0, Rok, Mies), 0);
    EXPECT_EQ(s.liczbaWierszy(1, 0, Rok + 1, Mies), 0);
    // Companies 1, 2 and 3 are visited. The archived one without a month row is among them and is
    // counted as skipped below; company 4 is not selected at all.
    EXPECT_EQ(info.Podsumowanie().Wiersze, 3);
    EXPECT_EQ(info.Podsumowanie().Archiwalne, 1);
    // The progress report moves on for the skipped row too.
    EXPECT_EQ(s.raport.Licznik(), 3);

    // Another user refreshes only the rows assigned to him.
    s.polaczenie.CzyAdmin = false;
    s.polaczenie.IdUzytkownika = 2;
    // A new roster row of the year for company 4, this time with user 2 looking after it.
    const int r = s.roster(4, 0, Rok);
    s.opiekun(r, 2);
    // Starts again from an empty ledger, so a row found afterwards comes from this user's run.
    fb::exec(s.glowna(), QStringLiteral("delete from P7341_ZLD_DANE"));
    s.glowna().commitRetaining();
    info.AktualizujWszystkie();
    EXPECT_EQ(s.liczbaWierszy(4, 0, Rok, Mies), 1);
    EXPECT_EQ(s.liczbaWierszy(1, 0, Rok, Mies), 0);
}

// The selection is split into a set of companies and a set of shareholders, and a roster row is
// taken if both of its ids occur. Choosing (1, 0) and (2, 7) therefore also refreshes (1, 7) and
// (2, 0), but not (3, 0) or (1, 8).
TEST_F(Odswiezanie, SelectedRowsMatchCompaniesAndShareholdersIndependently) {
    for (int id : {1, 2, 3}) s.dodajFirme(id, id, QStringLiteral("F%1").arg(id), false);
    for (auto [f, u] : {std::pair{1, 0}, {1, 7}, {2, 0}, {2, 7}, {3, 0}, {1, 8}}) s.rosterZOpiekunem(f, u, Rok);
    info.PomijajStatystyki = true;
    // An empty selection means no rows, not the whole month.
    info.AktualizujZaznaczone({});
    EXPECT_EQ(info.Podsumowanie().Wiersze, 0);
    info.AktualizujZaznaczone({TKluczWiersza{1, 0}, TKluczWiersza{2, 7}});
    for (auto [f, u, jest] : {std::tuple{1, 0, 1}, {1, 7, 1}, {2, 0, 1}, {2, 7, 1}, {3, 0, 0}, {1, 8, 0}})
        EXPECT_EQ(s.liczbaWierszy(f, u, Rok, Mies), jest) << f << "/" << u;

    // Another user: the roster row's own owner column decides.
    fb::exec(s.glowna(), QStringLiteral("delete from P7341_ZLD_DANE"));
    // Only the owner column changes; no link to the row is added for user 2. That is enough here,
    // while the refresh of the whole month goes by the links.
    fb::exec(s.glowna(), QStringLiteral("update P7341_ZLD_FIRMY set ID_UZYTKOWNIKA = 2 where IDFIRMY = 1 and IDUDZIALOWCA = 7"));
    s.glowna().commitRetaining();
    s.polaczenie.CzyAdmin = false;
    s.polaczenie.IdUzytkownika = 2;
    info.AktualizujZaznaczone({TKluczWiersza{1, 0}, TKluczWiersza{2, 7}});
    EXPECT_EQ(s.liczbaWierszy(1, 7, Rok, Mies), 1);
    EXPECT_EQ(s.liczbaWierszy(1, 0, Rok, Mies), 0);
    EXPECT_EQ(s.liczbaWierszy(2, 7, Rok, Mies), 0);
}

// The notice appears if the month starts later than the preference's end date and the kind of
// insurance from the DRA is 1 to 4. The comparison is strict: for May 2024 an end on 30 April
// gives the notice and one on 1 May does not. Kinds 0 and 5 give none, however old the date.
TEST_F(Odswiezanie, PreferenceNoticeOnlyWhenARowIsCreated) {
    struct Przypadek {
        int rodzaj;
        fb::Value koniec;
        QString tekst;  // empty: no notice
    };
    const Przypadek przypadki[] = {
        {2, QDate(2024, 4, 30), " skończył się okres ulgi na start"},
        {1, QDate(2024, 4, 1), " skończył się okres składek preferencyjnych"},
        {3, fb::Value(), " skończył się okres Małego ZUS-u plus!"},  // no end date: the earliest date
        {4, QDate(2023, 1, 1), " skończył się okres niepodlegania ZUS!"},
        {2, QDate(2024, 5, 1), ""},  // the month starts on the end date: not later
        {1, QDate(2024, 12, 31), ""},
        {0, QDate(2020, 1, 1), ""},
        {5, QDate(2020, 1, 1), ""},
    };
    int id = 60;
    QStringList oczekiwane;
    for (const Przypadek& p : przypadki) {
        ++id;
        s.dodajFirme(id, id, QStringLiteral("Firma %1").arg(id), false);
        s.dodajUdzialowca(id + 100, QStringLiteral("Nowak"), QStringLiteral("Ewa"));
        Srodowisko::Dra d;
        // The kind comes from the shareholder's DRA, the end date from the roster; the notice
        // needs both.
        d.podleganie = p.rodzaj;
        s.dra(id, id, id + 100, 1, Mies, d);
        s.rosterZOpiekunem(id, id + 100, Rok, {{"ZUS_DATA_PR", p.koniec}});
        if (!p.tekst.isEmpty()) oczekiwane << QStringLiteral("Uwaga dla firmy: Firma %1 Nowak Ewa").arg(id) + p.tekst;
    }
    info.PomijajStatystyki = true;
    info.AktualizujWszystkie();
    // The whole list is compared, so the notices must come in the order of the roster rows, with
    // nothing between them.
    EXPECT_EQ(s.komunikaty(), oczekiwane);
    // Clears the recorded messages. The rows exist by now, so the second run is a plain refresh
    // and has to stay silent.
    s.pytania.skrypt.wpisy.clear();
    info.AktualizujWszystkie();
    EXPECT_TRUE(s.komunikaty().isEmpty());
}

// A row being edited by someone else is skipped with a message, while creating a row does not ask
// for the edit key. Both are shown at once, since one lock covers the new row (1, 23) and the
// existing row (12, 3).
TEST_F(Odswiezanie, LockedRowsAndSharedLockKeys) {
    // Company 1 with shareholder 23 and company 12 with shareholder 3 share a month-row key.
    s.dodajFirme(1, 1, QStringLiteral("Jedynka"), false);
    s.dodajFirme(12, 12, QStringLiteral("Dwunastka"), false);
    s.rosterZOpiekunem(1, 23, Rok);
    s.rosterZOpiekunem(12, 3, Rok);
    s.wstawWierszDanych(12, 3, Rok, Mies, {{"VAT_7W", 5}});
    // A second connection with its own user: a lock held through it is refused to the refresh.
    InnyUzytkownik inny(s);
    tavik::TBlokada edycja(inny.p);
    // The test depends on this: if the two keys differed, the lock below would not touch company
    // 12 at all.
    ASSERT_EQ(tavik::TBlokada::KluczDanych(1, 23, Rok, Mies), tavik::TBlokada::KluczDanych(12, 3, Rok, Mies));
    ASSERT_TRUE(edycja.Zablokuj(tavik::TBlokada::KluczDanych(1, 23, Rok, Mies)));

    info.PomijajStatystyki = true;
    info.AktualizujWszystkie();
    // (1, 23) has no row yet: created, the lock does not matter. (12, 3) exists: not refreshed.
    EXPECT_EQ(s.liczbaWierszy(1, 23, Rok, Mies), 1);
    // The marker 5 is still there, so nothing in the locked row was written.
    EXPECT_EQ(k(12, 3, "VAT_7W").toInt(), 5);
    EXPECT_EQ(s.komunikaty(),
              QStringList{QStringLiteral("Firma: Dwunastka\r\nnie została zaktualizowana, ponieważ jest aktualnie "
                                         "edytowana \r\nprzez innego użytkownika.")});
    EXPECT_EQ(info.Podsumowanie().Zablokowane, 1);
    // The refresh gave back everything it took and left the other user's lock alone; once that
    // goes, the row is refreshed.
    EXPECT_EQ(q7::LiczbaBlokad(&s.polaczenie.BazaGlowna), 0);
    EXPECT_EQ(q7::LiczbaBlokad(&inny.p.BazaGlowna), 1);
    edycja.Odblokuj();
    s.pytania.skrypt.wpisy.clear();
    info.AktualizujWszystkie();
    EXPECT_TRUE(s.komunikaty().isEmpty());
    // The marker is gone: with the lock released, the same call refreshes the row.
    EXPECT_EQ(k(12, 3, "VAT_7W").toInt(), 0);
    EXPECT_EQ(q7::LiczbaBlokad(&s.polaczenie.BazaGlowna), 0);
}

// Two refreshes may find the same row missing. A creation key, separate from the edit key, lets
// only one of them insert it. The other either gives up when its waiting time runs out or, once it
// gets the key, looks again and refreshes the row it finds.
TEST_F(Odswiezanie, ARowBeingCreatedByAnotherRefreshIsNotCreatedTwice) {
    s.dodajFirme(10, 10, QStringLiteral("ACME"), false);
    s.rosterZOpiekunem(10, 0, Rok);
    info.PomijajStatystyki = true;
    InnyUzytkownik inny(s);
    tavik::TBlokada tworzenie(inny.p);
    ASSERT_TRUE(tworzenie.Zablokuj(TInfoFirmy::KluczTworzenia(10, 0, Rok, Mies)));

    // The other refresh does not finish in time: the row is left to it, with the message.
    info.AktualizujWszystkie();
    EXPECT_EQ(s.liczbaWierszy(10, 0, Rok, Mies), 0);
    EXPECT_EQ(s.komunikaty().size(), 1);
    EXPECT_EQ(info.Podsumowanie().Zablokowane, 1);

    // It commits its row and lets go while this refresh waits: this one then refreshes that row.
    s.pytania.skrypt.wpisy.clear();
    // The other refresh is played by a thread: it waits until this one is stuck on the key,
    // inserts the row as user 2 and commits before letting go. Released the other way round, the
    // key could be taken while the row was still invisible.
    std::thread drugi([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        fb::exec(inny.p.BazaGlowna,
                 QStringLiteral("insert into P7341_ZLD_DANE (ID, IDFIRMY, IDUDZIALOWCA, ROK, MIESIAC, LOG_IDUSER_ZM) "
                                "values (gen_id(P7341_ZLD_DANE_GEN, 1), 10, 0, :R, :M, 2)"),
                 {{"R", Rok}, {"M", Mies}});
        inny.p.BazaGlowna.commitRetaining();
        tworzenie.Odblokuj();
    });
    // An upper limit, not a delay: the key comes free after about 300 ms and the refresh goes on
    // at once.
    info.CzasOczekiwaniaNaUtworzenie = 30000;
    info.AktualizujWszystkie();
    // The thread uses the other user's connection and lock, so it has to end before they do.
    drugi.join();
    EXPECT_EQ(s.liczbaWierszy(10, 0, Rok, Mies), 1);
    // The row was inserted with user 2; the 1 shows that this run rewrote it.
    EXPECT_EQ(k(10, 0, "LOG_IDUSER_ZM").toInt(), 1);
    EXPECT_EQ(info.Podsumowanie().Zaktualizowane, 1);
    // The row did not exist when the run began, yet it counts as refreshed, since the other side
    // inserted it.
    EXPECT_EQ(info.Podsumowanie().Utworzone, 0);
    EXPECT_TRUE(s.komunikaty().isEmpty());
    EXPECT_EQ(q7::LiczbaBlokad(&s.polaczenie.BazaGlowna), 0);
}

// Whom a refused lock names: the user of the connection that holds the key, through reconnects
// and a new connection in the place of a closed one; nobody for a key given back and taken again
// without a note (as the refresh takes its creation keys).
TEST_F(Odswiezanie, ARefusedLockNamesTheHoldersUser) {
    using tavik::TBlokada;
    const QString klucz = TBlokada::KluczDanych(10, 0, Rok, Mies);
    TBlokada nasza(s.polaczenie);
    // A new connection in this optional takes the address of the closed one. A holder's name
    // remembered by address alone would then be that of the former user, which the last part of
    // the test rules out.
    std::optional<fb::Database> inna;  // each connection in the same place
    auto polacz = [&](const QString& uzytkownik) {
        inna.emplace();
        inna->setName(s.sciezkaGlownej());
        inna->connect();
        TBlokada::UstawUzytkownika(*inna, uzytkownik);
    };
    // Takes the key through the other connection, lets ours be refused and returns the name the
    // refusal gives. The other lock is local, so the key is free again when the function ends;
    // zNota false takes it without noting the holder.
    auto ktoTrzyma = [&](bool zNota) {
        TBlokada jej(*inna);
        if (!zNota) jej.BezWlasciciela();
        EXPECT_TRUE(jej.Zablokuj(klucz));
        EXPECT_FALSE(nasza.Zablokuj(klucz));
        const QString kto = nasza.Wlasciciel();
        nasza.Odblokuj();
        return kto;
    };
    polacz(QStringLiteral("Celina Trzecia"));
    EXPECT_EQ(ktoTrzyma(true), QStringLiteral("Celina Trzecia"));
    EXPECT_EQ(ktoTrzyma(false), QString()) << "a given-back key names nobody";
    EXPECT_EQ(ktoTrzyma(true), QStringLiteral("Celina Trzecia"));

    inna->disconnect();
    inna->connect();
    // The name is set again after the reconnect, as for a new connection.
    TBlokada::UstawUzytkownika(*inna, QStringLiteral("Celina Trzecia"));
    EXPECT_EQ(ktoTrzyma(true), QStringLiteral("Celina Trzecia")) << "after a reconnect";

    // The locks are given back while the connection object still exists; the reset below destroys
    // it.
    q7::ZwolnijBlokady(&*inna);
    inna.reset();
    polacz(QStringLiteral("Dorota Czwarta"));
    EXPECT_EQ(ktoTrzyma(true), QStringLiteral("Dorota Czwarta")) << "a new connection in the old one's place";
    EXPECT_TRUE(nasza.Zablokuj(klucz)) << "every key was given back";
    nasza.Odblokuj();

    q7::ZwolnijBlokady(&*inna);
    inna->disconnect();
}

// Runs the refresh tests that must hold both ways, with and without reuse of connections and
// statements; the parameter goes straight into PonowneUzycie.
class OdswiezanieObuTrybow : public Odswiezanie, public ::testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(Ponowne, OdswiezanieObuTrybow, ::testing::Values(true, false),
                         [](const auto& i) { return i.param ? "zPonownymUzyciem" : "jakOryginal"; });

// Each reader of the company database reports its own failure, and the run goes on. The notice
// about the preference falls between the ZUS and PIT-4R messages, because it is given while the
// row is being put together. The second run refreshes the row and so lacks the notice.
TEST_P(OdswiezanieObuTrybow, OrderOfMessagesWhenTheCompanyDatabaseIsMissing) {
    info.PonowneUzycie = GetParam();
    s.dodajFirme(30, 7, QStringLiteral("Bez bazy"), false);
    Srodowisko::Dra d;
    d.podleganie = 2;
    s.dra(1, 30, 0, 1, Mies, d);
    s.rosterZOpiekunem(30, 0, Rok,
                       {{"ZUS_ZRODLO", 1}, {"PIT4_8_ZRODLO", 1}, {"PODATEK_PIT4R", 1}, {"PODATEK_PIT8R", 1},
                        {"ZUS_DATA_PR", QDate(2024, 1, 31)}});
    const QString dok = QStringLiteral("Błąd zliczania dokumentów firmy nr: 7");
    const QString zus = QStringLiteral("Błąd pobierania składek pracowników firmy nr: 7");
    const QString pit4 = QStringLiteral("Błąd pobierania kwoty podatku z deklaracji PIT-4R firmy nr: 7");
    const QString pit8 = QStringLiteral("Błąd pobierania kwoty podatku z deklaracji PIT-8R firmy nr: 7");
    // The two spaces are right: the row is the company's own, and an empty shareholder's name
    // stands between them.
    const QString uwaga = QStringLiteral("Uwaga dla firmy: Bez bazy  skończył się okres ulgi na start");
    info.AktualizujWszystkie();
    EXPECT_EQ(s.komunikaty(), (QStringList{dok, zus, uwaga, pit4, pit8}));
    s.pytania.skrypt.wpisy.clear();
    info.AktualizujWszystkie();
    EXPECT_EQ(s.komunikaty(), (QStringList{dok, zus, pit4, pit8}));
    // A failed reading leaves 0 in the new row, and the row is still written.
    EXPECT_EQ(k(30, 0, "ZUS_PRACOWNICY").toDouble(), 0);
    // After the failures the connection must be open again on the company the host was working
    // with, number 1.
    EXPECT_TRUE(s.polaczenie.BazaFirmy.connected());
    EXPECT_EQ(s.polaczenie.BazaFirmy.name(), s.polaczenie.SciezkaBazyFirmy(1));
}

// Damaged declaration data are not a matter for one row: the exception leaves the refresh. The
// first company's row stays, the second is not written and the third is not reached.
TEST_P(OdswiezanieObuTrybow, AnErrorEndsTheRunAndKeepsWhatWasWritten) {
    info.PonowneUzycie = GetParam();
    for (int id : {1, 2, 3}) {
        // The numbers start from 2 because 1 is the host's current company.
        s.dodajFirme(id, id + 1, QStringLiteral("F%1").arg(id));
        s.rosterZOpiekunem(id, 0, Rok, {{"VAT_7", 1}, {"ZUS_ZRODLO", 1}});
        s.deklaracja(id, "VAT-7", id, QDate(Rok, Mies, 25), id == 2 ? QByteArray("uszkodzone") : formularz({{"P54", 10}}));
    }
    EXPECT_THROW(info.AktualizujWszystkie(), tavik::TBladDanychDeklaracji);
    EXPECT_EQ(s.liczbaWierszy(1, 0, Rok, Mies), 1);
    EXPECT_EQ(s.liczbaWierszy(2, 0, Rok, Mies), 0);
    EXPECT_EQ(s.liczbaWierszy(3, 0, Rok, Mies), 0);
    // The way out through the exception also has to bring the company connection back and release
    // the locks.
    EXPECT_EQ(s.polaczenie.BazaFirmy.name(), s.polaczenie.SciezkaBazyFirmy(1));
    EXPECT_EQ(q7::LiczbaBlokad(&s.polaczenie.BazaGlowna), 0);
}

// Rows are committed a few at a time, but never kept back while the user reads a message:
// another user sees every row written before it, and the refresh holds no lock but the one of
// the row it is reading then.
TEST_P(OdswiezanieObuTrybow, WhatWasWrittenIsCommittedBeforeEveryMessage) {
    info.PonowneUzycie = GetParam();
    for (int id : {1, 2, 3}) {
        // The numbers 7, 8 and 9 have one digit each, which the message handler below relies on
        // when it reads a single character.
        s.dodajFirme(id, 6 + id, QStringLiteral("Bez bazy %1").arg(id), false);
        s.rosterZOpiekunem(id, 0, Rok);
    }
    InnyUzytkownik inny(s);
    // Looks at the database at the moment a message is shown, before the message is recorded, as
    // the user would see it with the window open.
    struct TPodgladajace : tavik::TPytaniaSkrypt {
        std::function<void(const QString&)> przy;
        void Komunikat(const QString& tekst, Ikona ikona) override {
            przy(tekst);
            TPytaniaSkrypt::Komunikat(tekst, ikona);
        }
    } pytania;
    QStringList firmy;  // the company of each message, in order
    pytania.przy = [&](const QString& tekst) {
        // Takes the character after "firmy nr: ", the company's number, and notes each company
        // once.
        const QString firma = tekst.section(QStringLiteral("firmy nr: "), 1).left(1);
        if (!firmy.contains(firma)) firmy << firma;
        // Every company of an earlier message has its row, the one of this message not yet.
        const int widoczne =
            int(fb::scalar(inny.p.BazaGlowna,
                           QStringLiteral("select count(*) from P7341_ZLD_DANE where ROK = :R and MIESIAC = :M"),
                           {{QStringLiteral("R"), Rok}, {QStringLiteral("M"), Mies}})
                    .toInt());
        // At the second company's message, for example, two companies are noted and one row must
        // be visible to the other user.
        EXPECT_EQ(widoczne, firmy.size() - 1) << tekst.toStdString();
        EXPECT_LE(q7::LiczbaBlokad(&s.polaczenie.BazaGlowna), 1) << tekst.toStdString();
    };
    tavik::TPytania* przedtem = tavik::UstawPytania(&pytania);
    info.AktualizujWszystkie();
    // The handler is a local object, so the former one goes back before the test ends.
    tavik::UstawPytania(przedtem);
    EXPECT_EQ(firmy.size(), 3) << pytania.komunikaty().join('|').toStdString();
    EXPECT_EQ(info.Podsumowanie().Utworzone, 3);
    EXPECT_EQ(q7::LiczbaBlokad(&s.polaczenie.BazaGlowna), 0);
}

// A database error in one row costs only that row: it is rolled back, counted and logged, and the
// run goes on with the next company. The value 100000 gets into the roster's int but not into the
// ledger's smallint, which ends at 32767.
TEST_P(OdswiezanieObuTrybow, AFailingWriteIsRolledBackAndTheRunGoesOn) {
    info.PonowneUzycie = GetParam();
    for (int id : {1, 2}) s.dodajFirme(id, id, QStringLiteral("F%1").arg(id), false);
    // PRAC_OKRES is an int on the roster and a smallint in the ledger.
    s.rosterZOpiekunem(1, 0, Rok, {{"PRAC_OKRES", 100000}});
    s.rosterZOpiekunem(2, 0, Rok);
    info.PomijajStatystyki = true;
    // Static because the message handler is a plain function pointer and its lambda cannot
    // capture. It outlives the first of the two parameter runs and is therefore cleared.
    static QStringList log;
    log.clear();
    const QtMessageHandler przedtem = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& k, const QString& t) {
        // Messages of other categories, such as Qt's own, are left out of the count.
        if (QLatin1String(k.category) == QLatin1String("tavik.ledger")) log << t;
    });
    info.AktualizujWszystkie();
    qInstallMessageHandler(przedtem);
    EXPECT_EQ(s.liczbaWierszy(1, 0, Rok, Mies), 0);
    EXPECT_EQ(s.liczbaWierszy(2, 0, Rok, Mies), 1);
    EXPECT_EQ(info.Podsumowanie().NieudaneZapisy, 1);
    // The user gets no window about it; the summary and the log are where the failure shows.
    EXPECT_TRUE(s.komunikaty().isEmpty());
    // The failed row is in the log with the text of its error.
    ASSERT_EQ(log.size(), 1) << log.join('\n').toStdString();
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("nie zapisano wiersza miesiąca %1-%2 firmy F1 (id 1, udziałowiec 0): ")
                                      .arg(Rok)
                                      .arg(Mies, 2, 10, QLatin1Char('0'))))
        << log[0].toStdString();
    EXPECT_TRUE(log[0].contains("out of range")) << log[0].toStdString();
}

// Reuse is meant to save openings and nothing else, so both ways are compared row by row and the
// openings are counted.
TEST_F(Odswiezanie, ReuseLeavesTheSameRowsWithOneOpeningPerRow) {
    // Three companies with everything, one of them the host's current company itself.
    firmaZeWszystkim(s, 10, 2, 23, 1000);
    // Its own shareholder and a separate range of declaration ids keep it apart from the first
    // company.
    firmaZeWszystkim(s, 11, 3, 24, 2000);
    // Number 1 is the host's current company, whose database is open already, so none is made for
    // it; the payroll still has to be written there.
    s.dodajFirme(12, 1, QStringLiteral("Biuro"), false);
    listaPlac(s.firma(1));
    for (auto [f, u] : {std::pair{10, 23}, {11, 24}, {12, 0}}) s.rosterZOpiekunem(f, u, Rok, WszystkieFlagi);

    // Starts at -1, so a count that was not filled in cannot pass for a real one.
    int otwarcia[2] = {-1, -1};
    ASSERT_NO_FATAL_FAILURE(obaTryby(3, otwarcia));
    // Four company readers, each switching there and back, in each of three rows; with reuse the
    // two other companies are opened once each and the current one not at all.
    EXPECT_EQ(otwarcia[0], 24);
    EXPECT_EQ(otwarcia[1], 2);
    EXPECT_TRUE(s.komunikaty().isEmpty()) << s.komunikaty().join("|").toStdString();
}

// With reuse a company's database stays open from one row to the next and is changed only when the
// next row belongs to another company. The order of the rows therefore decides the count.
TEST_F(Odswiezanie, ConsecutiveRowsOfACompanyShareItsDatabase) {
    // Company 10 with three shareholders, company 11 with one; the last row of company 10
    // comes after company 11's.
    firmaZeWszystkim(s, 10, 2, 23, 1000);
    firmaZeWszystkim(s, 11, 3, 25, 2000);
    s.dodajUdzialowca(24, QStringLiteral("Kowalska"), QStringLiteral("Anna"));
    s.dodajUdzialowca(26, QStringLiteral("Kowalczyk"), QStringLiteral("Piotr"));
    // The rows are visited in this order: 10, 10, 11, 10. Without reuse each of the four costs
    // eight openings, 32 in all.
    for (auto [f, u] : {std::pair{10, 23}, {10, 24}, {11, 25}, {10, 26}}) s.rosterZOpiekunem(f, u, Rok, WszystkieFlagi);

    int otwarcia[2] = {-1, -1};
    ASSERT_NO_FATAL_FAILURE(obaTryby(4, otwarcia));
    // Company 10 for its first two rows, company 11, company 10 again.
    EXPECT_EQ(otwarcia[0], 32);
    EXPECT_EQ(otwarcia[1], 3);
    EXPECT_TRUE(s.komunikaty().isEmpty()) << s.komunikaty().join("|").toStdString();
}

// A failed opening is not carried over to the next row: the second shareholder's row tries again
// and repeats the three messages, although the company is the same.
TEST_P(OdswiezanieObuTrybow, EveryRowOfACompanyWithoutItsDatabaseTriesAndSaysSo) {
    info.PonowneUzycie = GetParam();
    s.dodajFirme(30, 7, QStringLiteral("Bez bazy"), false);
    for (int u : {31, 32}) {
        s.dodajUdzialowca(u, QStringLiteral("Wspólnik"), QString::number(u));
        s.rosterZOpiekunem(30, u, Rok, {{"ZUS_ZRODLO", 1}, {"PIT4_8_ZRODLO", 1}, {"PODATEK_PIT4R", 1}});
    }
    info.AktualizujWszystkie();
    const QStringList wiersza = {QStringLiteral("Błąd zliczania dokumentów firmy nr: 7"),
                                 QStringLiteral("Błąd pobierania składek pracowników firmy nr: 7"),
                                 QStringLiteral("Błąd pobierania kwoty podatku z deklaracji PIT-4R firmy nr: 7")};
    EXPECT_EQ(s.komunikaty(), wiersza + wiersza);
    // Three readers fail in each row, but with reuse only the first of them tries to open the
    // database: two rows, two attempts.
    if (GetParam()) {
        EXPECT_EQ(info.Podsumowanie().OtwarciaBaz, 2);
    }
    // Both rows are written despite the failed readings.
    EXPECT_EQ(info.Podsumowanie().Utworzone, 2);
}

// The text holds the tasks done and the tasks in all for one month row; a row without tasks gives
// zeros and not an empty text.
TEST_F(Odswiezanie, ChecklistCounter) {
    const int id = s.wstawWierszDanych(1, 0, Rok, Mies);
    const int inny = s.wstawWierszDanych(2, 0, Rok, Mies);
    EXPECT_EQ(info.OpisZadan(id), QStringLiteral(" (0/0)"));
    int n = 0;
    // Adds one task to a month row; the running number serves as its id and as its place in the
    // list. CHECK is a reserved word in SQL, hence the quotes in the statement.
    auto zadanie = [&](int dane, int zrobione) {
        ++n;
        fb::exec(s.glowna(),
                 QStringLiteral("insert into P7341_ZLD_LISTA (ID, ID_DANE, NAZWA, \"CHECK\", SORT) values (:ID, :D, 'x', :C, :ID)"),
                 {{"ID", n}, {"D", dane}, {"C", zrobione}});
    };
    for (int zrobione : {1, 0, 1, 0, 0}) zadanie(id, zrobione);
    // A task of another month row, which must not change the first row's count of 2 out of 5.
    zadanie(inny, 1);
    s.glowna().commitRetaining();
    EXPECT_EQ(info.OpisZadan(id), QStringLiteral(" (2/5)"));
    EXPECT_EQ(info.OpisZadan(inny), QStringLiteral(" (1/1)"));
}
