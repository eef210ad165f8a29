// A full disk met by the stock move of a purchase line, a settlement correction or a deleted sales
// line: the box is the stock helper's whole procedure box, its closing parenthesis and procedure
// included, and nothing of the action is written. The settlement window then shows what is stored.
#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/AppState.h"
#include "common/DbMessages.h"
#include "db/Dao.h"
#include "db/InitDb.h"
#include "purchase/PurchaseBook.h"
#include "purchase/PurchaseMessages.h"
#include "platform/Spread.h"
#include "settlement/Settlement.h"
#include "settlement/SettlementSummaryWindow.h"
#include "statements/PeriodLists.h"
#include "support/FixedClock.h"
#include "support/ModalSteps.h"
#include "support/ScriptedPrompter.h"
#include "support/SpreadDriver.h"
#include "support/TableDump.h"
#include "support/TempDir.h"

namespace pel::test {
namespace {

class DiskFull : public ::testing::Test {
protected:
    void SetUp() override {
        const QString folder = env.file(QStringLiteral("Dbs"));
        QString err;
        ASSERT_TRUE(initdb::CreateCurrentDatabases(folder, &err)) << err.toStdString();
        ASSERT_TRUE(OpenDB(basic, QDir(folder).filePath(QString::fromLatin1(initdb::kBasicFile))).ok());
        run("INSERT INTO PClass (Code, ClassName, Used) VALUES ('00001', '식사', 1)");
        run("INSERT INTO Product (Code, PName, PNorm, PTax, PPices, BuyPrice, SalePrice, BaseStock, FairStock, Bigo,"
            " Unit, ClassCode, NowStock, NonStock, SortOrd) VALUES ('000001', '김치찌개', '', 1, 0, 3000, 8000, 50, 0,"
            " '', '', '00001', 50, 0, 1)");
        run("INSERT INTO Trader (CODE, C_Name, BaseBalance, NowBalance) VALUES ('000001', '한솔식자재', 0, 6000)");
        run("INSERT INTO Buy (CODE, BuyDate, TCode, PCode, Quantity, Price, DC, Total, Bigo)"
            " VALUES (1, '2026-03-14', '000001', '000001', 2, 3000, 0, 6000, '')");
        run("INSERT INTO Magam (DealDate, StartKum) VALUES ('2026-03-13-23-00-00', 0)");
        run("INSERT INTO SaleView (PCode, DealDate, Quant, Gubun, TableNo) VALUES ('000001', '2026-03-14-12-00-00', 2, 0, 2)");
        run("INSERT INTO Magam (DealDate, StartKum) VALUES ('2026-03-14-22-00-00', 0)");
        // A correction already stored under the closing, for the cancellation to give back.
        run("INSERT INTO SaleView (PCode, DealDate, Quant, Gubun, TableNo) VALUES ('000001', '2026-03-14-22-00-00', 1, 0, 0)");
        // The disk fills as the product's stock is written: the file may grow no further, and the
        // write of the stock brings a large row with it.
        run("CREATE TABLE DiskFiller (b BLOB)");
        run("CREATE TEMP TRIGGER DiskFills AFTER UPDATE ON Product BEGIN INSERT INTO DiskFiller VALUES (zeroblob(65536)); END");
        const auto pages = basic.scalar(QStringLiteral("PRAGMA page_count"));
        ASSERT_TRUE(pages);
        ASSERT_TRUE(basic.scalar(QStringLiteral("PRAGMA max_page_count = %1").arg(pages->toLongLong())));
    }
    void run(const char* q) {
        ASSERT_TRUE(basic.exec(QString::fromUtf8(q))) << q << ": " << basic.lastError().message.toStdString();
    }

    TempEnv env;
    ScriptedPrompter prompts;
    FixedClock clockAt{QDate(2026, 3, 14), QTime(23, 30, 5)};
    sql::Database basic;
};

TEST_F(DiskFull, TheStockMovesBoxIsWhole) {
    const settlement::Period day{"2026-03-13-23-00-00", "2026-03-14-22-00-00"};
    // Each action as its screen does it: the data call, then the box of a failure.
    const struct {
        const char* name;
        std::function<void()> act;
    } actions[] = {
        {"purchase line added",
         [&] {
             purchase::ShowResult(purchase::PurchaseAction::AddPurchase,
                                  purchase::AddPurchase(basic, QStringLiteral("2026-03-14"),
                                                        Picked{QStringLiteral("000001"), QStringLiteral("한솔식자재")},
                                                        Picked{QStringLiteral("000001"), QStringLiteral("김치찌개")}));
         }},
        {"purchase quantity",
         [&] {
             purchase::ShowResult(purchase::PurchaseAction::EditPurchase,
                                  purchase::SetPurchaseQuantity(basic, 1, Decimal4::fromRaw(50000)));
         }},
        {"purchase line deleted",
         [&] { purchase::ShowResult(purchase::PurchaseAction::DeletePurchase, purchase::DeletePurchase(basic, 1)); }},
        {"settlement correction",
         [&] {
             const auto r = settlement::SaveCorrection(basic, day, {{QStringLiteral("000001"), Decimal4::fromRaw(40000), 0}},
                                                       Currency());
             if (r.failed()) ShowDbFailure(r.failure());
         }},
        {"settlement cancelled",
         [&] {
             const auto r = settlement::CancelSettlement(basic, day.end);
             if (r.failed()) ShowDbFailure(r.failure());
         }},
        {"sales line deleted (기간 매출현황 F4)",
         [&] {
             const auto r = statements::DeleteSaleLine(basic, QStringLiteral("2026-03-14-12-00-00"), 2,
                                                       QStringLiteral("000001"), -1,
                                                       statements::ShownQuantity{Decimal4::fromRaw(20000), 0});
             if (!r) ShowDbFailure(r.failure());
         }},
    };
    const QString box = QStringLiteral("Error 13 (디스크 공간이 부족합니다.) in procedure UpdateProductQnt of Module ModModule");
    for (const auto& a : actions) {
        SCOPED_TRACE(a.name);
        prompts.clear();
        const QStringList before = Dump(basic);
        a.act();
        ASSERT_EQ(prompts.count(), 1u);
        EXPECT_EQ(prompts.last().text, box);
        EXPECT_EQ(prompts.last().caption, appState().gAppTitle);
        EXPECT_EQ(Dump(basic), before);  // the action's rows and moves all undone
    }
}

// The settlement window's figures and grids as shown.
QStringList dfSummaryShown(const SettlementSummaryWindow& w) {
    QStringList out;
    for (const QLineEdit* b : w.txtInput) out << b->text();
    for (int r = 1; r <= w.grdList->MaxRows(); ++r) out << w.grdList->GetText(2, r) + ":" + w.grdList->GetText(3, r);
    out << w.pnlCaption->text();
    return out;
}

// 결산수정 refused for a full disk stores nothing: after its box the window shows the period as
// stored, not the edit that was not saved, and the next edit moves on from the stored figures.
TEST_F(DiskFull, ACorrectionRefusedForAFullDiskLeavesTheWindowShowingWhatIsStored) {
    sql::Database credit;
    ASSERT_TRUE(OpenDB(credit, QDir(env.file(QStringLiteral("Dbs"))).filePath(QString::fromLatin1(initdb::kCreditFile))).ok());
    SettlementSummaryWindow w(basic, credit);
    w.InitForm();
    const QStringList stored = dfSummaryShown(w);
    ASSERT_EQ(w.grdList->GetText(4, 1), "000001");
    prompts.clear();
    // Typed into the only row, then the cell left: the figures move by the edit.
    SpreadDriver(*w.grdList).editCell(2, 1, "4", false);
    w.grdList->FinishEdit();
    SpreadDriver::flush();
    ASSERT_EQ(w.grdList->GetText(3, 1), "32000");
    ASSERT_NE(dfSummaryShown(w), stored);
    const QStringList before = Dump(basic);
    {
        ModalSteps steps;
        steps.passGate();
        prompts.answer(MsgAnswer::Ok);
        w.Modify->click();
    }
    EXPECT_EQ(prompts.texts(),
              (QStringList{QStringLiteral("해당 날짜의 결산정보를 수정하시겠습니까?"),
                           QStringLiteral("Error 13 (디스크 공간이 부족합니다.) in procedure UpdateProductQnt of Module ModModule")}));
    EXPECT_EQ(Dump(basic), before);
    EXPECT_EQ(dfSummaryShown(w), stored);
    EXPECT_EQ(w.cashDiff(), Currency());
}

}  // namespace
}  // namespace pel::test
