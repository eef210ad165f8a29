/*
 * Registers four printer-assignment screens, keyed "FrmSetPrinter2:0" to ":3", one per purpose,
 * and the cash-drawer command. It also hands the menu board its print hook and hands the payment
 * its receipt printer and drawer opener.
 */
#include "printing/PrintingScreens.h"

#include "common/FormHelpers.h"
#include "db/DbHandles.h"
#include "payment/CounterSeams.h"
#include "platform/ModalRunner.h"
#include "printing/CashDrawer.h"
#include "printing/CounterPrinting.h"
#include "printing/OrderTicketDialog.h"
#include "printing/PrinterAssignmentWindow.h"
#include "shell/ScreenRegistry.h"
#include <QPushButton>

#include "tables/MenuBoard.h"

namespace pel {

void RegisterPrintingScreens() {
    for (int gubun = 0; gubun < 4; ++gubun) {
        // Each call opens a new, non-modal dialog that deletes itself on close. InitForm follows
        // construction because the constructor does not know the purpose.
        registerScreen(QStringLiteral("FrmSetPrinter2:%1").arg(gubun), [gubun] {
            auto* w = new printing::PrinterAssignmentWindow(ownerWindow());
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->InitForm(gubun);
            w->show();
        });
    }
    registerScreen(QStringLiteral("OpenCashDrawer"), [] { printing::OpenCashDrawer(); });
    MenuBoardWindow::SetPrintHook([](MenuBoardWindow& board, int tableNo) {
        // The ticket dialog lives on the stack and runs modally for the board's table, placed
        // beside the board's print button.
        printing::OrderTicketDialog dlg(gDBBasic, &board, &board);
        dlg.InitForm(tableNo, 0);
        PlacePopup(&dlg, board.cmdPrint, 1);
        runModal(dlg);
    });
    payment::SetReceiptPrinter(&printing::PrintReceipt);
    payment::SetDrawerOpener([] { return printing::OpenCashDrawerQuietly(); });
}

}  // namespace pel
