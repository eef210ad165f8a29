// Card takings are one figure in every window: card payments at fee rates whose fees end in a
// half, closed at the counter, one corrected, rows stored with fractions by earlier versions, then
// the day close; the summary's boxes, its card list, the collection list, the current takings and
// the printed report all show the same takings.
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include "common/TextHelpers.h"
#include "payment/SaleClosing.h"
#include "platform/Spread.h"
#include "common/DateWidgets.h"
#include "settlement/DayClose.h"
#include "settlement/SettlementReport.h"
#include "settlement/SettlementSummaryWindow.h"
#include "statements/PeriodListWindow.h"
#include "statements/PeriodLists.h"
#include "support/TempDir.h"
#include "SettlementFixture.h"

namespace pel::test {
namespace {

using payment::PayKind;
using payment::PayRefusal;

Currency whole(long long v) { return Currency::fromWhole(v); }

// A clock the test moves on, one second per payment.
struct SteppingClock : Clock {
    QDateTime at{QDate(2026, 3, 14), QTime(12, 0)};
    QDateTime now() const override { return at; }
};

class CardTakings : public SettlementDb {
protected:
    void SetUp() override {
        SettlementDb::SetUp();
        card(1, u8("신한카드"), 1.2);
        card(2, u8("KB국민카드"), 1.5);
        card(3, u8("비씨카드"), 2.5);
        setClock(&ticking);
    }
    void TearDown() override {
        setClock(&clockAt);
        SettlementDb::TearDown();
    }

    // Table `table` with one line of `due`, paid with `card` on the card (fee of `rate`) and `cash`
    // in cash; the stamp it was stored under.
    QString pay(int table, long long due, long long cardAmount, long code, double rate) {
        ticking.at = ticking.at.addSecs(1);
        addLine(table, "000003", 1, int(due), 1);
        const auto board = tables::ReadBoard(gDBBasic, table, false);  // the party its board shows
        EXPECT_TRUE(board.ok());
        payment::SaleToClose s;
        s.tableNo = table;
        s.shownParty = board.ok() ? board->party : tables::PartyShown{};
        s.shownDue = whole(due);
        s.tender = {cardAmount ? PayKind::Card : PayKind::Cash, whole(cardAmount ? cardAmount : due),
                    whole(cardAmount ? due - cardAmount : 0), code, rate};
        const auto closed = payment::CloseSale(gDBBasic, s);
        EXPECT_TRUE(closed.ok());
        EXPECT_EQ(closed.ok() ? closed->refusal : PayRefusal::NoLines, PayRefusal::None) << table;
        return closed.ok() ? closed->stamp : QString();
    }

    SteppingClock ticking;
};

Currency sumOf(const std::vector<settlement::CardRow>& cards, bool fees) {
    Currency s;
    for (const auto& c : cards) s += fees ? c.fee : c.trade;
    return s;
}

QString shown(Currency c) { return MoneyText(c, 0, true); }

// The text of the report the window prints (출력), read back from a PDF.
QString printedReport(SettlementSummaryWindow& w) {
    TempEnv env;
    const QString pdf = env.file("report.pdf");
    settlement::SetReportPdfOutput(pdf);
    w.Printing->click();
    settlement::SetReportPdfOutput(QString());
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(p.waitForFinished(20000)) << "pdftotext";
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(CardTakings, EveryWindowShowsTheSameCardTakings) {
    struct Paid {
        int table;
        long long due, card;
        long code;
        double rate;
        const char* net;  // what Deposit's card row stores: whole, as the card total
        const char* cardTotal;
    };
    // Fees of 13.5, 500.5, 337.5, 185.175 and 67.5: each rounded once, halves to even, and the
    // net is the card amount less it.
    const Paid paid[] = {
        {1, 1125, 1125, 1, 1.2, "1111|14", "1|1111|14"},
        {2, 1125, 1125, 1, 1.2, "1111|14", "1|1111|14"},
        {3, 1125, 1125, 1, 1.2, "1111|14", "1|1111|14"},
        {4, 20020, 20020, 3, 2.5, "19520|500", "3|19520|500"},
        {5, 13500, 13500, 3, 2.5, "13162|338", "3|13162|338"},
        {6, 12345, 12345, 2, 1.5, "12160|185", "2|12160|185"},
        {7, 5700, 4500, 2, 1.5, "4432|68", "2|4432|68"},  // and 1,200 in cash
        {8, 8000, 0, 0, 0, nullptr, nullptr},              // cash
    };
    QStringList stamps;
    for (const Paid& p : paid) {
        SCOPED_TRACE(p.table);
        const QString stamp = pay(p.table, p.due, p.card, p.code, p.rate);
        stamps << stamp;
        if (!p.net) continue;
        EXPECT_EQ(rows(QStringLiteral("SELECT Kum || '|' || DC FROM Deposit WHERE Gubun = 1 AND DealDate = '%1'")
                           .arg(stamp).toUtf8().constData()),
                  QStringList{p.net});
        EXPECT_EQ(rows(QStringLiteral("SELECT Code || '|' || TradeKum || '|' || VatKum FROM CardTotal WHERE DealDate = '%1'")
                           .arg(stamp).toUtf8().constData()),
                  QStringList{p.cardTotal});
    }
    // Table 6 corrected to 3,375 on 신한카드 (a fee of 40.5) and the rest in cash.
    const auto stored = payment::ReadStoredPayment(gDBBasic, stamps[5], 6);
    ASSERT_TRUE(stored.ok());
    ASSERT_TRUE(stored->cardTotal.has_value());
    const auto corrected = payment::CorrectPayment(
        gDBBasic, {stamps[5], 6, stored->cardTotal, payment::Tender{PayKind::Card, whole(3375), whole(8970), 1, 1.2}});
    ASSERT_TRUE(corrected.ok());
    ASSERT_EQ(corrected->refusal, PayRefusal::None);
    EXPECT_EQ(rows(QStringLiteral("SELECT Gubun || '|' || Kum || '|' || DC FROM Deposit WHERE DealDate = '%1' ORDER BY Gubun")
                       .arg(stamps[5]).toUtf8().constData()),
              (QStringList{"0|8970|0", "1|3335|40"}));

    // Rows an earlier version stored with fractions: with the card total of today's rule, with the
    // card total of the rule before it (each half rounded alone) and with none at all.
    deposit("2026-03-14-15-00-00", 1, 1111.5, 13.5, 21);
    cardTotal(1, 1111, 14, "2026-03-14-15-00-00");
    deposit("2026-03-14-15-00-01", 1, 19519.5, 500.5, 22);
    cardTotal(3, 19520, 500, "2026-03-14-15-00-01");
    deposit("2026-03-14-15-00-02", 1, 1111.5, 13.5, 23);
    cardTotal(2, 1112, 14, "2026-03-14-15-00-02");
    deposit("2026-03-14-15-00-03", 1, 4432.5, 67.5, 24);

    const auto takings = settlement::ReadTakings(gDBBasic);
    ASSERT_TRUE(takings.ok());
    ASSERT_TRUE(settlement::RecordClosing(gDBBasic, "2026-03-14-22-00-00").ok());

    const settlement::Period day{"2026-03-14-00-00-00", "2026-03-14-22-00-00"};
    const auto s = settlement::LoadSummary(gDBBasic, gDBCredit, day);
    ASSERT_TRUE(s.ok());
    using namespace settlement;
    // The card list: the unknown card first, then by name.
    QStringList list;
    for (const auto& c : s->cards) list << c.name + ":" + c.trade.toPlainString() + ":" + c.fee.toPlainString() + ":" + c.code;
    EXPECT_EQ(list, (QStringList{":4432:68:", u8("KB국민카드:5543:82:2"), u8("비씨카드:52202:1338:3"),
                                 u8("신한카드:7779:96:1")}));
    // The boxes are the card list's sums, and the takings are cash plus card.
    EXPECT_EQ(s->box[kCard], sumOf(s->cards, false));
    EXPECT_EQ(s->box[kCardFee], sumOf(s->cards, true));
    EXPECT_EQ(s->box[kCard], whole(69956));
    EXPECT_EQ(s->box[kCardFee], whole(1584));
    EXPECT_EQ(s->box[kCash], whole(18170));
    EXPECT_EQ(s->box[kReceived], s->box[kCash] + s->box[kCard]);
    EXPECT_EQ(s->box[kDcTotal], s->box[kCashDc] + s->box[kCardFee]);
    // Every amount due is in the sales total: 62,940 closed today, 26,770 stored before.
    EXPECT_EQ(s->box[kSalesTotal], whole(89710));

    // The current takings before the close counted the same rows the same way.
    EXPECT_EQ(takings->received, s->box[kReceived]);
    EXPECT_EQ(takings->dc, s->box[kDcTotal]);

    // The collection list: each card row as its card total, the sums as the summary's.
    const auto lines = statements::LoadReceipts(gDBBasic, {.fromStamp = "2026-03-14-00-00-01", .toStamp = day.end});
    ASSERT_TRUE(lines.ok());
    Currency listCard, listFee, listCash;
    QStringList legacy;
    for (const auto& l : *lines) {
        (l.kind == 1 ? listCard : listCash) += l.amount;
        if (l.kind == 1) listFee += l.discount;
        if (l.table > 20) legacy << l.amount.toPlainString() + "/" + l.discount.toPlainString();
    }
    EXPECT_EQ(legacy, (QStringList{"1111/14", "19520/500", "1111/14", "4432/68"}));
    EXPECT_EQ(listCard, s->box[kCard]);
    EXPECT_EQ(listFee, s->box[kCardFee]);
    EXPECT_EQ(listCash, s->box[kCash]);

    // The window and its printed report show them alike.
    SettlementSummaryWindow w(gDBBasic, gDBCredit);
    w.InitForm();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(" / ").toStdString();
    Currency gridNet, gridFee;
    for (int r = 1; r <= w.grdList3->MaxRows(); ++r) {
        gridNet += ParseMoney(w.grdList3->GetText(2, r)).value_or(Currency());
        gridFee += ParseMoney(w.grdList3->GetText(3, r)).value_or(Currency());
    }
    EXPECT_EQ(w.txtInput[kCard]->text(), shown(gridNet));
    EXPECT_EQ(w.txtInput[kCardFee]->text(), shown(gridFee));
    EXPECT_EQ(w.txtInput[kCard]->text(), "69,956");
    EXPECT_EQ(w.txtInput[kCash]->text(), "18,170");
    EXPECT_EQ(w.txtInput[kReceived]->text(), "88,126");

    const QString text = printedReport(w);
    EXPECT_TRUE(text.contains(QRegularExpression(u8("카드수금\\s+69,956원")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(u8("카드수수\\s+1,584원")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(u8("수금합계\\s+88,126원")))) << text.toStdString();
}

// A day as an earlier version stored it: three tables of 1,125 on a card at 1.2 % (1111.5 / 13.5 in
// Deposit, 1111 / 14 in the card total).
TEST_F(CardTakings, RowsStoredWithFractionsAddUpAsTheirCardTotals) {
    for (int t = 1; t <= 3; ++t) {
        const QString stamp = QStringLiteral("2026-03-14-12-00-0%1").arg(t);
        deposit(stamp, 1, 1111.5, 13.5, t);
        cardTotal(1, 1111, 14, stamp);
    }
    magam("2026-03-14-22-00-00", 0);
    SettlementSummaryWindow w(gDBBasic, gDBCredit);
    w.InitForm();
    QStringList boxes;
    for (int b : {settlement::kCash, settlement::kCard, settlement::kReceived, settlement::kCardFee})
        boxes << w.txtInput[b]->text();
    EXPECT_EQ(boxes, (QStringList{"0", "3,333", "3,333", "42"}));
    EXPECT_EQ(w.grdList3->GetText(2, 1) + "/" + w.grdList3->GetText(3, 1), "3333/42");
}

// With decimals a card part may have a fraction (25 paid 12.50 by card and 12.50 in cash): Deposit
// keeps it, the card total holds whole figures (12.50 and 14.50 both round halves to even there,
// 13.50 up), and the takings keep it with the payment's cash part: the current takings, the summary
// and the collection list count the card as its card total (12 + 14 + 14) and the cash with the
// fractions (13 + 15 + 11), the 79 taken in all. The 25 paid 13.50 by card and 11.50 in cash counts
// 11 in cash, never 12: a part counted alone would make it 26.
TEST_F(CardTakings, ACardPartWithAFractionKeepsItInTheTakings) {
    appState().gDecimalPlaces = 2;
    const struct {
        int table;
        int due;
        int64_t cardRaw;
        const char* deposit;
        const char* cardTotal;
    } paid[] = {{1, 25, 125000, "0|12.5|0 1|12.5|0", "1|12|0"},
                {2, 29, 145000, "0|14.5|0 1|14.5|0", "1|14|0"},
                {3, 25, 135000, "0|11.5|0 1|13.5|0", "1|14|0"}};
    for (const auto& p : paid) {
        ticking.at = ticking.at.addSecs(1);
        addLine(p.table, "000003", 1, p.due, 1);
        const auto board = tables::ReadBoard(gDBBasic, p.table, false);  // the party its board shows
        ASSERT_TRUE(board.ok());
        payment::SaleToClose s;
        s.tableNo = p.table;
        s.shownParty = board->party;
        s.shownDue = whole(p.due);
        s.tender = {PayKind::Card, Currency::fromRaw(p.cardRaw), whole(p.due) - Currency::fromRaw(p.cardRaw), 1, 1.2};
        const auto closed = payment::CloseSale(gDBBasic, s);
        ASSERT_TRUE(closed.ok());
        ASSERT_EQ(closed->refusal, PayRefusal::None) << p.table;
        EXPECT_EQ(rows(QStringLiteral("SELECT Gubun || '|' || Kum || '|' || DC FROM Deposit WHERE DealDate = '%1'"
                                      " ORDER BY Gubun")
                           .arg(closed->stamp).toUtf8().constData())
                      .join(' '),
                  p.deposit);
        EXPECT_EQ(rows(QStringLiteral("SELECT Code || '|' || TradeKum || '|' || VatKum FROM CardTotal WHERE DealDate = '%1'")
                           .arg(closed->stamp).toUtf8().constData()),
                  QStringList{p.cardTotal});
    }
    const auto takings = settlement::ReadTakings(gDBBasic);
    ASSERT_TRUE(takings.ok());
    EXPECT_EQ(takings->received, whole(79));
    ASSERT_TRUE(settlement::RecordClosing(gDBBasic, "2026-03-14-22-00-00").ok());
    const settlement::Period day{"2026-03-14-00-00-00", "2026-03-14-22-00-00"};
    const auto s = settlement::LoadSummary(gDBBasic, gDBCredit, day);
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s->box[settlement::kCard], whole(40));
    EXPECT_EQ(s->box[settlement::kCash], whole(39));
    EXPECT_EQ(s->box[settlement::kReceived], whole(79));
    EXPECT_EQ(sumOf(s->cards, false), whole(40));
    const auto lines = statements::LoadReceipts(gDBBasic, {.fromStamp = "2026-03-14-00-00-01", .toStamp = day.end});
    ASSERT_TRUE(lines.ok());
    Currency card, cash;
    for (const auto& l : *lines) (l.kind == 1 ? card : cash) += l.amount;
    EXPECT_EQ(card, whole(40));
    EXPECT_EQ(cash, whole(39));
}

// A bill of 25 paid 12.50 by card and 12.50 in cash (a setting with decimals): every window adds
// the same whole figures, the card as its card total holds it (12) and the cash with the card's
// fraction (13), so what each shows adds up to the 25 sold and taken.
TEST_F(CardTakings, APaymentWithFractionsShowsTheSameFiguresThatAddUpEverywhere) {
    appState().gDecimalPlaces = 2;
    addProduct("000005", u8("공기밥"), 25, 100);
    ticking.at = ticking.at.addSecs(1);
    addLine(1, "000005", 1, 25, 1);
    const auto board = tables::ReadBoard(gDBBasic, 1, false);  // the party its board shows
    ASSERT_TRUE(board.ok());
    payment::SaleToClose sale;
    sale.tableNo = 1;
    sale.shownParty = board->party;
    sale.shownDue = whole(25);
    sale.tender = {PayKind::Card, Currency::fromRaw(125000), Currency::fromRaw(125000), 1, 1.2};
    const auto closed = payment::CloseSale(gDBBasic, sale);
    ASSERT_TRUE(closed.ok());
    ASSERT_EQ(closed->refusal, PayRefusal::None);
    EXPECT_EQ(rows("SELECT Gubun || '|' || Kum || '|' || DC FROM Deposit ORDER BY Gubun"),
              (QStringList{"0|12.5|0", "1|12.5|0"}));

    CurrentTakingsDialog now(gDBBasic);
    now.InitForm();
    EXPECT_EQ(now.txtInput[0]->text() + " / " + now.txtInput[1]->text(), "25 / 0");

    ASSERT_TRUE(settlement::RecordClosing(gDBBasic, "2026-03-14-22-00-00").ok());
    SettlementSummaryWindow w(gDBBasic, gDBCredit);
    w.InitForm();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(" / ").toStdString();
    using namespace settlement;
    QStringList figures;
    for (int b : {kCash, kCard, kReceived, kCardFee, kSalesTotal, kTaken}) figures << w.txtInput[b]->text();
    EXPECT_EQ(figures, (QStringList{"13", "12", "25", "0", "25", "25"}));
    EXPECT_EQ(w.pnlCaption->text(), u8("총합계 :  25원 "));
    EXPECT_EQ(w.grdList3->GetText(1, 1) + ":" + w.grdList3->GetText(2, 1), u8("신한카드:12"));

    const QString text = printedReport(w);
    for (const char* line : {"현금수금\\s+13원", "카드수금\\s+12원", "수금합계\\s+25원"})
        EXPECT_TRUE(text.contains(QRegularExpression(u8(line)))) << line << "\n" << text.toStdString();

    CollectionListWindow list(gDBBasic);
    list.dateBar->setText(0, "2026-03-14");
    list.dateBar->setText(1, "2026-03-14");
    list.btnView->click();
    QStringList listed;
    for (int r = 1; r <= list.spList->MaxRows(); ++r)
        listed << list.spList->GetText(4, r) + ":" + list.spList->GetText(5, r) + ":" + list.spList->GetText(6, r);
    EXPECT_EQ(listed, (QStringList{u8("현금:13:0"), u8("카드:12:0"), ":25:0"}));
}

}  // namespace
}  // namespace pel::test
