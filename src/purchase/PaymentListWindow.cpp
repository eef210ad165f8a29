/*
 * Lists the payments of the date bar's period, narrowed to one supplier when the box holds a code,
 * and keeps each row read by its key in m_shown. Add and edit open a PaymentDialog modally with
 * this window as its sink, so every save comes back through LinkUpdatePayment. Edits and deletes
 * pass the remembered row so the stored payment is checked against what the list shows. A refusal
 * that finds the row gone or changed reads the list again.
 */
#include "purchase/PaymentListWindow.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "common/DateWidgets.h"
#include "common/FormHelpers.h"
#include "platform/ModalRunner.h"
#include "common/CodeBox.h"
#include "common/LookupDriver.h"
#include "purchase/PurchaseMessages.h"

namespace pel::purchase {

PaymentListWindow::PaymentListWindow(sql::Database& db, QWidget* parent)
    : EntryListWindow(ListWindow::Layout{.objectName = QString::fromLatin1(kFormName),
                                         .title = QStringLiteral("지불현황"),
                                         .size = QSize(1010, 600),  // within a 1024-pixel screen
                                         .framedPanel = false,
                                         .fixed = true,
                                         .viewCaption = QStringLiteral("검색(&S)")},
                      {{"지불코드", "출금일자", "매입처명", "출금액", "할인금액", "메모"},
                       QStringLiteral("지불자료"),
                       QStringLiteral("지불삭제")},
                      parent),
      m_db(db) {
    txtClient = new CodeBox(pnlSearch);
    QFont clientFont(QStringLiteral("굴림"));
    clientFont.setPointSizeF(9.75);
    txtClient->setFont(clientFont);
    txtClient->setFixedWidth(120);
    txtClient->setResolver([](QString& text, QString* code) {
        return SearchTrader(text, false, true, code, TypedText::SearchAsTyped);
    });
    // Leaving the box for 닫기 runs no supplier lookup.
    txtClient->addNoValidate(btnClose);
    setPartyBox(MakeBoxCaption(QStringLiteral("상호명"), pnlSearch, 64), txtClient);
}

void PaymentListWindow::viewClicked() {
    // The sheet is read again only when the box's pending lookup passes; otherwise it keeps its
    // rows.
    if (txtClient->checkPendingLeave()) RefreshSheet();
}

void PaymentListWindow::keyPressEvent(QKeyEvent* e) {
    // Only when the list is its own window; anywhere else, Esc goes to the base class.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && isWindow()) {
        close();
        return;
    }
    EntryListWindow::keyPressEvent(e);
}

std::optional<std::vector<EntryListWindow::Entry>> PaymentListWindow::loadEntries() {
    const auto rows = LoadPayments(m_db, dateBar->text(0), dateBar->text(1), txtClient->code());
    if (!rows.ok()) {
        ShowDbFailure(rows.failure());
        return std::nullopt;
    }
    std::vector<Entry> out;
    out.reserve(rows->size());
    // Cleared only after a successful read, so a failed load keeps the earlier rows for the
    // checks.
    m_shown.clear();
    for (const PaymentRow& p : *rows) {
        // A payment past the money range shows its stored figures rather than the clipped ones.
        out.push_back({p.code, p.payDate, p.supplierName, p.asStored ? p.asStored->first : p.amount,
                       p.asStored ? p.asStored->second : p.dc, p.memo});
        m_shown[p.code] = p;
    }
    return out;
}

PaymentRow PaymentListWindow::shownRow(long code) const {
    const auto it = m_shown.find(code);
    if (it != m_shown.end()) return it->second;
    // Example: code 7, never read, gives a row with only code 7 set.
    PaymentRow none;
    none.code = static_cast<int>(code);
    return none;
}

void PaymentListWindow::ActionAdd() {
    PaymentDialog d(m_db, this);
    d.setMode(1);
    // The dialog stays open after each save for the next payment.
    d.ChkContinueAdd->setChecked(true);
    d.setCallForm(this);
    runModal(d);
    spList->setFocus();
}

void PaymentListWindow::editEntry(long code) {
    PaymentDialog d(m_db, this);
    d.setMode(2);
    // A payment no longer as the list shows it is not opened; the list is read again.
    if (!d.setCCode(static_cast<int>(code), shownRow(code))) {
        // Refusals that leave the flag unset, such as the range sentence, keep the list as it is.
        if (d.changedElsewhere()) RefreshSheet();
        return;
    }
    d.setCallForm(this);
    runModal(d);
    // A save refused because the payment was gone closes the dialog with this flag set.
    if (d.changedElsewhere()) RefreshSheet();
}

bool PaymentListWindow::deleteEntry(long code) {
    SupplierPayment payment;
    payment.fldCode = static_cast<int>(code);
    const DoneResult done = payment.Delete(m_db, shownRow(code));
    if (ShowResult(PurchaseAction::DeletePayment, done)) {
        m_shown.erase(code);
        return true;
    }
    // Only a gone or changed row calls for a new read; other failures leave the sheet.
    if (done.refused() && ListedRowGone(done.refusal().reason)) RefreshSheet();
    return false;
}

void PaymentListWindow::LinkUpdatePayment(const SupplierPayment& p, const QString& clientName, bool bAdd) {
    // Keeps m_shown in step, so a later edit or delete checks against the figures just saved.
    m_shown[p.fldCode] = RowOfPayment(p, clientName);
    putEntry({p.fldCode, p.fldPaymentDate, clientName, p.fldAmount, p.fldDC, p.fldMemo}, bAdd);
}

void ShowPaymentListModal(sql::Database& db, QWidget* owner) {
    // Each call builds a new window.
    RunListModal(owner, [&db](QWidget* parent) { return new PaymentListWindow(db, parent); });
}

}  // namespace pel::purchase
