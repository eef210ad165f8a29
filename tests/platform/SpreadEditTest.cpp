// Editing in the grid: the order of its events under a person's hands, keys, the editor, and
// windows opened from its handlers.
#include "platform/ModalRunner.h"
#include "platform/Spread.h"
#include "support/QtPrinters.h"
#include "support/SpreadDriver.h"

#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace pel;

// Readable failures for Qt texts.
using pel::test::SpreadDriver;
using pel::test::SpreadEventLog;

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
    EXPECT_EQ(log.lines, QStringList({"leaveCell 1 1 2 3", "click 2 3", "keyDown 1 0", "keyPress 49", "editMode 2 3 1",
                                      "keyDown 2 0", "keyPress 50", "keyDown Return 0", "keyPress 13", "editMode 2 3 0 1",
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
    EXPECT_EQ(log.lines, QStringList({"keyDown Tab 0", "editMode 2 3 0 0", "leaveCell 2 3 3 3", "editMode 3 3 1"}));
    log.clear();
    // Enter on an untouched cell still ends the edit, so screens can act on it.
    drv.press(Qt::Key_Return);
    EXPECT_EQ(log.lines, QStringList({"keyDown Return 0", "keyPress 13", "editMode 3 3 0 0", "editMode 3 3 1"}));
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

// keyDown and keyUp carry Qt keys, the codes the focus helpers take; a swallowed key does nothing.
TEST_F(SpreadEvents, KeyDownCarriesQtKeys) {
    std::vector<int> down, up;
    QObject::connect(&g, &Spread::keyDown, [&down](int& k, Qt::KeyboardModifiers) {
        down.push_back(k);
        if (k == Qt::Key_Up) k = 0;
    });
    QObject::connect(&g, &Spread::keyUp, [&up](int& k, Qt::KeyboardModifiers) { up.push_back(k); });
    SpreadDriver drv(g);
    drv.clickCell(2, 3);
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Return, Qt::Key_Enter, Qt::Key_F4, Qt::Key_Up}) drv.press(k);
    const std::vector<int> want{Qt::Key_Down, Qt::Key_Return, Qt::Key_Enter, Qt::Key_F4, Qt::Key_Up};
    EXPECT_EQ(down, want);
    EXPECT_EQ(up, want);
    EXPECT_EQ(g.ActiveRow(), 4);  // Down moved, the swallowed Up did not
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

// A figure the cell does not take is reported with what was typed, after the edit's end, so the
// screen can say why; a figure taken or a text cell reports nothing.
TEST_F(SpreadEvents, ARefusedFigureIsReportedWithWhatWasTyped) {
    g.setColType(2, SpreadCellType::Float);
    g.setCol(2);
    g.setRow(-1);
    g.setTypeFloatMin(-100);
    g.setTypeFloatMax(100);
    g.setColType(3, SpreadCellType::Integer);  // no limits of its own
    const struct {
        int col;
        const char* typed;
        const char* reported;  // "" = nothing
        const char* kept;
    } cases[] = {{2, "500", "500", "7"},     {2, "-100.5", "-100.5", "7"}, {2, "1,5", "1,5", "7"},  {2, "-", "-", "7"},
                 {2, ".", ".", "7"},         {2, "100", "", "100"},      {3, "99999999999999", "", "99999999999999"},
                 {3, "12,34", "12,34", "7"}, {4, "abc", "", "abc"}};
    SpreadDriver drv(g);
    for (const auto& c : cases) {
        g.SetText(c.col, 1, "7");
        SpreadEventLog log(g, false);
        QStringList reported;
        const auto conn = QObject::connect(&g, &Spread::figureRefused, [&](int col, int row, const QString& typed) {
            reported << QStringLiteral("figureRefused %1 %2 %3").arg(col).arg(row).arg(typed);
            log.lines << reported.last();
        });
        drv.editCell(c.col, 1, QString::fromLatin1(c.typed));
        QObject::disconnect(conn);
        const QString want = *c.reported ? QStringLiteral("figureRefused %1 1 %2").arg(c.col).arg(c.reported) : QString();
        EXPECT_EQ(reported, want.isEmpty() ? QStringList{} : QStringList{want}) << c.typed;
        EXPECT_EQ(g.GetText(c.col, 1), c.kept) << c.typed;
        if (!want.isEmpty()) {
            // After the edit's end, which reports no change.
            const QStringList order = log.only({"editMode", "figureRefused"});
            EXPECT_EQ(order.mid(order.size() - 2), (QStringList{QStringLiteral("editMode %1 1 0 0").arg(c.col), want}))
                << c.typed;
        }
    }
}

// A number cell's limits as set on its column; a text cell and a cell outside the grid have none.
TEST_F(SpreadEvents, NumberLimitsOfACell) {
    g.setColType(2, SpreadCellType::Number);
    g.setCol(2);
    g.setRow(-1);
    g.setTypeNumberMin(0);
    g.setColType(3, SpreadCellType::Float);
    g.setCol(3);
    g.setTypeFloatMin(-5);
    g.setTypeFloatMax(5);
    g.setRow(2);
    g.setTypeFloatMax(9);  // one cell of its own
    EXPECT_EQ(g.NumberMin(2, 1), 0.0);
    EXPECT_EQ(g.NumberMax(2, 1), std::nullopt);
    EXPECT_EQ(g.NumberMin(3, 1), -5.0);
    EXPECT_EQ(g.NumberMax(3, 1), 5.0);
    EXPECT_EQ(g.NumberMax(3, 2), 9.0);
    EXPECT_EQ(g.NumberMin(1, 1), std::nullopt);
    EXPECT_EQ(g.NumberMin(2, 99), std::nullopt);
}

// A figure typed with more decimals than the cell keeps is refused, never rounded into another
// figure nor read with its point dropped: the cell keeps its figure and the refusal is reported. A
// figure of at most the cell's places (trailing zeros aside) is taken as typed; a figure the program
// writes is still shown at the cell's places.
TEST_F(SpreadEvents, NumberCellsRefuseMoreDecimalsThanTheyKeep) {
    struct Case {
        SpreadCellType type;
        int decimals;
        const char* typed;
        const char* stored;  // nullptr = refused, the old figure kept
    };
    const Case cases[] = {{SpreadCellType::Float, 0, "2.5", nullptr},    {SpreadCellType::Float, 0, "2.4", nullptr},
                          {SpreadCellType::Integer, 0, "7.6", nullptr},  {SpreadCellType::Float, 1, "1.25", nullptr},
                          {SpreadCellType::Float, 2, "1.555", nullptr},  {SpreadCellType::Float, 0, "1,234.5", nullptr},
                          {SpreadCellType::Float, 2, "-900000000000000.255", nullptr},
                          {SpreadCellType::Float, 0, "800000000000000.5", nullptr},
                          {SpreadCellType::Float, 2, "1.5", "1.5"},      {SpreadCellType::Float, 2, "1.55", "1.55"},
                          {SpreadCellType::Float, 0, "2.0", "2"},        {SpreadCellType::Integer, 0, "8.00", "8"},
                          {SpreadCellType::Float, 1, "1,234.50", "1234.5"},
                          // More digits than a double holds: taken from the typed digits.
                          {SpreadCellType::Float, 2, "123456789012345.67", "123456789012345.67"},
                          {SpreadCellType::Float, 0, "800000000000001", "800000000000001"}};
    for (const Case& c : cases) {
        g.setCol(2);
        g.setRow(-1);
        g.setCellType(c.type);
        if (c.type == SpreadCellType::Float) g.setTypeFloatDecimalPlaces(c.decimals);
        g.SetText(2, 1, "7");
        QStringList reported;
        const auto conn = QObject::connect(&g, &Spread::figureRefused,
                                           [&](int, int, const QString& typed) { reported << typed; });
        SpreadDriver drv(g);
        drv.editCell(2, 1, QString::fromLatin1(c.typed));
        QObject::disconnect(conn);
        EXPECT_EQ(g.GetText(2, 1).remove(QLatin1Char(',')), QString::fromLatin1(c.stored ? c.stored : "7")) << c.typed;
        EXPECT_EQ(reported, c.stored ? QStringList{} : QStringList{QString::fromLatin1(c.typed)}) << c.typed;
    }
    // What the program writes keeps its own figure, shown at the cell's places.
    g.setCol(2);
    g.setRow(-1);
    g.setCellType(SpreadCellType::Float);
    g.setTypeFloatDecimalPlaces(0);
    g.SetText(2, 1, "2.5");
    EXPECT_EQ(g.DisplayText(2, 1), "3");
    EXPECT_EQ(g.NumberPlaces(2, 1), 0);
    EXPECT_EQ(g.NumberPlaces(1, 1), std::nullopt);  // a text cell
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
