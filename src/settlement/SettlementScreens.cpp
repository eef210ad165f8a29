/*
 * Opens the settlement screens. The summary runs modally on the stack, or as a single modeless
 * window kept in a static QPointer. RegisterSettlementScreens binds the day close, the modal
 * summary and one reused takings dialog to their screen names.
 */
#include "settlement/SettlementScreens.h"

#include <QPointer>

#include "db/DbHandles.h"
#include "platform/ModalRunner.h"
#include "settlement/DayClose.h"
#include "settlement/SettlementSummaryWindow.h"
#include "shell/ScreenRegistry.h"

namespace pel {

void OpenSettlementSummary(bool modal) {
    if (modal) {
        SettlementSummaryWindow w(gDBBasic, gDBCredit, ownerWindow());
        w.InitForm();
        runModal(w);
        return;
    }
    // After a closing: one window, loaded on first use and searched again at each closing.
    static QPointer<SettlementSummaryWindow> summary;
    // The QPointer turns null once the window closes and deletes itself, so the next call builds a
    // new one.
    if (!summary) {
        summary = new SettlementSummaryWindow(gDBBasic, gDBCredit);
        summary->setAttribute(Qt::WA_DeleteOnClose);
    }
    summary->show();
    // Called on every call, so an open window is searched again after each closing.
    summary->InitForm();
    summary->raise();
    summary->activateWindow();
}

void RegisterSettlementScreens() {
    registerScreen(QStringLiteral("mnuTotalKum"), [] { RunDayClose(gDBBasic, ownerWindow()); });
    registerScreen(QString::fromLatin1(SettlementSummaryWindow::kFormName), [] { OpenSettlementSummary(true); });
    // One takings window, read afresh at each opening and shown modeless.
    registerScreen(QString::fromLatin1(CurrentTakingsDialog::kFormName), [] {
        static QPointer<CurrentTakingsDialog> takings;
        // The same reuse as the summary: a closed dialog deletes itself and is rebuilt here.
        if (!takings) {
            takings = new CurrentTakingsDialog(gDBBasic, ownerWindow());
            takings->setAttribute(Qt::WA_DeleteOnClose);
        }
        // Read before showing, so each opening shows the current takings.
        takings->InitForm();
        centreOnOwner(takings);
        takings->show();
        takings->raise();
        takings->activateWindow();
    });
}

}  // namespace pel
