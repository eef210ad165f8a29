/*
 * Builds the administrator password dialogs and the sales-view password dialog and runs them
 * modally. Both administrator gates confirm through passAdmin, which reads the stored password
 * from db at each press and runs PassReplacingPlain with a gate-specific check and
 * UpgradeAdminPassword as the rewrite step. AdminPasswordDialog ignores letter case and counts its
 * tries down. PasswordGateDialog compares exactly, counts failures up to three and writes its
 * outcome to appState().gPassOK. SalesViewPasswordDialog keeps its password in the settings store:
 * it checks the old entry, hashes the new one and writes it.
 */
#include "shell/PasswordGate.h"

#include <functional>
#include <optional>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/AppState.h"
#include "common/DbMessages.h"
#include "common/FormHelpers.h"
#include "common/Messages.h"
#include "platform/ModalRunner.h"
#include "platform/SettingsStore.h"
#include "shell/Options.h"
#include "shell/PasswordHash.h"
#include "shell/ShellUi.h"

namespace pel {

namespace {

QHBoxLayout* buttonRow(QPushButton* ok, QPushButton* cancel) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : {ok, cancel}) {
        b->setMinimumSize(88, 30);
        row->addWidget(b);
    }
    return row;
}

// The entry checked by check against the administrator password stored in db now
// (PassReplacingPlain); nullopt, after the failure's box, when it cannot be read: no pass.
std::optional<bool> passAdmin(sql::Database& db, const std::function<pwd::Check(const QString&)>& check) {
    const Outcome<QString> read = ReadAdminPassword(db);
    if (!read) {
        ShowDbFailure(read.failure());
        return std::nullopt;
    }
    // A copy is needed because PassReplacingPlain takes it by reference and replaces it with the
    // value another station left when an upgrade finds the plain value gone.
    QString stored = *read;
    // Example: stored plain "abc", typed "ABC" in the case-insensitive gate. The check passes with
    // the two-hash form of "abc", and UpgradeAdminPassword writes it only if "abc" is still
    // stored. If the row now holds "xyz", the entry is checked again against "xyz".
    return PassReplacingPlain(stored, check, [&db](const QString& plain, const QString& hashed) {
        return UpgradeAdminPassword(db, plain, hashed);
    });
}

}  // namespace

// ---- AdminPasswordDialog -------------------------------------------------------------------------------

AdminPasswordDialog::AdminPasswordDialog(sql::Database& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setWindowTitle(QStringLiteral("관리자 암호확인"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    passwordBox = new QLineEdit(this);
    passwordBox->setObjectName(QStringLiteral("passwordBox"));
    shellui::makePasswordBox(passwordBox);
    passwordBox->setMinimumWidth(180);
    okButton = new QPushButton(QStringLiteral("확인(&O)"), this);
    cancelButton = new QPushButton(QStringLiteral("취소(&C)"), this);
    // OK is the default button, so Enter in the password box runs confirm. Cancel never takes that
    // role when focused.
    okButton->setDefault(true);
    cancelButton->setAutoDefault(false);

    auto* grid = new QGridLayout;
    auto* panel = shellui::captionPanel(QStringLiteral("암호"), this);
    panel->setMinimumWidth(70);
    grid->addWidget(panel, 0, 0);
    grid->addWidget(passwordBox, 0, 1);
    auto* note = new QLabel(QStringLiteral("※영문 대,소문자를 구분하지 않습니다."), this);
    note->setStyleSheet(QStringLiteral("color: rgb(0,0,160);"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 16, 16, 12);
    v->setSpacing(10);
    v->addLayout(grid);
    v->addWidget(note);
    v->addLayout(buttonRow(okButton, cancelButton));

    connect(okButton, &QPushButton::clicked, this, &AdminPasswordDialog::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
}

void AdminPasswordDialog::confirm() {
    const QString typed = passwordBox->text();
    // No password stored (removed at another station since the window opened) lets everyone pass,
    // as the gate does when none is set.
    const std::optional<bool> pass = passAdmin(m_db, [&typed](const QString& stored) {
        pwd::Check c;
        if (stored.isEmpty()) c.pass = true;
        else c = pwd::checkAdmin(stored, typed, pwd::CaseMode::IgnoreCase);
        return c;
    });
    if (!pass) {
        // Unread, not wrong: the box has said why, and the try is not used up.
        passwordBox->setFocus();
        passwordBox->selectAll();
        return;
    }
    if (*pass) {
        m_success = true;
        accept();
        return;
    }
    // m_confirmCount is the tries left. Starting from 3, the first two wrong entries retry and
    // bring it to 1, and the third falls through to the final message. A count of 1 or less gives
    // a single try.
    if (m_confirmCount > 1) {
        MsgInfo(QStringLiteral("암호가 정확하지 않습니다.") + QStringLiteral("\r\n") + QStringLiteral("다시 입력하세요."));
        --m_confirmCount;
        passwordBox->setFocus();
        passwordBox->selectAll();
        return;
    }
    MsgInfo(QStringLiteral("암호가 정확하지 않습니다.") + QStringLiteral("\r\n") +
            QStringLiteral("암호입력횟수를 초과 했습니다."));
    // Success() is read after the modal run, so the outcome is set before closing.
    m_success = false;
    reject();
}

bool AdminPWDConfirm(sql::Database& db, QWidget* parent) {
    // Whether a password is set decides whether to ask: what is stored now, never a copy from the start.
    const Outcome<QString> stored = ReadAdminPassword(db);
    if (!stored) {
        ShowDbFailure(stored.failure());
        return false;
    }
    // With no password set, the caller passes without any window.
    if (stored->isEmpty()) return true;
    AdminPasswordDialog dlg(db, parent);
    // The window allows three tries before it closes unpassed. A cancelled window also leaves
    // Success() false.
    dlg.setConfirmCount(3);
    runModal(dlg);
    return dlg.Success();
}

// ---- PasswordGateDialog -----------------------------------------------------------------------------------

PasswordGateDialog::PasswordGateDialog(sql::Database& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setWindowTitle(QStringLiteral("암호 확인"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    passwordBox = new QLineEdit(this);
    passwordBox->setObjectName(QStringLiteral("passwordBox"));
    shellui::makePasswordBox(passwordBox);
    passwordBox->setMinimumWidth(180);
    okButton = new QPushButton(QStringLiteral("확인(&C)"), this);
    cancelButton = new QPushButton(QStringLiteral("취소(&A)"), this);
    okButton->setDefault(true);
    cancelButton->setAutoDefault(false);

    auto* grid = new QGridLayout;
    auto* panel = shellui::captionPanel(QStringLiteral("암호 확인 :"), this);
    panel->setMinimumWidth(90);
    grid->addWidget(panel, 0, 0);
    grid->addWidget(passwordBox, 0, 1);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 18, 16, 12);
    v->setSpacing(14);
    v->addLayout(grid);
    v->addLayout(buttonRow(okButton, cancelButton));

    connect(okButton, &QPushButton::clicked, this, &PasswordGateDialog::confirm);
    // Cancel clears gPassOK as well as closing, as Escape does below.
    connect(cancelButton, &QPushButton::clicked, this, [this] {
        appState().gPassOK = false;
        reject();
    });
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
}

// Resets everything a showing depends on, so a dialog shown again starts with no failures and no
// pass.
void PasswordGateDialog::InitForm(int byGubun) {
    m_byGubun = byGubun;
    m_failures = 0;
    m_passed = false;
    appState().gPassOK = false;
    passwordBox->clear();
}

// Escape is caught before QDialog so that it clears gPassOK on the way out. Every other key, Enter
// included, keeps the default handling.
void PasswordGateDialog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        appState().gPassOK = false;
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

void PasswordGateDialog::confirm() {
    const QString typed = passwordBox->text();
    const std::optional<bool> pass = passAdmin(m_db, [&typed](const QString& now) {
        pwd::Check c;
        // Unlike the case-insensitive gate, an unset password does not let everyone pass here:
        // only an empty entry matches it.
        if (now.isEmpty()) c.pass = typed.isEmpty();
        else c = pwd::checkAdmin(now, typed, pwd::CaseMode::Exact);
        return c;
    });
    if (!pass) {
        // Unread, not wrong: the box has said why, and the try is not used up.
        appState().gPassOK = false;
        passwordBox->setFocus();
        passwordBox->selectAll();
        return;
    }
    if (*pass) {
        m_passed = true;
        appState().gPassOK = true;
        accept();
        return;
    }
    // Every wrong entry clears gPassOK and shows the short message, the last wrong entry included.
    appState().gPassOK = false;
    MsgPlain(QStringLiteral("암호가 맞지 않습니다."));
    // The count goes up before the test. Failures 1 and 2 keep the window open; the third adds the
    // final message and closes it.
    if (++m_failures < 3) {
        passwordBox->setFocus();
        passwordBox->selectAll();
        return;
    }
    // byGubun 0 mentions the registered password in the final message; any other value gives the
    // short wording.
    const QString first = m_byGubun == 0 ? QStringLiteral("암호가 맞지 않습니다. 이 암호는 등록하신 암호와 다릅니다.")
                                         : QStringLiteral("암호가 맞지 않습니다. ");
    MsgPlain(first + QStringLiteral("\r\n") + QStringLiteral("구매처로 문의하시기 바랍니다."));
    reject();
}

bool RunPasswordGate(sql::Database& db, int byGubun, QWidget* parent) {
    // Cleared before the window exists, so gPassOK stays false for the whole showing until a pass.
    appState().gPassOK = false;
    PasswordGateDialog dlg(db, parent);
    dlg.InitForm(byGubun);
    runModal(dlg);
    // The close box leaves gPassOK as cleared above; only a pass sets it.
    appState().gPassOK = dlg.passed();
    return dlg.passed();
}

// ---- SalesViewPasswordDialog ----------------------------------------------------------------------------------

SalesViewPasswordDialog::SalesViewPasswordDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("암호 설정"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    passwordBox = new QLineEdit(this);
    passwordBox->setObjectName(QStringLiteral("passwordBox"));
    newPasswordBox = new QLineEdit(this);
    newPasswordBox->setObjectName(QStringLiteral("newPasswordBox"));
    for (QLineEdit* b : {passwordBox, newPasswordBox}) {
        shellui::makePasswordBox(b);
        b->setMinimumWidth(180);
    }
    InstallEnterToTab(this);
    okButton = new QPushButton(QStringLiteral("확인(&C)"), this);
    cancelButton = new QPushButton(QStringLiteral("취소(&A)"), this);
    // Enter moves through the boxes; on a focused button it presses it.
    okButton->setAutoDefault(true);
    cancelButton->setAutoDefault(true);

    auto* grid = new QGridLayout;
    auto* p1 = shellui::captionPanel(QStringLiteral("기존 암호 :"), this);
    auto* p2 = shellui::captionPanel(QStringLiteral("변경 암호 :"), this);
    p1->setMinimumWidth(90);
    grid->addWidget(p1, 0, 0);
    grid->addWidget(passwordBox, 0, 1);
    grid->addWidget(p2, 1, 0);
    grid->addWidget(newPasswordBox, 1, 1);
    grid->setVerticalSpacing(8);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 18, 16, 12);
    v->setSpacing(14);
    v->addLayout(grid);
    v->addLayout(buttonRow(okButton, cancelButton));

    connect(okButton, &QPushButton::clicked, this, &SalesViewPasswordDialog::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
}

void SalesViewPasswordDialog::confirm() {
    // The sales-view password lives in the settings store, not the database, and a missing key
    // reads as empty.
    const QString stored = SettingsStore::get(kAppSettings, kSectionRegistration, kSalesViewPasswordKey, QString());
    // An empty stored value means no old password is asked for. The upgrade form that checkSingle
    // may return is not used, because the value is replaced below in any case.
    if (!stored.isEmpty() && !pwd::checkSingle(stored, passwordBox->text()).pass) {
        MsgPlain(QStringLiteral("기존암호가 올바르지 않습니다.") + QStringLiteral("\r\n\r\n") +
                          QStringLiteral("다시입력하여 주세요."));
        passwordBox->setFocus();
        passwordBox->selectAll();
        return;
    }
    QString newForm;
    // An empty new box writes an empty value, which stands for no password; only a non-empty entry
    // is hashed.
    if (!newPasswordBox->text().isEmpty()) {
        const auto h = pwd::hash(newPasswordBox->text());
        // Hashing fails on U+0000 or a crypt failure. In that case nothing is written and the
        // window stays open.
        if (!h) {
            MsgWarn(QStringLiteral("암호를 저장할 수 없습니다.") + QStringLiteral("\r\n") +
                    QStringLiteral("다른 암호를 입력하여 주세요."));
            return;
        }
        newForm = *h;
    }
    // A failed write leaves the window open for another try.
    if (!SettingsStore::set(kAppSettings, kSectionRegistration, kSalesViewPasswordKey, newForm)) {
        MsgWarn(QStringLiteral("암호를 저장하지 못했습니다.") + QStringLiteral("\r\n") +
                QStringLiteral("설정 파일을 확인하여 주세요."));
        return;
    }
    ShowFloatMsg(QStringLiteral("암호가 변경되었습니다."), 500, 1, 0xFFFF00);
    accept();
}

}  // namespace pel
