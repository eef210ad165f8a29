// The credit book and the receipts list read their period as the boxes show it: a short form typed
// and never left ("20260311", "0311", "11") is completed before a key or a button reads the list
// (F5, 검색, Esc that drops the customer filter, F4 that reads the list again after a refusal); a
// text that is no date is refused and nothing is read.
#include <functional>
#include <memory>

#include <QPushButton>

#include "CreditFixture.h"
#include "common/CodeBox.h"
#include "common/DateWidgets.h"
#include "credit/CreditBookWindow.h"
#include "credit/ReceiptScreens.h"
#include "platform/Spread.h"
#include "support/SpreadDriver.h"
#include "support/TypedDates.h"

using namespace pel;
using namespace pel::credit;
using pel::test::CreditDb;

namespace {

using test::DatedPress;
using test::DatedWindow;
using test::TypedDateCase;

class ShortDateBooks : public CreditDb {
protected:
    void SetUp() override {
        CreditDb::SetUp();
        addClient("000001", "김철수");
        // A week up to today (2026-03-14): read as typed, a to-date "20260311" takes in the 12th to
        // the 14th.
        for (int d = 9; d <= 14; ++d) {
            const QString date = QStringLiteral("2026-03-%1").arg(d, 2, 10, QLatin1Char('0'));
            ASSERT_TRUE(gDBCredit.exec("INSERT INTO CREDIT (CODE, CREDITDATE, TCODE, DETAIL, PRICE, DC, TOTAL, BIGO,"
                                       " CreditTime) VALUES (?, ?, '000001', '외상', ?, 0, ?, '', '12-00-00')",
                                       {d - 8, date, 1000 * d, 1000 * d}));
            ASSERT_TRUE(gDBCredit.exec("INSERT INTO Receive (CODE, ReceiveDate, TCODE, Amount, DC, BIGO)"
                                       " VALUES (?, ?, '000001', ?, 0, '')",
                                       {d - 8, date, 100 * d}));
        }
    }
    // Either window on 2026-03-10 – 2026-03-11.
    DatedWindow open(const QString& form) {
        DatedWindow b;
        if (form == CreditBookWindow::kFormName)
            b = test::datedWindow(std::make_unique<CreditBookWindow>(gDBCredit));
        else if (form == ReceiptListWindow::kFormName)
            b = test::datedWindow(std::make_unique<ReceiptListWindow>(gDBCredit));
        if (!b) {
            ADD_FAILURE() << form.toStdString();
            return b;
        }
        EXPECT_TRUE(test::showOnPeriod(b, "2026-03-10", "2026-03-11"));
        return b;
    }
    // The list of 2026-03-10 – 2026-03-11, the dates set whole.
    QStringList listedWhole(const QString& form) {
        DatedWindow b = open(form);
        if (!b) return {};
        b.btnView->click();
        return test::spreadRows(*b.spList);
    }
};

TEST_F(ShortDateBooks, AShortFormIsCompletedBeforeTheListIsRead) {
    // Each a short form of its box's date: 2026-03-10 (box 0) or 2026-03-11 (box 1).
    const TypedDateCase cases[] = {
        {"FrmCredit", DatedPress::F5, 1, "20260311"},
        {"FrmCredit", DatedPress::Search, 0, "0310"},
        {"FrmCredit", DatedPress::Esc, 1, "11"},
        {"FrmReceiveList", DatedPress::F5, 0, "20260310"},
        {"FrmReceiveList", DatedPress::Search, 1, "311"},
    };
    for (const TypedDateCase& c : cases) {
        SCOPED_TRACE(test::caseName(c));
        const QStringList whole = listedWhole(c.form);
        ASSERT_FALSE(whole.isEmpty());
        EXPECT_FALSE(whole.join('\n').contains("2026-03-12"));
        DatedWindow b = open(c.form);
        ASSERT_TRUE(b);
        if (c.press == DatedPress::Esc) b.party->setText("김");  // a filter for Esc to drop
        test::typeAndPress(b, c);
        EXPECT_EQ(b.dateBar->text(0), "2026-03-10");
        EXPECT_EQ(b.dateBar->text(1), "2026-03-11");
        EXPECT_EQ(test::spreadRows(*b.spList), whole);
        EXPECT_EQ(prompts.count(), 0u) << prompts.texts().join('\n').toStdString();
    }
}

// F4 on a receipt another station deleted since the list showed it is refused and reads the list
// again: the period as the boxes show it, a short form still in a box completed first.
TEST_F(ShortDateBooks, TheReceiptsReadAgainAfterARefusedF4CompleteTheBoxesFirst) {
    DatedWindow b = open(ReceiptListWindow::kFormName);
    b.btnView->click();
    ASSERT_EQ(b.spList->GetText(ReceiptListWindow::cDate, 1), "2026-03-10");
    ASSERT_TRUE(gDBCredit.exec("DELETE FROM Receive WHERE CODE = 2"));  // the 10th's, elsewhere
    b.spList->SetActiveCell(ReceiptListWindow::cName, 1);
    test::typeInto(b.dateBar->spDate(1), "0311");
    prompts.answer(MsgAnswer::Yes);
    test::pressKey(Qt::Key_F4);
    ASSERT_EQ(prompts.count(), 2u);
    EXPECT_EQ(prompts.texts().value(0), "선택된 수금자료를 정말로 삭제 하시겠습니까?");
    EXPECT_EQ(b.dateBar->text(1), "2026-03-11");
    QStringList dates;
    for (int r = 1; r <= b.spList->MaxRows(); ++r) dates << b.spList->GetText(ReceiptListWindow::cDate, r);
    EXPECT_EQ(dates, (QStringList{"2026-03-11", "[합 계]"}));
}

TEST_F(ShortDateBooks, AnUnreadableDateIsRefusedAndNothingIsRead) {
    const TypedDateCase cases[] = {
        {"FrmCredit", DatedPress::F5, 1, "2026139"},
        {"FrmCredit", DatedPress::Search, 0, "2026139"},
        {"FrmCredit", DatedPress::Esc, 1, "2026139"},
        {"FrmReceiveList", DatedPress::F5, 0, "2026139"},
        {"FrmReceiveList", DatedPress::Search, 1, "2026139"},
    };
    for (const TypedDateCase& c : cases) {
        SCOPED_TRACE(test::caseName(c));
        prompts.clear();
        DatedWindow b = open(c.form);
        ASSERT_TRUE(b);
        b.btnView->click();
        const QStringList listed = test::spreadRows(*b.spList);
        const QString held = c.box == 0 ? "2026-03-09" : "2026-03-13";  // not searched yet
        b.dateBar->setText(c.box, held);
        if (c.press == DatedPress::Esc) b.party->setText("김");
        DateBox* box = b.dateBar->spDate(c.box);
        test::typeAndPress(b, c);
        ASSERT_EQ(prompts.count(), 1u) << prompts.texts().join('\n').toStdString();
        EXPECT_TRUE(prompts.last().text.startsWith("[2026139]는 날짜형식이 아닙니다.")) << prompts.last().text.toStdString();
        EXPECT_EQ(box->text(), held);
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(test::spreadRows(*b.spList), listed);
    }
}

}  // namespace
