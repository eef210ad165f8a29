/*
 * Shows a fixed-size dialog for adding or editing one supplier. The constructor builds the boxes,
 * each limited to its Trader column, and wires up Enter handling, the postal lookup, save and
 * close. A caller sets the mode, then calls setDefaultName for a new supplier or setCCode to load
 * one, may call setCallForm, and then calls showModal. save copies the boxes into m_client and
 * writes it, passing m_loaded on an edit so the write can be refused if the stored supplier
 * differs, then reports each success to the list sink. m_changedElsewhere is set whenever the
 * stored supplier no longer matches the one loaded.
 */
#include "suppliers/SupplierEntryDialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/FormHelpers.h"
#include "common/Messages.h"
#include "common/PostalCodeDialog.h"
#include "common/InputChecks.h"
#include "platform/ModalRunner.h"
#include "platform/TextLimit.h"
#include "suppliers/SupplierMessages.h"

namespace pel {

namespace {

// A null column leaves the box without a length limit.
QLineEdit* makeBox(QWidget* parent, const char* name, const char* column, bool korean) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (column) LimitToColumn(e, QStringLiteral("Trader"), QString::fromLatin1(column));
    SetHangulIME(e, korean);
    return e;
}

// The caption is parented to the dialog, so Qt deletes it along with the dialog.
QLabel* caption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setMinimumWidth(88);
    return l;
}

}  // namespace

SupplierEntryDialog::SupplierEntryDialog(sql::Database& db, QWidget* parent)
    : QDialog(parent), m_db(db), m_client(db) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("신규 매입처 등록 및 수정"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    HCTxtName = makeBox(this, "HCTxtName", "C_Name", true);
    HCTxtCEOName = makeBox(this, "HCTxtCEOName", "U_Name", true);
    // Index i names the box HCTxtTel i and the column Phone i + 1, so boxes 0 to 3 map to columns
    // Phone1 to Phone4.
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = "HCTxtTel" + QByteArray::number(i);
        const QByteArray column = "Phone" + QByteArray::number(i + 1);
        HCTxtTel[i] = makeBox(this, name.constData(), column.constData(), false);
    }
    HCTxtPost = makeBox(this, "HCTxtPost", "Post", true);
    btnPost = new QPushButton(QStringLiteral("우편번호"), this);
    btnPost->setObjectName(QStringLiteral("btnPost"));
    HCTxtAddr[0] = makeBox(this, "HCTxtAddr0", "Addr1", true);
    HCTxtAddr[1] = makeBox(this, "HCTxtAddr1", "Addr2", true);
    HCTxtSerialNum = makeBox(this, "HCTxtSerialNum", "Serial", false);
    HCTxtStatus = makeBox(this, "HCTxtStatus", "Status", true);
    HCTxtItem = makeBox(this, "HCTxtItem", "Item", true);
    // No column limit applies here, because this box holds a formatted money figure that save
    // checks with CheckMoneyBox.
    HCTxtBaseBalance = makeBox(this, "HCTxtBaseBalance", nullptr, false);
    HCTxtBaseBalance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Starting at 0 keeps the box from being empty on a new supplier.
    HCTxtBaseBalance->setText(QStringLiteral("0"));
    HCTxtMemo = makeBox(this, "HCTxtMemo", "Bigo", true);
    ChkContinueAdd = new QCheckBox(QStringLiteral("신규 매입처 계속 등록하기(&N)"), this);
    ChkContinueAdd->setObjectName(QStringLiteral("ChkContinueAdd"));
    btnSave = new QPushButton(QStringLiteral("저장(&S)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // With auto-default off, a focused button does not become the dialog's default and so does not
    // take Enter pressed in a box.
    for (QPushButton* b : {btnPost, btnSave, btnClose}) b->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    int row = 0;
    grid->addWidget(caption(QStringLiteral("상  호  명"), this), row, 0);
    grid->addWidget(HCTxtName, row, 1);
    grid->addWidget(caption(QStringLiteral("성      명"), this), row, 2);
    grid->addWidget(HCTxtCEOName, row, 3);
    ++row;
    // The phone caption spans two rows, beside both pairs of phone boxes.
    grid->addWidget(caption(QStringLiteral("전화번호"), this), row, 0, 2, 1);
    grid->addWidget(HCTxtTel[0], row, 1);
    grid->addWidget(HCTxtTel[1], row, 3);
    ++row;
    grid->addWidget(HCTxtTel[2], row, 1);
    grid->addWidget(HCTxtTel[3], row, 3);
    ++row;
    grid->addWidget(caption(QStringLiteral("우편번호"), this), row, 0);
    auto* post = new QHBoxLayout;
    post->addWidget(HCTxtPost, 1);
    post->addWidget(btnPost);
    grid->addLayout(post, row, 1);
    ++row;
    grid->addWidget(caption(QStringLiteral("주      소"), this), row, 0, 2, 1);
    // Both address lines span columns 1 to 3, across the second caption column.
    grid->addWidget(HCTxtAddr[0], row, 1, 1, 3);
    ++row;
    grid->addWidget(HCTxtAddr[1], row, 1, 1, 3);
    ++row;
    grid->addWidget(caption(QStringLiteral("사업/주민번호"), this), row, 0);
    grid->addWidget(HCTxtSerialNum, row, 1);
    ++row;
    grid->addWidget(caption(QStringLiteral("업  태 / 종  목"), this), row, 0);
    grid->addWidget(HCTxtStatus, row, 1);
    grid->addWidget(HCTxtItem, row, 3);
    ++row;
    grid->addWidget(caption(QStringLiteral("기초 미불금"), this), row, 0);
    grid->addWidget(HCTxtBaseBalance, row, 1);
    ++row;
    grid->addWidget(caption(QStringLiteral("메      모"), this), row, 0);
    grid->addWidget(HCTxtMemo, row, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ChkContinueAdd);
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addSpacing(6);
    lay->addLayout(buttons);
    // The size is given in twips and converted per axis. CenterForm runs afterwards because
    // centring needs the final size.
    setFixedSize(TwipsToPixelsX(7050), TwipsToPixelsY(4740));
    CenterForm(this, true);

    // Enter moves to the next box; the postal and phone boxes act on it first.
    InstallEnterToTab(this);
    // Qt calls the most recently installed event filter first, which is why these filters are
    // installed after InstallEnterToTab.
    HCTxtPost->installEventFilter(this);
    for (QLineEdit* t : HCTxtTel) t->installEventFilter(this);

    // A new postal code means a new address: the first line is typed or looked up again.
    connect(HCTxtPost, &QLineEdit::textChanged, this, [this] { HCTxtAddr[0]->clear(); });
    // The box is reformatted on every change, including the setText calls made by setCCode and
    // ClearInput.
    connect(HCTxtBaseBalance, &QLineEdit::textChanged, this, [this] { FormatNumberBox(HCTxtBaseBalance); });
    connect(btnPost, &QPushButton::clicked, this, &SupplierEntryDialog::lookupPost);
    connect(btnSave, &QPushButton::clicked, this, &SupplierEntryDialog::save);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void SupplierEntryDialog::setMode(int eMode) {
    // save treats every mode except kAdd as an edit, including the initial 0.
    m_mode = eMode;
    if (eMode == kAdd) setWindowTitle(QStringLiteral("신규 매입처 등록"));
    if (eMode == kEdit) setWindowTitle(QStringLiteral("기존 매입처 수정"));
}

void SupplierEntryDialog::setDefaultName(const QString& sName) {
    // The box is unchecked as well as hidden, so the first successful save closes the dialog.
    ChkContinueAdd->setChecked(false);
    ChkContinueAdd->hide();
    HCTxtName->setText(sName);
}

bool SupplierEntryDialog::setCCode(const QString& code, const std::optional<QString>& shownName) {
    ChkContinueAdd->setChecked(false);
    ChkContinueAdd->hide();
    // The code is set before Find, which looks up m_client by it. A read failure shows its box but
    // leaves m_changedElsewhere unset.
    m_client.setCode(code);
    const Outcome<bool> found = m_client.Find();
    if (!found.ok()) {
        suppliers::ShowFailure(found.failure());
        return false;
    }
    // Gone, or another supplier under a code that came back: no edit of the one listed.
    if (!found.value() || (shownName && m_client.fields.name != *shownName)) {
        suppliers::ShowRefusal(suppliers::SupplierAction::Read,
                               {found.value() ? suppliers::Refusal::Changed : suppliers::Refusal::NotFound, code});
        m_changedElsewhere = true;
        return false;
    }
    // Snapshot taken before the boxes are filled: save uses it both as the text each unedited box
    // falls back to and as the record the write must still match.
    m_loaded = m_client;
    const suppliers::SupplierFields& f = m_client.fields;
    HCTxtName->setText(f.name);
    HCTxtBaseBalance->setText(m_client.baseBalance().toPlainString());
    // This reads the box's text after the textChanged reformatting rather than the toPlainString
    // result, so an untouched box compares equal to it at save time.
    m_loadedBase = HCTxtBaseBalance->text();
    HCTxtTel[0]->setText(f.tel1);
    HCTxtTel[1]->setText(f.tel2);
    HCTxtTel[2]->setText(f.tel3);
    HCTxtTel[3]->setText(f.tel4);
    // The postal code first: filling it empties the first address line.
    HCTxtPost->setText(f.zipCode);
    HCTxtAddr[0]->setText(f.addr1);
    HCTxtAddr[1]->setText(f.addr2);
    HCTxtMemo->setText(f.memo);
    HCTxtCEOName->setText(f.ceoName);
    HCTxtSerialNum->setText(f.serialNum);
    HCTxtStatus->setText(f.status);
    HCTxtItem->setText(f.item);
    return true;
}

void SupplierEntryDialog::showModal() { runModal(*this); }

void SupplierEntryDialog::save() {
    // A true result from CheckRequired means the name is missing and the save stops.
    if (CheckRequired(HCTxtName, QStringLiteral("고객명"))) return;
    // A figure past the money range is told with the range, not as no number; a typed one takes no
    // more decimals than the setting.
    const std::optional<Currency> base =
        CheckMoneyBox(HCTxtBaseBalance, QStringLiteral("기초 미불금"),
                      MoneyBoxDecimals(HCTxtBaseBalance->text(), m_loadedBase), MsgIcon::Warning);
    // A refused figure stops the save before any field of m_client is changed.
    if (!base) return;
    // A field typed into and taken back is the stored text, not its cleaned form.
    const suppliers::SupplierFields shown = m_loaded ? m_loaded->fields : suppliers::SupplierFields{};
    suppliers::SupplierFields& f = m_client.fields;
    f.name = AsStoredIfUnedited(HCTxtName, shown.name);
    f.ceoName = AsStoredIfUnedited(HCTxtCEOName, shown.ceoName);
    f.tel1 = AsStoredIfUnedited(HCTxtTel[0], shown.tel1);
    f.tel2 = AsStoredIfUnedited(HCTxtTel[1], shown.tel2);
    f.tel3 = AsStoredIfUnedited(HCTxtTel[2], shown.tel3);
    f.tel4 = AsStoredIfUnedited(HCTxtTel[3], shown.tel4);
    f.zipCode = AsStoredIfUnedited(HCTxtPost, shown.zipCode);
    f.addr1 = AsStoredIfUnedited(HCTxtAddr[0], shown.addr1);
    f.addr2 = AsStoredIfUnedited(HCTxtAddr[1], shown.addr2);
    f.serialNum = AsStoredIfUnedited(HCTxtSerialNum, shown.serialNum);
    f.status = AsStoredIfUnedited(HCTxtStatus, shown.status);
    f.item = AsStoredIfUnedited(HCTxtItem, shown.item);
    m_client.setBaseBalance(*base);
    f.memo = AsStoredIfUnedited(HCTxtMemo, shown.memo);

    const bool adding = m_mode == kAdd;
    // On an edit, the snapshot lets Save refuse the write when the stored supplier no longer
    // matches it.
    const suppliers::DoneResult r = m_client.Save(adding, adding ? std::nullopt : m_loaded);
    if (!suppliers::ShowResult(suppliers::SupplierAction::Save, r)) {
        // The supplier loaded is gone from under its code: nothing here can be saved any more.
        if (!adding && r.refused() &&
            (r.refusal().reason == suppliers::Refusal::NotFound || r.refusal().reason == suppliers::Refusal::Changed)) {
            m_changedElsewhere = true;
            reject();
        }
        return;
    }
    // Refreshing the snapshot means a second save in the same dialog is checked against what was
    // just written.
    if (!adding) m_loaded = m_client;
    // The code is read after Save, so on an add it is whatever code Save left in m_client.
    m_ccode = m_client.code();
    m_cname = m_client.fields.name;
    if (m_callForm) m_callForm->LinkUpdateClient(m_client, adding);
    ShowFloatMsg(QStringLiteral("자료가 저장되었습니다."), 500, 1, 0xFFFF00);
    if (ChkContinueAdd->isChecked())
        ClearInput();
    else
        accept();
}

void SupplierEntryDialog::ClearInput() {
    for (QLineEdit* e : {HCTxtName, HCTxtCEOName, HCTxtTel[0], HCTxtTel[1], HCTxtTel[2], HCTxtTel[3], HCTxtPost,
                         HCTxtAddr[0], HCTxtAddr[1], HCTxtSerialNum, HCTxtStatus, HCTxtItem, HCTxtMemo})
        e->clear();
    HCTxtBaseBalance->setText(QStringLiteral("0"));
    // The record is reset so the next add does not carry over any value the boxes do not hold.
    m_client.ClearField();
    HCTxtName->setFocus();
}

void SupplierEntryDialog::lookupPost() {
    PostalCodeDialog dlg(this);
    // A result of 0 shows a message. A result of 2 opens the list for a choice. Any other result
    // reads Post and Addr straight from the dialog without showing it.
    const int found = dlg.InitForm(HCTxtPost->text());
    if (found == 0) {
        MsgInfo(QStringLiteral("해당하는 주소가 검색되지 않습니다."));
        HCTxtPost->clear();
        HCTxtPost->setFocus();
        return;
    }
    if (found == 2) runModal(dlg);
    // An empty Post, such as the list being closed without a choice, leaves both boxes as they
    // were.
    if (!dlg.Post().isEmpty()) {
        // The code must be set before the address, because changing the code empties the first
        // address line.
        HCTxtPost->setText(dlg.Post());
        HCTxtAddr[0]->setText(dlg.Addr());
    }
    // The second address line is the part the lookup cannot fill.
    HCTxtAddr[1]->setFocus();
}

bool SupplierEntryDialog::isPhoneBox(const QLineEdit* box) const {
    return std::find(std::begin(HCTxtTel), std::end(HCTxtTel), box) != std::end(HCTxtTel);
}

bool SupplierEntryDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Enter in the postal box looks up only when a code is typed and the first address line is
        // still empty. Otherwise it skips both address lines and moves to the serial number.
        if (enter && box == HCTxtPost) {
            if (!HCTxtPost->text().isEmpty() && HCTxtAddr[0]->text().isEmpty())
                lookupPost();
            else
                HCTxtSerialNum->setFocus();
            // Returning true consumes the key, so no later handler moves the focus a second time.
            return true;
        }
        if (enter && box->text().isEmpty() && isPhoneBox(box)) {
            // An empty phone box skips the other phone numbers.
            HCTxtTel[3]->setFocus();
            return true;
        }
    }
    // Non-empty phone boxes are reformatted as they lose focus. The focus event still passes on to
    // the base class.
    if (box && event->type() == QEvent::FocusOut && !box->text().isEmpty() && isPhoneBox(box))
        box->setText(FormatPhoneNo(box->text()));
    return QDialog::eventFilter(watched, event);
}

}  // namespace pel
