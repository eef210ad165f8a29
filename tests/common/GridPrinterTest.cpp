/*
 * Prints a Spread grid to a PDF through GridPrinter, then reads the file back with the pdftotext
 * tool to check what landed on paper. The Spread is filled with headings in row 0 and data from
 * row 1, addressed as SetText(column, row, text). GridPrinter::setPdfOutput is static, so each
 * test points it at a file in its own temporary directory before print() and clears it afterwards.
 * Page breaks are counted from the form feeds that pdftotext writes at the end of each page.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "common/GridPrinter.h"
#include "platform/Spread.h"

using namespace pel;

namespace {

// Runs pdftotext with -layout and "-" as the output, so the text arrives on standard output with
// columns kept on their printed lines. If the tool has not finished within 20 seconds, the result
// is an empty string, and every later "contains" check fails.
QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(20000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// pdftotext ends every page with a form feed, so the count of '\f' is the page count; a one-page
// PDF gives 1.
int pdfPages(const QString& text) { return text.count(QChar('\f')); }

}  // namespace

TEST(GridPrinter, PrintsHeadingsRowsAndTotalsAndSkipsHiddenColumns) {
    QTemporaryDir dir;
    Spread grid;
    grid.setMaxCols(4);
    grid.setMaxRows(3);
    grid.SetText(1, 0, QStringLiteral("상품명"));
    grid.SetText(2, 0, QStringLiteral("수량"));
    grid.SetText(3, 0, QStringLiteral("비밀"));
    grid.SetText(4, 0, QStringLiteral("금액"));
    grid.SetText(1, 1, QStringLiteral("김치찌개"));
    grid.SetText(2, 1, QStringLiteral("2"));
    grid.SetText(3, 1, QStringLiteral("숨김값"));
    grid.SetText(4, 1, QStringLiteral("14000"));
    grid.SetText(1, 2, QStringLiteral("똠양꿍"));
    grid.SetText(2, 2, QStringLiteral("1"));
    grid.SetText(4, 2, QStringLiteral("9000"));
    grid.SetText(1, 3, QStringLiteral("합  계"));
    grid.SetText(4, 3, QStringLiteral("23000"));
    // Column 3 holds both the "비밀" heading and the "숨김값" cell, so hiding it lets the checks below
    // prove that neither text is printed.
    grid.setCol(3);
    grid.setColHidden(true);

    GridPrinter printer;
    printer.setTitle(QStringLiteral("Pelmora"));
    GridPrinter::Job job{QStringLiteral("FrmListSale"), QStringLiteral("기간 매출현황"), QStringLiteral("맛있는식당"),
                         QStringLiteral("( 검색기간: 2026-12-01 00:00 - 2026-12-14 23:59 )"), 1, 0.1, 0.1, 0.5, 0.5};
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    // The output path is static state shared by every GridPrinter, so it is cleared again after
    // print() and the next test does not inherit a file in a directory QTemporaryDir has already
    // removed.
    GridPrinter::setPdfOutput(pdf);
    ASSERT_TRUE(printer.print(grid, job));
    GridPrinter::setPdfOutput({});

    const QString text = pdfText(pdf);
    // Both sides go through simplified(), so the layout's runs of blanks compare equal to single
    // ones; "합  계" matches however widely it is spaced. "-1-" is the page number printed on the
    // only page.
    for (const char* s : {"기간 매출현황", "맛있는식당", "2026-12-01 00:00", "상품명", "김치찌개", "똠양꿍", "합  계",
                          "Pelmora", "-1-"})
        EXPECT_TRUE(text.simplified().contains(QString::fromUtf8(s).simplified())) << s << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("숨김값")));
    EXPECT_FALSE(text.contains(QStringLiteral("비밀")));
    EXPECT_EQ(pdfPages(text), 1);
}

TEST(GridPrinter, LongListsBreakIntoPagesWithRepeatedHeaders) {
    QTemporaryDir dir;
    Spread grid;
    grid.setMaxCols(2);
    grid.setMaxRows(200);
    grid.SetText(1, 0, QStringLiteral("일자"));
    grid.SetText(2, 0, QStringLiteral("금액"));
    for (int r = 1; r <= 200; ++r) {
        // r % 28 + 1 keeps the day between 1 and 28, zero-padded to two digits; for example r = 5
        // gives "06". None of these texts contains the heading "일자", so the heading count below
        // stays exact.
        grid.SetText(1, r, QStringLiteral("2026-12-%1").arg(r % 28 + 1, 2, 10, QChar('0')));
        grid.SetText(2, r, QString::number(r * 1000));
    }
    GridPrinter printer;
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    GridPrinter::setPdfOutput(pdf);
    ASSERT_TRUE(printer.print(grid, {QStringLiteral("FrmListLedger_Credit"), QStringLiteral("거래처 원장"), {}, {}, 2,
                                     0.4, 0.1, 0.5, 0.5}));
    GridPrinter::setPdfOutput({});
    const QString text = pdfText(pdf);
    const int pages = pdfPages(text);
    EXPECT_GT(pages, 1);
    // 200 rows must spill over more than one page, and each page repeats the column headings.
    EXPECT_EQ(text.count(QStringLiteral("일자")), pages);  // the column header on every page
    // The last page carries its own number, such as "-3-" when there are three pages.
    EXPECT_TRUE(text.contains(QStringLiteral("-%1-").arg(pages)));
    EXPECT_EQ(text.count(QStringLiteral("거래처 원장")), 1);  // the title only on the first page
}

// A row is one line high: a line break in a stored text (a name or a memo pasted before the boxes
// took them out) prints as a blank within its row, never as a second line over the next row.
TEST(GridPrinter, ALineBreakInATextPrintsAsABlankOnItsRow) {
    const struct {
        const char* what;
        QString cell;
        QString amount;
        QString row;  // the printed row, blanks run together
    } cases[] = {
        {"LF", QStringLiteral("외상\n내역"), QStringLiteral("1000"), QStringLiteral("외상 내역 1000")},
        {"CR LF", QStringLiteral("입금\r\n메모"), QStringLiteral("2000"), QStringLiteral("입금 메모 2000")},
        {"three lines", QStringLiteral("김치\n찌개\n백반"), QStringLiteral("3000"), QStringLiteral("김치 찌개 백반 3000")},
    };
    QTemporaryDir dir;
    Spread grid;
    grid.setMaxCols(2);
    grid.setMaxRows(static_cast<int>(std::size(cases)));
    grid.SetText(1, 0, QStringLiteral("내역"));
    grid.SetText(2, 0, QStringLiteral("금액"));
    for (int r = 1; r <= grid.MaxRows(); ++r) {
        grid.SetText(1, r, cases[r - 1].cell);
        grid.SetText(2, r, cases[r - 1].amount);
    }
    GridPrinter printer;
    const QString pdf = dir.filePath(QStringLiteral("breaks.pdf"));
    GridPrinter::setPdfOutput(pdf);
    ASSERT_TRUE(printer.print(grid, {QStringLiteral("FrmListLedger_Credit"), QStringLiteral("거래처 원장"),
                                     QStringLiteral("맛집\n2층"), QStringLiteral("기간"), 1, 0.4, 0.1, 0.5, 0.5}));
    GridPrinter::setPdfOutput({});
    QStringList lines;
    // Splitting on '\n' and then simplifying gives one entry per printed line, with blanks run
    // together, to match the expected rows.
    for (const QString& l : pdfText(pdf).split(QLatin1Char('\n'))) lines << l.simplified();
    for (const auto& c : cases) EXPECT_TRUE(lines.contains(c.row)) << c.what << "\n" << lines.join('\n').toStdString();
    // The shop name's own line break must also become a blank, keeping it on the same line as the
    // period text.
    EXPECT_TRUE(lines.contains(QStringLiteral("맛집 2층 기간"))) << lines.join('\n').toStdString();
}

// createGridPrinter sets up the shared printer behind gGridPrinter(), and releaseGridPrinter sets
// it back to null.
TEST(GridPrinter, StartUpCreatesItWithTheProgramTitleAndShutDownReleasesIt) {
    createGridPrinter(QStringLiteral("Pelmora"));
    ASSERT_NE(gGridPrinter(), nullptr);
    EXPECT_EQ(gGridPrinter()->title(), QStringLiteral("Pelmora"));
    releaseGridPrinter();
    EXPECT_EQ(gGridPrinter(), nullptr);
}
