#pragma once
// "매입처 관리" (form FrmClient4Buy): the supplier register. Lists every supplier by name with a
// name filter; suppliers are added and edited in the entry dialog and deleted here.
#include <QWidget>

#include "db/Sql.h"
#include "suppliers/SupplierEntryDialog.h"
#include "suppliers/SupplierListActions.h"
#include "suppliers/SupplierRecord.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace pel {

class Spread;

class SupplierRegisterWindow : public QWidget, public SupplierListSink {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmClient4Buy";
    enum Col { cName = 1, cCEO, cTel, cSerial, cAddress, cMemo, cCode };

    explicit SupplierRegisterWindow(sql::Database& db, QWidget* parent = nullptr);

    void RefreshSheet();
    void LinkUpdateClient(const suppliers::Supplier& client, bool bAdd) override;
    void addSupplier();
    void editSupplier();
    void deleteSupplier();

    QLineEdit* txtinput;
    QPushButton* btnAdd;
    QPushButton* btnEdit;
    QPushButton* btnDelete;
    QPushButton* btnClose;
    QLabel* lblRecCnt;
    Spread* spList;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ShowRecordCount();

    sql::Database& m_db;
    suppliers::ListedSuppliers m_listed;  // each row as read or last saved: what a delete takes
    bool m_loaded = false;
};

}  // namespace pel
