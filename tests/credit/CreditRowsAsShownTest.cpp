// The credit book and the receipts list write only the row they showed. Keys come back (highest + 1
// after the last row was deleted), so another station can delete the row a list shows and book
// another under its key; an edit or delete of the row as shown is then refused, nothing is written,
// and the list reloads. The other station is a second connection on the same files.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <utility>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/CodeBox.h"
#include "common/DateWidgets.h"
#include "credit/CreditBook.h"
#include "credit/CreditBookWindow.h"
#include "credit/CreditMessages.h"
#include "credit/CreditScreens.h"
#include "credit/Customer.h"
#include "credit/CustomerScreens.h"
#include "credit/Receipt.h"
#include "credit/ReceiptScreens.h"
#include "platform/ModalRunner.h"
#include "platform/Spread.h"
#include "support/LockProbe.h"
#include "support/RegisterOrPicker.h"
#include "support/SpreadDriver.h"
#include "support/TableDump.h"
#include "CreditFixture.h"

using namespace pel;
using namespace pel::credit;
using pel::test::SpreadDriver;

namespace {

const QString kChangedElsewhere = QStringLiteral("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요.");

class CreditRowsAsShown : public test::CreditStationsDb {
protected:
    void SetUp() override {
        test::CreditStationsDb::SetUp();
        if (HasFatalFailure()) return;
        addClient("000001", "김철수");
        addClient("000002", "박영희");
        addClient("000003", "이민호");
    }
    // A receipt saved on db for the customer; its key.
    long receiveOn(sql::Database& db, const QString& client, long long amount) {
        Receipt r;
        r.fldReceiveDate = "2026-03-14";
        r.fldAmount = Currency::fromWhole(amount);
        EXPECT_TRUE(r.Save(db, picked(client, db), true).ok());
        return r.fldCode;
    }
    // The credit row of code as the book lists it.
    CreditRow listed(long code) {
        const auto rows = LoadCreditRows(gDBCredit, "2000-01-01", "2999-12-31", QString());
        EXPECT_TRUE(rows.ok());
        for (const CreditRow& r : *rows)
            if (r.code == code) return r;
        ADD_FAILURE() << "no credit row " << code;
        return {};
    }
    ReceiptRow listedReceipt(long code) {
        const auto rows = LoadReceiptRows(gDBCredit, "2000-01-01", "2999-12-31", QString());
        EXPECT_TRUE(rows.ok());
        for (const ReceiptRow& r : *rows)
            if (r.code == code) return r;
        ADD_FAILURE() << "no receipt " << code;
        return {};
    }
};

template <class T>
std::optional<Refusal> refusalIn(const Result<T>& r) {
    return r.refused() ? std::optional(r.refusal().reason) : std::nullopt;
}

}  // namespace

// A row that differs from the one shown in any one field, or another row under its key, takes no
// edit and no delete: refused, nothing written. The row as shown takes them all.
TEST_F(CreditRowsAsShown, EditsAndDeleteCheckTheRowAsShown) {
    struct Change {
        const char* what;
        const char* sql;  // run by the other station on row 1 after the book read it
        std::function<void()> elsewhere = {};  // or this, without sql
    };
    // Row 1 deleted and booked anew later in the day: every listed field as before but CreditTime.
    const auto bookedAnew = [&] {
        ASSERT_TRUE(DeleteCredit(other, 1).ok());
        CreditRecord r;
        r.creditDate = "2026-03-14";
        r.detail = "불고기";
        r.price = r.total = Currency::fromWhole(5000);
        sql::Transaction tx(other);
        ASSERT_TRUE(tx.active());
        const auto booked = BookCredit(other, picked("000001", other), r, QDateTime(QDate(2026, 3, 14), QTime(16, 30)));
        ASSERT_TRUE(booked.ok());
        ASSERT_EQ(*booked, 1);
        ASSERT_TRUE(tx.commit());
    };
    const Change changes[] = {
        {"date", "UPDATE CREDIT SET CREDITDATE = '2026-03-15' WHERE CODE = 1"},
        {"customer", "UPDATE CREDIT SET TCODE = '000002' WHERE CODE = 1"},
        {"detail", "UPDATE CREDIT SET DETAIL = '김치찌개' WHERE CODE = 1"},
        {"price", "UPDATE CREDIT SET PRICE = 5001 WHERE CODE = 1"},
        {"discount", "UPDATE CREDIT SET DC = 1 WHERE CODE = 1"},
        {"total", "UPDATE CREDIT SET TOTAL = 4999 WHERE CODE = 1"},
        {"memo", "UPDATE CREDIT SET BIGO = '월말' WHERE CODE = 1"},
        {"deleted and booked anew", nullptr, bookedAnew},
    };
    using Edit = std::function<std::optional<Refusal>(const CreditRow&)>;
    const std::pair<const char*, Edit> edits[] = {
        {"price", [&](const CreditRow& s) {
             return refusalIn(SetCreditAmount(gDBCredit, 1, CreditAmount::Price, Currency::fromWhole(7000), s));
         }},
        {"discount", [&](const CreditRow& s) {
             return refusalIn(SetCreditAmount(gDBCredit, 1, CreditAmount::Dc, Currency::fromWhole(500), s));
         }},
        {"date", [&](const CreditRow& s) { return refusalIn(SetCreditDate(gDBCredit, 1, QDate(2026, 3, 20), s)); }},
        {"customer", [&](const CreditRow& s) { return refusalIn(SetCreditClient(gDBCredit, 1, picked("000002"), s)); }},
        {"detail", [&](const CreditRow& s) {
             return refusalIn(SetCreditText(gDBCredit, 1, CreditText::Detail, "불고기", s));
         }},
        {"memo", [&](const CreditRow& s) { return refusalIn(SetCreditText(gDBCredit, 1, CreditText::Memo, "x", s)); }},
        {"delete", [&](const CreditRow& s) { return refusalIn(DeleteCredit(gDBCredit, 1, s)); }},
    };
    for (const Change& c : changes) {
        ASSERT_TRUE(gDBCredit.exec("DELETE FROM CREDIT"));
        ASSERT_TRUE(gDBCredit.exec("UPDATE Client SET NowBalance = 0"));
        ASSERT_EQ(bookOn(gDBCredit, "000001", 5000, "불고기"), 1);
        const CreditRow shown = listed(1);
        if (c.sql) {
            ASSERT_TRUE(other.exec(QString::fromUtf8(c.sql))) << c.what;
        } else {
            c.elsewhere();
            if (HasFatalFailure()) return;
            const CreditRow now = listed(1);
            EXPECT_EQ(std::tie(now.date, now.clientCode, now.clientName, now.detail, now.price, now.dc, now.total, now.memo),
                      std::tie(shown.date, shown.clientCode, shown.clientName, shown.detail, shown.price, shown.dc,
                               shown.total, shown.memo))
                << c.what;
            EXPECT_EQ(shown.time + " " + now.time, "14-05-09 16-30-00") << c.what;
        }
        const QStringList before = test::Dump(gDBCredit);
        for (const auto& [what, edit] : edits) {
            EXPECT_EQ(edit(shown), Refusal::RowChanged) << c.what << " changed, " << what;
            EXPECT_EQ(test::Dump(gDBCredit), before) << c.what << " changed, " << what;
        }
    }
    // Unchanged elsewhere, each edit lands and the next one names the row as the last left it.
    ASSERT_TRUE(gDBCredit.exec("DELETE FROM CREDIT"));
    ASSERT_TRUE(gDBCredit.exec("UPDATE Client SET NowBalance = 0"));
    ASSERT_EQ(bookOn(gDBCredit, "000001", 5000, "불고기"), 1);
    for (const auto& [what, edit] : edits) {
        EXPECT_EQ(edit(listed(1)), std::nullopt) << what;
        EXPECT_EQ(unbalanced(), "") << what;
    }
    EXPECT_EQ(count("CREDIT"), 0);
    EXPECT_EQ(now("000001"), 0);
    EXPECT_EQ(now("000002"), 0);
}

// The other station deletes the book's last row and books a credit for another customer under the
// same key. Each edit and the delete of the row the book showed are refused with the sentence,
// after the transaction: the other customer's credit and balance stay, and the book reloads and
// shows that credit. A row unchanged elsewhere is still edited.
TEST_F(CreditRowsAsShown, TheBookRefusesARowBookedAnewUnderItsKey) {
    bookOn(gDBCredit, "000001", 5000, QString(), "2026-03-01");
    bookOn(gDBCredit, "000001", 3000);
    CreditBookWindow f(gDBCredit);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    SpreadDriver::flush();
    f.dateBar->setText(0, "2026-03-01");
    f.RefreshSheet();
    Spread& g = *f.spList;
    ASSERT_EQ(g.MaxRows(), 3);
    SpreadDriver d(g);

    struct Act {
        const char* what;
        std::function<void()> run;
        const char* asks = nullptr;  // the question before the refusal
    };
    const Act acts[] = {
        {"price", [&] { d.editCell(CreditBookWindow::cPrice, 2, "7000"); }},
        {"discount", [&] { d.editCell(CreditBookWindow::cDc, 2, "1000"); }},
        {"memo", [&] { d.editCell(CreditBookWindow::cMemo, 2, "메모"); }},
        {"detail", [&] { d.editCell(CreditBookWindow::cDetail, 2, "불고기"); }},
        {"date", [&] { d.editCell(CreditBookWindow::cDate, 2, "2026-03-13"); }},
        {"customer", [&] { d.editCell(CreditBookWindow::cName, 2, "이민"); }},
        {"delete",
         [&] {
             prompts.answer(MsgAnswer::Yes);
             d.clickCell(CreditBookWindow::cDetail, 2);
             f.ActionDelete();
         },
         "선택된 외상자료를 정말로 삭제 하시겠습니까?"},
    };
    // The other station books each time for the customer the book's row does not show.
    const char* clients[] = {"000002", "000001"};
    const char* names[] = {"박영희", "김철수"};
    int turn = 0;
    for (const Act& a : acts) {
        f.RefreshSheet();
        SpreadDriver::flush();
        const QString client = clients[turn % 2], name = names[turn % 2];
        ++turn;
        ASSERT_EQ(g.GetText(CreditBookWindow::cCode, 2), "2") << a.what;
        ASSERT_NE(g.GetText(CreditBookWindow::cClient, 2), client) << a.what;
        ASSERT_TRUE(DeleteCredit(other, 2).ok()) << a.what;
        ASSERT_EQ(bookOn(other, client, 8000), 2) << a.what;
        const QStringList before = test::Dump(gDBCredit);
        const long long balances[] = {now("000001"), now("000002")};

        prompts.clear();
        if (a.asks) {
            a.run();
            SpreadDriver::flush();
            EXPECT_EQ(prompts.texts().join('|'), QString::fromUtf8(a.asks) + "|" + kChangedElsewhere) << a.what;
        } else {
            test::LockProbe probe(creditFile());
            a.run();
            SpreadDriver::flush();
            EXPECT_EQ(probe.boxes, QStringList{kChangedElsewhere.left(20)}) << a.what;
            EXPECT_EQ(probe.boxesUnderLock(), "") << a.what;
        }
        EXPECT_EQ(test::Dump(gDBCredit), before) << a.what;
        EXPECT_EQ(now("000001"), balances[0]) << a.what;
        EXPECT_EQ(now("000002"), balances[1]) << a.what;
        EXPECT_EQ(now("000003"), 0) << a.what;
        // Reloaded: the row under the key is the other station's.
        EXPECT_EQ(g.GetText(CreditBookWindow::cClient, 2), client) << a.what;
        EXPECT_EQ(g.GetText(CreditBookWindow::cName, 2), name) << a.what;
        EXPECT_EQ(g.GetText(CreditBookWindow::cPrice, 2), "8000") << a.what;
        EXPECT_EQ(g.MaxRows(), 3) << a.what;
    }
    EXPECT_EQ(unbalanced(), "");

    // Rows unchanged elsewhere (the first, and the last as reloaded) are edited and deleted.
    prompts.clear();
    d.editCell(CreditBookWindow::cPrice, 1, "6000");
    SpreadDriver::flush();
    d.editCell(CreditBookWindow::cMemo, 2, "확인");
    SpreadDriver::flush();
    EXPECT_EQ(prompts.texts().join('|'), "");
    EXPECT_EQ(test::Rows(gDBCredit, "SELECT CODE, TCODE, TOTAL, BIGO FROM CREDIT ORDER BY CODE"),
              (QStringList{"1|000001|6000|", "2|000002|8000|확인"}));
    prompts.answer(MsgAnswer::Yes);
    d.clickCell(CreditBookWindow::cDetail, 2);
    f.ActionDelete();
    SpreadDriver::flush();
    EXPECT_EQ(count("CREDIT"), 1);
    EXPECT_EQ(now("000002"), 0);
    EXPECT_EQ(unbalanced(), "");
}

// A receipt that differs from the one shown in any one field takes no rewrite and no delete; the
// one shown takes them.
TEST_F(CreditRowsAsShown, ReceiptsCheckTheReceiptAsShown) {
    const char* changes[][2] = {
        {"date", "UPDATE Receive SET ReceiveDate = '2026-03-15' WHERE CODE = 1"},
        {"customer", "UPDATE Receive SET TCODE = '000002' WHERE CODE = 1"},
        {"amount", "UPDATE Receive SET Amount = 1001 WHERE CODE = 1"},
        {"discount", "UPDATE Receive SET DC = 1 WHERE CODE = 1"},
        {"memo", "UPDATE Receive SET BIGO = '월말' WHERE CODE = 1"},
    };
    for (const auto& [what, sql] : changes) {
        ASSERT_TRUE(gDBCredit.exec("DELETE FROM Receive"));
        ASSERT_EQ(receiveOn(gDBCredit, "000001", 1000), 1);
        const ReceiptRow shown = listedReceipt(1);
        ASSERT_TRUE(other.exec(QString::fromUtf8(sql))) << what;
        const QStringList before = test::Dump(gDBCredit);
        Receipt edit;
        edit.fldCode = 1;
        ASSERT_TRUE(edit.Find(gDBCredit).value());
        edit.fldAmount = Currency::fromWhole(700);
        EXPECT_EQ(refusalIn(edit.Save(gDBCredit, picked(edit.fldClientCode), false, shown)), Refusal::RowChanged) << what;
        EXPECT_EQ(refusalIn(edit.Delete(gDBCredit, shown)), Refusal::RowChanged) << what;
        EXPECT_EQ(test::Dump(gDBCredit), before) << what;
    }
    ASSERT_TRUE(gDBCredit.exec("DELETE FROM Receive"));
    ASSERT_TRUE(gDBCredit.exec("UPDATE Client SET NowBalance = 0"));
    ASSERT_EQ(receiveOn(gDBCredit, "000001", 1000), 1);
    Receipt edit;
    edit.fldCode = 1;
    ASSERT_TRUE(edit.Find(gDBCredit).value());
    edit.fldAmount = Currency::fromWhole(700);
    EXPECT_EQ(refusalIn(edit.Save(gDBCredit, picked("000001"), false, listedReceipt(1))), std::nullopt);
    EXPECT_EQ(now("000001"), -700);
    EXPECT_EQ(refusalIn(edit.Delete(gDBCredit, listedReceipt(1))), std::nullopt);
    EXPECT_EQ(now("000001"), 0);
    EXPECT_EQ(unbalanced(), "");
}

// The other station deletes the list's last receipt and saves one for another customer under the
// same key: 수정 opens no dialog, 삭제 deletes nothing, each says so and the list reloads. A receipt
// replaced while its dialog is open is not saved; the dialog closes and the list reloads. A receipt
// unchanged elsewhere is corrected.
TEST_F(CreditRowsAsShown, TheReceiptsListRefusesAReceiptSavedAnewUnderItsKey) {
    receiveOn(gDBCredit, "000001", 1000);
    receiveOn(gDBCredit, "000001", 2000);
    ReceiptListWindow list(gDBCredit);
    list.show();
    SpreadDriver::flush();
    Spread& g = *list.spList;
    ASSERT_EQ(g.MaxRows(), 3);  // two receipts and the totals row
    int dialogs = 0;
    setModalHandler([&](QDialog& d) {
        ++dialogs;
        d.reject();
    });
    // The other station replaces receipt 2 with one for client.
    const auto replace = [&](const QString& client, long long amount) {
        Receipt gone;
        gone.fldCode = 2;
        ASSERT_TRUE(gone.Delete(other).ok());
        ASSERT_EQ(receiveOn(other, client, amount), 2);
    };

    replace("000002", 5000);
    QStringList before = test::Dump(gDBCredit);
    prompts.clear();
    SpreadDriver(g).clickCell(ReceiptListWindow::cName, 2);
    list.btnEdit->click();
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(prompts.texts().join('|'), kChangedElsewhere);
    EXPECT_EQ(g.GetText(ReceiptListWindow::cName, 2), "박영희");
    EXPECT_EQ(test::Dump(gDBCredit), before);

    replace("000003", 6000);
    before = test::Dump(gDBCredit);
    prompts.clear();
    prompts.answer(MsgAnswer::Yes);
    SpreadDriver(g).clickCell(ReceiptListWindow::cName, 2);
    list.btnDelete->click();
    EXPECT_EQ(prompts.texts().join('|'), "선택된 수금자료를 정말로 삭제 하시겠습니까?|" + kChangedElsewhere);
    EXPECT_EQ(test::Dump(gDBCredit), before);
    EXPECT_EQ(now("000003"), -6000);
    EXPECT_EQ(g.GetText(ReceiptListWindow::cName, 2), "이민호");
    EXPECT_EQ(g.MaxRows(), 3);

    // Opened as shown, replaced while the dialog is up: its save is refused and it closes.
    setModalHandler([&](QDialog& d) {
        ++dialogs;
        auto& dlg = dynamic_cast<ReceiptDialog&>(d);
        EXPECT_EQ(dlg.txtClient->code(), "000003");
        replace("000002", 7000);
        before = test::Dump(gDBCredit);
        dlg.HCTxtReceive->setText("100");
        dlg.btnSave->click();
        EXPECT_FALSE(dlg.isVisible());
    });
    prompts.clear();
    SpreadDriver(g).clickCell(ReceiptListWindow::cName, 2);
    list.btnEdit->click();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(prompts.texts().join('|'), kChangedElsewhere);
    EXPECT_EQ(test::Dump(gDBCredit), before);
    EXPECT_EQ(now("000002"), -7000);
    EXPECT_EQ(g.GetText(ReceiptListWindow::cName, 2), "박영희");

    // Unchanged elsewhere: corrected, then deleted.
    setModalHandler([&](QDialog& d) {
        auto& dlg = dynamic_cast<ReceiptDialog&>(d);
        dlg.HCTxtReceive->setText("6500");
        dlg.btnSave->click();
    });
    prompts.clear();
    SpreadDriver(g).clickCell(ReceiptListWindow::cName, 2);
    list.btnEdit->click();
    EXPECT_EQ(now("000002"), -6500);
    prompts.answer(MsgAnswer::Yes);
    SpreadDriver(g).clickCell(ReceiptListWindow::cName, 2);
    list.btnDelete->click();
    EXPECT_EQ(now("000002"), 0);
    EXPECT_EQ(count("Receive"), 1);
    EXPECT_EQ(prompts.texts().join('|'), "선택된 수금자료를 정말로 삭제 하시겠습니까?");
    EXPECT_EQ(unbalanced(), "");
}

// Station B deletes receipt 2 (이민호 2,000) and books 박영희 5,000, which takes key 2 again. A
// rewrite of receipt 2 goes only with the receipt it loaded: station A found none to load, and a
// rewrite naming none or naming the receipt as its list showed it is refused with nothing written.
TEST_F(CreditRowsAsShown, AReceiptRewriteGoesOnlyWithTheReceiptItLoaded) {
    receiveOn(gDBCredit, "000001", 1000);
    receiveOn(gDBCredit, "000003", 2000);
    const ReceiptRow shown = listedReceipt(2);
    Receipt gone;
    gone.fldCode = 2;
    ASSERT_TRUE(gone.Delete(other).ok());
    Receipt a;
    a.fldCode = 2;
    EXPECT_FALSE(a.Find(gDBCredit).value());
    ASSERT_EQ(receiveOn(other, "000002", 5000), 2);
    const QStringList before = test::Dump(gDBCredit);
    a.fldReceiveDate = "2026-03-14";
    a.fldAmount = Currency::fromWhole(300);
    EXPECT_EQ(refusalIn(a.Save(gDBCredit, picked("000001"), false)), Refusal::NoReceiptKey);
    EXPECT_EQ(refusalIn(a.Save(gDBCredit, picked("000001"), false, shown)), Refusal::RowChanged);
    EXPECT_EQ(test::Dump(gDBCredit), before);
    EXPECT_EQ(now("000001"), -1000);
    EXPECT_EQ(now("000002"), -5000);
    EXPECT_EQ(unbalanced(), "");
}

// Station B deletes receipt 2 (이민호 2,000), which the list shows, with nothing in its place; then
// it books 박영희 5,000, which takes key 2 again. 수정 before that opens no dialog; 수정 opened
// before the delete saves nothing; 삭제 deletes nothing. Each says the receipt is not found, the list
// reloads without it, and station A's 김철수 300 reaches no receipt and no balance.
TEST_F(CreditRowsAsShown, TheReceiptsListRefusesAReceiptDeletedElsewhere) {
    const QString notFound = QStringLiteral("수금코드[2]에 해당하는 자료를 찾을 수 없습니다.");
    enum class Act { Edit, EditWhileOpen, Delete };
    struct Case {
        const char* what;
        Act act;
        int dialogs;
        const char* asks;  // the question before the refusal
    };
    const Case cases[] = {
        {"수정 of a receipt deleted", Act::Edit, 0, ""},
        {"수정 open while it is deleted", Act::EditWhileOpen, 1, ""},
        {"삭제 of a receipt deleted", Act::Delete, 0, "선택된 수금자료를 정말로 삭제 하시겠습니까?|"},
    };
    ReceiptListWindow list(gDBCredit);
    list.show();
    SpreadDriver::flush();
    Spread& g = *list.spList;
    for (const Case& c : cases) {
        ASSERT_TRUE(gDBCredit.exec("DELETE FROM Receive"));
        ASSERT_TRUE(gDBCredit.exec("UPDATE Client SET NowBalance = 0"));
        receiveOn(gDBCredit, "000001", 1000);
        receiveOn(gDBCredit, "000003", 2000);
        list.RefreshSheet();
        ASSERT_EQ(g.MaxRows(), 3) << c.what;
        const auto deleteElsewhere = [&] {
            Receipt gone;
            gone.fldCode = 2;
            ASSERT_TRUE(gone.Delete(other).ok());
        };
        bool booked = false;
        const auto bookElsewhere = [&] {
            ASSERT_EQ(receiveOn(other, "000002", 5000), 2);
            booked = true;
        };
        int dialogs = 0;
        // What station A does in the dialog: 김철수 300, saved.
        setModalHandler([&](QDialog& d) {
            ++dialogs;
            auto& dlg = dynamic_cast<ReceiptDialog&>(d);
            if (c.act == Act::EditWhileOpen)
                deleteElsewhere();
            else
                bookElsewhere();
            dlg.setClientID("000001");
            dlg.HCTxtReceive->setText("300");
            dlg.btnSave->click();
            EXPECT_FALSE(dlg.isVisible()) << c.what;
            if (dlg.isVisible()) dlg.reject();
        });
        if (c.act != Act::EditWhileOpen) deleteElsewhere();
        prompts.clear();
        SpreadDriver(g).clickCell(ReceiptListWindow::cName, 2);
        if (c.act == Act::Delete) {
            prompts.answer(MsgAnswer::Yes);
            list.btnDelete->click();
        } else {
            list.btnEdit->click();
        }
        EXPECT_EQ(dialogs, c.dialogs) << c.what;
        EXPECT_EQ(prompts.texts().join('|'), QString::fromUtf8(c.asks) + notFound) << c.what;
        // Reloaded: 김철수's receipt and the totals row.
        EXPECT_EQ(g.MaxRows(), 2) << c.what;
        EXPECT_EQ(g.GetText(ReceiptListWindow::cName, 1), "김철수") << c.what;
        if (!booked) bookElsewhere();
        EXPECT_EQ(test::Rows(gDBCredit, "SELECT CODE, TCODE, Amount FROM Receive ORDER BY CODE"),
                  (QStringList{"1|000001|1000", "2|000002|5000"}))
            << c.what;
        EXPECT_EQ(now("000001"), -1000) << c.what;
        EXPECT_EQ(now("000002"), -5000) << c.what;
        EXPECT_EQ(now("000003"), 0) << c.what;
        EXPECT_EQ(unbalanced(), "") << c.what;
    }
}

// The balance line under the book names the customer of the row as it now stands, with the balance
// stored, after every change, delete and refusal: 김철수 owes 5,000 and 3,000 (8,000) and the 3,000
// row, the book's last, is the one acted on. A row now another customer's names that one; a row
// deleted elsewhere or here names its customer with what is left.
TEST_F(CreditRowsAsShown, TheBalanceLineShowsTheStoredBalanceOfTheRowAsItNowStands) {
    CreditBookWindow f(gDBCredit);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    SpreadDriver::flush();
    f.dateBar->setText(0, "2026-03-01");
    Spread& g = *f.spList;
    SpreadDriver d(g);
    const auto deleteRow2 = [&] {
        prompts.answer(MsgAnswer::Yes);
        d.clickCell(CreditBookWindow::cDetail, 2);
        f.ActionDelete();
    };
    const auto replaceElsewhere = [&] {
        ASSERT_TRUE(DeleteCredit(other, 2).ok());
        ASSERT_EQ(bookOn(other, "000002", 8000), 2);
    };
    const auto deleteElsewhere = [&] { ASSERT_TRUE(DeleteCredit(other, 2).ok()); };
    struct Case {
        const char* what;
        std::function<void()> elsewhere;  // the other station, after the book was read
        std::function<void()> act;
        const char* line;
    };
    const Case cases[] = {
        {"the row deleted", [] {}, deleteRow2, "[김철수]의 최종잔액: 5,000"},
        {"a memo written after a credit booked elsewhere", [&] { bookOn(other, "000001", 1000, "", "2026-02-01"); },
         [&] { d.editCell(CreditBookWindow::cMemo, 2, "확인"); }, "[김철수]의 최종잔액: 9,000"},
        {"a price refused: another customer's row under the key", replaceElsewhere,
         [&] { d.editCell(CreditBookWindow::cPrice, 2, "7000"); }, "[박영희]의 최종잔액: 8,000"},
        {"a delete refused: another customer's row under the key", replaceElsewhere, deleteRow2,
         "[박영희]의 최종잔액: 8,000"},
        {"a price refused: the row deleted elsewhere", deleteElsewhere,
         [&] { d.editCell(CreditBookWindow::cPrice, 2, "7000"); }, "[김철수]의 최종잔액: 5,000"},
        {"a delete refused: the row deleted elsewhere", deleteElsewhere, deleteRow2, "[김철수]의 최종잔액: 5,000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(gDBCredit.exec("DELETE FROM CREDIT"));
        ASSERT_TRUE(gDBCredit.exec("UPDATE Client SET NowBalance = 0"));
        bookOn(gDBCredit, "000001", 5000, QString(), "2026-03-01");
        bookOn(gDBCredit, "000001", 3000);
        f.RefreshSheet();
        SpreadDriver::flush();
        ASSERT_EQ(g.MaxRows(), 3);
        d.clickCell(CreditBookWindow::cDetail, 2);
        ASSERT_EQ(f.spTotal->GetText(CreditBookWindow::cName, 1), "[김철수]의 최종잔액: 8,000");
        c.elsewhere();
        prompts.clear();
        c.act();
        SpreadDriver::flush();
        EXPECT_EQ(f.spTotal->GetText(CreditBookWindow::cName, 1), QString::fromUtf8(c.line));
        EXPECT_EQ(unbalanced(), "");
    }
}

namespace {
// A customer registered on db under the next code; that code.
QString registerOn(sql::Database& db, const QString& name) {
    Customer c;
    c.fldName = name;
    EXPECT_TRUE(c.Save(db, true).ok());
    return c.fldCode;
}
}  // namespace

// The code of a customer nothing refers to comes back: station B deletes 이민호 (000003) and
// registers 최지우, who gets 000003 again. A rewrite of the customer as station A loaded it, or a
// delete of the customer its list named, is refused with nothing written; with nothing under the
// code, the customer is not found.
TEST_F(CreditRowsAsShown, ACustomerRewriteOrDeleteGoesOnlyWithTheCustomerShown) {
    Customer loaded;
    loaded.fldCode = "000003";
    ASSERT_TRUE(loaded.Find(gDBCredit).value());
    const ClientRow listed = listedClient("000003");
    ASSERT_TRUE(Customer::Delete(other, listedClient("000003", other)).ok());
    Customer a = loaded;
    a.fldTel1 = "010-1111-2222";
    EXPECT_EQ(refusalIn(a.Save(gDBCredit, false, loaded)), Refusal::ClientGone);
    EXPECT_EQ(refusalIn(Customer::Delete(gDBCredit, listed)), Refusal::ClientGone);
    ASSERT_EQ(registerOn(other, "최지우"), "000003");
    const QStringList before = test::Dump(gDBCredit);
    EXPECT_EQ(refusalIn(a.Save(gDBCredit, false, loaded)), Refusal::RowChanged);
    EXPECT_EQ(refusalIn(Customer::Delete(gDBCredit, listed)), Refusal::RowChanged);
    EXPECT_EQ(test::Dump(gDBCredit), before);
    // The customer as stored takes both.
    Customer now;
    now.fldCode = "000003";
    ASSERT_TRUE(now.Find(gDBCredit).value());
    Customer edit = now;
    edit.fldTel1 = "010-1111-2222";
    EXPECT_EQ(refusalIn(edit.Save(gDBCredit, false, now)), std::nullopt);
    EXPECT_EQ(value("SELECT Phone1 FROM Client WHERE CODE = '000003'").toString(), "010-1111-2222");
    EXPECT_EQ(refusalIn(Customer::Delete(gDBCredit, listedClient("000003"))), std::nullopt);
    EXPECT_EQ(count("Client"), 2);
}

// The customer register lists 이민호 (000003); station B deletes him, with nothing in his place or
// with 최지우 registered under his code. 수정 opens no dialog, a dialog open saves nothing, 삭제
// deletes nothing: each says so, and the register reloads.
TEST_F(CreditRowsAsShown, TheCustomerRegisterRefusesACustomerGoneFromTheList) {
    const QString notFound = QStringLiteral("CODE[000003]에 해당하는 자료를 찾을 수 없습니다.");
    enum class Act { Edit, EditWhileOpen, Delete };
    struct Case {
        const char* what;
        Act act;
        bool replaced;  // 최지우 registered under the code
        int dialogs;
        const char* told;
    };
    const Case cases[] = {
        {"수정 of a customer deleted", Act::Edit, false, 0, ""},
        {"수정 of a customer replaced", Act::Edit, true, 0, ""},
        {"수정 open while deleted", Act::EditWhileOpen, false, 1, ""},
        {"수정 open while replaced", Act::EditWhileOpen, true, 1, ""},
        {"삭제 of a customer deleted", Act::Delete, false, 0, "[이민호] 고객을 정말로 삭제 하시겠습니까?|"},
        {"삭제 of a customer replaced", Act::Delete, true, 0, "[이민호] 고객을 정말로 삭제 하시겠습니까?|"},
    };
    CustomerRegisterWindow f(gDBCredit);
    f.show();
    SpreadDriver::flush();
    Spread& g = *f.spList;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(gDBCredit.exec("DELETE FROM Client WHERE CODE > '000002'"));
        addClient("000003", "이민호");
        f.RefreshSheet();
        ASSERT_EQ(g.MaxRows(), 3);
        ASSERT_EQ(g.GetText(7, 3), "000003");  // by name: 김철수, 박영희, 이민호
        const auto elsewhere = [&] {
            ASSERT_TRUE(Customer::Delete(other, listedClient("000003", other)).ok());
            if (c.replaced) {
                ASSERT_EQ(registerOn(other, "최지우"), "000003");
            }
        };
        int dialogs = 0;
        setModalHandler([&](QDialog& d) {
            ++dialogs;
            auto& dlg = dynamic_cast<CustomerDialog&>(d);
            if (c.act == Act::EditWhileOpen) elsewhere();
            dlg.HCTxtTel[0]->setText("010-1111-2222");
            dlg.btnSave->click();
            EXPECT_FALSE(dlg.isVisible());
            if (dlg.isVisible()) dlg.reject();
        });
        if (c.act != Act::EditWhileOpen) elsewhere();
        const QStringList before = test::Dump(gDBCredit);
        prompts.clear();
        SpreadDriver(g).clickCell(1, 3);
        if (c.act == Act::Delete) {
            prompts.answer(MsgAnswer::Yes);
            f.btnDelete->click();
        } else {
            f.btnEdit->click();
        }
        EXPECT_EQ(dialogs, c.dialogs);
        if (c.act != Act::EditWhileOpen) {
            EXPECT_EQ(test::Dump(gDBCredit), before);
        }
        EXPECT_EQ(prompts.texts().join('|'),
                  QString::fromUtf8(c.told) + (c.replaced ? kChangedElsewhere : notFound));
        EXPECT_EQ(test::Rows(gDBCredit, "SELECT CODE, Name, Phone1 FROM Client WHERE CODE = '000003'"),
                  c.replaced ? QStringList{"000003|최지우|"} : QStringList{});
        // Reloaded: the register shows what is stored.
        EXPECT_EQ(g.MaxRows(), c.replaced ? 3 : 2);
        if (c.replaced) {
            EXPECT_EQ(g.GetText(1, 3), "최지우");
        }
    }
}

namespace {
// What the register shows of a customer.
QStringList shownOf(const ClientRow& r) {
    return {r.code, r.name, r.phone1, r.address(), r.memo, r.birthDay, r.memoDay};
}
}  // namespace

// The register lists 이민호 (000003) with every field stored. Station B deletes him and registers a
// customer under his code who reads the same in every field the lists show and differs in one
// they do not: a delete of 이민호 as listed is refused with nothing deleted. Untouched, he is
// deleted, also when a figure of his lies past the money range or has more than four decimals.
TEST_F(CreditRowsAsShown, ACustomerDeleteComparesEveryStoredFieldNotOnlyThoseListed) {
    const test::Columns him = {
        {"CODE", "000003"},         {"EnterDate", "2026-01-05"}, {"Name", "이민호"},
        {"BaseBalance", 0LL},       {"NowBalance", 0LL},         {"Phone1", "010-3333-4444"},
        {"Phone2", ""},             {"Post", ""},                {"Addr1", "서울시 강남구"},
        {"Addr2", "역삼동 1"},      {"BirthDay", "1980-03-15"},  {"MemoDay", ""},
        {"Bigo", "단골"},
    };
    const qlonglong pastRange = 10'000'000'000'000'000LL;  // units, past what Currency holds
    struct Case {
        const char* what;
        test::Columns stored;     // 이민호 as listed: changes to him
        test::Columns elsewhere;  // the customer registered under his code: changes to the row listed;
                                  // none: nothing happens elsewhere
        bool deleted;
    };
    const Case cases[] = {
        {"post code", {}, {{"Post", "135-080"}}, false},
        {"opening balance", {}, {{"BaseBalance", 30000LL}}, false},
        {"current balance", {}, {{"NowBalance", 30000LL}}, false},
        {"phone 2", {}, {{"Phone2", "02-555-6666"}}, false},
        {"address lines split otherwise", {}, {{"Addr1", "서울시 강남구 역삼동"}, {"Addr2", "1"}}, false},
        {"enter date", {}, {{"EnterDate", "2026-03-14"}}, false},
        {"opening balance past the fourth decimal", {}, {{"BaseBalance", 0.00001}}, false},
        {"current balance past the money range", {{"NowBalance", pastRange}}, {{"NowBalance", pastRange + 1}}, false},
        {"current balance Null", {}, {{"NowBalance", QVariant()}}, false},
        {"untouched", {}, {}, true},
        {"untouched, figures past the money range and the fourth decimal",
         {{"BaseBalance", 0.00001}, {"NowBalance", pastRange}}, {}, true},
        {"untouched, balances Null", {{"BaseBalance", QVariant()}, {"NowBalance", QVariant()}}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(gDBCredit.exec("DELETE FROM Client WHERE CODE = '000003'"));
        const test::Columns listedColumns = test::WithChanges(him, c.stored);
        ASSERT_NO_FATAL_FAILURE(test::StoreRow(gDBCredit, "Client", listedColumns));
        const ClientRow listed = listedClient("000003");
        if (!c.elsewhere.empty()) {
            ASSERT_TRUE(Customer::Delete(other, listedClient("000003", other)).ok());
            ASSERT_NO_FATAL_FAILURE(test::StoreRow(other, "Client", test::WithChanges(listedColumns, c.elsewhere)));
            ASSERT_EQ(shownOf(listedClient("000003")), shownOf(listed));  // the lists show him as before
        }
        const QStringList before = test::Dump(gDBCredit);
        const DoneResult done = Customer::Delete(gDBCredit, listed);
        if (c.deleted) {
            EXPECT_EQ(refusalIn(done), std::nullopt);
            EXPECT_EQ(count("Client"), 2);
        } else {
            EXPECT_EQ(refusalIn(done), Refusal::RowChanged);
            EXPECT_EQ(test::Dump(gDBCredit), before);
        }
    }
}

// The issue as a person meets it. The register (or the picker) lists 이민호 (000003), with nothing
// booked. Station B deletes him and registers 이민호 again with a post code and an opening balance of
// 30,000: he gets 000003 and the list's row reads as before. 삭제 of row 3 says the customer changed,
// deletes nothing, and the list reloads: 삭제 again deletes the customer as now listed.
TEST_F(CreditRowsAsShown, TheListsRefuseToDeleteACustomerReRegisteredUnderTheCode) {
    const QString asks = QStringLiteral("[이민호] 고객을 정말로 삭제 하시겠습니까?");
    for (const bool picker : {false, true}) {
        SCOPED_TRACE(picker ? "picker" : "register");
        ASSERT_TRUE(gDBCredit.exec("DELETE FROM Client WHERE CODE > '000002'"));
        addClient("000003", "이민호", 0, 0, "010-3333-4444");
        test::RegisterOrPicker<CustomerRegisterWindow, CustomerPicker> lists(gDBCredit, picker);
        Spread& g = lists.grid();
        const int codeCol = picker ? 1 : 7, nameCol = picker ? 2 : 1;
        ASSERT_NO_FATAL_FAILURE(lists.show(3));
        ASSERT_EQ(g.GetText(codeCol, 3), "000003");  // by name: 김철수, 박영희, 이민호
        // Station B.
        ASSERT_TRUE(Customer::Delete(other, listedClient("000003", other)).ok());
        Customer again;
        again.fldName = "이민호";
        again.fldTel1 = "010-3333-4444";
        again.fldZipCode = "135-080";
        again.setFldBaseBalance(Currency::fromWhole(30000));
        ASSERT_TRUE(again.Save(other, true).ok());
        ASSERT_EQ(again.fldCode, "000003");
        const QStringList before = test::Dump(gDBCredit);

        prompts.clear();
        lists.deleteAt(nameCol, 3, prompts);
        EXPECT_EQ(prompts.texts().join('|'), asks + "|" + kChangedElsewhere);
        EXPECT_EQ(test::Dump(gDBCredit), before);
        EXPECT_EQ(test::Rows(gDBCredit, "SELECT CODE, Name, Post, BaseBalance, NowBalance FROM Client WHERE CODE = '000003'"),
                  QStringList{"000003|이민호|135-080|30000|30000"});
        ASSERT_EQ(g.MaxRows(), 3);
        EXPECT_EQ(g.GetText(nameCol, 3), "이민호");

        prompts.clear();
        lists.deleteAt(nameCol, 3, prompts);
        EXPECT_EQ(prompts.texts().join('|'), asks);
        EXPECT_EQ(count("Client"), 2);
        EXPECT_EQ(g.MaxRows(), 2);
    }
}

// A list keeps a customer it saved as the save stored it, every field, so its delete goes without a
// reload: the row kept (RowOfClient) is the row the list's read gives, for a customer added (a whole
// opening balance or one with a fraction) and for one edited.
TEST_F(CreditRowsAsShown, TheRowKeptOfASavedCustomerIsTheRowItsListReads) {
    struct Case {
        const char* what;
        bool isNew;
        const char* base;
    };
    const Case cases[] = {
        {"added, 30,000", true, "30000"},
        {"added, 1,234.5", true, "1234.5"},
        {"edited, 1,234.5", false, "1234.5"},  // 이민호 (000003), last: deleted after
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Customer cust;
        if (!c.isNew) {
            cust.fldCode = "000003";
            ASSERT_TRUE(cust.Find(gDBCredit).value());
        }
        const Customer loaded = cust;
        cust.fldName = "이민호";
        cust.fldZipCode = "135-080";
        cust.setFldBaseBalance(*ParseMoney(c.base));
        ASSERT_TRUE(cust.Save(gDBCredit, c.isNew, c.isNew ? std::nullopt : std::optional(loaded)).ok());
        const ClientRow kept = RowOfClient(cust);
        EXPECT_EQ(kept, listedClient(cust.fldCode));
        EXPECT_EQ(refusalIn(Customer::Delete(gDBCredit, kept)), std::nullopt);
        EXPECT_EQ(value("SELECT count(*) FROM Client WHERE CODE = ?", {cust.fldCode}).toInt(), 0);
    }
}
