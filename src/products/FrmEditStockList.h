#pragma once
// "재고수정내역": the stock corrections of a period, optionally of one product, with their total.
#include <QWidget>

class QLabel;
class QPushButton;
class QRadioButton;

namespace pel {

class CodeBox;
class DateRangeBar;
class Spread;

class FrmEditStockList : public QWidget {
    Q_OBJECT
public:
    explicit FrmEditStockList(QWidget* parent = nullptr);
    ~FrmEditStockList() override;

    void RefreshSheet();

    DateRangeBar* dateBar;
    QLabel* pnlTitle;
    CodeBox* txtProduct;
    QRadioButton* optSort[2];
    QPushButton* btnView;
    QPushButton* btnClose;
    Spread* spList;

private:
    void InitSheet();
    void onSort(int index);
};

}  // namespace pel
