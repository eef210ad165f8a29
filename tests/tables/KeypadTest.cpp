// The on-screen keypad: its limits and display, number mode written back through its target, order
// mode entering lines through the sink, and the start-of-day boxes that open it.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/FormHelpers.h"
#include "credit/CreditSaleDialog.h"
#include "shell/StartOfDayDialog.h"
#include "tables/Keypad.h"
#include "tables/TableScreens.h"
#include "tables/TableScreensFixture.h"

namespace pel::test {
namespace {

OnScreenKeypad& asKeypad(QDialog& d) { return dynamic_cast<OnScreenKeypad&>(d); }

void typeKeys(QWidget& w, const QString& digits) {
    for (QChar c : digits) QTest::keyClick(&w, c.toLatin1());
}

struct Keypad : ::testing::Test {
    ScriptedPrompter prompts;
    // A new installation's main database with its start-of-day row set, and the table screens'
    // keypad behind the start-of-day window.
    static void openStartOfDay(TempEnv& env, const QString& initSet) {
        const QString folder = env.file(QStringLiteral("Dbs"));
        QString err;
        ASSERT_TRUE(initdb::CreateCurrentDatabases(folder, &err)) << err.toStdString();
        ASSERT_TRUE(OpenDB(gDBBasic, QDir(folder).filePath(QString::fromLatin1(initdb::kBasicFile))));
        ASSERT_TRUE(gDBBasic.exec(u8("UPDATE Init SET ") + initSet));
        RegisterTableScreens();
    }
};

TEST_F(Keypad, TypingBackAndTheLimit) {
    struct Case {
        const char* start;  // SetObject text
        const char* keys;   // digits typed, '<' = back
        const char* shown;
        int refused;  // "입력된 값이 너무 큽니다." boxes
    } cases[] = {
        {"0", "2147483647", "2,147,483,647", 0},
        {"0", "21474836471", "2,147,483,647", 1},
        {"0", "2147483648", "214,748,364", 1},
        {"0", "05", "5", 0},
        {"0", "00", "0", 0},
        {"0", "7<", "0", 0},
        {"0", "<", "0", 0},
        {"10000", "<", "1,000", 0},
        {"1500", "", "1,500", 0},
        {"1,500", "2", "15,002", 0},
        {"", "", "0", 0},
        {"abc", "3", "3", 0},
        {"2.5", "", "2", 0},
        {"9999999999", "", "0", 0},
    };
    for (const auto& c : cases) {
        prompts.clear();
        OnScreenKeypad k;
        QLineEdit box;
        k.InitForm(u8("손님수"), OnScreenKeypad::NumberMode, 0);
        k.SetObject(&box, u8(c.start));
        for (const char* p = c.keys; *p; ++p) {
            if (*p == '<')
                QTest::keyClick(&k, Qt::Key_Backspace);
            else
                QTest::keyClick(&k, *p);
        }
        EXPECT_EQ(k.shownText(), u8(c.shown)) << c.start << " + " << c.keys;
        EXPECT_EQ(static_cast<int>(prompts.count()), c.refused) << c.keys;
        if (c.refused) {
            EXPECT_EQ(prompts.last().text, u8("입력된 값이 너무 큽니다."));
            EXPECT_EQ(prompts.last().icon, MsgIcon::Warning);
        }
    }
}

// An amount the keypad opens with (what is due) is typed over: the first digit starts a new figure,
// later ones add to it. A back key edits the shown figure instead.
TEST_F(Keypad, FirstKeyReplacesAShownAmount) {
    using First = OnScreenKeypad::FirstKey;
    struct Case {
        const char* start;
        First first;
        const char* keys;  // '<' = back
        const char* shown;
    } cases[] = {
        {"31,500", First::Replaces, "21500", "21,500"},
        {"31,500", First::Replaces, "0", "0"},
        {"31,500", First::Replaces, "", "31,500"},
        {"31,500", First::Replaces, "<2", "31,502"},
        {"31,500", First::Appends, "2", "315,002"},
    };
    for (const auto& c : cases) {
        OnScreenKeypad k;
        QLineEdit box;
        k.InitForm(u8("받은금액"), OnScreenKeypad::NumberMode, 0);
        k.SetObject(&box, u8(c.start), c.first);
        for (const char* p = c.keys; *p; ++p) QTest::keyClick(&k, *p == '<' ? Qt::Key_Backspace : Qt::Key(*p));
        EXPECT_EQ(k.shownText(), u8(c.shown)) << c.start << " + " << c.keys;
    }
    EXPECT_EQ(prompts.count(), 0u);
}

// A money box's pad takes a point and the setting's places, tells a place more in the boxes' own
// sentence, and gives back a figure no key changed exactly as the box held it.
TEST_F(Keypad, MoneyFigureTakesTheSettingsPlaces) {
    using First = OnScreenKeypad::FirstKey;
    const char* const kTwoPlaces = "[D/C]에는 소수점 이하 2자리까지 입력할 수 있습니다.";
    const char* const kOnePlace = "[D/C]에는 소수점 이하 1자리까지 입력할 수 있습니다.";
    const char* const kWhole = "[D/C]에는 소수점 이하를 입력할 수 없습니다. 정수로 입력하세요.";
    struct Case {
        int decimals;
        const char* start;
        First first;
        const char* keys;   // '<' = back
        const char* shown;  // the pad after the keys
        const char* given;  // the box after 확인
        const char* told;   // the one box shown, if any
    } cases[] = {
        {2, "0", First::Replaces, "5.50", "5.50", "5.50", nullptr},
        {2, "19,000", First::Replaces, "20000.50", "20,000.50", "20,000.50", nullptr},
        {2, "994.50", First::Replaces, "", "994.50", "994.50", nullptr},
        {2, "1,234.5678", First::Replaces, "", "1,234.5678", "1,234.5678", nullptr},
        {2, "-8,000", First::Replaces, "", "-8,000", "-8,000", nullptr},
        {0, "12.5", First::Replaces, "", "12.5", "12.5", nullptr},
        {2, "0", First::Replaces, "1.234", "1.23", "1.23", kTwoPlaces},
        {2, "0", First::Replaces, "1.2.5", "1.25", "1.25", nullptr},
        {1, "0", First::Replaces, "2.55", "2.5", "2.5", kOnePlace},
        {0, "0", First::Replaces, "5.5", "55", "55", kWhole},
        {2, "994.50", First::Replaces, "<", "994.5", "994.5", nullptr},
        {2, "994.50", First::Replaces, "<<<", "994", "994", nullptr},
        {2, "994.50", First::Replaces, ".5", "0.5", "0.5", nullptr},
        {2, "0", First::Replaces, "7.", "7.", "7", nullptr},
        {2, "994.5", First::Appends, "0", "994.50", "994.50", nullptr},
        {2, "994.50", First::Appends, "1", "994.50", "994.50", kTwoPlaces},
        {2, "-0.5", First::Appends, "<<3", "3", "3", nullptr},
        {2, "2,147,483,647", First::Appends, "1", "2,147,483,647", "2,147,483,647", "입력된 값이 너무 큽니다."},
        {2, "abc", First::Replaces, "", "0", "0", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " + " + c.keys + " at " + std::to_string(c.decimals));
        prompts.clear();
        OnScreenKeypad k;
        QLineEdit box(u8("x"));
        k.InitForm(u8("DC금액"), OnScreenKeypad::NumberMode, 0);
        k.SetMoney({.field = u8("D/C"), .decimals = c.decimals});
        k.SetObject(&box, u8(c.start), c.first);
        for (const char* p = c.keys; *p; ++p) QTest::keyClick(&k, *p == '<' ? Qt::Key_Backspace : Qt::Key(*p));
        EXPECT_EQ(k.shownText(), u8(c.shown));
        EXPECT_EQ(prompts.texts(), c.told ? QStringList{u8(c.told)} : QStringList{});
        k.comit->click();
        EXPECT_EQ(box.text(), u8(c.given));
    }
}

// The point key is the mouse's way to a decimal: beside the 0 key for a money box at a setting
// above 0, and absent for counts and at none.
TEST_F(Keypad, PointKeyOnlyForAMoneyBoxWithPlaces) {
    struct Case {
        bool money;
        int decimals;
        bool point;
    } cases[] = {{true, 2, true}, {true, 1, true}, {true, 0, false}, {false, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.money) + " " + std::to_string(c.decimals));
        appState().gDecimalPlaces = c.decimals;
        prompts.clear();
        OnScreenKeypad k;
        QLineEdit box;
        k.InitForm(u8("받은금액"), OnScreenKeypad::NumberMode, 0);
        if (c.money) k.SetMoney({.field = u8("받은금액"), .decimals = c.decimals});
        k.SetObject(&box, u8("0"), OnScreenKeypad::FirstKey::Replaces);
        k.show();
        EXPECT_EQ(k.point->isVisible(), c.point);
        if (c.point) {
            EXPECT_EQ(k.point->text(), u8("."));
            EXPECT_FALSE(k.cmdNumber[0]->geometry().intersects(k.point->geometry()));
        }
        for (QPushButton* b : {k.cmdNumber[1], k.point, k.cmdNumber[2], k.cmdNumber[5]})
            if (b->isVisible()) QTest::mouseClick(b, Qt::LeftButton);
        QTest::mouseClick(k.comit, Qt::LeftButton);
        EXPECT_EQ(box.text(), u8(c.point ? (c.decimals == 2 ? "1.25" : "1.2") : "125"));
        // A count's pad ignores the point, as it always did; a money box's at none tells why.
        prompts.clear();
        OnScreenKeypad again;
        again.InitForm(u8("받은금액"), OnScreenKeypad::NumberMode, 0);
        if (c.money) again.SetMoney({.field = u8("받은금액"), .decimals = c.decimals});
        again.SetObject(&box, u8("0"));
        typeKeys(again, u8("3.4"));
        EXPECT_EQ(again.shownText(), u8(c.point ? "3.4" : "34"));
        EXPECT_EQ(prompts.count(), c.money && !c.point ? 1u : 0u);
    }
    appState().gDecimalPlaces = 0;
}

// A pad made again for a count forgets the money box it was opened for.
TEST_F(Keypad, InitFormMakesTheNextFigureACountAgain) {
    OnScreenKeypad k;
    QLineEdit box;
    k.InitForm(u8("받은금액"), OnScreenKeypad::NumberMode, 0);
    k.SetMoney({.field = u8("받은금액"), .decimals = 2});
    k.SetObject(&box, u8("994.50"));
    k.InitForm(u8("손님수"), OnScreenKeypad::NumberMode, 0);
    k.SetObject(&box, u8("2.5"));
    typeKeys(k, u8(".1"));
    EXPECT_TRUE(k.point->isHidden());
    EXPECT_EQ(k.shownText(), u8("21"));
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(Keypad, NumberModeWritesWithSeparatorsOnlyOnConfirm) {
    ModalSteps steps;
    QLineEdit box(u8("7"));
    // Confirm at once: the starting value is written back, with its separator.
    steps.then([](QDialog& d) {
        auto& k = asKeypad(d);
        EXPECT_FALSE(k.jumun->isVisible() && k.jumun->isVisibleTo(&k));
        EXPECT_EQ(k.comit->text(), u8("확인"));
        EXPECT_EQ(k.exitt->text(), u8("취소"));
        EXPECT_TRUE(k.Service->isHidden());
        k.comit->click();
    });
    EXPECT_TRUE(RunNumberKeypad(TextTarget::of(&box), u8("손님수 입력(Table No.3)"), u8("1500"), nullptr, 1));
    EXPECT_EQ(box.text(), u8("1,500"));
    EXPECT_EQ(steps.titles().value(0), u8("손님수 입력(Table No.3)"));

    // Enter confirms in number mode (the guest count is typed and entered); Esc closes without writing.
    steps.then([](QDialog& d) {
        typeKeys(d, u8("42"));
        QTest::keyClick(&d, Qt::Key_Return);
    });
    EXPECT_TRUE(RunNumberKeypad(TextTarget::of(&box), u8("손님수 입력(Table No.5)"), u8("0"), nullptr, 1));
    EXPECT_EQ(box.text(), u8("42"));
    box.setText(u8("1,500"));
    steps.then([](QDialog& d) {
        typeKeys(d, u8("42"));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_FALSE(RunNumberKeypad(TextTarget::of(&box), u8("x"), u8("0"), nullptr, 1));
    EXPECT_EQ(box.text(), u8("1,500"));

    // Typed digits, re-entry and the cancel button.
    steps.then([](QDialog& d) {
        auto& k = asKeypad(d);
        k.cmdNumber[9]->click();
        k.reinput->click();
        k.cmdNumber[2]->click();
        k.cmdNumber[0]->click();
        k.back->click();
        k.cmdNumber[5]->click();
        k.comit->click();
    });
    EXPECT_TRUE(RunNumberKeypad(TextTarget::of(&box), u8("x"), u8("0"), nullptr, 1));
    EXPECT_EQ(box.text(), u8("25"));
    steps.then([](QDialog& d) { asKeypad(d).exitt->click(); });
    EXPECT_FALSE(RunNumberKeypad(TextTarget::of(&box), u8("x"), u8("3"), nullptr, 1));
    EXPECT_EQ(box.text(), u8("25"));
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(Keypad, FirstTargetAfterInitFormWinsAndNoTargetWritesNothing) {
    QLineEdit first, second;
    OnScreenKeypad k;
    k.InitForm(u8("x"), 0, 0);
    k.SetObject(&first, u8("0"));
    k.SetObject(&second, u8("12"));
    k.comit->click();
    EXPECT_EQ(first.text(), u8("12"));
    EXPECT_EQ(second.text(), u8(""));

    OnScreenKeypad none;
    none.InitForm(u8("x"), 0, 0);
    none.pressDigit(4);
    none.comit->click();  // nobody to write to; it closes all the same
    EXPECT_EQ(none.result(), QDialog::Accepted);
}

TEST_F(Keypad, PlacementBeforeInitFormIsKeptAboveTheLowestTop) {
    OnScreenKeypad k;
    k.move(40, TwipsToPixelsY(7000));
    k.InitForm(u8("x"), 0, 0);
    EXPECT_EQ(k.y(), TwipsToPixelsY(6600));
    k.move(40, 20);
    k.InitForm(u8("x"), 0, 0);
    EXPECT_EQ(k.y(), 20);
}

struct OrderSinkBoard : OrderEntrySink {
    QString panel = QString::fromUtf8("된장찌개 × ");
    bool autoClose = false;
    QStringList entered;  // "order"/"service", with whether the pad had closed by then
    QLineEdit text1;
    QDialog* padWindow = nullptr;
    void setAutoClose(bool on) override { autoClose = on; }
    void enterOrder(bool service, const QString& announcement) override {
        entered << QStringLiteral("%1 %2 %3")
                       .arg(service ? "service" : "order", text1.text())
                       .arg(padWindow && padWindow->result() == QDialog::Accepted ? "closed" : "open");
        panel += announcement;  // as the board does once the line is stored
    }
};

TEST_F(Keypad, OrderModeButtons) {
    struct Case {
        const char* digits;
        const char* button;  // jumun, Service, comit, exitt, enter
        bool closes;
        const char* panel;
        const char* entered;
        bool autoClose;
        bool refused;
    } cases[] = {
        {"3", "jumun", true, "된장찌개 × 3  (주문)", "order 3 closed", false, false},
        {"12", "enter", true, "된장찌개 × 12  (주문)", "order 12 closed", false, false},
        {"2", "Service", true, "된장찌개 × 2  (서비스)", "service 2 closed", false, false},
        {"3", "comit", true, "된장찌개 × 3  (주문)", "order 3 closed", true, false},
        {"", "jumun", false, "된장찌개 × ", "", false, true},
        {"", "comit", false, "된장찌개 × ", "", false, true},
        // A service line of no quantity is refused like any other order.
        {"", "Service", false, "된장찌개 × ", "", false, true},
        {"5", "exitt", true, "된장찌개 × ", "", false, false},
    };
    for (const auto& c : cases) {
        prompts.clear();
        OrderSinkBoard board;
        OnScreenKeypad k;
        board.padWindow = &k;
        k.setOrderSink(&board);
        k.InitForm(u8("메뉴주문량(된장찌개)"), OnScreenKeypad::OrderMode, 0);
        k.SetObject(&board.text1, u8("0"));
        EXPECT_EQ(k.comit->text(), u8("주문완료"));
        EXPECT_EQ(k.exitt->text(), u8("닫기"));
        EXPECT_FALSE(k.jumun->isHidden());
        EXPECT_FALSE(k.Service->isHidden());
        bool finished = false;
        QObject::connect(&k, &QDialog::finished, [&finished] { finished = true; });
        typeKeys(k, u8(c.digits));
        const QString b = u8(c.button);
        if (b == u8("enter"))
            QTest::keyClick(&k, Qt::Key_Return);
        else
            k.findChild<QPushButton*>(b)->click();
        EXPECT_EQ(finished, c.closes) << c.button;
        EXPECT_EQ(board.panel, u8(c.panel)) << c.button;
        EXPECT_EQ(board.entered.join(u8("|")), u8(c.entered)) << c.button;
        EXPECT_EQ(board.autoClose, c.autoClose) << c.button;
        ASSERT_EQ(prompts.count(), c.refused ? 1u : 0u) << c.button;
        if (c.refused) {
            EXPECT_EQ(prompts.last().text, u8("수량이 입력되지 않았습니다."));
        }
    }
}

TEST_F(Keypad, StartOfDayBoxesOpenTheKeypad) {
    TempEnv env;
    ASSERT_NO_FATAL_FAILURE(openStartOfDay(env, u8("TableNum = 20")));
    {
        StartOfDayDialog w(gDBBasic, gDBCredit);
        w.show();
        ModalSteps steps;
        steps.then([](QDialog& d) {
            auto& k = asKeypad(d);
            EXPECT_EQ(k.windowTitle(), u8("시작설정(테이블갯수)"));
            EXPECT_EQ(k.shownText(), u8("20"));
            typeKeys(k, u8("5"));
            k.comit->click();
        });
        QTest::mouseClick(w.tableCountBox, Qt::LeftButton);
        EXPECT_EQ(w.tableCountBox->text(), u8("205"));
    }
    SetNumberKeypad({});
    gDBBasic.close();
}

// At two decimals the counts stay whole: the table count's pad has no point key and passes over a
// typed point, as it always did.
TEST_F(Keypad, CountsStayWholeAtTwoDecimals) {
    TempEnv env;
    ASSERT_NO_FATAL_FAILURE(openStartOfDay(env, u8("TableNum = 20")));
    appState().gDecimalPlaces = 2;
    {
        StartOfDayDialog w(gDBBasic, gDBCredit);
        w.show();
        ModalSteps steps;
        steps.then([](QDialog& d) {
            auto& k = asKeypad(d);
            EXPECT_TRUE(k.point->isHidden());
            k.reinput->click();
            typeKeys(k, u8("1.5"));
            k.comit->click();
        });
        QTest::mouseClick(w.tableCountBox, Qt::LeftButton);
        EXPECT_EQ(w.tableCountBox->text(), u8("15"));
    }
    EXPECT_EQ(prompts.count(), 0u);
    appState().gDecimalPlaces = 0;
    SetNumberKeypad({});
    gDBBasic.close();
}

// The starting cash opens a money pad: at two decimals it has the point key, gives a stored fraction
// back as it was, and takes a figure with places by the mouse alone.
TEST_F(Keypad, TheStartingCashPadTakesTheSettingsPlaces) {
    TempEnv env;
    ASSERT_NO_FATAL_FAILURE(openStartOfDay(env, u8("TableNum = 20, StartKum = 994.5")));
    appState().gDecimalPlaces = 2;
    {
        StartOfDayDialog w(gDBBasic, gDBCredit);
        w.show();
        ASSERT_EQ(w.startingCashBox->text(), u8("994.50"));
        ModalSteps steps;
        steps.then([](QDialog& d) {
            auto& k = asKeypad(d);
            EXPECT_EQ(k.windowTitle(), u8("시작설정(시작금액)"));
            EXPECT_FALSE(k.point->isHidden());
            k.comit->click();  // nothing typed: the figure as it was
        });
        QTest::mouseClick(w.startingCashBox, Qt::LeftButton);
        EXPECT_EQ(w.startingCashBox->text(), u8("994.50"));
        steps.then([](QDialog& d) {
            auto& k = asKeypad(d);
            k.reinput->click();
            typeKeys(k, u8("12"));
            k.point->click();
            typeKeys(k, u8("75"));
            k.comit->click();
        });
        QTest::mouseClick(w.startingCashBox, Qt::LeftButton);
        EXPECT_EQ(w.startingCashBox->text().trimmed(), u8("12.75"));
    }
    EXPECT_EQ(prompts.count(), 0u);
    appState().gDecimalPlaces = 0;
    SetNumberKeypad({});
    gDBBasic.close();
}

// A place more than the setting on the starting cash's pad is told in the sentence its save gives,
// naming the box once in brackets, by the point key and by the keyboard's point.
TEST_F(Keypad, TheStartingCashPadNamesItsBoxAsTheSaveDoes) {
    struct Case {
        int decimals;
        const char* keys;  // typed on the keyboard
        const char* told;
    };
    const Case cases[] = {
        {2, "1.234", "[시작 금액]에는 소수점 이하 2자리까지 입력할 수 있습니다."},
        {1, "2.55", "[시작 금액]에는 소수점 이하 1자리까지 입력할 수 있습니다."},
        {0, "5.", "[시작 금액]에는 소수점 이하를 입력할 수 없습니다. 정수로 입력하세요."},
    };
    TempEnv env;
    ASSERT_NO_FATAL_FAILURE(openStartOfDay(env, u8("TableNum = 20, StartKum = 0")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        appState().gDecimalPlaces = c.decimals;
        prompts.clear();
        StartOfDayDialog w(gDBBasic, gDBCredit);
        w.show();
        ModalSteps steps;
        steps.then([&c](QDialog& d) {
            auto& k = asKeypad(d);
            k.reinput->click();
            typeKeys(k, u8(c.keys));
            k.exitt->click();
        });
        QTest::mouseClick(w.startingCashBox, Qt::LeftButton);
        EXPECT_EQ(prompts.texts(), QStringList{u8(c.told)});
        // The save's own refusal names the box the same way.
        w.startingCashBox->setText(u8(c.keys) + u8("5"));
        prompts.clear();
        EXPECT_FALSE(w.Save());
        EXPECT_EQ(prompts.texts(), QStringList{u8(c.told)});
    }
    // The other money pads name their boxes once too: the credit part's 외상금액 (the payment
    // screen's boxes are the payment keypad tests').
    appState().gDecimalPlaces = 2;
    prompts.clear();
    {
        credit::CreditSaleDialog part(gDBCredit);
        part.show();
        ModalSteps steps;
        steps.then([](QDialog& d) {
            auto& k = asKeypad(d);
            typeKeys(k, u8("1.234"));
            k.exitt->click();
        });
        QTest::mouseClick(part.HCTxtAmount, Qt::LeftButton);
        EXPECT_EQ(prompts.texts(), QStringList{u8("[외상금액]에는 소수점 이하 2자리까지 입력할 수 있습니다.")});
    }
    appState().gDecimalPlaces = 0;
    SetNumberKeypad({});
    gDBBasic.close();
}

}  // namespace
}  // namespace pel::test
