#include "suppliers/FormKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace pel::suppliers {

FormKeys::FormKeys(QWidget* form) : QObject(form) {
    form->installEventFilter(this);
    for (QWidget* w : form->findChildren<QWidget*>()) w->installEventFilter(this);
}

bool FormKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        const auto it = m_actions.find(k->key());
        if (it != m_actions.end() && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // A copy: the action may close and delete the window, and this filter with it.
            const std::function<void()> action = it->second;
            action();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace pel::suppliers
