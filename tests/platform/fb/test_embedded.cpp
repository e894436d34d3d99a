// The database layer against real embedded databases (WIN1250, connection charset UTF-8).
#include "tests/platform/fb/fb_test_support.h"

#include <ibase.h>

#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

using fb::Decimal;
using fb::Query;
using fb::Value;
using fbtest::EmbeddedDatabase;

// Runs the database layer against an embedded database and compares what comes back with what went
// in. Tests take db from the EmbeddedDatabase fixture, create their tables with ddl, write through
// fb::Query or fb::exec with named parameters, then read the rows back. Statements without a
// transaction of their own share db's working transaction, so later reads in a test see its
// uncommitted rows. Other cases cover transactions and errors, and objects that stay alive after
// their connection has closed. Where it matters, the server is also asked for its own view of a
// value, so an error that cancels out between writing and reading still shows.
const QString kPolish = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
// kPolish in WIN1250, one byte per letter.
const QByteArray kPolishCp1250("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF");

// Runs in the working transaction, so rows a test has inserted but not yet committed are counted
// too.
int64_t count(fb::Database& db, const QString& sql, const std::vector<std::pair<QString, Value>>& params = {}) {
    return fb::scalar(db, sql, params).toInt();
}

// Counts as the given transaction sees the table, which is how the isolation checks compare views.
// The query is local, so its cursor does not outlive the call.
int64_t countIn(fb::Database& db, fb::Transaction& tr, const QString& sql) {
    Query q(db, tr);
    q.open(sql);
    EXPECT_TRUE(q.next());
    return q.field(0).toInt();
}

// The fixed seed makes the bytes the same on each run. fillRange counts 32-bit words, not bytes:
// for 3145745 bytes it fills 786436 words, or 3145744 bytes, and leaves one zero at the end.
QByteArray randomBytes(qsizetype size, quint32 seed) {
    QByteArray bytes(size, 0);  // the tail beyond whole words stays zero
    QRandomGenerator gen(seed);
    gen.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// ---------------------------------------------------------------------------------------------

class ValueKinds : public EmbeddedDatabase {
protected:
    // The base SetUp must run first, because ddl needs the open database. Column order matters:
    // the round-trip test inserts without a column list and compares the result of select * by
    // position.
    void SetUp() override {
        EmbeddedDatabase::SetUp();
        ddl("create table T (ID integer not null primary key, SI smallint, BI bigint, N164 numeric(16,4),"
            " N92 numeric(9,2), N42 numeric(4,2), DP double precision, FL float, VC varchar(40), CH char(10),"
            " D date, TS timestamp, TM time, TB blob sub_type text, BB blob sub_type binary, B boolean,"
            " OC varchar(8) character set octets)");
    }
};

TEST_F(ValueKinds, EveryKindRoundTripsAndUnboundParametersAreNull) {
    // Holds each byte value from 0 to 255 once. The zero at the front would expose code that
    // treats a blob as a zero-terminated string.
    const QByteArray allBytes = [] {
        QByteArray b(256, 0);
        for (int i = 0; i < 256; ++i) b[i] = static_cast<char>(i);
        return b;
    }();
    const QString longText = QStringLiteral("Zażółć gęślą jaźń\n") + kPolish;
    // A leap day with milliseconds, so both the calendar conversion and the fraction of a second
    // are checked.
    const QDateTime ts(QDate(2024, 2, 29), QTime(23, 59, 58, 123));

    Query ins(db);
    ins.prepare("insert into T values (:ID, :SI, :BI, :N164, :N92, :N42, :DP, :FL, :VC, :CH, :D, :TS, :TM,"
                " :TB, :BB, :B, :OC)");
    // Decimal takes units and scale: Decimal(-123456789, 4) is -12345.6789 and Decimal(-9999, 2)
    // is -99.99. -32768 is the lowest smallint. 1.5 has an exact binary form, so it survives the
    // single precision of FL, while 0.1 + 0.2 needs the full double of DP. The octets value is
    // given an explicit length because it starts with a zero byte.
    ins.bind("ID", 1).bind("SI", -32768).bind("BI", int64_t(-9000000000000000000)).bind("N164", Decimal(-123456789, 4))
        .bind("N92", Decimal(1234567, 2)).bind("N42", Decimal(-9999, 2)).bind("DP", 0.1 + 0.2).bind("FL", 1.5)
        .bind("VC", kPolish).bind("CH", QStringLiteral("ąę")).bind("D", QDate(1, 1, 1)).bind("TS", ts)
        .bind("TM", QTime(7, 8, 9, 100)).bind("TB", longText).bind("BB", Value::blob(allBytes)).bind("B", true)
        .bind("OC", Value::blob(QByteArray("\x00\x01\xfe\xff", 4)));
    ins.execute();
    // Without this the second insert would reuse the values of the first row. With only ID bound
    // again, the other sixteen parameters go in as null.
    ins.clearBindings();
    ins.bind("ID", 2);
    ins.execute();
    db.commitRetaining();

    Query q(db);
    q.open("select * from T order by ID");
    ASSERT_TRUE(q.next());
    using K = Value::Kind;
    // The kind is listed apart from the value, so a column that reads back with the right text but
    // as the wrong kind still fails. Entries follow the column order of T.
    struct Expect {
        const char* column;
        K kind;
        Value value;
    } expected[] = {
        {"ID", K::Integer, 1},
        {"SI", K::Integer, -32768},
        {"BI", K::Integer, int64_t(-9000000000000000000)},
        {"N164", K::Decimal, Decimal(-123456789, 4)},
        {"N92", K::Decimal, Decimal(1234567, 2)},
        {"N42", K::Decimal, Decimal(-9999, 2)},
        {"DP", K::Double, 0.1 + 0.2},
        {"FL", K::Double, 1.5},
        {"VC", K::Text, kPolish},
        {"CH", K::Text, QStringLiteral("ąę")},  // CHAR padding is not part of the value
        {"D", K::Date, QDate(1, 1, 1)},
        {"TS", K::Timestamp, ts},
        {"TM", K::Time, QTime(7, 8, 9, 100)},
        {"TB", K::Text, longText},
        {"BB", K::Blob, Value::blob(allBytes)},
        {"B", K::Boolean, true},
        {"OC", K::Blob, Value::blob(QByteArray("\x00\x01\xfe\xff", 4))},
    };
    // Stops the test when a column of T has no entry here, so a column added to the table cannot
    // go unchecked.
    ASSERT_EQ(q.fieldCount(), static_cast<int>(std::size(expected)));
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.column);
        const Value v = q[e.column];
        EXPECT_EQ(v.kind(), e.kind);
        // Decimals, doubles, blobs and timestamps are compared through their own accessors, so no
        // formatting can hide a lost digit, byte or millisecond. The remaining kinds are compared
        // as text.
        switch (e.kind) {
        case K::Decimal: EXPECT_EQ(v.toDecimal(), e.value.toDecimal()); break;
        case K::Double: EXPECT_EQ(v.toDouble(), e.value.toDouble()); break;
        case K::Blob: EXPECT_EQ(v.toBytes(), e.value.toBytes()); break;
        case K::Timestamp: EXPECT_EQ(v.toDateTime(), e.value.toDateTime()); break;
        default: EXPECT_EQ(v.toString(), e.value.toString()); break;
        }
    }
    ASSERT_TRUE(q.next());
    // The lower-case name finds column ID, so lookup by name ignores case. The loop below starts
    // at 1 because ID is the one column that was bound.
    EXPECT_EQ(q.field("id").toInt(), 2);
    for (int i = 1; i < q.fieldCount(); ++i) EXPECT_TRUE(q.field(i).isNull()) << q.fieldName(i).toStdString();
    EXPECT_FALSE(q.next());
}

TEST_F(ValueKinds, PolishTextIsStoredAsWin1250AndUnderstoodByTheServer) {
    fb::exec(db, "insert into T (ID, VC, CH, TB) values (1, :S, :C, :S)",
             {{"S", kPolish}, {"C", QStringLiteral("Łódź")}});
    // One byte per letter: the server transliterated UTF-8 to the column's WIN1250.
    Query q(db);
    // The cast to octets exposes the stored bytes without transliteration. The two lengths tell
    // the encodings apart: the 18 letters take 18 bytes in WIN1250 but would take 36 in UTF-8.
    // upper and lower give Polish letters only if the server knows the column's character set.
    q.open("select octet_length(VC), char_length(VC), cast(VC as varchar(40) character set octets),"
           " octet_length(TB), char_length(TB), upper(VC), lower(CH) from T");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.field(0).toInt(), kPolish.size());
    EXPECT_EQ(q.field(1).toInt(), kPolish.size());
    EXPECT_EQ(q.field(2).toBytes(), kPolishCp1250);
    EXPECT_EQ(q.field(3).toInt(), kPolish.size());
    EXPECT_EQ(q.field(4).toInt(), kPolish.size());
    EXPECT_EQ(q.field(5).toString(), kPolish.toUpper());
    EXPECT_EQ(q.field(6).toString(), QStringLiteral("łódź"));

    // Parameters in a where clause must be transliterated as well, or the comparison would find no
    // row. The padding of the CHAR column does not count in the comparison.
    EXPECT_EQ(count(db, "select count(*) from T where VC = :S and upper(CH) = :C",
                    {{"S", kPolish}, {"C", QStringLiteral("ŁÓDŹ")}}),
              1);
}

TEST_F(ValueKinds, ConvertsToTheTypeTheServerAsksFor) {
    // Text into numbers and dates, numbers into text, doubles into exact numerics.
    fb::exec(db, "insert into T (ID, SI, N164, N92, DP, VC, D, TS, B) values (:ID, :SI, :N, :N2, :DP, :VC, :D, :TS, :B)",
             {{"ID", "7"}, {"SI", 12.0}, {"N", "1234,56"}, {"N2", 0.125}, {"DP", Decimal(5, 2)},
              {"VC", Decimal(-1, 4)}, {"D", "2023-12-31"}, {"TS", QDate(2024, 3, 1)}, {"B", 1}});
    Query q(db);
    q.open("select ID, SI, N164, N92, DP, VC, D, TS, B from T");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q[u"ID"_qs].toInt(), 7);
    EXPECT_EQ(q["SI"].toInt(), 12);
    // The text "1234,56" with a decimal comma became 1234.5600, which is 12345600 units at scale
    // 4.
    EXPECT_EQ(q["N164"].toDecimal(), Decimal(12345600, 4));
    EXPECT_EQ(q["N92"].toDecimal(), Decimal(13, 2));  // 0.125 rounded half away from zero
    EXPECT_EQ(q["DP"].toDouble(), 0.05);
    EXPECT_EQ(q["VC"].toString(), "-0.0001");
    EXPECT_EQ(q["D"].toDate(), QDate(2023, 12, 31));
    // A plain date bound to a timestamp column gets midnight as its time.
    EXPECT_EQ(q["TS"].toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_TRUE(q["B"].toBool());

    // What does not fit or does not convert fails before the server sees it, naming the parameter.
    try {
        // Firebird keeps numeric(4,2) in a 16-bit integer, so the limit is 32767 units, or 327.67.
        // 400.00 is 40000 units and cannot be held.
        fb::exec(db, "insert into T (ID, N42) values (8, :N42)", {{"N42", Decimal(40000, 2)}});
        FAIL() << "numeric(4,2) took 400.00";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.message().contains("N42")) << e.what();
    }
    // An integer is not taken as a day number, and below, text with letters after the digits is
    // not cut down to its number.
    EXPECT_THROW(fb::exec(db, "insert into T (ID, D) values (9, :D)", {{"D", 5}}), fb::Error);
    EXPECT_THROW(fb::exec(db, "insert into T (ID, N164) values (9, :N)", {{"N", "12 zł"}}), fb::Error);
}

// ---------------------------------------------------------------------------------------------

TEST_F(EmbeddedDatabase, Numeric16_4RoundTripsExactly) {
    ddl("create table M (ID integer not null primary key, N numeric(16,4))");
    // Each input is paired with the text the column must hold at scale 4. Extra digits round half
    // away from zero: 1.23455 becomes 1.2346 and -1.23455 becomes -1.2346. The double 0.1 + 0.2 is
    // slightly above 0.3 and must settle at 0.3000, whether the binding or Decimal::fromDouble
    // does the rounding.
    struct Case {
        Value in;
        const char* stored;
    } cases[] = {
        {Decimal(123456789012345, 4), "12345678901.2345"},
        {Decimal::fromString("-0.0001"), "-0.0001"},
        {Decimal::fromString("0.05"), "0.0500"},
        {Value("1234,56"), "1234.5600"},
        {Value(0.1 + 0.2), "0.3000"},
        {Value(Decimal::fromDouble(0.1 + 0.2, 4)), "0.3000"},
        {Decimal(123455, 5), "1.2346"},
        {Decimal(-123455, 5), "-1.2346"},
        {int64_t(-7), "-7.0000"},
        {Value("999999999999.9999"), "999999999999.9999"},
    };
    Query ins(db);
    ins.prepare("insert into M (ID, N) values (:ID, :N)");
    int id = 0;
    int64_t sum = 0;
    // The sum is built from the expected stored texts, not from the inputs, so it already includes
    // the rounding. It is kept in units of 0.0001: "0.0500" adds 500.
    for (const Case& c : cases) {
        ins.bind("ID", ++id).bind("N", c.in).execute();
        sum += Decimal::fromString(c.stored).rescaled(4).units();
    }
    db.commitRetaining();

    Query q(db);
    // The cast returns the server's own text for the number, which does not pass through the
    // client's decimal conversion.
    q.prepare("select N, cast(N as varchar(30)) from M where ID = :ID");
    id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        q.bind("ID", ++id).execute();
        ASSERT_TRUE(q.next());
        const Value n = q.field(0);
        ASSERT_EQ(n.kind(), Value::Kind::Decimal);
        EXPECT_EQ(n.toDecimal().scale(), 4);
        EXPECT_EQ(n.toString(), c.stored);
        EXPECT_EQ(q.field(1).toString(), c.stored);  // what the server itself holds
    }
    // An exact match shows that the rows hold whole units, with no small binary remainders adding
    // up.
    const Value total = fb::scalar(db, "select sum(N) from M");
    EXPECT_EQ(total.toDecimal(), Decimal(sum, 4));
    // Values in a where clause are converted like inserted ones: "0,05" finds the row stored as
    // 0.0500, and the double 0.3 finds both rows that came from 0.1 + 0.2.
    EXPECT_EQ(count(db, "select count(*) from M where N = :N", {{"N", "0,05"}}), 1);
    EXPECT_EQ(count(db, "select count(*) from M where N = :N", {{"N", 0.3}}), 2);
}

// ---------------------------------------------------------------------------------------------

TEST_F(EmbeddedDatabase, TextAndBinaryBlobsOfAnySize) {
    ddl("create table BL (ID integer not null primary key, TB blob sub_type text, BB blob sub_type binary)");
    // Far more than the 64 KB that one Firebird blob segment can carry, so writing and reading
    // must each work in many pieces. The odd 17 bytes leave a last piece that is not full.
    const QByteArray big = randomBytes(3 * 1024 * 1024 + 17, 42);
    QString bigText;
    // Each Polish letter takes two bytes in UTF-8, so the edge of a piece can fall inside a
    // letter. The running number makes the lines differ, so a lost or swapped piece changes the
    // text.
    for (int i = 0; bigText.size() < 1500000; ++i) bigText += kPolish + QString::number(i) + QLatin1Char('\n');
    struct Case {
        int id;
        QString text;
        QByteArray bytes;
    } cases[] = {
        {1, QStringLiteral("krótki"), QByteArray("\x00\x01", 2)},
        {2, bigText, big},
        {3, QString(), QByteArray()},  // empty, not null
    };
    Query ins(db);
    ins.prepare("insert into BL values (:ID, :T, :B)");
    // Row 3 has a null QString. It is replaced with an empty one so that the row asks plainly for
    // an empty blob, which the reading part expects to be not null.
    for (const Case& c : cases)
        ins.bind("ID", c.id).bind("T", c.text.isNull() ? QStringLiteral("") : c.text).bind("B", Value::blob(c.bytes)).execute();
    db.commitRetaining();

    Query q(db);
    q.prepare("select TB, BB, octet_length(BB), char_length(TB) from BL where ID = :ID");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        q.bind("ID", c.id).execute();
        ASSERT_TRUE(q.next());
        EXPECT_FALSE(q.field(0).isNull());
        EXPECT_FALSE(q.field(1).isNull());
        // QString() equals an empty string, so row 3 compares well here. Comparing inside
        // EXPECT_TRUE keeps megabytes of text out of a failure message.
        EXPECT_TRUE(q.field(0).toString() == c.text);
        EXPECT_TRUE(q.field(1).toBytes() == c.bytes);
        // The server's own counts. char_length can be compared with QString::size because each
        // character in these texts is a single UTF-16 unit.
        EXPECT_EQ(q.field(2).toInt(), c.bytes.size());
        EXPECT_EQ(q.field(3).toInt(), c.text.size());
    }
}

// ---------------------------------------------------------------------------------------------

TEST_F(EmbeddedDatabase, NamedParametersBindEveryOccurrence) {
    ddl("create table P (ID integer not null primary key, A varchar(10), B varchar(10), D date, C char(3))");
    Query ins(db);
    // :X and :x are one parameter with two markers, and the name in the trailing comment is none.
    // paramNames therefore gives three names, in upper case and in order of first appearance.
    ins.prepare("insert into P (ID, A, B, D) values (:ID, :X, :x, :D) -- :NOT_A_PARAMETER");
    EXPECT_EQ(ins.paramNames(), QStringList({"ID", "X", "D"}));
    // bind accepts a name in either case and with or without the colon. The single value for X
    // must fill both A and B, which the count of rows with A = B confirms.
    ins.bind("id", 1).bind(":X", "same").bind("D", QDate(2024, 5, 1)).execute();
    ins.bind("ID", 2).bind("X", "other").bind("D", Value()).execute();
    // A misspelt name fails at once instead of leaving the real parameter silently null.
    EXPECT_THROW(ins.bind("Y", 1), fb::Error);

    EXPECT_EQ(count(db, "select count(*) from P where A = B and A = :X", {{"X", "same"}}), 1);
    // "? is null" style: the first marker is typeless for the server, the second a date.
    Query q(db);
    q.prepare("select count(*) from P where (:D is null or D = :D)");
    // Nothing is bound, so D is null at both markers, the first condition is true and both rows
    // count. With a date bound, only row 1 matches, since row 2 has no date.
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.field(0).toInt(), 2);
    q.bind("D", QDate(2024, 5, 1)).execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.field(0).toInt(), 1);

    // Names inside literals and quoted names are text; the marker is real.
    Query lit(db);
    // X is left unbound on purpose: the column V must come back as null, while the literal and the
    // alias keep their colons.
    lit.open("select ':X' as \":Y\", cast(:X as varchar(10)) as V from rdb$database");
    ASSERT_TRUE(lit.next());
    EXPECT_EQ(lit.fieldName(0), ":Y");
    EXPECT_EQ(lit.field(0).toString(), ":X");
    EXPECT_TRUE(lit.field("v").isNull());

    // Text longer than the parameter: the server's own truncation error, not a buffer overrun.
    const std::pair<const char*, int> tooLong[] = {{"insert into P (ID, A) values (3, :A)", 11},
                                                   {"select count(*) from P where A = :A", 30},
                                                   {"insert into P (ID, C) values (3, :A)", 4},
                                                   {"select count(*) from P where C = :A", 4}};
    // The limit counts letters, not bytes. With a UTF-8 connection the server describes
    // varchar(10) as 40 bytes, so 11 letters of two bytes (22) still fit that buffer, while 30
    // letters (60) do not. Both must end in the same truncation error, in an insert as well as in
    // a comparison.
    for (const auto& [sql, letters] : tooLong) {
        try {
            fb::scalar(db, sql, {{"A", QString(letters, u'ż')}});
            ADD_FAILURE() << letters << " letters went into varchar(10): " << sql;
        } catch (const fb::Error& e) {
            EXPECT_TRUE(e.hasCode(isc_string_truncation)) << e.what();
            EXPECT_TRUE(e.message().contains("truncation")) << e.what();
        }
    }
    // Ten letters are exactly the limit. They take 20 bytes in UTF-8, so a limit counted in bytes
    // would wrongly refuse them. No row holds this value yet, hence 0.
    EXPECT_EQ(count(db, "select count(*) from P where A = :A", {{"A", QString(10, u'ż')}}), 0);
    fb::exec(db, "insert into P (ID, A, C) values (5, :A, :C)", {{"A", QString(10, u'ż')}, {"C", "żół"}});
    EXPECT_EQ(count(db, "select count(*) from P where A = :A and C = :C", {{"A", QString(10, u'ż')}, {"C", "żół"}}), 1);
    // A shorter value must not match as a prefix of the stored three letters.
    EXPECT_EQ(count(db, "select count(*) from P where C = :C", {{"C", "ż"}}), 0);
    // A bare question mark has no name to bind by, so prepare refuses it.
    EXPECT_THROW(Query(db).prepare("select * from P where ID = ?"), fb::Error);
    // These statements would start or end a transaction behind the back of the fb::Transaction
    // object that tracks it. They are refused at prepare, and the working transaction stays
    // active.
    for (const char* sql : {"commit", "rollback", "set transaction"})
        EXPECT_THROW(Query(db).prepare(sql), fb::Error) << sql;
    EXPECT_TRUE(db.work().active());
}

// ---------------------------------------------------------------------------------------------

TEST_F(EmbeddedDatabase, GeneratorsStepAndRejectNamesThatAreNoIdentifiers) {
    ddl("create sequence G_NUMER");
    // The second argument is the step, 1 when left out: 1, 2, then 2 + 10 = 12. A step of 0 reads
    // the current value without moving it. Lower-case names reach the same generator.
    EXPECT_EQ(db.generatorValue("G_NUMER"), 1);
    EXPECT_EQ(db.generatorValue("G_NUMER"), 2);
    EXPECT_EQ(db.generatorValue("g_numer", 10), 12);
    EXPECT_EQ(db.generatorValue("G_NUMER", 0), 12);
    EXPECT_EQ(fb::scalar(db, "select gen_id(G_NUMER, 0) from rdb$database").toInt(), 12);
    // A name must be a plain identifier. The second entry would otherwise turn the call into a
    // step of 100, and the value still being 12 afterwards shows that none of these moved the
    // generator.
    for (const char* bad : {"", "G_NUMER, 100) from rdb$database --", "\"G_NUMER\"", "1G", "G NUMER"})
        EXPECT_THROW(db.generatorValue(bad), fb::Error) << bad;
    EXPECT_EQ(db.generatorValue("G_NUMER", 0), 12);
    // Well formed but unknown, so this one fails because no such generator exists, not because of
    // its form.
    EXPECT_THROW(db.generatorValue("G_NONE"), fb::Error);
}

// ---------------------------------------------------------------------------------------------

TEST_F(EmbeddedDatabase, RetainingCommitAndRollbackAsOtherTransactionsSeeThem) {
    ddl("create table W (ID integer not null primary key)");
    fb::Transaction other(db);  // read committed, like the working one
    other.start();
    // Concurrency is Firebird's snapshot isolation: the transaction keeps seeing the data as it
    // was at its start. It has to start before the first insert is committed, or the later check
    // for 0 rows would fail.
    fb::Transaction snapshot(db, {fb::TransactionOptions::Isolation::Concurrency});
    snapshot.start();
    Query counter(db);  // prepared once, used across every retaining step
    counter.prepare("select count(*) from W");
    auto workCount = [&] {
        counter.execute();
        EXPECT_TRUE(counter.next());
        return counter.field(0).toInt();
    };

    fb::exec(db, "insert into W values (1)");
    EXPECT_EQ(workCount(), 1);
    // Other transactions see nothing before the commit. Afterwards the read committed one sees the
    // row, and the snapshot still does not.
    EXPECT_EQ(countIn(db, other, "select count(*) from W"), 0);
    db.commitRetaining();
    EXPECT_TRUE(db.work().active());
    EXPECT_EQ(countIn(db, other, "select count(*) from W"), 1);
    EXPECT_EQ(countIn(db, snapshot, "select count(*) from W"), 0);

    fb::exec(db, "insert into W values (2)");
    // Undoes only row 2, because row 1 was committed before it. The transaction stays active, so
    // the prepared counter goes on working.
    db.rollbackRetaining();
    EXPECT_TRUE(db.work().active());
    EXPECT_EQ(workCount(), 1);
    EXPECT_EQ(countIn(db, other, "select count(*) from W"), 1);

    // A transaction of its own: its work is seen by others only after its commit. Its statements
    // may be prepared before it starts.
    fb::Transaction own(db);
    Query ownInsert(db, own);
    ownInsert.prepare("insert into W values (:ID)");
    // The failed execute leaves ID bound to 9, so the execute after start needs no new bind.
    EXPECT_THROW(ownInsert.bind("ID", 9).execute(), fb::Error);  // not started
    own.start();
    ownInsert.execute();
    own.rollback();

    Query ins(db, other);
    ins.prepare("insert into W values (:ID)");
    ins.bind("ID", 3).execute();
    // Still 1: row 9 was rolled back with its transaction, and row 3 is not committed yet.
    EXPECT_EQ(workCount(), 1);
    // A full commit, unlike commitRetaining, ends the transaction. Row 3 becomes visible, and ins
    // cannot run until other is started again. The statement survives that gap and needs no second
    // prepare.
    other.commit();
    EXPECT_FALSE(other.active());
    EXPECT_EQ(workCount(), 2);
    EXPECT_THROW(ins.bind("ID", 4).execute(), fb::Error);  // its transaction has ended
    other.start();
    ins.bind("ID", 4).execute();
    other.rollback();
    EXPECT_EQ(workCount(), 2);
}

// ---------------------------------------------------------------------------------------------

TEST_F(EmbeddedDatabase, ErrorsCarryTheServerTextAndCodes) {
    ddl("create table U (ID integer not null primary key)");
    // Each case names a piece of the server's message, one code that must appear in the error and
    // the overall SQL code, so text and codes are checked apart.
    struct Case {
        const char* sql;
        const char* text;
        intptr_t code;
        int sqlCode;
    } cases[] = {
        {"selec 1 from rdb$database", "Token unknown", isc_sqlerr, -104},
        {"select * from NO_SUCH_TABLE", "NO_SUCH_TABLE", isc_dsql_relation_err, -204},
        {"select NO_SUCH_COLUMN from U", "NO_SUCH_COLUMN", isc_dsql_field_err, -206},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            db.execute(c.sql);
            ADD_FAILURE() << "no error";
        } catch (const fb::Error& e) {
            EXPECT_TRUE(e.message().contains(c.text)) << e.what();
            EXPECT_TRUE(e.hasCode(c.code)) << e.what();
            EXPECT_EQ(e.sqlCode(), c.sqlCode);
            EXPECT_FALSE(e.isUniqueViolation());
        }
    }
    // The message carries more than the object's name: the server's description of the problem
    // must be in it too.
    try {
        db.execute("select * from NO_SUCH_TABLE");
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.message().contains("Table unknown")) << e.what();
    }

    fb::exec(db, "insert into U values (1)");
    try {
        // Both inserts run in the same transaction, so the server reports a duplicate key and not
        // a conflict with another transaction's lock.
        fb::exec(db, "insert into U values (1)");
        ADD_FAILURE() << "duplicate key accepted";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.isUniqueViolation()) << e.what();
        EXPECT_FALSE(e.isLockConflict());
        EXPECT_TRUE(e.message().contains("U")) << e.what();
    }
    // A failed statement leaves the working transaction usable.
    EXPECT_EQ(count(db, "select count(*) from U"), 1);

    // The server's own texts come through in the connection character set.
    ddl(QStringLiteral("create exception E_PL 'Błąd: %1'").arg(kPolish));
    try {
        // The exception text was created with Polish letters, so it comes back intact only if
        // error messages are decoded like other text from the server.
        db.execute("execute block as begin exception E_PL; end");
        ADD_FAILURE() << "no exception";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Błąd: ") + kPolish)) << e.what();
    }

    fb::Database missing;
    missing.setName(dir_.filePath("missing.fdb"));
    // No file of this name was created. connect must throw and leave the object disconnected, not
    // half open.
    EXPECT_THROW(missing.connect(), fb::Error);
    EXPECT_FALSE(missing.connected());
}

// ---------------------------------------------------------------------------------------------

TEST_F(EmbeddedDatabase, PreparedStatementsAreReusedAndCursorsClose) {
    ddl("create table R (ID integer not null primary key, A varchar(10))");
    Query ins(db);
    ins.prepare("insert into R (ID, A) values (:ID, :A)");
    // One prepare serves 200 executions, and the affected row count must be that of the latest
    // run, not a running total.
    for (int i = 1; i <= 200; ++i) {
        ins.bind("ID", i).bind("A", QString::number(i)).execute();
        ASSERT_EQ(ins.rowsAffected(), 1);
    }
    EXPECT_FALSE(ins.next());  // no result set

    Query sel(db);
    sel.prepare("select ID, A from R where ID >= :FROM order by ID");
    // The start value goes down as well as up, so rows left over from an earlier run would show.
    // 199 is the highest start that still gives the two rows read below.
    for (int from : {150, 10, 199}) {
        SCOPED_TRACE(from);
        sel.bind("FROM", from).execute();
        ASSERT_TRUE(sel.next());
        EXPECT_EQ(sel["A"].toString(), QString::number(from));
        ASSERT_TRUE(sel.next());
        sel.close();  // mid-way; the statement stays prepared
        EXPECT_FALSE(sel.isOpen());
        EXPECT_FALSE(sel.next());
        // Reading a field needs a current row. After close, next just answers false, while field
        // throws.
        EXPECT_THROW(sel.field(0), fb::Error);
    }
    sel.bind("FROM", 199).execute();
    int rows = 0;
    while (sel.next()) ++rows;
    EXPECT_EQ(rows, 2);
    sel.execute();  // after the end the cursor is closed and opens again
    EXPECT_TRUE(sel.next());

    Query upd(db);
    upd.prepare("update R set A = 'x' where ID <= :N");
    upd.bind("N", 30).execute();
    EXPECT_EQ(upd.rowsAffected(), 30);

    Query ret(db);
    ret.prepare("insert into R (ID, A) values (:ID, :A) returning ID * 2 as DOUBLED, A");
    // An insert with returning acts as a result set of one row: 500 * 2 gives 1000, and the second
    // next finds nothing.
    ret.bind("ID", 500).bind("A", kPolish.left(10)).execute();
    ASSERT_TRUE(ret.next());
    EXPECT_EQ(ret["DOUBLED"].toInt(), 1000);
    EXPECT_EQ(ret["A"].toString(), kPolish.left(10));
    EXPECT_FALSE(ret.next());
    EXPECT_EQ(ret.fieldIndex("doubled"), 0);
    // fieldIndex answers -1 for an unknown column, while field throws for the same name.
    EXPECT_EQ(ret.fieldIndex("NONE"), -1);
    EXPECT_THROW(ret.field("NONE"), fb::Error);
}

// ---------------------------------------------------------------------------------------------

TEST_F(EmbeddedDatabase, DisconnectAndDropLeaveNoDanglingHandles) {
    Query q(db);
    q.open("select 1 from rdb$database");
    fb::Transaction tr(db);
    tr.start();
    Query inTr(db, tr);
    inTr.prepare("select 2 from rdb$database");

    // Done while q has an open cursor, tr is active and inTr is prepared. Afterwards the
    // transaction must count as ended, and further use must throw instead of reaching for handles
    // that no longer exist.
    db.disconnect();
    EXPECT_FALSE(db.connected());
    EXPECT_FALSE(tr.active());
    EXPECT_THROW(q.execute(), fb::Error);
    EXPECT_THROW(tr.start(), fb::Error);
    EXPECT_THROW(db.generatorValue("G"), fb::Error);

    db.connect();  // the name stays from create()
    EXPECT_TRUE(db.work().active());
    // The same Query object works after the reconnect because open prepares new SQL on the new
    // connection.
    EXPECT_EQ(q.open("select 3 from rdb$database").next(), true);
    EXPECT_EQ(q.field(0).toInt(), 3);

    db.drop();
    EXPECT_FALSE(db.connected());
    EXPECT_FALSE(QFile::exists(path_));
    // The first drop also ended the connection, so a second one has nothing to act on and throws.
    EXPECT_THROW(db.drop(), fb::Error);
}

TEST_F(EmbeddedDatabase, QueriesAndTransactionsMayOutliveTheirDatabase) {
    auto other = std::make_unique<fb::Database>();
    other->create(dir_.filePath("other.fdb"));
    Query q(*other);
    q.open("select 1 from rdb$database");
    fb::Transaction tr(*other);
    tr.start();
    // Destroys the database while a cursor and a transaction on it are still open. q and tr are
    // destroyed only at the end of the test, so their destructors must also cope with a database
    // that is gone.
    other.reset();
    EXPECT_FALSE(tr.active());
    EXPECT_THROW(q.execute(), fb::Error);
}

}  // namespace
