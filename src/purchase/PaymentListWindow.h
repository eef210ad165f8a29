#pragma once
// The payments list (form FrmPayList, "지불현황"): the payments to suppliers of a period, of one
// supplier when the filter holds one, with a totals row that always stands last. Payments are
// added and corrected through the payment dialog, which reports each save back here, and deleted
// through CPayment. A window of its own; the payment dialog's 출금내역 opens another instance modally.
#include <QDialog>

#include "db/Sql.h"
#include "purchase/PaymentDialog.h"

class QPushButton;

namespace pel {
class CodeBox;
class DateRangeBar;
class Spread;
}  // namespace pel

namespace pel::purchase {

class PaymentListWindow : public QDialog, public PaymentListSink {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmPayList";
    enum Col { cCode = 1, cDate, cName, cAmount, cDC, cMemo };

    explicit PaymentListWindow(sql::Database& db, QWidget* parent = nullptr);

    void RefreshSheet();
    void ActionAdd();
    void ActionEdit();
    void ActionDelete();
    void LinkUpdatePayment(const CPayment& payment, const QString& clientName, bool bAdd) override;
    // The payment of the active row; 0 on the totals row or without payments.
    int GetSelectedCode() const;

    CodeBox* txtClient;
    DateRangeBar* dateBar;
    QPushButton* btnView;
    QPushButton* btnAdd;
    QPushButton* btnEdit;
    QPushButton* btnDelete;
    QPushButton* btnClose;
    Spread* spList;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void SetSumFormulas();
    bool hasTotalRow() const;

    sql::Database& m_db;
    CPayment m_payment;  // for deletes
    bool m_loaded = false;
};

// Opens a fresh payments list modally over owner (the payment dialog's 출금내역).
void ShowPaymentListModal(sql::Database& db, QWidget* owner);

}  // namespace pel::purchase
