// The ":NAME" scanner: what becomes a marker and what goes to the server untouched.
#include "platform/fb/fb.h"

#include <gtest/gtest.h>

namespace {

// Feeds SQL texts to fb::parseNamedParameters and compares both of its results with a table. Each
// ParseCase holds the input, the text with question marks in place of the parameters, and the
// marker names. The single parameterized test runs once per row, so a new scanning rule needs only
// a new row. The scanner works on text alone, and no database is opened.
struct ParseCase {
    const char* sql;
    const char* text;     // what the server gets
    const char* markers;  // marker names joined by ','
};

// GoogleTest finds this by argument lookup and uses it to show the SQL of a failing case instead
// of the raw bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.sql; }

class ParseNamedParameters : public ::testing::TestWithParam<ParseCase> {};

// Markers are listed once per question mark, in order and in upper case, so a repeated name
// appears repeatedly: "A,B,A" stands for three positions to fill.
TEST_P(ParseNamedParameters, ReplacesOnlyRealParameters) {
    const ParseCase& c = GetParam();
    const fb::ParsedSql parsed = fb::parseNamedParameters(QString::fromUtf8(c.sql));
    EXPECT_EQ(parsed.text.toStdString(), c.text);
    EXPECT_EQ(parsed.markers.join(',').toStdString(), c.markers);
}

// An unclosed literal or comment runs to the end of the text, so nothing after it becomes a
// parameter. Colons are read from the left: in ":::A" the first two form a pair and the third
// starts a parameter, while "::A" has no colon left over.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseNamedParameters,
    ::testing::Values(
        ParseCase{"select 1 from rdb$database", "select 1 from rdb$database", ""},
        ParseCase{"select * from T where A = :A and B = :b_2", "select * from T where A = ? and B = ?", "A,B_2"},
        // one name several times, in any letter case
        ParseCase{"where X = :id or Y = :ID or Z = :Id", "where X = ? or Y = ? or Z = ?", "ID,ID,ID"},
        ParseCase{"values (:A,:B,:A)", "values (?,?,?)", "A,B,A"},
        ParseCase{":A", "?", "A"},
        ParseCase{"x=:N$1+1", "x=?+1", "N$1"},
        // literals, with doubled quotes inside
        ParseCase{"where A = ':NOT' and B = :YES", "where A = ':NOT' and B = ?", "YES"},
        ParseCase{"where A = 'it''s :NOT' || :YES", "where A = 'it''s :NOT' || ?", "YES"},
        ParseCase{"where T = '12:30:00' and D = :D", "where T = '12:30:00' and D = ?", "D"},
        ParseCase{"where A = q'{it's :NOT}' and B = :B", "where A = q'{it's :NOT}' and B = ?", "B"},
        ParseCase{"where A = Q'!:NOT!' and B = :B", "where A = Q'!:NOT!' and B = ?", "B"},
        ParseCase{"where A = 'unclosed :NOT", "where A = 'unclosed :NOT", ""},
        // quoted identifiers
        ParseCase{"select \":NOT\", \"a\"\":NOT\" from T where \"CHECK\" = :C",
                  "select \":NOT\", \"a\"\":NOT\" from T where \"CHECK\" = ?", "C"},
        // comments
        ParseCase{"select 1 -- :NOT\nfrom T where A = :A", "select 1 -- :NOT\nfrom T where A = ?", "A"},
        ParseCase{"select /* :NOT 'x */ :A from T", "select /* :NOT 'x */ ? from T", "A"},
        ParseCase{"select 1 /* :NOT", "select 1 /* :NOT", ""},
        ParseCase{"select 2 - -1, 4/2 from T where A=:A", "select 2 - -1, 4/2 from T where A=?", "A"},
        // colons that are not parameters
        ParseCase{"select a::b, : x, :1 from T", "select a::b, : x, :1 from T", ""},
        ParseCase{"x = ::A", "x = ::A", ""},
        ParseCase{"x = :::A", "x = ::?", "A"},
        // non-ASCII text around parameters survives
        ParseCase{"where N = 'Łódź:X' and M = :Ż1", "where N = 'Łódź:X' and M = :Ż1", ""},
        ParseCase{"where N = 'żółć' and M = :M", "where N = 'żółć' and M = ?", "M"}));

}  // namespace
