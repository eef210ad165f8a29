// The shared grid helpers: standard design, column formats, reading cells, rows and blocks, the
// total row, sum formulas, subtotals and the totals grid.
#include "common/AppState.h"
#include "common/GridHelpers.h"
#include "common/Messages.h"
#include "platform/Services.h"
#include "platform/Spread.h"
#include "support/ScriptedPrompter.h"
#include "support/FixedClock.h"
#include "support/SpreadDriver.h"

#include <QDate>
#include <QImage>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace pel;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Period-list layout: 1 key (date), 2 name, 3 amount, 4 quantity.
struct ListGrid {
    Spread g;
    ListGrid(const QStringList& keys, const std::vector<int>& amounts) {
        g.setMaxCols(4);
        CommonSpreadDesign(g, {.listMode = true, .clearRows = true, .userColAction = true, .rowMode = true, .oddEven = true});
        SpreadCurrencyCol(g, 3);
        SpreadQuantityCol(g, 4);
        g.setMaxRows(int(keys.size()));
        for (int i = 0; i < keys.size(); ++i) {
            g.SetText(1, i + 1, keys[i]);
            g.SetText(2, i + 1, QStringLiteral("품목%1").arg(i + 1));
            g.SetText(3, i + 1, QString::number(amounts[size_t(i)]));
            g.SetText(4, i + 1, "1");
        }
    }
    void addTotal() {
        AddTotalRow(g, 2, true);
        SetSumFormula(g, 3);
        SetSumFormula(g, 4);
    }
    // "key|label|amount" per row, the label being column 1's or 2's bracketed text.
    QStringList rows() const {
        QStringList out;
        for (int r = 1; r <= g.MaxRows(); ++r)
            out << GetCellText(g, 1, r) + '|' + GetCellText(g, 2, r).left(5) + '|' + GetCellText(g, 3, r);
        return out;
    }
    // The period lists' call.
    void periodSubtotals(bool singleRows = false) {
        InsertSubTotal(g, {.sumCols = {3, 4}, .hasTotal = true, .bold = true, .singleRows = singleRows});
    }
};

}  // namespace

// ---- subtotals ----

TEST(InsertSubTotal, TwoGroupsBeforeTheTotalRow) {
    ListGrid l({"A", "A", "B", "B", "B"}, {10, 20, 1, 2, 3});
    l.addTotal();
    l.periodSubtotals();
    EXPECT_EQ(l.rows(), QStringList({"A|품목1|10", "A|품목2|20", "[소 계]||30", "B|품목3|1", "B|품목4|2", "B|품목5|3",
                                     "[소 계]||6", "|[합 계]|36"}));
    EXPECT_EQ(l.g.MaxRows(), 8);
    EXPECT_EQ(GetCellText(l.g, 4, 3), "2");  // quantities summed too
    // The total row keeps the data rows' figures, no longer a formula.
    l.g.setCol(3);
    l.g.setRow(8);
    EXPECT_EQ(l.g.Formula(), "");
    for (int r : {3, 7}) {
        EXPECT_TRUE(l.g.IsCellLocked(1, r));
        EXPECT_TRUE(l.g.CellBold(3, r));
        EXPECT_EQ(l.g.CellBackColor(2, r), kSubTotalRowColor);
        EXPECT_TRUE(l.g.RowPinned(r));
    }
    EXPECT_EQ(l.g.CellBackColor(2, 8), kTotalRowColor);
}

// What the cashier sees, not only what the cells hold: the row colours survive the odd/even
// striping when painted, and the Hangul item names are drawn.
TEST(InsertSubTotal, PaintedRowsShowTheirColoursAndText) {
    ListGrid l({"A", "A", "B", "B", "B"}, {10, 20, 1, 2, 3});
    l.addTotal();
    l.periodSubtotals();
    l.g.resize(520, 320);
    l.g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&l.g, 10000));
    const QImage shot = l.g.view()->viewport()->grab().toImage();
    ASSERT_TRUE(shot.rect().contains(l.g.cellRect(2, 8))) << "every row on screen";
    auto backAt = [&](int col, int row) {
        const QRect rc = l.g.cellRect(col, row);
        return shot.pixelColor(rc.left() + 2, rc.top() + 2);
    };
    EXPECT_EQ(backAt(2, 3), fromVbColor(kSubTotalRowColor)) << "subtotal row";
    EXPECT_EQ(backAt(2, 7), fromVbColor(kSubTotalRowColor)) << "subtotal row";
    EXPECT_EQ(backAt(1, 8), fromVbColor(kTotalRowColor)) << "total row";
    EXPECT_EQ(backAt(2, 2), fromVbColor(kSpreadEvenRowBack)) << "a data row keeps its stripe";
    // "품목2": dark strokes inside the cell.
    const QRect name = l.g.cellRect(2, 2);
    int dark = 0;
    for (int y = name.top(); y <= name.bottom(); ++y)
        for (int x = name.left(); x <= name.right(); ++x) dark += shot.pixelColor(x, y).lightness() < 128;
    EXPECT_GT(dark, 10) << "the item name is drawn";
}

TEST(InsertSubTotal, GroupSizesAndSingleRows) {
    struct Case {
        bool singleRows;
        QStringList expected;
    } cases[] = {
        {false, {"A|품목1|5", "B|품목2|10", "B|품목3|20", "[소 계]||30", "C|품목4|7", "|[합 계]|42"}},
        {true,
         {"A|품목1|5", "[소 계]||5", "B|품목2|10", "B|품목3|20", "[소 계]||30", "C|품목4|7", "[소 계]||7", "|[합 계]|42"}},
    };
    for (const auto& c : cases) {
        ListGrid l({"A", "B", "B", "C"}, {5, 10, 20, 7});
        l.addTotal();
        l.periodSubtotals(c.singleRows);
        EXPECT_EQ(l.rows(), c.expected) << c.singleRows;
    }
}

TEST(InsertSubTotal, EmptyKeysFormTheirOwnGroup) {
    ListGrid l({"", "", "B", "B"}, {1, 2, 3, 4});
    l.addTotal();
    l.periodSubtotals();
    EXPECT_EQ(l.rows(), QStringList({"|품목1|1", "|품목2|2", "[소 계]||3", "B|품목3|3", "B|품목4|4", "[소 계]||7",
                                     "|[합 계]|10"}));
}

TEST(InsertSubTotal, SumColumnBelowOneWritesNothing) {
    ListGrid l({"A", "A", "B", "B"}, {1, 2, 3, 4});
    l.addTotal();
    InsertSubTotal(l.g, {.sumCols = {0, 3}, .hasTotal = true, .bold = true});
    EXPECT_EQ(GetCellText(l.g, 3, 3), "3");
    EXPECT_EQ(GetCellText(l.g, 4, 3), "");
}

TEST(InsertSubTotal, SmallGridsAndASingleGroup) {
    {  // one data row and the total row: nothing at all, the formulas stay
        ListGrid l({"A"}, {5});
        l.addTotal();
        l.periodSubtotals();
        EXPECT_EQ(l.g.MaxRows(), 2);
        l.g.setCol(3);
        l.g.setRow(2);
        EXPECT_EQ(l.g.Formula(), "SUM(R1C3:R1C3)");
    }
    {  // two rows of one key: walked, no subtotal, the total keeps its figure without its formula
        ListGrid l({"A", "A"}, {5, 6});
        l.addTotal();
        l.periodSubtotals();
        EXPECT_EQ(l.rows(), QStringList({"A|품목1|5", "A|품목2|6", "|[합 계]|11"}));
        l.g.SetText(3, 1, "100");
        EXPECT_EQ(GetCellText(l.g, 3, 3), "11");
    }
}

TEST(InsertSubTotal, WithoutTotalRowTheLastRowsCount) {
    // Without a total row every data row belongs to a group, the last one included.
    ListGrid l({"A", "A", "A"}, {1, 2, 4});
    InsertSubTotal(l.g, {.sumCols = {3}, .bold = true});
    EXPECT_EQ(l.rows(), QStringList({"A|품목1|1", "A|품목2|2", "A|품목3|4", "[소 계]||7"}));
    ListGrid m({"A", "A", "B", "B"}, {1, 2, 4, 8});
    InsertSubTotal(m.g, {.sumCols = {3}, .bold = true});
    EXPECT_EQ(m.rows(), QStringList({"A|품목1|1", "A|품목2|2", "[소 계]||3", "B|품목3|4", "B|품목4|8", "[소 계]||12"}));
}

TEST(InsertSubTotal, LedgerCallCopiesTheBalance) {
    // Ledgers: label in column 2, the balance (column 4 here) copied from the group's last row.
    ListGrid l({"2026-01-02", "2026-01-02", "2026-01-03", "2026-01-03"}, {100, 200, 300, 400});
    for (int r = 1; r <= 4; ++r) l.g.SetText(4, r, QString::number(r * 1000));
    l.addTotal();
    InsertSubTotal(l.g, {.sumCols = {3}, .labelCol = 2, .copyCol = 4, .hasTotal = true, .bold = true});
    EXPECT_EQ(l.rows(), QStringList({"2026-01-02|품목1|100", "2026-01-02|품목2|200", "|[소 계]|300", "2026-01-03|품목3|300",
                                     "2026-01-03|품목4|400", "|[소 계]|700", "|[합 계]|1000"}));
    EXPECT_EQ(GetCellText(l.g, 4, 3), "2000");
    EXPECT_EQ(GetCellText(l.g, 4, 6), "4000");
}

TEST(InsertSubTotal, TwoColumnKeyShownKeyAndCopies) {
    Spread g;
    g.setMaxCols(5);
    g.setMaxRows(4);
    const char* a[] = {"1", "1", "1", "2"};
    const char* b[] = {"x", "x", "y", "y"};
    for (int r = 1; r <= 4; ++r) {
        g.SetText(1, r, a[r - 1]);
        g.SetText(2, r, b[r - 1]);
        g.SetText(3, r, QString::number(r));
        g.SetText(4, r, QStringLiteral("c%1").arg(r));
        g.SetText(5, r, QStringLiteral("d%1").arg(r));
    }
    // key = column 1 + column 2; show the key in column 2, copy column 1 of the row above; label
    // in column 4; copy column 5 as the second copied column.
    InsertSubTotal(g, {.keyCol = 2, .sumCols = {3}, .labelCol = 4, .twoColKey = true, .copyCol2 = 5, .showKey = true,
                       .keyCopyCol = 1, .singleRows = true});
    auto row = [&](int r) {
        QStringList s;
        for (int c = 1; c <= 5; ++c) s << GetCellText(g, c, r);
        return s.join(',');
    };
    EXPECT_EQ(g.MaxRows(), 7);
    EXPECT_EQ(row(3), "1,1x,3,[소 계],d2");
    EXPECT_EQ(row(5), "1,1y,3,[소 계],d3");
    EXPECT_EQ(row(7), "2,2y,4,[소 계],d4");
    EXPECT_FALSE(g.CellBold(3, 3));
}

TEST(InsertSubTotal, HeaderSortLeavesSubtotalsInPlace) {
    ListGrid l({"A", "A", "B", "B"}, {10, 20, 4, 3});
    l.addTotal();
    l.periodSubtotals();
    l.g.SortRows(3, true);
    EXPECT_EQ(l.rows(), QStringList({"A|품목1|10", "A|품목2|20", "[소 계]||30", "B|품목4|3", "B|품목3|4", "[소 계]||7",
                                     "|[합 계]|37"}));
}

// ---- total row, formulas, totals grid ----

// Each figure and key counts as its own cell shows it: a figure shown with other decimals in one
// row counts as shown there, and keys written differently that read the same make one group.
TEST(InsertSubTotal, FiguresAndKeysCountAsTheirCellsShowThem) {
    Spread g;
    g.setMaxCols(3);
    CommonSpreadDesign(g, {.listMode = true, .clearRows = true});
    SpreadNumberCol(g, 1);        // the key, no decimals
    SpreadDecimalCol(g, 3, 1);    // amounts with one decimal
    const char* rows[][2] = {{"1,000", "2.5"}, {"1000", "2.5"}, {"1000", "2.5"}, {"2000", "1,000.25"}, {"2000", "1000.25"}};
    g.setMaxRows(5);
    for (int r = 1; r <= 5; ++r) {
        g.SetText(1, r, QString::fromUtf8(rows[r - 1][0]));
        g.SetText(3, r, QString::fromUtf8(rows[r - 1][1]));
    }
    g.setCol(3);
    g.setRow(3);
    g.setTypeFloatDecimalPlaces(0);  // this cell shows 2.5 as 3
    AddTotalRow(g, 2, true);
    SetSumFormula(g, 3);
    InsertSubTotal(g, {.keyCol = 1, .sumCols = {3}, .labelCol = 2, .hasTotal = true});
    QStringList out;
    for (int r = 1; r < g.MaxRows(); ++r) out << GetCellText(g, 2, r) + '|' + GetCellText(g, 3, r);
    EXPECT_EQ(out, QStringList({"|2.5", "|2.5", "|3", "[소 계]|8", "|1000.3", "|1000.3", "[소 계]|2000.6"}));
}

// Subtotals and the total add exactly: 30,000 rows of 12,345.6789 make 370,370,367, where adding
// them as doubles gives 370,370,367.0001.
TEST(InsertSubTotal, ManyFiguresWithFourDecimalsAddExactly) {
    Spread g;
    g.setMaxCols(3);
    CommonSpreadDesign(g, {.listMode = true, .clearRows = true});
    SpreadDecimalCol(g, 3, 4);
    const int rows = 30000;
    g.setReDraw(false);
    g.setMaxRows(rows + 2);
    for (int r = 1; r <= rows + 2; ++r) {
        g.SetText(1, r, r <= rows ? QStringLiteral("2026-05-01") : QStringLiteral("2026-05-02"));
        g.SetText(3, r, QStringLiteral("12345.6789"));
    }
    g.setReDraw(true);
    AddTotalRow(g, 2, true);
    SetSumFormula(g, 3);
    InsertSubTotal(g, {.keyCol = 1, .sumCols = {3}, .labelCol = 2, .hasTotal = true});
    ASSERT_EQ(g.MaxRows(), rows + 5);
    EXPECT_EQ(GetCellText(g, 2, rows + 1), kSubTotalLabel);
    EXPECT_EQ(GetCellText(g, 3, rows + 1), "370370367");
    EXPECT_EQ(GetCellText(g, 3, rows + 4), "24691.3578");
    EXPECT_EQ(GetCellText(g, 3, rows + 5), "370395058.3578");
}

// A group of the largest amounts has a subtotal past the money range: it shows that figure, as the
// total's SUM does, never a sum wrapped to the other sign.
TEST(InsertSubTotal, ASubtotalPastTheMoneyRangeShowsItsFigure) {
    ListGrid l({"2026-01-01", "2026-01-01", "2026-01-02"}, {0, 0, 0});
    for (int r = 1; r <= 3; ++r) l.g.SetText(3, r, QStringLiteral("-922337203685477"));
    l.g.SetText(3, 3, QStringLiteral("5"));
    l.addTotal();
    l.periodSubtotals(true);
    EXPECT_EQ(l.rows(), QStringList({"2026-01-01|품목1|-922337203685477", "2026-01-01|품목2|-922337203685477",
                                     "[소 계]||-1844674407370954", "2026-01-02|품목3|5", "[소 계]||5",
                                     "|[합 계]|-1844674407370949"}));
}

// A figure stored past the money range (another program's row) counts in its group's subtotal as
// the cell shows it, as the total's SUM counts it: never as 0. Past 64 bits of ten-thousandths
// (1,000,000,000,000,000) and just past the range within them (922,337,203,685,477.5).
TEST(InsertSubTotal, AFigurePastTheMoneyRangeCountsAsItShows) {
    struct Case {
        QStringList figures;  // the first day's; the second day holds 7
        const char* subtotal;
        const char* total;
    };
    const Case cases[] = {
        {{"1000000000000000", "10000"}, "1000000000010000", "1000000000010007"},
        {{"-1000000000000000", "-10000"}, "-1000000000010000", "-1000000000009993"},
        {{"922337203685477.5", "0.5"}, "922337203685478", "922337203685485"},
        {{"1000000000000000", "-1000000000000000"}, "0", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figures.join(" + ").toStdString());
        Spread g;
        g.setMaxCols(3);
        CommonSpreadDesign(g, {.listMode = true, .clearRows = true});
        SpreadDecimalCol(g, 3, 1);
        g.setMaxRows(4);
        const QString keys[] = {"2026-05-02", "2026-05-02", "2026-05-03", "2026-05-03"};
        const QString figures[] = {c.figures[0], c.figures[1], "3", "4"};
        for (int r = 1; r <= 4; ++r) {
            g.SetText(1, r, keys[r - 1]);
            g.SetText(3, r, figures[r - 1]);
        }
        AddTotalRow(g, 2, true);
        SetSumFormula(g, 3);
        InsertSubTotal(g, {.keyCol = 1, .sumCols = {3}, .labelCol = 2, .hasTotal = true});
        QStringList out;
        for (int r = 1; r <= g.MaxRows(); ++r) out << GetCellText(g, 2, r) + '|' + GetCellText(g, 3, r);
        EXPECT_EQ(out.join(" / "), (QStringList{"|" + figures[0], "|" + figures[1], QStringLiteral("[소 계]|") + c.subtotal,
                                                "|3", "|4", QStringLiteral("[소 계]|7"), QStringLiteral("[합 계]|") + c.total})
                                       .join(" / "));
    }
}

// A column widens to its widest figure as each cell shows it, however many rows repeat it.
TEST(FitFigureColumns, WidestFigureAsEachCellShowsIt) {
    Spread g;
    g.setMaxCols(2);
    SpreadDecimalCol(g, 1, 0);
    g.setMaxRows(300);
    for (int r = 1; r <= 300; ++r) g.SetText(1, r, QStringLiteral("12345678.5"));
    g.setCol(1);
    g.setRow(150);
    g.setTypeFloatDecimalPlaces(4);  // the one wide figure
    g.setColWidth(1, 4);
    ASSERT_EQ(g.DisplayText(1, 1), "12,345,679");
    ASSERT_EQ(g.DisplayText(1, 150), "12,345,678.5000");
    ASSERT_FALSE(test::unfitCells(g, {1}).isEmpty());
    FitFigureColumns(g, {1});
    EXPECT_EQ(test::unfitCells(g, {1}), QStringList{});
}

TEST(TotalRow, AddedUnderTheDataAndSummed) {
    Spread g;
    g.setMaxCols(5);
    g.setMaxRows(0);
    AddTotalRow(g, 2, false);  // an empty grid: row 1 is the total row
    EXPECT_EQ(g.MaxRows(), 1);
    EXPECT_EQ(GetCellText(g, 2, 1), "[합 계]");
    EXPECT_FALSE(g.CellBold(2, 1));
    SetSumFormula(g, 5);
    EXPECT_EQ(GetCellText(g, 5, 1), "0");  // an empty range, not the cell itself

    Spread h;
    h.setMaxCols(5);
    h.setMaxRows(20);
    for (int r = 1; r <= 20; ++r) h.SetText(5, r, "1,000");
    AddTotalRow(h, 2, true);
    SetSumFormula(h, 5);
    h.setCol(5);
    h.setRow(21);
    EXPECT_EQ(h.Formula(), "SUM(R1C5:R20C5)");
    EXPECT_EQ(GetCellText(h, 5, 21), "20000");
    EXPECT_TRUE(h.IsCellLocked(1, 21));
    EXPECT_TRUE(h.CellBold(1, 21));
    EXPECT_EQ(h.CellBackColor(3, 21), kTotalRowColor);
    h.SetText(5, 20, "5000");
    EXPECT_EQ(GetCellText(h, 5, 21), "24000");
}

TEST(TotalRow, MakeTotalSheetMirrorsTheList) {
    Spread list, total;
    list.setMaxCols(6);
    list.setColWidth(0, 3.25);
    for (int c = 1; c <= 6; ++c) list.setColWidth(c, 4 + c);
    list.setCol(3);
    list.setColHidden(true);
    total.setMaxCols(2);
    total.setMaxRows(1);
    total.setColWidth(3, 9);
    MakeTotalSheet(total, list, 2);
    EXPECT_EQ(total.MaxCols(), 6);
    EXPECT_EQ(total.MaxRows(), 1);
    EXPECT_TRUE(total.IsColHidden(3));
    EXPECT_DOUBLE_EQ(total.ColWidth(3), 9);  // a hidden column keeps the totals grid's own width
    EXPECT_DOUBLE_EQ(total.ColWidth(5), 9);
    EXPECT_NEAR(total.ColWidth(0), 3.25, 0.2);
    EXPECT_EQ(total.GetText(2, 1), "[합 계]");
    EXPECT_EQ(total.GetText(0, 1), " ");
    EXPECT_EQ(total.ActiveRow(), 0);
    EXPECT_EQ(total.OperationMode(), OperationNormal);
    EXPECT_EQ(total.CellBackColor(4, 1), kTotalRowColor);
    EXPECT_EQ(total.GrayAreaBackColor(), kTotalRowColor);
    EXPECT_TRUE(total.IsCellLocked(4, 1));

    // A grid made with the default size becomes the same one-row strip.
    Spread fresh;
    MakeTotalSheet(fresh, list, 2);
    EXPECT_EQ(fresh.MaxRows(), 1);
    EXPECT_EQ(fresh.GetText(2, 1), "[합 계]");
    EXPECT_EQ(fresh.CellBackColor(1, 1), kTotalRowColor);
}

// ---- refused figures ----

// A figure a number cell refuses is told once its editor has closed, in the grid's own sentence
// naming the column and the cell's limits; the cell keeps its figure.
TEST(RefusedFigures, ToldWithTheColumnAndItsLimits) {
    test::ScriptedPrompter prompter;
    Spread g;
    g.resize(700, 300);
    g.setMaxCols(5);
    g.setMaxRows(3);
    CommonSpreadDesign(g, {});
    for (int c = 1; c <= 5; ++c) g.SetText(c, 0, QStringList{"수량", "판매량", "할인", "금액", "수수료(%)"}[c - 1]);
    SpreadDecimalCol(g, 1, 2);                 // -999,999,999,999 to 999,999,999,999
    SpreadQuantityCol(g, 2);
    g.setCol(2);
    g.setRow(-1);
    g.setTypeNumberMin(0);                     // nothing below 0
    SpreadIntegerCol(g, 3);
    g.setTypeFloatMax(5000.5);                 // nothing above 5,000.5 (Col is still 3)
    SpreadCheckedDecimalCol(g, 4, 2);          // any figure: the window checks it
    g.setColType(5, SpreadCellType::Float);
    g.setColDecimals(5, 3);
    g.setCol(5);
    g.setTypeFloatMin(0.5);
    g.setTypeFloatMax(100);
    const struct {
        int col;
        const char* typed;
        const char* box;
    } cases[] = {
        {1, "1000000000000", "[수량]에는 -999,999,999,999부터 999,999,999,999까지 입력할 수 있습니다."},
        {1, "-999999999999.5", "[수량]에는 -999,999,999,999부터 999,999,999,999까지 입력할 수 있습니다."},
        {2, "-5", "[판매량]은(는) 0 이상이어야 합니다."},
        {2, "1,5", "[판매량]에 숫자를 입력하세요."},
        {3, "5001", "[할인]은(는) 5,000.5 이하여야 합니다."},
        {4, "-", "[금액]에 숫자를 입력하세요."},
        {4, ".", "[금액]에 숫자를 입력하세요."},
        {5, "0.25", "[수수료(%)]에는 0.5부터 100까지 입력할 수 있습니다."},
        // More decimals than the cell takes: the boxes' sentence, its decimals told before its size.
        {1, "1.555", "[수량]에는 소수점 이하 2자리까지 입력할 수 있습니다."},
        {1, "1000000000000.555", "[수량]에는 소수점 이하 2자리까지 입력할 수 있습니다."},
        {3, "0.5", "[할인]에는 소수점 이하를 입력할 수 없습니다. 정수로 입력하세요."},
        {4, "-12.345", "[금액]에는 소수점 이하 2자리까지 입력할 수 있습니다."},
        {5, "1.2345", "[수수료(%)]에는 소수점 이하 3자리까지 입력할 수 있습니다."},
    };
    test::SpreadDriver d(g);
    for (const auto& c : cases) {
        prompter.clear();
        g.SetText(c.col, 1, "7");
        d.editCell(c.col, 1, QString::fromLatin1(c.typed));
        test::SpreadDriver::flush();
        EXPECT_EQ(prompter.texts(), QStringList{QString::fromUtf8(c.box)}) << c.typed;
        EXPECT_EQ(g.GetText(c.col, 1), "7") << c.typed;
    }
    // What the cells take is not told.
    prompter.clear();
    for (const auto& [col, typed] : {std::pair{1, "999999999999"}, {2, "0"}, {3, "-5000"}, {4, "5000000000000"}, {5, "0.5"},
                                     {1, "1.55"}, {3, "12.00"}, {5, "1.125"}})
        d.editCell(col, 1, QString::fromLatin1(typed));
    test::SpreadDriver::flush();
    EXPECT_EQ(prompter.texts(), QStringList{});
}

// A screen's own teller takes the place of the grid's sentence, once, however often the grid is
// designed.
TEST(RefusedFigures, AScreensOwnTellerReplacesTheGridsSentence) {
    test::ScriptedPrompter prompter;
    Spread g;
    g.resize(400, 200);
    g.setMaxCols(2);
    g.setMaxRows(2);
    CommonSpreadDesign(g, {});
    SpreadDecimalCol(g, 2, 0);
    QStringList told;
    TellRefusedFigures(g, [&](int col, int row, const QString& typed) {
        told << QStringLiteral("%1 %2 %3").arg(col).arg(row).arg(typed);
        MsgInfo(QStringLiteral("화면의 문장"));
    });
    CommonSpreadDesign(g, {});  // designed again: still one teller, the screen's
    test::SpreadDriver d(g);
    d.editCell(2, 2, "1000000000000");
    test::SpreadDriver::flush();
    EXPECT_EQ(told, QStringList{"2 2 1000000000000"});
    EXPECT_EQ(prompter.texts(), QStringList{"화면의 문장"});
}

// ---- design and formats ----

TEST(SpreadDesign, ListAndEntryGrids) {
    Spread list;
    list.setMaxRows(3);
    list.SetText(1, 1, "x");
    CommonSpreadDesign(list, {.listMode = true, .userColAction = true, .rowMode = true, .oddEven = true});
    EXPECT_EQ(list.OperationMode(), OperationRow);
    EXPECT_TRUE(list.IsCellLocked(5, 2));
    EXPECT_EQ(list.UserColAction(), 1);
    EXPECT_EQ(list.SelBackColor(), kSpreadSelBackColor);
    EXPECT_EQ(list.CellBackColor(1, 2), kSpreadEvenRowBack);
    EXPECT_EQ(list.GetText(0, 0), "No");
    EXPECT_EQ(list.GetText(1, 1), "x");  // rows kept
    EXPECT_FALSE(list.EditModePermanent());

    Spread entry;
    entry.setRowHeadersShow(false);
    CommonSpreadDesign(entry, {.clearRows = true, .rowMode = true});
    EXPECT_EQ(entry.OperationMode(), OperationNormal);  // row mode ignored for an entry grid
    EXPECT_TRUE(entry.EditModePermanent());
    EXPECT_TRUE(entry.EditModeReplace());
    EXPECT_FALSE(entry.IsCellLocked(1, 1));
    EXPECT_EQ(entry.MaxRows(), 0);
    EXPECT_EQ(entry.GetText(0, 0), "");
    EXPECT_EQ(entry.UserColAction(), 0);

    Spread plain;
    SpreadListMode(plain);
    EXPECT_EQ(plain.OperationMode(), OperationRow);
    EXPECT_EQ(plain.CellBackColor(1, 1), 0xFFFFFFu);
    EXPECT_EQ(plain.CellBackColor(1, 4), kSpreadEvenRowBack);
}

TEST(SpreadDesign, ColumnFormatsNeverUseTheSystemLocale) {
    QLocale::setDefault(QLocale(QLocale::French));
    const int saved = appState().gDecimalPlaces;
    Spread g;
    g.setMaxCols(6);
    g.setMaxRows(2);
    SpreadCurrencyCol(g, 1);
    SpreadNumberCol(g, 2);
    SpreadDecimalCol(g, 3, 2);
    SpreadIntegerCol(g, 4);
    appState().gDecimalPlaces = 2;
    SpreadQuantityCol(g, 5);
    appState().gDecimalPlaces = 0;
    SpreadQuantityCol(g, 6);
    for (int c = 1; c <= 6; ++c) g.SetText(c, 1, "1234.5");
    EXPECT_EQ(g.DisplayText(1, 1), "1,235");
    EXPECT_EQ(g.DisplayText(2, 1), "1235");  // number column: no separator asked
    EXPECT_EQ(g.DisplayText(3, 1), "1,234.50");
    EXPECT_EQ(g.DisplayText(4, 1), "1,235");
    EXPECT_EQ(g.DisplayText(5, 1), "1,234.50");
    EXPECT_EQ(g.DisplayText(6, 1), "1,235");
    EXPECT_EQ(GetCellText(g, 5, 1), "1234.5");
    EXPECT_EQ(GetCellText(g, 1, 1), "1235");
    appState().gDecimalPlaces = saved;
    QLocale::setDefault(QLocale::c());
}

TEST(SpreadDesign, DataColConfigByFieldType) {
    test::ScriptedPrompter prompter;
    Spread g;
    g.setMaxCols(6);
    g.setMaxRows(1);
    SpreadDataColConfig(g, 1, "Amount", 5);
    SpreadDataColConfig(g, 2, "PCount", 4);
    SpreadDataColConfig(g, 3, "매입단가", 6);
    SpreadDataColConfig(g, 4, "Memo", 10);
    SpreadDataColConfig(g, 5, "Odd", 99);
    for (int c = 1; c <= 4; ++c) g.SetText(c, 1, "1234");
    EXPECT_EQ(g.DisplayText(1, 1), "1,234");
    EXPECT_EQ(g.DisplayText(2, 1), "1234");
    EXPECT_EQ(g.DisplayText(3, 1), "1,234");
    g.setCol(4);
    g.setRow(1);
    EXPECT_EQ(g.CellType(), SpreadCellType::Edit);
    EXPECT_EQ(g.ColIDOf(1), "Amount");
    EXPECT_EQ(g.ColIDOf(4), "Memo");
    EXPECT_EQ(g.ColIDOf(5), "Odd");
    ASSERT_EQ(prompter.count(), 1u);
    EXPECT_EQ(prompter.last().text, "정의되지 않은 TYPE: 99");
}

TEST(SpreadDesignDeathTest, UnknownDecimalFieldIsAProgrammerError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    test::ScriptedPrompter prompter;
    Spread g;
    g.setMaxCols(2);
    EXPECT_DEBUG_DEATH(SpreadDataColConfig(g, 2, "Ratio", 7), "코딩누락");
#ifdef NDEBUG
    EXPECT_EQ(g.ColIDOf(2), "Ratio");
    EXPECT_EQ(prompter.count(), 0u);  // never a box for the cashier
#endif
}

// ---- cells, blocks, rows ----

TEST(SpreadCells, GetCellTextReadsValuesNeverTheHeader) {
    Spread g;
    g.setMaxCols(3);
    g.setMaxRows(3);
    SpreadCurrencyCol(g, 2);
    g.SetText(2, 2, "12,345");
    g.SetText(1, 0, "헤더");
    g.SetActiveCell(2, 2);
    EXPECT_EQ(GetCellText(g, -2, -2), "12345");
    EXPECT_EQ(GetCellText(g, 1, 3), "");
    EXPECT_EQ(GetCellText(g, 7, 7), "");
    g.SetActiveCell(0, 0);  // no active cell
    EXPECT_EQ(GetCellText(g, 1, -2), "");
    g.SetText(0, 2, "행");
    EXPECT_EQ(GetCellText(g, -2, 2), "");  // nor the row header
}

TEST(SpreadRows, DeleteRowShrinksOnlyWhenAsked) {
    test::ScriptedPrompter prompter;
    Spread g;
    g.setMaxCols(2);
    g.setMaxRows(10);
    for (int r = 1; r <= 4; ++r) g.SetText(1, r, QString::number(r));
    SpreadDeleteRow(g, 2, false, false);
    EXPECT_EQ(g.MaxRows(), 10);
    EXPECT_EQ(GetCellText(g, 1, 2), "3");
    g.SetActiveCell(1, 1);
    SpreadDeleteRow(g, -2, true, true);
    EXPECT_EQ(g.MaxRows(), 2);
    EXPECT_EQ(GetCellText(g, 1, 1), "3");
    ASSERT_EQ(prompter.floats().size(), 1u);
    EXPECT_EQ(prompter.floats()[0].text, "자료를 삭제하였습니다.");
    EXPECT_EQ(prompter.floats()[0].delayMs, 500);
    EXPECT_TRUE(prompter.floats()[0].modal);
    EXPECT_EQ(prompter.floats()[0].back, QColor(0, 255, 255));
    g.SetActiveCell(0, 0);
    SpreadDeleteRow(g, -2, false, true);  // no active row: nothing happens
    EXPECT_EQ(g.MaxRows(), 2);
}

TEST(SpreadRows, DeleteRowsAndGotoCell) {
    Spread g;
    g.setMaxCols(3);
    g.setMaxRows(5);
    for (int r = 1; r <= 5; ++r) g.SetText(1, r, QString::number(r));
    SpreadGotoCell(g, 2, 3);
    EXPECT_EQ(g.ActiveCol(), 2);
    EXPECT_EQ(g.ActiveRow(), 3);
    SpreadDeleteRows(g, -1, 1);
    EXPECT_EQ(g.MaxRows(), 4);
    EXPECT_EQ(GetCellText(g, 1, 3), "4");
    SpreadGotoCell(g, 99, 99);
    EXPECT_EQ(g.ActiveCol(), 3);
    EXPECT_EQ(g.ActiveRow(), 4);
    g.setMaxRows(0);
    SpreadGotoCell(g, 1, 1);  // an empty grid: the header row is never made active
    EXPECT_EQ(g.ActiveRow(), 1);
    EXPECT_EQ(g.ActiveCol(), 3);
    SpreadDeleteRows(g, -1, 1);
    EXPECT_EQ(g.MaxRows(), 0);
}

TEST(SpreadRows, ClearMoveColourLock) {
    Spread g;
    g.setMaxCols(3);
    g.setMaxRows(4);
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c) g.SetText(c, r, QStringLiteral("%1%2").arg(c).arg(r));
    SpreadMoveBlock(g, 1, 3, 3, 4, 1, 2);
    EXPECT_EQ(GetCellText(g, 2, 2), "23");
    EXPECT_EQ(GetCellText(g, 2, 4), "");
    SpreadClearBlock(g, 1, 1, 1, 2);
    EXPECT_EQ(GetCellText(g, 1, 1), "");
    EXPECT_EQ(GetCellText(g, 2, 1), "21");
    EXPECT_FALSE(g.BlockMode());
    SpreadBlockColor(g, 2, 1, 3, 1, 0x00FFFF);
    EXPECT_EQ(g.CellBackColor(3, 1), 0x00FFFFu);
    EXPECT_NE(g.CellBackColor(1, 1), 0x00FFFFu);
    SpreadLockCol(g, 3, true);
    EXPECT_TRUE(g.IsCellLocked(3, 4));
    EXPECT_EQ(g.CellBackColor(3, 4), kSpreadLockedColColor);
    SpreadLockRow(g, 2);
    EXPECT_TRUE(g.IsCellLocked(1, 2));
    EXPECT_FALSE(g.IsCellLocked(1, 3));
    SpreadClearSheet(g);
    EXPECT_EQ(g.DataRowCnt(), 0);
    EXPECT_EQ(g.MaxRows(), 4);
    EXPECT_EQ(g.MaxCols(), 3);
}

TEST(SpreadDateBox, TodayOrTheFirstOfTheMonth) {
    test::FixedClock clk(QDate(2026, 3, 17), QTime(9, 30));
    Spread g;
    g.resize(120, 24);
    g.setMaxCols(1);
    g.setMaxRows(1);
    InitDateCell(g, false);
    EXPECT_EQ(GetCellText(g, 1, 1), "2026-03-17");
    EXPECT_TRUE(g.CellBold(1, 1));
    EXPECT_EQ(g.CellForeColor(1, 1), kSpreadDateForeColor);
    g.setCol(1);
    g.setRow(1);
    EXPECT_EQ(g.TypeHAlign(), HAlignLeft);
    EXPECT_DOUBLE_EQ(g.FontSize(), 10);
    InitDateCell(g, true);
    EXPECT_EQ(GetCellText(g, 1, 1), "2026-03-01");
}
