// The grid's data: values and formats, formulas through every row and column operation, sorting.
#include "platform/Spread.h"
#include "platform/SpreadCore.h"
#include "support/QtPrinters.h"
#include "support/SpreadDriver.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace pel;

// Readable failures for Qt texts.
using pel::test::SpreadDriver;
using pel::test::SpreadEventLog;

namespace {

// A grid of cols x rows with numbers in column 2 (1, 2, 3 ...).
void fill(Spread& g, int cols, int rows) {
    g.setMaxCols(cols);
    g.setMaxRows(rows);
    for (int r = 1; r <= rows; ++r) g.SetText(2, r, QString::number(r));
}

void sumRow(Spread& g, int col) {
    // Total row appended under the data, summing every row above it.
    g.setMaxRows(g.MaxRows() + 1);
    g.setRowPinned(g.MaxRows(), true);
    g.setCol(col);
    g.setRow(g.MaxRows());
    g.setFormula(QStringLiteral("SUM(R1C%1:R%2C%1)").arg(col).arg(g.MaxRows() - 1));
}

}  // namespace

TEST(SpreadNumbers, ParseIsStrict) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1234", true, 1234},       {"1,234", true, 1234},       {"-1,234,567.25", true, -1234567.25},
        {".5", true, 0.5},          {"  7 ", true, 7},           {"-0", true, 0},
        {"12,34", false, 0},        {"1,2345", false, 0},        {"1e5", false, 0},
        {"(5)", false, 0},          {"&H10", false, 0},          {"", false, 0},
        {"-", false, 0},            {"1.2.3", false, 0},         {"12원", false, 0},
    };
    for (const auto& c : cases) {
        double v = -99;
        EXPECT_EQ(Spread::ParseNumber(QString::fromUtf8(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

TEST(SpreadNumbers, FormatIgnoresLocaleAndRoundsHalfAway) {
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(Spread::FormatNumber(1234.5, 2, true), "1,234.50");
    EXPECT_EQ(Spread::FormatNumber(1234567, 0, true), "1,234,567");
    EXPECT_EQ(Spread::FormatNumber(2.5, 0, false), "3");
    EXPECT_EQ(Spread::FormatNumber(-2.5, 0, false), "-3");
    EXPECT_EQ(Spread::FormatNumber(2.675, 2, false), "2.68");
    EXPECT_EQ(Spread::FormatNumber(-0.4, 0, true), "0");
    EXPECT_EQ(Spread::FormatNumber(-999999999999, 0, true), "-999,999,999,999");
    QLocale::setDefault(QLocale::c());
}

TEST(SpreadCells, ValuesArePlainAndDisplayIsFormatted) {
    Spread g;
    g.setMaxCols(4);
    g.setMaxRows(3);
    g.setCol(2);
    g.setRow(-1);
    g.setCellType(SpreadCellType::Currency);
    g.setTypeCurrencyDecPlaces(0);
    g.setTypeCurrencyShowSep(true);
    g.setCol(3);
    g.setCellType(SpreadCellType::Float);
    g.setTypeFloatDecimalPlaces(2);
    g.setTypeFloatSeparator(true);

    g.SetText(2, 1, "1,234,567");
    g.SetText(3, 1, "1234.5");
    g.SetText(2, 2, "12.6");  // currency without decimals
    g.SetText(2, 3, "abc");   // not a number: the cell holds nothing
    g.SetText(1, 1, "김치찌개");

    EXPECT_EQ(g.GetText(2, 1), "1234567");
    EXPECT_EQ(g.DisplayText(2, 1), "1,234,567");
    EXPECT_EQ(g.GetText(3, 1), "1234.5");
    EXPECT_EQ(g.DisplayText(3, 1), "1,234.50");
    EXPECT_EQ(g.GetText(2, 2), "13");
    EXPECT_EQ(g.GetText(2, 3), "");
    EXPECT_EQ(g.GetText(1, 1), "김치찌개");
    QString v = "x";
    EXPECT_FALSE(g.GetText(4, 3, v));
    EXPECT_EQ(v, "");
    EXPECT_FALSE(g.GetText(9, 9, v));  // outside the grid
    EXPECT_EQ(g.DataRowCnt(), 2);  // row 3 holds nothing a number cell would show
}

// Large amounts with decimals come back exactly as stored, not with the double's noise in the last places.
TEST(SpreadCells, LargeAmountsWithDecimalsReadBackAsStored) {
    Spread g;
    g.setMaxCols(2);
    g.setMaxRows(1);
    g.setCol(1);
    g.setRow(-1);
    g.setCellType(SpreadCellType::Float);
    g.setTypeFloatDecimalPlaces(2);
    g.setTypeFloatMax(1e15);
    for (const char* v : {"99999999999.99", "123456.78", "0.01", "-12345678901.5", "999999999999"}) {
        g.SetText(1, 1, QString::fromLatin1(v));
        EXPECT_EQ(g.GetText(1, 1), QString::fromLatin1(v));
    }
}

// Figures of the whole money range (19 digits, more than a double holds) read back and show with
// every digit, rounded to the cell's places from their digits, halves away from zero.
TEST(SpreadCells, FiguresOfTheWholeMoneyRangeKeepEveryDigit) {
    Spread g;
    g.setMaxCols(1);
    g.setMaxRows(1);
    g.setColType(1, SpreadCellType::Float);
    g.setCol(1);
    g.setRow(-1);
    g.setTypeFloatDecimalPlaces(2);
    g.setTypeFloatSeparator(true);
    const struct {
        const char* stored;
        const char* value;
        const char* shown;
    } cases[] = {
        {"900000000000000.25", "900000000000000.25", "900,000,000,000,000.25"},
        {"-922337203685477.58", "-922337203685477.58", "-922,337,203,685,477.58"},
        {"900000000000000.35", "900000000000000.35", "900,000,000,000,000.35"},
        {"1599999999999200", "1599999999999200", "1,599,999,999,999,200.00"},
        {"123456789012345.6789", "123456789012345.68", "123,456,789,012,345.68"},
        {"-800000000000000.005", "-800000000000000.01", "-800,000,000,000,000.01"},
        {"2.675", "2.68", "2.68"},
        {"-0.004", "0", "0.00"},
    };
    for (const auto& c : cases) {
        g.SetText(1, 1, QString::fromLatin1(c.stored));
        EXPECT_EQ(g.GetText(1, 1), QString::fromLatin1(c.value)) << c.stored;
        EXPECT_EQ(g.DisplayText(1, 1), QString::fromLatin1(c.shown)) << c.stored;
    }
}

TEST(SpreadCells, DataRowCntIsTheLastFilledRow) {
    Spread g;
    g.setMaxCols(3);
    g.setMaxRows(10);
    EXPECT_EQ(g.DataRowCnt(), 0);
    g.SetText(3, 2, "x");
    g.SetText(1, 7, "y");
    EXPECT_EQ(g.DataRowCnt(), 7);
    g.SetText(1, 7, "");
    EXPECT_EQ(g.DataRowCnt(), 2);
}

TEST(SpreadCells, AttributesResolveCellRowColumn) {
    Spread g;
    g.setMaxCols(3);
    g.setMaxRows(4);
    g.SetOddEvenRowColor(0xFFFFFF, 0, 0xF5F5F5, 0);
    EXPECT_EQ(g.CellBackColor(1, 1), 0xFFFFFFu);
    EXPECT_EQ(g.CellBackColor(1, 2), 0xF5F5F5u);
    g.setCol(2);
    g.setRow(-1);
    g.setBackColor(0xE1E1E1);
    g.setLock(true);
    g.setCol(-1);
    g.setRow(3);
    g.setBackColor(0xE0F0E0);
    g.setFontBold(true);
    EXPECT_EQ(g.CellBackColor(2, 1), 0xE1E1E1u);  // column colour
    EXPECT_EQ(g.CellBackColor(2, 3), 0xE0F0E0u);  // the row's colour wins over the column's
    EXPECT_TRUE(g.IsCellLocked(2, 4));
    EXPECT_FALSE(g.IsCellLocked(1, 4));
    EXPECT_TRUE(g.CellBold(1, 3));
    g.setCol(1);
    g.setRow(1);
    g.setCol2(3);
    g.setRow2(1);
    g.setBlockMode(true);
    g.setBackColor(0x0000FF);
    g.setBlockMode(false);
    EXPECT_EQ(g.CellBackColor(3, 1), 0x0000FFu);
    EXPECT_EQ(g.CellBackColor(3, 2), 0xF5F5F5u);
}

// ---- formulas ----

TEST(SpreadFormulas, SumFollowsEveryWriteAtOnce) {
    Spread g;
    fill(g, 3, 4);  // 1+2+3+4
    sumRow(g, 2);
    EXPECT_EQ(g.GetText(2, 5), "10");
    g.SetText(2, 2, "1,000");
    EXPECT_EQ(g.GetText(2, 5), "1008");
    g.SetText(2, 3, "");
    EXPECT_EQ(g.GetText(2, 5), "1005");
    g.setCol(2);
    g.setRow(5);
    EXPECT_EQ(g.Formula(), "SUM(R1C2:R4C2)");
}

// A SUM adds figures of up to four decimals exactly over the whole money range and past it: the
// total of a long list of the largest amounts, and large figures with decimals.
TEST(SpreadFormulas, SumIsExactOverTheMoneyRange) {
    const struct {
        std::vector<const char*> figures;
        int repeat;
        const char* sum;
    } cases[] = {
        {{"450000000000000.25", "450000000000000.5"}, 1, "900000000000000.75"},
        {{"0.25", "-800000000000000"}, 1, "-799999999999999.75"},
        {{"999999999999"}, 1000, "999999999999000"},
        {{"922337203685477.5807", "922337203685477.5807"}, 1, "1844674407370955.1614"},
        {{"0.1", "0.2"}, 1, "0.3"},
        {{"1.00005", "1"}, 1, "2.00005"},  // finer than four decimals: added as it is
        // Figures past 64 bits of ten-thousandths, alone and added up.
        {{"9,000,000,000,000,000.1234", "1"}, 1, "9000000000000001.1234"},
        {{"1000000000000000.0001"}, 3, "3000000000000000.0003"},
        {{"-123456789012345678901234567890.5", "0.5"}, 1, "-123456789012345678901234567890"},
    };
    for (const auto& c : cases) {
        Spread g;
        g.setMaxCols(1);
        const int n = int(c.figures.size()) * c.repeat;
        g.setMaxRows(n + 1);
        for (int r = 1; r <= n; ++r) g.SetText(1, r, QString::fromLatin1(c.figures[size_t(r - 1) % c.figures.size()]));
        g.setCol(1);
        g.setRow(n + 1);
        g.setFormula(QStringLiteral("SUM(R1C1:R%1C1)").arg(n));
        EXPECT_EQ(g.GetText(1, n + 1), QString::fromLatin1(c.sum)) << c.figures.front();
    }
}

// Figures of 30 digits, each exact alone, whose total 128 bits of ten-thousandths would not hold:
// the total is their sum as a double, never a wrapped figure.
TEST(SpreadFormulas, SumPast128BitsIsNeverWrapped) {
    const int n = 20000;
    spread::Core core;
    spread::Changes ch;
    core.setColCount(1);
    core.setRowCount(n + 1, &ch);
    for (int r = 1; r <= n; ++r) core.setCellText(1, r, QStringLiteral("999999999999999999999999999999"), &ch);
    core.setFormula({1, n + 1, 1, n + 1}, spread::parseFormula(QStringLiteral("SUM(R1C1:R%1C1)").arg(n)), &ch);
    double total = 0;
    ASSERT_TRUE(spread::parseNumber(core.value(1, n + 1), total)) << core.value(1, n + 1).toStdString();
    EXPECT_NEAR(total / 2e34, 1.0, 1e-9) << core.value(1, n + 1).toStdString();
}

TEST(SpreadFormulas, EmptyRangeIsZeroNeverItself) {
    Spread g;
    g.setMaxCols(3);
    g.setMaxRows(1);
    g.setCol(2);
    g.setRow(1);
    g.setFormula("SUM(R1C2:R0C2)");
    EXPECT_EQ(g.GetText(2, 1), "0");
    g.setFormula("SUM(R1C2:R1C2)");  // a range that holds only the cell itself
    EXPECT_EQ(g.GetText(2, 1), "0");
}

TEST(SpreadFormulas, RowRelativeColumnFormulaAndChangeSignals) {
    Spread g;
    g.setMaxCols(10);
    g.setMaxRows(3);
    for (int r = 1; r <= 3; ++r) {
        g.SetText(8, r, QString::number(r * 10));
        g.SetText(9, r, "2");
        g.SetText(10, r, "5");
    }
    g.setCol(4);
    g.setRow(-1);
    g.setFormula("RC8*RC9-RC10");
    EXPECT_EQ(g.GetText(4, 1), "15");
    EXPECT_EQ(g.GetText(4, 3), "55");
    // Rows added later get the formula; a computed column alone does not make a row "data".
    g.setMaxRows(4);
    EXPECT_EQ(g.GetText(4, 4), "0");
    EXPECT_EQ(g.DataRowCnt(), 3);

    std::vector<std::pair<int, int>> changes;
    QObject::connect(&g, &Spread::change, [&](int c, int r) { changes.emplace_back(c, r); });
    g.SetText(9, 2, "3");
    EXPECT_EQ(g.GetText(4, 2), "55");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_pair(4, 2));
}

// A product of a quadrillion or more keeps its whole digits, trailing zeros too.
TEST(SpreadFormulas, LargeProductsKeepTheirTrailingZeros) {
    Spread g;
    g.setMaxCols(3);
    g.setMaxRows(2);
    g.SetText(1, 1, "1000000000");
    g.SetText(2, 1, "2000000");
    g.SetText(1, 2, "-30000000");
    g.SetText(2, 2, "40000000");
    g.setCol(3);
    g.setRow(-1);
    g.setFormula("RC1*RC2");
    EXPECT_EQ(g.GetText(3, 1), "2000000000000000");
    EXPECT_EQ(g.GetText(3, 2), "-1200000000000000");
}

TEST(SpreadFormulas, RemovingAFormulaKeepsItsValue) {
    Spread g;
    fill(g, 3, 3);
    sumRow(g, 2);
    g.setCol(-1);
    g.setRow(4);
    g.setFormula("");
    EXPECT_EQ(g.GetText(2, 4), "6");
    g.SetText(2, 1, "100");
    EXPECT_EQ(g.GetText(2, 4), "6");
    g.setCol(2);
    EXPECT_EQ(g.Formula(), "");
}

TEST(SpreadFormulas, InsertRowsWidensTheRangeAndTheTotalMovesDown) {
    Spread g;
    fill(g, 3, 4);
    sumRow(g, 2);  // total in row 5
    g.setMaxRows(g.MaxRows() + 1);
    g.InsertRows(3, 1);  // inside the summed rows
    EXPECT_EQ(g.GetText(2, 6), "10");
    g.setCol(2);
    g.setRow(6);
    EXPECT_EQ(g.Formula(), "SUM(R1C2:R5C2)");
    g.SetText(2, 3, "100");
    EXPECT_EQ(g.GetText(2, 6), "110");
}

TEST(SpreadFormulas, InsertRowsKeepsTheRowCountAndDropsTheLast) {
    Spread g;
    fill(g, 2, 3);
    g.InsertRows(1, 1);
    EXPECT_EQ(g.MaxRows(), 3);
    EXPECT_EQ(g.GetText(2, 1), "");
    EXPECT_EQ(g.GetText(2, 3), "2");
}

TEST(SpreadFormulas, DeleteRowsShrinksTheRangeAndAnEmptiedSumIsZero) {
    Spread g;
    fill(g, 3, 4);
    sumRow(g, 2);  // row 5
    g.DeleteRows(2, 1);  // removes the 2
    EXPECT_EQ(g.MaxRows(), 5);  // the count stays; an empty row comes in at the bottom
    EXPECT_EQ(g.GetText(2, 4), "8");
    g.setCol(2);
    g.setRow(4);
    EXPECT_EQ(g.Formula(), "SUM(R1C2:R3C2)");
    g.DeleteRows(1, 3);  // every summed row
    EXPECT_EQ(g.GetText(2, 1), "0");
    g.setRow(1);
    EXPECT_EQ(g.Formula(), "SUM(R1C2:R0C2)");
}

TEST(SpreadFormulas, ReDrawOffStillAnswersAfterAWrite) {
    Spread g;
    fill(g, 3, 4);
    sumRow(g, 2);
    g.setReDraw(false);
    g.SetText(2, 1, "11");
    EXPECT_EQ(g.GetText(2, 5), "20");
    g.SetText(2, 4, "0");
    g.setReDraw(true);
    EXPECT_EQ(g.GetText(2, 5), "16");
}

// One empty row before each given row, in one pass: repeated and appended positions, each row
// keeping its texts and settings, the total's range following the rows it summed.
TEST(SpreadFormulas, InsertRowsBeforeManyPlacesKeepsEveryRowsSettings) {
    Spread g;
    fill(g, 3, 5);  // column 2: 1..5
    g.SetText(3, 3, QStringLiteral("셋"));
    g.setRowPinned(3, true);
    g.setCol(-1);
    g.setRow(4);
    g.setBackColor(0x00FFFF);
    sumRow(g, 2);  // row 6 sums rows 1..5
    const std::vector<int> added = g.InsertRowsBefore({1, 3, 3, 6, 7});
    EXPECT_EQ(added, std::vector<int>({1, 4, 5, 9, 11}));
    ASSERT_EQ(g.MaxRows(), 11);
    QStringList col2, col3, pinned;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        col2 << g.GetText(2, r);
        col3 << g.GetText(3, r);
        if (g.RowPinned(r)) pinned << QString::number(r);
    }
    EXPECT_EQ(col2, QStringList({"", "1", "2", "", "", "3", "4", "5", "", "15", ""}));
    EXPECT_EQ(col3, QStringList({"", "", "", "", "", "셋", "", "", "", "", ""}));
    EXPECT_EQ(pinned, QStringList({"6", "10"}));
    EXPECT_EQ(g.CellBackColor(1, 7), 0x00FFFFu);
    g.setCol(2);
    g.setRow(10);
    EXPECT_EQ(g.Formula(), "SUM(R2C2:R8C2)");  // the rows it summed, wherever they went
    g.SetText(2, 2, "100");                     // the 1
    EXPECT_EQ(g.GetText(2, 10), "114");
}

// Cells of one class read and show the same: the class follows the stored text and the format
// the cell shows it in, and a formula waiting to be computed is computed before it is classed.
TEST(SpreadCellClasses, TextAndFormatMakeTheClass) {
    Spread g;
    g.setMaxCols(2);
    g.setColType(1, SpreadCellType::Float);
    g.setColDecimals(1, 0);
    g.setMaxRows(7);
    const char* texts[] = {"10", "1", "10", "2.5", "", "40"};
    for (int r = 1; r <= 6; ++r) g.SetText(1, r, QString::fromUtf8(texts[r - 1]));
    g.setCol(1);
    g.setRow(4);
    g.setTypeFloatDecimalPlaces(1);  // row 4 alone shows a decimal
    g.setRow(7);
    g.setFormula("R2C1*16");
    g.setReDraw(false);            // formulas wait until read
    g.SetText(1, 2, "2.5");        // row 7 becomes 40 when computed
    std::vector<int> classOf;
    const std::vector<int> first = g.CellClasses(1, -5, 99, classOf);
    EXPECT_EQ(classOf, std::vector<int>({0, 1, 0, 2, 3, 4, 4}));
    EXPECT_EQ(first, std::vector<int>({1, 2, 4, 5, 6}));
    for (int a = 1; a <= 7; ++a)
        for (int b = 1; b <= 7; ++b) {
            if (classOf[size_t(a - 1)] != classOf[size_t(b - 1)]) continue;
            EXPECT_EQ(g.GetText(1, a), g.GetText(1, b)) << a << " " << b;
            EXPECT_EQ(g.DisplayText(1, a), g.DisplayText(1, b)) << a << " " << b;
        }
    EXPECT_EQ(g.GetText(1, 2), "3");  // 2.5 at no decimals
    EXPECT_EQ(g.GetText(1, 4), "2.5");

    struct Case {
        int col, row, row2;
        bool same;
    };
    const Case cases[] = {
        {1, 1, 3, true},    // one text, one format
        {1, 2, 4, false},   // one text shown with other decimals
        {1, 6, 7, true},    // a computed formula and a typed figure
        {1, 5, 5, true},    // an empty cell and itself
        {1, 1, 2, false},   // other texts
        {1, 0, 1, false},   // the header row is no cell
        {1, 1, 8, false},   // below the grid
        {3, 1, 1, false},   // right of the grid
    };
    for (const Case& c : cases) EXPECT_EQ(g.SameCell(c.col, c.row, c.row2), c.same) << c.col << " " << c.row << " " << c.row2;

    // Outside the grid nothing is classed.
    EXPECT_TRUE(g.CellClasses(0, 1, 7, classOf).empty());
    EXPECT_TRUE(classOf.empty());
    EXPECT_TRUE(g.CellClasses(3, 1, 7, classOf).empty());
    EXPECT_TRUE(g.CellClasses(1, 5, 4, classOf).empty());
    EXPECT_EQ(g.CellClasses(1, 6, 7, classOf), std::vector<int>({6}));
    EXPECT_EQ(classOf, std::vector<int>({0, 0}));
}

// A column's figures summed in one walk, as CellTenThousandths reads each cell, and the run of
// equal cells a sorted list's walk steps over.
TEST(SpreadCellClasses, SumsAndRunsReadEachCellAsItsClassDoes) {
    Spread g;
    g.setMaxCols(3);
    g.setColType(1, SpreadCellType::Float);
    g.setColDecimals(1, 2);
    g.setColType(3, SpreadCellType::Integer);
    g.setMaxRows(8);
    const char* texts[] = {"1.25", "1.25", "abc", "0.00001", "", "900,000,000,000,000", "1.25", "3"};
    for (int r = 1; r <= 8; ++r) g.SetText(1, r, QString::fromUtf8(texts[r - 1]));
    g.setCol(1);
    g.setRow(7);
    g.setTypeFloatDecimalPlaces(0);  // row 7 alone shows 1.25 as 1
    g.SetText(3, 1, "5");            // column 3 holds one cell; its other rows were never written
    const std::int64_t limit = 922337203685477LL * 10000;

    struct SumCase {
        int col, row, row2;
        std::int64_t limit;
        __int128 sum;
        std::vector<int> others;
    };
    const SumCase sums[] = {
        {1, 1, 8, limit, (12500 + 12500 + 9000000000000000000LL + 10000 + 30000), {3, 4, 5}},
        {1, 1, 8, 100000, (12500 + 12500 + 10000 + 30000), {3, 4, 5}},  // past the limit counts 0
        {1, -3, 2, limit, 25000, {}},                                     // clamped to the grid
        {1, 7, 7, limit, 10000, {}},                                      // the row's own places
        {3, 1, 8, limit, 50000, {2, 3, 4, 5, 6, 7, 8}},                   // rows never written
        {2, 1, 2, limit, 0, {1, 2}},                                      // a text column
        {4, 1, 2, limit, 0, {1, 2}},                                      // right of the grid
    };
    for (const SumCase& c : sums) {
        std::vector<int> others;
        EXPECT_TRUE(g.SumCellFigures(c.col, c.row, c.row2, c.limit, others) == c.sum) << c.col << " " << c.row;
        EXPECT_EQ(others, c.others) << c.col << " " << c.row;
        // Each figure is the one CellTenThousandths gives.
        __int128 oneByOne = 0;
        for (int r = std::max(c.row, 1); r <= std::min(c.row2, g.MaxRows()); ++r)
            if (std::int64_t v; g.CellTenThousandths(c.col, r, v) && v >= -c.limit && v <= c.limit) oneByOne += v;
        EXPECT_TRUE(oneByOne == c.sum) << c.col << " " << c.row;
    }

    struct RunCase {
        int col, row, last, end;
    };
    const RunCase runs[] = {
        {1, 1, 8, 2},   // 1.25 twice
        {1, 6, 8, 6},   // row 7 holds 1.25 at other places: not the same cell
        {1, 2, 1, 2},   // never before its own row
        {1, 8, 99, 8},  // the grid's last row
        {3, 2, 8, 8},   // empty cells never written
        {1, 0, 8, -1},  // the header row is no cell
        {4, 1, 8, 0},   // right of the grid
    };
    for (const RunCase& c : runs) EXPECT_EQ(g.SameCellRunEnd(c.col, c.row, c.last), c.end) << c.col << " " << c.row;
}

// A sum reads a figure exactly before anything asks for its double; the double then is the one the
// text gives, so a sort by number orders as before.
TEST(SpreadCellClasses, AFigureSummedFirstSortsByItsOwnDouble) {
    Spread g;
    g.setMaxCols(1);
    g.setColType(1, SpreadCellType::Float);
    g.setColDecimals(1, 2);
    g.setMaxRows(3);
    g.SetText(1, 1, "0.3");
    g.SetText(1, 2, "0.1");
    g.SetText(1, 3, "0.2");
    std::vector<int> others;
    EXPECT_TRUE(g.SumCellFigures(1, 1, 3, 922337203685477LL * 10000, others) == 6000);
    spread::Core core;
    core.setColCount(1);
    core.setRowCount(1, nullptr);
    core.setCellText(1, 1, "123.45", nullptr);
    std::int64_t exact = 0;
    ASSERT_TRUE(core.texts.tenThousandths(core.cellId(1, 1), exact));
    EXPECT_EQ(exact, 1234500);
    double v = 0, parsed = 0;
    ASSERT_TRUE(core.texts.number(core.cellId(1, 1), v));
    ASSERT_TRUE(spread::parseNumber("123.45", parsed));
    EXPECT_EQ(v, parsed);
    EXPECT_TRUE(core.texts.tenThousandths(core.cellId(1, 1), exact));  // both kept
    g.SortRows(1, true);
    EXPECT_EQ(g.GetText(1, 1), "0.1");
    EXPECT_EQ(g.GetText(1, 3), "0.3");
}

// ---- sorting ----

TEST(SpreadSort, HeaderSortKeepsPinnedRowsAndFormulasFollow) {
    Spread g;
    g.setMaxCols(4);
    g.setMaxRows(5);
    const char* names[] = {"다", "가", "나", "가", "라"};
    const char* amounts[] = {"30", "10", "20", "5", "40"};
    for (int r = 1; r <= 5; ++r) {
        g.SetText(1, r, QString::fromUtf8(names[r - 1]));
        g.SetText(2, r, amounts[r - 1]);
        g.SetText(3, r, "2");
    }
    g.setCol(2);
    g.setRow(-1);
    g.setCellType(SpreadCellType::Number);
    g.setTypeNumberDecPlaces(0);
    g.setCol(4);
    g.setFormula("RC2*RC3");
    // A subtotal after row 3, the total last.
    g.InsertRowsBefore({4});
    g.SetText(1, 4, "[소 계]");
    g.SetText(2, 4, "60");
    g.setRowPinned(4, true);
    g.setCol(4);
    g.setRow(4);
    g.setFormula("");
    sumRow(g, 2);  // row 7 sums rows 1..6

    g.setUserColAction(1);
    SpreadDriver drv(g);
    SpreadEventLog log(g, false);
    drv.clickHeader(1);
    EXPECT_EQ(log.lines, QStringList({"click 1 0", "beforeUserSort 1", "afterUserSort 1"}));
    auto col = [&](int c) {
        QStringList s;
        for (int r = 1; r <= g.MaxRows(); ++r) s << g.GetText(c, r);
        return s;
    };
    EXPECT_EQ(col(1), QStringList({"가", "나", "다", "[소 계]", "가", "라", ""}));
    EXPECT_EQ(col(2), QStringList({"10", "20", "30", "60", "5", "40", "165"}));
    EXPECT_EQ(col(4), QStringList({"20", "40", "60", "0", "10", "80", "0"}));
    drv.clickHeader(2);  // numbers compare as numbers
    EXPECT_EQ(col(2).mid(0, 3), QStringList({"10", "20", "30"}));
    drv.clickHeader(2);  // the second click turns the order round
    EXPECT_EQ(col(2), QStringList({"30", "20", "10", "60", "40", "5", "165"}));
    EXPECT_EQ(col(4).mid(4, 2), QStringList({"80", "10"}));

    // A handler may refuse the sort.
    QObject::connect(&g, &Spread::beforeUserSort, [](int, bool& cancel) { cancel = true; });
    drv.clickHeader(1);
    EXPECT_EQ(g.GetText(1, 1), "다");
}

TEST(SpreadSort, EmptyKeysStayLast) {
    Spread g;
    g.setMaxCols(2);
    g.setMaxRows(5);
    g.SetText(1, 1, "b");
    g.SetText(1, 2, "a");
    g.SortRows(1, false);
    EXPECT_EQ(g.GetText(1, 1), "b");
    EXPECT_EQ(g.GetText(1, 2), "a");
    g.SortRows(1, true);
    EXPECT_EQ(g.GetText(1, 1), "a");
    EXPECT_EQ(g.DataRowCnt(), 2);
}

// ---- columns ----

TEST(SpreadColumns, MoveCarriesHeaderWidthFormatMergeTagAndFormulas) {
    Spread g;
    g.setMaxCols(4);
    g.setMaxRows(2);
    g.SetText(3, 0, "금액");
    g.setColWidth(3, 12);
    g.setCol(3);
    g.setRow(-1);
    g.setCellType(SpreadCellType::Currency);
    g.setTypeCurrencyDecPlaces(0);
    g.setColID("Amount");
    g.setColMerge(SpreadMerge::Always);
    g.SetText(3, 1, "1200");
    g.SetText(3, 2, "800");
    g.setCol(4);
    g.setRow(-1);
    g.setFormula("RC3*2");

    g.MoveColumns(3, 3, 1);
    EXPECT_EQ(g.GetText(1, 0), "금액");
    EXPECT_DOUBLE_EQ(g.ColWidth(1), 12);
    EXPECT_EQ(g.ColIDOf(1), "Amount");
    g.setCol(1);
    EXPECT_EQ(g.ColMerge(), SpreadMerge::Always);
    EXPECT_EQ(g.DisplayText(1, 1), "1,200");
    g.setCol(4);
    g.setRow(-1);
    EXPECT_EQ(g.Formula(), "RC1*2");
    g.SetText(1, 2, "10");
    EXPECT_EQ(g.GetText(4, 2), "20");
}

TEST(SpreadColumns, MoveBlockAndClearKeepCounts) {
    Spread g;
    fill(g, 3, 5);
    g.setCol(1);
    g.setRow(3);
    g.setCol2(3);
    g.setRow2(5);
    g.setDestCol(1);
    g.setDestRow(2);
    g.setBlockMode(true);
    g.setAction(ActionMoveRange);  // close the gap left by row 2
    g.setBlockMode(false);
    EXPECT_EQ(g.GetText(2, 2), "3");
    EXPECT_EQ(g.GetText(2, 4), "5");
    EXPECT_EQ(g.GetText(2, 5), "");
    EXPECT_EQ(g.MaxRows(), 5);
}

TEST(SpreadColumns, JoinedCellsSpanAndFollowColumnInserts) {
    Spread g;  // a totals strip whose columns 4 and 5 show one value
    g.resize(500, 80);
    g.setMaxCols(8);
    g.setMaxRows(1);
    g.AddCellSpan(4, 1, 2, 1);
    g.SetText(4, 1, "12000");
    EXPECT_EQ(g.view()->columnSpan(0, 3), 2);
    EXPECT_EQ(g.GetText(4, 1), "12000");
    g.setCol(2);
    g.setAction(ActionInsertCol);
    EXPECT_EQ(g.view()->columnSpan(0, 3), 1);
    EXPECT_EQ(g.view()->columnSpan(0, 4), 2);
    EXPECT_EQ(g.GetText(5, 1), "12000");
    g.RemoveCellSpan(5, 1);
    EXPECT_EQ(g.view()->columnSpan(0, 4), 1);
}

TEST(SpreadColumns, InsertAndDeleteColumnsShiftDataSettingsAndFormulas) {
    Spread g;
    g.setMaxCols(4);
    g.setMaxRows(2);
    g.SetText(2, 1, "5");
    g.SetText(3, 1, "7");
    g.setCol(3);
    g.setRow(1);
    g.setBackColor(0x00FF00);
    g.setCol(4);
    g.setRow(-1);
    g.setFormula("RC2+RC3");
    EXPECT_EQ(g.GetText(4, 1), "12");
    g.setCol(2);
    g.setRow(1);
    g.setAction(ActionInsertCol);
    EXPECT_EQ(g.MaxCols(), 4);
    EXPECT_EQ(g.GetText(3, 1), "5");
    EXPECT_EQ(g.CellBackColor(4, 1), 0x00FF00u);
    g.setCol(1);
    g.setCol2(1);
    g.setBlockMode(true);
    g.setAction(ActionDeleteCol);
    g.setBlockMode(false);
    EXPECT_EQ(g.GetText(2, 1), "5");
    EXPECT_EQ(g.GetText(3, 1), "7");
    EXPECT_EQ(g.CellBackColor(3, 1), 0x00FF00u);
}

// The direct column setters do what the cursor path (Col = c, Row = -1, then the property) does,
// rows added later included, and leave the cursor where it was.
TEST(SpreadColumns, DirectSettersActAsTheCursorDoes) {
    Spread direct, cursor;
    for (Spread* g : {&direct, &cursor}) {
        g->setMaxCols(3);
        g->setMaxRows(2);
    }
    direct.setColType(2, SpreadCellType::Number);
    direct.setColDecimals(2, 2);
    direct.setColLock(3, true);
    direct.setColWidth(2, 12);
    cursor.setCol(2);
    cursor.setRow(-1);
    cursor.setCellType(SpreadCellType::Number);
    cursor.setTypeNumberDecPlaces(2);
    cursor.setCol(3);
    cursor.setLock(true);
    cursor.setColWidth(2, 12);
    for (Spread* g : {&direct, &cursor}) {
        g->setMaxRows(3);
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c) g->SetText(c, r, QStringLiteral("1234.5"));
    }
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 3; ++c) {
            EXPECT_EQ(direct.DisplayText(c, r), cursor.DisplayText(c, r)) << c << "," << r;
            EXPECT_EQ(direct.IsCellLocked(c, r), cursor.IsCellLocked(c, r)) << c << "," << r;
            EXPECT_EQ(direct.IsCellLocked(c, r), c == 3);
        }
    }
    EXPECT_EQ(direct.DisplayText(2, 3), "1234.50");
    EXPECT_EQ(direct.ColWidth(2), 12);
    EXPECT_EQ(direct.Col(), 1);
    EXPECT_EQ(direct.Row(), 1);
}
