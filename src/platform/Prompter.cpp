#include "platform/Prompter.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/FloatMsgWindow.h"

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

class QtPrompter final : public Prompter {
public:
    MsgAnswer ask(const MsgRequest& req) override {
        QMessageBox box(qtIcon(req.icon), req.caption, toDisplayText(req.text), QMessageBox::NoButton,
                        QApplication::activeWindow());
        auto add = [&](QMessageBox::StandardButton b, MsgAnswer a) {
            QAbstractButton* btn = box.addButton(b);
            if (a == req.defaultAnswer) box.setDefaultButton(static_cast<QPushButton*>(btn));
        };
        switch (req.buttons) {
        case MsgButtons::Ok: add(QMessageBox::Ok, MsgAnswer::Ok); break;
        case MsgButtons::OkCancel:
            add(QMessageBox::Ok, MsgAnswer::Ok);
            add(QMessageBox::Cancel, MsgAnswer::Cancel);
            break;
        case MsgButtons::YesNo:
            add(QMessageBox::Yes, MsgAnswer::Yes);
            add(QMessageBox::No, MsgAnswer::No);
            box.setEscapeButton(QMessageBox::No);  // Esc is the safe answer
            break;
        case MsgButtons::YesNoCancel:
            add(QMessageBox::Yes, MsgAnswer::Yes);
            add(QMessageBox::No, MsgAnswer::No);
            add(QMessageBox::Cancel, MsgAnswer::Cancel);
            break;
        }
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
