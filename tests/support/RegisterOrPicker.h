#pragma once
// A book's register window or its pick list (customers, suppliers), as station A has it open, for
// tests that delete the record a list shows while another station changes it. Both are made, the
// one named shown.
#include <gtest/gtest.h>

#include <QPushButton>

#include "db/Sql.h"
#include "platform/Spread.h"
#include "support/ScriptedPrompter.h"
#include "support/SpreadDriver.h"

namespace pel::test {

template <class Register, class Picker>
struct RegisterOrPicker {
    RegisterOrPicker(sql::Database& db, bool picker) : reg(db), pick(db), picker(picker) {}

    Spread& grid() { return picker ? *pick.spList : *reg.spList; }

    // Shows the list with every record: it holds rows rows (the pick list finds that many).
    void show(int rows) {
        if (picker) {
            pick.show();
            ASSERT_EQ(pick.FindRecords(QString()), rows);
        } else {
            reg.show();
            reg.RefreshSheet();
        }
        SpreadDriver::flush();
        ASSERT_EQ(grid().MaxRows(), rows);
    }

    // 삭제 of the record on row, its cell in col clicked and the question answered 예.
    void deleteAt(int col, int row, ScriptedPrompter& prompts) {
        SpreadDriver(grid()).clickCell(col, row);
        prompts.answer(MsgAnswer::Yes);
        if (picker)
            pick.ProcDelete();
        else
            reg.btnDelete->click();
        SpreadDriver::flush();
    }

    Register reg;
    Picker pick;
    const bool picker;
};

}  // namespace pel::test
