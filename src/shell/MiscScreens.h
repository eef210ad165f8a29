#pragma once
// Registers the shop-record and data-folder screens with the main window.
namespace pel {
void RegisterMiscScreens();
}
