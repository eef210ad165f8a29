// The credit windows left open at this station while the other station (a second connection on the
// same files) deletes the customer they show, whom nothing refers to, and registers another who
// takes the code. The window's save or delete is refused with the back office's sentence, nothing
// is stored, and the window then shows whoever holds the code now.
#include <gtest/gtest.h>

#include <functional>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/CodeBox.h"
#include "credit/CreditBookWindow.h"
#include "credit/CreditScreens.h"
#include "credit/CustomerScreens.h"
#include "credit/ReceiptScreens.h"
#include "platform/ModalRunner.h"
#include "platform/Spread.h"
#include "support/SpreadDriver.h"
#include "support/TableDump.h"
#include "support/TypedDates.h"
#include "CreditFixture.h"

using namespace pel;
using namespace pel::credit;
using pel::test::SpreadDriver;

namespace {

const QString kPkChanged = QStringLiteral("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요.");

class PickedCustomerWindows : public test::CreditStationsDb {
protected:
    void SetUp() override {
        test::CreditStationsDb::SetUp();
        if (HasFatalFailure()) return;
        addClient("000001", "김철수", 0, 0, "010-1111-1111");
        addClient("000002", "박영희", 0, 0, "010-2222-2222");
    }
    // The other station deletes the customer of code (the highest) as its register lists them and
    // registers name (phone, an opening balance of base), who takes the code.
    void replaceElsewhere(const QString& name, const QString& phone, long long base, const QString& code = "000002") {
        ASSERT_TRUE(Customer::Delete(other, listedClient(code, other)).ok());
        Customer n;
        n.fldName = name;
        n.fldTel1 = phone;
        n.setFldBaseBalance(Currency::fromWhole(base));
        ASSERT_TRUE(n.Save(other, true).ok());
        ASSERT_EQ(n.fldCode, code);
    }
};

}  // namespace

// 입금 등록 on 박영희 left open (looked up in its box, or opened on her from the credit book), and
// 입금 수정 of 김철수's receipt with 박영희 picked: B deletes her and registers 최민수 (opening
// balance 7,000), who takes 000002. 저장 is refused with the sentence, nothing is stored, and the
// box and the receivable show 최민수; the amount stays as typed (no receivable proposed over it).
TEST_F(PickedCustomerWindows, AReceiptIsNotSavedOnWhoeverTookThePickedCode) {
    enum class Open { LookedUp, OnTheBooksRow, EditPicked };
    struct Case {
        const char* what;
        Open open;
        const char* receiveAfter;  // 수금액 once refused
    };
    const Case cases[] = {
        {"입금 등록, 고객명 검색", Open::LookedUp, "5,000"},
        {"입금 등록, 외상등록의 입금", Open::OnTheBooksRow, "5,000"},
        {"입금 수정, 다른 고객 검색", Open::EditPicked, "3,500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(gDBCredit.exec("DELETE FROM Receive") && gDBCredit.exec("DELETE FROM Client WHERE CODE = '000002'") &&
                    gDBCredit.exec("UPDATE Client SET NowBalance = 0"));
        addClient("000002", "박영희", 0, 0, "010-2222-2222");
        if (c.open == Open::EditPicked) {
            Receipt r;
            r.fldReceiveDate = "2026-03-14";
            r.fldAmount = Currency::fromWhole(3000);
            ASSERT_TRUE(r.Save(gDBCredit, picked("000001"), true).ok());
        }
        QStringList before;
        bool handled = false;
        setModalHandler([&](QDialog& d) {
            auto& dlg = dynamic_cast<ReceiptDialog&>(d);
            if (c.open == Open::OnTheBooksRow) {
                EXPECT_EQ(dlg.txtClient->text(), "000002 박영희");
            } else {
                dlg.txtClient->clearResolved();  // as typing over the box forgets its code
                dlg.txtClient->setText("박영희");
                QTest::keyClick(dlg.txtClient, Qt::Key_Return);
            }
            ASSERT_EQ(dlg.txtClient->code(), "000002");
            ASSERT_NO_FATAL_FAILURE(replaceElsewhere("최민수", "010-3333-3333", 7000));
            dlg.HCTxtReceive->setText(c.open == Open::EditPicked ? "3,500" : "5,000");
            before = test::Dump(gDBCredit);
            prompts.clear();
            dlg.btnSave->click();
            EXPECT_EQ(prompts.texts().join('|'), kPkChanged);
            EXPECT_EQ(test::Dump(gDBCredit), before);
            EXPECT_TRUE(dlg.isVisible());
            EXPECT_EQ(dlg.txtClient->text(), "000002 최민수");
            EXPECT_EQ(dlg.txtClient->code(), "000002");
            if (c.open != Open::EditPicked) {
                EXPECT_EQ(dlg.HCTxtBalancePrev->text(), "7,000");
                EXPECT_EQ(dlg.HCTxtBalanceNow->text(), "2,000");
            }
            EXPECT_EQ(dlg.HCTxtReceive->text(), c.receiveAfter);
            handled = true;
            dlg.btnClose->click();
        });
        if (c.open == Open::EditPicked) {
            ReceiptListWindow list(gDBCredit);
            list.show();
            SpreadDriver::flush();
            SpreadDriver(*list.spList).clickCell(ReceiptListWindow::cName, 1);
            list.btnEdit->click();
        } else if (c.open == Open::OnTheBooksRow) {
            ReceiptDialog dlg(gDBCredit);
            dlg.setClientID("000002");
            dlg.setMode(1);
            runModal(dlg);
        } else {
            ReceiptListWindow list(gDBCredit);
            list.show();
            SpreadDriver::flush();
            list.btnAdd->click();
        }
        EXPECT_TRUE(handled);
        EXPECT_EQ(now("000002"), 7000);  // 최민수 owes his opening balance, no receipt lowered it
        EXPECT_EQ(unbalanced(), "");
    }
}

// The register, or the picker, lists 박영희 (010-2222-2222, code 000002, the highest). B deletes her
// and registers another 박영희 (010-9999-9999), who takes 000002. 삭제 → 예 deletes nobody: the
// sentence, nothing stored, and the list reloaded shows the new 박영희, whom it then deletes as
// listed; so it does a customer it registers itself.
TEST_F(PickedCustomerWindows, ACustomerDeleteGoesOnlyWithTheCustomerAsListed) {
    struct Case {
        const char* what;
        std::function<QWidget*()> make;
        std::function<Spread&(QWidget*)> grid;
        std::function<void(QWidget*)> pressDelete, pressAdd;
        int nameCol, phoneCol;
    };
    std::unique_ptr<QWidget> window;
    const Case cases[] = {
        {"고객 관리",
         [&] {
             window = std::make_unique<CustomerRegisterWindow>(gDBCredit);
             return window.get();
         },
         [](QWidget* w) -> Spread& { return *static_cast<CustomerRegisterWindow*>(w)->spList; },
         [](QWidget* w) { static_cast<CustomerRegisterWindow*>(w)->btnDelete->click(); },
         [](QWidget* w) { static_cast<CustomerRegisterWindow*>(w)->btnAdd->click(); }, 1, 2},
        {"고객 검색",
         [&] {
             auto picker = std::make_unique<CustomerPicker>(gDBCredit);
             picker->FindRecords(QString());
             window = std::move(picker);
             return window.get();
         },
         [](QWidget* w) -> Spread& { return *static_cast<CustomerPicker*>(w)->spList; },
         [](QWidget* w) { static_cast<CustomerPicker*>(w)->ProcDelete(); },
         [](QWidget* w) { static_cast<CustomerPicker*>(w)->btnAdd->click(); }, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(gDBCredit.exec("DELETE FROM Client WHERE CODE = '000002'"));
        addClient("000002", "박영희", 0, 0, "010-2222-2222");
        QWidget* w = c.make();
        w->show();
        SpreadDriver::flush();
        Spread& g = c.grid(w);
        // 삭제 on the second row, answered 예.
        const auto deleteSecond = [&] {
            prompts.clear();
            prompts.answer(MsgAnswer::Yes);
            SpreadDriver(g).clickCell(c.nameCol, 2);
            c.pressDelete(w);
        };
        ASSERT_EQ(g.MaxRows(), 2);  // by name: 김철수, 박영희
        ASSERT_EQ(g.GetText(c.phoneCol, 2), "010-2222-2222");
        ASSERT_NO_FATAL_FAILURE(replaceElsewhere("박영희", "010-9999-9999", 0));
        const QStringList before = test::Dump(gDBCredit);
        deleteSecond();
        EXPECT_EQ(prompts.texts().join('|'), "[박영희] 고객을 정말로 삭제 하시겠습니까?|" + kPkChanged);
        EXPECT_EQ(test::Dump(gDBCredit), before);
        EXPECT_EQ(test::Rows(gDBCredit, "SELECT CODE, Name, Phone1 FROM Client WHERE CODE = '000002'"),
                  QStringList{"000002|박영희|010-9999-9999"});
        // Reloaded: the list shows the 박영희 stored now, and deletes her as listed.
        ASSERT_EQ(g.MaxRows(), 2);
        EXPECT_EQ(g.GetText(c.phoneCol, 2), "010-9999-9999");
        deleteSecond();
        EXPECT_EQ(prompts.texts().join('|'), "[박영희] 고객을 정말로 삭제 하시겠습니까?");
        EXPECT_EQ(count("Client"), 1);
        // A customer the window registers is listed as saved, and deleted as listed.
        setModalHandler([](QDialog& d) {
            auto& dlg = dynamic_cast<CustomerDialog&>(d);
            dlg.HCTxtName->setText("이민호");
            dlg.HCTxtTel[0]->setText("010-4444-4444");
            dlg.HCTxtAddr[1]->setText("101호");
            dlg.btnSave->click();
            if (dlg.isVisible()) dlg.btnClose->click();
        });
        c.pressAdd(w);
        setModalHandler({});
        ASSERT_EQ(g.MaxRows(), 2);
        ASSERT_EQ(g.GetText(c.nameCol, 2), "이민호");
        deleteSecond();
        EXPECT_EQ(prompts.texts().join('|'), "[이민호] 고객을 정말로 삭제 하시겠습니까?");
        EXPECT_EQ(count("Client"), 1);
        window.reset();
    }
}

// The credit book: 박영희 (000003) picked in a customer cell from the picker, which lists 박민수 and
// her, while B deletes her and registers 최민수 (opening balance 7,000) under 000003. The entry row
// books nothing and a stored row of 김철수 stays his: the sentence, nothing stored, the book
// reloaded, and the balance line names 최민수, who holds the code now.
TEST_F(PickedCustomerWindows, TheCreditBookBooksOnlyTheCustomerPicked) {
    ASSERT_TRUE(gDBCredit.exec("DELETE FROM Client WHERE CODE = '000002'"));
    addClient("000002", "박민수");
    struct Case {
        const char* what;
        int row;  // 1: the stored row, 2: the entry row
    };
    const Case cases[] = {{"외상 줄의 고객명 셀", 1}, {"새 줄의 고객명 셀", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(gDBCredit.exec("DELETE FROM CREDIT") && gDBCredit.exec("DELETE FROM Client WHERE CODE = '000003'") &&
                    gDBCredit.exec("UPDATE Client SET NowBalance = 0"));
        addClient("000003", "박영희");
        ASSERT_GT(bookOn(gDBCredit, "000001", 5000), 0);
        CreditBookWindow f(gDBCredit);
        ASSERT_TRUE(test::showActive(f));
        SpreadDriver::flush();
        Spread& g = *f.spList;
        ASSERT_EQ(g.MaxRows(), 2);
        QStringList before;
        int picks = 0;
        setModalHandler([&](QDialog& d) {
            auto& picker = dynamic_cast<CustomerPicker&>(d);
            ++picks;
            ASSERT_EQ(picker.spList->GetText(2, 2), "박영희");
            ASSERT_NO_FATAL_FAILURE(replaceElsewhere("최민수", "010-3333-3333", 7000, "000003"));
            before = test::Dump(gDBCredit);
            prompts.clear();
            SpreadDriver(*picker.spList).clickCell(2, 2);
            picker.btnSelect->click();
        });
        SpreadDriver(g).editCell(CreditBookWindow::cName, c.row, "박");
        SpreadDriver::flush();
        setModalHandler({});
        EXPECT_EQ(picks, 1);
        EXPECT_EQ(prompts.texts().join('|'), kPkChanged);
        EXPECT_EQ(test::Dump(gDBCredit), before);
        ASSERT_EQ(g.MaxRows(), 2);  // reloaded: the row of 김철수 and an empty entry row
        EXPECT_EQ(g.GetText(CreditBookWindow::cName, 1), "김철수");
        EXPECT_EQ(g.GetText(CreditBookWindow::cName, 2), "");
        EXPECT_EQ(f.spTotal->GetText(CreditBookWindow::cName, 1), "[최민수]의 최종잔액: 7,000");
        EXPECT_EQ(now("000001"), 5000);
        EXPECT_EQ(now("000003"), 7000);
        EXPECT_EQ(unbalanced(), "");
    }
}
