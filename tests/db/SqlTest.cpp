#include <gtest/gtest.h>

#include <limits>

#include "db/Sql.h"
#include "support/TempDir.h"

using namespace pel;
using namespace pel::sql;

TEST(Sql, OpenNeverCreatesAMissingFile) {
    test::TempEnv env;
    Database db;
    EXPECT_FALSE(db.open(env.file("missing.db")));
    EXPECT_FALSE(QFileInfo::exists(env.file("missing.db")));
}

TEST(Sql, NonDatabaseFileFailsAtOpen) {
    // An empty file too: SQLite would take it for a new database and the schema steps would
    // build into it.
    for (const QByteArray& content : {QByteArray(4096, 'x'), QByteArray()}) {
        test::TempEnv env;
        QFile f(env.file("junk.db"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        for (Database::Mode mode : {Database::Mode::ReadWrite, Database::Mode::ReadOnly}) {
            Database db;
            EXPECT_FALSE(db.open(env.file("junk.db"), mode)) << content.size();
            EXPECT_EQ(db.lastError().code, SQLITE_NOTADB) << content.size();
            EXPECT_FALSE(db.isOpen());
        }
        EXPECT_EQ(QFileInfo(env.file("junk.db")).size(), content.size()) << "the file is left as it was";
    }
}

TEST(Sql, BindsTypedValuesAndKeepsLeadingZeros) {
    test::TempEnv env;
    Database db;
    ASSERT_TRUE(db.open(env.file("t.db"), Database::Mode::ReadWriteCreate));
    ASSERT_TRUE(db.exec("CREATE TABLE t(code TEXT, n INTEGER, m CURRENCY, d REAL)"));
    ASSERT_TRUE(db.exec("INSERT INTO t VALUES(?,?,?,?)",
                        {QString("000012"), 7, QVariant::fromValue(Currency::fromDouble(3500.5)), QVariant()}));
    Snapshot s;
    ASSERT_TRUE(s.load(db, "SELECT code, n, m, d FROM t WHERE code = ?", {QString("000012")}));
    ASSERT_EQ(s.RecordCount(), 1);
    EXPECT_EQ(toText(s.field("CODE")), "000012");
    EXPECT_EQ(toInt64(s.field(1)), 7);
    EXPECT_EQ(toCurrency(s.field("m")), Currency::fromDouble(3500.5));
    EXPECT_TRUE(s.field("d").isNull());
}

// Money read from a column holds its sign: a whole figure or a double stored past the range by
// another program reads as the largest figure of its sign, never wrapped to the other.
TEST(Sql, StoredMoneyPastTheRangeKeepsItsSign) {
    test::TempEnv env;
    Database db;
    ASSERT_TRUE(db.open(env.file("t.db"), Database::Mode::ReadWriteCreate));
    ASSERT_TRUE(db.exec("CREATE TABLE t(k INTEGER, m CURRENCY)"));
    ASSERT_TRUE(db.exec("INSERT INTO t VALUES (1, 922337203685477), (2, 922337203685478), (3, 1000000000000000),"
                        " (4, 9223372036854775807), (5, -1000000000000000), (6, -9223372036854775808),"
                        " (7, 1e15), (8, -1e300)"));
    Snapshot s;
    ASSERT_TRUE(s.load(db, "SELECT m FROM t ORDER BY k"));
    std::vector<Currency> read;
    for (; !s.atEnd(); s.MoveNext()) read.push_back(toCurrency(s.field(0)));
    ASSERT_EQ(read.size(), 8u);
    EXPECT_EQ(read[0], Currency::largest());
    for (size_t i : {1, 2, 3, 6}) EXPECT_GT(read[i], Currency::largest()) << i;
    for (size_t i : {4, 5, 7}) EXPECT_LT(read[i], -Currency::largest()) << i;
    for (size_t i = 1; i < read.size(); ++i) EXPECT_FALSE(read[i].storable()) << i;
}

namespace {
// Table t(k, v), without affinity so each value keeps the type it was stored as, holding the SQL
// literal of each case (its `stored`) in turn.
template <class Cases>
void storeEach(Database& db, const Cases& cases) {
    ASSERT_TRUE(db.exec("CREATE TABLE t(k INTEGER PRIMARY KEY, v)"));
    int k = 0;
    for (const auto& c : cases)
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO t VALUES (%1, %2)").arg(++k).arg(QString::fromLatin1(c.stored))));
}
// Each case's stored value read back, both as a snapshot's value and by a statement on its row.
template <class Cases, class Check>
void readEach(Database& db, const Cases& cases, Check check) {
    Snapshot s;
    ASSERT_TRUE(s.load(db, "SELECT v FROM t ORDER BY k"));
    Statement st(db, "SELECT v FROM t ORDER BY k");
    for (const auto& c : cases) {
        ASSERT_FALSE(s.atEnd());
        ASSERT_EQ(st.step(), SQLITE_ROW);
        check(c, s.field(0), st);
        s.MoveNext();
    }
}
}  // namespace

// Every reader of a stored figure: toCurrency and Statement::money read it as it is stored where
// Currency holds it (a double up to 2^63 ten-thousandths, never clamped below), and as the
// range's end of its sign past that; toFigure and Statement::figure read every figure exactly,
// past the range too. Another program may have stored any of these.
TEST(Sql, StoredFiguresReadAsStored) {
    test::TempEnv env;
    Database db;
    ASSERT_TRUE(db.open(env.file("t.db"), Database::Mode::ReadWriteCreate));
    const Currency end = Currency::fromRaw(INT64_MAX);
    const struct {
        const char* stored;  // the SQL literal another program stored
        const char* exact;   // what toFigure reads
        std::optional<Currency> money;  // what toCurrency reads; none: as exact, in what Currency holds
    } cases[] = {
        {"1000000000000000", "1000000000000000", end},
        {"-1000000000000000", "-1000000000000000", -end},
        {"9223372036854775807", "9223372036854775807", end},
        {"922337203685477", "922337203685477", std::nullopt},
        {"9.21e14", "921000000000000", std::nullopt},            // clamped to the range's end before
        {"921000000000001.0", "921000000000001", std::nullopt},  // 0.05 off through a product in doubles
        {"922337203685477.0", "922337203685477", std::nullopt},
        {"922337203685477.5", "922337203685477.5", std::nullopt},  // the last double below the true top
        {"-922337203685477.5", "-922337203685477.5", std::nullopt},
        {"922337203685477.625", "922337203685477.625", end},  // the first above it
        {"-922337203685477.625", "-922337203685477.625", -end},
        {"1e15", "1000000000000000", end},
        {"1e300", "1000000000000000000000000000000", end},
        {"0.58", "0.58", std::nullopt},
        {"-1234.5678", "-1234.5678", std::nullopt},
        {"NULL", "0", std::nullopt},
    };
    // No affinity: a REAL column holds doubles of any size, a CURRENCY column doubles with a fraction.
    storeEach(db, cases);
    readEach(db, cases, [](const auto& c, const QVariant& v, const Statement& st) {
        EXPECT_EQ(toFigure(v).toPlainString(), c.exact) << c.stored;
        EXPECT_EQ(st.figure(0).toPlainString(), c.exact) << c.stored;
        const QString money = c.money ? c.money->toPlainString() : QString::fromLatin1(c.exact);
        EXPECT_EQ(toCurrency(v).toPlainString(), money) << c.stored;
        EXPECT_EQ(st.money(0).toPlainString(), money) << c.stored;
    });
}

// A real read as a whole number or as text: one that no 64-bit whole number stands for (past
// -2^63..2^63, an infinity, NaN) is no number to convert (the conversion would be undefined); it
// reads as 0, as a non-number does, never as the range's end or a wrapped figure, and its text is
// the number as stored. Another program may have stored any of these; the engine's own arithmetic
// makes the first of them from a highest key + 1.
TEST(Sql, RealsPastTheWholeNumberRangeReadAsNoNumber) {
    test::TempEnv env;
    Database db;
    ASSERT_TRUE(db.open(env.file("t.db"), Database::Mode::ReadWriteCreate));
    const struct {
        const char* stored;  // the SQL literal stored
        int64_t whole;       // toInt64 and Statement::int64
        const char* text;    // toText
    } cases[] = {
        {"9223372036854775807 + 1", 0, "9.22337203685478e+18"},  // 2^63, as the engine's + makes it
        {"9223372036854775808.0", 0, "9.22337203685478e+18"},
        {"-9223372036854775808.0 - 1e4", 0, "-9.22337203685479e+18"},
        {"1e300", 0, "1e+300"},
        {"-1e300", 0, "-1e+300"},
        {"9e999", 0, "inf"},
        {"-9e999", 0, "-inf"},
        {"9223372036854774784.0", 9223372036854774784, "9.22337203685477e+18"},  // the last double below 2^63
        {"-9223372036854775808.0", INT64_MIN, "-9.22337203685478e+18"},
        {"123456789012345.0", 123456789012345, "123456789012345"},
        {"2.5", 3, "2.5"},
        {"-2.5", -3, "-2.5"},
        {"'1e300'", 0, "1e300"},  // text: as stored
    };
    storeEach(db, cases);
    readEach(db, cases, [](const auto& c, const QVariant& v, const Statement& st) {
        EXPECT_EQ(toInt64(v), c.whole) << c.stored;
        EXPECT_EQ(st.int64(0), c.whole) << c.stored;
        EXPECT_EQ(toBool(v), c.whole != 0) << c.stored;
        EXPECT_EQ(toText(v), QString::fromLatin1(c.text)) << c.stored;
    });
    // NaN: the engine stores it as Null, but a value handed over directly is read the same way.
    const QVariant nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(toInt64(nan), 0);
    EXPECT_EQ(toText(nan), "nan");
    ASSERT_TRUE(db.exec("INSERT INTO t VALUES (100, ?)", {nan}));
    EXPECT_TRUE(db.scalar("SELECT v FROM t WHERE k = 100")->isNull());
}

// A term past the money range (a stored figure read as the range's end) is no figure to reckon
// with: a sum, product or share of it has no value, so no balance is moved by another figure.
TEST(Currency, NoReckoningStartsFromAFigurePastTheRange) {
    const Currency end = Currency::fromRaw(INT64_MAX), past = Currency::fromRaw(Currency::largest().raw() + 1);
    const Currency top = Currency::largest();
    for (const Currency f : {end, -end, past, -past}) {
        const std::string said = f.toPlainString().toStdString();
        EXPECT_FALSE(Currency::sum({f, -top}).has_value()) << said;
        EXPECT_FALSE(Currency::storableSum({top, -f}).has_value()) << said;
        EXPECT_FALSE(f.times(Decimal4::fromRaw(5000), {0}).has_value()) << said;
        EXPECT_FALSE(top.times(Decimal4::fromRaw(10000), {0}, f).has_value()) << said;
        EXPECT_FALSE(f.scaled(1, 2, {0}).has_value()) << said;
        EXPECT_FALSE(f.percent(Decimal4::fromRaw(10000), {0}).has_value()) << said;
    }
    EXPECT_EQ(Currency::sum({top, -top, top}), top);
}

TEST(Sql, TransactionRollsBackUnlessCommitted) {
    test::TempEnv env;
    Database db;
    ASSERT_TRUE(db.open(env.file("t.db"), Database::Mode::ReadWriteCreate));
    ASSERT_TRUE(db.exec("CREATE TABLE t(x INTEGER)"));
    {
        Transaction tr(db);
        ASSERT_TRUE(db.exec("INSERT INTO t VALUES(1)"));
    }
    EXPECT_EQ(toInt64(*db.scalar("SELECT count(*) FROM t")), 0);
    {
        Transaction tr(db);
        ASSERT_TRUE(db.exec("INSERT INTO t VALUES(1)"));
        ASSERT_TRUE(tr.commit());
    }
    EXPECT_EQ(toInt64(*db.scalar("SELECT count(*) FROM t")), 1);
}

TEST(Currency, RoundsHalvesToEven) {
    EXPECT_EQ(Currency::fromDouble(0.00005).raw(), 1);  // the double lies just above the half
    EXPECT_EQ(Currency::fromDouble(-1.5).raw(), -15000);
    EXPECT_EQ(Currency::fromDouble(2.5).roundedUnits(Rounding::HalfEven), 2);
    EXPECT_EQ(Currency::fromDouble(3.5).roundedUnits(Rounding::HalfEven), 4);
    EXPECT_EQ(Currency::fromWhole(12).toPlainString(), "12");
    // Out of range saturates, never wraps to the other sign.
    EXPECT_GT(Currency::fromDouble(1e20).raw(), 0);
    EXPECT_LT(Currency::fromDouble(-1e20).raw(), 0);
    EXPECT_EQ(Currency::fromDouble(std::nan("")).raw(), 0);
    EXPECT_EQ(Currency::fromDouble(12.5).toPlainString(), "12.5");
}

// Rounding is named and exact: halves are never nudged by a binary tail.
TEST(Currency, RoundsTheNamedWay) {
    struct Case { int64_t raw; int decimals; int64_t even, away; };
    const Case cases[] = {
        {25000, 0, 20000, 30000},     {-25000, 0, -20000, -30000},  {35000, 0, 40000, 40000},
        {10005000, 0, 10000000, 10010000},  // 1000.5
        {5000, 0, 0, 10000},          {-5000, 0, 0, -10000},        {4999, 0, 0, 0},
        {1250, 2, 1200, 1300},        {1350, 2, 1400, 1400},        {-1250, 2, -1200, -1300},
        {12345, 4, 12345, 12345},     {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const Currency v = Currency::fromRaw(c.raw);
        EXPECT_EQ(v.rounded({c.decimals, Rounding::HalfEven}).raw(), c.even) << c.raw << " " << c.decimals;
        EXPECT_EQ(v.rounded({c.decimals, Rounding::HalfAwayFromZero}).raw(), c.away) << c.raw << " " << c.decimals;
    }
}

TEST(Currency, MultipliesExactlyThenRoundsOnce) {
    const auto q = [](double v) { return *Decimal4::fromDouble(v); };
    const RoundTo away{0, Rounding::HalfAwayFromZero}, even{0, Rounding::HalfEven};
    // 0.58 x 25 is 14.5 exactly, though 0.58 * 25 in double is 14.499999...
    EXPECT_EQ(Currency::fromWhole(25).times(q(0.58), away), Currency::fromWhole(15));
    EXPECT_EQ(Currency::fromWhole(25).times(q(0.58), even), Currency::fromWhole(14));
    EXPECT_EQ(Currency::fromRaw(7000).times(q(5), away), Currency::fromWhole(4));   // 0.7 x 5 = 3.5
    EXPECT_EQ(Currency::fromRaw(7000).times(q(5), even), Currency::fromWhole(4));
    EXPECT_EQ(Currency::fromRaw(1500).times(q(3), {4, Rounding::HalfEven}), Currency::fromRaw(4500));
    // Less a discount before the one rounding: 3 x 1000.5 - 0.5 = 3001.
    EXPECT_EQ(Currency::fromRaw(10005000).times(q(3), away, Currency::fromRaw(5000)), Currency::fromWhole(3001));
    // Percentages: 1.2 % of 1,125 is 13.5; 2.5 % of 25,000 is 625; 1.5 % of 12,345 is 185.175.
    EXPECT_EQ(Currency::fromWhole(1125).percent(q(1.2), {4, Rounding::HalfEven}), Currency::fromRaw(135000));
    EXPECT_EQ(Currency::fromWhole(25000).percent(q(2.5), {4, Rounding::HalfEven}), Currency::fromWhole(625));
    EXPECT_EQ(Currency::fromWhole(12345).percent(q(1.5), {4, Rounding::HalfEven}), Currency::fromRaw(1851750));
    // A unit price from a line amount, and the range.
    EXPECT_EQ(Currency::fromWhole(25).scaled(1, 2, even), Currency::fromWhole(12));
    EXPECT_EQ(Currency::fromWhole(-25).scaled(1, -2, even), Currency::fromWhole(12));
    EXPECT_FALSE(Currency::fromWhole(1).scaled(1, 0, even).has_value());
    EXPECT_FALSE(Currency::largest().times(q(2), even).has_value());
    EXPECT_FALSE(Currency::fromWhole(-1).times(Decimal4::fromRaw(INT64_MAX), even).has_value());
    EXPECT_EQ(Currency::largest().times(q(1), even), Currency::largest());
    EXPECT_EQ(Currency::fromRaw(-12345).toPlainString(), "-1.2345");
    EXPECT_EQ(Currency::fromRaw(-5000).toPlainString(), "-0.5");
}

// A sum is exact inside the money range and has no value outside it, whatever the terms' sizes.
TEST(Currency, SumsExactlyWithinTheRange) {
    const Currency top = Currency::largest();
    struct Case { std::initializer_list<Currency> terms; std::optional<Currency> sum; };
    const Case cases[] = {
        {{Currency::fromWhole(10000), Currency::fromRaw(-5000)}, Currency::fromRaw(99995000)},
        {{top, Currency::fromWhole(-1), Currency::fromWhole(1)}, top},
        {{top, Currency::fromRaw(1)}, std::nullopt},
        {{-top, Currency::fromRaw(-1)}, std::nullopt},
        {{Currency::fromWhole(10000), -Currency::fromWhole(922337203685477), -Currency::fromWhole(922337203685477)},
         std::nullopt},  // would wrap in 64 bits to a small positive figure
        {{top, top, -top}, top},
        {{}, Currency()},
    };
    for (const Case& c : cases) EXPECT_EQ(Currency::sum(c.terms), c.sum);
}

// A card part's whole numbers add up to the card amount: the fee is rounded, the net is the rest.
// A card amount with a fraction (a setting with decimals) keeps it in Deposit's card row, while the
// card total holds the whole figures.
TEST(Currency, CardTotalNetAndFeeAddUpToTheAmount) {
    struct Case { int64_t netRaw, feeRaw, net, fee, takenNetRaw; };
    const Case cases[] = {
        {11115000, 135000, 1111, 14, 11110000},      // 1,125 at 1.2 %: not 1,112 + 14
        {243750000, 6250000, 24375, 625, 243750000}, // 25,000 at 2.5 %
        {121598250, 1851750, 12160, 185, 121600000}, // 12,345 at 1.5 %
        {195195000, 5005000, 19520, 500, 195200000}, // fractions on both
        {123500, 1500, 12, 0, 125000},               // 12.50 at 1.2 %: the takings keep the 0.50
        {133380, 1620, 14, 0, 135000},               // 13.50: the card total rounds up, the takings do not
    };
    for (const Case& c : cases) {
        const CardTotalAmounts t = CardTotalOf(Currency::fromRaw(c.netRaw), Currency::fromRaw(c.feeRaw));
        EXPECT_EQ(t.net, c.net) << c.netRaw;
        EXPECT_EQ(t.fee, c.fee) << c.netRaw;
        EXPECT_EQ(t.netMoney().raw(), c.takenNetRaw) << c.netRaw;
        EXPECT_EQ((t.netMoney() + t.feeMoney()).raw(), c.netRaw + c.feeRaw) << "the takings are the card amount";
        // Read back from the row the close stores, the figures are the same.
        EXPECT_EQ(CardTotalOf(t.netMoney(), t.feeMoney()).netMoney().raw(), c.takenNetRaw) << c.netRaw;
    }
}

// Two amounts add exactly, and past the money range there is no sum: never one wrapped to the
// other sign (a settlement's 수금 합계 moved by a correction is checked with it).
TEST(Currency, PlusHasNoValuePastTheRange) {
    const Currency top = Currency::largest();
    struct Case { Currency a, b; std::optional<Currency> sum; };
    const Case cases[] = {
        {Currency::fromWhole(44400), Currency::fromWhole(922337203641077), top},
        {Currency::fromWhole(44400), Currency::fromWhole(922337203641078), std::nullopt},
        {top, Currency::fromRaw(1), std::nullopt},
        {-top, Currency::fromRaw(-1), std::nullopt},
        {top, top, std::nullopt},
        {top, -top, Currency()},
        {Currency::fromRaw(-5000), Currency::fromWhole(1), Currency::fromRaw(5000)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a.plus(c.b), c.sum) << c.a.toPlainString().toStdString() << " + " << c.b.toPlainString().toStdString();
}

// A total of many rows is exact on the way, past the range and back, and has no value past it.
TEST(Currency, ATotalOfRowsHasNoValuePastTheRange) {
    const Currency top = Currency::largest();
    CurrencyTotal t;
    EXPECT_EQ(t.value(), Currency());
    t += top;
    EXPECT_EQ(t.value(), top);
    t += Currency::fromWhole(1);
    EXPECT_EQ(t.value(), std::nullopt);
    t += top;  // past what 64 bits hold: no wrap to the other sign
    EXPECT_EQ(t.value(), std::nullopt);
    t += -top;
    t += -top;
    EXPECT_EQ(t.value(), Currency::fromWhole(1));
    CurrencyTotal low;
    low += -top;
    low += Currency::fromRaw(-1);
    EXPECT_EQ(low.value(), std::nullopt);
}

// A payment's takings count each part whole, and together the parts are the payment's own total
// made whole, so what a list or a box shows adds up to the bills: a card part as its card total
// holds it, the other figures (cash first, amount before D/C, credit parts last) each what the
// running total made whole, halves away from zero, grows by, the card's fraction counted in with
// them. Coming last, the credit parts take what the payment's whole total leaves, and the Deposit
// parts count the same whether the credit parts are given or not.
TEST(Currency, APaymentsTakingsCountEachPartWhole) {
    auto r = [](int64_t raw) { return Currency::fromRaw(raw); };
    auto w = [](int64_t units) { return Currency::fromWhole(units); };
    struct Case {
        const char* what;
        std::vector<PaymentPart> stored, counted;
        int64_t total;  // the payment made whole: what its counted parts add up to
    };
    const Case cases[] = {
        {"0.50 in cash with a D/C of 0.50", {{0, r(5000), r(5000)}}, {{0, w(1), w(0)}}, 1},
        {"two cash parts of 0.50", {{0, r(5000), {}}, {0, r(5000), {}}}, {{0, w(1), {}}, {0, w(0), {}}}, 1},
        {"9,500 paid 9,000.50 in cash with a D/C of 499.50", {{0, r(90005000), r(4995000)}}, {{0, w(9001), w(499)}}, 9500},
        {"cash and its D/C with fractions", {{0, r(245000), r(5000)}}, {{0, w(25), w(0)}}, 25},
        {"25 paid 12.50 by card and 12.50 in cash", {{1, r(125000), {}}, {0, r(125000), {}}},
         {{1, w(12), {}}, {0, w(13), {}}}, 25},
        {"the card total rounding up: 11.50 cash, 13.50 card", {{0, r(115000), {}}, {1, r(135000), {}}},
         {{0, w(11), {}}, {1, w(14), {}}}, 25},
        {"a card part with a fraction and no cash part", {{1, r(125000), {}}}, {{1, w(12), {}}}, 12},
        {"net and fee with fractions, a whole amount", {{1, r(11115000), r(135000)}, {0, w(1200), {}}},
         {{1, w(1111), w(14)}, {0, w(1200), {}}}, 2325},
        {"card 1,124.75 (fee 13.50) and 900.25 cash with a D/C of 0.50: 2,025.50 made whole",
         {{1, r(11112500), r(135000)}, {0, r(9002500), r(5000)}}, {{1, w(1111), w(14)}, {0, w(900), w(1)}}, 2026},
        {"another kind", {{2, r(7005000), r(505000)}, {-1, r(-5000), {}}}, {{2, w(701), w(50)}, {-1, w(0), {}}}, 751},
        {"cash takes its share before another kind stored first", {{2, r(5000), {}}, {0, r(5000), {}}},
         {{2, w(0), {}}, {0, w(1), {}}}, 1},
        {"a negative correction of 0.50", {{0, r(-5000), {}}}, {{0, w(-1), {}}}, -1},
        {"a refund of 9,000.50 with a D/C of 499.50", {{0, r(-90005000), r(-4995000)}}, {{0, w(-9001), w(-499)}}, -9500},
        {"a card refund of 12.50 and 12.50 in cash", {{1, r(-125000), {}}, {0, r(-125000), {}}},
         {{1, w(-12), {}}, {0, w(-13), {}}}, -25},
        {"whole parts stay as they are", {{1, w(19400), w(600)}, {0, w(1000), {}}}, {{1, w(19400), w(600)}, {0, w(1000), {}}},
         21000},
        {"the top of the range", {{0, Currency::largest(), {}}}, {{0, Currency::largest(), {}}}, Currency::kLargestWhole},
        // Credit parts (the credit book rows booked with the payment) last.
        {"14,000: 10,999.50 in cash and 3,000.50 on credit", {{0, r(109995000), {}}, {-1, r(30005000), {}, true}},
         {{0, w(11000), {}}, {-1, w(3000), {}, true}}, 14000},
        {"the credit part given first still counts last", {{-1, r(30005000), {}, true}, {0, r(109995000), {}}},
         {{-1, w(3000), {}, true}, {0, w(11000), {}}}, 14000},
        {"25,000: card 12,499.50 (fee 150) and 12,500.50 on credit", {{1, r(123495000), w(150)}, {-1, r(125005000), {}, true}},
         {{1, w(12350), w(150)}, {-1, w(12500), {}, true}}, 25000},
        {"25,000: card 12,500.50 and 12,499.50 on credit", {{1, r(125005000), {}}, {-1, r(124995000), {}, true}},
         {{1, w(12500), {}}, {-1, w(12500), {}, true}}, 25000},
        {"9,500: 6,000.50 in cash with a D/C of 499.50 and 3,000 on credit",
         {{0, r(60005000), r(4995000)}, {-1, w(3000), {}, true}}, {{0, w(6001), w(499)}, {-1, w(3000), {}, true}}, 9500},
        {"10: 1 in cash and two credit parts of 4.50", {{0, w(1), {}}, {-1, r(45000), {}, true}, {-1, r(45000), {}, true}},
         {{0, w(1), {}}, {-1, w(5), {}, true}, {-1, w(4), {}, true}}, 10},
        {"wholly on credit beside the empty cash row", {{0, {}, {}}, {-1, r(30005000), {}, true}},
         {{0, {}, {}}, {-1, w(3001), {}, true}}, 3001},
        {"a credit part alone", {{-1, r(5000), {}, true}}, {{-1, w(1), {}, true}}, 1},
        {"after another kind given later", {{-1, r(5000), {}, true}, {2, r(5000), {}}},
         {{-1, w(0), {}, true}, {2, w(1), {}}}, 1},
        {"whole parts stay as they are", {{1, w(19400), w(600)}, {0, w(1000), {}}, {-1, w(8000), {}, true}},
         {{1, w(19400), w(600)}, {0, w(1000), {}}, {-1, w(8000), {}, true}}, 29000},
    };
    for (const Case& c : cases) {
        const std::optional<std::vector<PaymentPart>> got = CountedTakings(c.stored);
        ASSERT_TRUE(got.has_value()) << c.what;
        ASSERT_EQ(got->size(), c.counted.size()) << c.what;
        CurrencyTotal sum;
        std::vector<PaymentPart> deposit, depositCounted;
        for (size_t i = 0; i < got->size(); ++i) {
            EXPECT_EQ((*got)[i].kind, c.counted[i].kind) << c.what;
            EXPECT_EQ((*got)[i].credit, c.counted[i].credit) << c.what << " part " << i;
            EXPECT_EQ((*got)[i].amount, c.counted[i].amount) << c.what << " part " << i;
            EXPECT_EQ((*got)[i].discount, c.counted[i].discount) << c.what << " part " << i;
            sum += (*got)[i].amount;
            sum += (*got)[i].discount;
            if (!c.stored[i].credit) {
                deposit.push_back(c.stored[i]);
                depositCounted.push_back((*got)[i]);
            }
        }
        EXPECT_EQ(sum.value(), w(c.total)) << c.what;
        // Without the credit book (현재매상, 기간 수금현황) the Deposit parts count alike.
        const std::optional<std::vector<PaymentPart>> alone = CountedTakings(deposit);
        ASSERT_TRUE(alone.has_value()) << c.what;
        for (size_t i = 0; i < deposit.size(); ++i) {
            EXPECT_EQ((*alone)[i].amount, depositCounted[i].amount) << c.what << " without credit, part " << i;
            EXPECT_EQ((*alone)[i].discount, depositCounted[i].discount) << c.what << " without credit, part " << i;
        }
    }
}

// A payment with a figure past the money range (a row another program stored, read saturated) or
// whose card amount or total passes it has no takings to count, never a figure wrapped to the
// other sign.
TEST(Currency, APaymentPastTheRangeHasNoTakings) {
    const Currency top = Currency::largest();
    const Currency saturated = Currency::fromRaw(INT64_MAX), low = Currency::fromRaw(INT64_MIN);
    const std::vector<PaymentPart> cases[] = {
        {{0, saturated, {}}},
        {{0, Currency::fromWhole(1000), {}}, {0, saturated, {}}},
        {{1, saturated, {}}},
        {{0, {}, low}},
        {{0, top + Currency::fromRaw(1), {}}},
        {{0, top, {}}, {0, Currency::fromWhole(1), {}}},  // the payment's total
        {{0, top, Currency::fromRaw(5000)}},               // the D/C's half
        {{1, top, Currency::fromWhole(1)}},                // the card amount
        {{0, -top, {}}, {2, Currency::fromRaw(-5000), {}}},
        {{0, Currency::fromWhole(1000), {}}, {-1, saturated, {}, true}},  // a credit row past the range
        {{0, top, {}}, {-1, Currency::fromWhole(1), {}, true}},          // the total with its credit part
    };
    for (const auto& c : cases) EXPECT_FALSE(CountedTakings(c).has_value()) << c.size() << " parts";
}

TEST(Sql, EscapeLikeMakesWildcardsLiteral) {
    EXPECT_EQ(escapeLike("50%_a\\b"), "50\\%\\_a\\\\b");
}

// The engine would run the first statement and drop the rest; exec refuses the text instead, so
// that no caller takes a partial run for a success. Scripts go through execScript.
TEST(Sql, ExecRunsOneStatementAndRefusesMore) {
    test::TempEnv env;
    Database db;
    ASSERT_TRUE(db.open(env.file("t.db"), Database::Mode::ReadWriteCreate));
    ASSERT_TRUE(db.exec("CREATE TABLE t(n INTEGER)"));
    const struct {
        const char* sql;
        bool ok;
    } cases[] = {
        {"INSERT INTO t VALUES(1)", true},
        {"INSERT INTO t VALUES(2);", true},
        {"INSERT INTO t VALUES(3) ; -- a comment\n /* and another */ ;", true},
        {"INSERT INTO t VALUES(10); INSERT INTO t VALUES(11)", false},
        {"INSERT INTO t VALUES(12); DELETE FROM t", false},
        {"INSERT INTO t VALUES(13); garbage", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(db.exec(c.sql), c.ok) << c.sql;
        if (!c.ok) {
            EXPECT_FALSE(db.lastError().ok()) << c.sql;
        }
    }
    Snapshot rows;
    ASSERT_TRUE(rows.load(db, "SELECT n FROM t ORDER BY n"));
    QStringList seen;
    for (const auto& r : rows.rows()) seen << toText(r[0]);
    EXPECT_EQ(seen.join(','), "1,2,3");  // nothing of a refused text ran
    EXPECT_FALSE(db.scalar("SELECT 1; SELECT 2").has_value());
    EXPECT_TRUE(db.execScript("INSERT INTO t VALUES(4); INSERT INTO t VALUES(5)"));
    EXPECT_EQ(toInt64(*db.scalar("SELECT count(*) FROM t")), 5);
}

// Compiled statements are kept for their next run. What a fresh statement would do must not change:
// no binding carried over, no read left open, the same text nested, a changed table seen, another
// file after a reopen, and no pile of one-off texts.
TEST(Sql, KeptStatementsBehaveAsFreshOnes) {
    test::TempEnv env;
    Database db;
    ASSERT_TRUE(db.open(env.file("a.db"), Database::Mode::ReadWriteCreate));
    ASSERT_TRUE(db.exec("CREATE TABLE t(k INTEGER, v TEXT)"));
    ASSERT_TRUE(db.exec("INSERT INTO t VALUES(?, ?)", {1, QString("a")}));
    // Fewer values bound than before: the rest are NULL, not the last run's.
    ASSERT_TRUE(db.exec("INSERT INTO t VALUES(?, ?)", {2}));
    EXPECT_TRUE(db.scalar("SELECT v FROM t WHERE k = 2")->isNull());

    // The same text twice at once, each with its own values.
    {
        Statement outer(db, "SELECT v FROM t WHERE k = ?");
        ASSERT_TRUE(outer.bind(1, 1));
        ASSERT_EQ(outer.step(), SQLITE_ROW);
        Statement inner(db, "SELECT v FROM t WHERE k = ?");
        ASSERT_TRUE(inner.prepared());
        ASSERT_TRUE(inner.bind(1, 2));
        ASSERT_EQ(inner.step(), SQLITE_ROW);
        EXPECT_TRUE(inner.isNull(0));
        EXPECT_EQ(outer.value(0).toString(), "a");
    }

    // A read that stopped at its first row holds no lock: another station can write at once.
    ASSERT_EQ(toInt64(*db.scalar("SELECT k FROM t ORDER BY k")), 1);
    {
        Database other;
        ASSERT_TRUE(other.open(env.file("a.db")));
        sqlite3_busy_timeout(other.raw(), 0);
        EXPECT_TRUE(other.exec("INSERT INTO t VALUES(3, 'c')")) << other.lastError().engine.toStdString();
    }

    // A table changed after the text was compiled.
    ASSERT_TRUE(Snapshot().load(db, "SELECT * FROM t"));
    ASSERT_TRUE(db.exec("ALTER TABLE t ADD COLUMN w INTEGER"));
    Snapshot all;
    ASSERT_TRUE(all.load(db, "SELECT * FROM t"));
    EXPECT_EQ(all.fieldCount(), 3);
    ASSERT_TRUE(db.exec("DROP TABLE t"));
    EXPECT_FALSE(all.load(db, "SELECT * FROM t"));

    // Reopened on another file, the same text reads that file.
    {
        Database b;
        ASSERT_TRUE(b.open(env.file("b.db"), Database::Mode::ReadWriteCreate));
        ASSERT_TRUE(b.exec("CREATE TABLE t(k INTEGER, v TEXT)"));
        ASSERT_TRUE(b.exec("INSERT INTO t VALUES(1, 'b')"));
    }
    ASSERT_TRUE(db.exec("CREATE TABLE t(k INTEGER, v TEXT)"));
    ASSERT_TRUE(db.exec("INSERT INTO t VALUES(1, 'a2')"));
    EXPECT_EQ(toText(*db.scalar("SELECT v FROM t WHERE k = ?", {1})), "a2");
    ASSERT_TRUE(db.open(env.file("b.db")));
    EXPECT_EQ(toText(*db.scalar("SELECT v FROM t WHERE k = ?", {1})), "b");

    // Many one-off texts: the kept ones stay few.
    for (int i = 0; i < 500; ++i) ASSERT_TRUE(db.scalar(QString("SELECT %1").arg(i)).has_value());
    int kept = 0;
    for (sqlite3_stmt* st = sqlite3_next_stmt(db.raw(), nullptr); st; st = sqlite3_next_stmt(db.raw(), st)) ++kept;
    EXPECT_LE(kept, 64);
}

// A statement on an attached file is kept too; the file can still be detached and another attached,
// and a transaction begun after an attach locks the attached file as well.
TEST(Sql, KeptStatementsLetAnAttachedFileGo) {
    test::TempEnv env;
    for (const char* name : {"x.db", "y.db"}) {
        Database f;
        ASSERT_TRUE(f.open(env.file(name), Database::Mode::ReadWriteCreate));
        ASSERT_TRUE(f.exec("CREATE TABLE t(v TEXT)"));
        ASSERT_TRUE(f.exec("INSERT INTO t VALUES(?)", {QString(name)}));
    }
    Database db;
    ASSERT_TRUE(db.open(env.file("main.db"), Database::Mode::ReadWriteCreate));
    for (const char* name : {"x.db", "y.db"}) {
        { Transaction before(db); }
        ASSERT_TRUE(db.exec("ATTACH DATABASE ? AS book", {env.file(name)}));
        EXPECT_EQ(toText(*db.scalar("SELECT v FROM book.t")), name);
        {
            Transaction tr(db);
            ASSERT_TRUE(tr.active());
            Database other;
            ASSERT_TRUE(other.open(env.file(name)));
            sqlite3_busy_timeout(other.raw(), 0);
            EXPECT_FALSE(other.exec("INSERT INTO t VALUES('other')")) << name;
        }
        EXPECT_TRUE(db.exec("DETACH DATABASE book")) << db.lastError().engine.toStdString();
    }
    EXPECT_FALSE(db.scalar("SELECT v FROM book.t").has_value());
}

TEST(Sql, ReadTransactionReadsInsideTheCallersTransactionAndLeavesItOpen) {
    test::TempEnv env;
    Database db;
    ASSERT_TRUE(db.open(env.file("t.db"), Database::Mode::ReadWriteCreate));
    ASSERT_TRUE(db.exec("CREATE TABLE t(x INTEGER)"));
    {
        // Alone: its own transaction, ended by end() or at the end of the scope.
        ReadTransaction reading(db);
        EXPECT_TRUE(reading.active());
        EXPECT_EQ(sqlite3_get_autocommit(db.raw()), 0);
        EXPECT_TRUE(reading.end());
        EXPECT_NE(sqlite3_get_autocommit(db.raw()), 0);
    }
    Transaction tr(db);
    ASSERT_TRUE(db.exec("INSERT INTO t VALUES(1)"));
    {
        ReadTransaction reading(db);
        EXPECT_TRUE(reading.active());
        EXPECT_EQ(toInt64(*db.scalar("SELECT count(*) FROM t")), 1);
        EXPECT_TRUE(reading.end());
    }
    EXPECT_TRUE(tr.active());
    EXPECT_EQ(sqlite3_get_autocommit(db.raw()), 0) << "the caller's transaction is still open";
    ASSERT_TRUE(tr.commit());
    EXPECT_EQ(toInt64(*db.scalar("SELECT count(*) FROM t")), 1);
}

// Whatever the engine refuses, the text a box shows is a Korean sentence; the engine's English stays
// in `engine` for whoever diagnoses.
TEST(Sql, EveryEngineRefusalReadsAsAKoreanSentence) {
    test::TempEnv env;
    Database db;
    ASSERT_TRUE(db.open(env.file("t.db"), Database::Mode::ReadWriteCreate));
    ASSERT_TRUE(db.execScript("PRAGMA foreign_keys=ON;"
                              "CREATE TABLE P(Code TEXT PRIMARY KEY, Name TEXT NOT NULL, Amt INTEGER CHECK (Amt < 10));"
                              "CREATE TABLE C(Id INTEGER PRIMARY KEY, PCode TEXT REFERENCES P(Code));"
                              "INSERT INTO P VALUES('1', 'a', 1);"
                              "CREATE INDEX P_Name ON P (Name);"));
    const struct {
        const char* sql;
        int code;
        const char* korean;
        const char* engineStart;
    } cases[] = {
        {"INSERT INTO P VALUES('1', 'b', 2)", SQLITE_CONSTRAINT, "같은 코드나 번호의 자료가 이미 있습니다.", "UNIQUE"},
        {"INSERT INTO P VALUES('2', NULL, 2)", SQLITE_CONSTRAINT, "저장할 수 없는 값이 있어 저장하지 못했습니다.", "NOT NULL"},
        {"INSERT INTO P VALUES('3', 'c', 99)", SQLITE_CONSTRAINT, "저장할 수 없는 값이 있어 저장하지 못했습니다.", "CHECK"},
        {"INSERT INTO C VALUES(1, '9')", SQLITE_CONSTRAINT, "다른 자료와 연결되어 있어 저장하거나 삭제할 수 없습니다.", "FOREIGN KEY"},
        {"SELECT NoSuchField FROM P", SQLITE_ERROR, "NoSuchField 항목이 없습니다.", "no such column"},
        {"SELECT * FROM 없는표", SQLITE_ERROR, "없는표 테이블이 없습니다.", "no such table"},
        {"CREATE INDEX P_Name ON C (PCode)", SQLITE_ERROR, "P_Name 이름이 이미 있습니다.", "index P_Name already exists"},
        {"SELEC Code FROM P", SQLITE_ERROR, "데이터베이스 명령을 처리하지 못했습니다.", "near \"SELEC\""},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(db.exec(QString::fromUtf8(c.sql))) << c.sql;
        EXPECT_EQ(db.lastError().code, c.code) << c.sql;
        EXPECT_EQ(db.lastError().message, QString::fromUtf8(c.korean)) << c.sql;
        EXPECT_TRUE(db.lastError().engine.startsWith(QString::fromUtf8(c.engineStart))) << c.sql;
    }
    Snapshot rows;
    ASSERT_TRUE(rows.load(db, "SELECT Code FROM P"));
    EXPECT_EQ(rows.RecordCount(), 1) << "nothing refused was stored";
}
