#pragma once
// Registers the screens of table names, reservations and the memo pad with the main window (the
// table-name register "FrmEnterTableName", the reservation book "FrmReservation" that the
// start-of-day save also opens, the memo pad "FrmMiniNotePad" behind the table map's memo button)
// and the table-name picker with the lookup driver.
namespace pel {

void RegisterReservationScreens();

}  // namespace pel
