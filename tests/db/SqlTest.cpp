#include <gtest/gtest.h>

#include "db/Sql.h"
#include "support/TempDir.h"

using namespace pel;
using namespace pel::sql;

TEST(Sql, OpenNeverCreatesAMissingFile) {
    test::TempEnv env;
    Database db;
    EXPECT_FALSE(db.open(env.file("missing.db")));
    EXPECT_FALSE(QFileInfo::exists(env.file("missing.db")));
}

TEST(Sql, NonDatabaseFileFailsAtOpen) {
    // An empty file too: SQLite would take it for a new database and the schema steps would
    // build into it.
    for (const QByteArray& content : {QByteArray(4096, 'x'), QByteArray()}) {
        test::TempEnv env;
        QFile f(env.file("junk.db"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        for (Database::Mode mode : {Database::Mode::ReadWrite, Database::Mode::ReadOnly}) {
            Database db;
            EXPECT_FALSE(db.open(env.file("junk.db"), mode)) << content.size();
            EXPECT_EQ(db.lastError().code, SQLITE_NOTADB) << content.size();
            EXPECT_FALSE(db.isOpen());
        }
        EXPECT_EQ(QFileInfo(env.file("junk.db")).size(), content.size()) << "the file is left as it was";
    }
}

TEST(Sql, BindsTypedValuesAndKeepsLeadingZeros) {
    test::TempEnv env;
    Database db;
    ASSERT_TRUE(db.open(env.file("t.db"), Database::Mode::ReadWriteCreate));
    ASSERT_TRUE(db.exec("CREATE TABLE t(code TEXT, n INTEGER, m CURRENCY, d REAL)"));
    ASSERT_TRUE(db.exec("INSERT INTO t VALUES(?,?,?,?)",
                        {QString("000012"), 7, QVariant::fromValue(Currency::fromDouble(3500.5)), QVariant()}));
    Snapshot s;
    ASSERT_TRUE(s.load(db, "SELECT code, n, m, d FROM t WHERE code = ?", {QString("000012")}));
    ASSERT_EQ(s.RecordCount(), 1);
    EXPECT_EQ(toText(s.field("CODE")), "000012");
    EXPECT_EQ(toInt64(s.field(1)), 7);
    EXPECT_EQ(toCurrency(s.field("m")), Currency::fromDouble(3500.5));
    EXPECT_TRUE(s.field("d").isNull());
}

TEST(Sql, TransactionRollsBackUnlessCommitted) {
    test::TempEnv env;
    Database db;
    ASSERT_TRUE(db.open(env.file("t.db"), Database::Mode::ReadWriteCreate));
    ASSERT_TRUE(db.exec("CREATE TABLE t(x INTEGER)"));
    {
        Transaction tr(db);
        ASSERT_TRUE(db.exec("INSERT INTO t VALUES(1)"));
    }
    EXPECT_EQ(toInt64(*db.scalar("SELECT count(*) FROM t")), 0);
    {
        Transaction tr(db);
        ASSERT_TRUE(db.exec("INSERT INTO t VALUES(1)"));
        ASSERT_TRUE(tr.commit());
    }
    EXPECT_EQ(toInt64(*db.scalar("SELECT count(*) FROM t")), 1);
}

TEST(Currency, RoundsHalvesToEven) {
    EXPECT_EQ(Currency::fromDouble(0.00005).raw(), 0);
    EXPECT_EQ(Currency::fromDouble(-1.5).raw(), -15000);
    EXPECT_EQ(Currency::fromDouble(2.5).roundedUnits(), 2);
    EXPECT_EQ(Currency::fromDouble(3.5).roundedUnits(), 4);
    EXPECT_EQ(Currency::fromWhole(12).toPlainString(), "12");
    // Out of range saturates, never wraps to the other sign.
    EXPECT_GT(Currency::fromDouble(1e20).raw(), 0);
    EXPECT_LT(Currency::fromDouble(-1e20).raw(), 0);
    EXPECT_EQ(Currency::fromDouble(std::nan("")).raw(), 0);
    EXPECT_EQ(Currency::fromDouble(12.5).toPlainString(), "12.5");
}

TEST(Sql, EscapeLikeMakesWildcardsLiteral) {
    EXPECT_EQ(escapeLike("50%_a\\b"), "50\\%\\_a\\\\b");
}

// The engine would run the first statement and drop the rest; exec refuses the text instead, so
// that no caller takes a partial run for a success. Scripts go through execScript.
TEST(Sql, ExecRunsOneStatementAndRefusesMore) {
    test::TempEnv env;
    Database db;
    ASSERT_TRUE(db.open(env.file("t.db"), Database::Mode::ReadWriteCreate));
    ASSERT_TRUE(db.exec("CREATE TABLE t(n INTEGER)"));
    const struct {
        const char* sql;
        bool ok;
    } cases[] = {
        {"INSERT INTO t VALUES(1)", true},
        {"INSERT INTO t VALUES(2);", true},
        {"INSERT INTO t VALUES(3) ; -- a comment\n /* and another */ ;", true},
        {"INSERT INTO t VALUES(10); INSERT INTO t VALUES(11)", false},
        {"INSERT INTO t VALUES(12); DELETE FROM t", false},
        {"INSERT INTO t VALUES(13); garbage", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(db.exec(c.sql), c.ok) << c.sql;
        if (!c.ok) {
            EXPECT_FALSE(db.lastError().ok()) << c.sql;
        }
    }
    Snapshot rows;
    ASSERT_TRUE(rows.load(db, "SELECT n FROM t ORDER BY n"));
    QStringList seen;
    for (const auto& r : rows.rows()) seen << toText(r[0]);
    EXPECT_EQ(seen.join(','), "1,2,3");  // nothing of a refused text ran
    EXPECT_FALSE(db.scalar("SELECT 1; SELECT 2").has_value());
    EXPECT_TRUE(db.execScript("INSERT INTO t VALUES(4); INSERT INTO t VALUES(5)"));
    EXPECT_EQ(toInt64(*db.scalar("SELECT count(*) FROM t")), 5);
}
