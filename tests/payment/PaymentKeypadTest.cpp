// The keypad a payment box opens, worked as the counter works it: at a decimals setting above 0 it
// takes a point from the keyboard and from its own key, no more places than the setting (told in the
// boxes' own sentence), and gives a figure back unchanged when no key changed it; at none it stays
// whole. The credit part's amount box opens the same keypad.
#include <functional>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "PaymentFixture.h"
#include "common/CodeBox.h"
#include "common/TextHelpers.h"
#include "credit/CreditHandOff.h"
#include "credit/CreditSaleDialog.h"
#include "payment/PaymentDialog.h"
#include "tables/Keypad.h"

namespace pel::test {
namespace {

// Presses a figure on the pad: the keyboard types it and Enter confirms, the mouse clicks its keys
// and 확인. An empty figure is confirmed as the pad opened.
void PressOnPad(OnScreenKeypad& pad, const QString& figure, bool mouse) {
    for (QChar c : figure) {
        if (!mouse) {
            QTest::keyClick(&pad, c.toLatin1());
            continue;
        }
        QPushButton* key = c == u'.' ? pad.point : pad.cmdNumber[c.digitValue()];
        ASSERT_TRUE(key->isVisible()) << c.toLatin1();
        QTest::mouseClick(key, Qt::LeftButton);
    }
    if (mouse)
        QTest::mouseClick(pad.comit, Qt::LeftButton);
    else
        QTest::keyClick(&pad, Qt::Key_Return);
}

struct PaymentKeypad : PaymentDb {
    // A table seated with one line of bill (order lines are whole amounts).
    void seatWithBill(int table, int bill) {
        exec("INSERT INTO Sale (Code, PCode, Quant, Kum, Seq, OrdTime, bPrint) VALUES (?, '000001', 1, ?, 1, '18:00', 1)",
             {table, bill});
        exec("INSERT INTO TableInfo (TableNo, CustomerNum, SeatTime) VALUES (?, 2, '17:50')", {table});
    }
    // Clicks a box of the screen and works the keypad it opens with onPad, which closes it.
    void clickBox(PaymentDialog& d, int box, const std::function<void(OnScreenKeypad&)>& onPad) {
        ModalSteps steps;
        steps.then([&](QDialog& p) {
            auto* pad = dynamic_cast<OnScreenKeypad*>(&p);
            ASSERT_NE(pad, nullptr) << p.windowTitle().toStdString();
            onPad(*pad);
        });
        QTest::mouseClick(d.txtInput[box], Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    QString deposits(int table) {
        return Rows(gDBBasic, QStringLiteral("SELECT Gubun, Kum, DC FROM Deposit WHERE TableNo = %1 ORDER BY Gubun").arg(table))
            .join(' ');
    }
};

}  // namespace

// At two decimals: D/C 5.50 is 5.50, not 550; 20,000.50 received on 19,000 gives 1,000.50 change;
// the mouse alone enters a decimal through the point key.
TEST_F(PaymentKeypad, AtTwoDecimalsTheBoxesTakeAFigureAsEntered) {
    struct Case {
        int bill;
        int box;
        const char* figure;  // pressed on the pad ("" = confirmed as it opened)
        bool mouse;
        const char* title;  // the pad's caption
        const char* shown;  // the box after the pad
        const char* change;
        const char* stored;  // Deposit: Gubun|Kum|DC
    } cases[] = {
        {1000, PaymentDialog::boxSecond, "5.50", false, "DC금액", "5.50", "5.50", "0|994.5|5.5"},
        {19000, PaymentDialog::boxReceived, "20000.50", false, "받은금액", "20,000.50", "1,000.50", "0|19000|0"},
        {1000, PaymentDialog::boxSecond, "5.5", true, "DC금액", "5.5", "5.50", "0|994.5|5.5"},
        {1000, PaymentDialog::boxReceived, "1000.25", true, "받은금액", "1,000.25", "0.25", "0|1000|0"},
    };
    appState().gDecimalPlaces = 2;
    int table = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.figure) + (c.mouse ? " by mouse" : " by keyboard") + " on " + std::to_string(c.bill));
        seatWithBill(++table, c.bill);
        prompts.clear();
        PaymentDialog d(gDBBasic, gDBCredit, nullptr);
        d.InitForm(table, boardParty(table));
        d.ChkNonKum->setChecked(false);  // no receipt printer here
        d.show();
        QString title;
        clickBox(d, c.box, [&](OnScreenKeypad& pad) {
            title = pad.windowTitle();
            EXPECT_TRUE(pad.point->isVisible());
            PressOnPad(pad, u8(c.figure), c.mouse);
        });
        EXPECT_EQ(title, u8(c.title));
        EXPECT_EQ(d.txtInput[c.box]->text(), u8(c.shown));
        EXPECT_EQ(d.txtInput[PaymentDialog::boxChange]->text(), u8(c.change));
        EXPECT_TRUE(d.Proc_Save());
        EXPECT_EQ(prompts.texts(), QStringList{});
        EXPECT_EQ(deposits(table), u8(c.stored));
    }
    appState().gDecimalPlaces = 0;
}

// A place more than the setting is refused on the pad in the sentence the box's own check gives
// (naming the box as cash or card names it); at none the pad has no point key and a typed point is
// refused, so 5.5 never becomes 55 unseen.
TEST_F(PaymentKeypad, APlaceMoreThanTheSettingIsRefusedOnThePad) {
    struct Case {
        int places;
        bool card;
        int box;
        const char* typed;
        const char* padShows;
        const char* told;
    } cases[] = {
        {2, false, PaymentDialog::boxSecond, "1.234", "1.23", "[D/C]에는 소수점 이하 2자리까지 입력할 수 있습니다."},
        {2, false, PaymentDialog::boxReceived, "20000.505", "20,000.50",
         "[받은금액]에는 소수점 이하 2자리까지 입력할 수 있습니다."},
        {1, true, PaymentDialog::boxReceived, "10.25", "10.2", "[카드수금]에는 소수점 이하 1자리까지 입력할 수 있습니다."},
        {2, true, PaymentDialog::boxSecond, "3.999", "3.99", "[현금수금]에는 소수점 이하 2자리까지 입력할 수 있습니다."},
        {0, false, PaymentDialog::boxSecond, "5.", "5", "[D/C]에는 소수점 이하를 입력할 수 없습니다. 정수로 입력하세요."},
        {0, false, PaymentDialog::boxReceived, "7.", "7",
         "[받은금액]에는 소수점 이하를 입력할 수 없습니다. 정수로 입력하세요."},
    };
    int table = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " at " + std::to_string(c.places));
        appState().gDecimalPlaces = c.places;
        seatWithBill(++table, 25000);
        prompts.clear();
        PaymentDialog d(gDBBasic, gDBCredit, nullptr);
        d.InitForm(table, boardParty(table));
        d.ChkNonKum->setChecked(false);  // no receipt printer here
        d.show();
        if (c.card) {
            ModalSteps steps;
            steps.then([](QDialog& p) { dynamic_cast<CardPickerDialog&>(p).Card[4]->click(); });
            d.OptGubun[1]->click();
        }
        const QString before = d.txtInput[c.box]->text();
        clickBox(d, c.box, [&](OnScreenKeypad& pad) {
            EXPECT_EQ(pad.point->isVisible(), c.places > 0);
            for (char k : std::string(c.typed)) QTest::keyClick(&pad, k);
            EXPECT_EQ(pad.shownText(), u8(c.padShows));
            EXPECT_EQ(prompts.texts(), QStringList{u8(c.told)});
            pad.exitt->click();
        });
        EXPECT_EQ(d.txtInput[c.box]->text(), before);  // cancelled: the box as it was
    }
    appState().gDecimalPlaces = 0;
}

// The credit part's 외상금액 opens the same pad and takes a decimal; what it leaves in 받은금액
// (994.50 of 1,000 after 5.50 on credit) confirmed on the pad without a key stays 994.50 and pays the
// rest, and a remaining 999.50 confirmed unchanged on the credit's pad is booked as 999.50.
TEST_F(PaymentKeypad, TheCreditPartAndWhatItLeavesKeepTheirDecimals) {
    struct Case {
        std::vector<const char*> credits;  // pressed on the credit's pad, one hand-off each
        bool mouse;
        const char* lastOpened;  // the figure the last credit pad opened with
        const char* received;    // 받은금액 after the credits, confirmed unchanged on its pad ("" = closed)
        const char* booked;      // CREDIT: TOTAL
        const char* deposits;    // Deposit: Gubun|Kum|DC
    };
    const Case cases[] = {
        {{"5.50"}, false, "1,000", "994.50", "5.5", "0|994.5|0"},
        {{"0.5"}, true, "1,000", "999.50", "0.5", "0|999.5|0"},
        {{"0.5", ""}, true, "999.5", "", "0.5 999.5", "0|0|0"},
    };
    payment::SetCreditBooker(&credit::BookPendingCredit);
    payment::SetCreditDialog(&credit::OpenCreditForPayment);
    appState().gDecimalPlaces = 2;
    int table = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.credits.front()) + (c.mouse ? " by mouse" : " by keyboard"));
        credit("DELETE FROM CREDIT");
        seatWithBill(++table, 1000);
        prompts.clear();
        PaymentDialog d(gDBBasic, gDBCredit, nullptr);
        d.InitForm(table, boardParty(table));
        d.ChkNonKum->setChecked(false);  // no receipt printer here
        d.show();
        QString opened;
        for (const char* figure : c.credits) {
            ModalSteps steps;
            steps.then([](QDialog& p) {
                auto& dlg = dynamic_cast<credit::CreditSaleDialog&>(p);
                dlg.HCTxtName->setResolved("000001", u8("홍길동"));
                dlg.show();
                QTest::mouseClick(dlg.HCTxtAmount, Qt::LeftButton);  // opens the pad: the next step
                dlg.btnSave->click();
                if (dlg.isVisible()) dlg.btnClose->click();
            });
            steps.then([&](QDialog& p) {
                auto& pad = dynamic_cast<OnScreenKeypad&>(p);
                EXPECT_EQ(pad.windowTitle(), u8("외상금액"));
                EXPECT_TRUE(pad.point->isVisible());
                opened = pad.shownText();
                PressOnPad(pad, u8(figure), c.mouse);
            });
            d.cmdCredit->click();
        }
        EXPECT_EQ(opened, u8(c.lastOpened));
        if (*c.received) {
            EXPECT_EQ(d.txtInput[PaymentDialog::boxReceived]->text(), u8(c.received));
            clickBox(d, PaymentDialog::boxReceived, [&](OnScreenKeypad& pad) { PressOnPad(pad, QString(), c.mouse); });
            EXPECT_EQ(d.txtInput[PaymentDialog::boxReceived]->text(), u8(c.received));
            EXPECT_TRUE(d.Proc_Save());
        }
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(" / ").toStdString();
        EXPECT_EQ(creditRows("SELECT TOTAL FROM CREDIT ORDER BY CODE").join(' '), u8(c.booked));
        EXPECT_EQ(deposits(table), u8(c.deposits));
    }
    appState().gDecimalPlaces = 0;
}

}  // namespace pel::test
