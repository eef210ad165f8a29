#pragma once
// "상품 검색" (form FrmProductSearch): the pick list of products behind every product code box.
#include <QDialog>

#include "products/LookupDriver.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pel::sql {
class Database;
}

namespace pel {

class Spread;

class ProductSearchDialog : public QDialog, public LookupDialog {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmProductSearch";

    explicit ProductSearchDialog(sql::Database& db, QWidget* parent = nullptr);

    LookupKind kind() const override { return LookupKind::Product; }
    int FindRecords(const QString& sFindString) override;
    QString ResultCode() const override { return m_code; }
    QString ResultName() const override { return m_name; }
    void showModal() override;

    // Re-reads the list for the text in TxtFind.
    void RefreshSheet();
    int sortKey() const;

    QLabel* lblFind;
    QLineEdit* TxtFind;
    QRadioButton* optSort[2];
    QPushButton* btnSelect;
    QPushButton* btnClose;
    Spread* spList;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    sql::Database& m_db;
    void InitSheet();
    void select();

    QString m_code;
    QString m_name;
};

}  // namespace pel
