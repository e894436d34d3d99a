// Statements run with their parameters in one call: rows as a range, one row, rows changed.
#include "tests/platform/fb/fb_test_support.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using fb::Query;
using fb::Row;
using fbtest::EmbeddedDatabase;

class Rows : public EmbeddedDatabase {
protected:
    void SetUp() override {
        EmbeddedDatabase::SetUp();
        ddl(
            QStringLiteral("create table FIRMY (ID integer not null primary key, ROK integer, "
                           "NAZWA varchar(40), UWAGI blob sub_type text)"));
        Query wstaw(db, QStringLiteral("insert into FIRMY (ID, ROK, NAZWA, UWAGI) values (:ID, :ROK, :NAZWA, :UWAGI)"));
        for (int id = 1; id <= 5; ++id)
            wstaw.exec({{"ID", id},
                        {"ROK", id <= 3 ? 2026 : 2027},
                        {"NAZWA", QStringLiteral("Firma %1").arg(id)},
                        {"UWAGI", id == 2 ? fb::Value(QStringLiteral("żółta")) : fb::Value()}});
        db.commitRetaining();
    }

    QStringList names(Query& q, int rok) {
        QStringList out;
        for (const Query& w : q.run({{"ROK", rok}})) out << w.field(0).toString();
        return out;
    }
};

// Compile-time: rows of a temporary statement would be read after it is gone.
template <class Q>
concept Runs = requires(Q&& q) {
    std::forward<Q>(q).run();
};
static_assert(!Runs<Query> && Runs<Query&>);

TEST_F(Rows, ARangeOfRowsReusesThePreparedStatement) {
    Query q(db, QStringLiteral("select NAZWA from FIRMY where ROK = :ROK order by ID"));
    EXPECT_EQ(names(q, 2026), QStringList({"Firma 1", "Firma 2", "Firma 3"}));
    EXPECT_EQ(names(q, 2027), QStringList({"Firma 4", "Firma 5"}));
    EXPECT_EQ(names(q, 2030), QStringList());

    // A loop left early leaves its cursor open; the next run starts from the first row again.
    for (const Query& w : q.run({{"ROK", 2026}})) {
        EXPECT_EQ(w.field(0).toString(), "Firma 1");
        break;
    }
    EXPECT_TRUE(q.isOpen());
    EXPECT_EQ(names(q, 2026), QStringList({"Firma 1", "Firma 2", "Firma 3"}));

    // Parameters not named keep their values; a run without any executes them again.
    EXPECT_EQ(names(q, 2027).size(), 2);
    QStringList again;
    for (const Query& w : q.run()) again << w.field(0).toString();
    EXPECT_EQ(again, QStringList({"Firma 4", "Firma 5"}));
}

TEST_F(Rows, OneRowOrNoneAndACopiedRowOutlivesItsStatement) {
    Query q(db, QStringLiteral("select ID, NAZWA as Nazwa_Firmy, UWAGI from FIRMY where ID = :ID"));
    const std::optional<Row> druga = q.first({{"ID", 2}});
    ASSERT_TRUE(druga.has_value());
    EXPECT_FALSE(q.isOpen());  // closed after the row

    EXPECT_FALSE(q.first({{"ID", 99}}).has_value());
    const std::optional<Row> piata = q.first({{"ID", 5}});
    ASSERT_TRUE(piata.has_value());

    // The first row was copied: the statement's later rows did not change it.
    EXPECT_EQ(druga->fieldCount(), 3);
    EXPECT_EQ(druga->field(0).toInt(), 2);
    EXPECT_EQ((*druga)["nazwa_firmy"].toString(), "Firma 2");              // alias, any case
    EXPECT_EQ(druga->field("UWAGI").toString(), QStringLiteral("żółta"));  // a blob read whole
    EXPECT_TRUE(piata->field("UWAGI").isNull());
    EXPECT_THROW(druga->field(3), fb::Error);
    EXPECT_THROW(druga->field("NAZWA"), fb::Error);

    // The same through the one-off forms of the working transaction.
    EXPECT_EQ(fb::first(db, QStringLiteral("select NAZWA from FIRMY where ID = :ID"), {{"ID", 4}})->field(0).toString(),
              "Firma 4");
    EXPECT_FALSE(fb::first(db, QStringLiteral("select ID from FIRMY where ID = :ID"), {{"ID", 0}}).has_value());
    EXPECT_EQ(q.scalar({{"ID", 3}}).toInt(), 3);
    EXPECT_TRUE(q.scalar({{"ID", 0}}).isNull());
    EXPECT_FALSE(q.isOpen());
}

TEST_F(Rows, WritesReportTheRowsTheyChanged) {
    Query zmien(db, QStringLiteral("update FIRMY set NAZWA = NAZWA || '!' where ROK = :ROK"));
    EXPECT_EQ(zmien.exec({{"ROK", 2026}}), 3);
    EXPECT_EQ(zmien.exec({{"ROK", 2030}}), 0);
    EXPECT_EQ(fb::exec(db, QStringLiteral("delete from FIRMY where ID > :ID"), {{"ID", 3}}), 2);
    EXPECT_EQ(fb::scalar(db, QStringLiteral("select count(*) from FIRMY where NAZWA like '%!'")).toInt(), 3);

    // INSERT ... RETURNING gives its row as any select does.
    Query wstaw(db, QStringLiteral("insert into FIRMY (ID, NAZWA) values (:ID, :NAZWA) returning ID * 10"));
    EXPECT_EQ(wstaw.scalar({{"ID", 7}, {"NAZWA", "Nowa"}}).toInt(), 70);
}

TEST_F(Rows, StatementsOfAnotherTransactionAndFaultsOfTheParameters) {
    fb::Transaction inna(db);
    inna.start();
    Query wstaw(db, inna, QStringLiteral("insert into FIRMY (ID, NAZWA) values (:ID, :NAZWA)"));
    EXPECT_EQ(wstaw.exec({{"ID", 10}, {"NAZWA", "Inna"}}), 1);
    Query policz(db, inna, QStringLiteral("select count(*) from FIRMY"));
    EXPECT_EQ(policz.scalar().toInt(), 6);
    EXPECT_EQ(fb::scalar(db, QStringLiteral("select count(*) from FIRMY")).toInt(), 5);  // not committed
    inna.rollback();

    Query q(db, QStringLiteral("select ID from FIRMY where ROK = :ROK order by ID"));
    EXPECT_THROW(q.run({{"ROK", 2026}, {"MIESIAC", 3}}), fb::Error);  // no such parameter
    EXPECT_THROW(q.run({{"ROK", "dwa tysiące"}}), fb::Error);         // no number
    EXPECT_THROW(Query(db, QStringLiteral("select NIC from FIRMY")), fb::Error);
    // The statement is whole after the faults.
    EXPECT_EQ(names(q, 2027), QStringList({"4", "5"}));
}

}  // namespace
