// The grid's view: half a million rows shown and scrolled, merged runs and the colours they are
// painted with.
#include "platform/Spread.h"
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

TEST(SpreadLarge, HalfAMillionRowsShownScrolledAndEdited) {
    Spread g;
    g.resize(500, 300);
    g.setMaxCols(3);
    g.setReDraw(false);
    g.setMaxRows(500000);
    for (int r = 1; r <= 500000; ++r) g.SetText(1, r, QString::number(r));
    g.setReDraw(true);
    SpreadDriver drv(g);
    g.SetActiveCell(2, 499999);
    drv.clickCell(2, 500000);
    drv.type("끝");
    drv.press(Qt::Key_Return);
    EXPECT_EQ(g.GetText(2, 500000), "끝");
    EXPECT_EQ(g.DataRowCnt(), 500000);
    g.setColWidth(3, 0);
    EXPECT_EQ(g.view()->columnWidth(2), 0);
}

TEST(SpreadColumns, MergeRunsAlwaysAndRestricted) {
    Spread g;
    g.setMaxCols(3);
    g.setMaxRows(7);
    // day | category | item ; a total row at 7
    const char* day[] = {"1일", "1일", "1일", "2일", "2일", "2일", "1일"};
    const char* cat[] = {"주류", "주류", "찌개", "찌개", "찌개", "", "주류"};
    for (int r = 1; r <= 7; ++r) {
        g.SetText(1, r, QString::fromUtf8(day[r - 1]));
        g.SetText(2, r, QString::fromUtf8(cat[r - 1]));
    }
    g.setRowPinned(7, true);
    g.setCol(1);
    g.setRow(-1);
    g.setColMerge(SpreadMerge::Always);
    g.setCol(2);
    g.setColMerge(SpreadMerge::Restricted);
    auto span = [&](int c, int r) {
        int a, b;
        g.MergeSpan(c, r, a, b);
        return std::make_pair(a, b);
    };
    EXPECT_EQ(span(1, 2), std::make_pair(1, 3));
    EXPECT_EQ(span(1, 7), std::make_pair(7, 7));  // the total row stands alone
    EXPECT_EQ(span(2, 1), std::make_pair(1, 2));
    EXPECT_EQ(span(2, 3), std::make_pair(3, 3));  // "찌개" crosses the day boundary: not merged
    EXPECT_EQ(span(2, 4), std::make_pair(4, 5));
    EXPECT_EQ(span(2, 6), std::make_pair(6, 6));  // empty cells never merge
    g.setCol(2);
    g.setColMerge(SpreadMerge::Always);
    EXPECT_EQ(span(2, 3), std::make_pair(3, 5));
    EXPECT_EQ(span(3, 3), std::make_pair(3, 3));  // a column without merging
}

TEST(SpreadColumns, MergedCellTakesARowColourOnlyWhenTheWholeRunHasIt) {
    Spread g;
    g.resize(400, 200);
    g.setMaxCols(2);
    g.setMaxRows(4);
    const char* cls[] = {"주류", "주류", "주류", "찌개"};
    for (int r = 1; r <= 4; ++r) {
        g.SetText(1, r, QString::fromUtf8(cls[r - 1]));
        g.SetText(2, r, QStringLiteral("P%1").arg(r));
    }
    g.setCol(1);
    g.setRow(-1);
    g.setColMerge(SpreadMerge::Always);
    auto paintRow = [&](int r, VbColor back, VbColor fore) {
        g.setCol(-1);
        g.setRow(r);
        g.setBackColor(back);
        g.setForeColor(fore);
    };
    paintRow(1, 0xE0FFE0, 0xFA5000);  // the first product of the class is marked
    paintRow(4, 0xE0FFE0, 0xFA5000);  // a class of one product: its cell is that row's
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(g.CellBackColor(1, r), 0xFFFFFFu) << r;
        EXPECT_EQ(g.CellForeColor(1, r), 0u) << r;
    }
    EXPECT_EQ(g.CellBackColor(2, 1), 0xE0FFE0u);  // the product's own cells keep the row colour
    EXPECT_EQ(g.CellForeColor(2, 1), 0xFA5000u);
    EXPECT_EQ(g.CellForeColor(1, 4), 0xFA5000u);

    // Drawn as reported: the middle of the merged class cell is not the first product's colour.
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    const QImage shot = g.view()->viewport()->grab().toImage();
    const QRect top = g.cellRect(1, 1), mark = g.cellRect(2, 1);
    EXPECT_EQ(shot.pixelColor(top.left() + 2, top.top() + 2), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(mark.left() + 2, mark.top() + 2), QColor(0xE0, 0xFF, 0xE0));

    // Every row of the run marked: the merged cell is marked too.
    paintRow(2, 0xE0FFE0, 0xFA5000);
    paintRow(3, 0xE0FFE0, 0xFA5000);
    EXPECT_EQ(g.CellBackColor(1, 2), 0xE0FFE0u);
    EXPECT_EQ(g.CellForeColor(1, 2), 0xFA5000u);

    // Mixed rows under a column colour and odd/even colours: the column decides, else the top row's
    // odd/even colour.
    paintRow(2, 0xFFFFFF, 0);
    g.SetOddEvenRowColor(0xFFFFFF, 0, 0xF5F5F5, 0);
    EXPECT_EQ(g.CellBackColor(1, 2), 0xFFFFFFu);
    g.setCol(1);
    g.setRow(-1);
    g.setBackColor(0xE1E1E1);
    EXPECT_EQ(g.CellBackColor(1, 3), 0xE1E1E1u);
}

// A form that listens to its grid and does nothing about it in its destructor.
