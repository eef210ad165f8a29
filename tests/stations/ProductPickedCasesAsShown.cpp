// Cases of the product a window picked (WritesAsShown.h): the menu board's order of the product a
// button showed, the product register's new product under the class its grid listed, and its 수정
// of the product as loaded with the barcode and the display order changed at the other station.
#include <gtest/gtest.h>

#include <functional>

#include "products/ProductRegister.h"
#include "stations/WritesAsShown.h"
#include "tables/TableService.h"

namespace pel::test::asshown {
namespace picked {

QString u(const char* s) { return QString::fromUtf8(s); }

template <class T>
Answer pickedProductAnswer(const products::Result<T>& r) {
    return AnswerOf(r, {products::Refusal::Changed, products::Refusal::ProductGone, products::Refusal::ClassGone});
}

Answer pickedServiceAnswer(const Outcome<tables::LineResult>& o) {
    if (!o) return Failed(o.failure().description);
    if (o->refusal == tables::Refusal::None) return Written();
    if (o->refusal == tables::Refusal::ProductChanged || o->refusal == tables::Refusal::NoProduct) return Refused();
    return Failed(QStringLiteral("refused for another reason: ") + tables::RefusalText(o->refusal));
}

// ------------------------------------------------------------------ the menu board

void pickedAddProduct(sql::Database& db, const char* code, const char* name, int price, int sortOrd) {
    AddProduct(db, code, name, {.salePrice = price, .stock = 50, .sortOrd = sortOrd});
}

// 음료 (00001) with 물 (000001), 주스 (000002) and 사이다 at 2,000 (000003, the highest code: it comes
// back once 사이다 is deleted), a party of two at table 1 with 물 ordered.
void pickedSeedMenu(Env& e) {
    Exec(e.here.basic, "INSERT INTO PClass (Code, ClassName, Used) VALUES ('00001', '음료', 1)");
    pickedAddProduct(e.here.basic, "000001", "물", 1000, 1);
    pickedAddProduct(e.here.basic, "000002", "주스", 3500, 2);
    pickedAddProduct(e.here.basic, "000003", "사이다", 2000, 3);
    const auto seated = tables::SeatTable(e.here.basic, 1, 2);
    ASSERT_TRUE(seated && seated->refusal == tables::Refusal::None);
    const auto ordered = tables::AddOrderLine(e.here.basic, 1, {u("000001"), u("물")}, 2, false);
    ASSERT_TRUE(ordered && ordered->refusal == tables::Refusal::None);
}

// The other station deletes 사이다 as its register loaded it and registers 콜라 at 3,000 under 음료:
// it takes 000003.
Interference pickedSodaReplaced() {
    return {.what = u("다른 자리에서 상품을 지우고 새 상품 등록(같은 번호)"), .run = [](Env& e) {
                const auto soda = products::ReadProduct(e.other.basic, u("000003"));
                ASSERT_TRUE(soda.ok() && soda->has_value());
                ASSERT_TRUE(products::DeleteProduct(e.other.basic, **soda).ok());
                products::ProductFields f;
                f.name = u("콜라");
                f.salePrice = Currency::fromWhole(3000);
                f.baseStock = 40;
                f.sortOrd = 3;
                const auto added = products::InsertProduct(e.other.basic, f, {u("00001"), u("음료")}, QString());
                ASSERT_TRUE(added.ok() && *added == u("000003"));
            }};
}

Interference pickedSodaRenamed() {
    return {.what = u("다른 자리에서 같은 상품의 이름 변경"), .run = [](Env& e) {
                const auto soda = products::ReadProduct(e.other.basic, u("000003"));
                ASSERT_TRUE(soda.ok() && soda->has_value());
                products::ProductFields f = (*soda)->f;
                f.name = u("사이다 1.5L");
                ASSERT_TRUE(products::ModifyProduct(e.other.basic, **soda, f, QString()).ok());
            }};
}

// The board as it is drawn: the party it read and the product button of 사이다 (as LoadProductRows
// lists the class's products); the write is the keypad's 주문 or 서비스 with quantity 1.
Case pickedBoardCase(const char* action, bool service) {
    return {
        .form = u("frmmenu"),
        .action = u(action),
        .seed = pickedSeedMenu,
        .read = [service](Env& e) -> Write {
            const auto board = tables::ReadBoard(e.here.basic, 1, false);
            const auto buttons = products::LoadProductRows(e.here.basic, u("00001"));
            EXPECT_TRUE(board.ok() && buttons.ok());
            if (!board.ok() || !buttons.ok()) return {};
            for (const products::ProductRow& b : *buttons)
                if (b.name == u("사이다"))
                    return [&db = e.here.basic, party = board->party, button = Picked{b.code, b.name}, service] {
                        return pickedServiceAnswer(tables::AddOrderLine(db, 1, button, 1, service, &party));
                    };
            ADD_FAILURE() << "no button for 사이다";
            return {};
        },
        .interferences = {pickedSodaReplaced(), pickedSodaRenamed()},
        .tables = {u("basic:Sale"), u("basic:TableInfo"), u("basic:ServMan"), u("basic:Hap"), u("basic:Product")},
    };
}

// ------------------------------------------------------------------ the product register

// 식자재 (00001, the only class, so its code comes back once it is deleted) with 배추 (000001) and
// 무 (000002, barcode 8805555), both at display order 1.
void pickedSeedGoods(Env& e) {
    Exec(e.here.basic, "INSERT INTO PClass (Code, ClassName, Used) VALUES ('00001', '식자재', 1)");
    pickedAddProduct(e.here.basic, "000001", "배추", 3000, 1);
    pickedAddProduct(e.here.basic, "000002", "무", 2000, 1);
    Exec(e.here.basic, "INSERT INTO BarCode (Code, PCode) VALUES ('8805555', '000002')");
}

// 무 changed at the other station as its register loaded it.
Interference pickedRadishChanged(const char* what, std::function<void(products::ProductFields&, QString&)> change,
                                 const char* mustStand = "") {
    return {.what = u(what),
            .run = [change](Env& e) {
                const auto read = products::ReadProduct(e.other.basic, u("000002"));
                ASSERT_TRUE(read.ok() && read->has_value());
                products::ProductFields f = (*read)->f;
                QString barcode = (*read)->barcode;
                change(f, barcode);
                ASSERT_TRUE(products::ModifyProduct(e.other.basic, **read, f, barcode).ok());
            },
            .mustStand = u(mustStand)};
}

// 수정 of 무 as the register loaded it (with its barcode): 냉장 typed in 비고, the barcode box as loaded.
Case pickedModifyCase(Interference other, Kind kind) {
    return {
        .form = u("FrmProduct"),
        .action = u("수정"),
        .seed = pickedSeedGoods,
        .read = [](Env& e) -> Write {
            const auto read = products::ReadProduct(e.here.basic, u("000002"));
            EXPECT_TRUE(read.ok() && read->has_value());
            if (!read.ok() || !read->has_value()) return {};
            return [&db = e.here.basic, loaded = **read] {
                products::ProductFields f = loaded.f;
                f.bigo = u("냉장");
                return pickedProductAnswer(products::ModifyProduct(db, loaded, f, loaded.barcode));
            };
        },
        .interferences = {std::move(other)},
        .tables = {u("basic:Product"), u("basic:BarCode")},
        .kind = kind,
    };
}

std::vector<Case> pickedRegister() {
    return {
        {
            // 저장 of a new product under the class the grid lists.
            .form = u("FrmProduct"),
            .action = u("저장"),
            .seed = pickedSeedGoods,
            .read = [](Env& e) -> Write {
                const auto classes = products::LoadClassList(e.here.basic);
                EXPECT_TRUE(classes.ok() && classes->size() == 1);
                if (!classes.ok() || classes->size() != 1) return {};
                return [&db = e.here.basic, listed = Picked{classes->front().code, classes->front().name}] {
                    products::ProductFields f;
                    f.name = u("양파");
                    f.salePrice = Currency::fromWhole(1500);
                    f.sortOrd = 1;
                    return pickedProductAnswer(products::InsertProduct(db, f, listed, u("8807777")));
                };
            },
            .interferences = {
                {.what = u("다른 자리에서 대분류를 지우고 새 대분류 등록(같은 번호)"), .run = [](Env& e) {
                     const auto rows = products::LoadProductRows(e.other.basic, u("00001"));
                     ASSERT_TRUE(rows.ok());
                     products::ListedClass listed{u("00001"), u("식자재"), {}};
                     for (const products::ProductRow& r : *rows) listed.products.push_back({r.code, r.name});
                     ASSERT_TRUE(products::DeleteClass(e.other.basic, listed).ok());
                     const auto added = products::InsertClass(e.other.basic, u("음료"));
                     ASSERT_TRUE(added.ok() && *added == u("00001"));
                 }},
                {.what = u("다른 자리에서 같은 대분류의 이름 변경"), .run = [](Env& e) {
                     ASSERT_TRUE(products::RenameClass(e.other.basic, {u("00001"), u("식자재")}, u("농산물")).ok());
                 }},
            },
            .tables = {u("basic:PClass"), u("basic:Product"), u("basic:BarCode")},
        },
        // The barcode is a field of the product as loaded: changed elsewhere, the 수정 is refused
        // rather than writing the old one back.
        pickedModifyCase(pickedRadishChanged("다른 자리에서 같은 상품의 바코드 변경",
                                             [](products::ProductFields&, QString& barcode) { barcode = u("8806666"); }),
                         Kind::Refuse),
        // The display order moves with other products' orders: the 수정 that left its box as
        // loaded writes none, and the order given elsewhere stands.
        pickedModifyCase(pickedRadishChanged("다른 자리에서 같은 상품의 진열순서 변경",
                                             [](products::ProductFields& f, QString&) { f.sortOrd = 7; },
                                             "basic: SELECT Code, SortOrd FROM Product ORDER BY Code"),
                         Kind::OthersStand),
    };
}

}  // namespace picked

std::vector<Case> ProductPickedCases() {
    std::vector<Case> out{picked::pickedBoardCase("주문", false), picked::pickedBoardCase("서비스", true)};
    for (Case& c : picked::pickedRegister()) out.push_back(std::move(c));
    return out;
}

}  // namespace pel::test::asshown
