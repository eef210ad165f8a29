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
#include "support/TypedDates.h"

using namespace pel;
using pel::test::ProductDb;

namespace {

enum class StockPress { F5, View, Order };

const char* stockPressName(StockPress p) {
    return p == StockPress::F5 ? "F5" : p == StockPress::View ? "조회" : "정렬";
}

struct StockDateCase {
    const char* form;
    StockPress press;
    int box;
    const char* typed;  // a short form of its date: 2026-12-10 (box 0) or 2026-12-11 (box 1)
};

QStringList stockListRows(const Spread& g) {
    QStringList out;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        QStringList cells;
        for (int c = 1; c <= g.MaxCols(); ++c) cells << g.GetText(c, r);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

void pressOnStock(ListWindow& w, StockPress p) {
    switch (p) {
    case StockPress::F5: test::pressKey(Qt::Key_F5); break;
    case StockPress::View: test::clickButton(w.btnView); break;
    case StockPress::Order: test::clickButton(w.optSort[1]); break;
    }
}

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
    std::unique_ptr<ListWindow> open(const QString& form) {
        // Each window opens in its first order; the order option is the second.
        for (const char* key : {"재고현황SORTKEY", "재고수정내역SORTKEY"})
            SettingsStore::set(kAppSettings, kSectionEnv, QString::fromUtf8(key), QStringLiteral("0"));
        std::unique_ptr<ListWindow> w;
        if (form == PeriodStockWindow::kFormName) w = std::make_unique<PeriodStockWindow>(gDBBasic, gDBReport);
        else if (form == StockCorrectionHistoryWindow::kFormName) w = std::make_unique<StockCorrectionHistoryWindow>(gDBBasic);
        if (!w) {
            ADD_FAILURE() << form.toStdString();
            return w;
        }
        w->dateBar->setText(0, "2026-12-10");
        w->dateBar->setText(1, "2026-12-11");
        EXPECT_TRUE(test::showActive(*w));
        return w;
    }
    // The list of 2026-12-10 – 2026-12-11 in the order press leaves, the dates set whole.
    QStringList listedWhole(const QString& form, StockPress press) {
        auto w = open(form);
        if (!w) return {};
        if (press == StockPress::Order) pressOnStock(*w, press);
        w->btnView->click();
        return stockListRows(*w->spList);
    }
};

TEST_F(ShortDateStock, AShortFormIsCompletedBeforeTheListIsRead) {
    const StockDateCase cases[] = {
        {"FrmListStock", StockPress::F5, 1, "20261211"},
        {"FrmListStock", StockPress::View, 0, "1210"},
        {"FrmEditStockList", StockPress::F5, 0, "10"},
        {"FrmEditStockList", StockPress::View, 1, "20261211"},
        {"FrmEditStockList", StockPress::Order, 1, "1211"},
    };
    for (const StockDateCase& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + stockPressName(c.press) + " box " + std::to_string(c.box) + " " +
                     c.typed);
        const QStringList whole = listedWhole(c.form, c.press);
        ASSERT_FALSE(whole.isEmpty());
        auto w = open(c.form);
        ASSERT_TRUE(w);
        test::typeInto(w->dateBar->spDate(c.box), c.typed);
        pressOnStock(*w, c.press);
        EXPECT_EQ(w->dateBar->text(0), "2026-12-10");
        EXPECT_EQ(w->dateBar->text(1), "2026-12-11");
        EXPECT_EQ(stockListRows(*w->spList), whole);
        EXPECT_EQ(prompts.count(), 0u) << prompts.texts().join('\n').toStdString();
    }
}

// The figures of 2026-12-10 – 2026-12-11, checked by hand: 두부 opens at 100, takes in 10 + 11,
// sells 1 + 2, loses 2 to corrections and closes at 116, 58,000 at 500.
TEST_F(ShortDateStock, TheTypedToDateTakesInNoLaterDay) {
    auto w = open(PeriodStockWindow::kFormName);
    test::typeInto(w->dateBar->spDate(1), "20261211");
    test::pressKey(Qt::Key_F5);
    const Spread& g = *w->spList;
    int row = 1;
    while (row <= g.MaxRows() && g.GetText(2, row) != "000001") ++row;
    ASSERT_LE(row, g.MaxRows());
    QStringList figures;
    for (int c = 6; c <= 12; ++c) figures << g.GetText(c, row);
    EXPECT_EQ(figures, (QStringList{"100", "21", "3", "-2", "116", "500", "58000"}));
}

TEST_F(ShortDateStock, AnUnreadableDateIsRefusedAndNothingIsRead) {
    const StockDateCase cases[] = {
        {"FrmListStock", StockPress::F5, 1, "2026139"},
        {"FrmListStock", StockPress::View, 0, "2026139"},
        {"FrmEditStockList", StockPress::F5, 0, "2026139"},
        {"FrmEditStockList", StockPress::View, 1, "2026139"},
        {"FrmEditStockList", StockPress::Order, 1, "2026139"},
    };
    for (const StockDateCase& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + stockPressName(c.press) + " box " + std::to_string(c.box));
        prompts.clear();
        auto w = open(c.form);
        ASSERT_TRUE(w);
        w->btnView->click();
        const QStringList listed = stockListRows(*w->spList);
        const QString held = c.box == 0 ? "2026-12-12" : "2026-12-15";  // not searched yet
        w->dateBar->setText(c.box, held);
        DateBox* box = w->dateBar->spDate(c.box);
        test::typeInto(box, c.typed);
        pressOnStock(*w, c.press);
        ASSERT_EQ(prompts.count(), 1u) << prompts.texts().join('\n').toStdString();
        EXPECT_TRUE(prompts.last().text.startsWith("[2026139]는 날짜형식이 아닙니다.")) << prompts.last().text.toStdString();
        EXPECT_EQ(box->text(), held);
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(stockListRows(*w->spList), listed);
    }
}

}  // namespace
