#include "PurchaseFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/CodeBox.h"
#include "common/TextHelpers.h"
#include "purchase/PaymentDialog.h"

using namespace pel;
using namespace pel::purchase;

namespace {

struct RecordingList : PaymentListSink {
    struct Call {
        int code;
        QString name;
        bool added;
        qint64 amount;
    };
    void LinkUpdatePayment(const SupplierPayment& p, const QString& clientName, bool bAdd) override {
        calls.push_back({p.fldCode, clientName, bAdd, p.fldAmount.wholeUnits()});
    }
    std::vector<Call> calls;
};

class PaymentDialogTest : public test::PurchaseDb {
protected:
    // Types text into box as a person would (the box's text selected first) and leaves it with Tab.
    static void typeInto(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    static QString plain(const QLineEdit* box) { return box->text().trimmed(); }
};

TEST_F(PaymentDialogTest, OpenedForASupplierProposesItsWholePayable) {
    gDBBasic.exec("UPDATE Trader SET BaseBalance = 125000, NowBalance = 125000 WHERE CODE = '000001'");
    PaymentDialog d(gDBBasic);
    d.setClientID("000001");
    d.setMode(1);
    d.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(d.windowTitle(), "출금 등록");
    EXPECT_EQ(d.txtClient->text(), "000001 한솔식자재");
    EXPECT_EQ(plain(d.HCTxtBalancePrev), "125,000");
    EXPECT_EQ(plain(d.HCTxtPayment), "125,000");
    EXPECT_EQ(plain(d.HCTxtBalanceNow), "0");
    typeInto(d.HCTxtPayment, "100000");
    typeInto(d.HCTxtDC, "5000");
    EXPECT_EQ(plain(d.HCTxtBalanceNow), "20,000");
    ASSERT_TRUE(d.Save());
    EXPECT_EQ(payable("000001"), 20000);
    EXPECT_EQ(value("SELECT Amount || '/' || DC FROM Pay WHERE CODE = 1").toString(), "100000/5000");
    expectBooksAgree("after the dialog's save");
}

TEST_F(PaymentDialogTest, SaveChecksInOrderAndStoresNothingOnARefusal) {
    struct Case {
        const char* what;
        QString date, supplier, payment, dc;
        QString message;  // "" = saved
    };
    const Case cases[] = {
        {"no supplier", "2026-03-15", "", "1000", "0", "[고객명]은(는) 필수 입력 사항입니다."},
        {"nothing paid", "2026-03-15", "000001", "0", "0", "지불액이 입력되지 않았습니다."},
        // A date typed wrong and saved with F2 straight from the box is caught at the save.
        {"impossible date", "2026-02-30", "000001", "1000", "0", "잘못된 날짜 형식입니다.\r\n정확한 날짜 형식을 입력하세요."},
        {"discount only", "2026-03-15", "000001", "0", "500", ""},
        {"negative payment", "2026-03-15", "000001", "-300", "0", ""},
    };
    for (const auto& c : cases) {
        prompts.clear();
        const int before = count("Pay");
        PaymentDialog d(gDBBasic);
        d.setMode(1);
        if (!c.supplier.isEmpty()) d.setClientID(c.supplier);
        d.txtDate->setText(c.date);
        d.HCTxtPayment->setText(c.payment);
        d.HCTxtDC->setText(c.dc);
        const bool saved = d.Save();
        EXPECT_EQ(saved, c.message.isEmpty()) << c.what;
        EXPECT_EQ(count("Pay"), before + (saved ? 1 : 0)) << c.what;
        if (!c.message.isEmpty()) {
            ASSERT_GE(prompts.count(), 1u) << c.what;
            EXPECT_EQ(prompts.shown().front().req.text, c.message) << c.what;
        } else {
            EXPECT_EQ(prompts.floats().size(), 1u) << c.what;
        }
    }
    expectBooksAgree("after the saves");
}

TEST_F(PaymentDialogTest, ContinueAddSavesEachUnderANewKeyAndReloadsThePayable) {
    RecordingList list;
    PaymentDialog d(gDBBasic);
    d.setMode(1);
    d.ChkContinueAdd->setChecked(true);
    d.setCallForm(&list);
    d.show();
    // The supplier typed by name and resolved with Enter.
    d.txtClient->setFocus();
    d.txtClient->setText("한솔");  // as an input method commits it
    QTest::keyClick(d.txtClient, Qt::Key_Return);
    ASSERT_EQ(d.txtClient->text(), "000001 한솔식자재");
    EXPECT_EQ(plain(d.HCTxtBalancePrev), "200,000");
    d.HCTxtPayment->setText("50000");
    ASSERT_TRUE(d.Save());
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.txtClient->text(), "000001 한솔식자재");
    EXPECT_EQ(plain(d.HCTxtBalancePrev), "150,000");  // what is left after the first payment
    d.HCTxtPayment->setText("30000");
    ASSERT_TRUE(d.Save());
    ASSERT_EQ(list.calls.size(), 2u);
    EXPECT_EQ(list.calls[0].code, 1);
    EXPECT_EQ(list.calls[1].code, 2);
    EXPECT_TRUE(list.calls[0].added && list.calls[1].added);
    EXPECT_EQ(list.calls[1].name, "한솔식자재");
    EXPECT_EQ(list.calls[1].amount, 30000);
    EXPECT_EQ(payable("000001"), 120000);
    expectBooksAgree("after two continued adds");
}

TEST_F(PaymentDialogTest, EditHidesTheBalancesAndReportsTheNewSupplier) {
    ASSERT_TRUE(gDBBasic.exec("INSERT INTO Pay (CODE, PayDate, TCode, Amount, DC, Bigo) VALUES (4, '2026-03-02', '000001', 50000, 1000, '메모')"));
    gDBBasic.exec("UPDATE Trader SET NowBalance = 149000 WHERE CODE = '000001'");
    RecordingList list;
    PaymentDialog d(gDBBasic);
    d.setMode(2);
    d.setCCode(4);
    d.setCallForm(&list);
    d.show();
    EXPECT_EQ(d.windowTitle(), "출금 수정");
    EXPECT_FALSE(d.HCTxtBalancePrev->isVisible());
    EXPECT_FALSE(d.HCTxtBalanceNow->isVisible());
    EXPECT_FALSE(d.ChkContinueAdd->isVisible());
    EXPECT_EQ(d.txtDate->text(), "2026-03-02");
    EXPECT_EQ(plain(d.HCTxtPayment), "50,000");  // the stored amount, not the payable
    EXPECT_EQ(plain(d.HCTxtDC), "1,000");
    EXPECT_EQ(d.HCTxtMemo->text(), "메모");
    d.setClientID("000002");
    d.HCTxtPayment->setText("60000");
    d.HCTxtDC->setText("1000");
    ASSERT_TRUE(d.Save());
    ASSERT_EQ(list.calls.size(), 1u);
    EXPECT_EQ(list.calls[0].name, "바다수산");
    EXPECT_FALSE(list.calls[0].added);
    EXPECT_EQ(list.calls[0].code, 4);
    EXPECT_EQ(payable("000001"), 200000);
    EXPECT_EQ(payable("000002"), -61000);
    EXPECT_EQ(count("Pay"), 1);
}

TEST_F(PaymentDialogTest, CloseSkipsTheDateCheck) {
    PaymentDialog d(gDBBasic);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.txtDate->setFocus();
    d.txtDate->setText("2026-13-01");
    QTest::mouseClick(d.btnClose, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(PaymentDialogTest, LeavingAWrongDateKeepsTheFocusThere) {
    PaymentDialog d(gDBBasic);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.txtDate->setFocus();
    d.txtDate->setText("2026-13-01");
    d.HCTxtMemo->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, "잘못된 날짜 형식입니다.\r\n정확한 날짜 형식을 입력하세요.");
    EXPECT_EQ(QApplication::focusWidget(), d.txtDate);
}

}  // namespace

// At two decimals the amount box takes no more decimals than the setting; a payment stored with
// more (before the setting was lowered) shows as stored, and an edit of its memo alone stores the
// amount and the payable unchanged.
TEST_F(PaymentDialogTest, TheBoxTakesTheSettingsDecimalsAndAnEditKeepsWhatItDidNotChange) {
    appState().gDecimalPlaces = 2;
    prompts.clear();
    {
        PaymentDialog d(gDBBasic);
        d.setMode(1);
        d.setClientID("000001");
        d.HCTxtPayment->setText("1234.567");
        EXPECT_FALSE(d.Save());
        EXPECT_EQ(prompts.texts(), QStringList{"[지불액]에는 소수점 이하 2자리까지 입력할 수 있습니다."});
        EXPECT_EQ(count("Pay"), 0);
        d.HCTxtPayment->setText("1234.56");
        d.HCTxtDC->setText("0.005");
        prompts.clear();
        EXPECT_FALSE(d.Save());
        EXPECT_EQ(prompts.texts(), QStringList{"[D/C]에는 소수점 이하 2자리까지 입력할 수 있습니다."});
        EXPECT_EQ(count("Pay"), 0);
    }
    ASSERT_TRUE(gDBBasic.exec("INSERT INTO Pay (CODE, PayDate, TCode, Amount, DC, Bigo) VALUES (1, '2026-03-02', '000001', 1234.567, 0, '')"));
    gDBBasic.exec("UPDATE Trader SET NowBalance = 198765.433 WHERE CODE = '000001'");
    const QString payableBefore = value("SELECT NowBalance FROM Trader WHERE CODE = '000001'").toString();
    PaymentDialog d(gDBBasic);
    d.setMode(2);
    d.setCCode(1);
    EXPECT_EQ(plain(d.HCTxtPayment), "1,234.567");
    d.HCTxtMemo->setText("메모만 고침");
    prompts.clear();
    ASSERT_TRUE(d.Save()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(value("SELECT Amount || '/' || DC || '/' || Bigo FROM Pay WHERE CODE = 1").toString(), "1234.567/0/메모만 고침");
    EXPECT_EQ(value("SELECT NowBalance FROM Trader WHERE CODE = '000001'").toString(), payableBefore);
}

// 잔액 adds as the save does: where the payment's sum or the payable it leaves is past the money
// range (or could not be stored as it is), it shows no figure and says why, instead of a wrapped
// one (10,001.1616 for two amounts of the top on 10,000).
TEST_F(PaymentDialogTest, BalancePastTheRangeShowsTheRangeSentence) {
    struct Case {
        const char* what;
        QString payable;
        int decimals;
        QString payment, dc, shown;  // shown "" = no figure and the range sentence
    };
    const Case cases[] = {
        {"the top as payment and as D/C on 10,000", "10000", 0, "922337203685477", "922337203685477", ""},
        {"1,234.56 paid on 800,000,000,000,000", "800000000000000", 2, "1234.56", "0", ""},
        {"the top paid on 10,000", "10000", 0, "922337203685477", "0", "-922,337,203,675,477"},
        {"1,234.56 paid on 1,234.56", "1234.56", 2, "1234.56", "0", "0"},
        // 9,999.56 would be left, but the payment's column would not give back its figure.
        {"800,000,000,000,000.44 less a D/C of as much but 0.44 on 10,000", "10000", 2, "800000000000000.44",
         "-800000000000000", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(gDBBasic.exec("UPDATE Trader SET NowBalance = " + c.payable + " WHERE CODE = '000001'"));
        appState().gDecimalPlaces = c.decimals;
        PaymentDialog d(gDBBasic);
        d.setClientID("000001");
        d.setMode(1);
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        prompts.clear();
        typeInto(d.HCTxtPayment, c.payment);
        typeInto(d.HCTxtDC, c.dc);
        EXPECT_EQ(plain(d.HCTxtBalanceNow), c.shown);
        // Told as each amount is left while the payable is past the range.
        QStringList said = prompts.texts();
        said.removeDuplicates();
        EXPECT_EQ(said, c.shown.isEmpty() ? QStringList{BalanceRangeText()} : QStringList{});
        d.reject();
    }

    EXPECT_EQ(count("Pay"), 0);
}

// The payable shows as stored, as the receipt dialog shows a receivable (at two decimals 1,234.56
// showed as 1,235 and the payment proposed from it left -0.44), and the proposal pays it whole.
TEST_F(PaymentDialogTest, ThePayableShowsAsStoredAndTheProposalPaysItWhole) {
    struct Case {
        int decimals;
        QString payable, shown;
    };
    const Case cases[] = {
        {2, "1234.56", "1,234.56"},
        {0, "1234.56", "1,234.56"},
        {0, "125000", "125,000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payable.toStdString() + " at " + std::to_string(c.decimals));
        ASSERT_TRUE(gDBBasic.exec("DELETE FROM Pay"));
        ASSERT_TRUE(gDBBasic.exec("UPDATE Trader SET BaseBalance = " + c.payable + ", NowBalance = " + c.payable +
                                  " WHERE CODE = '000001'"));
        appState().gDecimalPlaces = c.decimals;
        PaymentDialog d(gDBBasic);
        d.setMode(1);
        d.setClientID("000001");
        EXPECT_EQ(plain(d.HCTxtBalancePrev), c.shown);
        EXPECT_EQ(plain(d.HCTxtPayment), c.shown);
        prompts.clear();
        ASSERT_TRUE(d.Save()) << prompts.texts().join('|').toStdString();
        EXPECT_EQ(value("SELECT NowBalance FROM Trader WHERE CODE = '000001'").toString(), "0");
        expectBooksAgree(qPrintable(c.payable));
    }
}
