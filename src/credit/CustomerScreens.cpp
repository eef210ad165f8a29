/*
 * Builds the customer screens. CustomerDialog adds or edits one customer through Customer::Save.
 * CustomerRegisterWindow lists customers for management, and CustomerPicker lists them for a
 * lookup. Each list keeps every row it read in a ListedClients keyed by code; a delete sends that
 * row whole to Customer::Delete, and an edit opens only while the stored name still matches the
 * one shown. After a save the dialog calls LinkUpdateClient on m_sink, which the lists give it
 * through setCallForm, so the saved row goes into grid and kept rows without a reread. A refusal
 * saying the listed row is gone makes the list read itself again.
 */
#include "credit/CustomerScreens.h"

#include <functional>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/DateWidgets.h"
#include "common/DbMessages.h"
#include "common/FormHelpers.h"
#include "common/GridHelpers.h"
#include "common/ListWindow.h"
#include "common/Messages.h"
#include "common/PostalCodeDialog.h"
#include "common/InputChecks.h"
#include "credit/CreditMessages.h"
#include "platform/ModalRunner.h"
#include "platform/TextLimit.h"
#include "platform/Spread.h"

namespace pel::credit {

namespace {
const QString kSaved = QStringLiteral("자료가 저장되었습니다.");

QLabel* caption(const QString& text, QWidget* parent) { return MakeBoxCaption(text, parent, 72); }


// Asks and deletes the customer of row (code in codeCol, name in nameCol) as the list read it
// (listed, by code); true when deleted.
bool deleteCustomerRow(sql::Database& db, Spread& grid, int codeCol, int nameCol, ListedClients& listed,
                       const std::function<void()>& reloadAfter) {
    // Grid rows are 1-based: row 0, a row past MaxRows or an empty grid all mean no customer is
    // selected.
    const int row = grid.ActiveRow();
    if (grid.MaxRows() < 1 || row < 1 || row > grid.MaxRows()) {
        MsgInfo(QStringLiteral("삭제할 고객을 선택하세요."), QString());
        return false;
    }
    const QString name = grid.GetText(nameCol, row);
    // Answering No returns before anything is read or deleted.
    if (MsgYesNo(QStringLiteral("[%1] 고객을 정말로 삭제 하시겠습니까?").arg(name), QStringLiteral("고객삭제"), true) == vbNo)
        return false;
    // Codes of deleted customers come back: only the customer the list shows, as it shows it, is deleted.
    const ClientRow shown = listed.row(grid.GetText(codeCol, row));
    // The row kept from the last read is sent, not the grid text, so fields the grid does not show
    // are compared too.
    const DoneResult done = Customer::Delete(db, shown);
    if (ShowResult(done)) {
        // The deleted code is dropped from the kept rows; the caller removes the grid row itself.
        listed.forget(shown.code);
        return true;
    }
    // When the refusal says the listed row is gone or changed, the list is read again so it shows
    // what is stored.
    if (done.refused() && ListedRowGone(done.refusal().reason)) reloadAfter();
    return false;
}
}  // namespace

void ListedClients::keep(const std::vector<ClientRow>& rows) {
    // Kept rows are replaced, not merged, so they match exactly the rows just filled into the
    // grid.
    m_rows.clear();
    for (const ClientRow& r : rows) m_rows.insert(r.code, r);
}

ClientRow ListedClients::row(const QString& code) const {
    const auto it = m_rows.constFind(code);
    if (it != m_rows.cend()) return *it;
    // A code not kept gives a row holding only that code; Delete compares rows whole, so such a
    // row is refused RowChanged unless the stored one matches it in every field.
    ClientRow none;
    none.code = code;
    return none;
}

// ------------------------------------------------------------------ dialog

CustomerDialog::CustomerDialog(sql::Database& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("신규 고객 등록 및 수정"));
    setProperty(kStartUpPositionProperty, static_cast<int>(StartUpPosition::CenterOwner));

    HCTxtName = new QLineEdit(this);
    for (auto*& b : HCTxtTel) b = new QLineEdit(this);
    HCTxtPost = new QLineEdit(this);
    btnPost = MakeButton(QStringLiteral("우편번호"), this);
    for (auto*& b : HCTxtAddr) b = new QLineEdit(this);
    // The opening balance starts as "0", the same text clearBoxes puts back.
    HCTxtBaseBalance = new QLineEdit(QStringLiteral("0"), this);
    HCTxtBaseBalance->setAlignment(Qt::AlignRight);
    mbBirthDay = new QLineEdit(this);
    mbMemoDay = new QLineEdit(this);
    // With this mask a box with nothing typed gives only its separators, which dayText turns into
    // an empty date.
    for (QLineEdit* m : {mbBirthDay, mbMemoDay}) m->setInputMask(QStringLiteral("0000-00-00;_"));
    HCTxtMemo = new QLineEdit(this);
    ChkContinueAdd = new QCheckBox(QStringLiteral("신규 고객 계속 등록하기(&N)"), this);
    btnSave = MakeButton(QStringLiteral("저장(&S)"), this);
    btnClose = MakeButton(QStringLiteral("닫기(&C)"), this);

    using W = ClientWidths;
    // The limits are the same ClientWidths that Save checks the fields against.
    LimitChars(HCTxtName, W::Name);
    for (auto* b : HCTxtTel) LimitChars(b, W::Phone);
    LimitChars(HCTxtPost, W::Post);
    LimitChars(HCTxtAddr[0], W::Addr1);
    LimitChars(HCTxtAddr[1], W::Addr2);
    LimitChars(HCTxtMemo, W::Memo);
    // Korean input is switched on for the text fields only; phone, balance and date boxes are left
    // out.
    for (QWidget* w : {static_cast<QWidget*>(HCTxtName), static_cast<QWidget*>(HCTxtPost),
                       static_cast<QWidget*>(HCTxtAddr[0]), static_cast<QWidget*>(HCTxtAddr[1]),
                       static_cast<QWidget*>(HCTxtMemo)})
        SetHangulIME(w, true);

    auto* g = new QGridLayout;
    int r = 0;
    g->addWidget(caption(QStringLiteral("고  객  명"), this), r, 0);
    g->addWidget(HCTxtName, r++, 1, 1, 3);
    g->addWidget(caption(QStringLiteral("전화번호"), this), r, 0);
    g->addWidget(HCTxtTel[0], r, 1);
    g->addWidget(HCTxtTel[1], r++, 2, 1, 2);
    g->addWidget(caption(QStringLiteral("우편번호"), this), r, 0);
    g->addWidget(HCTxtPost, r, 1);
    g->addWidget(btnPost, r++, 2);
    g->addWidget(caption(QStringLiteral("주      소"), this), r, 0);
    g->addWidget(HCTxtAddr[0], r++, 1, 1, 3);
    g->addWidget(HCTxtAddr[1], r++, 1, 1, 3);
    g->addWidget(caption(QStringLiteral("기초 미수금"), this), r, 0);
    g->addWidget(HCTxtBaseBalance, r++, 1);
    g->addWidget(caption(QStringLiteral("생      일"), this), r, 0);
    g->addWidget(mbBirthDay, r, 1);
    g->addWidget(caption(QStringLiteral("기념일"), this), r, 2);
    g->addWidget(mbMemoDay, r++, 3);
    g->addWidget(caption(QStringLiteral("메      모"), this), r, 0);
    g->addWidget(HCTxtMemo, r++, 1, 1, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ChkContinueAdd);
    bottom->addStretch(1);
    bottom->addWidget(btnSave);
    bottom->addWidget(btnClose);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(g);
    lay->addLayout(bottom);
    setFixedSize(TwipsToPixelsX(6285), TwipsToPixelsY(3855));

    connect(btnSave, &QPushButton::clicked, this, &CustomerDialog::save);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // After a lookup focus goes to address 2, since address 1 has just been filled from the postal
    // code.
    connect(btnPost, &QPushButton::clicked, this, [this] {
        lookUpPostalCode();
        HCTxtAddr[1]->setFocus();
    });
    // A new postal code belongs to another address.
    connect(HCTxtPost, &QLineEdit::textChanged, this, [this] { HCTxtAddr[0]->clear(); });
    // textEdited fires only for user edits, so the setText calls in setCCode and clearBoxes do not
    // reformat the box.
    connect(HCTxtBaseBalance, &QLineEdit::textEdited, this, [this] { FormatNumberBox(HCTxtBaseBalance); });
    for (QLineEdit* b : {HCTxtName, HCTxtTel[0], HCTxtTel[1], HCTxtPost, HCTxtAddr[0], HCTxtAddr[1], HCTxtBaseBalance,
                         mbBirthDay, mbMemoDay, HCTxtMemo})
        b->installEventFilter(this);
    // The check on leaving a date box is the same checkDay that save runs.
    for (QLineEdit* b : {mbBirthDay, mbMemoDay}) CheckDateOnLeave(b, [this, b] { return checkDay(b); }, {btnClose});
}

// On a bad date the box gets focus with its text selected, so the user can retype at once; false
// stops the caller.
bool CustomerDialog::checkDay(QLineEdit* box) {
    if (Customer::isDayText(box->text().trimmed())) return true;
    MsgInfo(RefusalText(Refused(Refusal::BadDate)), QString());
    box->setFocus();
    box->selectAll();
    return false;
}

void CustomerDialog::setMode(int eMode) {
    m_mode = eMode;
    // Mode 1 is an add and 2 an edit; save treats every mode other than 1 as an edit, and any
    // other mode keeps the constructor's title.
    if (eMode == 1) setWindowTitle(QStringLiteral("신규 고객 등록"));
    if (eMode == 2) setWindowTitle(QStringLiteral("기존 고객 수정"));
}

// A name handed in from a lookup box means a single add, so the keep-adding option is unchecked
// and hidden.
void CustomerDialog::setDefaultName(const QString& sName) {
    HCTxtName->setText(sName);
    ChkContinueAdd->setChecked(false);
    ChkContinueAdd->hide();
}

// Returns false after showing why when the read fails, the customer is gone, or the stored name
// differs from shownName.
bool CustomerDialog::setCCode(const QString& code, const std::optional<QString>& shownName) {
    ChkContinueAdd->setChecked(false);
    ChkContinueAdd->hide();
    m_rec.fldCode = code;
    const Outcome<bool> found = m_rec.Find(m_db);
    if (!ShowResult(found)) return false;
    // Gone, or another customer under a code that came back: no edit of the one listed.
    if (!found.value() || (shownName && m_rec.fldName != *shownName)) {
        // Setting changedElsewhere tells the calling list to read itself again.
        ShowRefusal(Refused(found.value() ? Refusal::RowChanged : Refusal::ClientGone, code));
        m_changedElsewhere = true;
        return false;
    }
    // m_loaded is the baseline that Save compares the stored row with, and the source of the
    // stored text for fields the user did not edit.
    m_loaded = m_rec;
    HCTxtName->setText(m_rec.fldName);
    HCTxtBaseBalance->setText(AmountText(m_rec.fldBaseBalance()));
    // The balance text as first shown is kept so that MoneyBoxDecimals can tell an untouched
    // figure from a typed one.
    m_loadedBase = HCTxtBaseBalance->text();
    HCTxtTel[0]->setText(m_rec.fldTel1);
    HCTxtTel[1]->setText(m_rec.fldTel2);
    HCTxtPost->setText(m_rec.fldZipCode);  // before address 1, which a new postal code clears
    HCTxtAddr[0]->setText(m_rec.fldAddr1);
    HCTxtAddr[1]->setText(m_rec.fldAddr2);
    mbBirthDay->setText(m_rec.fldBirthDay());
    mbMemoDay->setText(m_rec.fldMemoDay());
    HCTxtMemo->setText(m_rec.fldMemo);
    return true;
}

void CustomerDialog::clearBoxes() {
    for (QLineEdit* b : {HCTxtName, HCTxtTel[0], HCTxtTel[1], HCTxtPost, HCTxtAddr[0], HCTxtAddr[1], mbBirthDay,
                         mbMemoDay, HCTxtMemo})
        b->clear();
    HCTxtBaseBalance->setText(QStringLiteral("0"));
}

void CustomerDialog::save() {
    // CheckRequired gives true when the name is missing, and the save stops there.
    if (CheckRequired(HCTxtName, QStringLiteral("고객명"))) return;
    if (!checkDay(mbBirthDay) || !checkDay(mbMemoDay)) return;
    // A figure past the money range is told with the range, not as no number; a typed one takes no
    // more decimals than the setting.
    const std::optional<Currency> base =
        CheckMoneyBox(HCTxtBaseBalance, QStringLiteral("기초 미수금"),
                      MoneyBoxDecimals(HCTxtBaseBalance->text(), m_loadedBase), MsgIcon::Warning);
    if (!base) return;
    // A field typed into and taken back is the stored text, not its cleaned form.
    const Customer shown = m_mode != 1 && m_loaded ? *m_loaded : Customer();
    // In add mode nothing was loaded, so a default Customer supplies empty texts to compare with.
    m_rec.fldName = AsStoredIfUnedited(HCTxtName, shown.fldName);
    m_rec.fldTel1 = AsStoredIfUnedited(HCTxtTel[0], shown.fldTel1);
    m_rec.fldTel2 = AsStoredIfUnedited(HCTxtTel[1], shown.fldTel2);
    m_rec.fldZipCode = AsStoredIfUnedited(HCTxtPost, shown.fldZipCode);
    m_rec.fldAddr1 = AsStoredIfUnedited(HCTxtAddr[0], shown.fldAddr1);
    m_rec.fldAddr2 = AsStoredIfUnedited(HCTxtAddr[1], shown.fldAddr2);
    // This also moves m_rec's held current balance; for an edit Save then replaces it with the one
    // computed from the stored row.
    m_rec.setFldBaseBalance(*base);
    m_rec.setFldBirthDay(mbBirthDay->text().trimmed());
    m_rec.setFldMemoDay(mbMemoDay->text().trimmed());
    m_rec.fldMemo = AsStoredIfUnedited(HCTxtMemo, shown.fldMemo);
    // Only an edit passes the loaded customer, so only an edit is checked against the stored row.
    const DoneResult saved = m_rec.Save(m_db, m_mode == 1, m_mode == 1 ? std::nullopt : m_loaded);
    if (!ShowResult(saved)) {
        // The customer loaded is gone from under its code: nothing here can be saved any more.
        if (m_mode != 1 && saved.refused() && ListedRowGone(saved.refusal().reason)) {
            // The dialog closes with changedElsewhere set, so the caller rereads its list.
            m_changedElsewhere = true;
            reject();
        }
        return;
    }
    // After an edit the saved record becomes the new baseline, so a second save in the same dialog
    // compares against what was just written.
    if (m_mode != 1) m_loaded = m_rec;
    m_savedCode = m_rec.fldCode;
    m_savedName = m_rec.fldName;
    // The calling list puts the saved row into its grid and kept rows without rereading.
    if (m_sink) m_sink->LinkUpdateClient(m_rec, m_mode == 1);
    ShowFloatMsg(kSaved, 500);
    if (!ChkContinueAdd->isChecked()) {
        accept();
        return;
    }
    // With keep-adding checked the dialog stays open, and boxes and record are cleared so the next
    // save inserts a new customer under a new code.
    clearBoxes();
    m_rec.ClearField();
    HCTxtName->setFocus();
}

void CustomerDialog::lookUpPostalCode() {
    PostalCodeDialog post(this);
    // 0 means nothing found; only 2 shows the dialog; in any other case a non-empty Post() is
    // copied straight in.
    const int found = post.InitForm(HCTxtPost->text());
    if (found == 0) {
        MsgInfo(QStringLiteral("해당하는 주소가 검색되지 않습니다."), QString());
        HCTxtPost->clear();
        HCTxtPost->setFocus();
        return;
    }
    if (found == 2) runModal(post);
    if (!post.Post().isEmpty()) {
        HCTxtPost->setText(post.Post());
        // Address 1 is set after the postal code, because changing the postal code clears address
        // 1.
        HCTxtAddr[0]->setText(post.Addr());
    }
}

bool CustomerDialog::eventFilter(QObject* o, QEvent* e) {
    // Dashes are added to a phone number when its box loses focus.
    if (e->type() == QEvent::FocusOut && (o == HCTxtTel[0] || o == HCTxtTel[1])) {
        auto* box = static_cast<QLineEdit*>(o);
        // A number whose dashed form would not fit the field stays as typed rather than be cut.
        const QString dashed = box->text().isEmpty() ? QString() : FormatPhoneNo(box->text());
        if (!dashed.isEmpty() && dashed.size() <= ClientWidths::Phone) box->setText(dashed);
    }
    // Entering a date box selects all its text, so typing replaces what the mask held.
    if (e->type() == QEvent::FocusIn && (o == mbBirthDay || o == mbMemoDay)) SelectAllText(static_cast<QWidget*>(o));
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    const bool enter = isEnterKey(key);
    // Enter in the postal box looks up the address only when address 1 is still empty; otherwise
    // it skips ahead to the opening balance.
    if (o == HCTxtPost && enter) {
        if (!HCTxtPost->text().isEmpty() && HCTxtAddr[0]->text().isEmpty()) {
            lookUpPostalCode();
            HCTxtAddr[1]->setFocus();
        } else {
            HCTxtBaseBalance->setFocus();
        }
        // Returning true consumes the key, so EnterToTab below does not move focus a second time.
        return true;
    }
    // Enter in an empty first phone box moves on to the second phone box.
    if (o == HCTxtTel[0] && enter && HCTxtTel[0]->text().isEmpty()) {
        HCTxtTel[1]->setFocus();
        return true;
    }
    // An empty birthday passes the memorial day too.
    if (o == mbBirthDay && enter && Customer::dayText(mbBirthDay->text().trimmed()).isEmpty()) {
        // The date is judged by dayText, so a box holding only mask separators counts as empty
        // here.
        HCTxtMemo->setFocus();
        return true;
    }
    const bool dateBox = o == mbBirthDay || o == mbMemoDay;
    // Enter in any filtered box, and Up or Down in a date box, go to EnterToTab.
    if (enter || (dateBox && (key == Qt::Key_Down || key == Qt::Key_Up))) {
        EnterToTab(key, static_cast<QWidget*>(o));
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// Opens the dialog in add mode with the typed text as the name and returns the saved code and
// name; true only when a code came back.
bool AddCustomerFromBox(sql::Database& db, const QString& text, QString& code, QString& name) {
    CustomerDialog dlg(db, ownerWindow());
    dlg.setMode(1);
    dlg.setDefaultName(text);
    runModal(dlg);
    code = dlg.CCode();
    name = dlg.cName();
    return !code.isEmpty();
}

// ------------------------------------------------------------------ register

namespace {
// Grid columns are 1-based in this order; rCode is last and is given width 0 in the column list.
enum RegCol { rName = 1, rPhone, rAddr, rMemo, rBirth, rMemoDay, rCode };
}

CustomerRegisterWindow::CustomerRegisterWindow(sql::Database& db, QWidget* parent) : QWidget(parent), m_db(db) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("고객 관리"));
    setAttribute(Qt::WA_DeleteOnClose);
    txtinput = new QLineEdit(this);
    SetHangulIME(txtinput, true);
    lblRecCnt = new QLabel(countText(0), this);
    btnAdd = MakeButton(QStringLiteral("추가(F2)"), this);
    btnEdit = MakeButton(QStringLiteral("수정(F3)"), this);
    btnDelete = MakeButton(QStringLiteral("삭제(F4)"), this);
    btnClose = MakeButton(QStringLiteral("닫기(&C)"), this);
    spList = new Spread(this);

    auto* top = new QHBoxLayout;
    top->addWidget(MakeBoxCaption(QStringLiteral("검   색"), this));
    top->addWidget(txtinput, 1);
    top->addWidget(lblRecCnt);
    for (auto* b : {btnAdd, btnEdit, btnDelete, btnClose}) top->addWidget(b);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(spList, 1);
    resize(TwipsToPixelsX(15210), TwipsToPixelsY(8820));

    SpreadListMode(*spList);
    spList->setMaxRows(0);
    SetListColumns(*spList, {"고객명", "전화번호", "주       소", "메    모", "생일", "기념일", "코드"},
                   {26.62, 11.87, 39.6, 22, 12.12, 11.37, 0});
    StretchColumn(*spList, 3);

    AddKey(this, Qt::Key_F2, [this] { actionAdd(); });
    AddKey(this, Qt::Key_F3, [this] { actionEdit(); });
    AddKey(this, Qt::Key_F4, [this] { actionDelete(); });
    connect(btnAdd, &QPushButton::clicked, this, &CustomerRegisterWindow::actionAdd);
    connect(btnEdit, &QPushButton::clicked, this, &CustomerRegisterWindow::actionEdit);
    connect(btnDelete, &QPushButton::clicked, this, &CustomerRegisterWindow::actionDelete);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(txtinput, &QLineEdit::returnPressed, this, &CustomerRegisterWindow::RefreshSheet);
    // A double-click on row 0 does nothing.
    connect(spList, &Spread::dblClick, this, [this](int, int row) {
        if (row > 0) actionEdit();
    });
    // Enter on a row opens the edit: key is set to 0 so the grid ignores it, and the edit runs
    // through runAfterEdit.
    connect(spList, &Spread::keyDown, this, [this](int& key, Qt::KeyboardModifiers) {
        if (isEnterKey(key) && spList->ActiveRow() >= 1) {
            key = 0;
            spList->runAfterEdit([this] { actionEdit(); });
        }
    });
}

QString CustomerRegisterWindow::countText(int n) {
    // The count is right-justified in five characters, so 42 shows as three spaces then 42.
    return QStringLiteral("등록수:") + QString::number(n).rightJustified(5, QLatin1Char(' '));
}

void CustomerRegisterWindow::updateCount() { lblRecCnt->setText(countText(spList->MaxRows())); }

// The list is read on the first show only, and through a zero-delay timer, so the read runs after
// the show event has returned.
void CustomerRegisterWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (m_loaded) return;
    m_loaded = true;
    QTimer::singleShot(0, this, [this] { RefreshSheet(); });
}

void CustomerRegisterWindow::RefreshSheet() {
    const BusyCursor busy;
    // The grid is emptied first, so a failed read leaves it empty rather than stale.
    spList->setMaxRows(0);
    const auto rows = LoadClientRows(m_db, txtinput->text());
    if (!ShowResult(rows)) return;
    // Rows are kept before the grid is filled, so every code in the grid has its kept row.
    m_listed.keep(*rows);
    FillListRows(*spList, *rows, [&](int r, const ClientRow& c) {
        SetRowTexts(*spList, r, rName, {c.name, c.phone1, c.address(), c.memo, c.birthDay, c.memoDay, c.code});
    });
    updateCount();
}

// Only an add changes the row count, so only an add updates the label.
void CustomerRegisterWindow::LinkUpdateClient(const Customer& c, bool bAdd) {
    const ClientRow r = RowOfClient(c);
    m_listed.keep(r);
    PutSavedRow(*spList, bAdd, rName, rName, {r.name, r.phone1, r.address(), r.memo, r.birthDay, r.memoDay, r.code});
    if (bAdd) updateCount();
}

void CustomerRegisterWindow::actionAdd() {
    CustomerDialog dlg(m_db, this);
    dlg.setMode(1);
    // Checked here so repeated adds from the register stay in one dialog.
    dlg.ChkContinueAdd->setChecked(true);
    dlg.setCallForm(this);
    runModal(dlg);
    spList->setFocus();
}

void CustomerRegisterWindow::actionEdit() {
    const int row = spList->ActiveRow();
    if (spList->MaxRows() < 1 || row < 1 || row > spList->MaxRows()) {
        MsgInfo(QStringLiteral("수정할 고객을 선택하세요."), QString());
        spList->setFocus();
        return;
    }
    CustomerDialog dlg(m_db, this);
    dlg.setMode(2);
    // A customer no longer as the list shows it is not opened; the list is read again.
    if (dlg.setCCode(spList->GetText(rCode, row), spList->GetText(rName, row))) {
        dlg.setCallForm(this);
        runModal(dlg);
    }
    // changedElsewhere is read even when setCCode failed, since that is exactly when a changed or
    // gone customer is reported.
    if (dlg.changedElsewhere()) RefreshSheet();
    spList->setFocus();
}

void CustomerRegisterWindow::actionDelete() {
    if (deleteCustomerRow(m_db, *spList, rCode, rName, m_listed, [this] { RefreshSheet(); })) {
        SpreadDeleteRows(*spList, -1, 1);
        updateCount();
    }
    spList->setFocus();
}

// ------------------------------------------------------------------ picker

namespace {
enum PickCol { pCode = 1, pName, pPhone, pAddr };
}

// The pick list is given the code and name columns, the column the cursor starts in, and the text
// shown when nothing is chosen.
CustomerPicker::CustomerPicker(sql::Database& db, QWidget* parent)
    : PickListDialog({.codeCol = pCode,
                      .nameCol = pName,
                      .startCol = pName,
                      .noRowText = QStringLiteral("리스트에서 고객을 선택하세요.")},
                     parent),
      m_db(db) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("고객 검색"));
    setProperty(kStartUpPositionProperty, static_cast<int>(StartUpPosition::CenterOwner));
    TxtFind = new QLineEdit(this);
    SetHangulIME(TxtFind, true);
    btnSelect = MakeButton(QStringLiteral("선택(&S)"), this);
    btnAdd = MakeButton(QStringLiteral("추가(F2)"), this);
    btnClose = MakeButton(QStringLiteral("닫기(&C)"), this);
    spList = new Spread(this);
    auto* top = new QHBoxLayout;
    top->addWidget(MakeBoxCaption(QStringLiteral("검  색"), this));
    top->addWidget(TxtFind, 1);
    for (auto* b : {btnSelect, btnAdd, btnClose}) top->addWidget(b);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(spList, 1);
    setFixedSize(TwipsToPixelsX(7905), TwipsToPixelsY(7050));

    SpreadListMode(*spList);
    spList->setMaxRows(0);
    // The code column comes first with width 0; the name column is where the cursor starts.
    SetListColumns(*spList, {"코드", "고객명", "전화번호", "주소"}, {0, 19.87, 14.37, 28.12});
    StretchColumn(*spList, 4);  // the address takes what the dialog leaves

    AddKey(this, Qt::Key_F2, [this] { ProcAdd(); });
    AddKey(this, Qt::Key_F3, [this] { ProcEdit(); });
    AddKey(this, Qt::Key_F4, [this] { ProcDelete(); });
    AddKey(this, Qt::Key_F5, [this] { RefreshSheet(); });
    connectPickList();
    connect(btnAdd, &QPushButton::clicked, this, &CustomerPicker::ProcAdd);
}

// Returns false when the read fails, after ShowResult has shown the failure.
bool CustomerPicker::fillList(const QString& text) {
    const auto rows = SearchClientRows(m_db, text);
    if (!ShowResult(rows)) return false;
    m_listed.keep(*rows);
    FillListRows(*spList, *rows, [&](int r, const ClientRow& c) {
        SetRowTexts(*spList, r, pCode, {c.code, c.name, c.phone1, c.address()});
    });
    return true;
}

void CustomerPicker::showModal() { runModal(*this); }

// Same as the register's LinkUpdateClient, except that the picker columns start with the code.
void CustomerPicker::LinkUpdateClient(const Customer& c, bool bAdd) {
    const ClientRow r = RowOfClient(c);
    m_listed.keep(r);
    PutSavedRow(*spList, bAdd, pCode, pName, {r.code, r.name, r.phone1, r.address()});
}

void CustomerPicker::ProcAdd() {
    CustomerDialog dlg(m_db, this);
    dlg.setMode(1);
    dlg.setCallForm(this);
    runModal(dlg);
    spList->setFocus();
}

void CustomerPicker::ProcEdit() {
    const int row = spList->ActiveRow();
    // Unlike the register, no focus is moved back to the grid here.
    if (spList->MaxRows() < 1 || row < 1 || row > spList->MaxRows()) {
        MsgInfo(QStringLiteral("수정할 고객을 선택하세요."), QString());
        return;
    }
    CustomerDialog dlg(m_db, this);
    dlg.setMode(2);
    if (dlg.setCCode(spList->GetText(pCode, row), spList->GetText(pName, row))) {
        dlg.setCallForm(this);
        runModal(dlg);
    }
    // A changed or gone customer makes the picker reread its list, as in the register.
    if (dlg.changedElsewhere()) RefreshSheet();
    spList->setFocus();
}

void CustomerPicker::ProcDelete() {
    if (deleteCustomerRow(m_db, *spList, pCode, pName, m_listed, [this] { RefreshSheet(); }))
        SpreadDeleteRow(*spList, -2, true, true);
    spList->setFocus();
}

}  // namespace pel::credit
