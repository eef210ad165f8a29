#pragma once
// The memo pad (form name "FrmMiniNotePad", "메모장"): one shared note kept in the memo database,
// saved when the text box loses the focus after a change and when the window closes. A save that
// fails is told, and closing waits until the note is saved or the user gives it up. The window
// keeps its place and state in the settings.
#include <QString>
#include <QWidget>

class QPlainTextEdit;

namespace pel {

class MemoPadWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmMiniNotePad";
    explicit MemoPadWindow(QWidget* parent = nullptr);

    void setPathDB(const QString& path) { m_path = path; }
    // Loads note seq into the box, adding its row when missing; false when the database does not
    // open or cannot be read (told: a damaged file with how to replace it, a lock as busy).
    bool OpenMemo(int seq);
    // Stores the box as the open note and updates the table map's memo button; false when
    // nothing was stored (a failure has been told). A note another station saved since this pad
    // loaded it is not overwritten: the box then shows that note with the text typed here after
    // it, told, to be saved again once read.
    bool SaveMemo();
    bool changed() const { return m_changed; }

    // The stored place and state, on the window's frame once it is shown.
    void applyPlacement();

    QPlainTextEdit* Text1;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Save { Stored, Failed, Merged };
    Save saveNote();
    void storePlacement();
    QString m_path;
    int m_seq = -1;
    QString m_loaded;  // the note as stored when loaded or last saved here
    bool m_changed = false;
    bool m_saving = false;
};

// The map's memo button: brings a loaded pad forward, or opens the memo database's note 0.
void OpenMemoPad();

}  // namespace pel
