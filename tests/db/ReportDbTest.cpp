#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "common/AppState.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/ReportDb.h"
#include "DbFixture.h"
#include "platform/AppPaths.h"
#include "support/ScriptedPrompter.h"

using namespace pel;
using namespace pel::sql;

namespace {

// A scratch database of this process plus a source database standing in for the main one.
struct ReportEnv {
    test::TempEnv env;
    Database src;
    ReportEnv() {
        EXPECT_TRUE(CreateRPTFile());
        EXPECT_TRUE(src.open(env.file("src.db"), Database::Mode::ReadWriteCreate));
        EXPECT_TRUE(src.execScript(
            "CREATE TABLE Credit(TCODE TEXT, TOTAL CURRENCY, DC CURRENCY);"
            "INSERT INTO Credit VALUES('000012', 3500, 100), ('000012', 3500, 0), ('000099', 1000, 0),"
            "('000013', 250.5, 0);"));
        EXPECT_TRUE(gDBReport.execScript(
            "INSERT INTO 고객별미수금 VALUES('000012','김','010',0,0,0,0),('12','숫자',NULL,0,0,0,0),"
            "('000013','이',NULL,0,0,0,0);"));
    }
    ~ReportEnv() { CloseRPTFile(); }
};

}  // namespace

TEST(ReportDb, CreatedPerProcessWithEmptyWorkTablesAndDeletedAtClose) {
    test::TempEnv env;
    const QString folder = AppPaths::writableDir() + "/DBS";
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
    EXPECT_EQ(appState().gRptDBFile, ReportScratchPath());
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

    const QString file = appState().gRptDBFile;
    CloseRPTFile();
    EXPECT_FALSE(gDBReport.isOpen());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(appState().gRptDBFile.isEmpty());
    CloseRPTFile();  // nothing made: nothing deleted, nothing reported
    RemoveReportScratch();
    EXPECT_EQ(p.count(), 0u);
}

TEST(ReportDb, ClearTableEmptiesItAndReportsAMissingTableOrDatabase) {
    ReportEnv r;
    test::ScriptedPrompter p;
    EXPECT_TRUE(RPTClearTblDao("고객별미수금"));
    EXPECT_EQ(test::count(gDBReport, "SELECT count(*) FROM 고객별미수금"), 0);
    EXPECT_FALSE(RPTClearTblDao("없는표"));
    ASSERT_EQ(p.count(), 1u);
    EXPECT_EQ(p.last().text, "Error 1 (no such table: 없는표) in procedure RPTClearTblDao of Module modReportDB");
    CloseRPTFile();
    EXPECT_FALSE(RPTClearTblDao("고객별미수금"));
    EXPECT_EQ(p.count(), 2u);
    EXPECT_TRUE(p.last().text.startsWith("Error 91 ("));
}

TEST(ReportDb, UpdateAddsEachRowToItsKeyAndStopsAtANull) {
    struct Case {
        const char* sql;
        bool ok;
        const char* boxStart;  // "" for no box
        double k12, plain12, k13;  // 판매금액 of '000012', '12', '000013' afterwards
    } cases[] = {
        // Text key '000012' twice: added twice; '12' is another code; an unknown key changes nothing.
        {"SELECT TCODE, TOTAL FROM Credit WHERE TCODE <> '000013' ORDER BY rowid", true, "", 7000, 0, 0},
        {"SELECT TCODE, TOTAL FROM Credit WHERE TCODE = 'none'", true, "", 0, 0, 0},
        {"SELECT TCODE, TOTAL FROM Credit WHERE TCODE = '000013'", true, "", 0, 0, 250.5},
        // A Null value: the earlier rows keep their update.
        {"SELECT TCODE, TOTAL FROM Credit WHERE TCODE = '000012' UNION ALL SELECT '000013', NULL", false,
         "Error 94 (Invalid use of Null) in procedure RPTUpdate", 7000, 0, 0},
        {"SELECT TCODE, TOTAL FROM NoTable", false, "Jet Data Base Engine의 식을 확인하세요.", 0, 0, 0},
    };
    for (const Case& c : cases) {
        ReportEnv r;
        test::ScriptedPrompter p;
        EXPECT_EQ(RPTUpdate(c.sql, "고객별미수금", "판매금액", 1, "고객코드", 0, QString(), 0, &r.src), c.ok) << c.sql;
        if (*c.boxStart) {
            ASSERT_EQ(p.count(), 1u) << c.sql;
            EXPECT_TRUE(p.last().text.startsWith(c.boxStart)) << p.last().text.toStdString();
        } else {
            EXPECT_EQ(p.count(), 0u) << c.sql;
        }
        auto amount = [](const char* code) {
            return toDouble(*gDBReport.scalar("SELECT 판매금액 FROM 고객별미수금 WHERE 고객코드 = ?", {QString(code)}));
        };
        EXPECT_DOUBLE_EQ(amount("000012"), c.k12) << c.sql;
        EXPECT_DOUBLE_EQ(amount("12"), c.plain12) << c.sql;
        EXPECT_DOUBLE_EQ(amount("000013"), c.k13) << c.sql;
    }
}

TEST(ReportDb, UpdateWithASecondValueAndInsideTheBuildsTransaction) {
    ReportEnv r;
    test::ScriptedPrompter p;
    {
        Transaction build(gDBReport);
        ASSERT_TRUE(build.active());
        ASSERT_TRUE(RPTUpdate("SELECT TCODE, TOTAL, DC FROM Credit WHERE TCODE = ?", "고객별미수금", "판매금액", 1,
                              "고객코드", 0, "입금액", 2, &r.src, {QString("000012")}));
        ASSERT_TRUE(build.commit());
    }
    EXPECT_EQ(p.count(), 0u);
    EXPECT_EQ(test::count(gDBReport, "SELECT 판매금액 FROM 고객별미수금 WHERE 고객코드 = '000012'"), 7000);
    EXPECT_EQ(test::count(gDBReport, "SELECT 입금액 FROM 고객별미수금 WHERE 고객코드 = '000012'"), 100);
    // Unset source: the main database.
    CloseObject(gDBBasic);
    EXPECT_FALSE(RPTUpdate("SELECT 1, 2", "고객별미수금", "판매금액", 1, "고객코드", 0));
    ASSERT_EQ(p.count(), 1u);
    EXPECT_EQ(p.last().caption, "MDB 오류");
}
