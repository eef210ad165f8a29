#include "shell/LoginDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QFileInfo>
#include <QTimer>

#include "common/AppState.h"
#include "common/DbMessages.h"
#include "common/FormHelpers.h"
#include "common/Messages.h"
#include "platform/ModalRunner.h"
#include "platform/Prompter.h"
#include "shell/MainWindow.h"
#include "shell/PasswordHash.h"
#include "shell/ShellUi.h"
#include "shell/ShopRecord.h"
#include "shell/Startup.h"

namespace pel {

namespace {
const QString kHint = QStringLiteral("엔터 치세요");
}

LoginVerdict VerifyLogin(bool storedReadable, const QString& stored, const QString& typed) {
    LoginVerdict v;
    if (!storedReadable) return v;
    if (stored.isEmpty()) {
        v.pass = true;
        return v;
    }
    const pwd::Check c = pwd::checkSingle(stored, typed);
    v.pass = c.pass;
    v.upgradeTo = c.upgradeTo;
    return v;
}

LoginDialog::LoginDialog(sql::Database& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::Tool);
    setFixedSize(356, 230);  // 5340 x 3450 twips
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // Without the picture the window still says what it is.
    auto* title = new QLabel(QStringLiteral("로그인"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setGeometry(0, 40, 356, 50);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("QLabel { color: rgb(5,126,128); font-size: 20pt; font-weight: bold; }"));
    auto* userCap = new QLabel(QStringLiteral("상호"), this);
    userCap->setGeometry(33, 132, 124, 18);
    auto* passCap = new QLabel(QStringLiteral("암호"), this);
    passCap->setGeometry(213, 132, 110, 18);
    for (QLabel* l : {userCap, passCap}) l->setStyleSheet(QStringLiteral("QLabel { color: rgb(90,90,90); }"));

    QFont boxFont;
    boxFont.setFamilies({QStringLiteral("굴림"), QStringLiteral("Gulim"), QStringLiteral("NanumGothic")});
    boxFont.setPointSizeF(9.75);
    boxFont.setBold(true);
    const QString boxStyle = QStringLiteral("QLineEdit { background: rgb(238,255,238); border: 1px solid rgb(150,170,150); }");
    storeNameBox = new QLineEdit(this);
    storeNameBox->setObjectName(QStringLiteral("storeNameBox"));
    // Wide enough for the whole store name; both boxes on one line, centred in the window.
    storeNameBox->setGeometry(33, 156, 166, 21);
    storeNameBox->setFocusPolicy(Qt::NoFocus);
    storeNameBox->setReadOnly(true);
    passwordBox = new QLineEdit(this);
    passwordBox->setObjectName(QStringLiteral("passwordBox"));
    passwordBox->setGeometry(213, 156, 110, 21);  // 1650 twips wide
    shellui::makePasswordBox(passwordBox);
    for (QLineEdit* b : {storeNameBox, passwordBox}) {
        b->setFont(boxFont);
        b->setStyleSheet(boxStyle);
    }
    passwordBox->installEventFilter(this);
    // Once the user types, the hint gives way to the hidden entry.
    connect(passwordBox, &QLineEdit::textEdited, this, [this] {
        if (m_hint) {
            m_hint = false;
            passwordBox->setEchoMode(QLineEdit::Password);
        }
    });

    load();
}

void LoginDialog::showStoreName(const QString& name) {
    // A name wider than the box shows its beginning and an ellipsis, as the toolbar shows it, never
    // a glyph cut at the edge; the whole name is in the tooltip.
    storeNameBox->setText(storeNameBox->fontMetrics().elidedText(name, Qt::ElideRight, LineEditTextRoom(storeNameBox)));
    storeNameBox->setCursorPosition(0);
    storeNameBox->setToolTip(name);
}

void LoginDialog::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    // A frameless window needs an edge of its own.
    QPainter p(this);
    p.setPen(QColor(120, 120, 120));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void LoginDialog::load() {
    LoadLoginBG(this);
    if (QFileInfo(ImageFile(QStringLiteral("loginbg.jpg"))).isFile()) findChild<QLabel*>(QStringLiteral("lblTitle"))->hide();
    ReadStoreName();
    showStoreName(appState().gStoreName);
    setWindowTitle(QStringLiteral("일반 사용자 로그인"));
    // Read here only for the hint: Enter checks what is stored when it is pressed.
    const auto stored = ReadLoginPassword(m_db);
    if (!stored) {
        ShowDbFailure(stored.failure());
        return;
    }
    if (stored->isEmpty()) {
        m_hint = true;
        passwordBox->setEchoMode(QLineEdit::Normal);
        passwordBox->setText(kHint);
    }
    if (MainWindow* m = MainWindow::current()) m->setStoreName(appState().gStoreName);
}

void LoginDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    passwordBox->setFocus();
    passwordBox->selectAll();
}

bool LoginDialog::eventFilter(QObject* o, QEvent* e) {
    if (o == passwordBox) {
        if (e->type() == QEvent::FocusIn) {
            // After the focus change has settled, so that typing replaces the hint.
            QTimer::singleShot(0, passwordBox, [this] { passwordBox->selectAll(); });
        } else if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                enter();
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

void LoginDialog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        askEnd();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;  // only the password box takes Enter
    QDialog::keyPressEvent(e);
}

void LoginDialog::reject() { askEnd(); }

void LoginDialog::askEnd() {
    const MsgAnswer a = prompter().ask({QStringLiteral("Quenwick소프트 Vostrelan"),
                                        QStringLiteral("프로그램을 종료하시겠습니까?"), MsgIcon::Critical,
                                        MsgButtons::YesNo, MsgAnswer::Yes});
    if (a != MsgAnswer::Yes) return;
    appState().gPassOK = false;
    m_passed = false;
    QDialog::reject();
}

std::optional<bool> LoginDialog::passes(const QString& typed, QString& storedNow) {
    // The window may have stood open a long while: another station may have set, changed or
    // cleared the password since it loaded.
    const auto read = ReadLoginPassword(m_db);
    if (!read) {
        ShowDbFailure(read.failure());
        return std::nullopt;
    }
    storedNow = *read;
    return PassReplacingPlain(
        storedNow, [&](const QString& stored) { return VerifyLogin(true, stored, typed); },
        [this](const QString& plain, const QString& hashed) { return UpgradeLoginPassword(m_db, plain, hashed); });
}

void LoginDialog::enter() {
    const QString typed = m_hint ? QString() : passwordBox->text();
    QString storedNow;
    const std::optional<bool> pass = passes(typed, storedNow);
    if (!pass) {
        // Unread, not wrong: the box has said why, and the entry does not count.
        passwordBox->setFocus();
        return;
    }
    if (*pass) {
        m_passed = true;
        appState().gPassOK = true;
        accept();
        return;
    }
    const bool hintStale = m_hint && !storedNow.isEmpty();
    if (hintStale) {
        // A password was set elsewhere since the window loaded: the hint no longer holds.
        m_hint = false;
        passwordBox->clear();
        passwordBox->setEchoMode(QLineEdit::Password);
    }
    MsgPlain(QStringLiteral("암호를 잘못 입력하였습니다.") + QStringLiteral("\r\n") +
                      QStringLiteral("암호를 확인하여 주십시요."));
    // Enter as the window's own hint told is no wrong try: nothing was typed.
    if (hintStale || ++m_wrong < 3) {
        passwordBox->setFocus();
        return;
    }
    MsgPlain(QStringLiteral("암호 설정이 잘못되었습니다.") + QStringLiteral("\r\n") +
                      QStringLiteral("구입처에 문의하십시요."));
    appState().gPassOK = false;
    QDialog::reject();
}

bool RunLogin(sql::Database& db, QWidget* parent) {
    appState().gPassOK = false;
    LoginDialog dlg(db, parent);
    runModal(dlg);
    appState().gPassOK = dlg.passed();
    return dlg.passed();
}

}  // namespace pel
