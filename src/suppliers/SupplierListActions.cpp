#include "suppliers/SupplierListActions.h"

#include <optional>

#include <QCheckBox>

#include "common/GridHelpers.h"
#include "common/Messages.h"
#include "platform/Spread.h"
#include "suppliers/SupplierEntryDialog.h"
#include "suppliers/SupplierMessages.h"

namespace pel::suppliers {

namespace {
// The active row's cell of col; none when no row is active.
std::optional<QString> activeCell(const Spread& list, int col) {
    const int row = list.ActiveRow();
    if (list.MaxRows() < 1 || row < 1) return std::nullopt;
    return list.GetText(col, row);
}

// The active row's code, or none after the "pick a row" box.
std::optional<QString> pickedCode(Spread& list, const SupplierListSetup& setup, const QString& pickText) {
    const std::optional<QString> code = activeCell(list, setup.codeCol);
    if (!code) {
        MsgInfo(pickText);
        if (setup.refocusAfterBox) list.setFocus();
    }
    return code;
}
}  // namespace

void AddFromList(sql::Database& db, Spread& list, QWidget* owner, SupplierListSink* sink, const SupplierListSetup& setup) {
    SupplierEntryDialog d(db, owner);
    d.setMode(SupplierEntryDialog::kAdd);
    if (setup.continueAdding) d.ChkContinueAdd->setChecked(true);
    d.setCallForm(sink);
    d.showModal();
    list.setFocus();
}

void EditFromList(sql::Database& db, Spread& list, QWidget* owner, SupplierListSink* sink, const SupplierListSetup& setup,
                  const std::function<void()>& reload) {
    const std::optional<QString> code = pickedCode(list, setup, setup.pickToEdit);
    if (!code) return;
    SupplierEntryDialog d(db, owner);
    d.setMode(SupplierEntryDialog::kEdit);
    if (d.setCCode(*code, activeCell(list, setup.nameCol))) {
        d.setCallForm(sink);
        d.showModal();
    }
    if (d.changedElsewhere()) reload();
    list.setFocus();
}

void DeleteFromList(sql::Database& db, Spread& list, const SupplierListSetup& setup, const std::function<void()>& dropRow,
                    const std::function<void()>& reload) {
    const std::optional<QString> code = pickedCode(list, setup, setup.pickToDelete);
    if (!code) return;
    const std::optional<QString> name = activeCell(list, setup.nameCol);
    const QString question = setup.deleteQuestion.arg(name.value_or(QString()));
    if (MsgYesNo(question, setup.deleteCaption, true) == vbYes) {
        Supplier supplier(db);
        supplier.setCode(*code);
        const DoneResult done = supplier.Delete(name);
        if (ShowResult(SupplierAction::Delete, done))
            dropRow();
        else if (done.refused() && (done.refusal().reason == Refusal::NotFound || done.refusal().reason == Refusal::Changed))
            reload();
    }
    list.setFocus();
}

}  // namespace pel::suppliers
