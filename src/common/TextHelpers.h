#pragma once
// Reading what a user typed and laying out what the program prints, with no box and no widget, so
// data modules may use it: typed dates, number texts that never follow the system locale, the one
// money parser and formatter, byte widths in the Korean code page (receipts, tickets, the pole
// display), the two halves of a "code name" text, and telephone numbers. The checks that show a
// box on refusal are common/InputChecks.h.
#include <optional>

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>

#include "db/Currency.h"

namespace pel {

// ---- dates and times ----

// A typed date, or no value. Digits only, by length: 1-2 a day of this month, 3-4 MMDD of this
// year, 6 YYMMDD in the 2000s, 8 YYYYMMDD; a full date with '-', '.' or '/' between year, month and
// day is accepted too; the date must exist. "Today" comes from pel::clock().
std::optional<QDate> ParseTypedDate(const QString& text);

// The Korean name of d's weekday ("월요일", or "월" abbreviated).
QString WeekdayText(const QDate& d, bool bAbbreviate);

// ---- numbers ----

// digits with a comma before every third from the right: "1234567" gives "1,234,567".
QString groupThousands(const QString& digits);

// A quantity or unit price by gDecimalPlaces: "#,###,###" / "#,###,###.0" / "#,###,###.00"
// (so 0.5 with one decimal is ".5" and a value that rounds to nothing is ""); exactly 0 gives
// "0", "0.0" or "0.00"; gDecimalPlaces outside 0..2 gives "" for every value.
QString FormatByDecimals(float value);

// A quantity typed into a box or cell, exactly to four decimals, by the grammar of ParseMoney.
std::optional<Decimal4> ParseQuantity(const QString& text);

// What a number box or number cell may hold.
struct NumberRule {
    int decimals = 0;                 // digits allowed after the point (trailing zeros do not count)
    double largest = 999999999999.0;  // the largest size, either sign
    bool negative = true;             // false: below 0 is refused
    bool emptyIsZero = true;          // an empty box counts as 0
};
// The figure of text when rule allows it; otherwise nullopt and *message says why in Korean,
// naming the field: "[caption]에 숫자를 입력하세요.", more decimals than allowed (never read
// with the point dropped), a figure beyond the limit with the limit, or below 0.
std::optional<Decimal4> CheckNumberText(const QString& caption, const QString& text, const NumberRule& rule,
                                        QString* message = nullptr);
// CheckNumberText's refusal of more decimals than allowed, for name as the sentence names the field
// ("[수량]"): "[수량]에는 소수점 이하를 입력할 수 없습니다. 정수로 입력하세요." at 0 decimals, else
// "[수량]에는 소수점 이하 2자리까지 입력할 수 있습니다."
QString DecimalsRefusalText(const QString& name, int decimals);
// CheckNumberText for an amount, read exactly: the figure as Currency (a lone "-" or an empty text
// is 0 when rule.emptyIsZero), or no value and *message says why. rule.largest of the money range
// is Currency::kLargestWhole.
std::optional<Currency> CheckMoneyText(const QString& caption, const QString& text, const NumberRule& rule,
                                         QString* message = nullptr);

// ---- texts ----

// Only the digits 0-9, at least one.
bool IsAllDigits(const QString& s);

// How the customer and supplier pick lists read a typed search text: up to three digits name a code
// (as typed, or zero-padded to the six places codes are given with) or a part of the second address
// line; more digits a code as typed or the ending of a phone number; anything else a part of the name.
struct PartySearch {
    enum class By { Everyone, ShortNumber, LongNumber, Name } by = By::Everyone;
    QStringList codes;  // the codes the text may name
};
PartySearch ReadPartySearch(const QString& text);

// "" for a database null, otherwise the value as text.
QString NullToStr(const QVariant& v);
// The old Trim: strips blanks only (tabs and wide spaces stay).
QString TrimBlanks(const QString& s);

// Widths in code page 949 (the Windows Korean code page, encoded by toCp949 in platform/Cp949.h):
// a Korean syllable is 2 bytes, ASCII 1. A character the code page lacks counts as '?' (1 byte), as
// Windows writes it, and never fails the line.
int ByteLength(const QString& text);
// The leading part of text at most n bytes wide; a double-byte character that would straddle
// byte n is left out.
QString LeftBytes(const QString& text, int n);
// text cut to width bytes when wider, then padded with the first character of padChar to
// exactly width bytes, on the left (LPad) or the right (rpad). An empty padChar gives "".
QString LPad(const QString& text, int width, const QString& padChar = QStringLiteral(" "));
QString rpad(const QString& text, int width, const QString& padChar = QStringLiteral(" "));

// "C001 홍길동": CodePart is "C001" (trimmed; "" without a blank or when the text begins with
// one), NamePart is "홍길동" (not trimmed; the whole text when there is no blank).
QString CodePart(const QString& text);
QString NamePart(const QString& text);

// A Korean telephone number with dashes: "0212345678" -> "02-1234-5678", "(031)123-4567" ->
// "031-123-4567", "12345678" -> "1234-5678". Five characters or fewer come back unchanged.
// rest receives the part after the area code and its dash (the whole result without one).
QString FormatPhoneNo(const QString& src, QString* rest = nullptr);

// ---- money ----
// Amounts are exact (Currency) from the box to the column and back: no double or float on the way.

// value rounded half away from zero to decimals (0..4) places, with thousands separators when
// separator is set; "-" only for a value that stays non-zero. 12345678 -> "12,345,678".
QString MoneyText(Currency value, int decimals, bool separator);
// An amount as stored, for a box that edits it: "#,##0" with its decimals only when it has any
// ("1,234.567"), so a figure put back unchanged is the figure stored.
QString ExactMoneyText(Currency value);
// What a list says when a figure it shows (a stored one another program wrote, a total, a
// subtotal, a running balance) lies past the money range: the list shows it whole, and no box
// takes it.
QString TotalRangeText();
// A stored amount put into a money box: a whole one "#,##0", one with a fraction at the decimals
// setting's places and more only where it has them, so the box reads back what it shows.
QString MoneyBoxText(Currency value);
// A money box by gDecimalPlaces, the rules of FormatByDecimals but exact: "#,###,###" /
// "#,###,###.0" / "#,###,###.00", exactly 0 gives "0", "0.0" or "0.00".
QString FormatMoneyByDecimals(Currency value);
// The one reader of money and number boxes, exactly into ten-thousandths. Accepts blanks around
// the number, a leading '-', thousands separators between digits (in any grouping, as a box shows
// them while typing) and a decimal point: "1,234", "-12.5", "5.", ".5". Everything else is not a
// number: "", "-", "1e5", "(5)", "&H10", "+5", "1 000", "1,", ",1". More than four decimals round
// half to even, as the stored columns do. No value for a text that is not a number or beyond the
// money range (Currency::kLargestWhole either sign), checked on the digits before any arithmetic.
std::optional<Currency> ParseMoney(const QString& text);
// Whether text is written as a number by ParseMoney's grammar, whatever its size: a box lets a
// figure past the range stand while it is typed, and its check names the limit when it is left.
bool IsNumberText(const QString& text);
// A money box's figure as a balance worked out ahead of its save reads it: an empty box (or a lone
// "-", as a box shows while a figure is typed) is 0; no value for a text that is no figure in the
// money range, which the save names.
std::optional<Currency> BoxMoneyValue(const QString& text);
// The decimals a money box's text may have: a stored figure the program put into the box (put) and
// left as it was keeps its own, up to four, so it is saved unchanged; a typed one no more than
// gDecimalPlaces.
int MoneyBoxDecimals(const QString& text, const QString& put);
// The money range as the range sentences name it: "금액 범위(-922,337,203,685,477부터
// 922,337,203,685,477까지)".
QString MoneyRangeText();
// What a balance worked out ahead of its save says when it would leave the money range (or could
// not be stored as it is): "잔액이 금액 범위(-922,337,203,685,477부터 922,337,203,685,477까지)를
// 벗어나므로 저장할 수 없습니다."
QString BalanceRangeText();

}  // namespace pel
