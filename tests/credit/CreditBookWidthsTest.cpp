// The credit book's figure cells: totals as large as the book's rows make show whole, never as "#",
// the strip keeps to the list's columns, and a figure the cells refuse is told.
#include <gtest/gtest.h>

#include <QTest>

#include "CreditFixture.h"
#include "credit/CreditBookWindow.h"
#include "platform/Spread.h"
#include "support/SpreadDriver.h"

using namespace pel;
using namespace pel::credit;

namespace {

class CreditBookWidths : public test::CreditDb {};

// Twelve rows of the largest amount a cell takes, at two decimals: totals past 10 trillion.
TEST_F(CreditBookWidths, TotalsPastTenTrillionShowWhole) {
    appState().gDecimalPlaces = 2;
    addClient("000001", "김철수", 0, 11999999999988);
    for (int i = 1; i <= 12; ++i)
        ASSERT_TRUE(gDBCredit.exec("INSERT INTO CREDIT (CODE, CREDITDATE, TCODE, DETAIL, PRICE, DC, TOTAL, BIGO)"
                                   " VALUES (?, '2026-03-14', '000001', '', 999999999999, 0, 999999999999, '')",
                                   {i}));
    ASSERT_EQ(unbalanced(), "");
    CreditBookWindow w(gDBCredit);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    test::SpreadDriver::flush();
    const std::initializer_list<int> cols{CreditBookWindow::cPrice, CreditBookWindow::cDc, CreditBookWindow::cTotal};
    EXPECT_EQ(w.spTotal->DisplayText(CreditBookWindow::cPrice, 1), "11,999,999,999,988.00");
    EXPECT_EQ(test::unfitCells(*w.spTotal, cols), QStringList{});
    EXPECT_EQ(test::unfitCells(*w.spList, cols), QStringList{});
    EXPECT_EQ(test::stripDrift(*w.spList, *w.spTotal, CreditBookWindow::cMemo), QStringList{});
}

// A thousand customers each owing the largest amount a cell takes: totals past the money range,
// which the strip shows from their digits, show whole too.
TEST_F(CreditBookWidths, TotalsPastTheMoneyRangeShowWhole) {
    appState().gDecimalPlaces = 2;
    ASSERT_TRUE(gDBCredit.exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
        "INSERT INTO Client (CODE, EnterDate, Name, BaseBalance, NowBalance, Phone1, Phone2, Post, Addr1, Addr2,"
        " BirthDay, MemoDay, Bigo) SELECT printf('%06d', i), '2026-01-01', '고객' || i, 0, 999999999999, '', '', '',"
        " '', '', '', '', '' FROM n"));
    ASSERT_TRUE(gDBCredit.exec(
        "INSERT INTO CREDIT (CODE, CREDITDATE, TCODE, DETAIL, PRICE, DC, TOTAL, BIGO)"
        " SELECT CAST(CODE AS INTEGER), '2026-03-14', CODE, '', 999999999999, 0, 999999999999, '' FROM Client"));
    ASSERT_EQ(unbalanced(), "");
    CreditBookWindow w(gDBCredit);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    test::SpreadDriver::flush();
    const std::initializer_list<int> cols{CreditBookWindow::cPrice, CreditBookWindow::cTotal};
    EXPECT_EQ(w.spTotal->DisplayText(CreditBookWindow::cPrice, 1), "999,999,999,999,000.00");
    EXPECT_EQ(test::unfitCells(*w.spTotal, cols), QStringList{});
    EXPECT_EQ(test::stripDrift(*w.spList, *w.spTotal, CreditBookWindow::cMemo), QStringList{});
}

// What the amount cells take no figure from ("1,5", a lone point) is told, never dropped without a
// word, and the row stays as stored.
TEST_F(CreditBookWidths, AFigureTheCellsRefuseIsTold) {
    addClient("000001", "김철수", 0, 5000);
    ASSERT_TRUE(gDBCredit.exec("INSERT INTO CREDIT (CODE, CREDITDATE, TCODE, DETAIL, PRICE, DC, TOTAL, BIGO)"
                               " VALUES (1, '2026-03-14', '000001', '', 5000, 0, 5000, '')"));
    CreditBookWindow w(gDBCredit);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    test::SpreadDriver::flush();
    test::SpreadDriver d(*w.spList);
    const struct {
        int col;
        const char* typed;
        const char* box;
    } cases[] = {{CreditBookWindow::cPrice, "1,5", "[금액]에 숫자를 입력하세요."},
                 {CreditBookWindow::cDc, ".", "[할인금액]에 숫자를 입력하세요."}};
    for (const auto& c : cases) {
        prompts.clear();
        d.editCell(c.col, 1, QString::fromLatin1(c.typed));
        test::SpreadDriver::flush();
        EXPECT_EQ(prompts.texts(), QStringList{QString::fromUtf8(c.box)}) << c.typed;
    }
    EXPECT_EQ(w.spList->GetText(CreditBookWindow::cPrice, 1), "5000");
    EXPECT_EQ(value("SELECT PRICE || '/' || DC || '/' || TOTAL FROM CREDIT").toString(), "5000.0/0/5000");
    EXPECT_EQ(unbalanced(), "");
}

// An amount typed with more decimals than its cell takes is refused with the boxes' decimals
// sentence, never rounded into another amount and stored: the row, the balance and the cell stay as
// they were. An amount of exactly the places the cell takes is stored as typed.
TEST_F(CreditBookWidths, AnAmountWithMoreDecimalsThanItsCellTakesIsRefused) {
    using W = CreditBookWindow;
    const struct {
        int decimals;
        int col;
        const char* typed;
        const char* box;     // nullptr: taken
        const char* stored;  // PRICE/DC/TOTAL afterwards
    } cases[] = {{0, W::cPrice, "1.5", "[금액]에는 소수점 이하를 입력할 수 없습니다. 정수로 입력하세요.", "5000.0/0/5000"},
                 {0, W::cDc, "0.5", "[할인금액]에는 소수점 이하를 입력할 수 없습니다. 정수로 입력하세요.", "5000.0/0/5000"},
                 {2, W::cPrice, "1.555", "[금액]에는 소수점 이하 2자리까지 입력할 수 있습니다.", "5000.0/0/5000"},
                 {2, W::cDc, "0.125", "[할인금액]에는 소수점 이하 2자리까지 입력할 수 있습니다.", "5000.0/0/5000"},
                 {0, W::cPrice, "4000.00", nullptr, "4000.0/0/4000"},
                 {2, W::cPrice, "1.55", nullptr, "1.55/0/2"}};
    addClient("000001", "김철수", 0, 5000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(gDBCredit.exec("DELETE FROM CREDIT"));
        ASSERT_TRUE(gDBCredit.exec("UPDATE Client SET NowBalance = 5000"));
        ASSERT_TRUE(gDBCredit.exec("INSERT INTO CREDIT (CODE, CREDITDATE, TCODE, DETAIL, PRICE, DC, TOTAL, BIGO)"
                                   " VALUES (1, '2026-03-14', '000001', '', 5000, 0, 5000, '')"));
        appState().gDecimalPlaces = c.decimals;
        CreditBookWindow w(gDBCredit);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        test::SpreadDriver::flush();
        test::SpreadDriver d(*w.spList);
        const QString before = w.spList->GetText(c.col, 1);
        prompts.clear();
        d.editCell(c.col, 1, QString::fromLatin1(c.typed));
        test::SpreadDriver::flush();
        EXPECT_EQ(prompts.texts(), c.box ? QStringList{QString::fromUtf8(c.box)} : QStringList{});
        if (c.box) {
            EXPECT_EQ(w.spList->GetText(c.col, 1), before);
        }
        EXPECT_EQ(value("SELECT PRICE || '/' || DC || '/' || TOTAL FROM CREDIT").toString(), c.stored);
        EXPECT_EQ(unbalanced(), "");
    }
}

}  // namespace
