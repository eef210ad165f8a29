#pragma once
// The administrator-password gates and the sales-view password window.
//  - AdminPWDConfirm / AdminPasswordDialog: before back-office screens; letter case ignored; passes at
//    once when no administrator password is set.
//  - PasswordGateDialog (PasswordGate): before single administrator-only actions; exact; with no password
//    only an empty entry passes.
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

    // db receives the hashed form when a legacy plain value passes.
    explicit AdminPasswordDialog(sql::Database& db, QWidget* parent = nullptr);
    void setConfirmCount(int iConfirmCount) { m_confirmCount = iConfirmCount; }
    void setCorrectPWD(const QString& sCorrectPWD) { m_correct = sCorrectPWD; }
    // The stored value could not be read: no entry passes.
    void setRefuseAll(bool refuse) { m_refuseAll = refuse; }
    bool Success() const { return m_success; }

    QLineEdit* passwordBox;
    QPushButton* okButton;
    QPushButton* cancelButton;

private:
    void confirm();
    sql::Database& m_db;
    int m_confirmCount = 3;
    QString m_correct;
    bool m_refuseAll = false;
    bool m_success = false;
};

// True when no administrator password is set or the right one was entered (any letter case). A legacy
// plain value that passed is replaced by its hashed form in db while it is still the value stored; a
// password set at another station meanwhile is the one the entry is checked against.
bool AdminPWDConfirm(sql::Database& db, QWidget* parent = nullptr);

// "암호 확인" (form FrmPass): the exact administrator gate.
class PasswordGateDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmPass";

    // db receives the hashed form when a legacy plain value passes.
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
