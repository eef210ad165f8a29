#pragma once
// The settlement's screens registered with the main window: the daily closing "mnuTotalKum", the
// current takings "FrmMaeChul" and the settlement summary "frmMagamView".
namespace pel {

void RegisterSettlementScreens();

// The settlement summary on the period of the latest closing: modal from the menu, modeless (one
// window, kept until closed) after a daily closing.
void OpenSettlementSummary(bool modal);

}  // namespace pel
