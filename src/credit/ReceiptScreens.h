#pragma once
// The receipt dialog (form FrmReceiveSub, "입금등록"), which adds or edits one receipt and shows the
// customer's receivable before and after it, and the receipts list (form FrmReceiveList, "수금현황")
// with its totals row.
#include <optional>
#include <unordered_map>

#include <QDialog>
#include <QWidget>

#include "common/ListWindow.h"
#include "credit/Receipt.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pel {

class CodeBox;

namespace credit {

// What the receipt dialog calls back after each save: the list writes one row (bAdd: a new one
// above the totals row) instead of reading the list again.
class ReceiveListSink {
public:
    virtual ~ReceiveListSink() = default;
    virtual void LinkUpdateReceive(const Receipt& receive, const QString& clientName, bool bAdd) = 0;
};

class ReceiptDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmReceiveSub";

    explicit ReceiptDialog(sql::Database& db, QWidget* parent = nullptr);

    // 1 add ("입금 등록"), 2 edit ("입금 수정"); another value is kept, the caption stays.
    void setMode(int eMode);
    int Mode() const { return m_mode; }
    // The customer as "code name" with its receivable as the previous balance (and as the amount
    // proposed); an empty code changes nothing.
    void setClientID(const QString& code);
    void setCallForm(ReceiveListSink* sink) { m_sink = sink; }
    long CCode() const { return m_rec.fldCode; }
    // Loads a stored receipt for editing: the balance boxes and the continue box are hidden. False
    // (after the box) when the key holds no receipt, or, given the receipt as a list showed it, one
    // that is no longer that, or one stored with a figure past the money range (the range
    // sentence), or it could not be read: the dialog is then not to be opened. Its
    // save rewrites only the receipt loaded.
    bool setCCode(long code, const std::optional<ReceiptRow>& shown = std::nullopt);
    // The receipt to edit was deleted or changed elsewhere: refused at the opening, or its save
    // refused and the dialog closed. The list is to be read again.
    bool changedElsewhere() const { return m_changedElsewhere; }

    // Saves the receipt on the customer as the box shows it picked: a code another customer holds
    // now is refused (nothing stored), and the box then shows that customer.
    void save();
    void showList();

    QLineEdit* txtDate;
    QPushButton* btnDate;
    CodeBox* txtClient;
    QLineEdit* HCTxtBalancePrev;
    QLineEdit* HCTxtBalanceNow;
    QLineEdit* HCTxtReceive;
    QLineEdit* HCTxtDC;
    QLineEdit* HCTxtMemo;
    QCheckBox* ChkContinueAdd;
    QPushButton* btnSave;
    QPushButton* btnClose;
    QPushButton* btnList;
    QLabel* lblPrev;
    QLabel* lblNow;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void LoadPrevBalance(const QString& code);
    // After a save refused because the code names another customer than the one picked: the box
    // and the receivable show the customer stored under it now.
    void showClientNow(const QString& code);
    void ClearAmounts();
    void CalcBalanceAfter();
    bool checkDate();

    sql::Database& m_db;
    Receipt m_rec;
    std::optional<ReceiptRow> m_loaded;  // the receipt as loaded for editing
    bool m_changedElsewhere = false;
    int m_mode = 0;
    ReceiveListSink* m_sink = nullptr;
    // The stored figures the dialog put into the amount boxes (the receivable proposed, the receipt
    // loaded for an edit): saved as they are, whatever their decimals.
    QString m_putReceive, m_putDC;
};

class ReceiptListWindow : public EntryListWindow, public ReceiveListSink {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmReceiveList";

    explicit ReceiptListWindow(sql::Database& db, QWidget* parent = nullptr);

    void ActionAdd() override;
    void LinkUpdateReceive(const Receipt& receive, const QString& clientName, bool bAdd) override;

    CodeBox* txtClient;

protected:
    std::optional<std::vector<Entry>> loadEntries() override;
    void editEntry(long code) override;
    bool deleteEntry(long code) override;

private:
    // The receipt of code as the list shows it; one it never read stands for no stored one.
    ReceiptRow shownRow(long code) const;

    sql::Database& m_db;
    // Each receipt as read or last saved, by key: what its edit and its delete check.
    std::unordered_map<long, ReceiptRow> m_shown;
};

}  // namespace credit
}  // namespace pel
