#pragma once
// Registers the table-service screens with the main window (the table map "FrmTrade", opened by
// the start-of-day save; the order-staff register "FrmCharge") and plugs the on-screen keypad into
// the start-of-day window.
#include <optional>

#include <QString>

#include "shell/StartOfDayDialog.h"

class QLineEdit;
class QWidget;

namespace pel {

void RegisterTableScreens();

// The keypad of the start-of-day boxes: it starts from the box's value and writes back into it.
void RunStartOfDayKeypad(QLineEdit* target, const QString& caption, QWidget* anchor,
                         const std::optional<KeypadMoney>& money);

}  // namespace pel
