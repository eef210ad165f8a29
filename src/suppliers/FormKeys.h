#pragma once
// Function keys taken by a whole window before its focused control sees them (F2 add, F3 edit,
// F4 delete, F5 refresh on the lists and pick dialogs), whichever control has the focus.
#include <functional>
#include <map>

#include <QObject>

class QWidget;

namespace pel::suppliers {

class FormKeys : public QObject {
public:
    // Watches form and every control it holds now.
    explicit FormKeys(QWidget* form);
    // An unmodified press of key runs action and goes no further.
    void on(int key, std::function<void()> action) { m_actions[key] = std::move(action); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::map<int, std::function<void()>> m_actions;
};

}  // namespace pel::suppliers
