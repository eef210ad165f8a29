#pragma once
// Registers the shop-record, data-folder and help windows under the names the main window and the
// later screens open them by ("FrmTrader", "FrmPath", "frm메모장").
namespace pel {
void RegisterMiscScreens();
}
