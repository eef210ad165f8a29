// Page layouts on the line and column grid, recorded and printed to PDF and read back.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QTemporaryDir>

#include "PrintingFixture.h"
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
    PrinterCanvas canvas(printer);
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
