// The balance lines under the credit book and the purchase book, the supplier payment dialog's
// 이전잔액 and the customer dialog's 기초 미수금 show a stored balance as the receipt dialog's
// 이전잔액 shows it: whole, or with the decimals it has, whatever the decimals setting (here 2
// places), never rounded to whole units.
#include <gtest/gtest.h>

#include <functional>

#include <QLineEdit>
#include <QTest>

#include "common/AppState.h"
#include "common/DateWidgets.h"
#include "credit/CreditBookWindow.h"
#include "credit/CustomerScreens.h"
#include "credit/ReceiptScreens.h"
#include "platform/Spread.h"
#include "purchase/PaymentDialog.h"
#include "purchase/PurchaseBookWindow.h"
#include "support/CurrentDbs.h"
#include "support/FixedClock.h"
#include "support/ScriptedPrompter.h"
#include "support/SpreadDriver.h"

using namespace pel;

namespace {

// 김철수 on the credit book and 한솔식자재 on the purchase book, each with one row on 15 March.
class BalanceLineDecimals : public test::CurrentDbs {
protected:
    // Passes kWithCredit to the base fixture, since two of the five screens checked here read
    // gDBCredit and the other three read gDBBasic.
    BalanceLineDecimals() : CurrentDbs(test::kWithCredit) {}
    void SetUp() override {
        CurrentDbs::SetUp();
        // A fatal failure in the base SetUp ends this one, so no insert is tried once the fixture
        // has already failed.
        if (HasFatalFailure()) return;
        // Two places, so the stored balances below have fewer decimals than the setting (-3300.5),
        // more (0.125) and none (200000).
        appState().gDecimalPlaces = 2;
        // One customer and one credit row dated 15 March give the credit book a row inside the
        // period balanceLineOf sets. Both balances start at 0 and are set by the test loop.
        exec(gDBCredit,
             "INSERT INTO Client (CODE, EnterDate, Name, BaseBalance, NowBalance, Phone1, Phone2, Post, Addr1, Addr2,"
             " BirthDay, MemoDay, Bigo) VALUES ('000001', '2026-01-01', '김철수', 0, 0, '', '', '', '', '', '', '', '')");
        exec(gDBCredit,
             "INSERT INTO CREDIT (CODE, CREDITDATE, TCODE, DETAIL, PRICE, DC, TOTAL, BIGO, CreditTime)"
             " VALUES (1, '2026-03-15', '000001', '', 0, 0, 0, '', '12-00-00')");
        // The supplier, a product and a buy line on 15 March do the same for the purchase book and
        // the payment dialog.
        exec(gDBBasic, "INSERT INTO Trader (CODE, C_Name, BaseBalance, NowBalance) VALUES ('000001', '한솔식자재', 0, 0)");
        exec(gDBBasic,
             "INSERT INTO Product (Code, PName, PNorm, PTax, PPices, BuyPrice, SalePrice, BaseStock, FairStock, Bigo,"
             " Unit, ClassCode, NowStock, NonStock, SortOrd) VALUES ('000001', '배추', '', 1, 0, 0, 0, 0, 0, '', '',"
             " '00001', 0, 0, 1)");
        exec(gDBBasic,
             "INSERT INTO Buy (CODE, BuyDate, TCode, PCode, Quantity, Price, DC, Total, Bigo)"
             " VALUES (1, '2026-03-15', '000001', '000001', 0, 0, 0, 0, '')");
    }
    // ASSERT_TRUE here returns only from exec. The failure message carries the engine's error and
    // the query.
    static void exec(sql::Database& db, const char* q, const sql::Params& p = {}) {
        ASSERT_TRUE(db.exec(QString::fromUtf8(q), p)) << db.lastError().message.toStdString() << " : " << q;
    }

    // Records every box the screens would show. The test ends by requiring that none was shown.
    test::ScriptedPrompter prompts;
    test::FixedClock clockAt{QDate(2026, 3, 15)};
};

// A window shown, its period from 1 March and its one row clicked: the balance line.
template <class Window>
QString balanceLineOf(Window& w, int clickCol, int lineCol) {
    w.show();
    w.activateWindow();
    // The window has to be active before the grid is driven. The check fails if the wait times
    // out.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    test::SpreadDriver::flush();
    // The period's start is set to 1 March and the sheet reloaded, so the 15 March row is listed
    // in row 1.
    w.dateBar->setText(0, "2026-03-01");
    w.RefreshSheet();
    test::SpreadDriver::flush();
    // Clicking a cell selects the single row. The balance line is then read from row 1 of spTotal
    // at lineCol, where the test expects "[name]의 최종잔액: " and the figure.
    test::SpreadDriver(*w.spList).clickCell(clickCol, 1);
    test::SpreadDriver::flush();
    return w.spTotal->GetText(lineCol, 1);
}

}  // namespace

TEST_F(BalanceLineDecimals, TheBookBalanceLinesShowTheBalanceAsTheReceiptDialogDoes) {
    using credit::CreditBookWindow;
    using purchase::PurchaseBookWindow;
    // Each entry builds its screen afresh inside shown, so every call reads the balance the loop
    // has just stored. name is the text expected before the figure; it is empty for the dialog
    // boxes, whose text must equal the figure exactly.
    const struct {
        const char* window;
        std::function<QString()> shown;
        const char* name;  // before the balance
    } windows[] = {
        {"입금 등록",
         [] {
             credit::ReceiptDialog dlg(gDBCredit);
             dlg.setClientID("000001");
             return dlg.HCTxtBalancePrev->text();
         },
         ""},
        {"외상등록",
         [] {
             CreditBookWindow w(gDBCredit);
             return balanceLineOf(w, CreditBookWindow::cDetail, CreditBookWindow::cName);
         },
         "[김철수]의 최종잔액: "},
        {"매입 등록",
         [] {
             PurchaseBookWindow w(gDBBasic);
             return balanceLineOf(w, PurchaseBookWindow::cMemo, PurchaseBookWindow::cTName);
         },
         "[한솔식자재]의 최종잔액: "},
        {"출금 등록",
         [] {
             purchase::PaymentDialog dlg(gDBBasic);
             dlg.setClientID("000001");
             return dlg.HCTxtBalancePrev->text();
         },
         ""},
        {"기존 고객 수정 (기초 미수금)",
         [] {
             credit::CustomerDialog dlg(gDBCredit);
             EXPECT_TRUE(dlg.setCCode("000001"));
             return dlg.HCTxtBaseBalance->text();
         },
         ""},
    };
    const struct {
        const char* stored;
        const char* shown;
    } balances[] = {
        {"-3300.5", "-3,300.5"},
        {"1234.25", "1,234.25"},
        {"0.125", "0.125"},
        {"200000", "200,000"},
    };
    for (const auto& b : balances) {
        // A stored text with a point is bound as a double, and one without as a 64-bit integer, so
        // 200000 reaches the column as a whole number and -3300.5 as a real.
        const QVariant stored = QString::fromLatin1(b.stored).contains('.') ? QVariant(QString::fromLatin1(b.stored).toDouble())
                                                                            : QVariant(QString::fromLatin1(b.stored).toLongLong());
        // ?1 binds the one value to both columns, so the customer dialog's 기초 미수금 and the other
        // credit screens are checked against the same figure.
        exec(gDBCredit, "UPDATE Client SET NowBalance = ?1, BaseBalance = ?1", {stored});
        // Only NowBalance is set for the supplier; the purchase screens here show the payable.
        exec(gDBBasic, "UPDATE Trader SET NowBalance = ?", {stored});
        for (const auto& w : windows) {
            SCOPED_TRACE(std::string(w.window) + " " + b.stored);
            // For "0.125" at two places the expected text keeps three decimals, so any rounding to
            // the setting fails here.
            EXPECT_EQ(w.shown().toStdString(), std::string(w.name) + b.shown);
        }
    }
    // Twenty checks (four balances on five screens), and no box among them.
    EXPECT_EQ(prompts.texts().join('|').toStdString(), "");
}
