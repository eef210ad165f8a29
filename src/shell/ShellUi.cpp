/*
 * Builds the small widgets the shell windows share: the grey sunken caption label and the password
 * entry setup.
 */
#include "shell/ShellUi.h"

#include <QLabel>
#include <QLineEdit>

namespace pel::shellui {

QLabel* captionPanel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumHeight(26);
    l->setStyleSheet(QStringLiteral("QLabel { background: rgb(234,233,233); color: rgb(40,40,40); padding: 2px 8px; }"));
    return l;
}

void makePasswordBox(QLineEdit* box) {
    box->setEchoMode(QLineEdit::Password);
    // With the input method off no composed text reaches the password, and without a context menu
    // no copy or paste entries are offered.
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    box->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                             Qt::ImhNoAutoUppercase | Qt::ImhLatinOnly);
    box->setContextMenuPolicy(Qt::NoContextMenu);
}

}  // namespace pel::shellui
