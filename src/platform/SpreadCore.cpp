// The grid's data core: values, formats, formulas, row and column operations, sorting.
#include "platform/SpreadCore.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <numeric>
#include <unordered_map>

namespace pel::spread {

namespace {

// Bijective base 26, as column headers count: 1 gives "A", 26 gives "Z", 27 gives "AA". For 28, m
// = 27 % 26 = 1 prepends 'B', c becomes 27 / 26 = 1, then m = 0 prepends 'A', giving "AB". Zero or
// a negative column gives an empty string.
QString columnLetters(int c) {
    QString s;
    while (c > 0) {
        // Subtracting one before the modulo keeps 'Z' a digit of its own and gives the scheme no
        // zero digit.
        int m = (c - 1) % 26;
        s.prepend(QChar('A' + m));
        c = (c - 1) / 26;
    }
    return s;
}

// Digits with an optional minus, no leading zero, no "-0", short enough to be exact in a double:
// the text plainNumber would make of its own value.
bool isPlainWholeNumber(const QString& t) {
    const QChar* p = t.constData();
    qsizetype n = t.size(), i = 0;
    if (n > 0 && p[0] == u'-') i = 1;
    // Empty text and a lone "-" fail here, as does anything past 15 digits; the sign does not
    // count toward the 15.
    if (n - i < 1 || n - i > 15) return false;
    // A leading zero passes only as the whole text "0": "007", "0" after a minus, and "-0" all
    // fail.
    if (p[i] == u'0') return n - i == 1 && i == 0;
    for (; i < n; ++i)
        if (p[i] < u'0' || p[i] > u'9') return false;
    return true;
}

// The parts of a number of the grid's grammar: blanks around it, an optional '-' or '+', digits
// with ',' only between groups of three, an optional point with decimals, at least one digit.
struct NumberParts {
    // Set only for a leading '-', so "+5" and "5" read alike.
    bool neg = false;
    // Counts every digit before the point, each group of a grouped number included.
    int digits = 0;                        // before the point
    // Indices into the untrimmed text; the two are equal when there is no point or no digit
    // follows it.
    qsizetype fracBegin = 0, fracEnd = 0;  // the decimals' digits in the text
};

// Walks text by that grammar once; each digit before the point goes to onDigit(its count so far,
// its value), which gives false to refuse the text. False for a text of any other form.
template <class OnDigit>
bool scanNumber(const QString& text, NumberParts& parts, OnDigit onDigit) {
    // Only plain spaces count as blanks; a tab or other white space makes the text fail.
    const QChar* p = text.constData();
    qsizetype i = 0, end = text.size();
    while (i < end && p[i] == u' ') ++i;
    while (end > i && p[end - 1] == u' ') --end;
    if (i >= end) return false;
    // At most one sign, and only before the first digit; "--5" and "5-" fail.
    if (p[i] == u'-' || p[i] == u'+') {
        parts.neg = p[i] == u'-';
        ++i;
    }
    // The digits before the first ',' are not limited, so "12345,678" passes; each ',' after that
    // must close exactly three digits.
    int groupLen = -1;  // digits since the last ','; -1 = no ',' yet
    for (; i < end; ++i) {
        const char16_t ch = p[i].unicode();
        if (ch >= u'0' && ch <= u'9') {
            // The count passed is 1-based; a refusal from onDigit ends the scan with false before
            // any later character is looked at.
            if (!onDigit(++parts.digits, int(ch - u'0'))) return false;
            if (groupLen >= 0) ++groupLen;
        } else if (ch == u',') {
            // A ',' with no digit before it, or one ending a group that is not three long, fails:
            // "1,23,456" stops at its second ','.
            if (parts.digits == 0 || (groupLen >= 0 && groupLen != 3)) return false;
            groupLen = 0;
        } else {
            break;
        }
    }
    // The last group must hold three digits as well, so "1,23" fails while "1,234" passes.
    if (groupLen >= 0 && groupLen != 3) return false;
    parts.fracBegin = parts.fracEnd = i;
    // Decimals are optional after the point: "5." and ".5" both pass, a bare "." does not, and ','
    // is not allowed after the point.
    if (i < end && p[i] == u'.') {
        parts.fracBegin = ++i;
        while (i < end && p[i] >= u'0' && p[i] <= u'9') ++i;
        parts.fracEnd = i;
    }
    // Anything left after the decimals makes the text fail, so "1.5x" and "1.2.3" are refused.
    return i == end && (parts.digits > 0 || parts.fracEnd > parts.fracBegin);
}

}  // namespace

// ---- numbers ----
QString plainNumber(double v) {
    // NaN and both infinities come out as "0", the same as zero itself.
    if (!std::isfinite(v)) return QStringLiteral("0");
    if (v == 0) return QStringLiteral("0");
    // Whole values under 1e15 go through qint64 so that no exponent and no decimals appear; 1e15
    // and beyond take the fixed-point path below.
    if (std::abs(v) < 1e15 && v == std::floor(v)) return QString::number(qint64(v));
    // At most 15 significant digits (what a double holds exactly), at most 6 decimals: large
    // amounts such as 99999999999.99 come back as typed, without binary noise in the last places.
    const int intDigits = std::abs(v) < 1 ? 1 : int(std::floor(std::log10(std::abs(v)))) + 1;
    // The clamp keeps the decimals between 0 and 6, so a value of 15 or more integer digits is
    // printed with none.
    QString s = QString::number(v, 'f', std::clamp(15 - intDigits, 0, 6));
    // Only the decimals lose their trailing zeros: 800000000000000 is no 8.
    if (s.contains(u'.')) {
        while (s.endsWith('0')) s.chop(1);
        // A point left with nothing after it goes as well: "12.000000" becomes "12".
        if (s.endsWith('.')) s.chop(1);
    }
    // A small negative value rounds to "-0.000000" at 6 decimals, which chops down to "-0"; it is
    // shown as "0".
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

namespace {

// An Exact counts ten-thousandths: 1.25 is held as 12500, so every figure has four fixed decimals.
constexpr Exact kUnit = 10000;

// Ten to the n as an Exact; n of zero or less gives 1.
Exact pow10(int n) {
    Exact p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

template <std::int64_t step>
inline Exact roundNarrow(std::int64_t n) {
    std::int64_t q = n / step;
    const std::int64_t rest = n % step;
    if (2 * (rest < 0 ? -rest : rest) >= step) q += n < 0 ? -1 : 1;
    return Exact(q) * step;
}

// v to decimals (0..4) places, halves away from zero.
inline Exact roundExact(Exact v, int decimals) {
    // Four or more decimals is the stored precision already, so nothing is rounded.
    if (decimals >= 4) return v;
    // Within half of the 64-bit range the value converts to int64 without loss; larger values and
    // negative decimals take the general Exact path.
    constexpr std::int64_t kNarrow = INT64_MAX / 2;
    if (decimals >= 0 && v > -kNarrow && v < kNarrow) {
        // Most figures fit 64 bits, where a division by a known step is a multiplication.
        const std::int64_t n = static_cast<std::int64_t>(v);
        // Each case is the step 10^(4 - decimals): 0 decimals rounds to whole units (10000
        // ten-thousandths), 3 decimals to 10.
        switch (decimals) {
        case 0: return roundNarrow<10000>(n);
        case 1: return roundNarrow<1000>(n);
        case 2: return roundNarrow<100>(n);
        default: return roundNarrow<10>(n);
        }
    }
    // Same rule as roundNarrow in Exact arithmetic; a negative decimals count gives a coarser
    // step, e.g. -1 gives 100000, which rounds to tens.
    const Exact step = pow10(4 - decimals);
    Exact q = v / step;
    const Exact rest = v % step;
    if (2 * (rest < 0 ? -rest : rest) >= step) q += v < 0 ? -1 : 1;
    return q * step;
}

// The do-while makes zero print as "0"; digits are gathered least significant first in buf and
// reversed into the string.
QString digitsOf(Exact v) {  // v >= 0
    char buf[48];
    int n = 0;
    do {
        buf[n++] = char('0' + int(v % 10));
        v /= 10;
    } while (v > 0);
    QString s(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i) s[i] = QLatin1Char(buf[n - 1 - i]);
    return s;
}

// A figure shown at decimals places (0..8) with or without groups, as formatNumber shows one.
QString formatExact(Exact v, int decimals, bool separator) {
    // The clamp matches formatNumber; places past the four stored decimals are padded with zeros
    // below.
    decimals = std::clamp(decimals, 0, 8);
    v = roundExact(v, decimals);
    const bool neg = v < 0;
    if (neg) v = -v;
    // The integer part alone; grouping below inserts ',' every three digits from its right end,
    // "1234567" becoming "1,234,567".
    QString s = digitsOf(v / kUnit);
    if (separator)
        for (qsizetype i = s.size() - 3; i > 0; i -= 3) s.insert(i, u',');
    if (decimals > 0) {
        // Adding kUnit before printing forces five digits, and dropping the first keeps the
        // leading zeros: a fraction of 50 prints as "10050" and becomes "0050".
        QString frac = digitsOf(v % kUnit + kUnit).mid(1);  // four digits, leading zeros kept
        // 1234.5 at 2 places takes "5000".left(2) and shows "1234.50"; at 6 places it takes "5000"
        // plus "00" and shows "1234.500000".
        frac = decimals <= 4 ? frac.left(decimals) : frac + QString(decimals - 4, u'0');
        s += u'.' + frac;
    }
    // The minus follows the rounded value, so -0.00004 at two places shows "0.00".
    return neg && v != 0 ? u'-' + s : s;
}

}  // namespace

// Fills tenThousandths and returns true only for a number of the grid's grammar with at most 30
// digits before the point and at most four decimals after dropping trailing zeros; on false the
// output is left as it was.
bool readExact(const QString& text, Exact& tenThousandths) {
    NumberParts parts;
    Exact whole = 0;
    // 18 digits stay below 1e18, well inside the unsigned 64-bit range, so head cannot wrap.
    std::uint64_t head = 0;  // the first 18 digits, added in 64 bits (128-bit steps cost more)
    const bool number = scanNumber(text, parts, [&](int n, int d) {
        // From the 19th digit on the total moves into an Exact, seeded once from head; a 31st
        // digit makes the lambda refuse the text.
        if (n <= 18)
            head = head * 10 + std::uint64_t(d);
        else if (n <= 30)
            whole = (n == 19 ? Exact(head) : whole) * 10 + d;
        return n <= 30;
    });
    if (!number) return false;
    // A short figure never touched whole, so it is taken from head here.
    if (parts.digits <= 18) whole = Exact(head);
    const QChar* p = text.constData();
    // Trailing zeros of the decimals carry no value: "1.50000" counts as one decimal place and is
    // accepted.
    qsizetype last = parts.fracEnd;
    while (last > parts.fracBegin && p[last - 1] == u'0') --last;
    // Five or more significant decimals cannot be held in ten-thousandths; the caller falls back
    // to a double.
    if (last - parts.fracBegin > 4) return false;
    Exact frac = 0;
    for (qsizetype k = parts.fracBegin; k < last; ++k) frac = frac * 10 + (p[k].unicode() - u'0');
    // Decimals are scaled up to four places: "1.5" reads frac 5, times 1000, and with whole 1
    // gives 15000.
    frac *= pow10(int(4 - (last - parts.fracBegin)));
    tenThousandths = parts.neg ? -(whole * kUnit + frac) : whole * kUnit + frac;
    return true;
}

// The shortest text of an Exact: 12500 gives "1.25", -5 gives "-0.0005", 10000 gives "1" with no
// point.
QString exactText(Exact v) {
    const bool neg = v < 0;
    if (neg) v = -v;
    QString s = digitsOf(v / kUnit);
    if (const Exact frac = v % kUnit; frac != 0) {
        QString f = digitsOf(frac + kUnit).mid(1);
        while (f.endsWith(u'0')) f.chop(1);
        s += u'.' + f;
    }
    return neg && v != 0 ? u'-' + s : s;
}

QString plainRounded(const QString& text, int decimals) {
    // The exact path serves any text readExact takes; "2.675" at two places is 26750, rounded to
    // 26800 and shown as "2.68".
    if (Exact x; readExact(text, x)) return exactText(roundExact(x, decimals));
    double v;
    // A text neither reader takes gives a null QString, which value() passes on as an empty value.
    if (!parseNumber(text, v)) return {};
    return plainNumber(roundHalfAway(v, decimals));
}

// Significant decimals of a number text: "3.1400" gives 2, "5" and "5." give 0, a text outside the
// grammar gives -1.
int figurePlaces(const QString& text) {
    NumberParts parts;
    // The lambda accepts every digit, so no length limit applies to the integer part here.
    if (!scanNumber(text, parts, [](int, int) { return true; })) return -1;
    const QChar* p = text.constData();
    qsizetype last = parts.fracEnd;
    while (last > parts.fracBegin && p[last - 1] == u'0') --last;
    return int(last - parts.fracBegin);
}

// Rounds to decimals places, clamped to 0..8, with halves going away from zero as std::round does.
double roundHalfAway(double v, int decimals) {
    static const double kPow10[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    const double m = kPow10[std::clamp(decimals, 0, 8)];
    const double x = v * m;
    // A value already whole at this scale is returned untouched, without the string step below.
    if (x == std::floor(x)) return v;  // nothing to round: most amounts and quantities
    // The 15-digit step keeps 2.675 from becoming 2.67499999.
    double scaled = QString::number(x, 'g', 15).toDouble();
    return std::round(scaled) / m;
}

// The double path of display(), used for texts that readExact refuses; the sign comes from the
// rounded value and the digits from its magnitude.
QString formatNumber(double value, int decimals, bool separator) {
    decimals = std::clamp(decimals, 0, 8);
    double v = roundHalfAway(value, decimals);
    QString s = QString::number(std::abs(v), 'f', decimals);
    // A minus is kept only when some digit other than zero is shown: -0.001 at two places prints
    // "0.00".
    bool neg = v < 0 && s.contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (separator) {
        int dot = s.indexOf('.');
        int intEnd = dot < 0 ? int(s.size()) : dot;
        // Grouping touches only the digits before the point, so the decimals never receive a ','.
        for (int i = intEnd - 3; i > 0; i -= 3) s.insert(i, ',');
    }
    return neg ? '-' + s : s;
}

// Returns false and leaves value untouched for a text outside the grammar; commas and surrounding
// blanks are accepted as scanNumber allows.
bool parseNumber(const QString& text, double& value) {
    NumberParts parts;
    double intPart = 0;
    // Integer digits are gathered into a double one by one; up to 15 digits this is exact.
    if (!scanNumber(text, parts, [&intPart](int, int d) {
            intPart = intPart * 10 + d;
            return true;
        }))
        return false;
    if (parts.digits + (parts.fracEnd - parts.fracBegin) > 15) {
        // Long numbers: let the library round them exactly.
        QString s = text.trimmed();
        s.remove(',');
        bool ok = false;
        value = s.toDouble(&ok);
        return ok;
    }
    double frac = 0, scale = 1;
    const QChar* p = text.constData();
    for (qsizetype k = parts.fracBegin; k < parts.fracEnd; ++k) {
        frac = frac * 10 + (p[k].unicode() - u'0');
        scale *= 10;
    }
    // "12.34" gives 12 + 34 / 100; with at most 15 digits in all, both parts and the quotient stay
    // close to the typed value.
    value = intPart + frac / scale;
    if (parts.neg) value = -value;
    // -0.0 compares equal to 0, so this assignment turns a typed "-0" or "-0.0" into positive
    // zero.
    if (value == 0) value = 0;  // no negative zero
    return true;
}

// ---- texts ----
std::uint64_t TextTable::hashOf(const QString& t) {
    // Short texts mostly: eight bytes at a time, multiplied and folded.
    const char* p = reinterpret_cast<const char*>(t.constData());
    // Works on the raw UTF-16 bytes, two per character; mixing the byte length into the seed keeps
    // texts of different length apart.
    std::size_t n = std::size_t(t.size()) * sizeof(QChar);
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    // Each full eight-byte word is folded in, multiplied and shifted so that high bits reach the
    // low bits that the slot mask keeps.
    while (n >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
        p += 8;
        n -= 8;
    }
    // The last one to seven bytes are zero-padded into one more word.
    if (n) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, n);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    }
    // A final mix so that texts differing only in their last bytes still spread across slots.
    h ^= h >> 29;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 32);
}

// Returns the id of t with its reference count raised by one, adding t when it is new; equal texts
// always share one id. A null QString maps to kNull and counts no reference.
TextTable::Id TextTable::acquire(const QString& t) {
    if (t.isNull()) return kNull;
    // recent_ is a small direct-mapped cache keyed by the address of the string's character data,
    // its size a power of two; a QString shared with one already stored hits it without hashing.
    const std::size_t r = (reinterpret_cast<std::uintptr_t>(t.constData()) >> 4) & (recent_.size() - 1);
    if (const Id id = recent_[r]; id != kNull && refs_[id] > 0 && texts_[id].constData() == t.constData() &&
                                  texts_[id].size() == t.size()) {
        ++refs_[id];
        return id;
    }
    const std::uint64_t h = hashOf(t);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = h & mask;
    // Linear probing: the search stops at the first empty slot, which drop keeps true by shifting
    // entries back.
    for (; slots_[i] != kNull; i = (i + 1) & mask) {
        const Id id = slots_[i];
        const QString& s = texts_[id];
        // The stored hash is checked first, then the size, then the bytes, so most non-matching
        // entries cost one comparison.
        if (hashes_[id] == h && s.size() == t.size() &&
            std::memcmp(s.constData(), t.constData(), std::size_t(t.size()) * sizeof(QChar)) == 0) {
            ++refs_[id];
            recent_[r] = id;
            return id;
        }
    }
    Id id;
    // A freed id is reused; its cached number and exact figure are marked -1, unparsed, so the
    // previous text's figures are never read.
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
        texts_[id] = t;
        refs_[id] = 1;
        hashes_[id] = h;
        numState_[id] = -1;
        exactState_[id] = -1;
    } else {
        // A new id appends to every parallel vector at once; they always have the same length.
        id = Id(texts_.size());
        texts_.push_back(t);
        refs_.push_back(1);
        hashes_.push_back(h);
        num_.push_back(0);
        numState_.push_back(-1);
        exact_.push_back(0);
        exactState_.push_back(-1);
    }
    slots_[i] = id;
    recent_[r] = id;
    // The table stays at most half full: with 64 slots the 33rd text doubles it to 128.
    if (++used_ * 2 > slots_.size()) grow();
    return id;
}

// The slot that holds id; id must be in the table, as the probe only stops on finding it.
std::size_t TextTable::slotOf(Id id) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hashes_[id] & mask;
    while (slots_[i] != id) i = (i + 1) & mask;
    return i;
}

// Takes id out of the hash slots and puts it on the free list; its text is emptied so that its
// characters are released right away.
void TextTable::drop(Id id) {
    // Backward-shift deletion: later entries of the probe run move up so that no search stops early.
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = slotOf(id);
    for (std::size_t j = (i + 1) & mask; slots_[j] != kNull; j = (j + 1) & mask) {
        // An entry moves into the hole at i unless its home lies cyclically in (i, j]. With mask
        // 7, a hole at 2 and an entry at 4 whose home is 3, it stays; home 1 moves to 2. With i =
        // 6 and j = 1, homes 7, 0 and 1 stay and home 5 moves.
        const std::size_t home = hashes_[slots_[j]] & mask;
        // Move slots_[j] into the hole at i unless its home lies in (i, j] (cyclically).
        const bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (!stays) {
            slots_[i] = slots_[j];
            i = j;
        }
    }
    // The last hole left by the shifting becomes the empty slot.
    slots_[i] = kNull;
    --used_;
    texts_[id] = QString();
    free_.push_back(id);
}

// Doubles the slot array and re-places every id from its stored hash, so no text is hashed again.
void TextTable::grow() {
    std::vector<Id> old(slots_.size() * 2, kNull);
    // After the swap slots_ is the new, empty array and old holds the entries to re-place.
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (Id id : old) {
        if (id == kNull) continue;
        std::size_t i = hashes_[id] & mask;
        while (slots_[i] != kNull) i = (i + 1) & mask;
        slots_[i] = id;
    }
}

// Caches whether the text reads as a number and its double; numState_ is 1 for a number and 0 for
// any other text, and stays -1 until this runs.
void TextTable::parse(Id id) const {
    double v = 0;
    numState_[id] = parseNumber(texts_[id], v) ? 1 : 0;
    num_[id] = v;
}

// Only sums need the exact figure; a sort by number does not pay for it.
void TextTable::parseExact(Id id) const {
    // exactState_ becomes 1 for a figure that fits int64 ten-thousandths, 2 for one readExact
    // takes but wider, and 0 for any other text.
    Exact x = 0;
    const bool read = readExact(texts_[id], x);
    const bool held = read && x >= INT64_MIN && x <= INT64_MAX;
    const std::int64_t n = held ? static_cast<std::int64_t>(x) : 0;
    exactState_[id] = held ? 1 : read ? 2 : 0;
    exact_[id] = n;
    // readExact takes a part of parseNumber's grammar: a whole figure within a double's integers
    // is its own double, as parseNumber reads it; any other waits until it is asked for.
    constexpr std::int64_t kExactInDouble = std::int64_t(1) << 53;
    // A whole figure also fills the double cache: "1,200" is 12000000, divisible by 10000, so num_
    // becomes 1200 without parseNumber. The bound of 2^53 keeps the double exact.
    if (held && numState_[id] < 0 && n % 10000 == 0 && n / 10000 < kExactInDouble && n / 10000 > -kExactInDouble) {
        num_[id] = static_cast<double>(n / 10000);
        numState_[id] = 1;
    }
}

// Only 64-bit figures are cached, so a wide one is read from its text again on every call.
bool TextTable::wideFigure(Id id, Exact& value) const { return exactState_[id] == 2 && readExact(texts_[id], value); }

// Index 0 is kept for kNull: an empty text with no references whose number state is 0, so lookups
// on kNull need no special case.
void TextTable::clear() {
    texts_.clear();
    refs_.clear();
    hashes_.clear();
    num_.clear();
    numState_.clear();
    exact_.clear();
    exactState_.clear();
    free_.clear();
    texts_.emplace_back();  // kNull
    refs_.push_back(0);
    hashes_.push_back(0);
    num_.push_back(0);
    numState_.push_back(0);
    exact_.push_back(0);
    exactState_.push_back(0);
    // Both sizes are powers of two, as the masks in acquire and drop require.
    slots_.assign(64, kNull);
    used_ = 0;
    recent_.assign(1024, kNull);
}

namespace {

// The end is clamped to the list's size, so a range past a short column releases only what is
// there.
void releaseIds(TextTable& texts, const std::vector<TextTable::Id>& ids, size_t from, size_t to) {
    for (size_t i = from; i < std::min(to, ids.size()); ++i) texts.release(ids[i]);
}

// Puts an empty element before each of the given rows (sorted, 1 to size + 1) in one pass from
// the end, in place: a long list's columns take no fresh memory when they have room.
template <class T>
void insertBlanksBefore(std::vector<T>& v, const std::vector<int>& pos) {
    // Moves work from the end so each element is moved once. With v = [a, b, c] and pos {2, 4},
    // the blank for 4 goes at index 4, c and b shift right, and the blank for 2 goes at index 1:
    // [a, _, b, c, _]. A repeated position gives two blanks there.
    size_t src = v.size();
    v.resize(v.size() + pos.size());
    size_t dst = v.size();
    for (size_t k = pos.size(); k-- > 0;) {
        const size_t at = size_t(pos[k] - 1);
        while (src > at) v[--dst] = std::move(v[--src]);
        v[--dst] = T();
    }
}

// Room for n elements. A vector filled in one go keeps some to spare, so the total and subtotal
// rows added afterwards do not copy a long list; one grown row by row doubles.
template <class T>
void reserveRows(std::vector<T>& v, size_t n) {
    // At least an eighth to spare, or double the old capacity when that is larger: capacity 1000
    // asked for 1001 reserves 2000; an empty vector asked for 1001 reserves 1126.
    if (v.capacity() < n) v.reserve(std::max(n + n / 8, v.capacity() * 2));
}

}  // namespace

// ---- size ----
Core::Core() {
    // Index 0 of cols and cellIds is the row-header column, so both hold maxCols() + 1 entries;
    // the grid starts with no data columns.
    cols.resize(1);
    cellIds.resize(1);
    cols[0].widthChars = 4;
}

// Sets the row count, keeping existing rows; new rows are empty, removed rows release their texts.
void Core::setRowCount(int n, Changes* ch) {
    n = std::max(0, n);
    const int old = maxRows();
    if (n == old) return;
    // Lists often grow one row per record: growing must not cost a pass over the whole grid.
    rebuildCache();
    bool formulaRowsGone = false;
    // A formula cell in a row being cut leaves fcells stale.
    for (const auto& f : fcells) formulaRowsGone |= f.row > n;
    if (n < old) {
        rows.resize(size_t(n));
        for (auto& ids : cellIds) {
            if (n == 0) {
                // With no rows left every id goes at once: the list is swapped away and the whole
                // table cleared below, instead of releasing ids one by one.
                std::vector<TextTable::Id>().swap(ids);  // the memory goes back
            } else if (!ids.empty()) {
                releaseIds(texts, ids, size_t(n), ids.size());
                ids.resize(size_t(n));
            }
        }
        if (n == 0) texts.clear();
    } else {
        auto grow = [n](auto& v) {
            reserveRows(v, size_t(n));
            v.resize(size_t(n));
        };
        grow(rows);
        // Columns that never held a text keep an empty list; every reader checks for that before
        // indexing.
        for (auto& ids : cellIds)
            if (!ids.empty()) grow(ids);
    }
    if (formulaRowsGone) cacheValid = false;
    if (!anyFormula()) return;
    if (n > old) {
        // New rows are empty and carry no formulas of their own: only the whole-column formulas
        // have something to compute there.
        if (colFormulaCount == 0) return;
        if (lazyCalc) {
            dirty = true;
            return;
        }
        // Only when the new rows' column-formula values changed can a cell formula that reads them
        // need another pass.
        if (recalcColumnFormulas(old + 1, n, ch) && cellFormulaCount > 0) recalcAll(ch);
        return;
    }
    // Shrinking can cut rows that formulas read, so everything is recomputed.
    formulasChanged(ch);
}

void Core::setColCount(int n) {
    n = std::max(0, n);
    const int old = maxCols();
    if (n == old) return;
    // cols keeps n + 1 entries, index 0 being the row-header column.
    cols.resize(size_t(n + 1));
    // Texts of the columns cut away are released before their lists go.
    for (size_t c = size_t(n + 1); c < cellIds.size(); ++c) releaseIds(texts, cellIds[c], 0, cellIds[c].size());
    cellIds.resize(size_t(n + 1));
    if (n < old) {
        for (auto& rd : rows) {
            if (rd.x) {
                // Settings of cells in the removed columns are dropped from every row.
                for (auto it = rd.x->cells.begin(); it != rd.x->cells.end();) {
                    if (it->first > n)
                        it = rd.x->cells.erase(it);
                    else
                        ++it;
                }
            }
        }
    }
    cacheValid = false;
}

int Core::dataRowCnt() const {
    // Dirty formula values are computed first, since a computed value can count as data.
    ensureCalc();
    // Only columns that hold storage are checked in each row.
    std::vector<int> written;
    for (int c = 1; c <= maxCols(); ++c)
        if (!cellIds[size_t(c)].empty()) written.push_back(c);
    // The scan runs from the last row up and stops at the first row with data, so a long empty
    // tail costs one pass over these columns.
    for (int r = maxRows(); r >= 1; --r) {
        const RowData& rd = rows[size_t(r - 1)];
        for (int c : written) {
            if (raw(c, r).isEmpty()) continue;
            // A value that only a whole-column formula put there is not data of the row.
            if (cols[size_t(c)].formula) {
                const CellExtra* ce = rd.cell(c);
                if (!ce || ce->fo == FormulaOverride::Inherit) continue;
            }
            // Nor is a text that a number cell cannot show.
            if (value(c, r).isEmpty()) continue;
            return r;
        }
    }
    return 0;
}

// The rightmost column with any non-empty text, computed formula results included; 0 for none.
int Core::dataColCnt() const {
    ensureCalc();
    for (int c = maxCols(); c >= 1; --c) {
        for (TextTable::Id id : cellIds[size_t(c)])
            if (!texts.at(id).isEmpty()) return c;
    }
    return 0;
}

// ---- attributes ----
VbColor Core::backColor(int c, int r) const {
    // The first setting found wins: cell, row, column, the locked colour for a locked cell, odd
    // and even rows, the sheet, then white.
    if (r >= 1 && r <= maxRows()) {
        const RowData& rd = rows[size_t(r - 1)];
        if (rd.x) {
            auto it = rd.x->cells.find(c);
            if (it != rd.x->cells.end() && it->second.a.back) return *it->second.a.back;
            if (rd.x->a.back) return *rd.x->a.back;
        }
    }
    if (c >= 0 && c <= maxCols() && cols[size_t(c)].a.back) return *cols[size_t(c)].a.back;
    if (lockBack && locked(c, r)) return *lockBack;
    // Row 1 counts as odd.
    if (oddEven && r >= 1) return (r % 2) ? oddBack : evenBack;
    return sheet.back.value_or(0xFFFFFF);
}

VbColor Core::foreColor(int c, int r) const {
    // Without a colour from resolve, alternating rows take the odd or even colour and all others
    // black.
    if (auto v = resolve(c, r, [](const Attrs& a) { return a.fore; })) return *v;
    if (oddEven && r >= 1) return (r % 2) ? oddFore : evenFore;
    return 0;
}

// The colour a run of rows g1..g2 in column c is drawn with: the shared colour when every row has
// the same one, otherwise the fallback of row g1 starting from the column's setting, cell and row
// settings left out.
VbColor Core::runBackColor(int c, int g1, int g2) const {
    const VbColor top = backColor(c, g1);
    for (int r = g1 + 1; r <= g2; ++r) {
        // Only the first differing row matters; from there on the fallback below decides.
        if (backColor(c, r) == top) continue;
        if (c >= 0 && c <= maxCols() && cols[size_t(c)].a.back) return *cols[size_t(c)].a.back;
        if (lockBack && locked(c, g1)) return *lockBack;
        if (oddEven && g1 >= 1) return (g1 % 2) ? oddBack : evenBack;
        return sheet.back.value_or(0xFFFFFF);
    }
    return top;
}

// As runBackColor, with the foreground fallback, which checks the sheet's colour before the
// alternating rows.
VbColor Core::runForeColor(int c, int g1, int g2) const {
    const VbColor top = foreColor(c, g1);
    for (int r = g1 + 1; r <= g2; ++r) {
        if (foreColor(c, r) == top) continue;
        if (c >= 0 && c <= maxCols() && cols[size_t(c)].a.fore) return *cols[size_t(c)].a.fore;
        if (sheet.fore) return *sheet.fore;
        if (oddEven && g1 >= 1) return (g1 % 2) ? oddFore : evenFore;
        return 0;
    }
    return top;
}

// A Scope uses -1 for a whole dimension: both -1 is the whole sheet, c1 -1 a row range, r1 -1 a
// column range; a row or column without its own format shows the sheet's.
Format Core::scopeFormat(const Scope& s) const {
    if (s.c1 == -1 && s.r1 == -1) return sheet.fmt.value_or(Format());
    if (s.c1 == -1) {
        int r = std::max(1, s.r1);
        // A row scope reads the format of its first row, no lower than row 1.
        if (r <= maxRows() && rows[size_t(r - 1)].x && rows[size_t(r - 1)].x->a.fmt) return *rows[size_t(r - 1)].x->a.fmt;
        return sheet.fmt.value_or(Format());
    }
    if (s.r1 == -1) {
        int c = std::max(0, s.c1);
        if (c <= maxCols() && cols[size_t(c)].a.fmt) return *cols[size_t(c)].a.fmt;
        return sheet.fmt.value_or(Format());
    }
    return format(s.c1, s.r1);
}

// ---- values ----
QString Core::value(int c, int r) const {
    // Row 0 holds the headers: the corner at column 0 and each column's stored header text, never
    // its letters.
    if (r == 0) {
        if (c == 0) return corner;
        if (c < 1 || c > maxCols()) return {};
        return cols[size_t(c)].header;
    }
    if (r < 1 || r > maxRows() || c < 0 || c > maxCols()) return {};
    // A formula cell awaiting calculation is computed first so the value is current.
    if (dirty && hasFormula(c, r)) ensureCalc();
    const QString& t = raw(c, r);
    // Empty cells and row-header texts come back as stored.
    if (t.isEmpty() || c == 0) return t;
    Format f = format(c, r);
    // Number cells return the figure rounded to their places in plain digits, without groups:
    // "1,234.5678" at two places gives "1234.57".
    if (f.isNumeric()) {
        // Most stored figures are already plain whole numbers: they are their own value.
        if (isPlainWholeNumber(t)) return t;
        return plainRounded(t, f.places());
    }
    return t;
}

namespace {
// What of a format value() and display() depend on; decimals beyond 8 act as 8 in both.
std::uint32_t formatKey(const Format& f) {
    // Type from bit 8 up, decimals clamped to 0..8 in bits 1 to 4, the separator in bit 0; formats
    // with equal keys show a text alike.
    return std::uint32_t(f.type) << 8 | std::uint32_t(std::clamp(f.decimals, 0, 8)) << 1 | (f.separator ? 1u : 0u);
}
}  // namespace

// True when two rows of one column show the same thing: equal texts share one id, so comparing ids
// and format keys is enough.
bool Core::sameCell(int c, int r1, int r2) const {
    if (!inGrid(c, r1) || !inGrid(c, r2)) return false;
    ensureCalc();
    return cellId(c, r1) == cellId(c, r2) && formatKey(formatRef(c, r1)) == formatKey(formatRef(c, r2));
}

namespace {
// A number cell's figure of text id under format f, rounded to its places as value() reads it, of
// any size readExact reads (past 64 bits of ten-thousandths too: a row stored past the money range);
// false for a text cell, an empty one or a text that is no such figure.
inline bool figureOf(const TextTable& texts, const Format& f, TextTable::Id id, Exact& v) {
    // Cached int64 figures come first; the wide path re-reads the text and is taken only for
    // figures past 64 bits.
    if (!f.isNumeric()) return false;
    if (std::int64_t x; texts.tenThousandths(id, x)) {
        v = roundExact(x, f.places());
        return true;
    }
    if (Exact wide; texts.wideFigure(id, wide)) {
        v = roundExact(wide, f.places());
        return true;
    }
    return false;
}
}  // namespace

// Fails for a cell outside the grid, a text cell, a non-figure, or a figure that no longer fits 64
// bits after rounding.
bool Core::tenThousandths(int c, int r, std::int64_t& value) const {
    if (!inGrid(c, r)) return false;
    if (dirty && hasFormula(c, r)) ensureCalc();
    Exact rounded;
    if (!figureOf(texts, formatRef(c, r), cellId(c, r), rounded)) return false;
    if (rounded < INT64_MIN || rounded > INT64_MAX) return false;
    value = static_cast<std::int64_t>(rounded);
    return true;
}

// Totals the figures of column c in rows r1..r2 as value() rounds them. Rows without a figure are
// appended to others for the caller; figures beyond plus or minus limit are skipped and not
// listed.
Exact Core::sumFigures(int c, int r1, int r2, Exact limit, std::vector<int>& others) const {
    r1 = std::max(r1, 1);
    r2 = std::min(r2, maxRows());
    Exact total = 0;
    if (r2 < r1) return total;
    // A column outside the grid has no figures, so every row in range goes to others.
    if (c < 1 || c > maxCols()) {
        for (int r = r1; r <= r2; ++r) others.push_back(r);
        return total;
    }
    ensureCalc();
    const std::vector<TextTable::Id>& ids = cellIds[size_t(c)];
    // A row with no attributes of its own takes the column's format.
    const Format& columnFormat = formatRef(c, 0);
    for (int r = r1; r <= r2; ++r) {
        // formatRef(c, 0) is the column's format, used for rows without settings of their own.
        const Format& f = rows[size_t(r - 1)].x ? formatRef(c, r) : columnFormat;
        // An empty column list stands for all-null cells.
        const TextTable::Id id = size_t(r - 1) < ids.size() ? ids[size_t(r - 1)] : TextTable::kNull;
        Exact v;
        if (!figureOf(texts, f, id, v)) {
            others.push_back(r);
            continue;
        }
        // The total can only grow by figures within the limit.
        if (v >= -limit && v <= limit) total += v;
    }
    return total;
}

// Last row of the run from r down to at most last in which every row shows what row r shows; r - 1
// when r is outside the grid.
int Core::sameCellRunEnd(int c, int r, int last) const {
    if (!inGrid(c, r)) return r - 1;
    last = std::min(last, maxRows());
    ensureCalc();
    const TextTable::Id id = cellId(c, r);
    const std::uint32_t fk = formatKey(formatRef(c, r));
    const std::uint32_t columnKey = formatKey(formatRef(c, 0));
    // rows[e] is row e + 1, the candidate; rows without settings are compared by the column's
    // format key.
    int e = r;
    while (e < last && cellId(c, e + 1) == id &&
           (rows[size_t(e)].x ? formatKey(formatRef(c, e + 1)) : columnKey) == fk)
        ++e;
    return e;
}

// Groups rows r1..r2 of column c by what they show. classOf gets a class index per row and the
// result lists each class's first row: ids [5, 5, 7, 5] in one format give classOf [0, 0, 1, 0]
// and first [r1, r1 + 2].
std::vector<int> Core::cellClasses(int c, int r1, int r2, std::vector<int>& classOf) const {
    classOf.clear();
    std::vector<int> first;
    r1 = std::max(r1, 1);
    r2 = std::min(r2, maxRows());
    if (c < 1 || c > maxCols() || r2 < r1) return first;
    ensureCalc();
    classOf.resize(size_t(r2 - r1 + 1));
    // A column mostly keeps one format: its cells are classed by text id alone, the others by id
    // and format.
    const std::uint32_t usual = formatKey(formatRef(c, r1));
    // Indexed by text id, so the common case needs no hashing.
    std::vector<int> byId(texts.size(), -1);
    std::unordered_map<std::uint64_t, int> byIdAndFormat;
    for (int r = r1; r <= r2; ++r) {
        const TextTable::Id id = cellId(c, r);
        const std::uint32_t fk = formatKey(formatRef(c, r));
        // Rows in another format are keyed by id in the high 32 bits and the format key in the low
        // ones.
        int& cls = fk == usual ? byId[id] : byIdAndFormat.try_emplace(std::uint64_t(id) << 32 | fk, -1).first->second;
        if (cls < 0) {
            cls = int(first.size());
            first.push_back(r);
        }
        classOf[size_t(r - r1)] = cls;
    }
    return first;
}

QString Core::display(int c, int r) const {
    // Header cells go through headerText, so row and column headers show their labels.
    if (r == 0 || c == 0) return headerText(c, r);
    if (dirty && hasFormula(c, r)) ensureCalc();
    const QString& t = raw(c, r);
    if (t.isEmpty()) return t;
    Format f = format(c, r);
    if (f.isNumeric()) {
        // The exact path gives grouped digits from the text's own digits; texts past four decimals
        // or 30 digits use the double path.
        if (Exact x; readExact(t, x)) return formatExact(x, f.places(), f.separator);
        double v;
        // A text that is no number shows nothing in a number cell.
        if (!parseNumber(t, v)) return {};
        return formatNumber(v, f.places(), f.separator);
    }
    // A check box cell shows no text.
    if (f.type == SpreadCellType::CheckBox) return {};
    return t;
}

QString Core::headerText(int c, int r) const {
    if (r == 0 && c == 0) return corner;
    if (r == 0) {
        if (c < 1 || c > maxCols()) return {};
        const ColInfo& ci = cols[size_t(c)];
        // A column without a header of its own shows its letters.
        return ci.headerSet ? ci.header : columnLetters(c);
    }
    if (r < 1 || r > maxRows()) return {};
    const QString& t = raw(0, r);
    // A null text gives the row number; an empty but non-null text hides it.
    if (!t.isNull()) return t;
    return QString::number(r);
}

bool Core::setCellText(int c, int r, const QString& text, Changes* ch) {
    // Writing the same non-empty text again does nothing and reports false; empty text is always
    // written.
    if (raw(c, r) == text && !text.isEmpty()) return false;
    setRaw(c, r, text);
    // Formulas are brought up to date after the change, around row r.
    if (formulasMayBeStale()) recalcAfter(r, ch);
    return true;
}

// Empties texts in the block, clamped to the grid; with withFormulas it also removes the formulas
// there.
void Core::clearBlock(int c1, int r1, int c2, int r2, bool withFormulas, Changes* ch) {
    c1 = std::max(c1, 1);
    r1 = std::max(r1, 1);
    c2 = std::min(c2, maxCols());
    r2 = std::min(r2, maxRows());
    // A block covering every row can drop whole-column formulas instead of blocking them cell by
    // cell.
    const bool wholeCols = r1 <= 1 && r2 >= maxRows();
    for (int r = r1; r <= r2; ++r) {
        RowData& rd = rows[size_t(r - 1)];
        for (int c = c1; c <= c2; ++c)
            if (cellId(c, r) != TextTable::kNull) setRaw(c, r, QString());
        if (!withFormulas) continue;
        for (int c = c1; c <= c2; ++c) {
            // A column formula cleared for only some rows is blocked there with a None override,
            // so it does not refill the cell.
            if (!wholeCols && cols[size_t(c)].formula) {
                auto& ce = rd.extra().cells[c];
                ce.fo = FormulaOverride::None;
                ce.formula.reset();
            } else if (rd.x) {
                auto it = rd.x->cells.find(c);
                if (it != rd.x->cells.end() && it->second.fo != FormulaOverride::Inherit) {
                    it->second.fo = FormulaOverride::Inherit;
                    it->second.formula.reset();
                }
            }
        }
    }
    if (withFormulas && wholeCols) {
        for (int c = c1; c <= c2; ++c) cols[size_t(c)].formula.reset();
    }
    cacheValid = false;
    if (anyFormula()) formulasChanged(ch);
}

// Moves texts and cell settings of the block, clamped to the grid, so its top-left lands at
// destCol, destRow.
void Core::moveRange(int c1, int r1, int c2, int r2, int destCol, int destRow, Changes* ch) {
    c1 = std::max(c1, 1);
    r1 = std::max(r1, 1);
    c2 = std::min(c2, maxCols());
    r2 = std::min(r2, maxRows());
    if (c2 < c1 || r2 < r1) return;
    struct Cell {
        QString t;
        std::optional<CellExtra> x;
    };
    const int w = c2 - c1 + 1, h = r2 - r1 + 1;
    // The whole block is lifted into a buffer before anything is written, so overlapping source
    // and destination stay correct.
    std::vector<Cell> buf(size_t(w) * size_t(h));
    for (int r = r1; r <= r2; ++r) {
        RowData& rd = rows[size_t(r - 1)];
        for (int c = c1; c <= c2; ++c) {
            Cell& b = buf[size_t(r - r1) * size_t(w) + size_t(c - c1)];
            b.t = raw(c, r);
            setRaw(c, r, QString());
            if (rd.x) {
                auto it = rd.x->cells.find(c);
                if (it != rd.x->cells.end()) {
                    b.x = std::move(it->second);
                    rd.x->cells.erase(it);
                }
            }
        }
    }
    for (int r = 0; r < h; ++r) {
        int tr = destRow + r;
        // Parts of the block landing outside the grid are dropped.
        if (tr < 1 || tr > maxRows()) continue;
        RowData& rd = rows[size_t(tr - 1)];
        for (int c = 0; c < w; ++c) {
            int tc = destCol + c;
            if (tc < 1 || tc > maxCols()) continue;
            Cell& b = buf[size_t(r) * size_t(w) + size_t(c)];
            // Each destination cell takes the source's text, empty included, and its settings, or
            // loses its own when the source had none.
            setRaw(tc, tr, b.t);
            if (b.x)
                rd.extra().cells[tc] = std::move(*b.x);
            else if (rd.x)
                rd.x->cells.erase(tc);
        }
    }
    cacheValid = false;
    if (anyFormula()) formulasChanged(ch);
}

// ---- formulas ----
bool Core::hasFormula(int c, int r) const {
    // A cell's own override decides: Own means a formula, None means none; an Inherit cell follows
    // its column.
    if (!inGrid(c, r)) return false;
    const CellExtra* ce = rows[size_t(r - 1)].cell(c);
    if (ce && ce->fo != FormulaOverride::Inherit) return ce->fo == FormulaOverride::Own;
    return bool(cols[size_t(c)].formula);
}

NodePtr Core::formulaAt(int c, int r) const {
    // The row must be in the grid; only the cell's column is checked through cell(). Own gives its
    // formula, None none, and anything else the column's.
    const CellExtra* ce = rows[size_t(r - 1)].cell(c);
    if (ce && ce->fo == FormulaOverride::Own) return ce->formula;
    if (ce && ce->fo == FormulaOverride::None) return nullptr;
    return cols[size_t(c)].formula;
}

void Core::setFormula(const Scope& s, const NodePtr& f, Changes* ch) {
    ensureCalc();
    // A null f on a cell under a column formula sets None so the column formula stops there;
    // otherwise the cell simply inherits again.
    auto setCell = [&](int c, int r) {
        RowData& rd = rows[size_t(r - 1)];
        if (f) {
            auto& ce = rd.extra().cells[c];
            ce.fo = FormulaOverride::Own;
            ce.formula = f;
        } else if (cols[size_t(c)].formula) {
            auto& ce = rd.extra().cells[c];
            ce.fo = FormulaOverride::None;
            ce.formula.reset();
        } else if (rd.x) {
            auto it = rd.x->cells.find(c);
            if (it != rd.x->cells.end()) {
                it->second.fo = FormulaOverride::Inherit;
                it->second.formula.reset();
            }
        }
    };
    // c1 of -1 covers every column; otherwise the range is clamped to 1..maxCols().
    int c1 = s.c1 == -1 ? 1 : std::max(1, s.c1), c2 = s.c1 == -1 ? maxCols() : std::min(s.c2, maxCols());
    if (s.r1 == -1) {
        // Whole columns: the formula goes to every row, rows added later included.
        for (int c = c1; c <= c2; ++c) {
            // Cells in the column lose their own overrides, so the column formula reaches every
            // row.
            cols[size_t(c)].formula = f;
            for (auto& rd : rows) {
                if (!rd.x) continue;
                auto it = rd.x->cells.find(c);
                if (it != rd.x->cells.end()) {
                    it->second.fo = FormulaOverride::Inherit;
                    it->second.formula.reset();
                }
            }
        }
    } else {
        int r1 = std::max(1, s.r1), r2 = std::min(s.r2, maxRows());
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c) setCell(c, r);
    }
    cacheValid = false;
    // Setting a formula computes values; removing one only refreshes the cache, and the computed
    // texts stay in the cells.
    if (f)
        formulasChanged(ch);
    else
        rebuildCache();
}

double Core::eval(const Node& n, int c, int r) const {
    switch (n.kind) {
    case Node::Num:
        return n.num;
    case Node::CellRef: {
        // Relative parts are offsets from the evaluating cell, absolute parts are row and column
        // numbers.
        int rr = n.a.rowRel ? r + n.a.row : n.a.row;
        int cc = n.a.colRel ? c + n.a.col : n.a.col;
        // A cell that refers to itself reads 0.
        if (rr == r && cc == c) return 0;
        return number(cc, rr);
    }
    case Node::Sum: {
        Exact exact = 0;
        double rest = 0;
        sum(n, c, r, exact, rest);
        // Exact ten-thousandths are turned into units and the inexact rest added.
        return static_cast<double>(exact) / 10000.0 + rest;
    }
    case Node::Neg:
        return -eval(*n.l, c, r);
    case Node::Add:
        return eval(*n.l, c, r) + eval(*n.r, c, r);
    case Node::Sub:
        return eval(*n.l, c, r) - eval(*n.r, c, r);
    case Node::Mul:
        return eval(*n.l, c, r) * eval(*n.r, c, r);
    case Node::Div: {
        double d = eval(*n.r, c, r);
        // Division by zero gives 0; the numerator is not evaluated then.
        return d == 0 ? 0 : eval(*n.l, c, r) / d;
    }
    }
    return 0;
}

namespace {
// The most a SUM's exact total takes from figures past 64 bits (1e37 ten-thousandths): what 64-bit
// figures add to it, however many rows a grid holds, stays well inside 128 bits.
constexpr Exact kWideTotal = Exact(1'000'000'000'000'000'000) * 1'000'000'000'000'000'000 * 10;
}  // namespace

// Money and quantities hold four decimals at most: a SUM adds them as whole ten-thousandths, so a
// column's total is exact (0.1 + 0.2 is 0.3) over the whole money range and far past it; a figure
// finer than that, or one that would carry the total past kWideTotal, is added as a double into
// rest. False when rest holds any figure.
bool Core::sum(const Node& n, int c, int r, Exact& exact, double& rest) const {
    // Each range is taken as ends a and b, relative parts resolved from cell c, r.
    bool allExact = true;
    for (const auto& [a, b] : n.ranges) {
        int ra = a.rowRel ? r + a.row : a.row, rb = b.rowRel ? r + b.row : b.row;
        int ca = a.colRel ? c + a.col : a.col, cb = b.colRel ? c + b.col : b.col;
        // An empty range (end before start) adds nothing; the cell itself is never read.
        ra = std::max(ra, 1);
        // Ranges are clipped to the grid; a range ending before it starts adds nothing.
        rb = std::min(rb, maxRows());
        ca = std::max(ca, 1);
        cb = std::min(cb, maxCols());
        for (int cc = ca; cc <= cb; ++cc) {
            const std::vector<TextTable::Id>& ids = cellIds[size_t(cc)];
            if (ids.empty()) continue;
            for (int rr = ra; rr <= rb; ++rr) {
                // The cell holding the SUM is skipped even when its range covers it.
                if (rr == r && cc == c) continue;
                // A non-empty column list has one id per row, so the index is in range.
                const TextTable::Id id = ids[size_t(rr - 1)];
                std::int64_t whole;
                Exact wide;
                double v;
                // A 64-bit figure adds exactly; a wide one adds exactly while the total stays
                // within kWideTotal; any other number adds as a double and marks the sum inexact.
                if (texts.tenThousandths(id, whole)) {
                    exact += whole;
                } else if (texts.wideFigure(id, wide) && exact + wide >= -kWideTotal && exact + wide <= kWideTotal) {
                    exact += wide;
                } else if (texts.number(id, v)) {
                    rest += v;
                    allExact = false;
                }
            }
        }
    }
    return allExact;
}

// Evaluates one formula cell; records it when its value changed. A SUM of exact figures is written
// from its digits.
bool Core::evalCell(int c, int r, const Node& n, Changes* changed) {
    // Cell c, r receives the new text; changed, when given, gets the cell only when the text
    // changed.
    QString v;
    if (n.kind == Node::Sum) {
        Exact exact = 0;
        double rest = 0;
        // With every figure exact, 0.1 + 0.2 is 1000 + 2000 = 3000 ten-thousandths and is written
        // "0.3".
        v = sum(n, c, r, exact, rest) ? exactText(exact) : plainNumber(static_cast<double>(exact) / 10000.0 + rest);
    } else {
        v = plainNumber(eval(n, c, r));
    }
    // An unchanged result writes nothing, which lets the pass loops stop once values settle.
    if (raw(c, r) == v) return false;
    setRaw(c, r, v);
    if (changed) changed->emplace_back(c, r);
    return true;
}

// Lists every own-formula cell with whether it has absolute rows, counts cell and column formulas,
// takes the largest relative row offset over all formulas, and decides whether formulas read
// formulas.
void Core::rebuildCache() {
    if (cacheValid) return;
    fcells.clear();
    maxOffset = 0;
    cellFormulaCount = 0;
    for (int r = 1; r <= maxRows(); ++r) {
        const RowData& rd = rows[size_t(r - 1)];
        if (!rd.x) continue;
        for (const auto& [c, ce] : rd.x->cells) {
            if (ce.fo == FormulaOverride::Own && ce.formula && c >= 1 && c <= maxCols()) {
                // Settings for columns past the grid are ignored.
                fcells.push_back({r, c, hasAbsoluteRows(*ce.formula)});
                maxOffset = std::max(maxOffset, maxRowOffset(*ce.formula));
                ++cellFormulaCount;
            }
        }
    }
    colFormulaCount = 0;
    for (int c = 1; c <= maxCols(); ++c) {
        if (cols[size_t(c)].formula) {
            ++colFormulaCount;
            maxOffset = std::max(maxOffset, maxRowOffset(*cols[size_t(c)].formula));
        }
    }
    // chained decides whether recalculation repeats its passes.
    chained = formulasReadFormulas();
    cacheValid = true;
}

// Whether some formula reads a cell that another formula computes; only then does one evaluation
// pass not settle every value.
bool Core::formulasReadFormulas() const {
    // Past 64 formula cells the check is skipped and chaining assumed.
    if (fcells.size() > 64) return true;
    auto reads = [&](const Node& n, int fc, int fr, auto&& self) -> bool {
        auto cover = [&](const Ref& a, const Ref& b, int c, int r) {
            int ra = a.rowRel ? fr + a.row : a.row, rb = b.rowRel ? fr + b.row : b.row;
            int ca = a.colRel ? fc + a.col : a.col, cb = b.colRel ? fc + b.col : b.col;
            // r < 0 stands for a whole column formula: any range touching its column with at least
            // one row hits it.
            return c >= ca && c <= cb && (r < 0 ? rb >= ra : (r >= ra && r <= rb));
        };
        auto hit = [&](const Ref& a, const Ref& b) {
            // A column formula computes every row of its column, so any range reaching that column
            // counts.
            for (int c = 1; c <= maxCols(); ++c)
                if (cols[size_t(c)].formula && cover(a, b, c, -1)) return true;
            // A formula cell's reference to itself does not count.
            for (const FCell& g : fcells)
                if (!(g.col == fc && g.row == fr) && cover(a, b, g.col, g.row)) return true;
            return false;
        };
        if (n.kind == Node::CellRef && hit(n.a, n.a)) return true;
        for (const auto& [a, b] : n.ranges)
            if (hit(a, b)) return true;
        // Operands are searched recursively through the expression tree.
        return (n.l && self(*n.l, fc, fr, self)) || (n.r && self(*n.r, fc, fr, self));
    };
    for (const FCell& f : fcells) {
        const CellExtra* ce = rows[size_t(f.row - 1)].cell(f.col);
        if (ce && ce->formula && reads(*ce->formula, f.col, f.row, reads)) return true;
    }
    // Each column formula is checked as if it stood in row 1.
    for (int c = 1; c <= maxCols(); ++c) {
        // A row-relative column formula: check it as if it stood in row 1 (refs are relative).
        if (cols[size_t(c)].formula && reads(*cols[size_t(c)].formula, c, 1, reads)) return true;
    }
    return false;
}

// Evaluates the column formulas on rows r1..r2, clamped to the grid, skipping cells that override
// them; true when any value changed.
bool Core::recalcColumnFormulas(int r1, int r2, Changes* changed) {
    bool any = false;
    if (colFormulaCount == 0) return false;
    for (int c = 1; c <= maxCols(); ++c) {
        const NodePtr& f = cols[size_t(c)].formula;
        if (!f) continue;
        for (int r = std::max(1, r1); r <= std::min(r2, maxRows()); ++r) {
            const CellExtra* ce = rows[size_t(r - 1)].cell(c);
            // Cells with an Own or None override keep out of their column's formula.
            if (ce && ce->fo != FormulaOverride::Inherit) continue;
            any |= evalCell(c, r, *f, changed);
        }
    }
    return any;
}

void Core::recalcAll(Changes* changed) {
    dirty = false;
    rebuildCache();
    // At most six passes; unchained formulas settle in one, and a pass without changes ends early.
    for (int pass = 0; pass < 6; ++pass) {
        bool any = recalcColumnFormulas(1, maxRows(), changed);
        for (const FCell& f : fcells) {
            const CellExtra* ce = rows[size_t(f.row - 1)].cell(f.col);
            if (ce && ce->formula) any |= evalCell(f.col, f.row, *ce->formula, changed);
        }
        if (!any || !chained) break;
    }
}

// Recomputes after a change in row r: with lazy calculation it only marks dirty, with dirty state
// it recomputes everything, otherwise only formulas within maxOffset rows of r and those with
// absolute rows.
void Core::recalcAfter(int r, Changes* changed) {
    if (!anyFormula()) return;
    if (lazyCalc) {
        dirty = true;
        return;
    }
    if (dirty) {
        recalcAll(changed);
        return;
    }
    for (int pass = 0; pass < 6; ++pass) {
        // With maxOffset 1, an edit in row 10 recomputes column formulas in rows 9 to 11.
        bool any = recalcColumnFormulas(r - maxOffset, r + maxOffset, changed);
        for (const FCell& f : fcells) {
            // Formulas with absolute rows may read row r from anywhere, so they are always
            // included.
            if (!f.global && std::abs(f.row - r) > maxOffset) continue;
            const CellExtra* ce = rows[size_t(f.row - 1)].cell(f.col);
            if (ce && ce->formula) any |= evalCell(f.col, f.row, *ce->formula, changed);
        }
        if (!any || !chained) break;
    }
}

// With lazy calculation the work waits for the next read that needs it.
void Core::formulasChanged(Changes* ch) {
    if (lazyCalc) {
        dirty = true;
        return;
    }
    recalcAll(ch);
}

// Maps the absolute row references of every formula after rows moved.
void Core::mapFormulaRows(const std::function<int(int, int)>& f) {
    // f receives a row and which end it is: 1 for a range's start, 2 for its end, anything else
    // for a single reference; -1 marks a reference that is gone. Relative references need no
    // change as they move with their rows.
    for (auto& rd : rows) {
        if (!rd.x) continue;
        for (auto& [c, ce] : rd.x->cells) {
            if (ce.fo == FormulaOverride::Own && ce.formula && hasAbsoluteRows(*ce.formula))
                ce.formula = mapRows(*ce.formula, f);
        }
    }
    for (auto& ci : cols) {
        if (ci.formula && hasAbsoluteRows(*ci.formula)) ci.formula = mapRows(*ci.formula, f);
    }
    cacheValid = false;
}

void Core::mapFormulaCols(const std::function<int(int)>& f) {
    for (auto& rd : rows) {
        if (!rd.x) continue;
        // Every formula is mapped here, including relative references and None cells that kept
        // one.
        for (auto& [c, ce] : rd.x->cells)
            if (ce.formula) ce.formula = mapCols(*ce.formula, f);
    }
    for (auto& ci : cols)
        if (ci.formula) ci.formula = mapCols(*ci.formula, f);
    cacheValid = false;
}

// ---- rows and columns ----
void Core::setRowPinned(int r, bool pinned) {
    if (r < 1 || r > maxRows()) return;
    RowData& rd = rows[size_t(r - 1)];
    // Unpinning a row without settings would only allocate them, so it returns.
    if (!pinned && !rd.x) return;
    rd.extra().pinned = pinned;
}

// Inserts count empty rows before row, keeping the row count: the last count rows drop off the
// end.
void Core::insertRows(int row, int count, Changes* ch) {
    const int n = maxRows();
    if (row < 1 || row > n || count < 1) return;
    // No more rows can be inserted than there are from row to the end.
    count = std::min(count, n - row + 1);
    rows.erase(rows.end() - count, rows.end());
    std::vector<RowData> blanks(static_cast<size_t>(count));
    rows.insert(rows.begin() + (row - 1), std::make_move_iterator(blanks.begin()), std::make_move_iterator(blanks.end()));
    for (auto& ids : cellIds) {
        if (ids.empty()) continue;
        // Texts of the rows that drop off are released before their ids go.
        releaseIds(texts, ids, size_t(n - count), ids.size());
        ids.erase(ids.end() - count, ids.end());
        ids.insert(ids.begin() + (row - 1), size_t(count), TextTable::kNull);
    }
    for (auto& s : spans)
        if (s.row >= row) s.row += count;
    mapFormulaRows([&](int x, int end) {
        if (x < row) return x;
        int y = x + count;
        // A reference pushed past the grid: a range's start goes past the end, making the range
        // empty, its end stops at the last row, a single reference is gone.
        if (y > n) return end == 1 ? n + 1 : (end == 2 ? n : -1);
        return y;
    });
    if (anyFormula()) formulasChanged(ch);
}

void Core::deleteRows(int row, int count, Changes* ch) {
    const int n = maxRows();
    if (row < 1 || row > n || count < 1) return;
    count = std::min(count, n - row + 1);
    const int last = row + count - 1;
    // The deleted rows are taken out and blank rows refill the end, so the row count does not
    // change.
    rows.erase(rows.begin() + (row - 1), rows.begin() + last);
    rows.resize(size_t(n));
    for (auto& ids : cellIds) {
        if (ids.empty()) continue;
        // Only the deleted rows' texts are released; the rest move up.
        releaseIds(texts, ids, size_t(row - 1), size_t(last));
        ids.erase(ids.begin() + (row - 1), ids.begin() + last);
        ids.resize(size_t(n), TextTable::kNull);
    }
    // Joined cells starting in deleted rows go; those below move up.
    spans.erase(std::remove_if(spans.begin(), spans.end(), [&](const Span& s) { return s.row >= row && s.row <= last; }),
                spans.end());
    for (auto& s : spans)
        if (s.row > last) s.row -= count;
    // A deleted row range start moves to row, its end to row - 1.
    mapFormulaRows([&](int x, int end) {
        if (x < row) return x;
        if (x > last) return x - count;
        // Inside the deleted rows: a range keeps what is left of it, a single reference is gone.
        return end == 1 ? row : (end == 2 ? row - 1 : -1);
    });
    if (anyFormula()) formulasChanged(ch);
}

// Inserts a blank row before each listed row, growing the grid by their number; positions outside
// 1..maxRows() + 1 are ignored and a repeated position inserts two rows. Returns the rows the
// blanks end up in.
std::vector<int> Core::insertRowsBefore(const std::vector<int>& rowsBefore, Changes* ch) {
    std::vector<int> pos = rowsBefore;
    std::sort(pos.begin(), pos.end());
    const int n = maxRows();
    pos.erase(std::remove_if(pos.begin(), pos.end(), [n](int p) { return p < 1 || p > n + 1; }), pos.end());
    std::vector<int> result;
    if (pos.empty()) return result;
    // Each blank lands k rows further down for the k inserted before it: positions {2, 2, 5} give
    // rows {2, 3, 7}.
    for (size_t k = 0; k < pos.size(); ++k) result.push_back(pos[k] + int(k));
    reserveRows(rows, rows.size() + pos.size());
    insertBlanksBefore(rows, pos);
    for (auto& ids : cellIds) {
        if (ids.empty()) continue;
        reserveRows(ids, ids.size() + pos.size());
        insertBlanksBefore(ids, pos);
    }
    // Rows at or after an insertion point move down by the number of insertions before them.
    auto shift = [&pos](int x) { return x + int(std::upper_bound(pos.begin(), pos.end(), x) - pos.begin()); };
    // upper_bound counts the insertion points at or before x: with {2, 2, 5}, row 2 becomes 4 and
    // row 5 becomes 8.
    for (auto& s : spans) s.row = shift(s.row);
    mapFormulaRows([&](int x, int) { return x < 1 ? x : shift(x); });
    if (anyFormula()) formulasChanged(ch);
    return result;
}

// Sorts rows r1..r2 by column col; pinned rows stay where they are and split the range into
// segments sorted on their own. Whole rows move, settings and all texts included.
void Core::sortRows(int col, bool ascending, int r1, int r2, Changes* ch) {
    if (col < 1 || col > maxCols()) return;
    ensureCalc();
    r1 = std::max(1, r1);
    // A negative r2 means up to the last row.
    r2 = r2 < 0 ? maxRows() : std::min(r2, maxRows());
    if (r2 <= r1) return;
    // Row 1's format decides numeric or text order for the whole range.
    const bool numeric = format(col, 1).isNumeric();
    auto sortSegment = [&](int a, int b) {  // rows a..b, none pinned
        if (b <= a) return;
        const int len = b - a + 1;
        std::vector<int> idx(static_cast<size_t>(len));
        std::iota(idx.begin(), idx.end(), 0);
        const std::vector<TextTable::Id>& colIds = cellIds[size_t(col)];
        auto idAt = [&](int i) { return colIds.empty() ? TextTable::kNull : colIds[size_t(a - 1 + i)]; };
        if (numeric) {
            std::vector<double> key(static_cast<size_t>(len));
            std::vector<char> has(static_cast<size_t>(len));
            // Rows without a number sort after all rows with one, in either direction; ties keep
            // their order as the sort is stable.
            for (int i = 0; i < len; ++i) has[size_t(i)] = texts.number(idAt(i), key[size_t(i)]) ? 1 : 0;
            std::stable_sort(idx.begin(), idx.end(), [&](int x, int y) {
                if (has[size_t(x)] != has[size_t(y)]) return has[size_t(x)] > has[size_t(y)];
                return ascending ? key[size_t(x)] < key[size_t(y)] : key[size_t(x)] > key[size_t(y)];
            });
        } else {
            // Lists repeat a few hundred names over many rows: rank the distinct texts once, then a
            // stable counting sort by rank (empty texts last either way).
            std::vector<int> localOf(texts.size(), -1);
            // localOf maps a table id to its index among the segment's distinct texts, so each
            // text is compared only once, in the sort of distinct below.
            std::vector<TextTable::Id> distinct;
            std::vector<int> idOf(static_cast<size_t>(len));
            for (int i = 0; i < len; ++i) {
                const TextTable::Id id = idAt(i);
                if (texts.at(id).isEmpty()) {
                    idOf[size_t(i)] = -1;
                    continue;
                }
                if (localOf[id] < 0) {
                    localOf[id] = int(distinct.size());
                    distinct.push_back(id);
                }
                idOf[size_t(i)] = localOf[id];
            }
            const int nd = int(distinct.size());
            std::vector<int> order(static_cast<size_t>(nd));
            std::iota(order.begin(), order.end(), 0);
            // Texts are compared by QString::compare, which orders by UTF-16 code units.
            std::sort(order.begin(), order.end(), [&](int x, int y) {
                int cmp = texts.at(distinct[size_t(x)]).compare(texts.at(distinct[size_t(y)]));
                return ascending ? cmp < 0 : cmp > 0;
            });
            std::vector<int> rank(static_cast<size_t>(nd));
            for (int k = 0; k < nd; ++k) rank[size_t(order[size_t(k)])] = k;
            // Counts are stored one index higher so the prefix sums give each rank's starting
            // place; empty texts take rank nd and land last.
            std::vector<int> count(static_cast<size_t>(nd + 2), 0);
            for (int i = 0; i < len; ++i) {
                int rk = idOf[size_t(i)] < 0 ? nd : rank[size_t(idOf[size_t(i)])];
                idOf[size_t(i)] = rk;
                ++count[size_t(rk + 1)];
            }
            for (int k = 1; k <= nd + 1; ++k) count[size_t(k)] += count[size_t(k - 1)];
            // Rows are placed in their original order within each rank, which keeps the sort
            // stable.
            for (int i = 0; i < len; ++i) idx[size_t(count[size_t(idOf[size_t(i)])]++)] = i;
        }
        std::vector<RowData> moved;
        moved.reserve(size_t(len));
        // A temporary list takes the rows in their new order, since moving in place would
        // overwrite rows not yet moved.
        for (int i = 0; i < len; ++i) moved.push_back(std::move(rows[size_t(a - 1 + idx[size_t(i)])]));
        for (int i = 0; i < len; ++i) rows[size_t(a - 1 + i)] = std::move(moved[size_t(i)]);
        std::vector<TextTable::Id> tmp(static_cast<size_t>(len));
        for (auto& ids : cellIds) {
            if (ids.empty()) continue;
            // Ids only change places, so reference counts stay as they were.
            for (int i = 0; i < len; ++i) tmp[size_t(i)] = ids[size_t(a - 1 + idx[size_t(i)])];
            std::copy(tmp.begin(), tmp.end(), ids.begin() + (a - 1));
        }
    };
    int start = r1;
    for (int r = r1; r <= r2; ++r) {
        // A pinned row ends the segment before it and the next one starts after it.
        if (rowPinned(r)) {
            sortSegment(start, r - 1);
            start = r + 1;
        }
    }
    sortSegment(start, r2);
    cacheValid = false;
    if (anyFormula()) formulasChanged(ch);
}

// Shifts one column in at `at`; the last column drops off.
void Core::insertColumn(int at) { shiftColumns(at, 1, true); }

// Removes n columns from `at`; empty columns refill the end.
void Core::deleteColumns(int at, int n) { shiftColumns(at, n, false); }

// The column count stays as it was, so an insert drops the last column and a delete adds empty
// ones at the end.
void Core::shiftColumns(int at, int n, bool insert) {
    if (at < 1 || at > maxCols() || n < 1) return;
    const int total = maxCols();
    if (insert) {
        // Texts of the column pushed off the end are released first.
        releaseIds(texts, cellIds.back(), 0, cellIds.back().size());
        cellIds.pop_back();
        cellIds.insert(cellIds.begin() + at, std::vector<TextTable::Id>());
    } else {
        // No more columns can go than there are from at to the end.
        const int gone = std::min(n, total - at + 1);
        for (int c = at; c < at + gone; ++c) releaseIds(texts, cellIds[size_t(c)], 0, cellIds[size_t(c)].size());
        cellIds.erase(cellIds.begin() + at, cellIds.begin() + at + gone);
        cellIds.resize(size_t(total + 1));
    }
    if (insert) {
        cols.insert(cols.begin() + at, ColInfo());
        cols.pop_back();
    } else {
        n = std::min(n, total - at + 1);
        cols.erase(cols.begin() + at, cols.begin() + at + n);
        cols.resize(size_t(total + 1));
    }
    // Cell settings, joined cells and formula references follow their columns.
    auto mapCol = [&](int c) {
        if (c < at) return c;
        if (insert) return c + 1;
        // An insert shifts one column whatever n holds.
        return c >= at + n ? c - n : -1;  // -1: the column is gone
    };
    for (auto& rd : rows) {
        if (!rd.x || rd.x->cells.empty()) continue;
        std::map<int, CellExtra> m;
        for (auto& [c, ce] : rd.x->cells) {
            const int nc = mapCol(c);
            // Settings moved past the last column are dropped.
            if (nc >= 0 && nc <= total) m[nc] = std::move(ce);
        }
        rd.x->cells = std::move(m);
    }
    // Joined cells in deleted columns go; the others follow their columns.
    spans.erase(std::remove_if(spans.begin(), spans.end(), [&](const Span& sp) { return mapCol(sp.col) < 0; }), spans.end());
    for (auto& sp : spans) sp.col = mapCol(sp.col);
    mapFormulaCols([&](int c) {
        const int nc = mapCol(c);
        // References into deleted columns point at the column that took their place.
        return nc < 0 ? at : nc;
    });
}

// Moves columns col..col2 so they stand before destCol, or at the end for maxCols() + 1; returns,
// per old column, its new number.
std::vector<int> Core::moveColumns(int col, int col2, int destCol) {
    const int n = maxCols();
    // order[newPos] = oldCol
    std::vector<int> order;
    order.reserve(size_t(n));
    // With 5 columns, moving 2..3 before 5 builds order [1, 4, 2, 3, 5].
    for (int c = 1; c <= n; ++c) {
        if (c == destCol)
            for (int m = col; m <= col2; ++m) order.push_back(m);
        if (c < col || c > col2) order.push_back(c);
    }
    if (destCol == n + 1)
        for (int m = col; m <= col2; ++m) order.push_back(m);
    std::vector<int> newOf(size_t(n + 1));
    newOf[0] = 0;
    // In that example newOf[2] = 3, newOf[3] = 4 and newOf[4] = 2.
    for (int i = 0; i < n; ++i) newOf[size_t(order[size_t(i)])] = i + 1;

    std::vector<ColInfo> nc(size_t(n + 1));
    nc[0] = std::move(cols[0]);
    for (int c = 1; c <= n; ++c) nc[size_t(newOf[size_t(c)])] = std::move(cols[size_t(c)]);
    cols = std::move(nc);
    std::vector<std::vector<TextTable::Id>> ni(size_t(n + 1));
    ni[0] = std::move(cellIds[0]);
    for (int c = 1; c <= n; ++c) ni[size_t(newOf[size_t(c)])] = std::move(cellIds[size_t(c)]);
    cellIds = std::move(ni);
    // Column 0 and numbers outside the grid stay as they are.
    auto mapCol = [&](int c) { return c >= 1 && c <= n ? newOf[size_t(c)] : c; };
    for (auto& rd : rows) {
        if (rd.x && !rd.x->cells.empty()) {
            std::map<int, CellExtra> m;
            for (auto& [c, ce] : rd.x->cells) {
                // Formulas are mapped as their cells move, and cell settings take their new column
                // keys.
                if (ce.formula) ce.formula = mapCols(*ce.formula, mapCol);
                m[mapCol(c)] = std::move(ce);
            }
            rd.x->cells = std::move(m);
        }
    }
    for (auto& ci : cols)
        if (ci.formula) ci.formula = mapCols(*ci.formula, mapCol);
    for (auto& s : spans) s.col = mapCol(s.col);
    cacheValid = false;
    return newOf;
}

// first and last become the rows around row that column col draws as one cell; both are row when
// the cell is outside the grid or the column does not merge.
void Core::mergeSpan(int col, int row, int& first, int& last) const {
    first = last = row;
    if (!inGrid(col, row) || cols[size_t(col)].merge == SpreadMerge::None) return;
    // Rows ra and ra + 1 are drawn as one cell in column cc: equal texts, no total row between,
    // and with the restricted setting only inside a merged cell of the column to the left.
    auto joined = [this](int cc, int ra, auto&& self) -> bool {
        // Outside the grid nothing joins, so a restricted column 1, checking column 0, never
        // merges.
        if (cc < 1 || cc > maxCols()) return false;
        const SpreadMerge m = cols[size_t(cc)].merge;
        if (m == SpreadMerge::None) return false;
        // Equal texts share one id.
        const TextTable::Id a = cellId(cc, ra);
        // Empty cells never join.
        if (a == TextTable::kNull || a != cellId(cc, ra + 1)) return false;
        if (rowPinned(ra) || rowPinned(ra + 1)) return false;
        // With the restricted setting the same pair of rows must also join in the column to the
        // left, recursively.
        return m == SpreadMerge::Restricted ? self(cc - 1, ra, self) : true;
    };
    // The scan reaches at most 2000 rows above and below row.
    const int kScan = 2000;  // enough for any screenful; keeps painting cheap on long equal runs
    while (first > 1 && row - first < kScan && joined(col, first - 1, joined)) --first;
    while (last < maxRows() && last - row < kScan && joined(col, last, joined)) ++last;
}

}  // namespace pel::spread
