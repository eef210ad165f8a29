// A full disk met by the stock move of a purchase line or a settlement correction: the box is the
// stock helper's whole procedure box, its closing parenthesis and procedure included, and nothing
// of the action is written.
#include <gtest/gtest.h>

#include <functional>

#include <QDir>

#include "common/AppState.h"
#include "common/DbMessages.h"
#include "db/Dao.h"
#include "db/InitDb.h"
#include "purchase/PurchaseBook.h"
#include "purchase/PurchaseMessages.h"
#include "settlement/Settlement.h"
#include "support/FixedClock.h"
#include "support/ScriptedPrompter.h"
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

}  // namespace
}  // namespace pel::test
