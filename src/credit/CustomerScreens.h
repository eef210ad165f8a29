#pragma once
// The customer register (form FrmClient4Sale, "고객 관리"), its add/edit dialog (form
// FrmClient4SaleSub, "신규 고객 등록 및 수정") and the customer picker behind every customer box
// (form FrmClient4SaleSearch, "고객 검색", a LookupDialog of the lookup driver).
#include <optional>

#include <QDialog>
#include <QHash>
#include <QWidget>

#include "common/PickListDialog.h"
#include "credit/Customer.h"
#include "common/LookupDriver.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pel {

class Spread;

namespace credit {

// Each customer of a list as the list read it or last saved it, by code: what its delete checks.
class ListedClients {
public:
    void keep(const std::vector<ClientRow>& rows);  // a read: these only
    void keep(const ClientRow& r) { m_rows.insert(r.code, r); }
    void forget(const QString& code) { m_rows.remove(code); }
    // The customer of code as listed; one never read stands for no stored customer.
    ClientRow row(const QString& code) const;

private:
    QHash<QString, ClientRow> m_rows;
};

// What the customer dialog calls back after each save: the list that shows the customer writes one
// row (bAdd: appended) instead of reading the list again.
class ClientListSink {
public:
    virtual ~ClientListSink() = default;
    virtual void LinkUpdateClient(const Customer& client, bool bAdd) = 0;
};

class CustomerDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmClient4SaleSub";

    explicit CustomerDialog(sql::Database& db, QWidget* parent = nullptr);

    // 1 add ("신규 고객 등록"), 2 edit ("기존 고객 수정"); another value is kept, the caption stays.
    void setMode(int eMode);
    int Mode() const { return m_mode; }
    // Loads a stored customer for editing (the continue box is hidden and unchecked). False (after
    // the box) when no customer has the code, or, given the name a list showed, the one stored has
    // another, or it could not be read: the dialog is then not to be opened. Its save rewrites only
    // the customer loaded.
    bool setCCode(const QString& code, const std::optional<QString>& shownName = std::nullopt);
    // The customer to edit was deleted or changed elsewhere: refused at the opening, or its save
    // refused and the dialog closed. The list is to be read again.
    bool changedElsewhere() const { return m_changedElsewhere; }
    // The code and name of the customer this dialog saved ("" until a save).
    QString CCode() const { return m_savedCode; }
    QString cName() const { return m_savedName; }
    // Pre-fills the name and hides the continue box (adding from a customer box).
    void setDefaultName(const QString& sName);
    void setCallForm(ClientListSink* sink) { m_sink = sink; }

    void save();
    void lookUpPostalCode();

    QLineEdit* HCTxtName;
    QLineEdit* HCTxtTel[2];
    QLineEdit* HCTxtPost;
    QPushButton* btnPost;
    QLineEdit* HCTxtAddr[2];
    QLineEdit* HCTxtBaseBalance;
    QLineEdit* mbBirthDay;
    QLineEdit* mbMemoDay;
    QLineEdit* HCTxtMemo;
    QCheckBox* ChkContinueAdd;
    QPushButton* btnSave;
    QPushButton* btnClose;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void clearBoxes();
    // A birthday or memorial day that is no date: the date box's message, the focus back there.
    bool checkDay(QLineEdit* box);

    sql::Database& m_db;
    Customer m_rec;
    std::optional<Customer> m_loaded;  // the customer as loaded for editing
    bool m_changedElsewhere = false;
    int m_mode = 0;
    QString m_savedCode, m_savedName;
    // The opening balance an edit loaded: left as it is, it is saved unchanged whatever its decimals.
    QString m_loadedBase;
    ClientListSink* m_sink = nullptr;
};

// Opens the customer dialog in add mode with text as the proposed name (the lookup driver's offer
// to register); true with the new customer's code and name when one was saved.
bool AddCustomerFromBox(sql::Database& db, const QString& text, QString& code, QString& name);

class CustomerRegisterWindow : public QWidget, public ClientListSink {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmClient4Sale";

    explicit CustomerRegisterWindow(sql::Database& db, QWidget* parent = nullptr);

    void RefreshSheet();
    void LinkUpdateClient(const Customer& client, bool bAdd) override;
    void actionAdd();
    void actionEdit();
    void actionDelete();
    // "등록수:" and the row count right-aligned in five characters.
    static QString countText(int n);

    QLineEdit* txtinput;
    QLabel* lblRecCnt;
    QPushButton* btnAdd;
    QPushButton* btnEdit;
    QPushButton* btnDelete;
    QPushButton* btnClose;
    Spread* spList;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void updateCount();
    sql::Database& m_db;
    bool m_loaded = false;
    ListedClients m_listed;
};

class CustomerPicker : public PickListDialog, public LookupDialog, public ClientListSink {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmClient4SaleSearch";

    explicit CustomerPicker(sql::Database& db, QWidget* parent = nullptr);

    LookupKind kind() const override { return LookupKind::Customer; }
    int FindRecords(const QString& sFindString) override { return listMatches(sFindString); }
    QString ResultCode() const override { return pickedCode(); }
    QString ResultName() const override { return pickedName(); }
    void showModal() override;

    void LinkUpdateClient(const Customer& client, bool bAdd) override;
    void ProcAdd();
    void ProcEdit();
    void ProcDelete();

    QPushButton* btnAdd;

protected:
    bool fillList(const QString& text) override;

private:
    sql::Database& m_db;
    ListedClients m_listed;
};

}  // namespace credit
}  // namespace pel
