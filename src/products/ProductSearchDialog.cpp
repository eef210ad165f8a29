/*
 * Builds the product pick list: a search box, two sort options, and select and close buttons above
 * a Spread sheet. The PickListDialog base runs the searching and picking. This class only sets up
 * the sheet's columns and fills it in fillList with the rows products::SearchProducts returns, in
 * the order sortKey chooses. The code column has width 0, so it is hidden, yet the base reads the
 * picked code from it.
 */
#include "products/ProductSearchDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/AppState.h"
#include "common/FormHelpers.h"
#include "common/GridHelpers.h"
#include "common/ListWindow.h"
#include "common/TextHelpers.h"
#include "db/DbHandles.h"
#include "platform/ModalRunner.h"
#include "platform/Spread.h"
#include "products/ProductMessages.h"
#include "products/ProductRegister.h"

namespace pel {

namespace {
// Sheet columns start at 1. The constructor tells the base that cCode and cName hold the picked
// code and name.
enum Col { cCode = 1, cClass, cName, cNorm, cBuy, cSale, cStock };
}  // namespace

ProductSearchDialog::ProductSearchDialog(sql::Database& db, QWidget* parent)
    : PickListDialog({.codeCol = cCode,
                      .nameCol = cName,
                      .startCol = cClass,
                      .noRowText = QStringLiteral("리스트에서 상품을 선택하세요.")},
                     parent),
      m_db(db) {
    setWindowTitle(QStringLiteral("상품 검색"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(720, 560);

    lblFind = MakeBoxCaption(QStringLiteral("검  색"), this, 56);
    TxtFind = new QLineEdit(this);
    TxtFind->setPlaceholderText(QStringLiteral("상품명 일부"));
    QFont f = TxtFind->font();
    f.setPointSizeF(9.75);
    TxtFind->setFont(f);
    // optSort[0] orders by class name and optSort[1] by product name. Changing the option calls
    // RefreshSheet, which lists the rows again in the new order.
    MakeSortOptions(this, this, optSort, QStringLiteral("상품검색창SORTKEY"), QStringLiteral("대분류명순"),
                    QStringLiteral("상품명순"), [this] { RefreshSheet(); });
    btnSelect = new QPushButton(QStringLiteral("선택(&S)"), this);
    btnClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    // With autoDefault off, neither button becomes the dialog's default when it takes the focus.
    btnSelect->setAutoDefault(false);
    btnClose->setAutoDefault(false);
    spList = new Spread(this);

    auto* top = new QHBoxLayout;
    top->addWidget(lblFind);
    top->addWidget(TxtFind, 1);
    top->addSpacing(8);
    top->addWidget(optSort[0]);
    top->addWidget(optSort[1]);
    top->addSpacing(8);
    top->addWidget(btnSelect);
    top->addWidget(btnClose);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(spList, 1);

    InitSheet();
    connectPickList();
}

void ProductSearchDialog::InitSheet() {
    SpreadListMode(*spList);
    // The sheet starts with no rows; fillList adds them.
    spList->setMaxRows(0);
    SetListColumns(*spList, {"상품코드", "대분류명", "상품명", "규격", "매입가", "매출가", "재고량"},
                   {0, 14.75, 19.25, 14.75, 9.75, 10.25, 8});
    for (int c : {cBuy, cSale, cStock}) SpreadDecimalCol(*spList, c, appState().gDecimalPlaces, false);
    // setCol picks the column that each following setColMerge applies to, so each pair must stay
    // in this order.
    spList->setCol(cClass);
    spList->setColMerge(SpreadMerge::Always);
    spList->setCol(cName);
    spList->setColMerge(SpreadMerge::Restricted);
}

// Maps the checked option to the key SearchProducts takes: 1 for product-name order, otherwise 0.
int ProductSearchDialog::sortKey() const { return optSort[1]->isChecked() ? 1 : 0; }

bool ProductSearchDialog::fillList(const QString& text) {
    const auto rows = products::SearchProducts(m_db, text, sortKey());
    // When the read fails, ShowResult shows its box and the list is left as it was; false tells
    // the base nothing was listed.
    if (!products::ShowResult(products::ProductAction::SaveProduct, rows)) return false;
    const int dp = appState().gDecimalPlaces;
    FillListRows(*spList, *rows, [&](int r, const products::SearchRow& p) {
        SetRowTexts(*spList, r, cCode,
                    {p.code, p.className, p.name, p.norm, MoneyText(p.buyPrice, dp, false),
                     MoneyText(p.salePrice, dp, false), Spread::FormatNumber(p.nowStock, dp, false)});
    });
    // The buy price, sale price and stock columns are formatted at the program's decimal places
    // and then fitted to their widest text.
    FitFigureColumns(*spList, {cBuy, cSale, cStock});
    return true;
}

void ProductSearchDialog::showModal() { runModal(*this); }

}  // namespace pel
