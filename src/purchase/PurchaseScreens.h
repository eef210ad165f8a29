#pragma once
// Registers the purchase book ("FrmPurchase") and the payments list ("FrmPayList") with the main
// window's menu. Called once from main.cpp.
namespace pel {
void RegisterPurchaseScreens();
}
