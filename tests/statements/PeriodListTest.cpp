// The period lists: key columns moved by the sort options, subtotals per first key, the kind and
// time filters, and the deletes of F4 with what they take along.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "StatementsFixture.h"
#include "common/DateWidgets.h"
#include "platform/Spread.h"
#include "common/CodeBox.h"
#include "payment/SaleClosing.h"
#include "statements/PeriodListWindow.h"
#include "statements/PeriodLists.h"
#include "support/SpreadDriver.h"
#include "support/TableDump.h"

using namespace pel;
using namespace pel::statements;
using pel::test::StatementsDb;

namespace {

QStringList headers(const Spread& g) {
    QStringList out;
    for (int c = 1; c <= 4; ++c) out << g.GetText(c, 0);
    return out;
}

TEST(KeyOrder, TheChosenKeyComesFirstAndTheOthersKeepTheirOrder) {
    using K = ListKey;
    struct Case {
        std::vector<K> choices;
        std::array<K, 4> after;
    } cases[] = {
        {{K::Table}, {K::Table, K::Date, K::Time, K::Fourth}},
        {{K::Table, K::Fourth}, {K::Fourth, K::Table, K::Date, K::Time}},
        {{K::Table, K::Fourth, K::Date}, {K::Date, K::Time, K::Fourth, K::Table}},
        {{K::Table, K::Date}, {K::Date, K::Time, K::Table, K::Fourth}},
        {{K::Fourth, K::Date}, {K::Date, K::Time, K::Fourth, K::Table}},
    };
    for (const Case& c : cases) {
        KeyOrder o;
        for (K k : c.choices) o.choose(k);
        EXPECT_EQ(o.keys, c.after);
    }
}

class Receipts : public StatementsDb {
protected:
    void SetUp() override {
        StatementsDb::SetUp();
        addDeposit("2026-05-01-09-00-00", 0, money(10000), money(0), 3);
        addDeposit("2026-05-01-12-30-00", 1, money(9500), money(500), 1);  // card with a cash part
        addDeposit("2026-05-01-12-30-00", 0, money(2000), money(0), 1);
        addCardTotal(1, "2026-05-01-12-30-00", 9500, 500);
        addDeposit("2026-05-01-18-00-00", 0, money(5000), money(100), 2);
        addDeposit("2026-05-02-12-00-00", 0, money(3000), money(0), 1);
        addDeposit("2026-05-03-12-00-00", 0, money(1), money(0), 1);  // after the period
    }
    void open(CollectionListWindow& w) {
        w.dateBar->setText(0, "2026-05-01");
        w.dateBar->setText(1, "2026-05-02");
        w.btnView->click();
    }
};

TEST_F(Receipts, SubtotalsPerFirstKeyAndTheTableOrder) {
    CollectionListWindow w(gDBBasic);
    open(w);
    EXPECT_EQ(test::spreadRows(*w.spList), (QStringList{
                                        "2026-05-01|09-00-00|3|현금|10000|0|2026-05-01-09-00-00",
                                        "2026-05-01|12-30-00|1|현금|2000|0|2026-05-01-12-30-00",
                                        "2026-05-01|12-30-00|1|카드|9500|500|2026-05-01-12-30-00",
                                        "2026-05-01|18-00-00|2|현금|5000|100|2026-05-01-18-00-00",
                                        "[소 계]||||26500|600|",
                                        "2026-05-02|12-00-00|1|현금|3000|0|2026-05-02-12-00-00",
                                        "[합 계]||||29500|600|",
                                    }));
    w.optKey[1]->click();
    EXPECT_EQ(headers(*w.spList), (QStringList{"테이블", "일자", "시간(HMS)", "구분"}));
    EXPECT_EQ(test::spreadRows(*w.spList), (QStringList{
                                        "1|2026-05-01|12-30-00|현금|2000|0|2026-05-01-12-30-00",
                                        "1|2026-05-01|12-30-00|카드|9500|500|2026-05-01-12-30-00",
                                        "1|2026-05-02|12-00-00|현금|3000|0|2026-05-02-12-00-00",
                                        "[소 계]||||14500|500|",
                                        "2|2026-05-01|18-00-00|현금|5000|100|2026-05-01-18-00-00",
                                        "3|2026-05-01|09-00-00|현금|10000|0|2026-05-01-09-00-00",
                                        "[합 계]||||29500|600|",
                                    }));
    w.cmbType->setCurrentIndex(2);  // 카드
    w.btnView->click();
    EXPECT_EQ(test::spreadRows(*w.spList), (QStringList{"1|2026-05-01|12-30-00|카드|9500|500|2026-05-01-12-30-00",
                                                "[합 계]||||9500|500|"}));
}

// A card row an earlier version stored with fractions reads as its card total, the figure the
// settlement counts: 19,519.5 / 500.5 is 19,520 / 500 (not 19,520 / 501 as each half shown alone).
TEST_F(Receipts, ACardRowStoredWithFractionsReadsAsItsCardTotal) {
    addDeposit("2026-05-02-13-00-00", 1, QVariant(19519.5), QVariant(500.5), 4);
    addCardTotal(3, "2026-05-02-13-00-00", 19520, 500);
    CollectionListWindow w(gDBBasic);
    open(w);
    const QStringList shown = test::spreadRows(*w.spList);
    ASSERT_EQ(shown.size(), 9);
    EXPECT_EQ(shown.mid(5, 3), (QStringList{"2026-05-02|12-00-00|1|현금|3000|0|2026-05-02-12-00-00",
                                         "2026-05-02|13-00-00|4|카드|19520|500|2026-05-02-13-00-00",
                                         "[소 계]||||22520|500|"}));
    EXPECT_EQ(w.spList->GetText(5, w.spList->MaxRows()) + "|" + w.spList->GetText(6, w.spList->MaxRows()), "49020|1100");
}

// A payment whose parts have fractions (25 paid 12.50 by card and 12.50 in cash, or 13.50 by card
// and 11.50 in cash) shows whole parts that add up, the same whichever kind the list shows: the card
// as its card total holds it, the cash with the card's fraction (11, never 12, beside a card of 14).
TEST_F(Receipts, APaymentWithFractionsShowsPartsThatAddUpForEveryKind) {
    addDeposit("2026-05-02-13-00-00", 1, QVariant(12.5), QVariant(0), 4);
    addDeposit("2026-05-02-13-00-00", 0, QVariant(12.5), QVariant(0), 4);
    addCardTotal(1, "2026-05-02-13-00-00", 12, 0);
    addDeposit("2026-05-02-14-00-00", 1, QVariant(13.5), QVariant(0), 5);
    addDeposit("2026-05-02-14-00-00", 0, QVariant(11.5), QVariant(0), 5);
    addCardTotal(1, "2026-05-02-14-00-00", 14, 0);
    struct Case {
        int kind;  // the kind box: 0 every kind, 1 cash, 2 card
        QStringList lines;
    };
    const Case cases[] = {
        {0,
         {"2026-05-02|13-00-00|4|현금|13|0|2026-05-02-13-00-00", "2026-05-02|13-00-00|4|카드|12|0|2026-05-02-13-00-00",
          "2026-05-02|14-00-00|5|현금|11|0|2026-05-02-14-00-00", "2026-05-02|14-00-00|5|카드|14|0|2026-05-02-14-00-00"}},
        {1, {"2026-05-02|13-00-00|4|현금|13|0|2026-05-02-13-00-00", "2026-05-02|14-00-00|5|현금|11|0|2026-05-02-14-00-00"}},
        {2, {"2026-05-02|13-00-00|4|카드|12|0|2026-05-02-13-00-00", "2026-05-02|14-00-00|5|카드|14|0|2026-05-02-14-00-00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CollectionListWindow w(gDBBasic);
        w.cmbType->setCurrentIndex(c.kind);
        w.dateBar->setText(0, "2026-05-02");
        w.dateBar->setText(1, "2026-05-02");
        w.btnView->click();
        QStringList expected = c.lines;
        if (c.kind != 2) expected.prepend("2026-05-02|12-00-00|1|현금|3000|0|2026-05-02-12-00-00");
        int amount = c.kind == 0 ? 3050 : c.kind == 1 ? 3024 : 26;
        expected << QStringLiteral("[합 계]||||%1|0|").arg(amount);
        EXPECT_EQ(test::spreadRows(*w.spList), expected);
    }
}

TEST_F(Receipts, TimesInEitherFormAndNothingElse) {
    CollectionListWindow w(gDBBasic);
    w.txtTime[0]->setText("12:00:00");
    open(w);
    EXPECT_EQ(w.txtTime[0]->text(), "12-00-00");
    EXPECT_EQ(w.spList->MaxRows(), 6);  // the payment at nine left out: four lines, a subtotal, the totals
    w.txtTime[0]->setText("12시");
    w.btnView->click();
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_TRUE(prompts.last().text.startsWith("시간을 확인하세요."));
    EXPECT_EQ(w.spList->MaxRows(), 6);  // the list as it was
}

TEST_F(Receipts, DeletingTheCashLineOfACardPaymentTakesTheWholePayment) {
    CollectionListWindow w(gDBBasic);
    open(w);
    w.spList->SetActiveCell(1, 2);  // the cash part of the card payment
    prompts.answer(MsgAnswer::Yes);
    w.DeleteSelected();
    EXPECT_EQ(prompts.last().caption, "수금삭제");
    EXPECT_EQ(value(gDBBasic, "SELECT COUNT(*) FROM Deposit WHERE DealDate = '2026-05-01-12-30-00'").toInt(), 0);
    EXPECT_EQ(value(gDBBasic, "SELECT COUNT(*) FROM CardTotal").toInt(), 0);
    // Both lines of the payment leave the list.
    EXPECT_EQ(w.spList->MaxRows(), 5);
    EXPECT_FALSE(test::spreadRows(*w.spList).join("\n").contains("12-30-00"));
    // A subtotal line has no payment to delete.
    w.spList->SetActiveCell(1, 3);
    w.DeleteSelected();
    EXPECT_EQ(prompts.last().text, "삭제할 자료를 선택하세요.");
}

// The subtotals and the totals follow each F4, without 조회.
TEST_F(Receipts, TheTotalsFollowEachDelete) {
    CollectionListWindow w(gDBBasic);
    open(w);
    const struct {
        int row;
        QStringList after;
    } steps[] = {
        {1,
         {"2026-05-01|12-30-00|1|현금|2000|0|2026-05-01-12-30-00", "2026-05-01|12-30-00|1|카드|9500|500|2026-05-01-12-30-00",
          "2026-05-01|18-00-00|2|현금|5000|100|2026-05-01-18-00-00", "[소 계]||||16500|600|",
          "2026-05-02|12-00-00|1|현금|3000|0|2026-05-02-12-00-00", "[합 계]||||19500|600|"}},
        {2,  // the card payment, both its lines; each day keeps one line and no subtotal
         {"2026-05-01|18-00-00|2|현금|5000|100|2026-05-01-18-00-00",
          "2026-05-02|12-00-00|1|현금|3000|0|2026-05-02-12-00-00", "[합 계]||||8000|100|"}},
        {2, {"2026-05-01|18-00-00|2|현금|5000|100|2026-05-01-18-00-00", "[합 계]||||5000|100|"}},
    };
    for (const auto& s : steps) {
        w.spList->SetActiveCell(1, s.row);
        prompts.answer(MsgAnswer::Yes);
        w.DeleteSelected();
        EXPECT_EQ(test::spreadRows(*w.spList), s.after) << s.row;
    }
}

TEST_F(Receipts, ACardTotalStoredRoundedIsFoundByItsStamp) {
    addDeposit("2026-05-04-12-00-00", 1, QVariant(9500.5), QVariant(499.5), 4);
    addCardTotal(1, "2026-05-04-12-00-00", 9501, 500);
    const auto done = DeletePayment(gDBBasic, "2026-05-04-12-00-00", 4);
    ASSERT_TRUE(done.ok());
    EXPECT_EQ(done->parts, 1);
    EXPECT_EQ(done->cards, 1);
    EXPECT_EQ(value(gDBBasic, "SELECT COUNT(*) FROM CardTotal").toInt(), 1);  // the other payment's stays
}

// Two stations closing card payments in the same second: each payment's card total is the one with
// its amounts rounded as the payment wrote them (19,519.5 / 500.5 as 19,520 / 500, halves to even).
TEST_F(Receipts, CardPaymentsSharingAStampEachTakeTheirOwnCardTotal) {
    const QString stamp = "2026-05-04-12-00-00";
    addDeposit(stamp, 1, QVariant(19519.5), QVariant(500.5), 4);
    addDeposit(stamp, 1, QVariant(9998.5), QVariant(201.5), 5);
    addCardTotal(1, stamp, 19520, 500);
    addCardTotal(2, stamp, 9998, 202);
    const struct {
        qint64 table;
        const char* cardTotalsLeft;
    } cases[] = {{4, "2:9998/202"}, {5, ""}};
    for (const auto& c : cases) {
        const auto done = DeletePayment(gDBBasic, stamp, c.table);
        ASSERT_TRUE(done.ok()) << c.table;
        EXPECT_EQ(done->parts, 1) << c.table;
        EXPECT_EQ(done->cards, 1) << c.table;
        EXPECT_EQ(done->missingCards, 0) << c.table;
        EXPECT_EQ(value(gDBBasic, "SELECT ifnull(group_concat(Code || ':' || TradeKum || '/' || VatKum), '')"
                                  " FROM CardTotal WHERE DealDate = ?", {stamp}).toString(),
                  c.cardTotalsLeft)
            << c.table;
    }
}

// A card payment whose card total is not there is still deleted, and the user is told.
TEST_F(Receipts, ACardTotalNotFoundIsSaid) {
    const QString stamp = "2026-05-04-12-00-00";
    addDeposit(stamp, 1, QVariant(19519.5), QVariant(500.5), 4);
    addDeposit(stamp, 1, QVariant(9998.5), QVariant(201.5), 5);
    addCardTotal(2, stamp, 9998, 202);  // table 4's card total is missing
    CollectionListWindow w(gDBBasic);
    w.dateBar->setText(0, "2026-05-04");
    w.dateBar->setText(1, "2026-05-04");
    w.btnView->click();
    ASSERT_TRUE(test::spreadRows(*w.spList).value(0).startsWith("2026-05-04|12-00-00|4|카드"));
    w.spList->SetActiveCell(1, 1);
    prompts.answer(MsgAnswer::Yes);
    w.DeleteSelected();
    EXPECT_EQ(prompts.last().text, "수금자료는 삭제되었으나 카드사별 집계에서 이 카드 결제를 찾지 못했습니다.\r\n"
                                   "카드사별 집계를 확인하세요.");
    EXPECT_EQ(value(gDBBasic, "SELECT COUNT(*) FROM Deposit WHERE DealDate = ?", {stamp}).toInt(), 1);
    EXPECT_EQ(value(gDBBasic, "SELECT COUNT(*) FROM CardTotal WHERE DealDate = ?", {stamp}).toInt(), 1);
}

// The payments come in the order the user chose, each key first, for every kind: as the rows
// ordered by those keys, lines equal in every key as stored. Each payment's parts are counted
// together (so they add up to the payment) however far apart its lines stand in that order.
TEST_F(Receipts, EveryKeyOrderListsThePaymentsCountedTogether) {
    addDeposit("2026-05-01-18-00-00", 0, money(700), money(0), 2);  // a second cash part of table 2
    addDeposit("2026-05-02-13-30-00", 1, QVariant(12.5), QVariant(0), 4);
    addDeposit("2026-05-02-13-30-00", 0, QVariant(12.5), QVariant(0), 4);
    addCardTotal(1, "2026-05-02-13-30-00", 12, 0);
    addDeposit("2026-05-02-13-30-00", 0, QVariant(9000.5), QVariant(499.5), 2);
    run(gDBBasic, "INSERT INTO Deposit (DealDate, Gubun, Kum, DC, TableNo) VALUES ('2026-05-01-20-00-00', NULL, 50, 0, 3)", {});
    struct Case {
        const char* what;
        std::vector<ListKey> chosen;
        const char* sql;  // the same order over the stored rows
    };
    const Case cases[] = {
        {"date first", {}, "DealDate, TableNo, Gubun"},
        {"table first", {ListKey::Table}, "TableNo, DealDate, Gubun"},
        {"kind first", {ListKey::Fourth}, "Gubun, DealDate, TableNo"},
        {"kind, then table", {ListKey::Table, ListKey::Fourth}, "Gubun, TableNo, DealDate"},
        {"date, then kind", {ListKey::Fourth, ListKey::Date}, "DealDate, Gubun, TableNo"},
    };
    for (const Case& c : cases) {
        for (const int kind : {-1, 0, 1}) {
            SCOPED_TRACE(std::string(c.what) + ", kind " + std::to_string(kind));
            ReceiptFilter f{.fromStamp = "2026-05-01-00-00-00", .toStamp = "2026-05-02-23-59-59", .kind = kind};
            for (ListKey k : c.chosen) f.order.choose(k);
            const auto lines = LoadReceipts(gDBBasic, f);
            ASSERT_TRUE(lines.ok());
            QStringList got, counted;
            for (const ReceiptLine& l : *lines) {
                got << QStringLiteral("%1|%2|%3").arg(l.stamp).arg(l.table).arg(l.kind);
                if (l.stamp == "2026-05-02-13-30-00")
                    counted << QStringLiteral("%1:%2:%3/%4").arg(l.table).arg(l.kind).arg(l.amount.toPlainString(), l.discount.toPlainString());
            }
            sql::Snapshot stored;
            ASSERT_TRUE(stored.load(gDBBasic, QStringLiteral("SELECT DealDate || '|' || TableNo || '|' || ifnull(Gubun, -1)"
                                                             " FROM Deposit WHERE DealDate BETWEEN ?1 AND ?2%1 ORDER BY %2, rowid")
                                                  .arg(kind < 0 ? QString() : QStringLiteral(" AND Gubun = %1").arg(kind), c.sql),
                                    {f.fromStamp, f.toStamp}));
            QStringList expected;
            for (const auto& r : stored.rows()) expected << r[0].toString();
            EXPECT_EQ(got, expected);
            // Table 2 9,001 and 499, never 500; table 4 the card as its card total, the cash with its fraction.
            QStringList shown;
            for (const QString part : {"2:0:9001/499", "4:0:13/0", "4:1:12/0"})
                if (kind < 0 || part.split(':')[1].toInt() == kind) shown << part;
            counted.sort();
            EXPECT_EQ(counted, shown);
        }
    }
}

class Sales : public StatementsDb {
protected:
    void SetUp() override {
        StatementsDb::SetUp();
        addProduct("000001", "김치찌개", "", 8000, 0, 10.0);
        addProduct("000002", "소주", "360ml", 4000, 0, 0.0, true);
        addSold("000001", "2026-05-01-12-00-00", 2, 0, 1);
        addSold("000001", "2026-05-01-12-00-00", 1, 1, 1);  // a service line of the same product
        addSold("000002", "2026-05-01-12-00-00", 3, 0, 1);
        addSold("000001", "2026-05-01-19-00-00", 1, 0, 2);
        addSold("999999", "2026-05-02-12-00-00", 1, 0, 1);  // a product no longer registered
    }
    void open(SalesListWindow& w) {
        w.dateBar->setText(0, "2026-05-01");
        w.dateBar->setText(1, "2026-05-02");
        w.btnView->click();
    }
};

TEST_F(Sales, LinesPerStampTableAndProductAtTheCurrentPrice) {
    SalesListWindow w(gDBBasic);
    open(w);
    EXPECT_EQ(test::spreadRows(*w.spList), (QStringList{
                                        "2026-05-01|12-00-00|1|김치찌개|2|8000|16000|000001",
                                        "2026-05-01|12-00-00|1|소주(360ml)|3|4000|12000|000002",
                                        "2026-05-01|19-00-00|2|김치찌개|1|8000|8000|000001",
                                        "[소 계]||||6||36000|",
                                        "2026-05-02|12-00-00|1||1|||999999",
                                        "[합 계]||||7||36000|",
                                    }));
    w.cmbType->setCurrentIndex(0);  // 전체: the service line joins its product's line
    w.optKey[2]->click();
    EXPECT_EQ(headers(*w.spList), (QStringList{"상품명", "일자", "시간(HMS)", "테이블"}));
    EXPECT_EQ(test::spreadRows(*w.spList), (QStringList{
                                        "|2026-05-02|12-00-00|1|1|||999999",
                                        "김치찌개|2026-05-01|12-00-00|1|3|8000|24000|000001",
                                        "김치찌개|2026-05-01|19-00-00|2|1|8000|8000|000001",
                                        "[소 계]||||4||32000|",
                                        "소주(360ml)|2026-05-01|12-00-00|1|3|4000|12000|000002",
                                        "[합 계]||||8||44000|",
                                    }));
    w.txtProduct->setResolved("000002", "소주");
    w.btnView->click();
    EXPECT_EQ(w.spList->MaxRows(), 2);
}

TEST_F(Sales, DeleteTakesOnlyTheKindShownAndPutsStockBack) {
    SalesListWindow w(gDBBasic);
    open(w);
    w.spList->SetActiveCell(1, 1);
    prompts.answer(MsgAnswer::Yes);
    w.DeleteSelected();
    EXPECT_EQ(prompts.last().caption, "매출삭제");
    EXPECT_EQ(value(gDBBasic, "SELECT COUNT(*) FROM SaleView WHERE PCode = '000001' AND DealDate = '2026-05-01-12-00-00'").toInt(),
              1);  // the service row nobody saw stays
    EXPECT_DOUBLE_EQ(value(gDBBasic, "SELECT NowStock FROM Product WHERE Code = '000001'").toDouble(), 12);
    EXPECT_EQ(w.spList->GetText(4, 1), "소주(360ml)");
    ASSERT_EQ(prompts.floats().size(), 1u);
    // A product that is not stock-managed keeps its stock; a deleted product's line can go too.
    const auto sold = DeleteSaleLine(gDBBasic, "2026-05-01-12-00-00", 1, "000002", -1);
    ASSERT_TRUE(sold.ok());
    EXPECT_EQ(sold->rows, 1);
    EXPECT_DOUBLE_EQ(value(gDBBasic, "SELECT NowStock FROM Product WHERE Code = '000002'").toDouble(), 0);
    EXPECT_EQ(DeleteSaleLine(gDBBasic, "2026-05-02-12-00-00", 1, "999999", 0)->rows, 1);
}

TEST_F(Sales, TheTotalsFollowEachDelete) {
    SalesListWindow w(gDBBasic);
    open(w);
    const struct {
        int row;
        QStringList after;
    } steps[] = {
        {1,
         {"2026-05-01|12-00-00|1|소주(360ml)|3|4000|12000|000002", "2026-05-01|19-00-00|2|김치찌개|1|8000|8000|000001",
          "[소 계]||||4||20000|", "2026-05-02|12-00-00|1||1|||999999", "[합 계]||||5||20000|"}},
        {4,  // one day left: no subtotal
         {"2026-05-01|12-00-00|1|소주(360ml)|3|4000|12000|000002", "2026-05-01|19-00-00|2|김치찌개|1|8000|8000|000001",
          "[합 계]||||4||20000|"}},
    };
    for (const auto& s : steps) {
        w.spList->SetActiveCell(1, s.row);
        prompts.answer(MsgAnswer::Yes);
        w.DeleteSelected();
        EXPECT_EQ(test::spreadRows(*w.spList), s.after) << s.row;
    }
}

TEST_F(Sales, StreamingInSmallChunksGivesTheSameLines) {
    SalesFilter f{.fromStamp = "2026-05-01-00-00-00", .toStamp = "2026-05-02-23-59-59"};
    for (ListKey first : {ListKey::Date, ListKey::Fourth}) {
        f.order.choose(first);
        auto collect = [&](size_t chunkSize) {
            QStringList out;
            EXPECT_TRUE(StreamSales(gDBBasic, f,
                                    [&](const std::vector<SalesLine>& lines, const std::vector<SalesProduct>&) {
                                        for (const auto& l : lines)
                                            out << l.stamp + " " + QString::number(l.table) + " " + l.code + " " +
                                                       QString::number(l.quantity);
                                        return true;
                                    },
                                    chunkSize)
                            .ok());
            return out;
        };
        EXPECT_EQ(collect(1), collect(1000));
        EXPECT_EQ(collect(1).size(), 4);  // the service row joins its product's line
    }
}

// ---- deletes of a line as the list showed it

const QString kListChanged = QStringLiteral("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요.");

// The lines of one payment as LoadReceipts gives them with the kind filter kind (the parts it
// leaves out riding on them).
ShownPayment shownPayment(const QString& stamp, qint64 table, int kind) {
    ShownPayment shown{.lines = {}};
    const auto lines = LoadReceipts(gDBBasic, {.fromStamp = stamp, .toStamp = stamp, .kind = kind});
    EXPECT_TRUE(lines.ok());
    if (lines.ok())
        for (const ReceiptLine& l : *lines)
            if (l.table == table) shown.lines.push_back(l);
    return shown;
}

// The card payment of 12:30 at table 1 (card 9,500 / 500 and cash 2,000) as the list showed it;
// then another station (a second connection) changes it, or something else. A payment no longer
// stored as shown is not deleted.
TEST_F(Receipts, APaymentIsDeletedOnlyAsShown) {
    const QString stamp = "2026-05-01-12-30-00";
    const struct {
        const char* what;
        int kind;  // the list's kind filter
        const char* elsewhere;
        bool changed;
    } cases[] = {
        {"its cash part corrected", -1, "UPDATE Deposit SET Kum = 1500 WHERE DealDate = ?1 AND TableNo = 1 AND Gubun = 0", true},
        {"its card part's fee corrected", -1, "UPDATE Deposit SET DC = 0 WHERE DealDate = ?1 AND TableNo = 1 AND Gubun = 1", true},
        {"a part added", -1, "INSERT INTO Deposit (DealDate, Gubun, Kum, DC, TableNo) VALUES (?1, 0, 1000, 0, 1)", true},
        {"deleted", -1, "DELETE FROM Deposit WHERE DealDate = ?1 AND TableNo = 1", true},
        {"its cash part corrected, cash listed", 0,
         "UPDATE Deposit SET Kum = 1500 WHERE DealDate = ?1 AND TableNo = 1 AND Gubun = 0", true},
        // The delete removes every part: a part the list did not show counts as much.
        {"its card part corrected, cash listed", 0,
         "UPDATE Deposit SET Kum = 10500 WHERE DealDate = ?1 AND TableNo = 1 AND Gubun = 1", true},
        {"its cash part corrected, card listed", 1,
         "UPDATE Deposit SET Kum = 1500 WHERE DealDate = ?1 AND TableNo = 1 AND Gubun = 0", true},
        {"a card part added, cash listed", 0,
         "INSERT INTO Deposit (DealDate, Gubun, Kum, DC, TableNo) VALUES (?1, 1, 1000, 0, 1)", true},
        {"another payment in its second", -1, "INSERT INTO Deposit (DealDate, Gubun, Kum, DC, TableNo) VALUES (?1, 0, 700, 0, 5)",
         false},
        {"nothing", 0, "SELECT 1 WHERE ?1 IS NOT NULL", false},
        {"nothing, card listed", 1, "SELECT 1 WHERE ?1 IS NOT NULL", false},
    };
    sql::Database other;
    ASSERT_TRUE(other.open(appState().gDBBasicFile));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The payment as the fixture stored it.
        run(gDBBasic, "DELETE FROM Deposit WHERE DealDate = ?", {stamp});
        run(gDBBasic, "DELETE FROM CardTotal", {});
        addDeposit(stamp, 1, money(9500), money(500), 1);
        addDeposit(stamp, 0, money(2000), money(0), 1);
        addCardTotal(1, stamp, 9500, 500);
        const ShownPayment shown = shownPayment(stamp, 1, c.kind);
        ASSERT_EQ(shown.lines.size(), c.kind < 0 ? 2u : 1u);
        ASSERT_TRUE(other.exec(QString::fromUtf8(c.elsewhere), {stamp}));
        const QStringList before = test::Dump(gDBBasic);
        const auto done = DeletePayment(gDBBasic, stamp, 1, shown);
        ASSERT_TRUE(done.ok());
        EXPECT_EQ(done->changed, c.changed);
        if (c.changed) {
            EXPECT_EQ(done->parts, 0);
            EXPECT_EQ(test::Dump(gDBBasic), before);
        } else {
            EXPECT_EQ(done->parts, 2);
            EXPECT_EQ(done->cards, 1);
            EXPECT_EQ(value(gDBBasic, "SELECT COUNT(*) FROM Deposit WHERE DealDate = ? AND TableNo = 1", {stamp}).toInt(), 0);
        }
    }
}

// F4 on a payment corrected elsewhere since the list read it: told, nothing deleted, the list read again.
TEST_F(Receipts, F4OnAPaymentChangedElsewhereSaysSoAndReadsTheListAgain) {
    CollectionListWindow w(gDBBasic);
    open(w);
    ASSERT_EQ(test::spreadRows(*w.spList).value(1), "2026-05-01|12-30-00|1|현금|2000|0|2026-05-01-12-30-00");
    sql::Database other;
    ASSERT_TRUE(other.open(appState().gDBBasicFile));
    ASSERT_TRUE(other.exec("UPDATE Deposit SET Kum = 1500 WHERE DealDate = '2026-05-01-12-30-00' AND Gubun = 0"));
    const QStringList before = test::Dump(gDBBasic);
    w.spList->SetActiveCell(1, 2);
    prompts.answer(MsgAnswer::Yes);
    w.DeleteSelected();
    EXPECT_EQ(prompts.last().text, kListChanged);
    EXPECT_EQ(prompts.last().caption, "수금삭제");
    EXPECT_EQ(test::Dump(gDBBasic), before);
    EXPECT_EQ(test::spreadRows(*w.spList).value(1), "2026-05-01|12-30-00|1|현금|1500|0|2026-05-01-12-30-00");
    // As now shown, it goes.
    w.spList->SetActiveCell(1, 2);
    prompts.answer(MsgAnswer::Yes);
    w.DeleteSelected();
    EXPECT_EQ(value(gDBBasic, "SELECT COUNT(*) FROM Deposit WHERE DealDate = '2026-05-01-12-30-00'").toInt(), 0);
    EXPECT_FALSE(test::spreadRows(*w.spList).join("\n").contains("12-30-00"));
}

// 구분 set to 현금: the list shows only the cash part of the 12:30 card payment (card 9,500 / 500,
// cash 2,000), yet F4 deletes every part. The other station's 수금수정 changes the card part the list
// did not show: F4 is refused with the list's sentence, nothing is deleted, and the period is read
// again. As then read, F4 deletes both parts and the card total.
TEST_F(Receipts, F4UnderAKindFilterDeletesOnlyWhileThePartsItDidNotListStand) {
    const QString stamp = "2026-05-01-12-30-00";
    CollectionListWindow w(gDBBasic);
    w.cmbType->setCurrentIndex(1);  // 현금
    open(w);
    ASSERT_EQ(test::spreadRows(*w.spList).value(1), "2026-05-01|12-30-00|1|현금|2000|0|2026-05-01-12-30-00");
    sql::Database other;
    ASSERT_TRUE(other.open(appState().gDBBasicFile));
    const auto stored = payment::ReadStoredPayment(other, stamp, 1);
    ASSERT_TRUE(stored.ok() && stored->cardTotal);
    const payment::Tender tender{payment::PayKind::Card, Currency::fromWhole(11000), Currency::fromWhole(2000),
                                 stored->cardTotal->code, 5};
    const auto corrected = payment::CorrectPayment(other, {stamp, 1, stored->cardTotal, tender}, &*stored);
    ASSERT_TRUE(corrected.ok());
    ASSERT_EQ(corrected->refusal, payment::PayRefusal::None);
    const QStringList before = test::Dump(gDBBasic);
    w.spList->SetActiveCell(1, 2);
    prompts.answer(MsgAnswer::Yes);
    w.DeleteSelected();
    EXPECT_EQ(prompts.last().text, kListChanged);
    EXPECT_EQ(prompts.last().caption, "수금삭제");
    EXPECT_EQ(test::Dump(gDBBasic), before);
    EXPECT_EQ(test::spreadRows(*w.spList).value(1), "2026-05-01|12-30-00|1|현금|2000|0|2026-05-01-12-30-00");
    // As now read, the whole payment goes.
    w.spList->SetActiveCell(1, 2);
    prompts.answer(MsgAnswer::Yes);
    w.DeleteSelected();
    EXPECT_EQ(prompts.last().text, "선택된 자료를 정말로 삭제 하시겠습니까?");
    EXPECT_EQ(value(gDBBasic, "SELECT COUNT(*) FROM Deposit WHERE DealDate = ?", {stamp}).toInt(), 0);
    EXPECT_EQ(value(gDBBasic, "SELECT COUNT(*) FROM CardTotal WHERE DealDate = ?", {stamp}).toInt(), 0);
    EXPECT_FALSE(test::spreadRows(*w.spList).join("\n").contains("12-30-00"));
}

// The stew line of 12:00 at table 1 (2 sold, 1 served) as the list showed it, of the kind listed,
// at the places it shows; another station adds or deletes rows under its keys, or does something
// else. A line whose rows no longer sum to the quantity shown, at those places, is not deleted.
TEST_F(Sales, ALineIsDeletedOnlyAsShown) {
    const QString stamp = "2026-05-01-12-00-00";
    const QString add = "INSERT INTO SaleView (PCode, DealDate, Quant, Gubun, TableNo) VALUES ('000001', ?1, %1, %2, 1)";
    const struct {
        const char* what;
        double shown;  // the quantity the list showed (sold only)
        int places;
        QString elsewhere;
        bool changed;
    } cases[] = {
        {"a row added under its keys", 2, 4, add.arg(1).arg(0), true},
        {"its rows deleted", 2, 4, "DELETE FROM SaleView WHERE DealDate = ?1 AND PCode = '000001' AND Gubun = 0", true},
        {"a row of a fraction added", 2, 4, add.arg(0.25).arg(0), true},
        {"a row of a fraction added, shown whole", 2, 0, add.arg(0.5).arg(0), true},
        {"a row of a fraction added, shown whole as before", 2, 0, add.arg(0.25).arg(0), false},
        {"a row of a kind not listed added", 2, 4, add.arg(1).arg(1), false},
        // 0.1 + 0.2 + 0.3 is no double 0.6.
        {"rows of fractions summed in another order", 0.6, 4,
         "UPDATE SaleView SET Quant = 0.1 WHERE DealDate = ?1 AND PCode = '000001' AND Gubun = 0; " + add.arg(0.2).arg(0) +
             "; " + add.arg(0.3).arg(0),
         false},
        {"nothing", 2, 0, "SELECT 1 WHERE ?1 IS NOT NULL", false},
    };
    sql::Database other;
    ASSERT_TRUE(other.open(appState().gDBBasicFile));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run(gDBBasic, "DELETE FROM SaleView WHERE DealDate = ? AND PCode = '000001'", {stamp});
        run(gDBBasic, "UPDATE Product SET NowStock = 10 WHERE Code = '000001'", {});
        addSold("000001", stamp, 2, 0, 1);
        addSold("000001", stamp, 1, 1, 1);
        for (const QString& q : c.elsewhere.split("; ")) ASSERT_TRUE(other.exec(q, {stamp})) << q.toStdString();
        const double stored =
            value(gDBBasic, "SELECT TOTAL(Quant) FROM SaleView WHERE DealDate = ? AND PCode = '000001' AND Gubun = 0", {stamp})
                .toDouble();
        const QStringList before = test::Dump(gDBBasic);
        const auto done = DeleteSaleLine(gDBBasic, stamp, 1, "000001", 0, ShownQuantity{*Decimal4::fromDouble(c.shown), c.places});
        ASSERT_TRUE(done.ok());
        EXPECT_EQ(done->changed, c.changed);
        if (c.changed) {
            EXPECT_EQ(done->rows, 0);
            EXPECT_EQ(test::Dump(gDBBasic), before);
        } else {
            EXPECT_GE(done->rows, 1);
            EXPECT_EQ(value(gDBBasic, "SELECT COUNT(*) FROM SaleView WHERE DealDate = ? AND PCode = '000001' AND Gubun = 0",
                            {stamp}).toInt(),
                      0);
            EXPECT_NEAR(value(gDBBasic, "SELECT NowStock FROM Product WHERE Code = '000001'").toDouble(), 10 + stored, 1e-9);
        }
    }
}

// F4 on a line whose rows changed elsewhere since the list read it: told, nothing deleted, the list
// read again; a line of fractions the grid shows whole (no decimals set) is deleted as listed.
TEST_F(Sales, F4OnALineChangedElsewhereSaysSoAndReadsTheListAgain) {
    addSold("000002", "2026-05-01-12-00-00", 0.25, 0, 1);  // 소주 3.25
    SalesListWindow w(gDBBasic);
    open(w);
    ASSERT_EQ(test::spreadRows(*w.spList).value(0), "2026-05-01|12-00-00|1|김치찌개|2|8000|16000|000001");
    sql::Database other;
    ASSERT_TRUE(other.open(appState().gDBBasicFile));
    ASSERT_TRUE(other.exec("INSERT INTO SaleView (PCode, DealDate, Quant, Gubun, TableNo)"
                           " VALUES ('000001', '2026-05-01-12-00-00', 1, 0, 1)"));
    const QStringList before = test::Dump(gDBBasic);
    w.spList->SetActiveCell(1, 1);
    prompts.answer(MsgAnswer::Yes);
    w.DeleteSelected();
    EXPECT_EQ(prompts.last().text, kListChanged);
    EXPECT_EQ(prompts.last().caption, "매출삭제");
    EXPECT_EQ(test::Dump(gDBBasic), before);
    EXPECT_EQ(test::spreadRows(*w.spList).value(0), "2026-05-01|12-00-00|1|김치찌개|3|8000|24000|000001");

    // 3.25 shown whole at no decimals: deleted as shown, with the kind the list was read with even
    // when the kind box was set to another since.
    ASSERT_EQ(test::spreadRows(*w.spList).value(1), "2026-05-01|12-00-00|1|소주(360ml)|3|4000|13000|000002");
    w.cmbType->setCurrentIndex(2);  // 서비스, not searched
    w.spList->SetActiveCell(1, 2);
    prompts.answer(MsgAnswer::Yes);
    w.DeleteSelected();
    EXPECT_NE(prompts.last().text, kListChanged);
    EXPECT_EQ(value(gDBBasic, "SELECT COUNT(*) FROM SaleView WHERE PCode = '000002'").toInt(), 0);
}

}  // namespace
