/*
 * These tests check ConvFundlog, which copies an old cash-book database into the new fundlog
 * database and then renames the old file to kOldFundlogFile, whose presence marks the job done.
 * Each test builds both databases in a temporary folder and calls ConvFundlog on that folder. The
 * scripted prompter or the lock probe records every message box the migration shows. The tests
 * then read the target back with rows() and check file names to confirm copy-once,
 * rollback-on-failure and no-op behaviour.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "support/FakeServices.h"
#include "support/FileFixtures.h"
#include "shell/CashBookMigration.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "db/Sql.h"
#include "support/LockProbe.h"

using namespace pel;
using pel::test::rows;

namespace {

// Old-layout source. Content has its rows out of code order and one NULL name. InOutCash holds one
// row for each rule of the kind column and the amount.
const QString kOldSchema = QStringLiteral(
    "CREATE TABLE Content(Code INTEGER, Content TEXT, Section INTEGER);"
    "CREATE TABLE InOutCash(Code INTEGER, CurDate TEXT, Bigo TEXT, Sub TEXT, Detail TEXT, Cash CURRENCY);"
    "INSERT INTO Content VALUES(2, 'O''Brien 재료', 2);"
    "INSERT INTO Content VALUES(1, '매출', 1);"
    "INSERT INTO Content VALUES(3, NULL, 1);"
    // income with blanks around; no inner blank = outlay; a tab is not a blank; Null cash; Null kind
    "INSERT INTO InOutCash VALUES(1, '2024.05.01', '점심 매출', '  수 입 ', '매출', 120000);"
    "INSERT INTO InOutCash VALUES(2, '2024.05.02', '채소', '수입', 'O''Brien 재료', 35000);"
    "INSERT INTO InOutCash VALUES(3, '2024.05.03', '', '지 출', '재료', NULL);"
    "INSERT INTO InOutCash VALUES(4, '2024.05.04', '', NULL, '재료', 9000);"
    "INSERT INTO InOutCash VALUES(5, '2024-05-05', '탭', char(9) || '수 입', '매출', 7000);");

// Target layout that the migration fills but does not create. Both tables start empty.
const QString kNewSchema = QStringLiteral(
    "CREATE TABLE accounts(Code INTEGER, Name TEXT, Section INTEGER);"
    "CREATE TABLE fundlog(code INTEGER, sDate TEXT, AcntName TEXT, detail TEXT, income CURRENCY, outlay CURRENCY);");

// Gives each test its own "Dbs" folder inside a temp environment. The folder is created at
// construction so that makeDb can place files in it straight away.
struct Folder {
    test::TempEnv env;
    QString dir = env.file(QStringLiteral("Dbs"));
    Folder() { QDir().mkpath(dir); }
    QString f(const QString& name) const { return QDir(dir).filePath(name); }
};

// Content was inserted as 2, 1, 3, yet rowid order here is 1, 2. The code-3 row with a NULL name
// is missing, so accounts come out sorted by code and nameless ones are dropped.
const std::vector<QStringList> kExpectedAccounts = {
    {"1", "매출", "1"}, {"2", "O'Brien 재료", "2"}};
// Trace from kOldSchema: row 1's kind trims to the income form, so 120000 becomes income and
// outlay is 0. Rows 2 and 5 become outlays. Rows 3 (NULL cash) and 4 (NULL kind) are dropped.
// Dotted dates become dashed, Detail becomes AcntName, and Bigo becomes detail.
const std::vector<QStringList> kExpectedFundlog = {
    {"1", "2024-05-01", "매출", "점심 매출", "120000", "0"},
    {"2", "2024-05-02", "O'Brien 재료", "채소", "0", "35000"},
    {"5", "2024-05-05", "매출", "탭", "0", "7000"}};

}  // namespace

// Covers a full run followed by a repeat run on the same folder.
TEST(CashBookMigration, CopiesByTheMappingOnceAndRenamesTheOldFile) {
    Folder fx;
    pel::test::makeDb(fx.f(kOldCashBookFile), kOldSchema);
    pel::test::makeDb(fx.f(kNewFundlogFile), kNewSchema);
    test::ScriptedPrompter p;

    QString folder = fx.dir;
    EXPECT_TRUE(ConvFundlog(folder, kOldCashBookFile));

    EXPECT_EQ(rows(fx.f(kNewFundlogFile), "SELECT Code, Name, Section FROM accounts ORDER BY rowid"), kExpectedAccounts);
    EXPECT_EQ(rows(fx.f(kNewFundlogFile),
                   "SELECT code, sDate, AcntName, detail, income, outlay FROM fundlog ORDER BY rowid"),
              kExpectedFundlog);
    // A successful run shows two boxes: the upgrade notice and a closing box with the
    // balance-rebuild instructions.
    ASSERT_EQ(p.count(), 2u);
    EXPECT_EQ(p.shown()[0].req.caption, "현금출납장DB 업그레이드");
    EXPECT_TRUE(p.shown()[0].req.text.startsWith("현금출납장 DB가 업데이트 되었습니다.\r\n"));
    EXPECT_TRUE(p.shown()[1].req.text.endsWith("\r\n[잔액 재정리 방법]\r\n 현금출납장 프로그램 메뉴상의 [도구] - [잔액 재정리]를 실행하여 주세요."));
    // The rename to the marker name is what makes the next start skip the work.
    EXPECT_TRUE(QFileInfo::exists(fx.f(kOldFundlogFile)));
    EXPECT_FALSE(QFileInfo::exists(fx.f(kOldCashBookFile)));

    // Second start: already done, nothing said, nothing copied.
    p.clear();
    // The marker now exists, so this run shows nothing and leaves the three copied rows as they
    // are.
    EXPECT_TRUE(ConvFundlog(folder, kOldCashBookFile));
    EXPECT_EQ(p.count(), 0u);
    EXPECT_EQ(rows(fx.f(kNewFundlogFile), "SELECT count(*) FROM fundlog")[0][0], "3");
}

// Simulates a crash between the copy and the rename, leaving filled target tables and no marker.
TEST(CashBookMigration, CopiedButNotRenamedNeverCopiesTwice) {
    Folder fx;
    pel::test::makeDb(fx.f(kOldCashBookFile), kOldSchema);
    pel::test::makeDb(fx.f(kNewFundlogFile), kNewSchema);
    test::ScriptedPrompter p;
    QString folder = fx.dir;
    ASSERT_TRUE(ConvFundlog(folder, kOldCashBookFile));
    // As if the rename had failed after the copy: the old file is back under its own name.
    ASSERT_TRUE(QFile::rename(fx.f(kOldFundlogFile), fx.f(kOldCashBookFile)));

    // Counts stay at 2 and 3 instead of doubling, and this run completes the rename.
    EXPECT_TRUE(ConvFundlog(folder, kOldCashBookFile));
    EXPECT_EQ(rows(fx.f(kNewFundlogFile), "SELECT count(*) FROM accounts")[0][0], "2");
    EXPECT_EQ(rows(fx.f(kNewFundlogFile), "SELECT count(*) FROM fundlog")[0][0], "3");
    EXPECT_TRUE(QFileInfo::exists(fx.f(kOldFundlogFile)));
    EXPECT_FALSE(QFileInfo::exists(fx.f(kOldCashBookFile)));
}

// The trigger aborts only the insert of entry code 2, after the accounts and entry 1 have been
// written.
TEST(CashBookMigration, AFailureMidwayLeavesTheTargetUntouchedAndARetryCopiesOnce) {
    Folder fx;
    pel::test::makeDb(fx.f(kOldCashBookFile), kOldSchema);
    pel::test::makeDb(fx.f(kNewFundlogFile),
                     kNewSchema + "CREATE TRIGGER boom BEFORE INSERT ON fundlog WHEN NEW.code = 2 "
                                  "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END;");
    test::ScriptedPrompter p;
    QString folder = fx.dir;

    // Both counts reading 0 afterwards shows that the copy runs as one transaction and rolls back
    // entirely. The old file also keeps its name.
    EXPECT_FALSE(ConvFundlog(folder, kOldCashBookFile));
    ASSERT_EQ(p.count(), 2u);  // the notice, then the error box
    // The error text wraps the database message as "Error <n> (...) in procedure ConvFundlog of
    // Module modFundlogLink".
    EXPECT_TRUE(p.last().text.startsWith("Error 1811 (저장할 수 없는 값이 있어 저장하지 못했습니다.")) << p.last().text.toStdString();
    EXPECT_TRUE(p.last().text.endsWith(") in procedure ConvFundlog of Module modFundlogLink"));
    EXPECT_EQ(rows(fx.f(kNewFundlogFile), "SELECT count(*) FROM accounts")[0][0], "0");
    EXPECT_EQ(rows(fx.f(kNewFundlogFile), "SELECT count(*) FROM fundlog")[0][0], "0");
    EXPECT_TRUE(QFileInfo::exists(fx.f(kOldCashBookFile)));
    EXPECT_FALSE(QFileInfo::exists(fx.f(kOldFundlogFile)));

    {
        // Scoped so the connection closes before the retry opens the file again.
        sql::Database db;
        ASSERT_TRUE(db.open(fx.f(kNewFundlogFile)));
        ASSERT_TRUE(db.exec("DROP TRIGGER boom"));
    }
    // After the rolled-back attempt, the retry gives exactly the same rows as a clean first run.
    EXPECT_TRUE(ConvFundlog(folder, kOldCashBookFile));
    EXPECT_EQ(rows(fx.f(kNewFundlogFile), "SELECT Code, Name, Section FROM accounts ORDER BY rowid"), kExpectedAccounts);
    EXPECT_EQ(rows(fx.f(kNewFundlogFile),
                   "SELECT code, sDate, AcntName, detail, income, outlay FROM fundlog ORDER BY rowid"),
              kExpectedFundlog);
}

// Each case here returns true and shows no box.
TEST(CashBookMigration, NothingToDoCases) {
    Folder fx;
    test::ScriptedPrompter p;
    QString folder = fx.dir;
    // No old file at all.
    EXPECT_TRUE(ConvFundlog(folder, kOldCashBookFile));
    // Marked done, even with the old file still there.
    pel::test::makeDb(fx.f(kOldCashBookFile), kOldSchema);
    // An empty marker file is enough. Its contents are not checked, and its mere existence stops
    // the copy.
    pel::test::touch(fx.f(kOldFundlogFile));
    EXPECT_TRUE(ConvFundlog(folder, kOldCashBookFile));
    EXPECT_EQ(p.count(), 0u);
    // An empty folder becomes the default data folder, and the caller sees it.
    QString empty;
    // The folder is taken by reference. When it is empty, it is replaced with the default data
    // directory.
    EXPECT_TRUE(ConvFundlog(empty, kOldCashBookFile));
    EXPECT_EQ(empty, AppPaths::defaultDataDir());
}

// Covers a run where the new database is absent.
TEST(CashBookMigration, MissingNewDatabaseWarnsAndWritesNothing) {
    Folder fx;
    pel::test::makeDb(fx.f(kOldCashBookFile), kOldSchema);
    test::ScriptedPrompter p;
    QString folder = fx.dir;
    EXPECT_FALSE(ConvFundlog(folder, kOldCashBookFile));
    // The notice is still shown first. The warning comes second, with the target's native path as
    // its caption.
    ASSERT_EQ(p.count(), 2u);
    EXPECT_EQ(p.last().icon, MsgIcon::Warning);
    EXPECT_EQ(p.last().caption, QDir::toNativeSeparators(fx.f(kNewFundlogFile)));
    EXPECT_TRUE(p.last().text.startsWith("현금출납장 신버전 DB를 찾을 수 없습니다.\r\n재설치를 하지 않은 경우 재설치를 하여 주시고,\r\n재설치를 한 경우 ["));
    // The target is not created as a side effect.
    EXPECT_FALSE(QFileInfo::exists(fx.f(kNewFundlogFile)));
    EXPECT_TRUE(QFileInfo::exists(fx.f(kOldCashBookFile)));
}

// The old book has Content but no InOutCash table.
TEST(CashBookMigration, AnUnreadableOldBookIsReportedAndNothingIsWritten) {
    Folder fx;
    pel::test::makeDb(fx.f(kOldCashBookFile), "CREATE TABLE Content(Code INTEGER, Content TEXT, Section INTEGER);"
                                             "INSERT INTO Content VALUES(1, '매출', 1);");
    pel::test::makeDb(fx.f(kNewFundlogFile), kNewSchema);
    test::ScriptedPrompter p;
    QString folder = fx.dir;
    EXPECT_FALSE(ConvFundlog(folder, kOldCashBookFile));
    EXPECT_EQ(p.count(), 2u);  // the notice, then the open-failure box of the entries
    // Accounts stay empty even though Content could be read, so a failure to read the entries
    // blocks the account copy too.
    EXPECT_EQ(rows(fx.f(kNewFundlogFile), "SELECT count(*) FROM accounts")[0][0], "0");
    EXPECT_TRUE(QFileInfo::exists(fx.f(kOldCashBookFile)));
}

// The cash-book copy fails midway: its error box comes after the rollback, so the cash-book
// program on another station is not locked out while it is open.
TEST(CashBookMigration, TheErrorBoxOfAFailedCopyHoldsNoWriteLock) {
    // This test builds its folder by hand because it watches locks on the target.
    test::TempEnv e;
    const QString dir = e.file("Dbs");
    QDir().mkpath(dir);
    pel::test::makeDb(QDir(dir).filePath(kOldCashBookFile),
                     "CREATE TABLE Content(Code INTEGER, Content TEXT, Section INTEGER);"
                     "CREATE TABLE InOutCash(Code INTEGER, CurDate TEXT, Bigo TEXT, Sub TEXT, Detail TEXT, Cash CURRENCY);"
                     "INSERT INTO Content VALUES(1, '매출', 1);"
                     "INSERT INTO InOutCash VALUES(1, '2024.05.01', '점심', '수 입', '매출', 1000);");
    const QString target = QDir(dir).filePath(kNewFundlogFile);
    pel::test::makeDb(target,
                     "CREATE TABLE accounts(Code INTEGER, Name TEXT, Section INTEGER);"
                     "CREATE TABLE fundlog(code INTEGER, sDate TEXT, AcntName TEXT, detail TEXT, income CURRENCY,"
                     " outlay CURRENCY);"
                     "CREATE TRIGGER boom BEFORE INSERT ON fundlog BEGIN SELECT RAISE(ABORT, 'disk trouble'); END;");
    // For each box the migration shows, the probe records whether the target was write-locked at
    // that moment.
    test::LockProbe probe(target);
    QString folder = dir;
    EXPECT_FALSE(ConvFundlog(folder, kOldCashBookFile));
    // Index 0 is the notice and index 1 is the error box. By the time the error box appears, the
    // rollback must already have released the lock.
    ASSERT_EQ(probe.locked.size(), 2);  // the notice, then the error box
    EXPECT_FALSE(probe.locked[1]);
}
