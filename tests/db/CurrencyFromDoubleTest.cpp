// A double read as money or as a four-decimal quantity is its own binary value rounded once: one
// that lies just below a half rounds down, one just above it up, and only a double that is the
// half exactly follows the rounding rule (money halves to even, quantities away from zero).
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "db/Currency.h"

using namespace pel;

namespace {

using CfdWide = __int128;

std::string cfdText(CfdWide v) {
    if (v == 0) return "0";
    const bool negative = v < 0;
    unsigned __int128 size = negative ? -static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
    std::string digits;
    for (; size != 0; size /= 10) digits.insert(digits.begin(), char('0' + int(size % 10)));
    return negative ? "-" + digits : digits;
}

// The double's exact decimal expansion (glibc prints every digit of it), rounded to four decimals
// the named way: the figure worked out from the digits, apart from the code under test.
CfdWide cfdExpected(double v, Rounding mode) {
    static char buf[1500];
    std::snprintf(buf, sizeof buf, "%.1100f", v);
    const std::string text(buf);
    const bool negative = text[0] == '-';
    const size_t point = text.find('.');
    CfdWide raw = 0;
    for (size_t i = negative ? 1 : 0; i < point; ++i) raw = raw * 10 + (text[i] - '0');
    for (size_t i = point + 1; i < point + 5; ++i) raw = raw * 10 + (text[i] - '0');
    const std::string rest = text.substr(point + 5);
    const size_t nonZero = rest.find_first_not_of('0', 1);
    const bool above = rest[0] > '5' || (rest[0] == '5' && nonZero != std::string::npos);
    const bool half = rest[0] == '5' && nonZero == std::string::npos;
    if (above || (half && (mode == Rounding::HalfAwayFromZero || raw % 2 != 0))) ++raw;
    return negative ? -raw : raw;
}

}  // namespace

TEST(CurrencyFromDouble, RoundsTheDoublesOwnValue) {
    constexpr int64_t kTop = std::numeric_limits<int64_t>::max();
    struct Case {
        double v;
        int64_t money;                  // Currency, halves to even
        std::optional<int64_t> amount;  // Decimal4, halves away from zero
    };
    const Case cases[] = {
        {0.15735, 1573, 1573},                         // 0.157349999...: below the half
        {-0.9308500000000001, -9309, -9309},           // -0.930850000000000066...: above it
        {1234.56785, 12345678, 12345678},              // 1234.567849999...
        {-7.00015, -70001, -70001},                    // -7.000149999...
        {1.00005, 10001, 10001},                       // 1.000050000000000105...
        {0.00005, 1, 1},                               // 0.0000500000000000000023...
        {0.03125, 312, 313},                           // 1/32: 312.5 ten-thousandths exactly
        {-0.03125, -312, -313},
        {0.09375, 938, 938},                           // 3/32: 937.5
        {12345.03125, 123450312, 123450313},
        {-12345.40625, -123454062, -123454063},
        {2.5, 25000, 25000},
        {0.58, 5800, 5800},
        {2.00004999, 20000, 20000},
        {0.0, 0, 0},
        {-0.0, 0, 0},
        {DBL_MIN, 0, 0},
        {-std::numeric_limits<double>::denorm_min(), 0, 0},
        {1e-5 * 3, 0, 0},                              // 0.3 ten-thousandths
        {922337203685477.5, 9223372036854775000, std::nullopt},  // the top, in steps of 1/8
        {-922337203685477.5, -9223372036854775000, std::nullopt},
        {921000000000000.125, 9210000000000001250, std::nullopt},
        {919999999999999.875, 9199999999999998750, 9199999999999998750},  // Decimal4's last eighth
        {9.2e14, 9200000000000000000, std::nullopt},   // beyond what Decimal4 takes
        {1e20, kTop, std::nullopt},                    // past 64 bits: money saturates
        {-1e20, -kTop, std::nullopt},
        {DBL_MAX, kTop, std::nullopt},
        {-DBL_MAX, -kTop, std::nullopt},
        {std::numeric_limits<double>::infinity(), kTop, std::nullopt},
        {std::nan(""), 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hexfloat << c.v);
        EXPECT_EQ(Currency::fromDouble(c.v).raw(), c.money);
        const std::optional<Decimal4> amount = Decimal4::fromDouble(c.v);
        EXPECT_EQ(amount.has_value(), c.amount.has_value());
        if (amount && c.amount) {
            EXPECT_EQ(amount->raw(), *c.amount);
        }
    }
    // A total keeps what 64 bits do not hold, up to 10^30 units.
    EXPECT_EQ(cfdText(CurrencyTotal::fromDouble(1e20).raw()), "1000000000000000000000000");
    EXPECT_EQ(cfdText(CurrencyTotal::fromDouble(-0.9308500000000001).raw()), "-9309");
    EXPECT_EQ(cfdText(CurrencyTotal::fromDouble(DBL_MAX).raw()), "1" + std::string(34, '0'));
    EXPECT_EQ(cfdText(CurrencyTotal::fromDouble(-DBL_MAX).raw()), "-1" + std::string(34, '0'));
}

// Many doubles with five or more decimals, written as decimals and as any bit pattern, against the
// rounding of their exact decimal expansion.
TEST(CurrencyFromDouble, AgreesWithTheExactDecimalExpansion) {
    std::mt19937_64 random(20260314);
    std::uniform_int_distribution<int> places(5, 12), wholeDigits(0, 14), exponents(-20, 48), sign(0, 1);
    std::uniform_int_distribution<uint64_t> any;
    const auto below = [&random](int digitCount) {
        uint64_t limit = 1;
        for (int d = 0; d < digitCount; ++d) limit *= 10;
        return std::uniform_int_distribution<uint64_t>(0, limit - 1)(random);
    };
    for (int i = 0; i < 200000; ++i) {
        double v;
        if (i % 2 == 0) {
            // A decimal figure of 5 to 12 places, as a person or another program wrote it.
            const int p = places(random);
            char text[64];
            std::snprintf(text, sizeof text, "%s%llu.%0*llu", sign(random) ? "-" : "",
                          static_cast<unsigned long long>(below(wholeDigits(random))), p,
                          static_cast<unsigned long long>(below(p)));
            v = std::strtod(text, nullptr);
        } else {
            // Any double of 53 bits from about 10^-6 to 5 x 10^14 units, either sign.
            const uint64_t mantissa = (any(random) >> 11) | (uint64_t(1) << 52);
            v = std::ldexp(static_cast<double>(mantissa), exponents(random) - 52) * (sign(random) ? -1 : 1);
        }
        const CfdWide even = cfdExpected(v, Rounding::HalfEven);
        const CfdWide away = cfdExpected(v, Rounding::HalfAwayFromZero);
        ASSERT_EQ(cfdText(Currency::fromDouble(v).raw()), cfdText(even)) << std::hexfloat << v;
        ASSERT_EQ(cfdText(CurrencyTotal::fromDouble(v).raw()), cfdText(even)) << std::hexfloat << v;
        ASSERT_EQ(cfdText(Decimal4::fromDouble(v)->raw()), cfdText(away)) << std::hexfloat << v;
    }
}
