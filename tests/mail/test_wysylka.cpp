// The assembly of messages on real host databases: the variables with their formats, order and
// look-ups, the payment tables from their literal pieces, the due dates they carry, and the
// message record of one board row.
#include "tests/mail/SrodowiskoPoczty.h"
#include "tests/wspolne/PomocRtf.h"
#include "ledger/UTerminyTablicy.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace poczta;
using tavik::TWierszTablicy;
using tavik::TWysylka;

namespace {

// The header row is compared character by character, with the double spaces between the tags and
// the spaces around the equals signs. A change of spacing in the produced HTML therefore fails the
// tests even where a mail reader would show the same table.
const QString Naglowek = QStringLiteral(
    "<tr>  <th align = \"left\" style=\"width: 80%; background-color: #f0f0f5;\">    TYTUŁ PRZELEWU  </th>  <th "
    "align = \"left\" style=\"background-color: #f0f0f5;\">    KWOTA  </th></tr>");
const QString Start = QStringLiteral("<table style=\"width: 80%;  margin-left: auto; margin-right: auto;\">");
// The label cell and the value cell of a row under the positions. The value cell serves both the
// due dates and the tax sum row, so an expected fragment often runs from the end of a label
// straight into this tag and its value.
const QString TerminEt = QStringLiteral("  <th  style=\"background-color: #f0f0f5;\" align = \"left\">");
const QString TerminKw = QStringLiteral("  <th  style=\"background-color: #f0f0f5;\" align = \"right\" >");

// The starting row for most cases: company Alfa without a shareholder (IDUDZIALOWCA 0), March 2024
// unless told otherwise. The decimal carries four places, so 12345000 stands for 1234.5000 and
// appears in the texts as 1234,50.
TWierszTablicy wierszAlfy(int miesiac = 3) {
    TWierszTablicy w;
    w.Ustaw("ID", 1).Ustaw("IDFIRMY", Alfa).Ustaw("IDUDZIALOWCA", 0).Ustaw("ROK", 2024).Ustaw("MIESIAC", miesiac);
    w.Ustaw("ZUS_SUMA", fb::Decimal(12345000, 4));
    return w;
}

// The sender under test is built from the connection and the parameters held by the environment,
// so the environment has to stay declared first: members are initialised in the order of
// declaration. Each test gets its own pair, so stored parameters and roster changes do not reach
// the next test.
class Wysylka : public testing::Test {
protected:
    SrodowiskoPoczty p;
    TWysylka w{p.s.polaczenie, *p.s.parametry, tavik::typmaila::ZUS};
    void SetUp() override {
        // The date of today is replaced by a fixed day, otherwise the expected {DATA} of
        // 2024-04-05 would hold on one day only.
        w.Dzis = [] { return QDate(2024, 4, 5); };
    }
};

struct Zmienna {
    const char* opis;
    QString tekst;
    // The text that goes in place of {WIADOMOSC}. It may hold variables itself, which makes the
    // order of substitution visible.
    QString dodatkowa;
    // Applied to a fresh Alfa row, so a case names just the columns in which it differs.
    std::function<void(TWierszTablicy&)> zmien;
    QString oczekiwany;
};

TEST_F(Wysylka, ZmienneWKolejnosciIFormatach) {
    // Only the text for a month without the contribution holiday is stored. The case with the
    // holiday thus shows the built-in wording, and the case without it shows that a stored text is
    // used.
    p.s.parametry->ZapiszTekst(-1, tavik::klucze::TXT_NIE_WAKACJE_SKL, QStringLiteral("płacimy"));
    const auto brak = [](TWierszTablicy&) {};
    // Gives back a setter for the chosen month. The month is captured by value because the setter
    // is called long after this call has returned.
    const auto miesiac = [](int m) { return [m](TWierszTablicy& r) { r.Ustaw("MIESIAC", m); }; };
    // Turns the row into one of a shareholder of Beta. The address cases need both a company and a
    // person, to show which of the two is taken.
    const auto udzialowiec = [](TWierszTablicy& r) { r.Ustaw("IDFIRMY", Beta).Ustaw("IDUDZIALOWCA", NowakJan); };
    // Amounts are rounded to two places: Decimal(50, 4) is 0.0050 and gives 0,01, while
    // Decimal(-49, 4) is -0.0049 and gives 0,00 without a minus sign. In the extra text {ZUS_SUMA}
    // is filled because its turn comes after {WIADOMOSC}, whereas the turn of {DATA} has already
    // passed. Moving a variable across {WIADOMOSC} in the order would change such letters.
    const Zmienna przypadki[] = {
        {"subject with the month's name", "ZUS {MIESIAC_SLOWO} {ROK}", "", brak, "ZUS marzec 2024"},
        {"a month starting a sentence keeps its capital", "{MIESIAC_SLOWO} {ROK}. {POPRZEDNI_MIESIAC_SLOWO} już rozliczony.", "",
         brak, "Marzec 2024. Luty już rozliczony."},
        {"a month inside a sentence of a letter", "<p>Składki za <b>{MIESIAC_SLOWO}</b></p><p>{MIESIAC_SLOWO}</p>", "", brak,
         "<p>Składki za <b>marzec</b></p><p>Marzec</p>"},
        {"month in two digits, next without a zero", "{MIESIAC_NR} {NASTEPNY_MIESIAC_NR}", "", brak, "03 4"},
        {"December: next is January of the same year", "{NASTEPNY_MIESIAC_NR} {NASTEPNY_MIESIAC_SLOWO} {ROK}", "",
         miesiac(12), "1 styczeń 2024"},
        {"January: previous is December", "{POPRZEDNI_MIESIAC_NR} {POPRZEDNI_MIESIAC_SLOWO}", "", miesiac(1),
         "12 grudzień"},
        {"quarter of May", "{KWARTAL_NR_ROK}", "", miesiac(5), "2/2024"},
        {"quarter of December", "{KWARTAL_NR_ROK}", "", miesiac(12), "4/2024"},
        {"shareholder's own address over the company's", "{ODBIORCA_ADRES_ULICA}|{ODBIORCA_ADRES_MIASTO}|{ODBIORCA_NIP}",
         "", udzialowiec, "Polna 3 7|30-002 Kraków|6760000002"},
        {"company's address; no apartment number keeps the street",
         "{ODBIORCA_ADRES_ULICA}|{ODBIORCA_ADRES_MIASTO}|{ODBIORCA_NIP}", "", brak, "Długa 5|00-950 Warszawa|5250000001"},
        {"names: the shareholder's name that the company's name holds is not said twice",
         "{ODBIORCA_NAZWA}|{ODBIORCA_UDZIALOWIEC}", "", udzialowiec, "Usługi Remontowe Jan Nowak|"},
        {"company row has no shareholder", "[{ODBIORCA_UDZIALOWIEC}]", "", brak, "[]"},
        {"lower case stays", "{zus_suma} {ZUS_SUMA}", "", brak, "{zus_suma} 1234,50"},
        {"extra text: later variables filled, earlier ones not", "<p>{WIADOMOSC}</p>", "Do zapłaty {ZUS_SUMA} ({DATA})",
         brak, "<p>Do zapłaty 1234,50 ({DATA})</p>"},
        {"negative amount", "{ZUS_SUMA}", "", [](TWierszTablicy& r) { r.Ustaw("ZUS_SUMA", -12.5); }, "-12,50"},
        {"null amount", "{ZUS_SUMA}", "", [](TWierszTablicy& r) { r.Ustaw("ZUS_SUMA", fb::Value()); }, "0,00"},
        {"half a cent rounds away from zero", "{ZUS_SUMA}|{ZUS_FUNDUSZ_PR}", "",
         [](TWierszTablicy& r) { r.Ustaw("ZUS_SUMA", fb::Decimal(50, 4)).Ustaw("ZUS_FP", fb::Decimal(-49, 4)); },
         "0,01|0,00"},
        {"contribution holiday, default text", "[{ZUS_WAKACJE_SKLADKOWE}]", "",
         [](TWierszTablicy& r) { r.Ustaw("ZUS_CZY_WAKACJE_SKLADKOWE", 1); },
         "[ zastosowano przepisy o wakacjach składkowych, składka społeczna nie podlega zapłacie ]"},
        {"no contribution holiday, stored text", "[{ZUS_WAKACJE_SKLADKOWE}]", "", brak, "[płacimy]"},
        {"the logo tag", "{NADAWCA_LOGO}", "", brak,
         "<img style=\"float: left; margin: 10px;\" src=\"cid:logo_small\"/>"},
        {"the logged-in user's sender profile, untrimmed", "{NADAWCA_NAZWA}|{NADAWCA_OS_ODPOWIEDZIALANA}|{NADAWCA_MAIL}",
         "", brak, "Biuro Rachunkowe Rachmistrz| Anna Księgowa |biuro@rachmistrz.pl"},
        {"today", "{DATA}", "", brak, "2024-04-05"},
        {"tax sum of all six", "{PODATEK_SUMA}", "",
         [](TWierszTablicy& r) {
             // 100 + 0.50 + 20.25 gives 120,75. None of the columns that flag a tax is set, so the
             // variable sums the amounts whether flagged or not.
             r.Ustaw("PODATEK_PIT5", 100).Ustaw("PODATEK_CIT", 0.5).Ustaw("PODATEK_PIT4R", fb::Decimal(202500, 4));
         },
         "120,75"},
        {"bank accounts", "{KONTO_ZUS}/{KONTO_PODATKI}", "", brak, "11 2222 3333/44 5555 6666"},
        {"due dates from the roster", "{TERMIN_ZUS}|{TERMIN_VAT}|{TERMIN_PODATEK}", "", brak,
         "2024-04-15|2024-04-25|2024-04-22"},
        {"an unknown brace expression stays", "{NIEZNANA} {ODBIORCA_NAZWA}", "", brak, "{NIEZNANA} Alfa Sp. z o.o."},
        {"VAT amounts", "{VAT7}|{VAT8}|{VAT9M}|{VAT_DO_ZWROTU}|{VAT_DO_PRZENIESIENIA}", "",
         [](TWierszTablicy& r) {
             // Five different amounts, so that two variables reading each other's column would
             // show up in the result.
             r.Ustaw("VAT_7", 1).Ustaw("VAT_8_KWOTA", 2).Ustaw("VAT_9M", 3).Ustaw("VAT_7_ZWROT", 4).Ustaw("VAT_7_PRZEN", 5);
         },
         "1,00|2,00|3,00|4,00|5,00"},
    };
    for (const Zmienna& z : przypadki) {
        SCOPED_TRACE(z.opis);
        // A new row for each case; the changes made by one case would otherwise pile up in the
        // next. The sender itself is shared by all of them.
        TWierszTablicy r = wierszAlfy();
        z.zmien(r);
        EXPECT_EQ(w.PodstawZmienne(z.tekst, z.dodatkowa, r), z.oczekiwany);
    }
    // The size and both ends pin the list without spelling it out. Whoever adds a variable has to
    // raise the count, and the names in between are not compared here.
    EXPECT_EQ(tavik::NazwyZmiennych().size(), 59);
    EXPECT_EQ(tavik::NazwyZmiennych().first(), QStringLiteral("{NADAWCA_NAZWA}"));
    EXPECT_EQ(tavik::NazwyZmiennych().last(), QStringLiteral("{ZUS_WYROWNANIE}"));
}

TEST_F(Wysylka, TabelaZusZPracownikamiZDoslownychKawalkow) {
    TWierszTablicy r = wierszAlfy();
    // The sum row is 1600.32 + 2400 = 4000,32. The yearly adjustment of 10 has its own line but
    // stays out of that sum, and the row's ZUS_SUMA of 1234.50 is not used for it either.
    r.Ustaw("ZUS_CZY_PRAC", 1).Ustaw("ZUS_SUMA_BP", 1600.32).Ustaw("ZUS_PRACOWNICY", 2400).Ustaw("ZUS_WYROWNANIE", 10);
    EXPECT_EQ(w.TabelaZus(r),
              Start + Naglowek +
                  "<tr>  <th align=\"left\" bgcolor = \"#FFFFFF\">    ZUS Składki przedsiębiorcy: <br>    ZUS Składki "
                  "pracowników:     <BR>ZUS wyrównanie roczne:   </th>  <th bgcolor = \"#FFFFFF\" align = "
                  "\"right\">1600,32<br>2400,00<BR>10,00  </th></tr>"
                  "<tr>  <th align = \"left\" style=\"background-color: #f0f0f5;\">    Suma ZUS:  </th>  <th "
                  "style=\"background-color: #f0f0f5;\" align = \"right\" >4000,32  </th></tr></table>");
    // The same position lines as above, but the sum row gives way to the due date. The row is for
    // March and the date falls in April, the month after.
    EXPECT_EQ(w.TabelaZusTermin(r),
              Start + Naglowek +
                  "<tr>  <th align=\"left\" bgcolor = \"#FFFFFF\">    ZUS Składki przedsiębiorcy: <br>    ZUS Składki "
                  "pracowników:     <BR>ZUS wyrównanie roczne:   </th>  <th bgcolor = \"#FFFFFF\" align = "
                  "\"right\">1600,32<br>2400,00<BR>10,00  </th></tr>" +
                  "<tr>" + TerminEt + "    Termin zapłaty ZUS:  </th>" + TerminKw + "2024-04-15  </th></tr></table>");
    // Without the owner's own contributions their line goes.
    r.Ustaw("ZUS_SUMA_BP", 0);
    EXPECT_FALSE(w.TabelaZusTermin(r).contains(QStringLiteral("przedsiębiorcy")));
    // The fragment begins with the end of the opening tag, so 2400,00 must be the first amount in
    // the cell. This proves that the amount of the dropped line has gone together with its label
    // and has not stayed behind as 0,00.
    EXPECT_TRUE(w.TabelaZusTermin(r).contains(QStringLiteral("\">2400,00<BR>10,00  </th>")));
}

struct Tabela {
    const char* opis;
    // Gets the environment as well as the row, because the due days come from the roster in the
    // database and not from the row.
    std::function<void(TWierszTablicy&, SrodowiskoPoczty&)> zmien;
    // Chooses which table to build, so that one loop can check all the table methods in the same
    // way.
    std::function<QString(TWysylka&, const TWierszTablicy&)> buduj;
    QStringList zawiera;     // in this order
    QStringList niezawiera;  // a single empty entry: the whole table is empty
};

TEST_F(Wysylka, TabeleWedlugFlagKwotITerminow) {
    using W = TWierszTablicy;
    using S = SrodowiskoPoczty;
    const auto zus = [](TWysylka& t, const W& r) { return t.TabelaZus(r); };
    const auto zusT = [](TWysylka& t, const W& r) { return t.TabelaZusTermin(r); };
    const auto pod = [](TWysylka& t, const W& r) { return t.TabelaPodatek(r); };
    const auto podT = [](TWysylka& t, const W& r) { return t.TabelaPodatekTermin(r); };
    const auto vat = [](TWysylka& t, const W& r) { return t.TabelaVat(r); };
    const auto vatT = [](TWysylka& t, const W& r) { return t.TabelaVatTermin(r); };
    const auto zwrot = [](TWysylka& t, const W& r) { return t.TabelaVatDoZwrotu(r); };
    const auto przen = [](TWysylka& t, const W& r) { return t.TabelaVatDoPrzeniesienia(r); };
    // A list holding one empty string, used as the marker for an expected empty table. It differs
    // from an empty list, which means that a table is expected and no text is forbidden in it.
    const QStringList pusta{QString()};
    // Two flagged taxes, the least that makes a sum row appear. With the unflagged 5 the sum is
    // 300 + 700 + 5 = 1005,00, though the listed lines add up to 1000.
    const auto dwaPodatki = [](W& r, S&) {
        r.Ustaw("PODATEK_PIT5W", 1).Ustaw("PODATEK_PIT5", 300).Ustaw("PODATEK_CITW", 1).Ustaw("PODATEK_CIT", 700);
        r.Ustaw("PODATEK_PIT4R", 5);  // not flagged: in the sum only
    };
    // The flags decide which taxes are listed, and the number of listed taxes decides whether a
    // sum row follows. The tables with deadlines further leave out listed taxes of 0 and print one
    // common due date if the dates agree, or a date for each category if they differ.
    const Tabela przypadki[] = {
        {"no contributions: no table with a deadline", [](W& r, S&) { r.Ustaw("ZUS_SUMA", 0); }, zusT, {}, pusta},
        {"no contributions: the plain table still sums them", [](W& r, S&) { r.Ustaw("ZUS_SUMA", 0); }, zus,
         {"<tr>  <th align=\"left\" bgcolor = \"#FFFFFF\">      </th>  <th bgcolor = \"#FFFFFF\" align = \"right\">  "
          "</th></tr>",
          "    Suma ZUS  </th>  <th style=\"background-color: #f0f0f5;\" align = \"right\">0,00  </th>"},
         {}},
        {"sole trader: one line of own contributions",
         [](W& r, S&) { r.Ustaw("IDFIRMY", Beta).Ustaw("IDUDZIALOWCA", NowakJan).Ustaw("ZUS_SUMA", 1773.96); }, zusT,
         {"    Składki ZUS (JDG)  </th>  <th style=\"background-color: #f0f0f5;\" align = \"right\">1773,96  </th>",
          "    Termin zapłaty ZUS:  </th>" + TerminKw + "2024-04-22  </th>"},
         {"pracowników", "Suma"}},
        {"company without employees", [](W&, S&) {}, zusT,
         {"    Składki ZUS  </th>", "1234,50", "    Termin zapłaty ZUS:"}, {"pracowników", "JDG"}},
        {"one tax: no sum row",
         [](W& r, S&) { r.Ustaw("PODATEK_PIT5W", 1).Ustaw("PODATEK_PIT5", 300).Ustaw("PODATEK_CIT", 9); }, pod,
         {"    Podatek PIT-5(PIT)(M): <br>  </th>", "300,00<br>  </th>"}, {"Suma podatku", "CIT"}},
        {"two taxes: the sum of all six", dwaPodatki, pod,
         {"    Podatek PIT-5(PIT)(M): <br>    Podatek CIT(M):   </th>", "300,00<br>700,00  </th>",
          "    Suma podatku:  </th>" + TerminKw + "1005,00  </th>"},
         {"PIT-4R"}},
        {"quarterly income tax is marked (K)",
         [](W& r, S&) { r.Ustaw("PODATEK_PIT5LW", 1).Ustaw("PODATEK_OKRES", 1).Ustaw("CIT_OKRES", 0); }, pod,
         {"    Podatek PIT-5L(PPL)(K): <br>"}, {}},
        {"company tax and CIT due the same day: one deadline row", dwaPodatki, podT,
         {"    Termin zapłaty:  </th>" + TerminKw + "2024-04-22  </th>"}, {"firmowego", "CIT:", "Suma"}},
        {"three categories, CIT on another day: three rows",
         [](W& r, S& s) {
             r.Ustaw("PODATEK_PIT5W", 1).Ustaw("PODATEK_PIT5", 300).Ustaw("PODATEK_CITW", 1).Ustaw("PODATEK_CIT", 700);
             r.Ustaw("PODATEK_PIT4RW", 1).Ustaw("PODATEK_PIT4R", 50);
             // With CIT moved to the 25th its date no longer matches the other two, so the common
             // row splits into three. The company and the employee tax keep separate rows although
             // both fall on 2024-04-22.
             s.ustawRoster(s.rosterAlfa, "TERMIN_CIT", 25);
         },
         podT,
         {"    Podatek PIT-5(PIT)(M): <br>    Podatek PIT-4R: <br>    Podatek CIT(M):   </th>",
          "    Termin zapłaty podatku firmowego:  </th>" + TerminKw + "2024-04-22",
          "    Termin zapłaty podatku pracowniczego:  </th>" + TerminKw + "2024-04-22",
          "    Termin zapłaty CIT:  </th>" + TerminKw + "2024-04-25"},
         {"Termin zapłaty:  "}},
        {"a flagged tax of 0 is left out of the deadline table",
         [](W& r, S&) {
             // The flag of PIT-5 alone is not enough here: with 0 to pay both its line and the
             // deadline row of its category go, and the employee category remains by itself.
             r.Ustaw("PODATEK_PIT5W", 1).Ustaw("PODATEK_PIT5", 0).Ustaw("PODATEK_PIT4RW", 1).Ustaw("PODATEK_PIT4R", 80);
         },
         podT, {"    Podatek PIT-4R: <br>  </th>", "    Termin zapłaty podatku pracowniczego:"}, {"PIT-5", "firmowego"}},
        {"nothing to pay: no tax table with deadlines", [](W& r, S&) { r.Ustaw("PODATEK_PIT5W", 1); }, podT, {}, pusta},
        {"VAT: flagged lines only, quarterly mark",
         [](W& r, S&) {
             // Flag and amount are set apart on purpose. VAT-8 has 40 but no flag and is left out;
             // VAT-9M has a flag but no amount and is listed with 0,00.
             r.Ustaw("VAT_7W", 1).Ustaw("VAT_7", 512).Ustaw("VAT_OKRES", 1).Ustaw("VAT_8_KWOTA", 40).Ustaw("VAT_9M_W", 1);
         },
         vat,
         {"<tr>  <th bgcolor = \"#FFFFFF\" align = \"left\">    VAT-7(K):  </th>  <th bgcolor = \"#FFFFFF\" align = "
          "\"right\">512,00  </th></tr>",
          "    VAT-9M:  </th>  <th bgcolor = \"#FFFFFF\" align = \"right\">0,00"},
         {"VAT-8", "Termin"}},
        {"no VAT flag: no VAT table", [](W& r, S&) { r.Ustaw("VAT_7", 512); }, vat, {}, pusta},
        {"VAT with deadline; no day set leaves the cell empty",
         [](W& r, S& s) {
             // VAT-8 is flagged without an amount. Unlike the plain table, which lists such a line
             // with 0,00, the table with the deadline drops it.
             r.Ustaw("VAT_7W", 1).Ustaw("VAT_7", 512).Ustaw("VAT_8_W", 1);
             // Day 0 stands for no day set. The deadline row is still printed, with nothing
             // between the tags where the date would be.
             s.ustawRoster(s.rosterAlfa, "TERMIN_VAT", 0);
         },
         vatT, {"    VAT-7(M):", "    Termin zapłaty VAT:  </th>" + TerminKw + "  </th></tr></table>"}, {"VAT-8"}},
        {"VAT refund", [](W& r, S&) { r.Ustaw("VAT_7_ZWROT", 2150); }, zwrot,
         {Start + "<tr>  <th align = \"left\" style=\"width: 80%; background-color: #f0f0f5;\">    VAT DO ZWROTU:  "
                  "</th>  <th align = \"right\" style=\"background-color: #f0f0f5;\">2150,00  </th></tr></table>"},
         {}},
        {"no refund: no refund table", [](W&, S&) {}, zwrot, {}, pusta},
        {"carried forward", [](W& r, S&) { r.Ustaw("VAT_7_PRZEN", 99.99); }, przen, {"    VAT DO PRZENIESIENIA:", "99,99"},
         {}},
    };
    for (const Tabela& t : przypadki) {
        SCOPED_TRACE(t.opis);
        // Cases may change the roster, and the database is shared by the whole loop, so both days
        // are put back before every case. 20 April 2024 is a Saturday, which is why the rows for
        // CIT expect Monday, 2024-04-22.
        p.ustawRoster(p.rosterAlfa, "TERMIN_CIT", 20);
        p.ustawRoster(p.rosterAlfa, "TERMIN_VAT", 25);
        TWierszTablicy r = wierszAlfy();
        t.zmien(r, p);
        const QString html = t.buduj(w, r);
        // The marker is compared as a whole list. Such a case ends here, since the checks below
        // need a real table.
        if (t.niezawiera == pusta) {
            EXPECT_EQ(html, QString());
            continue;
        }
        EXPECT_TRUE(html.startsWith(Start) && html.endsWith(QStringLiteral("</table>"))) << html.toStdString();
        // The search for a fragment starts where the previous one ended, so the fragments must
        // follow one another in the given order without overlapping. After a miss the position
        // stays, and the remaining fragments are still looked for from the last good place.
        qsizetype od = 0;
        for (const QString& z : t.zawiera) {
            const qsizetype i = html.indexOf(z, od);
            EXPECT_GE(i, 0) << z.toStdString() << "\n in " << html.toStdString();
            if (i >= 0) od = i + z.size();
        }
        // Forbidden fragments are searched in the whole table, not only behind the last one found.
        for (const QString& z : t.niezawiera) EXPECT_FALSE(html.contains(z)) << z.toStdString();
    }
}

// The board and the letters by one rule: for every obligation, the board shows it open (nothing
// ticked as paid) exactly when the tables with deadlines list one of its positions.
TEST_F(Wysylka, OtwarteNaTablicyToPozycjeTabelZTerminem) {
    using tavik::TObowiazek;
    struct Przypadek {
        const char* opis;
        // The month matters for quarterly VAT, where the first and the last month of a quarter are
        // both tried.
        int miesiac;
        std::function<void(TWierszTablicy&)> zmien;
    };
    // The cases carry no expected result. They only have to bring the board and the tables to the
    // same decision, so a case may be added without knowing which of the two answers is due.
    const Przypadek przypadki[] = {
        {"ZUS to pay", 3, [](TWierszTablicy&) {}},
        {"negative ZUS sum", 3, [](TWierszTablicy& r) { r.Ustaw("ZUS_SUMA", -150.25); }},
        {"ZUS of 0", 3, [](TWierszTablicy& r) { r.Ustaw("ZUS_SUMA", 0); }},
        {"ZUS with employees", 3,
         [](TWierszTablicy& r) { r.Ustaw("ZUS_CZY_PRAC", 1).Ustaw("ZUS_SUMA_BP", 1600).Ustaw("ZUS_PRACOWNICY", 2400); }},
        {"ZUS read for a company that pays none (greyed on the board)", 3,
         [](TWierszTablicy& r) { r.Ustaw("ZUS_CZY_PLACI", 0); }},
        {"employees' contributions below minus the sum", 3,
         [](TWierszTablicy& r) { r.Ustaw("ZUS_SUMA", 100).Ustaw("ZUS_PRACOWNICY", -200); }},
        {"PIT-4R flagged with 0, PIT-8R to pay", 3,
         [](TWierszTablicy& r) {
             // Both taxes belong to one obligation. The flagged 0 of PIT-4R must not hide the 120
             // of PIT-8R.
             r.Ustaw("PODATEK_PIT4RW", 1).Ustaw("PODATEK_PIT4R", 0).Ustaw("PODATEK_PIT8RW", 1).Ustaw("PODATEK_PIT8R", 120);
         }},
        {"PIT-4R and PIT-8R flagged with 0", 3,
         [](TWierszTablicy& r) { r.Ustaw("PODATEK_PIT4RW", 1).Ustaw("PODATEK_PIT8RW", 1).Ustaw("PODATEK_PIT8R", 0); }},
        {"PIT-5 to pay, PIT-28 of 0, an unflagged CIT", 3,
         [](TWierszTablicy& r) {
             // The income tax has one position to pay beside one of 0, while the 700 of CIT has no
             // flag. The two obligations are compared separately, so an amount credited to the
             // wrong one is noticed.
             r.Ustaw("PODATEK_PIT5W", 1).Ustaw("PODATEK_PIT5", 300).Ustaw("PODATEK_PIT28W", 1).Ustaw("PODATEK_CIT", 700);
         }},
        {"only an unflagged amount beside a negative flagged one", 3,
         [](TWierszTablicy& r) {
             // Summing regardless of flags would give 300 - 50 = 250, while the flagged amount
             // alone is -50. Both sides have to look at the same amounts, or they part here.
             r.Ustaw("PODATEK_PIT5", 300).Ustaw("PODATEK_PIT5LW", 1).Ustaw("PODATEK_PIT5L", -50);
         }},
        {"CIT to pay", 3, [](TWierszTablicy& r) { r.Ustaw("PODATEK_CITW", 1).Ustaw("PODATEK_CIT", 700); }},
        {"monthly VAT to pay", 3, [](TWierszTablicy& r) { r.Ustaw("VAT_7W", 1).Ustaw("VAT_7", 512); }},
        {"quarterly VAT, first month", 1,
         [](TWierszTablicy& r) { r.Ustaw("VAT_7W", 1).Ustaw("VAT_OKRES", 1).Ustaw("VAT_7", 0); }},
        {"quarterly VAT, the quarter's last month", 3,
         [](TWierszTablicy& r) { r.Ustaw("VAT_7W", 1).Ustaw("VAT_OKRES", 1).Ustaw("VAT_7", 2750); }},
        {"VAT carried forward", 3,
         [](TWierszTablicy& r) { r.Ustaw("VAT_7W", 1).Ustaw("VAT_7", 0).Ustaw("VAT_7_PRZEN", 800); }},
        {"VAT refunded", 3, [](TWierszTablicy& r) { r.Ustaw("VAT_7W", 1).Ustaw("VAT_7_ZWROT", 95); }},
        {"VAT-9M only: listed, no VAT obligation of the board", 3,
         [](TWierszTablicy& r) { r.Ustaw("VAT_9M_W", 1).Ustaw("VAT_9M", 60); }},
    };
    // The positions of each obligation as the tables label them.
    const std::map<TObowiazek, QStringList> etykiety = {
        {TObowiazek::Podatek, {"    Podatek PIT-5(PIT)", "    Podatek PIT-5L(PPL)", "    Podatek PIT-28(PPE)"}},
        {TObowiazek::Prac, {"    Podatek PIT-4R:", "    Podatek PIT-8R:"}},
        {TObowiazek::CIT, {"    Podatek CIT"}},
        {TObowiazek::VAT, {"    VAT-7("}},
    };
    tavik::TTerminyTablicy tablica;
    // The board reads its due days for the year from the same main database that the sender uses,
    // so both sides work from one roster.
    tablica.WczytajRoster(p.s.glowna(), 2024);
    int otwarte = 0;
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        TWierszTablicy r = wierszAlfy(c.miesiac);
        c.zmien(r);
        // The board takes the fields through a callback on the very row the tables are built from.
        // The last argument is the same day as the fixed today of the sender.
        const tavik::TStanTerminow stan =
            tablica.Stan([&r](const QString& pole) { return r.Wartosc(pole); }, 2024, c.miesiac, QDate(2024, 4, 5));
        const QString zus = w.TabelaZusTermin(r), podatki = w.TabelaPodatekTermin(r), vat = w.TabelaVatTermin(r);
        // The contributions have a table of their own, so it is enough to ask whether it is empty.
        // The other obligations share tables or stand beside foreign lines and are recognised by
        // their labels below.
        EXPECT_EQ(stan[TObowiazek::ZUS].Otwarte(), !zus.isEmpty()) << zus.toStdString();
        for (const auto& [o, lista] : etykiety) {
            // VAT has its own table; the three tax obligations are looked up in the common one.
            // The VAT label ends with the opening bracket of the period mark, so a VAT-9M line
            // does not count as the obligation.
            const QString& html = o == TObowiazek::VAT ? vat : podatki;
            bool wymieniona = false;
            for (const QString& e : lista) wymieniona = wymieniona || html.contains(e);
            EXPECT_EQ(stan[o].Otwarte(), wymieniona) << int(o) << " " << html.toStdString();
        }
        // A table with a deadline lists at least one position.
        for (const QString& html : {podatki, vat})
            if (!html.isEmpty()) {
                // Looks for an amount cell on a white background, which the grey deadline row does
                // not have. The contributions are not searched this way, as a single contribution
                // line has its amount in a grey cell too.
                EXPECT_NE(html.indexOf(QStringLiteral("bgcolor = \"#FFFFFF\" align = \"right\">")), -1);
            }
        // Counts the open obligations over all cases, for the check after the loop.
        for (TObowiazek o : tavik::WszystkieObowiazki) otwarte += stan[o].Otwarte();
    }
    // Guards the comparison itself: if both sides reported nothing at all, every check above would
    // agree and prove nothing.
    EXPECT_GT(otwarte, 6);
}

TEST_F(Wysylka, DzienKtoregoMiesiacNieMaNieKonczyWysylki) {
    // The row for March is due in April, which has 30 days, so day 31 has to give way to the last
    // day of the month.
    p.ustawRoster(p.rosterAlfa, "TERMIN_VAT", 31);
    TWierszTablicy r = wierszAlfy(3);
    r.Ustaw("VAT_7W", 1).Ustaw("VAT_7", 100);
    // The due date is used twice in one text, once as a variable and once inside a table. Both
    // must show the same day.
    const QString tekst = w.PodstawZmienne(QStringLiteral("{TERMIN_VAT} {TABELA_VAT_TERMIN}"), QString(), r);
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("2024-04-30 ")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("2024-04-30  </th></tr></table>")));
    // Noted once however often the date was used.
    ASSERT_EQ(w.Uwagi().size(), 1);
    // Only a part of the note is compared. The size is asserted first because taking the first
    // element of an empty list is not allowed.
    EXPECT_TRUE(w.Uwagi().first().contains(QStringLiteral("nie ma dnia 31"))) << w.Uwagi().first().toStdString();
    // May has its 31st.
    w.WyczyscUwagi();
    // The roster still says 31. The row for April is due in May, so the day is taken as it is and
    // no new note may appear.
    EXPECT_EQ(w.PodstawZmienne(QStringLiteral("{TERMIN_VAT}"), QString(), wierszAlfy(4)), QStringLiteral("2024-05-31"));
    EXPECT_TRUE(w.Uwagi().isEmpty());
}

TEST_F(Wysylka, WiadomoscJednegoWiersza) {
    // The subject holds {WIADOMOSC} although an extra text is passed below. The expected subject
    // ends with the year, so the extra text goes into the body and leaves nothing in the subject.
    ustawUzytkownika(*p.s.parametry, 1, tavik::klucze::W_ZUS_TEMAT, QStringLiteral("ZUS {MIESIAC_SLOWO} {ROK}{WIADOMOSC}"));
    // The braces are escaped because RTF uses bare ones for its groups. The byte b3 is the Polish
    // letter ł in the Windows code page and comes out in the page as the entity 322.
    p.s.parametry->ZapiszStrumien(-1, tavik::TParametry::KluczUzytkownika(tavik::klucze::W_ZUS_WZOR_RTF, 1),
                                  testy::Rtf("Dla \\{ODBIORCA_NAZWA\\}: \\{ZUS_SUMA\\} z\\'b3. \\{WIADOMOSC\\}\\par "));
    // Here the row goes through the database and is read back, unlike the rows put together in
    // memory in the other tests.
    const int id = p.s.wstawWierszDanych(Alfa, 0, 2024, 3, {{"ZUS_SUMA", 1234.5}});
    const TWierszTablicy r = p.wiersz(id);

    // No subject is given, so the stored one is used. An empty string would count as a given
    // subject, as the check further down shows.
    tavik::TWiadomosc m = w.ZlozWiadomosc(r, std::nullopt, QStringLiteral("Pozdrawiamy"), {QStringLiteral("/tmp/a.pdf")});
    EXPECT_EQ(m.Temat, QStringLiteral("ZUS marzec 2024"));
    EXPECT_EQ(m.AdresDo, QStringLiteral("biuro@alfa.pl"));
    EXPECT_EQ(m.NazwaDo, QStringLiteral("Alfa Sp. z o.o."));
    // The sender's name is trimmed here, while the variable {NADAWCA_OS_ODPOWIEDZIALANA} keeps the
    // spaces around the same name.
    EXPECT_EQ(m.NadawcaNazwa, QStringLiteral("Anna Księgowa"));
    EXPECT_EQ(m.NadawcaAdres, QStringLiteral("biuro@rachmistrz.pl"));
    // The logo named in the settings is not there: no picture is referred to.
    EXPECT_EQ(m.Logo, QString());
    EXPECT_FALSE(m.Tresc.contains(QStringLiteral("cid:")));
    EXPECT_EQ(m.AdresyDW, QStringList({"prezes@alfa.pl", "kadry@alfa.pl"}));
    EXPECT_EQ(m.AdresyUDW, QStringList({"archiwum@biuro.pl"}));
    EXPECT_EQ(m.Zalaczniki, QStringList({"/tmp/a.pdf"}));
    EXPECT_TRUE(m.Tresc.startsWith(QStringLiteral("<!DOCTYPE html><HTML>")));
    EXPECT_TRUE(m.Tresc.contains(QStringLiteral("Dla Alfa Sp. z o.o.: 1234,50 z&#322;. Pozdrawiamy")))
        << m.Tresc.toStdString();

    // The dialog's subject wins, also when emptied; the shareholder's name is not repeated when
    // the company's name holds it.
    m = w.ZlozWiadomosc(r, QStringLiteral("Pilne: {ZUS_SUMA}"), QString(), {});
    // A subject from the dialog passes through the same substitution of variables as the stored
    // one.
    EXPECT_EQ(m.Temat, QStringLiteral("Pilne: 1234,50"));
    EXPECT_EQ(w.ZlozWiadomosc(r, QString(), QString(), {}).Temat, QString());
    const int idBety = p.s.wstawWierszDanych(Beta, NowakJan, 2024, 3);
    EXPECT_EQ(w.ZlozWiadomosc(p.wiersz(idBety), std::nullopt, QString(), {}).NazwaDo,
              QStringLiteral("Usługi Remontowe Jan Nowak"));

    // Another kind reads its own keys; a kind without a template gives the bare page.
    TWysylka vat(p.s.polaczenie, *p.s.parametry, tavik::typmaila::VAT);
    // The row is the same as before, only the kind differs, so any trace of the contribution
    // letter would mean that the wrong keys were read.
    const tavik::TWiadomosc v = vat.ZlozWiadomosc(r, std::nullopt, QString(), {});
    EXPECT_EQ(v.Temat, QString());
    EXPECT_FALSE(v.Tresc.contains(QStringLiteral("Dla ")));
    EXPECT_TRUE(v.Tresc.contains(QStringLiteral("<BODY>")));
    // A kind without keys of its own is refused with an exception instead of giving an empty
    // message.
    EXPECT_THROW(TWysylka(p.s.polaczenie, *p.s.parametry, 4).ZlozWiadomosc(r, std::nullopt, QString(), {}),
                 std::invalid_argument);
}

}  // namespace
