#pragma once
// The order-staff register (form name "FrmCharge", "주문담당자 관리") where the owner adds and
// deletes names, and the pick list (form name "FrmChargeList", "주문담당자 리스트") that the menu
// board pops up under its staff box.
#include <QDialog>
#include <QWidget>

#include "tables/Keypad.h"

namespace pel::sql {
class Database;
}

class QLabel;
class QLineEdit;
class QPushButton;

namespace pel {

class Spread;

class StaffRegisterWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmCharge";
    // db: the main database the staff list is kept in.
    explicit StaffRegisterWindow(sql::Database& db, QWidget* parent = nullptr);

    void InitForm();  // fills the list
    void RefreshStaffList();
    void Save();
    void Delete();

    QLabel* SSPanel2;
    QLineEdit* txtName;
    QPushButton* btnSave;
    QPushButton* btnDelete;
    QPushButton* btnExit;
    Spread* grdList;

private:
    sql::Database& m_db;
};

class StaffPicker : public QDialog {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmChargeList";
    explicit StaffPicker(sql::Database& db, QWidget* parent = nullptr);

    // The box that receives the picked code; the first one set stays.
    void SetObject(TextTarget target);
    // 0: nobody found (or the list could not be read, which has been told); 1: exactly one match
    // for a typed text, its code already written, no window needed; 2: the list is filled and the
    // caller shows the window.
    int InitForm(const QString& sData);
    QString searchText() const { return m_search; }
    // The name listed beside the code written into the target (the write checks it still stands).
    QString pickedName() const { return m_pickedName; }

    // Writes the code of a row into the target and closes; a row without a code does nothing.
    void pick(int row);

    Spread* grdList;
    QPushButton* btnSelect;
    QPushButton* btnQuit;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    sql::Database& m_db;
    TextTarget m_target;
    QString m_search;
    QString m_pickedName;
};

}  // namespace pel
