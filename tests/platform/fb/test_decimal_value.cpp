// Decimal arithmetic that money depends on, and the conversions of Value.
#include "platform/fb/fb.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using fb::Decimal;
using fb::Value;

// The number equals units divided by 10 to the power of scale: 1250 with scale 2 is 12.50.
struct TextCase {
    const char* text;
    int64_t units;
    int scale;
};

TEST(Decimal, FromStringAcceptsPointOrComma) {
    // The scale is the count of digits written after the separator, trailing zeros included:
    // "12,50" gives 2, "7." gives 0. The last entry is the largest value that 64-bit units can
    // hold at scale 4.
    const TextCase cases[] = {
        {"-12", -12, 0},        {"12.5", 125, 1},         {"12,50", 1250, 2},
        {" 3.1415 ", 31415, 4}, {"+0,05", 5, 2},          {"-0.0001", -1, 4},
        {"1234,56", 123456, 2}, {"12345678901.2345", 123456789012345, 4},
        {".5", 5, 1},           {"7.", 7, 0},             {"-00012.30", -1230, 2},
        {"922337203685477.5807", INT64_MAX, 4},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        const Decimal d = Decimal::fromString(QString::fromUtf8(c.text));
        EXPECT_EQ(d.units(), c.units);
        EXPECT_EQ(d.scale(), c.scale);
    }
}

TEST(Decimal, FromStringRejectsWhatIsNoNumber) {
    // A space between digits, an exponent and a lone separator are all refused.
    // "922337203685477.5808" is one unit past INT64_MAX, and text that overflows raises the same
    // exception as text that is no number.
    for (const char* bad : {"", " ", "-", "abc", "1.2.3", "1,2,3", "12a", "1 234", "1e5", "--1", ",",
                            "922337203685477.5808", "99999999999999999999"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Decimal::fromString(QString::fromUtf8(bad)), std::invalid_argument);
    }
}

TEST(Decimal, ToStringKeepsEveryDigitOfTheScale) {
    EXPECT_EQ(Decimal(-123400, 4).toString(), "-12.3400");
    // The whole part is 0 here, so the sign cannot be taken from it; formatting -1 / 10000 alone
    // would lose the minus.
    EXPECT_EQ(Decimal(-1, 4).toString(), "-0.0001");
    EXPECT_EQ(Decimal(5, 2).toString(), "0.05");
    EXPECT_EQ(Decimal(123456789012345, 4).toString(), "12345678901.2345");
    EXPECT_EQ(Decimal(0, 0).toString(), "0");
    // The magnitude of INT64_MIN does not fit in int64_t, so plain negation before formatting
    // would overflow.
    EXPECT_EQ(Decimal(INT64_MIN, 4).toString(), "-922337203685477.5808");
}

TEST(Decimal, FromDoubleRoundsTheDecimalValueHalfAwayFromZero) {
    struct Case {
        double value;
        int scale;
        int64_t units;
    } cases[] = {
        {0.1 + 0.2, 4, 3000},  // 0.30000000000000004
        {1.00005, 4, 10001},   // binary 1.000049999..., written and meant as 1.00005
        {-1.00005, 4, -10001}, {2.5, 0, 3},       {-2.5, 0, -3},      {0.125, 2, 13},
        {1234.56, 4, 12345600}, {1e-9, 4, 0},     {12345678901.2345, 4, 123456789012345},
        {-0.00005, 4, -1},     {1e15, 2, 100000000000000000},
    };
    // Units and scale are checked separately because equality of Decimal ignores the scale. As an
    // example of a tie, 0.125 at scale 2 is 12.5 units and becomes 13, while -0.00005 at scale 4
    // is -0.5 units and becomes -1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const Decimal d = Decimal::fromDouble(c.value, c.scale);
        EXPECT_EQ(d.units(), c.units);
        EXPECT_EQ(d.scale(), c.scale);
    }
    // A double too large for the units and one that is no number raise different exceptions,
    // unlike in fromString, where both cases give invalid_argument.
    EXPECT_THROW(Decimal::fromDouble(1e300), std::out_of_range);
    EXPECT_THROW(Decimal::fromDouble(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
}

TEST(Decimal, RescaleAndCompare) {
    EXPECT_EQ(Decimal(12345, 4).rescaled(2), Decimal(123, 2));   // 1.2345 -> 1.23
    // 1.2355 at scale 3 is 1235.5 units, a tie, hence 1236; the negative twin below goes to -1236.
    EXPECT_EQ(Decimal(12355, 4).rescaled(3), Decimal(1236, 3));  // half away from zero
    EXPECT_EQ(Decimal(-12355, 4).rescaled(3), Decimal(-1236, 3));
    EXPECT_EQ(Decimal(5, 1).rescaled(4).units(), 5000);
    // Equality compares the numeric value, so 12.5 equals 12.500 although units and scales differ.
    EXPECT_EQ(Decimal(125, 1), Decimal(12500, 3));
    EXPECT_NE(Decimal(125, 1), Decimal(12501, 3));
    // Raising the scale multiplies the units, here by 100; a result outside 64 bits must throw
    // rather than wrap.
    EXPECT_THROW(Decimal(INT64_MAX, 0).rescaled(2), std::out_of_range);
    EXPECT_DOUBLE_EQ(Decimal(5, 2).toDouble(), 0.05);
    EXPECT_DOUBLE_EQ(Decimal(-123456789012345, 4).toDouble(), -12345678901.2345);
}

TEST(Value, ConversionsBetweenKinds) {
    EXPECT_TRUE(Value().isNull());
    // An invalid date or date-time is stored as null, not as a date value.
    EXPECT_TRUE(Value(QDate()).isNull());
    EXPECT_TRUE(Value(QDateTime()).isNull());
    // Null converts to 0 or to an empty string without an error, so only isNull tells it from a
    // real zero.
    EXPECT_EQ(Value().toInt(), 0);
    EXPECT_EQ(Value().toString(), QString());

    EXPECT_EQ(Value(qint64(1) << 40).kind(), Value::Kind::Integer);  // qint64 is not int64_t here
    // 2 to the power of 40 needs more than 32 bits, so any narrowing on the way would show.
    EXPECT_EQ(Value(qint64(1) << 40).toInt(), int64_t(1) << 40);
    EXPECT_EQ(Value(uint16_t(7)).toInt(), 7);

    EXPECT_EQ(Value("1234,56").toDecimal(), Decimal(123456, 2));
    EXPECT_DOUBLE_EQ(Value("1234,5").toDouble(), 1234.5);
    EXPECT_EQ(Value(" 42 ").toInt(), 42);
    // Text that cannot be converted, and a date asked for as a number, raise fb::Error.
    EXPECT_THROW(Value("forty").toInt(), fb::Error);
    EXPECT_THROW(Value("x").toDecimal(), fb::Error);
    EXPECT_THROW(Value(QDate(2024, 1, 1)).toInt(), fb::Error);

    EXPECT_EQ(Value(0.1 + 0.2).toDecimal().rescaled(4), Decimal(3000, 4));
    EXPECT_EQ(Value(0.05).toDecimal(), Decimal(5, 2));
    // -12.5 rounds half away from zero to -13; truncation would give -12.
    EXPECT_EQ(Value(Decimal(-125, 1)).toInt(), -13);
    EXPECT_EQ(Value(Decimal(-123400, 4)).toString(), "-12.3400");
    EXPECT_EQ(Value(2.5).toString(), "2.5");
    EXPECT_EQ(Value(true).toString(), "true");

    EXPECT_EQ(Value(QDate(2024, 2, 29)).toString(), "2024-02-29");
    // A date becomes midnight of that day, and a date-time converted to a date drops its time.
    EXPECT_EQ(Value(QDate(2024, 2, 29)).toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    EXPECT_EQ(Value(QDateTime(QDate(2024, 2, 29), QTime(13, 5, 7, 250))).toString(), "2024-02-29T13:05:07.250");
    EXPECT_EQ(Value(QDateTime(QDate(2024, 2, 29), QTime(13, 5, 7))).toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(Value("2024-02-29").toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(Value(QTime(23, 59, 58)).toString(), "23:59:58");

    // The explicit length is needed because the first byte is NUL; without it the array would end
    // up empty.
    const QByteArray bytes("\x00\xff\x01", 3);
    EXPECT_EQ(Value::blob(bytes).toBytes(), bytes);
    EXPECT_EQ(Value(QStringLiteral("żółć")).toBytes(), QStringLiteral("żółć").toUtf8());
    // Text and bytes convert into each other as UTF-8 in both directions.
    EXPECT_EQ(Value::blob(QStringLiteral("żółć").toUtf8()).toString(), QStringLiteral("żółć"));

    // Null becomes an invalid QVariant, which keeps it distinct from 0 and from empty text.
    EXPECT_FALSE(Value().toVariant().isValid());
    EXPECT_EQ(Value(Decimal(5, 2)).toVariant().toDouble(), 0.05);
}

}  // namespace
