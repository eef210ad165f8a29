#include "suppliers/SupplierSearchDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/FormHelpers.h"
#include "common/GridHelpers.h"
#include "common/ListWindow.h"
#include "common/Messages.h"
#include "platform/ModalRunner.h"
#include "platform/Spread.h"
#include "suppliers/FormKeys.h"
#include "suppliers/SupplierList.h"
#include "suppliers/SupplierMessages.h"

namespace pel {

SupplierSearchDialog::SupplierSearchDialog(sql::Database& db, QWidget* parent)
    : PickListDialog({.codeCol = cCode,
                      .nameCol = cName,
                      .startCol = cName,
                      .noRowText = QStringLiteral("리스트에서 거래처을 선택하세요.")},
                     parent),
      m_db(db),
      m_client(db) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("거래처 검색"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(TwipsToPixelsX(7905), TwipsToPixelsY(7050));

    lblFind = MakeBoxCaption(QStringLiteral("검  색"), this, 56);
    TxtFind = new QLineEdit(this);
    TxtFind->setObjectName(QStringLiteral("TxtFind"));
    btnSelect = new QPushButton(QStringLiteral("선택(&S)"), this);
    btnAdd = new QPushButton(QStringLiteral("추가(F2)"), this);
    btnClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    for (QPushButton* b : {btnSelect, btnAdd, btnClose}) b->setAutoDefault(false);
    spList = new Spread(this);

    auto* top = new QHBoxLayout;
    top->addWidget(lblFind);
    top->addWidget(TxtFind, 1);
    top->addSpacing(8);
    top->addWidget(btnSelect);
    top->addWidget(btnAdd);
    top->addWidget(btnClose);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(spList, 1);

    SpreadListMode(*spList);
    spList->setRowHeadersShow(false);
    spList->setMaxRows(0);
    SetListColumns(*spList, {"코드", "상호명", "성 명", "전화번호", "사업/주민번호"}, {0, 23.87, 11.5, 12.75, 14.12});
    StretchColumn(*spList, cName);

    // The function keys belong to the whole dialog, whichever control has the focus.
    auto* keys = new suppliers::FormKeys(this);
    keys->on(Qt::Key_F2, [this] { ProcAdd(); });
    keys->on(Qt::Key_F3, [this] { ProcEdit(); });
    keys->on(Qt::Key_F4, [this] { ProcDelete(); });
    keys->on(Qt::Key_F5, [this] { RefreshSheet(); });

    connectPickList();
    connect(btnAdd, &QPushButton::clicked, this, &SupplierSearchDialog::ProcAdd);
    CenterForm(this, true);
}

bool SupplierSearchDialog::fillList(const QString& text) {
    const auto rows = suppliers::SearchSuppliers(m_db, text);
    if (!rows.ok()) {
        suppliers::ShowFailure(rows.failure());
        return false;
    }
    FillListRows(*spList, *rows, [&](int r, const suppliers::SupplierRow& s) {
        SetRowTexts(*spList, r, cCode, {s.code, s.name, s.ceoName, s.tel1, s.serialNum});
    });
    return true;
}

void SupplierSearchDialog::showModal() { runModal(*this); }

QString SupplierSearchDialog::GetSelectedCode() const {
    const int row = spList->ActiveRow();
    if (spList->MaxRows() < 1 || row < 1) return QStringLiteral("-1");
    return spList->GetText(cCode, row);
}

QString SupplierSearchDialog::GetSelectedName() const {
    const int row = spList->ActiveRow();
    if (spList->MaxRows() < 1 || row < 1) return QString();
    return spList->GetText(cName, row);
}

void SupplierSearchDialog::ProcAdd() {
    SupplierEntryDialog d(m_db, this);
    d.setMode(SupplierEntryDialog::kAdd);
    d.setCallForm(this);
    d.showModal();
    spList->setFocus();
}

void SupplierSearchDialog::ProcEdit() {
    const QString code = GetSelectedCode();
    if (code == QLatin1String("-1")) {
        MsgInfo(QStringLiteral("수정할 거래처을 선택하세요."));
        return;
    }
    SupplierEntryDialog d(m_db, this);
    d.setMode(SupplierEntryDialog::kEdit);
    d.setCCode(code);
    d.setCallForm(this);
    d.showModal();
    spList->setFocus();
}

void SupplierSearchDialog::ProcDelete() {
    const QString code = GetSelectedCode();
    if (code == QLatin1String("-1")) {
        MsgInfo(QStringLiteral("삭제할 거래처을 선택하세요."));
        return;
    }
    const QString question = QStringLiteral("[%1] 거래처을 정말로 삭제 하시겠습니까?").arg(GetSelectedName());
    if (MsgYesNo(question, QStringLiteral("거래처삭제"), true) == vbYes) {
        m_client.setCode(code);
        if (suppliers::ShowResult(suppliers::SupplierAction::Delete, m_client.Delete()))
            SpreadDeleteRow(*spList, -2, true, true);
    }
    spList->setFocus();
}

void SupplierSearchDialog::LinkUpdateClient(const suppliers::Supplier& client, bool bAdd) {
    int row = spList->ActiveRow();
    if (bAdd) {
        spList->setMaxRows(spList->MaxRows() + 1);
        row = spList->MaxRows();
    }
    if (row < 1) return;
    const suppliers::SupplierFields& f = client.fields;
    SetRowTexts(*spList, row, cCode, {client.code(), f.name, f.ceoName, f.tel1, f.serialNum});
    SpreadGotoCell(*spList, std::max(spList->ActiveCol(), static_cast<int>(cName)), row);
}

}  // namespace pel
