/*
 * Keeps four counter hooks, each in a function-local static that its setter replaces by move and
 * its getter returns by const reference; until set, each holds an empty std::function.
 */
#include "payment/CounterSeams.h"

#include <utility>

namespace pel::payment {

namespace {
// Built on first use, so a setter called during another file's static initialization still finds
// its slot.
ReceiptPrinter& receiptSlot() {
    static ReceiptPrinter p;
    return p;
}
DrawerOpener& drawerSlot() {
    static DrawerOpener d;
    return d;
}
CreditBooker& bookerSlot() {
    static CreditBooker b;
    return b;
}
CreditDialog& dialogSlot() {
    static CreditDialog d;
    return d;
}
}  // namespace

void SetReceiptPrinter(ReceiptPrinter printer) { receiptSlot() = std::move(printer); }
const ReceiptPrinter& receiptPrinter() { return receiptSlot(); }
void SetDrawerOpener(DrawerOpener opener) { drawerSlot() = std::move(opener); }
const DrawerOpener& drawerOpener() { return drawerSlot(); }
void SetCreditBooker(CreditBooker booker) { bookerSlot() = std::move(booker); }
const CreditBooker& creditBooker() { return bookerSlot(); }
void SetCreditDialog(CreditDialog dialog) { dialogSlot() = std::move(dialog); }
const CreditDialog& creditDialog() { return dialogSlot(); }

// The caller passes the remaining amount already formatted; arg puts it in place of %1 unchanged.
QString CreditOverDueText(const QString& remaining) {
    return QStringLiteral("외상금액은 남은 결제금액(%1)을 넘을 수 없습니다.").arg(remaining);
}

}  // namespace pel::payment
