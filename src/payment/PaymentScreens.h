#pragma once
// Registers the payment screens: the card-fee register "FrmCard" with the main window, and the
// menu board's pay button, which opens the payment screen of the board's table.
namespace pel {

void RegisterPaymentScreens();

}  // namespace pel
