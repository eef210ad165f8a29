/*
 * Drives the payments list window against a test purchase database and checks the rows it shows,
 * which end in a totals row. The fixture seeds four payments, three of them in March. It then sets
 * each supplier's NowBalance to its BaseBalance less its payments and discounts, so the books
 * start in agreement. open() builds, shows and activates the window, fills in the period and
 * refreshes, after which grid points at its sheet. rows() renders that sheet as comparable
 * strings, and the tests drive it through SpreadDriver clicks and keys, answer prompts, and script
 * the payment dialog in a modal handler.
 */
#include "PurchaseFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/DateWidgets.h"
#include "common/GridHelpers.h"
#include "platform/ModalRunner.h"
#include "platform/Spread.h"
#include "common/CodeBox.h"
#include "purchase/PaymentListWindow.h"
#include "support/SpreadDriver.h"

using namespace pel;
using namespace pel::purchase;
using L = PaymentListWindow;

namespace {

class PaymentList : public test::PurchaseDb {
protected:
    void SetUp() override {
        test::PurchaseDb::SetUp();
        // Payables as these payments leave them.
        addPayment(1, "2026-03-01", "000001", 50000, 1000);
        addPayment(2, "2026-03-10", "000002", 7000, 0);
        addPayment(3, "2026-03-15", "000001", 3000, 500);
        addPayment(4, "2026-04-01", "000001", 9000, 0);
        // The subquery sums Amount + DC per supplier, and ifnull keeps a supplier with no payments
        // at its BaseBalance rather than NULL. Supplier 000001 loses 51,000 + 3,500 + 9,000 =
        // 63,500.
        gDBBasic.exec("UPDATE Trader SET NowBalance = BaseBalance - (SELECT ifnull(SUM(Amount + DC), 0) FROM Pay"
                      " WHERE Pay.TCode = Trader.CODE)");
    }
    void addPayment(int code, const QString& date, const QString& tcode, qint64 amount, qint64 dc) {
        ASSERT_TRUE(gDBBasic.exec("INSERT INTO Pay (CODE, PayDate, TCode, Amount, DC, Bigo) VALUES (?,?,?,?,?,'')",
                                  {code, date, tcode, amount, dc}));
    }
    void open(const QString& from = "2026-03-01", const QString& to = "2026-03-31") {
        list = std::make_unique<L>(gDBBasic);
        list->show();
        list->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(list.get()));
        // flush lets what showing the window queued run before the period is typed in.
        test::SpreadDriver::flush();
        list->dateBar->setText(0, from);
        list->dateBar->setText(1, to);
        list->RefreshSheet();
        grid = list->spList;
    }
    // The rows as "date/name/amount/dc", the totals row last.
    QStringList rows() const {
        QStringList out;
        // Rows are 1-based up to MaxRows, so when a totals row is present it is the last string.
        for (int r = 1; r <= grid->MaxRows(); ++r)
            out << QStringList{grid->GetText(L::cDate, r), grid->GetText(L::cName, r), grid->GetText(L::cAmount, r),
                               grid->GetText(L::cDC, r)}
                       .join('/');
        return out;
    }
    std::unique_ptr<L> list;
    Spread* grid = nullptr;
};

TEST_F(PaymentList, ListsAPeriodWithItsTotalsRowLast) {
    struct Case {
        const char* what;
        QString from, to, supplier;
        QStringList rows;
    };
    // March holds payments 1 to 3: 50,000 + 7,000 + 3,000 = 60,000, with discounts 1,000 + 0 + 500
    // = 1,500. Supplier 000001 over March to December holds 1, 3 and 4: 62,000 and 1,500. A period
    // whose start is after its end lists no payment but still gets a 0/0 totals row.
    const Case cases[] = {
        {"march", "2026-03-01", "2026-03-31", "",
         {"2026-03-01/한솔식자재/50000/1000", "2026-03-10/바다수산/7000/0", "2026-03-15/한솔식자재/3000/500",
          "[합 계]//60000/1500"}},
        {"one supplier", "2026-03-01", "2026-12-31", "000001",
         {"2026-03-01/한솔식자재/50000/1000", "2026-03-15/한솔식자재/3000/500", "2026-04-01/한솔식자재/9000/0",
          "[합 계]//62000/1500"}},
        {"from after to", "2026-03-31", "2026-03-01", "", {"[합 계]//0/0"}},
    };
    for (const auto& c : cases) {
        // Each case builds a fresh window that is never shown, so one case's supplier filter and
        // period don't carry into the next.
        list = std::make_unique<L>(gDBBasic);
        grid = list->spList;
        list->dateBar->setText(0, c.from);
        list->dateBar->setText(1, c.to);
        // An empty supplier leaves the box untouched, so that case lists every supplier.
        if (!c.supplier.isEmpty()) list->txtClient->setResolved(c.supplier, "x");
        list->RefreshSheet();
        EXPECT_EQ(rows(), c.rows) << c.what;
    }
}

TEST_F(PaymentList, HeaderSortsKeepTheTotalsRowLast) {
    open();
    test::SpreadDriver d(*grid);
    for (int i = 0; i < 2; ++i) {
        // The amount header is clicked twice. After each sort, the totals row must still be row 4,
        // last and the only one.
        d.clickHeader(L::cAmount);
        ASSERT_EQ(grid->MaxRows(), 4);
        EXPECT_EQ(rows().last(), "[합 계]//60000/1500") << i;
        EXPECT_EQ(rows().filter("[합 계]").size(), 1) << i;
    }
}

TEST_F(PaymentList, TheTotalsRowIsNoPayment) {
    open();
    test::SpreadDriver d(*grid);
    // Row 4 is the totals row below the three March payments. Both the edit by double click and
    // the delete by F4 must answer it with a prompt instead of acting on it.
    d.doubleClickCell(L::cName, 4);
    EXPECT_EQ(prompts.texts(), QStringList{"수정할 지불자료를 선택하세요."});
    prompts.clear();
    d.clickCell(L::cName, 4);
    d.press(Qt::Key_F4);
    EXPECT_EQ(prompts.texts(), QStringList{"삭제할 지불자료를 선택하세요."});
}

TEST_F(PaymentList, DeleteGivesThePaymentBackAndUpdatesTheSums) {
    open();
    test::SpreadDriver d(*grid);
    // Row 1 is payment 1, 50,000 with a 1,000 discount. The first F4 is answered No and must
    // delete nothing. The second is answered Yes and removes it, leaving totals of 7,000 + 3,000 =
    // 10,000 and 0 + 500 = 500.
    d.clickCell(L::cName, 1);
    prompts.answer(MsgAnswer::No);
    d.press(Qt::Key_F4);
    EXPECT_EQ(count("Pay"), 4);
    prompts.clear();
    prompts.answer(MsgAnswer::Yes);
    d.press(Qt::Key_F4);
    EXPECT_EQ(prompts.last().caption, "지불삭제");
    ASSERT_EQ(prompts.floats().size(), 1u);
    EXPECT_EQ(prompts.floats()[0].text, "자료를 삭제하였습니다.");
    EXPECT_EQ(count("Pay"), 3);
    EXPECT_EQ(rows(), (QStringList{"2026-03-10/바다수산/7000/0", "2026-03-15/한솔식자재/3000/500", "[합 계]//10000/500"}));
    expectBooksAgree("after the list's delete");
}

TEST_F(PaymentList, PaymentsSavedInTheDialogArriveAboveTheTotalsRow) {
    open();
    // The user adds two payments with continue-add, then closes the dialog.
    setModalHandler([](QDialog& dlg) {
        auto* pay = qobject_cast<PaymentDialog*>(&dlg);
        ASSERT_NE(pay, nullptr);
        EXPECT_TRUE(pay->ChkContinueAdd->isChecked());
        pay->setClientID("000002");
        pay->txtDate->setText("2026-02-01");  // outside the period: it shows until the next refresh
        pay->HCTxtPayment->setText("1000");
        ASSERT_TRUE(pay->Save());
        pay->HCTxtPayment->setText("2000");
        pay->HCTxtDC->setText("100");
        ASSERT_TRUE(pay->Save());
        pay->reject();
    });
    // Continue-add keeps both saves in one dialog. The two rows land above the totals row although
    // their date lies outside the period, and the totals grow to 60,000 + 1,000 + 2,000 = 63,000
    // and 1,500 + 100 = 1,600.
    list->btnAdd->click();
    setModalHandler({});
    EXPECT_EQ(rows(), (QStringList{"2026-03-01/한솔식자재/50000/1000", "2026-03-10/바다수산/7000/0",
                                   "2026-03-15/한솔식자재/3000/500", "2026-02-01/바다수산/1000/0",
                                   "2026-02-01/바다수산/2000/100", "[합 계]//63000/1600"}));
    // Keys are the highest plus one. Codes 1 to 4 exist, so the first add gets 5 and the second,
    // shown in row 5, gets 6.
    EXPECT_EQ(grid->GetText(L::cCode, 5), "6");
    expectBooksAgree("after the adds");

    // An edit overwrites its row in place.
    test::SpreadDriver d(*grid);
    d.clickCell(L::cName, 2);
    setModalHandler([](QDialog& dlg) {
        auto* pay = qobject_cast<PaymentDialog*>(&dlg);
        ASSERT_NE(pay, nullptr);
        // Row 2 is payment 2, so the dialog opens on code 2.
        EXPECT_EQ(pay->CCode(), 2);
        // Supplier 000001 owes its 200,000 less 51,000, 3,500 and 9,000, which gives the 136,500
        // proposed.
        pay->setClientID("000001");
        // A supplier chosen proposes its payable, in edit mode too; the user types the amount again.
        EXPECT_EQ(pay->HCTxtPayment->text().trimmed(), "136,500");
        pay->HCTxtPayment->setText("7000");
        ASSERT_TRUE(pay->Save());
    });
    d.press(Qt::Key_Return);
    setModalHandler({});
    // Only the supplier changes while the amount stays 7,000, so the totals stay 63,000 and 1,600.
    EXPECT_EQ(rows()[1], "2026-03-10/한솔식자재/7000/0");
    EXPECT_EQ(rows().last(), "[합 계]//63000/1600");
    EXPECT_EQ(takeModalLeftOpen(), 0);
    expectBooksAgree("after the edit");
}

TEST_F(PaymentList, AListWithoutATotalsRowGetsOneWithTheFirstAddedPayment) {
    list = std::make_unique<L>(gDBBasic);
    grid = list->spList;
    SupplierPayment p;
    p.fldCode = 9;
    p.fldPaymentDate = "2026-03-02";
    p.fldAmount = Currency::fromWhole(500);
    // The window was never refreshed, so its sheet has no totals row yet. Adding with true creates
    // one from this payment alone, and the unset discount counts as 0.
    list->LinkUpdatePayment(p, "바다수산", true);
    EXPECT_EQ(rows(), (QStringList{"2026-03-02/바다수산/500/0", "[합 계]//500/0"}));
}

}  // namespace

// The payments list shows amounts, discounts and their totals by the decimals setting: a payment of
// 1,234.56 and its total are not shown as 1,235 at two decimals.
TEST_F(PaymentList, FiguresShowByTheSetting) {
    // The seeded rows give way to two with fractional amounts. Only the displayed figures are
    // checked here, so NowBalance is left as SetUp set it.
    ASSERT_TRUE(gDBBasic.exec("DELETE FROM Pay"));
    ASSERT_TRUE(gDBBasic.exec("INSERT INTO Pay (CODE, PayDate, TCode, Amount, DC, Bigo) VALUES"
                              " (1, '2026-03-02', '000001', 1234.56, 0.25, ''), (2, '2026-03-03', '000002', 1000, 0, '')"));
    struct Case {
        int decimals;
        QStringList amounts, dcs;  // the two payments, then the totals row
    };
    // At 0 decimals each figure is rounded for display: 1,234.56 shows 1,235, its total 2,234.56
    // shows 2,235, and the 0.25 discount and its total show 0.
    const Case cases[] = {
        {2, {"1,234.56", "1,000.00", "2,234.56"}, {"0.25", "0.00", "0.25"}},
        {0, {"1,235", "1,000", "2,235"}, {"0", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decimals);
        // open() builds a new window after the setting changes, so each case formats with its own
        // setting.
        appState().gDecimalPlaces = c.decimals;
        open();
        ASSERT_EQ(grid->MaxRows(), 3);
        QStringList amounts, dcs;
        for (int r = 1; r <= 3; ++r) {
            amounts << grid->DisplayText(L::cAmount, r);
            dcs << grid->DisplayText(L::cDC, r);
        }
        EXPECT_EQ(amounts, c.amounts);
        EXPECT_EQ(dcs, c.dcs);
    }
}
