#pragma once
// "기간 재고현황" (form FrmListStock): per product the stock at the start of a period, what came in, went out and was
// corrected within it, the closing stock and its value, with class subtotals and a grand total.
#include "common/ListWindow.h"

class QCheckBox;

namespace pel::sql {
class Database;
}

namespace pel {

class PeriodStockWindow : public ListWindow {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmListStock";

    // db: the main database; report: the scratch database the report is built in.
    PeriodStockWindow(sql::Database& db, sql::Database& report, QWidget* parent = nullptr);
    ~PeriodStockWindow() override;

    // Re-reads the last build into the grid.
    void RefreshSheet() override;
    // Builds the period into the work table; true when every step succeeded.
    bool CreateReport();

    QCheckBox* chkALL;

protected:
    // Builds the report, then shows it when the build succeeded.
    void viewClicked() override;

private:
    sql::Database& m_db;
    sql::Database& m_report;
    void InitSheet();
    void onAll(bool checked);
};

}  // namespace pel
