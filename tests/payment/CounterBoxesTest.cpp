// The payment screen's money boxes read what they show: a typed figure takes no more decimals than
// the setting and is told when it has more (never read as another figure), and a correction shows
// the stored payment by the setting and, saved without a change, leaves it exactly as stored.
#include <optional>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "PaymentFixture.h"
#include "common/CodeBox.h"
#include "credit/CreditSaleDialog.h"
#include "payment/PaymentDialog.h"

namespace pel::test {
namespace {

struct CounterBoxes : PaymentDb {
    void SetUp() override {
        PaymentDb::SetUp();
        addProduct("000005", u8("공기밥"), 25, 100);
    }
    // Table table seated with one line of 25.
    void seat(int table) {
        addLine(table, "000005", 1, 25, 1);
        exec("INSERT INTO TableInfo (TableNo, CustomerNum, SeatTime) VALUES (?, 2, '18:00')", {table});
    }
    // The boxes filled as the cashier does: card mode picks card 4 first; without a second figure the
    // card's cash part is what the screen makes of the card amount.
    static void type(PaymentDialog& d, bool card, const char* received, const char* second) {
        if (card) {
            d.show();
            ModalSteps steps;
            steps.then([](QDialog& p) { dynamic_cast<CardPickerDialog&>(p).Card[4]->click(); });
            d.OptGubun[1]->click();
        }
        d.txtInput[1]->setText(u8(received));
        d.recompute(1);
        if (second) {
            d.txtInput[2]->setText(u8(second));
            d.recompute(2);
        }
    }
    QString paymentRows(int table, const QString& stamp = {}) {
        return Rows(gDBBasic, QStringLiteral("SELECT Gubun, Kum, DC FROM Deposit WHERE TableNo = %1%2 ORDER BY Gubun")
                                  .arg(table)
                                  .arg(stamp.isEmpty() ? QString() : QStringLiteral(" AND DealDate = '%1'").arg(stamp)))
            .join(' ');
    }
};

const char* const kNoDecimals = "에는 소수점 이하를 입력할 수 없습니다. 정수로 입력하세요.";

// A bill of 25: 12.50 by card and 12.50 in cash is taken at two decimals, as shown; at none, or
// with more decimals than the setting, the box says so and nothing is written.
TEST_F(CounterBoxes, ABoxTakesNoMoreDecimalsThanTheSettingAndReadsWhatItShows) {
    struct Case {
        int places;
        bool card;
        const char* received;
        const char* second;    // nullptr: the cash part the screen makes of the card amount
        const char* shown;     // the second box before the save
        const char* told;      // the refusal, or nullptr when saved
        const char* stored;    // Deposit: Gubun|Kum|DC
    };
    const QString noDecimals = u8(kNoDecimals);
    const Case cases[] = {
        {2, true, "12.5", nullptr, "12.50", nullptr, "0|12.5|0 1|12.5|0"},
        {2, true, "10.25", "14.75", "14.75", nullptr, "0|14.75|0 1|10.25|0"},
        {2, false, "12.5", "12.5", "12.5", nullptr, "0|12.5|12.5"},
        {0, true, "12.5", nullptr, "12.5", "카드수금", ""},
        {0, true, "13", "12.5", "12.5", "현금수금", ""},
        {0, false, "12.5", "0", "0", "받은금액", ""},
        {0, false, "25", "0.5", "0.5", "D/C", ""},
        {2, false, "12.555", "12.5", "12.5", "[받은금액]에는 소수점 이하 2자리까지 입력할 수 있습니다.", ""},
        {0, false, "1,000,000,000,000,000", "0", "0",
         "[받은금액]에는 -922,337,203,685,477부터 922,337,203,685,477까지 입력할 수 있습니다.", ""},
    };
    int table = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.received) + " / " + (c.second ? c.second : "-"));
        appState().gDecimalPlaces = c.places;
        seat(++table);
        prompts.clear();
        PaymentDialog d(gDBBasic, gDBCredit, nullptr);
        d.InitForm(table, boardParty(table));
        type(d, c.card, c.received, c.second);
        EXPECT_EQ(d.txtInput[2]->text(), u8(c.shown));
        const bool saved = d.Proc_Save();
        EXPECT_EQ(saved, c.told == nullptr);
        if (c.told) {
            const QString told = QString(c.told).startsWith('[') ? u8(c.told) : "[" + u8(c.told) + "]" + noDecimals;
            EXPECT_EQ(prompts.texts(), QStringList{told});
        }
        EXPECT_EQ(paymentRows(table), c.stored);
    }
}

// The correction shows what is stored, by the setting, and 확인 with no change leaves the payment
// as it is, to the last decimal and the card total's fee; a change is stored as typed.
TEST_F(CounterBoxes, ACorrectionShowsTheStoredPaymentAndSavedUnchangedLeavesIt) {
    struct Row {
        int gubun;
        QVariant kum, dc;
    };
    struct Case {
        int places;
        std::vector<Row> rows;
        std::optional<std::array<int, 3>> cardTotal;  // code, net, fee
        const char* shown;                            // received | second
    };
    const std::vector<Case> cases = {
        {2, {{1, 12.5, 0}, {0, 12.5, 0}}, std::array<int, 3>{4, 12, 0}, "12.50|12.50"},
        {0, {{1, 1111.5, 13.5}}, std::array<int, 3>{2, 1111, 14}, "1,125|0"},  // 1,125 at 1.5 %: 16.875 now
        {0, {{0, 12.5, 0}}, std::nullopt, "12.5|0"},
        {2, {{0, 40000, 2000}}, std::nullopt, "40,000|2,000"},
    };
    int table = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        appState().gDecimalPlaces = c.places;
        const QString stamp = QStringLiteral("2026-03-14-18-%1-00").arg(++table);
        for (const Row& r : c.rows)
            exec("INSERT INTO Deposit (DealDate, Gubun, Kum, DC, TableNo) VALUES (?, ?, ?, ?, ?)",
                 {stamp, r.gubun, r.kum, r.dc, table});
        if (c.cardTotal)
            exec("INSERT INTO CardTotal (Code, TradeKum, VatKum, DealDate) VALUES (?, ?, ?, ?)",
                 {(*c.cardTotal)[0], (*c.cardTotal)[1], (*c.cardTotal)[2], stamp});
        const QStringList before = Dump(gDBBasic);
        prompts.clear();
        PaymentDialog d(gDBBasic, gDBCredit, nullptr);
        d.EditMode(stamp, table);
        EXPECT_EQ(d.txtInput[1]->text() + "|" + d.txtInput[2]->text(), c.shown);
        d.btnSave->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(" / ").toStdString();
        EXPECT_EQ(Dump(gDBBasic), before);
    }

    // Changed, the figures are stored as typed, decimals and all.
    appState().gDecimalPlaces = 2;
    const QString stamp = "2026-03-14-18-21-00";
    PaymentDialog d(gDBBasic, gDBCredit, nullptr);
    d.EditMode(stamp, 21);
    d.txtInput[1]->setText("10.25");
    d.txtInput[2]->setText("14.75");
    ASSERT_TRUE(d.Proc_Save());
    EXPECT_EQ(paymentRows(21, stamp), "0|14.75|0 1|10.25|0");
    EXPECT_EQ(Rows(gDBBasic, "SELECT Code, TradeKum, VatKum FROM CardTotal WHERE DealDate = '2026-03-14-18-21-00'"),
              QStringList{"4|10|0"});
}

// The credit part (외상) takes no more decimals than the setting either: the dialog says so and
// hands nothing back.
TEST_F(CounterBoxes, TheCreditPartTakesNoMoreDecimalsThanTheSetting) {
    struct Case {
        int places;
        const char* typed;
        const char* told;  // nullptr: handed back
        std::optional<Currency> handed;
    };
    const Case cases[] = {
        {0, "1.5", "[외상금액]에는 소수점 이하를 입력할 수 없습니다. 정수로 입력하세요.", std::nullopt},
        {2, "12.555", "[외상금액]에는 소수점 이하 2자리까지 입력할 수 있습니다.", std::nullopt},
        {2, "12.5", nullptr, Currency::fromRaw(125000)},
        {0, "12", nullptr, Currency::fromWhole(12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        appState().gDecimalPlaces = c.places;
        prompts.clear();
        ModalSteps steps;
        steps.then([&c](QDialog& p) {
            auto& dlg = dynamic_cast<credit::CreditSaleDialog&>(p);
            dlg.HCTxtName->setResolved("000001", u8("홍길동"));
            dlg.HCTxtAmount->setText(u8(c.typed));
            dlg.btnSave->click();
            if (dlg.isVisible()) dlg.btnClose->click();
        });
        const auto handed = credit::OpenCreditForPayment(nullptr, gDBCredit, Currency::fromWhole(25), u8("[09]18:00"));
        EXPECT_EQ(handed ? std::optional<Currency>(handed->amount) : std::nullopt, c.handed);
        EXPECT_EQ(prompts.texts(), c.told ? QStringList{u8(c.told)} : QStringList{});
    }
}

// The change (거스름돈) and the card's cash part are what the boxes make together, each box taking
// the whole money range: reckoned exactly, a figure past the range is told once with the range and
// shown as none, never wrapped into another; the save names what is wrong. A bill of 25.
TEST_F(CounterBoxes, TheChangeIsExactAndPastTheRangeShowsNoFigure) {
    const QString range = u8("거스름돈이 금액 범위(-922,337,203,685,477부터 922,337,203,685,477까지)를 벗어납니다.\r\n"
                             "받은금액을 확인하여 주십시오.");
    const QString negative = u8("금액은 0보다 작을 수 없습니다.");
    const QString discount = u8("D/C 금액이 판매금액보다 많습니다.");
    struct Case {
        bool card;
        const char* received;
        const char* second;  // nullptr: the cash part the screen makes of the card amount
        const char* shown;   // second box | change box
        bool told;           // the range, while typing
        QString saveTold;    // empty: saved
        const char* stored;  // Deposit: Gubun|Kum|DC
    };
    const Case cases[] = {
        {false, "100", "0", "0|75", false, {}, "0|25|0"},
        {false, "-922,337,203,685,476.99", "0", "0|", true, negative, ""},
        {false, "922,337,203,685,477", "922,337,203,685,477", "922,337,203,685,477|", true, discount, ""},
        {false, "922,337,203,685,477", "1", "1|922,337,203,685,453", false, {}, "0|24|1"},
        {false, "-922,337,203,685,477", "-922,337,203,685,477", "-922,337,203,685,477|", true, negative, ""},
        {true, "-922,337,203,685,476.99", nullptr, "|", true, negative, ""},
        {true, "20", "922,337,203,685,477", "922,337,203,685,477|922,337,203,685,472", false, {}, "0|5|0 1|20|0"},
        {true, "922,337,203,685,477", "922,337,203,685,477", "922,337,203,685,477|", true,
         u8("카드수금액이 판매금액보다 많습니다."), ""},
    };
    appState().gDecimalPlaces = 2;
    int table = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.received) + " / " + (c.second ? c.second : "-"));
        seat(++table);
        prompts.clear();
        PaymentDialog d(gDBBasic, gDBCredit, nullptr);
        d.InitForm(table, boardParty(table));
        d.ChkNonKum->setChecked(false);  // no receipt
        d.show();
        type(d, c.card, c.received, c.second);
        d.recompute(2);  // focus moving on: told once
        QCoreApplication::processEvents();
        EXPECT_EQ(d.txtInput[2]->text() + "|" + d.txtInput[3]->text(), u8(c.shown));
        EXPECT_EQ(prompts.texts(), c.told ? QStringList{range} : QStringList{});
        prompts.clear();
        EXPECT_EQ(d.Proc_Save(), c.saveTold.isEmpty());
        QCoreApplication::processEvents();
        EXPECT_EQ(prompts.texts(), c.saveTold.isEmpty() ? QStringList{} : QStringList{c.saveTold});
        EXPECT_EQ(paymentRows(table), c.stored);
    }
}

}  // namespace
}  // namespace pel::test
