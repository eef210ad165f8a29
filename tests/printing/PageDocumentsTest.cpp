// Page layouts on the line and column grid, recorded and printed to PDF and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "PrintingFixture.h"
#include "common/TextHelpers.h"
#include "printing/CounterDocuments.h"
#include "printing/PageCanvas.h"

namespace pel::printing {
namespace {

const QDateTime kAt(QDate(2026, 3, 7), QTime(18, 5));

TEST(PageDocuments, BillLinesAndTotal) {
    const BillDoc bill{9,
                       {{QStringLiteral("김치찌개"), 2, Currency::fromWhole(14000)},
                        {QStringLiteral("공기밥"), 3, Currency::fromWhole(10000)}},
                       kAt,
                       QStringLiteral("우리식당")};
    RecordingCanvas c;
    layoutBillPage(c, bill);
    EXPECT_EQ(c.lineText(1), QStringLiteral("              계 산 서 "));
    EXPECT_EQ(c.lineText(3), QStringLiteral(" 품 목       수 량    단 가      금 액 "));
    EXPECT_EQ(c.lineText(4), QStringLiteral(" 김치찌개") + QString(9, QLatin1Char(' ')) + QStringLiteral("2      7,000      14,000"));
    EXPECT_EQ(c.lineText(5), QStringLiteral(" 공기밥") + QString(11, QLatin1Char(' ')) + QStringLiteral("3      3,333      10,000"));
    EXPECT_EQ(c.lineText(7), QString(13, QLatin1Char(' ')) + QStringLiteral("합계:") + QString(12, QLatin1Char(' ')) + QStringLiteral("\\24,000"));
    EXPECT_EQ(c.lineText(9), QStringLiteral(" *Table No:[9]   2026.03.07 18:05"));
    EXPECT_EQ(c.lineText(11), QStringLiteral(" *위와 같이 주문하였습니다."));
    EXPECT_EQ(c.lineText(13), QStringLiteral("    ** 이용해 주셔서 감사합니다 **"));
    // (40 - 8) / 2 = 16
    EXPECT_EQ(c.lineText(14), QString(15, QLatin1Char(' ')) + QStringLiteral("우리식당"));
    // Rules: under the title, the header, the last item and the total.
    ASSERT_EQ(c.rules.size(), 4u);
    EXPECT_DOUBLE_EQ(c.rules[0].y, 1 / 6.0 + 0.2);
    EXPECT_DOUBLE_EQ(c.rules[2].y, 5 / 6.0 + 0.15);
    EXPECT_DOUBLE_EQ(c.rules[3].x1, 0.8);
}

TEST(PageDocuments, BigTotalKeepsEveryDigit) {
    const BillDoc bill{1, {{QStringLiteral("코스"), 1, Currency::fromWhole(12345678)}}, kAt, {}};
    RecordingCanvas c;
    layoutBillPage(c, bill);
    EXPECT_TRUE(c.lineText(6).endsWith(QStringLiteral("\\12,345,678")));
    EXPECT_TRUE(c.lineText(4).endsWith(QStringLiteral(" 12,345,678")));
}

TEST(PageDocuments, ReceiptShopLinesMoveDownForALongName) {
    const struct {
        QString company;
        int delegateLine, delegateCol, tableLine;
        QString firstShopLine;
    } cases[] = {
        {QStringLiteral("가나다라마바"), 8, 24, 13, QStringLiteral(" *상호:가나다라마바 ")},        // 12 bytes
        {QStringLiteral("가나다라마바사"), 9, 2, 14, QStringLiteral(" *상호:가나다라마바사        ")},  // 14 bytes
        {QStringLiteral("ABCDEFGHIJ"), 8, 24, 13, QStringLiteral(" *상호:ABCDEFG")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.company.toStdString());
        const ReceiptDoc r{4, {{QStringLiteral("밥"), 1, Currency::fromWhole(1000)}}, kAt,
                           {c.company, QStringLiteral("02-1"), QStringLiteral("S-1"), QStringLiteral("홍"),
                            QStringLiteral("음식"), QStringLiteral("한식")}};
        RecordingCanvas rc;
        layoutReceiptPage(rc, r);
        bool found = false;
        for (const auto& t : rc.texts) {
            if (t.text == QStringLiteral("*대표자:홍")) {
                found = true;
                EXPECT_EQ(t.line, c.delegateLine);
                EXPECT_EQ(t.col, c.delegateCol);
            }
        }
        EXPECT_TRUE(found);
        EXPECT_TRUE(rc.lineText(8).startsWith(c.firstShopLine)) << rc.lineText(8).toStdString();
        // Date without a time.
        EXPECT_EQ(rc.lineText(c.tableLine), QStringLiteral(" *Table No:[4]") + QString(9, QLatin1Char(' ')) +
                                                QStringLiteral("2026.03.07"));
    }
}

TEST(PageDocuments, TicketNumbersItsLinesPerCopy) {
    const Ticket t{3, true, QStringLiteral("4"), {{QStringLiteral("김밥"), 2}, {QStringLiteral("라면"), 1}}, kAt,
                   QStringLiteral(" 김 철수 ")};
    RecordingCanvas c;
    layoutTicketPage(c, t, 12, true);
    const QStringList expected = {QStringLiteral("*주문메뉴(TableNo.3)"), QStringLiteral("--------------------"),
                                  QStringLiteral("*손님수:4인"),          QStringLiteral("1.김밥 x 2"),
                                  QStringLiteral("2.라면 x 1"),           QStringLiteral("*03월07일 18시05분"),
                                  QStringLiteral("*주문담당 : 김철수")};
    for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(c.lineText(i + 1), expected[i]);
    for (const auto& tx : c.texts) {
        EXPECT_EQ(tx.face, kFontDotumChe);
        EXPECT_EQ(tx.size, 12);
        EXPECT_TRUE(tx.bold);
    }
}

// Every line of a recorded document, page by page (empty lines left out), and the texts that
// reach below or past a page of lines x columns (trailing blanks aside).
QStringList linesOnPages(const RecordingCanvas& c) {
    QStringList out;
    for (int page = 1; page <= c.pages; ++page) {
        int last = 0;
        for (const auto& t : c.texts)
            if (t.page == page) last = std::max(last, t.line);
        for (int line = 1; line <= last; ++line)
            if (!c.lineText(line, page).trimmed().isEmpty()) out << c.lineText(line, page);
    }
    return out;
}
QStringList offPage(const RecordingCanvas& c, int lines, int columns) {
    QStringList out;
    for (const auto& t : c.texts) {
        QString text = t.text;
        while (text.endsWith(QLatin1Char(' '))) text.chop(1);
        if (t.line > lines || t.col + ByteLength(text) - 1 > columns)
            out << QStringLiteral("page %1 line %2: ").arg(t.page).arg(t.line) + t.text;
    }
    return out;
}

// A ticket longer than its page goes on over as many pages as it takes, each starting with the
// title and rule; every line is on paper once, in order, and the guest count only on the first.
TEST(PageDocuments, ALongTicketGoesOnOverPagesUnderItsHeading) {
    Ticket t{7, true, QStringLiteral("4"), {}, kAt, QStringLiteral("김철수")};
    QStringList expected = {QStringLiteral("*손님수:4인")};
    for (int k = 1; k <= 25; ++k) {
        t.lines.push_back({QStringLiteral("메뉴%1").arg(k), k % 9 + 1});
        expected << QStringLiteral("%1.메뉴%1 x %2").arg(k).arg(k % 9 + 1);
    }
    expected << QStringLiteral("*03월07일 18시05분") << QStringLiteral("*주문담당 : 김철수");
    RecordingCanvas c;
    c.setPageSize(10, 30);
    layoutTicketPage(c, t, 12, true);
    // 28 lines below a heading of 2 on pages of 10: 8 a page.
    ASSERT_EQ(c.pages, 4);
    EXPECT_EQ(offPage(c, 10, 30), QStringList());
    QStringList body;
    for (int page = 1; page <= c.pages; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(c.lineText(1, page), QStringLiteral("*주문메뉴(TableNo.7)"));
        EXPECT_EQ(c.lineText(2, page), QStringLiteral("--------------------"));
        for (int line = 3; line <= 10; ++line)
            if (!c.lineText(line, page).isEmpty()) body << c.lineText(line, page);
    }
    EXPECT_EQ(body, expected);
    for (const auto& tx : c.texts) EXPECT_EQ(tx.size, 12);
}

// A ticket line wider than the page wraps behind its number, a word kept whole where it can be,
// and its quantity is always on the paper: with the last part of the name, or below it.
TEST(PageDocuments, ATicketLineWiderThanThePageWrapsAndKeepsItsQuantity) {
    const struct {
        const char* what;
        QString name;
        long long quant;
        int columns;
        QStringList lines;
    } cases[] = {
        {"fits", QStringLiteral("김치찌개"), 2, 14, {QStringLiteral("1.김치찌개 x 2")}},
        {"the name wraps, the quantity with its end", QStringLiteral("가나다라마바사아자차카"), 3, 20,
         {QStringLiteral("1.가나다라마바사아자"), QStringLiteral("  차카 x 3")}},
        {"the name fits, its quantity does not", QStringLiteral("가나다라마"), 12, 12,
         {QStringLiteral("1.가나다라마"), QStringLiteral("  x 12")}},
        {"wrapped at a blank", QStringLiteral("김치 찌개 곱빼기"), 1, 16,
         {QStringLiteral("1.김치 찌개 "), QStringLiteral("  곱빼기 x 1")}},
        {"a name of 17 syllables on an 80 mm roll at 12 point", QString(17, QChar(0xAC00)), 7, 34,
         {QStringLiteral("1.") + QString(16, QChar(0xAC00)), QStringLiteral("  가 x 7")}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        RecordingCanvas c;
        c.setPageSize(20, tc.columns);
        layoutTicketPage(c, {3, false, {}, {{tc.name, tc.quant}}, kAt, {}}, 12, false);
        EXPECT_EQ(offPage(c, 20, tc.columns), QStringList());
        // The lines between the heading's rule and the time.
        QStringList items = linesOnPages(c);
        while (!items.isEmpty() && !items.takeFirst().startsWith(QLatin1Char('-'))) {
        }
        items = items.mid(0, items.indexOf(QRegularExpression(QStringLiteral("\\*.*"))));
        EXPECT_EQ(items, tc.lines);
    }
}

const std::vector<PricedLine> kThirtyLines = [] {
    std::vector<PricedLine> out;
    for (int k = 1; k <= 30; ++k) out.push_back({QStringLiteral("요리%1").arg(k), k % 4 + 1, Currency::fromWhole(1000 * k)});
    return out;
}();
const ReceiptDoc kReceiptOfThirty{4, kThirtyLines, kAt,
                                  {QStringLiteral("우리식당"), QStringLiteral("02-1"), QStringLiteral("S-1"),
                                   QStringLiteral("홍"), QStringLiteral("음식"), QStringLiteral("한식")}};

// The bill and the receipt longer than their page go on over pages that each start with the
// title and the column heads; every priced line is on paper once, in order, and the total and
// what follows it stay together after the last line.
TEST(PageDocuments, ALongBillOrReceiptGoesOnOverPagesUnderItsHeads) {
    const struct {
        const char* what;
        std::function<void(PageCanvas&)> layout;
        QString title;
        QString last;  // the document's last line
    } cases[] = {
        {"bill", [](PageCanvas& c) { layoutBillPage(c, {9, kThirtyLines, kAt, QStringLiteral("우리식당")}); },
         QStringLiteral("              계 산 서 "), QString(15, QLatin1Char(' ')) + QStringLiteral("우리식당")},
        {"receipt", [](PageCanvas& c) { layoutReceiptPage(c, kReceiptOfThirty); }, QStringLiteral("              영 수 증 "),
         QStringLiteral("    ** 이용해 주셔서 감사합니다 **")},
    };
    const QString heads = QStringLiteral(" 품 목       수 량    단 가      금 액 ");
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        RecordingCanvas c;
        c.setPageSize(20, 42);
        tc.layout(c);
        // 30 lines, 17 a page below the heads, then the total and its 7 or 9 lines on a page of
        // their own: they do not fit below the last 13.
        ASSERT_EQ(c.pages, 3);
        EXPECT_EQ(offPage(c, 20, 42), QStringList());
        QStringList items;
        for (int page = 1; page <= c.pages; ++page) {
            SCOPED_TRACE(page);
            EXPECT_EQ(c.lineText(1, page), tc.title);
            EXPECT_EQ(c.lineText(3, page), heads);
            for (const auto& r : {1.0 / 6 + 0.2, 3.0 / 6 + 0.15}) {
                EXPECT_TRUE(std::any_of(c.rules.begin(), c.rules.end(), [&](const auto& rule) {
                    return rule.page == page && rule.y == r;
                }));
            }
            for (int line = 4; line <= 20; ++line)
                if (c.lineText(line, page).contains(QStringLiteral("요리"))) items << c.lineText(line, page).simplified();
        }
        ASSERT_EQ(items.size(), 30);
        for (int k = 1; k <= 30; ++k) {
            const int q = k % 4 + 1;
            EXPECT_EQ(items[k - 1], QStringLiteral("요리%1 %2 %3 %4")
                                        .arg(k)
                                        .arg(q)
                                        .arg(amountText(unitPrice(Currency::fromWhole(1000 * k), q)))
                                        .arg(amountText(Currency::fromWhole(1000 * k))));
        }
        // 1,000 x (1 + ... + 30)
        EXPECT_EQ(c.lineText(5, 3), QString(13, QLatin1Char(' ')) + QStringLiteral("합계:") + QString(11, QLatin1Char(' ')) +
                                        QStringLiteral("\\465,000"));
        EXPECT_EQ(linesOnPages(c).constLast(), tc.last);
    }
}

// On a page narrower than the figures a priced line's name goes on a line of its own and its
// figures below it, moved left onto the page; the total moves left too. On a very narrow page each
// figure has a line of its own.
TEST(PageDocuments, ABillLineWiderThanThePageWrapsAndKeepsItsFigures) {
    const struct {
        int columns;
        QStringList lines;
    } cases[] = {
        {30,
         {QStringLiteral(" 김치찌개"), QStringLiteral("      2      7,000      14,000"), QStringLiteral(" 공기밥"),
          QStringLiteral("      3      3,333      10,000"), QStringLiteral("      합계:            \\24,000")}},
        {12,
         {QStringLiteral(" 김치찌개"), QStringLiteral("           2"), QStringLiteral("       7,000"),
          QStringLiteral("      14,000"), QStringLiteral(" 공기밥"), QStringLiteral("           3"),
          QStringLiteral("       3,333"), QStringLiteral("      10,000"), QStringLiteral("       합계:"),
          QStringLiteral("     \\24,000")}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.columns);
        RecordingCanvas c;
        c.setPageSize(60, tc.columns);
        layoutBillPage(c, {9,
                           {{QStringLiteral("김치찌개"), 2, Currency::fromWhole(14000)},
                            {QStringLiteral("공기밥"), 3, Currency::fromWhole(10000)}},
                           kAt,
                           {}});
        QStringList lines;
        for (const QString& l : linesOnPages(c))
            if (!l.contains(QStringLiteral("계 산 서")) && !l.contains(QStringLiteral("품 목")) && !l.contains(QLatin1Char('*')))
                lines << l;
        EXPECT_EQ(lines, tc.lines);
        for (const auto& t : c.texts) {
            const QString text = t.text.trimmed();
            if (text.contains(QRegularExpression(QStringLiteral("^[0-9,\\\\]+$"))) || text == QStringLiteral("합계:")) {
                EXPECT_LE(t.col + ByteLength(t.text) - 1, tc.columns) << t.text.toStdString();
            }
        }
    }
}

TEST(PageDocuments, BillPrintedToPdfReadsBack) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bill.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    const BillDoc bill{9,
                       {{QStringLiteral("김치찌개"), 2, Currency::fromWhole(14000)},
                        {QStringLiteral("공기밥"), 3, Currency::fromWhole(10000)}},
                       kAt,
                       QStringLiteral("우리식당")};
    PrinterCanvas canvas(printer, printer.printerName());
    layoutBillPage(canvas, bill);
    ASSERT_EQ(canvas.endDoc(), QString());
    const QString text = test::pdfText(pdf);
    const QStringList lines = text.split(QLatin1Char('\n'));
    auto lineWith = [&](const QString& s) {
        for (const QString& l : lines)
            if (l.contains(s)) return l.simplified();
        return QString();
    };
    EXPECT_EQ(lineWith(QStringLiteral("김치찌개")), QStringLiteral("김치찌개 2 7,000 14,000"));
    EXPECT_EQ(lineWith(QStringLiteral("공기밥")), QStringLiteral("공기밥 3 3,333 10,000"));
    EXPECT_EQ(lineWith(QStringLiteral("합계")), QStringLiteral("합계: \\24,000"));
    EXPECT_EQ(lineWith(QStringLiteral("Table")), QStringLiteral("*Table No:[9] 2026.03.07 18:05"));
    EXPECT_FALSE(lineWith(QStringLiteral("우리식당")).isEmpty());
    // The lines come in layout order, the items in columns under the header.
    EXPECT_LT(text.indexOf(QStringLiteral("김치찌개")), text.indexOf(QStringLiteral("공기밥")));
    EXPECT_LT(text.indexOf(QStringLiteral("공기밥")), text.indexOf(QStringLiteral("합계")));
}

}  // namespace
}  // namespace pel::printing
