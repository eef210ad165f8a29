#include "payment/PaymentScreens.h"

#include <QPointer>

#include "db/DbHandles.h"
#include "payment/CardFeeWindow.h"
#include "payment/PaymentDialog.h"
#include "platform/ModalRunner.h"
#include "shell/ScreenRegistry.h"
#include "statements/PeriodListWindow.h"
#include "tables/MenuBoard.h"

namespace pel {

void RegisterPaymentScreens() {
    // One register window: opening it again brings the loaded one forward with its list read again.
    registerScreen(QString::fromLatin1(CardFeeWindow::kFormName), [] {
        static QPointer<CardFeeWindow> cards;
        if (!cards) cards = new CardFeeWindow(gDBBasic);
        cards->InitForm();
        showChild(cards.data());
    });

    // The board's pay button: a saved payment leaves the table empty, and the board goes away. The
    // payment closes only the party the board showed, with just the lines it listed; refused for
    // another party, the board reloads; for other lines, the board reloads behind the screen, which
    // then goes with what it lists.
    MenuBoardWindow::SetPayHook([](MenuBoardWindow& board, int tableNo) {
        PaymentDialog dlg(gDBBasic, gDBCredit, board.mapView(), &board);
        dlg.InitForm(tableNo, board.shownParty(), [&board] {
            board.RefreshOrderGrid();
            return board.shownParty();
        });
        if (runModal(dlg) == QDialog::Accepted)
            board.hideBoard();
        else if (dlg.partyChanged())
            board.RefreshOrderGrid();
    });

    // A double click in the period collection list corrects that payment here.
    CollectionListWindow::SetCorrectionHook([](QWidget* below, const QString& stamp, qint64 table) {
        OpenPaymentCorrection(gDBBasic, gDBCredit, stamp, int(table), below);
    });
}

}  // namespace pel
