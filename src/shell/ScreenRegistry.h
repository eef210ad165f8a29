#pragma once
// How the main window reaches screens that later subsystems build: each subsystem registers an
// opener under the form's name at start-up; the menu item and toolbar button of that form are
// enabled only when an opener is registered. Screens show themselves as child windows through
// showChild, which the main window serves.
#include <functional>

#include <QString>
#include <QStringList>

class QWidget;

namespace pel {

using ScreenOpener = std::function<void()>;

void registerScreen(const QString& formName, ScreenOpener opener);
bool hasScreen(const QString& formName);
// Runs the opener; false when none is registered.
bool openScreen(const QString& formName);
void clearScreens();  // tests
// The registered names, as registered (tests open every window through them).
QStringList registeredScreens();

// Shows w as a child window of the main window (or as a top-level window when there is none),
// restored when minimised and focused. The main window installs the presenter.
void showChild(QWidget* w);
void setChildPresenter(std::function<void(QWidget*)> presenter);

}  // namespace pel
