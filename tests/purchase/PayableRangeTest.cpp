/*
 * Checks that every write that moves a supplier's payable (Trader.NowBalance) is refused, with the
 * whole database left as it was, when the payable would pass Currency's range or would not read
 * back as written. Each case is a pair. setUp stores what it needs through the purchase and
 * payment functions, then places the payable near an edge with a direct UPDATE. write runs the
 * change under test and returns its refusal. Before each case the loops reset Buy, Pay and every
 * payable to its opening, and they compare full table dumps around the write. Opening payables go
 * through suppliers::Supplier, which refuses with its own reason.
 */
#include "PurchaseFixture.h"

#include <functional>

#include "purchase/Payment.h"
#include "purchase/PurchaseBook.h"
#include "purchase/PurchaseMessages.h"
#include "suppliers/SupplierMessages.h"
#include "suppliers/SupplierRecord.h"
#include "support/TableDump.h"

using namespace pel;
using namespace pel::purchase;

namespace {

class PayableRange : public test::PurchaseDb {
protected:
    // A direct UPDATE that skips every range check, so a case can start its payable at or near an
    // edge.
    void setPayable(const QString& code, Currency v) {
        EXPECT_TRUE(gDBBasic.exec("UPDATE Trader SET NowBalance = ? WHERE CODE = ?", {QVariant::fromValue(v), code}));
    }
    // Adds one line for supplier 000001 and product 000001 on 15 March. Returns its code, or 0 if
    // the add did not succeed, so a later write then finds no line.
    int storedLine() {
        const Result<PurchaseLine> r = AddPurchase(gDBBasic, "2026-03-15", test::SupplierNow(gDBBasic, "000001"), test::ProductNow(gDBBasic, "000001"));
        EXPECT_TRUE(r.ok());
        return r.ok() ? r->code : 0;
    }
    // Saves a new payment of a whole amount. Returns the code the save leaves in fldCode, for
    // rewrite and Delete to use.
    int storedPayment(const QString& supplier, long long amount) {
        SupplierPayment p;
        p.fldPaymentDate = "2026-03-15";
        p.fldClientCode = supplier;
        p.fldAmount = Currency::fromWhole(amount);
        EXPECT_TRUE(p.Save(gDBBasic, true, test::SupplierNow(gDBBasic, p.fldClientCode)).ok());
        return p.fldCode;
    }
};

// The largest Currency. The opening test reads it back as 922,337,203,685,477 whole units.
const Currency kTop = Currency::largest();
const Currency kNine = Currency::fromWhole(900000000000000);  // the largest purchase line amount

// An engine failure is reported with its message and, like a success, gives nullopt, so neither
// can pass as the expected refusal.
template <class T>
std::optional<Refusal> refusalOf(const Result<T>& r) {
    if (r.failed()) ADD_FAILURE() << r.failure().engine.toStdString();
    return r.refused() ? std::optional<Refusal>(r.refusal().reason) : std::nullopt;
}

SupplierPayment paymentOf(const QString& supplier, Currency amount, Currency dc = Currency(), int code = 0) {
    SupplierPayment p;
    p.fldCode = code;
    p.fldPaymentDate = "2026-03-15";
    p.fldClientCode = supplier;
    p.fldAmount = amount;
    p.fldDC = dc;
    return p;
}

// p saved over the payment stored under its key, named as loaded.
DoneResult rewrite(SupplierPayment& p) {
    // The stored row is loaded by key and handed to Save as the row being replaced. Find must
    // report it found.
    SupplierPayment stored;
    stored.fldCode = p.fldCode;
    EXPECT_TRUE(stored.Find(gDBBasic).value());
    return p.Save(gDBBasic, false, test::SupplierNow(gDBBasic, p.fldClientCode), RowOfPayment(stored));
}

}  // namespace

// Every path that moves a supplier's payable refuses, before anything is written, the change whose
// payable would leave the money range, and the box names the range.
TEST_F(PayableRange, EveryPathRefusesAPayablePastTheRange) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::function<std::optional<Refusal>()> write;
    };
    // Captured by reference, so the code setUp stores reaches write.
    int line = 0, payment = 0;
    // Raises product 000002's price to 900,000,000,000,000. The loop sets it back to 1,200 before
    // each case.
    auto bigPrice = [] {
        EXPECT_TRUE(gDBBasic.exec("UPDATE Product SET BuyPrice = 900000000000000 WHERE Code = '000002'"));
    };
    const Case cases[] = {
        {"two lines priced 900,000,000,000,000: the second",
         [&] { bigPrice(); ASSERT_TRUE(AddPurchase(gDBBasic, "2026-03-15", test::SupplierNow(gDBBasic, "000001"), test::ProductNow(gDBBasic, "000002")).ok()); },
         [&] { return refusalOf(AddPurchase(gDBBasic, "2026-03-15", test::SupplierNow(gDBBasic, "000001"), test::ProductNow(gDBBasic, "000002"))); }},
        {"a line's price raised on a payable near the top",
         [&] { line = storedLine(); setPayable("000001", kNine); },
         [&] { return refusalOf(SetPurchaseAmount(gDBBasic, line, PurchaseAmount::Price, kNine)); }},
        {"a line's discount on a payable near the bottom",
         [&] { line = storedLine(); setPayable("000001", -kNine); },
         [&] { return refusalOf(SetPurchaseAmount(gDBBasic, line, PurchaseAmount::DC, kNine)); }},
        {"a line's product changed to one priced 900,000,000,000,000",
         [&] { bigPrice(); line = storedLine(); setPayable("000001", kNine); },
         [&] { return refusalOf(SetPurchaseProduct(gDBBasic, line, test::ProductNow(gDBBasic, "000002"))); }},
        {"a line moved to a supplier at the top",
         [&] { line = storedLine(); setPayable("000002", kTop); },
         [&] { return refusalOf(SetPurchaseSupplier(gDBBasic, line, test::SupplierNow(gDBBasic, "000002"))); }},
        {"a line deleted from a payable at the bottom",
         [&] { line = storedLine(); setPayable("000001", -kTop); },
         [&] { return refusalOf(DeletePurchase(gDBBasic, line)); }},
        {"a payment on a payable near the bottom", [&] { setPayable("000002", -kNine); },
         [&] { SupplierPayment p = paymentOf("000002", kNine); return refusalOf(p.Save(gDBBasic, true, test::SupplierNow(gDBBasic, p.fldClientCode))); }},
        {"a payment whose amount and discount together pass the range", [] {},
         [&] { SupplierPayment p = paymentOf("000002", kTop, kTop); return refusalOf(p.Save(gDBBasic, true, test::SupplierNow(gDBBasic, p.fldClientCode))); }},
        // Added in 64 bits the two wrap to -1.1616, which raises a payable of 10,000 to 10,001.1616.
        {"a payment of the top with a discount of the top on a payable of 10,000",
         [&] { setPayable("000002", Currency::fromWhole(10000)); },
         [&] { SupplierPayment p = paymentOf("000002", kTop, kTop); return refusalOf(p.Save(gDBBasic, true, test::SupplierNow(gDBBasic, p.fldClientCode))); }},
        {"a payment rewritten to the top with a discount of the top",
         [&] { payment = storedPayment("000002", 10); setPayable("000002", Currency::fromWhole(10000)); },
         [&] { SupplierPayment p = paymentOf("000002", kTop, kTop, payment); return refusalOf(rewrite(p)); }},
        {"a payment raised on a payable near the bottom",
         [&] { payment = storedPayment("000002", 10); setPayable("000002", -kNine); },
         [&] { SupplierPayment p = paymentOf("000002", kNine, {}, payment); return refusalOf(rewrite(p)); }},
        {"a payment moved to a supplier at the bottom",
         [&] { payment = storedPayment("000001", 10); setPayable("000002", -kTop); },
         [&] { SupplierPayment p = paymentOf("000002", Currency::fromWhole(10), {}, payment);
               return refusalOf(rewrite(p)); }},
        {"a payment deleted from a payable at the top",
         [&] { payment = storedPayment("000002", 10); setPayable("000002", kTop); },
         [&] { SupplierPayment p = paymentOf("000002", {}, {}, payment); return refusalOf(p.Delete(gDBBasic)); }},
    };
    // Each case starts with no lines, no payments and every payable back at its opening, so no
    // case sees another's rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(gDBBasic.exec("DELETE FROM Buy") && gDBBasic.exec("DELETE FROM Pay"));
        ASSERT_TRUE(gDBBasic.exec("UPDATE Trader SET NowBalance = BaseBalance"));
        ASSERT_TRUE(gDBBasic.exec("UPDATE Product SET BuyPrice = 1200 WHERE Code = '000002'"));
        c.setUp();
        // The dump is taken after setUp, so only the write itself must leave it unchanged. The
        // ASSERT stops the loop at the first case not refused for the range.
        const QStringList before = test::Dump(gDBBasic);
        ASSERT_EQ(c.write(), Refusal::PayableOutOfRange);
        EXPECT_EQ(test::Dump(gDBBasic), before);
    }
    // The data functions refuse by returning a reason, and none of the paths above shows a box
    // itself.
    EXPECT_TRUE(prompts.shown().empty());

    // The box the screens show for it.
    ShowRefusal(PurchaseAction::AddPurchase, Refused{Refusal::PayableOutOfRange, "000001"});
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_NE(prompts.last().text.indexOf("922,337,203,685,477"), -1);
    EXPECT_NE(prompts.last().text.indexOf("000001"), -1);
}

// An opening payable that carries the payable past the range is refused with nothing written;
// up to the edge of the range it is kept.
TEST_F(PayableRange, AnOpeningPayablePastTheRangeIsRefused) {
    // With an opening of 200,000, this leaves 100,000 from the supplier's rows. An opening of the
    // top would then put the payable at the top plus 100,000.
    ASSERT_TRUE(gDBBasic.exec("UPDATE Trader SET NowBalance = 300000 WHERE CODE = '000001'"));
    suppliers::Supplier s(gDBBasic);
    s.setCode("000001");  // opening 200,000, payable 300,000
    ASSERT_TRUE(s.Find().value());
    const QStringList before = test::Dump(gDBBasic);
    s.setBaseBalance(kTop);
    // false means a save over the existing supplier.
    const suppliers::DoneResult r = s.Save(false);
    ASSERT_TRUE(r.refused());
    EXPECT_EQ(r.refusal().reason, suppliers::Refusal::OutOfRange);
    EXPECT_EQ(test::Dump(gDBBasic), before);

    // 000002 has nothing but its opening, so an opening of the top leaves the payable exactly at
    // the top, and it is kept.
    suppliers::Supplier edge(gDBBasic);
    edge.setCode("000002");  // opening and payable 0
    ASSERT_TRUE(edge.Find().value());
    edge.setBaseBalance(kTop);
    ASSERT_TRUE(edge.Save(false).ok());
    EXPECT_EQ(edge.nowBalance(), kTop);
    EXPECT_EQ(payable("000002"), 922337203685477);
}

// A figure read back equals the figure written: a payable or a payment whose figure the column would
// give back as another (money with a fraction above about 900 billion: 800,000,000,000,000 less
// 1,234.56 came back as ...047,965.375) is refused with the range sentence and nothing is written.
TEST_F(PayableRange, AFigureAColumnWouldNotGiveBackIsRefused) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::function<bool()> refusedForRange;
    };
    // fromRaw(4400) is the 0.44 the cases name, just as fromRaw(12345600) is 1,234.56.
    const Currency cents44 = Currency::fromRaw(4400);
    const Currency eight = Currency::fromWhole(800000000000000);
    // isNew picks a new save or a rewrite over the stored payment. The result is true only for the
    // range refusal.
    auto paymentRefused = [](SupplierPayment p, bool isNew) {
        return refusalOf(isNew ? p.Save(gDBBasic, true, test::SupplierNow(gDBBasic, p.fldClientCode)) : rewrite(p)) == Refusal::PayableOutOfRange;
    };
    // Suppliers refuse with their own OutOfRange reason.
    auto supplierRefused = [](suppliers::Supplier& s, bool isNew) {
        const suppliers::DoneResult r = s.Save(isNew);
        return r.refused() && r.refusal().reason == suppliers::Refusal::OutOfRange;
    };
    int payment = 0;
    int line = 0;
    // Each case stays inside the range but needs a figure with a fraction above 800 trillion
    // stored. 1,234.56 paid on 800,000,000,000,000 leaves 799,999,999,998,765.44, and a 0.44
    // discount added to a stored payment leaves 799,999,999,999,999.56. In the second case the two
    // together come to only 0.44 and leave 9,999.56, yet the amount itself is
    // 800,000,000,000,000.44.
    const Case cases[] = {
        {"a payment of 1,234.56 on a payable of 800,000,000,000,000", [&] { setPayable("000002", eight); },
         [&] { return paymentRefused(paymentOf("000002", Currency::fromRaw(12345600)), true); }},
        {"a payment of 800,000,000,000,000.44 less a discount of as much but 0.44",
         [&] { setPayable("000002", Currency::fromWhole(10000)); },
         [&] { return paymentRefused(paymentOf("000002", eight + cents44, -eight), true); }},
        {"a payment's discount rewritten to 0.44 on a payable of 800,000,000,000,000",
         [&] { payment = storedPayment("000002", 10); setPayable("000002", eight); },
         [&] { return paymentRefused(paymentOf("000002", Currency::fromWhole(10), cents44, payment), false); }},
        {"a new supplier owing 800,000,000,000,000.44", [] {},
         [&] {
             suppliers::Supplier s(gDBBasic);
             s.fields.name = "새상회";
             s.setBaseBalance(eight + cents44);
             return supplierRefused(s, true);
         }},
        {"a purchase line's discount of 800,000,000,000,000.3", [&] { line = storedLine(); },
         [&] {
             // A negative discount raises the line's amount past 800 trillion, with a fraction of
             // 0.3.
             return refusalOf(SetPurchaseAmount(gDBBasic, line, PurchaseAmount::DC, -(eight + Currency::fromRaw(3000)))) ==
                    Refusal::PayableOutOfRange;
         }},
        {"an opening payable of 0.44 on a payable of 800,000,000,000,000", [&] { setPayable("000002", eight); },
         [&] {
             suppliers::Supplier s(gDBBasic);
             s.setCode("000002");
             EXPECT_TRUE(s.Find().value());
             // 000002's opening is 0 and its payable was set to 800 trillion, so an opening of
             // 0.44 would leave 800,000,000,000,000.44.
             s.setBaseBalance(cents44);
             return supplierRefused(s, false);
         }},
    };
    // The same reset as above. None of these cases touches a product's price.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(gDBBasic.exec("DELETE FROM Buy") && gDBBasic.exec("DELETE FROM Pay"));
        ASSERT_TRUE(gDBBasic.exec("UPDATE Trader SET NowBalance = BaseBalance"));
        c.setUp();
        const QStringList before = test::Dump(gDBBasic);
        // EXPECT rather than ASSERT, so the dump below is still compared when a case is not
        // refused.
        EXPECT_TRUE(c.refusedForRange());
        EXPECT_EQ(test::Dump(gDBBasic), before);
    }
    // No case shows a box; every refusal is returned.
    EXPECT_TRUE(prompts.shown().empty());
}
