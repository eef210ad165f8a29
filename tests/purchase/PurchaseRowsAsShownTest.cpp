// The purchase book and the payments list write only the row they showed. Keys come back (highest +
// 1 after the last row was deleted), so another station can delete the row a list shows and store
// another under its key; an edit or delete of the row as shown is then refused, nothing is written,
// no payable or stock moves, and the list reloads. The other station is a second connection on the
// same files.
#include "PurchaseFixture.h"

#include <functional>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/CodeBox.h"
#include "common/DateWidgets.h"
#include "common/TextHelpers.h"
#include "platform/ModalRunner.h"
#include "platform/Spread.h"
#include "purchase/Payment.h"
#include "purchase/PaymentDialog.h"
#include "purchase/PaymentListWindow.h"
#include "purchase/PurchaseBook.h"
#include "purchase/PurchaseBookWindow.h"
#include "support/LockProbe.h"
#include "support/SpreadDriver.h"
#include "support/TableDump.h"

using namespace pel;
using namespace pel::purchase;

namespace {

const QString kPurchaseChanged = QStringLiteral("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요.");

class PurchaseRowsAsShown : public test::PurchaseStationsDb {
protected:
    void SetUp() override {
        test::PurchaseStationsDb::SetUp();
        if (HasFatalFailure()) return;
        addSupplier("000003", "산들농장", 0);
    }
    // The line of code as the book lists it.
    PurchaseLine listedLine(int code) {
        const auto lines = LoadPurchases(gDBBasic, "2000-01-01", "2999-12-31", QString());
        EXPECT_TRUE(lines.ok());
        for (const PurchaseLine& l : *lines)
            if (l.code == code) return l;
        ADD_FAILURE() << "no purchase line " << code;
        return {};
    }
    PaymentRow listedPayment(int code) {
        const auto rows = LoadPayments(gDBBasic, "2000-01-01", "2999-12-31", QString());
        EXPECT_TRUE(rows.ok());
        for (const PaymentRow& p : *rows)
            if (p.code == code) return p;
        ADD_FAILURE() << "no payment " << code;
        return {};
    }
    // A payment saved on db; its key.
    int payOn(sql::Database& db, const QString& supplier, qint64 amount) {
        SupplierPayment p;
        p.fldPaymentDate = "2026-03-15";
        p.fldClientCode = supplier;
        p.fldAmount = Currency::fromWhole(amount);
        EXPECT_TRUE(p.Save(db, true, test::SupplierNow(db, p.fldClientCode)).ok());
        return p.fldCode;
    }
};

template <class T>
std::optional<Refusal> shownRefusal(const Result<T>& r) {
    return r.refused() ? std::optional(r.refusal().reason) : std::nullopt;
}

}  // namespace

// A line that differs from the one shown in any one field takes no edit and no delete: refused,
// nothing written or moved. The line as shown takes them all, each naming it as the last left it.
TEST_F(PurchaseRowsAsShown, EditsAndDeleteCheckTheLineAsShown) {
    const char* changes[][2] = {
        {"date", "UPDATE Buy SET BuyDate = '2026-03-16' WHERE CODE = 1"},
        {"supplier", "UPDATE Buy SET TCode = '000002' WHERE CODE = 1"},
        {"product", "UPDATE Buy SET PCode = '000002' WHERE CODE = 1"},
        {"quantity", "UPDATE Buy SET Quantity = 2 WHERE CODE = 1"},
        {"price", "UPDATE Buy SET Price = 1201 WHERE CODE = 1"},
        {"discount", "UPDATE Buy SET DC = 1 WHERE CODE = 1"},
        {"amount", "UPDATE Buy SET Total = 1199 WHERE CODE = 1"},
        {"memo", "UPDATE Buy SET Bigo = 'memo' WHERE CODE = 1"},
    };
    using Edit = std::function<std::optional<Refusal>(const PurchaseLine&)>;
    const std::pair<const char*, Edit> edits[] = {
        {"quantity", [&](const PurchaseLine& s) { return shownRefusal(SetPurchaseQuantity(gDBBasic, 1, *ParseQuantity("3"), s)); }},
        {"price", [&](const PurchaseLine& s) {
             return shownRefusal(SetPurchaseAmount(gDBBasic, 1, PurchaseAmount::Price, Currency::fromWhole(1000), s));
         }},
        {"discount", [&](const PurchaseLine& s) {
             return shownRefusal(SetPurchaseAmount(gDBBasic, 1, PurchaseAmount::DC, Currency::fromWhole(100), s));
         }},
        {"date", [&](const PurchaseLine& s) { return shownRefusal(SetPurchaseDate(gDBBasic, 1, QDate(2026, 3, 14), s)); }},
        {"memo", [&](const PurchaseLine& s) { return shownRefusal(SetPurchaseMemo(gDBBasic, 1, "x", s)); }},
        {"supplier", [&](const PurchaseLine& s) { return shownRefusal(SetPurchaseSupplier(gDBBasic, 1, test::SupplierNow(gDBBasic, "000003"), s)); }},
        {"product", [&](const PurchaseLine& s) { return shownRefusal(SetPurchaseProduct(gDBBasic, 1, test::ProductNow(gDBBasic, "000003"), s)); }},
        {"delete", [&](const PurchaseLine& s) { return shownRefusal(DeletePurchase(gDBBasic, 1, s)); }},
    };
    for (const auto& [what, sql] : changes) {
        if (count("Buy") > 0) {
            ASSERT_TRUE(DeletePurchase(gDBBasic, 1).ok());
        }
        ASSERT_EQ(AddPurchase(gDBBasic, "2026-03-15", test::SupplierNow(gDBBasic, "000001"), test::ProductNow(gDBBasic, "000001"))->code, 1);
        const PurchaseLine shown = listedLine(1);
        ASSERT_TRUE(other.exec(QString::fromUtf8(sql))) << what;
        const QStringList before = test::Dump(gDBBasic);
        for (const auto& [edit, run] : edits) {
            EXPECT_EQ(run(shown), Refusal::RowChanged) << what << " changed, " << edit;
            EXPECT_EQ(test::Dump(gDBBasic), before) << what << " changed, " << edit;
        }
        // Put back as booked, so that taking the line back leaves the books as they were.
        ASSERT_TRUE(other.exec("UPDATE Buy SET BuyDate = '2026-03-15', TCode = '000001', PCode = '000001',"
                               " Quantity = 1, Price = 1200, DC = 0, Total = 1200, Bigo = '' WHERE CODE = 1"));
    }
    ASSERT_TRUE(DeletePurchase(gDBBasic, 1).ok());
    expectBooksAgree("after the refusals");
    ASSERT_EQ(AddPurchase(gDBBasic, "2026-03-15", test::SupplierNow(gDBBasic, "000001"), test::ProductNow(gDBBasic, "000001"))->code, 1);
    for (const auto& [edit, run] : edits) {
        EXPECT_EQ(run(listedLine(1)), std::nullopt) << edit;
        expectBooksAgree(edit);
    }
    EXPECT_EQ(count("Buy"), 0);
}

// The same for a payment: any one field changed elsewhere, and neither correction nor delete lands.
TEST_F(PurchaseRowsAsShown, PaymentsCheckThePaymentAsShown) {
    const char* changes[][2] = {
        {"date", "UPDATE Pay SET PayDate = '2026-03-16' WHERE CODE = 1"},
        {"supplier", "UPDATE Pay SET TCode = '000002' WHERE CODE = 1"},
        {"amount", "UPDATE Pay SET Amount = 1001 WHERE CODE = 1"},
        {"discount", "UPDATE Pay SET DC = 1 WHERE CODE = 1"},
        {"memo", "UPDATE Pay SET Bigo = 'memo' WHERE CODE = 1"},
    };
    for (const auto& [what, sql] : changes) {
        ASSERT_TRUE(gDBBasic.exec("DELETE FROM Pay"));
        ASSERT_EQ(payOn(gDBBasic, "000001", 1000), 1);
        const PaymentRow shown = listedPayment(1);
        ASSERT_TRUE(other.exec(QString::fromUtf8(sql))) << what;
        const QStringList before = test::Dump(gDBBasic);
        SupplierPayment p;
        p.fldCode = 1;
        ASSERT_TRUE(p.Find(gDBBasic).value());
        p.fldAmount = Currency::fromWhole(700);
        EXPECT_EQ(shownRefusal(p.Save(gDBBasic, false, test::SupplierNow(gDBBasic, p.fldClientCode), shown)), Refusal::RowChanged) << what;
        EXPECT_EQ(shownRefusal(p.Delete(gDBBasic, shown)), Refusal::RowChanged) << what;
        EXPECT_EQ(test::Dump(gDBBasic), before) << what;
    }
    ASSERT_TRUE(gDBBasic.exec("DELETE FROM Pay"));
    ASSERT_TRUE(gDBBasic.exec("UPDATE Trader SET NowBalance = BaseBalance"));
    ASSERT_EQ(payOn(gDBBasic, "000001", 1000), 1);
    SupplierPayment p;
    p.fldCode = 1;
    ASSERT_TRUE(p.Find(gDBBasic).value());
    p.fldAmount = Currency::fromWhole(700);
    EXPECT_EQ(shownRefusal(p.Save(gDBBasic, false, test::SupplierNow(gDBBasic, p.fldClientCode), listedPayment(1))), std::nullopt);
    EXPECT_EQ(payable("000001"), 199300);
    EXPECT_EQ(shownRefusal(p.Delete(gDBBasic, listedPayment(1))), std::nullopt);
    EXPECT_EQ(payable("000001"), 200000);
    expectBooksAgree("after the payment's correction and delete");
}

// The other station deletes the book's last line and stores another, of another supplier and
// product, under the same key. Each edit and the delete of the line the book showed are refused
// with the sentence, after the transaction: no payable or stock moves, and the book reloads and
// shows the other station's line. A line unchanged elsewhere is still edited and deleted.
TEST_F(PurchaseRowsAsShown, TheBookRefusesALineStoredAnewUnderItsKey) {
    ASSERT_TRUE(AddPurchase(gDBBasic, "2026-03-01", test::SupplierNow(gDBBasic, "000001"), test::ProductNow(gDBBasic, "000001")).ok());
    ASSERT_TRUE(AddPurchase(gDBBasic, "2026-03-15", test::SupplierNow(gDBBasic, "000001"), test::ProductNow(gDBBasic, "000001")).ok());
    PurchaseBookWindow book(gDBBasic);
    book.show();
    book.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&book));
    test::SpreadDriver::flush();
    book.dateBar->setText(0, "2026-03-01");
    book.RefreshSheet();
    Spread& g = *book.spList;
    ASSERT_EQ(g.MaxRows(), 3);
    test::SpreadDriver d(g);
    using W = PurchaseBookWindow;
    const auto pickIn = [&](int col, const QString& name) {
        d.clickCell(col, 2);
        d.commitText(name);
        d.press(Qt::Key_Return);
    };
    struct Act {
        const char* what;
        std::function<void()> run;
        const char* asks = nullptr;  // the question before the refusal
    };
    const Act acts[] = {
        {"quantity", [&] { d.editCell(W::cQty, 2, "5"); }},
        {"price", [&] { d.editCell(W::cPrice, 2, "1000"); }},
        {"discount", [&] { d.editCell(W::cDC, 2, "100"); }},
        {"memo", [&] { d.editCell(W::cMemo, 2, "memo"); }},
        {"date", [&] { d.editCell(W::cDate, 2, "0314"); }},
        {"supplier", [&] { pickIn(W::cTName, "산들"); }},
        {"product", [&] { pickIn(W::cPName, "봉투"); }},
        {"delete",
         [&] {
             prompts.answer(MsgAnswer::Yes);
             d.clickCell(W::cQty, 2);
             d.press(Qt::Key_F4);
         },
         "선택된 매입자료를 정말로 삭제 하시겠습니까?"},
    };
    // The other station stores each time the supplier and product the book's line does not show.
    const char* codes[] = {"000002", "000001"};
    int turn = 0;
    for (const Act& a : acts) {
        book.RefreshSheet();
        test::SpreadDriver::flush();
        const QString code = codes[turn++ % 2];
        ASSERT_EQ(g.GetText(W::cCode, 2), "2") << a.what;
        ASSERT_NE(g.GetText(W::cTCode, 2), code) << a.what;
        ASSERT_TRUE(DeletePurchase(other, 2).ok()) << a.what;
        ASSERT_EQ(AddPurchase(other, "2026-03-15", test::SupplierNow(other, code), test::ProductNow(other, code))->code, 2) << a.what;
        const QStringList before = test::Dump(gDBBasic);

        prompts.clear();
        if (a.asks) {
            a.run();
            test::SpreadDriver::flush();
            EXPECT_EQ(prompts.texts().join('|'), QString::fromUtf8(a.asks) + "|" + kPurchaseChanged) << a.what;
        } else {
            test::LockProbe probe(appState().gDBBasicFile);
            a.run();
            test::SpreadDriver::flush();
            EXPECT_EQ(probe.boxes, QStringList{kPurchaseChanged.left(20)}) << a.what;
            EXPECT_EQ(probe.boxesUnderLock(), "") << a.what;
        }
        EXPECT_EQ(test::Dump(gDBBasic), before) << a.what;
        // Reloaded: the line under the key is the other station's.
        EXPECT_EQ(g.GetText(W::cTCode, 2), code) << a.what;
        EXPECT_EQ(g.GetText(W::cPCode, 2), code) << a.what;
        EXPECT_EQ(g.GetText(W::cQty, 2), "1") << a.what;
        EXPECT_EQ(g.GetText(W::cMemo, 2), "") << a.what;
        EXPECT_EQ(g.MaxRows(), 3) << a.what;
    }
    expectBooksAgree("after the refusals");

    // Lines unchanged elsewhere (the first, and the last as reloaded) are edited and deleted.
    prompts.clear();
    d.editCell(W::cQty, 1, "4");
    test::SpreadDriver::flush();
    d.editCell(W::cMemo, 2, "확인");
    test::SpreadDriver::flush();
    EXPECT_EQ(prompts.texts().join('|'), "");
    EXPECT_EQ(test::Rows(gDBBasic, "SELECT CODE, TCode, Quantity, Bigo FROM Buy ORDER BY CODE"),
              (QStringList{"1|000001|4|", "2|000001|1|확인"}));
    prompts.answer(MsgAnswer::Yes);
    d.clickCell(W::cQty, 2);
    d.press(Qt::Key_F4);
    test::SpreadDriver::flush();
    EXPECT_EQ(count("Buy"), 1);
    expectBooksAgree("after the edits");
}

// The other station deletes the list's last payment and stores one for another supplier under the
// same key: 수정 opens no dialog, 삭제 deletes nothing, each says so and the list reloads. A payment
// replaced while its dialog is open is not saved; the dialog closes and the list reloads. A payment
// unchanged elsewhere is corrected and deleted.
TEST_F(PurchaseRowsAsShown, ThePaymentsListRefusesAPaymentStoredAnewUnderItsKey) {
    payOn(gDBBasic, "000001", 1000);
    payOn(gDBBasic, "000001", 2000);
    PaymentListWindow list(gDBBasic);
    list.show();
    test::SpreadDriver::flush();
    list.dateBar->setText(0, "2026-03-01");
    list.dateBar->setText(1, "2026-03-31");
    list.RefreshSheet();
    Spread& g = *list.spList;
    ASSERT_EQ(g.MaxRows(), 3);  // two payments and the totals row
    int dialogs = 0;
    setModalHandler([&](QDialog& d) {
        ++dialogs;
        d.reject();
    });
    const auto replace = [&](const QString& supplier, qint64 amount) {
        SupplierPayment gone;
        gone.fldCode = 2;
        ASSERT_TRUE(gone.Delete(other).ok());
        ASSERT_EQ(payOn(other, supplier, amount), 2);
    };

    replace("000002", 5000);
    QStringList before = test::Dump(gDBBasic);
    prompts.clear();
    test::SpreadDriver(g).clickCell(PaymentListWindow::cName, 2);
    list.btnEdit->click();
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(prompts.texts().join('|'), kPurchaseChanged);
    EXPECT_EQ(g.GetText(PaymentListWindow::cName, 2), "바다수산");
    EXPECT_EQ(test::Dump(gDBBasic), before);

    replace("000003", 6000);
    before = test::Dump(gDBBasic);
    prompts.clear();
    prompts.answer(MsgAnswer::Yes);
    test::SpreadDriver(g).clickCell(PaymentListWindow::cName, 2);
    list.btnDelete->click();
    EXPECT_EQ(prompts.texts().join('|'), "선택된 지불자료를 정말로 삭제 하시겠습니까?|" + kPurchaseChanged);
    EXPECT_EQ(test::Dump(gDBBasic), before);
    EXPECT_EQ(payable("000003"), -6000);
    EXPECT_EQ(g.GetText(PaymentListWindow::cName, 2), "산들농장");
    EXPECT_EQ(g.MaxRows(), 3);

    // Opened as shown, replaced while the dialog is up: its save is refused and it closes.
    setModalHandler([&](QDialog& d) {
        ++dialogs;
        auto& dlg = dynamic_cast<PaymentDialog&>(d);
        EXPECT_EQ(dlg.supplierCode(), "000003");
        replace("000002", 7000);
        before = test::Dump(gDBBasic);
        dlg.HCTxtPayment->setText("100");
        dlg.btnSave->click();
        EXPECT_FALSE(dlg.isVisible());
    });
    prompts.clear();
    test::SpreadDriver(g).clickCell(PaymentListWindow::cName, 2);
    list.btnEdit->click();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(prompts.texts().join('|'), kPurchaseChanged);
    EXPECT_EQ(test::Dump(gDBBasic), before);
    EXPECT_EQ(payable("000002"), -7000);
    EXPECT_EQ(g.GetText(PaymentListWindow::cName, 2), "바다수산");

    // Unchanged elsewhere: corrected, then deleted.
    setModalHandler([&](QDialog& d) {
        auto& dlg = dynamic_cast<PaymentDialog&>(d);
        dlg.HCTxtPayment->setText("6500");
        dlg.btnSave->click();
    });
    prompts.clear();
    test::SpreadDriver(g).clickCell(PaymentListWindow::cName, 2);
    list.btnEdit->click();
    EXPECT_EQ(payable("000002"), -6500);
    prompts.answer(MsgAnswer::Yes);
    test::SpreadDriver(g).clickCell(PaymentListWindow::cName, 2);
    list.btnDelete->click();
    EXPECT_EQ(payable("000002"), 0);
    EXPECT_EQ(count("Pay"), 1);
    EXPECT_EQ(prompts.texts().join('|'), "선택된 지불자료를 정말로 삭제 하시겠습니까?");
    expectBooksAgree("after the payments");
}

// Station B deletes payment 2 (산들농장 2,000) and pays 바다수산 5,000, which takes key 2 again. A
// correction of payment 2 goes only with the payment it loaded: station A found none to load, and
// a correction naming none or naming the payment as its list showed it is refused with nothing
// written.
TEST_F(PurchaseRowsAsShown, APaymentCorrectionGoesOnlyWithThePaymentItLoaded) {
    payOn(gDBBasic, "000001", 1000);
    payOn(gDBBasic, "000003", 2000);
    const PaymentRow shown = listedPayment(2);
    SupplierPayment gone;
    gone.fldCode = 2;
    ASSERT_TRUE(gone.Delete(other).ok());
    SupplierPayment a;
    a.fldCode = 2;
    EXPECT_FALSE(a.Find(gDBBasic).value());
    ASSERT_EQ(payOn(other, "000002", 5000), 2);
    const QStringList before = test::Dump(gDBBasic);
    a.fldPaymentDate = "2026-03-15";
    a.fldClientCode = "000001";
    a.fldAmount = Currency::fromWhole(300);
    EXPECT_EQ(shownRefusal(a.Save(gDBBasic, false, test::SupplierNow(gDBBasic, a.fldClientCode))), Refusal::NoPaymentCode);
    EXPECT_EQ(shownRefusal(a.Save(gDBBasic, false, test::SupplierNow(gDBBasic, a.fldClientCode), shown)), Refusal::RowChanged);
    EXPECT_EQ(test::Dump(gDBBasic), before);
    EXPECT_EQ(payable("000001"), 199000);
    EXPECT_EQ(payable("000002"), -5000);
    expectBooksAgree("after the refused corrections");
}

// Station B deletes payment 2 (산들농장 2,000), which the list shows, with nothing in its place;
// then it pays 바다수산 5,000, which takes key 2 again. 수정 before that opens no dialog; 수정
// opened before the delete saves nothing; 삭제 deletes nothing. Each says the payment is not found,
// the list reloads without it, and station A's 한솔식자재 300 reaches no payment and no payable.
TEST_F(PurchaseRowsAsShown, ThePaymentsListRefusesAPaymentDeletedElsewhere) {
    const QString notFound = QStringLiteral("지불코드[2]에 해당하는 자료를 찾을 수 없습니다.");
    enum class Act { Edit, EditWhileOpen, Delete };
    struct Case {
        const char* what;
        Act act;
        int dialogs;
        const char* asks;  // the question before the refusal
    };
    const Case cases[] = {
        {"수정 of a payment deleted", Act::Edit, 0, ""},
        {"수정 open while it is deleted", Act::EditWhileOpen, 1, ""},
        {"삭제 of a payment deleted", Act::Delete, 0, "선택된 지불자료를 정말로 삭제 하시겠습니까?|"},
    };
    PaymentListWindow list(gDBBasic);
    list.show();
    test::SpreadDriver::flush();
    list.dateBar->setText(0, "2026-03-01");
    list.dateBar->setText(1, "2026-03-31");
    Spread& g = *list.spList;
    for (const Case& c : cases) {
        ASSERT_TRUE(gDBBasic.exec("DELETE FROM Pay"));
        ASSERT_TRUE(gDBBasic.exec("UPDATE Trader SET NowBalance = BaseBalance"));
        payOn(gDBBasic, "000001", 1000);
        payOn(gDBBasic, "000003", 2000);
        list.RefreshSheet();
        ASSERT_EQ(g.MaxRows(), 3) << c.what;
        const auto deleteElsewhere = [&] {
            SupplierPayment gone;
            gone.fldCode = 2;
            ASSERT_TRUE(gone.Delete(other).ok());
        };
        bool paid = false;
        const auto payElsewhere = [&] {
            ASSERT_EQ(payOn(other, "000002", 5000), 2);
            paid = true;
        };
        int dialogs = 0;
        // What station A does in the dialog: 한솔식자재 300, saved.
        setModalHandler([&](QDialog& d) {
            ++dialogs;
            auto& dlg = dynamic_cast<PaymentDialog&>(d);
            if (c.act == Act::EditWhileOpen)
                deleteElsewhere();
            else
                payElsewhere();
            dlg.setClientID("000001");
            dlg.HCTxtPayment->setText("300");
            dlg.btnSave->click();
            EXPECT_FALSE(dlg.isVisible()) << c.what;
            if (dlg.isVisible()) dlg.reject();
        });
        if (c.act != Act::EditWhileOpen) deleteElsewhere();
        prompts.clear();
        test::SpreadDriver(g).clickCell(PaymentListWindow::cName, 2);
        if (c.act == Act::Delete) {
            prompts.answer(MsgAnswer::Yes);
            list.btnDelete->click();
        } else {
            list.btnEdit->click();
        }
        EXPECT_EQ(dialogs, c.dialogs) << c.what;
        EXPECT_EQ(prompts.texts().join('|'), QString::fromUtf8(c.asks) + notFound) << c.what;
        // Reloaded: 한솔식자재's payment and the totals row.
        EXPECT_EQ(g.MaxRows(), 2) << c.what;
        EXPECT_EQ(g.GetText(PaymentListWindow::cName, 1), "한솔식자재") << c.what;
        if (!paid) payElsewhere();
        EXPECT_EQ(test::Rows(gDBBasic, "SELECT CODE, TCode, Amount FROM Pay ORDER BY CODE"),
                  (QStringList{"1|000001|1000", "2|000002|5000"}))
            << c.what;
        EXPECT_EQ(payable("000001"), 199000) << c.what;
        EXPECT_EQ(payable("000002"), -5000) << c.what;
        EXPECT_EQ(payable("000003"), 0) << c.what;
        expectBooksAgree(c.what);
    }
}

// The balance line under the book names the supplier of the line as it now stands, with the payable
// stored, after every change, delete and refusal: 한솔식자재 owes 200,000 and two lines of 1,200
// (202,400) and the second line, the book's last, is the one acted on. A line now another
// supplier's names that one; a line deleted elsewhere or here names its supplier with what is left.
TEST_F(PurchaseRowsAsShown, TheBalanceLineShowsTheStoredPayableOfTheLineAsItNowStands) {
    PurchaseBookWindow book(gDBBasic);
    book.show();
    book.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&book));
    test::SpreadDriver::flush();
    book.dateBar->setText(0, "2026-03-01");
    Spread& g = *book.spList;
    test::SpreadDriver d(g);
    using W = PurchaseBookWindow;
    const auto deleteLine2 = [&] {
        prompts.answer(MsgAnswer::Yes);
        d.clickCell(W::cQty, 2);
        d.press(Qt::Key_F4);
    };
    const auto replaceElsewhere = [&] {
        ASSERT_TRUE(DeletePurchase(other, 2).ok());
        ASSERT_EQ(AddPurchase(other, "2026-03-15", test::SupplierNow(other, "000002"), test::ProductNow(other, "000002"))->code, 2);
    };
    const auto deleteElsewhere = [&] { ASSERT_TRUE(DeletePurchase(other, 2).ok()); };
    struct Case {
        const char* what;
        std::function<void()> elsewhere;  // the other station, after the book was read
        std::function<void()> act;
        const char* line;
    };
    const Case cases[] = {
        {"the line deleted", [] {}, deleteLine2, "[한솔식자재]의 최종잔액: 201,200"},
        {"a memo written after a line stored elsewhere",
         [&] { ASSERT_TRUE(AddPurchase(other, "2026-02-01", test::SupplierNow(other, "000001"), test::ProductNow(other, "000001")).ok()); },
         [&] { d.editCell(W::cMemo, 2, "확인"); }, "[한솔식자재]의 최종잔액: 203,600"},
        {"a quantity refused: another supplier's line under the key", replaceElsewhere,
         [&] { d.editCell(W::cQty, 2, "5"); }, "[바다수산]의 최종잔액: 3,000"},
        {"a delete refused: another supplier's line under the key", replaceElsewhere, deleteLine2,
         "[바다수산]의 최종잔액: 3,000"},
        {"a quantity refused: the line deleted elsewhere", deleteElsewhere, [&] { d.editCell(W::cQty, 2, "5"); },
         "[한솔식자재]의 최종잔액: 201,200"},
        {"a delete refused: the line deleted elsewhere", deleteElsewhere, deleteLine2, "[한솔식자재]의 최종잔액: 201,200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every line taken back as a delete does, so that payables and stock start again.
        for (const QString& key : test::Rows(gDBBasic, "SELECT CODE FROM Buy"))
            ASSERT_TRUE(DeletePurchase(gDBBasic, key.toInt()).ok());
        ASSERT_TRUE(AddPurchase(gDBBasic, "2026-03-01", test::SupplierNow(gDBBasic, "000001"), test::ProductNow(gDBBasic, "000001")).ok());
        ASSERT_TRUE(AddPurchase(gDBBasic, "2026-03-15", test::SupplierNow(gDBBasic, "000001"), test::ProductNow(gDBBasic, "000001")).ok());
        book.RefreshSheet();
        test::SpreadDriver::flush();
        ASSERT_EQ(g.MaxRows(), 3);
        d.clickCell(W::cQty, 2);
        ASSERT_EQ(book.spTotal->GetText(W::cTName, 1), "[한솔식자재]의 최종잔액: 202,400");
        c.elsewhere();
        prompts.clear();
        c.act();
        test::SpreadDriver::flush();
        EXPECT_EQ(book.spTotal->GetText(W::cTName, 1), QString::fromUtf8(c.line));
        expectBooksAgree(c.what);
    }
}
