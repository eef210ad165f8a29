// A date typed in a short form ("20261213", "1213", "13") and never left, then a search, a print or
// an export by its key or its button: the boxes are completed first, as Enter completes them, so a
// list holds the period its boxes show. Stored dates compare as text: read as it was typed,
// "20261213" as a to-date takes in every later day and "20261212" as a from-date finds nothing. A
// text that is no date is refused with the accepted forms, its box gets back its date, and nothing
// is read, printed or exported.
#include <functional>
#include <memory>

#include <QFile>
#include <QTemporaryDir>

#include "StatementsFixture.h"
#include "common/DateWidgets.h"
#include "common/GridPrinter.h"
#include "platform/Spread.h"
#include "statements/BalanceListWindow.h"
#include "statements/LedgerWindow.h"
#include "statements/PeriodListWindow.h"
#include "support/FixedClock.h"
#include "support/SpreadDriver.h"
#include "support/TypedDates.h"

using namespace pel;
using pel::test::StatementsDb;

namespace {

using test::DatedPress;
using test::DatedWindow;
using test::TypedDateCase;

class ShortDateLists : public StatementsDb {
protected:
    test::FixedClock today{QDate(2026, 12, 16), QTime(10, 0)};
    QTemporaryDir pdfDir;

    void SetUp() override {
        StatementsDb::SetUp();
        addProduct("000001", "김치찌개", "", 1000);
        addSupplier("000001", "가나상사", 0);
        addCustomer("000001", "가나식당", 0);
        // A week with every movement each day: read as typed, a to-date "20261213" takes in the 14th
        // and 15th, a from-date "1212" the 10th and 11th.
        for (int d = 10; d <= 15; ++d) {
            const QString date = QStringLiteral("2026-12-%1").arg(d);
            addSold("000001", date + "-12-00-00", d - 9);
            addDeposit(date + "-12-00-00", 0, money(1000 * d), money(0), 1);
            addBuy(d, date, "000001", "000001", 1, 100 * d, money(0), money(100 * d));
            addPay(d, date, "000001", money(10 * d), money(0));
            addCredit(d, date, "000001", "외상", money(0), money(100 * d));
            addReceive(d, date, "000001", money(10 * d), money(0));
        }
        createGridPrinter(QStringLiteral("Pelmora"));
        GridPrinter::setPdfOutput(pdf());
    }
    void TearDown() override {
        GridPrinter::setPdfOutput({});
        releaseGridPrinter();
        StatementsDb::TearDown();
    }
    QString pdf() const { return pdfDir.filePath(QStringLiteral("list.pdf")); }

    // The window with what a press clicks on it: the period lists' second key option, the balance
    // lists' zero balances.
    DatedWindow open(const QString& form) {
        const statements::Connections books{gDBBasic, gDBCredit, gDBReport};
        const auto periodList = [](std::unique_ptr<PeriodListWindow> w) {
            QAbstractButton* second = w->optKey[1];
            DatedWindow d = test::datedWindow(std::move(w));
            d.order = second;
            return d;
        };
        const auto ledger = [](std::unique_ptr<ClientLedgerWindow> w) { return test::datedWindow(std::move(w)); };
        const auto balanceList = [](std::unique_ptr<BalanceListWindow> w) {
            QAbstractButton* zero = w->chkAll;
            DatedWindow d = test::datedWindow(std::move(w));
            d.zeroBalance = zero;
            return d;
        };
        if (form == SalesListWindow::kFormName) return periodList(std::make_unique<SalesListWindow>(gDBBasic));
        if (form == CollectionListWindow::kFormName) return periodList(std::make_unique<CollectionListWindow>(gDBBasic));
        if (form == SupplierLedgerWindow::kFormName) return ledger(std::make_unique<SupplierLedgerWindow>(books));
        if (form == CustomerLedgerWindow::kFormName) return ledger(std::make_unique<CustomerLedgerWindow>(books));
        if (form == SupplierBalanceWindow::kFormName) return balanceList(std::make_unique<SupplierBalanceWindow>(books));
        if (form == CustomerBalanceWindow::kFormName) return balanceList(std::make_unique<CustomerBalanceWindow>(books));
        ADD_FAILURE() << form.toStdString();
        return {};
    }
    // A window whose boxes hold 2026-12-12 – 2026-12-13, shown and active.
    DatedWindow openOnThePeriod(const QString& form) {
        DatedWindow w = open(form);
        if (!w) return w;
        EXPECT_TRUE(test::showOnPeriod(w, "2026-12-12", "2026-12-13"));
        return w;
    }
    // The list of 2026-12-12 – 2026-12-13, the dates set whole, read as press reads it.
    QStringList listedWhole(const QString& form, DatedPress press) {
        DatedWindow w = openOnThePeriod(form);
        if (!w) return {};
        if (press == DatedPress::Order) test::pressOn(w, press);
        else w.btnView->click();
        return test::spreadRows(*w.spList);
    }
};

TEST_F(ShortDateLists, AShortFormIsCompletedBeforeTheListIsRead) {
    // Each a short form of its box's date: 2026-12-12 (box 0) or 2026-12-13 (box 1).
    const TypedDateCase cases[] = {
        {"FrmListSale", DatedPress::F5, 1, "20261213"},
        {"FrmListSale", DatedPress::View, 0, "20261212"},
        {"FrmListSale", DatedPress::F5, 0, "12"},
        {"FrmListSale", DatedPress::Order, 1, "13"},
        {"FrmListReceipts", DatedPress::F5, 0, "20261212"},
        {"FrmListReceipts", DatedPress::View, 1, "1213"},
        {"FrmListReceipts", DatedPress::Order, 0, "1212"},
        {"FrmListLedger", DatedPress::F5, 0, "20261212"},
        {"FrmListLedger", DatedPress::View, 1, "13"},
        {"FrmListLedger_Credit", DatedPress::F5, 1, "1213"},
        {"FrmListLedger_Credit", DatedPress::View, 0, "12"},
        {"FrmListBalance", DatedPress::F5, 0, "1212"},
        {"FrmListBalance", DatedPress::View, 1, "20261213"},
        {"FrmListBalance_Credit", DatedPress::F5, 1, "13"},
        {"FrmListBalance_Credit", DatedPress::View, 0, "20261212"},
        {"FrmListBalance_Credit", DatedPress::ZeroBalance, 1, "1213"},
    };
    for (const TypedDateCase& c : cases) {
        SCOPED_TRACE(test::caseName(c));
        const QStringList whole = listedWhole(c.form, c.press);
        ASSERT_FALSE(whole.isEmpty());
        EXPECT_FALSE(whole.join('\n').contains("2026-12-14"));
        DatedWindow w = openOnThePeriod(c.form);
        ASSERT_TRUE(w);
        test::typeAndPress(w, c);
        EXPECT_EQ(w.dateBar->text(0), "2026-12-12");
        EXPECT_EQ(w.dateBar->text(1), "2026-12-13");
        EXPECT_EQ(test::spreadRows(*w.spList), whole);
        EXPECT_EQ(prompts.count(), 0u) << prompts.texts().join('\n').toStdString();
    }
}

// The sales list of 2026-12-12 – 2026-12-13 as the period lists show it, checked by hand: two days
// of one product, and the payments of those days.
TEST_F(ShortDateLists, TheTypedToDateTakesInNoLaterDay) {
    DatedWindow sales = openOnThePeriod(SalesListWindow::kFormName);
    test::typeInto(sales.dateBar->spDate(1), "20261213");
    test::pressKey(Qt::Key_F5);
    EXPECT_EQ(test::spreadRows(*sales.spList),
              (QStringList{"2026-12-12|12-00-00|1|김치찌개|3|1000|3000|000001", "2026-12-13|12-00-00|1|김치찌개|4|1000|4000|000001",
                           "[합 계]||||7||7000|"}));
    sales.window.reset();
    DatedWindow payments = openOnThePeriod(CollectionListWindow::kFormName);
    test::typeInto(payments.dateBar->spDate(0), "20261212");
    test::pressKey(Qt::Key_F5);
    const Spread& g = *payments.spList;
    ASSERT_EQ(g.MaxRows(), 3);
    EXPECT_EQ(g.GetText(1, 3), "[합 계]");
    EXPECT_EQ(g.GetText(5, 3), "25000");
}

TEST_F(ShortDateLists, PrintAndExportCompleteTheBoxesFirst) {
    struct Case {
        TypedDateCase typing;
        bool searchedFirst;  // a ledger built prints the period it was built for
        const char* period;  // printed; empty for the export
    } cases[] = {
        {{"FrmListSale", DatedPress::F8, 1, "20261213"}, true, "( 검색기간: 2026-12-12 00:00 - 2026-12-13 23:59 )"},
        {{"FrmListSale", DatedPress::Print, 0, "1212"}, true, "( 검색기간: 2026-12-12 00:00 - 2026-12-13 23:59 )"},
        {{"FrmListLedger_Credit", DatedPress::Print, 1, "13"}, false, "( 검색기간: 2026-12-12 - 2026-12-13 )"},
        {{"FrmListSale", DatedPress::Export, 1, "1213"}, true, ""},
        {{"FrmListLedger_Credit", DatedPress::Export, 0, "12"}, true, ""},
    };
    for (const Case& c : cases) {
        const TypedDateCase& t = c.typing;
        SCOPED_TRACE(test::caseName(t));
        QFile::remove(pdf());
        prompts.clear();
        DatedWindow w = openOnThePeriod(t.form);
        ASSERT_TRUE(w);
        if (c.searchedFirst) w.btnView->click();
        test::typeInto(w.dateBar->spDate(t.box), t.typed);
        if (t.press == DatedPress::Export) prompts.answer(MsgAnswer::No);
        test::pressOn(w, t.press);
        EXPECT_EQ(w.dateBar->text(0), "2026-12-12");
        EXPECT_EQ(w.dateBar->text(1), "2026-12-13");
        if (t.press == DatedPress::Export) {
            ASSERT_EQ(prompts.count(), 1u);
            EXPECT_EQ(prompts.last().text, "엑셀로 자료를 내보내기 하시겠습니까?");
            continue;
        }
        EXPECT_EQ(prompts.count(), 0u) << prompts.texts().join('\n').toStdString();
        const QString printed = test::printedText(pdf());
        EXPECT_TRUE(printed.contains(QString::fromUtf8(c.period))) << printed.toStdString();
    }
}

// The sales list prints the period its rows were read with: boxes moved on after the search (to
// 12-15, not searched) do not put another period above the rows of 12-12 – 12-13.
TEST_F(ShortDateLists, ThePrintNamesThePeriodTheRowsWereReadWith) {
    for (DatedPress press : {DatedPress::F8, DatedPress::Print}) {
        SCOPED_TRACE(test::pressName(press));
        QFile::remove(pdf());
        DatedWindow w = openOnThePeriod("FrmListSale");
        ASSERT_TRUE(w);
        w.btnView->click();
        w.dateBar->setText(1, "2026-12-15");
        test::pressOn(w, press);
        const QString printed = test::printedText(pdf());
        EXPECT_TRUE(printed.contains("( 검색기간: 2026-12-12 00:00 - 2026-12-13 23:59 )")) << printed.toStdString();
    }
}

TEST_F(ShortDateLists, AnUnreadableDateIsRefusedAndNothingIsRead) {
    const TypedDateCase cases[] = {
        {"FrmListSale", DatedPress::F5, 1, "2026139"},     {"FrmListSale", DatedPress::View, 0, "2026139"},
        {"FrmListSale", DatedPress::F8, 1, "2026139"},     {"FrmListSale", DatedPress::Print, 0, "2026139"},
        {"FrmListSale", DatedPress::Export, 1, "2026139"}, {"FrmListReceipts", DatedPress::F5, 1, "2026139"},
        {"FrmListReceipts", DatedPress::View, 0, "2026139"}, {"FrmListLedger", DatedPress::F5, 0, "2026139"},
        {"FrmListLedger", DatedPress::View, 1, "2026139"}, {"FrmListLedger_Credit", DatedPress::F5, 1, "2026139"},
        {"FrmListLedger_Credit", DatedPress::Print, 0, "2026139"},
        {"FrmListLedger_Credit", DatedPress::Export, 1, "2026139"},
        {"FrmListBalance", DatedPress::View, 1, "2026139"}, {"FrmListBalance_Credit", DatedPress::F5, 0, "2026139"},
        {"FrmListSale", DatedPress::Order, 0, "2026139"}, {"FrmListBalance", DatedPress::ZeroBalance, 1, "2026139"},
    };
    for (const TypedDateCase& c : cases) {
        SCOPED_TRACE(test::caseName(c));
        QFile::remove(pdf());
        prompts.clear();
        DatedWindow w = openOnThePeriod(c.form);
        ASSERT_TRUE(w);
        w.btnView->click();
        const QStringList listed = test::spreadRows(*w.spList);
        // The box moves on without a new search: a search now would list another period.
        const QString held = c.box == 0 ? "2026-12-10" : "2026-12-15";
        w.dateBar->setText(c.box, held);
        DateBox* box = w.dateBar->spDate(c.box);
        test::typeAndPress(w, c);
        ASSERT_EQ(prompts.count(), 1u) << prompts.texts().join('\n').toStdString();
        EXPECT_TRUE(prompts.last().text.startsWith("[2026139]는 날짜형식이 아닙니다.")) << prompts.last().text.toStdString();
        EXPECT_EQ(box->text(), held);
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(test::spreadRows(*w.spList), listed);
        EXPECT_FALSE(QFile::exists(pdf()));
        if (c.press == DatedPress::Order) {  // the option that shows the list's order
            EXPECT_TRUE(static_cast<PeriodListWindow&>(*w.window).optKey[0]->isChecked());
        }
    }
}

// F4 on a line another station changed since the list read it reads the list again: the period as
// the boxes show it, a short form still in a box completed first.
TEST_F(ShortDateLists, AListReadAgainAfterF4CompletesTheBoxesFirst) {
    DatedWindow w = openOnThePeriod(SalesListWindow::kFormName);
    w.btnView->click();
    ASSERT_EQ(w.spList->GetText(5, 1), "3");
    ASSERT_TRUE(gDBBasic.exec("UPDATE SaleView SET Quant = 8 WHERE DealDate = '2026-12-12-12-00-00'"));
    w.spList->SetActiveCell(1, 1);
    test::typeInto(w.dateBar->spDate(1), "1213");
    prompts.answer(MsgAnswer::Yes);
    test::pressKey(Qt::Key_F4);
    ASSERT_EQ(prompts.count(), 2u);
    EXPECT_EQ(prompts.last().text, "다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요.");
    EXPECT_EQ(w.dateBar->text(1), "2026-12-13");
    EXPECT_EQ(test::spreadRows(*w.spList),
              (QStringList{"2026-12-12|12-00-00|1|김치찌개|8|1000|8000|000001", "2026-12-13|12-00-00|1|김치찌개|4|1000|4000|000001",
                           "[합 계]||||12||12000|"}));
}

}  // namespace
