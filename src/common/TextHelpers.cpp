/*
 * Turns typed text into dates, search keys and exact figures, and turns figures and texts back
 * into printable lines. ParseMoney, ParseQuantity, IsNumberText and CheckNumberText all read
 * numbers through readTenThousandths, so every box accepts one grammar with one rounding.
 * MoneyText is the single rounding formatter beneath ExactMoneyText, MoneyBoxText,
 * FormatMoneyByDecimals and the range sentences. Byte widths come from charBytes, which uses
 * cp949Char and a per-thread cache. forEachChar keeps surrogate pairs whole, so ByteLength,
 * LeftBytes and the pads never split a character. Typed dates take today from clock(), and the
 * money formats take the decimals setting from appState().
 */
#include "common/TextHelpers.h"

#include <algorithm>
#include <cmath>

#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include "common/AppState.h"
#include "platform/Cp949.h"
#include "platform/Services.h"

namespace pel {

// ---------------------------------------------------------------------------------------------
// dates and times

bool IsAllDigits(const QString& s) {
    // An empty text counts as not digits, so ReadPartySearch and ParseTypedDate never treat "" as
    // a number.
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

PartySearch ReadPartySearch(const QString& text) {
    if (text.isEmpty()) return {};
    if (!IsAllDigits(text)) return {PartySearch::By::Name, {}};
    if (text.size() > 3) return {PartySearch::By::LongNumber, {text}};
    // "12" gives ShortNumber with the codes "12" and "000012"; "1234" gives LongNumber with only
    // "1234"; "" gives Everyone with no codes.
    return {PartySearch::By::ShortNumber, {text, text.rightJustified(6, u'0')}};
}

namespace {

// Year 100 and later, as dates were always limited; month and day must exist.
QDate makeDate(int y, int m, int d) {
    if (y < 100 || y > 9999) return {};
    // A month or day that does not exist gives an invalid QDate, which ParseTypedDate turns into
    // no value.
    return QDate(y, m, d);
}

QDate dateFromDigits(const QString& t, const QDate& today) {
    const int n = t.size();
    // One or two digits are a day of the current month; "0" or a day past the month's end yields
    // an invalid date.
    if (n <= 2) return makeDate(today.year(), today.month(), t.toInt());
    if (n <= 4) {
        // Three digits gain a leading zero first, so "315" reads as "0315": month 3, day 15 of
        // this year.
        const QString mmdd = t.rightJustified(4, u'0');
        return makeDate(today.year(), mmdd.left(2).toInt(), mmdd.mid(2).toInt());
    }
    // The two-digit year is always added to 2000, so "99" means 2099, never 1999.
    if (n == 6) return makeDate(2000 + t.left(2).toInt(), t.mid(2, 2).toInt(), t.mid(4).toInt());
    if (n == 8) return makeDate(t.left(4).toInt(), t.mid(4, 2).toInt(), t.mid(6).toInt());
    return {};
}

}  // namespace

std::optional<QDate> ParseTypedDate(const QString& text) {
    QDate d;
    const int n = text.size();
    // Digit runs of length 5, 7 or more than 8 fall through to the separated form, which needs
    // separators, so they give no value.
    if (IsAllDigits(text) && (n <= 4 || n == 6 || n == 8)) {
        d = dateFromDigits(text, clock().today());
    } else {
        // Each separator is matched on its own, so mixed separators are accepted; the year must
        // have exactly four digits.
        static const QRegularExpression full(QStringLiteral("^([0-9]{4})[-./]([0-9]{1,2})[-./]([0-9]{1,2})$"));
        const auto m = full.match(text);
        if (m.hasMatch()) d = makeDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    }
    if (!d.isValid()) return std::nullopt;
    return d;
}

QString WeekdayText(const QDate& d, bool bAbbreviate) {
    // The program speaks Korean whatever the system's language is.
    static const QLocale ko(QLocale::Korean, QLocale::SouthKorea);
    // QDate numbers weekdays 1 for Monday through 7 for Sunday, the same numbering
    // QLocale::dayName takes.
    return ko.dayName(d.dayOfWeek(), bAbbreviate ? QLocale::ShortFormat : QLocale::LongFormat);
}

// ---------------------------------------------------------------------------------------------
// numbers

QString groupThousands(const QString& digits) {
    QString out;
    const int n = digits.size();
    out.reserve(n + n / 3);
    for (int i = 0; i < n; ++i) {
        // A comma goes before each position whose count of remaining digits is a multiple of
        // three: for "1234567" (n = 7) that is i = 1 and i = 4, giving "1,234,567". The input is
        // expected to be digits only.
        if (i > 0 && (n - i) % 3 == 0) out += u',';
        out += digits.at(i);
    }
    return out;
}

namespace {

enum class Reading { Number, NotANumber, OutOfRange };

// The one reader of typed figures, exactly into ten-thousandths. The range is checked on the
// digits before any arithmetic, so no figure can wrap: beyond the money range is OutOfRange.
Reading readTenThousandths(const QString& text, int64_t& out) {
    static const QRegularExpression grammar(
        QStringLiteral("^(-?)([0-9]+(?:,[0-9]+)*)?(?:\\.([0-9]*))?$"));
    const QString t = text.trimmed();
    const QRegularExpressionMatch m = grammar.match(t);
    if (!m.hasMatch()) return Reading::NotANumber;
    QString whole = m.captured(2);
    const QString frac = m.captured(3);
    // "", "-", "." and "-." are no number; ".5" and "5." are.
    if (whole.isEmpty() && frac.isEmpty()) return Reading::NotANumber;
    whole.remove(u',');
    while (whole.size() > 1 && whole.startsWith(u'0')) whole.remove(0, 1);
    static const QString kLargest = QString::number(Currency::kLargestWhole);
    // For digit strings of equal length, text order is numeric order, so comparing length first
    // and then text is a numeric comparison done without any conversion.
    if (whole.size() > kLargest.size() || (whole.size() == kLargest.size() && whole > kLargest)) return Reading::OutOfRange;
    __int128 raw = static_cast<__int128>(whole.isEmpty() ? 0 : whole.toLongLong()) * 10000;
    // The fraction is padded to four digits, so ".5" adds 5000; from "1.23456" only "2345" is
    // taken here and the fifth digit is rounded below.
    raw += (frac + QStringLiteral("0000")).left(4).toLongLong();
    if (frac.size() > 4) {
        // Half to even on the fifth decimal and what follows, as the stored columns round.
        const QChar fifth = frac.at(4);
        bool beyondHalf = fifth > u'5';
        for (qsizetype i = 5; !beyondHalf && fifth == u'5' && i < frac.size(); ++i) beyondHalf = frac.at(i) != u'0';
        const bool half = fifth == u'5' && !beyondHalf;
        // "1.00005" is an exact half: raw 10000 is even and stays. "1.00015" gives odd 10001,
        // which rounds to 10002. "1.000051" is past half and rounds up. The rounding is done on
        // the magnitude, so negatives round the same way.
        if (beyondHalf || (half && raw % 2 != 0)) ++raw;
    }
    if (raw > Currency::largest().raw()) return Reading::OutOfRange;
    // The sign is applied only after the range check, so "-0" reads as 0.
    out = static_cast<int64_t>(m.captured(1).isEmpty() ? raw : -raw);
    return Reading::Number;
}

}  // namespace

QString FormatByDecimals(float value) {
    // A single-precision value is taken at its seven significant digits (0.15f is 0.15), as the
    // old formatter did, and then shown as every figure of these boxes is.
    const std::optional<Decimal4> v = Decimal4::fromDouble(QString::number(static_cast<double>(value), 'g', 7).toDouble());
    if (!v) return {};
    return FormatMoneyByDecimals(Currency::fromRaw(v->raw()));
}

std::optional<Decimal4> ParseQuantity(const QString& text) {
    int64_t raw = 0;
    if (readTenThousandths(text, raw) != Reading::Number) return std::nullopt;
    return Decimal4::fromRaw(raw);
}

std::optional<Decimal4> CheckNumberText(const QString& caption, const QString& text, const NumberRule& rule,
                                      QString* message) {
    // simplified() collapses runs of whitespace inside the caption, so a caption broken over lines
    // still reads as one name.
    const QString name = QStringLiteral("[") + caption.simplified() + QStringLiteral("]");
    auto refuse = [&](const QString& why) -> std::optional<Decimal4> {
        if (message) *message = why;
        return std::nullopt;
    };
    const QString t = text.trimmed();
    if (t.isEmpty()) return rule.emptyIsZero ? std::optional<Decimal4>(Decimal4()) : refuse(name + QStringLiteral("에 숫자를 입력하세요."));
    QString digits = t;
    // The comma-free copy is used only to count decimals; the figure itself comes from the reader.
    digits.remove(u',');
    int64_t raw = 0;
    const Reading reading = readTenThousandths(t, raw);
    // Only a text that is not a number stops here. An out-of-range figure first goes through the
    // decimals check, so too many decimals is the refusal it gets even when it is also too large.
    if (reading == Reading::NotANumber) return refuse(name + QStringLiteral("에 숫자를 입력하세요."));
    const qsizetype point = digits.indexOf(u'.');
    if (point >= 0) {
        qsizetype decimals = digits.size() - point - 1;
        // With rule.decimals 1, "2.50" counts 2, loses its trailing zero and passes with 1; "5."
        // counts 0.
        while (decimals > 0 && digits.endsWith(u'0')) {  // "2.50" has one decimal that counts
            digits.chop(1);
            --decimals;
        }
        if (decimals > rule.decimals) return refuse(DecimalsRefusalText(name, rule.decimals));
    }
    // The double is only compared against rule.largest. An OutOfRange reading leaves raw at 0, so
    // the reading itself is tested as well.
    const double v = static_cast<double>(raw) / 10000.0;
    if (reading == Reading::OutOfRange || std::fabs(v) > rule.largest) {
        // Written from its digits: the money range's own limit is past what a double converts to
        // Currency without saturating.
        const QString limit = groupThousands(QString::number(rule.largest, 'f', 0));
        return refuse(rule.negative ? name + QStringLiteral("에는 -%1부터 %1까지 입력할 수 있습니다.").arg(limit)
                                    : name + QStringLiteral("에는 0부터 %1까지 입력할 수 있습니다.").arg(limit));
    }
    // The sign is checked after the range, so a negative figure past the limit gets the range
    // sentence ("0부터 …"), not this one.
    if (!rule.negative && raw < 0) return refuse(name + QStringLiteral("은(는) 0 이상이어야 합니다."));
    return Decimal4::fromRaw(raw);
}

QString DecimalsRefusalText(const QString& name, int decimals) {
    return decimals == 0 ? name + QStringLiteral("에는 소수점 이하를 입력할 수 없습니다. 정수로 입력하세요.")
                         : name + QStringLiteral("에는 소수점 이하 %1자리까지 입력할 수 있습니다.").arg(decimals);
}

std::optional<Currency> CheckMoneyText(const QString& caption, const QString& text, const NumberRule& rule,
                                       QString* message) {
    const QString t = text.trimmed();
    // A lone "-" is passed on as an empty text, so it falls under rule.emptyIsZero exactly as a
    // blank box does.
    const bool blank = t.isEmpty() || t == QStringLiteral("-");
    if (!CheckNumberText(caption, blank ? QString() : t, rule, message)) return std::nullopt;
    if (blank) return Currency();
    // The text is read again through the same grammar, so the Currency returned carries the same
    // ten-thousandths that the check accepted.
    return ParseMoney(t);
}

// ---------------------------------------------------------------------------------------------
// texts

QString TrimBlanks(const QString& s) {
    // Only U+0020 is stripped; tabs and other spaces are kept.
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b) == QLatin1Char(' ')) ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' ')) --e;
    return s.mid(b, e - b);
}

QString NullToStr(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    return v.toString();
}

namespace {

QByteArray charBytes(const QString& ch) {
    // A single ASCII character is its own byte, so it skips the cache.
    if (ch.size() == 1 && ch.at(0).unicode() < 0x80) return ch.toLatin1();
    // Each thread has its own cache, so no lock is needed.
    static thread_local QHash<QString, QByteArray> cache;
    auto it = cache.constFind(ch);
    if (it != cache.constEnd()) return *it;
    QByteArray b = cp949Char(ch);
    // A character the code page cannot encode is stored as "?", one byte wide, and is cached too,
    // so its lookup runs once per thread.
    if (b.isEmpty()) b = QByteArrayLiteral("?");
    cache.insert(ch, b);
    return b;
}

// Splits text into code points (a surrogate pair stays together).
template <typename F>
void forEachChar(const QString& text, F f) {
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len =
            (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        if (!f(text.mid(i, len))) return;
        i += len;
    }
}

int charWidth(const QString& ch) { return static_cast<int>(charBytes(ch).size()); }

QString pad(const QString& text, int width, const QString& padChar, bool left) {
    const int w = ByteLength(text);
    if (w == width) return text;
    if (width <= 0) return {};
    // An over-wide text is cut by LeftBytes, which can end one byte short: "가나다" cut to 5 gives
    // "가나" (4 bytes), and one pad byte is then added.
    QString body = w > width ? LeftBytes(text, width) : text;
    int missing = width - ByteLength(body);
    if (missing <= 0) return body;
    if (padChar.isEmpty()) return {};  // nothing to pad with: the caller's mistake, never a half-laid line
    QString p;
    // Only the first code point of padChar is used; the callback stops after it.
    forEachChar(padChar, [&](const QString& ch) { p = ch; return false; });
    const int pw = charWidth(p);
    // A double-byte pad character never pushes the text past width: the odd byte is a blank.
    QString fill;
    for (int i = 0; i < missing / pw; ++i) fill += p;
    // A two-byte pad "가" filling 5 bytes gives two "가" and one blank.
    fill += QString(missing % pw, u' ');
    return left ? fill + body : body + fill;
}

}  // namespace

int ByteLength(const QString& text) {
    int n = 0;
    forEachChar(text, [&](const QString& ch) {
        n += charWidth(ch);
        return true;
    });
    return n;
}

QString LeftBytes(const QString& text, int n) {
    QString out;
    int used = 0;
    forEachChar(text, [&](const QString& ch) {
        const int w = charWidth(ch);
        // Cutting stops at the first character that does not fit; a narrower character after it is
        // not taken.
        if (used + w > n) return false;
        used += w;
        out += ch;
        return true;
    });
    return out;
}

QString LPad(const QString& text, int width, const QString& padChar) { return pad(text, width, padChar, true); }

QString rpad(const QString& text, int width, const QString& padChar) { return pad(text, width, padChar, false); }

QString CodePart(const QString& text) {
    const qsizetype i = text.indexOf(u' ');
    // i of 0 means the text begins with a blank, and -1 means it has none; both give "".
    if (i <= 0) return {};
    return text.left(i).trimmed();
}

QString NamePart(const QString& text) {
    const qsizetype i = text.indexOf(u' ');
    // Everything after the first blank is kept, including any further blanks.
    return i < 0 ? text : text.mid(i + 1);
}

QString FormatPhoneNo(const QString& src, QString* rest) {
    auto done = [&](const QString& result, const QString& r) {
        if (rest) *rest = r;
        return result;
    };
    // Texts of five characters or fewer are returned as typed, without being cleaned, and rest
    // gets the same text.
    if (src.size() <= 5) return done(src, src);
    QString s;
    if (IsAllDigits(src)) {
        s = src;
    } else {
        // Non-digits are dropped: "(031)123-4567" becomes "0311234567".
        for (QChar c : src)
            if (c >= u'0' && c <= u'9') s += c;
    }
    if (s.size() <= 4) return done(s, s);

    int area = 0;
    if (s.startsWith(QStringLiteral("02")))
        area = 2;
    else if (s.size() > 8 && s.startsWith(u'0'))
        area = 3;
    // "02" with too few digits after it for a middle part is split like a number without an
    // area code ("021234" -> "02-1234"), never with an empty or negative middle.
    if (area > 0 && s.size() - area - 4 < 1) area = 0;

    const QString last = s.right(4);
    if (area == 0) {
        // Without an area code, the last four digits are split off: "12345678" becomes
        // "1234-5678", and rest is the whole result.
        const QString r = s.left(s.size() - 4) + u'-' + last;
        return done(r, r);
    }
    const QString r = s.mid(area, s.size() - area - 4) + u'-' + last;
    // "0212345678" gives "02-1234-5678", and rest receives "1234-5678".
    return done(s.left(area) + u'-' + r, r);
}

// ---------------------------------------------------------------------------------------------
// money

QString MoneyText(Currency value, int decimals, bool separator) {
    decimals = std::clamp(decimals, 0, 4);
    static constexpr uint64_t kPow[] = {1, 10, 100, 1000, 10000};
    // unit is how many ten-thousandths one last shown digit is worth: at 2 decimals, unit is 100.
    const uint64_t unit = kPow[4 - decimals];
    const int64_t raw = value.raw();
    const bool neg = raw < 0;
    // The magnitude is taken in unsigned arithmetic, so the most negative raw value also negates
    // without overflow.
    const uint64_t mag = neg ? uint64_t(0) - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    // raw 12345 (1.2345) at 2 decimals: 123 with a remainder of 45, and 90 < 100, so the result is
    // "1.23". raw 12350 has a remainder of 50, and 100 ≥ 100 rounds it to "1.24".
    const uint64_t q = mag / unit + (mag % unit * 2 >= unit ? 1 : 0);  // half away from zero
    const QString whole = QString::number(q / kPow[decimals]);
    QString s = separator ? groupThousands(whole) : whole;
    if (decimals > 0) s += u'.' + QStringLiteral("%1").arg(q % kPow[decimals], decimals, 10, QLatin1Char('0'));
    // raw -40 at 0 decimals rounds to q = 0, so it prints "0" without a sign.
    if (neg && q != 0) s.prepend(u'-');
    return s;
}

QString ExactMoneyText(Currency value) {
    QString t = MoneyText(value, value.isWhole() ? 0 : 4, true);
    if (!value.isWhole()) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    }
    return t;
}

QString TotalRangeText() {
    return QStringLiteral("합계가 금액 범위(-%1부터 %1까지)를 벗어납니다.").arg(MoneyText(Currency::largest(), 0, true));
}

QString MoneyBoxText(Currency value) {
    const int places = std::clamp(appState().gDecimalPlaces, 0, 4);
    // With 2 places, 1.5 shows as "1.50", while 1.505 has more places than the setting and shows
    // exactly as "1.505". A whole value, or any fraction when places is 0, takes the exact form.
    const bool atSetting = !value.isWhole() && value.rounded({places, Rounding::HalfAwayFromZero}) == value;
    return atSetting ? MoneyText(value, places, true) : ExactMoneyText(value);
}

QString FormatMoneyByDecimals(Currency value) {
    const int d = appState().gDecimalPlaces;
    if (d < 0 || d > 2) return {};
    if (value.raw() == 0) return d == 0 ? QStringLiteral("0") : d == 1 ? QStringLiteral("0.0") : QStringLiteral("0.00");
    QString s = MoneyText(value, d, true);
    // The '#' patterns drop a lone leading 0, so 0.5 shows ".5" and a value rounding to nothing "".
    const bool neg = s.startsWith(u'-');
    if (neg) s.remove(0, 1);
    // 0.5 at one decimal comes out of MoneyText as "0.5" and becomes ".5"; at 0 decimals, 0.4
    // rounds to "0" and becomes "".
    if (s.startsWith(QStringLiteral("0"))) s.remove(0, 1);
    if (d > 0 && s == QStringLiteral(".") + QString(d, u'0')) return s;
    return neg ? u'-' + s : s;
}

std::optional<Currency> ParseMoney(const QString& text) {
    int64_t raw = 0;
    if (readTenThousandths(text, raw) != Reading::Number) return std::nullopt;
    return Currency::fromRaw(raw);
}

bool IsNumberText(const QString& text) {
    int64_t raw = 0;
    return readTenThousandths(text, raw) != Reading::NotANumber;
}

std::optional<Currency> BoxMoneyValue(const QString& text) {
    const QString t = text.trimmed();
    // A blank box or a lone "-" counts as 0, as in CheckMoneyText, but with no rule and no
    // message.
    if (t.isEmpty() || t == QStringLiteral("-")) return Currency();
    return ParseMoney(t);
}

int MoneyBoxDecimals(const QString& text, const QString& put) {
    // When the box still holds exactly the text that was put in it, four decimals are allowed; any
    // change, or an empty put, falls back to the setting.
    return !put.isEmpty() && text == put ? 4 : appState().gDecimalPlaces;
}

QString MoneyRangeText() {
    return QStringLiteral("금액 범위(-%1부터 %1까지)").arg(MoneyText(Currency::largest(), 0, true));
}

QString BalanceRangeText() { return QStringLiteral("잔액이 ") + MoneyRangeText() + QStringLiteral("를 벗어나므로 저장할 수 없습니다."); }

}  // namespace pel
