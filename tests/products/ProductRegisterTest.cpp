/*
 * Exercises the products library directly on gDBBasic, without the window: code proposals, input
 * parsing, inserting, modifying and deleting products and classes, display order, listing and
 * search. Each test starts from the fixture's trader plus classes 00001 and 00002 added in SetUp.
 * Calls return Result, DoneResult or Outcome values, checked with ok, refused or failed, and
 * refusal reasons are compared. ShowResult turns a result into prompts, which the fixture's
 * ScriptedPrompter records so message texts and counts can be checked. Database state after each
 * call is read back with value, nowStock and BarcodeOfProduct.
 */
#include <functional>

#include "ProductFixture.h"
#include "products/ProductMessages.h"
#include "products/ProductRegister.h"

using namespace pel;
using namespace pel::products;
using pel::test::ProductDb;

namespace {
class Register : public ProductDb {
protected:
    // Two used classes, so every test can file products under 00001 or 00002, and class codes
    // start above them.
    void SetUp() override {
        ProductDb::SetUp();
        addClass("00001", "찌개류");
        addClass("00002", "주류");
    }
    // Only name, opening stock, the non-stock flag and display order are set; every other field
    // keeps the ProductFields defaults.
    ProductFields fields(const QString& name, double base, bool nonStock = false, long sortOrd = 1) {
        ProductFields f;
        f.name = name;
        f.baseStock = base;
        f.nonStock = nonStock;
        f.sortOrd = sortOrd;
        return f;
    }
};
}  // namespace

// The next code is the highest six-digit numeric product code plus one, zero padded. Codes 000001
// to 000009 with 000005 deleted give 000010, not the freed 000005.
TEST_F(Register, NextCodesAreHighestNumericPlusOne) {
    EXPECT_EQ(*NextProductCode(gDBBasic), "000001");
    // arg(i, 6, 10, '0') pads to six digits, so 1 becomes 000001.
    for (int i = 1; i <= 9; ++i) addProduct(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), "p", "00001", 0, 0);
    gDBBasic.exec("DELETE FROM Product WHERE Code = '000005'");
    EXPECT_EQ(*NextProductCode(gDBBasic), "000010");  // not the gap
    addProduct("A00099", "떠돌이 코드", "00001", 0, 0);
    EXPECT_EQ(*NextProductCode(gDBBasic), "000010");  // a code that is not a number decides nothing

    // Classes 00001 to 00007 exist with 00004 deleted, so the highest is 00007 and the next class
    // code is 00008.
    for (int i = 3; i <= 7; ++i) addClass(QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("c%1").arg(i));
    gDBBasic.exec("DELETE FROM PClass WHERE Code = '00004'");
    EXPECT_EQ(*NextClassCode(gDBBasic), "00008");
}

TEST_F(Register, InputRules) {
    // BarcodeDigits keeps digits only, so dashes and blanks vanish and a code of letters alone
    // becomes empty.
    EXPECT_EQ(BarcodeDigits("12-34 5"), "12345");
    EXPECT_EQ(BarcodeDigits("ab"), "");
    // LeadingNumber skips leading blanks, reads the digits at the start and stops at the first
    // other character; with no leading digits it gives 0.
    const std::pair<const char*, double> lead[] = {{"007", 7}, {"12abc", 12}, {"abc", 0}, {"", 0}, {" 3", 3}};
    for (auto [t, v] : lead) EXPECT_EQ(LeadingNumber(t), v) << t;
    // Thousands separators are ignored, and an empty box counts as 0.
    EXPECT_EQ(BoxNumber("1,250"), 1250);
    EXPECT_EQ(BoxNumber(""), 0);
    // Only tax types 0 and 1 have words; a box reading "1" gives 1 and one reading "7" gives 0.
    EXPECT_EQ(TaxTypeWord(0), "면세");
    EXPECT_EQ(TaxTypeWord(1), "과세");
    EXPECT_EQ(TaxTypeWord(2), "");
    EXPECT_EQ(TaxBoxValue("7"), 0);
    EXPECT_EQ(TaxBoxValue("1"), 1);
}

TEST_F(Register, StockFieldsThroughInsertAndModify) {
    // New: opening stock becomes the running stock; not stock-managed keeps 0.
    auto a = InsertProduct(gDBBasic, fields("김치찌개", 1250), {"00001", "찌개류"}, "880100");
    // Codes come from NextProductCode, so the first insert on the empty table is 000001, and its
    // barcode row is written with it.
    ASSERT_EQ(*a, "000001");
    EXPECT_EQ(nowStock("000001"), 1250);
    EXPECT_EQ(*BarcodeOfProduct(gDBBasic, "000001"), "880100");
    auto b = InsertProduct(gDBBasic, fields("소주", 40, true), {"00002", "주류"}, "880200");
    ASSERT_EQ(*b, "000002");
    // Flagged non-stock, the product's running stock is 0 although an opening 40 was given, and
    // NonStock is stored as 1.
    EXPECT_EQ(nowStock("000002"), 0);
    EXPECT_EQ(value("SELECT NonStock FROM Product WHERE Code = '000002'").toInt(), 1);

    struct Step {
        const char* what;
        QString code;
        ProductFields f;
        double expectStock;
    };
    // A running 12 over an opening 10 sets up the first step. Raising the opening stock to 15 is
    // expected to move the running stock by the difference: 12 + (15 - 10) = 17.
    gDBBasic.exec("UPDATE Product SET BaseStock = 10, NowStock = 12 WHERE Code = '000001'");
    // 000002 becomes stock-managed: opening 20 + bought 30 - open lines 4 - sold 6 - corrected 2,
    // whatever its stored opening stock was.
    addBuy(1, "2026-03-01", "000002", 30);
    addOpenLine(1, "000002", 4);
    addSold("000002", "2026-03-02-20-00-00", 6);
    addCorrection(1, "2026-03-03", "000002", -2);
    // Steps run in order on the same rows. The second starts from 000001 at 17, and the third
    // depends on the history rows written just above.
    const Step steps[] = {
        {"stays managed, opening 10 -> 15", "000001", fields("김치찌개", 15), 17},
        {"ticking 비재고", "000001", fields("김치찌개", 15, true), 0},
        {"becomes managed", "000002", fields("소주", 20), 38},
    };
    for (const auto& s : steps) {
        prompts.clear();
        // loaded reads the row as stored now, so each step modifies the previous step's result;
        // the empty barcode leaves the barcode alone.
        const Result<Modified> out = ModifyProduct(gDBBasic, loaded(s.code), s.f, QString());
        EXPECT_TRUE(ShowResult(ProductAction::ModifyProduct, out)) << s.what;
        EXPECT_DOUBLE_EQ(nowStock(s.code), s.expectStock) << s.what;
        // A successful modify shown through ShowResult puts up no message.
        EXPECT_EQ(prompts.count(), 0u) << s.what;
    }
}

TEST_F(Register, ModifyRefusesUnreadableStockAndForeignBarcode) {
    ASSERT_TRUE(InsertProduct(gDBBasic, fields("김치찌개", 10), {"00001", "찌개류"}, "111"));
    ASSERT_TRUE(InsertProduct(gDBBasic, fields("된장찌개", 10), {"00001", "찌개류"}, "222"));

    // Stored stock that cannot be read: refused, never written as 0.
    gDBBasic.exec("UPDATE Product SET NowStock = NULL WHERE Code = '000001'");
    const Result<Modified> unreadable = ModifyProduct(gDBBasic, loaded("000001"), fields("바뀐 이름", 12), "111");
    // A NULL running stock is refused as StockUnreadable. The new name is not written, NowStock
    // stays NULL, and ShowResult puts up exactly one message.
    ASSERT_TRUE(unreadable.refused());
    EXPECT_EQ(unreadable.refusal().reason, Refusal::StockUnreadable);
    ShowResult(ProductAction::ModifyProduct, unreadable);
    EXPECT_EQ(value("SELECT PName FROM Product WHERE Code = '000001'").toString(), "김치찌개");
    EXPECT_TRUE(value("SELECT NowStock FROM Product WHERE Code = '000001'").isNull());
    EXPECT_EQ(prompts.count(), 1u);

    // Its own barcode passes; another product's is refused and nothing is written.
    prompts.clear();
    // Giving a product its own barcode back counts as free.
    EXPECT_TRUE(ShowResult(ProductAction::ModifyProduct, ModifyProduct(gDBBasic, loaded("000002"), fields("된장찌개 특", 10), "222")));
    EXPECT_EQ(prompts.count(), 0u);
    // 111 belongs to 000001, so it is refused as BarcodeTaken, and neither the name nor the
    // barcode of 000002 changes.
    const Result<Modified> taken = ModifyProduct(gDBBasic, loaded("000002"), fields("된장찌개 대", 10), "111");
    ASSERT_TRUE(taken.refused());
    EXPECT_EQ(taken.refusal().reason, Refusal::BarcodeTaken);
    ShowResult(ProductAction::ModifyProduct, taken);
    EXPECT_EQ(prompts.texts(), QStringList{"존재하는 바코드입니다. 다시 입력하세요."});
    EXPECT_EQ(value("SELECT PName FROM Product WHERE Code = '000002'").toString(), "된장찌개 특");
    EXPECT_EQ(*BarcodeOfProduct(gDBBasic, "000002"), "222");
    // A new barcode replaces the product's row; an empty one leaves it alone.
    EXPECT_TRUE(ModifyProduct(gDBBasic, loaded("000002"), fields("된장찌개", 10), "333").ok());
    EXPECT_TRUE(ModifyProduct(gDBBasic, loaded("000002"), fields("된장찌개", 10), "").ok());
    EXPECT_EQ(*BarcodeOfProduct(gDBBasic, "000002"), "333");
    EXPECT_EQ(value("SELECT count(*) FROM BarCode WHERE PCode = '000002'").toInt(), 1);
}

TEST_F(Register, ABarcodeTheDatabaseRefusesIsReportedAsAnErrorNotAsTaken) {
    ASSERT_TRUE(InsertProduct(gDBBasic, fields("김치찌개", 10), {"00001", "찌개류"}, "111"));
    // The trigger aborts every update of BarCode, so changing 111 to 999 fails inside the
    // database, not on the taken-barcode check.
    ASSERT_TRUE(gDBBasic.exec("CREATE TRIGGER NoBarcodeChange BEFORE UPDATE ON BarCode "
                              "BEGIN SELECT RAISE(ABORT, 'barcode write refused'); END"));
    prompts.clear();
    const Result<Modified> failed = ModifyProduct(gDBBasic, loaded("000001"), fields("김치찌개 특", 10), "999");
    EXPECT_TRUE(failed.failed());
    ShowResult(ProductAction::ModifyProduct, failed);
    ASSERT_EQ(prompts.count(), 1u);
    // The result is failed, not refused, so its message carries the database error text instead of
    // the taken-barcode sentence.
    EXPECT_TRUE(prompts.last().text.contains("Error 1811 (저장할 수 없는 값이 있어 저장하지 못했습니다.")) << prompts.last().text.toStdString();
    EXPECT_FALSE(prompts.last().text.contains("존재하는 바코드"));
    // The name stays as well, so the product's change does not remain when its barcode write
    // fails.
    EXPECT_EQ(value("SELECT PName FROM Product WHERE Code = '000001'").toString(), "김치찌개");
    EXPECT_EQ(*BarcodeOfProduct(gDBBasic, "000001"), "111");
}

TEST_F(Register, DeleteRefusedWhileOpenLinesOrPurchasesReferToTheProduct) {
    ASSERT_TRUE(InsertProduct(gDBBasic, fields("김치찌개", 10), {"00001", "찌개류"}, "111"));
    ASSERT_TRUE(InsertProduct(gDBBasic, fields("맥주", 10), {"00002", "주류"}, "222"));
    ASSERT_TRUE(InsertProduct(gDBBasic, fields("소주", 10), {"00002", "주류"}, "333"));
    // 000002 gets a purchase and 000001 an open order line on table 5; 000003 has neither.
    addBuy(1, "2026-03-01", "000002", 24);
    addOpenLine(5, "000001", 1);

    const std::pair<const char*, const char*> refused[] = {
        {"000001", "[김치찌개] 상품은 계산하지 않은 테이블의 주문에 있으므로 삭제할 수 없습니다."},
        {"000002", "[맥주] 상품은 매입 내역에 있으므로 삭제할 수 없습니다."},
    };
    // Each refusal has reason InUse and a message naming the product and what uses it. Its Product
    // and BarCode rows remain.
    for (auto [code, text] : refused) {
        prompts.clear();
        const DoneResult r = DeleteProduct(gDBBasic, loaded(code));
        ASSERT_TRUE(r.refused()) << code;
        EXPECT_EQ(r.refusal().reason, Refusal::InUse) << code;
        ShowResult(ProductAction::DeleteProduct, r);
        EXPECT_EQ(prompts.texts(), QStringList{text});
        EXPECT_EQ(value("SELECT count(*) FROM Product WHERE Code = ?", {QString(code)}).toInt(), 1);
        EXPECT_EQ(value("SELECT count(*) FROM BarCode WHERE PCode = ?", {QString(code)}).toInt(), 1);
    }
    // A free product goes with its barcode, which another product may then take.
    EXPECT_TRUE(DeleteProduct(gDBBasic, loaded("000003")).ok());
    EXPECT_EQ(value("SELECT count(*) FROM Product WHERE Code = '000003'").toInt(), 0);
    EXPECT_FALSE(*BarcodeExists(gDBBasic, "333", ""));
    // 000001 takes 333 with its stored fields otherwise unchanged; 000002 then finds it taken.
    EXPECT_TRUE(ModifyProduct(gDBBasic, loaded("000001"), loaded("000001").f, "333").ok());
    const Result<Modified> taken = ModifyProduct(gDBBasic, loaded("000002"), loaded("000002").f, "333");
    ASSERT_TRUE(taken.refused());
    EXPECT_EQ(taken.refusal().reason, Refusal::BarcodeTaken);
    EXPECT_EQ(*BarcodeOfProduct(gDBBasic, "000001"), "333");
    // The third argument names a product whose own row does not count. 333 exists for 000002
    // because 000001 holds it, but not for 000001 itself; an empty third argument counts every
    // row.
    EXPECT_TRUE(*BarcodeExists(gDBBasic, "333", "000002"));
    EXPECT_FALSE(*BarcodeExists(gDBBasic, "333", "000001"));
}

TEST_F(Register, ClassesNamesAndDelete) {
    // Class 00003 is not used, so LoadClassList leaves it out, but its name and code still count.
    addClass("00003", "안주", /*used*/ false);
    EXPECT_TRUE(*ClassNameExists(gDBBasic, "안주"));  // a class not listed still holds its name
    EXPECT_TRUE(*ClassNameExists(gDBBasic, "찌개류"));
    // Name matching ignores letter case, so Soup is found as SOUP.
    gDBBasic.exec("UPDATE PClass SET ClassName = 'Soup' WHERE Code = '00001'");
    EXPECT_TRUE(*ClassNameExists(gDBBasic, "SOUP"));
    EXPECT_FALSE(*ClassNameExists(gDBBasic, "면류"));
    const auto listed = LoadClassList(gDBBasic);
    ASSERT_TRUE(listed);
    // Only the two used classes are listed, with 주류 second.
    ASSERT_EQ(listed->size(), 2u);
    EXPECT_EQ(listed->at(1).name, "주류");

    // 00003 exists though unused, so the new class gets 00004.
    EXPECT_EQ(*InsertClass(gDBBasic, "면류"), "00004");
    EXPECT_TRUE(RenameClass(gDBBasic, {"00004", "면류"}, "국수").ok());
    // Renaming a class code that is not stored is not ok.
    EXPECT_FALSE(RenameClass(gDBBasic, {"00099", "없는 분류"}, "없음").ok());

    ASSERT_TRUE(InsertProduct(gDBBasic, fields("맥주", 10), {"00002", "주류"}, "111"));
    ASSERT_TRUE(InsertProduct(gDBBasic, fields("소주", 10), {"00002", "주류"}, "222"));
    ASSERT_TRUE(InsertProduct(gDBBasic, fields("잔치국수", 0), {"00004", "국수"}, "333"));
    ASSERT_TRUE(InsertProduct(gDBBasic, fields("비빔국수", 0), {"00004", "국수"}, "444"));
    // The purchase on 000002 (소주) makes class 00002 undeletable; the products of class 00004 have
    // no history.
    addBuy(1, "2026-03-01", "000002", 20);

    // DeleteClass takes the class as the window lists it, with its products. A refusal names each
    // product in use with what uses it, and nothing in the class is removed.
    const DoneResult refused = DeleteClass(gDBBasic, classListed("00002"));
    ASSERT_TRUE(refused.refused());
    ShowResult(ProductAction::DeleteClass, refused);
    EXPECT_EQ(prompts.last().caption, "대분류 삭제");
    EXPECT_TRUE(prompts.last().text.contains("소주 : 매입 내역"));
    EXPECT_EQ(value("SELECT count(*) FROM Product WHERE ClassCode = '00002'").toInt(), 2);
    EXPECT_EQ(value("SELECT count(*) FROM PClass WHERE Code = '00002'").toInt(), 1);

    // A class whose products are all free goes with its products and their barcodes 333 and 444;
    // 111 and 222 remain.
    EXPECT_TRUE(DeleteClass(gDBBasic, classListed("00004")).ok());
    EXPECT_EQ(value("SELECT count(*) FROM Product WHERE ClassCode = '00004'").toInt(), 0);
    EXPECT_EQ(value("SELECT count(*) FROM BarCode WHERE Code IN ('333', '444')").toInt(), 0);
    EXPECT_EQ(value("SELECT count(*) FROM PClass WHERE Code = '00004'").toInt(), 0);
    EXPECT_EQ(value("SELECT count(*) FROM BarCode").toInt(), 2);
}

TEST_F(Register, DisplayOrderProposalShiftAndReset) {
    // The proposal is the highest display order in use, or 1 when none is above 0. An empty table
    // gives 1, orders 1, 4, 4 give 4, and all 0 give 1.
    EXPECT_EQ(*ProposeSortOrd(gDBBasic), 1);  // empty table
    addProduct("000001", "a", "00001", 0, 0, false, 1);
    addProduct("000002", "b", "00001", 0, 0, false, 4);
    addProduct("000003", "c", "00002", 0, 0, false, 4);
    EXPECT_EQ(*ProposeSortOrd(gDBBasic), 4);
    gDBBasic.exec("UPDATE Product SET SortOrd = 0");
    EXPECT_EQ(*ProposeSortOrd(gDBBasic), 1);

    gDBBasic.exec("UPDATE Product SET SortOrd = 3 WHERE Code = '000001'");
    gDBBasic.exec("UPDATE Product SET SortOrd = 5 WHERE Code = '000002'");
    gDBBasic.exec("UPDATE Product SET SortOrd = 7 WHERE Code = '000003'");
    auto orders = [&] {
        return QStringLiteral("%1 %2 %3").arg(value("SELECT SortOrd FROM Product WHERE Code='000001'").toInt())
            .arg(value("SELECT SortOrd FROM Product WHERE Code='000002'").toInt())
            .arg(value("SELECT SortOrd FROM Product WHERE Code='000003'").toInt());
    };
    // 3 -> 3: no shift.
    EXPECT_FALSE(ModifyProduct(gDBBasic, loaded("000001"), fields("a", 0, false, 3), "")->shifted);
    EXPECT_EQ(orders(), "3 5 7");
    // 3 -> 5: every product at 5 or later, of every class, moves back; the gap at 3 stays.
    EXPECT_TRUE(ModifyProduct(gDBBasic, loaded("000001"), fields("a", 0, false, 5), "")->shifted);
    EXPECT_EQ(orders(), "5 6 8");
    // An emptied order box stores 0 and moves every positive order back.
    EXPECT_TRUE(ModifyProduct(gDBBasic, loaded("000002"), fields("b", 0, false, 0), "")->shifted);
    EXPECT_EQ(orders(), "6 0 9");

    // Reset sets every order to 1 and returns 3, one for each product here.
    EXPECT_EQ(*ResetSortOrd(gDBBasic), 3);
    EXPECT_EQ(orders(), "1 1 1");
}

TEST_F(Register, ProductListOrderAndSearch) {
    addProduct("000001", "소주", "00002", 0, 0, false, 2);
    addProduct("000002", "맥주", "00002", 0, 0, false, 1, 0, "500ml");
    addProduct("000003", "맥주", "00002", 0, 0, false, 1, 0, "330ml");
    addProduct("000004", "100% 주스", "00002", 0, 0, false, 3);
    addProduct("000005", "Cola_Zero", "00002", 0, 0, false, 3);
    // 000006 names class 00099, which is not stored. It is left out of the class's list but still
    // found by search.
    addProduct("000006", "Cola Light", "00099", 0, 0, false, 3);  // its class is gone
    const auto rows = LoadProductRows(gDBBasic, "00002");
    ASSERT_TRUE(rows);
    QStringList got;
    for (const auto& r : *rows) got << r.code;
    // Display order comes first: 000003 and 000002 at order 1, then 000001 at 2, then 000004 and
    // 000005 at 3.
    EXPECT_EQ(got, (QStringList{"000003", "000002", "000001", "000004", "000005"}));

    auto codes = [](const Outcome<std::vector<SearchRow>>& r) {
        QStringList out;
        for (const auto& x : *r) out << x.code;
        return out;
    };
    // Search text is matched literally, with % and _ not acting as wildcards. So "%" finds only
    // "100% 주스", and "a_" finds only Cola_Zero, not Cola Light.
    EXPECT_EQ(codes(SearchProducts(gDBBasic, "%", 0)), QStringList{"000004"});     // typed literally
    EXPECT_EQ(codes(SearchProducts(gDBBasic, "a_", 0)), QStringList{"000005"});    // "_" is not a wildcard
    // Matching ignores case, and the product with no class comes first in both modes.
    EXPECT_EQ(codes(SearchProducts(gDBBasic, "cola", 0)), (QStringList{"000006", "000005"}));  // no class first
    EXPECT_EQ(codes(SearchProducts(gDBBasic, "COLA", 1)), (QStringList{"000006", "000005"}));
    // An empty search lists all 6 products, including the one without a class. The quote-laden
    // text finds nothing, because it is taken as a plain search string.
    EXPECT_EQ(SearchProducts(gDBBasic, "", 0)->size(), 6u);
    EXPECT_EQ(SearchProducts(gDBBasic, "' OR 1=1 --", 0)->size(), 0u);
}

// A deleted product's code stays taken while any row still refers to it: a new product given that
// code would inherit the old one's history and its stock recomputed from history would be wrong.
TEST_F(Register, ProductCodesAreNeverReusedWhileAnyTableRefersToThem) {
    struct Case {
        const char* what;
        std::function<void()> refer;  // leaves a row referring to 000009
        QString expected;
    };
    const Case cases[] = {
        {"no trace left", [] {}, "000009"},
        {"sales history", [this] { addSold("000009", "2026-01-04-12-00-00", 1); }, "000010"},
        {"open order line", [this] { addOpenLine(1, "000009", 1); }, "000010"},
        {"purchase line", [this] { addBuy(1, "2026-01-02", "000009", 3); }, "000010"},
        {"stock correction", [this] { addCorrection(1, "2026-01-03", "000009", -1); }, "000010"},
        {"barcode", [] { gDBBasic.exec("INSERT INTO BarCode (Code, PCode) VALUES ('99', '000009')"); }, "000010"},
    };
    for (const auto& c : cases) {
        // Foreign keys are off while the tables are emptied and the reference row is written, so a
        // purchase line can refer to 000009 with no such product. They go back on before the code
        // is asked for.
        gDBBasic.exec("PRAGMA foreign_keys = OFF");  // purchase lines refer to products by key
        for (const char* t : {"Sale", "SaleView", "EditStock", "BarCode", "Buy", "Product"})
            ASSERT_TRUE(gDBBasic.exec(QStringLiteral("DELETE FROM %1").arg(t)));
        addProduct("000008", "두부", "00001", 0, 0);
        c.refer();
        gDBBasic.exec("PRAGMA foreign_keys = ON");
        // With only 000008 left, the next code is 000009, unless a row in any of these tables
        // still refers to 000009; then it is 000010.
        EXPECT_EQ(*NextProductCode(gDBBasic), c.expected) << c.what;
    }
    // Codes of another width or not all digits in a history table decide nothing.
    ASSERT_TRUE(gDBBasic.exec("DELETE FROM BarCode"));
    addSold("A99999", "2026-01-05-12-00-00", 1);
    addSold("12345", "2026-01-05-12-00-00", 1);
    EXPECT_EQ(*NextProductCode(gDBBasic), "000009");
}

TEST_F(Register, ClassCodesAreNeverReusedWhileAProductRefersToThem) {
    addClass("00003", "면류");
    // Class 00007 survives only as a product's ClassCode, yet it still counts as used, so the next
    // class code is 00008 and InsertClass takes it.
    addProduct("000001", "잔치국수", "00007", 0, 0);  // a class deleted while a product kept its code
    EXPECT_EQ(*NextClassCode(gDBBasic), "00008");
    EXPECT_EQ(*InsertClass(gDBBasic, "생선류"), "00008");
}

// A barcode taken by another station after the screen checked it: the insert is refused with the
// screen's own message, and no product or second barcode row is written.
TEST_F(Register, NewProductNeverTakesABarcodeAlreadyInUse) {
    ASSERT_EQ(*InsertProduct(gDBBasic, fields("김치찌개", 0), {"00001", "찌개류"}, "880100"), "000001");
    prompts.clear();

    // ShowResult returns false for the refused insert and puts up the barcode message with its
    // caption. No product is written, and 880100 still belongs to 000001.
    EXPECT_FALSE(ShowResult(ProductAction::SaveProduct, InsertProduct(gDBBasic, fields("된장찌개", 0), {"00001", "찌개류"}, "880100")));
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, "존재하는 바코드입니다.  ");
    EXPECT_EQ(prompts.last().caption, "바코드입력오류");
    EXPECT_EQ(value("SELECT count(*) FROM Product").toInt(), 1);
    EXPECT_EQ(value("SELECT count(*) FROM BarCode WHERE Code = '880100'").toInt(), 1);
    EXPECT_EQ(value("SELECT PCode FROM BarCode WHERE Code = '880100'").toString(), "000001");

    // A free barcode still goes through.
    EXPECT_EQ(*InsertProduct(gDBBasic, fields("된장찌개", 0), {"00001", "찌개류"}, "880200"), "000002");
    EXPECT_EQ(*BarcodeOfProduct(gDBBasic, "000002"), "880200");
}
