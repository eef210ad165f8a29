#pragma once
// The payments list (form FrmPayList, "지불현황"): the payments to suppliers of a period, of one
// supplier when the filter holds one, with a totals row that always stands last. Payments are
// added and corrected through the payment dialog, which reports each save back here, and deleted
// through SupplierPayment. A window of its own; the payment dialog's 출금내역 opens another instance modally.
#include <unordered_map>

#include "common/ListWindow.h"
#include "db/Sql.h"
#include "purchase/PaymentDialog.h"

namespace pel {
class CodeBox;
}  // namespace pel

namespace pel::purchase {

class PaymentListWindow : public EntryListWindow, public PaymentListSink {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmPayList";
    static constexpr int cDC = cDc;

    explicit PaymentListWindow(sql::Database& db, QWidget* parent = nullptr);

    void ActionAdd() override;
    void LinkUpdatePayment(const SupplierPayment& payment, const QString& clientName, bool bAdd) override;

    CodeBox* txtClient;

protected:
    std::optional<std::vector<Entry>> loadEntries() override;
    void editEntry(long code) override;
    bool deleteEntry(long code) override;
    // A typed supplier is looked up before the search.
    void viewClicked() override;
    // Esc closes the window, as a dialog's does.
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The payment of code as the list shows it; one it never read stands for no stored one.
    PaymentRow shownRow(long code) const;

    sql::Database& m_db;
    // Each payment as read or last saved, by key: what its correction and its delete check.
    std::unordered_map<long, PaymentRow> m_shown;
};

// Opens a fresh payments list modally over owner (the payment dialog's 출금내역).
void ShowPaymentListModal(sql::Database& db, QWidget* owner);

}  // namespace pel::purchase
