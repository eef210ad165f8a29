/*
 * A pick-list dialog of suppliers for supplier lookups. PickListDialog, given the code, name and
 * start columns and the no-row text, drives searching and picking. This class supplies fillList,
 * which runs SearchSuppliers and fills the rows. The lookup interface maps FindRecords, ResultCode
 * and ResultName onto the base's matching and picked values. Add, edit and delete use the same
 * supplier list actions as the register, with kPickList, and saved suppliers return through
 * LinkUpdateClient.
 */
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
#include "suppliers/SupplierListActions.h"
#include "suppliers/SupplierList.h"
#include "suppliers/SupplierMessages.h"

namespace pel {

namespace {
// continueAdding and refocusAfterBox are left at their defaults here, unlike the register's setup.
const suppliers::SupplierListSetup kPickList{.codeCol = SupplierSearchDialog::cCode,
                                            .nameCol = SupplierSearchDialog::cName,
                                            .pickToEdit = QStringLiteral("수정할 거래처을 선택하세요."),
                                            .pickToDelete = QStringLiteral("삭제할 거래처을 선택하세요."),
                                            .deleteQuestion = QStringLiteral("[%1] 거래처을 정말로 삭제 하시겠습니까?"),
                                            .deleteCaption = QStringLiteral("거래처삭제")};
}  // namespace

SupplierSearchDialog::SupplierSearchDialog(sql::Database& db, QWidget* parent)
    : PickListDialog({.codeCol = cCode,
                      .nameCol = cName,
                      .startCol = cName,
                      .noRowText = QStringLiteral("리스트에서 거래처을 선택하세요.")},
                     parent),
      m_db(db) {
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
    // Auto-default is off so that Enter is not taken by a default button.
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
    // Five columns in Col order, with the code first at width 0, where it is still read as the
    // picked code.
    SetListColumns(*spList, {"코드", "상호명", "성 명", "전화번호", "사업/주민번호"}, {0, 23.87, 11.5, 12.75, 14.12});
    StretchColumn(*spList, cName);

    // The function keys belong to the whole dialog, whichever control has the focus.
    AddKey(this, Qt::Key_F2, [this] { ProcAdd(); });
    // F3 and F4 have no buttons; they reach edit and delete only from the keyboard. F5 reloads the
    // list.
    AddKey(this, Qt::Key_F3, [this] { ProcEdit(); });
    AddKey(this, Qt::Key_F4, [this] { ProcDelete(); });
    AddKey(this, Qt::Key_F5, [this] { RefreshSheet(); });

    connectPickList();
    // Of the buttons, only btnAdd is connected here.
    connect(btnAdd, &QPushButton::clicked, this, &SupplierSearchDialog::ProcAdd);
    CenterForm(this, true);
}

bool SupplierSearchDialog::fillList(const QString& text) {
    // On failure the function returns false before clearing anything, so the rows and m_listed
    // from the last successful search stay in place.
    const auto rows = suppliers::SearchSuppliers(m_db, text);
    if (!rows.ok()) {
        suppliers::ShowFailure(rows.failure());
        return false;
    }
    m_listed.clear();
    FillListRows(*spList, *rows, [&](int r, const suppliers::SupplierRow& s) {
        m_listed.keep(s);
        SetRowTexts(*spList, r, cCode, {s.code, s.name, s.ceoName, s.tel1, s.serialNum});
    });
    return true;
}

void SupplierSearchDialog::showModal() { runModal(*this); }

void SupplierSearchDialog::ProcAdd() { suppliers::AddFromList(m_db, *spList, this, this, kPickList); }

void SupplierSearchDialog::ProcEdit() {
    // After an edit the whole list is reloaded through RefreshSheet when EditFromList runs the
    // callback.
    suppliers::EditFromList(m_db, *spList, this, this, kPickList, [this] { RefreshSheet(); });
}

void SupplierSearchDialog::ProcDelete() {
    suppliers::DeleteFromList(
        m_db, *spList, m_listed, kPickList, [this] { SpreadDeleteRow(*spList, -2, true, true); }, [this] { RefreshSheet(); });
}

void SupplierSearchDialog::LinkUpdateClient(const suppliers::Supplier& client, bool bAdd) {
    const suppliers::SupplierFields& f = client.fields;
    m_listed.keep(client);
    // The code goes first, at cCode, and the name at cName. This dialog shows no record count, so
    // nothing else is updated.
    PutSavedRow(*spList, bAdd, cCode, cName, {client.code(), f.name, f.ceoName, f.tel1, f.serialNum});
}

}  // namespace pel
