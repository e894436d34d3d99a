// Error, Decimal and Value: the plain value types of the database layer.
#include "platform/fb/fb.h"

#include <ibase.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace fb {

// ---------------------------------------------------------------------------------------------
// Error

Error::Error(const QString& message, std::vector<intptr_t> codes, int sqlCode)
    : std::runtime_error(message.toStdString()), codes_(std::move(codes)), sqlCode_(sqlCode) {}

// A linear search for an exact match, so an Error made with an empty code list answers false to
// this and to both checks below.
bool Error::hasCode(intptr_t gdsCode) const {
    return std::find(codes_.begin(), codes_.end(), gdsCode) != codes_.end();
}

// The client reports a duplicate under one code for a PRIMARY or UNIQUE KEY constraint and under
// another for a plain unique index, so either one counts.
bool Error::isUniqueViolation() const {
    return hasCode(isc_unique_key_violation) || hasCode(isc_no_dup);
}

// One failed update can carry several of these codes at once. Any one of them is enough, whichever
// place it has in the list.
bool Error::isLockConflict() const {
    return hasCode(isc_lock_conflict) || hasCode(isc_update_conflict) || hasCode(isc_deadlock);
}

// ---------------------------------------------------------------------------------------------
// Decimal

namespace {

using Wide = __int128;

// 10^18 is the largest power of ten that fits a signed 64-bit integer, so 1 can still be stored at
// this scale.
constexpr int kMaxScale = 18;

// Gives 1 for zero and for negative n, which operator== relies on. 10^38 is the last power that
// fits Wide, so callers must keep n at 38 or less.
Wide pow10(int n) {
    Wide r = 1;
    for (int i = 0; i < n; ++i) r *= 10;
    return r;
}

// Must be asked before every narrowing to int64_t: the sums are done in 128 bits, and the cast
// alone would drop the high bits silently.
bool fitsInt64(Wide v) {
    return v >= std::numeric_limits<int64_t>::min() && v <= std::numeric_limits<int64_t>::max();
}

// Divides by 10^n rounding half away from zero.
Wide divRound(Wide v, int n) {
    if (n <= 0) return v;
    const Wide d = pow10(n);
    Wide q = v / d;
    // Division truncates toward zero and the remainder takes the sign of v. With v = -25 and n =
    // 1, q is -2 and r is -5; twice is 10, which reaches d, so q moves away from zero to -3.
    const Wide r = v % d;
    const Wide twice = (r < 0 ? -r : r) * 2;
    if (twice >= d) q += (v < 0 ? -1 : 1);
    return q;
}

// Parses [sign] digits [sep digits] [e[sign]digits] exactly, then brings the value to
// `targetScale` decimals (rounding half away from zero) or, with targetScale < 0, keeps every
// fractional digit given. Returns false on malformed text or overflow.
bool parseDecimal(std::string_view s, int targetScale, bool allowExponent, Decimal& out) {
    size_t i = 0;
    bool negative = false;
    // Either sign is consumed, but only a minus sets the flag.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::string digits;  // significant digits, leading zeros dropped
    int fraction = 0;    // digits after the separator
    bool anyDigit = false, separator = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            // A leading zero is left out of the digits but still counts as a fraction digit when
            // it follows the separator: "0.05" gives digits "5" and fraction 2.
            if (!(digits.empty() && c == '0')) digits.push_back(c);
            if (separator) ++fraction;
        } else if ((c == '.' || c == ',') && !separator) {
            // Point and comma are both decimal separators, never group marks: "1,234" reads as
            // 1.234. A second separator ends the loop and makes the text fail at the end-of-text
            // check.
            separator = true;
        } else {
            break;
        }
    }
    // Refuses an empty text, a lone sign and a lone separator, while "5." and ".5" pass.
    if (!anyDigit) return false;
    int exponent = 0;
    if (i < s.size() && allowExponent && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && s[i] == '+') ++i;  // from_chars takes no plus sign
        auto [p, ec] = std::from_chars(s.data() + i, s.data() + s.size(), exponent);
        if (ec != std::errc() || p == s.data() + i) return false;
        i = p - s.data();
    }
    // Whatever is left over makes the text malformed, including an exponent where the caller does
    // not allow one.
    if (i != s.size()) return false;

    // value = D * 10^-scale, D being the integer of the significant digits.
    const int scale = fraction - exponent;
    // A negative scale means trailing zeros, which become real digits. "1.5e3" has digits 15,
    // fraction 1 and exponent 3, so scale is -2; the target becomes 0, shift is 2 and units end as
    // 1500.
    if (targetScale < 0) targetScale = std::max(scale, 0);
    if (targetScale > kMaxScale) return false;
    const int n = static_cast<int>(digits.size());
    const int shift = targetScale - scale;
    Wide units = 0;
    // With no significant digits the value is zero at any scale: "0.00" keeps target scale 2 with
    // units 0.
    if (n > 0) {
        // 38 digits always fit Wide, and an int64_t has at most 19, so a longer scaled-up result
        // is refused before it is multiplied. Values of 19 digits may still be too large;
        // fitsInt64 decides those.
        if (n > 38 || (shift > 0 && n + shift > 19)) return false;
        // For "0.004" at scale 0, n is 1 and shift is -3, so the result is 0 without dividing.
        // This also keeps the power of ten passed to divRound within 38.
        if (shift < 0 && -shift > n) {
            units = 0;  // below half a unit of the target scale
        } else {
            for (char c : digits) units = units * 10 + (c - '0');
            units = shift >= 0 ? units * pow10(shift) : divRound(units, -shift);
        }
    }
    // The sign goes on before the range check, so the lowest int64_t, whose magnitude is one above
    // the highest, is still accepted.
    if (negative) units = -units;
    if (!fitsInt64(units)) return false;
    out = Decimal(static_cast<int64_t>(units), targetScale);
    return true;
}

// The shortest text that reads back as the same double: 0.1 + 0.2 gives
// "0.30000000000000004", 1.00005 gives "1.00005" (not the binary 1.0000499999...).
std::string shortestText(double value) {
    char buffer[64];
    // Without a format or precision, to_chars picks the shortest form and may choose scientific
    // notation, such as "1e-07". Callers therefore parse the result with exponents allowed. No
    // terminating zero is written, hence the string is built from the range.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    return std::string(buffer, end);
}

}  // namespace

// Rounds the decimal text, not the binary value: 1.00005 at scale 4 is 100005 divided by 10,
// remainder 5, giving 1.0001. The binary value lies just below the half and would give 1.0000.
Decimal Decimal::fromDouble(double value, int scale) {
    if (!std::isfinite(value)) throw std::invalid_argument("not a finite number");
    if (scale < 0 || scale > kMaxScale) throw std::invalid_argument("decimal scale out of range");
    Decimal d;
    if (!parseDecimal(shortestText(value), scale, true, d))
        throw std::out_of_range("number out of the decimal range: " + shortestText(value));
    return d;
}

// The scale is the number of decimals typed, so "1,50" becomes 150 units at scale 2. Surrounding
// blanks are dropped; an exponent, more than 18 decimals or an overflow throws.
Decimal Decimal::fromString(const QString& text) {
    const std::string s = text.trimmed().toStdString();
    Decimal d;
    if (!parseDecimal(s, -1, false, d))
        throw std::invalid_argument("not a decimal number: \"" + text.toStdString() + "\"");
    return d;
}

Decimal Decimal::rescaled(int scale) const {
    if (scale < 0 || scale > kMaxScale) throw std::invalid_argument("decimal scale out of range");
    Wide v = units_;
    // Raising the scale is exact but can leave the 64-bit range: 10 at scale 18 needs 10^19 units
    // and throws below. Lowering it rounds, so 1.25 at scale 1 becomes 1.3.
    if (scale >= scale_) {
        v *= pow10(scale - scale_);
    } else {
        v = divRound(v, scale_ - scale);
    }
    if (!fitsInt64(v)) throw std::out_of_range("decimal value out of range");
    return Decimal(static_cast<int64_t>(v), scale);
}

double Decimal::toDouble() const {
    if (scale_ <= 0) return static_cast<double>(units_) * std::pow(10.0, -scale_);
    // One correctly rounded division keeps 0.05 as the double nearest to 0.05.
    return static_cast<double>(units_) / static_cast<double>(pow10(scale_));
}

QString Decimal::toString() const {
    // A negative scale stands for trailing zeros, so 5 units at scale -2 print as "500". The
    // rescaling throws when the written-out number exceeds 64 bits.
    if (scale_ < 0) return rescaled(0).toString();
    // Widened first because the lowest int64_t has no positive counterpart in 64 bits.
    Wide v = units_;
    const bool negative = v < 0;
    if (negative) v = -v;
    std::string digits;
    do {
        digits.push_back(static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    } while (v != 0);
    while (static_cast<int>(digits.size()) <= scale_) digits.push_back('0');
    // Digits were collected lowest first and padded until one stands before the point. For -5 at
    // scale 2, "5" is padded to "500", reversed to "005", then becomes "0.05" and "-0.05".
    std::reverse(digits.begin(), digits.end());
    if (scale_ > 0) digits.insert(digits.size() - scale_, 1, '.');
    if (negative) digits.insert(digits.begin(), '-');
    return QString::fromStdString(digits);
}

bool Decimal::operator==(const Decimal& other) const {
    // Compares by value, not by scale: 1.5 and 1.50 meet at scale 2 as 150 units each. If both
    // scales are negative, pow10(s) is 1 and both sides are compared as whole numbers.
    const int s = std::max(scale_, other.scale_);
    auto widened = [s](const Decimal& d) {
        return d.scale_ >= 0 ? Wide(d.units_) * pow10(s - d.scale_)
                             : Wide(d.units_) * pow10(-d.scale_) * pow10(s);
    };
    return widened(*this) == widened(other);
}

// ---------------------------------------------------------------------------------------------
// Value

namespace {
// Dates and times are kept in a QDateTime; in UTC so that no daylight-saving gap can move them.
const QDate kTimeHolderDate(2000, 1, 1);
}  // namespace

Value::Value(const QDate& v) {
    if (v.isValid()) {
        kind_ = Kind::Date;
        timestamp_ = QDateTime(v, QTime(0, 0), Qt::UTC);
    }
}

// Kept with the time zone it came with. The text, date and time conversions turn it into local
// time when they read it.
Value::Value(const QDateTime& v) {
    if (v.isValid()) {
        kind_ = Kind::Timestamp;
        timestamp_ = v;
    }
}

Value::Value(const QTime& v) {
    if (v.isValid()) {
        kind_ = Kind::Time;
        timestamp_ = QDateTime(kTimeHolderDate, v, Qt::UTC);
    }
}

// An empty array still makes a Blob, not a Null.
Value Value::blob(const QByteArray& bytes) {
    Value v;
    v.kind_ = Kind::Blob;
    v.bytes_ = bytes;
    return v;
}

namespace {
// Being noreturn, it can end a switch branch in the conversions below without a return value after
// it.
[[noreturn]] void notConvertible(const QString& what, const QString& to) {
    throw Error(QStringLiteral("Cannot convert %1 to %2").arg(what, to));
}
}  // namespace

int64_t Value::toInt() const {
    switch (kind_) {
    case Kind::Null: return 0;
    case Kind::Integer:
    case Kind::Boolean: return int_;
    case Kind::Decimal: return decimal_.scale() > 0 ? decimal_.rescaled(0).units() : decimal_.units();
    case Kind::Double:
        // The limit lies a little under 2^63, about 9.22e18, so llround never gets a number it
        // cannot represent. NaN and infinity are refused here too.
        if (!std::isfinite(double_) || std::fabs(double_) >= 9.2e18)
            notConvertible(QString::number(double_), QStringLiteral("an integer"));
        return static_cast<int64_t>(std::llround(double_));
    case Kind::Text:
    case Kind::Blob: {
        const QString t = toString().trimmed();
        bool ok = false;
        // Plain integers take the direct path. Other text goes through Decimal and is rounded, so
        // "12,5" gives 13, while blank text throws.
        const qlonglong n = t.toLongLong(&ok);
        if (ok) return n;
        // Decimal throws standard exceptions; they are turned into Error so that callers meet one
        // type for a failed conversion.
        try {
            return Decimal::fromString(t).rescaled(0).units();
        } catch (const std::exception&) {
            notConvertible(QStringLiteral("\"%1\"").arg(t), QStringLiteral("an integer"));
        }
    }
    default: notConvertible(toString(), QStringLiteral("an integer"));
    }
}

double Value::toDouble() const {
    switch (kind_) {
    case Kind::Null: return 0;
    case Kind::Integer:
    case Kind::Boolean: return static_cast<double>(int_);
    case Kind::Decimal: return decimal_.toDouble();
    case Kind::Double: return double_;
    case Kind::Text:
    case Kind::Blob: {
        QString t = toString().trimmed();
        // Allows a decimal comma. Text with both marks, such as "1.234,5", ends up with two points
        // and is refused.
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok) notConvertible(QStringLiteral("\"%1\"").arg(t), QStringLiteral("a number"));
        return d;
    }
    default: notConvertible(toString(), QStringLiteral("a number"));
    }
}

Decimal Value::toDecimal() const {
    switch (kind_) {
    case Kind::Null: return Decimal();
    case Kind::Integer:
    case Kind::Boolean: return Decimal::fromInt(int_);
    case Kind::Decimal: return decimal_;
    case Kind::Double: {
        // Every digit of the shortest form that reads back as this double, at most 9 decimals.
        if (!std::isfinite(double_)) notConvertible(QString::number(double_), QStringLiteral("a decimal"));
        Decimal d;
        // 0.1 + 0.2 has 17 decimals in its shortest form, so it is rounded to 0.300000000 at scale
        // 9, while 1.00005 keeps its five. A number too large for 64 bits fails both attempts and
        // throws Error.
        if (!parseDecimal(shortestText(double_), -1, true, d) || d.scale() > 9) {
            try {
                d = Decimal::fromDouble(double_, 9);
            } catch (const std::exception&) {
                notConvertible(QString::number(double_), QStringLiteral("a decimal"));
            }
        }
        return d;
    }
    case Kind::Text:
    case Kind::Blob:
        try {
            return Decimal::fromString(toString());
        } catch (const std::exception&) {
            notConvertible(QStringLiteral("\"%1\"").arg(toString()), QStringLiteral("a decimal"));
        }
    default: notConvertible(toString(), QStringLiteral("a decimal"));
    }
}

QString Value::toString() const {
    switch (kind_) {
    case Kind::Null: return QString();
    case Kind::Integer: return QString::number(int_);
    case Kind::Boolean: return int_ ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::Decimal: return decimal_.toString();
    case Kind::Double: return QString::fromStdString(shortestText(double_));
    case Kind::Text: return text_;
    // Bytes that are not valid UTF-8 do not survive this; toBytes returns a blob unchanged.
    case Kind::Blob: return QString::fromUtf8(bytes_);
    case Kind::Date: return timestamp_.date().toString(Qt::ISODate);
    case Kind::Time: {
        const QTime t = timestamp_.time();
        return t.toString(t.msec() ? Qt::ISODateWithMs : Qt::ISODate);
    }
    case Kind::Timestamp: {
        // The text shows local wall-clock time with no zone mark, and milliseconds only when they
        // are not zero.
        const QDateTime local = timestamp_.toLocalTime();
        return QDateTime(local.date(), local.time())
            .toString(local.time().msec() ? Qt::ISODateWithMs : Qt::ISODate);
    }
    }
    return QString();
}

QDate Value::toDate() const {
    switch (kind_) {
    case Kind::Null: return QDate();
    case Kind::Date: return timestamp_.date();
    // Local time comes first because the day can differ: 23:30 UTC is already the next day one
    // hour further east.
    case Kind::Timestamp: return timestamp_.toLocalTime().date();
    case Kind::Text: {
        const QString t = text_.trimmed();
        QDate d = QDate::fromString(t, Qt::ISODate);
        if (!d.isValid()) d = QDateTime::fromString(t, Qt::ISODate).date();
        if (!d.isValid()) notConvertible(QStringLiteral("\"%1\"").arg(t), QStringLiteral("a date"));
        return d;
    }
    // Unlike the numeric conversions, the date and time ones do not read a Blob as text; it ends
    // here with the numbers.
    default: notConvertible(toString(), QStringLiteral("a date"));
    }
}

QDateTime Value::toDateTime() const {
    switch (kind_) {
    case Kind::Null: return QDateTime();
    // Midnight is rebuilt in local time. Handing out the stored UTC midnight would show another
    // hour, or even another day, once converted to local time.
    case Kind::Date: return QDateTime(timestamp_.date(), QTime(0, 0));
    case Kind::Timestamp: return timestamp_;
    case Kind::Text: {
        const QString t = text_.trimmed();
        // Tried from the most detailed form to the plainest; a date alone means local midnight.
        // Empty text matches none and throws, unlike Null, which gives an invalid QDateTime.
        QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
        if (!dt.isValid()) dt = QDateTime::fromString(t, Qt::ISODate);
        if (!dt.isValid()) {
            const QDate d = QDate::fromString(t, Qt::ISODate);
            if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
        }
        if (!dt.isValid()) notConvertible(QStringLiteral("\"%1\"").arg(t), QStringLiteral("a timestamp"));
        return dt;
    }
    default: notConvertible(toString(), QStringLiteral("a timestamp"));
    }
}

QTime Value::toTime() const {
    switch (kind_) {
    case Kind::Null: return QTime();
    case Kind::Time: return timestamp_.time();
    case Kind::Timestamp: return timestamp_.toLocalTime().time();
    case Kind::Text: {
        const QString t = text_.trimmed();
        QTime tm = QTime::fromString(t, Qt::ISODateWithMs);
        if (!tm.isValid()) tm = QTime::fromString(t, Qt::ISODate);
        if (!tm.isValid()) notConvertible(QStringLiteral("\"%1\"").arg(t), QStringLiteral("a time"));
        return tm;
    }
    default: notConvertible(toString(), QStringLiteral("a time"));
    }
}

QByteArray Value::toBytes() const {
    if (kind_ == Kind::Blob) return bytes_;
    if (kind_ == Kind::Null) return QByteArray();
    // Other kinds give their text form, so the integer 42 becomes the two characters "42", not its
    // binary form.
    return toString().toUtf8();
}

bool Value::toBool() const {
    switch (kind_) {
    case Kind::Null: return false;
    case Kind::Integer:
    case Kind::Boolean: return int_ != 0;
    case Kind::Decimal: return decimal_.units() != 0;
    case Kind::Double: return double_ != 0;
    case Kind::Text:
    case Kind::Blob: {
        const QString t = toString().trimmed().toLower();
        if (t == u"1" || t == u"true" || t == u"t" || t == u"y" || t == u"yes") return true;
        // Empty text counts as false. Text is stricter than numbers: the integer 2 is true, but
        // the text "2" throws.
        if (t.isEmpty() || t == u"0" || t == u"false" || t == u"f" || t == u"n" || t == u"no")
            return false;
        notConvertible(QStringLiteral("\"%1\"").arg(t), QStringLiteral("a boolean"));
    }
    default: notConvertible(toString(), QStringLiteral("a boolean"));
    }
}

QVariant Value::toVariant() const {
    switch (kind_) {
    case Kind::Null: return QVariant();
    // int64_t is a plain long on some platforms, for which QVariant's constructors are ambiguous;
    // the cast picks one.
    case Kind::Integer: return QVariant(static_cast<qlonglong>(int_));
    case Kind::Boolean: return QVariant(int_ != 0);
    // A double holds about 15 to 17 significant digits, so a longer Decimal loses its last ones
    // here; toDecimal and toString keep them.
    case Kind::Decimal: return QVariant(decimal_.toDouble());
    case Kind::Double: return QVariant(double_);
    case Kind::Text: return QVariant(text_);
    case Kind::Blob: return QVariant(bytes_);
    case Kind::Date: return QVariant(timestamp_.date());
    case Kind::Time: return QVariant(timestamp_.time());
    case Kind::Timestamp: return QVariant(timestamp_);
    }
    return QVariant();
}

}  // namespace fb
