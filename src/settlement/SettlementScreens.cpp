#include "settlement/SettlementScreens.h"

#include <QPointer>

#include "platform/ModalRunner.h"
#include "settlement/DayClose.h"
#include "settlement/SettlementSummaryWindow.h"
#include "shell/ScreenRegistry.h"

namespace pel {

void OpenSettlementSummary(bool modal) {
    if (modal) {
        SettlementSummaryWindow w(ownerWindow());
        w.InitForm();
        runModal(w);
        return;
    }
    // After a closing: one window, loaded on first use and searched again at each closing.
    static QPointer<SettlementSummaryWindow> summary;
    if (!summary) {
        summary = new SettlementSummaryWindow();
        summary->setAttribute(Qt::WA_DeleteOnClose);
    }
    summary->show();
    summary->InitForm();
    summary->raise();
    summary->activateWindow();
}

void RegisterSettlementScreens() {
    registerScreen(QStringLiteral("mnuTotalKum"), [] { RunDayClose(ownerWindow()); });
    registerScreen(QString::fromLatin1(SettlementSummaryWindow::kFormName), [] { OpenSettlementSummary(true); });
    // One takings window, read afresh at each opening and shown modeless.
    registerScreen(QString::fromLatin1(CurrentTakingsDialog::kFormName), [] {
        static QPointer<CurrentTakingsDialog> takings;
        if (!takings) {
            takings = new CurrentTakingsDialog(ownerWindow());
            takings->setAttribute(Qt::WA_DeleteOnClose);
        }
        takings->InitForm();
        centreOnOwner(takings);
        takings->show();
        takings->raise();
        takings->activateWindow();
    });
}

}  // namespace pel
