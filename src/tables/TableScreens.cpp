#include "tables/TableScreens.h"

#include <QLineEdit>
#include <QPointer>

#include "common/FormHelpers.h"
#include "db/DbHandles.h"

#include "shell/StartOfDayDialog.h"
#include "shell/ScreenRegistry.h"
#include "tables/Keypad.h"
#include "tables/MenuBoard.h"
#include "tables/StaffScreens.h"
#include "tables/TableMap.h"

namespace pel {

void RunStartOfDayKeypad(QLineEdit* target, const QString& caption, QWidget* anchor,
                         const std::optional<KeypadMoney>& money) {
    RunNumberKeypad(TextTarget::of(target), caption, target->text(), anchor, 0, OnScreenKeypad::FirstKey::Appends,
                    money ? std::optional<OnScreenKeypad::Money>(
                                OnScreenKeypad::Money{.field = money->field, .decimals = money->decimals})
                          : std::nullopt);
}

void RegisterTableScreens() {
    SetNumberKeypad(RunStartOfDayKeypad);

    // The map: opened by the start-of-day save (and again by each later save).
    registerScreen(QString::fromLatin1(TableMapWindow::kFormName), [] { OpenTableMap(); });
    // One board for every table, kept by the map and shown in front for the table clicked.
    SetMenuBoardOpener([](TableMapWindow& map, QWidget* existing, int tableNo) -> QWidget* {
        auto* board = qobject_cast<MenuBoardWindow*>(existing);
        const bool fresh = !board;
        if (fresh) board = new MenuBoardWindow(gDBBasic, &map);
        board->InitForm(tableNo);
        showChild(board);
        if (fresh) CenterForm(board, true);
        return board;
    });

    // One register window: opening it again brings the loaded one forward with its list read again.
    registerScreen(QString::fromLatin1(StaffRegisterWindow::kFormName), [] {
        static QPointer<StaffRegisterWindow> staff;
        const bool fresh = !staff;
        if (fresh) staff = new StaffRegisterWindow(gDBBasic);
        staff->InitForm();
        showChild(staff.data());
        if (fresh) CenterForm(staff.data(), true);
    });
}

}  // namespace pel
