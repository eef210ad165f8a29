#include "shell/ShopRecordDialog.h"

#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/DbMessages.h"
#include "common/AppState.h"
#include "common/FormHelpers.h"
#include "common/Messages.h"
#include "common/TextHelpers.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "platform/ModalRunner.h"
#include "shell/Rights.h"
#include "shell/Options.h"
#include "shell/PasswordHash.h"
#include "shell/ShellUi.h"

namespace pel {

namespace {

const QString kTail = QStringLiteral(") in procedure btnSave_Click of Form FrmTrader");

AppError dbError(const sql::Database& db) {
    return {db.lastError().extended ? db.lastError().extended : db.lastError().code, db.lastError().message};
}

}  // namespace

QString ShopRecordDialog::placeholder() {
    // Private-use characters: no keyboard or input method produces them.
    return QString(8, QChar(0xE000));
}

ShopRecordDialog::ShopRecordDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("사용자등록"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // One width for every caption, so that both groups of boxes line up.
    auto caption = [this](const QString& text) {
        QLabel* l = shellui::captionPanel(text, this);
        l->setFixedWidth(124);
        return l;
    };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    struct Box {
        QLineEdit** box;
        const char* name;
        const char* caption;
        int maxLen;
    };
    const Box shop[] = {{&storeNameBox, "storeNameBox", "상   호   명", 50},
                        {&phoneBox, "phoneBox", "전 화  번 호", 20},
                        {&registrationNoBox, "registrationNoBox", "사업자번호", 12},
                        {&representativeBox, "representativeBox", "대표자", 20},
                        {&businessTypeBox, "businessTypeBox", "업    태", 40},
                        {&businessItemBox, "businessItemBox", "종    목", 40}};
    int row = 0;
    for (const Box& b : shop) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(b.name));
        e->setMaxLength(b.maxLen);
        SetHangulIME(e, true);
        *b.box = e;
        grid->addWidget(caption(QString::fromUtf8(b.caption)), row, 0);
        grid->addWidget(e, row, 1);
        ++row;
    }
    QFont big = storeNameBox->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    storeNameBox->setFont(big);

    auto passwordBox = [this](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        // Hidden, Latin only: the input method never composes Korean into a password.
        shellui::makePasswordBox(e);
        // The first keystroke in a box that shows "unchanged" starts a new password: what was
        // typed stays, the placeholder goes (also when the cursor was placed inside it).
        connect(e, &QLineEdit::textEdited, this, [e](const QString& text) {
            const QChar sentinel = placeholder().at(0);
            if (!text.contains(sentinel)) return;
            QString typed = text;
            typed.remove(sentinel);
            e->setText(typed);
        });
        return e;
    };
    loginPasswordBox = passwordBox(QStringLiteral("loginPasswordBox"));
    loginRepeatBox = passwordBox(QStringLiteral("loginRepeatBox"));
    adminPasswordBox = passwordBox(QStringLiteral("adminPasswordBox"));
    adminRepeatBox = passwordBox(QStringLiteral("adminRepeatBox"));
    auto* pwdGrid = new QGridLayout;
    pwdGrid->setHorizontalSpacing(6);
    pwdGrid->setVerticalSpacing(4);
    pwdGrid->addWidget(caption(QStringLiteral("로그인암호변경")), 0, 0);
    pwdGrid->addWidget(loginPasswordBox, 0, 1);
    pwdGrid->addWidget(caption(QStringLiteral("암호 재확인")), 1, 0);
    pwdGrid->addWidget(loginRepeatBox, 1, 1);
    pwdGrid->addWidget(caption(QStringLiteral("관리자암호변경")), 2, 0);
    pwdGrid->addWidget(adminPasswordBox, 2, 1);
    pwdGrid->addWidget(caption(QStringLiteral("암호 재확인")), 3, 0);
    pwdGrid->addWidget(adminRepeatBox, 3, 1);

    saveButton = new QPushButton(QStringLiteral("확인(&S)"), this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    cancelButton = new QPushButton(QStringLiteral("취소(&Q)"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    rightsButton = new QPushButton(QStringLiteral("사용 권한설정"), this);
    rightsButton->setObjectName(QStringLiteral("rightsButton"));
    saveButton->setAutoDefault(false);
    cancelButton->setAutoDefault(false);
    rightsButton->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(rightsButton);
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addWidget(line);
    lay->addLayout(pwdGrid);
    lay->addSpacing(6);
    lay->addLayout(buttons);
    setFixedWidth(420);

    for (QLineEdit* e : {storeNameBox, phoneBox, registrationNoBox, representativeBox, businessTypeBox, businessItemBox, loginPasswordBox,
                         loginRepeatBox, adminPasswordBox, adminRepeatBox}) {
        e->installEventFilter(this);
        InstallEnterToTab(this, e);
    }
    setTabOrder(storeNameBox, phoneBox);
    setTabOrder(phoneBox, registrationNoBox);
    setTabOrder(registrationNoBox, representativeBox);
    setTabOrder(representativeBox, businessTypeBox);
    setTabOrder(businessTypeBox, businessItemBox);
    setTabOrder(businessItemBox, loginPasswordBox);
    setTabOrder(loginPasswordBox, loginRepeatBox);
    setTabOrder(loginRepeatBox, adminPasswordBox);
    setTabOrder(adminPasswordBox, adminRepeatBox);
    setTabOrder(adminRepeatBox, saveButton);

    connect(saveButton, &QPushButton::clicked, this, [this] {
        if (Save()) accept();
    });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(rightsButton, &QPushButton::clicked, this, [this] { ShowRightsDialog(this); });
}

bool ShopRecordDialog::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        if (auto* w = qobject_cast<QLineEdit*>(o)) SelectAllText(w);
    }
    return QDialog::eventFilter(o, e);
}

void ShopRecordDialog::InitForm() {
    // A password pair whose stored value cannot be read opens on the placeholder too, so that a
    // save can never clear a password nobody has seen.
    sql::Snapshot rs;
    if (ReadRows(gDBBasic, rs, QStringLiteral("Select * from User"))) {
        if (rs.RecordCount() > 0) {
            const struct {
                QLineEdit* box;
                const char* field;
            } map[] = {{storeNameBox, "Company"},   {phoneBox, "phone"},         {registrationNoBox, "Serial"},
                       {representativeBox, "Delegate"}, {businessTypeBox, "Status"}, {businessItemBox, "Item"}};
            for (const auto& m : map) m.box->setText(sql::toText(rs.field(QString::fromLatin1(m.field))));
        }
    }

    bool loginSet = true;
    if (ReadRows(gDBBasic, rs, QStringLiteral("Select PassWord from Environment"))) {
        loginSet = rs.RecordCount() > 0 && !sql::toText(rs.field(0)).isEmpty();
    }
    loginPasswordBox->setText(loginSet ? placeholder() : QString());
    loginRepeatBox->setText(loginSet ? placeholder() : QString());

    const bool adminSet = !appState().gAdminPassword.isEmpty() || AdminPasswordUnreadable();
    adminPasswordBox->setText(adminSet ? placeholder() : QString());
    adminRepeatBox->setText(adminSet ? placeholder() : QString());
}

bool ShopRecordDialog::Save() {
    const QString ph = placeholder();
    const QChar sentinel = ph.at(0);
    auto pairOk = [&](QLineEdit* a, QLineEdit* b) {
        if (a->text() != b->text()) return false;
        // Only the untouched placeholder may hold the sentinel.
        return a->text() == ph || !a->text().contains(sentinel);
    };
    // Both pairs are checked before anything is written.
    if (!pairOk(adminPasswordBox, adminRepeatBox)) {
        MsgInfo(QStringLiteral("관리자 암호와 재확인이 일치 하지 않습니다.\r\n다시 입력하여 주십시요."));
        adminPasswordBox->setFocus();
        return false;
    }
    if (!pairOk(loginPasswordBox, loginRepeatBox)) {
        MsgInfo(QStringLiteral("로그인 암호와 재확인이 일치 하지 않습니다.\r\n다시 입력하여 주십시요."));
        loginPasswordBox->setFocus();
        return false;
    }
    const bool adminChanged = adminPasswordBox->text() != ph;
    const bool loginChanged = loginPasswordBox->text() != ph;

    // Stored forms (hash) first: a failure here stores nothing.
    QString adminStored, loginStored;
    if (adminChanged && !adminPasswordBox->text().isEmpty()) {
        const auto h = pwd::adminStoredForm(adminPasswordBox->text());
        if (!h) {
            ShowProcError({0, QStringLiteral("암호를 암호화할 수 없습니다.")}, kTail);
            return false;
        }
        adminStored = *h;
    }
    if (loginChanged && !loginPasswordBox->text().isEmpty()) {
        const auto h = pwd::hash(loginPasswordBox->text());
        if (!h) {
            ShowProcError({0, QStringLiteral("암호를 암호화할 수 없습니다.")}, kTail);
            return false;
        }
        loginStored = *h;
    }

    if (!gDBBasic.isOpen()) {
        ShowDbFailure(DbFailure::fromDatabase(gDBBasic, QStringLiteral("Select * From User")));
        return false;
    }
    const QString oldAdmin = appState().gAdminPassword;
    const bool oldUnreadable = AdminPasswordUnreadable();
    sql::Transaction tx(gDBBasic);
    auto fail = [&](bool showDbError) {
        // Ended before the box (the engine's error is kept): a box left open must not hold the
        // write lock that the other stations wait for.
        tx.rollback();
        if (showDbError) ShowProcError(dbError(gDBBasic), kTail);
        // SetOption may already have taken the new value into memory; the rollback undoes the row.
        appState().gAdminPassword = oldAdmin;
        SetAdminPasswordUnreadable(oldUnreadable);
        return false;
    };
    if (!tx.active()) return fail(true);

    if (adminChanged && !SetOption(kAdminPasswordOption, adminStored)) return fail(false);  // it showed its box

    if (loginChanged) {
        if (!gDBBasic.exec(QStringLiteral("UPDATE Environment SET PassWord = ?"), {loginStored})) return fail(true);
        if (gDBBasic.changes() == 0 &&
            !gDBBasic.exec(QStringLiteral("INSERT INTO Environment (PassWord) VALUES (?)"), {loginStored}))
            return fail(true);
    }

    if (!storeNameBox->text().isEmpty()) {
        const sql::Params values = {TrimBlanks(storeNameBox->text()), TrimBlanks(phoneBox->text()),
                                    TrimBlanks(registrationNoBox->text()), TrimBlanks(representativeBox->text()),
                                    TrimBlanks(businessTypeBox->text()), TrimBlanks(businessItemBox->text())};
        const auto count = gDBBasic.scalar(QStringLiteral("SELECT count(*) FROM User"));
        if (!count) return fail(true);
        const bool ok = sql::toInt64(*count) == 0
            ? gDBBasic.exec(QStringLiteral("INSERT INTO User (Company, phone, Serial, Delegate, Status, Item) "
                                           "VALUES (?, ?, ?, ?, ?, ?)"),
                            values)
            : gDBBasic.exec(QStringLiteral("UPDATE User SET Company = ?, phone = ?, Serial = ?, Delegate = ?, "
                                           "Status = ?, Item = ?"),
                            values);
        if (!ok) return fail(true);
    }
    if (!tx.commit()) return fail(true);
    if (adminChanged) {
        appState().gAdminPassword = adminStored;
        SetAdminPasswordUnreadable(false);
    }
    ShowFloatMsg(QStringLiteral("자료를 저장하였습니다."), 500, 1, 0xFFFF00);
    return true;
}

void ShowShopRecordDialog(QWidget* parent) {
    ShopRecordDialog dlg(parent);
    dlg.InitForm();
    runModal(dlg);
}

}  // namespace pel
