#include "PurchaseFixture.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "common/DateWidgets.h"
#include "platform/ModalRunner.h"
#include "platform/Spread.h"
#include "common/CodeBox.h"
#include "purchase/PaymentDialog.h"
#include "purchase/PaymentListWindow.h"
#include "purchase/PurchaseBook.h"
#include "purchase/PurchaseBookWindow.h"
#include "support/LockProbe.h"
#include "support/SpreadDriver.h"

using namespace pel;
using namespace pel::purchase;
using W = PurchaseBookWindow;

namespace {

class PurchaseBookScreen : public test::PurchaseDb {
protected:
    void open() {
        book = std::make_unique<W>(gDBBasic);
        book->show();
        book->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(book.get()));
        test::SpreadDriver::flush();
        grid = book->spList;
    }
    // Picks a supplier or product in a cell by typing its name (as an input method commits it) and Enter.
    void pick(int col, int row, const QString& name) {
        test::SpreadDriver d(*grid);
        d.clickCell(col, row);
        d.commitText(name);
        d.press(Qt::Key_Return);
    }
    QString cell(int col, int row) const { return grid->GetText(col, row); }
    std::unique_ptr<W> book;
    Spread* grid = nullptr;
};

TEST_F(PurchaseBookScreen, AnEmptyPeriodShowsOnlyTheEntryRow) {
    open();
    ASSERT_EQ(grid->MaxRows(), 1);
    EXPECT_EQ(cell(W::cDate, 1), "2026-03-15");
    EXPECT_EQ(cell(W::cCode, 1), "");
    EXPECT_EQ(grid->ActiveCol(), W::cTName);
    EXPECT_EQ(book->spTotal->GetText(W::cTotal, 1), "0");
    EXPECT_EQ(book->spTotal->GetText(W::cQty, 1), "0");
}

TEST_F(PurchaseBookScreen, TheEntryRowTakesASupplierFirstAndStoresTheLineWithItsProduct) {
    open();
    test::SpreadDriver d(*grid);
    test::SpreadEventLog log(*grid, false);

    d.editCell(W::cQty, 1, "3");
    ASSERT_EQ(prompts.texts(), QStringList{"상호명을 먼저 입력하세요."});
    EXPECT_EQ(cell(W::cQty, 1), "");

    // A product refused before the supplier leaves no code behind.
    prompts.clear();
    pick(W::cPName, 1, "배추");
    ASSERT_EQ(prompts.texts(), QStringList{"상호명을 먼저 입력하세요."});
    EXPECT_EQ(cell(W::cPName, 1), "");
    EXPECT_EQ(cell(W::cPCode, 1), "");
    EXPECT_EQ(count("Buy"), 0);

    prompts.clear();
    log.clear();
    pick(W::cTName, 1, "한솔");
    EXPECT_TRUE(log.only({"editMode"}).contains("editMode 4 1 0 1"));
    EXPECT_EQ(cell(W::cTCode, 1), "000001");
    EXPECT_EQ(cell(W::cTName, 1), "한솔식자재");
    EXPECT_EQ(book->spTotal->GetText(W::cTName, 1), "[한솔식자재]의 최종잔액: 200,000");
    EXPECT_EQ(count("Buy"), 0);

    pick(W::cPName, 1, "배추");
    EXPECT_EQ(prompts.count(), 0u) << prompts.texts().join("|").toStdString();
    ASSERT_EQ(count("Buy"), 1);
    EXPECT_EQ(cell(W::cCode, 1), "1");
    EXPECT_EQ(cell(W::cNorm, 1), "배추규격");
    EXPECT_EQ(cell(W::cQty, 1), "1");
    EXPECT_EQ(cell(W::cPrice, 1), "1200");
    EXPECT_EQ(cell(W::cTotal, 1), "1200");
    ASSERT_EQ(grid->MaxRows(), 2);
    EXPECT_EQ(cell(W::cDate, 2), "2026-03-15");
    EXPECT_EQ(book->spTotal->GetText(W::cTotal, 1), "1200");
    EXPECT_EQ(book->spTotal->GetText(W::cTName, 1), "[한솔식자재]의 최종잔액: 201,200");
    EXPECT_EQ(stock("000001"), 11);
    expectBooksAgree("after the entry row was stored");
}

TEST_F(PurchaseBookScreen, EveryEditOfAStoredLineKeepsTheBooksEqualToTheRows) {
    ASSERT_TRUE(AddPurchase(gDBBasic, "2026-03-15", test::SupplierNow(gDBBasic, "000001"), test::ProductNow(gDBBasic, "000001")).ok());
    open();
    ASSERT_EQ(grid->MaxRows(), 2);
    test::SpreadDriver d(*grid);
    struct Step {
        const char* what;
        int col;
        QString text;
        bool lookup;
        QString total;
    };
    const Step steps[] = {
        {"quantity", W::cQty, "5", false, "6000"},
        {"price", W::cPrice, "1000", false, "5000"},
        {"discount", W::cDC, "500", false, "4500"},
        {"memo", W::cMemo, "memo", false, "4500"},
        {"date", W::cDate, "0314", false, "4500"},
        {"supplier", W::cTName, "바다", true, "4500"},
        {"product", W::cPName, "고등어", true, "14500"},
    };
    for (const auto& s : steps) {
        if (s.lookup)
            pick(s.col, 1, s.text);
        else
            d.editCell(s.col, 1, s.text);
        EXPECT_EQ(prompts.count(), 0u) << s.what << prompts.texts().join("|").toStdString();
        EXPECT_EQ(cell(W::cTotal, 1), s.total) << s.what;
        EXPECT_EQ(value("SELECT Total FROM Buy").toString(), s.total) << s.what;
        expectBooksAgree(s.what);
    }
    EXPECT_EQ(cell(W::cDate, 1), "2026-03-14");
    EXPECT_EQ(book->lastDate(), "2026-03-14");
    EXPECT_EQ(book->spTotal->GetText(W::cTName, 1), "[바다수산]의 최종잔액: 14,500");

    // An emptied figure is refused before anything moves, and the old figure comes back.
    const struct {
        int col;
        const char* box;
        const char* cell;
    } emptied[] = {{W::cQty, "[수량]에 숫자를 입력하세요.", "5"},
                   {W::cPrice, "[단가]에 숫자를 입력하세요.", "3000"},
                   {W::cDC, "[할인금액]에 숫자를 입력하세요.", "500"}};
    const QString line = value("SELECT BuyDate||TCode||PCode||Quantity||Price||DC||Total||Bigo FROM Buy").toString();
    for (const auto& e : emptied) {
        prompts.clear();
        d.clickCell(e.col, 1);
        d.press(Qt::Key_Backspace);
        d.press(Qt::Key_Return);
        EXPECT_EQ(prompts.texts(), QStringList{e.box});
        EXPECT_EQ(cell(e.col, 1), e.cell);
        EXPECT_EQ(value("SELECT BuyDate||TCode||PCode||Quantity||Price||DC||Total||Bigo FROM Buy").toString(), line);
        expectBooksAgree(e.box);
    }

    prompts.clear();
    prompts.answer(MsgAnswer::Yes);
    d.clickCell(W::cQty, 1);
    d.press(Qt::Key_F4);
    EXPECT_EQ(prompts.texts(), QStringList{"선택된 매입자료를 정말로 삭제 하시겠습니까?"});
    EXPECT_EQ(count("Buy"), 0);
    EXPECT_EQ(grid->MaxRows(), 1);
    EXPECT_EQ(book->spTotal->GetText(W::cTotal, 1), "0");
    expectBooksAgree("after the delete");

    prompts.clear();
    d.press(Qt::Key_F4);
    EXPECT_EQ(prompts.texts(), QStringList{"삭제할 매입자료를 선택하세요."});
}

// Cells of a line another station deleted meanwhile: the book refuses inside its transaction, each
// box comes after that has ended, the cell gets its old text back and nothing moves.
TEST_F(PurchaseBookScreen, EditsOfALineDeletedElsewhere) {
    ASSERT_TRUE(AddPurchase(gDBBasic, "2026-03-15", test::SupplierNow(gDBBasic, "000001"), test::ProductNow(gDBBasic, "000001")).ok());
    open();
    ASSERT_EQ(grid->MaxRows(), 2);
    ASSERT_TRUE(DeletePurchase(gDBBasic, 1).ok());  // the other station
    test::LockProbe probe(appState().gDBBasicFile);
    test::SpreadDriver d(*grid);
    const struct {
        int col;
        const char* typed;
        const char* old;
    } cells[] = {{W::cQty, "5", "1"}, {W::cDC, "100", "0"}, {W::cMemo, "memo", ""}, {W::cDate, "0316", "2026-03-15"}};
    for (const auto& c : cells) {
        const qsizetype shown = probe.boxes.size();
        d.editCell(c.col, 1, c.typed);
        ASSERT_EQ(probe.boxes.size(), shown + 1) << c.typed;
        EXPECT_EQ(probe.boxes.last(), QStringLiteral("매입코드[1]에 해당하는 자료를 찾을 수 없습니다.").left(20)) << c.typed;
        EXPECT_EQ(cell(c.col, 1), c.old) << c.typed;
    }
    EXPECT_EQ(probe.boxesUnderLock(), "");
    EXPECT_EQ(count("Buy"), 0);
    expectBooksAgree("after the refused edits");
}

// The largest price the cell takes, with two decimals, shows and is stored as typed, and after a
// reload the book shows the same figures again.
TEST_F(PurchaseBookScreen, ALargePriceWithDecimalsComesBackAsTyped) {
    appState().gDecimalPlaces = 2;
    ASSERT_TRUE(AddPurchase(gDBBasic, "2026-03-15", test::SupplierNow(gDBBasic, "000002"), test::ProductNow(gDBBasic, "000002")).ok());
    open();
    test::SpreadDriver d(*grid);
    d.editCell(W::cQty, 1, "0.5");
    d.editCell(W::cPrice, 1, "999999999998.99");
    d.editCell(W::cDC, 1, "7");
    EXPECT_EQ(prompts.count(), 0u) << prompts.texts().join("|").toStdString();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass ? "after a reload" : "as typed");
        EXPECT_EQ(cell(W::cQty, 1), "0.5");
        EXPECT_EQ(cell(W::cPrice, 1), "999999999998.99");
        EXPECT_EQ(value("SELECT Total FROM Buy").toLongLong(), 499999999992);
        EXPECT_EQ(payable("000002"), 499999999992);
        EXPECT_EQ(book->spTotal->GetText(W::cTName, 1), "[바다수산]의 최종잔액: 499,999,999,992");
        expectBooksAgree("large price");
        book->RefreshSheet();
        test::SpreadDriver::flush();
        d.clickCell(W::cQty, 1);
    }
    // A price above the largest the cell takes is refused by the cell: the price stays.
    d.editCell(W::cPrice, 1, "1000000000000.00");
    EXPECT_EQ(cell(W::cPrice, 1), "999999999998.99");
}

TEST_F(PurchaseBookScreen, MovesOntoTheEntryRowBeginWithTheSupplier) {
    ASSERT_TRUE(AddPurchase(gDBBasic, "2026-03-15", test::SupplierNow(gDBBasic, "000002"), test::ProductNow(gDBBasic, "000002")).ok());
    open();
    test::SpreadDriver d(*grid);
    d.clickCell(W::cQty, 1);
    EXPECT_EQ(book->spTotal->GetText(W::cTName, 1), "[바다수산]의 최종잔액: 3,000");
    d.clickCell(W::cQty, 2);
    EXPECT_EQ(grid->ActiveRow(), 2);
    EXPECT_EQ(grid->ActiveCol(), W::cTName);
    // The balance line keeps the last supplier while the entry row has none.
    EXPECT_EQ(book->spTotal->GetText(W::cTName, 1), "[바다수산]의 최종잔액: 3,000");
    d.press(Qt::Key_Up);
    EXPECT_EQ(grid->ActiveRow(), 1);
    EXPECT_EQ(grid->ActiveCol(), W::cQty);
}

TEST_F(PurchaseBookScreen, AnUnknownSupplierIsOfferedForRegistration) {
    setEntryAction(LookupKind::Supplier, [](const QString& text, QString& code, QString& name) {
        code = "000003";
        name = text;
        return gDBBasic.exec("INSERT INTO Trader (CODE, C_Name, BaseBalance, NowBalance) VALUES (?, ?, 0, 0)", {code, name});
    });
    open();
    prompts.answer(MsgAnswer::Yes);
    pick(W::cTName, 1, "새상회");
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().caption, "매입등록");
    EXPECT_EQ(prompts.last().text, "[새상회]에 해당되는 자료를 찾을 수 없습니다.\r\n[새상회] 거래처을 등록하시겠습니까?");
    EXPECT_EQ(cell(W::cTCode, 1), "000003");
    EXPECT_EQ(cell(W::cTName, 1), "새상회");
}

TEST_F(PurchaseBookScreen, PayingFromTheBookOpensTheListAsAnotherWindow) {
    ASSERT_TRUE(AddPurchase(gDBBasic, "2026-03-15", test::SupplierNow(gDBBasic, "000002"), test::ProductNow(gDBBasic, "000002")).ok());
    open();
    test::SpreadDriver d(*grid);
    d.clickCell(W::cQty, 1);
    QStringList opened;
    setModalHandler([&](QDialog& dlg) {
        opened << dlg.objectName();
        if (auto* pay = qobject_cast<PaymentDialog*>(&dlg)) {
            EXPECT_EQ(pay->txtClient->text(), "000002 바다수산");
            EXPECT_TRUE(pay->btnList->isVisibleTo(pay));
            if (opened.size() == 1) {
                pay->HCTxtPayment->setText("1000");
                ASSERT_TRUE(pay->Save());
            } else {
                pay->btnList->click();
            }
            if (pay->isVisible()) pay->reject();
        } else {
            dlg.reject();
        }
    });
    d.press(Qt::Key_F6);
    EXPECT_EQ(payable("000002"), 2000);
    EXPECT_EQ(book->spTotal->GetText(W::cTName, 1), "[바다수산]의 최종잔액: 2,000");
    // The offscreen platform gives the focus back to no window when a modal one closes.
    book->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(book.get()));
    grid->setFocus();
    d.press(Qt::Key_F6);
    setModalHandler({});
    EXPECT_EQ(opened, (QStringList{"FrmPaySub", "FrmPaySub", "FrmPayList"}));
    EXPECT_EQ(takeModalLeftOpen(), 0);
    expectBooksAgree("after paying from the book");
}

}  // namespace

namespace {
// A line stored with more decimals than the setting now allows (the setting was lowered) shows its
// whole figures, and the amount on screen is the stored one; going through the cell without typing
// changes nothing, and a figure typed anew brings the setting's places back.
TEST_F(PurchaseBookScreen, AFigureWithMoreDecimalsThanTheSettingShowsWhole) {
    appState().gDecimalPlaces = 0;
    ASSERT_TRUE(AddPurchase(gDBBasic, "2026-03-15", test::SupplierNow(gDBBasic, "000002"), test::ProductNow(gDBBasic, "000002")).ok());
    ASSERT_TRUE(SetPurchaseQuantity(gDBBasic, 1, Decimal4::fromRaw(15000)).ok());
    ASSERT_TRUE(SetPurchaseAmount(gDBBasic, 1, PurchaseAmount::Price, Currency::fromRaw(10002500)).ok());
    ASSERT_EQ(value("SELECT Total FROM Buy").toLongLong(), 1500);  // 1,500.375
    open();
    test::SpreadDriver d(*grid);
    auto shown = [&] {
        return QStringList{grid->DisplayText(W::cQty, 1), grid->DisplayText(W::cPrice, 1), cell(W::cTotal, 1),
                           book->spTotal->GetText(W::cTotal, 1)};
    };
    const QStringList whole{"1.5", "1,000.25", "1500", "1500"};
    EXPECT_EQ(shown(), whole);

    for (int col : {W::cQty, W::cPrice}) {
        d.doubleClickCell(col, 1);
        d.press(Qt::Key_Return);
    }
    EXPECT_EQ(prompts.count(), 0u) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(shown(), whole);
    EXPECT_EQ(value("SELECT Quantity FROM Buy").toDouble(), 1.5);
    EXPECT_EQ(value("SELECT Price FROM Buy").toDouble(), 1000.25);
    expectBooksAgree("after going through the cells");

    d.editCell(W::cQty, 1, "2");
    EXPECT_EQ(shown(), (QStringList{"2", "1,000.25", "2001", "2001"}));  // 2,000.5 halves away from zero
    d.editCell(W::cPrice, 1, "900");
    EXPECT_EQ(shown(), (QStringList{"2", "900", "1800", "1800"}));
    EXPECT_EQ(value("SELECT Total FROM Buy").toLongLong(), 1800);
    expectBooksAgree("after figures typed anew");
}
}  // namespace

namespace {
// Records, at each box, what the book's line and totals show while the box is up.
struct GridAtBox : test::ScriptedPrompter {
    std::function<QString()> look;
    QStringList seen;
    MsgAnswer ask(const MsgRequest& r) override {
        if (look) seen << look();
        return ScriptedPrompter::ask(r);
    }
};
}  // namespace

// At two decimals the largest figures the cells take show whole, never as "#": a price of
// 12,345,678.00, a line and a total at 999,999,999,999; and while a refused discount's box is up, the
// line and the totals show the figures stored, not the refused one.
TEST_F(PurchaseBookScreen, TheLargestFiguresShowWholeAndARefusedOneNeverStands) {
    appState().gDecimalPlaces = 2;
    ASSERT_TRUE(AddPurchase(gDBBasic, "2026-03-15", test::SupplierNow(gDBBasic, "000001"), test::ProductNow(gDBBasic, "000001")).ok());
    open();
    test::SpreadDriver d(*grid);
    const auto unfit = [&] {
        return (test::unfitCells(*grid, {W::cQty, W::cPrice, W::cDC, W::cTotal}) +
                test::unfitCells(*book->spTotal, {W::cQty, W::cDC, W::cTotal}))
            .join('|');
    };
    d.editCell(W::cPrice, 1, "12345678");
    EXPECT_EQ(grid->DisplayText(W::cPrice, 1), "12,345,678.00");
    EXPECT_EQ(unfit(), "");
    d.editCell(W::cPrice, 1, "999999999999");
    ASSERT_EQ(prompts.count(), 0u) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(value("SELECT Total FROM Buy").toLongLong(), 999999999999);
    EXPECT_EQ(unfit(), "");
    d.editCell(W::cPrice, 1, "-999999999999");
    EXPECT_EQ(unfit(), "");
    d.editCell(W::cPrice, 1, "1200");

    GridAtBox atBox;
    atBox.look = [&] { return cell(W::cDC, 1) + " " + cell(W::cTotal, 1) + " " + book->spTotal->GetText(W::cTotal, 1) + " " + unfit(); };
    const QString line = value("SELECT DC||'/'||Total FROM Buy").toString();
    d.editCell(W::cDC, 1, "999999999999999");
    ASSERT_EQ(atBox.count(), 1u);
    EXPECT_EQ(atBox.seen, QStringList{"0 1200 1200 "});
    EXPECT_EQ(atBox.texts(),
              QStringList{"[할인금액]에는 -922,337,203,685,477부터 922,337,203,685,477까지 입력할 수 있습니다."});
    EXPECT_EQ(cell(W::cDC, 1), "0");
    EXPECT_EQ(value("SELECT DC||'/'||Total FROM Buy").toString(), line);
    expectBooksAgree("after the refused discount");
}

// A figure the quantity, price or discount cell refuses is told in the book's own words, and the
// line stays as stored.
TEST_F(PurchaseBookScreen, AFigureTheCellsRefuseIsTold) {
    const QString limit = QStringLiteral("에는 -999,999,999,999부터 999,999,999,999까지 입력할 수 있습니다.");
    const struct {
        int decimals;
        int col;
        const char* typed;
        QString box;
    } cases[] = {{0, W::cPrice, "1000000000000", "[단가]" + limit},
                 {2, W::cPrice, "999999999999999", "[단가]" + limit},
                 {2, W::cPrice, "-1000000000000", "[단가]" + limit},
                 // Told as the book's own check tells a figure: its decimals before its size.
                 {2, W::cPrice, "1000000000000.12345", "[단가]에는 소수점 이하 2자리까지 입력할 수 있습니다."},
                 {0, W::cQty, "1000000000000", "[수량]" + limit},
                 {2, W::cQty, "1,5", "[수량]에 숫자를 입력하세요."},
                 {0, W::cDC, "12,34", "[할인금액]에 숫자를 입력하세요."},
                 {0, W::cDC, "-", "[할인금액]에 숫자를 입력하세요."}};
    ASSERT_TRUE(AddPurchase(gDBBasic, "2026-03-15", test::SupplierNow(gDBBasic, "000002"), test::ProductNow(gDBBasic, "000002")).ok());
    const QString stored = value("SELECT Quantity||'/'||Price||'/'||DC||'/'||Total FROM Buy").toString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        appState().gDecimalPlaces = c.decimals;
        open();
        test::SpreadDriver d(*grid);
        const QString before = cell(c.col, 1);
        prompts.clear();
        d.editCell(c.col, 1, QString::fromLatin1(c.typed));
        test::SpreadDriver::flush();
        EXPECT_EQ(prompts.texts(), QStringList{c.box});
        EXPECT_EQ(cell(c.col, 1), before);
        EXPECT_EQ(value("SELECT Quantity||'/'||Price||'/'||DC||'/'||Total FROM Buy").toString(), stored);
        book.reset();
    }
    expectBooksAgree("after the refused figures");
}

// A typed figure with more decimals than its cell takes is refused with the boxes' decimals
// sentence, never rounded into another figure and stored: the line, the stock and the payable stay
// as they were and the cell shows its old figure. A figure of exactly the places the cell takes is
// stored as typed.
TEST_F(PurchaseBookScreen, AFigureWithMoreDecimalsThanItsCellTakesIsRefused) {
    const QString whole = QStringLiteral("에는 소수점 이하를 입력할 수 없습니다. 정수로 입력하세요.");
    const QString two = QStringLiteral("에는 소수점 이하 2자리까지 입력할 수 있습니다.");
    const struct {
        int decimals;
        int col;
        const char* typed;
        QString box;         // empty: taken
        const char* stored;  // Quantity/Price/DC/Total afterwards, when taken
    } cases[] = {{0, W::cQty, "1.5", "[수량]" + whole, nullptr},
                 {0, W::cDC, "0.5", "[할인금액]" + whole, nullptr},
                 {0, W::cPrice, "3000.5", "[단가]" + whole, nullptr},
                 {2, W::cQty, "1.555", "[수량]" + two, nullptr},
                 {2, W::cDC, "1.55", "[할인금액]" + whole, nullptr},
                 {2, W::cPrice, "3000.125", "[단가]" + two, nullptr},
                 {0, W::cQty, "2.0", "", "2.0/3000.0/0/6000"},
                 {2, W::cQty, "1.55", "", "1.55/3000.0/0/4650"},
                 {2, W::cPrice, "3000.25", "", "1.0/3000.25/0/3000"},
                 {2, W::cDC, "100", "", "1.0/3000.0/100/2900"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        gDBBasic.exec("DELETE FROM Buy");
        gDBBasic.exec("UPDATE Trader SET NowBalance = BaseBalance");
        gDBBasic.exec("UPDATE Product SET NowStock = BaseStock");
        ASSERT_TRUE(AddPurchase(gDBBasic, "2026-03-15", test::SupplierNow(gDBBasic, "000002"), test::ProductNow(gDBBasic, "000002")).ok());
        const QString added = value("SELECT Quantity||'/'||Price||'/'||DC||'/'||Total FROM Buy").toString();
        appState().gDecimalPlaces = c.decimals;
        open();
        test::SpreadDriver d(*grid);
        const QString before = cell(c.col, 1);
        prompts.clear();
        d.editCell(c.col, 1, QString::fromLatin1(c.typed));
        test::SpreadDriver::flush();
        EXPECT_EQ(prompts.texts(), c.box.isEmpty() ? QStringList{} : QStringList{c.box});
        EXPECT_EQ(value("SELECT Quantity||'/'||Price||'/'||DC||'/'||Total FROM Buy").toString(),
                  c.stored ? QString::fromLatin1(c.stored) : added);
        if (!c.stored) {
            EXPECT_EQ(cell(c.col, 1), before);
        }
        expectBooksAgree(c.typed);
        book.reset();
    }
}

namespace {
std::vector<int> columnWidths(const Spread& g) {
    std::vector<int> w;
    for (int c = 1; c <= W::cMemo; ++c) w.push_back(g.view()->columnWidth(c - 1));
    return w;
}
}  // namespace

// Totals as wide as the figures the book takes show whole, never as "#": 800 lines of
// 999,999,999,999 and a discount of -800,000,000,000,000. The strip keeps to the list's columns.
TEST_F(PurchaseBookScreen, TotalsShowWholeAndTheStripKeepsToTheColumns) {
    ASSERT_TRUE(gDBBasic.exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 800) "
        "INSERT INTO Buy (CODE, BuyDate, TCode, PCode, Quantity, Price, DC, Total, Bigo) "
        "SELECT i, '2026-03-15', '000001', '000001', 1, 999999999999, 0, 999999999999, '' FROM n"));
    ASSERT_TRUE(gDBBasic.exec("UPDATE Trader SET NowBalance = NowBalance + 799999999999200 WHERE CODE = '000001'"));
    ASSERT_TRUE(gDBBasic.exec("UPDATE Product SET NowStock = NowStock + 800 WHERE Code = '000001'"));
    expectBooksAgree("800 lines laid down");
    open();
    const auto unfit = [&] {
        return (test::unfitCells(*grid, {W::cQty, W::cPrice, W::cDC, W::cTotal}) +
                test::unfitCells(*book->spTotal, {W::cQty, W::cDC, W::cTotal}))
            .join('|');
    };
    EXPECT_EQ(book->spTotal->DisplayText(W::cTotal, 1), "799,999,999,999,200");
    EXPECT_EQ(unfit(), "");
    EXPECT_EQ(test::stripDrift(*grid, *book->spTotal, W::cMemo), QStringList{});
    book.reset();

    ASSERT_TRUE(gDBBasic.exec("DELETE FROM Buy"));
    ASSERT_TRUE(gDBBasic.exec("UPDATE Trader SET NowBalance = BaseBalance"));
    ASSERT_TRUE(gDBBasic.exec("UPDATE Product SET NowStock = BaseStock"));
    ASSERT_TRUE(AddPurchase(gDBBasic, "2026-03-15", test::SupplierNow(gDBBasic, "000001"), test::ProductNow(gDBBasic, "000001")).ok());
    open();
    test::SpreadDriver d(*grid);
    d.editCell(W::cDC, 1, "-800000000000000");
    ASSERT_EQ(prompts.count(), 0u) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(book->spTotal->DisplayText(W::cDC, 1), "-800,000,000,000,000");
    EXPECT_EQ(book->spTotal->DisplayText(W::cTotal, 1), "800,000,000,001,200");
    EXPECT_EQ(unfit(), "");
    EXPECT_EQ(test::stripDrift(*grid, *book->spTotal, W::cMemo), QStringList{});
    expectBooksAgree("after the large discount");
}

// A line added through the entry row widens the columns for the totals it makes, in the list and
// in the strip: two lines of 999,999,999,999 come to 1,999,999,999,998.
TEST_F(PurchaseBookScreen, ALineAddedWidensTheColumnsForItsTotals) {
    ASSERT_TRUE(gDBBasic.exec("UPDATE Product SET BuyPrice = 999999999999 WHERE Code = '000001'"));
    ASSERT_TRUE(AddPurchase(gDBBasic, "2026-03-15", test::SupplierNow(gDBBasic, "000001"), test::ProductNow(gDBBasic, "000001")).ok());
    open();
    ASSERT_EQ(grid->MaxRows(), 2);
    pick(W::cTName, 2, "한솔");
    pick(W::cPName, 2, "배추");
    ASSERT_EQ(prompts.count(), 0u) << prompts.texts().join('|').toStdString();
    ASSERT_EQ(count("Buy"), 2);
    EXPECT_EQ(book->spTotal->DisplayText(W::cTotal, 1), "1,999,999,999,998");
    EXPECT_EQ(test::unfitCells(*book->spTotal, {W::cQty, W::cDC, W::cTotal}), QStringList{});
    EXPECT_EQ(test::unfitCells(*grid, {W::cQty, W::cPrice, W::cDC, W::cTotal}), QStringList{});
    EXPECT_EQ(test::stripDrift(*grid, *book->spTotal, W::cMemo), QStringList{});
    expectBooksAgree("after the line added");
}

// A discount refused (the supplier's payable would pass the money range) leaves every width as it
// was, in the list and in the strip.
TEST_F(PurchaseBookScreen, ARefusedFigureLeavesTheWidthsAsTheyWere) {
    ASSERT_TRUE(AddPurchase(gDBBasic, "2026-03-15", test::SupplierNow(gDBBasic, "000001"), test::ProductNow(gDBBasic, "000001")).ok());
    ASSERT_TRUE(gDBBasic.exec("UPDATE Trader SET BaseBalance = 100000000000000, NowBalance = 100000000001200 WHERE CODE = '000001'"));
    open();
    const std::vector<int> list = columnWidths(*grid), strip = columnWidths(*book->spTotal);
    test::SpreadDriver d(*grid);
    d.editCell(W::cDC, 1, "-900000000000000");
    test::SpreadDriver::flush();
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(cell(W::cDC, 1), "0");
    EXPECT_EQ(columnWidths(*grid), list);
    EXPECT_EQ(columnWidths(*book->spTotal), strip);
    expectBooksAgree("after the refused discount");
}
