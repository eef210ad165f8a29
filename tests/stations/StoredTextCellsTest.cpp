// Names and texts stored with a control character (a line break, ESC) before boxes cleaned what a
// person puts into them: a book's cell holding one, opened and left without typing, is no edit.
// Nothing is asked, looked up, registered, moved or written, and the cell still shows the stored
// text to the last character.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include <QPushButton>

#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include "common/AppState.h"
#include "common/CodeBox.h"
#include "common/DateWidgets.h"
#include "credit/CreditBook.h"
#include "credit/CreditBookWindow.h"
#include "credit/CreditSaleDialog.h"
#include "credit/CreditScreens.h"
#include "credit/CustomerScreens.h"
#include "credit/ReceiptScreens.h"
#include "db/DbHandles.h"
#include "db/Picked.h"
#include "platform/ModalRunner.h"
#include "platform/Spread.h"
#include "products/ProductRegisterWindow.h"
#include "products/ProductScreens.h"
#include "purchase/PaymentDialog.h"
#include "purchase/PaymentListWindow.h"
#include "purchase/PurchaseBook.h"
#include "purchase/PurchaseBookWindow.h"
#include "purchase/PurchaseScreens.h"
#include "reservations/ReservationBookWindow.h"
#include "shell/ScreenRegistry.h"
#include "suppliers/SupplierEntryDialog.h"
#include "suppliers/SupplierScreens.h"
#include "support/CurrentDbs.h"
#include "support/FixedClock.h"
#include "support/ScriptedPrompter.h"
#include "support/SpreadDriver.h"
#include "support/TableDump.h"

namespace pel::test::storedtext {

QString u(const char* s) { return QString::fromUtf8(s); }

const QString kEsc(QChar(0x1b));
const QString kCustomer = u("김\n철수");                  // 외상등록's 고객
const QString kDetail = u("갈비\r\n2인분") + kEsc + "@";  // 외상 내역
const QString kSupplier = u("한솔\n식자재");              // 매입 등록's 상호명
const QString kProduct = u("배추") + kEsc + u("10kg");   // 매입 등록's 상품명
const QString kClass = u("찌개\n류");                    // the product register's class list
const QString kPhone = u("02-555") + kEsc + "-0101";     // 예약's 전화
const char* const kToday = "2026-03-14";

class StoredTextCells : public CurrentDbs {
protected:
    StoredTextCells() : CurrentDbs(kWithCredit | kWithReport) {}
    void SetUp() override {
        CurrentDbs::SetUp();
        if (HasFatalFailure()) return;
        clearScreens();
        RegisterProductScreens();
        RegisterSupplierScreens();
        RegisterCreditScreens();
        RegisterPurchaseScreens();
        // A window a cell would open (a pick list, a registration) is noted; a registration is
        // saved as offered, anything else closed.
        setModalHandler([this](QDialog& d) {
            opened << d.windowTitle();
            if (auto* customer = dynamic_cast<credit::CustomerDialog*>(&d))
                customer->btnSave->click();
            else if (auto* supplier = dynamic_cast<SupplierEntryDialog*>(&d))
                supplier->btnSave->click();
            if (d.result() != QDialog::Accepted) d.reject();
        });
    }
    void TearDown() override {
        setModalHandler({});
        EXPECT_EQ(takeModalLeftOpen(), 0);
        CurrentDbs::TearDown();
    }
    void exec(sql::Database& db, const char* q, const sql::Params& p) {
        ASSERT_TRUE(db.exec(QString::fromUtf8(q), p)) << db.lastError().message.toStdString();
    }
    // Customer 000001 owing 5,000 on one credit, supplier 000001 with one purchase line of product
    // 000001, the product's class, and a reservation of the customer: every name, the detail, the
    // memo and the telephone stored with control characters.
    void seed() {
        exec(gDBCredit,
             "INSERT INTO Client (CODE, EnterDate, Name, BaseBalance, NowBalance, Phone1, Phone2, Post, Addr1, Addr2,"
             " BirthDay, MemoDay, Bigo) VALUES ('000001', '2026-01-01', ?, 0, 0, '', '', '', '', '', '', '', '')",
             {kCustomer});
        credit::CreditRecord credit;
        credit.creditDate = u(kToday);
        credit.detail = kDetail;
        credit.price = credit.total = Currency::fromWhole(5000);
        ASSERT_TRUE(credit::AddCredit(gDBCredit, Picked{u("000001"), kCustomer}, credit).ok());

        exec(gDBBasic, "INSERT INTO PClass (Code, ClassName, Used) VALUES ('00001', ?, 1)", {kClass});
        exec(gDBBasic, "INSERT INTO Trader (CODE, C_Name, BaseBalance, NowBalance) VALUES ('000001', ?, 0, 0)", {kSupplier});
        exec(gDBBasic,
             "INSERT INTO Product (Code, PName, PNorm, PTax, PPices, BuyPrice, SalePrice, BaseStock, FairStock, Bigo,"
             " Unit, ClassCode, NowStock, NonStock, SortOrd) VALUES ('000001', ?, '', 1, 0, 1200, 0, 0, 0, '', '',"
             " '00001', 0, 0, 1)",
             {kProduct});
        exec(gDBCredit,
             "INSERT INTO Reservation (RDate, RTime, \"Date\", \"Time\", Name, TelNum, Memo, MemNum, TableNum,"
             " Earnest, MoneyLeft) VALUES ('2026-03-01', '09:00', ?, '19:00', ?, ?, ?, 4, '', 0.0, 0.0)",
             {u(kToday), kCustomer, kPhone, kDetail});
        ASSERT_TRUE(purchase::AddPurchase(gDBBasic, u(kToday), Picked{u("000001"), kSupplier},
                                          Picked{u("000001"), kProduct})
                        .ok());
    }

    ScriptedPrompter prompts;
    FixedClock clockAt{QDateTime(QDate(2026, 3, 14), QTime(14, 5, 9))};
    QStringList opened;
};

void showActive(QWidget& w) {
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    SpreadDriver::flush();
}

// A window open on the stored rows, and its grid.
struct Opened {
    std::unique_ptr<QWidget> window;
    Spread* grid = nullptr;
};

// A book listing today's rows.
template <class Book>
Opened todaysBook(sql::Database& db) {
    auto w = std::make_unique<Book>(db);
    showActive(*w);
    w->dateBar->setText(0, u(kToday));
    w->dateBar->setText(1, u(kToday));
    w->RefreshSheet();
    Spread* g = w->spList;
    return {std::move(w), g};
}
Opened creditBook() { return todaysBook<credit::CreditBookWindow>(gDBCredit); }
Opened purchaseBook() { return todaysBook<purchase::PurchaseBookWindow>(gDBBasic); }

Opened reservationBook() {
    auto w = std::make_unique<ReservationBookWindow>(gDBCredit);
    showActive(*w);
    Spread* g = w->spList;
    return {std::move(w), g};
}

Opened productRegister() {
    auto w = std::make_unique<ProductRegisterWindow>(gDBBasic);
    showActive(*w);
    w->InitForm();
    Spread* g = w->grdClassList;
    return {std::move(w), g};
}

// The keys that open a cell's editor, and those that leave it.
using Keys = std::function<void(SpreadDriver&, int, int)>;
Keys f2() {
    return [](SpreadDriver& d, int col, int row) {
        d.clickCell(col, row);
        d.press(Qt::Key_F2);
    };
}
Keys click() {
    return [](SpreadDriver& d, int col, int row) { d.clickCell(col, row); };  // the class list's editor stays open
}
Keys pressing(Qt::Key key) {
    return [key](SpreadDriver& d, int, int) { d.press(key); };
}
Keys clickOnNextRow() {
    return [](SpreadDriver& d, int col, int row) { d.clickCell(col, row + 1); };
}

// A key typed at the end of the text and taken back: the first key cleans the text shown as typing
// cleans it, and Backspace leaves the stored text as the box shows it typed into.
void typeAndTakeBack(SpreadDriver& d) {
    d.press(Qt::Key_End);
    d.type(QStringLiteral("x"));
    d.press(Qt::Key_Backspace);
}
// The same in a box.
void typeAndTakeBack(QLineEdit* box) {
    box->setFocus();
    box->end(false);
    QTest::keyClicks(box, "x");
    QTest::keyClick(box, Qt::Key_Backspace);
}

struct Case {
    const char* id;  // the test's name
    const char* what;
    std::function<Opened()> open;
    int col, row;
    QString stored;
    Keys edit, leave;
};

std::vector<Case> cases() {
    using CB = credit::CreditBookWindow;
    using PB = purchase::PurchaseBookWindow;
    using RB = ReservationBookWindow;
    const Keys enter = pressing(Qt::Key_Return), tab = pressing(Qt::Key_Tab);
    return {
        {"CreditCustomerF2Enter", "외상등록, 고객: F2, Enter", creditBook, CB::cName, 1, kCustomer, f2(), enter},
        {"CreditDetailF2Tab", "외상등록, 외상 내역: F2, Tab", creditBook, CB::cDetail, 1, kDetail, f2(), tab},
        {"CreditDetailF2Enter", "외상등록, 외상 내역: F2, Enter", creditBook, CB::cDetail, 1, kDetail, f2(), enter},
        {"PurchaseSupplierF2Enter", "매입 등록, 상호명: F2, Enter", purchaseBook, PB::cTName, 1, kSupplier, f2(), enter},
        {"PurchaseProductF2Enter", "매입 등록, 상품명: F2, Enter", purchaseBook, PB::cPName, 1, kProduct, f2(), enter},
        {"ReservationCustomerF2Enter", "예약, 고객: F2, Enter", reservationBook, RB::cName, 1, kCustomer, f2(), enter},
        {"ReservationPhoneF2Tab", "예약, 전화: F2, Tab", reservationBook, RB::cTelNum, 1, kPhone, f2(), tab},
        {"ReservationMemoF2Tab", "예약, 메모: F2, Tab", reservationBook, RB::cMemo, 1, kDetail, f2(), tab},
        {"ClassClickEnter", "상품 등록, 대분류: a click, Enter", productRegister, 2, 1, kClass, click(), enter},
        {"ClassClickNextRow", "상품 등록, 대분류: a click, a click on the next row", productRegister, 2, 1, kClass,
         click(), clickOnNextRow()},
    };
}

// A case's cell opened and left, without typing or with a key typed and taken back.
enum class Typing { None, TakenBack };
struct Variant {
    size_t at;  // in cases()
    Typing typing;
};
std::vector<Variant> variants() {
    std::vector<Variant> v;
    for (const Typing t : {Typing::None, Typing::TakenBack})
        for (size_t i = 0; i < cases().size(); ++i) v.push_back({i, t});
    return v;
}

void PrintTo(const Variant& v, std::ostream* os) {
    *os << cases()[v.at].id << (v.typing == Typing::TakenBack ? ", typed back" : "");
}

class StoredTextCell : public StoredTextCells, public ::testing::WithParamInterface<Variant> {};

// Every question a cell might ask is answered 예 and a registration it opens is saved, as a person
// taking the offer would: an edit the cell wrongly saw would show in the tables.
TEST_P(StoredTextCell, OpenedAndLeftAsksAndWritesNothing) {
    const std::vector<Case> all = cases();
    const Case& c = all[GetParam().at];
    SCOPED_TRACE(c.what);
    seed();
    if (HasFatalFailure()) return;
    const QStringList basic = Dump(gDBBasic), credits = Dump(gDBCredit);
    for (int i = 0; i < 3; ++i) prompts.answer(MsgAnswer::Yes);
    Opened w = c.open();
    ASSERT_TRUE(w.grid);
    ASSERT_EQ(w.grid->GetText(c.col, c.row), c.stored);
    SpreadDriver d(*w.grid);
    c.edit(d, c.col, c.row);
    if (GetParam().typing == Typing::TakenBack) typeAndTakeBack(d);
    c.leave(d, c.col, c.row);
    SpreadDriver::flush();
    EXPECT_EQ(prompts.texts(), QStringList{});
    EXPECT_EQ(opened, QStringList{});
    EXPECT_EQ(w.grid->GetText(c.col, c.row), c.stored);
    EXPECT_EQ(Dump(gDBBasic), basic);
    EXPECT_EQ(Dump(gDBCredit), credits);
    // The stored rows as seeded, to the last character: nothing registered, moved or rewritten.
    EXPECT_EQ(Rows(gDBCredit, "SELECT CODE, Name, NowBalance FROM Client"), QStringList{"000001|" + kCustomer + "|5000"});
    EXPECT_EQ(Rows(gDBCredit, "SELECT CODE, TCODE, DETAIL, TOTAL FROM CREDIT"),
              QStringList{"1|000001|" + kDetail + "|5000"});
    EXPECT_EQ(Rows(gDBCredit, "SELECT Name, TelNum, Memo FROM Reservation"),
              QStringList{kCustomer + "|" + kPhone + "|" + kDetail});
    EXPECT_EQ(Rows(gDBBasic, "SELECT CODE, C_Name FROM Trader"), QStringList{"000001|" + kSupplier});
    EXPECT_EQ(Rows(gDBBasic, "SELECT TCode, PCode FROM Buy"), QStringList{"000001|000001"});
    EXPECT_EQ(Rows(gDBBasic, "SELECT Code, ClassName FROM PClass"), QStringList{"00001|" + kClass});
}

// The fault as met: customer 000001 stored as 김, a line break, 철수 and owing 5,000; in 외상등록, F2
// on his 고객 cell, End, x, Backspace, Enter. The box offered to register "김 철수" (예 the default),
// and 예, then 저장 in the registration, moved the credit to the new customer. Alike the supplier of
// a Buy row in 매입 등록's 상호명, and each stored with a line feed, a line separator, a direction
// override or a NUL: the name typed back names its record still.
TEST_F(StoredTextCells, ANameTypedAndTakenBackStaysItsRecord) {
    struct Name {
        const char* what;
        QChar inside;
    };
    const Name names[] = {{"LF", u'\n'}, {"U+2028", QChar(0x2028)}, {"U+202E", QChar(0x202E)}, {"NUL", QChar(0)}};
    enum class Book { Credit, Purchase };
    seed();
    if (HasFatalFailure()) return;
    for (const Book book : {Book::Credit, Book::Purchase})
        for (const Name& n : names) {
            const bool credit = book == Book::Credit;
            SCOPED_TRACE(std::string(credit ? "외상등록, 고객, " : "매입 등록, 상호명, ") + n.what);
            const QString customer = u("김") + n.inside + u("철수"), supplier = u("한솔") + n.inside + u("식자재");
            exec(gDBCredit, "UPDATE Client SET Name = ?", {customer});
            exec(gDBBasic, "UPDATE Trader SET C_Name = ?", {supplier});
            const QStringList basic = Dump(gDBBasic), credits = Dump(gDBCredit);
            prompts.clear();
            opened.clear();
            for (int i = 0; i < 3; ++i) prompts.answer(MsgAnswer::Yes);
            Opened w = credit ? creditBook() : purchaseBook();
            const int col = credit ? int(credit::CreditBookWindow::cName) : int(purchase::PurchaseBookWindow::cTName);
            const QString stored = credit ? customer : supplier;
            ASSERT_EQ(w.grid->GetText(col, 1), stored);
            SpreadDriver d(*w.grid);
            f2()(d, col, 1);
            typeAndTakeBack(d);
            d.press(Qt::Key_Return);
            SpreadDriver::flush();
            EXPECT_EQ(prompts.texts(), QStringList{});
            EXPECT_EQ(opened, QStringList{});
            EXPECT_EQ(w.grid->GetText(col, 1), stored);
            EXPECT_EQ(Dump(gDBBasic), basic);
            EXPECT_EQ(Dump(gDBCredit), credits);
            // 000001 alone, owing the 5,000 of the credit still his; the Buy row still the supplier's.
            EXPECT_EQ(Rows(gDBCredit, "SELECT CODE, Name, NowBalance FROM Client"),
                      QStringList{"000001|" + customer + "|5000"});
            EXPECT_EQ(Rows(gDBCredit, "SELECT TCODE, TOTAL FROM CREDIT"), QStringList{"000001|5000"});
            EXPECT_EQ(Rows(gDBBasic, "SELECT CODE, C_Name FROM Trader"), QStringList{"000001|" + supplier});
            EXPECT_EQ(Rows(gDBBasic, "SELECT TCode FROM Buy"), QStringList{"000001"});
        }
}

// A box that keeps the picked record apart from the text it shows, the name stored with a line
// break picked in it: a key typed at the end and taken back, and Enter. The box still holds the
// pick, with the name as stored, and nothing is asked: in the books' and lists' searches and in the
// receipt and payment dialogs.
TEST_F(StoredTextCells, APickedNameTypedAndTakenBackInASearchBoxIsStillThePick) {
    struct Box {
        const char* what;
        std::function<std::pair<std::unique_ptr<QWidget>, CodeBox*>()> open;
        QString typed, stored;
    };
    auto on = [](auto* w) { return std::pair<std::unique_ptr<QWidget>, CodeBox*>{w, w->txtClient}; };
    const Box boxes[] = {
        {"외상등록, 고객 검색", [&] { return on(new credit::CreditBookWindow(gDBCredit)); }, u("김"), kCustomer},
        {"매입 등록, 상호명 검색", [&] { return on(new purchase::PurchaseBookWindow(gDBBasic)); }, u("한솔"), kSupplier},
        {"입금 등록, 고객명", [&] { return on(new credit::ReceiptDialog(gDBCredit)); }, u("김"), kCustomer},
        {"입금 목록, 고객명", [&] { return on(new credit::ReceiptListWindow(gDBCredit)); }, u("김"), kCustomer},
        {"지급 등록, 상호명", [&] { return on(new purchase::PaymentDialog(gDBBasic)); }, u("한솔"), kSupplier},
        {"지급 목록, 상호명", [&] { return on(new purchase::PaymentListWindow(gDBBasic)); }, u("한솔"), kSupplier},
    };
    seed();
    if (HasFatalFailure()) return;
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.what);
        prompts.clear();
        auto [window, box] = b.open();
        showActive(*window);
        box->setFocus();
        box->setText(b.typed);  // the search as typed
        QTest::keyClick(box, Qt::Key_Return);
        ASSERT_EQ(box->code(), "000001");
        ASSERT_EQ(box->text(), "000001 " + b.stored);
        box->setFocus();
        box->end(false);
        QTest::keyClicks(box, "x");
        EXPECT_EQ(box->code(), "");  // typing forgets the pick
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Return);
        SpreadDriver::flush();
        EXPECT_EQ(prompts.texts(), QStringList{});
        EXPECT_EQ(opened, QStringList{});
        EXPECT_EQ(box->code(), "000001");
        EXPECT_EQ(box->pickedName(), b.stored);
    }
}

// The counter's 외상 dialog, which registers a customer it does not find: 김, a line break, 철수
// picked, a key typed at the end and taken back, Enter, an amount and 저장. The credit is his, and
// nothing is asked or registered.
TEST_F(StoredTextCells, ACustomerPickedInTheCreditBoxTypedAndTakenBackIsBooked) {
    seed();
    if (HasFatalFailure()) return;
    for (int i = 0; i < 3; ++i) prompts.answer(MsgAnswer::Yes);
    setModalHandler([this](QDialog& d) {
        if (auto* customer = dynamic_cast<credit::CustomerDialog*>(&d)) {
            opened << d.windowTitle();
            customer->btnSave->click();
            return;
        }
        auto& dlg = dynamic_cast<credit::CreditSaleDialog&>(d);
        QLineEdit* name = dlg.HCTxtName;
        name->setFocus();
        name->setText(u("김"));  // the search as typed
        QTest::keyClick(name, Qt::Key_Return);
        ASSERT_EQ(dlg.pickedCode(), "000001");
        ASSERT_EQ(name->text(), kCustomer);
        typeAndTakeBack(name);
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_EQ(dlg.pickedCode(), "000001");
        EXPECT_EQ(dlg.HCTxtName->pickedName(), kCustomer);
        dlg.HCTxtAmount->setText("3,000");
        dlg.btnSave->click();
        if (dlg.isVisible()) dlg.btnClose->click();
    });
    credit::CreditSaleDialog box(gDBCredit);
    runModal(box);
    EXPECT_EQ(prompts.texts(), QStringList{});
    EXPECT_EQ(opened, QStringList{});
    EXPECT_EQ(Rows(gDBCredit, "SELECT CODE, Name, NowBalance FROM Client"), QStringList{"000001|" + kCustomer + "|8000"});
    EXPECT_EQ(Rows(gDBCredit, "SELECT TCODE, TOTAL FROM CREDIT ORDER BY CODE"), (QStringList{"000001|5000", "000001|3000"}));
}

// The customer and supplier registers opened on the stored record: a key typed at the end of the
// name and taken back, then 저장. The name stays as stored, to the line break, and nothing is asked.
TEST_F(StoredTextCells, ARegisteredNameTypedAndTakenBackIsSavedAsStored) {
    seed();
    if (HasFatalFailure()) return;
    struct Register {
        const char* what;
        std::function<void()> edit;  // opens the dialog on 000001, types back the name, saves
        sql::Database* db;
        const char* name;            // the stored name's query
        QString stored;
    };
    const Register registers[] = {
        {"고객 등록",
         [&] {
             credit::CustomerDialog dlg(gDBCredit);
             dlg.setMode(2);
             ASSERT_TRUE(dlg.setCCode(u("000001")));
             typeAndTakeBack(dlg.HCTxtName);
             dlg.btnSave->click();
         },
         &gDBCredit, "SELECT Name FROM Client WHERE CODE = '000001'", kCustomer},
        {"매입처 등록",
         [&] {
             SupplierEntryDialog dlg(gDBBasic);
             dlg.setMode(SupplierEntryDialog::kEdit);
             ASSERT_TRUE(dlg.setCCode(u("000001")));
             typeAndTakeBack(dlg.HCTxtName);
             dlg.btnSave->click();
         },
         &gDBBasic, "SELECT C_Name FROM Trader WHERE CODE = '000001'", kSupplier},
    };
    for (const Register& r : registers) {
        SCOPED_TRACE(r.what);
        r.edit();
        EXPECT_EQ(prompts.texts(), QStringList{});
        EXPECT_EQ(Rows(*r.db, r.name), QStringList{r.stored});
    }
}

INSTANTIATE_TEST_SUITE_P(Books, StoredTextCell, ::testing::ValuesIn(variants()),
                         [](const ::testing::TestParamInfo<Variant>& info) {
                             return std::string(cases()[info.param.at].id) +
                                    (info.param.typing == Typing::TakenBack ? "TypedBack" : "");
                         });

}  // namespace pel::test::storedtext
