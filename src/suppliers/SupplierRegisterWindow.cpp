#include "suppliers/SupplierRegisterWindow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/FormHelpers.h"
#include "common/GridHelpers.h"
#include "common/ListWindow.h"
#include "common/Messages.h"
#include "platform/Spread.h"
#include "suppliers/FormKeys.h"
#include "suppliers/SupplierList.h"
#include "suppliers/SupplierMessages.h"

namespace pel {

SupplierRegisterWindow::SupplierRegisterWindow(sql::Database& db, QWidget* parent)
    : QWidget(parent), m_db(db), m_client(db) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("매입처 관리"));
    UseFixedFrame(this);
    setFixedSize(TwipsToPixelsX(15120), TwipsToPixelsY(8820));  // within the main window at 1024×768

    auto* lblFind = MakeBoxCaption(QStringLiteral("검   색"), this, 56);
    txtinput = new QLineEdit(this);
    txtinput->setObjectName(QStringLiteral("txtinput"));
    SetHangulIME(txtinput, true);
    btnAdd = new QPushButton(QStringLiteral("추가(F2)"), this);
    btnEdit = new QPushButton(QStringLiteral("수정(F3)"), this);
    btnDelete = new QPushButton(QStringLiteral("삭제(F4)"), this);
    btnClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    for (QPushButton* b : {btnAdd, btnEdit, btnDelete, btnClose}) b->setAutoDefault(false);
    lblRecCnt = new QLabel(QStringLiteral("등록수:    0"), this);
    lblRecCnt->setObjectName(QStringLiteral("lblRecCnt"));
    QFont mono = lblRecCnt->font();
    mono.setFamily(QStringLiteral("monospace"));
    lblRecCnt->setFont(mono);
    spList = new Spread(this);

    auto* top = new QHBoxLayout;
    top->addWidget(lblFind);
    top->addWidget(txtinput, 1);
    top->addSpacing(12);
    top->addWidget(btnAdd);
    top->addWidget(btnEdit);
    top->addWidget(btnDelete);
    top->addWidget(btnClose);
    top->addSpacing(12);
    top->addWidget(lblRecCnt);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(spList, 1);

    SpreadListMode(*spList);
    spList->setRowHeadersShow(false);
    spList->setMaxRows(0);
    SetListColumns(*spList, {"상호명", "성 명", "전화번호", "사업/주민번호", "주       소", "메    모", "코드"},
                   {26.62, 9.25, 11.87, 13.25, 40.5, 22, 0});
    StretchColumn(*spList, 5);

    // The function keys belong to the whole window, whichever control has the focus.
    auto* keys = new suppliers::FormKeys(this);
    keys->on(Qt::Key_F2, [this] { addSupplier(); });
    keys->on(Qt::Key_F3, [this] { editSupplier(); });
    keys->on(Qt::Key_F4, [this] { deleteSupplier(); });

    connect(btnAdd, &QPushButton::clicked, this, &SupplierRegisterWindow::addSupplier);
    connect(btnEdit, &QPushButton::clicked, this, &SupplierRegisterWindow::editSupplier);
    connect(btnDelete, &QPushButton::clicked, this, &SupplierRegisterWindow::deleteSupplier);
    connect(btnClose, &QPushButton::clicked, this, [this] {
        if (parentWidget()) parentWidget()->close();
        close();
    });
    connect(txtinput, &QLineEdit::returnPressed, this, &SupplierRegisterWindow::RefreshSheet);
    connect(spList, &Spread::dblClick, this, [this](int, int row) {
        if (row > 0) editSupplier();
    });
    connect(spList, &Spread::keyDown, this, [this](int& k, Qt::KeyboardModifiers) {
        if (isEnterKey(k) && spList->ActiveRow() >= 1) {
            k = 0;
            editSupplier();
        }
    });
}

void SupplierRegisterWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (m_loaded) return;
    m_loaded = true;
    // Once the window has been drawn: the list fills on the first showing only.
    QTimer::singleShot(0, this, &SupplierRegisterWindow::RefreshSheet);
}

void SupplierRegisterWindow::RefreshSheet() {
    const BusyCursor busy;
    spList->setMaxRows(0);
    const auto rows = suppliers::LoadSupplierRegister(m_db, txtinput->text());
    if (!rows.ok()) {
        suppliers::ShowFailure(rows.failure());
        return;
    }
    FillListRows(*spList, *rows, [&](int r, const suppliers::SupplierRow& s) {
        SetRowTexts(*spList, r, cName,
                    {s.name, s.ceoName, s.tel1, s.serialNum, suppliers::JoinedAddress(s.addr1, s.addr2), s.memo,
                     s.code});
    });
    ShowRecordCount();
}

void SupplierRegisterWindow::ShowRecordCount() {
    lblRecCnt->setText(QStringLiteral("등록수:%1").arg(spList->MaxRows(), 5));
}

QString SupplierRegisterWindow::GetSelectedCode() const {
    const int row = spList->ActiveRow();
    if (spList->MaxRows() < 1 || row < 1) return QStringLiteral("-1");
    return spList->GetText(cCode, row);
}

QString SupplierRegisterWindow::GetSelectedName() const {
    const int row = spList->ActiveRow();
    if (spList->MaxRows() < 1 || row < 1) return QString();
    return spList->GetText(cName, row);
}

void SupplierRegisterWindow::addSupplier() {
    SupplierEntryDialog d(m_db, this);
    d.setMode(SupplierEntryDialog::kAdd);
    d.ChkContinueAdd->setChecked(true);
    d.setCallForm(this);
    d.showModal();
    spList->setFocus();
}

void SupplierRegisterWindow::editSupplier() {
    const QString code = GetSelectedCode();
    if (code == QLatin1String("-1")) {
        MsgInfo(QStringLiteral("수정할 매입처를 선택하세요."));
        spList->setFocus();
        return;
    }
    SupplierEntryDialog d(m_db, this);
    d.setMode(SupplierEntryDialog::kEdit);
    d.setCCode(code);
    d.setCallForm(this);
    d.showModal();
    spList->setFocus();
}

void SupplierRegisterWindow::deleteSupplier() {
    const QString code = GetSelectedCode();
    if (code == QLatin1String("-1")) {
        MsgInfo(QStringLiteral("삭제할 매입처를 선택하세요."));
        spList->setFocus();
        return;
    }
    const QString question = QStringLiteral("[%1] 매입처를 정말로 삭제 하시겠습니까?").arg(GetSelectedName());
    if (MsgYesNo(question, QStringLiteral("매입처삭제"), true) == vbYes) {
        m_client.setCode(code);
        if (suppliers::ShowResult(suppliers::SupplierAction::Delete, m_client.Delete())) {
            SpreadDeleteRows(*spList, -1, 1);
            ShowRecordCount();
        }
    }
    spList->setFocus();
}

void SupplierRegisterWindow::LinkUpdateClient(const suppliers::Supplier& client, bool bAdd) {
    int row = spList->ActiveRow();
    if (bAdd) {
        spList->setMaxRows(spList->MaxRows() + 1);
        row = spList->MaxRows();
        ShowRecordCount();
    }
    if (row < 1) return;
    const suppliers::SupplierFields& f = client.fields;
    SetRowTexts(*spList, row, cName,
                {f.name, f.ceoName, f.tel1, f.serialNum, suppliers::JoinedAddress(f.addr1, f.addr2), f.memo,
                 client.code()});
    SpreadGotoCell(*spList, std::max(spList->ActiveCol(), static_cast<int>(cName)), row);
}

}  // namespace pel
