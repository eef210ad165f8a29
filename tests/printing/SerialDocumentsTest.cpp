// The raw printer output of the ticket, the bill and the receipt, byte for byte.
#include <gtest/gtest.h>

#include "printing/CounterDocuments.h"
#include "PrintingFixture.h"

namespace pel::printing {
namespace {

using test::C;
using test::cp;
using test::hex;
using test::kEnding;
using test::L;

// One fixed moment for every document, so the date lines are predictable: tickets print it as
// "03월07일 18시05분", bills and receipts as "2026.03.07 18:05".
const QDateTime kSerialAt(QDate(2026, 3, 7), QTime(18, 5));
// A bare CR LF, used where the expected layout breaks a line with no text before the break.
const QByteArray kCrLf("\r\n");

// Column layout as the cases spell it out, counted in CP949 bytes with a Hangul syllable taking
// two: the name fills a 15-byte field, the quantity ends at byte 20, the unit price at 29 and the
// amount at 40. For "김치찌개", 8 bytes plus 11 blanks bring "2" to byte 20. "가나다라마바사아" is 16 bytes,
// so its eighth syllable would cross byte 15; it is dropped, and 14 bytes plus a blank fill the
// field.
TEST(SerialDocuments, ItemLineKeepsItsColumnsAndNeverLosesDigits) {
    // In the wide case, 12 name bytes, "100000", "10,000" and "1,000,000,000" with single blanks
    // between them add up to exactly 40 bytes.
    const struct {
        const char* what;
        PricedLine line;
        QString expected;
    } cases[] = {
        {"plain", {QStringLiteral("김치찌개"), 2, Currency::fromWhole(14000)},
         QStringLiteral("김치찌개           2    7,000     14,000")},
        {"unit price rounded", {QStringLiteral("공기밥"), 3, Currency::fromWhole(10000)},
         QStringLiteral("공기밥             3    3,333     10,000")},
        {"a syllable straddling byte 15 is left out, the field stays 15 bytes",
         {QStringLiteral("가나다라마바사아"), 1, Currency::fromWhole(500)},
         QStringLiteral("가나다라마바사") + QString(5, QLatin1Char(' ')) + QStringLiteral("1      500        500")},
        {"odd start fills 15 bytes exactly", {QStringLiteral("A가나다라마바사아"), 1, Currency::fromWhole(500)},
         QStringLiteral("A가나다라마바사") + QString(4, QLatin1Char(' ')) + QStringLiteral("1      500        500")},
        {"product gone: 15 blanks", {QString(), 1, Currency::fromWhole(500)},
         QString(19, QLatin1Char(' ')) + QStringLiteral("1      500        500")},
        {"a wide amount and quantity grow left; the name gives way",
         {QStringLiteral("가나다라마바사아"), 100000, Currency::fromWhole(1000000000)},
         QStringLiteral("가나다라마바 100000 10,000 1,000,000,000")},
        // Full fields side by side keep a blank between them; the name yields the room.
        {"full amount beside a full unit price", {QStringLiteral("공기밥"), 123456, Currency::fromWhole(123456000)},
         QStringLiteral("공기밥        123456   1,000 123,456,000")},
        {"a unit price of a million beside the quantity", {QStringLiteral("한우특선모듬세트"), 3, Currency::fromWhole(3000000)},
         QStringLiteral("한우특선모듬세") + QString(4, QLatin1Char(' ')) + QStringLiteral("3 1,000,000  3,000,000")},
        {"a five-digit quantity after a full name", {QStringLiteral("A가나다라마바사아"), 12345, Currency::fromWhole(12345)},
         QStringLiteral("A가나다라마바") + QString(2, QLatin1Char(' ')) + QStringLiteral("12345        1     12,345")},
    };
    // Each case is checked twice: once for its text, and once for a 40-byte CP949 width, so a
    // wrong pad or cut fails even when the text looks close.
    for (const auto& c : cases) {
        const QString got = serialItemLine(c.line);
        EXPECT_EQ(got, c.expected) << c.what;
        // The number fields always end where the amount column ends.
        EXPECT_EQ(toCp949(got).size(), 40) << c.what;
    }
}

// The label "합계:" is 5 bytes. After 24 blanks it ends at byte 29, and the amount is right-aligned
// in 11 bytes to byte 40. A 14-character amount such as "12,345,678,901" pushes the label 4 bytes
// left to keep one blank before it.
TEST(SerialDocuments, TotalLineStandsUnderTheAmountAndGrowsLeft) {
    EXPECT_EQ(serialTotalLine(Currency::fromWhole(1234567)),
              QString(24, QLatin1Char(' ')) + QStringLiteral("합계:  1,234,567"));
    EXPECT_EQ(serialTotalLine(Currency::fromWhole(0)), QString(24, QLatin1Char(' ')) + QStringLiteral("합계:          0"));
    EXPECT_EQ(serialTotalLine(Currency::fromWhole(12345678901LL)),
              QString(20, QLatin1Char(' ')) + QStringLiteral("합계: 12,345,678,901"));
}

// The cases expect halves to go to the even neighbour: 5/2 gives 2, 7/2 gives 4 and 15/2 gives 8.
// The sign is kept, so -10000/3 gives -3333, and a quantity of 0 gives 0 rather than a division.
TEST(SerialDocuments, UnitPriceIsTheRoundedQuotient) {
    const struct {
        long long amount, quant, unit;
    } cases[] = {{10000, 3, 3333}, {5, 2, 2}, {7, 2, 4}, {15, 2, 8}, {-10000, 3, -3333}, {500, 0, 0}, {9000, 1, 9000}};
    for (const auto& c : cases)
        EXPECT_EQ(unitPrice(Currency::fromWhole(c.amount), c.quant), Currency::fromWhole(c.unit))
            << c.amount << "/" << c.quant;
}

// The counter copy prints each line as "name x count", and a line with an empty name still prints
// " x 1". The staff name's inner blanks are dropped, so "김 철 수" is printed as "김철수".
TEST(SerialDocuments, TicketForTheCounterAndTheKitchen) {
    Ticket t{7, false, QStringLiteral("4"), {{QStringLiteral("김치찌개"), 2}, {QString(), 1}}, kSerialAt,
             QStringLiteral("김 철 수")};
    const QByteArray counter = L(QStringLiteral("*주문메뉴(TableNo.7)")) + L(QStringLiteral("--------------------")) +
                               L(QStringLiteral("김치찌개 x 2")) + L(QStringLiteral(" x 1")) +
                               L(QStringLiteral("03월07일 18시05분")) + L(QStringLiteral("주문담당 : 김철수")) + kEnding;
    EXPECT_EQ(hex(joined(ticketSends(t))), hex(counter));

    // The second half flips to the kitchen copy and clears staff and lines. The expected output
    // then has a guest-count line built from "4" and no item or staff lines.
    t.kitchen = true;
    t.staff.clear();
    t.lines.clear();
    const QByteArray kitchen = L(QStringLiteral("*주문메뉴(TableNo.7)")) + L(QStringLiteral("--------------------")) +
                               L(QStringLiteral("*손님수:4인")) + L(QStringLiteral("03월07일 18시05분")) + kEnding;
    EXPECT_EQ(hex(joined(ticketSends(t))), hex(kitchen));
    // The ending goes as three sends of its own.
    const QList<QByteArray> sends = ticketSends(t);
    // Stops the test before mid() is given a negative start if fewer than three sends come back.
    ASSERT_GE(sends.size(), 3);
    EXPECT_EQ(sends.mid(sends.size() - 3), (QList<QByteArray>{"\x1b\x64\x03", "\x1b\x69", "\x1b\x64\x01"}));
}

// The head shared by bill and receipt: the title between command bytes, a 17-dash rule, CR LF, the
// column header and a 42-dash rule. The third command is built with an explicit length of 3
// because it ends in a zero byte, which the plain const char* constructor would stop at.
QByteArray titleBlock(const QString& title) {
    return QByteArray("\x1b\x21\x20") + C(title) + QByteArray("\x1b\x21\x02") + C(QString(17, QLatin1Char('-'))) + kCrLf +
           QByteArray("\x1b\x21\x00", 3) + L(QStringLiteral("   품 목       수 량    단 가      금 액")) +
           L(QString(42, QLatin1Char('-')));
}

// The item lines match the first two item-line cases. The total is 14,000 + 10,000 = 24,000, table
// 12 goes into the "*Table No:[12]" line, and the store name is centred last.
TEST(SerialDocuments, BillBytes) {
    const BillDoc bill{12,
                       {{QStringLiteral("김치찌개"), 2, Currency::fromWhole(14000)},
                        {QStringLiteral("공기밥"), 3, Currency::fromWhole(10000)}},
                       kSerialAt,
                       QStringLiteral("똠양꿍 식당")};
    const QByteArray expected =
        titleBlock(QStringLiteral("계 산 서")) + L(QStringLiteral("김치찌개           2    7,000     14,000")) +
        L(QStringLiteral("공기밥             3    3,333     10,000")) + L(QString(42, QLatin1Char('-'))) +
        L(QString(24, QLatin1Char(' ')) + QStringLiteral("합계:     24,000")) +
        L(QString(23, QLatin1Char(' ')) + QString(19, QLatin1Char('-'))) + L(QString()) +
        L(QStringLiteral("*Table No:[12]          2026.03.07 18:05")) + L(QStringLiteral("*위와 같이 주문하였습니다.")) +
        kCrLf + C(QStringLiteral("** 이용해 주셔서 감사합니다 **")) + C(QStringLiteral("똠양꿍 식당")) + kEnding;
    EXPECT_EQ(hex(joined(billSends(bill))), hex(expected));
}

// The shop fields are given as name, phone, business number, representative, business type and
// item. They print in a different order: name beside representative, then business number, type
// beside item, then phone. The unit price is 4,000 / 4 = 1,000.
TEST(SerialDocuments, ReceiptBytes) {
    const ReceiptDoc r{3,
                       {{QStringLiteral("공기밥"), 4, Currency::fromWhole(4000)}},
                       kSerialAt,
                       {QStringLiteral("우리식당"), QStringLiteral("02-123-4567"), QStringLiteral("123-45-67890"),
                        QStringLiteral("홍길동"), QStringLiteral("음식점업"), QStringLiteral("한식")}};
    const QByteArray expected =
        titleBlock(QStringLiteral("영 수 증")) + L(QStringLiteral("공기밥             4    1,000      4,000")) +
        L(QString(42, QLatin1Char('-'))) + L(QString(24, QLatin1Char(' ')) + QStringLiteral("합계:      4,000")) +
        L(QString(23, QLatin1Char(' ')) + QString(19, QLatin1Char('-'))) + kCrLf +
        L(QStringLiteral("*상호:우리식당       *대표자:홍길동")) + L(QStringLiteral("*사업자No:123-45-67890")) +
        L(QStringLiteral("*업태:음식점업       *종목:한식")) + L(QStringLiteral("*Tel:02-123-4567")) +
        L(QStringLiteral("*Table No:[3]          2026.03.07 18:05")) + kCrLf +
        C(QStringLiteral("** 이용해 주셔서 감사합니다 **")) + kEnding;
    EXPECT_EQ(hex(joined(receiptSends(r))), hex(expected));
}

TEST(SerialDocuments, NothingButTheNamedCommandsIsSent) {
    // No initialisation (ESC @) and no code-page selection (ESC t, FS &) anywhere.
    const BillDoc bill{1, {{QStringLiteral("가"), 1, Currency::fromWhole(1)}}, kSerialAt, QStringLiteral("가게")};
    const QByteArray all = joined(billSends(bill));
    EXPECT_FALSE(all.contains("\x1b@"));
    EXPECT_FALSE(all.contains("\x1bt"));
    EXPECT_FALSE(all.contains("\x1c"));
}

}  // namespace
}  // namespace pel::printing
