#pragma once
// "재고수정내역" (form FrmEditStockList): the stock corrections of a period, optionally of one product, with their total.
#include "common/ListWindow.h"

class QLabel;

namespace pel::sql {
class Database;
}

namespace pel {

class CodeBox;

class StockCorrectionHistoryWindow : public ListWindow {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmEditStockList";

    explicit StockCorrectionHistoryWindow(sql::Database& db, QWidget* parent = nullptr);

    void RefreshSheet() override;

    QLabel* pnlTitle;
    CodeBox* txtProduct;

protected:
    // A click on 조회 first checks a product text the click has just left unresolved.
    void viewClicked() override;

private:
    sql::Database& m_db;
    void InitSheet();
};

}  // namespace pel
