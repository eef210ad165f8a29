#include "purchase/PaymentListWindow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "common/DateWidgets.h"
#include "common/FormHelpers.h"
#include "common/GridHelpers.h"
#include "common/ListWindow.h"
#include "common/Messages.h"
#include "platform/ModalRunner.h"
#include "platform/Spread.h"
#include "products/CodeBox.h"
#include "products/LookupDriver.h"
#include "purchase/PurchaseMessages.h"

namespace pel::purchase {

PaymentListWindow::PaymentListWindow(sql::Database& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("지불현황"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);

    auto* pnlTitle = MakeBoxCaption(QStringLiteral("상호명"), this, 64);
    txtClient = new CodeBox(this);
    QFont clientFont(QStringLiteral("굴림"));
    clientFont.setPointSizeF(9.75);
    txtClient->setFont(clientFont);
    txtClient->setFixedWidth(220);
    txtClient->setResolver([](QString& text, QString* code) {
        return SearchTrader(text, false, true, code, TypedText::SearchAsTyped);
    });
    auto* pnlDates = MakeBoxCaption(QStringLiteral("검색일자"), this, 64);
    dateBar = new DateRangeBar(this);
    dateBar->setOwnF5(false);
    btnView = new QPushButton(QStringLiteral("검색(&S)"), this);
    btnAdd = new QPushButton(QStringLiteral("추가(F2)"), this);
    btnEdit = new QPushButton(QStringLiteral("수정(F3)"), this);
    btnDelete = new QPushButton(QStringLiteral("삭제(F4)"), this);
    btnClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    txtClient->addNoValidate(btnClose);
    for (QPushButton* b : {btnView, btnAdd, btnEdit, btnDelete, btnClose}) b->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(pnlTitle);
    top->addWidget(txtClient);
    top->addWidget(pnlDates);
    top->addWidget(dateBar);
    top->addStretch();
    for (QPushButton* b : {btnView, btnAdd, btnEdit, btnDelete, btnClose}) top->addWidget(b);
    spList = new Spread(this);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(spList, 1);

    InitDateCell(*dateBar->spDate(0), false);
    InitDateCell(*dateBar->spDate(1), false);
    spList->setMaxCols(cMemo);
    CommonSpreadDesign(*spList,
                       {.listMode = true, .clearRows = true, .userColAction = true, .rowMode = true, .oddEven = true});
    SetListColumns(*spList, {"지불코드", "출금일자", "매입처명", "출금액", "할인금액", "메모"},
                   {0, 12.62, 32.00, 14.62, 14.87, 49.12});
    SpreadIntegerCol(*spList, cDC);
    SpreadIntegerCol(*spList, cAmount);
    setFixedSize(1100, 600);

    auto view = [this] {
        if (txtClient->checkPendingLeave()) RefreshSheet();
    };
    connect(btnView, &QPushButton::clicked, this, view);
    connect(btnAdd, &QPushButton::clicked, this, [this] { ActionAdd(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { ActionEdit(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { ActionDelete(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    new QShortcut(QKeySequence(Qt::Key_F2), this, [this] { ActionAdd(); });
    new QShortcut(QKeySequence(Qt::Key_F3), this, [this] { ActionEdit(); });
    new QShortcut(QKeySequence(Qt::Key_F4), this, [this] { ActionDelete(); });
    new QShortcut(QKeySequence(Qt::Key_F5), this, view);

    connect(spList, &Spread::dblClick, this, [this](int, int row) {
        if (row > 0) spList->runAfterEdit([this] { ActionEdit(); });
    });
    connect(spList, &Spread::keyDown, this, [this](int& key, Qt::KeyboardModifiers) {
        if (isEnterKey(key) && spList->ActiveRow() > 0) {
            key = 0;
            spList->runAfterEdit([this] { ActionEdit(); });
        }
    });
    // The totals row stays last through a header-click sort, with sums over the rows above it.
    connect(spList, &Spread::afterUserSort, this, [this](int) { SetSumFormulas(); });
}

void PaymentListWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (m_loaded) return;
    m_loaded = true;
    QTimer::singleShot(0, this, [this] { RefreshSheet(); });
}

bool PaymentListWindow::hasTotalRow() const {
    const int m = spList->MaxRows();
    return m > 0 && spList->GetText(cDate, m) == kTotalLabel;
}

void PaymentListWindow::SetSumFormulas() {
    if (!hasTotalRow()) return;
    SetSumFormula(*spList, cAmount);
    SetSumFormula(*spList, cDC);
}

void PaymentListWindow::RefreshSheet() {
    BusyCursor busy;
    spList->setMaxRows(0);
    const auto rows = LoadPayments(m_db, dateBar->text(0), dateBar->text(1), txtClient->code());
    if (!rows.ok()) {
        ShowDbFailure(rows.failure());
        return;
    }
    spList->setReDraw(false);
    FillListRows(*spList, *rows, [this](int r, const PaymentRow& p) {
        SetRowTexts(*spList, r, cCode,
                    {QString::number(p.code), p.payDate, p.supplierName, p.amount.toPlainString(),
                     p.dc.toPlainString(), p.memo});
    });
    AddTotalRow(*spList, cDate, true);
    SetSumFormulas();
    spList->setReDraw(true);
}

int PaymentListWindow::GetSelectedCode() const {
    const int m = spList->MaxRows();
    const int r = spList->ActiveRow();
    const int lastPayment = hasTotalRow() ? m - 1 : m;
    if (r < 1 || r > lastPayment) return 0;
    return spList->GetText(cCode, r).toInt();
}

void PaymentListWindow::ActionAdd() {
    PaymentDialog d(m_db, this);
    d.setMode(1);
    d.ChkContinueAdd->setChecked(true);
    d.setCallForm(this);
    runModal(d);
    spList->setFocus();
}

void PaymentListWindow::ActionEdit() {
    const int code = GetSelectedCode();
    if (code == 0) {
        MsgInfo(QStringLiteral("수정할 지불자료를 선택하세요."));
    } else {
        PaymentDialog d(m_db, this);
        d.setMode(2);
        d.setCCode(code);
        d.setCallForm(this);
        runModal(d);
    }
    spList->setFocus();
}

void PaymentListWindow::ActionDelete() {
    const int code = GetSelectedCode();
    if (code == 0) {
        MsgInfo(QStringLiteral("삭제할 지불자료를 선택하세요."));
        spList->setFocus();
        return;
    }
    if (MsgYesNo(QStringLiteral("선택된 지불자료를 정말로 삭제 하시겠습니까?"), QStringLiteral("지불삭제"), true) != vbYes) {
        spList->setFocus();
        return;
    }
    m_payment.fldCode = code;
    if (ShowResult(PurchaseAction::DeletePayment, m_payment.Delete(m_db))) {
        SpreadDeleteRow(*spList, -2, true, true);
        SetSumFormulas();
    }
    spList->setFocus();
}

void PaymentListWindow::LinkUpdatePayment(const CPayment& p, const QString& clientName, bool bAdd) {
    int target = spList->ActiveRow();
    if (bAdd) {
        // A list whose load failed has no totals row yet: it gets one, so the sums are right.
        if (!hasTotalRow()) AddTotalRow(*spList, cDate, true);
        const int m = spList->MaxRows();
        spList->setMaxRows(m + 1);
        spList->InsertRows(m, 1);
        SetSumFormulas();
        target = spList->MaxRows() - 1;
    }
    if (target < 1) return;
    SetRowTexts(*spList, target, cCode,
                {QString::number(p.fldCode), p.fldPaymentDate, clientName, p.fldAmount.toPlainString(),
                 p.fldDC.toPlainString(), p.fldMemo});
    spList->SetActiveCell(std::max(1, spList->ActiveCol()), target);
}

void ShowPaymentListModal(sql::Database& db, QWidget* owner) {
    PaymentListWindow list(db, owner);
    runModal(list);
}

}  // namespace pel::purchase
