#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QApplication>
#include <QFile>
#include <QDir>
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QPushButton>
#include <QShortcut>
#include <QTest>

#include "credit/CreditBookWindow.h"
#include "credit/CreditMessages.h"
#include "credit/CreditSaleDialog.h"
#include "credit/CreditScreens.h"
#include "credit/CustomerScreens.h"
#include "credit/ReceiptScreens.h"
#include "db/Dao.h"
#include "platform/ModalRunner.h"
#include "platform/Spread.h"
#include "common/CodeBox.h"
#include "common/LookupDriver.h"
#include "common/TextHelpers.h"
#include "support/LockProbe.h"
#include "support/NameCells.h"
#include "support/TableDump.h"
#include "support/ScriptedPrompter.h"
#include "support/SpreadDriver.h"
#include "CreditFixture.h"

using namespace pel;
using namespace pel::credit;
using pel::test::SpreadDriver;

namespace {

class CreditScreens : public test::CreditDb {
protected:
    void SetUp() override {
        test::CreditDb::SetUp();
        RegisterCreditScreens();
    }
    void TearDown() override {
        setModalHandler({});
        EXPECT_EQ(takeModalLeftOpen(), 0);
        test::CreditDb::TearDown();
    }
    QStringList texts() const { return prompts.texts(); }
};

// Puts text into a box (Hangul arrives through the input method, not as key presses) and presses
// Enter there.
void typeAndEnter(QLineEdit* box, const QString& text) {
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
}

// The window shown and active, so that the focus moves as a person moves it.
void showActive(QWidget& w) {
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// Types into a box key by key over its selected text, then leaves it with Tab.
void typeAndTab(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

const QString kBadDate = QStringLiteral("잘못된 날짜 형식입니다.\r\n정확한 날짜 형식을 입력하세요.");

}  // namespace

// A date box is checked however it is left (Tab, a click elsewhere, Enter): the date box's message
// and the focus back in the box; a real date passes; leaving for 닫기 checks nothing.
class DateBoxesOfTheCreditDialogs : public CreditScreens {
protected:
    void expectCheckedOnEveryWayOut(QDialog& d, QLineEdit* box, QWidget* elsewhere, QPushButton* close,
                                    const QString& good) {
        showActive(d);
        enum class Way { Tab, Click, Enter };
        for (const Way way : {Way::Tab, Way::Click, Way::Enter}) {
            SCOPED_TRACE(static_cast<int>(way));
            prompts.clear();
            box->setFocus();
            box->setText("2024-13-45");
            if (way == Way::Tab) QTest::keyClick(box, Qt::Key_Tab);
            if (way == Way::Click) QTest::mouseClick(elsewhere, Qt::LeftButton);
            if (way == Way::Enter) QTest::keyClick(box, Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_EQ(texts().join('|'), kBadDate);
            EXPECT_EQ(QApplication::focusWidget(), box);
        }
        prompts.clear();
        box->setText(good);
        QTest::keyClick(box, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(texts().join('|'), "");
        EXPECT_NE(QApplication::focusWidget(), box);
        box->setFocus();
        box->setText("2024-13-45");
        QTest::mouseClick(close, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(texts().join('|'), "");
    }
};

TEST_F(DateBoxesOfTheCreditDialogs, ReceiptDate) {
    ReceiptDialog dlg(gDBCredit);
    expectCheckedOnEveryWayOut(dlg, dlg.txtDate, dlg.HCTxtMemo, dlg.btnClose, "2024-12-25");
}

TEST_F(DateBoxesOfTheCreditDialogs, BirthdayAndMemorialDay) {
    for (const bool birthday : {true, false}) {
        CustomerDialog dlg(gDBCredit);
        QLineEdit* box = birthday ? dlg.mbBirthDay : dlg.mbMemoDay;
        expectCheckedOnEveryWayOut(dlg, box, dlg.HCTxtName, dlg.btnClose, "1980-03-15");
    }
    // Saved with an impossible day still in the box: refused there, nothing stored.
    CustomerDialog dlg(gDBCredit);
    dlg.setMode(1);
    dlg.HCTxtName->setText("박영희");
    dlg.mbMemoDay->setText("20241345");
    prompts.clear();
    dlg.btnSave->click();
    EXPECT_EQ(texts().join('|'), kBadDate);
    EXPECT_EQ(count("Client"), 0);
}

// A box that stands open as a real one does: while it waits for its answer, the events queued
// behind it run (a check scheduled when the date box was left among them).
class WaitingPrompter : public test::ScriptedPrompter {
public:
    MsgAnswer ask(const MsgRequest& req) override {
        QDialog box;
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        QCoreApplication::processEvents();
        box.hide();
        return ScriptedPrompter::ask(req);
    }
};

// A wrong date typed and 저장 clicked at once: the date's message is shown once, not by the leave
// check and by the save both.
TEST_F(DateBoxesOfTheCreditDialogs, ClickingSaveTellsTheWrongDateOnce) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QDialog>(QLineEdit*&, QPushButton*&)> make;
    };
    const Case cases[] = {
        {"입금 등록", [this](QLineEdit*& box, QPushButton*& save) {
             auto d = std::make_unique<ReceiptDialog>(gDBCredit);
             d->setMode(1);
             d->setClientID("000001");
             box = d->txtDate;
             save = d->btnSave;
             return std::unique_ptr<QDialog>(std::move(d));
         }},
        {"기념일", [this](QLineEdit*& box, QPushButton*& save) {
             auto d = std::make_unique<CustomerDialog>(gDBCredit);
             d->setMode(1);
             d->HCTxtName->setText("박영희");
             box = d->mbMemoDay;
             save = d->btnSave;
             return std::unique_ptr<QDialog>(std::move(d));
         }},
        {"생일", [this](QLineEdit*& box, QPushButton*& save) {
             auto d = std::make_unique<CustomerDialog>(gDBCredit);
             d->setMode(1);
             d->HCTxtName->setText("박영희");
             box = d->mbBirthDay;
             save = d->btnSave;
             return std::unique_ptr<QDialog>(std::move(d));
         }},
    };
    addClient("000001", "김철수", 0, 500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit* box = nullptr;
        QPushButton* save = nullptr;
        const auto d = c.make(box, save);
        showActive(*d);
        WaitingPrompter waiting;
        box->setFocus();
        box->setText("20241345");
        QTest::mouseClick(save, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(waiting.texts().join('|'), kBadDate);
        d->reject();
    }
    EXPECT_EQ(count("Client"), 1);
    EXPECT_EQ(count("Receive"), 0);
}

// 잔액 follows each amount as it is left, though the amount box rewrites what is typed with
// thousands separators.
TEST_F(CreditScreens, ReceiptBalanceFollowsTheTypedAmounts) {
    addClient("000001", "김철수", 120000, 120000);
    ReceiptDialog dlg(gDBCredit);
    dlg.setClientID("000001");
    dlg.setMode(1);
    showActive(dlg);
    typeAndTab(dlg.HCTxtReceive, "100000");
    EXPECT_EQ(dlg.HCTxtBalanceNow->text().trimmed(), "20,000");
    typeAndTab(dlg.HCTxtDC, "5000");
    EXPECT_EQ(dlg.HCTxtBalanceNow->text().trimmed(), "15,000");
    dlg.HCTxtReceive->setFocus();
    QTest::mouseClick(dlg.HCTxtMemo, Qt::LeftButton);  // left by a click
    EXPECT_EQ(dlg.HCTxtBalanceNow->text().trimmed(), "15,000");
}

// 잔액 adds as the save does: where the receipt's sum or the balance it leaves is past the money
// range (or could not be stored as it is), it shows no figure and says why, instead of a wrapped
// one (10,001.1616 for two amounts of the top on 10,000).
TEST_F(CreditScreens, ReceiptBalancePastTheRangeShowsTheRangeSentence) {
    struct Case {
        const char* what;
        long long now;
        int decimals;
        QString receive, dc, shown;  // shown "" = no figure and the range sentence
    };
    const Case cases[] = {
        {"the top as amount and as D/C on 10,000", 10000, 0, "922337203685477", "922337203685477", ""},
        {"0.44 received from a customer owing the top", 922337203685477, 2, "0.44", "0", ""},
        // The receivable left is 9,999.56, but the amount's column would not give it back as written.
        {"900,000,000,000,000.44 received with a D/C of -900,000,000,000,000", 10000, 2, "900000000000000.44",
         "-900000000000000", ""},
        {"the top received on 10,000", 10000, 0, "922337203685477", "0", "-922,337,203,675,477"},
        {"a receivable paid to nothing", 10000, 2, "9999.56", "0.44", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(gDBCredit.exec("DELETE FROM Client"));
        addClient("000001", "김철수", 0, c.now);
        appState().gDecimalPlaces = c.decimals;
        ReceiptDialog dlg(gDBCredit);
        dlg.setClientID("000001");
        dlg.setMode(1);
        showActive(dlg);
        prompts.clear();
        typeAndTab(dlg.HCTxtReceive, c.receive);
        typeAndTab(dlg.HCTxtDC, c.dc);
        EXPECT_EQ(dlg.HCTxtBalanceNow->text().trimmed(), c.shown);
        // Told as each amount is left while the balance is past the range.
        QStringList said = texts();
        said.removeDuplicates();
        EXPECT_EQ(said, c.shown.isEmpty() ? QStringList{BalanceRangeText()} : QStringList{});
        if (c.shown.isEmpty()) {
            EXPECT_NE(BalanceRangeText().indexOf("-922,337,203,685,477부터 922,337,203,685,477까지"), -1);
        }
        dlg.reject();
    }
    EXPECT_EQ(count("Receive"), 0);
}

// The amount and D/C boxes take no more decimals than the setting (1.5 at 0 decimals was stored
// and listed as 2); the receivable the dialog proposes, and the figures of a receipt it edits, are
// saved as stored, whatever their decimals.
TEST_F(CreditScreens, ReceiptBoxesTakeTheSettingsDecimals) {
    struct Case {
        const char* what;
        int decimals;
        long long now;  // in ten-thousandths
        QString receive, dc;  // "" = the proposal left as it is
        QString told;         // "" = saved
        long long left;       // the receivable after, in ten-thousandths
    };
    const Case cases[] = {
        {"1.5 at 0 decimals", 0, 100000000, "1.5", "0", "[수금액]에는 소수점 이하를 입력할 수 없습니다. 정수로 입력하세요.",
         100000000},
        {"a D/C of 0.5 at 0 decimals", 0, 100000000, "1", "0.5",
         "[D/C]에는 소수점 이하를 입력할 수 없습니다. 정수로 입력하세요.", 100000000},
        {"1.555 at 2 decimals", 2, 100000000, "1.555", "0", "[수금액]에는 소수점 이하 2자리까지 입력할 수 있습니다.",
         100000000},
        {"1.5 at 2 decimals", 2, 100000000, "1.5", "0", "", 99985000},
        {"a receivable of 1,234.5 proposed at 0 decimals", 0, 12345000, "", "0", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(gDBCredit.exec("DELETE FROM Receive") && gDBCredit.exec("DELETE FROM Client"));
        ASSERT_TRUE(gDBCredit.exec("INSERT INTO Client (CODE, Name, BaseBalance, NowBalance) VALUES ('000001', '김철수', ?, ?)",
                                   {QVariant::fromValue(Currency::fromRaw(c.now)), QVariant::fromValue(Currency::fromRaw(c.now))}));
        appState().gDecimalPlaces = c.decimals;
        ReceiptDialog dlg(gDBCredit);
        dlg.setClientID("000001");
        dlg.setMode(1);
        if (!c.receive.isEmpty()) dlg.HCTxtReceive->setText(c.receive);
        dlg.HCTxtDC->setText(c.dc);
        prompts.clear();
        dlg.save();
        EXPECT_EQ(texts().join('|'), c.told);
        EXPECT_EQ(count("Receive"), c.told.isEmpty() ? 1 : 0);
        Customer back;
        back.fldCode = "000001";
        ASSERT_TRUE(back.Find(gDBCredit).value());
        EXPECT_EQ(back.fldNowBalance(), Currency::fromRaw(c.left));
        EXPECT_EQ(unbalanced(), "");
    }

    // An edit at 0 decimals of a receipt stored with fractions, its memo alone changed.
    ASSERT_TRUE(gDBCredit.exec("DELETE FROM Receive") && gDBCredit.exec("DELETE FROM Client"));
    addClient("000001", "김철수", 10000, 10000);
    ASSERT_TRUE(gDBCredit.exec("INSERT INTO Receive (CODE, ReceiveDate, TCODE, Amount, DC, BIGO) VALUES"
                               " (1, '2026-03-14', '000001', 1234.5, 0.25, '')"));
    ASSERT_TRUE(gDBCredit.exec("UPDATE Client SET NowBalance = 8765.25 WHERE CODE = '000001'"));
    appState().gDecimalPlaces = 0;
    ReceiptDialog edit(gDBCredit);
    edit.setMode(2);
    edit.setCCode(1);
    EXPECT_EQ(edit.HCTxtReceive->text(), "1,234.5");
    EXPECT_EQ(edit.HCTxtDC->text(), "0.25");
    edit.HCTxtMemo->setText("메모만 고침");
    prompts.clear();
    edit.save();
    EXPECT_EQ(texts(), QStringList{});
    EXPECT_EQ(value("SELECT Amount || '/' || DC || '/' || BIGO FROM Receive WHERE CODE = 1").toString(),
              "1234.5/0.25/메모만 고침");
    EXPECT_EQ(value("SELECT NowBalance FROM Client WHERE CODE = '000001'").toString(), "8765.25");
    EXPECT_EQ(unbalanced(), "");
}

// The opening balance box tells a figure past the money range with the range, as the receipt box
// does (it said "[기초 미수금]에 숫자를 입력하세요."), takes no more decimals than the setting,
// and saves a loaded balance left as it was unchanged.
TEST_F(CreditScreens, OpeningBalanceBoxSaysWhyAFigureIsRefused) {
    struct Case {
        const char* typed;
        QString told;
    };
    const Case cases[] = {
        {"999999999999999", "[기초 미수금]에는 -922,337,203,685,477부터 922,337,203,685,477까지 입력할 수 있습니다."},
        {"-922337203685478", "[기초 미수금]에는 -922,337,203,685,477부터 922,337,203,685,477까지 입력할 수 있습니다."},
        {"1.5", "[기초 미수금]에는 소수점 이하를 입력할 수 없습니다. 정수로 입력하세요."},
        {"1e5", "[기초 미수금]에 숫자를 입력하세요."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CustomerDialog dlg(gDBCredit);
        dlg.setMode(1);
        dlg.HCTxtName->setText("박영희");
        dlg.HCTxtBaseBalance->setText(c.typed);
        prompts.clear();
        dlg.btnSave->click();
        EXPECT_EQ(texts(), QStringList{c.told});
        EXPECT_EQ(prompts.last().icon, MsgIcon::Warning);
        EXPECT_EQ(count("Client"), 0);
    }

    ASSERT_TRUE(gDBCredit.exec("INSERT INTO Client (CODE, Name, BaseBalance, NowBalance) VALUES ('000001', '김철수', 1234.5, 1234.5)"));
    CustomerDialog edit(gDBCredit);
    edit.setMode(2);
    edit.setCCode("000001");
    edit.HCTxtMemo->setText("메모만 고침");
    prompts.clear();
    edit.btnSave->click();
    EXPECT_EQ(texts(), QStringList{});
    EXPECT_EQ(value("SELECT BaseBalance || '/' || NowBalance || '/' || Bigo FROM Client").toString(), "1234.5/1234.5/메모만 고침");
}

// The lookup driver with the customer picker: one match is taken unseen, several are shown for a
// pick, none offers to register the typed name through the customer dialog.
TEST_F(CreditScreens, CustomerBoxLookups) {
    addClient("000001", "김철수");
    addClient("000002", "김영희");
    addClient("000003", "박민수");
    int shown = 0;
    setModalHandler([&](QDialog& d) {
        ++shown;
        if (auto* picker = dynamic_cast<CustomerPicker*>(&d)) {
            EXPECT_EQ(picker->spList->MaxRows(), 2);
            SpreadDriver(*picker->spList).clickCell(2, 2);  // 김철수, after 김영희
            picker->btnSelect->click();
        } else if (auto* dlg = dynamic_cast<CustomerDialog*>(&d)) {
            EXPECT_EQ(dlg->HCTxtName->text(), "이민호");
            EXPECT_FALSE(dlg->ChkContinueAdd->isVisibleTo(dlg));
            dlg->btnSave->click();
        } else {
            ADD_FAILURE() << "unexpected window";
            d.reject();
        }
    });
    struct Case {
        const char* typed;
        bool offer;
        bool answerYes;
        bool result;
        const char* text;
        int shown;
    };
    const Case cases[] = {
        {"박민", false, false, true, "000003 박민수", 0},
        {"김", false, false, true, "000001 김철수", 1},
        {"이민호", true, true, true, "000004 이민호", 1},
        {"최", false, false, false, "최", 0},
    };
    for (const Case& c : cases) {
        shown = 0;
        prompts.clear();
        if (c.answerYes) prompts.answer(MsgAnswer::Yes);
        QString text = c.typed, code;
        EXPECT_EQ(SearchTrader(text, c.offer, false, &code, TypedText::SearchAsTyped), c.result) << c.typed;
        EXPECT_EQ(text, c.text) << c.typed;
        EXPECT_EQ(shown, c.shown) << c.typed;
    }
    EXPECT_EQ(texts().join('|'), "[최]에 해당되는 자료를 찾을 수 없습니다.");
    EXPECT_EQ(value("SELECT Name || '|' || NowBalance FROM Client WHERE CODE = '000004'").toString(), "이민호|0");
}

// The payment screen's credit button: the dialog hands the credit back unbooked (the sale books it),
// proposes what remains and refuses more than that; closing it hands nothing back. It looks the
// customer up in the credit book the payment screen gives it: here a copy, while the program's own
// book has no customer at all.
TEST_F(CreditScreens, CreditHandOffFromThePaymentScreen) {
    addClient("000001", "김철수", 0, 500);
    const QString copy = QDir(folder).filePath("Counter.db");
    ASSERT_TRUE(QFile::copy(creditFile(), copy));
    sql::Database screenBook;
    ASSERT_TRUE(OpenDB(screenBook, copy));
    ASSERT_TRUE(gDBCredit.exec("DELETE FROM Client"));
    struct Case {
        const char* amount;  // typed over the proposal; "" keeps it
        bool save;           // 저장 pressed (otherwise only 닫기)
        bool handed;
        long long got;
        const char* box;
    };
    const Case cases[] = {
        {"", true, true, 15000, ""},
        {"10,000", true, true, 10000, ""},
        {"16000", true, false, 0, "외상금액은 남은 결제금액(15,000)을 넘을 수 없습니다."},
        {"0", true, false, 0, "금액이 입력되지 않았습니다."},
        {"", false, false, 0, ""},
    };
    for (const Case& c : cases) {
        prompts.clear();
        setModalHandler([&](QDialog& d) {
            auto& dlg = dynamic_cast<CreditSaleDialog&>(d);
            EXPECT_EQ(dlg.HCTxtAmount->text(), "15,000");  // separated like every other amount
            EXPECT_EQ(dlg.HCTxtDetail->text(), "[03]12:00, 불고기 x 2");
            typeAndEnter(dlg.HCTxtName, "김철");
            EXPECT_EQ(dlg.pickedCode(), "000001");
            EXPECT_EQ(dlg.HCTxtName->text(), "김철수");
            if (QString(c.amount) != "") dlg.HCTxtAmount->setText(c.amount);
            if (c.save) dlg.btnSave->click();
            if (!c.handed) dlg.btnClose->click();
        });
        const auto p =
            credit::OpenCreditForPayment(nullptr, screenBook, Currency::fromWhole(15000), "[03]12:00, 불고기 x 2");
        EXPECT_EQ(p.has_value(), c.handed) << c.amount;
        if (p) {
            EXPECT_EQ(p->client.code, "000001");
            EXPECT_EQ(p->client.name, "김철수");
            EXPECT_EQ(p->amount, Currency::fromWhole(c.got));
        }
        EXPECT_EQ(texts().join('|'), c.box) << c.amount;
    }
    EXPECT_EQ(count("CREDIT"), 0);  // nothing booked before the sale closes
    EXPECT_EQ(test::Rows(screenBook, "SELECT COUNT(*) FROM CREDIT"), QStringList{"0"});
    EXPECT_EQ(test::Rows(screenBook, "SELECT NowBalance FROM Client"), QStringList{"500"});
    addClient("000001", "김철수", 0, 500);

    // Opened from elsewhere it books at once; a name typed but not looked up books nothing.
    setModalHandler([&](QDialog& d) {
        auto& dlg = dynamic_cast<CreditSaleDialog&>(d);
        dlg.HCTxtName->setText("김철수");
        dlg.HCTxtAmount->setText("3,000");
        prompts.clear();
        dlg.btnSave->click();
        EXPECT_EQ(texts().join('|'), "고객이 입력되지 않았습니다.");
        typeAndEnter(dlg.HCTxtName, "김철수");
        dlg.btnSave->click();
    });
    CreditSaleDialog own(gDBCredit);
    runModal(own);
    EXPECT_EQ(own.fieldAmount(), Currency::fromWhole(3000));
    EXPECT_EQ(value("SELECT TCODE || '|' || TOTAL || '|' || CreditTime FROM CREDIT").toString(), "000001|3000|14-05-09");
    EXPECT_EQ(now("000001"), 3500);
}

// Opened from elsewhere it books the customer as picked: while it stays open another station
// deletes 김철수 (nothing booked on him) and registers 김영수, who is given the code that came free.
// 저장 is refused with the credit book's "changed" sentence, nothing is stored and the customer is
// to be picked again; picked again, the one now under the code is booked.
TEST_F(CreditScreens, ACreditBooksOnlyTheCustomerPicked) {
    addClient("000001", "김철수");
    sql::Database other;
    ASSERT_TRUE(OpenDB(other, creditFile()));
    QStringList before;
    setModalHandler([&](QDialog& d) {
        auto& dlg = dynamic_cast<CreditSaleDialog&>(d);
        typeAndEnter(dlg.HCTxtName, "김철수");
        ASSERT_EQ(dlg.pickedCode(), "000001");
        dlg.HCTxtAmount->setText("3,000");
        ASSERT_TRUE(other.exec("DELETE FROM Client WHERE CODE = '000001'"));
        ASSERT_TRUE(other.exec("INSERT INTO Client (CODE, Name, BaseBalance, NowBalance) VALUES ('000001', '김영수', 0, 0)"));
        before = test::Dump(gDBCredit);
        prompts.clear();
        dlg.btnSave->click();
        ASSERT_EQ(texts().size(), 1);
        EXPECT_TRUE(texts()[0].startsWith("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요.")) << texts()[0].toStdString();
        EXPECT_EQ(test::Dump(gDBCredit), before);
        // The box shows the customer now under the code; 저장 then books on what it shows.
        EXPECT_EQ(dlg.pickedCode(), "000001");
        EXPECT_EQ(dlg.HCTxtName->pickedName(), "김영수");
        EXPECT_EQ(dlg.HCTxtName->text(), "000001 김영수");
        dlg.btnSave->click();
    });
    CreditSaleDialog own(gDBCredit);
    runModal(own);
    EXPECT_EQ(own.fieldAmount(), Currency::fromWhole(3000));
    EXPECT_EQ(value("SELECT TCODE || '|' || TOTAL FROM CREDIT").toString(), "000001|3000");
    EXPECT_EQ(now("000001"), 3000);
}

// A customer the payment screen's credit dialog registers goes into the credit book it was given.
TEST_F(CreditScreens, ANewCustomerFromThePaymentScreenGoesIntoItsBook) {
    const QString copy = QDir(folder).filePath("Counter.db");
    ASSERT_TRUE(QFile::copy(creditFile(), copy));
    sql::Database screenBook;
    ASSERT_TRUE(OpenDB(screenBook, copy));
    prompts.answer(MsgAnswer::Yes);
    setModalHandler([&](QDialog& d) {
        if (auto* add = dynamic_cast<CustomerDialog*>(&d)) {
            add->btnSave->click();
            return;
        }
        auto& dlg = dynamic_cast<CreditSaleDialog&>(d);
        typeAndEnter(dlg.HCTxtName, "최민호");
        dlg.btnSave->click();
    });
    const auto p = credit::OpenCreditForPayment(nullptr, screenBook, Currency::fromWhole(15000), "[03]12:00, 불고기 x 2");
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(test::Rows(screenBook, "SELECT CODE || '|' || Name FROM Client"), QStringList{p->client.code + "|최민호"});
    EXPECT_EQ(count("Client"), 0);
}

// Typing in the credit book: a customer on the entry row books a row at once, figures are written
// with TOTAL and the balance, refused cells get their old text back, and the strip follows.
TEST_F(CreditScreens, CreditBookGridEntry) {
    addClient("000001", "김철수");
    addClient("000002", "박영희", 700, 700);
    CreditBookWindow f(gDBCredit);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    SpreadDriver::flush();
    Spread& g = *f.spList;
    ASSERT_EQ(g.MaxRows(), 1);
    EXPECT_EQ(g.ActiveCol(), CreditBookWindow::cName);
    EXPECT_EQ(g.GetText(CreditBookWindow::cDate, 1), "2026-03-14");
    SpreadDriver d(g);

    d.editCell(CreditBookWindow::cDetail, 1, "불고기");  // no customer yet
    SpreadDriver::flush();
    EXPECT_EQ(texts().join('|'), "고객명을 먼저 입력하세요.");
    EXPECT_EQ(g.GetText(CreditBookWindow::cDetail, 1), "");

    d.editCell(CreditBookWindow::cName, 1, "김철");
    SpreadDriver::flush();
    ASSERT_EQ(g.MaxRows(), 2);
    EXPECT_EQ(g.GetText(CreditBookWindow::cCode, 1), "1");
    EXPECT_EQ(g.GetText(CreditBookWindow::cClient, 1), "000001");
    EXPECT_EQ(g.GetText(CreditBookWindow::cDate, 2), "2026-03-14");
    EXPECT_EQ(value("SELECT TCODE || '|' || PRICE || '|' || TOTAL FROM CREDIT").toString(), "000001|0.0|0");

    // Moving down into the entry row lands on its customer cell while it has no customer.
    d.clickCell(CreditBookWindow::cDetail, 1);
    d.press(Qt::Key_Down);
    SpreadDriver::flush();
    EXPECT_EQ(g.ActiveRow(), 2);
    EXPECT_EQ(g.ActiveCol(), CreditBookWindow::cName);

    struct Step {
        int col;
        const char* typed;
        const char* box;
        const char* cell;  // the cell afterwards
        long long total;
    };
    const Step steps[] = {
        {CreditBookWindow::cPrice, "10000", "", "10000", 10000},
        {CreditBookWindow::cDc, "1000", "", "1000", 9000},
        {CreditBookWindow::cPrice, "", "[금액]에 숫자를 입력하세요.", "10000", 9000},
        {CreditBookWindow::cDc, "", "[할인금액]에 숫자를 입력하세요.", "1000", 9000},
        {CreditBookWindow::cMemo, "외상", "", "외상", 9000},
    };
    for (const Step& s : steps) {
        prompts.clear();
        d.clickCell(s.col, 1);
        d.press(Qt::Key_A, Qt::ControlModifier);
        d.press(Qt::Key_Backspace);
        if (*s.typed) d.type(s.typed);
        d.press(Qt::Key_Return);
        SpreadDriver::flush();
        EXPECT_EQ(texts().join('|'), s.box) << s.typed;
        EXPECT_EQ(g.GetText(s.col, 1), s.cell) << s.typed;
        EXPECT_EQ(value("SELECT TOTAL FROM CREDIT WHERE CODE = 1").toLongLong(), s.total) << s.typed;
        EXPECT_EQ(now("000001"), s.total) << s.typed;
        EXPECT_EQ(f.spTotal->GetText(CreditBookWindow::cTotal, 1).toLongLong(), s.total) << s.typed;
    }
    EXPECT_EQ(f.spTotal->GetText(CreditBookWindow::cName, 1), "[김철수]의 최종잔액: 9,000");

    // The customer of a stored row changes: the total moves with it.
    prompts.clear();
    d.editCell(CreditBookWindow::cName, 1, "박영");
    SpreadDriver::flush();
    EXPECT_EQ(now("000001"), 0);
    EXPECT_EQ(now("000002"), 9700);

    // F6: the receipt dialog for the row's customer; the strip shows the balance it leaves.
    setModalHandler([&](QDialog& dlg) {
        auto& r = dynamic_cast<ReceiptDialog&>(dlg);
        EXPECT_EQ(r.txtClient->text(), "000002 박영희");
        EXPECT_EQ(r.HCTxtReceive->text(), "9,700");  // the whole receivable proposed
        EXPECT_TRUE(r.btnList->isVisibleTo(&r));
        r.HCTxtReceive->setText("700");
        r.btnSave->click();
    });
    d.clickCell(CreditBookWindow::cDetail, 1);
    QTest::keyClick(g.view(), Qt::Key_F6);
    SpreadDriver::flush();
    setModalHandler({});
    f.activateWindow();  // the closed dialog does not hand the activation back on this platform
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(now("000002"), 9000);
    EXPECT_EQ(f.spTotal->GetText(CreditBookWindow::cName, 1), "[박영희]의 최종잔액: 9,000");

    // F4 on the entry row deletes nothing; on the stored row it asks and gives the balance back.
    d.clickCell(CreditBookWindow::cName, 2);
    QTest::keyClick(g.view(), Qt::Key_F4);
    EXPECT_EQ(texts().join('|'), "삭제할 외상자료를 선택하세요.");
    prompts.answer(MsgAnswer::Yes);
    d.clickCell(CreditBookWindow::cDetail, 1);
    QTest::keyClick(g.view(), Qt::Key_F4);
    SpreadDriver::flush();
    EXPECT_EQ(count("CREDIT"), 0);
    EXPECT_EQ(now("000002"), 0);
    EXPECT_EQ(g.MaxRows(), 1);
    EXPECT_EQ(unbalanced(), "");

    // Esc clears a filter and reloads every customer's credits.
    f.txtClient->setResolved("000001", "김철수");
    f.RefreshSheet();
    QTest::keyClick(g.view(), Qt::Key_Escape);
    EXPECT_EQ(f.txtClient->text(), "");
    EXPECT_EQ(f.txtClient->code(), "");
}

// Cells of a row another station deleted meanwhile: the book refuses inside its transaction, each
// box comes after that has ended, the cell gets its old text back and nothing is written.
TEST_F(CreditScreens, CreditBookEditsOfARowDeletedElsewhere) {
    addClient("000001", "김철수");
    const long code = bookOn(gDBCredit, "000001", 5000);
    ASSERT_GT(code, 0);
    CreditBookWindow f(gDBCredit);
    ASSERT_NO_FATAL_FAILURE(showActive(f));
    SpreadDriver::flush();
    Spread& g = *f.spList;
    ASSERT_EQ(g.MaxRows(), 2);
    ASSERT_TRUE(DeleteCredit(gDBCredit, code).ok());  // the other station

    test::LockProbe probe(creditFile());
    SpreadDriver d(g);
    const struct {
        int col;
        const char* typed;
        const char* old;
    } cells[] = {{CreditBookWindow::cPrice, "7000", "5000"},
                 {CreditBookWindow::cMemo, "메모", ""},
                 {CreditBookWindow::cDate, "0315", "2026-03-14"}};
    for (const auto& c : cells) {
        const qsizetype shown = probe.boxes.size();
        d.editCell(c.col, 1, c.typed);
        SpreadDriver::flush();
        ASSERT_EQ(probe.boxes.size(), shown + 1) << c.typed;
        EXPECT_EQ(probe.boxes.last(), RefusalText(Refused(Refusal::CreditGone, "1")).left(20)) << c.typed;
        EXPECT_EQ(g.GetText(c.col, 1), c.old) << c.typed;
    }
    EXPECT_EQ(probe.boxesUnderLock(), "");
    EXPECT_EQ(count("CREDIT"), 0);
    EXPECT_EQ(now("000001"), 0);
}

// A receipt past the money range is refused naming the range and stores nothing, whether saved by
// the button or by F2 from the amount box; it once went in with its sign flipped and raised what the
// customer owes, and later was told as an amount never typed.
TEST_F(CreditScreens, AReceiptPastTheMoneyRangeIsRefused) {
    addClient("000001", "김철수", 10000, 10000);
    ReceiptListWindow list(gDBCredit);
    list.show();
    SpreadDriver::flush();
    QStringList told;
    setModalHandler([&](QDialog& d) {
        auto& dlg = dynamic_cast<ReceiptDialog&>(d);
        typeAndEnter(dlg.txtClient, "김철수");
        for (const char* typed : {"999999999999999", "922337203685478", "-922337203685478"}) {
            prompts.clear();
            dlg.HCTxtReceive->setText(typed);
            dlg.btnSave->click();
            told << texts().join('|');
            // F2, the dialog's own key (the list behind has an F2 of its own, so it is the
            // dialog's shortcut that is pressed).
            prompts.clear();
            for (QShortcut* key : dlg.findChildren<QShortcut*>())
                if (key->key() == QKeySequence(Qt::Key_F2)) emit key->activated();
            told << texts().join('|');
        }
        dlg.btnClose->click();
    });
    list.btnAdd->click();
    EXPECT_EQ(told, QStringList(6, "[수금액]에는 -922,337,203,685,477부터 922,337,203,685,477까지 입력할 수 있습니다."));
    EXPECT_EQ(count("Receive"), 0);
    EXPECT_EQ(now("000001"), 10000);
}

// Receipts added from the list keep the dialog open for the next one and land above the totals
// row; an edit rewrites the row; a delete gives the amount back.
TEST_F(CreditScreens, ReceiptsThroughListAndDialog) {
    addClient("000001", "김철수", 120000, 120000);
    ReceiptListWindow list(gDBCredit);
    list.show();
    SpreadDriver::flush();
    ASSERT_EQ(list.spList->MaxRows(), 1);  // the totals row alone
    int saves = 0;
    setModalHandler([&](QDialog& d) {
        auto& dlg = dynamic_cast<ReceiptDialog&>(d);
        EXPECT_TRUE(dlg.ChkContinueAdd->isChecked());
        typeAndEnter(dlg.txtClient, "김철수");
        EXPECT_EQ(dlg.HCTxtBalancePrev->text(), "120,000");
        EXPECT_EQ(dlg.HCTxtReceive->text(), "120,000");  // the whole receivable proposed
        dlg.HCTxtReceive->setText("100,000");
        dlg.HCTxtDC->setText("5000");
        dlg.btnSave->click();
        ++saves;
        // The customer kept for the next receipt, with what it owes now; no amount proposed.
        EXPECT_EQ(dlg.HCTxtBalancePrev->text(), "15,000");
        EXPECT_EQ(dlg.HCTxtReceive->text(), "0");
        EXPECT_EQ(dlg.txtClient->code(), "000001");
        prompts.clear();
        dlg.btnSave->click();  // nothing typed
        EXPECT_EQ(texts().join('|'), "수금액이 입력되지 않았습니다.");
        dlg.HCTxtDC->setText("3,000");  // a discount alone is a receipt
        dlg.btnSave->click();
        ++saves;
        dlg.btnClose->click();
    });
    list.btnAdd->click();
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(now("000001"), 12000);
    ASSERT_EQ(list.spList->MaxRows(), 3);
    EXPECT_EQ(list.spList->GetText(ReceiptListWindow::cDate, 3), "[합 계]");
    EXPECT_EQ(list.spList->GetText(ReceiptListWindow::cAmount, 3).toLongLong(), 100000);
    EXPECT_EQ(list.spList->GetText(ReceiptListWindow::cDc, 3).toLongLong(), 8000);

    setModalHandler([&](QDialog& d) {
        auto& dlg = dynamic_cast<ReceiptDialog&>(d);
        EXPECT_FALSE(dlg.HCTxtBalancePrev->isVisibleTo(&dlg));
        EXPECT_FALSE(dlg.ChkContinueAdd->isVisibleTo(&dlg));
        EXPECT_EQ(dlg.HCTxtReceive->text(), "100,000");  // the stored amount, not the receivable
        dlg.HCTxtReceive->setText("90000");
        dlg.btnSave->click();
    });
    SpreadDriver(*list.spList).clickCell(ReceiptListWindow::cName, 1);
    list.btnEdit->click();
    EXPECT_EQ(now("000001"), 22000);
    EXPECT_EQ(list.spList->GetText(ReceiptListWindow::cAmount, 3).toLongLong(), 90000);

    prompts.clear();
    SpreadDriver(*list.spList).clickCell(ReceiptListWindow::cName, 3);
    list.btnDelete->click();
    EXPECT_EQ(texts().join('|'), "삭제할 수금자료를 선택하세요.");
    prompts.answer(MsgAnswer::Yes);
    SpreadDriver(*list.spList).clickCell(ReceiptListWindow::cName, 1);
    list.btnDelete->click();
    EXPECT_EQ(now("000001"), 117000);
    EXPECT_EQ(list.spList->MaxRows(), 2);
    EXPECT_EQ(unbalanced(), "");
}

// The receipts list shows amounts, discounts and their totals by the decimals setting: a receipt of
// 1,234.56 is not shown as 1,235 at two decimals.
TEST_F(CreditScreens, ReceiptsListShowsFiguresByTheSetting) {
    addClient("000001", "김철수");
    ASSERT_TRUE(gDBCredit.exec("INSERT INTO Receive (CODE, ReceiveDate, TCODE, Amount, DC, BIGO) VALUES"
                               " (1, '2026-03-14', '000001', 1234.56, 0.25, ''), (2, '2026-03-14', '000001', 1000, 0, '')"));
    struct Case {
        int decimals;
        QStringList amounts, dcs;  // the two receipts, then the totals row
    };
    const Case cases[] = {
        {2, {"1,234.56", "1,000.00", "2,234.56"}, {"0.25", "0.00", "0.25"}},
        {0, {"1,235", "1,000", "2,235"}, {"0", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decimals);
        appState().gDecimalPlaces = c.decimals;
        ReceiptListWindow list(gDBCredit);
        list.show();
        SpreadDriver::flush();
        ASSERT_EQ(list.spList->MaxRows(), 3);
        QStringList amounts, dcs;
        for (int r = 1; r <= 3; ++r) {
            amounts << list.spList->DisplayText(ReceiptListWindow::cAmount, r);
            dcs << list.spList->DisplayText(ReceiptListWindow::cDc, r);
        }
        EXPECT_EQ(amounts, c.amounts);
        EXPECT_EQ(dcs, c.dcs);
    }
}

// The register: a customer added with the continue box is appended and counted; one with credit
// sales is refused with the in-use box and stays listed.
TEST_F(CreditScreens, CustomerRegister) {
    addClient("000001", "김철수");
    CreditRecord cr;
    cr.creditDate = "2026-03-14";
    ASSERT_TRUE(AddCredit(gDBCredit, picked("000001"), cr).ok());
    CustomerRegisterWindow f(gDBCredit);
    f.show();
    SpreadDriver::flush();
    EXPECT_EQ(f.lblRecCnt->text(), "등록수:    1");
    setModalHandler([&](QDialog& d) {
        auto& dlg = dynamic_cast<CustomerDialog&>(d);
        dlg.HCTxtName->setText("박영희");
        dlg.HCTxtBaseBalance->setText("3,000");
        dlg.mbBirthDay->setText("19800315");
        dlg.btnSave->click();
        EXPECT_TRUE(dlg.HCTxtName->text().isEmpty());  // ready for the next one
        dlg.btnClose->click();
    });
    f.btnAdd->click();
    EXPECT_EQ(f.lblRecCnt->text(), "등록수:    2");
    EXPECT_EQ(f.spList->GetText(1, 2), "박영희");
    EXPECT_EQ(value("SELECT BaseBalance || '|' || NowBalance || '|' || BirthDay || '|' || MemoDay FROM Client"
                    " WHERE CODE = '000002'")
                  .toString(),
              "3000|3000|1980-03-15|");

    prompts.answer(MsgAnswer::Yes);
    SpreadDriver(*f.spList).clickCell(1, 1);
    f.btnDelete->click();
    EXPECT_EQ(prompts.last().text, "[김철수] 고객은 외상 또는 수금 자료에서 사용 중이므로 삭제할 수 없습니다.");
    EXPECT_EQ(f.spList->MaxRows(), 2);
    EXPECT_EQ(count("Client"), 2);
}

// The credit book's totals strip shows its one row whole, under the book's columns, with no header
// of its own (which showed the grid's column letters and pushed half the row out of sight).
TEST_F(CreditScreens, CreditBookTotalsStripShowsItsRowWhole) {
    CreditBookWindow w(gDBCredit);
    w.show();
    SpreadDriver::flush();
    auto* view = w.spTotal->findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->horizontalHeader()->isVisible());
    EXPECT_GE(view->rowViewportPosition(0), 0);
    EXPECT_LE(view->rowViewportPosition(0) + view->rowHeight(0), view->viewport()->height());
    EXPECT_EQ(w.spTotal->GetText(CreditBookWindow::cDate, 1), "[합 계]");
}

// The 금액 and 할인금액 cells say why a figure past their limit is refused (the grid once dropped a
// 금액 of 1,000,000,000,000 without a word), the cell keeps its figure and nothing moves; at two
// decimals every figure of a row and the totals shows by the setting and whole, never as "#".
TEST_F(CreditScreens, CreditBookCellsSayWhyAFigureIsRefusedAndShowByTheSetting) {
    appState().gDecimalPlaces = 2;
    addClient("000001", "김철수");
    CreditBookWindow f(gDBCredit);
    showActive(f);
    SpreadDriver::flush();
    Spread& g = *f.spList;
    SpreadDriver d(g);
    d.editCell(CreditBookWindow::cName, 1, "김철");
    SpreadDriver::flush();
    ASSERT_EQ(g.MaxRows(), 2);
    d.editCell(CreditBookWindow::cPrice, 1, "12345678");
    SpreadDriver::flush();
    ASSERT_EQ(texts().join('|'), "");
    const QStringList figures{"12,345,678.00", "0.00", "12,345,678.00"};
    auto shown = [&] {
        return QStringList{g.DisplayText(CreditBookWindow::cPrice, 1), g.DisplayText(CreditBookWindow::cDc, 1),
                           g.DisplayText(CreditBookWindow::cTotal, 1)};
    };
    EXPECT_EQ(shown(), figures);
    const QStringList totals{f.spTotal->DisplayText(CreditBookWindow::cPrice, 1),
                             f.spTotal->DisplayText(CreditBookWindow::cDc, 1),
                             f.spTotal->DisplayText(CreditBookWindow::cTotal, 1)};
    EXPECT_EQ(totals, figures);
    const std::initializer_list<int> cols{CreditBookWindow::cPrice, CreditBookWindow::cDc, CreditBookWindow::cTotal};
    EXPECT_EQ(test::unfitCells(g, cols), QStringList{});
    EXPECT_EQ(test::unfitCells(*f.spTotal, cols), QStringList{});

    const QString range = "에는 -999,999,999,999부터 999,999,999,999까지 입력할 수 있습니다.";
    const struct {
        int col;
        const char* typed;
        QString box;
    } cases[] = {
        {CreditBookWindow::cPrice, "1000000000000", "[금액]" + range},
        {CreditBookWindow::cPrice, "999999999999999", "[금액]" + range},
        {CreditBookWindow::cDc, "1000000000000", "[할인금액]" + range},
        {CreditBookWindow::cDc, "999999999999999", "[할인금액]" + range},
    };
    for (const auto& c : cases) {
        prompts.clear();
        d.editCell(c.col, 1, c.typed);
        SpreadDriver::flush();
        EXPECT_EQ(texts().join('|'), c.box) << c.typed;
        EXPECT_EQ(shown(), figures) << c.typed;
        EXPECT_EQ(value("SELECT PRICE || '/' || DC || '/' || TOTAL FROM CREDIT").toString(), "12345678.0/0/12345678")
            << c.typed;
        EXPECT_EQ(now("000001"), 12345678) << c.typed;
    }
    // The largest figures the cells take show whole.
    prompts.clear();
    d.editCell(CreditBookWindow::cPrice, 1, "999999999999");
    d.editCell(CreditBookWindow::cDc, 1, "-999999999999");
    SpreadDriver::flush();
    EXPECT_EQ(texts().join('|'), "");
    EXPECT_EQ(test::unfitCells(g, cols), QStringList{});
    EXPECT_EQ(test::unfitCells(*f.spTotal, cols), QStringList{});
}

// A customer name typed into the credit book's 고객명 cell is held to what the register stores
// (Client.Name, 40 characters): a longer name stops at the limit as it is typed, so the customer
// registered from the cell is named as the cell shows it, and a second name that differs only past
// the limit finds that customer instead of registering another one cut to the same name.
TEST_F(CreditScreens, TheCustomerCellTakesNoMoreThanTheRegisterStores) {
    using W = CreditBookWindow;
    const QString words = QString::fromUtf8("한빛식품유통주식회사서울본사영업부단체주문담당김철수과장님앞외상장부");
    const QString kept40 = (words + words).left(ClientWidths::Name);
    ASSERT_EQ(kept40.size(), 40);

    QStringList registered;  // the name each registration dialog was given
    setModalHandler([&](QDialog& d) {
        auto& dlg = dynamic_cast<CustomerDialog&>(d);
        registered << dlg.HCTxtName->text();
        dlg.btnSave->click();
    });
    W w(gDBCredit);
    showActive(w);
    test::SpreadDriver::flush();
    Spread& g = *w.spList;

    struct Step {
        const QString typed;
        bool offered;  // no customer of that name yet: registration offered and accepted
    } steps[] = {{kept40 + QString::fromUtf8("서울지점일괄!"), true}, {kept40 + QString::fromUtf8("부산지점일괄!"), false}};
    int row = 0;
    for (const Step& s : steps) {
        ++row;
        SCOPED_TRACE(row);
        ASSERT_EQ(s.typed.size(), 47);
        const test::NameEntered entered = test::EnterNameInCell(g, W::cName, row, s.typed, prompts);
        EXPECT_EQ(entered.editorText, kept40);  // typing stopped at the limit
        EXPECT_EQ(entered.boxes, s.offered ? QStringList{test::RegistrationOffer(kept40)} : QStringList{});
        EXPECT_EQ(g.GetText(W::cName, row), kept40);
        EXPECT_EQ(g.GetText(W::cClient, row), "000001");
    }
    EXPECT_EQ(registered, QStringList{kept40});
    EXPECT_EQ(test::Rows(gDBCredit, "SELECT CODE || '|' || Name FROM Client"), QStringList{"000001|" + kept40});
    EXPECT_EQ(test::Rows(gDBCredit, "SELECT CODE || '|' || TCODE FROM CREDIT ORDER BY CODE"),
              (QStringList{"1|000001", "2|000001"}));
}
