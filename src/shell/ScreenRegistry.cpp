/*
 * Keeps one table of screen openers shared by the whole process, keyed by the form name in upper
 * case, with a list of the names in their first spelling and order, and an optional presenter that
 * showChild hands windows to. Registering a name again in any letter case replaces its opener but
 * keeps the first spelling in the list once.
 */
#include "shell/ScreenRegistry.h"

#include <QHash>
#include <QWidget>

namespace pel {

namespace {
QHash<QString, ScreenOpener>& openers() {
    static QHash<QString, ScreenOpener> h;
    return h;
}
QStringList& names() {
    static QStringList n;
    return n;
}
std::function<void(QWidget*)>& presenter() {
    static std::function<void(QWidget*)> p;
    return p;
}
}  // namespace

void registerScreen(const QString& formName, ScreenOpener opener) {
    if (!openers().contains(formName.toUpper())) names() << formName;
    openers().insert(formName.toUpper(), std::move(opener));
}
bool hasScreen(const QString& formName) { return openers().contains(formName.toUpper()); }

bool openScreen(const QString& formName) {
    auto it = openers().find(formName.toUpper());
    // An empty std::function counts as absent here, so a name registered with an empty opener
    // passes hasScreen yet makes openScreen return false.
    if (it == openers().end() || !*it) return false;
    (*it)();
    return true;
}

void clearScreens() {
    openers().clear();
    names().clear();
}

QStringList registeredScreens() { return names(); }

void showChild(QWidget* w) {
    if (!w) return;
    if (presenter()) {
        presenter()(w);
        return;
    }
    if (w->isMinimized()) w->showNormal();
    else w->show();
    w->raise();
    w->activateWindow();
}

void setChildPresenter(std::function<void(QWidget*)> p) { presenter() = std::move(p); }

}  // namespace pel
