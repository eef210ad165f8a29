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
#include "support/TypedDates.h"

using namespace pel;
using namespace pel::purchase;
using pel::test::PurchaseDb;

namespace {

enum class PurchasePress { F5, Search, Esc };

const char* purchasePressName(PurchasePress p) {
    return p == PurchasePress::F5 ? "F5" : p == PurchasePress::Search ? "검색" : "Esc";
}

struct PurchaseScreen {
    std::unique_ptr<QWidget> window;
    DateRangeBar* dateBar = nullptr;
    Spread* spList = nullptr;
    QPushButton* btnView = nullptr;
    CodeBox* txtClient = nullptr;
};

struct PurchaseDateCase {
    const char* form;
    PurchasePress press;
    int box;
    const char* typed;  // a short form of its date: 2026-03-10 (box 0) or 2026-03-11 (box 1)
};

QStringList purchaseRows(const Spread& g) {
    QStringList out;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        QStringList cells;
        for (int c = 1; c <= g.MaxCols(); ++c) cells << g.GetText(c, r);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

void pressOnPurchase(PurchaseScreen& s, PurchasePress p) {
    switch (p) {
    case PurchasePress::F5: test::pressKey(Qt::Key_F5); break;
    case PurchasePress::Search: test::clickButton(s.btnView); break;
    case PurchasePress::Esc: test::pressKey(Qt::Key_Escape); break;
    }
}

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
    PurchaseScreen open(const QString& form) {
        PurchaseScreen s;
        if (form == PurchaseBookWindow::kFormName) {
            auto* w = new PurchaseBookWindow(gDBBasic);
            s = {std::unique_ptr<QWidget>(w), w->dateBar, w->spList, w->btnView, w->txtClient};
        } else if (form == PaymentListWindow::kFormName) {
            auto* w = new PaymentListWindow(gDBBasic);
            s = {std::unique_ptr<QWidget>(w), w->dateBar, w->spList, w->btnView, w->txtClient};
        } else {
            ADD_FAILURE() << form.toStdString();
            return s;
        }
        s.window->setAttribute(Qt::WA_DeleteOnClose, false);
        s.dateBar->setText(0, "2026-03-10");
        s.dateBar->setText(1, "2026-03-11");
        EXPECT_TRUE(test::showActive(*s.window));
        return s;
    }
    // The list of 2026-03-10 – 2026-03-11, the dates set whole.
    QStringList listedWhole(const QString& form) {
        PurchaseScreen s = open(form);
        if (!s.window) return {};
        s.btnView->click();
        return purchaseRows(*s.spList);
    }
};

TEST_F(ShortDatePurchases, AShortFormIsCompletedBeforeTheListIsRead) {
    const PurchaseDateCase cases[] = {
        {"FrmPurchase", PurchasePress::F5, 1, "20260311"},
        {"FrmPurchase", PurchasePress::Search, 0, "0310"},
        {"FrmPurchase", PurchasePress::Esc, 1, "11"},
        {"FrmPayList", PurchasePress::F5, 0, "20260310"},
        {"FrmPayList", PurchasePress::Search, 1, "311"},
    };
    for (const PurchaseDateCase& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + purchasePressName(c.press) + " box " + std::to_string(c.box) + " " +
                     c.typed);
        const QStringList whole = listedWhole(c.form);
        ASSERT_FALSE(whole.isEmpty());
        EXPECT_FALSE(whole.join('\n').contains("2026-03-12"));
        PurchaseScreen s = open(c.form);
        ASSERT_TRUE(s.window);
        if (c.press == PurchasePress::Esc) s.txtClient->setText("한솔");  // a filter for Esc to drop
        test::typeInto(s.dateBar->spDate(c.box), c.typed);
        pressOnPurchase(s, c.press);
        EXPECT_EQ(s.dateBar->text(0), "2026-03-10");
        EXPECT_EQ(s.dateBar->text(1), "2026-03-11");
        EXPECT_EQ(purchaseRows(*s.spList), whole);
        EXPECT_EQ(prompts.count(), 0u) << prompts.texts().join('\n').toStdString();
    }
}

TEST_F(ShortDatePurchases, AnUnreadableDateIsRefusedAndNothingIsRead) {
    const PurchaseDateCase cases[] = {
        {"FrmPurchase", PurchasePress::F5, 1, "2026139"},
        {"FrmPurchase", PurchasePress::Search, 0, "2026139"},
        {"FrmPurchase", PurchasePress::Esc, 1, "2026139"},
        {"FrmPayList", PurchasePress::F5, 0, "2026139"},
        {"FrmPayList", PurchasePress::Search, 1, "2026139"},
    };
    for (const PurchaseDateCase& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + purchasePressName(c.press) + " box " + std::to_string(c.box));
        prompts.clear();
        PurchaseScreen s = open(c.form);
        ASSERT_TRUE(s.window);
        s.btnView->click();
        const QStringList listed = purchaseRows(*s.spList);
        const QString held = c.box == 0 ? "2026-03-09" : "2026-03-13";  // not searched yet
        s.dateBar->setText(c.box, held);
        if (c.press == PurchasePress::Esc) s.txtClient->setText("한솔");
        DateBox* box = s.dateBar->spDate(c.box);
        test::typeInto(box, c.typed);
        pressOnPurchase(s, c.press);
        ASSERT_EQ(prompts.count(), 1u) << prompts.texts().join('\n').toStdString();
        EXPECT_TRUE(prompts.last().text.startsWith("[2026139]는 날짜형식이 아닙니다.")) << prompts.last().text.toStdString();
        EXPECT_EQ(box->text(), held);
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(purchaseRows(*s.spList), listed);
    }
}

}  // namespace
