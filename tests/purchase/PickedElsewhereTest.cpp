// The payment dialog and the purchase book book only on the supplier or product they showed. A code
// nothing refers to comes back: while a window shows 다라유통 or 고춧가루 (each the highest code,
// unused), another station deletes it and registers another, who takes its code. The window's
// write is then refused with the back office's sentence, nothing is stored and no payable or stock
// moves, and the window shows whoever holds the code now. The other station is a second connection
// on the same files; the pick lists are the real ones, picked from in runModal's handler.
#include "PurchaseFixture.h"

#include <functional>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/CodeBox.h"
#include "platform/ModalRunner.h"
#include "platform/Spread.h"
#include "products/ProductRegister.h"
#include "products/ProductSearchDialog.h"
#include "purchase/PaymentDialog.h"
#include "purchase/PurchaseBook.h"
#include "purchase/PurchaseBookWindow.h"
#include "suppliers/SupplierRecord.h"
#include "suppliers/SupplierSearchDialog.h"
#include "support/SpreadDriver.h"
#include "support/TableDump.h"
#include "support/TypedDates.h"

using namespace pel;
using namespace pel::purchase;

namespace {

const QString kPickedChanged = QStringLiteral("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요.");

class PickedElsewhere : public test::PurchaseStationsDb {
protected:
    void SetUp() override {
        test::PurchaseStationsDb::SetUp();
        if (HasFatalFailure()) return;
        addSupplier("000003", "다라유통", 80000);
        addProduct("000004", "고춧가루", 12000, 20);
        ASSERT_TRUE(gDBBasic.exec("INSERT OR IGNORE INTO PClass (Code, ClassName, Used) VALUES ('00001', '식자재', 1)"));
    }
    // The other station deletes 다라유통 and registers 마바식품 (owing 30,000), who gets 000003.
    void supplierReplaced() {
        suppliers::Supplier gone(other);
        gone.setCode("000003");
        ASSERT_TRUE(gone.Delete(test::SupplierRowNow(other, "000003")).ok());
        suppliers::Supplier added(other);
        added.fields.name = "마바식품";
        added.setBaseBalance(Currency::fromWhole(30000));
        ASSERT_TRUE(added.Save(true).ok());
        ASSERT_EQ(added.code(), "000003");
    }
    // The other station deletes 고춧가루 (12,000) and registers 참기름 (45,000, 10 in stock), who gets 000004.
    void productReplaced() {
        const auto read = products::ReadProduct(other, "000004");
        ASSERT_TRUE(read.ok() && read->has_value());
        const products::ProductRecord loaded = **read;
        ASSERT_TRUE(products::DeleteProduct(other, loaded).ok());
        products::ProductFields f;
        f.name = "참기름";
        f.buyPrice = Currency::fromWhole(45000);
        f.baseStock = 10;
        const auto added = products::InsertProduct(other, f, {"00001", "식자재"}, QString());
        ASSERT_TRUE(added.ok() && *added == "000004");
    }
    // text put into the cell (col, row) as an input method commits it, then Enter; what that queues has run.
    static void typeIn(test::SpreadDriver& d, int col, int row, const QString& text) {
        d.clickCell(col, row);
        d.commitText(text);
        d.press(Qt::Key_Return);
        test::SpreadDriver::flush();
    }
    // The real pick lists, over this station's connection.
    void realPickLists() {
        setLookupFactory(LookupKind::Product,
                         [] { return std::unique_ptr<LookupDialog>(std::make_unique<ProductSearchDialog>(gDBBasic)); });
        setLookupFactory(LookupKind::Supplier,
                         [] { return std::unique_ptr<LookupDialog>(std::make_unique<SupplierSearchDialog>(gDBBasic)); });
    }
    // The pick list shown picks the row named name once meanwhile has run (the other station's
    // work while the list is open); the rows stored then are kept in storedThen.
    void pickWhenListed(const QString& name, std::function<void()> meanwhile) {
        setModalHandler([this, name, meanwhile](QDialog& dlg) {
            auto* list = dynamic_cast<PickListDialog*>(&dlg);
            ASSERT_NE(list, nullptr);
            Spread& g = *list->spList;
            int row = 0;
            for (int r = 1; r <= g.MaxRows() && !row; ++r)
                for (int c = 1; c <= g.MaxCols(); ++c)
                    if (g.GetText(c, r) == name) row = r;
            if (row == 0) {
                ADD_FAILURE() << name.toStdString() << " not listed";
                dlg.reject();
                return;
            }
            g.SetActiveCell(2, row);
            meanwhile();
            storedThen = test::Dump(gDBBasic);
            list->select();
        });
    }
    QStringList storedThen;
};

}  // namespace

// 출금 등록 on 다라유통, picked in the box by name or opened on it from the purchase book (F6);
// 마바식품 takes its code while the dialog is open, then 7,000 is typed and saved. Refused with the
// sentence, nothing paid, 마바식품's payable unmoved; the box and the payable show 마바식품 with the
// amount typed kept, and a second 저장 pays 마바식품 as now shown.
TEST_F(PickedElsewhere, ThePaymentDialogPaysOnlyTheSupplierItShows) {
    struct Case {
        const char* what;
        bool byName;
    };
    for (const Case c : {Case{"picked by name", true}, Case{"opened on the supplier", false}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(gDBBasic.exec("DELETE FROM Pay"));
        ASSERT_TRUE(gDBBasic.exec("DELETE FROM Trader WHERE CODE = '000003'"));
        addSupplier("000003", "다라유통", 80000);
        PaymentDialog d(gDBBasic);
        d.setMode(1);
        if (!c.byName) d.setClientID("000003");
        d.show();
        QCoreApplication::processEvents();
        if (c.byName) {
            d.txtClient->setFocus();
            d.txtClient->setText("다라");  // as an input method commits it
            QTest::keyClick(d.txtClient, Qt::Key_Return);
        }
        ASSERT_EQ(d.txtClient->text(), "000003 다라유통");
        ASSERT_EQ(d.HCTxtBalancePrev->text().trimmed(), "80,000");
        ASSERT_NO_FATAL_FAILURE(supplierReplaced());
        const QStringList before = test::Dump(gDBBasic);

        prompts.clear();
        d.HCTxtPayment->setFocus();
        d.HCTxtPayment->selectAll();
        QTest::keyClicks(d.HCTxtPayment, "7000");
        d.btnSave->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(prompts.texts().join('|'), kPickedChanged);
        EXPECT_EQ(test::Dump(gDBBasic), before);
        EXPECT_EQ(payable("000003"), 30000);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.txtClient->text(), "000003 마바식품");
        EXPECT_EQ(d.HCTxtBalancePrev->text().trimmed(), "30,000");
        EXPECT_EQ(d.HCTxtPayment->text().trimmed(), "7,000");

        prompts.clear();
        d.btnSave->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(prompts.texts().join('|'), "");
        EXPECT_EQ(test::Rows(gDBBasic, "SELECT TCode, Amount FROM Pay"), QStringList{"000003|7000"});
        EXPECT_EQ(payable("000003"), 23000);
    }
}

// A stored line of 배추 from 한솔식자재. 고춧가루 (12,000) is picked for its product from the pick
// list while 참기름 (45,000) takes its code; or 다라유통 for its supplier while 마바식품 takes its
// code. Refused with the sentence, nothing stored, no stock or payable moved; the cell gets back
// what the line holds.
TEST_F(PickedElsewhere, ABookLineMovesOnlyToTheRecordPicked) {
    ASSERT_TRUE(AddPurchase(gDBBasic, "2026-03-15", test::SupplierNow(gDBBasic, "000001"),
                            test::ProductNow(gDBBasic, "000001"))
                    .ok());
    realPickLists();
    using W = PurchaseBookWindow;
    struct Case {
        const char* what;
        int col;
        const char* typed;   // two or more listed: the pick list is shown
        const char* picked;  // the row picked from it
        bool productPicked;  // else the supplier: the one the other station replaces
        const char* cellAfter;
        const char* balanceLine;  // the supplier it names: the line's own, or the one now under the code picked
    };
    const Case cases[] = {
        {"상품 셀", W::cPName, "고", "고춧가루", true, "배추", "[한솔식자재]"},
        {"거래처 셀", W::cTName, "다", "다라유통", false, "한솔식자재", "[마바식품]의 최종잔액: 30,000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        W book(gDBBasic);
        ASSERT_TRUE(test::showActive(book));
        test::SpreadDriver::flush();
        Spread& g = *book.spList;
        ASSERT_EQ(g.MaxRows(), 2);
        pickWhenListed(QString::fromUtf8(c.picked), [&] {
            if (c.productPicked)
                ASSERT_NO_FATAL_FAILURE(productReplaced());
            else
                ASSERT_NO_FATAL_FAILURE(supplierReplaced());
        });
        prompts.clear();
        test::SpreadDriver d(g);
        typeIn(d, c.col, 1, QString::fromUtf8(c.typed));
        EXPECT_EQ(prompts.texts().join('|'), kPickedChanged);
        ASSERT_FALSE(storedThen.isEmpty()) << "the pick list was not shown";
        EXPECT_EQ(test::Dump(gDBBasic), storedThen);
        EXPECT_EQ(test::Rows(gDBBasic, "SELECT TCode, PCode, Quantity, Price, Total FROM Buy"),
                  QStringList{"000001|000001|1|1200|1200"});
        EXPECT_EQ(stock("000004"), 10);  // 참기름 as registered, or 고춧가루 untouched
        EXPECT_EQ(g.GetText(c.col, 1), QString::fromUtf8(c.cellAfter));
        EXPECT_TRUE(book.spTotal->GetText(W::cTName, 1).startsWith(QString::fromUtf8(c.balanceLine)))
            << book.spTotal->GetText(W::cTName, 1).toStdString();
        storedThen.clear();
        setModalHandler({});
        // Put 고춧가루 and 다라유통 back for the next case.
        ASSERT_TRUE(gDBBasic.exec("DELETE FROM Product WHERE Code = '000004'"));
        ASSERT_TRUE(gDBBasic.exec("DELETE FROM Trader WHERE CODE = '000003'"));
        addSupplier("000003", "다라유통", 80000);
        addProduct("000004", "고춧가루", 12000, 10);
    }
    expectBooksAgree("after the refusals");
}

// 추가 from the entry row: 다라유통 picked for the supplier, then 마바식품 takes its code before the
// product is picked; or 고춧가루 picked for the product while 참기름 takes its code. Refused with the
// sentence, nothing stored; the entry row shows whoever holds the code now, and the line is stored
// with what the row then shows.
TEST_F(PickedElsewhere, TheEntryRowAddsOnlyWhatItShows) {
    realPickLists();
    using W = PurchaseBookWindow;
    W book(gDBBasic);
    ASSERT_TRUE(test::showActive(book));
    test::SpreadDriver::flush();
    Spread& g = *book.spList;
    test::SpreadDriver d(g);

    // The supplier replaced while the row holds it.
    pickWhenListed("다라유통", [] {});
    typeIn(d, W::cTName, 1, "다");
    ASSERT_EQ(g.GetText(W::cTCode, 1), "000003");
    ASSERT_EQ(g.GetText(W::cTName, 1), "다라유통");
    ASSERT_NO_FATAL_FAILURE(supplierReplaced());
    QStringList before = test::Dump(gDBBasic);
    prompts.clear();
    setModalHandler({});
    typeIn(d, W::cPName, 1, "배추");
    EXPECT_EQ(prompts.texts().join('|'), kPickedChanged);
    EXPECT_EQ(test::Dump(gDBBasic), before);
    EXPECT_EQ(g.MaxRows(), 1);
    EXPECT_EQ(g.GetText(W::cTCode, 1), "000003");
    EXPECT_EQ(g.GetText(W::cTName, 1), "마바식품");
    EXPECT_EQ(g.GetText(W::cPName, 1), "");
    EXPECT_EQ(book.spTotal->GetText(W::cTName, 1), "[마바식품]의 최종잔액: 30,000");
    prompts.clear();
    typeIn(d, W::cPName, 1, "배추");
    EXPECT_EQ(prompts.texts().join('|'), "");
    EXPECT_EQ(test::Rows(gDBBasic, "SELECT TCode, PCode FROM Buy"), QStringList{"000003|000001"});

    // The product replaced while its pick list is open.
    pickWhenListed("고춧가루", [&] { ASSERT_NO_FATAL_FAILURE(productReplaced()); });
    typeIn(d, W::cTName, 2, "한솔");
    prompts.clear();
    typeIn(d, W::cPName, 2, "고");
    EXPECT_EQ(prompts.texts().join('|'), kPickedChanged);
    ASSERT_FALSE(storedThen.isEmpty()) << "the pick list was not shown";
    EXPECT_EQ(test::Dump(gDBBasic), storedThen);
    EXPECT_EQ(stock("000004"), 10);
    EXPECT_EQ(g.MaxRows(), 2);
    EXPECT_EQ(g.GetText(W::cTName, 2), "한솔식자재");
    EXPECT_EQ(g.GetText(W::cPCode, 2), "000004");
    EXPECT_EQ(g.GetText(W::cPName, 2), "참기름");
    // The row as shown now: a new supplier picked for it stores 참기름 from that supplier.
    setModalHandler({});
    prompts.clear();
    typeIn(d, W::cTName, 2, "바다");
    EXPECT_EQ(prompts.texts().join('|'), "");
    EXPECT_EQ(test::Rows(gDBBasic, "SELECT TCode, PCode, Price FROM Buy ORDER BY CODE"),
              (QStringList{"000003|000001|1200", "000002|000004|45000"}));
    EXPECT_EQ(stock("000004"), 11);
    expectBooksAgree("after the adds");
}

// A "code name" text typed into a line's product cell stands for the product stored under that code
// with that name only: once 참기름 holds 고춧가루's code, "000004 고춧가루" finds nothing and the
// line stays, while "000004 참기름" moves it to 참기름.
TEST_F(PickedElsewhere, ACodeAndNameTypedStandOnlyForTheRecordSoStored) {
    ASSERT_TRUE(AddPurchase(gDBBasic, "2026-03-15", test::SupplierNow(gDBBasic, "000001"),
                            test::ProductNow(gDBBasic, "000001"))
                    .ok());
    ASSERT_NO_FATAL_FAILURE(productReplaced());
    using W = PurchaseBookWindow;
    W book(gDBBasic);
    ASSERT_TRUE(test::showActive(book));
    test::SpreadDriver::flush();
    Spread& g = *book.spList;
    test::SpreadDriver d(g);
    const QStringList before = test::Dump(gDBBasic);
    typeIn(d, W::cPName, 1, "000004 고춧가루");
    EXPECT_EQ(prompts.texts().join('|'), "[000004 고춧가루]에 해당되는 자료를 찾을 수 없습니다.");
    EXPECT_EQ(test::Dump(gDBBasic), before);
    EXPECT_EQ(g.GetText(W::cPName, 1), "배추");

    prompts.clear();
    typeIn(d, W::cPName, 1, "000004 참기름");
    EXPECT_EQ(prompts.texts().join('|'), "");
    EXPECT_EQ(test::Rows(gDBBasic, "SELECT PCode, Price FROM Buy"), QStringList{"000004|45000"});
    EXPECT_EQ(g.GetText(W::cPName, 1), "참기름");
}
