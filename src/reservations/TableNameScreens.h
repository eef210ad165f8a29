#pragma once
// The table-name register (form name "FrmEnterTableName", "테이블 이름 입력"), where the owner
// types a name beside each table number, and the table-name picker (form name
// "FrmTableName4Reserv", "테이블명 검색") through which the reservation book turns a typed text
// into a stored table name.
#include <QWidget>

#include "common/PickListDialog.h"
#include "db/Sql.h"
#include "common/LookupDriver.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace pel {

class Spread;

class TableNameRegisterWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmEnterTableName";
    explicit TableNameRegisterWindow(sql::Database& db, QWidget* parent = nullptr);

    // Reads the table count and the names into the grid (row r is table r).
    void LoadTableNames();
    int tableCount() const { return m_tableCount; }

    QPushButton* btnExit;
    QLabel* Label1;
    Spread* spList;

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void saveRow(int row);
    sql::Database& m_db;
    int m_tableCount = 0;
    bool m_watchingFrame = false;
};

class TableNamePicker : public PickListDialog, public LookupDialog {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmTableName4Reserv";
    explicit TableNamePicker(sql::Database& db, QWidget* parent = nullptr);

    LookupKind kind() const override { return LookupKind::TableName; }
    int FindRecords(const QString& sFindString) override { return listMatches(sFindString); }
    // A table is known by its name alone: the code is the name.
    QString ResultCode() const override { return pickedName(); }
    QString ResultName() const override { return pickedName(); }
    void showModal() override;

protected:
    bool fillList(const QString& text) override;

private:
    sql::Database& m_db;
};

}  // namespace pel
