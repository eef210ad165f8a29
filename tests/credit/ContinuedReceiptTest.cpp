// 입금 등록 with "입금 계속 등록하기" ticked keeps the customer after a save: 미수금액 then shows what
// the customer owes as stored once the save has ended (another station's credit booked meanwhile
// too), no amount is proposed, and the next amount typed is reckoned from it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "CreditFixture.h"
#include "common/CodeBox.h"
#include "credit/ReceiptScreens.h"
#include "support/TypedDates.h"

using namespace pel;
using namespace pel::credit;

namespace {

using ContinuedReceipt = test::CreditStationsDb;

// Calls back after each save, as the receipts list does; here another station books a credit for
// the customer at that moment.
struct OtherStationMeanwhile : ReceiveListSink {
    sql::Database* other = nullptr;
    long long credit = 0;
    void LinkUpdateReceive(const Receipt&, const QString&, bool) override {
        if (credit == 0) return;
        ASSERT_TRUE(other->exec("INSERT INTO CREDIT (CODE, CREDITDATE, TCODE, DETAIL, PRICE, DC, TOTAL, BIGO, CreditTime)"
                                " VALUES (99, '2026-03-14', '000001', '', ?1, 0, ?1, '', '14-05-10')",
                                {credit}));
        ASSERT_TRUE(other->exec("UPDATE Client SET NowBalance = NowBalance + ? WHERE CODE = '000001'", {credit}));
    }
};

TEST_F(ContinuedReceipt, TheKeptCustomerShowsWhatItOwesAfterTheSave) {
    struct Case {
        const char* what;
        long long otherCredit;
        const char* owes;   // 미수금액 after the first save
        const char* after;  // 잔액 once 500 is typed
        long long stored;   // NowBalance after the second save
    } cases[] = {
        {"alone", 0, "19,036", "18,536", 18536},
        {"another station's credit meanwhile", 1000, "20,036", "19,536", 19536},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(gDBCredit.exec("DELETE FROM Receive"));
        ASSERT_TRUE(gDBCredit.exec("DELETE FROM CREDIT"));
        ASSERT_TRUE(gDBCredit.exec("DELETE FROM Client"));
        addClient("000001", QString::fromUtf8("김철수"), 24036, 24036);
        OtherStationMeanwhile sink;
        sink.other = &other;
        sink.credit = c.otherCredit;

        ReceiptDialog dlg(gDBCredit);
        dlg.setMode(1);
        dlg.ChkContinueAdd->setChecked(true);
        dlg.setCallForm(&sink);
        dlg.show();
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        dlg.txtClient->setFocus();
        dlg.txtClient->setText(QString::fromUtf8("김철수"));  // as an input method commits it
        QTest::keyClick(dlg.txtClient, Qt::Key_Return);
        ASSERT_EQ(dlg.txtClient->code(), "000001");
        ASSERT_EQ(dlg.HCTxtBalancePrev->text(), "24,036");
        test::typeInto(dlg.HCTxtReceive, "5000");
        QTest::keyClick(dlg.HCTxtReceive, Qt::Key_Tab);
        ASSERT_EQ(dlg.HCTxtBalanceNow->text(), "19,036");
        dlg.btnSave->click();
        ASSERT_TRUE(dlg.isVisible());
        EXPECT_EQ(prompts.texts(), QStringList{});

        EXPECT_EQ(dlg.txtClient->code(), "000001");
        EXPECT_EQ(dlg.HCTxtBalancePrev->text(), c.owes);
        EXPECT_EQ(dlg.HCTxtReceive->text(), "0");
        EXPECT_EQ(dlg.HCTxtBalanceNow->text(), c.owes);

        test::typeInto(dlg.HCTxtReceive, "500");
        QTest::keyClick(dlg.HCTxtReceive, Qt::Key_Tab);
        EXPECT_EQ(dlg.HCTxtBalanceNow->text(), c.after);
        sink.credit = 0;
        dlg.btnSave->click();
        EXPECT_EQ(now("000001"), c.stored);
        EXPECT_EQ(dlg.HCTxtBalancePrev->text(), c.after);
        EXPECT_EQ(unbalanced(), "");
        dlg.reject();
    }
}

}  // namespace
