// The grid control: values and formats, formulas through every row operation, sorting, and the
// order of its events under a person's hands.
#include "platform/ModalRunner.h"
#include "platform/Spread.h"
#include "support/SpreadDriver.h"

#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QTest>
#include <QTableView>
#include <gtest/gtest.h>

using namespace pel;

// Readable failures for Qt texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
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

// ---- events ----

class SpreadEvents : public ::testing::Test {
protected:
    void SetUp() override {
        g.resize(600, 300);
        g.setMaxCols(4);
        g.setMaxRows(6);
    }
    Spread g;
};

TEST_F(SpreadEvents, TypingThenEnterInAPlainGrid) {
    SpreadDriver drv(g);
    SpreadEventLog log(g);
    drv.clickCell(2, 3);
    drv.type("12");
    drv.press(Qt::Key_Return);
    EXPECT_EQ(log.lines, QStringList({"leaveCell 1 1 2 3", "click 2 3", "keyDown 49 0", "keyPress 49", "editMode 2 3 1",
                                      "keyDown 50 0", "keyPress 50", "keyDown 13 0", "keyPress 13", "editMode 2 3 0 1",
                                      "change 2 3"}));
    EXPECT_EQ(g.GetText(2, 3), "12");
    EXPECT_EQ(g.ActiveRow(), 3);  // Enter stays on the cell unless told otherwise
    log.clear();
    drv.press(Qt::Key_Tab);  // Tab moves between cells, not out of the grid
    drv.press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(log.only({"leaveCell"}), QStringList({"leaveCell 2 3 3 3", "leaveCell 3 3 2 3"}));
}

TEST(SpreadKeys, EscOutsideAnEditBelongsToTheWindow) {
    QDialog dlg;
    auto* g = new Spread(&dlg);
    g->resize(300, 200);
    g->setMaxCols(3);
    g->setMaxRows(3);
    dlg.resize(320, 220);
    SpreadDriver drv(*g);
    drv.clickCell(1, 1);
    drv.type("ab");
    drv.press(Qt::Key_Escape);  // restores the text, the dialog stays
    EXPECT_TRUE(dlg.isVisible());
    drv.press(Qt::Key_Return);
    EXPECT_EQ(g->GetText(1, 1), "");
    drv.press(Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST_F(SpreadEvents, PermanentEditorArrowsTabAndUnchangedEnter) {
    g.setEditModePermanent(true);
    g.setEditModeReplace(true);
    g.SetText(2, 2, "old");
    SpreadDriver drv(g);
    SpreadEventLog log(g);
    drv.clickCell(2, 2);
    // The grid had the focus, so its editor was open on (1, 1).
    EXPECT_EQ(log.lines, QStringList({"editMode 1 1 0 0", "leaveCell 1 1 2 2", "editMode 2 2 1", "click 2 2"}));
    log.clear();
    drv.type("새");  // replaces the whole text
    drv.press(Qt::Key_Down);
    EXPECT_EQ(log.only({"editMode", "leaveCell", "change"}),
              QStringList({"editMode 2 2 0 1", "change 2 2", "leaveCell 2 2 2 3", "editMode 2 3 1"}));
    EXPECT_EQ(g.GetText(2, 2), "새");
    log.clear();
    drv.press(Qt::Key_Tab);
    EXPECT_EQ(log.lines, QStringList({"keyDown 9 0", "editMode 2 3 0 0", "leaveCell 2 3 3 3", "editMode 3 3 1"}));
    log.clear();
    // Enter on an untouched cell still ends the edit, so screens can act on it.
    drv.press(Qt::Key_Return);
    EXPECT_EQ(log.lines, QStringList({"keyDown 13 0", "keyPress 13", "editMode 3 3 0 0", "editMode 3 3 1"}));
    log.clear();
    drv.press(Qt::Key_Left);
    drv.press(Qt::Key_Up);
    EXPECT_EQ(log.only({"leaveCell"}), QStringList({"leaveCell 3 3 2 3", "leaveCell 2 3 2 2"}));
}

TEST_F(SpreadEvents, CancelledLeaveKeepsTheCellAndItsEditor) {
    g.setEditModePermanent(true);
    SpreadDriver drv(g);
    drv.clickCell(2, 2);
    SpreadEventLog log(g);
    log.cancelNextLeave = true;
    drv.type("5");
    drv.press(Qt::Key_Down);
    EXPECT_EQ(log.only({"editMode", "leaveCell"}),
              QStringList({"editMode 2 2 0 1", "leaveCell 2 2 2 3", "editMode 2 2 1"}));
    EXPECT_EQ(g.ActiveRow(), 2);
    EXPECT_EQ(g.GetText(2, 2), "5");
    EXPECT_TRUE(g.EditMode());
}

TEST_F(SpreadEvents, EnterActionMovesAndEscapeRestores) {
    g.setEditEnterAction(SpreadEnterAction::Down);
    g.SetText(1, 1, "keep");
    SpreadDriver drv(g);
    drv.clickCell(1, 1);
    drv.type("xyz");
    drv.press(Qt::Key_Escape);
    SpreadEventLog log(g, false);
    drv.press(Qt::Key_Return);
    EXPECT_EQ(log.lines, QStringList({"editMode 1 1 0 0", "leaveCell 1 1 1 2"}));
    EXPECT_EQ(g.GetText(1, 1), "keep");
    EXPECT_EQ(g.ActiveRow(), 2);
}

TEST_F(SpreadEvents, KeyHandlersCanSwallowKeys) {
    QObject::connect(&g, &Spread::keyPress, [](int& a) {
        if (a == 'x') a = 0;
        if (a == 'a') a = 'A';
    });
    SpreadDriver drv(g);
    drv.clickCell(1, 2);
    drv.type("axa");
    drv.press(Qt::Key_Return);
    EXPECT_EQ(g.GetText(1, 2), "AA");
}

TEST_F(SpreadEvents, NumberCellsRefuseWhatIsNotANumber) {
    g.setCol(2);
    g.setRow(-1);
    g.setCellType(SpreadCellType::Float);
    g.setTypeFloatDecimalPlaces(0);
    g.setTypeFloatMax(100);
    g.setTypeFloatSeparator(true);
    g.SetText(2, 1, "7");
    SpreadDriver drv(g);
    SpreadEventLog log(g, false);
    drv.editCell(2, 1, "1a2");  // the letter is not taken
    EXPECT_EQ(g.GetText(2, 1), "12");
    drv.editCell(2, 1, "500");  // above the range: the old value stays
    EXPECT_EQ(g.GetText(2, 1), "12");
    EXPECT_EQ(log.only({"editMode"}).last(), "editMode 2 1 0 0");
}

TEST_F(SpreadEvents, LockedCellsAndRowModeAreNotEdited) {
    g.setCol(1);
    g.setRow(-1);
    g.setLock(true);
    SpreadDriver drv(g);
    SpreadEventLog log(g, false);
    drv.clickCell(1, 2);
    drv.type("9");
    EXPECT_EQ(log.only({"editMode"}), QStringList());
    g.setOperationMode(OperationRow);
    drv.clickCell(3, 4);
    drv.type("9");
    EXPECT_EQ(log.only({"editMode"}), QStringList());
    EXPECT_EQ(g.ActiveRow(), 4);
    EXPECT_EQ(g.GetText(3, 4), "");
}

TEST_F(SpreadEvents, CheckBoxClickEndsAnEditWithAChange) {
    g.setCol(4);
    g.setRow(-1);
    g.setCellType(SpreadCellType::CheckBox);
    g.SetText(4, 2, "0");
    SpreadDriver drv(g);
    SpreadEventLog log(g, false);
    drv.clickCell(4, 2);
    EXPECT_EQ(log.lines, QStringList({"leaveCell 1 1 4 2", "editMode 4 2 1", "editMode 4 2 0 1", "change 4 2", "click 4 2"}));
    EXPECT_EQ(g.GetText(4, 2), "1");
    drv.press(Qt::Key_Space);
    EXPECT_EQ(g.GetText(4, 2), "0");
}

TEST_F(SpreadEvents, DoubleClickOnHeaderAndCell) {
    SpreadDriver drv(g);
    SpreadEventLog log(g, false);
    QTest::mouseDClick(g.view()->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
                       QPoint(g.view()->horizontalHeader()->sectionViewportPosition(2) + 5, 5));
    EXPECT_TRUE(log.lines.contains("dblClick 3 0"));
    log.clear();
    drv.doubleClickCell(2, 2);
    EXPECT_TRUE(log.lines.contains("dblClick 2 2"));
    EXPECT_TRUE(g.EditMode()) << log.lines.join(", ").toStdString();
}

TEST_F(SpreadEvents, HangulThroughTheInputMethod) {
    SpreadDriver drv(g);
    drv.clickCell(1, 3);
    drv.commitText("된장찌개");
    drv.press(Qt::Key_Return);
    EXPECT_EQ(g.GetText(1, 3), "된장찌개");
}

TEST_F(SpreadEvents, ModalWindowFromAnEditEndRunsAfterTheEditorClosed) {
    g.setEditModePermanent(true);
    bool editorOpenInDialog = true;
    int dialogs = 0;
    QString valueSeen;
    setModalHandler([&](QDialog& d) {
        ++dialogs;
        editorOpenInDialog = g.EditMode() && g.ActiveRow() == 1;
        valueSeen = g.GetText(1, 1);
        d.reject();
    });
    QObject::connect(&g, &Spread::editMode, [&](int, int r, int mode, bool changed) {
        if (mode == 0 && changed && r == 1) {
            g.runAfterEdit([&] {
                QDialog dlg(&g);
                runModal(dlg);
            });
        }
    });
    SpreadDriver drv(g);
    drv.clickCell(1, 1);
    drv.type("abc");
    drv.press(Qt::Key_Down);
    setModalHandler({});
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(editorOpenInDialog);
    EXPECT_EQ(valueSeen, "abc");
    EXPECT_EQ(g.ActiveRow(), 2);
}

TEST_F(SpreadEvents, ModalWindowOpenedInsideLeaveCellFindsTheValueStored) {
    g.setEditModePermanent(true);
    bool editorOpen = true;
    QString valueSeen;
    setModalHandler([&](QDialog& d) {
        editorOpen = g.EditMode();
        valueSeen = g.GetText(2, 1);
        d.accept();
    });
    QObject::connect(&g, &Spread::leaveCell, [&](int, int, int, int, bool&) {
        QDialog dlg(&g);
        runModal(dlg);
    });
    SpreadDriver drv(g);
    drv.clickCell(2, 1);
    drv.type("77");
    SpreadEventLog log(g, false);
    drv.press(Qt::Key_Down);
    setModalHandler({});
    EXPECT_FALSE(editorOpen);
    EXPECT_EQ(valueSeen, "77");
    EXPECT_EQ(log.lines, QStringList({"editMode 2 1 0 1", "change 2 1", "leaveCell 2 1 2 2", "editMode 2 2 1"}));
}

TEST_F(SpreadEvents, UserColumnResizeIsReported) {
    SpreadDriver drv(g);
    SpreadEventLog log(g, false);
    g.setColWidth(2, 20);  // by the program: no event
    EXPECT_TRUE(log.lines.isEmpty());
    g.view()->horizontalHeader()->resizeSection(1, 150);  // as a drag does
    EXPECT_EQ(log.lines, QStringList({"colWidthChange 2 2"}));
    EXPECT_GT(g.ColWidth(2), 15);
}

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
namespace {
struct TeardownWatch {
    bool bodyGone = false;
    QStringList heard, late;
};
class GridForm : public QWidget {
public:
    explicit GridForm(TeardownWatch& w) : watch(w) {
        resize(600, 300);
        auto* lay = new QVBoxLayout(this);
        grid = new Spread(this);
        other = new QLineEdit(this);
        lay->addWidget(grid);
        lay->addWidget(other);
        grid->setMaxCols(3);
        grid->setMaxRows(3);
        grid->setEditModePermanent(true);
        auto note = [&w](const QString& what) { (w.bodyGone ? w.late : w.heard) << what; };
        connect(grid, &Spread::editMode, this, [note](int c, int r, int mode, bool) {
            note(QStringLiteral("editMode %1 %2 %3").arg(c).arg(r).arg(mode));
        });
        connect(grid, &Spread::change, this, [note](int c, int r) { note(QStringLiteral("change %1 %2").arg(c).arg(r)); });
        connect(grid, &Spread::lostFocus, this, [note] { note(QStringLiteral("lostFocus")); });
    }
    ~GridForm() override { watch.bodyGone = true; }
    TeardownWatch& watch;
    Spread* grid = nullptr;
    QLineEdit* other = nullptr;
};
}  // namespace

TEST(SpreadTeardown, AFormBeingDestroyedHearsNothingMoreFromItsGrid) {
    TeardownWatch w;
    auto* form = new GridForm(w);
    SpreadDriver drv(*form->grid);
    // While the form lives, the focus leaving the grid ends the edit and tells the form.
    drv.clickCell(2, 2);
    drv.type("7");
    form->other->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(w.heard.contains("editMode 2 2 0")) << w.heard.join(", ").toStdString();
    EXPECT_TRUE(w.heard.contains("change 2 2"));
    EXPECT_TRUE(w.heard.contains("lostFocus"));
    EXPECT_EQ(form->grid->GetText(2, 2), "7");

    // Then the window is destroyed outright with an edit open in the grid.
    form->grid->view()->setFocus(Qt::OtherFocusReason);
    drv.clickCell(3, 3);
    drv.type("8");
    ASSERT_NE(form->grid->editor(), nullptr);
    ASSERT_TRUE(form->grid->editor()->hasFocus());
    delete form;
    EXPECT_TRUE(w.bodyGone);
    EXPECT_TRUE(w.late.isEmpty()) << w.late.join(", ").toStdString();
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
