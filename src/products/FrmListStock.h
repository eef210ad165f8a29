#pragma once
// "기간 재고현황": per product the stock at the start of a period, what came in, went out and was
// corrected within it, the closing stock and its value, with class subtotals and a grand total.
#include <QWidget>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace pel {

class DateRangeBar;
class Spread;

class FrmListStock : public QWidget {
    Q_OBJECT
public:
    explicit FrmListStock(QWidget* parent = nullptr);
    ~FrmListStock() override;

    // Re-reads the last build into the grid.
    void RefreshSheet();
    // Builds the period into the work table; true when every step succeeded.
    bool CreateReport();

    DateRangeBar* dateBar;
    QCheckBox* chkALL;
    QRadioButton* optSort[2];
    QPushButton* btnView;
    QPushButton* btnClose;
    Spread* spList;

private:
    void InitSheet();
    void onSort(int index);
    void onAll(bool checked);
};

}  // namespace pel
