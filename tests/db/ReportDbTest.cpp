#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "common/DbMessages.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/ReportDb.h"
#include "DbFixture.h"
#include "platform/AppPaths.h"
#include "support/ScriptedPrompter.h"

using namespace pel;
using namespace pel::sql;

namespace {

// A scratch database of this process with rows in a work table.
struct ReportEnv {
    test::TempEnv env;
    ReportEnv() {
        EXPECT_TRUE(CreateRPTFile());
        EXPECT_TRUE(gDBReport.execScript(
            "INSERT INTO 고객별미수금 VALUES('000012','김','010',0,0,0,0),('12','숫자',NULL,0,0,0,0),"
            "('000013','이',NULL,0,0,0,0);"));
    }
    ~ReportEnv() { CloseRPTFile(); }
};

}  // namespace

TEST(ReportDb, CreatedPerProcessWithEmptyWorkTablesAndDeletedAtClose) {
    test::TempEnv env;
    const QString folder = AppPaths::writableDir() + "/ReportScratch";
    ASSERT_TRUE(QDir().mkpath(folder));
    // Left behind by a program that is no longer running (no such process id), and a stale file
    // under our own id.
    const QString orphan = folder + "/dbReport-999999999.db";
    for (const QString& f : {orphan, ReportScratchPath()}) {
        QFile o(f);
        ASSERT_TRUE(o.open(QIODevice::WriteOnly));
        o.write("junk");
    }
    test::ScriptedPrompter p;
    ASSERT_TRUE(CreateRPTFile());
    EXPECT_EQ(p.count(), 0u);
    EXPECT_TRUE(gDBReport.isOpen());
    EXPECT_EQ(gDBReport.path(), ReportScratchPath());
    EXPECT_TRUE(ReportScratchPath().contains(QString::number(QCoreApplication::applicationPid())));
    EXPECT_FALSE(QFile::exists(orphan));
    EXPECT_EQ(test::columnsOf(gDBReport, "고객별미수금"), "고객코드:T 고객명:T 연락처:T 이월:C 판매금액:C 입금액:C 미수금액:C");
    EXPECT_EQ(test::columnsOf(gDBReport, "매입대출금"),
              "순번:I 고객코드:T 고객명:T 일자:T 상품명:T 수량:R 단가:R 할인금액:C 구매금액:C 출금액:C 잔액:C");
    EXPECT_EQ(test::columnsOf(gDBReport, "기간재고현황"),
              "상품코드:T 상품명:T 규격:T 전일재고수량:R 기간입고수량:R 기간출고수량:R 기간수정수량:R 기말재고수량:R "
              "재고단가:R 재고금액:R 비재고여부:I 분류코드:T 분류명:T");
    EXPECT_EQ(test::count(gDBReport, "SELECT count(*) FROM 고객별미수금"), 0);

    // Positional inserts as the report builders write them; 순번 numbers in insertion order.
    ASSERT_TRUE(gDBReport.exec("INSERT INTO 기간재고현황 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
                               {"000001", "콜라", "", 1.5, 0, 0, 0, 1.5, 1000, 1500, false, "00001", "음료"}));
    ASSERT_TRUE(gDBReport.exec("INSERT INTO 매입대출금 (고객코드, 일자) VALUES ('000001', '[전기이월]')"));
    ASSERT_TRUE(gDBReport.exec("INSERT INTO 매입대출금 (고객코드, 일자) VALUES ('000001', '2026-01-02')"));
    EXPECT_EQ(test::count(gDBReport, "SELECT max(순번) FROM 매입대출금"), 2);

    // A second creation (after a backup) starts afresh.
    ASSERT_TRUE(CreateRPTFile());
    EXPECT_EQ(test::count(gDBReport, "SELECT count(*) FROM 기간재고현황"), 0);

    const QString file = gDBReport.path();
    CloseRPTFile();
    EXPECT_FALSE(gDBReport.isOpen());
    EXPECT_FALSE(QFile::exists(file));
    CloseRPTFile();  // nothing made: nothing deleted, nothing reported
    EXPECT_EQ(p.count(), 0u);
}

// The scratch folder has a name of its own: on a file system that ignores letter case, a name
// differing from the data folder's only by case would be the data folder.
TEST(ReportDb, ScratchFolderIsNotTheDataFolderInAnyLetterCase) {
    test::TempEnv env;
    const QString scratch = QFileInfo(ReportScratchPath()).absolutePath();
    EXPECT_TRUE(scratch.startsWith(AppPaths::writableDir()));
    EXPECT_NE(scratch.toLower(), AppPaths::defaultDataDir().toLower());
    EXPECT_NE(scratch.toLower(), AppPaths::defaultReportDir().toLower());
}

TEST(ReportDb, AScratchFileThatCannotBeMadeIsAWarningForTheCaller) {
    test::TempEnv env;
    // A plain file where the folder should be.
    ASSERT_TRUE(QDir().mkpath(AppPaths::writableDir()));
    QFile block(QFileInfo(ReportScratchPath()).absolutePath());
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    block.close();
    test::ScriptedPrompter p;
    const auto r = CreateRPTFile();
    ASSERT_FALSE(r);
    EXPECT_FALSE(gDBReport.isOpen());
    EXPECT_EQ(p.count(), 0u);
    ShowDbFailure(r.failure());
    ASSERT_EQ(p.count(), 1u);
    EXPECT_EQ(p.last().caption, "파일 오류");
    EXPECT_EQ(p.last().icon, MsgIcon::Warning);
    EXPECT_EQ(p.last().text, "레포트DB파일이 없어졌거나 옮겨졌습니다.\r\n레포트DB파일을 확인하세요.\r\n" + ReportScratchPath());
}

TEST(ReportDb, ClearTableEmptiesItAndReportsAMissingTableOrDatabase) {
    ReportEnv r;
    test::ScriptedPrompter p;
    EXPECT_TRUE(RPTClearTblDao(gDBReport, "고객별미수금"));
    EXPECT_EQ(test::count(gDBReport, "SELECT count(*) FROM 고객별미수금"), 0);
    auto clear = [](const char* table) {
        const auto r = RPTClearTblDao(gDBReport, table);
        return r || ShowDbFailure(r.failure());
    };
    EXPECT_FALSE(clear("없는표"));
    ASSERT_EQ(p.count(), 1u);
    EXPECT_EQ(p.last().text, "Error 1 (없는표 테이블이 없습니다.) in procedure RPTClearTblDao of Module modReportDB");
    CloseRPTFile();
    EXPECT_FALSE(clear("고객별미수금"));
    EXPECT_EQ(p.count(), 2u);
    EXPECT_TRUE(p.last().text.startsWith("Error 91 ("));
}
