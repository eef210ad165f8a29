#include "reservations/ReservationScreens.h"

#include <QPointer>

#include "common/FormHelpers.h"
#include "db/DbHandles.h"
#include "common/LookupDriver.h"
#include "reservations/MemoPadWindow.h"
#include "reservations/ReservationData.h"
#include "reservations/ReservationBookWindow.h"
#include "reservations/TableNameScreens.h"
#include "shell/ScreenRegistry.h"
#include "tables/TableMap.h"

namespace pel {

void RegisterReservationScreens() {
    setLookupFactory(LookupKind::TableName, [] { return std::make_unique<TableNamePicker>(gDBBasic); });

    // One register window: opening it again brings the loaded one forward, read again.
    registerScreen(QString::fromLatin1(TableNameRegisterWindow::kFormName), [] {
        static QPointer<TableNameRegisterWindow> names;
        const bool fresh = !names;
        if (fresh) names = new TableNameRegisterWindow(gDBBasic);
        names->LoadTableNames();
        showChild(names.data());
        if (fresh) CenterForm(names.data(), true);
    });

    // The book reads its list when it first shows; opening it again only brings it forward.
    registerScreen(QString::fromLatin1(ReservationBookWindow::kFormName), [] {
        static QPointer<ReservationBookWindow> book;
        const bool fresh = !book;
        if (fresh) book = new ReservationBookWindow(gDBCredit);
        showChild(book.data());
        if (fresh) CenterForm(book.data(), true);
    });

    // The table map's memo button, and its mark of whether the note holds text.
    registerScreen(QString::fromLatin1(MemoPadWindow::kFormName), [] { OpenMemoPad(); });
    SetMemoTextReader([] { return reservations::MemoHasText(reservations::MemoDatabasePath(), 0); });
}

}  // namespace pel
