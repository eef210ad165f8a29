// Cases of the back office (WritesAsShown.h): the credit book, customers and receipts, the
// purchase book, suppliers and their payments, products and stock counts, the period lists, the
// day close and the settlement, and the data check.
#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "credit/CreditBook.h"
#include "credit/Customer.h"
#include "credit/Receipt.h"
#include "payment/SaleClosing.h"
#include "products/ProductRegister.h"
#include "products/StockCorrection.h"
#include "purchase/Payment.h"
#include "purchase/PurchaseBook.h"
#include "settlement/Settlement.h"
#include "stations/WritesAsShown.h"
#include "support/PickedNow.h"
#include "statements/DataCheck.h"
#include "statements/PeriodLists.h"
#include "suppliers/SupplierList.h"
#include "suppliers/SupplierRecord.h"
#include "tables/TableService.h"

namespace pel::test::asshown {
namespace office {

// Converts a UTF-8 C string to a QString. Every literal in these cases, including the Korean names
// and the stamps, goes through it, so the source bytes are read as UTF-8 and not in the locale's
// encoding.
QString u(const char* s) { return QString::fromUtf8(s); }

// ------------------------------------------------------------------ credit

// A customer as a window on credit picks it now.
Picked pickedOn(sql::Database& credit, const char* client) {
    // Reads the name the credit database holds for the customer's code. A failed lookup only
    // records a nonfatal expectation, so the caller still gets a Picked with an empty name and the
    // write under test runs anyway.
    const auto name = credit::Customer::GetClientName(credit, u(client));
    EXPECT_TRUE(name.ok());
    return Picked{u(client), name.ok() ? *name : QString()};
}

// Books one credit dated 2026-03-14 and returns the key the book gave it, or 0 after a failed
// expectation. The rebooking interference depends on this returned key: after credit 1 is deleted,
// the next booking must come back as 1.
long bookCredit(sql::Database& credit, const char* client, long long price, const char* detail) {
    credit::CreditRecord r;
    r.creditDate = u("2026-03-14");
    r.detail = u(detail);
    // Price and total are set to the same whole amount because no discount is booked. For example,
    // 5000 gives both fields 5000.
    r.price = r.total = Currency::fromWhole(price);
    const auto booked = credit::AddCredit(credit, pickedOn(credit, client), r);
    EXPECT_TRUE(booked.ok());
    return booked.ok() ? *booked : 0;
}

// A credit module's answer: refused as changed or gone elsewhere, or written.
template <class T>
Answer creditAnswer(const credit::Result<T>& r) {
    // The five refusals listed here are the ones that count as the credit module refusing a row
    // that was changed or removed at another station. The purchase, supplier and product helpers
    // below pass their own, shorter lists.
    return AnswerOf(r, {credit::Refusal::RowChanged, credit::Refusal::CreditGone, credit::Refusal::ReceiptGone, credit::Refusal::ClientGone, credit::Refusal::ClientUnknown});
}

// The credit book's row of the first credit, as the book lists the day.
std::optional<credit::CreditRow> listedCredit(sql::Database& credit) {
    // Lists March 2026 with an empty filter and takes the first row. The seed books exactly one
    // credit, so before any interference that row is credit 1, the row the window would show.
    const auto rows = credit::LoadCreditRows(credit, u("2026-03-01"), u("2026-03-31"), QString());
    EXPECT_TRUE(rows.ok() && !rows->empty());
    if (!rows.ok() || rows->empty()) return std::nullopt;
    return rows->front();
}

// Another station deletes the credit the book shows and books another under its key.
Interference creditRebooked() {
    // This interference reuses the key. Credit 1 is deleted and a different credit for 000002 is
    // booked, and it must again receive key 1. A write that checked the key alone would land on
    // the wrong row, so only the listed row passed to each edit can expose the change.
    return {.what = u("다른 자리에서 외상을 지우고 같은 번호로 다른 외상 등록"), .run = [](Env& e) {
                ASSERT_TRUE(credit::DeleteCredit(e.other.credit, 1).ok());
                ASSERT_EQ(bookCredit(e.other.credit, "000002", 12000, "갈비탕"), 1);
            }};
}
Interference creditMemoChanged() {
    return {.what = u("다른 자리에서 같은 외상의 비고 변경"), .run = [](Env& e) {
                // Writes the memo of credit 1 with no shown row, so this station's own write is
                // unconditional. The case then tests whether the here station notices a change to
                // a cell other than the one it edits.
                ASSERT_TRUE(credit::SetCreditText(e.other.credit, 1, credit::CreditText::Memo, u("월말 정산")).ok());
            }};
}

// Seeds two customers but books only for 000001. Customer 000002 must exist so that the rebooking
// interference can book under the freed key for a different customer.
void creditSeed(Env& e) {
    AddClient(e.here.credit, "000001", "김철수");
    AddClient(e.here.credit, "000002", "박영희");
    bookCredit(e.here.credit, "000001", 5000, "불고기");
}

std::vector<Case> creditBook() {
    // Each table is written as "database:table", naming the credit database's CREDIT and Client
    // tables that these cases touch.
    const QStringList tables = {u("credit:CREDIT"), u("credit:Client")};
    // Each cell of a stored row, as the book writes its edit.
    using Edit = std::function<credit::Result<credit::CreditWrite>(sql::Database&, const credit::CreditRow&)>;
    // Each entry pairs the cell name, which becomes the case's action, with the edit that writes
    // that cell. Every edit passes the row as listed (s) as its last argument, so the module can
    // compare the stored row against what the book showed before it writes.
    const std::pair<const char*, Edit> cells[] = {
        {"외상일자 셀",
         [](sql::Database& db, const credit::CreditRow& s) { return credit::SetCreditDate(db, s.code, QDate(2026, 3, 15), s); }},
        {"내역 셀",
         [](sql::Database& db, const credit::CreditRow& s) {
             return credit::SetCreditText(db, s.code, credit::CreditText::Detail, u("불고기 2인"), s);
         }},
        {"금액 셀",
         [](sql::Database& db, const credit::CreditRow& s) {
             return credit::SetCreditAmount(db, s.code, credit::CreditAmount::Price, Currency::fromWhole(7000), s);
         }},
        {"할인금액 셀",
         [](sql::Database& db, const credit::CreditRow& s) {
             return credit::SetCreditAmount(db, s.code, credit::CreditAmount::Dc, Currency::fromWhole(500), s);
         }},
        {"메모 셀",
         [](sql::Database& db, const credit::CreditRow& s) {
             return credit::SetCreditText(db, s.code, credit::CreditText::Memo, u("다음 주 지급"), s);
         }},
    };
    std::vector<Case> out;
    // Builds one case per cell. Each case shares the same seed, interferences and tables, so the
    // five cells are tested against the same two changes made elsewhere.
    for (const auto& [cell, edit] : cells)
        out.push_back({
            .form = u("FrmCredit"),
            .action = u(cell),
            .seed = creditSeed,
            .read = [edit](Env& e) -> Write {
                const auto shown = listedCredit(e.here.credit);
                if (!shown) return {};
                // The database is captured by reference, so the Env must outlive the returned
                // Write. The listed row and the edit are captured by value, so the Write uses the
                // row exactly as it was read.
                return [&db = e.here.credit, shown = *shown, edit] { return creditAnswer(edit(db, shown)); };
            },
            .interferences = {creditRebooked(), creditMemoChanged()},
            .tables = tables,
        });
    // The delete case also passes the listed row, so a deletion after the key was reused
    // elsewhere, or after the memo changed, is expected to be refused rather than remove another
    // row.
    out.push_back({
            .form = u("FrmCredit"),
            .action = u("삭제"),
            .seed = creditSeed,
            .read = [](Env& e) -> Write {
                const auto shown = listedCredit(e.here.credit);
                if (!shown) return {};
                return [&db = e.here.credit, shown] { return creditAnswer(credit::DeleteCredit(db, shown->code, shown)); };
            },
            .interferences = {creditRebooked(), creditMemoChanged()},
            .tables = tables,
        });
    return out;
}

// ------------------------------------------------------------------ receipts and customers

long receive(sql::Database& credit, const char* client, long long amount) {
    // Saves a new receipt for the customer and returns the code that Save filled into fldCode.
    // Save is called with true for a new receipt here, and with false plus the loaded row for an
    // edit below.
    credit::Receipt r;
    r.fldReceiveDate = u("2026-03-14");
    r.fldAmount = Currency::fromWhole(amount);
    EXPECT_TRUE(r.Save(credit, pickedOn(credit, client), true).ok());
    return r.fldCode;
}

std::optional<credit::ReceiptRow> listedReceipt(sql::Database& credit) {
    const auto rows = credit::LoadReceiptRows(credit, u("2026-03-01"), u("2026-03-31"), QString());
    EXPECT_TRUE(rows.ok() && !rows->empty());
    if (!rows.ok() || rows->empty()) return std::nullopt;
    return rows->front();
}

std::vector<Case> receipts() {
    const auto seed = [](Env& e) {
        AddClient(e.here.credit, "000001", "김철수");
        AddClient(e.here.credit, "000002", "박영희");
        receive(e.here.credit, "000001", 3000);
    };
    const std::vector<Interference> others = {
        {.what = u("다른 자리에서 입금을 지우고 같은 번호로 다른 입금 등록"),
         .run = [](Env& e) {
             // Deletes receipt 1 by its code alone, then saves a receipt of 4000 for 000002 that
             // must receive the freed code 1. The here station's listed receipt then names a row
             // that now holds another customer and amount.
             credit::Receipt r;
             r.fldCode = 1;
             ASSERT_TRUE(r.Delete(e.other.credit).ok());
             ASSERT_EQ(receive(e.other.credit, "000002", 4000), 1);
         }},
        {.what = u("다른 자리에서 같은 입금의 비고 변경"),
         .run = [](Env& e) {
             credit::Receipt r;
             r.fldCode = 1;
             // Loads stored receipt 1 and snapshots it with RowOfReceipt before changing the memo.
             // The edit is then saved against that snapshot, so this station's own write goes
             // through the same check the case tests.
             ASSERT_TRUE(r.Find(e.other.credit).value());
             const credit::ReceiptRow loaded = credit::RowOfReceipt(r);
             r.fldMemo = u("현금");
             ASSERT_TRUE(r.Save(e.other.credit, pickedOn(e.other.credit, "000001"), false, loaded).ok());
         }},
    };
    // Tables are written as "database:table" pairs.
    const QStringList tables = {u("credit:Receive"), u("credit:Client")};
    return {
        {
            .form = u("FrmReceiveList"),
            .action = u("삭제"),
            .seed = seed,
            .read = [](Env& e) -> Write {
                const auto shown = listedReceipt(e.here.credit);
                if (!shown) return {};
                // The Write builds a Receipt that holds only the listed code and deletes it
                // against the listed row. Everything else the delete checks comes from shown.
                return [&db = e.here.credit, shown] {
                    credit::Receipt r;
                    r.fldCode = shown->code;
                    return creditAnswer(r.Delete(db, shown));
                };
            },
            .interferences = others,
            .tables = tables,
        },
        {
            .form = u("FrmReceiveSub"),
            .action = u("수정"),
            .seed = seed,
            .read = [](Env& e) -> Write {
                // The dialog opens on the receipt the list showed, and takes it as it loaded it.
                const auto shown = listedReceipt(e.here.credit);
                if (!shown) return {};
                credit::Receipt r;
                r.fldCode = shown->code;
                // At opening, the stored receipt is expected to match the listed one. From here
                // on, r holds the state at read time, which is what the dialog edits.
                EXPECT_TRUE(r.Find(e.here.credit).value() && credit::StandsAsShown(r, *shown));
                // The customer box shows the receipt's customer as stored at the opening.
                return [&db = e.here.credit, r, loaded = credit::RowOfReceipt(r),
                        client = pickedOn(e.here.credit, "000001")]() mutable {
                    r.fldAmount = Currency::fromWhole(3500);
                    // Saving with false and the loaded row makes this an edit checked against the
                    // receipt as it was opened. A change made elsewhere in between should come
                    // back as a refusal.
                    return creditAnswer(r.Save(db, client, false, loaded));
                };
            },
            .interferences = others,
            .tables = tables,
        },
    };
}

// The customer the register, or the picker, lists last: the highest code, which comes back.
std::optional<credit::ClientRow> listedClient(sql::Database& credit, bool picker) {
    // With picker set, the rows come from the search used by the customer picker; otherwise they
    // come from the register's list. Both use an empty filter, so every customer is included.
    const auto rows = picker ? credit::SearchClientRows(credit, QString()) : credit::LoadClientRows(credit, QString());
    EXPECT_TRUE(rows.ok());
    // The customer is found by code 000002 rather than by its position in the list, so the result
    // does not depend on how either list orders its rows.
    if (rows.ok())
        for (const credit::ClientRow& r : *rows)
            if (r.code == u("000002")) return r;
    ADD_FAILURE() << "customer 000002 not listed";
    return std::nullopt;
}

std::vector<Case> customers() {
    const auto seed = [](Env& e) {
        AddClient(e.here.credit, "000001", "김철수");
        AddClient(e.here.credit, "000002", "박영희");
    };
    const Interference replaced = CustomerReplacedElsewhere();
    // Builds an interference that loads customer 000002 at the other station, keeps a copy as
    // loaded, applies the given change, and saves it as an edit against that copy. Each variant
    // therefore differs only in the field it changes.
    auto edited = [](const char* what, std::function<void(credit::Customer&)> change) {
        return Interference{.what = u(what), .run = [change](Env& e) {
                                credit::Customer c;
                                c.fldCode = u("000002");
                                ASSERT_TRUE(c.Find(e.other.credit).value());
                                const credit::Customer loaded = c;
                                change(c);
                                ASSERT_TRUE(c.Save(e.other.credit, false, loaded).ok());
                            }};
    };
    const Interference renamed = edited("다른 자리에서 같은 고객의 이름 변경", [](credit::Customer& c) { c.fldName = u("박영미"); });
    const Interference phoned = edited("다른 자리에서 같은 고객의 전화번호 변경", [](credit::Customer& c) { c.fldTel1 = u("010-1234-5678"); });
    // The lambda captures seed and the interferences by reference. They are copied into each Case
    // while customers() is still running, so each returned Case holds its own copies.
    auto deleteCase = [&](const char* form, bool picker) {
        return Case{
            .form = u(form),
            .action = u("삭제"),
            .seed = seed,
            .read = [picker](Env& e) -> Write {
                const auto shown = listedClient(e.here.credit, picker);
                if (!shown) return {};
                // The static Delete receives the whole listed row. The replacement and rename
                // interferences both leave code 000002 in place, so only the listed row's other
                // fields can show that the row changed.
                return [&db = e.here.credit, shown] { return creditAnswer(credit::Customer::Delete(db, *shown)); };
            },
            .interferences = {replaced, renamed},
            .tables = {u("credit:Client")},
        };
    };
    return {
        deleteCase("FrmClient4Sale", false),
        deleteCase("FrmClient4SaleSearch", true),
        {
            .form = u("FrmClient4SaleSub"),
            .action = u("수정"),
            .seed = seed,
            .read = [](Env& e) -> Write {
                // Opened on the customer the list names, and saved as loaded.
                const auto shown = listedClient(e.here.credit, false);
                if (!shown) return {};
                credit::Customer c;
                c.fldCode = shown->code;
                // Opening the dialog is expected to find the stored customer under the listed
                // code, with the same name the list showed.
                EXPECT_TRUE(c.Find(e.here.credit).value() && c.fldName == shown->name);
                // c holds the state found at read time. loaded is copied from it inside the Write,
                // before the memo changes, so the save compares against the customer as it was
                // opened and not as it stands when the save runs.
                return [&db = e.here.credit, c]() mutable {
                    const credit::Customer loaded = c;
                    c.fldMemo = u("단골");
                    return creditAnswer(c.Save(db, false, loaded));
                };
            },
            .interferences = {replaced, phoned},
            .tables = {u("credit:Client")},
        },
    };
}

// ------------------------------------------------------------------ purchase and suppliers

template <class T>
Answer purchaseAnswer(const purchase::Result<T>& r) {
    // The purchase module's refusals for a changed row, a removed purchase and a removed payment
    // count as the expected refusal.
    return AnswerOf(r, {purchase::Refusal::RowChanged, purchase::Refusal::PurchaseGone, purchase::Refusal::PaymentGone});
}
template <class T>
Answer supplierAnswer(const suppliers::Result<T>& r) {
    // Suppliers report a changed row as Changed and a removed one as NotFound, and both count as
    // the expected refusal.
    return AnswerOf(r, {suppliers::Refusal::Changed, suppliers::Refusal::NotFound});
}
template <class T>
Answer productAnswer(const products::Result<T>& r) {
    // Products count a changed row, a removed product and a removed class as the expected refusal.
    return AnswerOf(r, {products::Refusal::Changed, products::Refusal::ProductGone, products::Refusal::ClassGone});
}

void addSupplier(sql::Database& basic, const char* code, const char* name) {
    // Inserts a supplier directly with both its base and current balance at 0. This bypasses the
    // supplier module, so the seed does not depend on the code it tests.
    Exec(basic, "INSERT INTO Trader (CODE, C_Name, BaseBalance, NowBalance) VALUES (?,?,0,0)", {u(code), u(name)});
}
void addProduct(sql::Database& basic, const char* code, const char* name, int price) {
    // The buy price is half the sale price by integer division. For example, 3000 gives 1500 and
    // 2000 gives 1000.
    AddProduct(basic, code, name, {.salePrice = price, .buyPrice = price / 2});
}
void seedGoods(Env& e) {
    // Both seeded products go into the one class 00001. The class delete and rename cases rely on
    // that class existing with exactly these products listed under it.
    Exec(e.here.basic, "INSERT INTO PClass (Code, ClassName, Used) VALUES ('00001', '식자재', 1)");
    addProduct(e.here.basic, "000001", "배추", 3000);
    addProduct(e.here.basic, "000002", "무", 2000);
    addSupplier(e.here.basic, "000001", "한솔식자재");
    addSupplier(e.here.basic, "000002", "바다수산");
}

std::optional<purchase::PurchaseLine> listedPurchase(sql::Database& basic) {
    const auto lines = purchase::LoadPurchases(basic, u("2026-03-01"), u("2026-03-31"), QString());
    EXPECT_TRUE(lines.ok() && !lines->empty());
    if (!lines.ok() || lines->empty()) return std::nullopt;
    return lines->front();
}

std::optional<purchase::PaymentRow> listedPayment(sql::Database& basic) {
    const auto rows = purchase::LoadPayments(basic, u("2026-03-01"), u("2026-03-31"), QString());
    EXPECT_TRUE(rows.ok() && !rows->empty());
    if (!rows.ok() || rows->empty()) return std::nullopt;
    return rows->front();
}

// Saves a new payment to the supplier and returns the code Save assigned. SupplierNow supplies the
// supplier as it currently stands in basic, which the save is given alongside the payment.
int pay(sql::Database& basic, const char* supplier, long long amount) {
    purchase::SupplierPayment p;
    p.fldPaymentDate = u("2026-03-14");
    p.fldClientCode = u(supplier);
    p.fldAmount = Currency::fromWhole(amount);
    EXPECT_TRUE(p.Save(basic, true, test::SupplierNow(basic, p.fldClientCode)).ok());
    return p.fldCode;
}

std::vector<Case> purchases() {
    // The purchase book's cases touch the purchase rows, the supplier and the product, and all
    // three are compared.
    const QStringList bookTables = {u("basic:Buy"), u("basic:Trader"), u("basic:Product")};
    const std::vector<Interference> lineOthers = {
        {.what = u("다른 자리에서 매입을 지우고 같은 번호로 다른 매입 등록"),
         .run = [](Env& e) {
             // Deletes purchase 1 and adds one for supplier 000002 and product 000002, which must
             // receive code 1 again. The here station's listed line then names a purchase with
             // another supplier and product under the same key.
             ASSERT_TRUE(purchase::DeletePurchase(e.other.basic, 1).ok());
             const auto added = purchase::AddPurchase(e.other.basic, u("2026-03-14"), test::SupplierNow(e.other.basic, u("000002")), test::ProductNow(e.other.basic, u("000002")));
             ASSERT_TRUE(added.ok() && added->code == 1);
         }},
        {.what = u("다른 자리에서 같은 매입의 비고 변경"),
         .run = [](Env& e) { ASSERT_TRUE(purchase::SetPurchaseMemo(e.other.basic, 1, u("반품 1")).ok()); }},
    };
    const std::vector<Interference> payOthers = {
        {.what = u("다른 자리에서 출금을 지우고 같은 번호로 다른 출금 등록"),
         .run = [](Env& e) {
             // Deletes payment 1 by code, then pays 000002 70000, which must reuse code 1. The
             // listed payment of 50000 to 000001 then names a different row.
             purchase::SupplierPayment p;
             p.fldCode = 1;
             ASSERT_TRUE(p.Delete(e.other.basic).ok());
             ASSERT_EQ(pay(e.other.basic, "000002", 70000), 1);
         }},
        {.what = u("다른 자리에서 같은 출금의 비고 변경"),
         .run = [](Env& e) {
             purchase::SupplierPayment p;
             p.fldCode = 1;
             // Loads payment 1, snapshots it as loaded, changes the memo, and saves it as an edit
             // against that snapshot with the supplier as it stands now.
             ASSERT_TRUE(p.Find(e.other.basic).value());
             const purchase::PaymentRow loaded = purchase::RowOfPayment(p);
             p.fldMemo = u("계좌이체");
             ASSERT_TRUE(p.Save(e.other.basic, false, test::SupplierNow(e.other.basic, p.fldClientCode), loaded).ok());
         }},
    };
    // Seeds the goods and adds one purchase of product 000001 from supplier 000001. That purchase
    // is the only line the book lists before any interference.
    const auto lineSeed = [](Env& e) {
        seedGoods(e);
        ASSERT_TRUE(purchase::AddPurchase(e.here.basic, u("2026-03-14"), test::SupplierNow(e.here.basic, u("000001")), test::ProductNow(e.here.basic, u("000001"))).ok());
    };
    const auto paySeed = [](Env& e) {
        seedGoods(e);
        pay(e.here.basic, "000001", 50000);
    };
    // Each cell of a stored line but its supplier and product, as the book writes its edit.
    using Edit = std::function<purchase::Result<purchase::PurchaseLine>(sql::Database&, const purchase::PurchaseLine&)>;
    // The supplier and product cells are left out. Each remaining edit passes the listed line (s),
    // so the purchase module can refuse the edit when the stored line differs from it.
    const std::pair<const char*, Edit> cells[] = {
        {"매입일자 셀",
         [](sql::Database& db, const purchase::PurchaseLine& s) {
             return purchase::SetPurchaseDate(db, s.code, QDate(2026, 3, 15), s);
         }},
        {"수량 셀",
         [](sql::Database& db, const purchase::PurchaseLine& s) {
             // A Decimal4 holds four decimal places, so raw 50000 is a quantity of 5.
             return purchase::SetPurchaseQuantity(db, s.code, Decimal4::fromRaw(50000), s);
         }},
        {"단가 셀",
         [](sql::Database& db, const purchase::PurchaseLine& s) {
             return purchase::SetPurchaseAmount(db, s.code, purchase::PurchaseAmount::Price, Currency::fromWhole(1800), s);
         }},
        {"할인금액 셀",
         [](sql::Database& db, const purchase::PurchaseLine& s) {
             return purchase::SetPurchaseAmount(db, s.code, purchase::PurchaseAmount::DC, Currency::fromWhole(100), s);
         }},
        {"메모 셀",
         [](sql::Database& db, const purchase::PurchaseLine& s) { return purchase::SetPurchaseMemo(db, s.code, u("냉장"), s); }},
    };
    std::vector<Case> out;
    // Builds one case per cell, each sharing the line seed and the two line interferences.
    for (const auto& [cell, edit] : cells)
        out.push_back({
            .form = u("FrmPurchase"),
            .action = u(cell),
            .seed = lineSeed,
            .read = [edit](Env& e) -> Write {
                const auto shown = listedPurchase(e.here.basic);
                if (!shown) return {};
                return [&db = e.here.basic, shown = *shown, edit] { return purchaseAnswer(edit(db, shown)); };
            },
            .interferences = lineOthers,
            .tables = bookTables,
        });
    // These three cases are appended after the five cell cases, so the purchase cases come in the
    // order: cells, line delete, payment delete, payment edit.
    const std::vector<Case> others = {
        {
            .form = u("FrmPurchase"),
            .action = u("삭제"),
            .seed = lineSeed,
            .read = [](Env& e) -> Write {
                const auto shown = listedPurchase(e.here.basic);
                if (!shown) return {};
                return [&db = e.here.basic, shown] { return purchaseAnswer(purchase::DeletePurchase(db, shown->code, shown)); };
            },
            .interferences = lineOthers,
            .tables = bookTables,
        },
        {
            .form = u("FrmPayList"),
            .action = u("삭제"),
            .seed = paySeed,
            .read = [](Env& e) -> Write {
                const auto shown = listedPayment(e.here.basic);
                if (!shown) return {};
                // The Write builds a SupplierPayment that carries only the listed code and deletes
                // it against the listed row.
                return [&db = e.here.basic, shown] {
                    purchase::SupplierPayment p;
                    p.fldCode = shown->code;
                    return purchaseAnswer(p.Delete(db, shown));
                };
            },
            .interferences = payOthers,
            .tables = {u("basic:Pay"), u("basic:Trader")},
        },
        {
            .form = u("FrmPaySub"),
            .action = u("수정"),
            .seed = paySeed,
            .read = [](Env& e) -> Write {
                // The dialog opens on the payment the list showed, and takes it as it loaded it.
                const auto shown = listedPayment(e.here.basic);
                if (!shown) return {};
                purchase::SupplierPayment p;
                p.fldCode = shown->code;
                // At opening, the stored payment is expected to match the list's row. p then holds
                // the state found at read time.
                EXPECT_TRUE(p.Find(e.here.basic).value() && purchase::StandsAsShown(p, *shown));
                // loaded is taken at read time, before the amount changes from 50000 to 55000.
                // SupplierNow is read inside the Write, so the save is given the supplier as it
                // stands when the save runs.
                return [&db = e.here.basic, p, loaded = purchase::RowOfPayment(p)]() mutable {
                    p.fldAmount = Currency::fromWhole(55000);
                    return purchaseAnswer(p.Save(db, false, test::SupplierNow(db, p.fldClientCode), loaded));
                };
            },
            .interferences = payOthers,
            .tables = {u("basic:Pay"), u("basic:Trader")},
        },
    };
    out.insert(out.end(), others.begin(), others.end());
    return out;
}

std::optional<suppliers::SupplierRow> listedSupplier(sql::Database& basic, bool picker) {
    // The picker's search and the register's list are both read with an empty filter, and the
    // supplier is then matched by code.
    const auto rows = picker ? suppliers::SearchSuppliers(basic, QString()) : suppliers::LoadSupplierRegister(basic, QString());
    EXPECT_TRUE(rows.ok());
    if (rows.ok())
        for (const suppliers::SupplierRow& r : *rows)
            if (r.code == u("000002")) return r;
    ADD_FAILURE() << "supplier 000002 not listed";
    return std::nullopt;
}

std::vector<Case> supplierRecords() {
    const Interference replaced = {
        .what = u("다른 자리에서 매입처를 지우고 새 매입처 등록(같은 번호)"), .run = [](Env& e) {
            // Deletes supplier 000002 against its current row, then saves a new supplier named by
            // name only. The new supplier must be given the freed code 000002, so the here
            // station's listed row shares the code with a different supplier.
            suppliers::Supplier s(e.other.basic);
            s.setCode(u("000002"));
            ASSERT_TRUE(s.Delete(test::SupplierRowNow(e.other.basic, u("000002"))).ok());
            suppliers::Supplier n(e.other.basic);
            n.fields.name = u("동해수산");
            ASSERT_TRUE(n.Save(true).ok());
            ASSERT_EQ(n.code(), u("000002"));
        }};
    auto edited = [](const char* what, std::function<void(suppliers::Supplier&)> change) {
        // Loads supplier 000002 at the other station, keeps a copy as loaded, applies the change,
        // and saves it as an edit against that copy.
        return Interference{.what = u(what), .run = [change](Env& e) {
                                suppliers::Supplier s(e.other.basic);
                                s.setCode(u("000002"));
                                ASSERT_TRUE(s.Find().value());
                                const suppliers::Supplier loaded = s;
                                change(s);
                                ASSERT_TRUE(s.Save(false, loaded).ok());
                            }};
    };
    const Interference renamed = edited("다른 자리에서 같은 매입처의 상호 변경", [](suppliers::Supplier& s) { s.fields.name = u("바다상회"); });
    const Interference phoned = edited("다른 자리에서 같은 매입처의 전화번호 변경", [](suppliers::Supplier& s) { s.fields.tel1 = u("051-123-4567"); });
    auto deleteCase = [&](const char* form, bool picker) {
        return Case{
            .form = u(form),
            .action = u("삭제"),
            .seed = seedGoods,
            .read = [picker](Env& e) -> Write {
                const auto shown = listedSupplier(e.here.basic, picker);
                if (!shown) return {};
                return [&db = e.here.basic, shown] {
                    // A Supplier is built on the database for each write and given only the listed
                    // code. The delete is then checked against the whole listed row.
                    suppliers::Supplier s(db);
                    s.setCode(shown->code);
                    return supplierAnswer(s.Delete(*shown));
                };
            },
            .interferences = {replaced, renamed},
            .tables = {u("basic:Trader")},
        };
    };
    return {
        deleteCase("FrmClient4Buy", false),
        deleteCase("FrmClient4BuySearch", true),
        {
            .form = u("FrmClient4BuySub"),
            .action = u("수정"),
            .seed = seedGoods,
            .read = [](Env& e) -> Write {
                // Opened on the supplier the list names, and saved as loaded.
                const auto shown = listedSupplier(e.here.basic, false);
                if (!shown) return {};
                // The supplier is held through a shared_ptr because the Write lambda is not
                // mutable, yet it must change the supplier's memo. The lambda's copies all share
                // this one object.
                auto s = std::make_shared<suppliers::Supplier>(e.here.basic);
                s->setCode(shown->code);
                EXPECT_TRUE(s->Find().value() && s->fields.name == shown->name);
                return [s] {
                    // loaded is copied from the object as Find left it at read time, before the
                    // memo is set. The save therefore compares against the supplier as the dialog
                    // opened it.
                    const suppliers::Supplier loaded = *s;
                    s->fields.memo = u("월말 결제");
                    return supplierAnswer(s->Save(false, loaded));
                };
            },
            .interferences = {replaced, phoned},
            .tables = {u("basic:Trader")},
        },
    };
}

// ------------------------------------------------------------------ products and stock counts

// The product the register's list shows, loaded into the boxes as the window loads it.
struct LoadedProduct {
    // The full product record as read, which the modify and delete calls take as the state the
    // window loaded.
    products::ProductRecord record;
    // The barcode is read separately and handed to ModifyProduct alongside the record.
    QString barcode;
};
// Lists class 00001, finds product 000002 in it, then reads the full record and the barcode the
// way the window fills its boxes. The read is expected to carry the same name the list showed.
std::optional<LoadedProduct> loadedProduct(sql::Database& basic) {
    const auto rows = products::LoadProductRows(basic, u("00001"));
    EXPECT_TRUE(rows.ok() && !rows->empty());
    if (!rows.ok() || rows->empty()) return std::nullopt;
    const products::ProductRow* listed = nullptr;
    // listed points into rows, which lives until the function returns, so the pointer is only used
    // inside this function. If the code appeared twice, the last match would be kept.
    for (const products::ProductRow& r : *rows)
        if (r.code == u("000002")) listed = &r;
    EXPECT_NE(listed, nullptr) << "product 000002 not listed";
    if (!listed) return std::nullopt;
    const auto read = products::ReadProduct(basic, listed->code);
    const auto barcode = products::BarcodeOfProduct(basic, listed->code);
    EXPECT_TRUE(read.ok() && read->has_value() && (*read)->f.name == listed->name && barcode.ok());
    if (!read.ok() || !read->has_value() || !barcode.ok()) return std::nullopt;
    // Copies the record and the barcode out, so the returned value no longer depends on rows.
    return LoadedProduct{**read, *barcode};
}

// The class 00001 as the register lists it: its name in the class grid, the products its list
// shows under it.
std::optional<products::ListedClass> listedClass(sql::Database& basic) {
    // Reads the class grid and the products under class 00001 separately. The ListedClass combines
    // what the window shows: the class's code and name from the grid, and the product list from
    // the register.
    const auto classes = products::LoadClassList(basic);
    const auto rows = products::LoadProductRows(basic, u("00001"));
    EXPECT_TRUE(classes.ok() && rows.ok());
    if (!classes.ok() || !rows.ok()) return std::nullopt;
    std::optional<products::ListedClass> listed;
    for (const products::ClassRow& c : *classes)
        if (c.code == u("00001")) listed = products::ListedClass{c.code, c.name, {}};
    EXPECT_TRUE(listed.has_value()) << "class 00001 not listed";
    if (!listed) return std::nullopt;
    // Every listed product's code and name is added, so a product added to the class elsewhere
    // after this read is missing from the list that DeleteClass receives.
    for (const products::ProductRow& r : *rows) listed->products.push_back({r.code, r.name});
    return listed;
}

std::vector<Case> productRecords() {
    const Interference replaced = {
        .what = u("다른 자리에서 상품을 지우고 새 상품 등록(같은 번호)"), .run = [](Env& e) {
            // Reads product 000002 and deletes it against that record. It then inserts a new
            // product named 양파 into class 00001 with no barcode, which must receive the freed code
            // 000002.
            const auto gone = products::ReadProduct(e.other.basic, u("000002"));
            ASSERT_TRUE(gone.ok() && gone->has_value());
            ASSERT_TRUE(products::DeleteProduct(e.other.basic, **gone).ok());
            products::ProductFields f;
            f.name = u("양파");
            f.salePrice = Currency::fromWhole(1500);
            f.baseStock = 10;
            const auto added = products::InsertProduct(e.other.basic, f, {u("00001"), u("식자재")}, QString());
            ASSERT_TRUE(added.ok() && *added == u("000002"));
        }};
    // Another station deletes the class 식자재 (its products with it) and adds 음료, who gets its
    // code, with a product in it.
    const Interference classReplaced = {
        .what = u("다른 자리에서 대분류를 지우고 새 대분류 등록(같은 번호)"), .run = [](Env& e) {
            // Lists the class as the window would, deletes it against that listing, then inserts
            // class 음료, which must receive code 00001. A product is then added under it, so the
            // code names a different class with different products.
            const auto listed = listedClass(e.other.basic);
            ASSERT_TRUE(listed.has_value());
            ASSERT_TRUE(products::DeleteClass(e.other.basic, *listed).ok());
            const auto added = products::InsertClass(e.other.basic, u("음료"));
            ASSERT_TRUE(added.ok() && *added == u("00001"));
            products::ProductFields f;
            f.name = u("콜라");
            f.salePrice = Currency::fromWhole(2000);
            ASSERT_TRUE(products::InsertProduct(e.other.basic, f, {u("00001"), u("음료")}, QString()).ok());
        }};
    const Interference classRenamed = {
        .what = u("다른 자리에서 같은 대분류의 이름 변경"),
        .run = [](Env& e) { ASSERT_TRUE(products::RenameClass(e.other.basic, {u("00001"), u("식자재")}, u("농산물")).ok()); }};
    const QStringList classTables = {u("basic:PClass"), u("basic:Product"), u("basic:BarCode")};
    // Builds an interference that reads product 000002 at the other station, changes one field of
    // a copy, and writes it with ModifyProduct against the record it read, with no barcode.
    auto modified = [](const char* what, std::function<void(products::ProductFields&)> change) {
        return Interference{.what = u(what), .run = [change](Env& e) {
                                const auto read = products::ReadProduct(e.other.basic, u("000002"));
                                ASSERT_TRUE(read.ok() && read->has_value());
                                products::ProductFields f = (*read)->f;
                                change(f);
                                ASSERT_TRUE(products::ModifyProduct(e.other.basic, **read, f, QString()).ok());
                            }};
    };
    return {
        {
            .form = u("FrmProduct"),
            .action = u("수정"),
            .seed = seedGoods,
            .read = [](Env& e) -> Write {
                const auto p = loadedProduct(e.here.basic);
                if (!p) return {};
                // The loaded record and barcode are captured at read time. The sale price changes
                // from 2000 to 2500, and the rest of the fields are kept as the window loaded
                // them.
                return [&db = e.here.basic, p = *p] {
                    products::ProductFields f = p.record.f;
                    f.salePrice = Currency::fromWhole(2500);
                    return productAnswer(products::ModifyProduct(db, p.record, f, p.barcode));
                };
            },
            .interferences = {replaced, modified("다른 자리에서 같은 상품의 규격 변경", [](products::ProductFields& f) { f.norm = u("1kg"); })},
            .tables = {u("basic:Product"), u("basic:BarCode")},
        },
        {
            .form = u("FrmProduct"),
            .action = u("삭제"),
            .seed = seedGoods,
            .read = [](Env& e) -> Write {
                const auto p = loadedProduct(e.here.basic);
                if (!p) return {};
                // The delete takes the record as loaded, so a rename or replacement done elsewhere
                // in between should make it refuse.
                return [&db = e.here.basic, record = p->record] {
                    return productAnswer(products::DeleteProduct(db, record));
                };
            },
            .interferences = {replaced, modified("다른 자리에서 같은 상품의 이름 변경", [](products::ProductFields& f) { f.name = u("조선무"); })},
            .tables = {u("basic:Product"), u("basic:BarCode")},
        },
        {
            .form = u("FrmProduct"),
            .action = u("대분류 삭제"),
            .seed = seedGoods,
            .read = [](Env& e) -> Write {
                const auto listed = listedClass(e.here.basic);
                if (!listed) return {};
                return [&db = e.here.basic, listed = *listed] {
                    return productAnswer(products::DeleteClass(db, listed));
                };
            },
            .interferences = {classReplaced, classRenamed,
                              {.what = u("다른 자리에서 같은 대분류에 상품 등록"), .run = [](Env& e) {
                                   // Adds 양파 to class 00001 at the other station. The class then
                                   // holds a product that is not in the here station's listed
                                   // products, so deleting the class would remove a product the
                                   // window never showed.
                                   products::ProductFields f;
                                   f.name = u("양파");
                                   f.salePrice = Currency::fromWhole(1500);
                                   ASSERT_TRUE(products::InsertProduct(e.other.basic, f, {u("00001"), u("식자재")}, QString()).ok());
                               }}},
            .tables = classTables,
        },
        {
            .form = u("FrmProduct"),
            .action = u("대분류명 변경"),
            .seed = seedGoods,
            .read = [](Env& e) -> Write {
                const auto listed = listedClass(e.here.basic);
                if (!listed) return {};
                // Only the listed name is captured. The class code is fixed at 00001, so the class
                // replacement keeps the code but changes the name underneath it.
                return [&db = e.here.basic, name = listed->name] {
                    return productAnswer(products::RenameClass(db, {u("00001"), name}, u("채소류")));
                };
            },
            .interferences = {classReplaced, classRenamed},
            .tables = classTables,
        },
        {
            .form = u("FrmEditStock"),
            .action = u("재고수정"),
            .seed = seedGoods,
            .read = [](Env& e) -> Write {
                // Both seeded products are expected in the stock list, and the case stops with an
                // empty Write if there are not exactly two.
                const auto rows = products::LoadEditStockList(e.here.basic, 1);
                EXPECT_TRUE(rows.ok() && rows->size() == 2);
                if (!rows.ok() || rows->size() != 2) return {};
                // The date is taken from the test clock at read time. The counted stock is set to
                // raw 70000, which is 7 with four decimal places.
                return [&db = e.here.basic, row = rows->back(), today = e.clock.at.date()] {
                    return productAnswer(products::SetCountedStock(db, {row.code, row.name}, Decimal4::fromRaw(70000), today));
                };
            },
            .interferences = {replaced, modified("다른 자리에서 같은 상품의 이름 변경", [](products::ProductFields& f) { f.name = u("조선무"); })},
            .tables = {u("basic:Product"), u("basic:EditStock")},
        },
    };
}

// ------------------------------------------------------------------ a day at the counter, in the books

void seedMenu(sql::Database& basic) {
    // A single class 00001 holds both menu items, which are priced 8000 and 7000.
    Exec(basic, "INSERT INTO PClass (Code, ClassName, Used) VALUES ('00001', '식사', 1)");
    addProduct(basic, "000001", "김치찌개", 8000);
    addProduct(basic, "000002", "된장찌개", 7000);
}

// Table 1's party of 김치찌개 x2 and 된장찌개 x1, paid in cash at the clock's time.
void paidParty(sql::Database& basic, int table = 1) {
    ASSERT_TRUE(tables::SeatTable(basic, table, 2).ok());
    // Each pass adds a separate order line of quantity 1, so 김치찌개 is ordered twice and 된장찌개 once.
    // Every line is expected to be accepted without a refusal.
    for (const char* pcode : {"000001", "000001", "000002"})
        ASSERT_EQ(tables::AddOrderLine(basic, table, test::ProductNow(basic, u(pcode)), 1, false)->refusal, tables::Refusal::None);
    // Pays for the table in cash, which produces the payment and sales rows that the period lists
    // then show.
    PayInCash(basic, table);
}

statements::ReceiptFilter dayReceipts() {
    statements::ReceiptFilter f;
    // Stamps are written as year-month-day-hour-minute-second.
    f.fromStamp = u("2026-03-14-00-00-00");
    // The upper bound puts 99 in each time field, which is above any real hour, minute or second,
    // so every stamp of 2026-03-14 falls below it when the stamps are ordered as text.
    f.toStamp = u("2026-03-14-99-99-99");
    return f;
}

// The first line the sales list shows of the day, or of one table (table 0: the corrections).
std::optional<statements::SalesLine> listedSale(sql::Database& basic, qint64 table = -1) {
    statements::SalesFilter f;
    f.fromStamp = u("2026-03-14-00-00-00");
    f.toStamp = u("2026-03-14-99-99-99");
    std::optional<statements::SalesLine> first;
    // StreamSales may hand its lines over in several batches. The callback keeps only the first
    // line that matches across all of them and returns true each time.
    EXPECT_TRUE(statements::StreamSales(basic, f, [&](const auto& lines, const auto&) {
        for (const statements::SalesLine& l : lines)
            if (!first && (table < 0 || l.table == table)) first = l;
        return true;
    }).ok());
    EXPECT_TRUE(first.has_value());
    return first;
}

// The sales list's delete of a line as listed, and its answer.
Answer deleteListedSale(sql::Database& basic, const statements::SalesLine& line) {
    // The quantity as the list read it, to the last of the four places a quantity holds.
    const statements::ShownQuantity shown{Decimal4::fromDouble(line.quantity).value_or(Decimal4()), 4};
    const auto done = statements::DeleteSaleLine(basic, line.stamp, line.table, line.code, -1, shown);
    // A failure is reported with its description, and a line that changed since it was listed is
    // reported as refused.
    if (!done) return Failed(done.failure().description);
    if (done->changed) return Refused();
    // A delete that was not refused yet removed no rows counts as a failure, so a delete that
    // silently does nothing cannot pass as written.
    return done->rows > 0 ? Written() : Failed(u("nothing deleted, not said"));
}

// The closing stamp is shared by the seeds and the cancel interference, so all of them name the
// same closing.
const QString kClosedAt = QStringLiteral("2026-03-14-18-45-00");

// The settlement summary of the last closing as the window searches it.
struct Searched {
    settlement::Period period;
    settlement::Summary summary;
};
std::optional<Searched> searchLastClosing(sql::Database& basic, sql::Database& credit) {
    // The last closing is expected to exist. An error when reading the closings ends the search
    // with nothing.
    const auto last = settlement::ReadLastClosings(basic);
    EXPECT_TRUE(last.ok() && !last->latest.isEmpty());
    if (!last.ok()) return std::nullopt;
    // The period runs from the closing before the last one to the last one. With no previous
    // closing, it starts at kNoStamp.
    const settlement::Period p{last->previous.isEmpty() ? settlement::kNoStamp : last->previous, last->latest};
    const auto s = settlement::LoadSummary(basic, credit, p);
    // The summary is expected to allow a correction and to list at least one item sold, because
    // the cases below take the first sold item.
    EXPECT_TRUE(s.ok() && s->correctable() && !s->sold.empty());
    if (!s.ok()) return std::nullopt;
    return Searched{p, *s};
}

// 결산수정 of the first item sold under the last closing (김치찌개), one more than searched.
void correctFirstSold(const Station& at) {
    const auto s = searchLastClosing(at.basic, at.credit);
    ASSERT_TRUE(s.has_value());
    const settlement::ItemRow& item = s->summary.sold.front();
    // The quantity is rebuilt from the double the summary holds, and the conversion is expected to
    // succeed. Adding raw 10000 adds one, so an item searched at 2 is saved as 3.
    const Decimal4 shown = *Decimal4::fromDouble(item.quantity);
    ASSERT_TRUE(settlement::SaveCorrection(at.basic, s->period,
                                           {{item.code, Decimal4::fromRaw(shown.raw() + 10000), 0, shown}}, Currency())
                    .ok());
}

std::vector<Case> periodLists() {
    return {
        {
            .form = u("FrmListReceipts"),
            .action = u("F4"),
            .seed = [](Env& e) {
                seedMenu(e.here.basic);
                paidParty(e.here.basic);
            },
            .read = [](Env& e) -> Write {
                const auto lines = statements::LoadReceipts(e.here.basic, dayReceipts());
                EXPECT_TRUE(lines.ok() && !lines->empty());
                if (!lines.ok() || lines->empty()) return {};
                // The payment as the list shows it: every line of its stamp and table.
                statements::ShownPayment shown{.lines = {}};
                for (const statements::ReceiptLine& l : *lines)
                    if (l.stamp == lines->front().stamp && l.table == lines->front().table) shown.lines.push_back(l);
                return [&db = e.here.basic, shown] {
                    // The here station's delete passes the shown payment, whereas the other
                    // station's delete below passes none, so only the here station's write is
                    // checked against the listing.
                    const auto done = statements::DeletePayment(db, shown.lines.front().stamp, shown.lines.front().table, shown);
                    if (!done) return Failed(done.failure().description);
                    if (done->changed) return Refused();
                    // A delete that was not refused yet removed no parts counts as a failure
                    // rather than as a written delete.
                    return done->parts > 0 ? Written() : Failed(u("nothing deleted, not said"));
                };
            },
            .interferences = {
                {.what = u("다른 자리에서 같은 수금 삭제"),
                 .run = [](Env& e) {
                     const auto lines = statements::LoadReceipts(e.other.basic, dayReceipts());
                     ASSERT_TRUE(lines.ok() && !lines->empty());
                     ASSERT_TRUE(statements::DeletePayment(e.other.basic, lines->front().stamp, lines->front().table).ok());
                 }},
                {.what = u("다른 자리에서 같은 수금을 수정(수금수정)"),
                 .run = [](Env& e) {
                     const auto lines = statements::LoadReceipts(e.other.basic, dayReceipts());
                     ASSERT_TRUE(lines.ok() && !lines->empty());
                     const payment::Tender tender{payment::PayKind::Cash, Currency::fromWhole(20000), Currency::fromWhole(3000)};
                     // Corrects the listed payment at the other station to a new cash tender,
                     // keeping its stamp and table. The correction is expected to be accepted
                     // without a refusal.
                     const auto done = payment::CorrectPayment(e.other.basic,
                                                               {lines->front().stamp, int(lines->front().table), std::nullopt, tender});
                     ASSERT_TRUE(done && done->refusal == payment::PayRefusal::None);
                 }},
            },
            .tables = {u("basic:Deposit"), u("basic:CardTotal")},
        },
        {
            .form = u("FrmListSale"),
            .action = u("F4"),
            .seed = [](Env& e) {
                seedMenu(e.here.basic);
                paidParty(e.here.basic);
            },
            .read = [](Env& e) -> Write {
                const auto line = listedSale(e.here.basic);
                if (!line) return {};
                return [&db = e.here.basic, line = *line] { return deleteListedSale(db, line); };
            },
            .interferences = {
                {.what = u("다른 자리에서 같은 매출 삭제"),
                 .run = [](Env& e) {
                     // The other station deletes the same first line without a shown quantity, so
                     // its delete always goes through unchecked.
                     const auto line = listedSale(e.other.basic);
                     ASSERT_TRUE(line.has_value());
                     ASSERT_TRUE(statements::DeleteSaleLine(e.other.basic, line->stamp, line->table, line->code, -1).ok());
                 }},
            },
            .tables = {u("basic:SaleView"), u("basic:Product")},
        },
        {
            // The line of a 결산수정 (table 0 under the closing's stamp): another correction of the
            // same product adds a row under the very keys of the line.
            .form = u("FrmListSale"),
            .action = u("F4"),
            .seed = [](Env& e) {
                seedMenu(e.here.basic);
                paidParty(e.here.basic);
                // Records a closing at kClosedAt and then corrects the first sold item. The
                // correction leaves a table-0 line in the sales list, which is the line this case
                // deletes.
                ASSERT_TRUE(settlement::RecordClosing(e.here.basic, kClosedAt).ok());
                correctFirstSold(e.here);
            },
            .read = [](Env& e) -> Write {
                // Picks the first table-0 line, that is, the correction line and not any of the
                // party's own sales.
                const auto line = listedSale(e.here.basic, 0);
                if (!line) return {};
                return [&db = e.here.basic, line = *line] { return deleteListedSale(db, line); };
            },
            .interferences = {
                {.what = u("다른 자리에서 같은 상품을 다시 결산수정"), .run = [](Env& e) { correctFirstSold(e.other); }},
                {.what = u("다른 자리에서 같은 매출 삭제"),
                 .run = [](Env& e) {
                     const auto line = listedSale(e.other.basic, 0);
                     ASSERT_TRUE(line.has_value());
                     ASSERT_TRUE(statements::DeleteSaleLine(e.other.basic, line->stamp, line->table, line->code, -1).ok());
                 }},
            },
            .tables = {u("basic:SaleView"), u("basic:Product")},
        },
    };
}

std::vector<Case> settlements() {
    const auto seed = [](Env& e) {
        seedMenu(e.here.basic);
        paidParty(e.here.basic);
        ASSERT_TRUE(settlement::RecordClosing(e.here.basic, kClosedAt).ok());
    };
    const QStringList tables = {u("basic:Magam"), u("basic:SaleView"), u("basic:Deposit"), u("basic:Product")};
    const Interference cancelled = {
        .what = u("다른 자리에서 같은 결산 취소"),
        .run = [](Env& e) { ASSERT_TRUE(settlement::CancelSettlement(e.other.basic, kClosedAt).ok()); }};
    const Interference corrected = {.what = u("다른 자리에서 같은 상품의 수량 결산수정"),
                                     .run = [](Env& e) { correctFirstSold(e.other); }};
    const Interference saleDeleted = {
        .what = u("다른 자리에서 같은 상품의 매출 삭제"), .run = [](Env& e) {
            // Confirms that a closing can be searched at the other station before it deletes the
            // first sales line of the day.
            const auto s = searchLastClosing(e.other.basic, e.other.credit);
            ASSERT_TRUE(s.has_value());
            const auto line = listedSale(e.other.basic);
            ASSERT_TRUE(line.has_value());
            ASSERT_TRUE(statements::DeleteSaleLine(e.other.basic, line->stamp, line->table, line->code, -1).ok());
        }};
    return {
        {
            .form = u("frmMagamView"),
            .action = u("결산수정"),
            .seed = seed,
            .read = [](Env& e) -> Write {
                const auto s = searchLastClosing(e.here.basic, e.here.credit);
                if (!s) return {};
                // The quantity of each sold item typed over; the first one sold is changed.
                const settlement::ItemRow item = s->summary.sold.front();
                const Decimal4 shown = *Decimal4::fromDouble(item.quantity);
                // The period, item and shown quantity are captured at read time. Subtracting raw
                // 10000 lowers the quantity by one, so an item shown as 2 is saved as 1.
                return [&db = e.here.basic, p = s->period, item, shown] {
                    const auto r = settlement::SaveCorrection(
                        db, p, {{item.code, Decimal4::fromRaw(shown.raw() - 10000), 0, shown}}, Currency());
                    if (r.ok()) return Written();
                    if (r.failed()) return Failed(r.failure().description);
                    const auto why = r.refusal().reason;
                    // Only Changed and NoSettlement count as the expected refusal. Any other
                    // reason becomes a failure that carries the reason's number.
                    return why == settlement::Refusal::Changed || why == settlement::Refusal::NoSettlement
                               ? Refused()
                               : Failed(QStringLiteral("refused for another reason: %1").arg(int(why)));
                };
            },
            .interferences = {corrected, saleDeleted, cancelled},
            .tables = tables,
        },
        {
            .form = u("frmMagamView"),
            .action = u("결산취소"),
            .seed = seed,
            .read = [](Env& e) -> Write {
                const auto s = searchLastClosing(e.here.basic, e.here.credit);
                if (!s) return {};
                // The end stamp and the summary's closing are captured at read time. A cancel or
                // correction made elsewhere in between should make the cancel refuse.
                return [&db = e.here.basic, end = s->period.end, closing = s->summary.closing] {
                    const auto r = settlement::CancelSettlement(db, end, closing);
                    if (r.ok()) return Written();
                    if (r.failed()) return Failed(r.failure().description);
                    const auto why = r.refusal().reason;
                    return why == settlement::Refusal::NoSettlement || why == settlement::Refusal::Changed
                               ? Refused()
                               : Failed(u("refused"));
                };
            },
            .interferences = {cancelled, corrected},
            .tables = tables,
        },
        {
            .form = u("mnuTotalKum"),
            .action = u("마감"),
            .seed = [](Env& e) { seedMenu(e.here.basic); },
            .read = [](Env& e) -> Write {
                // With only the menu seeded and nothing ordered, no line should be open when the
                // close starts.
                const auto start = settlement::ReadCloseStart(e.here.basic);
                EXPECT_TRUE(start.ok() && start->openLines == 0);
                if (!start.ok()) return {};
                // The typed time is checked against the last closing stamp and the test clock. The
                // stamp the check yields is what gets recorded, and no problem is expected with
                // it.
                const settlement::StampCheck typed =
                    settlement::CheckClosingStamp(u("2026-03-14 18:29"), start->lastStamp, e.clock.at);
                EXPECT_FALSE(typed.problem.has_value());
                return [&db = e.here.basic, stamp = typed.stamp] {
                    const auto r = settlement::RecordClosing(db, stamp);
                    if (r.ok()) return Written();
                    if (r.failed()) return Failed(r.failure().description);
                    const auto why = r.refusal().reason;
                    // OpenLines answers the interference that places an order, and NotAfterLast
                    // answers the one that closes at a later time. Any other refusal is a failure.
                    return why == settlement::Refusal::OpenLines || why == settlement::Refusal::NotAfterLast
                               ? Refused()
                               : Failed(u("refused"));
                };
            },
            .interferences = {
                {.what = u("다른 자리에서 더 늦은 시각으로 마감"),
                 .run = [](Env& e) {
                     // Closes at the other station at the clock's current time, which is later
                     // than the typed time.
                     ASSERT_TRUE(settlement::RecordClosing(e.other.basic, settlement::StampOf(e.clock.at)).ok());
                 }},
                {.what = u("다른 자리에서 주문"),
                 .run = [](Env& e) {
                     // Adds an order line on table 3 at the other station, which leaves a line
                     // open when the here station tries to close.
                     ASSERT_EQ(tables::AddOrderLine(e.other.basic, 3, test::ProductNow(e.other.basic, u("000001")), 1, false)->refusal, tables::Refusal::None);
                 }},
            },
            .tables = {u("basic:Magam"), u("basic:Sale"), u("basic:TableInfo"), u("basic:ServMan"), u("basic:Hap")},
        },
    };
}

// The data check repairs only figures other than the rows give, each check reading and writing in
// one transaction: a move another station made meanwhile (a credit booked with its balance, a
// purchase with its payable) stands.
std::vector<Case> dataCheck() {
    // A single case whose kind is OthersStand. Each interference's mustStand query names the rows
    // that the other station's move must still show after the data check has run.
    return {{
        .form = u("FrmVerify"),
        .action = u("데이터 점검"),
        .seed = [](Env& e) {
            seedGoods(e);
            AddClient(e.here.credit, "000001", "김철수");
            bookCredit(e.here.credit, "000001", 5000, "불고기");
            // A payable another program left wrong: the check's repair.
            Exec(e.here.basic, "UPDATE Trader SET NowBalance = 999 WHERE CODE = '000002'");
        },
        .read = [](Env& e) -> Write {
            // The Write captures the whole Env by reference and runs the full check at write time.
            // It writes to the Env's report and passes a progress callback that does nothing.
            return [&e] {
                const statements::CheckRun run = statements::RunDataCheck(e.here.basic, e.here.credit,
                                                                          e.report, [] {});
                // Only the first failure's description is reported, and a run with no failures
                // counts as written.
                if (!run.failures.empty()) return Failed(run.failures.front().description);
                return Written();
            };
        },
        .interferences = {
            {.what = u("다른 자리에서 외상 등록"),
             .run = [](Env& e) { bookCredit(e.other.credit, "000001", 7000, "갈비탕"); },
             .mustStand = u("credit: SELECT c.CODE, c.NowBalance, (SELECT count(*) FROM CREDIT) FROM Client c")},
            {.what = u("다른 자리에서 매입 등록"),
             .run = [](Env& e) {
                 // Adds a purchase of product 000001 from supplier 000001 at the other station.
                 // This changes the supplier's balance and the product's stock, which the
                 // mustStand query reads back.
                 ASSERT_TRUE(purchase::AddPurchase(e.other.basic, u("2026-03-14"), test::SupplierNow(e.other.basic, u("000001")), test::ProductNow(e.other.basic, u("000001"))).ok());
             },
             .mustStand = u("basic: SELECT t.CODE, t.NowBalance, p.NowStock FROM Trader t, Product p "
                            "WHERE t.CODE = '000001' AND p.Code = '000001'")},
        },
        .tables = {u("basic:Trader"), u("basic:Product"), u("basic:Buy"), u("credit:Client")},
        .kind = Kind::OthersStand,
    }};
}

}  // namespace office

// Gathers every back-office case into one list, in the order the parts are named.
std::vector<Case> BackOfficeCases() {
    std::vector<Case> out;
    // Each part is a function with no arguments that returns its cases as a new vector, so its
    // cases can be moved out into the combined list.
    for (auto part : {office::creditBook, office::receipts, office::customers, office::purchases,
                      office::supplierRecords, office::productRecords, office::periodLists, office::settlements,
                      office::dataCheck})
        for (Case& c : part()) out.push_back(std::move(c));
    return out;
}

}  // namespace pel::test::asshown
