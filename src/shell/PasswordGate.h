#pragma once
// The administrator-password gates and the sales-view password window.
//  - AdminPWDConfirm / AdminPasswordDialog: before back-office screens; letter case ignored; passes at
//    once when no administrator password is set.
//  - PasswordGateDialog (PasswordGate): before single administrator-only actions; exact; with no password
//    only an empty entry passes.
// Each gate reads the stored password when it asks and again at each entry (another station may
// have set, changed or cleared it since); a read that fails shows its box and lets nothing pass.
// Every gate returns its own result; gPassOK only mirrors the last PasswordGateDialog showing.
#include <QDialog>

#include "db/Sql.h"

class QLineEdit;
class QPushButton;
class QLabel;

namespace pel {

// "관리자 암호확인" (form frmPWDInput): the case-insensitive administrator gate.
class AdminPasswordDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr auto kFormName = "frmPWDInput";

    // Checks each entry against the password stored in db at that moment; db also receives the
    // hashed form when a legacy plain value passes.
    explicit AdminPasswordDialog(sql::Database& db, QWidget* parent = nullptr);
    void setConfirmCount(int iConfirmCount) { m_confirmCount = iConfirmCount; }
    bool Success() const { return m_success; }

    QLineEdit* passwordBox;
    QPushButton* okButton;
    QPushButton* cancelButton;

private:
    void confirm();
    sql::Database& m_db;
    int m_confirmCount = 3;
    bool m_success = false;
};

// True when no administrator password is stored in db now or the right one was entered (any letter
// case); false, after its box, when the stored password cannot be read. A legacy plain value that
// passed is replaced by its hashed form in db while it is still the value stored; a password set at
// another station meanwhile is the one the entry is checked against.
bool AdminPWDConfirm(sql::Database& db, QWidget* parent = nullptr);

// "암호 확인" (form FrmPass): the exact administrator gate.
class PasswordGateDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmPass";

    // Checks each entry against the password stored in db at that moment; db also receives the
    // hashed form when a legacy plain value passes.
    explicit PasswordGateDialog(sql::Database& db, QWidget* parent = nullptr);
    // Prepares a showing: byGubun chooses the final message's wording; clears gPassOK and the
    // failure count.
    void InitForm(int byGubun);
    bool passed() const { return m_passed; }

    QLineEdit* passwordBox;
    QPushButton* okButton;
    QPushButton* cancelButton;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void confirm();
    sql::Database& m_db;
    int m_byGubun = 1;
    int m_failures = 0;
    bool m_passed = false;
};

// The PasswordGate protocol in one call: gPassOK := false, PasswordGateDialog.InitForm(byGubun), modal
// showing; returns whether the password was given (gPassOK holds the same).
bool RunPasswordGate(sql::Database& db, int byGubun = 1, QWidget* parent = nullptr);

// "암호 설정" (form FrmPass2): the sales-view password ("식당관리" / "Registration" / "매상암호").
class SalesViewPasswordDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmPass2";

    explicit SalesViewPasswordDialog(QWidget* parent = nullptr);

    QLineEdit* passwordBox;  // old password
    QLineEdit* newPasswordBox;       // new password
    QPushButton* okButton;
    QPushButton* cancelButton;

private:
    void confirm();
};

inline const QString kSectionRegistration = QStringLiteral("Registration");
inline const QString kSalesViewPasswordKey = QStringLiteral("매상암호");

}  // namespace pel
