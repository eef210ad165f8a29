#pragma once
// Registers the table-service screens with the main window (the table map "FrmTrade", opened by
// the start-of-day save; the order-staff register "FrmCharge") and plugs the on-screen keypad into
// the start-of-day window.
namespace pel {

void RegisterTableScreens();

}  // namespace pel
