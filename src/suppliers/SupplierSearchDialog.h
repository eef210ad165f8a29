#pragma once
// "거래처 검색" (form FrmClient4BuySearch): the pick list of suppliers behind every supplier code
// box. Suppliers can be added (F2), edited (F3) and deleted (F4) on the spot.
#include <QDialog>

#include "db/Sql.h"
#include "products/LookupDriver.h"
#include "suppliers/SupplierEntryDialog.h"
#include "suppliers/SupplierRecord.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace pel {

class Spread;

class SupplierSearchDialog : public QDialog, public LookupDialog, public SupplierListSink {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmClient4BuySearch";
    enum Col { cCode = 1, cName, cCEO, cTel, cSerial };

    explicit SupplierSearchDialog(sql::Database& db, QWidget* parent = nullptr);

    LookupKind kind() const override { return LookupKind::Supplier; }
    int FindRecords(const QString& sFindString) override;
    QString ResultCode() const override { return m_code; }
    QString ResultName() const override { return m_name; }
    void showModal() override;

    void RefreshSheet();
    void LinkUpdateClient(const suppliers::CClient4Buy& client, bool bAdd) override;
    void ProcAdd();
    void ProcEdit();
    void ProcDelete();

    QLabel* lblFind;
    QLineEdit* TxtFind;
    QPushButton* btnSelect;
    QPushButton* btnAdd;
    QPushButton* btnClose;
    Spread* spList;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString GetSelectedCode() const;
    QString GetSelectedName() const;
    void select();

    sql::Database& m_db;
    suppliers::CClient4Buy m_client;
    QString m_code;
    QString m_name;
};

}  // namespace pel
