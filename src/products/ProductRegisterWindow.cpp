#include "products/ProductRegisterWindow.h"

#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "common/AppState.h"
#include "common/FormHelpers.h"
#include "common/GridHelpers.h"
#include "common/ListWindow.h"
#include "common/Messages.h"
#include "common/InputChecks.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "common/LookupDriver.h"
#include "platform/Spread.h"
#include "products/ProductMessages.h"
#include "products/ProductRegister.h"
#include "shell/MainWindow.h"

namespace pel {

using namespace products;

const QString ProductRegisterWindow::kStatusText =
    QStringLiteral("[종료:Esc] [등록:Insert] [삭제:F4] [검색:F3] [대분류삭제:Delete] [대분류로이동:Home]          ");

namespace {
constexpr VbColor kDeleteMark = 0xC0C0FF;  // light red
constexpr VbColor kWhite = 0xFFFFFF;
constexpr int kClassRows = 50;

const char* const kCaptions[ProductRegisterWindow::BoxCount] = {"상 품 명", "규      격", "매 입 가", "판 매 가",
                                                      "부  가  세", "내품수량", "적정보유량", "기초재고",
                                                      "비      고", "단       위", "바코드No", "정렬순서"};
const char* const kPrompts[ProductRegisterWindow::BoxCount] = {"상품명을 입력하세요.",
                                                     "규격을 입력하세요.",
                                                     "매입가를 입력하세요.",
                                                     "판매가를 입력하세요.",
                                                     "[Enter:면세]  [0:면세]  [1:과세] 구분입니다.",
                                                     "상품의 Box당 수량을 입력하세요",
                                                     "적정보유량을 입력하세요.",
                                                     "기초재고량을 입력하세요.",
                                                     "기타 사항을 입력하세요.",
                                                     "단위를 입력하세요.",
                                                     "바코드를 입력하세요.",
                                                     ""};

bool isNumberBox(int b) {
    return b == ProductRegisterWindow::BoxBuy || b == ProductRegisterWindow::BoxSale || b == ProductRegisterWindow::BoxPieces ||
           b == ProductRegisterWindow::BoxFair || b == ProductRegisterWindow::BoxBase;
}
bool isDecimalBox(int b) { return b == ProductRegisterWindow::BoxBuy || b == ProductRegisterWindow::BoxSale || b == ProductRegisterWindow::BoxBase; }

QString pieceText(double v) { return v == 0 ? QStringLiteral("0") : MoneyText(Currency::fromDouble(v), 0, true); }

// The largest figure each number box may hold: what its column stores (pieces are a 16-bit whole
// number, the display order a 32-bit one) and, for money and stock, far beyond any restaurant's.
double boxLimit(int b) {
    if (b == ProductRegisterWindow::BoxPieces) return 32767;
    if (b == ProductRegisterWindow::BoxSort) return 2147483647;
    return 999999999999.0;
}
}  // namespace

ProductRegisterWindow::ProductRegisterWindow(sql::Database& db, QWidget* parent) : QWidget(parent), m_db(db) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("상품 등록관리"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Title and close box only: no minimise or maximise button.
    setWindowFlags((windowFlags() & Qt::WindowType_Mask) | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    buildUi();
    setFixedSize(960, 600);

    // Load: the barcode box enabled; the list's number columns.
    txtinput[BoxBarcode]->setEnabled(true);
    InitProductGrid();
    ShowProductCount();
}

ProductRegisterWindow::~ProductRegisterWindow() {
    // The application outlives the screen: its focus signal must not reach a half-gone screen.
    // (The grids go silent by themselves while their window is destroyed.)
    disconnect(qApp, nullptr, this, nullptr);
    if (MainWindow* m = MainWindow::current()) m->setStatusLine(QString());
}

void ProductRegisterWindow::buildUi() {
    // Left: the classes.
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
    fraClass->setFixedWidth(270);

    // Top right: the product boxes.
    FraPInfo = new QGroupBox(QStringLiteral("상품 등록"), this);
    for (int b = 0; b < BoxCount; ++b) {
        lblCaption[b] = new QLabel(QString::fromUtf8(kCaptions[b]), FraPInfo);
        lblCaption[b]->setAlignment(Qt::AlignCenter);
        lblCaption[b]->setStyleSheet(
            QStringLiteral("QLabel { background: #e8eef5; border: 1px solid #b8c4d2; padding: 2px 4px; }"));
        lblCaption[b]->setMinimumWidth(72);
        txtinput[b] = new QLineEdit(FraPInfo);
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
    pnlInfo = new QLabel(FraPInfo);
    chkNotManage = new QCheckBox(QStringLiteral("비재고"), FraPInfo);
    chkNotManage->setToolTip(QStringLiteral("재고를 관리하지 않는 상품 (재고량이 늘거나 줄지 않습니다)"));
    chkNotManage->installEventFilter(this);
    lblRecCnt = new QLabel(QStringLiteral("등록수:    0/    0"), FraPInfo);
    lblRecCnt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont mono = lblRecCnt->font();
    mono.setFamily(QStringLiteral("monospace"));
    lblRecCnt->setFont(mono);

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

    pnlCaption = new QLabel(this);
    pnlCaption->setFrameShape(QFrame::Panel);
    pnlCaption->setFrameShadow(QFrame::Sunken);
    pnlCaption->setMinimumHeight(24);
    pnlCaption->setStyleSheet(QStringLiteral("QLabel { color: #1f4e79; padding-left: 6px; }"));

    grdList = new Spread(this);
    txtCode = new QLineEdit(this);
    txtCode->hide();

    // Far right: the buttons.
    btnNew = new QPushButton(QStringLiteral("신규(&N)"), this);
    btnSave = new QPushButton(QStringLiteral("저장(&S)"), this);
    btnModify = new QPushButton(QStringLiteral("수정(&M)"), this);
    btnDelete = new QPushButton(QStringLiteral("삭제(&D)"), this);
    btnSortInit = new QPushButton(QStringLiteral("정렬초기화"), this);
    btnExit = new QPushButton(QStringLiteral("종료(&X)"), this);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnNew, btnSave, btnModify, btnDelete, btnSortInit}) {
        b->setMinimumHeight(34);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    btnExit->setMinimumHeight(34);
    btnExit->setAutoDefault(false);
    buttons->addWidget(btnExit);
    btnExit->installEventFilter(this);
    // Enter presses the focused button (저장 after Enter from the last box); on 종료 it moves on.
    btnExit->setProperty(kEnterMovesOnProperty, true);
    InstallEnterPressesButtons();

    auto* right = new QVBoxLayout;
    right->addWidget(FraPInfo);
    right->addWidget(pnlCaption);
    right->addWidget(grdList, 1);
    auto* lay = new QHBoxLayout(this);
    lay->addWidget(fraClass);
    lay->addLayout(right, 1);
    lay->addLayout(buttons);

    setTabOrder(txtinput[BoxBarcode], txtinput[BoxName]);
    setTabOrder(txtinput[BoxName], txtinput[BoxNorm]);
    setTabOrder(txtinput[BoxNorm], txtinput[BoxBuy]);
    setTabOrder(txtinput[BoxBuy], txtinput[BoxSale]);
    setTabOrder(txtinput[BoxSale], txtinput[BoxBase]);
    setTabOrder(txtinput[BoxBase], txtinput[BoxBigo]);
    setTabOrder(txtinput[BoxBigo], txtinput[BoxUnit]);
    setTabOrder(txtinput[BoxUnit], txtinput[BoxSort]);
    setTabOrder(txtinput[BoxSort], chkNotManage);

    InitClassGrid();

    connect(btnNew, &QPushButton::clicked, this, &ProductRegisterWindow::btnNew_Click);
    connect(btnSave, &QPushButton::clicked, this, &ProductRegisterWindow::btnSave_Click);
    connect(btnModify, &QPushButton::clicked, this, &ProductRegisterWindow::btnModify_Click);
    connect(btnDelete, &QPushButton::clicked, this, &ProductRegisterWindow::btnDelete_Click);
    connect(btnSortInit, &QPushButton::clicked, this, &ProductRegisterWindow::btnSortInit_Click);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    connect(btnNewClass, &QPushButton::clicked, this, &ProductRegisterWindow::newClass_Click);
    connect(btnDeleteClass, &QPushButton::clicked, this, &ProductRegisterWindow::deleteClass_Click);
    for (int b = 0; b < BoxCount; ++b) {
        if (!isNumberBox(b)) continue;
        QLineEdit* box = txtinput[b];
        connect(box, &QLineEdit::textEdited, this, [box] { FormatNumberBox(box); });
    }

    connect(grdClassList, &Spread::click, this, &ProductRegisterWindow::onClassClick);
    connect(grdClassList, &Spread::leaveCell, this, &ProductRegisterWindow::onClassLeaveCell);
    connect(grdClassList, &Spread::editMode, this, &ProductRegisterWindow::onClassEditMode);
    connect(grdClassList, &Spread::keyDown, this, [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Delete) {
            key = 0;
            grdClassList->runAfterEdit([this] { deleteClass_Click(); });
        } else if (key == Qt::Key_Up) {
            onClassClick(2, grdClassList->ActiveRow());
        }
    });
    connect(grdList, &Spread::click, this, &ProductRegisterWindow::onListClick);
    connect(grdList, &Spread::keyUp, this, [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Up || key == Qt::Key_Down) onListClick(grdList->ActiveCol(), grdList->ActiveRow());
    });
    connect(grdList, &Spread::keyDown, this, [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F4) {
            key = 0;
            btnDelete_Click();
        }
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || now->window() != window()) return;
        if (isAncestorOf(now))
            if (MainWindow* m = MainWindow::current()) m->setStatusLine(kStatusText);
        if (grdClassList->isAncestorOf(now) || now == grdClassList) {
            setPrompt(GetCellText(*grdClassList, 1, grdClassList->ActiveRow()).isEmpty()
                          ? QStringLiteral("상품 대분류명를 입력하세요.")
                          : QStringLiteral("상품 대분류명을 선택하세요. [소분류 등록:Insert]"));
        } else if (grdList->isAncestorOf(now) || now == grdList) {
            switch (grdList->ActiveCol()) {
            case lBuy: setPrompt(QStringLiteral("매입가를 입력하세요.")); break;
            case lSale: setPrompt(QStringLiteral("판매가를 입력하세요.")); break;
            case lFair: setPrompt(QStringLiteral("적정보유량을 입력하세요.")); break;
            case lBase: setPrompt(QStringLiteral("기초재고량을 입력하세요.")); break;
            default: break;
            }
        }
    });

    AddKey(this, QKeySequence(Qt::Key_Escape), [this] {
        if (m_search)
            leaveSearchMode();
        else
            close();
    });
    AddKey(this, QKeySequence(Qt::Key_Insert), [this] { btnNew_Click(); });
    AddKey(this, QKeySequence(Qt::Key_F3), [this] { enterSearchMode(); });
    AddKey(this, QKeySequence(Qt::Key_Home), [this] { grdClassList->setFocus(); });
}

void ProductRegisterWindow::InitClassGrid() {
    CommonSpreadDesign(*grdClassList, {.clearRows = true, .oddEven = true});
    SetListColumns(*grdClassList, {"코드", "대분류명"}, {7.5, 18.25});
    grdClassList->setMaxRows(kClassRows);
    grdClassList->setRowHeadersShow(false);  // the code column already tells the rows apart
    SpreadLockCol(*grdClassList, 1, true);
    grdClassList->setCol(2);
    grdClassList->setRow(-1);
    grdClassList->setCellType(SpreadCellType::Edit);
    grdClassList->setTypeEditLen(ColumnTextWidth(QStringLiteral("PClass"), QStringLiteral("ClassName")));
    grdClassList->setEditModePermanent(true);
}

void ProductRegisterWindow::InitProductGrid() {
    CommonSpreadDesign(*grdList, {.listMode = true, .clearRows = true, .rowMode = true, .oddEven = true});
    SetListColumns(*grdList, {"상품명", "규 격", "매입가", "판매가", "적정보유량", "기초재고", "코드", "재고량", "비고"},
                   {17.25, 11.12, 9, 9.37, 0, 0, 0, 7.0, 12.5});
    StretchColumn(*grdList, 9);
    for (int c : {lBuy, lSale, lBase, lStock}) SpreadDecimalCol(*grdList, c, appState().gDecimalPlaces, false);
}

// ---------------------------------------------------------------- life cycle

void ProductRegisterWindow::InitForm() {
    m_hangul = true;
    // Opened again: no class is chosen yet, so the frame names none and the boxes are empty.
    setFrameCaption(QString());
    ClearProductBoxes();
    txtCode->clear();
    m_state = StateNew;
    m_search = false;
    const bool listed = LoadClassList();
    btnSave->setEnabled(false);
    btnModify->setEnabled(false);
    btnDelete->setEnabled(false);
    // The class table could not be read: its box has been shown once, and the next code would
    // only read the same table again and show the same failure a second time.
    if (!listed) return;
    const int entry = m_classCount + 1;
    const Outcome<QString> next = NextClassCode(m_db);
    if (!ShowResult(ProductAction::AddClass, next)) return;
    grdClassList->SetText(1, entry, *next);
    grdClassList->setFocus();
    grdClassList->SetActiveCell(2, entry);
    LoadProductList(QString());  // the entry row: an empty list
}

void ProductRegisterWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (MainWindow* m = MainWindow::current()) m->setStatusLine(kStatusText);
    }
}

void ProductRegisterWindow::closeEvent(QCloseEvent* e) {
    if (MainWindow* m = MainWindow::current()) m->setStatusLine(QString());
    QWidget::closeEvent(e);
}

// ---------------------------------------------------------------- classes

bool ProductRegisterWindow::LoadClassList() {
    const BusyCursor busy;
    const auto rows = products::LoadClassList(m_db);
    if (!ShowResult(ProductAction::AddClass, rows)) return false;
    SpreadClearSheet(*grdClassList);
    // The grid grows with the classes and always keeps an entry row.
    grdClassList->setMaxRows(std::max<int>(kClassRows, static_cast<int>(rows->size()) + 1));
    int r = 1;
    for (const auto& c : *rows) {
        grdClassList->SetText(1, r, c.code);
        grdClassList->SetText(2, r, c.name);
        ++r;
    }
    m_classCount = static_cast<int>(rows->size());
    m_addingClass = rows->empty();
    return true;
}

QString ProductRegisterWindow::activeClassCode() const { return GetCellText(*grdClassList, 1, grdClassList->ActiveRow()); }
QString ProductRegisterWindow::activeClassName() const { return GetCellText(*grdClassList, 2, grdClassList->ActiveRow()); }

void ProductRegisterWindow::setFrameCaption(const QString& className) {
    FraPInfo->setTitle(className.isEmpty() ? QStringLiteral("상품 등록")
                                           : QStringLiteral("상품 등록 (%1)").arg(className));
}

void ProductRegisterWindow::setPrompt(const QString& text) { pnlCaption->setText(text); }

void ProductRegisterWindow::onClassClick(int, int row) {
    if (row < 1) return;
    m_clickedCode = GetCellText(*grdClassList, 1, row);
    m_clickedName = GetCellText(*grdClassList, 2, row);
    if (m_addingClass) return;
    const BusyCursor busy;
    const bool hasCode = !m_clickedCode.isEmpty() && !m_clickedName.isEmpty();
    setFrameCaption(hasCode ? m_clickedName : QString());
    setPrompt(hasCode ? QStringLiteral("상품 대분류명을 선택하세요. [소분류 등록:Insert]")
                      : QStringLiteral("상품 대분류명을 입력하세요."));
    LoadProductList(hasCode ? m_clickedCode : QString());
    ClearProductBoxes();
}

void ProductRegisterWindow::onClassLeaveCell(int, int row, int, int newRow, bool&) {
    // The code column is locked, so the cursor never rests in it: no move back to the name.
    if (newRow == -1 || m_addingClass || newRow == row) return;
    const BusyCursor busy;
    const QString name = GetCellText(*grdClassList, 2, newRow);
    const QString code = GetCellText(*grdClassList, 1, newRow);
    if (!name.isEmpty() && !code.isEmpty()) {
        setFrameCaption(name);
        setPrompt(QStringLiteral("상품 대분류명을 선택하세요. [소분류 등록:Insert]"));
    } else if (!name.isEmpty()) {
        grdClassList->SetText(1, row, QString());
    } else {
        if (newRow == m_classCount + 1) {
            if (const auto next = NextClassCode(m_db)) grdClassList->SetText(1, newRow, *next);
        }
        setFrameCaption(QString());
        setPrompt(QStringLiteral("상품 대분류명을 입력하세요."));
    }
    // A proposed code does not stay on a row left blank.
    if (row >= 1 && GetCellText(*grdClassList, 2, row).isEmpty()) grdClassList->SetText(1, row, QString());
    LoadProductList(!name.isEmpty() && !code.isEmpty() ? code : QString());
    ClearProductBoxes();
}

void ProductRegisterWindow::onClassEditMode(int col, int row, int mode, bool changed) {
    if (col != 2 || row < 1) return;
    if (mode == 1) {
        m_clickedCode = GetCellText(*grdClassList, 1, row);
        m_clickedName = GetCellText(*grdClassList, 2, row);
        return;
    }
    // Questions and boxes wait until the editor has closed; the name remembered when this edit
    // began goes with them (a permanent editor reopens, and remembers again, before they run).
    if (!changed) {
        m_addingClass = false;
        return;
    }
    // Only a listed class can be renamed: on the entry row the edit is always a new class, whatever
    // the reopening editor remembered (blanks typed and refused a moment before).
    const QString name = row <= m_classCount ? m_clickedName : QString();
    grdClassList->runAfterEdit([this, row, name] { classEditEnded(row, name); });
}

void ProductRegisterWindow::classEditEnded(int row, const QString& oldName) {
    // Blanks around a name are not part of it: a name of blanks alone is no name, and "찌개류 "
    // is the class "찌개류" already there.
    const QString typed = GetCellText(*grdClassList, 2, row);
    const QString name = TrimBlanks(typed);
    if (name != typed) grdClassList->SetText(2, row, name);
    const QString code = GetCellText(*grdClassList, 1, row);
    if (!oldName.isEmpty()) {
        // An existing class gets a new name.
        if (name.isEmpty()) {
            grdClassList->SetText(2, row, oldName);
        } else if (MsgYesNo(QStringLiteral("대분류명을 변경하시겠습니까?"), QStringLiteral("대분류명 변경"), true) == vbYes) {
            if (!ShowResult(ProductAction::RenameClass, RenameClass(m_db, code, name))) {
                grdClassList->SetText(2, row, oldName);
                return;
            }
            // The edit may have ended by choosing another class: the frame names the chosen one.
            if (grdClassList->ActiveRow() == row) setFrameCaption(name);
            grdClassList->setFocus();
        } else {
            grdClassList->SetText(2, row, oldName);
            grdClassList->setFocus();
        }
    } else {
        // A new class typed into the entry row.
        if (name.isEmpty()) return;
        // The name is checked inside the insert's transaction: another station may have added it.
        const Result<QString> newCode = InsertClass(m_db, name);
        if (newCode.refused() && newCode.refusal().reason == Refusal::ClassNameTaken) {
            ShowResult(ProductAction::AddClass, newCode);
            grdClassList->SetText(2, row, QString());
            grdClassList->SetActiveCell(2, row);
            grdClassList->setFocus();
        } else if (ShowResult(ProductAction::AddClass, newCode)) {
            ++m_classCount;
            const int at = m_classCount;
            if (row != at) {
                grdClassList->SetText(2, row, QString());
                grdClassList->SetText(1, row, QString());
            }
            grdClassList->SetText(1, at, *newCode);
            grdClassList->SetText(2, at, name);
            if (grdClassList->MaxRows() < m_classCount + 1) grdClassList->setMaxRows(m_classCount + 1);
            grdClassList->SetActiveCell(2, at);
            m_clickedCode = *newCode;
            m_clickedName = name;
            setFrameCaption(name);
            LoadProductList(*newCode);
        }
    }
    btnNewClass->setEnabled(true);
    m_addingClass = false;
}

void ProductRegisterWindow::newClass_Click() {
    m_addingClass = true;
    const int entry = m_classCount + 1;
    if (grdClassList->MaxRows() < entry) grdClassList->setMaxRows(entry);
    if (const auto next = NextClassCode(m_db)) grdClassList->SetText(1, entry, *next);
    grdClassList->setFocus();
    grdClassList->SetActiveCell(2, entry);
}

void ProductRegisterWindow::deleteClass_Click() {
    const int row = grdClassList->ActiveRow();
    if (row < 1 || GetCellText(*grdClassList, 2, row).isEmpty()) return;
    const QString code = GetCellText(*grdClassList, 1, row);
    SpreadBlockColor(*grdClassList, 2, row, grdClassList->MaxCols(), row, kDeleteMark);
    if (MsgYesNo(QStringLiteral("선택하신 대분류를 삭제하시겠습니까?"), QStringLiteral("대분류 삭제"), true) != vbYes) {
        SpreadBlockColor(*grdClassList, 2, row, grdClassList->MaxCols(), row, kWhite);
        return;
    }
    DoneResult deleted = Done{};
    {
        const BusyCursor busy;
        deleted = DeleteClass(m_db, code);
        SpreadBlockColor(*grdClassList, 2, row, grdClassList->MaxCols(), row, kWhite);
    }
    ShowResult(ProductAction::DeleteClass, deleted);
    LoadClassList();
    if (row == m_classCount + 1) {
        if (const auto next = NextClassCode(m_db)) grdClassList->SetText(1, row, *next);
    }
    const QString rowCode = row <= m_classCount ? GetCellText(*grdClassList, 1, row) : QString();
    LoadProductList(rowCode);
    setFrameCaption(GetCellText(*grdClassList, 2, row));
    ClearProductBoxes();
    grdClassList->setFocus();
    grdClassList->SetActiveCell(2, std::min(row, grdClassList->MaxRows()));
}

// ---------------------------------------------------------------- product list

void ProductRegisterWindow::LoadProductList(const QString& classCode) {
    const BusyCursor busy;
    grdList->setMaxRows(0);
    m_productCount = 0;
    if (!classCode.isEmpty()) {
        const auto rows = LoadProductRows(m_db, classCode);
        if (ShowResult(ProductAction::ModifyProduct, rows)) {
            const int dp = appState().gDecimalPlaces;
            FillListRows(*grdList, *rows, [&](int r, const products::ProductRow& p) {
                SetRowTexts(*grdList, r, lName,
                            {p.name, p.norm, MoneyText(p.buyPrice, dp, false), MoneyText(p.salePrice, dp, false),
                             Spread::FormatNumber(p.fairStock, dp, false),
                             Spread::FormatNumber(p.baseStock, dp, false), p.code,
                             Spread::FormatNumber(p.nowStock, dp, false), p.bigo});
            });
            m_productCount = static_cast<int>(rows->size());
            FitFigureColumns(*grdList, {lBuy, lSale, lStock});
        }
    }
    ShowProductCount();
}

void ProductRegisterWindow::ShowProductCount() {
    const Outcome<int> total = CountProducts(m_db);
    if (!ShowResult(ProductAction::ModifyProduct, total)) return;
    lblRecCnt->setText(QStringLiteral("등록수:%1/%2").arg(m_productCount, 5).arg(*total, 5));
}

int ProductRegisterWindow::listRowOf(const QString& code) const {
    if (code.isEmpty()) return 0;
    for (int r = 1; r <= grdList->MaxRows(); ++r)
        if (grdList->GetText(lCode, r) == code) return r;
    return 0;
}

void ProductRegisterWindow::onListClick(int, int row) {
    if (row < 1) return;
    const QString code = GetCellText(*grdList, lCode, row);
    if (!code.isEmpty()) {
        m_state = StateLoaded;
        txtCode->setText(code);
        ShowProduct(code);
        btnDelete->setEnabled(true);
    } else {
        m_state = StateNew;
        txtCode->clear();
        ClearProductBoxes();
        btnDelete->setEnabled(false);
    }
    btnSave->setEnabled(false);
    btnModify->setEnabled(false);
}

// ---------------------------------------------------------------- product boxes

void ProductRegisterWindow::ClearProductBoxes() {
    for (QLineEdit* b : txtinput) b->clear();
    pnlInfo->clear();
    m_barcode.clear();
    m_sortOrd = -1;
    rememberFigures();
}

void ProductRegisterWindow::ShowProduct(const QString& code) {
    const Outcome<std::optional<ProductRecord>> read = ReadProduct(m_db, code);
    if (!ShowResult(ProductAction::ModifyProduct, read) || !read->has_value()) return;
    const Outcome<QString> barcode = BarcodeOfProduct(m_db, code);
    if (!ShowResult(ProductAction::ModifyProduct, barcode)) return;
    const ProductRecord* p = &read->value();
    txtCode->setText(p->code);
    txtinput[BoxName]->setText(p->f.name);
    txtinput[BoxNorm]->setText(p->f.norm);
    txtinput[BoxBuy]->setText(FormatMoneyByDecimals(p->f.buyPrice));
    txtinput[BoxSale]->setText(FormatMoneyByDecimals(p->f.salePrice));
    txtinput[BoxTax]->setText(QString::number(p->f.tax));
    pnlInfo->setText(TaxTypeWord(p->f.tax));
    txtinput[BoxPieces]->setText(pieceText(p->f.pieces));
    txtinput[BoxFair]->setText(pieceText(p->f.fairStock));
    txtinput[BoxBase]->setText(FormatByDecimals(static_cast<float>(p->f.baseStock)));
    txtinput[BoxBigo]->setText(p->f.bigo);
    txtinput[BoxUnit]->setText(p->f.unit);
    txtinput[BoxBarcode]->setText(*barcode);
    txtinput[BoxSort]->setText(QString::number(p->f.sortOrd));
    m_sortOrd = p->f.sortOrd;
    m_barcode = txtinput[BoxBarcode]->text();
    chkNotManage->setChecked(p->f.nonStock);
    rememberFigures();
}

void ProductRegisterWindow::setEditing() {
    if (m_state != StateLoaded) return;
    m_state = StateEditing;
    btnSave->setEnabled(false);
    btnModify->setEnabled(true);
}

void ProductRegisterWindow::formatDecimals(int box) {
    if (!isDecimalBox(box)) return;
    // Prices are money, read and shown exactly; the opening stock is a single-precision figure.
    if (box == BoxBuy || box == BoxSale)
        txtinput[box]->setText(FormatMoneyByDecimals(BoxMoney(txtinput[box]->text())));
    else
        txtinput[box]->setText(FormatByDecimals(static_cast<float>(BoxNumber(txtinput[box]->text()))));
}

bool ProductRegisterWindow::checkBarcode() {
    QLineEdit* box = txtinput[BoxBarcode];
    const QString typed = BarcodeDigits(box->text());
    box->setText(typed);
    if (typed.isEmpty()) {
        m_barcode = typed;
        return true;
    }
    const Outcome<bool> taken = BarcodeExists(m_db, typed, txtCode->text());
    if (taken.ok() && !*taken) {
        m_barcode = typed;
        return true;
    }
    // The box gets its checked barcode back before any box is shown: while the message is open the
    // box is no longer "left with an unchecked barcode", so its own check does not run a second time.
    box->setText(m_barcode);
    if (taken.ok())
        MsgInfo(QStringLiteral("존재하는 바코드입니다.  "), QStringLiteral("바코드입력오류"));
    else
        ShowResult(ProductAction::SaveProduct, taken);
    return false;
}

bool ProductRegisterWindow::barcodeUnchecked() const {
    return BarcodeDigits(txtinput[BoxBarcode]->text()) != m_barcode;
}

void ProductRegisterWindow::boxFocusIn(int box) {
    setEditing();
    setPrompt(QString::fromUtf8(kPrompts[box]));
    QLineEdit* t = txtinput[box];
    if (box == BoxName) {
        if (m_search) {
            setPrompt(QStringLiteral("상품명으로 검색합니다."));
        } else if (t->text().isEmpty()) {
            m_state = StateNew;
        } else {
            m_state = StateEditing;
        }
    }
    if (box == BoxBuy || box == BoxSale || box == BoxFair || box == BoxBase) {
        if (t->text().isEmpty()) t->setText(QStringLiteral("0"));
    }
    if (box == BoxBarcode)
        SetHangulIME(t, false);
    else
        SetHangulIME(t, m_hangul);
    SelectAllText(t);
}

void ProductRegisterWindow::boxFocusOut(int box) {
    setPrompt(QString());
    QLineEdit* t = txtinput[box];
    if (isNumberBox(box) && t->text().trimmed().isEmpty()) t->setText(QStringLiteral("0"));
    // A figure the box may hold becomes what a later refusal puts back; one it may not is left for
    // 저장 and 수정 to refuse.
    if (isNumberBox(box) && figureRefusal(box).isEmpty()) m_held[box] = t->text();
    if (box == BoxTax) {
        const QString s = t->text();
        if (s.isEmpty() || !(s.startsWith(QLatin1Char('0')) || s.startsWith(QLatin1Char('1'))))
            t->setText(QStringLiteral("0"));
        pnlInfo->setText(TaxTypeWord(TaxBoxValue(t->text())));
    }
    if (box == BoxSort) t->setText(QString::number(static_cast<long>(LeadingNumber(t->text()))));
    if (box == BoxBarcode) {
        // The box may be left by a click on a button; the check waits until that event is over. By
        // then the button may have checked the barcode itself (저장, 수정) or stored it, and the
        // window may be closing: a barcode already checked, or a window no longer shown, is not
        // checked again. A refused barcode keeps the user in the box.
        QTimer::singleShot(0, this, [this] {
            if (!isVisible() || !barcodeUnchecked()) return;
            if (!checkBarcode()) txtinput[BoxBarcode]->setFocus();
        });
    }
}

bool ProductRegisterWindow::boxKey(int box, int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!acceptFigure(box)) return true;
        formatDecimals(box);
        if (box == BoxSort) {
            txtinput[BoxSort]->setText(QString::number(static_cast<long>(LeadingNumber(txtinput[BoxSort]->text()))));
            if (m_state != StateNew) {
                btnModify->setEnabled(true);
                btnModify->setFocus();
            } else {
                btnSave->setEnabled(true);
                btnSave->setFocus();
            }
            return true;
        }
        // The barcode typed is checked before the focus moves; refused, the focus stays.
        if (box == BoxBarcode && barcodeUnchecked()) {
            if (!checkBarcode()) return true;
        }
        if (box == BoxName && m_search) {
            searchByName();
            return true;
        }
        EnterToTab(key, txtinput[box]);
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (!acceptFigure(box)) return true;
        formatDecimals(box);
        EnterToTab(key, txtinput[box]);
        return true;
    case Qt::Key_Hangul:
        m_hangul = !m_hangul;
        return true;
    case Qt::Key_Escape:
        if (!m_search) return false;  // the screen closes
        leaveSearchMode();
        return true;
    case Qt::Key_Home:  // the box would take it for its caret: the class grid gets the focus
        grdClassList->setFocus();
        return true;
    default:
        return false;
    }
}

bool ProductRegisterWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == chkNotManage && event->type() == QEvent::FocusIn) {
        setEditing();
        return false;
    }
    if (watched == btnExit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down || key == Qt::Key_Up)
            return EnterToTab(key, btnExit);
        return false;
    }
    for (int b = 0; b < BoxCount; ++b) {
        if (watched != txtinput[b]) continue;
        switch (event->type()) {
        case QEvent::FocusIn: boxFocusIn(b); break;
        case QEvent::FocusOut: boxFocusOut(b); break;
        case QEvent::KeyPress: {
            auto* ke = static_cast<QKeyEvent*>(event);
            if (ke->modifiers() & ~Qt::KeypadModifier) return false;
            return boxKey(b, ke->key());
        }
        default: break;
        }
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- buttons

void ProductRegisterWindow::btnNew_Click() {
    if (activeClassName().isEmpty() || activeClassCode().isEmpty()) {
        MsgInfo(QStringLiteral("대분류를 먼저 선택하여 주십시요."), QString());
        grdClassList->setFocus();
        return;
    }
    ClearProductBoxes();
    txtCode->clear();
    m_state = StateNew;
    btnSave->setEnabled(true);
    btnModify->setEnabled(false);
    btnDelete->setEnabled(false);
    txtinput[BoxBarcode]->setFocus();
    const Outcome<long> proposal = ProposeSortOrd(m_db);
    if (ShowResult(ProductAction::SaveProduct, proposal)) txtinput[BoxSort]->setText(QString::number(*proposal));
}

bool ProductRegisterWindow::checkName() {
    // Blanks alone are no name: a nameless product would vanish from the lists.
    if (!TrimBlanks(txtinput[BoxName]->text()).isEmpty()) return true;
    MsgWarn(QStringLiteral("상품명을 입력하여 주십시요."), QStringLiteral("상품저장 오류"));
    txtinput[BoxName]->setFocus();
    return false;
}

bool ProductRegisterWindow::checkTaxAndNumbers() {
    if (txtinput[BoxTax]->text().isEmpty()) {  // an empty tax box means tax-free
        txtinput[BoxTax]->setText(QStringLiteral("0"));
        pnlInfo->setText(QStringLiteral("면세"));
    }
    return checkNumberBoxes();
}

QString ProductRegisterWindow::figureRefusal(int b) const {
    // The display order is read by its leading number; the other boxes must be figures, with no
    // more decimals than the setting allows (never read with the point dropped).
    const QString text =
        b == BoxSort ? QString::number(static_cast<qint64>(LeadingNumber(txtinput[b]->text()))) : txtinput[b]->text();
    const NumberRule rule{.decimals = b == BoxPieces || b == BoxSort ? 0 : appState().gDecimalPlaces,
                          .largest = boxLimit(b),
                          .negative = b != BoxSort && b != BoxPieces};
    QString why;
    if (CheckNumberText(QString::fromUtf8(kCaptions[b]), text, rule, &why)) return {};
    return why;
}

bool ProductRegisterWindow::checkNumberBoxes() {
    for (int b : {BoxBuy, BoxSale, BoxPieces, BoxFair, BoxBase, BoxSort}) {
        const QString why = figureRefusal(b);
        if (why.isEmpty()) continue;
        MsgWarn(why, QStringLiteral("상품저장 오류"));
        if (txtinput[b]->isVisible()) txtinput[b]->setFocus();
        return false;
    }
    return true;
}

bool ProductRegisterWindow::acceptFigure(int box) {
    if (!isNumberBox(box)) return true;
    const QString why = figureRefusal(box);
    if (why.isEmpty()) {
        m_held[box] = txtinput[box]->text();
        return true;
    }
    // Refused, the box keeps the figure it held for this product; the focus stays for a new try.
    txtinput[box]->setText(m_held[box]);
    MsgWarn(why, QStringLiteral("상품저장 오류"));
    SelectAllText(txtinput[box]);
    return false;
}

void ProductRegisterWindow::rememberFigures() {
    for (int b = 0; b < BoxCount; ++b) m_held[b] = txtinput[b]->text();
}

namespace {
ProductFields readBoxes(const std::array<QLineEdit*, ProductRegisterWindow::BoxCount>& t, bool nonStock) {
    ProductFields f;
    f.name = t[ProductRegisterWindow::BoxName]->text();
    f.norm = t[ProductRegisterWindow::BoxNorm]->text();
    f.bigo = t[ProductRegisterWindow::BoxBigo]->text();
    f.unit = t[ProductRegisterWindow::BoxUnit]->text();
    f.tax = TaxBoxValue(t[ProductRegisterWindow::BoxTax]->text());
    f.pieces = static_cast<int>(BoxNumber(t[ProductRegisterWindow::BoxPieces]->text()));
    f.buyPrice = BoxMoney(t[ProductRegisterWindow::BoxBuy]->text());
    f.salePrice = BoxMoney(t[ProductRegisterWindow::BoxSale]->text());
    f.fairStock = BoxNumber(t[ProductRegisterWindow::BoxFair]->text());
    f.baseStock = BoxNumber(t[ProductRegisterWindow::BoxBase]->text());
    f.nonStock = nonStock;
    f.sortOrd = static_cast<long>(LeadingNumber(t[ProductRegisterWindow::BoxSort]->text()));
    return f;
}
}  // namespace

void ProductRegisterWindow::btnSave_Click() {
    if (!checkName()) return;
    if (txtinput[BoxBarcode]->text().isEmpty()) {
        MsgWarn(QStringLiteral("바코드를 입력하여 주십시요."), QStringLiteral("상품저장 오류"));
        txtinput[BoxBarcode]->setFocus();
        return;
    }
    const QString classCode = activeClassCode();
    if (classCode.isEmpty() || activeClassName().isEmpty()) {
        MsgInfo(QStringLiteral("대분류를 먼저 선택하여 주십시요."), QString());
        grdClassList->setFocus();
        return;
    }
    // The box is checked when left; a save reached without leaving it is checked here.
    if (barcodeUnchecked() || m_barcode.isEmpty()) {
        if (!checkBarcode()) {
            txtinput[BoxBarcode]->setFocus();
            return;
        }
    }
    if (!checkTaxAndNumbers()) return;
    const ProductFields f = readBoxes(txtinput, chkNotManage->isChecked());
    const Result<QString> saved = InsertProduct(m_db, f, classCode, m_barcode);
    if (!ShowResult(ProductAction::SaveProduct, saved)) {
        // Another station deleted the class: the class list is read again, without it.
        if (saved.refused() && saved.refusal().reason == Refusal::ClassGone) InitForm();
        return;
    }
    LoadProductList(classCode);
    ShowFloatMsg(QStringLiteral("상품을 저장하였습니다."), 500, 1, 0xFFFF00);
    txtCode->clear();
    btnNew_Click();
}

void ProductRegisterWindow::btnModify_Click() {
    // The product loaded in the boxes, never whatever row the list cursor is on.
    const QString code = txtCode->text();
    if (code.isEmpty()) return;
    if (!checkName()) return;
    // The barcode box is checked when left; 수정 pressed before that checks it here, as 저장 does,
    // so the product is never stored with its old barcode while the box shows a new one.
    if (barcodeUnchecked()) {
        if (!checkBarcode()) {
            txtinput[BoxBarcode]->setFocus();
            return;
        }
    }
    if (!checkTaxAndNumbers()) return;
    const ProductFields f = readBoxes(txtinput, chkNotManage->isChecked());
    const Result<Modified> out = ModifyProduct(m_db, code, f, m_barcode, m_sortOrd);
    if (!ShowResult(ProductAction::ModifyProduct, out)) return;
    if (m_sortOrd != -1) m_sortOrd = f.sortOrd;
    if (const int row = listRowOf(code)) {
        const int dp = appState().gDecimalPlaces;
        grdList->SetText(lName, row, txtinput[BoxName]->text());
        grdList->SetText(lNorm, row, txtinput[BoxNorm]->text());
        grdList->SetText(lBuy, row, MoneyText(f.buyPrice, dp, false));
        grdList->SetText(lSale, row, MoneyText(f.salePrice, dp, false));
        grdList->SetText(lFair, row, Spread::FormatNumber(f.fairStock, dp, false));
        grdList->SetText(lBase, row, Spread::FormatNumber(f.baseStock, dp, false));
        grdList->SetText(lStock, row, Spread::FormatNumber(out->nowStock, dp, false));
        FitFigureColumns(*grdList, {lBuy, lSale, lStock});
    }
    ShowFloatMsg(QStringLiteral("상품정보를 수정하였습니다."), 500, 1, 0xFFFF00);
}

void ProductRegisterWindow::btnDelete_Click() {
    const QString code = txtCode->text();
    if (code.isEmpty()) return;
    const int row = listRowOf(code);
    if (row) SpreadBlockColor(*grdList, 1, row, grdList->MaxCols(), row, kDeleteMark);
    // The list shows its chosen row in the selection colour, which would hide the mark: while the
    // question is open the chosen row shows the mark too.
    const VbColor selBack = grdList->SelBackColor();
    if (row && row == grdList->ActiveRow()) grdList->setSelBackColor(kDeleteMark);
    const int answer = MsgYesNo(QStringLiteral("선택하신 상품을 삭제하시면 상품에 관계된 \r\n모든 사항을 삭제합니다.\r\n\r\n"
                                               "삭제하시겠습니까?"),
                                QStringLiteral("상품 삭제"), true);
    grdList->setSelBackColor(selBack);
    if (answer != vbYes) {
        if (row) SpreadBlockColor(*grdList, 1, row, grdList->MaxCols(), row, kWhite);
        return;
    }
    DoneResult r = Done{};
    {
        const BusyCursor busy;
        r = DeleteProduct(m_db, code);
        if (row) SpreadBlockColor(*grdList, 1, row, grdList->MaxCols(), row, kWhite);
    }
    if (!ShowResult(ProductAction::DeleteProduct, r)) {
        if (r.refused() && r.refusal().reason == Refusal::ProductGone) {
            // Another station deleted it: the list is read again, without it.
            LoadProductList(activeClassCode());
            ClearProductBoxes();
            txtCode->clear();
            btnDelete->setEnabled(false);
        }
        return;
    }
    if (row) SpreadDeleteRows(*grdList, row, 1);
    ClearProductBoxes();
    txtCode->clear();
    btnDelete->setEnabled(false);
    ShowFloatMsg(QStringLiteral("상품을 삭제하였습니다."), 500, 1, 0xFFFF00);
    m_productCount = std::max(0, m_productCount - 1);
    ShowProductCount();
    grdList->setFocus();
}

void ProductRegisterWindow::btnSortInit_Click() {
    if (MsgYesNo(QStringLiteral("모든상품의 정렬순서를 초기화 하시겠습니까?"), QString(), false) != vbYes) return;
    const Outcome<int> n = ResetSortOrd(m_db);
    if (!ShowResult(ProductAction::ResetOrder, n)) return;
    MsgInfo(QStringLiteral("정렬순서를 초기화 하였습니다.(변경된 자료수:%1건)").arg(*n), QString());
}

void ProductRegisterWindow::leaveSearchMode() {
    m_search = false;
    txtinput[BoxName]->clear();
    setPrompt(txtinput[BoxName]->hasFocus() ? QString::fromUtf8(kPrompts[BoxName]) : QString());
}

void ProductRegisterWindow::searchByName() {
    QString text = TrimBlanks(txtinput[BoxName]->text());
    QString code;
    // One match is taken at once, several are offered in the product search window.
    if (!SearchProduct(text, false, &code, TypedText::SearchAsTyped) || code.isEmpty()) return;
    m_search = false;
    showFoundProduct(code);
}

void ProductRegisterWindow::showFoundProduct(const QString& code) {
    // The product's class is chosen as a click would choose it, then its row of the list.
    for (int r = 1; r <= m_classCount; ++r) {
        const QString classCode = GetCellText(*grdClassList, 1, r);
        LoadProductList(classCode);
        if (const int row = listRowOf(code)) {
            m_addingClass = false;
            grdClassList->SetActiveCell(2, r);
            onClassClick(2, r);
            const int at = listRowOf(code);
            grdList->SetActiveCell(1, at);
            onListClick(1, at);
            grdList->setFocus();
            return;
        }
    }
    // A product no listed class holds: shown in the boxes alone.
    LoadProductList(activeClassCode());
    m_state = StateLoaded;
    txtCode->setText(code);
    ShowProduct(code);
    btnDelete->setEnabled(true);
}

void ProductRegisterWindow::enterSearchMode() {
    m_search = true;
    ClearProductBoxes();
    txtinput[BoxName]->setFocus();
    btnSave->setEnabled(false);
    btnModify->setEnabled(false);
    btnDelete->setEnabled(false);
}

}  // namespace pel
