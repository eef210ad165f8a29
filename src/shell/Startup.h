#pragma once
// Bringing the program up: settings and paths, the databases and their schema, then the login, the
// start-up information picture, the main window and the start-of-day window. The windows of the
// later steps plug in through StartupHooks, so that the sequence and its order live in one place.
#include <functional>

#include <QDialog>
#include <QString>

#include "db/Outcome.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace pel {

inline const QString kProgramTitle = QStringLiteral("Pelmora");
inline const QString kDefaultStoreName = QStringLiteral("Quenwick소프트");

// "테이블요금관리 - Pelmora Ver.1.0.0 홈페이지 - " + the support site's host name.
QString MainWindowCaption();

// The system short-date switch. Every date is written as yyyy-MM-dd explicitly, so there is
// nothing to switch here; kept so that start-up and shut-down read as they always did.
void SetShortDateFormat(int mode);

// The warning of a stored data folder that is missing: which folder is missing and which one
// this run uses instead; the settings keep the missing folder.
QString MissingDataFolderText(const QString& missing, const QString& used);
// The stored data folder that was missing when this run started, or "".
QString MissingDataFolder();

// Resolves the folders and database paths from the settings (with their defaults and write-backs),
// the decimal places, and creates the report scratch database.
void LoadEnvironmentSettings();

// gStoreName from the shop record (User.Company). False when the table cannot be read (gStoreName
// kept) or has no row (gStoreName becomes the default name).
bool ReadStoreName();
// True when the reservation book has a reservation for today.
bool HasReservationToday();

// The steps of start-up that other parts of the program provide. An empty hook is skipped, except
// login: without a login nobody has logged in, and start-up ends there.
struct StartupHooks {
    std::function<void()> createGridPrinter;  // right after the settings; given the program's title
    std::function<VoidOutcome()> openDatabases;  // default OpenDatabases(); the failure of the file that did not open
    std::function<bool()> runSchemaSteps;     // default RunSchemaSteps(); false ends start-up
    std::function<void()> readOptions;        // default ReadOptions(gDBBasic): the administrator password's row
    std::function<bool()> login;              // modal login; true when it passed
    std::function<void()> unloadMainWindow;   // a failed login: close the still-hidden main window
    std::function<void()> closeAll;           // default CloseAll()
    std::function<void()> showInitMsg;        // default: StartupNoticeDialog, modal
    std::function<void()> showMainWindow;
    std::function<void()> startOfDay;         // start-of-day window, modal; start-up returns after it
    // The databases did not open because the stored data folder is missing: lets the user choose
    // the folder for the next start (default: the folder window, modal). True when one was saved.
    std::function<bool()> chooseDataFolder;
};

// The hooks the program has by itself (databases, schema, options, closing, StartupNoticeDialog).
StartupHooks DefaultStartupHooks();

enum class StartResult { Started, DatabasesFailed, SchemaFailed, LoginFailed };

// The start-up sequence. Anything but Started means the program must end without its event loop.
StartResult StartApplication(const StartupHooks& hooks = DefaultStartupHooks());

// Exit status of the program for a start-up that did not reach the main window: non-zero when the
// databases or their schema failed; 0 when the user declined the login.
int StartupExitStatus(StartResult r);

// What to do when the databases did not open because the stored data folder is missing (appended
// to the open-failure message).
QString MissingDataFolderAdvice(const QString& missing);

// The message shown when a database does not open: which file and why. why: the failed open's own
// reason; without it the file is looked at (and opened once more on its own) to learn why.
QString DatabaseOpenFailureText(const QString& path, const DbFailure* why = nullptr);

// The start-up information picture (form FrmInitMsg).
class StartupNoticeDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmInitMsg";

    explicit StartupNoticeDialog(QWidget* parent = nullptr);

    QLabel* picture;
    QCheckBox* dontShowAgainBox;
    QPushButton* closeButton;
};

}  // namespace pel
