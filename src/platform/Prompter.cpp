#include "platform/Prompter.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/FloatMsgWindow.h"
#include "platform/ModalRunner.h"

namespace pel {

namespace {

QMessageBox::Icon qtIcon(MsgIcon i) {
    switch (i) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

std::unique_ptr<QMessageBox> BuildMessageBox(const MsgRequest& req, QWidget* owner) {
    auto box = std::make_unique<QMessageBox>(qtIcon(req.icon), req.caption, toDisplayText(req.text), QMessageBox::NoButton, owner);
    useFixedFrame(box.get());
    if (req.selectableText) box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The buttons speak Korean like the rest of the program, with the usual Y/N keys.
    auto add = [&](QMessageBox::StandardButton b, MsgAnswer a, const QString& text) {
        QAbstractButton* btn = box->addButton(b);
        btn->setText(text);
        if (a == req.defaultAnswer) box->setDefaultButton(static_cast<QPushButton*>(btn));
    };
    const QString ok = QStringLiteral("확인");
    const QString cancel = QStringLiteral("취소");
    const QString yes = QStringLiteral("예(&Y)");
    const QString no = QStringLiteral("아니요(&N)");
    switch (req.buttons) {
    case MsgButtons::Ok: add(QMessageBox::Ok, MsgAnswer::Ok, ok); break;
    case MsgButtons::OkCancel:
        add(QMessageBox::Ok, MsgAnswer::Ok, ok);
        add(QMessageBox::Cancel, MsgAnswer::Cancel, cancel);
        break;
    case MsgButtons::YesNo:
        add(QMessageBox::Yes, MsgAnswer::Yes, yes);
        add(QMessageBox::No, MsgAnswer::No, no);
        box->setEscapeButton(QMessageBox::No);  // Esc is the safe answer
        break;
    case MsgButtons::YesNoCancel:
        add(QMessageBox::Yes, MsgAnswer::Yes, yes);
        add(QMessageBox::No, MsgAnswer::No, no);
        add(QMessageBox::Cancel, MsgAnswer::Cancel, cancel);
        break;
    }
    // A short message would leave the title bar too narrow for a long caption. The box sizes itself
    // from its layout (a minimum width is overridden), so the layout is given a strut that wide.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()); grid && !req.caption.isEmpty())
        grid->addItem(new QSpacerItem(TitleBarWidth(req.caption), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box->adjustSize();
    return box;
}

namespace {

class QtPrompter final : public Prompter {
public:
    MsgAnswer ask(const MsgRequest& req) override {
        // Owned by the window the user works in (the login window for a wrong password), so that
        // it opens over that window and not wherever the window manager puts an ownerless one.
        QWidget* owner = req.owner ? req.owner->window() : ownerWindow();
        const std::unique_ptr<QMessageBox> built = BuildMessageBox(req, owner);
        QMessageBox& box = *built;
        centreOnOwner(&box, owner);
        switch (box.exec()) {
        case QMessageBox::Yes: return MsgAnswer::Yes;
        case QMessageBox::No: return MsgAnswer::No;
        case QMessageBox::Cancel: return MsgAnswer::Cancel;
        case QMessageBox::Ok: return MsgAnswer::Ok;
        default: break;
        }
        // Closed by the window manager: the least committal answer.
        return req.buttons == MsgButtons::YesNo ? MsgAnswer::No
               : req.buttons == MsgButtons::Ok  ? MsgAnswer::Ok
                                                : MsgAnswer::Cancel;
    }

    void floatMsg(const FloatRequest& req) override { FloatMsgWindow::instance().showMessage(req); }
};

QtPrompter& qtPrompter() {
    static QtPrompter p;
    return p;
}

Prompter* g_current = nullptr;

}  // namespace

Prompter& prompter() { return g_current ? *g_current : qtPrompter(); }

void setPrompter(Prompter* p) { g_current = p; }

QString toDisplayText(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QChar('\r'), QChar('\n'));
    return t;
}

}  // namespace pel
