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
#include "common/FormHelpers.h"
#include "common/Messages.h"
#include "common/TextHelpers.h"
#include "platform/ModalRunner.h"
#include "platform/TextLimit.h"
#include "shell/Rights.h"
#include "shell/Options.h"
#include "shell/PasswordHash.h"
#include "shell/ShellUi.h"
#include "shell/ShopRecord.h"

namespace pel {

namespace {

const QString kTail = QStringLiteral(") in procedure btnSave_Click of Form FrmTrader");

}  // namespace

QString ShopRecordDialog::placeholder() {
    // Private-use characters: no keyboard or input method produces them.
    return QString(8, QChar(0xE000));
}

ShopRecordDialog::ShopRecordDialog(sql::Database& db, QWidget* parent) : QDialog(parent), m_db(db) {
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
        LimitChars(e, b.maxLen);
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
    // Fixed both ways: a window that can be resized gets a resize handle along its bottom edge.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));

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
    connect(rightsButton, &QPushButton::clicked, this, [this] { ShowRightsDialog(m_db, this); });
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
    const auto shop = ReadShopRecord(m_db);
    m_shopShown.reset();
    if (!shop) ShowDbFailure(shop.failure());
    else if (shop->has_value()) {
        m_shopShown = **shop;
        const ShopFields& s = **shop;
        storeNameBox->setText(s.company);
        phoneBox->setText(s.phone);
        registrationNoBox->setText(s.serial);
        representativeBox->setText(s.delegate);
        businessTypeBox->setText(s.status);
        businessItemBox->setText(s.item);
    }

    // Both passwords as stored now: another station may have set or changed either since the start.
    auto fillPair = [this](const Outcome<QString>& read, std::optional<QString>& kept, QString& shown, QLineEdit* a,
                           QLineEdit* b) {
        kept.reset();
        if (read) kept = *read;
        else ShowDbFailure(read.failure());
        shown = kept && kept->isEmpty() ? QString() : placeholder();
        a->setText(shown);
        b->setText(shown);
    };
    fillPair(ReadLoginPassword(m_db), m_loginRead, m_loginShown, loginPasswordBox, loginRepeatBox);
    fillPair(ReadAdminPassword(m_db), m_adminRead, m_adminShown, adminPasswordBox, adminRepeatBox);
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

    // Stored forms (hash) first: a failure here stores nothing.
    ShopRecordChange change;
    auto storedForm = [&](QLineEdit* box, bool admin) -> std::optional<QString> {
        if (box->text().isEmpty()) return QString();
        const auto h = admin ? pwd::adminStoredForm(box->text()) : pwd::hash(box->text());
        if (!h) ShowProcError({0, QStringLiteral("암호를 암호화할 수 없습니다.")}, kTail);
        return h;
    };
    // A pair left as shown (empty too: another station may have set a password since) writes
    // nothing; a new password replaces only the one this window read.
    if (adminPasswordBox->text() != ph && adminPasswordBox->text() != m_adminShown) {
        const auto stored = storedForm(adminPasswordBox, true);
        if (!stored) return false;
        change.admin = PasswordChange{m_adminRead, *stored};
    }
    if (loginPasswordBox->text() != ph && loginPasswordBox->text() != m_loginShown) {
        const auto stored = storedForm(loginPasswordBox, false);
        if (!stored) return false;
        change.login = PasswordChange{m_loginRead, *stored};
    }
    // A field typed into and taken back is as shown: it keeps its stored text, and saves nothing.
    const ShopFields shown = m_shopShown.value_or(ShopFields{});
    const ShopFields typed{AsStoredIfUnedited(storeNameBox, shown.company),
                           AsStoredIfUnedited(phoneBox, shown.phone),
                           AsStoredIfUnedited(registrationNoBox, shown.serial),
                           AsStoredIfUnedited(representativeBox, shown.delegate),
                           AsStoredIfUnedited(businessTypeBox, shown.status),
                           AsStoredIfUnedited(businessItemBox, shown.item)};
    if (!typed.company.isEmpty() && typed != m_shopShown) {
        change.shop = typed;
        change.shopShown = m_shopShown;
    }

    // The transaction has ended by the time a failure is shown: a box left open must not hold the
    // write lock that the other stations wait for.
    const Outcome<bool> saved = SaveShopRecord(m_db, change);
    if (!saved.ok()) return ShowDbFailure(saved.failure());
    if (!saved.value()) {
        MsgWarn(QStringLiteral("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요."));
        InitForm();  // what is stored now, the passwords as unchanged again
        return false;
    }
    if (change.shop) m_shopShown = StoredShopFields(*change.shop);
    if (change.admin) m_adminRead = change.admin->stored;
    if (change.login) m_loginRead = change.login->stored;
    ShowFloatMsg(QStringLiteral("자료를 저장하였습니다."), 500, 1, 0xFFFF00);
    return true;
}

void ShowShopRecordDialog(sql::Database& db, QWidget* parent) {
    ShopRecordDialog dlg(db, parent);
    dlg.InitForm();
    runModal(dlg);
}

}  // namespace pel
