#pragma once
// Registers the product and stock screens with the main window's menu (ProductRegisterWindow, StockCorrectionWindow,
// StockCorrectionHistoryWindow, PeriodStockWindow) and the product search dialog with the lookup driver.
namespace pel {

void RegisterProductScreens();

}  // namespace pel
