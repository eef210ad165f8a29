// The period stock and the stock correction history read their period as the boxes show it: a
// short form typed and never left ("20261211", "1211", "11") is completed before a key, a button or
// an order option reads the list; a text that is no date is refused and nothing is read.
#include <memory>

#include <QRadioButton>

#include "ProductFixture.h"
#include "common/DateWidgets.h"
#include "platform/SettingsStore.h"
#include "platform/Spread.h"
#include "products/PeriodStockWindow.h"
#include "products/StockCorrectionHistoryWindow.h"
#include "support/FixedClock.h"
#include "support/SpreadDriver.h"
#include "support/TypedDates.h"

using namespace pel;
using pel::test::ProductDb;

namespace {

using test::DatedPress;
using test::DatedWindow;
using test::TypedDateCase;

class ShortDateStock : public ProductDb {
protected:
    test::FixedClock today{QDate(2026, 12, 16), QTime(10, 0)};

    void SetUp() override {
        ProductDb::SetUp();
        addClass("00001", "찌개류");
        addProduct("000001", "두부", "00001", 100, 0, false, 1, 500);
        addProduct("000002", "김치", "00001", 50, 0, false, 2, 1000);
        // A week of purchases, sales and corrections: read as typed, a to-date "20261211" takes in
        // the 12th to the 15th.
        int key = 0;
        for (int d = 10; d <= 15; ++d) {
            const QString date = QStringLiteral("2026-12-%1").arg(d);
            for (const char* code : {"000001", "000002"}) {
                ++key;
                addBuy(key, date, code, d);
                addSold(code, date + "-12-00-00", d - 9);
                addCorrection(key, date, code, -1);
            }
        }
    }
    // Either window on 2026-12-10 – 2026-12-11, its second order option the one Order clicks.
    DatedWindow open(const QString& form) {
        // Each window opens in its first order.
        for (const char* key : {"재고현황SORTKEY", "재고수정내역SORTKEY"})
            SettingsStore::set(kAppSettings, kSectionEnv, QString::fromUtf8(key), QStringLiteral("0"));
        std::unique_ptr<ListWindow> w;
        if (form == PeriodStockWindow::kFormName) w = std::make_unique<PeriodStockWindow>(gDBBasic, gDBReport);
        else if (form == StockCorrectionHistoryWindow::kFormName) w = std::make_unique<StockCorrectionHistoryWindow>(gDBBasic);
        if (!w) {
            ADD_FAILURE() << form.toStdString();
            return {};
        }
        QRadioButton* second = w->optSort[1];
        DatedWindow d = test::datedWindow(std::move(w));
        d.order = second;
        EXPECT_TRUE(test::showOnPeriod(d, "2026-12-10", "2026-12-11"));
        return d;
    }
    // The list of 2026-12-10 – 2026-12-11 in the order press leaves, the dates set whole.
    QStringList listedWhole(const QString& form, DatedPress press) {
        DatedWindow w = open(form);
        if (!w) return {};
        if (press == DatedPress::Order) test::pressOn(w, press);
        w.btnView->click();
        return test::spreadRows(*w.spList);
    }
};

TEST_F(ShortDateStock, AShortFormIsCompletedBeforeTheListIsRead) {
    // Each a short form of its box's date: 2026-12-10 (box 0) or 2026-12-11 (box 1).
    const TypedDateCase cases[] = {
        {"FrmListStock", DatedPress::F5, 1, "20261211"},
        {"FrmListStock", DatedPress::View, 0, "1210"},
        {"FrmEditStockList", DatedPress::F5, 0, "10"},
        {"FrmEditStockList", DatedPress::View, 1, "20261211"},
        {"FrmEditStockList", DatedPress::Order, 1, "1211"},
    };
    for (const TypedDateCase& c : cases) {
        SCOPED_TRACE(test::caseName(c));
        const QStringList whole = listedWhole(c.form, c.press);
        ASSERT_FALSE(whole.isEmpty());
        DatedWindow w = open(c.form);
        ASSERT_TRUE(w);
        test::typeAndPress(w, c);
        EXPECT_EQ(w.dateBar->text(0), "2026-12-10");
        EXPECT_EQ(w.dateBar->text(1), "2026-12-11");
        EXPECT_EQ(test::spreadRows(*w.spList), whole);
        EXPECT_EQ(prompts.count(), 0u) << prompts.texts().join('\n').toStdString();
    }
}

// The figures of 2026-12-10 – 2026-12-11, checked by hand: 두부 opens at 100, takes in 10 + 11,
// sells 1 + 2, loses 2 to corrections and closes at 116, 58,000 at 500.
TEST_F(ShortDateStock, TheTypedToDateTakesInNoLaterDay) {
    DatedWindow w = open(PeriodStockWindow::kFormName);
    test::typeInto(w.dateBar->spDate(1), "20261211");
    test::pressKey(Qt::Key_F5);
    const Spread& g = *w.spList;
    int row = 1;
    while (row <= g.MaxRows() && g.GetText(2, row) != "000001") ++row;
    ASSERT_LE(row, g.MaxRows());
    QStringList figures;
    for (int c = 6; c <= 12; ++c) figures << g.GetText(c, row);
    EXPECT_EQ(figures, (QStringList{"100", "21", "3", "-2", "116", "500", "58000"}));
}

TEST_F(ShortDateStock, AnUnreadableDateIsRefusedAndNothingIsRead) {
    const TypedDateCase cases[] = {
        {"FrmListStock", DatedPress::F5, 1, "2026139"},
        {"FrmListStock", DatedPress::View, 0, "2026139"},
        {"FrmEditStockList", DatedPress::F5, 0, "2026139"},
        {"FrmEditStockList", DatedPress::View, 1, "2026139"},
        {"FrmEditStockList", DatedPress::Order, 1, "2026139"},
    };
    for (const TypedDateCase& c : cases) {
        SCOPED_TRACE(test::caseName(c));
        prompts.clear();
        DatedWindow w = open(c.form);
        ASSERT_TRUE(w);
        w.btnView->click();
        const QStringList listed = test::spreadRows(*w.spList);
        const QString held = c.box == 0 ? "2026-12-12" : "2026-12-15";  // not searched yet
        w.dateBar->setText(c.box, held);
        DateBox* box = w.dateBar->spDate(c.box);
        test::typeAndPress(w, c);
        ASSERT_EQ(prompts.count(), 1u) << prompts.texts().join('\n').toStdString();
        EXPECT_TRUE(prompts.last().text.startsWith("[2026139]는 날짜형식이 아닙니다.")) << prompts.last().text.toStdString();
        EXPECT_EQ(box->text(), held);
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(test::spreadRows(*w.spList), listed);
    }
}

}  // namespace
