// Cases of suppliers and purchases that book on, move a line to or delete a supplier or product the
// window picked (WritesAsShown.h): a payment entered or corrected, a purchase line added from the
// entry row, a stored line's supplier or product cell, a supplier deleted from the register or the
// pick list. Codes nobody refers to come back: the other station deletes the record the window
// shows (the highest code) and registers another, who takes its code.
#include <optional>

#include <gtest/gtest.h>

#include "products/ProductRegister.h"
#include "purchase/Payment.h"
#include "purchase/PurchaseBook.h"
#include "stations/WritesAsShown.h"
#include "support/PickedNow.h"
#include "suppliers/SupplierList.h"
#include "suppliers/SupplierRecord.h"

namespace pel::test::asshown {
namespace buying {

QString u(const char* s) { return QString::fromUtf8(s); }

// Two suppliers and two products; 다라유통 and 고춧가루 hold the highest codes and nothing refers to them.
void seed(Env& e) {
    Exec(e.here.basic, "INSERT INTO PClass (Code, ClassName, Used) VALUES ('00001', '식자재', 1)");
    const char* addProduct =
        "INSERT INTO Product (Code, PName, PNorm, PTax, PPices, BuyPrice, SalePrice, BaseStock, FairStock, Bigo,"
        " Unit, ClassCode, NowStock, NonStock, SortOrd) VALUES (?,?,'',1,0,?,?,100,0,'','','00001',100,0,?)";
    Exec(e.here.basic, addProduct, {u("000001"), u("배추"), 3000, 6000, 1});
    Exec(e.here.basic, addProduct, {u("000002"), u("고춧가루"), 12000, 20000, 2});
    const char* addSupplier =
        "INSERT INTO Trader (CODE, C_Name, U_Name, Phone1, Serial, Addr1, Addr2, Bigo, BaseBalance, NowBalance)"
        " VALUES (?,?,?,?,'','','','',0,?)";
    Exec(e.here.basic, addSupplier, {u("000001"), u("한솔식자재"), u("김한솔"), u("02-111-2222"), 30000});
    Exec(e.here.basic, addSupplier, {u("000002"), u("다라유통"), u("이다라"), u("02-333-4444"), 50000});
}

// A line of 배추 from 한솔식자재, as the purchase book lists it.
void seedLine(Env& e) {
    seed(e);
    const auto added = purchase::AddPurchase(e.here.basic, u("2026-03-14"), Picked{u("000001"), u("한솔식자재")},
                                             Picked{u("000001"), u("배추")});
    ASSERT_TRUE(added.ok());
}

// A payment of 20,000 to 한솔식자재.
void seedPayment(Env& e) {
    seed(e);
    purchase::SupplierPayment p;
    p.fldPaymentDate = u("2026-03-14");
    p.fldAmount = Currency::fromWhole(20000);
    ASSERT_TRUE(p.Save(e.here.basic, true, Picked{u("000001"), u("한솔식자재")}).ok());
}

// 다라유통 (000002) deleted at the other station and another supplier registered under its code:
// 마바식품, or, with sameName, another 다라유통 with its own representative and telephone.
Interference supplierReplaced(bool sameName = false) {
    return {.what = sameName ? u("다른 자리에서 매입처를 지우고 같은 상호의 다른 매입처 등록(같은 번호)")
                             : u("다른 자리에서 매입처를 지우고 새 매입처 등록(같은 번호)"),
            .run = [sameName](Env& e) {
                const auto listed = suppliers::ReadSupplierRow(e.other.basic, u("000002"));
                ASSERT_TRUE(listed.ok() && listed->has_value());
                suppliers::Supplier gone(e.other.basic);
                gone.setCode(u("000002"));
                ASSERT_TRUE(gone.Delete(**listed).ok());
                suppliers::Supplier added(e.other.basic);
                added.fields.name = sameName ? u("다라유통") : u("마바식품");
                added.fields.ceoName = u("박마바");
                added.fields.tel1 = u("031-777-8888");
                ASSERT_TRUE(added.Save(true).ok());
                ASSERT_EQ(added.code(), u("000002"));
            }};
}

// 다라유통 (000002) deleted at the other station and registered again as the lists show it, with a
// second telephone, an 업태 and an opening payable of 500,000: it takes its code back and reads the
// same in every field the lists show.
Interference supplierReRegistered() {
    return {.what = u("다른 자리에서 매입처를 지우고 전화2, 업태, 기초 미지급금 500,000으로 다시 등록(같은 번호, 목록의 칸은 같음)"),
            .run = [](Env& e) {
                const auto listed = suppliers::ReadSupplierRow(e.other.basic, u("000002"));
                ASSERT_TRUE(listed.ok() && listed->has_value());
                const suppliers::SupplierRow was = **listed;
                suppliers::Supplier gone(e.other.basic);
                gone.setCode(u("000002"));
                ASSERT_TRUE(gone.Delete(was).ok());
                suppliers::Supplier added(e.other.basic);
                added.fields.name = was.name;
                added.fields.ceoName = was.ceoName;
                added.fields.tel1 = was.tel1;
                added.fields.serialNum = was.serialNum;
                added.fields.addr1 = was.addr1;
                added.fields.addr2 = was.addr2;
                added.fields.memo = was.memo;
                added.fields.tel2 = u("02-333-5555");
                added.fields.status = u("도매");
                added.setBaseBalance(Currency::fromWhole(500000));
                ASSERT_TRUE(added.Save(true).ok());
                ASSERT_EQ(added.code(), u("000002"));
                const auto again = suppliers::ReadSupplierRow(e.other.basic, u("000002"));
                ASSERT_TRUE(again.ok() && again->has_value());
                const suppliers::SupplierRow& now = **again;
                ASSERT_EQ(QStringList({now.name, now.ceoName, now.tel1, now.serialNum, now.addr1, now.addr2, now.memo}),
                          QStringList({was.name, was.ceoName, was.tel1, was.serialNum, was.addr1, was.addr2, was.memo}));
            }};
}

// 고춧가루 (000002, 12,000) deleted at the other station and 참기름 (45,000) registered under its code.
Interference productReplaced() {
    return {.what = u("다른 자리에서 상품을 지우고 새 상품 등록(같은 번호)"), .run = [](Env& e) {
                const auto read = products::ReadProduct(e.other.basic, u("000002"));
                ASSERT_TRUE(read.ok() && read->has_value());
                const products::ProductRecord loaded = **read;
                ASSERT_TRUE(products::DeleteProduct(e.other.basic, loaded).ok());
                products::ProductFields f;
                f.name = u("참기름");
                f.buyPrice = Currency::fromWhole(45000);
                f.salePrice = Currency::fromWhole(60000);
                f.baseStock = 10;
                const auto added = products::InsertProduct(e.other.basic, f, {u("00001"), u("식자재")}, QString());
                ASSERT_TRUE(added.ok() && *added == u("000002"));
            }};
}

// Refused only as the record picked no longer standing under its code.
template <class T>
Answer pickedAnswer(const purchase::Result<T>& r) {
    return AnswerOf(r, {purchase::Refusal::SupplierChanged, purchase::Refusal::ProductChanged});
}

// What a window shows of a supplier or product it picked: the name stored when it read it.
Picked shownSupplier(sql::Database& basic, const char* code) { return test::SupplierNow(basic, u(code)); }
Picked shownProduct(sql::Database& basic, const char* code) { return test::ProductNow(basic, u(code)); }

std::optional<purchase::PurchaseLine> listedLine(sql::Database& basic) {
    const auto lines = purchase::LoadPurchases(basic, u("2026-03-01"), u("2026-03-31"), QString());
    EXPECT_TRUE(lines.ok() && lines->size() == 1);
    if (!lines.ok() || lines->size() != 1) return std::nullopt;
    return lines->front();
}

std::vector<Case> payments() {
    const QStringList tables = {u("basic:Pay"), u("basic:Trader")};
    return {
        {
            // 출금 등록: the dialog opened on 다라유통, 7,000 typed.
            .form = u("FrmPaySub"),
            .action = u("저장"),
            .seed = seed,
            .read = [](Env& e) -> Write {
                const Picked supplier = shownSupplier(e.here.basic, "000002");
                return [&db = e.here.basic, supplier] {
                    purchase::SupplierPayment p;
                    p.fldPaymentDate = u("2026-03-14");
                    p.fldAmount = Currency::fromWhole(7000);
                    return pickedAnswer(p.Save(db, true, supplier));
                };
            },
            .interferences = {supplierReplaced()},
            .tables = tables,
        },
        {
            // 출금 수정: the payment to 한솔식자재 moved to 다라유통, picked in the dialog.
            .form = u("FrmPaySub"),
            .action = u("저장"),
            .seed = seedPayment,
            .read = [](Env& e) -> Write {
                purchase::SupplierPayment p;
                p.fldCode = 1;
                EXPECT_TRUE(p.Find(e.here.basic).value());
                const Picked supplier = shownSupplier(e.here.basic, "000002");
                return [&db = e.here.basic, p, loaded = purchase::RowOfPayment(p), supplier]() mutable {
                    return pickedAnswer(p.Save(db, false, supplier, loaded));
                };
            },
            .interferences = {supplierReplaced()},
            .tables = tables,
        },
    };
}

std::vector<Case> purchaseBook() {
    const QStringList tables = {u("basic:Buy"), u("basic:Trader"), u("basic:Product")};
    // 추가: the entry row holds the supplier and product picked until the line is stored.
    auto addCase = [&](const char* supplier, const char* product, Interference other) {
        return Case{
            .form = u("FrmPurchase"),
            .action = u("추가"),
            .seed = seed,
            .read = [supplier, product](Env& e) -> Write {
                return [&db = e.here.basic, s = shownSupplier(e.here.basic, supplier),
                        p = shownProduct(e.here.basic, product)] {
                    return pickedAnswer(purchase::AddPurchase(db, u("2026-03-14"), s, p));
                };
            },
            .interferences = {std::move(other)},
            .tables = tables,
        };
    };
    return {
        addCase("000002", "000001", supplierReplaced()),
        addCase("000001", "000002", productReplaced()),
        {
            // 거래처 셀: the stored line moved to 다라유통, picked in the cell.
            .form = u("FrmPurchase"),
            .action = u("상호명 셀"),
            .seed = seedLine,
            .read = [](Env& e) -> Write {
                const auto shown = listedLine(e.here.basic);
                if (!shown) return {};
                return [&db = e.here.basic, shown, s = shownSupplier(e.here.basic, "000002")] {
                    return pickedAnswer(purchase::SetPurchaseSupplier(db, shown->code, s, shown));
                };
            },
            .interferences = {supplierReplaced()},
            .tables = tables,
        },
        {
            // 상품 셀: the stored line moved to 고춧가루, picked in the cell.
            .form = u("FrmPurchase"),
            .action = u("상품명 셀"),
            .seed = seedLine,
            .read = [](Env& e) -> Write {
                const auto shown = listedLine(e.here.basic);
                if (!shown) return {};
                return [&db = e.here.basic, shown, p = shownProduct(e.here.basic, "000002")] {
                    return pickedAnswer(purchase::SetPurchaseProduct(db, shown->code, p, shown));
                };
            },
            .interferences = {productReplaced()},
            .tables = tables,
        },
    };
}

// 삭제 of 다라유통 as the register or the pick list lists it. A supplier of the same name registered
// under its code is another supplier, whether a field the list shows tells them apart or only one
// it does not.
std::vector<Case> supplierDeletes() {
    auto deleteCase = [](const char* form, bool picker) {
        return Case{
            .form = u(form),
            .action = u("삭제"),
            .seed = seed,
            .read = [picker](Env& e) -> Write {
                const auto rows = picker ? suppliers::SearchSuppliers(e.here.basic, QString())
                                         : suppliers::LoadSupplierRegister(e.here.basic, QString());
                EXPECT_TRUE(rows.ok());
                if (rows.ok())
                    for (const suppliers::SupplierRow& r : *rows)
                        if (r.code == u("000002"))
                            return [&db = e.here.basic, r] {
                                suppliers::Supplier s(db);
                                s.setCode(r.code);
                                const suppliers::DoneResult done = s.Delete(r);
                                if (done.ok()) return Written();
                                if (done.failed()) return Failed(done.failure().description);
                                if (done.refusal().reason == suppliers::Refusal::Changed) return Refused();
                                return Failed(QStringLiteral("refused for another reason: %1")
                                                  .arg(int(done.refusal().reason)));
                            };
                ADD_FAILURE() << "supplier 000002 not listed";
                return {};
            },
            .interferences = {supplierReplaced(true), supplierReRegistered()},
            .tables = {u("basic:Trader")},
        };
    };
    return {deleteCase("FrmClient4Buy", false), deleteCase("FrmClient4BuySearch", true)};
}

}  // namespace buying

std::vector<Case> PurchasePickedCases() {
    std::vector<Case> out;
    for (auto part : {buying::payments, buying::purchaseBook, buying::supplierDeletes})
        for (Case& c : part()) out.push_back(std::move(c));
    return out;
}

}  // namespace pel::test::asshown
