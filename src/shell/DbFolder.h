#pragma once
// "경로 설정": choosing the data folder (the mounted volumes stand for drives), making and removing
// folders, and saving the folder for the next start.
#include <functional>
#include <optional>

#include <QString>
#include <QWidget>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

namespace pel {

// The four settings the chosen folder gives: the folder (blanks around it and one trailing
// separator dropped, the root stays "/") and the three database paths in it.
struct DbFolderPaths {
    QString folder, basic, credit, post;
    bool saved = true;  // SaveDbFolder: false when a setting could not be written
};
DbFolderPaths PathsForFolder(const QString& chosen);

// Why a typed new-folder name is refused (the message to show), or nullopt when it may be made.
// An empty name is not refused (the caller only refreshes).
std::optional<QString> NewFolderNameRefusal(const QString& name);

// Makes folder parent/name (name trimmed of blanks). True when it was made.
bool MakeNewFolder(const QString& parent, const QString& name);
// Removes path when it is an empty folder; never anything inside it.
bool RemoveEmptyFolder(const QString& path);

// The folder the screen opens on: the nearest existing folder of path, else the home folder.
QString NearestExistingFolder(const QString& path);

// Writes the four settings for chosen (saved says whether all were written). Does not touch the
// paths the running program uses.
DbFolderPaths SaveDbFolder(const QString& chosen);

// How the program ends after "프로그램을 종료하시겠습니까?" is answered Yes (tests replace it).
void SetProgramExitHook(std::function<void()> hook);

// The data-folder window: picks the folder the databases are kept in.
class DataFolderWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmPath";
    explicit DataFolderWindow(QWidget* parent = nullptr);

    // The folder shown in the path panel (without its leading blank).
    QString chosenFolder() const;
    // Moves the folder list (and the drive list) to path.
    void showFolder(const QString& path);

    QComboBox* Drive1;
    QTreeView* Dir1;
    QLabel* pnlPath;
    QPushButton* btnNew;
    QPushButton* btnDelete;
    QPushButton* btnNetwork;
    QPushButton* btnSet;
    QPushButton* btnExit;

    // Used at start-up, inside a dialog: 종료 and Esc call done(false) instead of closing, and a saved
    // folder calls done(true) instead of offering to end the program.
    void setFinishHandler(std::function<void(bool saved)> done) { m_done = std::move(done); }

    // The button actions (also what the buttons run).
    void NewFolder();
    void DeleteFolder();
    void Network();
    void SetFolder();
    void refreshDrives();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void revealChosen();  // brings the chosen folder into view unless the user has moved
    void driveChanged(int index);
    QFileSystemModel* m_model;
    bool m_filling = false;
    bool m_userMoved = false;
    std::function<void(bool)> m_done;
};

// Opens the screen as a child window of the main window (one at a time).
void ShowDbFolderWindow();

// The screen as a modal window, for a start-up whose databases did not open. True when a folder
// was saved for the next start.
bool ChooseDbFolderAtStart();

}  // namespace pel
