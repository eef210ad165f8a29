// The takings in every window that shows them (현재매상, the summary, its printed report, 기간
// 수금현황): a day at 2 decimals whose payments have fractions in their parts adds up to its bills,
// and a row stored past the money range is told, never shown wrapped to the other sign.
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include "common/DateWidgets.h"
#include "common/TextHelpers.h"
#include "credit/CreditHandOff.h"
#include "payment/CounterSeams.h"
#include "payment/SaleClosing.h"
#include "platform/Spread.h"
#include "settlement/DayClose.h"
#include "settlement/SettlementReport.h"
#include "settlement/SettlementSummaryWindow.h"
#include "statements/PeriodListWindow.h"
#include "support/TempDir.h"
#include "SettlementFixture.h"

namespace pel::test {
namespace {

using payment::PayKind;
using payment::PayRefusal;

// A clock the day's payments move on, one second each.
struct DayClock : Clock {
    QDateTime at{QDate(2026, 3, 14), QTime(12, 0)};
    QDateTime now() const override { return at; }
};

// The settlement report the summary prints, read back from its PDF.
QString takingsReportText(SettlementSummaryWindow& w) {
    TempEnv env;
    const QString pdf = env.file("day.pdf");
    settlement::SetReportPdfOutput(pdf);
    w.Printing->click();
    settlement::SetReportPdfOutput(QString());
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(p.waitForFinished(20000)) << "pdftotext";
    return QString::fromUtf8(p.readAllStandardOutput());
}

class DayTakings : public SettlementDb {
protected:
    void SetUp() override {
        SettlementDb::SetUp();
        appState().gDecimalPlaces = 2;
        card(1, u8("신한카드"), 1.2);
        addProduct("000004", u8("공기밥"), 1500, 100);
        addProduct("000005", u8("모둠전"), 3002, 100);
        addProduct("000006", u8("물티슈"), 1, 100);
        addProduct("000007", u8("음료"), 1000, 100);
        exec(gDBCredit, "INSERT INTO Client (CODE, Name, BaseBalance, NowBalance) VALUES ('000001', ?, 0, 0)", {u8("김철수")});
        payment::SetCreditBooker(&credit::BookPendingCredit);
        setClock(&ticking);
    }
    void TearDown() override {
        payment::SetCreditBooker({});
        setClock(&clockAt);
        SettlementDb::TearDown();
    }
    // Closes table's lines (product, quantity) with the tender as the payment screen takes it,
    // and credit on the customer with the detail the payment screen gives it; in the second of
    // the payment before it when sameSecond.
    void pay(int table, const std::vector<std::pair<const char*, int>>& lines, payment::Tender tender,
             Currency credit = {}, bool sameSecond = false) {
        if (!sameSecond) ticking.at = ticking.at.addSecs(1);
        Currency due;
        int seq = 0;
        for (const auto& [code, quantity] : lines) {
            const Currency price = sql::toCurrency(value("SELECT SalePrice FROM Product WHERE Code = ?", {code}));
            const Currency amount = Currency::fromWhole(price.wholeUnits() * quantity);
            addLine(table, code, quantity, int(amount.wholeUnits()), ++seq);
            due += amount;
        }
        const auto board = tables::ReadBoard(gDBBasic, table, false);  // the party its board shows
        ASSERT_TRUE(board.ok());
        payment::SaleToClose s;
        s.tableNo = table;
        s.shownParty = board->party;
        s.shownDue = due;
        s.tender = tender;
        if (credit != Currency()) {
            const auto detail = payment::CreditDetail(gDBBasic, table, ticking.at.time());
            ASSERT_TRUE(detail.ok());
            s.credits.push_back({{"000001", u8("김철수")}, credit, *detail, {}});
            s.creditFile = appState().gDBCreditFile;
        }
        const auto closed = payment::CloseSale(gDBBasic, s);
        ASSERT_TRUE(closed.ok());
        ASSERT_EQ(closed->refusal, PayRefusal::None) << table;
    }

    DayClock ticking;
};

Currency cents(int64_t hundredths) { return Currency::fromRaw(hundredths * 100); }

TEST_F(DayTakings, EveryWindowCountsTheBillsOfADayWithFractions) {
    // 9,500 paid 9,000.50 in cash with a D/C of 499.50.
    pay(1, {{"000001", 1}, {"000004", 1}}, {PayKind::Cash, cents(900050), cents(49950)});
    // 25,500: 12,750.50 on the card at 1.2 % and 12,749.50 in cash.
    pay(2, {{"000002", 3}, {"000003", 1}}, {PayKind::Card, cents(1275050), cents(1274950), 1, 1.2});
    // 131,502 in cash.
    pay(3, {{"000001", 10}, {"000002", 5}, {"000003", 3}, {"000005", 1}}, {PayKind::Cash, Currency::fromWhole(131502), {}});
    // 1: 0.50 in cash with a D/C of 0.50.
    pay(4, {{"000006", 1}}, {PayKind::Cash, cents(50), cents(50)});
    ASSERT_EQ(rows("SELECT TableNo || '|' || Gubun || '|' || Kum || '|' || DC FROM Deposit ORDER BY TableNo, Gubun"),
              (QStringList{"1|0|9000.5|499.5", "2|0|12749.5|0", "2|1|12597.5|153", "3|0|131502|0", "4|0|0.5|0.5"}));
    // The bills: 9,500 + 25,500 + 131,502 + 1.
    const QString bills = "166,503";

    CurrentTakingsDialog now(gDBBasic);
    now.InitForm();
    EXPECT_EQ(now.txtInput[0]->text() + " + " + now.txtInput[1]->text(), "165,851 + 652");

    ASSERT_TRUE(settlement::RecordClosing(gDBBasic, "2026-03-14-22-00-00").ok());
    SettlementSummaryWindow w(gDBBasic, gDBCredit);
    w.InitForm();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(" / ").toStdString();
    using namespace settlement;
    QStringList figures;
    for (int b : {kCash, kCard, kReceived, kCashDc, kCardFee, kDcTotal, kSalesTotal}) figures << w.txtInput[b]->text();
    EXPECT_EQ(figures, (QStringList{"153,254", "12,597", "165,851", "499", "153", "652", bills}));
    EXPECT_EQ(w.pnlCaption->text(), u8("총합계 :  ") + bills + u8("원 "));

    const QString text = takingsReportText(w);
    for (const QString& line : {u8("매상합계\\s+") + bills + u8("원"), u8("수금합계\\s+165,851원"), u8("DC합계\\s+652원")})
        EXPECT_TRUE(text.contains(QRegularExpression(line))) << line.toStdString() << "\n" << text.toStdString();

    CollectionListWindow list(gDBBasic);
    list.dateBar->setText(0, "2026-03-14");
    list.dateBar->setText(1, "2026-03-14");
    list.btnView->click();
    QStringList listed;
    for (int r = 1; r <= list.spList->MaxRows(); ++r)
        listed << list.spList->GetText(3, r) + ":" + list.spList->GetText(4, r) + ":" + list.spList->GetText(5, r) + ":" +
                      list.spList->GetText(6, r);
    EXPECT_EQ(listed, (QStringList{u8("1:현금:9001:499"), u8("2:현금:12750:0"), u8("2:카드:12597:153"),
                                   u8("3:현금:131502:0"), u8("4:현금:1:0"), "::165851:652"}));
}

// Days at 2 decimals whose payments have a credit part (외상, booked with the payment): each
// payment's credit part counts with its other parts, so 매상 합계 is the bills in the summary and
// its printed report, and 현재매상 and 기간 수금현황 show the summary's 수금 합계 and DC 합계.
TEST_F(DayTakings, EveryWindowCountsTheBillsOfADayWithCreditParts) {
    using settlement::kCash, settlement::kCard, settlement::kReceived, settlement::kCardFee, settlement::kDcTotal,
        settlement::kCredit, settlement::kSalesTotal;
    struct Bill {
        int table;
        std::vector<std::pair<const char*, int>> lines;
        payment::Tender tender;
        Currency credit{};
        bool sameSecond = false;
    };
    struct Day {
        const char* what;
        std::vector<Bill> bills;
        QString total;          // the bills
        QStringList figures{};  // 현금, 카드, 카드수수료, 외상 합계, when the case names them
    };
    auto card = [](Currency amount) { return payment::Tender{PayKind::Card, amount, {}, 1, 1.2}; };
    auto cash = [](Currency amount) { return payment::Tender{PayKind::Cash, amount, {}}; };
    const Day days[] = {
        {"14,000 paid 10,999.50 in cash and 3,000.50 on credit, two bills of 1,000 by card",
         {{1, {{"000001", 1}, {"000003", 1}, {"000004", 1}}, cash(cents(1099950)), cents(300050)},
          {2, {{"000007", 1}}, card(Currency::fromWhole(1000))},
          {3, {{"000007", 1}}, card(Currency::fromWhole(1000))}},
         "16,000",
         {"11,000", "1,976", "24", "3,000"}},
        {"25,000 paid 12,499.50 by card and 12,500.50 on credit",
         {{1, {{"000001", 2}, {"000003", 2}}, card(cents(1249950)), cents(1250050)}},
         "25,000",
         {"0", "12,350", "150", "12,500"}},
        {"fifteen bills",
         {{1, {{"000001", 1}, {"000003", 1}, {"000004", 1}}, cash(cents(1099950)), cents(300050)},
          {2, {{"000001", 2}, {"000003", 2}}, card(cents(1249950)), cents(1250050)},
          {3, {{"000001", 1}, {"000004", 1}}, {PayKind::Cash, cents(900050), cents(49950)}},
          {4, {{"000001", 1}, {"000006", 1}}, cash(cents(500075)), cents(300025)},
          {5, {{"000003", 1}}, cash(Currency::fromWhole(4500))},
          {6, {{"000002", 2}}, card(Currency::fromWhole(14000))},
          {7, {{"000001", 3}}, cash(Currency::fromWhole(24000))},
          // Two tables in one second, the later one with credit: its detail names it.
          {8, {{"000002", 1}, {"000003", 1}}, cash(Currency::fromWhole(11500))},
          {9, {{"000004", 2}}, cash(cents(200050)), cents(99950), true},
          {10, {{"000001", 1}}, cash({}), Currency::fromWhole(8000)},
          {11, {{"000002", 1}}, cash(Currency::fromWhole(7000))},
          {12, {{"000003", 2}}, card(Currency::fromWhole(9000))},
          {13, {{"000001", 1}, {"000004", 1}}, cash(Currency::fromWhole(9500))},
          {14, {{"000002", 1}, {"000004", 1}}, cash(Currency::fromWhole(8500))},
          {15, {{"000001", 1}, {"000004", 1}}, card(cents(475050)), cents(474950)}},
         "165,001"},
    };
    auto figure = [](const QString& text) { return ParseMoney(QString(text).remove(QLatin1Char(','))); };
    QDate date(2026, 3, 14);
    for (const Day& day : days) {
        SCOPED_TRACE(day.what);
        const QString dateText = date.toString("yyyy-MM-dd");
        ticking.at = QDateTime(date, QTime(12, 0));
        for (const Bill& b : day.bills) pay(b.table, b.lines, b.tender, b.credit, b.sameSecond);

        CurrentTakingsDialog now(gDBBasic);
        now.InitForm();
        const QString takings = now.txtInput[0]->text() + " + " + now.txtInput[1]->text();

        ASSERT_TRUE(settlement::RecordClosing(gDBBasic, dateText + "-22-00-00").ok());
        prompts.clear();
        SettlementSummaryWindow w(gDBBasic, gDBCredit);
        w.InitForm();
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(" / ").toStdString();
        auto box = [&w](int b) { return w.txtInput[b]->text(); };
        EXPECT_EQ(box(kSalesTotal), day.total);
        EXPECT_EQ(w.pnlCaption->text(), u8("총합계 :  ") + day.total + u8("원 "));
        if (!day.figures.isEmpty()) {
            EXPECT_EQ((QStringList{box(kCash), box(kCard), box(kCardFee), box(kCredit)}), day.figures);
        }
        EXPECT_EQ(takings, box(kReceived) + " + " + box(kDcTotal)) << "현재매상";

        const QString text = takingsReportText(w);
        for (const QString& line : {u8("매상합계\\s+") + day.total + u8("원"), u8("외상합계\\s+") + box(kCredit) + u8("원"),
                                    u8("수금합계\\s+") + box(kReceived) + u8("원"), u8("DC합계\\s+") + box(kDcTotal) + u8("원")})
            EXPECT_TRUE(text.contains(QRegularExpression(line))) << line.toStdString() << "\n" << text.toStdString();

        CollectionListWindow list(gDBBasic);
        list.dateBar->setText(0, dateText);
        list.dateBar->setText(1, dateText);
        list.btnView->click();
        const int last = list.spList->MaxRows();
        ASSERT_GT(last, 0);
        EXPECT_EQ(figure(list.spList->GetText(5, last)), figure(box(kReceived))) << "기간 수금현황";
        EXPECT_EQ(figure(list.spList->GetText(6, last)), figure(box(kDcTotal))) << "기간 수금현황";
        date = date.addDays(1);
    }
}

// One Deposit row another program stored past the money range, beside the day's ordinary rows, in
// the closed day and since its closing: the summary and 현재매상 tell it with the range sentence
// as they tell a sum past the range, show no figure (nor card list) and offer no correction, and
// the printed report holds no wrapped figure. So does a sales total of items past the range.
using PastRangeRow = SmallDay;

TEST_F(PastRangeRow, IsToldInTheSummaryAndTheCurrentTakings) {
    struct Case {
        const char* what;
        int gubun;
        QVariant kum, dc;
    };
    const Case cases[] = {
        {"Kum 1e15 as REAL", 0, QVariant(1e15), QVariant(0)},
        {"Kum the integer 922337203685478", 0, QVariant(922337203685478LL), QVariant(0)},
        {"a card row of 1e15", 1, QVariant(1e15), QVariant(0)},
        {"a D/C of -1e15", 0, QVariant(0), QVariant(-1e15)},
        {"a card fee of the integer -922337203685478", 1, QVariant(1000), QVariant(-922337203685478LL)},
    };
    const QString summaryRange = u8("결산 금액이 너무 커서 표시할 수 없습니다.\n\n금액은 922,337,203,685,477원을 넘을 수 없습니다.");
    const QString takingsRange = u8("받은 금액이 너무 커서 표시할 수 없습니다.\n\n금액은 922,337,203,685,477원을 넘을 수 없습니다.");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM Deposit WHERE TableNo = 12");
        deposit("2026-03-14-16-00-00", c.gubun, c.kum, c.dc, 12);
        deposit("2026-03-14-23-00-00", c.gubun, c.kum, c.dc, 12);  // since the closing
        const auto s = settlement::LoadSummary(gDBBasic, gDBCredit, day);
        ASSERT_TRUE(s.ok());
        EXPECT_TRUE(s->pastRange);

        prompts.clear();
        SettlementSummaryWindow w(gDBBasic, gDBCredit);
        w.InitForm();
        EXPECT_TRUE(prompts.texts().contains(summaryRange)) << prompts.texts().join(" / ").toStdString();
        for (auto* b : w.txtInput) EXPECT_EQ(b->text(), "0");
        EXPECT_EQ(w.grdList3->MaxRows(), 0);
        EXPECT_FALSE(w.Modify->isEnabled());
        const QString text = takingsReportText(w);
        EXPECT_TRUE(text.contains(QRegularExpression(u8("매상합계\\s+0원")))) << text.toStdString();
        EXPECT_FALSE(text.contains("922")) << text.toStdString();

        prompts.clear();
        CurrentTakingsDialog takings(gDBBasic);
        takings.InitForm();
        EXPECT_EQ(prompts.texts(), QStringList{takingsRange});
        EXPECT_EQ(takings.txtInput[0]->text() + "|" + takings.txtInput[1]->text(), "|");
    }
    // With the row gone the figures are back.
    exec("DELETE FROM Deposit WHERE TableNo = 12");
    const auto s = settlement::LoadSummary(gDBBasic, gDBCredit, day);
    ASSERT_TRUE(s.ok());
    EXPECT_FALSE(s->pastRange);
    EXPECT_EQ(s->box[settlement::kSalesTotal], Currency::fromWhole(54000));
}

// Two items each worth 500 trillion: their total is past the range and told, never wrapped.
TEST_F(PastRangeRow, ASalesTotalOfItemsPastTheRangeIsTold) {
    addProduct("000007", u8("연회"), 500000000000000LL, 10);
    addProduct("000008", u8("대연회"), 500000000000000LL, 10);
    saleView("000007", "2026-03-14-16-00-00", 1, 0, 12);
    const auto one = settlement::LoadSummary(gDBBasic, gDBCredit, day);
    ASSERT_TRUE(one.ok());
    EXPECT_FALSE(one->pastRange);
    saleView("000008", "2026-03-14-16-00-00", 1, 0, 12);
    const auto s = settlement::LoadSummary(gDBBasic, gDBCredit, day);
    ASSERT_TRUE(s.ok());
    EXPECT_TRUE(s->pastRange);
    EXPECT_GE(s->salesTotal, Currency());
    SettlementSummaryWindow w(gDBBasic, gDBCredit);
    w.InitForm();
    EXPECT_FALSE(w.pnlCaption->text().contains("-")) << w.pnlCaption->text().toStdString();
    EXPECT_FALSE(w.Modify->isEnabled());
}

}  // namespace
}  // namespace pel::test
