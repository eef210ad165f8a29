#pragma once
// "거래처 검색" (form FrmClient4BuySearch): the pick list of suppliers behind every supplier code
// box. Suppliers can be added (F2), edited (F3) and deleted (F4) on the spot.
#include "common/PickListDialog.h"
#include "db/Sql.h"
#include "common/LookupDriver.h"
#include "suppliers/SupplierEntryDialog.h"
#include "suppliers/SupplierListActions.h"
#include "suppliers/SupplierRecord.h"

class QLabel;
class QPushButton;

namespace pel {

class SupplierSearchDialog : public PickListDialog, public LookupDialog, public SupplierListSink {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmClient4BuySearch";
    enum Col { cCode = 1, cName, cCEO, cTel, cSerial };

    explicit SupplierSearchDialog(sql::Database& db, QWidget* parent = nullptr);

    LookupKind kind() const override { return LookupKind::Supplier; }
    int FindRecords(const QString& sFindString) override { return listMatches(sFindString); }
    QString ResultCode() const override { return pickedCode(); }
    QString ResultName() const override { return pickedName(); }
    void showModal() override;

    void LinkUpdateClient(const suppliers::Supplier& client, bool bAdd) override;
    void ProcAdd();
    void ProcEdit();
    void ProcDelete();

    QLabel* lblFind;
    QPushButton* btnAdd;

protected:
    bool fillList(const QString& text) override;

private:
    sql::Database& m_db;
    suppliers::ListedSuppliers m_listed;  // each row as read or last saved: what a delete takes
};

}  // namespace pel
