#include "db/Currency.h"

#include <bit>

namespace pel {

namespace {

using Wide = __int128;

constexpr int64_t kPow10[] = {1, 10, 100, 1000, 10000};

// num / den (den > 0) rounded to a whole number the named way.
Wide divideRounded(Wide num, Wide den, Rounding mode) {
    const bool negative = num < 0;
    const Wide size = negative ? -num : num;
    Wide q = size / den;
    const Wide twice = (size % den) * 2;
    if (twice > den || (twice == den && (mode == Rounding::HalfAwayFromZero || q % 2 != 0))) ++q;
    return negative ? -q : q;
}

int clampDecimals(int decimals) { return decimals < 0 ? 0 : decimals > 4 ? 4 : decimals; }

// A double's own value in ten-thousandths, rounded the named way. The double is taken as the
// binary figure it is, a 53-bit whole mantissa times a power of two, and rounded once in 128-bit
// integers: a double just below a half rounds down and one just above it up, whatever decimal
// digits it is written with (0.15735 is 0.157349999..., 1573 ten-thousandths). Multiplying by 10^4
// in doubles first would round onto the half and then round again. Beyond 10^30 units as 10^30;
// NaN is 0.
Wide tenThousandthsOf(double v, Rounding mode) {
    if (std::isnan(v)) return 0;
    if (std::fabs(v) >= 1e30) {
        Wide cap = 10000;
        for (int i = 0; i < 30; ++i) cap *= 10;
        return v < 0 ? -cap : cap;
    }
    // |v| = mantissa x 2^exponent, read from the bits (a subnormal has no hidden leading bit).
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    uint64_t mantissa = bits & ((uint64_t(1) << 52) - 1);
    if (biased != 0) mantissa |= uint64_t(1) << 52;
    const int exponent = (biased != 0 ? biased : 1) - 1075;
    using Unsigned = unsigned __int128;
    const Unsigned scaled = Unsigned(mantissa) * 10000;  // below 2^67; |v| x 10^4 = scaled x 2^exponent
    Unsigned q = 0;
    if (exponent >= 0) {
        q = scaled << exponent;  // a whole figure below 10^34 (|v| < 10^30): it fits
    } else if (exponent > -96) {  // further down |v| x 10^4 is below 2^-29: it rounds to 0
        // divideRounded's rule, by shifts: every REAL column a list reads comes through here, and a
        // 128-bit division costs far more than a shift.
        const int shift = -exponent;
        q = scaled >> shift;
        const Unsigned rest = scaled - (q << shift);
        const Unsigned half = Unsigned(1) << (shift - 1);
        if (rest > half || (rest == half && (mode == Rounding::HalfAwayFromZero || (q & 1) != 0))) ++q;
    }
    return v < 0 ? -Wide(q) : Wide(q);
}

// tenThousandths as Currency when within the money range.
std::optional<Currency> inMoneyRange(Wide tenThousandths) {
    if (tenThousandths > Currency::largest().raw() || tenThousandths < -Currency::largest().raw()) return std::nullopt;
    return Currency::fromRaw(static_cast<int64_t>(tenThousandths));
}

// num / den ten-thousandths (den > 0) rounded once to the target places, as Currency when in range.
std::optional<Currency> roundedMoney(Wide num, Wide den, RoundTo to) {
    const int d = clampDecimals(to.decimals);
    return inMoneyRange(divideRounded(num, den * kPow10[4 - d], to.mode) * kPow10[4 - d]);
}

}  // namespace

std::optional<Decimal4> Decimal4::fromDouble(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    const Wide raw = tenThousandthsOf(v, Rounding::HalfAwayFromZero);
    constexpr Wide kLimit = Wide(92) * 100'000'000'000'000'000;  // 9.2 x 10^18 ten-thousandths
    if (raw >= kLimit || raw <= -kLimit) return std::nullopt;
    return fromRaw(static_cast<int64_t>(raw));
}

Currency Currency::fromDouble(double v) {
    const Wide raw = tenThousandthsOf(v, Rounding::HalfEven);
    if (raw > INT64_MAX) return fromRaw(INT64_MAX);
    if (raw < -INT64_MAX) return fromRaw(-INT64_MAX);
    return fromRaw(static_cast<int64_t>(raw));
}

CurrencyTotal CurrencyTotal::fromDouble(double v) { return fromRaw(tenThousandthsOf(v, Rounding::HalfEven)); }

Currency Currency::rounded(RoundTo to) const {
    const int d = clampDecimals(to.decimals);
    return fromRaw(static_cast<int64_t>(divideRounded(m_raw, kPow10[4 - d], to.mode) * kPow10[4 - d]));
}

std::optional<Currency> Currency::roundedInRange(RoundTo to) const { return roundedMoney(m_raw, 1, to); }

bool Currency::storable(Column column) const { return inMoneyRange(m_raw) && keptAs(column) == *this; }

Currency Currency::keptAs(Column column) const {
    if (column == Column::Currency && isWhole()) return *this;
    // Bound as toDouble() (sql::Statement::bind). A CURRENCY column turns a double without a
    // fraction into an integer, read back as whole units; any other double is read back through
    // fromDouble (sql::toCurrency).
    const double kept = toDouble();
    if (column == Column::Currency && std::trunc(kept) == kept && std::fabs(kept) <= double(kLargestWhole))
        return fromWhole(static_cast<int64_t>(kept));
    return fromDouble(kept);
}

std::optional<Currency> Currency::storableSum(std::initializer_list<Currency> terms) {
    const std::optional<Currency> s = sum(terms);
    if (!s || !s->storable()) return std::nullopt;
    return s;
}

std::optional<Currency> Currency::sum(std::initializer_list<Currency> terms) {
    CurrencyTotal total;
    for (Currency t : terms) {
        if (!inMoneyRange(t.raw())) return std::nullopt;
        total += t;
    }
    return total.value();
}

std::optional<Currency> Currency::times(Decimal4 factor, RoundTo to, Currency less) const {
    if (!inMoneyRange(m_raw) || !inMoneyRange(less.m_raw)) return std::nullopt;
    // Both sides in ten-thousandths: the product is in 10^-8 units, exactly.
    const Wide exact = Wide(m_raw) * factor.raw() - Wide(less.m_raw) * 10000;
    return roundedMoney(exact, 10000, to);
}

std::optional<Currency> Currency::times(Decimal4 factor, RoundTo to) const { return times(factor, to, Currency()); }

std::optional<Currency> Currency::scaled(int64_t numerator, int64_t denominator, RoundTo to) const {
    if (denominator == 0 || !inMoneyRange(m_raw)) return std::nullopt;
    Wide num = Wide(m_raw) * numerator;
    Wide den = denominator;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return roundedMoney(num, den, to);
}

std::optional<Currency> Currency::percent(Decimal4 pct, RoundTo to) const {
    // this x pct is in 10^-8 units of a percent: a hundredth of it, rounded once.
    if (!inMoneyRange(m_raw)) return std::nullopt;
    return roundedMoney(Wide(m_raw) * pct.raw(), Wide(10000) * 100, to);
}

Currency Currency::balanceMovedBy(Currency now, Currency oldBase, Currency newBase) {
    // Checked before it is added: at the ends of the range the plain difference overflows 64 bits.
    // Past the range it keeps its sign, as every figure past the range does.
    if (const std::optional<Currency> moved = sum({now, newBase, -oldBase})) return *moved;
    const Wide exact = Wide(now.raw()) + newBase.raw() - oldBase.raw();
    return fromRaw(exact < 0 ? -INT64_MAX : INT64_MAX);
}

std::optional<Currency> Currency::plus(Currency o) const { return sum({*this, o}); }

QString Currency::toPlainString() const {
    if (isWhole()) return QString::number(wholeUnits());
    const uint64_t size = m_raw < 0 ? uint64_t(0) - static_cast<uint64_t>(m_raw) : static_cast<uint64_t>(m_raw);
    QString frac = QStringLiteral("%1").arg(size % 10000, 4, 10, QLatin1Char('0'));
    while (frac.endsWith(QLatin1Char('0'))) frac.chop(1);
    return (m_raw < 0 ? QStringLiteral("-") : QString()) + QString::number(size / 10000) + QLatin1Char('.') + frac;
}

CardTotalAmounts CardTotalOf(Currency net, Currency fee) {
    const int64_t wholeFee = fee.roundedUnits(Rounding::HalfEven);
    const Currency amount = net + fee;
    const int64_t wholeAmount = amount.roundedUnits(Rounding::HalfEven);
    return {wholeAmount - wholeFee, wholeFee, amount - Currency::fromWhole(wholeAmount)};
}

CardTotalAmounts EarlierCardTotalOf(Currency net, Currency fee) {
    return {net.roundedUnits(Rounding::HalfEven), fee.roundedUnits(Rounding::HalfEven), Currency()};
}

std::optional<std::vector<PaymentPart>> CountedTakings(std::vector<PaymentPart> payment) {
    // Past the range no figure is reckoned with: a saturated stored row would wrap on rounding.
    for (const PaymentPart& part : payment)
        if (!inMoneyRange(part.amount.raw()) || !inMoneyRange(part.discount.raw())) return std::nullopt;
    Wide running = 0;  // exact ten-thousandths of the figures counted so far, card fractions first
    for (PaymentPart& part : payment) {
        if (part.credit || part.kind != 1) continue;
        if (!Currency::sum({part.amount, part.discount})) return std::nullopt;
        const CardTotalAmounts card = CardTotalOf(part.amount, part.discount);
        const std::optional<Currency> net = inMoneyRange(Wide(card.net) * 10000);
        if (!net) return std::nullopt;
        part.amount = *net;
        part.discount = card.feeMoney();
        running += card.fraction.raw();
    }
    // Each figure is what the running total made whole has grown by, so the figures together are
    // the total made whole however its fractions fall between them.
    Wide taken = 0;
    auto count = [&running, &taken](Currency& figure) {
        running += figure.raw();
        const Wide whole = divideRounded(running, 10000, Rounding::HalfAwayFromZero) * 10000;
        const std::optional<Currency> share = inMoneyRange(whole - taken);
        if (!share || !inMoneyRange(whole)) return false;
        figure = *share;
        taken = whole;
        return true;
    };
    for (const bool cash : {true, false}) {
        for (PaymentPart& part : payment) {
            if (part.credit || part.kind == 1 || (part.kind == 0) != cash) continue;
            if (!count(part.amount) || !count(part.discount)) return std::nullopt;
        }
    }
    // The credit parts last, so they take what the payment's whole total leaves and the Deposit
    // parts count alike with them and without them.
    for (PaymentPart& part : payment) {
        if (!part.credit) continue;
        if (!count(part.amount) || !count(part.discount)) return std::nullopt;
    }
    return payment;
}

std::optional<Currency> CurrencyTotal::value() const { return inMoneyRange(m_total); }

QString CurrencyTotal::toPlainString() const {
    if (const std::optional<Currency> v = value()) return v->toPlainString();
    // Past the range: the digits of the 128-bit figure.
    const bool negative = m_total < 0;
    unsigned __int128 size = negative ? -static_cast<unsigned __int128>(m_total) : static_cast<unsigned __int128>(m_total);
    const unsigned frac = static_cast<unsigned>(size % 10000);
    size /= 10000;
    QString digits;
    do {
        digits.prepend(QLatin1Char(char('0' + int(size % 10))));
        size /= 10;
    } while (size != 0);
    if (frac != 0) {
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0'))) f.chop(1);
        digits += QLatin1Char('.') + f;
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

}  // namespace pel
