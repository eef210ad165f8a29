// The widgets of the product register window and where they stand: the class frame on the left,
// the product boxes above the prompt line and the product list, the buttons on the far right.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/FormHelpers.h"
#include "platform/Spread.h"
#include "products/ProductRegisterParts.h"
#include "products/ProductRegisterWindow.h"

namespace pel {

using namespace product_register;

void ProductRegisterWindow::buildClassFrame() {
    fraClass = new QGroupBox(QStringLiteral("상품 대분류명"), this);
    grdClassList = new Spread(fraClass);
    btnNewClass = new QPushButton(QStringLiteral("신규(&W)"), fraClass);
    btnDeleteClass = new QPushButton(QStringLiteral("삭제(&L)"), fraClass);
    auto* classButtons = new QHBoxLayout;
    classButtons->addWidget(btnNewClass);
    classButtons->addWidget(btnDeleteClass);
    auto* classLay = new QVBoxLayout(fraClass);
    classLay->addWidget(grdClassList, 1);
    classLay->addLayout(classButtons);
    // The fixed width keeps the class frame from growing, so any spare width goes to the
    // right-hand column, which layOutWindow gives stretch 1.
    fraClass->setFixedWidth(270);
}

// Each box index from 0 to BoxCount-1 gets one caption from kCaptions and one line edit, so
// lblCaption, txtinput and kCaptions share one index. This window filters every box's events, and
// eventFilter turns them into boxFocusIn, boxFocusOut and boxKey calls. Figure boxes and the sort
// order are right-aligned, and the unit is centred.
void ProductRegisterWindow::buildProductBoxes() {
    FraPInfo = new QGroupBox(QStringLiteral("상품 등록"), this);
    for (int b = 0; b < BoxCount; ++b) {
        lblCaption[b] = new QLabel(QString::fromUtf8(kCaptions[b]), FraPInfo);
        lblCaption[b]->setAlignment(Qt::AlignCenter);
        lblCaption[b]->setStyleSheet(
            QStringLiteral("QLabel { background: #e8eef5; border: 1px solid #b8c4d2; padding: 2px 4px; }"));
        lblCaption[b]->setMinimumWidth(72);
        txtinput[b] = new QLineEdit(FraPInfo);
        // The name follows the index: box 3 is named "txtinput3".
        txtinput[b]->setObjectName(QStringLiteral("txtinput%1").arg(b));
        txtinput[b]->installEventFilter(this);
        if (isNumberBox(b) || b == BoxSort) txtinput[b]->setAlignment(Qt::AlignRight);
        if (b == BoxUnit) txtinput[b]->setAlignment(Qt::AlignCenter);
    }
    txtinput[BoxBarcode]->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhLatinOnly);
    // Each text box stops at its column's width, so a name never reaches the database too long.
    LimitToColumn(txtinput[BoxName], QStringLiteral("Product"), QStringLiteral("PName"));
    LimitToColumn(txtinput[BoxNorm], QStringLiteral("Product"), QStringLiteral("PNorm"));
    LimitToColumn(txtinput[BoxBigo], QStringLiteral("Product"), QStringLiteral("Bigo"));
    LimitToColumn(txtinput[BoxUnit], QStringLiteral("Product"), QStringLiteral("Unit"));
    LimitToColumn(txtinput[BoxBarcode], QStringLiteral("BarCode"), QStringLiteral("Code"));
    // pnlInfo is made here but hidden in layOutProductBoxes.
    pnlInfo = new QLabel(FraPInfo);
    chkNotManage = new QCheckBox(QStringLiteral("비재고"), FraPInfo);
    chkNotManage->setToolTip(QStringLiteral("재고를 관리하지 않는 상품 (재고량이 늘거나 줄지 않습니다)"));
    // On focus, eventFilter calls setEditing for the stock flag.
    chkNotManage->installEventFilter(this);
    // The starting text has the same shape that ShowProductCount writes: two counts padded to five
    // places. The monospace font keeps the digits in fixed columns as the counts change.
    lblRecCnt = new QLabel(QStringLiteral("등록수:    0/    0"), FraPInfo);
    lblRecCnt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont mono = lblRecCnt->font();
    mono.setFamily(QStringLiteral("monospace"));
    lblRecCnt->setFont(mono);
}

// The grid has four columns: caption, box, caption, box. put sets the caption at col and the box
// at col+1, spanning span columns. For example, put(BoxName, 1, 0, 3) stretches the name box over
// columns 1 to 3. Only the box columns 1 and 3 stretch, so the captions stay at their minimum
// width.
void ProductRegisterWindow::layOutProductBoxes() {
    auto* g = new QGridLayout(FraPInfo);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);
    auto put = [&](int b, int row, int col, int span = 1) {
        g->addWidget(lblCaption[b], row, col);
        g->addWidget(txtinput[b], row, col + 1, 1, span);
    };
    put(BoxBarcode, 0, 0);
    g->addWidget(chkNotManage, 0, 3);
    put(BoxName, 1, 0, 3);
    put(BoxNorm, 2, 0);
    put(BoxBuy, 2, 2);
    put(BoxSale, 3, 0);
    put(BoxBase, 3, 2);
    put(BoxBigo, 4, 0);
    put(BoxUnit, 4, 2);
    put(BoxSort, 5, 0);
    g->addWidget(lblRecCnt, 5, 2, 1, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    // The tax type, pieces per box and stock to keep are not typed on this screen.
    for (int b : {BoxTax, BoxPieces, BoxFair}) {
        lblCaption[b]->hide();
        txtinput[b]->hide();
    }
    pnlInfo->hide();
}

// pnlCaption is the prompt line that setPrompt writes. The hidden txtCode holds the code of the
// product that loadProduct shows.
void ProductRegisterWindow::buildPromptAndList() {
    pnlCaption = new QLabel(this);
    pnlCaption->setFrameShape(QFrame::Panel);
    pnlCaption->setFrameShadow(QFrame::Sunken);
    pnlCaption->setMinimumHeight(24);
    pnlCaption->setStyleSheet(QStringLiteral("QLabel { color: #1f4e79; padding-left: 6px; }"));

    grdList = new Spread(this);
    txtCode = new QLineEdit(this);
    txtCode->hide();
}

QBoxLayout* ProductRegisterWindow::buildButtons() {
    btnNew = new QPushButton(QStringLiteral("신규(&N)"), this);
    btnSave = new QPushButton(QStringLiteral("저장(&S)"), this);
    btnModify = new QPushButton(QStringLiteral("수정(&M)"), this);
    btnDelete = new QPushButton(QStringLiteral("삭제(&D)"), this);
    btnSortInit = new QPushButton(QStringLiteral("정렬초기화"), this);
    btnExit = new QPushButton(QStringLiteral("종료(&X)"), this);
    auto* buttons = new QVBoxLayout;
    // autoDefault is off, so no button becomes the dialog default when focused. Enter is handled
    // by InstallEnterPressesButtons instead.
    for (QPushButton* b : {btnNew, btnSave, btnModify, btnDelete, btnSortInit}) {
        b->setMinimumHeight(34);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    // The stretch pushes 종료 to the bottom of the column, away from the working buttons.
    buttons->addStretch(1);
    btnExit->setMinimumHeight(34);
    btnExit->setAutoDefault(false);
    buttons->addWidget(btnExit);
    // On 종료, eventFilter sends Enter, Down and Up to EnterToTab.
    btnExit->installEventFilter(this);
    // Enter presses the focused button (저장 after Enter from the last box); on 종료 it moves on.
    btnExit->setProperty(kEnterMovesOnProperty, true);
    InstallEnterPressesButtons();
    return buttons;
}

// The class frame sits on the left and the buttons on the right. Between them are the boxes, the
// prompt line and the product list, and the list takes the spare height.
void ProductRegisterWindow::layOutWindow(QBoxLayout* buttons) {
    auto* right = new QVBoxLayout;
    right->addWidget(FraPInfo);
    right->addWidget(pnlCaption);
    right->addWidget(grdList, 1);
    auto* lay = new QHBoxLayout(this);
    lay->addWidget(fraClass);
    lay->addLayout(right, 1);
    lay->addLayout(buttons);
}

void ProductRegisterWindow::setBoxTabOrder() {
    // Down the boxes as they stand, then the stock flag.
    const int order[] = {BoxBarcode, BoxName, BoxNorm, BoxBuy, BoxSale, BoxBase, BoxBigo, BoxUnit, BoxSort};
    // Each pair is chained in turn: 9 entries give 8 links, from the barcode box down to the sort
    // order. The hidden boxes stay out of the chain.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(txtinput[order[i - 1]], txtinput[order[i]]);
    setTabOrder(txtinput[BoxSort], chkNotManage);
}

}  // namespace pel
