#include <functional>
#include <tuple>
// The product register's data paths seen from its screen: money kept exact from the column to the
// box and back, the barcode checked again at 수정, refusals and failures told after the write lock
// is released, and a product deleted by another station.
#include <QLineEdit>
#include <QPushButton>

#include "ProductFixture.h"
#include "common/TextHelpers.h"
#include "db/Currency.h"
#include "platform/Spread.h"
#include "products/ProductMessages.h"
#include "products/ProductRegister.h"
#include "products/StockCorrection.h"
#include "support/LockProbe.h"
#include "support/SpreadDriver.h"

using namespace pel;
using namespace pel::products;
using pel::test::ProductDb;
using pel::test::SpreadDriver;

namespace {
class RegisterData : public ProductDb {
protected:
    void SetUp() override {
        ProductDb::SetUp();
        addClass("00001", "찌개류");
    }
    Currency money(const QString& column, const QString& code = "000001") {
        return sql::toCurrency(value(QStringLiteral("SELECT %1 FROM Product WHERE Code = ?").arg(column), {code}));
    }
    static ProductFields named(const QString& name) {
        ProductFields f;
        f.name = name;
        f.sortOrd = 1;
        return f;
    }
    // The product shown in the boxes, as a click on its list row does.
    static void pick(ProductRegisterWindow& f, int row) {
        SpreadDriver(*f.grdList).clickCell(ProductRegisterWindow::lName, row);
        SpreadDriver::flush();
    }
};
}  // namespace

// Opening a product and pressing 수정 with another field changed stores its prices unchanged, at the
// largest figures the boxes take and with the most decimals the settings allow.
TEST_F(RegisterData, PricesRoundTripUnchangedThroughTheBoxes) {
    struct Case {
        int decimals;
        const char* stored;  // exact decimal text of the price
        const char* shown;   // the box
    };
    const Case cases[] = {
        {0, "12345678", "12,345,678"},
        {0, "999999999999", "999,999,999,999"},
        {2, "123456.78", "123,456.78"},
        {2, "99999999999.99", "99,999,999,999.99"},
        {2, "0.01", ".01"},
        {1, "-1500.5", "-1,500.5"},
    };
    for (const Case& c : cases) {
        gDBBasic.exec("DELETE FROM Product");
        appState().gDecimalPlaces = c.decimals;
        const Currency price = *ParseMoney(QString::fromLatin1(c.stored));
        addProduct("000001", "김치찌개", "00001", 0, 0);
        ASSERT_TRUE(gDBBasic.exec("UPDATE Product SET BuyPrice = ?, SalePrice = ?",
                                  {QVariant::fromValue(price), QVariant::fromValue(price)}));
        ProductRegisterWindow f(gDBBasic);
        openOnFirstClass(f);
        pick(f, 1);
        EXPECT_EQ(f.txtinput[ProductRegisterWindow::BoxSale]->text(), QString::fromUtf8(c.shown)) << c.stored;
        EXPECT_EQ(f.txtinput[ProductRegisterWindow::BoxBuy]->text(), QString::fromUtf8(c.shown)) << c.stored;
        f.txtinput[ProductRegisterWindow::BoxBigo]->setText("매운맛");
        f.btnModify_Click();
        EXPECT_EQ(value("SELECT Bigo FROM Product").toString(), "매운맛") << c.stored;
        EXPECT_EQ(money("SalePrice").raw(), price.raw()) << c.stored;
        EXPECT_EQ(money("BuyPrice").raw(), price.raw()) << c.stored;
        EXPECT_EQ(prompts.count(), 0u) << c.stored;
    }
}

TEST_F(RegisterData, MoneyTextsAreExact) {
    const std::tuple<const char*, int, bool, const char*> cases[] = {
        {"12345678", 0, true, "12,345,678"}, {"123456.785", 2, true, "123,456.79"}, {"-0.004", 2, false, "0.00"},
        {"922337203685477", 0, true, "922,337,203,685,477"}, {"0.5", 0, false, "1"}, {"-2.5", 0, false, "-3"},
    };
    for (auto [text, d, sep, shown] : cases)
        EXPECT_EQ(MoneyText(*ParseMoney(QString::fromLatin1(text)), d, sep), QString::fromLatin1(shown)) << text;
    const std::pair<const char*, int64_t> parsed[] = {
        {"1,234.5", 12345000}, {".5", 5000}, {"5.", 50000}, {"-0.00005", 0}, {"0.00015", 2}, {"0.000151", 2},
    };
    for (auto [text, raw] : parsed) EXPECT_EQ(ParseMoney(QString::fromLatin1(text))->raw(), raw) << text;
    for (const char* bad : {"", "-", ".", "1e5", "+5", "1,", "9999999999999999"})
        EXPECT_FALSE(ParseMoney(QString::fromLatin1(bad)).has_value()) << bad;
    // Read as ParseMoney reads it: a text that is no figure (the box check refuses it first) is 0.
    EXPECT_EQ(BoxMoney("12abc").raw(), 0);
    EXPECT_EQ(BoxMoney(" 1,250 ").raw(), 12500000);
    EXPECT_EQ(BoxMoney("").raw(), 0);
}

// 수정 pressed while the barcode box still holds a new, unchecked barcode: checked then, as 저장
// does, never stored with the product's old barcode nor given one another product holds.
TEST_F(RegisterData, ModifyChecksTheTypedBarcodeAgain) {
    addProduct("000001", "김치찌개", "00001", 0, 0);
    addProduct("000002", "된장찌개", "00001", 0, 0);
    ASSERT_TRUE(gDBBasic.exec("INSERT INTO BarCode (Code, PCode) VALUES ('111', '000001'), ('222', '000002')"));
    ProductRegisterWindow f(gDBBasic);
    openOnFirstClass(f);
    pick(f, 1);
    ASSERT_EQ(f.txtCode->text(), "000001");
    f.txtinput[ProductRegisterWindow::BoxBarcode]->setText("333");
    f.btnModify_Click();
    EXPECT_EQ(*BarcodeOfProduct(gDBBasic, "000001"), "333");

    f.txtinput[ProductRegisterWindow::BoxBarcode]->setText("222");
    f.txtinput[ProductRegisterWindow::BoxName]->setText("김치찌개 특");
    f.btnModify_Click();
    EXPECT_EQ(prompts.texts(), QStringList{"존재하는 바코드입니다.  "});
    EXPECT_EQ(*BarcodeOfProduct(gDBBasic, "000001"), "333");
    EXPECT_EQ(value("SELECT PName FROM Product WHERE Code = '000001'").toString(), "김치찌개");
}

// Another station deleted the product shown: 삭제 says so and the list is read again without it.
TEST_F(RegisterData, DeletingAProductAnotherStationDeletedSaysSoAndRereadsTheList) {
    addProduct("000001", "김치찌개", "00001", 0, 0);
    addProduct("000002", "된장찌개", "00001", 0, 0);
    ProductRegisterWindow f(gDBBasic);
    openOnFirstClass(f);
    pick(f, 1);
    ASSERT_EQ(f.grdList->MaxRows(), 2);
    ASSERT_TRUE(gDBBasic.exec("DELETE FROM Product WHERE Code = '000001'"));  // the other station
    prompts.answer(MsgAnswer::Yes);
    f.btnDelete_Click();
    EXPECT_EQ(prompts.texts().last(), "다른 곳에서 이미 삭제한 상품입니다. 목록을 다시 조회합니다.");
    EXPECT_EQ(f.grdList->MaxRows(), 1);
    EXPECT_EQ(f.grdList->GetText(ProductRegisterWindow::lCode, 1), "000002");
    EXPECT_TRUE(f.txtCode->text().isEmpty());
}

// A product saved into a class another station has just deleted is refused inside the save's
// transaction: stored without its class it would be invisible, and adopted by the next new class.
TEST_F(RegisterData, SavingIntoAClassDeletedMeanwhileIsRefused) {
    ProductFields f;
    f.name = "잔치국수";
    const Result<QString> r = InsertProduct(gDBBasic, f, {"00007", "면류"}, "880");
    ASSERT_TRUE(r.refused());
    EXPECT_EQ(r.refusal().reason, Refusal::ClassGone);
    EXPECT_EQ(value("SELECT count(*) FROM Product").toInt(), 0);
    EXPECT_EQ(value("SELECT count(*) FROM BarCode").toInt(), 0);
    ShowResult(ProductAction::SaveProduct, r);
    EXPECT_EQ(prompts.last().caption, "상품저장 오류");
}

// Class names are checked inside the add's and the rename's transaction: another station may have
// taken the name since the screen looked.
TEST_F(RegisterData, ClassNamesAreCheckedInsideTheirTransaction) {
    addClass("00002", "주류");
    const Result<QString> added = InsertClass(gDBBasic, "주류");
    ASSERT_TRUE(added.refused());
    EXPECT_EQ(added.refusal().reason, Refusal::ClassNameTaken);
    const DoneResult renamed = RenameClass(gDBBasic, {"00001", "찌개류"}, "주류");
    ASSERT_TRUE(renamed.refused());
    EXPECT_EQ(renamed.refusal().reason, Refusal::ClassNameTaken);
    EXPECT_TRUE(RenameClass(gDBBasic, {"00002", "주류"}, "주류").ok());  // its own name, another case: no clash
    EXPECT_EQ(value("SELECT count(*) FROM PClass").toInt(), 2);
    EXPECT_EQ(value("SELECT ClassName FROM PClass WHERE Code = '00001'").toString(), "찌개류");
}

// A rename refused because another station holds the write lock says why, as every busy refusal.
TEST_F(RegisterData, ARenameRefusedByAnotherStationsLockSaysSo) {
    sql::Database other;
    ASSERT_TRUE(other.open(appState().gDBBasicFile));
    gDBBasic.exec("PRAGMA busy_timeout = 0");
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    const DoneResult r = RenameClass(gDBBasic, {"00001", "찌개류"}, "국물류");
    other.exec("ROLLBACK");
    ASSERT_TRUE(r.failed());
    EXPECT_EQ(r.failure().kind, DbErrorKind::Busy);
    ShowResult(ProductAction::RenameClass, r);
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_TRUE(prompts.last().text.startsWith("대분류명을 변경하는 중 오류가 발생했습니다.")) << prompts.last().text.toStdString();
    EXPECT_TRUE(prompts.last().text.contains(QString::number(SQLITE_BUSY))) << prompts.last().text.toStdString();
    EXPECT_EQ(value("SELECT ClassName FROM PClass WHERE Code = '00001'").toString(), "찌개류");
}

// A value its column refuses reaches the screen as a Korean sentence naming the field, never the
// engine's English text.
TEST_F(RegisterData, ColumnRefusalsNameTheField) {
    ProductFields f;
    f.name = QString(51, u'가');
    Result<QString> r = InsertProduct(gDBBasic, f, {"00001", "찌개류"}, "");
    ASSERT_TRUE(r.refused());
    ShowResult(ProductAction::SaveProduct, r);
    EXPECT_EQ(prompts.last().text, "[상품명]에는 50자까지 입력할 수 있습니다.");
    f.name = "김치찌개";
    f.unit = QString(21, u'g');
    r = InsertProduct(gDBBasic, f, {"00001", "찌개류"}, "");
    ShowResult(ProductAction::SaveProduct, r);
    EXPECT_EQ(prompts.last().text, "[단위]에는 20자까지 입력할 수 있습니다.");
    const Result<QString> cls = InsertClass(gDBBasic, QString(51, u'류'));
    ShowResult(ProductAction::AddClass, cls);
    EXPECT_EQ(prompts.last().text, "[대분류명]에는 50자까지 입력할 수 있습니다.");
    EXPECT_EQ(value("SELECT count(*) FROM Product").toInt(), 0);
}

// A table made unreadable inside every write path: the failure comes back as a value and its box is
// shown after the transaction ended, never while the write lock is held.
TEST_F(RegisterData, NoBoxHoldsTheWriteLockWhenAReadFailsInsideAWrite) {
    addProduct("000001", "김치찌개", "00001", 10, 10);
    ProductFields f;
    f.name = "새 상품";
    // Read as the windows read them, before the table is made unreadable.
    const ProductRecord shown = loaded("000001");
    const ListedClass listed = classListed("00001");
    struct Case {
        const char* what;
        const char* table;  // made unreadable
        std::function<bool()> run;  // shows its result's box; false when refused or failed
    };
    const Case cases[] = {
        {"insert", "BarCode", [&] { return ShowResult(ProductAction::SaveProduct, InsertProduct(gDBBasic, f, {"00001", "찌개류"}, "880")); }},
        {"modify", "Sale", [&] { return ShowResult(ProductAction::ModifyProduct, ModifyProduct(gDBBasic, shown, f, "")); }},
        {"delete", "Buy", [&] { return ShowResult(ProductAction::DeleteProduct, DeleteProduct(gDBBasic, shown)); }},
        {"delete class", "Sale", [&] { return ShowResult(ProductAction::DeleteClass, DeleteClass(gDBBasic, listed)); }},
        {"add class", "PClass", [&] { return ShowResult(ProductAction::AddClass, InsertClass(gDBBasic, "면류")); }},
        {"rename class", "PClass", [&] { return ShowResult(ProductAction::RenameClass, RenameClass(gDBBasic, {"00001", "찌개류"}, "면류")); }},
        {"correction", "EditStock",
         [&] { return ShowResult(ProductAction::CorrectStock, SetCountedStock(gDBBasic, {"000001", "김치찌개"}, Decimal4::fromRaw(50000), QDate(2026, 3, 14))); }},
    };
    gDBBasic.exec("UPDATE Product SET NonStock = 1 WHERE Code = '000001'");  // modify reads the sales for its stock
    for (const Case& c : cases) {
        test::LockProbe probe(appState().gDBBasicFile);
        const QByteArray table(c.table);
        sqlite3_set_authorizer(
            gDBBasic.raw(),
            [](void* t, int action, const char* name, const char*, const char*, const char*) {
                return action == SQLITE_READ && name && qstrcmp(name, static_cast<const char*>(t)) == 0 ? SQLITE_DENY
                                                                                                        : SQLITE_OK;
            },
            const_cast<char*>(table.constData()));
        EXPECT_FALSE(c.run()) << c.what;
        sqlite3_set_authorizer(gDBBasic.raw(), nullptr, nullptr);
        ASSERT_EQ(probe.boxes.size(), 1) << c.what;
        EXPECT_FALSE(probe.locked[0]) << c.what << " " << probe.boxes[0].toStdString();
    }
    EXPECT_EQ(value("SELECT count(*) FROM Product").toInt(), 1);
    EXPECT_EQ(value("SELECT count(*) FROM PClass").toInt(), 1);
}

// A refusal box left open must not hold the write lock: the other stations' orders and sales
// would fail with "database is locked" for as long as it stays on screen.
TEST_F(RegisterData, NoRefusalBoxHoldsTheWriteLock) {
    addClass("00002", "주류");
    addProduct("000001", "김치찌개", "00001", 10, 10);
    addProduct("000002", "된장찌개", "00002", 10, 10);
    ASSERT_TRUE(gDBBasic.exec("INSERT INTO BarCode (Code, PCode) VALUES ('111', '000001')"));
    addOpenLine(3, "000001", 1);

    test::LockProbe probe(appState().gDBBasicFile);
    EXPECT_FALSE(ShowResult(ProductAction::SaveProduct, InsertProduct(gDBBasic, named("새 상품"), {"00001", "찌개류"}, "111")));
    EXPECT_FALSE(ShowResult(ProductAction::ModifyProduct, ModifyProduct(gDBBasic, loaded("000002"), named("된장찌개"), "111")));
    EXPECT_FALSE(
        ShowResult(ProductAction::ModifyProduct, ModifyProduct(gDBBasic, loaded("000009"), named("없는 상품"), QString())));
    EXPECT_FALSE(ShowResult(ProductAction::DeleteProduct, DeleteProduct(gDBBasic, loaded("000001"))));
    EXPECT_FALSE(ShowResult(ProductAction::DeleteClass, DeleteClass(gDBBasic, classListed("00001"))));
    EXPECT_FALSE(ShowResult(ProductAction::CorrectStock, SetCountedStock(gDBBasic, {"000009", "없는 상품"}, Decimal4::fromRaw(50000), QDate(2026, 3, 14))));
    ASSERT_EQ(probe.boxes.size(), 6);
    for (int i = 0; i < probe.boxes.size(); ++i) EXPECT_FALSE(probe.locked[i]) << probe.boxes[i].toStdString();
}
