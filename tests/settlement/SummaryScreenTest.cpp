// The settlement summary window as the owner uses it: it opens on the latest closing, quantity
// edits move the figures by what they change, 결산수정 stores them and 결산취소 removes the closing.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Spread.h"
#include "settlement/SettlementSummaryWindow.h"
#include "support/SpreadDriver.h"
#include "SettlementFixture.h"

namespace pel::test {
namespace {

using SummaryScreen = SmallDay;

QStringList gridRows(const Spread& g) {
    QStringList out;
    for (int r = 1; r <= g.MaxRows(); ++r)
        out << g.GetText(1, r) + ":" + g.GetText(2, r) + ":" + g.GetText(3, r) + ":" + g.GetText(4, r);
    return out;
}

QStringList boxes(const SettlementSummaryWindow& w) {
    QStringList out;
    for (auto* b : w.txtInput) out << b->text();
    return out;
}

TEST_F(SummaryScreen, OpensOnTheLatestClosingAndShowsTheDay) {
    SettlementSummaryWindow w(gDBBasic, gDBCredit);
    w.InitForm();
    EXPECT_EQ(w.txtDate[0]->text() + " " + w.cmbTime[0]->currentText(), "2026-03-13 23-00-00");
    EXPECT_EQ(w.txtDate[1]->text() + " " + w.cmbTime[1]->currentText(), "2026-03-14 22-00-00");
    EXPECT_EQ(prompts.texts(), QStringList{u8("삭제된 메뉴가 존재합니다.\n\n수금액과 판매액이 다소 다를 수 있습니다")});
    EXPECT_EQ(gridRows(*w.grdList), (QStringList{u8("김치찌개:3:24000:000001"), u8("된장찌개:3:21000:000002"),
                                                 u8("소주:2:9000:000003")}));
    EXPECT_EQ(gridRows(*w.grdList2), QStringList{u8("소주:1:4500:000003")});
    EXPECT_EQ(gridRows(*w.grdList3), QStringList{u8("신한카드:19400:600:1")});
    EXPECT_EQ(w.pnlCaption->text(), u8("총합계 :  54,000원 "));
    EXPECT_EQ(boxes(w), (QStringList{"25,000", "19,400", "44,400", "1,000", "600", "1,600", "120,000", "150,500",
                                     "8,000", "5,500", "54,000", "49,900"}));
    EXPECT_TRUE(w.Modify->isEnabled());
    EXPECT_TRUE(w.CanCle->isEnabled());

    // Both sides at the same closing: an empty period.
    w.txtDate[0]->setText("2026-03-14");
    EXPECT_EQ(w.cmbTime[0]->currentText(), "22-00-00");
    w.cmbTime[0]->setCurrentIndex(0);
    prompts.clear();
    w.Search();
    EXPECT_EQ(prompts.texts(), QStringList{u8("결산정보가 존재하지 않습니다.")});
    EXPECT_FALSE(w.Modify->isEnabled());
}

TEST_F(SummaryScreen, QuantityEditsBookWhatTheyChangeAndTheCorrectionAndCancellationRoundTrip) {
    SettlementSummaryWindow w(gDBBasic, gDBCredit);
    w.InitForm();
    prompts.clear();
    SpreadDriver d(*w.grdList);
    d.editCell(2, 1, "4");  // one stew more
    d.editCell(2, 2, "2");  // one soybean stew less
    SpreadDriver::flush();
    EXPECT_EQ(w.grdList->GetText(3, 1), "32000");
    EXPECT_EQ(w.grdList->GetText(3, 2), "14000");
    // The discount, fee and credit the day already had stay out of the cash: 8,000 - 7,000 only.
    EXPECT_EQ(w.cashDiff().toPlainString(), "1000");
    EXPECT_EQ(w.txtInput[0]->text(), "26,000");
    EXPECT_EQ(w.txtInput[2]->text(), "45,400");
    EXPECT_EQ(w.pnlCaption->text(), u8("총합계 :  55,000원 "));

    {
        ModalSteps steps;
        steps.passGate();
        prompts.answer(MsgAnswer::Ok);
        w.Modify->click();
    }
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().caption, u8("결산수정"));
    ASSERT_EQ(prompts.floats().size(), 1u);
    EXPECT_EQ(prompts.floats()[0].text, u8("결산내역을 수정하였습니다."));
    EXPECT_EQ(rows("SELECT PCode||':'||Quant||':'||Gubun FROM SaleView WHERE TableNo = 0 ORDER BY PCode"),
              (QStringList{"000001:1.0:0", "000002:-1.0:0"}));
    EXPECT_EQ(rows("SELECT Kum FROM Deposit WHERE TableNo = 0"), QStringList{"1000"});
    EXPECT_DOUBLE_EQ(nowStock("000001"), 49);
    EXPECT_DOUBLE_EQ(nowStock("000002"), 51);

    w.Search();  // the stored day now equals what was shown
    EXPECT_EQ(w.grdList->GetText(2, 1) + "/" + w.grdList->GetText(2, 2), "4/2");
    EXPECT_EQ(w.txtInput[0]->text(), "26,000");
    EXPECT_EQ(w.cashDiff().toPlainString(), "0");

    prompts.clear();
    {
        ModalSteps steps;
        steps.passGate();
        prompts.answer(MsgAnswer::Ok);
        w.CanCle->click();
    }
    EXPECT_EQ(prompts.last().caption, u8("결산취소"));
    ASSERT_EQ(prompts.floats().size(), 1u);
    EXPECT_EQ(prompts.floats()[0].text, u8("결산을 취소하였습니다."));
    EXPECT_EQ(magamRows(), QStringList{"2026-03-13-23-00-00:100000"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SaleView WHERE TableNo = 0"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Deposit WHERE TableNo = 0"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SaleView WHERE DealDate = '2026-03-14-22-00-00'"), QStringList{"1"});
    EXPECT_DOUBLE_EQ(nowStock("000001"), 50);
    EXPECT_DOUBLE_EQ(nowStock("000002"), 50);
    EXPECT_FALSE(w.Modify->isEnabled());
    EXPECT_FALSE(w.CanCle->isEnabled());
    EXPECT_EQ(w.cmbTime[1]->currentText(), "23-59-59");
    EXPECT_EQ(w.txtInput[0]->text(), "0");
}

// A sold quantity below zero is refused as letters are: the cell keeps its figure and nothing is booked.
TEST_F(SummaryScreen, NegativeOrLetteredQuantityIsRefused) {
    SettlementSummaryWindow w(gDBBasic, gDBCredit);
    w.InitForm();
    prompts.clear();
    const QString before = w.grdList->GetText(2, 1), cash = w.txtInput[0]->text();
    SpreadDriver d(*w.grdList);
    for (const char* typed : {"-1", "abc", "-0.5"}) {
        d.editCell(2, 1, typed);
        SpreadDriver::flush();
        EXPECT_EQ(w.grdList->GetText(2, 1), before) << typed;
    }
    EXPECT_EQ(w.cashDiff().toPlainString(), "0");
    EXPECT_EQ(w.txtInput[0]->text(), cash);
    d.editCell(2, 1, "0");  // none sold is a figure
    SpreadDriver::flush();
    EXPECT_EQ(w.grdList->GetText(2, 1), "0");
}

// A quantity whose amount passes the money range is refused as the other number checks are: a
// Korean sentence, the cell back to its figure, no figure moved.
TEST_F(SummaryScreen, AQuantityWhoseAmountPassesTheMoneyRangeIsRefused) {
    SettlementSummaryWindow w(gDBBasic, gDBCredit);
    w.InitForm();
    prompts.clear();
    const QStringList before = gridRows(*w.grdList), shown = boxes(w);
    const QString total = w.pnlCaption->text();
    SpreadDriver d(*w.grdList);
    d.editCell(2, 1, "99999999999999");
    SpreadDriver::flush();
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text,
              u8("판매량이 너무 커서 금액을 계산할 수 없습니다.\n\n금액은 922,337,203,685,477원을 넘을 수 없습니다."));
    EXPECT_EQ(gridRows(*w.grdList), before);
    EXPECT_EQ(boxes(w), shown);
    EXPECT_EQ(w.pnlCaption->text(), total);
    EXPECT_EQ(w.cashDiff().toPlainString(), "0");
}

TEST_F(SummaryScreen, TheGateRefusedOrTheQuestionCancelledChangesNothing) {
    SettlementSummaryWindow w(gDBBasic, gDBCredit);
    w.InitForm();
    prompts.clear();
    SpreadDriver d(*w.grdList);
    d.editCell(2, 1, "4");
    SpreadDriver::flush();
    {
        ModalSteps steps;
        steps.then([](QDialog& dlg) { dlg.reject(); });
        w.Modify->click();
    }
    {
        ModalSteps steps;
        steps.passGate();
        prompts.answer(MsgAnswer::Cancel);
        w.CanCle->click();
    }
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SaleView WHERE TableNo = 0"), QStringList{"0"});
    EXPECT_EQ(magamRows().size(), 2);
    EXPECT_EQ(w.cashDiff().toPlainString(), "8000");
}

}  // namespace
}  // namespace pel::test
