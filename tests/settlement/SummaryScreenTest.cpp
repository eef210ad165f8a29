// The settlement summary window as the owner uses it: it opens on the latest closing, quantity
// edits move the figures by what they change, 결산수정 stores them and 결산취소 removes the closing.
#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/TextHelpers.h"
#include "platform/Spread.h"
#include "settlement/DayClose.h"
#include "settlement/SettlementSummaryWindow.h"
#include "statements/PeriodLists.h"
#include "support/SpreadDriver.h"
#include "SettlementFixture.h"

namespace pel::test {
namespace {

using SummaryScreen = SmallDay;

QStringList gridRows(const Spread& g) {
    QStringList out;
    for (int r = 1; r <= g.MaxRows(); ++r)
        out << g.GetText(1, r) + ":" + g.GetText(2, r) + ":" + g.GetText(3, r) + ":" + g.GetText(4, r);
    return out;
}

QStringList boxes(const SettlementSummaryWindow& w) {
    QStringList out;
    for (auto* b : w.txtInput) out << b->text();
    return out;
}

// Presses 결산수정 or 결산취소 as the owner does: the password gate passed, the question answered.
void pressPastTheGate(ScriptedPrompter& prompts, QPushButton* button, MsgAnswer answer = MsgAnswer::Ok) {
    ModalSteps steps;
    steps.passGate();
    prompts.answer(answer);
    button->click();
}

TEST_F(SummaryScreen, OpensOnTheLatestClosingAndShowsTheDay) {
    SettlementSummaryWindow w(gDBBasic, gDBCredit);
    w.InitForm();
    EXPECT_EQ(w.txtDate[0]->text() + " " + w.cmbTime[0]->currentText(), "2026-03-13 23-00-00");
    EXPECT_EQ(w.txtDate[1]->text() + " " + w.cmbTime[1]->currentText(), "2026-03-14 22-00-00");
    EXPECT_EQ(prompts.texts(), QStringList{u8("삭제된 메뉴가 존재합니다.\n\n수금액과 판매액이 다소 다를 수 있습니다")});
    EXPECT_EQ(gridRows(*w.grdList), (QStringList{u8("김치찌개:3:24000:000001"), u8("된장찌개:3:21000:000002"),
                                                 u8("소주:2:9000:000003")}));
    EXPECT_EQ(gridRows(*w.grdList2), QStringList{u8("소주:1:4500:000003")});
    EXPECT_EQ(gridRows(*w.grdList3), QStringList{u8("신한카드:19400:600:1")});
    EXPECT_EQ(w.pnlCaption->text(), u8("총합계 :  54,000원 "));
    EXPECT_EQ(boxes(w), (QStringList{"25,000", "19,400", "44,400", "1,000", "600", "1,600", "120,000", "150,500",
                                     "8,000", "5,500", "54,000", "49,900"}));
    EXPECT_TRUE(w.Modify->isEnabled());
    EXPECT_TRUE(w.CanCle->isEnabled());

    // Both sides at the same closing: an empty period.
    w.txtDate[0]->setText("2026-03-14");
    EXPECT_EQ(w.cmbTime[0]->currentText(), "22-00-00");
    w.cmbTime[0]->setCurrentIndex(0);
    prompts.clear();
    w.Search();
    EXPECT_EQ(prompts.texts(), QStringList{u8("결산정보가 존재하지 않습니다.")});
    EXPECT_FALSE(w.Modify->isEnabled());
}

TEST_F(SummaryScreen, QuantityEditsBookWhatTheyChangeAndTheCorrectionAndCancellationRoundTrip) {
    SettlementSummaryWindow w(gDBBasic, gDBCredit);
    w.InitForm();
    prompts.clear();
    SpreadDriver d(*w.grdList);
    d.editCell(2, 1, "4");  // one stew more
    d.editCell(2, 2, "2");  // one soybean stew less
    SpreadDriver::flush();
    EXPECT_EQ(w.grdList->GetText(3, 1), "32000");
    EXPECT_EQ(w.grdList->GetText(3, 2), "14000");
    // The discount, fee and credit the day already had stay out of the cash: 8,000 - 7,000 only.
    EXPECT_EQ(w.cashDiff().toPlainString(), "1000");
    EXPECT_EQ(w.txtInput[0]->text(), "26,000");
    EXPECT_EQ(w.txtInput[2]->text(), "45,400");
    EXPECT_EQ(w.pnlCaption->text(), u8("총합계 :  55,000원 "));

    pressPastTheGate(prompts, w.Modify);
    // The question; then the period is searched again, which tells the day's deleted product again.
    EXPECT_EQ(prompts.texts(), (QStringList{u8("해당 날짜의 결산정보를 수정하시겠습니까?"),
                                            u8("삭제된 메뉴가 존재합니다.\n\n수금액과 판매액이 다소 다를 수 있습니다")}));
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.shown().front().req.caption, u8("결산수정"));
    ASSERT_EQ(prompts.floats().size(), 1u);
    EXPECT_EQ(prompts.floats()[0].text, u8("결산내역을 수정하였습니다."));
    EXPECT_EQ(rows("SELECT PCode||':'||Quant||':'||Gubun FROM SaleView WHERE TableNo = 0 ORDER BY PCode"),
              (QStringList{"000001:1.0:0", "000002:-1.0:0"}));
    EXPECT_EQ(rows("SELECT Kum FROM Deposit WHERE TableNo = 0"), QStringList{"1000"});
    EXPECT_DOUBLE_EQ(nowStock("000001"), 49);
    EXPECT_DOUBLE_EQ(nowStock("000002"), 51);

    w.Search();  // the stored day now equals what was shown
    EXPECT_EQ(w.grdList->GetText(2, 1) + "/" + w.grdList->GetText(2, 2), "4/2");
    EXPECT_EQ(w.txtInput[0]->text(), "26,000");
    EXPECT_EQ(w.cashDiff().toPlainString(), "0");

    prompts.clear();
    pressPastTheGate(prompts, w.CanCle);
    EXPECT_EQ(prompts.last().caption, u8("결산취소"));
    ASSERT_EQ(prompts.floats().size(), 1u);
    EXPECT_EQ(prompts.floats()[0].text, u8("결산을 취소하였습니다."));
    EXPECT_EQ(magamRows(), QStringList{"2026-03-13-23-00-00:100000"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SaleView WHERE TableNo = 0"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Deposit WHERE TableNo = 0"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SaleView WHERE DealDate = '2026-03-14-22-00-00'"), QStringList{"1"});
    EXPECT_DOUBLE_EQ(nowStock("000001"), 50);
    EXPECT_DOUBLE_EQ(nowStock("000002"), 50);
    EXPECT_FALSE(w.Modify->isEnabled());
    EXPECT_FALSE(w.CanCle->isEnabled());
    EXPECT_EQ(w.cmbTime[1]->currentText(), "23-59-59");
    EXPECT_EQ(w.txtInput[0]->text(), "0");
}

// A sold quantity below zero is refused as letters are: the cell keeps its figure and nothing is booked.
TEST_F(SummaryScreen, NegativeOrLetteredQuantityIsRefused) {
    SettlementSummaryWindow w(gDBBasic, gDBCredit);
    w.InitForm();
    prompts.clear();
    const QString before = w.grdList->GetText(2, 1), cash = w.txtInput[0]->text();
    SpreadDriver d(*w.grdList);
    for (const char* typed : {"-1", "abc", "-0.5"}) {
        d.editCell(2, 1, typed);
        SpreadDriver::flush();
        EXPECT_EQ(w.grdList->GetText(2, 1), before) << typed;
    }
    EXPECT_EQ(w.cashDiff().toPlainString(), "0");
    EXPECT_EQ(w.txtInput[0]->text(), cash);
    d.editCell(2, 1, "0");  // none sold is a figure
    SpreadDriver::flush();
    EXPECT_EQ(w.grdList->GetText(2, 1), "0");
}

// A quantity whose amount passes the money range is refused as the other number checks are: a
// Korean sentence, the cell back to its figure, no figure moved.
TEST_F(SummaryScreen, AQuantityWhoseAmountPassesTheMoneyRangeIsRefused) {
    SettlementSummaryWindow w(gDBBasic, gDBCredit);
    w.InitForm();
    prompts.clear();
    const QStringList before = gridRows(*w.grdList), shown = boxes(w);
    const QString total = w.pnlCaption->text();
    SpreadDriver d(*w.grdList);
    d.editCell(2, 1, "99999999999999");
    SpreadDriver::flush();
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text,
              u8("판매량이 너무 커서 금액을 계산할 수 없습니다.\n\n금액은 922,337,203,685,477원을 넘을 수 없습니다."));
    EXPECT_EQ(gridRows(*w.grdList), before);
    EXPECT_EQ(boxes(w), shown);
    EXPECT_EQ(w.pnlCaption->text(), total);
    EXPECT_EQ(w.cashDiff().toPlainString(), "0");
}

// A quantity cell takes its text as the quantity reader reads it, or refuses it aloud and keeps its
// figure: never a part of the text (digits the cell kept, a figure cut short).
TEST_F(SummaryScreen, AQuantityIsReadAsTypedOrRefusedWithTheReason) {
    const QString notANumber = u8("[판매량]에 숫자를 입력하세요.");
    const QString pastStock = u8("[판매량]에는 0부터 900,000,000,000,000까지 입력할 수 있습니다.");
    struct Case {
        int places;
        const char* typed;
        const char* told;   // the refusal, or nullptr when taken
        const char* shown;  // the cell once taken
        const char* amount;
    };
    const Case cases[] = {
        {0, "1000000000000000000", nullptr, nullptr, nullptr},
        {0, "99999999999999999999", nullptr, nullptr, nullptr},
        {0, "1e5", nullptr, nullptr, nullptr},
        {0, "0x10", nullptr, nullptr, nullptr},
        {0, "+3", nullptr, nullptr, nullptr},
        {0, "-5", "[판매량]은(는) 0 이상이어야 합니다.", nullptr, nullptr},
        {0, "2.5", "[판매량]에는 소수점 이하를 입력할 수 없습니다. 정수로 입력하세요.", nullptr, nullptr},
        {2, "2.555", "[판매량]에는 소수점 이하 2자리까지 입력할 수 있습니다.", nullptr, nullptr},
        {0, "1,5", nullptr, "15", "120000"},  // separators in any grouping, as every box reads them
        {0, "1,000", nullptr, "1,000", "8000000"},
        {0, " 4 ", nullptr, "4", "32000"},
        {2, "2.5", nullptr, "2.50", "20000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        appState().gDecimalPlaces = c.places;
        SettlementSummaryWindow w(gDBBasic, gDBCredit);
        w.InitForm();
        prompts.clear();
        const QStringList before = gridRows(*w.grdList), shown = boxes(w);
        SpreadDriver d(*w.grdList);
        d.editCell(2, 1, c.typed);
        SpreadDriver::flush();
        if (c.shown) {
            EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(" / ").toStdString();
            EXPECT_EQ(w.grdList->GetText(2, 1), c.shown);
            EXPECT_EQ(w.grdList->GetText(3, 1), c.amount);
            continue;
        }
        const bool pastStockCase = QString(c.typed).size() > 15;
        const QString told = c.told ? u8(c.told) : pastStockCase ? pastStock : notANumber;
        EXPECT_EQ(prompts.texts(), QStringList{told});
        EXPECT_EQ(gridRows(*w.grdList), before);
        EXPECT_EQ(boxes(w), shown);
        EXPECT_EQ(w.cashDiff().toPlainString(), "0");
    }
}

// The sold quantities show as a quantity is typed: grouped, at the decimals setting's places and
// more only where the stored sum has them, so an edit compares with the figure the cell shows.
TEST_F(SummaryScreen, SoldQuantitiesShowAtTheSettingsPlaces) {
    saleView("000003", "2026-03-14-16-00-00", 0.25, 0, 7);
    saleView("000002", "2026-03-14-16-00-00", 1000, 0, 7);
    struct Case {
        int places;
        QStringList sold;
    };
    const Case cases[] = {
        {0, {u8("김치찌개:3:24000:000001"), u8("된장찌개:1,003:7021000:000002"), u8("소주:2.25:10125:000003")}},
        {2, {u8("김치찌개:3.00:24000:000001"), u8("된장찌개:1,003.00:7021000:000002"), u8("소주:2.25:10125:000003")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.places);
        appState().gDecimalPlaces = c.places;
        SettlementSummaryWindow w(gDBBasic, gDBCredit);
        w.InitForm();
        EXPECT_EQ(gridRows(*w.grdList), c.sold);
    }
}

// Every figure a quantity correction moves is checked against the money range before anything is
// stored: 현금 수금액, 수금 합계, 현금 합계, 매상 합계, 실 수금액 and the sales total. Each day below
// makes one of them the largest; a quantity that carries it one step past the range is refused
// with the range sentence, and the largest one that keeps it inside is taken, stored and shown
// again by the next search as the edit showed it.
TEST_F(SummaryScreen, EveryFigureACorrectionMovesIsCheckedAgainstTheRange) {
    addProduct("000004", u8("생수"), 10, 100);
    saleView("000004", "2026-03-14-12-30-00", 1, 0, 7);
    const QString stamp = "2026-03-14-22-00-00";
    auto noStartCash = [this, stamp] { exec("UPDATE Magam SET StartKum = 0 WHERE DealDate = ?", {stamp}); };
    auto receiptOf = [this](int amount) { receipt(3, "2026-03-14", amount, 0); };
    const int total = -1;  // the sales total under the grid
    struct Case {
        const char* what;
        int largest;
        std::function<void()> day;
    };
    const std::vector<Case> cases = {
        {"현금 합계", settlement::kCashTotal, [] {}},
        {"매상 합계", settlement::kSalesTotal, [this] { creditSale(4, "2026-03-14", "15-00-00", 500000); }},
        {"실 수금액", settlement::kTaken, [=] { noStartCash(); receiptOf(100000); }},
        {"수금 합계", settlement::kReceived,
         [=, this] {
             noStartCash();
             receiptOf(-100000);
             creditSale(4, "2026-03-14", "15-00-00", -100000);
             deposit("2026-03-14-16-00-00", 1, 100000, 0, 12);
         }},
        {"현금 수금액", settlement::kCash,
         [=, this] {
             noStartCash();
             receiptOf(-100000);
             deposit("2026-03-14-16-00-00", 0, 100000, 0, 12);
             deposit("2026-03-14-16-00-01", 1, -100000, 0, 13);
         }},
        {"총합계", total,
         [=, this] {
             noStartCash();
             receiptOf(-100000);
             creditSale(4, "2026-03-14", "15-00-00", -100000);
         }},
    };
    const int moved[] = {settlement::kCash, settlement::kReceived, settlement::kCashTotal, settlement::kSalesTotal,
                         settlement::kTaken};
    const int64_t top = Currency::kLargestWhole;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM SaleView WHERE TableNo = 0");
        exec("DELETE FROM Deposit WHERE TableNo IN (0, 12, 13)");
        exec("UPDATE Magam SET StartKum = 120000 WHERE DealDate = ?", {stamp});
        exec(gDBCredit, "DELETE FROM Receive WHERE CODE = 3");
        exec(gDBCredit, "DELETE FROM CREDIT WHERE CODE = 4");
        c.day();
        SettlementSummaryWindow w(gDBBasic, gDBCredit);
        w.InitForm();
        prompts.clear();
        int row = 0;
        for (int r = 1; r <= w.grdList->MaxRows(); ++r)
            if (w.grdList->GetText(4, r) == "000004") row = r;
        ASSERT_GT(row, 0);
        auto figure = [&w](int box) {
            if (box >= 0) return ParseMoney(w.txtInput[box]->text())->wholeUnits();
            int64_t sum = 0;
            for (int r = 1; r <= w.grdList->MaxRows(); ++r) sum += ParseMoney(w.grdList->GetText(3, r))->wholeUnits();
            return sum;
        };
        int64_t others = INT64_MIN;
        for (int box : moved)
            if (box != c.largest) others = std::max(others, figure(box));
        if (c.largest != total) others = std::max(others, figure(total));
        const int64_t largest = figure(c.largest);
        // Quantities of 10 won each: the step past the range for the largest figure only.
        const int64_t past = (top - others) / 10 * 10;
        ASSERT_GT(largest + past, top);
        const QStringList before = gridRows(*w.grdList), shown = boxes(w);
        SpreadDriver d(*w.grdList);
        d.editCell(2, row, QString::number(1 + past / 10));
        SpreadDriver::flush();
        EXPECT_EQ(prompts.texts(), QStringList{u8("판매량이 너무 커서 금액을 계산할 수 없습니다.\n\n"
                                                  "금액은 922,337,203,685,477원을 넘을 수 없습니다.")});
        EXPECT_EQ(gridRows(*w.grdList), before);
        EXPECT_EQ(boxes(w), shown);
        EXPECT_EQ(w.cashDiff().toPlainString(), "0");

        const int64_t inside = (top - largest) / 10 * 10;
        prompts.clear();
        d.editCell(2, row, QString::number(1 + inside / 10));
        SpreadDriver::flush();
        ASSERT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(" / ").toStdString();
        auto movedBy = [&shown, inside](int box) {
            return MoneyText(Currency::fromWhole(ParseMoney(shown[box])->wholeUnits() + inside), 0, true);
        };
        // The edit shows the cash and the takings moved; the other figures follow the next search.
        for (int box : {settlement::kCash, settlement::kReceived}) EXPECT_EQ(w.txtInput[box]->text(), movedBy(box)) << box;
        pressPastTheGate(prompts, w.Modify);
        ASSERT_EQ(prompts.floats().size(), 1u);
        w.Search();
        for (int box : moved) EXPECT_EQ(w.txtInput[box]->text(), movedBy(box)) << box;
    }
}

// Figures stored past the money range (many large payments, or a correction an earlier version
// let through) are never shown wrapped to the other sign: the summary and the current takings say
// so with the range sentence, and the summary offers no correction of figures it cannot show.
TEST_F(SummaryScreen, FiguresStoredPastTheRangeAreToldNotWrapped) {
    const qlonglong top = Currency::kLargestWhole;
    deposit("2026-03-14-16-00-00", 0, top, 0, 12);
    deposit("2026-03-14-16-00-01", 0, top, 0, 13);
    deposit("2026-03-14-23-00-00", 1, top, 0, 12);  // since the closing: the current takings
    deposit("2026-03-14-23-00-01", 1, top, 0, 13);
    const auto s = settlement::LoadSummary(gDBBasic, gDBCredit, day);
    ASSERT_TRUE(s.ok());
    EXPECT_TRUE(s->pastRange);

    SettlementSummaryWindow w(gDBBasic, gDBCredit);
    w.InitForm();
    EXPECT_TRUE(prompts.texts().contains(u8("결산 금액이 너무 커서 표시할 수 없습니다.\n\n"
                                            "금액은 922,337,203,685,477원을 넘을 수 없습니다.")))
        << prompts.texts().join(" / ").toStdString();
    for (auto* b : w.txtInput) EXPECT_EQ(b->text(), "0");
    EXPECT_FALSE(w.Modify->isEnabled());
    EXPECT_TRUE(w.CanCle->isEnabled());

    prompts.clear();
    CurrentTakingsDialog takings(gDBBasic);
    takings.InitForm();
    EXPECT_EQ(prompts.texts(), QStringList{u8("받은 금액이 너무 커서 표시할 수 없습니다.\n\n"
                                              "금액은 922,337,203,685,477원을 넘을 수 없습니다.")});
    EXPECT_EQ(takings.txtInput[0]->text(), "");
    EXPECT_EQ(takings.txtInput[1]->text(), "");  // no discount figure beside a received one it cannot show
    EXPECT_EQ(takings.txtInput[2]->text(), "0");
}

// Every stored figure in range, but one the summary adds from them past it: the sum is checked
// too. Each row below raises one stored figure until the largest sum it enters (현금 합계 from
// 150,500, 매상 합계 from 54,000) is the top of the range, then one won more.
TEST_F(SummaryScreen, ASumOfFiguresInRangePastTheRangeIsToldNotWrapped) {
    const qlonglong top = Currency::kLargestWhole;
    const QString end = "2026-03-14-22-00-00";
    struct Case {
        const char* what;
        std::function<void(qlonglong)> raise;
        int largest;
        qlonglong before;
    };
    const std::vector<Case> cases = {
        {"현금", [this](qlonglong a) { deposit("2026-03-14-16-00-00", 0, a, 0, 12); }, settlement::kCashTotal, 150500},
        {"카드", [this](qlonglong a) { deposit("2026-03-14-16-00-00", 1, a, 0, 12); }, settlement::kSalesTotal, 54000},
        {"D/C", [this](qlonglong a) { deposit("2026-03-14-16-00-00", 0, 0, a, 12); }, settlement::kSalesTotal, 54000},
        {"당일시작금액", [=, this](qlonglong a) { exec("UPDATE Magam SET StartKum = ? WHERE DealDate = ?", {120000 + a, end}); },
         settlement::kCashTotal, 150500},
        {"외상",
         [this](qlonglong a) {
             exec(gDBCredit,
                  "INSERT INTO CREDIT (CODE, CREDITDATE, TCODE, DETAIL, PRICE, DC, TOTAL, BIGO, CreditTime)"
                  " VALUES (4, '2026-03-14', '000001', '', ?, 0, ?, '', '15-00-00')",
                  {a, a});
         },
         settlement::kSalesTotal, 54000},
    };
    for (const Case& c : cases) {
        for (const qlonglong past : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + (past ? " past the top" : " at the top"));
            exec("DELETE FROM Deposit WHERE TableNo = 12");
            exec("UPDATE Magam SET StartKum = 120000 WHERE DealDate = ?", {end});
            exec(gDBCredit, "DELETE FROM CREDIT WHERE CODE = 4");
            c.raise(top - c.before + past);
            const auto s = settlement::LoadSummary(gDBBasic, gDBCredit, day);
            ASSERT_TRUE(s.ok());
            EXPECT_EQ(s->pastRange, past == 1);
            if (past) EXPECT_EQ(s->box, settlement::Boxes{});
            else EXPECT_EQ(s->box[c.largest], Currency::largest());
        }
    }
}

// An edit after a stored correction moves the figures on from what was stored, as the next search
// shows them: one stew more stored, then another one.
TEST_F(SummaryScreen, AnEditAfterAStoredCorrectionMovesOnFromIt) {
    SettlementSummaryWindow w(gDBBasic, gDBCredit);
    w.InitForm();
    prompts.clear();
    SpreadDriver d(*w.grdList);
    d.editCell(2, 1, "4");
    SpreadDriver::flush();
    pressPastTheGate(prompts, w.Modify);
    ASSERT_EQ(prompts.floats().size(), 1u);
    d.editCell(2, 1, "5");
    SpreadDriver::flush();
    EXPECT_EQ(w.cashDiff().toPlainString(), "8000");
    EXPECT_EQ(w.txtInput[settlement::kCash]->text() + " " + w.txtInput[settlement::kReceived]->text(), "41,000 60,400");
    pressPastTheGate(prompts, w.Modify);
    ASSERT_EQ(prompts.floats().size(), 2u);
    w.Search();
    EXPECT_EQ(w.txtInput[settlement::kCash]->text() + " " + w.txtInput[settlement::kReceived]->text(), "41,000 60,400");
}

// Another station corrected the period, or deleted one of its sales, after this window searched
// it; here one stew more is typed and 결산수정 pressed. Only the quantity changed here is stored:
// what the other station did to another item stands. A change to the stew itself is refused with
// nothing stored, and the period is shown again as stored.
struct StaleCorrection : SmallDay, ::testing::WithParamInterface<int> {};

TEST_P(StaleCorrection, ACorrectionStoresOnlyWhatItChangedFromWhatItShowed) {
    const struct {
        const char* what;
        std::function<void(sql::Database&, const settlement::Period&)> elsewhere;
        bool refused;
        const char* stewShown;  // the stew's quantity in the grid after
    } cases[] = {
        {"another item corrected",
         [](sql::Database& o, const settlement::Period& p) {
             ASSERT_TRUE(settlement::SaveCorrection(o, p, {{u8("000002"), Decimal4::fromRaw(50000), 0, {}}},
                                                    Currency::fromWhole(14000)).ok());
         },
         false, "4"},
        {"a sale of another item deleted",
         [](sql::Database& o, const settlement::Period&) {
             ASSERT_TRUE(statements::DeleteSaleLine(o, u8("2026-03-14-13-00-00"), 4, u8("000002"), 0).ok());
         },
         false, "4"},
        {"the stew corrected",
         [](sql::Database& o, const settlement::Period& p) {
             ASSERT_TRUE(settlement::SaveCorrection(o, p, {{u8("000001"), Decimal4::fromRaw(50000), 0, {}}},
                                                    Currency::fromWhole(16000)).ok());
         },
         true, "5"},
        {"a sale of the stew deleted",
         [](sql::Database& o, const settlement::Period&) {
             ASSERT_TRUE(statements::DeleteSaleLine(o, u8("2026-03-14-14-00-00"), 5, u8("000001"), 0).ok());
         },
         true, "2"},
    };
    const auto& c = cases[GetParam()];
    SCOPED_TRACE(c.what);
    SettlementSummaryWindow w(gDBBasic, gDBCredit);
    w.InitForm();
    ASSERT_EQ(w.grdList->GetText(4, 1) + ":" + w.grdList->GetText(2, 1), "000001:3");
    SpreadDriver d(*w.grdList);
    d.editCell(2, 1, "4");
    SpreadDriver::flush();

    sql::Database other;  // the other station
    ASSERT_TRUE(other.open(appState().gDBBasicFile));
    c.elsewhere(other, day);
    QStringList corrections = rows("SELECT PCode||':'||Quant FROM SaleView WHERE TableNo = 0 ORDER BY rowid");
    QStringList cash = rows("SELECT Kum FROM Deposit WHERE TableNo = 0 ORDER BY rowid");
    const double stew = nowStock("000001"), soybean = nowStock("000002");

    prompts.clear();
    pressPastTheGate(prompts, w.Modify);
    if (c.refused) {
        // Told, then searched again (the day's deleted product is told again with it).
        EXPECT_EQ(prompts.texts(), (QStringList{u8("해당 날짜의 결산정보를 수정하시겠습니까?"),
                                                u8("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요."),
                                                u8("삭제된 메뉴가 존재합니다.\n\n수금액과 판매액이 다소 다를 수 있습니다")}));
        EXPECT_TRUE(prompts.floats().empty());
        EXPECT_EQ(w.cashDiff().toPlainString(), "0");
    } else {
        EXPECT_EQ(prompts.floats().size(), 1u);
        corrections << "000001:1.0";
        cash << "8000";
    }
    EXPECT_EQ(rows("SELECT PCode||':'||Quant FROM SaleView WHERE TableNo = 0 ORDER BY rowid"), corrections);
    EXPECT_EQ(rows("SELECT Kum FROM Deposit WHERE TableNo = 0 ORDER BY rowid"), cash);
    EXPECT_DOUBLE_EQ(nowStock("000001"), c.refused ? stew : stew - 1);
    EXPECT_DOUBLE_EQ(nowStock("000002"), soybean);
    EXPECT_EQ(w.grdList->GetText(4, 1) + ":" + w.grdList->GetText(2, 1), QStringLiteral("000001:") + c.stewShown);
}
INSTANTIATE_TEST_SUITE_P(Stations, StaleCorrection, ::testing::Range(0, 4));

// Two stations searched the same closed period. Station B corrects 김치찌개 3 → 2 and saves; station
// A then corrects 된장찌개 3 → 4 and saves, which is taken since 된장찌개 was unchanged. A's window
// then shows every stored figure, B's correction too, as a search of its own would.
TEST_F(SummaryScreen, ASavedCorrectionShowsWhatAnotherStationStoredMeanwhile) {
    SettlementSummaryWindow a(gDBBasic, gDBCredit);
    a.InitForm();
    sql::Database otherBasic, otherCredit;  // station B
    ASSERT_TRUE(otherBasic.open(appState().gDBBasicFile));
    ASSERT_TRUE(otherCredit.open(appState().gDBCreditFile));
    SettlementSummaryWindow b(otherBasic, otherCredit);
    b.InitForm();
    const QStringList searched = {u8("김치찌개:3:24000:000001"), u8("된장찌개:3:21000:000002"), u8("소주:2:9000:000003")};
    ASSERT_EQ(gridRows(*a.grdList), searched);
    ASSERT_EQ(gridRows(*b.grdList), searched);

    SpreadDriver(*b.grdList).editCell(2, 1, "2");
    SpreadDriver::flush();
    prompts.clear();
    pressPastTheGate(prompts, b.Modify);
    ASSERT_EQ(prompts.floats().size(), 1u);

    SpreadDriver(*a.grdList).editCell(2, 2, "4");
    SpreadDriver::flush();
    prompts.clear();
    pressPastTheGate(prompts, a.Modify);
    ASSERT_EQ(prompts.floats().size(), 1u);
    EXPECT_EQ(prompts.floats()[0].text, u8("결산내역을 수정하였습니다."));
    EXPECT_EQ(rows("SELECT PCode||':'||Quant FROM SaleView WHERE TableNo = 0 ORDER BY rowid"),
              (QStringList{"000001:-1.0", "000002:1.0"}));

    EXPECT_EQ(gridRows(*a.grdList), (QStringList{u8("김치찌개:2:16000:000001"), u8("된장찌개:4:28000:000002"),
                                                 u8("소주:2:9000:000003")}));
    EXPECT_EQ(a.pnlCaption->text(), u8("총합계 :  53,000원 "));
    EXPECT_EQ(a.txtInput[settlement::kCash]->text(), "24,000");
    EXPECT_EQ(a.cashDiff().toPlainString(), "0");
    SettlementSummaryWindow fresh(gDBBasic, gDBCredit);
    fresh.InitForm();
    EXPECT_EQ(gridRows(*a.grdList), gridRows(*fresh.grdList));
    EXPECT_EQ(boxes(a), boxes(fresh));
}

// Another station saved a correction under the closing after this window searched it: 결산취소
// here is refused with nothing removed, told, and the period searched again; pressed once more it
// takes back the closing as now shown, the other station's correction with it.
TEST_F(SummaryScreen, ACancellationRefusesACorrectionSavedElsewhereSinceTheSearch) {
    SettlementSummaryWindow w(gDBBasic, gDBCredit);
    w.InitForm();
    ASSERT_EQ(w.grdList->GetText(4, 1) + ":" + w.grdList->GetText(2, 1), "000001:3");
    sql::Database other;  // the other station
    ASSERT_TRUE(other.open(appState().gDBBasicFile));
    ASSERT_TRUE(settlement::SaveCorrection(other, day, {{u8("000001"), Decimal4::fromRaw(40000), 0, Decimal4::fromRaw(30000)}},
                                           Currency::fromWhole(8000))
                    .ok());
    const QStringList magam = magamRows();
    const QStringList corrections = rows("SELECT PCode||':'||Quant FROM SaleView WHERE TableNo = 0 ORDER BY rowid");
    const double stew = nowStock("000001");

    prompts.clear();
    pressPastTheGate(prompts, w.CanCle);
    EXPECT_EQ(prompts.texts(), (QStringList{u8("해당 날짜의 결산정보를 취소하시겠습니까?"),
                                            u8("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요."),
                                            u8("삭제된 메뉴가 존재합니다.\n\n수금액과 판매액이 다소 다를 수 있습니다")}));
    EXPECT_TRUE(prompts.floats().empty());
    EXPECT_EQ(magamRows(), magam);
    EXPECT_EQ(rows("SELECT PCode||':'||Quant FROM SaleView WHERE TableNo = 0 ORDER BY rowid"), corrections);
    EXPECT_EQ(rows("SELECT Kum FROM Deposit WHERE TableNo = 0"), QStringList{"8000"});
    EXPECT_DOUBLE_EQ(nowStock("000001"), stew);
    // Searched again: the other station's correction shows.
    EXPECT_EQ(w.grdList->GetText(4, 1) + ":" + w.grdList->GetText(2, 1), "000001:4");
    EXPECT_TRUE(w.CanCle->isEnabled());

    prompts.clear();
    pressPastTheGate(prompts, w.CanCle);
    ASSERT_EQ(prompts.floats().size(), 1u);
    EXPECT_EQ(prompts.floats()[0].text, u8("결산을 취소하였습니다."));
    EXPECT_EQ(magamRows(), QStringList{"2026-03-13-23-00-00:100000"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SaleView WHERE TableNo = 0"), QStringList{"0"});
    EXPECT_DOUBLE_EQ(nowStock("000001"), stew + 1);
}

TEST_F(SummaryScreen, TheGateRefusedOrTheQuestionCancelledChangesNothing) {
    SettlementSummaryWindow w(gDBBasic, gDBCredit);
    w.InitForm();
    prompts.clear();
    SpreadDriver d(*w.grdList);
    d.editCell(2, 1, "4");
    SpreadDriver::flush();
    {
        ModalSteps steps;
        steps.then([](QDialog& dlg) { dlg.reject(); });
        w.Modify->click();
    }
    pressPastTheGate(prompts, w.CanCle, MsgAnswer::Cancel);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SaleView WHERE TableNo = 0"), QStringList{"0"});
    EXPECT_EQ(magamRows().size(), 2);
    EXPECT_EQ(w.cashDiff().toPlainString(), "8000");
}

}  // namespace
}  // namespace pel::test
