#pragma once
// The payment dialog (form FrmPaySub): one payment to a supplier entered or corrected, with the
// supplier's payable before and after it. The dialog writes nothing itself: the payable move and
// the row are SupplierPayment's, in one transaction. Each opening is its own instance: the history button
// keeps this one hidden while the payments list opens another.
#include <functional>
#include <optional>

#include <QDialog>

#include "db/Sql.h"
#include "purchase/Payment.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pel {
class CodeBox;
}

namespace pel::purchase {

// The list that receives a saved payment: added (bAdd) or overwriting its row.
class PaymentListSink {
public:
    virtual ~PaymentListSink() = default;
    virtual void LinkUpdatePayment(const SupplierPayment& payment, const QString& clientName, bool bAdd) = 0;
};

class PaymentDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmPaySub";

    explicit PaymentDialog(sql::Database& db, QWidget* parent = nullptr);

    // The supplier to pay: the box shows its code and name and its payable is loaded. "" does nothing.
    void setClientID(const QString& code);
    // 1 add, 2 edit; the caption follows.
    void setMode(int mode);
    int mode() const { return m_mode; }
    // The list called back after each save; nullptr calls nobody.
    void setCallForm(PaymentListSink* sink) { m_callForm = sink; }
    // The payment's key: after an add the key just given.
    int CCode() const { return m_payment.fldCode; }
    // Loads that payment for correcting. False (after the box) when the key holds no payment, or,
    // given the payment as a list showed it, one that is no longer that, or one stored with a
    // figure past the money range (the range sentence), or it could not be read: the dialog is
    // then not to be opened. Its save rewrites only the payment loaded.
    bool setCCode(int code, const std::optional<PaymentRow>& shown = std::nullopt);
    // The payment to correct was deleted or changed elsewhere: refused at the opening, or its save
    // refused and the dialog closed. The list is to be read again.
    bool changedElsewhere() const { return m_changedElsewhere; }
    // What 출금내역 opens modally while this dialog stays hidden. The purchase book's opening
    // shows the button.
    void setHistoryOpener(std::function<void(QWidget* owner)> opener) { m_historyOpener = std::move(opener); }

    // 저장 and F2: true when the payment was stored.
    bool Save();
    // The supplier's code as the box holds it (the code of a picked supplier).
    QString supplierCode() const;
    // The supplier as the box shows it: its code and the name it was picked or loaded with.
    Picked pickedSupplier() const;

    QCheckBox* ChkContinueAdd;
    QLineEdit* txtDate;
    QPushButton* btnDate;
    CodeBox* txtClient;
    QLineEdit* HCTxtBalancePrev;
    QLineEdit* HCTxtBalanceNow;
    QLineEdit* HCTxtPayment;
    QLineEdit* HCTxtDC;
    QLineEdit* HCTxtMemo;
    QPushButton* btnList;
    QPushButton* btnSave;
    QPushButton* btnClose;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ClearInput();
    void LoadSupplierBalance(const QString& code);
    // After a save refused for its supplier: the box and the payable show whoever holds code now
    // (an empty box when nobody does); the amount and D/C typed stay.
    void showSupplierNow(const QString& code);
    void CalcBalanceNow();
    // The date box's check: true when it holds a date; otherwise the box and the focus back in it.
    bool checkDate();
    void openHistory();

    sql::Database& m_db;
    SupplierPayment m_payment;
    std::optional<PaymentRow> m_loaded;  // the payment as loaded for correcting
    bool m_changedElsewhere = false;
    int m_mode = 0;
    // The amount and discount texts the dialog put in (the payable proposed, an edit's stored
    // figures): left as they are, they store the figures read.
    QString m_loadedPayment, m_loadedDC;
    PaymentListSink* m_callForm = nullptr;
    std::function<void(QWidget*)> m_historyOpener;
    QLabel* m_prevLabel;
    QLabel* m_nowLabel;
};

}  // namespace pel::purchase
