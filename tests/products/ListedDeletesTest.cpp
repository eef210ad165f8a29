// The product register deletes a product, deletes a class and renames a class only as its lists
// showed them. A code nothing refers to comes back after a delete, so another station can delete
// the product or class listed and register another under its code; then, and when the name changed
// or the class holds a product the window did not list, the write is refused with nothing stored,
// the window says so and reads its lists again. The other station is a second connection on the
// same files.
#include <functional>

#include "ProductFixture.h"
#include "platform/Spread.h"
#include "products/ProductMessages.h"
#include "products/ProductRegister.h"
#include "support/TableDump.h"

using namespace pel;
using namespace pel::products;
using pel::test::SpreadDriver;

namespace {

const QString kListedChanged = QStringLiteral("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요.");

template <class T>
std::optional<Refusal> listedRefusal(const Result<T>& r) {
    return r.refused() ? std::optional(r.refusal().reason) : std::nullopt;
}

// Station A lists 찌개류 (00001: 김치찌개 000001) and 면류 (00002: 냉면 000002); the codes of 면류
// and 냉면 are the highest, so once deleted they come back to the next class and product.
class ListedDeletes : public test::ProductDb {
protected:
    void SetUp() override {
        test::ProductDb::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(other.open(appState().gDBBasicFile));
        ASSERT_NO_FATAL_FAILURE(restore());
    }
    void TearDown() override {
        other.close();
        test::ProductDb::TearDown();
    }
    // The rows as station A listed them, whatever a case left.
    void restore() {
        for (const char* t : {"BarCode", "Product", "PClass"})
            ASSERT_TRUE(gDBBasic.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t))));
        addClass("00001", "찌개류");
        addClass("00002", "면류");
        addProduct("000001", "김치찌개", "00001", 0, 0);
        addProduct("000002", "냉면", "00002", 0, 0);
        ASSERT_TRUE(gDBBasic.exec("INSERT INTO BarCode (Code, PCode) VALUES ('8801', '000001'), ('8802', '000002')"));
    }
    static ProductFields named(const QString& name) {
        ProductFields f;
        f.name = name;
        f.sortOrd = 1;
        return f;
    }
    // Station B deletes 냉면 and registers 콜라 under 면류, who gets 000002.
    void productReplaced() {
        ASSERT_TRUE(DeleteProduct(other, loaded("000002", other)).ok());
        const Result<QString> added = InsertProduct(other, named("콜라"), classShown("00002", other), "9901");
        ASSERT_TRUE(added.ok());
        ASSERT_EQ(*added, "000002");
    }
    // Station B deletes 면류 (and 냉면 with it), adds the class 음료, who gets 00002, and 콜라 in it.
    void classReplaced() {
        ASSERT_TRUE(DeleteClass(other, classListed("00002", other)).ok());
        const Result<QString> cls = InsertClass(other, "음료");
        ASSERT_TRUE(cls.ok());
        ASSERT_EQ(*cls, "00002");
        const Result<QString> added = InsertProduct(other, named("콜라"), {"00002", "음료"}, "9901");
        ASSERT_TRUE(added.ok());
        ASSERT_EQ(*added, "000002");
    }
    void otherExec(const char* q) { ASSERT_TRUE(other.exec(QString::fromUtf8(q))) << q; }

    struct Case {
        const char* what;
        std::function<void()> meanwhile;       // what station B does after station A listed the rows
        std::optional<Refusal> refused;        // nullopt: the write goes through
    };
    // Each case from the rows as listed: a refused write stores nothing at all.
    template <class Write>
    void runCases(std::initializer_list<Case> cases, Write write) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            ASSERT_NO_FATAL_FAILURE(restore());
            ASSERT_NO_FATAL_FAILURE(c.meanwhile());
            const QStringList before = test::Dump(gDBBasic);
            const DoneResult r = write();
            EXPECT_EQ(listedRefusal(r), c.refused);
            if (c.refused) {
                EXPECT_EQ(test::Dump(gDBBasic), before);
            }
        }
    }
    sql::Database other;  // the other station
};

}  // namespace

// 삭제 of 냉면 as loaded: refused once its code holds another product or it has another name; its
// stock moving meanwhile (a sale) is no change of the product.
TEST_F(ListedDeletes, AProductIsDeletedOnlyAsLoaded) {
    const std::optional<ProductRecord> shown = *ReadProduct(gDBBasic, "000002");
    ASSERT_TRUE(shown);
    runCases({{"deleted, 콜라 registered under its code", [&] { productReplaced(); }, Refusal::Changed},
              {"renamed", [&] { otherExec("UPDATE Product SET PName = '물냉면' WHERE Code = '000002'"); }, Refusal::Changed},
              {"its stock moved", [&] { otherExec("UPDATE Product SET NowStock = 3 WHERE Code = '000002'"); }, std::nullopt},
              {"unchanged", [] {}, std::nullopt}},
             [&] { return DeleteProduct(gDBBasic, *shown); });
    // The last case went through: the product and its barcode are gone, the other kept.
    EXPECT_EQ(test::Rows(gDBBasic, "SELECT Code, PName FROM Product ORDER BY Code"), QStringList{"000001|김치찌개"});
    EXPECT_EQ(test::Rows(gDBBasic, "SELECT Code, PCode FROM BarCode ORDER BY Code"), QStringList{"8801|000001"});
}

// 대분류 삭제 of 면류 as listed with 냉면: refused once its code holds another class, it has another
// name, or it holds a product the window did not list (added, or listed under another name); a
// listed product deleted meanwhile is no matter.
TEST_F(ListedDeletes, AClassIsDeletedOnlyAsListed) {
    const ListedClass listed{"00002", "면류", {{"000002", "냉면"}}};
    runCases({{"deleted, 음료 added under its code", [&] { classReplaced(); }, Refusal::Changed},
              {"deleted, nothing in its place", [&] { ASSERT_TRUE(DeleteClass(other, classListed("00002", other)).ok()); }, Refusal::Changed},
              {"renamed", [&] { otherExec("UPDATE PClass SET ClassName = '국수류' WHERE Code = '00002'"); }, Refusal::Changed},
              {"a product added",
               [&] { ASSERT_TRUE(InsertProduct(other, named("물냉면"), {"00002", "면류"}, QString()).ok()); }, Refusal::Changed},
              {"its product replaced", [&] { productReplaced(); }, Refusal::Changed},
              {"its product deleted", [&] { ASSERT_TRUE(DeleteProduct(other, loaded("000002", other)).ok()); }, std::nullopt},
              {"unchanged", [] {}, std::nullopt}},
             [&] { return DeleteClass(gDBBasic, listed); });
    EXPECT_EQ(test::Rows(gDBBasic, "SELECT Code, ClassName FROM PClass ORDER BY Code"), QStringList{"00001|찌개류"});
    EXPECT_EQ(test::Rows(gDBBasic, "SELECT Code FROM Product ORDER BY Code"), QStringList{"000001"});
    EXPECT_EQ(test::Rows(gDBBasic, "SELECT Code FROM BarCode ORDER BY Code"), QStringList{"8801"});

    // A class whose products are in use is refused so first, as it always was.
    ASSERT_NO_FATAL_FAILURE(restore());
    ASSERT_NO_FATAL_FAILURE(productReplaced());
    addBuy(1, "2026-03-01", "000002", 2);  // 콜라 bought
    EXPECT_EQ(listedRefusal(DeleteClass(gDBBasic, listed)), Refusal::InUse);
}

// 대분류명 변경 of 면류 as listed: refused Changed once its code holds another class or it has
// another name; gone with nothing in its place it is still ClassGone, and a name taken still
// ClassNameTaken.
TEST_F(ListedDeletes, AClassIsRenamedOnlyAsListed) {
    runCases({{"deleted, 음료 added under its code", [&] { classReplaced(); }, Refusal::Changed},
              {"renamed", [&] { otherExec("UPDATE PClass SET ClassName = '냉면류' WHERE Code = '00002'"); }, Refusal::Changed},
              {"deleted, nothing in its place", [&] { ASSERT_TRUE(DeleteClass(other, classListed("00002", other)).ok()); }, Refusal::ClassGone},
              {"its name taken by another", [&] { otherExec("UPDATE PClass SET ClassName = '국수류' WHERE Code = '00001'"); },
               Refusal::ClassNameTaken},
              {"unchanged", [] {}, std::nullopt}},
             [&] { return RenameClass(gDBBasic, {"00002", "면류"}, "국수류"); });
    EXPECT_EQ(test::Rows(gDBBasic, "SELECT Code, ClassName FROM PClass ORDER BY Code"),
              (QStringList{"00001|찌개류", "00002|국수류"}));
}

// The repro at the window: A picks 냉면 in 면류; B deletes it and registers 콜라 under its code. A's
// 삭제 answered 예 says so, deletes nothing, and the list shows 콜라 with nothing loaded.
TEST_F(ListedDeletes, TheRegisterDeletesOnlyTheProductItShowed) {
    ProductRegisterWindow f(gDBBasic);
    f.show();
    f.InitForm();
    SpreadDriver(*f.grdClassList).clickCell(2, 2);
    SpreadDriver::flush();
    SpreadDriver(*f.grdList).clickCell(ProductRegisterWindow::lName, 1);
    SpreadDriver::flush();
    ASSERT_EQ(f.txtCode->text(), "000002");
    ASSERT_NO_FATAL_FAILURE(productReplaced());
    const QStringList before = test::Dump(gDBBasic);
    prompts.clear();
    prompts.answer(MsgAnswer::Yes);
    f.btnDelete_Click();
    SpreadDriver::flush();
    ASSERT_EQ(prompts.count(), 2u);
    EXPECT_EQ(prompts.texts().last(), kListedChanged);
    EXPECT_EQ(prompts.last().caption, "상품 삭제");
    EXPECT_EQ(test::Dump(gDBBasic), before);
    EXPECT_EQ(f.grdList->MaxRows(), 1);
    EXPECT_EQ(f.grdList->GetText(ProductRegisterWindow::lName, 1), "콜라");
    EXPECT_TRUE(f.txtCode->text().isEmpty());
    EXPECT_FALSE(f.btnDelete->isEnabled());

    // 콜라 picked as now listed goes.
    SpreadDriver(*f.grdList).clickCell(ProductRegisterWindow::lName, 1);
    SpreadDriver::flush();
    prompts.answer(MsgAnswer::Yes);
    f.btnDelete_Click();
    EXPECT_EQ(value("SELECT count(*) FROM Product WHERE Code = '000002'").toInt(), 0);
    EXPECT_EQ(value("SELECT count(*) FROM BarCode WHERE Code = '9901'").toInt(), 0);
}

// The repro at the window: A's class grid lists 면류 with 냉면. B replaces 면류 by 음료 with 콜라, or
// adds 물냉면 under 면류: A's 대분류 삭제 answered 예 says so, deletes nothing, and both grids read
// again. With nothing changed the class goes with its product.
TEST_F(ListedDeletes, TheRegisterDeletesOnlyTheClassItListed) {
    struct WindowCase {
        const char* what;
        std::function<void()> meanwhile;
        QStringList classNames;  // the class grid afterwards
        QStringList listNames;   // the product list afterwards (the class grid's row 2)
    };
    const WindowCase cases[] = {
        {"deleted, 음료 added under its code", [&] { classReplaced(); }, {"찌개류", "음료"}, {"콜라"}},
        {"a product added", [&] { ASSERT_TRUE(InsertProduct(other, named("물냉면"), {"00002", "면류"}, QString()).ok()); },
         {"찌개류", "면류"}, {"냉면", "물냉면"}},
        {"unchanged", [] {}, {"찌개류"}, {}},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(restore());
        ProductRegisterWindow f(gDBBasic);
        f.show();
        f.InitForm();
        SpreadDriver(*f.grdClassList).clickCell(2, 2);
        SpreadDriver::flush();
        ASSERT_EQ(f.grdList->GetText(ProductRegisterWindow::lName, 1), "냉면");
        ASSERT_NO_FATAL_FAILURE(c.meanwhile());
        const QStringList before = test::Dump(gDBBasic);
        const bool refused = c.classNames.size() == 2;
        prompts.clear();
        prompts.answer(MsgAnswer::Yes);
        f.deleteClass_Click();
        SpreadDriver::flush();
        if (refused) {
            EXPECT_EQ(prompts.texts(), (QStringList{"선택하신 대분류를 삭제하시겠습니까?", kListedChanged}));
            EXPECT_EQ(prompts.last().caption, "대분류 삭제");
            EXPECT_EQ(test::Dump(gDBBasic), before);
        } else {
            EXPECT_EQ(prompts.texts(), QStringList{"선택하신 대분류를 삭제하시겠습니까?"});
            EXPECT_EQ(value("SELECT count(*) FROM Product WHERE ClassCode = '00002'").toInt(), 0);
        }
        QStringList classNames, listNames;
        for (int r = 1; r <= f.classCount(); ++r) classNames << f.grdClassList->GetText(2, r);
        for (int r = 1; r <= f.grdList->MaxRows(); ++r) listNames << f.grdList->GetText(ProductRegisterWindow::lName, r);
        EXPECT_EQ(classNames, c.classNames);
        EXPECT_EQ(listNames, c.listNames);
    }
}

// The repro at the window: A's class grid lists 면류; B replaces it by 음료. A types 국수류 over 면류
// and answers 예: it says so, renames nothing, and the class grid and the product list read again.
TEST_F(ListedDeletes, TheRegisterRenamesOnlyTheClassItListed) {
    ProductRegisterWindow f(gDBBasic);
    f.show();
    f.InitForm();
    SpreadDriver d(*f.grdClassList);
    d.clickCell(2, 2);
    SpreadDriver::flush();
    ASSERT_EQ(f.grdList->GetText(ProductRegisterWindow::lName, 1), "냉면");
    ASSERT_NO_FATAL_FAILURE(classReplaced());
    const QStringList before = test::Dump(gDBBasic);
    prompts.clear();
    prompts.answer(MsgAnswer::Yes);
    d.press(Qt::Key_A, Qt::ControlModifier);
    d.type("국수류");
    d.press(Qt::Key_Return);
    SpreadDriver::flush();
    EXPECT_EQ(prompts.texts(), (QStringList{"대분류명을 변경하시겠습니까?", kListedChanged}));
    EXPECT_EQ(prompts.last().caption, "대분류명 변경");
    EXPECT_EQ(test::Dump(gDBBasic), before);
    EXPECT_EQ(f.grdClassList->GetText(2, 2), "음료");
    ASSERT_EQ(f.grdClassList->ActiveRow(), 2);
    EXPECT_EQ(f.grdList->MaxRows(), 1);
    EXPECT_EQ(f.grdList->GetText(ProductRegisterWindow::lName, 1), "콜라");
}

// The products a class delete passes as listed are those the list shows of that class: a list left
// showing another class's products lists none of it. Here 찌개류's list stays while 면류 is chosen,
// and B moves 김치찌개's code under 면류 (deletes both products, registers 김치찌개 there).
TEST_F(ListedDeletes, AClassDeletePassesOnlyTheProductsListedUnderIt) {
    ProductRegisterWindow f(gDBBasic);
    f.show();
    f.InitForm();
    SpreadDriver(*f.grdClassList).clickCell(2, 2);
    SpreadDriver::flush();
    f.LoadProductList("00001");
    ASSERT_EQ(f.grdList->GetText(ProductRegisterWindow::lCode, 1), "000001");
    ASSERT_TRUE(DeleteProduct(other, loaded("000002", other)).ok());
    ASSERT_TRUE(DeleteProduct(other, loaded("000001", other)).ok());
    const Result<QString> added = InsertProduct(other, named("김치찌개"), {"00002", "면류"}, QString());
    ASSERT_TRUE(added.ok());
    ASSERT_EQ(*added, "000001");
    const QStringList before = test::Dump(gDBBasic);
    prompts.clear();
    prompts.answer(MsgAnswer::Yes);
    f.deleteClass_Click();
    SpreadDriver::flush();
    EXPECT_EQ(prompts.texts(), (QStringList{"선택하신 대분류를 삭제하시겠습니까?", kListedChanged}));
    EXPECT_EQ(test::Dump(gDBBasic), before);
    EXPECT_EQ(f.grdList->GetText(ProductRegisterWindow::lName, 1), "김치찌개");  // 면류's list now
}

// A class deleted at another station with nothing in its place: the rename says so as it always did,
// stores nothing, and the class grid reads again, so the gone class is no longer listed.
TEST_F(ListedDeletes, ARenameOfAClassGoneElsewhereReadsTheClassesAgain) {
    ProductRegisterWindow f(gDBBasic);
    f.show();
    f.InitForm();
    SpreadDriver d(*f.grdClassList);
    d.clickCell(2, 2);
    SpreadDriver::flush();
    ASSERT_TRUE(DeleteClass(other, classListed("00002", other)).ok());
    const QStringList before = test::Dump(gDBBasic);
    prompts.clear();
    prompts.answer(MsgAnswer::Yes);
    d.press(Qt::Key_A, Qt::ControlModifier);
    d.type("국수류");
    d.press(Qt::Key_Return);
    SpreadDriver::flush();
    EXPECT_EQ(prompts.texts(), (QStringList{"대분류명을 변경하시겠습니까?", "대분류명을 변경하는 중 오류가 발생했습니다."}));
    EXPECT_EQ(test::Dump(gDBBasic), before);
    EXPECT_EQ(f.classCount(), 1);
    EXPECT_EQ(f.grdClassList->GetText(2, 1), "찌개류");
}

// The repro at the window: A's class grid lists 면류 and A starts a new product in it; B deletes 면류
// and adds 음료, who takes its code, or renames 면류. A's 저장 says so, stores nothing, and the class
// grid reads again. With nothing changed the product goes under 면류.
TEST_F(ListedDeletes, TheRegisterSavesANewProductOnlyUnderTheClassItListed) {
    struct SaveCase {
        const char* what;
        std::function<void()> meanwhile;
        const char* secondClass;  // the class grid's row 2 afterwards
    };
    const SaveCase cases[] = {
        {"deleted, 음료 added under its code", [&] { classReplaced(); }, "음료"},
        {"renamed", [&] { otherExec("UPDATE PClass SET ClassName = '국수류' WHERE Code = '00002'"); }, "국수류"},
        {"unchanged", [] {}, "면류"},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(restore());
        ProductRegisterWindow f(gDBBasic);
        f.show();
        f.InitForm();
        SpreadDriver(*f.grdClassList).clickCell(2, 2);
        SpreadDriver::flush();
        f.btnNew_Click();
        f.txtinput[ProductRegisterWindow::BoxBarcode]->setText("8803");
        f.txtinput[ProductRegisterWindow::BoxName]->setText("물냉면");
        ASSERT_NO_FATAL_FAILURE(c.meanwhile());
        const QStringList before = test::Dump(gDBBasic);
        prompts.clear();
        f.btnSave_Click();
        SpreadDriver::flush();
        const bool refused = QString::fromUtf8(c.secondClass) != "면류";
        if (refused) {
            EXPECT_EQ(prompts.texts(), QStringList{kListedChanged});
            EXPECT_EQ(prompts.last().caption, "상품저장 오류");
            EXPECT_EQ(test::Dump(gDBBasic), before);
        } else {
            EXPECT_EQ(prompts.texts(), QStringList{});
            EXPECT_EQ(test::Rows(gDBBasic, "SELECT p.PName, c.ClassName, b.Code FROM Product p JOIN PClass c ON c.Code = "
                                           "p.ClassCode JOIN BarCode b ON b.PCode = p.Code WHERE p.PName = '물냉면'"),
                      QStringList{"물냉면|면류|8803"});
        }
        EXPECT_EQ(f.grdClassList->GetText(2, 2), QString::fromUtf8(c.secondClass));
    }
}
