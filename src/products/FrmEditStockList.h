#pragma once
// "재고수정내역": the stock corrections of a period, optionally of one product, with their total.
#include "common/ListWindow.h"

class QLabel;

namespace pel {

class CodeBox;

class FrmEditStockList : public ListWindow {
    Q_OBJECT
public:
    explicit FrmEditStockList(QWidget* parent = nullptr);

    void RefreshSheet() override;

    QLabel* pnlTitle;
    CodeBox* txtProduct;

private:
    void InitSheet();
};

}  // namespace pel
