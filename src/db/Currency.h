#pragma once
// Money as the old engine kept it: whole ten-thousandths in 64 bits. Conversions from double
// round halves to even, as that engine did.
#include <cmath>
#include <compare>
#include <cstdint>

#include <QString>

namespace pel {

class Currency {
public:
    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t tenThousandths) { Currency c; c.m_raw = tenThousandths; return c; }
    static constexpr Currency fromWhole(int64_t units) { return fromRaw(units * 10000); }
    static Currency fromDouble(double v) {
        // Default rounding mode: half to even. Beyond what 64 bits hold (about 9.2e14 units) the
        // value saturates instead of wrapping; NaN is 0.
        const double scaled = std::nearbyint(v * 10000.0);
        if (std::isnan(scaled)) return {};
        if (scaled >= 9.2e18) return fromRaw(INT64_MAX);
        if (scaled <= -9.2e18) return fromRaw(INT64_MIN);
        return fromRaw(static_cast<int64_t>(scaled));
    }

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return static_cast<double>(m_raw) / 10000.0; }
    constexpr bool isWhole() const { return m_raw % 10000 == 0; }
    constexpr int64_t wholeUnits() const { return m_raw / 10000; }  // truncates toward zero
    // Rounded to whole units, halves to even.
    int64_t roundedUnits() const { return static_cast<int64_t>(std::nearbyint(toDouble())); }

    constexpr Currency operator+(Currency o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Currency operator-(Currency o) const { return fromRaw(m_raw - o.m_raw); }
    constexpr Currency operator-() const { return fromRaw(-m_raw); }
    Currency& operator+=(Currency o) { m_raw += o.m_raw; return *this; }
    Currency& operator-=(Currency o) { m_raw -= o.m_raw; return *this; }
    Currency operator*(double f) const { return fromDouble(toDouble() * f); }
    constexpr auto operator<=>(const Currency&) const = default;

    // "12345" or "12345.5" (no grouping): for storing and for editing boxes.
    QString toPlainString() const;

private:
    int64_t m_raw = 0;
};

}  // namespace pel
