#pragma once
// The program's main window (form FrmMain): the menus and toolbar that reach every screen, the store-name panel,
// the status bar (date pane and a status line other screens write), child windows in an MDI area
// with the tiled background picture.
//
// Screens of the later subsystems are reached through ScreenRegistry; their items are enabled
// only while an opener is registered under these names:
//   FrmProduct, FrmCard, FrmCharge, FrmEnterTableName, FrmSetPrinter2:0 (counter),
//   FrmSetPrinter2:2 (kitchen), FrmSetPrinter2:3 (kitchen 2), FrmSetPrinter2:1 (settlement report),
//   ShopRecordDialog, DataFolderWindow, mnuTotalKum (the daily closing, with its own password prompt),
//   frmMagamView, FrmListSale, FrmListReceipts, FrmPurchase, FrmClient4Buy, FrmListLedger,
//   FrmListBalance, FrmPayList, FrmListStock, FrmEditStock, FrmEditStockList, FrmCredit,
//   FrmClient4Sale, FrmReservation, FrmListLedger_Credit, FrmListBalance_Credit, FrmReceiveList,
//   FrmVerify, FrmTrade (the table map, once the day has started: DayHasStarted).
// The rights check (PassAuthority) runs before the opener.
// The table map is the desk the other child windows lie on: it stays below every other child
// window, so a window opened over it is never hidden behind it by a click on the map. Only showing
// the map itself (테이블관리) brings it to the front, until another window is shown or made active.
#include <functional>
#include <map>

#include <QBrush>
#include <QIcon>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace pel {

class StartOfDayDialog;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmMain";

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The main window of this run (nullptr when there is none).
    static MainWindow* current();

    QMdiArea* mdiArea() const { return m_mdi; }
    QToolBar* mainToolbar;
    QLabel* storeNamePanel;    // store name
    QLabel* datePane;   // date pane
    QLabel* statusPane;   // status line

    void setStoreName(const QString& name);
    QString storeName() const;
    void setDateText(const QString& text);
    void setStatusLine(const QString& text);

    // A menu item by its name ("mnuProduct", ...); toolbar button by its position 1..14
    // (separators are actions too).
    QAction* action(const QString& name) const;
    QAction* toolbarButton(int index) const;
    // Enables every item whose screen is registered; runs on show and before a menu opens.
    void refreshCommands();

    // Puts w into the MDI area as a child window (once), restores and focuses it.
    void presentChild(QWidget* w);
    // The start-of-day settings, modeless (the menu's way).
    void showStartOfDay();

    // Runs the steps of the load event that follow start-up: the date pane, the pole display.
    void afterStart();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    struct Command {
        std::function<void()> run;
        QString opener;  // registry name that must exist; empty = always available
        std::function<bool()> available = {};  // a further condition, when set
        bool enabled() const;                   // both hold now
    };
    // Sets every item's state; a command named in known keeps the state given there.
    void setCommandStates(std::map<QString, bool> known);
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption, Command cmd, bool hidden = false);
    void addRights(QMenu* menu, const QString& name, const QString& caption, const QString& form,
                   const QString& desc, int level, const QString& opener = QString());
    void addOpener(QMenu* menu, const QString& name, const QString& caption, const QString& opener);
    void addToolButton(int index, const QString& caption, const QString& command);
    void addToolSeparator(int index);
    void runCommand(const QString& name);
    void dataTransfer(const std::function<bool()>& start);
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void showStoreName();
    void keepMapBelow(QMdiSubWindow* mapFrame);

    QMdiArea* m_mdi;
    std::map<QString, Command> m_commands;
    std::map<QString, QAction*> m_actions;
    std::map<int, QAction*> m_toolButtons;
    std::map<QAction*, QString> m_commandOf;  // menu and toolbar actions -> command name
    QPointer<StartOfDayDialog> m_startOfDay;
    QString m_storeName;  // whole; the panel may show it shortened
    // The map was shown on purpose (테이블관리) and stays in front until another window is shown
    // or made active; otherwise it lies below every other child window.
    bool m_mapInFront = false;
    // Whether the day has started, as the stored rows said at the last read that succeeded.
    bool m_dayStarted = false;
};

// The status line of the main window (other screens write it); nothing without a main window.
void SetStatusText(const QString& text);
QString StatusText();

// The main window's background: the tiled picture Image/mainbg.jpg, or RGB(5,126,128) without it.
QBrush MainBackgroundBrush(bool* unreadable = nullptr);
void LoadMainBG(MainWindow& form);
// The login window's picture Image/loginbg.jpg, when it exists.
void LoadLoginBG(QWidget* form);
QString ImageFile(const QString& name);
// The program's icon (main window, child windows, dialogs placed with CenterForm).
QIcon ProgramIcon();

}  // namespace pel
