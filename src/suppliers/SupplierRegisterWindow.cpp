/*
 * A supplier register window made of a search box, add, edit, delete and close buttons, a
 * record-count label and a Spread list of suppliers. RefreshSheet reloads the list through
 * LoadSupplierRegister using the search text, and records each row in m_listed. Add, edit and
 * delete are handed to the shared supplier list actions with the kList setup. Saved suppliers come
 * back through LinkUpdateClient, which updates m_listed and the row in place. The list is first
 * filled only after the window is first shown, and the count label is rewritten whenever the
 * number of rows changes.
 */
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
#include "suppliers/SupplierListActions.h"
#include "suppliers/SupplierList.h"
#include "suppliers/SupplierMessages.h"

namespace pel {

namespace {
// Setup shared by the add, edit and delete actions: the columns holding the code and the name, the
// prompts shown when no row is picked, and the delete question, where %1 takes the supplier.
// continueAdding and refocusAfterBox are passed on to those actions as set here.
const suppliers::SupplierListSetup kList{.codeCol = SupplierRegisterWindow::cCode,
                                        .nameCol = SupplierRegisterWindow::cName,
                                        .continueAdding = true,
                                        .refocusAfterBox = true,
                                        .pickToEdit = QStringLiteral("수정할 매입처를 선택하세요."),
                                        .pickToDelete = QStringLiteral("삭제할 매입처를 선택하세요."),
                                        .deleteQuestion = QStringLiteral("[%1] 매입처를 정말로 삭제 하시겠습니까?"),
                                        .deleteCaption = QStringLiteral("매입처삭제")};
}  // namespace

SupplierRegisterWindow::SupplierRegisterWindow(sql::Database& db, QWidget* parent)
    : QWidget(parent), m_db(db) {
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
    // With auto-default off, none of the buttons becomes the default button, so Enter is left to
    // the search box and the list.
    for (QPushButton* b : {btnAdd, btnEdit, btnDelete, btnClose}) b->setAutoDefault(false);
    lblRecCnt = new QLabel(QStringLiteral("등록수:    0"), this);
    lblRecCnt->setObjectName(QStringLiteral("lblRecCnt"));
    // A monospace font keeps the label's width steady, because ShowRecordCount pads the count to
    // five characters.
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
    // The list starts empty and is filled only after the first showing.
    spList->setMaxRows(0);
    // Seven columns in the order of Col, from cName at 1 to cCode at 7. The code column has width
    // 0, yet it still holds the code that the actions read.
    SetListColumns(*spList, {"상호명", "성 명", "전화번호", "사업/주민번호", "주       소", "메    모", "코드"},
                   {26.62, 9.25, 11.87, 13.25, 40.5, 22, 0});
    StretchColumn(*spList, 5);

    // The function keys belong to the whole window, whichever control has the focus.
    AddKey(this, Qt::Key_F2, [this] { addSupplier(); });
    AddKey(this, Qt::Key_F3, [this] { editSupplier(); });
    AddKey(this, Qt::Key_F4, [this] { deleteSupplier(); });

    connect(btnAdd, &QPushButton::clicked, this, &SupplierRegisterWindow::addSupplier);
    connect(btnEdit, &QPushButton::clicked, this, &SupplierRegisterWindow::editSupplier);
    connect(btnDelete, &QPushButton::clicked, this, &SupplierRegisterWindow::deleteSupplier);
    // When the window sits in a parent widget, that parent is closed too, then the window itself.
    connect(btnClose, &QPushButton::clicked, this, [this] {
        if (parentWidget()) parentWidget()->close();
        close();
    });
    // Enter in the search box reruns the query with the text as typed.
    connect(txtinput, &QLineEdit::returnPressed, this, &SupplierRegisterWindow::RefreshSheet);
    // Rows count from 1. A double click at row 0 or below opens nothing.
    connect(spList, &Spread::dblClick, this, [this](int, int row) {
        if (row > 0) editSupplier();
    });
    // k is taken by reference: setting it to 0 consumes Enter, so the Spread does not also act on
    // it.
    connect(spList, &Spread::keyDown, this, [this](int& k, Qt::KeyboardModifiers) {
        if (isEnterKey(k) && spList->ActiveRow() >= 1) {
            k = 0;
            editSupplier();
        }
    });
}

void SupplierRegisterWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // m_loaded keeps a later showing from reloading, so the rows and the filter stay as they were
    // left.
    if (m_loaded) return;
    m_loaded = true;
    // Once the window has been drawn: the list fills on the first showing only.
    QTimer::singleShot(0, this, &SupplierRegisterWindow::RefreshSheet);
}

void SupplierRegisterWindow::RefreshSheet() {
    const BusyCursor busy;
    // The list and m_listed are cleared before the query, so a failed load leaves no stale rows
    // behind.
    spList->setMaxRows(0);
    m_listed.clear();
    const auto rows = suppliers::LoadSupplierRegister(m_db, txtinput->text());
    if (!rows.ok()) {
        suppliers::ShowFailure(rows.failure());
        return;
    }
    // FillListRows calls the lambda once per row with its row number. The texts are laid from
    // cName onward in Col order, with the two address parts joined into one and the code last, in
    // cCode.
    FillListRows(*spList, *rows, [&](int r, const suppliers::SupplierRow& s) {
        m_listed.keep(s);
        SetRowTexts(*spList, r, cName,
                    {s.name, s.ceoName, s.tel1, s.serialNum, suppliers::JoinedAddress(s.addr1, s.addr2), s.memo,
                     s.code});
    });
    ShowRecordCount();
}

void SupplierRegisterWindow::ShowRecordCount() {
    lblRecCnt->setText(QStringLiteral("등록수:%1").arg(spList->MaxRows(), 5));
}

// Unlike edit and delete, add takes no refresh callback. A saved supplier comes back through
// LinkUpdateClient instead.
void SupplierRegisterWindow::addSupplier() { suppliers::AddFromList(m_db, *spList, this, this, kList); }

void SupplierRegisterWindow::editSupplier() {
    // The callback reloads the whole list; EditFromList decides whether it runs.
    suppliers::EditFromList(m_db, *spList, this, this, kList, [this] { RefreshSheet(); });
}

void SupplierRegisterWindow::deleteSupplier() {
    // m_listed is handed over so that the delete takes each row as it was read or last saved. The
    // first callback removes one row and updates the count without a reload; the second reloads
    // the whole list.
    suppliers::DeleteFromList(
        m_db, *spList, m_listed, kList,
        [this] {
            SpreadDeleteRows(*spList, -1, 1);
            ShowRecordCount();
        },
        [this] { RefreshSheet(); });
}

void SupplierRegisterWindow::LinkUpdateClient(const suppliers::Supplier& client, bool bAdd) {
    const suppliers::SupplierFields& f = client.fields;
    // Keeping the saved supplier means a later delete of this row uses the values just saved.
    m_listed.keep(client);
    PutSavedRow(*spList, bAdd, cName, cName,
                {f.name, f.ceoName, f.tel1, f.serialNum, suppliers::JoinedAddress(f.addr1, f.addr2), f.memo,
                 client.code()});
    // Only an added row changes the count; an edit rewrites an existing row.
    if (bAdd) ShowRecordCount();
}

}  // namespace pel
