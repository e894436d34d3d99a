// The forms of a noun after a count, and a month's name capitalised only where a sentence starts.
#include "platform/text/Liczebniki.h"

#include <gtest/gtest.h>

using namespace tavik;

// Runs tables of cases through the Polish text helpers. The first test checks the number joined
// with its noun form by PoLiczbie and the bare form from FormaLiczby; the second gives
// NazwaMiesiacaWZdaniu a text and a position and compares the name's letter case.
TEST(Liczebniki, FormaPoLiczbie) {
    // Only exactly 1 is singular, so 21 and 101 take "wierszy". A last digit of 2 to 4 gives
    // "wiersze" (22, 104) unless the last two digits are 12 to 14 (12, 112). The sign does not
    // matter: -3 goes as 3.
    const struct {
        qint64 ile;
        const char* wiersze;
        const char* przypisania;
    } przypadki[] = {
        {0, "0 wierszy", "0 przypisań"},       {1, "1 wiersz", "1 przypisanie"},
        {2, "2 wiersze", "2 przypisania"},     {4, "4 wiersze", "4 przypisania"},
        {5, "5 wierszy", "5 przypisań"},       {11, "11 wierszy", "11 przypisań"},
        {12, "12 wierszy", "12 przypisań"},    {14, "14 wierszy", "14 przypisań"},
        {21, "21 wierszy", "21 przypisań"},    {22, "22 wiersze", "22 przypisania"},
        {34, "34 wiersze", "34 przypisania"},  {101, "101 wierszy", "101 przypisań"},
        {104, "104 wiersze", "104 przypisania"}, {112, "112 wierszy", "112 przypisań"},
        {1000000, "1000000 wierszy", "1000000 przypisań"}, {-3, "-3 wiersze", "-3 przypisania"},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(PoLiczbie(p.ile, formy::Wiersz), QString::fromUtf8(p.wiersze)) << p.ile;
        EXPECT_EQ(PoLiczbie(p.ile, formy::Przypisanie), QString::fromUtf8(p.przypisania)) << p.ile;
    }
    // After a preposition that takes the genitive only one stands apart.
    EXPECT_EQ(PoLiczbie(1, formy::WierszaDopelniacz), "1 wiersza");
    // With formy::Wiersz the same 22 gives "wiersze".
    EXPECT_EQ(PoLiczbie(22, formy::WierszaDopelniacz), "22 wierszy");
    EXPECT_EQ(PoLiczbie(3, formy::FirmyDopelniacz), "3 firm");
    EXPECT_EQ(FormaLiczby(13, formy::Pole), QString::fromUtf8("pól"));
    EXPECT_EQ(FormaLiczby(23, formy::Bajt), "bajty");
}

TEST(Liczebniki, NazwaMiesiacaWZdaniu) {
    const QString m = QString::fromUtf8("Grudzień");
    // A line break, <p> or <br/> starts a sentence as "." and "?" do; a colon, &nbsp; or <b> does
    // not, and a <span> opening a paragraph keeps the capital.
    const struct {
        const char* tekst;  // "@" marks where the name stands
        const char* wynik;
    } przypadki[] = {
        {"@ 2026", "Grudzień"},
        {"Składki za @ 2026", "grudzień"},
        {"ZUS @ 2026", "grudzień"},
        {"Okres: @", "grudzień"},
        {"Dziękujemy. @ był pracowity", "Grudzień"},
        {"Pytanie? @", "Grudzień"},
        {"Rozliczenie\r\n@", "Grudzień"},
        {"<p>@ 2026</p>", "Grudzień"},
        {"<p>Podatek za <b>@</b>", "grudzień"},
        {"<p>Koniec.</p><p><span style=\"x\">@</span>", "Grudzień"},
        {"za&nbsp;@", "grudzień"},
        {"<br/>@", "Grudzień"},
    };
    for (const auto& p : przypadki) {
        const QString tekst = QString::fromUtf8(p.tekst);
        // The "@" stays in the text passed; the result is the name alone.
        EXPECT_EQ(NazwaMiesiacaWZdaniu(m, tekst, tekst.indexOf(QLatin1Char('@'))), QString::fromUtf8(p.wynik)) << p.tekst;
    }
}
