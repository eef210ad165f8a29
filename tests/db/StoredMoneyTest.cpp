#include <gtest/gtest.h>

#include <cstdint>

#include "db/Sql.h"
#include "support/TempDir.h"

using namespace pel;

namespace {

// Writes v into a CURRENCY and a REAL column of a real table and reads both back as the program
// reads money.
struct ReadBack {
    Currency currency, real;
};
ReadBack writeAndRead(sql::Database& db, Currency v) {
    EXPECT_TRUE(db.exec("DELETE FROM t"));
    EXPECT_TRUE(db.exec("INSERT INTO t(c, r) VALUES(?, ?)", {QVariant::fromValue(v), QVariant::fromValue(v)}));
    sql::Snapshot s;
    EXPECT_TRUE(s.load(db, "SELECT c, r FROM t"));
    return {sql::toCurrency(s.field("c")), sql::toCurrency(s.field("r"))};
}

}  // namespace

// A figure is storable in a column kind exactly when that column gives it back as written: whole
// amounts in a CURRENCY column always, fractions and a REAL column's figures only where a double
// holds them exactly (every ten-thousandth up to about 900 billion; above, whole units and the
// halves to eighths a double still has), and nothing past the money range.
TEST(StoredMoney, StorableIsWhatTheColumnGivesBack) {
    test::TempEnv env;
    sql::Database db;
    ASSERT_TRUE(db.open(env.file("t.db"), sql::Database::Mode::ReadWriteCreate));
    ASSERT_TRUE(db.exec("CREATE TABLE t(c CURRENCY, r REAL)"));
    const Currency top = Currency::largest();
    struct Case {
        const char* what;
        Currency v;
        bool currency, real;  // storable in each kind
    };
    const Case cases[] = {
        {"0.44", Currency::fromRaw(4400), true, true},
        {"-1,234.5678", Currency::fromRaw(-12345678), true, true},
        {"100,000,000,000.44", Currency::fromRaw(1'000'000'000'004'400), true, true},
        {"the top", top, true, true},
        {"minus the top", -top, true, true},
        {"900,000,000,000,001", Currency::fromWhole(900'000'000'000'001), true, true},
        {"the top less 0.44", top - Currency::fromRaw(4400), false, false},
        {"800,000,000,000,000 less 1,234.56", Currency::fromWhole(800'000'000'000'000) - Currency::fromRaw(12345600),
         false, false},
        {"900,000,000,000,000.5", Currency::fromRaw(9'000'000'000'000'005'000), true, true},
        {"900,000,000,000,000.05", Currency::fromRaw(9'000'000'000'000'000'500), false, false},
        // Its double has no fraction: either column gives back the whole units the double holds.
        {"900,000,000,000,001.024", Currency::fromRaw(9'000'000'000'000'010'240), false, false},
        {"one ten-thousandth past the top", top + Currency::fromRaw(1), false, false},
        {"the largest raw value", Currency::fromRaw(INT64_MAX), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.v.storable(Currency::Column::Currency), c.currency);
        EXPECT_EQ(c.v.storable(Currency::Column::Real), c.real);
        // Past the range nothing is written, so only figures in it go to the table.
        if (c.v > top || c.v < -top) continue;
        const ReadBack back = writeAndRead(db, c.v);
        EXPECT_EQ(back.currency == c.v, c.currency) << back.currency.toPlainString().toStdString();
        EXPECT_EQ(back.real == c.v, c.real) << back.real.toPlainString().toStdString();
    }
}

// A sum a balance move writes: the exact sum, and none where a column would give back another figure.
TEST(StoredMoney, StorableSumRefusesWhatAColumnWouldNotGiveBack) {
    const Currency top = Currency::largest();
    EXPECT_EQ(Currency::storableSum({Currency::fromWhole(10000), -Currency::fromRaw(4400)}), Currency::fromRaw(99995600));
    EXPECT_EQ(Currency::storableSum({top, -Currency::fromWhole(1)}), top - Currency::fromWhole(1));
    EXPECT_EQ(Currency::storableSum({top, -Currency::fromRaw(4400)}), std::nullopt);
    EXPECT_EQ(Currency::storableSum({top, Currency::fromWhole(1)}), std::nullopt);
}

// Rounding a figure at the top with a fraction would pass the range: no value, never a wrap.
TEST(StoredMoney, RoundingPastTheRangeHasNoValue) {
    const RoundTo whole{0, Rounding::HalfAwayFromZero};
    EXPECT_EQ(Currency::fromRaw(INT64_MAX).roundedInRange(whole), std::nullopt);
    EXPECT_EQ((Currency::largest() + Currency::fromRaw(5000)).roundedInRange(whole), std::nullopt);
    EXPECT_EQ((-Currency::largest() - Currency::fromRaw(5000)).roundedInRange(whole), std::nullopt);
    EXPECT_EQ((Currency::largest() + Currency::fromRaw(4999)).roundedInRange(whole), Currency::largest());
    EXPECT_EQ(Currency::fromRaw(-25000).roundedInRange(whole), Currency::fromWhole(-3));
}
