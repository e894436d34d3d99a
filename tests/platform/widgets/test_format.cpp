// Number texts after the columns' Delphi-style formats, and the same formats for spreadsheets.
#include "platform/widgets/TFormatLiczby.h"

#include <gtest/gtest.h>

namespace tavik {
namespace {

// Non-breaking space U+00A0, handed to Formatuj as the group separator; an ordinary space in the
// result would not compare equal.
const QChar kSpacja(0x00A0);

TEST(FormatLiczby, TekstyWedlugFormatu) {
    struct {
        const char* format;
        double wartosc;
        QString oczekiwany;
    } const przypadki[] = {
        {"0", 12, QStringLiteral("12")},
        {"0", 12.5, QStringLiteral("13")},             // half away from zero
        {"0", -12.5, QStringLiteral("-13")},
        {"0", 0.4, QStringLiteral("0")},
        {"0.00", 1234.5, QStringLiteral("1234,50")},   // no grouping without ','
        {"0.00", 2.675, QStringLiteral("2,68")},       // decimal rounding, not binary
        {"0.00", 999.995, QStringLiteral("1000,00")},  // carry into the integer part
        {"0.00", -0.001, QStringLiteral("0,00")},      // no "-0,00"
        {"0.00", -7.1, QStringLiteral("-7,10")},
        {",0.00 godz.", 1234567.891, QStringLiteral("1") + kSpacja + "234" + kSpacja + "567,89 godz."},
        {",0.00 godz.", 999, QStringLiteral("999,00 godz.")},
        {"#.##", 0.5, QStringLiteral(",5")},
        {"0.0#", 3.1, QStringLiteral("3,1")},
        {"0.0#", 3.14159, QStringLiteral("3,14")},
        {"\"PLN \"0.00", 5, QStringLiteral("PLN 5,00")},
        {"0.00;(0.00)", 5, QStringLiteral("5,00")},    // first section only
        {"", 1234.5, QStringLiteral("1234,5")},        // no format: shortest form
        {"", 42, QStringLiteral("42")},
    };
    // Both separators are passed in, so the comma in the results comes from this call and not from
    // the format, where '.' marks the decimals and ',' asks for grouping. With "0.0#" the last
    // place is optional: 3.1 gives 3,1 and 3.14159 gives 3,14.
    for (const auto& p : przypadki)
        EXPECT_EQ(TFormatLiczby(QString::fromUtf8(p.format)).Formatuj(p.wartosc, QLatin1Char(','), kSpacja),
                  p.oczekiwany)
            << p.format << " " << p.wartosc;
}

TEST(FormatLiczby, FormatArkusza) {
    EXPECT_EQ(TFormatLiczby(QStringLiteral("0")).FormatArkusza(), QStringLiteral("0"));
    EXPECT_EQ(TFormatLiczby(QStringLiteral("0.00")).FormatArkusza(), QStringLiteral("0.00"));
    // The leading ',' has to become the spreadsheet's grouping pattern #,##0, and the unit goes
    // into quotes together with its space, so that its letters and dot are not read as format
    // codes.
    EXPECT_EQ(TFormatLiczby(QStringLiteral(",0.00 godz.")).FormatArkusza(), QStringLiteral("#,##0.00\" godz.\""));
    EXPECT_EQ(TFormatLiczby(QStringLiteral("#.##")).FormatArkusza(), QStringLiteral("#.##"));
    // An empty format stays empty; no number pattern is made up for it.
    EXPECT_EQ(TFormatLiczby(QString()).FormatArkusza(), QString());
}

}  // namespace
}  // namespace tavik
