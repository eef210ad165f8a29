#pragma once
// The grid's value types and codes: colours, cell types, actions and the other numbered settings.
// Shared by the widget (Spread.h) and its data core, which is built without Qt Widgets.
#include <QtCore/qnamespace.h>

namespace pel {

using VbColor = unsigned int;  // 0xBBGGRR

// Cell type codes as the old control numbered them.
enum class SpreadCellType : int {
    Edit = 1,        // text, with an optional maximum length
    Float = 2,       // number with decimals, range and separator
    Integer = 3,     // whole number with range
    StaticText = 5,  // shown, never edited
    CheckBox = 10,   // "1" ticked, "0" (or "") not
    Currency = 12,   // money without a currency symbol
    Number = 13,     // number with decimals and optional separator
};

// Action codes (setAction). Only these are supported.
enum SpreadAction : int {
    ActionActiveCell = 0,  // make Col/Row the active cell
    ActionGotoCell = 1,    // scroll Col/Row into view
    ActionSelectBlock = 2, // select the block
    ActionClear = 3,       // clear the texts and formulas of the block (formats and colours stay)
    ActionDeleteCol = 4,   // delete columns Col..Col2
    ActionDeleteRow = 5,   // delete rows Row..Row2
    ActionInsertCol = 6,   // insert one column at Col
    ActionInsertRow = 7,   // insert one row at Row
    ActionReCalc = 11,     // recalculate every formula
    ActionClearText = 12,  // clear only the texts of the block (formulas stay)
    ActionMoveRange = 20,  // move the block to DestCol/DestRow
    ActionSort = 25,       // sort rows Row..Row2 by SortKey (pinned rows stay)
};

// Enter comes as Qt::Key_Return from the main keyboard and as Qt::Key_Enter from the keypad.
constexpr bool isEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

enum class SpreadMerge : int { None = 0, Always = 1, Restricted = 2 };

// OperationMode codes: 0 normal (cell mode), 1 read only, 2 row mode (the whole active row is
// highlighted, nothing is edited), 3 single selection.
enum SpreadOperationMode : int { OperationNormal = 0, OperationReadOnly = 1, OperationRow = 2, OperationSingle = 3 };

// What Enter does after ending the edit: stay (the old default), go down, go right, or go to the
// next cell (right, then the first column of the next row).
enum class SpreadEnterAction : int { None = 0, Up = 1, Down = 2, Left = 3, Right = 4, Next = 5 };

// UnitType: 0 normal units (ColWidth in characters, RowHeight in points), 2 twips.
enum SpreadUnitType : int { UnitNormal = 0, UnitTwips = 2 };

// Horizontal alignment codes (TypeHAlign): 0 left, 1 right, 2 centre; vertical (TypeVAlign): 0 top,
// 1 bottom, 2 centre. -1 = the type's default (numbers right, text left, vertically centred).
enum SpreadHAlign : int { HAlignDefault = -1, HAlignLeft = 0, HAlignRight = 1, HAlignCenter = 2 };
enum SpreadVAlign : int { VAlignDefault = -1, VAlignTop = 0, VAlignBottom = 1, VAlignCenter = 2 };

}  // namespace pel
