// The grid's data core built and run on its own: this program links Qt Core and nothing else.
#include "platform/SpreadCore.h"

#include <gtest/gtest.h>

using namespace pel;

// The data core stands on its own, without a widget: values, a total formula that follows every
// write (reporting the cell it changed), and a sort that keeps the pinned total row last.
TEST(SpreadCore, ListWithATotalRowWithoutAWindow) {
    spread::Core c;
    spread::Changes ch;
    c.setColCount(2);
    c.setRowCount(4, &ch);
    const char* names[] = {"다", "가", "나"};
    for (int r = 1; r <= 3; ++r) {
        c.setCellText(1, r, QString::fromUtf8(names[r - 1]), &ch);
        c.setCellText(2, r, QString::number(r * 10), &ch);
    }
    c.setRowPinned(4, true);
    c.setFormula({2, 4, 2, 4}, spread::parseFormula(QStringLiteral("SUM(R1C2:R3C2)")), &ch);
    EXPECT_EQ(c.value(2, 4), "60");
    ch.clear();
    c.setCellText(2, 1, QStringLiteral("15"), &ch);
    EXPECT_EQ(c.value(2, 4), "65");
    EXPECT_EQ(ch, spread::Changes({{2, 4}}));
    c.sortRows(1, true, 1, -1, &ch);
    EXPECT_EQ(c.value(1, 1), "가");
    EXPECT_EQ(c.value(2, 1), "20");
    EXPECT_EQ(c.value(1, 3), "다");
    EXPECT_EQ(c.value(2, 3), "15");
    EXPECT_EQ(c.value(2, 4), "65");
}
