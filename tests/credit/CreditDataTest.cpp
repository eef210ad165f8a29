/*
 * Exercises the credit data layer (customers, credit rows, receipts, the payment hand-off and the
 * amount and day rules) against the CreditDb fixture, which keeps a credit database open in
 * gDBCredit. Each test writes only through the data functions, then reads the stored rows back
 * with value, now and count. Most tests end with unbalanced(), which recomputes every customer's
 * balance from the credit and receipt rows. Results are read through ok(), refused() and
 * refusal().reason, and reasons are compared as ints. Tests on the fixture share its
 * ScriptedPrompter, which records any box a call shows.
 */
#include <gtest/gtest.h>

#include "common/TextHelpers.h"
#include "credit/CreditBook.h"
#include "credit/CreditHandOff.h"
#include "credit/Customer.h"
#include "credit/Receipt.h"
#include "CreditFixture.h"
#include "support/TableDump.h"

using namespace pel;
using namespace pel::credit;

namespace {
// Adds nothing to the fixture, so each test gets a fresh temp credit database, the builders and
// the prompter.
class CreditData : public test::CreditDb {};

// Builds an unsaved customer with only a name and an opening balance in whole units; the code
// stays empty until Save with true gives it one.
Customer newClient(const QString& name, long long base) {
    Customer c;
    c.fldName = name;
    c.setFldBaseBalance(Currency::fromWhole(base));
    return c;
}

// A credit dated 2026-03-14 whose price and total are the same amount and whose discount is left
// at the record's default; with the default price of 0 it books a row that moves no balance.
CreditRecord creditOf(double price = 0, const QString& detail = QString()) {
    CreditRecord r;
    r.creditDate = "2026-03-14";
    r.detail = detail;
    r.price = Currency::fromDouble(price);
    r.total = Currency::fromDouble(price);
    return r;
}
}  // namespace

// Every path that moves a receivable, walked on two customers; after each step both balances are
// what the step should leave and the balance rule holds for every customer.
TEST_F(CreditData, BalancesFollowEveryPath) {
    // Saved as new with an opening balance of 10000, so the first step's 52000 is this 10000 plus
    // the 42000 credit.
    Customer a = newClient("김철수", 10000);
    ASSERT_TRUE(a.Save(gDBCredit, true).ok());
    Customer b = newClient("박영희", 0);
    ASSERT_TRUE(b.Save(gDBCredit, true).ok());
    // Codes are handed out in the order customers are saved, starting at 000001.
    ASSERT_EQ(a.fldCode, "000001");
    ASSERT_EQ(b.fldCode, "000002");
    // EnterDate comes from the fixture's clock, which stands at 2026-03-14, not from the real
    // date.
    EXPECT_EQ(value("SELECT EnterDate FROM Client WHERE CODE = '000001'").toString(), "2026-03-14");

    CreditRecord cr = creditOf(42000, "불고기 x 2");
    // Picked pairs a code with the name the window showed; writes compare both against the stored
    // customer.
    const Picked pa{a.fldCode, a.fldName}, pb{b.fldCode, b.fldName};
    Receipt rc;
    // The key AddCredit returns, kept for the later steps that edit, move and delete the same row;
    // 0 if the booking failed.
    long credit = 0;
    // One step: a label, the write, and the NowBalance expected for a and for b once it has run.
    struct Step {
        const char* what;
        std::function<bool()> run;
        long long a, b;
    };
    // Steps share cr, rc and credit and must run in this order. Traced: 10000+42000=52000; a
    // receipt of 30000+1000 leaves 21000; 25000+1000 leaves 26000; moving it to b gives a back
    // 52000 and b -20000; deleting it zeroes b; price 50000 gives 60000, discount 1000 gives
    // 59000; moving the credit leaves a 10000 and b 49000; opening 15000 gives 15000.
    const Step steps[] = {
        {"book a credit", [&] { auto r = AddCredit(gDBCredit, pa, cr); credit = r.ok() ? *r : 0; return r.ok(); }, 52000, 0},
        {"new receipt 30000 + 1000", [&] {
             rc.fldReceiveDate = "2026-03-14";
             rc.fldAmount = Currency::fromWhole(30000);
             rc.fldDC = Currency::fromWhole(1000);
             return rc.Save(gDBCredit, pa, true).ok();
         }, 21000, 0},
        {"receipt down to 25000", [&] {
             // The stored row is captured before the fields change and passed to Save with false,
             // so the save knows which amounts and customer to take back; without it the rewrite
             // is refused with NoReceiptKey.
             const ReceiptRow loaded = RowOfReceipt(rc);
             rc.fldAmount = Currency::fromWhole(25000);
             return rc.Save(gDBCredit, pa, false, loaded).ok();
         }, 26000, 0},
        {"receipt moved to b as 20000 + 0", [&] {
             const ReceiptRow loaded = RowOfReceipt(rc);
             rc.fldAmount = Currency::fromWhole(20000);
             rc.fldDC = Currency();
             return rc.Save(gDBCredit, pb, false, loaded).ok();
         }, 52000, -20000},
        {"receipt deleted", [&] { return rc.Delete(gDBCredit).ok(); }, 52000, 0},
        {"price 50000", [&] { return SetCreditAmount(gDBCredit, credit, CreditAmount::Price, Currency::fromWhole(50000)).ok(); },
         60000, 0},
        {"discount 1000", [&] { return SetCreditAmount(gDBCredit, credit, CreditAmount::Dc, Currency::fromWhole(1000)).ok(); },
         59000, 0},
        {"credit moved to b", [&] { return SetCreditClient(gDBCredit, credit, pb).ok(); }, 10000, 49000},
        {"memo only", [&] { return SetCreditText(gDBCredit, credit, CreditText::Memo, "메모").ok(); }, 10000, 49000},
        {"opening balance of a 10000 -> 15000", [&] {
             // A fresh customer is found by code, so the opening balance it edits is the stored
             // one; Find's value tells whether the row exists.
             Customer c;
             c.fldCode = a.fldCode;
             if (!c.Find(gDBCredit).value()) return false;
             c.setFldBaseBalance(Currency::fromWhole(15000));
             return c.Save(gDBCredit, false).ok();
         }, 15000, 49000},
        {"credit deleted", [&] { return DeleteCredit(gDBCredit, credit).ok(); }, 15000, 0},
        {"UpdateBalance by 0 changes nothing", [&] { return Customer::UpdateBalance(gDBCredit, a.fldCode, {}).ok(); },
         15000, 0},
    };
    // ASSERT stops at the first failing write, because every later step depends on the rows the
    // earlier ones left.
    for (const Step& s : steps) {
        ASSERT_TRUE(s.run()) << s.what;
        EXPECT_EQ(now(a.fldCode), s.a) << s.what;
        EXPECT_EQ(now(b.fldCode), s.b) << s.what;
        EXPECT_EQ(unbalanced(), "") << s.what;
    }
    // Data functions report refusals and failures in their results; the prompter must have
    // recorded no box.
    EXPECT_TRUE(prompts.shown().empty());  // data functions never show a box
}

// Another station books a credit between Find and Save of the customer dialog: Save moves the
// stored balance by the change of the opening balance only, so that credit stays counted.
TEST_F(CreditData, SavingAnOpeningBalanceKeepsAMoveMadeMeanwhile) {
    // The stored balance of 42000 already counts 32000 of credits above the opening 10000.
    addClient("000001", "김철수", 10000, 42000);
    Customer c;
    c.fldCode = "000001";
    ASSERT_TRUE(c.Find(gDBCredit).value());
    c.setFldBaseBalance(Currency::fromWhole(15000));
    // Changing the opening balance moves the held balance by the same difference: 42000 + (15000 -
    // 10000) = 47000.
    EXPECT_EQ(c.fldNowBalance(), Currency::fromWhole(47000));  // the held balance follows at once

    // A direct balance move stands in for the other station, making the stored balance 45000 while
    // the dialog still holds 47000.
    ASSERT_TRUE(Customer::UpdateBalance(gDBCredit, "000001", Currency::fromWhole(3000)).ok());  // the other station
    // Save adds only the opening change of 5000 to the stored 45000, giving 50000; writing the
    // held 47000 would lose the other station's 3000.
    ASSERT_TRUE(c.Save(gDBCredit, false).ok());
    EXPECT_EQ(now("000001"), 50000);
    EXPECT_EQ(c.fldNowBalance(), Currency::fromWhole(50000));
    EXPECT_EQ(value("SELECT BaseBalance FROM Client WHERE CODE = '000001'").toLongLong(), 15000);
}

// Customer codes run above every code still referred to, so a deleted customer's old credits
// never land on a new one.
TEST_F(CreditData, NewCustomerCodes) {
    // With no customers and no credits the first code is 000001.
    EXPECT_EQ(*NextClientCode(gDBCredit), "000001");
    addClient("000009", "가");
    // The next code is one above the highest customer code, zero-padded to six digits.
    EXPECT_EQ(*NextClientCode(gDBCredit), "000010");
    // A credit still refers to 000015 with no customer row behind it, and the next code still goes
    // past it to 000016.
    ASSERT_TRUE(gDBCredit.exec("INSERT INTO CREDIT (CODE, CREDITDATE, TCODE, DETAIL, PRICE, DC, TOTAL, BIGO, CreditTime)"
                               " VALUES (1, '2026-01-01', '000015', '', 0.0, 0, 0, '', '00-00-00')"));
    EXPECT_EQ(*NextClientCode(gDBCredit), "000016");
}

// Writes that must not happen are refused before anything is stored, and say why.
TEST_F(CreditData, RefusedWritesStoreNothing) {
    // Every case starts from one customer owing 5000 and no credit or receipt rows; the loop
    // checks that each refusal leaves exactly this.
    addClient("000001", "김철수", 0, 5000);
    CreditRecord rec = creditOf(1000);
    // A 101-character detail, one past what the detail column takes.
    CreditRecord longDetail = creditOf(1000, QString(101, 'x'));
    const Picked kim{"000001", "김철수"};
    // A receipt of 1,000 dated the 14th, on client.
    auto receipt = [](const Picked& client, const char* date = "2026-03-14") {
        return [client, date](const auto& refusal) {
            Receipt r;
            r.fldReceiveDate = date;
            r.fldAmount = Currency::fromWhole(1000);
            return refusal(r.Save(gDBCredit, client, true));
        };
    };
    struct Case {
        const char* what;
        std::function<std::optional<Refused>()> run;
        Refusal reason;
    };
    // Generic over any result type; gives nullopt when the write went through, so ASSERT has_value
    // fails for a write that should have been refused.
    auto refusal = [](const auto& r) -> std::optional<Refused> {
        if (r.refused()) return r.refusal();
        return std::nullopt;
    };
    // Each entry names a write that must be refused, with the reason it must give; several repeat
    // one check on both credits and receipts.
    const Case cases[] = {
        {"credit of a customer that does not exist",
         [&] { return refusal(AddCredit(gDBCredit, {"000777", "이민수"}, rec)); }, Refusal::ClientUnknown},
        {"credit without a customer", [&] { return refusal(AddCredit(gDBCredit, {"", "김철수"}, rec)); },
         Refusal::NoClient},
        {"credit on a code another customer holds now",
         [&] { return refusal(AddCredit(gDBCredit, {"000001", "박영희"}, rec)); }, Refusal::ClientChanged},
        {"credit on a code alone", [&] { return refusal(AddCredit(gDBCredit, {"000001", ""}, rec)); },
         Refusal::ClientChanged},
        {"credit detail too long", [&] { return refusal(AddCredit(gDBCredit, kim, longDetail)); }, Refusal::TooLong},
        {"receipt of a name never looked up", [&] { return receipt({"", "김철수"})(refusal); }, Refusal::NoClient},
        {"receipt of an unknown customer", [&] { return receipt({"000777", "이민수"})(refusal); },
         Refusal::ClientUnknown},
        {"receipt on a code another customer holds now", [&] { return receipt({"000001", "박영희"})(refusal); },
         Refusal::ClientChanged},
        {"receipt on a code alone", [&] { return receipt({"000001", ""})(refusal); }, Refusal::ClientChanged},
        {"receipt dated '--'", [&] { return receipt(kim, "--")(refusal); }, Refusal::BadDate},
        {"receipt key 0 deleted", [&] { Receipt r; return refusal(r.Delete(gDBCredit)); }, Refusal::NoReceiptKey},
        {"receipt that is not stored deleted", [&] { Receipt r; r.fldCode = 7; return refusal(r.Delete(gDBCredit)); },
         Refusal::ReceiptGone},
        {"receipt rewritten naming no receipt loaded", [&] {
             // Save with false and no loaded row is refused with NoReceiptKey even though the key
             // is 1.
             Receipt r;
             r.fldCode = 1;
             r.fldReceiveDate = "2026-03-14";
             r.fldAmount = Currency::fromWhole(1000);
             return refusal(r.Save(gDBCredit, kim, false));
         }, Refusal::NoReceiptKey},
        {"receipt that is not stored rewritten", [&] {
             Receipt r;
             r.fldCode = 7;
             r.fldClientCode = "000001";
             r.fldReceiveDate = "2026-03-14";
             r.fldAmount = Currency::fromWhole(1000);
             // The loaded row names key 7, which is not stored, so the rewrite is refused as
             // ReceiptGone.
             return refusal(r.Save(gDBCredit, kim, false, RowOfReceipt(r)));
         }, Refusal::ReceiptGone},
        {"credit that is not stored deleted", [&] { return refusal(DeleteCredit(gDBCredit, 7)); }, Refusal::CreditGone},
        {"balance of an empty code", [&] { return refusal(Customer::UpdateBalance(gDBCredit, "", Currency::fromWhole(5))); },
         Refusal::NoClient},
        {"balance of an unknown code", [&] {
             return refusal(Customer::UpdateBalance(gDBCredit, "000777", Currency::fromWhole(5)));
         }, Refusal::ClientUnknown},
        {"customer name of 41 characters", [&] {
             Customer c = newClient(QString(41, QChar(u'가')), 0);
             return refusal(c.Save(gDBCredit, true));
         }, Refusal::TooLong},
        {"customer born on a day that does not exist", [&] {
             Customer c = newClient("박영희", 0);
             c.setFldBirthDay("20241345");
             return refusal(c.Save(gDBCredit, true));
         }, Refusal::BadDate},
        {"customer's memorial day that does not exist", [&] {
             Customer c = newClient("박영희", 0);
             c.setFldMemoDay("2023-02-29");
             return refusal(c.Save(gDBCredit, true));
         }, Refusal::BadDate},
    };
    // Besides the reason, every table count and the balance must be as before, proving nothing was
    // written ahead of the refusal.
    for (const Case& c : cases) {
        const auto r = c.run();
        ASSERT_TRUE(r.has_value()) << c.what;
        EXPECT_EQ(static_cast<int>(r->reason), static_cast<int>(c.reason)) << c.what;
        EXPECT_EQ(count("CREDIT"), 0) << c.what;
        EXPECT_EQ(count("Receive"), 0) << c.what;
        EXPECT_EQ(count("Client"), 1) << c.what;
        EXPECT_EQ(now("000001"), 5000) << c.what;
    }
}

// A customer with credit sales or receipts stays; one without goes.
TEST_F(CreditData, CustomerInUseCannotBeDeleted) {
    // Three customers: one gets a credit, one a receipt, the third nothing.
    addClient("000001", "김철수");
    addClient("000002", "박영희");
    addClient("000003", "이민수");
    CreditRecord cr = creditOf();
    ASSERT_TRUE(AddCredit(gDBCredit, picked("000001"), cr).ok());
    Receipt r;
    r.fldReceiveDate = "2026-03-14";
    // A receipt with only a discount of 100 still counts as use of the customer.
    r.fldDC = Currency::fromWhole(100);
    ASSERT_TRUE(r.Save(gDBCredit, picked("000002"), true).ok());

    // Both used customers are refused with ClientInUse; listedClient supplies the row as the
    // register lists it.
    for (const char* code : {"000001", "000002"}) {
        const auto d = Customer::Delete(gDBCredit, listedClient(code));
        ASSERT_TRUE(d.refused()) << code;
        EXPECT_EQ(static_cast<int>(d.refusal().reason), static_cast<int>(Refusal::ClientInUse));
    }
    const ClientRow free = listedClient("000003");
    EXPECT_TRUE(Customer::Delete(gDBCredit, free).ok());
    // Deleting the same row twice is refused the second time as ClientGone, so only the first
    // delete counts and two customers remain.
    const auto again = Customer::Delete(gDBCredit, free);
    ASSERT_TRUE(again.refused());
    EXPECT_EQ(static_cast<int>(again.refusal().reason), static_cast<int>(Refusal::ClientGone));
    EXPECT_EQ(count("Client"), 2);
}

// The credit book's amount writes: TOTAL is PRICE - DC rounded to a whole amount (halves away
// from zero), written with PRICE/DC and the balance move.
TEST_F(CreditData, AmountWritesKeepTotalAndBalance) {
    // Opening and stored balance 0, so NowBalance after each case equals the row's TOTAL.
    addClient("000001", "김철수");
    CreditRecord cr = creditOf();
    ASSERT_TRUE(AddCredit(gDBCredit, picked("000001"), cr).ok());
    // The zero-amount credit from creditOf leaves the balance at 0.
    EXPECT_EQ(now("000001"), 0);  // a booking with zero amounts moves nothing
    struct Case {
        CreditAmount field;
        const char* value;
        const char* price;
        long long total;
    };
    // Cases run in order on one row. Price 10000 gives total 10000; discount 1000 gives 9000;
    // total 1000.5 rounds to 1001 and -2.5 to -3 with the price kept; price 10000.5 less the 1000
    // discount is 9000.5, which rounds to 9001.
    const Case cases[] = {
        {CreditAmount::Price, "10000", "10000", 10000}, {CreditAmount::Dc, "1000", "10000", 9000},
        {CreditAmount::Total, "1000.5", "10000", 1001}, {CreditAmount::Total, "-2.5", "10000", -3},
        {CreditAmount::Price, "10000.5", "10000.5", 9001},  // 9000.5 rounds away from zero
    };
    for (const Case& c : cases) {
        // ParseMoney is dereferenced directly, so each value string must be one it accepts.
        const auto r = SetCreditAmount(gDBCredit, cr.code, c.field, *ParseMoney(c.value));
        ASSERT_TRUE(r.ok()) << c.value;
        EXPECT_EQ(r->total, Currency::fromWhole(c.total)) << c.value;
        EXPECT_EQ(value("SELECT PRICE FROM CREDIT").toString(), c.price) << c.value;
        EXPECT_EQ(value("SELECT TOTAL FROM CREDIT").toLongLong(), c.total) << c.value;
        EXPECT_EQ(now("000001"), c.total) << c.value;
    }
    EXPECT_EQ(unbalanced(), "");
}

// Each edit of a stored row writes its own field and no other; a refused one writes nothing at all.
TEST_F(CreditData, EachEditWritesItsOwnFieldOrNothing) {
    addClient("000001", "김철수");
    addClient("000002", "박영희");
    CreditRecord cr = creditOf(1000, "불고기");
    ASSERT_TRUE(AddCredit(gDBCredit, picked("000001"), cr).ok());
    // The key AddCredit stored into cr, used by every edit below.
    const long code = cr.code;
    struct Case {
        const char* what;
        std::function<Result<CreditWrite>()> run;
        const char* row;  // DATE|TCODE|DETAIL|PRICE|DC|TOTAL|BIGO afterwards; "" when refused
        Refusal reason;
    };
    // The taken edits run first and build on one another; the refused ones after must leave that
    // final row unchanged.
    const Case cases[] = {
        {"date", [&] { return SetCreditDate(gDBCredit, code, QDate(2026, 3, 20)); },
         "2026-03-20|000001|불고기|1000|0|1000|", {}},
        {"detail", [&] { return SetCreditText(gDBCredit, code, CreditText::Detail, "김치찌개"); },
         "2026-03-20|000001|김치찌개|1000|0|1000|", {}},
        {"memo", [&] { return SetCreditText(gDBCredit, code, CreditText::Memo, "월말"); },
         "2026-03-20|000001|김치찌개|1000|0|1000|월말", {}},
        {"customer", [&] { return SetCreditClient(gDBCredit, code, {"000002", "박영희"}); },
         "2026-03-20|000002|김치찌개|1000|0|1000|월말", {}},
        {"discount", [&] { return SetCreditAmount(gDBCredit, code, CreditAmount::Dc, Currency::fromWhole(300)); },
         "2026-03-20|000002|김치찌개|1000|300|700|월말", {}},
        {"impossible date", [&] { return SetCreditDate(gDBCredit, code, QDate(2026, 2, 30)); }, "", Refusal::BadDate},
        {"detail of 101 characters",
         [&] { return SetCreditText(gDBCredit, code, CreditText::Detail, QString(101, QChar(u'가'))); }, "",
         Refusal::TooLong},
        {"memo of 51 characters", [&] { return SetCreditText(gDBCredit, code, CreditText::Memo, QString(51, 'x')); },
         "", Refusal::TooLong},
        {"customer not stored", [&] { return SetCreditClient(gDBCredit, code, {"000777", "이민수"}); }, "",
         Refusal::ClientUnknown},
        {"customer whose code another holds now", [&] { return SetCreditClient(gDBCredit, code, {"000001", "박영희"}); },
         "", Refusal::ClientChanged},
        {"row not stored", [&] { return SetCreditAmount(gDBCredit, 7, CreditAmount::Price, Currency::fromWhole(5)); },
         "", Refusal::CreditGone},
        {"key 0", [&] { return SetCreditText(gDBCredit, 0, CreditText::Memo, "x"); }, "", Refusal::NoCreditKey},
    };
    for (const Case& c : cases) {
        // The whole database is dumped before each edit so a refused one can be compared against
        // every table, not just CREDIT.
        const QStringList before = test::Dump(gDBCredit);
        const auto r = c.run();
        // An empty expected row marks a case that must be refused.
        if (*c.row) {
            ASSERT_TRUE(r.ok()) << c.what;
            EXPECT_EQ(test::Rows(gDBCredit, "SELECT CREDITDATE, TCODE, DETAIL, PRICE, DC, TOTAL, BIGO FROM CREDIT"),
                      QStringList{c.row})
                << c.what;
        } else {
            ASSERT_TRUE(r.refused()) << c.what;
            EXPECT_EQ(static_cast<int>(r.refusal().reason), static_cast<int>(c.reason)) << c.what;
            EXPECT_EQ(test::Dump(gDBCredit), before) << c.what;
        }
        EXPECT_EQ(unbalanced(), "") << c.what;
    }
    // After the customer move and the 300 discount, 000001 owes nothing and 000002 owes 1000 - 300
    // = 700.
    EXPECT_EQ(now("000001"), 0);
    EXPECT_EQ(now("000002"), 700);
}

// The payment screen's close-sale transaction books the credit: it lands with the sale or not at all.
TEST_F(CreditData, HandOffBooksInsideTheSaleTransaction) {
    // The customer starts at 1000, so a committed booking of 15000 leaves 16000.
    addClient("000001", "김철수", 0, 1000);
    // The main database is opened from the basic file with the credit file attached as "credit",
    // so BookPendingCredit on main writes inside main's transaction.
    sql::Database main;
    ASSERT_TRUE(OpenDB(main, appState().gDBBasicFile));
    ASSERT_TRUE(main.exec("ATTACH DATABASE ? AS credit", {creditFile()}));
    const payment::PendingCredit p{{"000001", "김철수"}, Currency::fromWhole(15000), "[03]12:00, 불고기 x 2", ""};
    const QDateTime at(QDate(2026, 3, 14), QTime(9, 3, 0));
    {
        // The transaction ends without a commit, and the checks below show the booking and its
        // balance move were undone with it.
        sql::Transaction tx(main);
        ASSERT_TRUE(BookPendingCredit(main, p, at).ok());
        // no commit: the sale failed
    }
    EXPECT_EQ(count("CREDIT"), 0);
    EXPECT_EQ(now("000001"), 1000);
    {
        sql::Transaction tx(main);
        ASSERT_TRUE(BookPendingCredit(main, p, at).ok());
        ASSERT_TRUE(tx.commit());
    }
    // CREDITDATE and CreditTime both come from the given time, 09:03:00 written as 09-03-00, and
    // PRICE is read back as 15000.0.
    EXPECT_EQ(value("SELECT CREDITDATE || '-' || CreditTime || '|' || TOTAL || '|' || PRICE FROM CREDIT").toString(),
              "2026-03-14-09-03-00|15000|15000.0");
    EXPECT_EQ(now("000001"), 16000);

    // An unknown customer comes back as a failure carrying a sentence, checked through failure()
    // rather than a refusal reason.
    const payment::PendingCredit gone{{"000009", "이민수"}, Currency::fromWhole(100), "", ""};
    sql::Transaction tx(main);
    const auto r = BookPendingCredit(main, gone, at);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.failure().sentence, "CODE[000009]에 해당하는 자료를 찾을 수 없습니다.");
}

// The day setters turn eight digits into a dashed date, blank masks such as "--" into empty, and
// hold any other text as typed. isDayText accepts only empty text or a date that exists:
// 2024-02-29 passes, 2023-02-29 fails.
TEST(CreditRules, CustomerFieldSetters) {
    struct Case {
        const char* typed;
        const char* held;
        bool storable;  // empty or a date that exists
    };
    const Case days[] = {{"19800315", "1980-03-15", true}, {"1980-03-15", "1980-03-15", true}, {"", "", true},
                         {"1980031", "1980031", false},    {"--", "", true},
                         {"    -  -  ", "", true},         {"20241345", "2024-13-45", false},
                         {"2024-13-45", "2024-13-45", false}, {"2023-02-29", "2023-02-29", false},
                         {"2024-02-29", "2024-02-29", true},  {"2024-03-", "2024-03-", false}};
    for (const Case& c : days) {
        Customer r;
        r.setFldBirthDay(c.typed);
        r.setFldMemoDay(c.typed);
        EXPECT_EQ(r.fldBirthDay(), c.held) << c.typed;
        EXPECT_EQ(r.fldMemoDay(), c.held) << c.typed;
        EXPECT_EQ(Customer::isDayText(c.typed), c.storable) << c.typed;
    }
    // A default Receipt has key 0, while ClearField sets it to -1.
    Receipt fresh, cleared;
    cleared.ClearField();
    EXPECT_EQ(fresh.fldCode, 0);
    EXPECT_EQ(cleared.fldCode, -1);
}

// CheckCreditAmount gives no refusal when the amount is positive and not above the due amount, or
// when there is no due amount. Zero or negative gives NoAmount; 15001 against 15000 gives OverDue,
// with the due amount formatted as "15,000".
TEST(CreditRules, CreditAmountRule) {
    const auto w = [](long long v) { return Currency::fromWhole(v); };
    EXPECT_FALSE(CheckCreditAmount(w(15000), w(15000)).has_value());
    EXPECT_FALSE(CheckCreditAmount(w(1), std::nullopt).has_value());
    EXPECT_EQ(static_cast<int>(CheckCreditAmount(w(0), w(100))->reason), static_cast<int>(Refusal::NoAmount));
    EXPECT_EQ(static_cast<int>(CheckCreditAmount(w(-5), std::nullopt)->reason), static_cast<int>(Refusal::NoAmount));
    const auto over = CheckCreditAmount(w(15001), w(15000));
    ASSERT_TRUE(over.has_value());
    EXPECT_EQ(static_cast<int>(over->reason), static_cast<int>(Refusal::OverDue));
    EXPECT_EQ(over->subject, "15,000");
}

// The picker's search: a short number finds the house number or the code, a longer one the end of
// either phone number or the code, anything else a part of the name (typed wildcards match themselves).
TEST_F(CreditData, PickerSearchRules) {
    // The arguments after the name are opening balance, stored balance, Phone1, Addr2 and Phone2;
    // 000003 carries its number in Phone2.
    addClient("000001", "김철수", 0, 0, "02-123-4567", "12번지");
    addClient("000002", "김영희", 0, 0, "010-9999-1234", "3-5");
    addClient("000003", "100%상회", 0, 0, "", "", "031-555-4567");
    addClient("000012", "박민수");
    struct Case {
        const char* text;
        const char* codes;
    };
    // An empty search lists every customer by name, "100%상회" first. "12" finds Addr2 12번지 and code
    // 000012, "012" only the code, and "4567" the end of Phone1 or Phone2. "%" matches itself, and
    // "_" matches no name.
    const Case cases[] = {
        {"", "000003 000002 000001 000012"},  // by name
        {"12", "000001 000012"},               // Addr2 contains 12; the code zero-padded, as suppliers are found
        {"012", "000012"},
        {"000012", "000012"},
        {"4567", "000003 000001"},             // the end of either phone
        {"김", "000002 000001"},
        {"100%", "000003"},
        {"%", "000003"},
        {"_", ""},
    };
    for (const Case& c : cases) {
        const auto rows = SearchClientRows(gDBCredit, c.text);
        ASSERT_TRUE(rows.ok()) << c.text;
        QStringList codes;
        for (const auto& r : *rows) codes << r.code;
        EXPECT_EQ(codes.join(' '), c.codes) << c.text;
    }
}

// Field widths count characters as the columns do: a name of 40 characters with emoji (79 UTF-16
// units) is stored whole; one more character is refused.
TEST_F(CreditData, WidthsCountCharactersNotUnits) {
    // This emoji is one character but two UTF-16 units, so "a" and 39 of them make 40 characters
    // and 79 units.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    Customer fits = newClient("a" + smile.repeated(39), 0);
    ASSERT_TRUE(fits.Save(gDBCredit, true).ok());
    EXPECT_EQ(value("SELECT Name FROM Client WHERE CODE = ?", {fits.fldCode}).toString(), "a" + smile.repeated(39));
    Customer over = newClient("a" + smile.repeated(40), 0);
    const auto r = over.Save(gDBCredit, true);
    ASSERT_TRUE(r.refused());
    EXPECT_EQ(r.refusal().reason, Refusal::TooLong);
    // The refusal names the limit it broke, the Name width.
    EXPECT_EQ(r.refusal().limit, ClientWidths::Name);
}
