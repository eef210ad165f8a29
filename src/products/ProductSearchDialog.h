/*
 * Declares the product search dialog. It is both a PickListDialog and the LookupDialog the lookup
 * driver opens for LookupKind::Product, and it forwards the lookup calls to the pick list.
 */
#pragma once
// "상품 검색" (form FrmProductSearch): the pick list of products behind every product code box.
#include "common/PickListDialog.h"
#include "common/LookupDriver.h"

class QLabel;
class QRadioButton;

namespace pel::sql {
class Database;
}

namespace pel {

class ProductSearchDialog : public PickListDialog, public LookupDialog {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmProductSearch";

    explicit ProductSearchDialog(sql::Database& db, QWidget* parent = nullptr);

    LookupKind kind() const override { return LookupKind::Product; }
    // The count or result comes straight from the base's listMatches for the typed text.
    int FindRecords(const QString& sFindString) override { return listMatches(sFindString); }
    QString ResultCode() const override { return pickedCode(); }
    QString ResultName() const override { return pickedName(); }
    void showModal() override;

    // Read by fillList on every refresh, so the sort option in effect is the one checked at that
    // moment.
    int sortKey() const;

    QLabel* lblFind;
    QRadioButton* optSort[2];

protected:
    bool fillList(const QString& text) override;

private:
    sql::Database& m_db;
    void InitSheet();
};

}  // namespace pel
