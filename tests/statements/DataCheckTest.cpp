// The data check finds and repairs each kind of drift it knows, finds nothing on consistent data
// and goes on with the other checks when one cannot run.
#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdlib>

#include "StatementsFixture.h"
#include "support/PickedNow.h"
#include "statements/DataCheck.h"
#include "common/FormHelpers.h"
#include "common/TextHelpers.h"
#include "purchase/PurchaseBook.h"
#include "statements/DataCheckWindow.h"

using namespace pel;
using namespace pel::statements;
using pel::test::StatementsDb;

namespace {

class DataCheck : public StatementsDb {
protected:
    void SetUp() override {
        StatementsDb::SetUp();
        addProduct("000001", "원두", "1kg", 0, 10, 8.0);          // stock-managed, stored 8 of 9
        addProduct("000002", "공기밥", "", 0, 0, 99.0, true);      // not stock-managed: left alone
        addProduct("000003", "소금", "", 0, 0.1, 0.3);             // 0.1 + 0.2 is 0.3 at four decimals
        addSupplier("000001", "가나상사", 0, money(177));          // 8 + 170 once the total is repaired
        addSupplier("000002", "나라유통", 0, money(-3));
        addBuy(1, "2024-03-05", "000001", "000001", 3, 2.5, money(0), money(7));     // 7.5 rounds to 8
        addBuy(2, "2024-03-06", "000001", "000001", 2, 100, money(30), money(170));  // right
        addBuy(3, "2024-03-07", "000002", "000002", -1, 2.5, money(0), money(-2));   // -2.5 rounds to -3
        addBuy(4, "2024-03-08", "000002", "000003", 0.2, 0, money(0), money(0));
        run(gDBBasic, "INSERT INTO Buy (CODE, BuyDate, TCode, PCode, Quantity, Price, DC, Total)"
                      " VALUES (5, '2024-03-09', '000002', '000003', 0, 100, 0, 0)", {});
        addSold("000001", "2024-03-10-12-00-00", 3);
        addSold("999999", "2024-03-10-12-00-00", 5);  // a product no longer registered
        addOpenLine(1, "000001", 1);
        addCorrection(1, "000001", -2);
        addCustomer("000001", "가나식당", 100, money(300));  // 100 + 500 - 310 = 290
        addCredit(1, "2024-03-01", "000001", "", money(0), money(500));
        addReceive(1, "2024-03-02", "000001", money(300), money(10));
        addCustomer("000002", "나무", 50, QVariant());  // an empty stored balance is repaired too
        addReceive(2, "2024-03-02", "000099", money(300), money(0));  // no such customer
    }
    const QStringList expected{
        "[매입 합계금액 오류 수정] : 2024-03-05 가나상사 원두 3x2.5(할인금액:0)   7 ▷ 8 수정",
        "[매입 합계금액 오류 수정] : 2024-03-07 나라유통 공기밥 -1x2.5(할인금액:0)   -2 ▷ -3 수정",
        "[잔액계산 오류 수정] : 가나상사 177 ▷ 178 수정",
        "[잔액계산 오류 수정] : 가나식당 300 ▷ 290 수정",
        "[잔액계산 오류 수정] : 나무  ▷ 50 수정",
        "[재고계산 오류 수정] : 원두(1kg) 8 ▷ 9 수정",
    };
};

TEST_F(DataCheck, RepairsEachDriftThenFindsNothing) {
    EXPECT_EQ(CountCheckSteps(gDBBasic, gDBCredit), 3 * 2 + 3 * 2 + 5 + 5 * 2);
    long long steps = 0;
    const CheckRun first = RunDataCheck(gDBBasic, gDBCredit, gDBReport, [&] { ++steps; });
    EXPECT_TRUE(first.failures.empty());
    EXPECT_EQ(first.lines, expected);
    EXPECT_EQ(steps, CountCheckSteps(gDBBasic, gDBCredit));
    EXPECT_EQ(value(gDBBasic, "SELECT Total FROM Buy WHERE CODE = 1").toInt(), 8);
    EXPECT_EQ(value(gDBBasic, "SELECT NowBalance FROM Trader WHERE CODE = '000001'").toInt(), 178);
    EXPECT_EQ(value(gDBCredit, "SELECT NowBalance FROM Client WHERE CODE = '000002'").toInt(), 50);
    EXPECT_DOUBLE_EQ(value(gDBBasic, "SELECT NowStock FROM Product WHERE Code = '000001'").toDouble(), 9);
    EXPECT_DOUBLE_EQ(value(gDBBasic, "SELECT NowStock FROM Product WHERE Code = '000002'").toDouble(), 99);
    const CheckRun second = RunDataCheck(gDBBasic, gDBCredit, gDBReport, {});
    EXPECT_TRUE(second.failures.empty());
    EXPECT_TRUE(second.lines.isEmpty()) << second.lines.join("\n").toStdString();
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(DataCheck, GoesOnWhenTheCreditBookCannotBeRead) {
    gDBCredit.close();
    const CheckRun run = RunDataCheck(gDBBasic, gDBCredit, gDBReport, {});
    ASSERT_EQ(run.failures.size(), 1u);
    EXPECT_EQ(run.lines, (QStringList{expected[0], expected[1], expected[2], expected[5]}));
}

// Each closing box opens over the check window, which stays open after the answer: a window gone
// with it would leave the map under the pointer.
TEST_F(DataCheck, WindowOffersTheReportThenSaysAllIsRightAndStaysOpen) {
    prompts.answer(MsgAnswer::Yes);
    QPointer<DataCheckWindow> w = new DataCheckWindow({gDBBasic, gDBCredit, gDBReport});
    w->Run();
    ASSERT_NE(w->report(), nullptr);
    EXPECT_EQ(w->report()->List1->count(), expected.size());
    EXPECT_TRUE(w->report()->isVisible());
    EXPECT_EQ(prompts.last().text, "문제가 있는 자료가 발견 되었습니다.    \r\n이자료는 모두 자동 수정되었습니다.\r\n"
                                   "수정된 자료에 대한 보고서를 보시겠습니까?");
    EXPECT_EQ(prompts.last().owner, w.data());
    prompts.clear();
    w->Run();  // all repaired: the report of the last run has nothing left to show
    EXPECT_EQ(prompts.texts(), QStringList{"모든 자료가 정상입니다."});
    EXPECT_EQ(prompts.last().owner, w.data());
    EXPECT_FALSE(w->report()->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->ProgressBar1->value(), w->ProgressBar1->maximum());
    delete w.data();
}

// The check window opened as the menu opens it, over a window that fills the screen (the map): the
// closing box is centred on the check window even when another window is active, and after the
// answer what lies under the box's button is the check window, not the window beneath, nor its
// 시작 or 닫기.
TEST_F(DataCheck, TheClosingBoxOpensOverTheCheckWindowWhichStaysUnderThePointer) {
    (void)RunDataCheck(gDBBasic, gDBCredit, gDBReport, {});  // repaired: the window's runs find all right
    QWidget beneath;
    beneath.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    beneath.show();
    QPointer<DataCheckWindow> w = new DataCheckWindow({gDBBasic, gDBCredit, gDBReport});
    w->show();
    CenterForm(w.data(), true);
    w->raise();
    w->activateWindow();
    QTest::qWait(50);  // the run the first activation starts, through the scripted boxes
    ASSERT_FALSE(w.isNull());
    ASSERT_TRUE(w->isVisible());

    // The run may end while another window is active (the activation not settled yet, a click
    // elsewhere meanwhile): the box still opens over the check window.
    beneath.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&beneath));
    setPrompter(nullptr);  // the program's own boxes from here
    QRect box, window;
    QPoint button;
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(shown);
        box = shown->frameGeometry();
        window = w->frameGeometry();
        QAbstractButton* ok = shown->buttons().value(0);
        button = ok->mapToGlobal(ok->rect().center());
        ok->click();
    });
    w->Run();
    setPrompter(&prompts);
    QCoreApplication::processEvents();

    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_LE(std::abs(box.center().x() - window.center().x()), 2) << box.x() << " " << window.x();
    EXPECT_LE(std::abs(box.center().y() - window.center().y()), 2) << box.y() << " " << window.y();
    QWidget* under = QApplication::widgetAt(button);
    ASSERT_TRUE(under) << button.x() << "," << button.y();
    EXPECT_EQ(under->window(), w.data()) << under->metaObject()->className();
    EXPECT_NE(under, w->btnStart);
    EXPECT_NE(under, w->btnClose);
    delete w.data();
}

// Nothing to check: the box says so over the check window, which stays open as after a run.
class NothingToCheck : public StatementsDb {};

TEST_F(NothingToCheck, SaysSoOverTheWindowWhichStaysOpen) {
    ASSERT_EQ(CountCheckSteps(gDBBasic, gDBCredit), 0);
    QPointer<DataCheckWindow> w = new DataCheckWindow({gDBBasic, gDBCredit, gDBReport});
    w->Run();
    EXPECT_EQ(prompts.texts(), QStringList{"검색대상 자료가 없습니다."});
    EXPECT_EQ(prompts.last().owner, w.data());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(w.isNull());
    delete w.data();
}

}  // namespace

namespace {

// A supplier and a product with nothing stored yet: what the purchase book writes is all there is.
class PurchaseReckoning : public StatementsDb {
protected:
    void SetUp() override {
        StatementsDb::SetUp();
        addSupplier("000001", "가나상사", 0, money(0));
        addProduct("000001", "원두", "", 0, 0, 0.0);
    }
    // A line typed into the book: added, then quantity, price and discount typed into their cells.
    Currency book(const char* qty, const char* price, const char* dc) {
        const auto added = purchase::AddPurchase(gDBBasic, "2024-03-05", test::SupplierNow(gDBBasic, "000001"), test::ProductNow(gDBBasic, "000001"));
        EXPECT_TRUE(added.ok());
        if (!added.ok()) return {};
        const int code = added->code;
        // Read as the book's screen reads its cells.
        EXPECT_TRUE(purchase::SetPurchaseQuantity(gDBBasic, code, *ParseQuantity(QString::fromUtf8(qty))).ok()) << qty;
        EXPECT_TRUE(purchase::SetPurchaseAmount(gDBBasic, code, purchase::PurchaseAmount::Price, *ParseMoney(QString::fromUtf8(price))).ok());
        EXPECT_TRUE(purchase::SetPurchaseAmount(gDBBasic, code, purchase::PurchaseAmount::DC, *ParseMoney(QString::fromUtf8(dc))).ok());
        return sql::toCurrency(value(gDBBasic, QStringLiteral("SELECT Total FROM Buy WHERE CODE = %1").arg(code)));
    }
};

}  // namespace

// The book and the check reckon a line's amount by one function: at every .5 boundary the check
// finds what the book stored right, and the payable and stock it moved right too.
TEST_F(PurchaseReckoning, TheCheckFindsNothingInWhatTheBookStored) {
    struct Case { const char* qty; const char* price; const char* dc; qint64 total; };
    const Case cases[] = {
        {"25", "0.58", "0", 15},      // 14.5 exactly; 14.4999... in binary
        {"5", "0.7", "0", 4},         // 3.5
        {"1", "2.5", "0", 3},
        {"-1", "2.5", "0", -3},       // -2.5, away from zero
        {"1", "1000.5", "0", 1001},
        {"3", "1000.5", "0.5", 3001}, // the discount comes off before the one rounding
        {"0.5", "5", "0", 3},
        {"1.5", "0.3", "0", 0},       // 0.45
        {"2.0001", "5000", "0", 10001},  // 10000.5
    };
    for (const Case& c : cases) EXPECT_EQ(book(c.qty, c.price, c.dc), Currency::fromWhole(c.total)) << c.qty << "x" << c.price;
    const CheckRun run = RunDataCheck(gDBBasic, gDBCredit, gDBReport, {});
    EXPECT_TRUE(run.failures.empty());
    EXPECT_TRUE(run.lines.isEmpty()) << run.lines.join("\n").toStdString();
}

// A line whose quantity or price is empty keeps its stored total, is told with the empty field
// named, and moves neither the payable nor the stock, on every run.
TEST_F(PurchaseReckoning, AnEmptyQuantityOrPriceKeepsTheTotalAndIsNamed) {
    run(gDBBasic, "UPDATE Trader SET NowBalance = 54000 WHERE CODE = '000001'", {});
    run(gDBBasic, "UPDATE Product SET NowStock = 18 WHERE Code = '000001'", {});
    run(gDBBasic, "INSERT INTO Buy (CODE, BuyDate, TCode, PCode, Quantity, Price, DC, Total)"
                  " VALUES (1, '2024-03-05', '000001', '000001', NULL, 1500, 0, 27000),"
                  " (2, '2024-03-06', '000001', '000001', 18, NULL, 0, 27000)", {});
    const QStringList expected{
        "[매입 합계금액 확인 필요] : 2024-03-05 가나상사 원두 (수량 없음)x1500(할인금액:0)   27000 유지",
        "[매입 합계금액 확인 필요] : 2024-03-06 가나상사 원두 18x(단가 없음)(할인금액:0)   27000 유지",
    };
    for (int pass = 0; pass < 2; ++pass) {
        const CheckRun run = RunDataCheck(gDBBasic, gDBCredit, gDBReport, {});
        EXPECT_TRUE(run.failures.empty());
        EXPECT_EQ(run.lines, expected) << pass;
        EXPECT_EQ(value(gDBBasic, "SELECT group_concat(Total) FROM Buy").toString(), "27000,27000");
        EXPECT_EQ(value(gDBBasic, "SELECT NowBalance FROM Trader").toInt(), 54000);
        EXPECT_DOUBLE_EQ(value(gDBBasic, "SELECT NowStock FROM Product").toDouble(), 18);
    }
}

// An empty discount is kept and named as an empty quantity or price is, and a product that a row
// without a quantity names keeps its stock: that row moves nothing in the check, on every run.
TEST_F(PurchaseReckoning, AnEmptyDiscountOrQuantityMovesNothing) {
    addProduct("000002", "생수", "", 0, 0, 79.5);
    run(gDBBasic, "INSERT INTO Buy (CODE, BuyDate, TCode, PCode, Quantity, Price, DC, Total)"
                  " VALUES (1, '2024-03-05', '000001', '000001', 5, 0.7, NULL, 3),"
                  " (2, '2024-03-06', '000001', '000002', 74.5, 100, 0, 7450),"
                  " (3, '2024-03-07', '000001', '000002', NULL, 100, 0, 500)", {});
    run(gDBBasic, "UPDATE Trader SET NowBalance = 7953", {});
    run(gDBBasic, "UPDATE Product SET NowStock = 5 WHERE Code = '000001'", {});
    const QStringList expected{
        "[매입 합계금액 확인 필요] : 2024-03-05 가나상사 원두 5x0.7(할인금액 없음)   3 유지",
        "[매입 합계금액 확인 필요] : 2024-03-07 가나상사 생수 (수량 없음)x100(할인금액:0)   500 유지",
        "[재고계산 확인 필요] : 생수 (수량 없는 자료 있음) 79.5 유지",
    };
    for (int pass = 0; pass < 2; ++pass) {
        const CheckRun run = RunDataCheck(gDBBasic, gDBCredit, gDBReport, {});
        EXPECT_TRUE(run.failures.empty());
        EXPECT_EQ(run.lines, expected) << pass;
        EXPECT_EQ(run.kept, 3) << pass;
        EXPECT_EQ(value(gDBBasic, "SELECT group_concat(Total) FROM Buy").toString(), "3,7450,500");
        EXPECT_EQ(value(gDBBasic, "SELECT NowBalance FROM Trader").toInt(), 7953);
        EXPECT_DOUBLE_EQ(value(gDBBasic, "SELECT NowStock FROM Product WHERE Code = '000002'").toDouble(), 79.5);
    }
}

// The window says what the run did: kept lines are not called repaired.
TEST_F(PurchaseReckoning, TheWindowSaysWhatWasKeptAndWhatRepaired) {
    run(gDBBasic, "INSERT INTO Buy (CODE, BuyDate, TCode, PCode, Quantity, Price, DC, Total)"
                  " VALUES (1, '2024-03-05', '000001', '000001', NULL, 1500, 0, 27000)", {});
    run(gDBBasic, "UPDATE Trader SET NowBalance = 27000", {});
    const struct {
        const char* change;  // made before the run
        const char* said;
    } cases[] = {
        {"SELECT 1",
         "문제가 있는 자료가 발견 되었습니다.    \r\n"
         "빈 항목이 있어 계산할 수 없는 자료이므로 수정하지 않고 그대로 두었습니다.\r\n"
         "확인할 자료에 대한 보고서를 보시겠습니까?"},
        {"UPDATE Trader SET NowBalance = 1",
         "문제가 있는 자료가 발견 되었습니다.    \r\n"
         "1건은 자동 수정되었고, 빈 항목이 있어 계산할 수 없는 1건은 그대로 두었습니다.\r\n"
         "수정된 자료에 대한 보고서를 보시겠습니까?"},
    };
    QPointer<DataCheckWindow> w = new DataCheckWindow({gDBBasic, gDBCredit, gDBReport});
    for (const auto& c : cases) {
        run(gDBBasic, c.change, {});
        prompts.clear();
        prompts.answer(MsgAnswer::No);
        w->Run();
        EXPECT_EQ(prompts.texts(), QStringList{QString::fromUtf8(c.said)}) << c.change;
    }
    delete w.data();
}

