#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "common/AppState.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "DbFixture.h"
#include "support/ScriptedPrompter.h"

using namespace pel;
using namespace pel::sql;

namespace {

struct Db {
    test::TempEnv env;
    Database db;
    Db() {
        EXPECT_TRUE(db.open(env.file("t.db"), Database::Mode::ReadWriteCreate));
        EXPECT_TRUE(db.execScript("CREATE TABLE Product(Code TEXT PRIMARY KEY, NonStock INTEGER);"
                                  "INSERT INTO Product VALUES('000001',0),('000002',1),('000003',0);"
                                  "CREATE TABLE EditStock(SEQ INTEGER, MEMO TEXT);"));
    }
};

}  // namespace

TEST(OpenFailureBox, MapsEngineErrorsOntoTheFourCases) {
    Db d;
    Database unset;
    struct Case {
        Database* db;
        QString sql;
        QString first;
        QString caption;
    } cases[] = {
        {&d.db, "SELECT * FROM NoSuchTable", "Jet Data Base Engine의 식을 확인하세요.", "Query"},
        {&d.db, "SELEC Code FROM Product", "near \"SELEC\": syntax error", "ERROR"},
        {&d.db, "SELECT NoSuchField FROM Product", "no such column: NoSuchField", "ERROR"},
        {&unset, "SELECT * FROM Product", "Data Base MDB가 선언되지 않았습니다.", "MDB 오류"},
    };
    for (const Case& c : cases) {
        test::ScriptedPrompter p;
        Snapshot before;
        ASSERT_TRUE(before.load(d.db, "SELECT Code FROM Product ORDER BY Code"));
        EXPECT_FALSE(OpenSnapshot(*c.db, before, c.sql)) << c.sql.toStdString();
        // No rows of the earlier query are left to walk.
        EXPECT_FALSE(before.isOpen());
        EXPECT_EQ(before.RecordCount(), 0);
        ASSERT_EQ(p.count(), 1u) << c.sql.toStdString();
        EXPECT_EQ(p.last().caption, c.caption);
        EXPECT_EQ(p.last().text, c.first + "\r" + c.sql);
        EXPECT_EQ(p.last().icon, MsgIcon::Information);
        Snapshot dyn;
        EXPECT_FALSE(OpenDynaset(*c.db, dyn, c.sql));
        EXPECT_FALSE(dyn.isOpen());
        EXPECT_EQ(p.count(), 2u);
        EXPECT_EQ(p.last().caption, c.caption);
    }
}

TEST(OpenFailureBox, LockedDatabaseIsReportedAsMdbError) {
    Db d;
    Database other;
    ASSERT_TRUE(other.open(d.env.file("t.db")));
    sqlite3_busy_timeout(other.raw(), 1);
    ASSERT_TRUE(d.db.exec("BEGIN EXCLUSIVE"));
    test::ScriptedPrompter p;
    Snapshot rs;
    EXPECT_FALSE(OpenSnapshot(other, rs, "SELECT * FROM Product"));
    ASSERT_EQ(p.count(), 1u);
    EXPECT_EQ(p.last().caption, "MDB 오류");
    // The engine's description, with the Korean sentence the counter staff can read first.
    EXPECT_TRUE(p.last().text.startsWith("다른 컴퓨터나 프로그램이 데이터베이스를 사용 중입니다. (database is locked)\r"))
        << p.last().text.toStdString();
    d.db.exec("ROLLBACK");
}

TEST(OpenSnapshot, BindsParametersAndShowsNoBoxOnSuccess) {
    Db d;
    test::ScriptedPrompter p;
    Snapshot rs;
    ASSERT_TRUE(OpenSnapshot(d.db, rs, "SELECT Code FROM Product WHERE Code = ?", {QString("000002")}));
    EXPECT_EQ(rs.RecordCount(), 1);
    CloseObject(rs);
    EXPECT_FALSE(rs.isOpen());
    CloseObject(rs);  // twice is harmless
    EXPECT_EQ(p.count(), 0u);
}

TEST(RecCount, CountsWithAndWithoutConditionAndGivesZeroOnFailure) {
    Db d;
    test::ScriptedPrompter p;
    EXPECT_EQ(RecCount(d.db, "Product", " WHERE NonStock = False"), 2);
    EXPECT_EQ(RecCount(d.db, "Product"), 3);
    EXPECT_EQ(RecCount(d.db, "Product", " WHERE Code = ?", {QString("000003")}), 1);
    EXPECT_EQ(p.count(), 0u);
    EXPECT_EQ(RecCount(d.db, "Missing"), 0);
    ASSERT_EQ(p.count(), 1u);
    EXPECT_EQ(p.last().caption, "Query");
}

TEST(OpenDB, NeverCreatesRefusesNonDatabasesAndKeepsTheHandleOnFailure) {
    test::TempEnv env;
    Database db;
    ASSERT_TRUE(db.open(env.file("good.db"), Database::Mode::ReadWriteCreate));
    db.close();
    QFile junk(env.file("junk.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(2048, 'z'));
    junk.close();

    test::ScriptedPrompter p;
    Database h;
    EXPECT_FALSE(OpenDB(h, env.file("missing.db")));
    EXPECT_FALSE(QFile::exists(env.file("missing.db")));
    EXPECT_FALSE(h.isOpen());
    ASSERT_TRUE(OpenDB(h, env.file("good.db")));
    EXPECT_FALSE(OpenDB(h, env.file("junk.db")));
    EXPECT_TRUE(h.isOpen());
    EXPECT_EQ(h.path(), env.file("good.db"));
    EXPECT_EQ(p.count(), 0u);  // OpenDB shows nothing
    CloseObject(h);
    EXPECT_FALSE(h.isOpen());
    CloseObject(h);
}

namespace {
// Makes file unwritable even for the super-user (who ignores the mode bits); false when this file
// system cannot do that. The destructor makes it writable again so that the folder can be removed.
struct WriteProtected {
    QString file;
    bool immutable = false;
    explicit WriteProtected(const QString& f) : file(f) {
        QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        if (!writable()) return;
        immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), file}) == 0;
    }
    ~WriteProtected() {
        if (immutable) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), file});
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    bool writable() const {
        QFile f(file);
        return f.open(QIODevice::ReadWrite);
    }
};
}  // namespace

// A write-protected database would open for reading only and every save of the day would fail;
// it is refused at the open, with the reason kept for the caller's message.
TEST(OpenDB, RefusesAWriteProtectedFileAndKeepsTheReason) {
    test::TempEnv env;
    const QString path = env.file("ro.db");
    {
        Database db;
        ASSERT_TRUE(db.open(path, Database::Mode::ReadWriteCreate));
        ASSERT_TRUE(db.execScript("CREATE TABLE T(a INTEGER); INSERT INTO T VALUES(1);"));
    }
    WriteProtected guard(path);
    if (guard.writable()) GTEST_SKIP() << "this file system cannot write-protect a file";

    test::ScriptedPrompter p;
    Database h;
    EXPECT_FALSE(OpenDB(h, path));
    EXPECT_FALSE(h.isOpen());
    EXPECT_EQ(LastOpenDBFailure().path, path);
    EXPECT_EQ(LastOpenDBFailure().error.code, SQLITE_READONLY);
    EXPECT_EQ(p.count(), 0u);

    // A read-only open for looking things up still works.
    Database reader;
    ASSERT_TRUE(reader.open(path, Database::Mode::ReadOnly));
    EXPECT_EQ(toInt64(*reader.scalar("SELECT a FROM T")), 1);
}

TEST(OpenDatabases, OpensCreditOnlyAfterTheMainDatabase) {
    test::DeliveredDbs d;
    d.basic.close();
    d.credit.close();
    AppState& st = appState();
    struct Case {
        bool basicThere, creditThere, basicOpen, creditOpen;
    } cases[] = {{true, true, true, true}, {false, true, false, false}, {true, false, true, false}};
    for (const Case& c : cases) {
        st.gDBBasicFile = c.basicThere ? d.basicPath : d.env.file("nothere/dbBasic.db");
        st.gDBCreditFile = c.creditThere ? d.creditPath : d.env.file("nothere/dbCredit.db");
        test::ScriptedPrompter p;
        OpenDatabases();
        EXPECT_EQ(gDBBasic.isOpen(), c.basicOpen);
        EXPECT_EQ(gDBCredit.isOpen(), c.creditOpen);
        EXPECT_EQ(p.count(), 0u);
        CloseObject(gDBBasic);
        CloseObject(gDBCredit);
    }
    EXPECT_FALSE(QFile::exists(d.env.file("nothere/dbBasic.db")));
    st.gDBBasicFile.clear();
    st.gDBCreditFile.clear();
}

TEST(Numbering, HighestPlusOneAndNoStorableNumberOnFailure) {
    struct Case {
        const char* rows;  // SQL inserting into EditStock, or ""
        std::optional<int> expected;
    } cases[] = {
        {"", 1},
        {"INSERT INTO EditStock VALUES(41,'a'),(7,'b')", 42},
        {"INSERT INTO EditStock VALUES(NULL,'a'),(NULL,'b')", 1},
        {"INSERT INTO EditStock VALUES(2147483647,'a')", std::nullopt},  // the next one would not fit
    };
    for (const Case& c : cases) {
        Db d;
        if (*c.rows) {
            ASSERT_TRUE(d.db.exec(c.rows));
        }
        test::ScriptedPrompter p;
        EXPECT_EQ(NextNumber(d.db, "EditStock", "SEQ"), c.expected) << c.rows;
        EXPECT_EQ(DAO_NewSEQ(d.db, "EditStock", "SEQ"), c.expected) << c.rows;
        EXPECT_EQ(p.count(), c.expected ? 0u : 2u);
    }
    Db d;
    test::ScriptedPrompter p;
    EXPECT_EQ(NextNumber(d.db, "NoTable", "SEQ"), std::nullopt);
    EXPECT_EQ(DAO_NewSEQ(d.db, "NoTable", "SEQ"), std::nullopt);
    ASSERT_EQ(p.count(), 2u);
    EXPECT_EQ(p.shown()[0].req.caption, "Query");
    EXPECT_EQ(p.shown()[1].req.caption, "Query");
}

TEST(ExistTable, IgnoresLetterCaseAndReportsAnUnsetHandle) {
    Db d;
    ASSERT_TRUE(d.db.exec("CREATE TABLE Options(OPTName TEXT)"));
    test::ScriptedPrompter p;
    EXPECT_TRUE(DAO_ExistTable(d.db, "options"));
    EXPECT_TRUE(DAO_ExistTable(d.db, "OPTIONS"));
    EXPECT_FALSE(DAO_ExistTable(d.db, "Option"));
    EXPECT_EQ(p.count(), 0u);
    Database unset;
    appState().gAppTitle = "Pelmora";
    EXPECT_FALSE(DAO_ExistTable(unset, "Options"));
    ASSERT_EQ(p.count(), 1u);
    EXPECT_EQ(p.last().caption, "Pelmora");
    EXPECT_TRUE(p.last().text.startsWith("Error 91 ("));
    EXPECT_TRUE(p.last().text.endsWith(") in procedure DAO_ExistTable of Module mdlCommonQW"));
}

TEST(AddField, AddsOnceFillsOldRowsAndStopsAtTheFirstFailure) {
    test::DeliveredDbs d;
    ASSERT_TRUE(d.basic.exec("INSERT INTO SaleView (PCode, DealDate, Quant) VALUES ('000001','2026-01-02-10-00-00',1)"));
    ASSERT_TRUE(d.credit.exec("INSERT INTO CREDIT (CODE, CREDITDATE) VALUES (1,'2026-01-02')"));
    test::ScriptedPrompter p;

    // A Long asked with zero length allowed: the flag means nothing for it.
    EXPECT_TRUE(DAO_AddField(d.basic, "Saleview", "TableNo", dbLong, 0, true, "UPDATE saleview SET TableNo = 1"));
    EXPECT_EQ(test::columnsOf(d.basic, "SaleView"), "PCode:T DealDate:T Quant:R TableNo:I");
    EXPECT_EQ(test::count(d.basic, "SELECT TableNo FROM SaleView"), 1);
    EXPECT_FALSE(d.basic.exec("UPDATE SaleView SET TableNo = 'x'"));  // typed like the old engine

    // Found again under another letter case: nothing added, the statement does not run again.
    ASSERT_TRUE(d.basic.exec("UPDATE SaleView SET TableNo = 5"));
    EXPECT_FALSE(DAO_AddField(d.basic, "saleview", "TABLENO", dbLong, 0, false, "UPDATE saleview SET TableNo = 1"));
    EXPECT_EQ(test::count(d.basic, "SELECT TableNo FROM SaleView"), 5);

    // Text(8) without zero length: over-long and empty texts are refused.
    EXPECT_TRUE(DAO_AddField(d.credit, "Credit", "CreditTime", dbText, 8, false, "UPDATE Credit SET CreditTime = '00-00-00'"));
    EXPECT_EQ(test::count(d.credit, "SELECT count(*) FROM CREDIT WHERE CreditTime = '00-00-00'"), 1);
    EXPECT_FALSE(d.credit.exec("UPDATE CREDIT SET CreditTime = '00-00-000'"));
    EXPECT_FALSE(d.credit.exec("UPDATE CREDIT SET CreditTime = ''"));
    EXPECT_EQ(p.count(), 0u);

    // A failing statement takes the new field back with it, so no old row keeps Null.
    EXPECT_FALSE(DAO_AddField(d.basic, "Product", "SortOrd", dbLong, 0, false, "UPDATE Product SET NoSuch = 1"));
    EXPECT_FALSE(test::columnsOf(d.basic, "Product").contains("SortOrd"));
    ASSERT_EQ(p.count(), 1u);
    EXPECT_EQ(p.last().text, "Error 1 (no such column: NoSuch) in procedure DAO_AddField of Module mdlCommonQW\r\n"
                             "[TABLE]: Product,    [FIELD]: SortOrd");

    // A missing table: one box, false.
    EXPECT_FALSE(DAO_AddField(d.basic, "NoTable", "X", dbLong, 0, false, "UPDATE NoTable SET X = 1"));
    EXPECT_EQ(p.count(), 2u);

    // A default makes the field required.
    EXPECT_TRUE(DAO_AddField(d.basic, "Deposit", "Flag", dbBoolean, 0, false, QString(), true));
    EXPECT_FALSE(d.basic.exec("INSERT INTO Deposit (DealDate, Flag) VALUES ('2026-01-01-00-00-00', NULL)"));
    EXPECT_TRUE(d.basic.exec("INSERT INTO Deposit (DealDate) VALUES ('2026-01-01-00-00-00')"));
    EXPECT_EQ(test::count(d.basic, "SELECT Flag FROM Deposit"), 1);
}
