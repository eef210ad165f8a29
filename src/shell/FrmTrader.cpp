/*
 * A dialog that edits the shop details in the User table and the login and administrator
 * passwords. Each password box opens on a placeholder of private-use characters that means
 * "unchanged". Save compares each box with the placeholder to decide what to rewrite. It hashes
 * any new password before touching the database, then writes everything in one transaction on
 * gDBBasic. The in-memory administrator password changes only after the commit. InitForm must fill
 * the boxes before the dialog is shown, which ShowTraderWindow does.
 */
#include "shell/FrmTrader.h"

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
#include "shell/Authority.h"
#include "shell/Options.h"
#include "shell/PasswordHash.h"
#include "shell/ShellUi.h"

namespace pel {

namespace {

// Passed with every error box that Save shows.
const QString kTail = QStringLiteral(") in procedure btnSave_Click of Form FrmTrader");

// Prefers the extended error code when it is non-zero and falls back to the basic code otherwise.
AppError dbError(const sql::Database& db) {
    return {db.lastError().extended ? db.lastError().extended : db.lastError().code, db.lastError().message};
}

}  // namespace

// Eight copies of U+E000; the textEdited handler and Save use its first character as the sentinel.
QString FrmTrader::placeholder() {
    // Private-use characters: no keyboard or input method produces them.
    return QString(8, QChar(0xE000));
}

FrmTrader::FrmTrader(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmTrader"));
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
        int index;
        const char* caption;
        int maxLen;
    };
    // The index names the box (txtInput%1) and is not its screen position; rows follow array
    // order, so the screen shows 0, 3, 5, 4, 7, 8. Indexes 1 and 2 are the login password boxes.
    const Box shop[] = {{0, "상   호   명", 50}, {3, "전 화  번 호", 20}, {5, "사업자번호", 12},
                        {4, "대표자", 20},       {7, "업    태", 40},     {8, "종    목", 40}};
    int row = 0;
    for (const Box& b : shop) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("txtInput%1").arg(b.index));
        e->setMaxLength(b.maxLen);
        SetHangulIME(e, true);
        txtInput[b.index] = e;
        grid->addWidget(caption(QString::fromUtf8(b.caption)), row, 0);
        grid->addWidget(e, row, 1);
        ++row;
    }
    // Only the company-name box gets the larger bold font.
    QFont big = txtInput[0]->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    txtInput[0]->setFont(big);

    auto passwordBox = [this](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        // Hidden, Latin only: the input method never composes Korean into a password.
        shellui::makePasswordBox(e);
        // The first keystroke in a box that shows "unchanged" starts a new password: what was
        // typed stays, the placeholder goes (also when the cursor was placed inside it).
        connect(e, &QLineEdit::textEdited, this, [e](const QString& text) {
            // For example, typing "a" after the eight sentinels gives sentinels+"a", and removing
            // the sentinels leaves "a". Text without a sentinel returns at once. setText does not
            // emit textEdited, so the handler does not run again.
            const QChar sentinel = placeholder().at(0);
            if (!text.contains(sentinel)) return;
            QString typed = text;
            typed.remove(sentinel);
            e->setText(typed);
        });
        return e;
    };
    txtInput[1] = passwordBox(QStringLiteral("txtInput1"));
    txtInput[2] = passwordBox(QStringLiteral("txtInput2"));
    txtPWD[2] = passwordBox(QStringLiteral("txtPWD2"));
    txtPWD[3] = passwordBox(QStringLiteral("txtPWD3"));
    auto* pwdGrid = new QGridLayout;
    pwdGrid->setHorizontalSpacing(6);
    pwdGrid->setVerticalSpacing(4);
    pwdGrid->addWidget(caption(QStringLiteral("로그인암호변경")), 0, 0);
    pwdGrid->addWidget(txtInput[1], 0, 1);
    pwdGrid->addWidget(caption(QStringLiteral("암호 재확인")), 1, 0);
    pwdGrid->addWidget(txtInput[2], 1, 1);
    pwdGrid->addWidget(caption(QStringLiteral("관리자암호변경")), 2, 0);
    pwdGrid->addWidget(txtPWD[2], 2, 1);
    pwdGrid->addWidget(caption(QStringLiteral("암호 재확인")), 3, 0);
    pwdGrid->addWidget(txtPWD[3], 3, 1);

    btnSave = new QPushButton(QStringLiteral("확인(&S)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    Command1 = new QPushButton(QStringLiteral("취소(&Q)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    cmdAuthority = new QPushButton(QStringLiteral("사용 권한설정"), this);
    cmdAuthority->setObjectName(QStringLiteral("cmdAuthority"));
    // With autoDefault off, a focused button does not become the dialog default that Enter would
    // press.
    btnSave->setAutoDefault(false);
    Command1->setAutoDefault(false);
    cmdAuthority->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAuthority);
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(Command1);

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

    // Every box selects its whole text on focus through eventFilter; the list follows the same
    // order as the tab chain below.
    for (QLineEdit* e : {txtInput[0], txtInput[3], txtInput[5], txtInput[4], txtInput[7], txtInput[8], txtInput[1],
                         txtInput[2], txtPWD[2], txtPWD[3]}) {
        e->installEventFilter(this);
        InstallEnterToTab(this, e);
    }
    // The tab chain follows screen order, not index order, and ends on btnSave.
    setTabOrder(txtInput[0], txtInput[3]);
    setTabOrder(txtInput[3], txtInput[5]);
    setTabOrder(txtInput[5], txtInput[4]);
    setTabOrder(txtInput[4], txtInput[7]);
    setTabOrder(txtInput[7], txtInput[8]);
    setTabOrder(txtInput[8], txtInput[1]);
    setTabOrder(txtInput[1], txtInput[2]);
    setTabOrder(txtInput[2], txtPWD[2]);
    setTabOrder(txtPWD[2], txtPWD[3]);
    setTabOrder(txtPWD[3], btnSave);

    // When Save returns false the dialog stays open for another try.
    connect(btnSave, &QPushButton::clicked, this, [this] {
        if (Save()) accept();
    });
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAuthority, &QPushButton::clicked, this, [this] { ShowAuthorityWindow(this); });
}

// Returns the base result, so the focus event still reaches the box after its text is selected.
bool FrmTrader::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        if (auto* w = qobject_cast<QLineEdit*>(o)) SelectAllText(w);
    }
    return QDialog::eventFilter(o, e);
}

void FrmTrader::InitForm() {
    // A password pair whose stored value cannot be read opens on the placeholder too, so that a
    // save can never clear a password nobody has seen.
    sql::Snapshot rs;
    // When the read fails or User has no row, the shop boxes stay empty.
    if (ReadRows(gDBBasic, rs, QStringLiteral("Select * from User"))) {
        if (rs.RecordCount() > 0) {
            const struct {
                int index;
                const char* field;
            } map[] = {{0, "Company"}, {3, "phone"}, {5, "Serial"}, {4, "Delegate"}, {7, "Status"}, {8, "Item"}};
            for (const auto& m : map) txtInput[m.index]->setText(sql::toText(rs.field(QString::fromLatin1(m.field))));
        }
    }

    // Starts true, so a failed read shows the placeholder and a save leaves the stored login
    // password as it is.
    bool loginSet = true;
    if (ReadRows(gDBBasic, rs, QStringLiteral("Select PassWord from Environment"))) {
        // With no Environment row or an empty PassWord, the boxes open empty, meaning no login
        // password is set.
        loginSet = rs.RecordCount() > 0 && !sql::toText(rs.field(0)).isEmpty();
    }
    txtInput[1]->setText(loginSet ? placeholder() : QString());
    txtInput[2]->setText(loginSet ? placeholder() : QString());

    // An administrator password that could not be read also counts as set.
    const bool adminSet = !appState().gAdminPassword.isEmpty() || AdminPasswordUnreadable();
    txtPWD[2]->setText(adminSet ? placeholder() : QString());
    txtPWD[3]->setText(adminSet ? placeholder() : QString());
}

bool FrmTrader::Save() {
    const QString ph = placeholder();
    const QChar sentinel = ph.at(0);
    // A pair passes when both texts are equal and are either the untouched placeholder or free of
    // the sentinel. For example, "ab"/"ab" passes, while placeholder/"ab" fails.
    auto pairOk = [&](QLineEdit* a, QLineEdit* b) {
        if (a->text() != b->text()) return false;
        // Only the untouched placeholder may hold the sentinel.
        return a->text() == ph || !a->text().contains(sentinel);
    };
    // Both pairs are checked before anything is written.
    if (!pairOk(txtPWD[2], txtPWD[3])) {
        MsgInfo(QStringLiteral("관리자 암호와 재확인이 일치 하지 않습니다.\r\n다시 입력하여 주십시요."));
        txtPWD[2]->setFocus();
        return false;
    }
    if (!pairOk(txtInput[1], txtInput[2])) {
        MsgInfo(QStringLiteral("로그인 암호와 재확인이 일치 하지 않습니다.\r\n다시 입력하여 주십시요."));
        txtInput[1]->setFocus();
        return false;
    }
    // A box that was emptied also counts as changed; its stored form then stays empty and is
    // written as empty.
    const bool adminChanged = txtPWD[2]->text() != ph;
    const bool loginChanged = txtInput[1]->text() != ph;

    // Stored forms (hash) first: a failure here stores nothing.
    QString adminStored, loginStored;
    // Empty new passwords are not hashed. The administrator password uses adminStoredForm, the
    // login password plain pwd::hash.
    if (adminChanged && !txtPWD[2]->text().isEmpty()) {
        const auto h = pwd::adminStoredForm(txtPWD[2]->text());
        if (!h) {
            ShowProcError({0, QStringLiteral("암호를 암호화할 수 없습니다.")}, kTail);
            return false;
        }
        adminStored = *h;
    }
    if (loginChanged && !txtInput[1]->text().isEmpty()) {
        const auto h = pwd::hash(txtInput[1]->text());
        if (!h) {
            ShowProcError({0, QStringLiteral("암호를 암호화할 수 없습니다.")}, kTail);
            return false;
        }
        loginStored = *h;
    }

    // A closed database is reported as a failure of that statement text before any transaction
    // starts.
    if (!gDBBasic.isOpen()) {
        ShowDbFailure(DbFailure::fromDatabase(gDBBasic, QStringLiteral("Select * From User")));
        return false;
    }
    // Kept so that fail can put the in-memory administrator state back after a rollback.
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
    // The transaction could not begin, so the engine's error is shown.
    if (!tx.active()) return fail(true);

    // SetOption has already shown its own box, so fail shows no second one.
    if (adminChanged && !SetOption(kAdminPasswordOption, adminStored)) return fail(false);  // it showed its box

    if (loginChanged) {
        if (!gDBBasic.exec(QStringLiteral("UPDATE Environment SET PassWord = ?"), {loginStored})) return fail(true);
        // No row was updated because Environment is empty, so the first row is inserted.
        if (gDBBasic.changes() == 0 &&
            !gDBBasic.exec(QStringLiteral("INSERT INTO Environment (PassWord) VALUES (?)"), {loginStored}))
            return fail(true);
    }

    // Shop details are written only when a company name is typed; otherwise the User table is left
    // untouched.
    if (!txtInput[0]->text().isEmpty()) {
        const sql::Params values = {TrimBlanks(txtInput[0]->text()), TrimBlanks(txtInput[3]->text()),
                                    TrimBlanks(txtInput[5]->text()), TrimBlanks(txtInput[4]->text()),
                                    TrimBlanks(txtInput[7]->text()), TrimBlanks(txtInput[8]->text())};
        // The count chooses between insert and update. The update has no WHERE clause, so every
        // User row gets the same values.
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
    // Memory takes the new administrator password only once the commit has succeeded.
    if (adminChanged) {
        appState().gAdminPassword = adminStored;
        SetAdminPasswordUnreadable(false);
    }
    ShowFloatMsg(QStringLiteral("자료를 저장하였습니다."), 500, 1, 0xFFFF00);
    return true;
}

// The dialog lives on the stack; InitForm fills it before runModal shows it.
void ShowTraderWindow(QWidget* parent) {
    FrmTrader dlg(parent);
    dlg.InitForm();
    runModal(dlg);
}

}  // namespace pel
