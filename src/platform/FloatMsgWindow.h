#pragma once
// The single floating message window: a frameless, button-less note that closes by itself.
#include <QDialog>

#include "platform/Prompter.h"

class QLabel;
class QTimer;

namespace pel {

class FloatMsgWindow : public QDialog {
    Q_OBJECT
public:
    static FloatMsgWindow& instance();
    // Shows the text for req.delayMs. Modal: returns after the delay. Modeless: returns at once and
    // stays on top until the delay ends. A delay of 0 or less closes at once (it could never be
    // dismissed otherwise: the window takes no clicks and no keys).
    void showMessage(const FloatRequest& req);
    // Text and colour; arms the closing timer when lDelay > 0.
    void InitForm(const QString& strMsg, int lDelay, const QColor& back);
    QString text() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    FloatMsgWindow();
    QLabel* m_label;
    QTimer* m_timer;
    bool m_timedOut = false;
};

// Keeps w above every window that is not itself kept on top, without moving or resizing it.
void MakeTopmost(QWidget* w);

}  // namespace pel
