#pragma once
// "재고수정" (form FrmEditStock): the counted stock of each stock-managed product replaces the book stock; the
// difference is recorded as the day's correction.
#include "common/ListWindow.h"

namespace pel::sql {
class Database;
}

namespace pel {

class StockCorrectionWindow : public ListWindow {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmEditStock";

    explicit StockCorrectionWindow(sql::Database& db, QWidget* parent = nullptr);

    void RefreshSheet() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    sql::Database& m_db;
    void InitSheet();
    void onEditMode(int col, int row, int mode, bool changed);

    bool m_toRead = true;
    QString m_oldText;
};

}  // namespace pel
