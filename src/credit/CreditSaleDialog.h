#pragma once
// "외상 등록" (form FrmCreditAdd): a credit sale for one customer. Opened from the payment screen it
// hands the credit back unbooked (the sale books it when it closes, so a cancelled payment leaves
// nothing behind) and takes at most what remains to pay; opened from elsewhere it books at once.
#include <optional>

#include <QDialog>

#include "common/LookupDriver.h"
#include "credit/CreditBook.h"
#include "payment/CounterSeams.h"

class QLineEdit;
class QPushButton;

namespace pel {

class CodeBox;

namespace credit {

class CreditSaleDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmCreditAdd";

    explicit CreditSaleDialog(sql::Database& db, QWidget* parent = nullptr);

    // The proposed amount, as plain digits; the user may change it.
    void setFieldAmount(Currency wAmount);
    // The detail text, cut to its first 60 bytes in the Korean code page.
    void setFieldDetail(const QString& sDetail);
    // The amount this dialog booked (or handed back) since it was made; 0 when closed without.
    Currency fieldAmount() const { return m_booked; }

    // The payment screen's hand-off: the amount may not exceed remaining, and save hands the
    // credit back through pending() instead of booking it.
    void setRemaining(Currency remaining) { m_remaining = remaining; }
    std::optional<payment::PendingCredit> pending() const { return m_pending; }
    // The keypad opens centred below this control (the payment screen's title panel).
    void setKeypadAnchor(QWidget* w) { m_anchor = w; }

    QString pickedCode() const;
    void findClient();
    void save();
    void openKeypad();

    CodeBox* HCTxtName;
    QPushButton* cmdFindClient;
    QLineEdit* HCTxtDetail;
    QLineEdit* HCTxtAmount;
    QLineEdit* HCTxtMemo;
    QPushButton* btnSave;
    QPushButton* btnClose;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    LookupFactory pickerOverBook();

    sql::Database& m_db;
    Currency m_booked;
    std::optional<Currency> m_remaining;
    std::optional<payment::PendingCredit> m_pending;
    QWidget* m_anchor = nullptr;
};

// The credit dialog over the payment screen (payment::SetCreditDialog).
std::optional<payment::PendingCredit> OpenCreditForPayment(QWidget* paymentScreen, sql::Database& credit,
                                                           Currency remaining, const QString& detail);

}  // namespace credit
}  // namespace pel
