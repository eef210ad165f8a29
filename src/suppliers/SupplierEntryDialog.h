#pragma once
// "신규 매입처 등록 및 수정" (form FrmClient4BuySub): the dialog in which one supplier is
// registered or edited. The register screen and the supplier pick list open it to add or edit and
// are called back after each save; a code box that found nothing opens it to register the text
// typed there. Its results (CCode, cName) stay readable after it has closed, until it is deleted.
#include <optional>

#include <QDialog>

#include "db/Sql.h"
#include "suppliers/SupplierRecord.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace pel {

// A list that shows suppliers: told of each supplier the entry dialog saved, so that it appends
// (added) or overwrites its active row without reading the table again.
class SupplierListSink {
public:
    virtual ~SupplierListSink() = default;
    virtual void LinkUpdateClient(const suppliers::Supplier& client, bool bAdd) = 0;
};

class SupplierEntryDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmClient4BuySub";
    enum EntryMode { kAdd = 1, kEdit = 2 };

    explicit SupplierEntryDialog(sql::Database& db, QWidget* parent = nullptr);

    // 1 add ("신규 매입처 등록"), 2 edit ("기존 매입처 수정"); other values leave the caption.
    void setMode(int eMode);
    int mode() const { return m_mode; }
    // The proposed name of a new supplier; the continue box is hidden.
    void setDefaultName(const QString& sName);
    // The list called back after each save; nullptr calls nothing back.
    void setCallForm(SupplierListSink* list) { m_callForm = list; }
    // Loads the supplier with that code into the boxes; the continue box is hidden. False (after
    // the box) when no supplier has the code, or, given the name a list showed, the one stored has
    // another, or it could not be read: the dialog is then not to be opened. Its save rewrites only
    // the supplier loaded.
    bool setCCode(const QString& code, const std::optional<QString>& shownName = std::nullopt);
    // The supplier to edit was deleted or changed elsewhere: refused at the opening, or its save
    // refused and the dialog closed. The list is to be read again.
    bool changedElsewhere() const { return m_changedElsewhere; }
    // The code and name of the supplier saved last by this dialog ("" when none).
    QString CCode() const { return m_ccode; }
    QString cName() const { return m_cname; }

    void showModal();

    QLineEdit* HCTxtName;
    QLineEdit* HCTxtCEOName;
    QLineEdit* HCTxtTel[4];
    QLineEdit* HCTxtPost;
    QPushButton* btnPost;
    QLineEdit* HCTxtAddr[2];
    QLineEdit* HCTxtSerialNum;
    QLineEdit* HCTxtStatus;
    QLineEdit* HCTxtItem;
    QLineEdit* HCTxtBaseBalance;
    QLineEdit* HCTxtMemo;
    QCheckBox* ChkContinueAdd;
    QPushButton* btnSave;
    QPushButton* btnClose;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void save();
    void ClearInput();
    void lookupPost();
    bool isPhoneBox(const QLineEdit* box) const;

    sql::Database& m_db;
    suppliers::Supplier m_client;
    std::optional<suppliers::Supplier> m_loaded;  // the supplier as loaded for editing
    bool m_changedElsewhere = false;
    int m_mode = 0;
    QString m_ccode;
    QString m_cname;
    // The opening payable an edit loaded: left as it is, it is saved unchanged whatever its decimals.
    QString m_loadedBase;
    SupplierListSink* m_callForm = nullptr;
};

}  // namespace pel
