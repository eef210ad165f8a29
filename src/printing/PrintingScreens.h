#pragma once
// Plugs printing into the rest of the program: the printer-assignment menu items, the table map's
// drawer button, the menu board's print button, and the receipt printer and drawer of the payment.
namespace pel {
void RegisterPrintingScreens();
}
