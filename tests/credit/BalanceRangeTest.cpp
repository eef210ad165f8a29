#include <gtest/gtest.h>

#include <functional>
#include <span>

#include "credit/CreditBook.h"
#include "credit/CreditHandOff.h"
#include "credit/CreditMessages.h"
#include "credit/Customer.h"
#include "credit/Receipt.h"
#include "CreditFixture.h"
#include "support/TableDump.h"

using namespace pel;
using namespace pel::credit;

namespace {
// A write that has to be refused OutOfRange with nothing written.
struct RangeCase {
    const char* what;
    long long base, now;          // customer 000001 as stored
    std::function<void()> setUp;  // rows the write works on, stored directly
    std::function<std::optional<Refusal>()> write;
};

class BalanceRange : public test::CreditDb {
protected:
    // Each case on customer 000001 alone: the write is refused OutOfRange, naming the range, with
    // nothing written; no box is shown.
    void expectEachRefused(std::span<const RangeCase> cases) {
        for (const RangeCase& c : cases) {
            SCOPED_TRACE(c.what);
            ASSERT_TRUE(gDBCredit.exec("DELETE FROM CREDIT") && gDBCredit.exec("DELETE FROM Receive") &&
                        gDBCredit.exec("DELETE FROM Client"));
            addClient("000001", "김철수", c.base, c.now);
            c.setUp();
            const QStringList before = test::Dump(gDBCredit);
            const std::optional<Refusal> got = c.write();
            EXPECT_EQ(got, Refusal::OutOfRange);
            EXPECT_EQ(test::Dump(gDBCredit), before);
            if (got) {
                EXPECT_NE(RefusalText(Refused(*got, "000001")).indexOf("922,337,203,685,477"), -1);
            }
        }
        EXPECT_TRUE(prompts.shown().empty());
    }

    // A stored credit of amount for customer code, booked directly so the set-up never goes
    // through the check under test.
    long storedCredit(const QString& code, long long amount) {
        const long key = static_cast<long>(value("SELECT ifnull(max(CODE), 0) + 1 FROM CREDIT").toLongLong());
        EXPECT_TRUE(gDBCredit.exec("INSERT INTO CREDIT (CODE, CREDITDATE, TCODE, DETAIL, PRICE, DC, TOTAL, BIGO, CreditTime)"
                                   " VALUES (?, '2026-03-14', ?, '', ?, 0, ?, '', '10-00-00')",
                                   {static_cast<qlonglong>(key), code, amount, amount}));
        return key;
    }
    // The receipt of key as stored: what a rewrite names as loaded.
    static ReceiptRow storedRow(long key) {
        Receipt r;
        r.fldCode = key;
        EXPECT_TRUE(r.Find(gDBCredit).value());
        return RowOfReceipt(r);
    }
    long storedReceipt(const QString& code, long long amount) {
        const long key = static_cast<long>(value("SELECT ifnull(max(CODE), 0) + 1 FROM Receive").toLongLong());
        EXPECT_TRUE(gDBCredit.exec("INSERT INTO Receive (CODE, ReceiveDate, TCODE, Amount, DC, BIGO)"
                                   " VALUES (?, '2026-03-14', ?, ?, 0, '')",
                                   {static_cast<qlonglong>(key), code, amount}));
        return key;
    }
};

const Currency kTop = Currency::largest();
const Picked kKim{"000001", "김철수"};  // the customer each case works on, as picked
Currency whole(long long v) { return Currency::fromWhole(v); }

Receipt receiptOf(const QString& code, Currency amount, Currency dc = Currency()) {
    Receipt r;
    r.fldClientCode = code;
    r.fldReceiveDate = "2026-03-14";
    r.fldAmount = amount;
    r.fldDC = dc;
    return r;
}

template <class T>
std::optional<Refusal> refusalOf(const Result<T>& r) {
    if (r.failed()) ADD_FAILURE() << r.failure().engine.toStdString();
    return r.refused() ? std::optional<Refusal>(r.refusal().reason) : std::nullopt;
}
}  // namespace

// Every path that moves a customer's balance refuses, before anything is written, the change whose
// balance would leave the money range, and says so naming the range.
TEST_F(BalanceRange, EveryPathRefusesABalancePastTheRange) {
    long credit = 0, receipt = 0;
    auto setNow = [&](const QString& code, Currency v) {
        EXPECT_TRUE(gDBCredit.exec("UPDATE Client SET NowBalance = ? WHERE CODE = ?", {QVariant::fromValue(v), code}));
    };
    const RangeCase cases[] = {
        {"two receipts of the top on a balance of 10,000: the second", 10000, 10000,
         [&] { Receipt r = receiptOf("000001", whole(922337203685477)); EXPECT_TRUE(r.Save(gDBCredit, kKim, true).ok()); },
         [&] { Receipt r = receiptOf("000001", whole(922337203685477)); return refusalOf(r.Save(gDBCredit, kKim, true)); }},
        {"a receipt whose amount and discount together pass the range", 0, 0, [] {},
         [&] { Receipt r = receiptOf("000001", kTop, whole(1)); return refusalOf(r.Save(gDBCredit, kKim, true)); }},
        // Added in 64 bits the two wrap to -1.1616, which raises a balance of 10,000 to 10,001.1616.
        {"a receipt of the top with a discount of the top on a balance of 10,000", 10000, 10000, [] {},
         [&] { Receipt r = receiptOf("000001", kTop, kTop); return refusalOf(r.Save(gDBCredit, kKim, true)); }},
        {"a receipt rewritten to the top with a discount of the top", 10000, 9990,
         [&] { receipt = storedReceipt("000001", 10); },
         [&] {
             Receipt r = receiptOf("000001", kTop, kTop);
             r.fldCode = receipt;
             return refusalOf(r.Save(gDBCredit, kKim, false, storedRow(receipt)));
         }},
        {"a receipt raised past the range", 0, 0,
         [&] { receipt = storedReceipt("000001", 10); setNow("000001", -whole(922337203685000)); },
         [&] {
             Receipt r = receiptOf("000001", kTop, Currency());
             r.fldCode = receipt;
             return refusalOf(r.Save(gDBCredit, kKim, false, storedRow(receipt)));
         }},
        {"a receipt deleted from a balance at the top", 0, 0,
         [&] { receipt = storedReceipt("000001", 10); setNow("000001", kTop); },
         [&] { Receipt r; r.fldCode = receipt; return refusalOf(r.Delete(gDBCredit)); }},
        // Read as the range's end (922,337,203,685,477.5807) the row would leave -477.5807; as stored
        // it is no figure the balance can be moved by.
        {"a credit row another program stored past the range, deleted", 0, 922337203685000,
         [&] { credit = storedCredit("000001", 1000000000000000); },
         [&] { return refusalOf(DeleteCredit(gDBCredit, credit)); }},
        {"a credit booked on a balance near the top", 0, 922337203685000, [] {},
         [&] {
             CreditRecord c;
             c.creditDate = "2026-03-14";
             c.price = c.total = whole(1000);
             return refusalOf(AddCredit(gDBCredit, kKim, c));
         }},
        {"a credit's price set to the top on a balance of 11,000", 11000, 11000,
         [&] { credit = storedCredit("000001", 1000); },
         [&] { return refusalOf(SetCreditAmount(gDBCredit, credit, CreditAmount::Price, whole(922337203685477))); }},
        {"a credit's total set to the top", 11000, 11000, [&] { credit = storedCredit("000001", 1000); },
         [&] { return refusalOf(SetCreditAmount(gDBCredit, credit, CreditAmount::Total, kTop)); }},
        {"a credit's discount of minus the top on a price of the top", 0, 0,
         [&] { credit = storedCredit("000001", 922337203685477); setNow("000001", Currency()); },
         [&] { return refusalOf(SetCreditAmount(gDBCredit, credit, CreditAmount::Dc, -kTop)); }},
        {"a credit moved to a customer near the top", 0, 0,
         [&] { addClient("000002", "박영희", 0, 922337203685000); credit = storedCredit("000001", 1000); },
         [&] { return refusalOf(SetCreditClient(gDBCredit, credit, {"000002", "박영희"})); }},
        {"a credit deleted from a balance at the bottom", 0, 0,
         [&] { credit = storedCredit("000001", 1000); setNow("000001", -kTop); },
         [&] { return refusalOf(DeleteCredit(gDBCredit, credit)); }},
        {"an opening balance that carries the balance past the top", 0, 11000, [] {},
         [&] {
             Customer c;
             c.fldCode = "000001";
             EXPECT_TRUE(c.Find(gDBCredit).value());
             c.setFldBaseBalance(whole(922337203685477));
             return refusalOf(c.Save(gDBCredit, false));
         }},
    };
    expectEachRefused(cases);
}

// The credit part of a sale booked on a balance near the top is refused with the range sentence,
// so the sale's transaction is rolled back as for any refused credit.
TEST_F(BalanceRange, ACreditPartPastTheRangeIsRefusedWithItsSentence) {
    addClient("000001", "김철수", 0, 922337203685000);
    const QStringList before = test::Dump(gDBCredit);
    const VoidOutcome r = BookPendingCredit(gDBCredit, {kKim, whole(1000), "[01]12:00", ""},
                                            QDateTime(QDate(2026, 3, 14), QTime(12, 0)));
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.failure().sentence.indexOf("922,337,203,685,477"), -1) << r.failure().sentence.toStdString();
    EXPECT_EQ(test::Dump(gDBCredit), before);
}

// Up to the range itself the balance moves as before.
TEST_F(BalanceRange, ABalanceAtTheEdgeOfTheRangeIsKept) {
    addClient("000001", "김철수", 0, 922337203684477);
    CreditRecord c;
    c.creditDate = "2026-03-14";
    c.price = c.total = whole(1000);
    ASSERT_TRUE(AddCredit(gDBCredit, kKim, c).ok());
    EXPECT_EQ(now("000001"), 922337203685477);
}

// A figure read back equals the figure written: a write whose figure a column would give back as
// another (money with a fraction above about 900 billion, a PRICE past what its Double column
// holds) is refused with the range sentence and nothing is written, as is a TOTAL that rounds past
// the range.
TEST_F(BalanceRange, AFigureAColumnWouldNotGiveBackIsRefused) {
    const Currency cents44 = Currency::fromRaw(4400);
    const Currency nine = whole(900000000000000);
    auto newCredit = [](Currency price, Currency dc, Currency total) {
        CreditRecord c;
        c.creditDate = "2026-03-14";
        c.price = price;
        c.dc = dc;
        c.total = total;
        return refusalOf(AddCredit(gDBCredit, kKim, c));
    };
    long credit = 0;
    auto creditOf1000 = [&] { credit = storedCredit("000001", 1000); };
    auto none = [] {};
    const RangeCase cases[] = {
        {"a receipt of 0.44 from a customer owing the top", 0, 922337203685477, none,
         [&] { Receipt r = receiptOf("000001", cents44); return refusalOf(r.Save(gDBCredit, kKim, true)); }},
        {"a receipt of 900,000,000,000,000.44 less a discount of as much but 0.44", 0, 10000, none,
         [&] { Receipt r = receiptOf("000001", nine + cents44, -nine); return refusalOf(r.Save(gDBCredit, kKim, true)); }},
        // A double there has no room for the ten-thousandth (921,000,000,000,000 itself it holds).
        {"a credit priced past what the PRICE column holds", 0, 0, none,
         [&] { return newCredit(whole(921000000000000) + Currency::fromRaw(1), whole(920999999999000), whole(1000)); }},
        {"a credit's total set to the largest raw figure", 11000, 11000, creditOf1000,
         [&] { return refusalOf(SetCreditAmount(gDBCredit, credit, CreditAmount::Total, Currency::fromRaw(INT64_MAX))); }},
        {"a credit's total set to the top and a half", 11000, 11000, creditOf1000,
         [&] { return refusalOf(SetCreditAmount(gDBCredit, credit, CreditAmount::Total, kTop + Currency::fromRaw(5000))); }},
        {"a credit's price set to 900,000,000,000,000.44", 11000, 11000, creditOf1000,
         [&] { return refusalOf(SetCreditAmount(gDBCredit, credit, CreditAmount::Price, nine + cents44)); }},
        {"a new customer's opening balance of 900,000,000,000,000.44", 0, 0, none,
         [&] {
             Customer c;
             c.fldName = "박영희";
             c.setFldBaseBalance(nine + cents44);
             return refusalOf(c.Save(gDBCredit, true));
         }},
        {"an opening balance of 0.44 on a balance of 900,000,000,000,000", 0, 900000000000000, none,
         [&] {
             Customer c;
             c.fldCode = "000001";
             EXPECT_TRUE(c.Find(gDBCredit).value());
             c.setFldBaseBalance(cents44);
             return refusalOf(c.Save(gDBCredit, false));
         }},
    };
    expectEachRefused(cases);
}

// Figures a column keeps are stored and read back as they were written, fractions included.
TEST_F(BalanceRange, FiguresAColumnKeepsAreReadBackAsWritten) {
    addClient("000001", "김철수", 10000, 10000);
    Receipt r = receiptOf("000001", Currency::fromRaw(4400));
    ASSERT_TRUE(r.Save(gDBCredit, kKim, true).ok());
    CreditRecord c;
    c.creditDate = "2026-03-14";
    c.price = Currency::fromRaw(1'000'000'000'004'400);  // 100,000,000,000.44
    c.dc = Currency::fromRaw(4400);
    c.total = whole(100000000000);
    ASSERT_TRUE(AddCredit(gDBCredit, kKim, c).ok());
    Customer back;
    back.fldCode = "000001";
    ASSERT_TRUE(back.Find(gDBCredit).value());
    EXPECT_EQ(back.fldNowBalance(), whole(100000010000) - Currency::fromRaw(4400));
    const auto rows = LoadCreditRows(gDBCredit, "2026-03-14", "2026-03-14", "000001");
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->front().price, c.price);
    Receipt stored;
    stored.fldCode = r.fldCode;
    ASSERT_TRUE(stored.Find(gDBCredit).value());
    EXPECT_EQ(stored.fldAmount, Currency::fromRaw(4400));
    EXPECT_EQ(unbalanced(), "");
}

namespace {
// A new opening balance typed over another moves the held balance by the difference, reckoned
// without overflow at the ends of the money range; a balance it would leave past the range is
// held past it, so that a new customer's save refuses it and writes nothing.
TEST(OpeningBalance, AChangeAtTheEndsOfTheRangeMovesTheBalanceExactly) {
    const Currency top = Currency::largest();
    struct Case {
        const char* what;
        std::vector<Currency> typed;  // one opening balance after another
        std::optional<Currency> now;  // the held balance; none: past the range
    } cases[] = {
        {"위에서 아래 끝으로", {top, -top}, -top},
        {"아래에서 위 끝으로", {-top, top}, top},
        {"끝에서 끝으로, 다시 0", {top, -top, Currency()}, Currency()},
        {"1,000 위에서 위 끝으로", {Currency::fromWhole(1000), top}, top},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Customer k;
        for (Currency v : c.typed) k.setFldBaseBalance(v);
        EXPECT_EQ(k.fldBaseBalance(), c.typed.back());
        ASSERT_TRUE(c.now.has_value());
        EXPECT_EQ(k.fldNowBalance(), *c.now);
    }
}
}  // namespace

// A customer loaded at the top of the range whose opening balance is raised: the held balance is
// past the range, never a figure wrapped round to the other sign, and the save refuses it.
TEST_F(BalanceRange, ARaisedOpeningBalanceAtTheTopIsHeldPastTheRange) {
    addClient("000001", "김철수", 0, Currency::kLargestWhole);
    Customer k;
    k.fldCode = "000001";
    ASSERT_TRUE(k.Find(gDBCredit).value());
    k.setFldBaseBalance(Currency::largest());
    EXPECT_GT(k.fldNowBalance(), Currency::largest());
    const QStringList before = test::Dump(gDBCredit);
    const DoneResult saved = k.Save(gDBCredit, false, std::nullopt);
    ASSERT_TRUE(saved.refused());
    EXPECT_EQ(saved.refusal().reason, Refusal::OutOfRange);
    EXPECT_EQ(test::Dump(gDBCredit), before);

    // At the bottom, lowered: past the range below, its sign kept.
    addClient("000002", "이영희", 0, -Currency::kLargestWhole);
    Customer low;
    low.fldCode = "000002";
    ASSERT_TRUE(low.Find(gDBCredit).value());
    low.setFldBaseBalance(-Currency::largest());
    EXPECT_LT(low.fldNowBalance(), -Currency::largest());
}
