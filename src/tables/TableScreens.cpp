#include "tables/TableScreens.h"

#include <QLineEdit>

#include "shell/FrmUser.h"
#include "shell/ScreenRegistry.h"
#include "tables/Keypad.h"

namespace pel {

void RegisterTableScreens() {
    // The start-of-day boxes: the keypad starts from the box's value and writes back into it.
    SetNumberKeypad([](QLineEdit* target, const QString& caption, QWidget* anchor) {
        RunNumberKeypad(TextTarget::of(target), caption, target->text(), anchor, 0);
    });
}

}  // namespace pel
