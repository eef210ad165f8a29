#pragma once
// Registers the credit screens under their form names (the main window's menu items
// "FrmClient4Sale", "FrmCredit", "FrmReceiveList"), the customer picker and the customer entry
// dialog of the lookup driver, and the credit side of the payment screen (the credit dialog and
// the booking the close-sale transaction runs).
namespace pel {

void RegisterCreditScreens();

}  // namespace pel
