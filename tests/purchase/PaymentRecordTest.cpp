/*
 * Exercises SupplierPayment, the record behind a supplier payment, directly against the test
 * database: key assignment, how Save moves supplier payables, Delete, refusals and Find. A save is
 * told whether it adds and is given the supplier as it stands now from test::SupplierNow. A
 * correction is also given the row as loaded, taken with RowOfPayment after Find. A DoneResult
 * reports ok, a refusal with its reason, or a failure with its sentence, and expectBooksAgree
 * checks the payables against the stored payments after writes.
 */
#include "PurchaseFixture.h"

#include "purchase/Payment.h"

using namespace pel;
using namespace pel::purchase;

namespace {

class PaymentRecord : public test::PurchaseDb {
protected:
    // Stores a payment of 50,000 with discount 1,000 to supplier 1 directly (payable then 149,000).
    int storeFirst() {
        SupplierPayment p;
        p.fldPaymentDate = "2026-03-01";
        p.fldClientCode = "000001";
        p.fldAmount = Currency::fromWhole(50000);
        p.fldDC = Currency::fromWhole(1000);
        p.fldMemo = "3월분";
        // EXPECT rather than ASSERT because this helper returns a value, so a failed save still
        // returns whatever fldCode holds.
        EXPECT_TRUE(p.Save(gDBBasic, true, test::SupplierNow(gDBBasic, p.fldClientCode)).ok());
        return p.fldCode;
    }
};

TEST_F(PaymentRecord, KeysAreHighestPlusOneAndEachAddDrawsAFreshOne) {
    SupplierPayment p;
    p.fldPaymentDate = "2026-03-01";
    p.fldClientCode = "000002";
    p.fldAmount = Currency::fromWhole(10);
    // The table starts empty, so the first key is 1. A row inserted directly at 57 makes the next
    // add 58. Saving the same object again as new draws 59 instead of overwriting 58, which leaves
    // four rows.
    ASSERT_TRUE(p.Save(gDBBasic, true, test::SupplierNow(gDBBasic, p.fldClientCode)).ok());
    EXPECT_EQ(p.fldCode, 1);
    ASSERT_TRUE(gDBBasic.exec("INSERT INTO Pay (CODE, PayDate, TCode, Amount, DC, Bigo) VALUES (57, '2026-01-01', '000002', 0, 0, '')"));
    ASSERT_TRUE(p.Save(gDBBasic, true, test::SupplierNow(gDBBasic, p.fldClientCode)).ok());
    EXPECT_EQ(p.fldCode, 58);
    ASSERT_TRUE(p.Save(gDBBasic, true, test::SupplierNow(gDBBasic, p.fldClientCode)).ok());
    EXPECT_EQ(p.fldCode, 59);
    EXPECT_EQ(count("Pay"), 4);
    expectBooksAgree("after adds");
}

TEST_F(PaymentRecord, SavesMovePayablesByTheChange) {
    struct Case {
        const char* what;
        const char* supplier;
        qint64 amount, dc;
        QString date, memo;
        qint64 payable1, payable2;  // after the correction
    };
    // Each case starts from 149,000 (200,000 less 50,000 and 1,000). Paying 61,000 leaves 139,000,
    // paying 41,000 leaves 159,000, and a date and memo change leaves 149,000. Moving to 000002
    // gives 000001 its 51,000 back, returning it to 200,000, and takes 61,000 from 000002, which
    // goes from 0 to -61,000.
    const Case cases[] = {
        {"same supplier, more", "000001", 60000, 1000, "2026-03-01", "3월분", 139000, 0},
        {"same supplier, less", "000001", 40000, 1000, "2026-03-01", "3월분", 159000, 0},
        {"date and memo only", "000001", 50000, 1000, "2026-03-02", "정정", 149000, 0},
        {"other supplier, new amount", "000002", 60000, 1000, "2026-03-01", "3월분", 200000, -61000},
    };
    for (const auto& c : cases) {
        // Each case starts from no payments and from balances at their base, so storeFirst's
        // 149,000 holds.
        gDBBasic.exec("DELETE FROM Pay");
        gDBBasic.exec("UPDATE Trader SET NowBalance = BaseBalance");
        const int key = storeFirst();
        ASSERT_EQ(payable("000001"), 149000) << c.what;
        SupplierPayment p;
        p.fldCode = key;
        ASSERT_TRUE(p.Find(gDBBasic).value()) << c.what;
        // The snapshot is taken before the fields change and is passed to Save with them. The
        // payables checked below show the old payment reversed and the new one applied.
        const PaymentRow loaded = RowOfPayment(p);
        p.fldClientCode = c.supplier;
        p.fldAmount = Currency::fromWhole(c.amount);
        p.fldDC = Currency::fromWhole(c.dc);
        p.fldPaymentDate = c.date;
        p.fldMemo = c.memo;
        ASSERT_TRUE(p.Save(gDBBasic, false, test::SupplierNow(gDBBasic, p.fldClientCode), loaded).ok()) << c.what;
        EXPECT_EQ(p.fldCode, key) << c.what;
        EXPECT_EQ(payable("000001"), c.payable1) << c.what;
        EXPECT_EQ(payable("000002"), c.payable2) << c.what;
        EXPECT_EQ(value("SELECT PayDate || '/' || Bigo || '/' || TCode FROM Pay WHERE CODE = ?", {key}).toString(),
                  c.date + "/" + c.memo + "/" + c.supplier)
            << c.what;
        expectBooksAgree(c.what);
    }
}

TEST_F(PaymentRecord, ZeroPaymentIsStoredWithoutAMove) {
    SupplierPayment p;
    p.fldPaymentDate = "2026-03-01";
    p.fldClientCode = "000001";
    // No amount or discount is set, so the row is stored while the supplier's 200,000 stays
    // unmoved.
    ASSERT_TRUE(p.Save(gDBBasic, true, test::SupplierNow(gDBBasic, p.fldClientCode)).ok());
    EXPECT_EQ(payable("000001"), 200000);
    EXPECT_EQ(count("Pay"), 1);
}

TEST_F(PaymentRecord, DeleteGivesThePaymentBack) {
    const int key = storeFirst();
    SupplierPayment p;
    p.fldCode = key;
    // Only the key is set, and Delete returns the 51,000 to 000001, bringing it back to 200,000.
    ASSERT_TRUE(p.Delete(gDBBasic).ok());
    EXPECT_EQ(payable("000001"), 200000);
    EXPECT_EQ(count("Pay"), 0);
    EXPECT_EQ(p.fldCode, key);  // the object keeps its values
}

TEST_F(PaymentRecord, RefusalsMoveNothingAndStoreNothing) {
    struct Case {
        const char* what;
        bool clear;   // ClearField first
        int code;     // when not cleared
        bool isNew;
        bool remove;  // Delete instead of Save
        const char* supplier;
        QString memo;
        std::optional<Refusal> refusal;  // no value: a failure of the database
        bool named = true;               // a correction names the payment as loaded
    };
    // A cleared object's key is refused as bad on delete and as missing on correction. A key of 0
    // with a loaded row finds no payment. A correction with no loaded row is refused even when it
    // has a key. Key 99 names no payment, and an empty or unknown supplier is refused.
    const Case cases[] = {
        {"cleared, delete", true, 0, false, true, "000001", "", Refusal::BadPaymentCode},
        {"cleared, correction", true, 0, false, false, "000001", "", Refusal::NoPaymentCode},
        {"fresh object, correction", false, 0, false, false, "000001", "", Refusal::PaymentGone},
        {"correction naming no payment loaded", false, 1, false, false, "000001", "", Refusal::NoPaymentCode, false},
        {"delete of a missing key", false, 99, false, true, "000001", "", Refusal::PaymentGone},
        {"empty supplier", false, 0, true, false, "", "", Refusal::NoSupplierCode},
        {"unknown supplier", false, 0, true, false, "000777", "", Refusal::SupplierGone},
        // The row is refused after the move ran: the move is undone with it.
        {"memo too long", false, 0, true, false, "000001", QString(51, 'x'), std::nullopt},
    };
    for (const auto& c : cases) {
        const int before = count("Pay");
        SupplierPayment p;
        if (c.clear) p.ClearField();
        else p.fldCode = c.code;
        p.fldPaymentDate = "2026-03-01";
        p.fldClientCode = c.supplier;
        p.fldAmount = Currency::fromWhole(7000);
        p.fldMemo = c.memo;
        const std::optional<PaymentRow> loaded =
            c.isNew || !c.named ? std::nullopt : std::optional(RowOfPayment(p));
        const DoneResult r = c.remove ? p.Delete(gDBBasic) : p.Save(gDBBasic, c.isNew, test::SupplierNow(gDBBasic, p.fldClientCode), loaded);
        ASSERT_FALSE(r.ok()) << c.what;
        if (c.refusal) {
            ASSERT_TRUE(r.refused()) << c.what;
            EXPECT_EQ(r.refusal().reason, *c.refusal) << c.what;
        } else {
            EXPECT_TRUE(r.failed()) << c.what;
            EXPECT_EQ(r.failure().sentence, "자료를 저장하는 중 오류가 발생했습니다.") << c.what;
        }
        EXPECT_EQ(count("Pay"), before) << c.what;
        // Every case, refused or failed, must leave the row count unchanged and the payables at
        // their starting 200,000 and 0.
        EXPECT_EQ(payable("000001"), 200000) << c.what;
        EXPECT_EQ(payable("000002"), 0) << c.what;
        // After each case, a query that matches no row must come back without a value.
        EXPECT_FALSE(gDBBasic.scalar("SELECT 1 FROM Trader WHERE 0").has_value()) << "database usable after " << c.what;
    }
}

TEST_F(PaymentRecord, FindReadsEmptyFieldsAndLeavesValuesOnAMiss) {
    // DC and Bigo are stored as NULL and must read back as a zero Currency and an empty memo.
    ASSERT_TRUE(gDBBasic.exec("INSERT INTO Pay (CODE, PayDate, TCode, Amount, DC, Bigo) VALUES (3, '2026-03-02', '000002', 5000, NULL, NULL)"));
    SupplierPayment p;
    p.fldCode = 3;
    ASSERT_TRUE(p.Find(gDBBasic).value());
    EXPECT_EQ(p.fldClientCode, "000002");
    EXPECT_EQ(p.fldAmount, Currency::fromWhole(5000));
    EXPECT_EQ(p.fldDC, Currency());
    EXPECT_EQ(p.fldMemo, "");
    p.fldCode = 4;
    // A miss returns false and leaves the fields loaded from key 3 in place.
    EXPECT_FALSE(p.Find(gDBBasic).value());
    EXPECT_EQ(p.fldClientCode, "000002");
}

}  // namespace
