#pragma once
// The shape the pick lists behind the code boxes share (products, suppliers, customers, table
// names): a search box over a list of the records that contain the typed text.
//  - Enter in the search box reads the list again; the box selects its text when it gets the focus.
//  - Once the list is shown its first row is active and the list has the focus.
//  - Enter or a double click on a row picks it; 선택 picks the active row or asks for one.
// A subclass creates the widgets in its own order (which is their tab order), sets the four
// members below and calls connectPickList(); it fills the list in fillList.
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace pel {

class Spread;

class PickListDialog : public QDialog {
    Q_OBJECT
public:
    struct Layout {
        int codeCol = 1;      // a pick's code is read from this column
        int nameCol = 2;      // and its name from this one
        int startCol = 2;     // the first row is activated on this column
        QString noRowText{};  // the box when 선택 finds no row
    };

    // Re-reads the list for the text in TxtFind.
    void RefreshSheet();
    // Picks the active row and closes, or asks for a row and stays open.
    void select();

    QLineEdit* TxtFind = nullptr;
    QPushButton* btnSelect = nullptr;
    QPushButton* btnClose = nullptr;
    Spread* spList = nullptr;

protected:
    explicit PickListDialog(const Layout& layout, QWidget* parent = nullptr);

    // Reads the records matching text into spList (FillListRows); false after its own failure box.
    virtual bool fillList(const QString& text) = 0;
    // Connects the search box, the list and the two buttons.
    void connectPickList();

    // Lists the records for text; with exactly one, pickedCode/pickedName already hold it.
    int listMatches(const QString& text);
    QString pickedCode() const { return m_code; }
    QString pickedName() const { return m_name; }

    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void take(int row);

    Layout m_layout;
    QString m_code;
    QString m_name;
};

}  // namespace pel
