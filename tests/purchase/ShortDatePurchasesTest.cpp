// The purchase book and the supplier payments list read their period as the boxes show it: a
// short form typed and never left ("20260311", "0311", "11") is completed before a key or a button
// reads the list (F5, 검색, Esc that drops the supplier filter); a text that is no date is refused
// and nothing is read.
#include <memory>

#include <QPushButton>

#include "PurchaseFixture.h"
#include "common/CodeBox.h"
#include "common/DateWidgets.h"
#include "platform/Spread.h"
#include "purchase/PaymentListWindow.h"
#include "purchase/PurchaseBookWindow.h"
#include "support/SpreadDriver.h"
#include "support/TypedDates.h"

using namespace pel;
using namespace pel::purchase;
using pel::test::PurchaseDb;

namespace {

using test::DatedPress;
using test::DatedWindow;
using test::TypedDateCase;

class ShortDatePurchases : public PurchaseDb {
protected:
    void SetUp() override {
        PurchaseDb::SetUp();
        // A week up to the day before today (2026-03-15): read as typed, a to-date "20260311" takes
        // in the 12th to the 14th.
        for (int d = 9; d <= 14; ++d) {
            const QString date = QStringLiteral("2026-03-%1").arg(d, 2, 10, QLatin1Char('0'));
            ASSERT_TRUE(gDBBasic.exec("INSERT INTO Buy (CODE, BuyDate, TCode, PCode, Quantity, Price, DC, Total, Bigo)"
                                      " VALUES (?, ?, '000001', '000001', 1, ?, 0, ?, '')",
                                      {d - 8, date, 1000 * d, 1000 * d}));
            ASSERT_TRUE(gDBBasic.exec("INSERT INTO Pay (CODE, PayDate, TCode, Amount, DC, Bigo)"
                                      " VALUES (?, ?, '000001', ?, 0, '')",
                                      {d - 8, date, 100 * d}));
        }
    }
    // Either window on 2026-03-10 – 2026-03-11.
    DatedWindow open(const QString& form) {
        DatedWindow s;
        if (form == PurchaseBookWindow::kFormName)
            s = test::datedWindow(std::make_unique<PurchaseBookWindow>(gDBBasic));
        else if (form == PaymentListWindow::kFormName)
            s = test::datedWindow(std::make_unique<PaymentListWindow>(gDBBasic));
        if (!s) {
            ADD_FAILURE() << form.toStdString();
            return s;
        }
        EXPECT_TRUE(test::showOnPeriod(s, "2026-03-10", "2026-03-11"));
        return s;
    }
    // The list of 2026-03-10 – 2026-03-11, the dates set whole.
    QStringList listedWhole(const QString& form) {
        DatedWindow s = open(form);
        if (!s) return {};
        s.btnView->click();
        return test::spreadRows(*s.spList);
    }
};

TEST_F(ShortDatePurchases, AShortFormIsCompletedBeforeTheListIsRead) {
    // Each a short form of its box's date: 2026-03-10 (box 0) or 2026-03-11 (box 1).
    const TypedDateCase cases[] = {
        {"FrmPurchase", DatedPress::F5, 1, "20260311"},
        {"FrmPurchase", DatedPress::Search, 0, "0310"},
        {"FrmPurchase", DatedPress::Esc, 1, "11"},
        {"FrmPayList", DatedPress::F5, 0, "20260310"},
        {"FrmPayList", DatedPress::Search, 1, "311"},
    };
    for (const TypedDateCase& c : cases) {
        SCOPED_TRACE(test::caseName(c));
        const QStringList whole = listedWhole(c.form);
        ASSERT_FALSE(whole.isEmpty());
        EXPECT_FALSE(whole.join('\n').contains("2026-03-12"));
        DatedWindow s = open(c.form);
        ASSERT_TRUE(s);
        if (c.press == DatedPress::Esc) s.party->setText("한솔");  // a filter for Esc to drop
        test::typeAndPress(s, c);
        EXPECT_EQ(s.dateBar->text(0), "2026-03-10");
        EXPECT_EQ(s.dateBar->text(1), "2026-03-11");
        EXPECT_EQ(test::spreadRows(*s.spList), whole);
        EXPECT_EQ(prompts.count(), 0u) << prompts.texts().join('\n').toStdString();
    }
}

TEST_F(ShortDatePurchases, AnUnreadableDateIsRefusedAndNothingIsRead) {
    const TypedDateCase cases[] = {
        {"FrmPurchase", DatedPress::F5, 1, "2026139"},
        {"FrmPurchase", DatedPress::Search, 0, "2026139"},
        {"FrmPurchase", DatedPress::Esc, 1, "2026139"},
        {"FrmPayList", DatedPress::F5, 0, "2026139"},
        {"FrmPayList", DatedPress::Search, 1, "2026139"},
    };
    for (const TypedDateCase& c : cases) {
        SCOPED_TRACE(test::caseName(c));
        prompts.clear();
        DatedWindow s = open(c.form);
        ASSERT_TRUE(s);
        s.btnView->click();
        const QStringList listed = test::spreadRows(*s.spList);
        const QString held = c.box == 0 ? "2026-03-09" : "2026-03-13";  // not searched yet
        s.dateBar->setText(c.box, held);
        if (c.press == DatedPress::Esc) s.party->setText("한솔");
        DateBox* box = s.dateBar->spDate(c.box);
        test::typeAndPress(s, c);
        ASSERT_EQ(prompts.count(), 1u) << prompts.texts().join('\n').toStdString();
        EXPECT_TRUE(prompts.last().text.startsWith("[2026139]는 날짜형식이 아닙니다.")) << prompts.last().text.toStdString();
        EXPECT_EQ(box->text(), held);
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(test::spreadRows(*s.spList), listed);
    }
}

}  // namespace
