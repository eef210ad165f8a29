// The window's frame: its parts are built in ProductRegisterLayout.cpp, the class grid's work is in
// ProductRegisterClasses.cpp, the product list's in ProductRegisterList.cpp, the product boxes' in
// ProductRegisterBoxes.cpp and the buttons' in ProductRegisterActions.cpp.
#include "products/ProductRegisterWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/FormHelpers.h"
#include "common/GridHelpers.h"
#include "common/InputChecks.h"
#include "platform/Spread.h"
#include "products/ProductMessages.h"
#include "products/ProductRegister.h"
#include "products/ProductRegisterParts.h"
#include "shell/MainWindow.h"

namespace pel {

using namespace products;
using namespace product_register;

const QString ProductRegisterWindow::kStatusText =
    QStringLiteral("[종료:Esc] [등록:Insert] [삭제:F4] [검색:F3] [대분류삭제:Delete] [대분류로이동:Home]          ");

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
    buildClassFrame();
    buildProductBoxes();
    layOutProductBoxes();
    buildPromptAndList();
    layOutWindow(buildButtons());
    setBoxTabOrder();
    InitClassGrid();
    connectButtons();
    connectClassGrid();
    connectProductList();
    followFocus();
    addKeys();
}

void ProductRegisterWindow::connectButtons() {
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
}

void ProductRegisterWindow::followFocus() {
    // The status line while the focus is in this window; the prompt says what the focused grid takes.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || now->window() != window()) return;
        if (isAncestorOf(now))
            if (MainWindow* m = MainWindow::current()) m->setStatusLine(kStatusText);
        if (grdClassList->isAncestorOf(now) || now == grdClassList) {
            setPrompt(GetCellText(*grdClassList, 1, grdClassList->ActiveRow()).isEmpty()
                          ? QStringLiteral("상품 대분류명를 입력하세요.")
                          : kChooseClassPrompt);
        } else if (grdList->isAncestorOf(now) || now == grdList) {
            switch (grdList->ActiveCol()) {
            case lBuy: setPrompt(QString::fromUtf8(kPrompts[BoxBuy])); break;
            case lSale: setPrompt(QString::fromUtf8(kPrompts[BoxSale])); break;
            case lFair: setPrompt(QString::fromUtf8(kPrompts[BoxFair])); break;
            case lBase: setPrompt(QString::fromUtf8(kPrompts[BoxBase])); break;
            default: break;
            }
        }
    });
}

void ProductRegisterWindow::addKeys() {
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

void ProductRegisterWindow::setFrameCaption(const QString& className) {
    FraPInfo->setTitle(className.isEmpty() ? QStringLiteral("상품 등록")
                                           : QStringLiteral("상품 등록 (%1)").arg(className));
}

void ProductRegisterWindow::setPrompt(const QString& text) { pnlCaption->setText(text); }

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
            // Shift+Tab comes as Backtab with its Shift.
            const auto ignored = ke->key() == Qt::Key_Backtab ? Qt::KeypadModifier | Qt::ShiftModifier : Qt::KeypadModifier;
            if (ke->modifiers() & ~ignored) return false;
            return boxKey(b, ke->key());
        }
        default: break;
        }
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace pel
