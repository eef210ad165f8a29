/*
 * Add, edit and delete work shared by the supplier register and the pick list, each driven by a
 * SupplierListSetup holding that screen's columns and sentences. Edit and delete first take the
 * code from the active row through pickedCode, which shows the "pick a row" box when there is
 * none. ListedSuppliers keeps each row as the list read it, or as a save stored it, so a delete
 * hands Supplier::Delete that exact row to compare with the stored one. A NotFound or Changed
 * refusal makes the caller's reload read the list again.
 */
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
    // Rows are counted from 1; an empty list or no active row gives no cell.
    if (list.MaxRows() < 1 || row < 1) return std::nullopt;
    return list.GetText(col, row);
}

// The active row's code, or none after the "pick a row" box.
std::optional<QString> pickedCode(Spread& list, const SupplierListSetup& setup, const QString& pickText) {
    const std::optional<QString> code = activeCell(list, setup.codeCol);
    if (!code) {
        MsgInfo(pickText);
        // The box takes the focus, so the list asks for it back only when the screen's setup says
        // so.
        if (setup.refocusAfterBox) list.setFocus();
    }
    return code;
}
}  // namespace

void ListedSuppliers::keep(const Supplier& saved) {
    SupplierRow r;
    // Assigning through the base reference copies only the texts; the key, date and balances are
    // set one by one below.
    static_cast<SupplierFields&>(r) = saved.fields;
    r.code = saved.code();
    r.enterDate = saved.enterDate();
    // StoredFigure::written records the figure as the save wrote it, so a later delete compares
    // equal with a fresh read of that row.
    r.baseBalance = sql::StoredFigure::written(saved.baseBalance());
    r.nowBalance = sql::StoredFigure::written(saved.nowBalance());
    keep(r);
}

std::optional<SupplierRow> ListedSuppliers::find(const QString& code) const {
    const auto it = m_rows.constFind(code);
    if (it == m_rows.constEnd()) return std::nullopt;
    return *it;
}

void AddFromList(sql::Database& db, Spread& list, QWidget* owner, SupplierListSink* sink, const SupplierListSetup& setup) {
    SupplierEntryDialog d(db, owner);
    d.setMode(SupplierEntryDialog::kAdd);
    // The checkbox is set before the dialog opens, so it starts ticked.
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
    // The dialog opens only when setCCode accepts the code; a reload still follows below if it saw
    // a change elsewhere.
    if (d.setCCode(*code, activeCell(list, setup.nameCol))) {
        d.setCallForm(sink);
        d.showModal();
    }
    if (d.changedElsewhere()) reload();
    list.setFocus();
}

void DeleteFromList(sql::Database& db, Spread& list, ListedSuppliers& listed, const SupplierListSetup& setup,
                    const std::function<void()>& dropRow, const std::function<void()>& reload) {
    const std::optional<QString> code = pickedCode(list, setup, setup.pickToDelete);
    if (!code) return;
    const std::optional<QString> name = activeCell(list, setup.nameCol);
    // With no name cell the question is filled with an empty name.
    const QString question = setup.deleteQuestion.arg(name.value_or(QString()));
    if (MsgYesNo(question, setup.deleteCaption, true) == vbYes) {
        // A row the list did not read stands for no supplier as listed.
        const std::optional<SupplierRow> row = listed.find(*code);
        Supplier supplier(db);
        supplier.setCode(*code);
        // A code missing from listed is refused as Changed without touching the database, since
        // there is no listed row to compare.
        const DoneResult done = row ? supplier.Delete(*row) : DoneResult(Refused{Refusal::Changed, *code});
        // ShowResult shows any box itself and is true only for Done.
        if (ShowResult(SupplierAction::Delete, done)) {
            listed.drop(*code);
            dropRow();
        } else if (done.refused() &&
                   (done.refusal().reason == Refusal::NotFound || done.refusal().reason == Refusal::Changed)) {
            reload();
        }
    }
    list.setFocus();
}

}  // namespace pel::suppliers
