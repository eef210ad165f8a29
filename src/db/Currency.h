#pragma once
// Money as the old engine kept it: whole ten-thousandths in 64 bits, and every reckoning with it.
// Multiplication and rounding happen here, in integers, never through double: a product is exact
// (128 bits) and then rounded once, the named way the figure asks for. Conversions from a stored
// double round halves to even, as that engine did.
#include <cmath>
#include <compare>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include <QString>

namespace pel {

// The two ways a figure is rounded; each figure names its own (docs/architecture.md, "Money").
enum class Rounding { HalfEven, HalfAwayFromZero };

// Where a product of money is rounded to: decimals places (0..4) in the named way.
struct RoundTo {
    int decimals = 0;
    Rounding mode = Rounding::HalfAwayFromZero;
};

// A quantity or a rate exactly to four decimals, as stock, purchase quantities and card fees are
// kept: the factor money is multiplied by.
class Decimal4 {
public:
    constexpr Decimal4() = default;
    static constexpr Decimal4 fromRaw(int64_t tenThousandths) { Decimal4 d; d.m_raw = tenThousandths; return d; }
    // A stored or computed double's own value at four decimals, halves away from zero (2.00004999
    // is 2.0000, 0.58 is 0.58 whatever its binary tail, and 0.15735, just below a half, is 0.1573);
    // no value when not finite or beyond what 64 bits hold.
    static std::optional<Decimal4> fromDouble(double v);

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return static_cast<double>(m_raw) / 10000.0; }

    constexpr Decimal4 operator+(Decimal4 o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Decimal4 operator-(Decimal4 o) const { return fromRaw(m_raw - o.m_raw); }
    Decimal4& operator+=(Decimal4 o) { m_raw += o.m_raw; return *this; }
    Decimal4& operator-=(Decimal4 o) { m_raw -= o.m_raw; return *this; }
    constexpr auto operator<=>(const Decimal4&) const = default;

private:
    int64_t m_raw = 0;
};

class Currency {
public:
    // The money range: what a box accepts and a column holds, either sign.
    static constexpr int64_t kLargestWhole = 922'337'203'685'477;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t tenThousandths) { Currency c; c.m_raw = tenThousandths; return c; }
    static constexpr Currency fromWhole(int64_t units) { return fromRaw(units * 10000); }
    // The double's own value in ten-thousandths, halves to even; NaN is 0. Past what 64 bits
    // hold (2^63 ten-thousandths, about 922,337,203,685,477.58 units) it saturates at
    // ±fromRaw(INT64_MAX), a figure past the money range that every reckoning refuses; a reader
    // that adds, compares or writes back a stored figure reads it exactly (sql::toFigure).
    static Currency fromDouble(double v);
    static constexpr Currency largest() { return fromWhole(kLargestWhole); }

    constexpr int64_t raw() const { return m_raw; }
    // For binding a fractional amount (and storable(), which replays that binding) and for layout
    // only; never reckon with it.
    double toDouble() const { return static_cast<double>(m_raw) / 10000.0; }
    constexpr bool isWhole() const { return m_raw % 10000 == 0; }
    constexpr int64_t wholeUnits() const { return m_raw / 10000; }  // truncates toward zero

    // Rounded to decimals places (0..4) the named way.
    Currency rounded(RoundTo to) const;
    // rounded(), with no value when the rounded figure is past the money range (a figure at the top
    // with a fraction rounds up past it).
    std::optional<Currency> roundedInRange(RoundTo to) const;
    // Rounded to whole units the named way, as money and as a count of units.
    Currency whole(Rounding mode) const { return rounded({0, mode}); }
    int64_t roundedUnits(Rounding mode) const { return whole(mode).wholeUnits(); }
    // this + o; no value beyond the money range (a sum of two amounts in range may pass it).
    std::optional<Currency> plus(Currency o) const;
    // this x factor - less, exact, then rounded once; no value beyond the money range, nor when
    // this or less lies past it (as for scaled() and percent()).
    std::optional<Currency> times(Decimal4 factor, RoundTo to, Currency less) const;
    std::optional<Currency> times(Decimal4 factor, RoundTo to) const;
    // this x numerator / denominator (denominator not 0), exact, then rounded once; no value
    // beyond the money range: a unit price from a line amount, an amount for a new quantity.
    std::optional<Currency> scaled(int64_t numerator, int64_t denominator, RoundTo to) const;
    // percent % of this, exact, then rounded once; no value beyond the money range.
    std::optional<Currency> percent(Decimal4 percent, RoundTo to) const;
    // The exact sum of terms; no value when it leaves the money range, or when a term lies past
    // it (a stored figure read as the range's end is no figure to add). Every balance move
    // checks its result with it before anything is written.
    static std::optional<Currency> sum(std::initializer_list<Currency> terms);
    // A held balance moved by a new opening balance (now + newBase - oldBase), reckoned as sum()
    // does; past the money range it is held as fromRaw(±INT64_MAX), its sign kept, which every
    // later check refuses.
    static Currency balanceMovedBy(Currency now, Currency oldBase, Currency newBase);

    // How a column keeps money. CURRENCY: a whole amount as an integer, one with a fraction as a
    // double; REAL (a Double column, such as a credit row's PRICE): every amount as a double.
    enum class Column { Currency, Real };
    // Whether a column of that kind gives this figure back as written (read as sql::toCurrency
    // reads it): within the money range and, where it is kept as a double, exact there. A double
    // has no room for ten-thousandths above about 900 billion, so 922,337,203,685,476.56 would
    // come back as another figure. Every write of money checks what it stores with it. A check
    // of storage only: the double it makes is what the column would keep, compared with this
    // figure and never reckoned with.
    bool storable(Column column = Column::Currency) const;
    // sum() of terms, with no value when the result is not storable() in a CURRENCY column: the
    // figure a balance move writes.
    static std::optional<Currency> storableSum(std::initializer_list<Currency> terms);
    // The figure a column of that kind gives back once this one (in the money range) is written
    // to it: this figure when storable(), else the one the double it is bound as reads back as.
    // A repair that would store this over an equal figure changes nothing.
    Currency keptAs(Column column = Column::Currency) const;

    constexpr Currency operator+(Currency o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Currency operator-(Currency o) const { return fromRaw(m_raw - o.m_raw); }
    constexpr Currency operator-() const { return fromRaw(-m_raw); }
    Currency& operator+=(Currency o) { m_raw += o.m_raw; return *this; }
    Currency& operator-=(Currency o) { m_raw -= o.m_raw; return *this; }
    constexpr auto operator<=>(const Currency&) const = default;

    // "12345" or "12345.5" (no grouping): for storing and for editing boxes.
    QString toPlainString() const;

private:
    int64_t m_raw = 0;
};

// The card figures of one card part: the fee whole, rounded halves to even, and the net the card
// amount (net + fee) less that fee, so the two always add up to the card amount. The card total
// holds whole numbers (net, fee: the amount rounded the same way less the fee); a card amount with
// a fraction, which only a setting with decimals gives, keeps it in Deposit's card row (fraction).
// The close of a sale stores these in Deposit's card row and in the card total, and the takings
// read a stored card row through this function (CountedTakings), so a row stored with fractions
// (1111.5 / 13.5) counts as the card total holds it (1111 / 14). A whole row is its own figure.
struct CardTotalAmounts {
    int64_t net = 0;    // as the card total holds it
    int64_t fee = 0;
    Currency fraction;  // what the card amount has beyond the whole amount the card total holds
    Currency netMoney() const { return Currency::fromWhole(net) + fraction; }
    Currency feeMoney() const { return Currency::fromWhole(fee); }
    // The card total's key: the whole figures it holds.
    bool operator==(const CardTotalAmounts& o) const { return net == o.net && fee == o.fee; }
};
CardTotalAmounts CardTotalOf(Currency net, Currency fee);
// The card total an earlier version wrote for a card row with fractions: each half rounded alone
// (1111.5 / 13.5 became 1112 / 14). Only for finding such a row again.
CardTotalAmounts EarlierCardTotalOf(Currency net, Currency fee);

// One part of a payment as Deposit keeps it: its kind (0 cash, 1 card, -1 none) and its two
// amounts (Kum, DC); or, marked credit, a credit book row booked with the payment, its TOTAL as
// the amount (its kind and discount count for nothing).
struct PaymentPart {
    int kind = -1;
    Currency amount, discount;
    bool credit = false;
};
// The takings of one payment (its parts under one stamp and table) as every window counts them:
// each figure whole, and together the payment's own total made whole, so that the parts a list
// shows add up to its totals, the summary's boxes to each other and the takings to the bills. A
// card part counts as its card total holds it (CardTotalOf). The other figures (cash parts first,
// then any other kind, each in its order, amount before D/C, and the credit parts last) take their
// share of a running total that starts with the fractions of the card amounts beyond their card
// totals (which only a setting with decimals gives): each is the running total made whole, halves
// away from zero as money is shown, less what the figures before it took. A payment of 9,000.50
// with a D/C of 499.50 counts 9,001 and 499, never 9,001 and 500; 10,999.50 in cash with 3,000.50
// on credit counts 11,000 and 3,000; a card fraction with no other figure to take it is left out,
// the card total's figure standing. Coming last, the credit parts take what the payment's whole
// total leaves, and the Deposit parts count the same whether the credit parts are given or not:
// a window that shows no credit counts without the credit book. The parts come back in their
// order. No value when a stored figure, a card amount or the running total lies past the money
// range (another program may have stored such a row): such a payment has no figure to count.
std::optional<std::vector<PaymentPart>> CountedTakings(std::vector<PaymentPart> payment);

// An exact total of many amounts (the rows of a period), which may pass the money range on the
// way; value() has none when the total lies past it.
class CurrencyTotal {
public:
    CurrencyTotal() = default;
    CurrencyTotal(Currency c) : m_total(c.raw()) {}  // NOLINT: a single amount is its own total
    // A total kept as its exact ten-thousandths (in a work table), whatever its size.
    static CurrencyTotal fromRaw(__int128 tenThousandths) {
        CurrencyTotal t;
        t.m_total = tenThousandths;
        return t;
    }
    static CurrencyTotal fromWhole(__int128 units) { return fromRaw(units * 10000); }
    // A stored double exactly, as Currency::fromDouble reads it and past what Currency holds
    // (beyond 10^30 units, which no book holds, as 10^30: past the range either way).
    static CurrencyTotal fromDouble(double v);
    CurrencyTotal& operator+=(Currency c) {
        m_total += c.raw();
        return *this;
    }
    CurrencyTotal& operator+=(const CurrencyTotal& o) {
        m_total += o.m_total;
        return *this;
    }
    CurrencyTotal& operator-=(const CurrencyTotal& o) {
        m_total -= o.m_total;
        return *this;
    }
    std::optional<Currency> value() const;
    // The exact figure in ten-thousandths, also past the money range: for keeping and showing a
    // total, never reckoned with.
    __int128 raw() const { return m_total; }
    // "12345" or "-12345.5", whatever its size, as Currency::toPlainString writes a figure.
    QString toPlainString() const;
    bool operator==(const CurrencyTotal&) const = default;

private:
    __int128 m_total = 0;
};

// Whether a figure of the rows in one of the columns, or a column's total, lies past the money
// range: a list shows such figures whole and says so (TotalRangeText) rather than take a sum
// of them for a figure. Columns are members of Row, Currency or CurrencyTotal.
template <class Rows, class Row, class... Column>
bool PastRange(const Rows& rows, Column Row::*... columns) {
    auto past = [&rows](auto column) {
        CurrencyTotal total;
        for (const Row& r : rows) {
            const CurrencyTotal figure = r.*column;
            if (!figure.value()) return true;
            total += figure;
        }
        return !total.value();
    };
    return (past(columns) || ...);
}

}  // namespace pel
