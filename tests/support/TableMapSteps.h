#pragma once
// The table map as the counter reaches it once its command has opened it, and a table seated on it.
#include <QApplication>
#include <QDialog>

#include "platform/ModalRunner.h"
#include "tables/Keypad.h"
#include "tables/TableMap.h"

namespace pel::test {

// The table map the application holds (the last made); null when there is none.
inline TableMapWindow* shownTableMap() {
    TableMapWindow* map = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* m = qobject_cast<TableMapWindow*>(w)) map = m;
    return map;
}

// The table's button clicked and the keypad answered with the guest count (1 to 9): the table is
// seated, and its next click opens its board.
inline void seatTable(TableMapWindow& map, int table, int guests) {
    const ModalHandler prev = setModalHandler([guests](QDialog& d) {
        auto& pad = dynamic_cast<OnScreenKeypad&>(d);
        pad.pressDigit(guests);
        pad.comit->click();
    });
    map.button(table)->click();
    setModalHandler(prev);
}

}  // namespace pel::test
