/*
 * Tests for the data-access layer, each run against a throwaway SQLite file made in a temporary
 * environment. A test calls a layer function (ReadRows, OpenSnapshot, RecCount, NextNumber,
 * HasTable, HasField, AddField, OpenDB, OpenDatabases), then checks both the result and the
 * message boxes a ScriptedPrompter records from the moment it is made. The functions that return
 * an outcome show nothing themselves; their failure, passed to ShowDbFailure, gives the same box
 * that ReadRows shows directly. WriteProtected takes write access away from a file or folder to
 * cause save and open failures, and those tests skip where the file system cannot do it. The
 * global handles gDBBasic and gDBCredit and the appState() fields are shared, so the tests that
 * set them clear them again.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "common/AppState.h"
#include "common/DbMessages.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "DbFixture.h"
#include "support/ReadDenial.h"
#include "support/ScriptedPrompter.h"

using namespace pel;
using namespace pel::sql;

namespace {

// A fresh database per use: Product holds three codes, of which only 000002 has NonStock set, and
// EditStock starts empty.
struct Db {
    // Declared before db, so the temporary folder is made first and removed only after the
    // database has been destroyed.
    test::TempEnv env;
    Database db;
    Db() {
        // The file does not exist yet, so it must be opened with create allowed; OpenDB itself
        // never creates one.
        EXPECT_TRUE(db.open(env.file("t.db"), Database::Mode::ReadWriteCreate));
        EXPECT_TRUE(db.execScript("CREATE TABLE Product(Code TEXT PRIMARY KEY, NonStock INTEGER);"
                                  "INSERT INTO Product VALUES('000001',0),('000002',1),('000003',0);"
                                  "CREATE TABLE EditStock(SEQ INTEGER, MEMO TEXT);"));
    }
};

}  // namespace

TEST(OpenFailureBox, MapsEngineErrorsOntoTheFourCases) {
    Db d;
    // Never opened, so it gives the case where no database is open.
    Database unset;
    // The box says what went wrong in sentences; the statement is never shown.
    struct Case {
        Database* db;
        QString sql;
        QString text;
        QString caption;
    } cases[] = {
        {&d.db, "SELECT * FROM NoSuchTable", "Jet Data Base Engine의 식을 확인하세요.\rNoSuchTable 테이블이 없습니다.", "Query"},
        {&d.db, "SELEC Code FROM Product", "데이터베이스 명령을 처리하지 못했습니다.", "ERROR"},
        {&d.db, "SELECT NoSuchField FROM Product", "NoSuchField 항목이 없습니다.", "ERROR"},
        {&unset, "SELECT * FROM Product", "Data Base MDB가 선언되지 않았습니다.\r데이터베이스가 열려 있지 않습니다.", "MDB 오류"},
    };
    for (const Case& c : cases) {
        test::ScriptedPrompter p;
        // Loaded with a working query first, so the checks after the failed read show that a
        // failure empties a snapshot that held rows, not just that a new one stays empty.
        Snapshot before;
        ASSERT_TRUE(before.load(d.db, "SELECT Code FROM Product ORDER BY Code"));
        EXPECT_FALSE(ReadRows(*c.db, before, c.sql)) << c.sql.toStdString();
        // No rows of the earlier query are left to walk.
        EXPECT_FALSE(before.isOpen());
        EXPECT_EQ(before.RecordCount(), 0);
        ASSERT_EQ(p.count(), 1u) << c.sql.toStdString();
        EXPECT_EQ(p.last().caption, c.caption);
        EXPECT_EQ(p.last().text, c.text);
        EXPECT_EQ(p.last().icon, MsgIcon::Information);
        // A second failure of the same statement shows a second box; repeated errors are not held
        // back.
        Snapshot dyn;
        EXPECT_FALSE(ReadRows(*c.db, dyn, c.sql));
        EXPECT_FALSE(dyn.isOpen());
        EXPECT_EQ(p.count(), 2u);
        EXPECT_EQ(p.last().caption, c.caption);

        // The outcome form shows nothing itself; its failure is told with the same box.
        const auto rs = OpenSnapshot(*c.db, c.sql);
        // The outcome carries the statement it failed on, while the box text leaves it out.
        ASSERT_FALSE(rs);
        EXPECT_EQ(p.count(), 2u);
        EXPECT_EQ(rs.failure().statement, c.sql);
        ShowDbFailure(rs.failure());
        ASSERT_EQ(p.count(), 3u);
        EXPECT_EQ(p.last().caption, c.caption);
        EXPECT_EQ(p.last().text, c.text);
        EXPECT_EQ(p.last().icon, MsgIcon::Information);
    }
}

TEST(OpenFailureBox, LockedDatabaseIsReportedAsMdbError) {
    Db d;
    Database other;
    ASSERT_TRUE(other.open(d.env.file("t.db")));
    // With a one-millisecond busy timeout, this second connection gives up almost at once instead
    // of waiting on the lock.
    sqlite3_busy_timeout(other.raw(), 1);
    // The fixture's own connection holds an exclusive lock, so reads through the other connection
    // find the database busy.
    ASSERT_TRUE(d.db.exec("BEGIN EXCLUSIVE"));
    test::ScriptedPrompter p;
    Snapshot rs;
    EXPECT_FALSE(ReadRows(other, rs, "SELECT * FROM Product"));
    ASSERT_EQ(p.count(), 1u);
    EXPECT_EQ(p.last().caption, "MDB 오류");
    // The Korean sentence the counter staff can read, without the engine's English after it.
    EXPECT_EQ(p.last().text, "다른 컴퓨터나 프로그램이 데이터베이스를 사용 중입니다.");
    EXPECT_FALSE(p.last().text.contains("database is locked")) << p.last().text.toStdString();

    const auto busy = OpenSnapshot(other, "SELECT * FROM Product");
    ASSERT_FALSE(busy);
    EXPECT_EQ(busy.failure().kind, DbErrorKind::Busy);
    ShowDbFailure(busy.failure());
    ASSERT_EQ(p.count(), 2u);
    // The failure carried by the outcome is shown with exactly the same caption and text as the
    // box ReadRows shows on its own.
    EXPECT_EQ(p.shown()[1].req.caption, p.shown()[0].req.caption);
    EXPECT_EQ(p.shown()[1].req.text, p.shown()[0].req.text);
    // Ends the exclusive transaction before Db closes its handle.
    d.db.exec("ROLLBACK");
}

TEST(OpenSnapshot, BindsParametersAndShowsNoBoxOnSuccess) {
    Db d;
    test::ScriptedPrompter p;
    // The single parameter leaves out 000002, which leaves 000001 and 000003; with ORDER BY the
    // first row read is 000001.
    const auto rows = OpenSnapshot(d.db, "SELECT Code FROM Product WHERE Code <> ? ORDER BY Code", {QString("000002")});
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->RecordCount(), 2);
    EXPECT_EQ(toText(rows->field("Code")), "000001");
    Snapshot rs;
    ASSERT_TRUE(ReadRows(d.db, rs, "SELECT Code FROM Product WHERE Code = ?", {QString("000002")}));
    EXPECT_EQ(rs.RecordCount(), 1);
    rs.close();
    EXPECT_FALSE(rs.isOpen());
    rs.close();  // twice is harmless
    EXPECT_EQ(p.count(), 0u);
}

// The test seam that makes a table unreadable inside a write path: reads of it fail with their
// statement, writes and other tables go on, and it ends with its scope.
TEST(ReadDenial, FailsReadsOfTheNamedTableOnlyWhileItLives) {
    Db d;
    {
        // The name is given in lower case and still denies Product, so table names are matched
        // regardless of letter case.
        test::ReadDenial deny(d.db, {"product"});
        Transaction tr(d.db);
        ASSERT_TRUE(tr.active());
        const auto rs = OpenSnapshot(d.db, "SELECT Code FROM Product");
        ASSERT_FALSE(rs);
        EXPECT_EQ(rs.failure().number, SQLITE_AUTH);
        EXPECT_EQ(rs.failure().statement, "SELECT Code FROM Product");
        // A count is a read too, so it is refused; with the snapshot above that makes the two
        // refusals checked at the end.
        EXPECT_FALSE(RecCount(d.db, "Product").ok());
        EXPECT_TRUE(d.db.exec("INSERT INTO EditStock VALUES(1, 'a')"));
        EXPECT_TRUE(OpenSnapshot(d.db, "SELECT SEQ FROM EditStock"));
        // Looking a table up in the schema is not a read of the table, so it is not refused.
        EXPECT_TRUE(HasTable(d.db, "Product").value());
        // Writes go on while reads are denied, so the transaction can still commit.
        EXPECT_TRUE(tr.commit());
        EXPECT_EQ(deny.refused(), 2);
    }
    EXPECT_EQ(*RecCount(d.db, "Product"), 3);
    // An empty list denies reads of every table, yet schema lookups still succeed.
    test::ReadDenial all(d.db, {});
    EXPECT_FALSE(OpenSnapshot(d.db, "SELECT SEQ FROM EditStock"));
    EXPECT_TRUE(HasTable(d.db, "EditStock").value());
}

TEST(RecCount, CountsWithAndWithoutConditionAndReportsAFailedQuery) {
    Db d;
    test::ScriptedPrompter p;
    // The condition is added to the statement as written, leading space included; NonStock is
    // false for 000001 and 000003, which gives 2.
    EXPECT_EQ(*RecCount(d.db, "Product", " WHERE NonStock = False"), 2);
    EXPECT_EQ(*RecCount(d.db, "Product"), 3);
    EXPECT_EQ(*RecCount(d.db, "Product", " WHERE Code = ?", {QString("000003")}), 1);
    const auto missing = RecCount(d.db, "Missing");
    ASSERT_FALSE(missing);
    EXPECT_EQ(p.count(), 0u);  // the data layer shows nothing
    EXPECT_EQ(missing.failure().kind, DbErrorKind::NoSuchTable);
    // The counting statement is built from the table name alone, and that text is what the failure
    // carries.
    EXPECT_EQ(missing.failure().statement, "SELECT COUNT(*) FROM Missing");
    ShowDbFailure(missing.failure());
    ASSERT_EQ(p.count(), 1u);
    EXPECT_EQ(p.last().caption, "Query");
}

// OpenDB never creates a file, refuses a file that is not a database, and on failure leaves a
// handle that is already open untouched.
TEST(OpenDB, NeverCreatesRefusesNonDatabasesAndKeepsTheHandleOnFailure) {
    test::TempEnv env;
    Database db;
    ASSERT_TRUE(db.open(env.file("good.db"), Database::Mode::ReadWriteCreate));
    db.close();
    QFile junk(env.file("junk.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // 2048 bytes of 'z' have no SQLite header, so the engine cannot read the file as a database.
    junk.write(QByteArray(2048, 'z'));
    junk.close();

    test::ScriptedPrompter p;
    Database h;
    EXPECT_FALSE(OpenDB(h, env.file("missing.db")));
    EXPECT_FALSE(QFile::exists(env.file("missing.db")));
    EXPECT_FALSE(h.isOpen());
    ASSERT_TRUE(OpenDB(h, env.file("good.db")));
    EXPECT_FALSE(OpenDB(h, env.file("junk.db")));
    // The refused open of junk.db leaves the earlier good.db connection open and its path
    // unchanged.
    EXPECT_TRUE(h.isOpen());
    EXPECT_EQ(h.path(), env.file("good.db"));
    EXPECT_EQ(p.count(), 0u);  // OpenDB shows nothing
    h.close();
    EXPECT_FALSE(h.isOpen());
    // A second close on a closed handle must do nothing.
    h.close();
}

namespace {
// Makes file unwritable even for the super-user (who ignores the mode bits); false when this file
// system cannot do that. The destructor makes it writable again so that the folder can be removed.
// A folder is protected the same way: no new file can be made in it.
struct WriteProtected {
    QString file;
    bool folder = false;
    bool immutable = false;
    // A folder is told from a file once, here, and the same test is used again when permissions
    // are restored.
    explicit WriteProtected(const QString& f) : file(f), folder(QFileInfo(f).isDir()) {
        // A folder keeps its execute bits so that the files inside stay reachable; only its write
        // bits go.
        const auto exec = folder ? QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther : QFile::Permissions();
        QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther | exec);
        // When the mode bits alone already stop writing, as they do for an ordinary user, the
        // immutable attribute is not needed.
        if (!writable()) return;
        // chattr +i only works on file systems that support it and when the process is privileged,
        // so a non-zero exit leaves immutable false.
        immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), file}) == 0;
    }
    ~WriteProtected() {
        // The immutable attribute must be cleared first: Linux refuses to change the mode of an
        // immutable file.
        if (immutable) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), file});
        const auto exec = folder ? QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther : QFile::Permissions();
        // Owner write access comes back so that the temporary folder and its files can be deleted.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther | exec);
    }
    // Checks by trying, not by reading mode bits, because the super-user ignores them; in a folder
    // a probe file is created and removed at once.
    bool writable() const {
        if (folder) {
            QFile probe(file + QStringLiteral("/probe"));
            const bool made = probe.open(QIODevice::WriteOnly);
            if (made) probe.remove();
            return made;
        }
        QFile f(file);
        return f.open(QIODevice::ReadWrite);
    }
};
}  // namespace

// The data folder becomes unwritable while the program runs (a share turned read-only): the engine
// can no longer make its journal beside the database, and every save fails. Each box a save can
// show tells it in the program's Korean sentence, never in the engine's English.
TEST(WriteFailure, AnUnwritableDataFolderIsToldInKorean) {
    test::TempEnv env;
    const QString folder = env.file("Dbs");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath("dbBasic.db");
    {
        Database db;
        ASSERT_TRUE(db.open(path, Database::Mode::ReadWriteCreate));
        ASSERT_TRUE(db.execScript("CREATE TABLE T(a INTEGER); INSERT INTO T VALUES(1);"));
    }
    Database h;
    // Opened before the folder is protected, so the open succeeds and only later writes fail.
    ASSERT_TRUE(OpenDB(h, path).ok());
    WriteProtected guard(folder);
    if (guard.writable()) GTEST_SKIP() << "this file system cannot write-protect a folder";

    const QString insert = QStringLiteral("INSERT INTO T VALUES(2)");
    // The insert fails because the engine cannot create its journal file next to the database in
    // the protected folder.
    ASSERT_FALSE(h.exec(insert));
    // Builds the failure from the handle's last error; its description must already be in Korean.
    const DbFailure failed = DbFailure::fromDatabase(h, insert);
    const QString sentence = "데이터베이스 파일을 열 수 없습니다. 파일과 폴더의 읽기/쓰기 권한을 확인하십시오.";
    EXPECT_EQ(failed.description, sentence);

    test::ScriptedPrompter p;
    struct Form {
        const char* name;
        DbFailure failure;
    };
    // The three forms a save failure can take, plain, with a leading sentence, and with a
    // procedure tail; each must still contain the Korean sentence.
    const Form forms[] = {
        {"open failure", failed},
        {"error box", DbFailure(failed).asErrorBox(QStringLiteral("저장하지 못했습니다."))},
        {"procedure box", DbFailure(failed).asProcedure(QStringLiteral(") in procedure Proc_Save of Form FrmTrade"))},
    };
    for (const Form& f : forms) {
        ShowDbFailure(f.failure);
        const QString shown = p.last().text;
        EXPECT_TRUE(shown.contains(sentence)) << f.name << ": " << shown.toStdString();
        // The English words the engine uses for this error are checked without regard to case, so
        // no form lets them through.
        for (const char* english : {"unable to open", "readonly", "read-only", "database file"})
            EXPECT_FALSE(shown.contains(QLatin1String(english), Qt::CaseInsensitive)) << f.name << ": " << shown.toStdString();
    }
}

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
    const VoidOutcome opened = OpenDB(h, path);
    ASSERT_FALSE(opened.ok());
    EXPECT_FALSE(h.isOpen());
    EXPECT_EQ(opened.failure().file, path);
    // An extended SQLite result code keeps the primary code in its low byte, so masking with 0xff
    // allows any read-only variant.
    EXPECT_EQ(opened.failure().number & 0xff, SQLITE_READONLY);
    EXPECT_EQ(p.count(), 0u);

    // A read-only open for looking things up still works.
    Database reader;
    // A read-only open is not affected by the refusal, so lookups still work on a write-protected
    // file.
    ASSERT_TRUE(reader.open(path, Database::Mode::ReadOnly));
    EXPECT_EQ(toInt64(*reader.scalar("SELECT a FROM T")), 1);
}

// Its files writable but the folder not: the engine cannot make its journal, so the open would
// succeed and every save fail. The open refuses it with its reason.
TEST(OpenDB, RefusesAFileInAFolderThatTakesNoNewFile) {
    test::TempEnv env;
    ASSERT_TRUE(QDir().mkpath(env.file("Dbs")));
    const QString path = env.file("Dbs/dbBasic.db");
    {
        Database db;
        ASSERT_TRUE(db.open(path, Database::Mode::ReadWriteCreate));
        ASSERT_TRUE(db.execScript("CREATE TABLE T(a INTEGER); INSERT INTO T VALUES(1);"));
    }
    WriteProtected guard(env.file("Dbs"));
    if (guard.writable()) GTEST_SKIP() << "this file system cannot write-protect a folder";
    {
        // What the refusal spares the user: the file opens, and the first save fails.
        Database plain;
        // Without OpenDB's check the file opens, because only the journal, not the database file,
        // needs the folder to be writable.
        ASSERT_TRUE(plain.open(path));
        EXPECT_FALSE(plain.exec("INSERT INTO T VALUES(2)"));
    }
    test::ScriptedPrompter p;
    Database h;
    const VoidOutcome opened = OpenDB(h, path);
    ASSERT_FALSE(opened.ok());
    EXPECT_FALSE(h.isOpen());
    EXPECT_EQ(opened.failure().file, path);
    EXPECT_EQ(opened.failure().number & 0xff, SQLITE_READONLY);
    // The engine text names the folder, so the caller's message can say where write permission is
    // missing.
    EXPECT_TRUE(opened.failure().engine.contains(env.file("Dbs"))) << opened.failure().engine.toStdString();
    EXPECT_EQ(p.count(), 0u);
}

TEST(OpenDatabases, OpensCreditOnlyAfterTheMainDatabase) {
    test::DeliveredDbs d;
    // The delivered files stay on disk, but their handles are closed so that OpenDatabases opens
    // them itself.
    d.basic.close();
    d.credit.close();
    AppState& st = appState();
    struct Case {
        bool basicThere, creditThere, basicOpen, creditOpen;
    } cases[] = {{true, true, true, true}, {false, true, false, false}, {true, false, true, false}};
    for (const Case& c : cases) {
        // The missing paths point into a folder that does not exist, and the check after the loop
        // confirms nothing was created there.
        st.gDBBasicFile = c.basicThere ? d.basicPath : d.env.file("nothere/dbBasic.db");
        st.gDBCreditFile = c.creditThere ? d.creditPath : d.env.file("nothere/dbCredit.db");
        test::ScriptedPrompter p;
        OpenDatabases(appState().gDBBasicFile, appState().gDBCreditFile);
        EXPECT_EQ(gDBBasic.isOpen(), c.basicOpen);
        EXPECT_EQ(gDBCredit.isOpen(), c.creditOpen);
        EXPECT_EQ(p.count(), 0u);
        // The global handles are closed after each case so the next case starts with both closed.
        gDBBasic.close();
        gDBCredit.close();
    }
    EXPECT_FALSE(QFile::exists(d.env.file("nothere/dbBasic.db")));
    // appState() is shared by the whole test program, so the paths are cleared for the tests that
    // come after.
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
    // Used as the caption of the overflow box checked below.
    appState().gAppTitle = "Pelmora";
    for (const Case& c : cases) {
        Db d;
        if (*c.rows) {
            ASSERT_TRUE(d.db.exec(c.rows));
        }
        test::ScriptedPrompter p;
        const auto n = NextNumber(d.db, "EditStock", "SEQ");
        // Turns the outcome into an optional so that a failure and the expected nullopt compare
        // equal.
        EXPECT_EQ(n ? std::optional<int>(*n) : std::nullopt, c.expected) << c.rows;
        EXPECT_EQ(p.count(), 0u);
        if (!c.expected) {
            ASSERT_FALSE(n);
            ShowDbFailure(n.failure());
            ASSERT_EQ(p.count(), 1u);
            // The largest 32-bit value plus one does not fit, so no number is given and the
            // failure is shown as an overflow.
            EXPECT_EQ(p.last().text, "Error 6 (Overflow) in procedure NextNumber of Module modDao");
            EXPECT_EQ(p.last().caption, "Pelmora");
        }
    }
    Db d;
    test::ScriptedPrompter p;
    // A missing table is a query failure, not an overflow, and its box has the Query caption.
    const auto noTable = NextNumber(d.db, "NoTable", "SEQ");
    ASSERT_FALSE(noTable);
    EXPECT_EQ(p.count(), 0u);
    ShowDbFailure(noTable.failure());
    ASSERT_EQ(p.count(), 1u);
    EXPECT_EQ(p.shown()[0].req.caption, "Query");
    EXPECT_EQ(p.shown()[0].req.text, "Jet Data Base Engine의 식을 확인하세요.\rNoTable 테이블이 없습니다.");
}

TEST(HasTable, IgnoresLetterCaseAndReportsAnUnsetHandle) {
    Db d;
    ASSERT_TRUE(d.db.exec("CREATE TABLE Options(OPTName TEXT)"));
    test::ScriptedPrompter p;
    EXPECT_TRUE(HasTable(d.db, "options").value());
    EXPECT_TRUE(HasTable(d.db, "OPTIONS").value());
    EXPECT_FALSE(HasTable(d.db, "Option").value());
    EXPECT_TRUE(HasField(d.db, "options", "optname").value());
    EXPECT_FALSE(HasField(d.db, "options", "OPTValue").value());
    // A field looked up in a table that does not exist is a plain false, not a failure.
    EXPECT_FALSE(HasField(d.db, "NoTable", "OPTName").value());
    EXPECT_EQ(p.count(), 0u);
    Database unset;
    appState().gAppTitle = "Pelmora";
    // An unopened handle makes both lookups fail instead of answering false.
    const auto r = HasTable(unset, "Options");
    ASSERT_FALSE(r.ok());
    EXPECT_FALSE(HasField(unset, "Options", "OPTName").ok());
    EXPECT_EQ(p.count(), 0u);
    ShowDbFailure(r.failure());
    ASSERT_EQ(p.count(), 1u);
    // Only the HasTable failure was shown, so this loop checks that one box: the application title
    // as caption and the Error 91 text.
    for (const auto& shown : p.shown()) {
        EXPECT_EQ(shown.req.caption, "Pelmora");
        EXPECT_TRUE(shown.req.text.startsWith("Error 91 (")) << shown.req.text.toStdString();
        EXPECT_TRUE(shown.req.text.endsWith(") in procedure DAO_ExistTable of Module mdlCommonQW"));
    }
}

TEST(AddField, AddsOnceFillsOldRowsAndStopsAtTheFirstFailure) {
    test::DeliveredDbs d;
    ASSERT_TRUE(d.basic.exec("INSERT INTO SaleView (PCode, DealDate, Quant) VALUES ('000001','2026-01-02-10-00-00',1)"));
    ASSERT_TRUE(d.credit.exec("INSERT INTO CREDIT (CODE, CREDITDATE) VALUES (1,'2026-01-02')"));
    test::ScriptedPrompter p;
    // Returns true only when the field was actually added; a failed call is also recorded as a
    // test failure so the check stops nowhere else.
    auto added = [](Database& db, const char* table, NewField f, const char* after) {
        const auto r = AddField(db, table, f, after);
        if (!r.ok()) ADD_FAILURE() << r.failure().description.toStdString();
        return r.ok() && r.value();
    };

    // A Long asked with zero length allowed: the flag means nothing for it.
    EXPECT_TRUE(added(d.basic, "Saleview", {.name = "TableNo", .type = dbLong, .allowZeroLength = true},
                      "UPDATE saleview SET TableNo = 1"));
    // columnsOf lists each column as name:type letter; the new Long column appears as an integer.
    EXPECT_EQ(test::columnsOf(d.basic, "SaleView"), "PCode:T DealDate:T Quant:R TableNo:I");
    EXPECT_EQ(test::count(d.basic, "SELECT TableNo FROM SaleView"), 1);
    EXPECT_FALSE(d.basic.exec("UPDATE SaleView SET TableNo = 'x'"));  // typed like the old engine

    // Found again under another letter case: nothing added, the statement does not run again.
    ASSERT_TRUE(d.basic.exec("UPDATE SaleView SET TableNo = 5"));
    // The table and field are found regardless of case, and the result is false because nothing
    // new was added.
    EXPECT_FALSE(added(d.basic, "saleview", {.name = "TABLENO", .type = dbLong}, "UPDATE saleview SET TableNo = 1"));
    // Still 5 shows the fill-in statement was not run a second time.
    EXPECT_EQ(test::count(d.basic, "SELECT TableNo FROM SaleView"), 5);

    // Text(8) without zero length: over-long and empty texts are refused.
    EXPECT_TRUE(added(d.credit, "Credit", {.name = "CreditTime", .type = dbText, .size = 8},
                      "UPDATE Credit SET CreditTime = '00-00-00'"));
    EXPECT_EQ(test::count(d.credit, "SELECT count(*) FROM CREDIT WHERE CreditTime = '00-00-00'"), 1);
    // Nine characters are more than the declared size of 8.
    EXPECT_FALSE(d.credit.exec("UPDATE CREDIT SET CreditTime = '00-00-000'"));
    // Refused because zero length was not allowed for this field.
    EXPECT_FALSE(d.credit.exec("UPDATE CREDIT SET CreditTime = ''"));
    EXPECT_EQ(p.count(), 0u);

    // A failing statement takes the new field back with it, so no old row keeps Null.
    const auto failed = AddField(d.basic, "Product", {.name = "SortOrd", .type = dbLong}, "UPDATE Product SET NoSuch = 1");
    ASSERT_FALSE(failed.ok());
    // The field is gone after the failed update; it was not left in place with Null in the old
    // rows.
    EXPECT_FALSE(test::columnsOf(d.basic, "Product").contains("SortOrd"));
    EXPECT_EQ(p.count(), 0u);
    ShowDbFailure(failed.failure());
    ASSERT_EQ(p.count(), 1u);
    EXPECT_EQ(p.last().text, "Error 1 (NoSuch 항목이 없습니다.) in procedure DAO_AddField of Module mdlCommonQW\r\n"
                             "[TABLE]: Product,    [FIELD]: SortOrd");

    // A missing table: one box, false.
    const auto noTable = AddField(d.basic, "NoTable", {.name = "X", .type = dbLong}, "UPDATE NoTable SET X = 1");
    ASSERT_FALSE(noTable.ok());
    // A missing table gets number 3265, not the engine's own error number.
    EXPECT_EQ(noTable.failure().number, 3265);
    ShowDbFailure(noTable.failure());
    ASSERT_EQ(p.count(), 2u);
    EXPECT_EQ(p.last().text, "Error 3265 (테이블을 찾을 수 없습니다.) in procedure DAO_AddField of Module "
                             "mdlCommonQW\r\n[TABLE]: NoTable,    [FIELD]: X");

    // A default makes the field required.
    EXPECT_TRUE(added(d.basic, "Deposit", {.name = "Flag", .type = dbBoolean, .defaultValue = true}, ""));
    EXPECT_FALSE(d.basic.exec("INSERT INTO Deposit (DealDate, Flag) VALUES ('2026-01-01-00-00-00', NULL)"));
    // With the field left out of the insert, the default fills it, so the row is accepted.
    EXPECT_TRUE(d.basic.exec("INSERT INTO Deposit (DealDate) VALUES ('2026-01-01-00-00-00')"));
    // test::count returns the value the query reads, as the TableNo checks show, so 1 here is the
    // true default.
    EXPECT_EQ(test::count(d.basic, "SELECT Flag FROM Deposit"), 1);
}
