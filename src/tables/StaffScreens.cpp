/*
 * Holds two staff screens over the same staff rows: a register window that adds, deletes and lists
 * names, and a pick dialog that searches them and writes the chosen code into a target box. The
 * register always reloads its whole list after a save or a delete, so it shows what is stored and
 * not what was typed. The picker is driven by its caller: SetObject sets the target, InitForm
 * searches and says whether the window needs showing, and pick writes the code and closes. The
 * hidden second grid column carries each person's code, which both screens read back from the grid
 * rather than keeping elsewhere.
 */
#include "tables/StaffScreens.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/DbMessages.h"
#include "common/FormHelpers.h"
#include "common/GridHelpers.h"
#include "common/ListWindow.h"
#include "common/Messages.h"
#include "platform/ModalRunner.h"
#include "platform/Spread.h"
#include "platform/TextLimit.h"
#include "tables/TableService.h"

namespace pel {

namespace {
// Both screens' buttons use this bold 10-point font; the later families are used when the earlier
// ones are missing.
QFont buttonFont() {
    QFont f;
    f.setFamilies({QStringLiteral("굴림"), QStringLiteral("Gulim"), QStringLiteral("NanumGothic")});
    f.setPointSizeF(10);
    f.setBold(true);
    return f;
}
}  // namespace

// ---------------------------------------------------------------- register

StaffRegisterWindow::StaffRegisterWindow(sql::Database& db, QWidget* parent) : QWidget(parent), m_db(db) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("주문담당자 관리"));
    // Closing the register destroys it, so a pointer kept to it is no longer valid once it closes.
    setAttribute(Qt::WA_DeleteOnClose);

    SSPanel2 = new QLabel(QStringLiteral("성       명"), this);
    SSPanel2->setFrameShape(QFrame::Panel);
    SSPanel2->setFrameShadow(QFrame::Raised);
    SSPanel2->setAlignment(Qt::AlignCenter);
    SSPanel2->setMinimumSize(TwipsToPixelsX(1335), TwipsToPixelsY(345));
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtinput_0"));
    LimitChars(txtName, tables::kStaffNameLength);
    SetHangulIME(txtName, true);
    btnSave = new QPushButton(QStringLiteral("저장(&S)"), this);
    btnDelete = new QPushButton(QStringLiteral("삭제(&D)"), this);
    btnExit = new QPushButton(QStringLiteral("종료(&X)"), this);
    for (QPushButton* b : {btnSave, btnDelete, btnExit}) {
        b->setFont(buttonFont());
        b->setMinimumHeight(TwipsToPixelsY(435));
        b->setAutoDefault(true);
    }
    grdList = new Spread(this);
    grdList->setObjectName(QStringLiteral("grdList"));
    CommonSpreadDesign(*grdList, {.listMode = true, .clearRows = true, .rowMode = true, .oddEven = true});
    grdList->setMaxCols(2);
    // The code column has width 0: it stays hidden and only holds the key that Delete reads back.
    SetListColumns(*grdList, {"성  명", "코드"}, {27.75, 0});
    StretchColumn(*grdList, 1);
    // A starting size; RefreshStaffList only grows it, so a longer list is never cut off.
    grdList->setMaxRows(500);
    grdList->setMinimumSize(TwipsToPixelsX(3600), TwipsToPixelsY(2460));

    auto* top = new QHBoxLayout;
    top->addWidget(SSPanel2);
    top->addWidget(txtName, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnDelete);
    buttons->addWidget(btnExit);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(9, 9, 9, 9);
    v->addLayout(top);
    v->addLayout(buttons);
    v->addWidget(grdList, 1);
    setFixedSize(TwipsToPixelsX(3840), TwipsToPixelsY(3660));

    connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { Delete(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { close(); });
    // Enter only moves focus to Save; a second Enter clicks it, because an auto-default button
    // clicks on Enter while it has focus.
    connect(txtName, &QLineEdit::returnPressed, this, [this] { btnSave->setFocus(); });
}

void StaffRegisterWindow::InitForm() { RefreshStaffList(); }

void StaffRegisterWindow::RefreshStaffList() {
    // The whole grid is blanked before the read, so rows of removed staff do not linger when the
    // list gets shorter, and a failed read leaves it empty.
    SpreadClearBlock(*grdList, 1, 1, grdList->MaxCols(), grdList->MaxRows());
    const auto rows = tables::ReadStaffList(m_db);
    if (!rows) {
        ShowDbFailure(rows.failure());
        return;
    }
    if (static_cast<int>(rows->size()) > grdList->MaxRows()) grdList->setMaxRows(static_cast<int>(rows->size()));
    int r = 0;
    for (const auto& s : *rows) {
        ++r;
        grdList->SetText(1, r, s.name);
        grdList->SetText(2, r, QString::number(s.code));
    }
}

void StaffRegisterWindow::Save() {
    // Blanks around a name are no part of it; blanks alone are no name.
    const auto added = tables::AddStaff(m_db, txtName->text().trimmed());
    // A database failure, a refusal from AddStaff and a save each get their own message; only a
    // save reloads the list and empties the box, so a refused name stays there to be edited.
    if (!added) {
        ShowDbFailure(added.failure());
    } else if (added->refusal != tables::Refusal::None) {
        MsgInfo(tables::RefusalText(added->refusal));
    } else {
        ShowFloatMsg(QStringLiteral("주문담당자를 저장하였습니다."), 500, 1, kFloatCyan);
        RefreshStaffList();
        txtName->clear();
    }
    // Focus returns to the name box in all three cases.
    txtName->setFocus();
}

void StaffRegisterWindow::Delete() {
    const QString code = GetCellText(*grdList, 2, grdList->ActiveRow());
    // A blank row, or no active row, has no code, and then nothing is asked or deleted.
    if (code.isEmpty()) return;
    // The person as listed: a code freed elsewhere may have been given to somebody else since.
    const QString name = GetCellText(*grdList, 1, grdList->ActiveRow());
    if (MsgYesNo(QStringLiteral("선택하신 담당자를 삭제하시겠습니까?"), QStringLiteral("주문담당자 삭제"), true) == vbYes) {
        const auto done = tables::DeleteStaff(m_db, code.toLongLong(), &name);
        if (!done)
            ShowDbFailure(done.failure());
        else if (done->refusal != tables::Refusal::None)
            MsgWarn(tables::RefusalText(done->refusal));
        else
            ShowFloatMsg(QStringLiteral("주문담당자를 삭제하였습니다."), 500, 1, kFloatCyan);
    }
    // Reloaded whatever the answer or outcome, so a No, a refusal or a failure still leaves the
    // stored list shown.
    RefreshStaffList();
}

// ---------------------------------------------------------------- picker

StaffPicker::StaffPicker(sql::Database& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("주문담당자 리스트"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    grdList = new Spread(this);
    grdList->setObjectName(QStringLiteral("grdList"));
    // Wide enough for a name of the column's ten characters beside the row numbers.
    grdList->setGeometry(TwipsToPixelsX(45), TwipsToPixelsY(105), TwipsToPixelsX(2835), TwipsToPixelsY(2520));
    CommonSpreadDesign(*grdList, {.listMode = true, .clearRows = true, .rowMode = true, .oddEven = true});
    grdList->setMaxCols(2);
    SetListColumns(*grdList, {"성명", "담당자코드"}, {9.5, 0});
    StretchColumn(*grdList, 1);
    // Seven rows fill the window; InitForm pads shorter lists back to this many blank rows.
    grdList->setMaxRows(7);
    // The filter catches Enter in the grid so it picks the active row.
    grdList->view()->installEventFilter(this);

    btnSelect = new QPushButton(QStringLiteral("선택(&S)"), this);
    btnSelect->setGeometry(TwipsToPixelsX(2955), TwipsToPixelsY(1215), TwipsToPixelsX(1170), TwipsToPixelsY(705));
    btnQuit = new QPushButton(QStringLiteral("닫기(&Q)"), this);
    btnQuit->setGeometry(TwipsToPixelsX(2955), TwipsToPixelsY(1920), TwipsToPixelsX(1170), TwipsToPixelsY(705));
    for (QPushButton* b : {btnSelect, btnQuit}) {
        b->setFont(buttonFont());
        b->setAutoDefault(true);
    }
    // The whole title shows in the title bar as well.
    setFixedSize(std::max(TwipsToPixelsX(4230), TitleBarWidth(windowTitle())), TwipsToPixelsY(2685));

    connect(grdList, &Spread::dblClick, this, [this](int, int row) {
        // A double click with a row below 1 picks nothing; pick checks the range again.
        if (row >= 1) pick(row);
    });
    connect(btnSelect, &QPushButton::clicked, this, [this] { pick(grdList->ActiveRow()); });
    connect(btnQuit, &QPushButton::clicked, this, [this] { reject(); });
}

void StaffPicker::SetObject(TextTarget target) {
    if (!m_target) m_target = std::move(target);
}

int StaffPicker::InitForm(const QString& sData) {
    m_search = sData;
    // Quotes are dropped before searching, and the stripped text is what searchText returns.
    m_search.remove(QLatin1Char('\''));
    const auto rows = tables::SearchStaff(m_db, m_search);
    if (!rows) {
        ShowDbFailure(rows.failure());
        return 0;
    }
    // No match returns 0 with the grid untouched.
    if (rows->empty()) return 0;
    // Only a typed search with a single match writes straight away; an empty search always lists,
    // even when just one person is stored, so the choice is made on screen.
    if (!m_search.isEmpty() && rows->size() == 1) {
        m_pickedName = rows->front().name;
        if (m_target) m_target.set(QString::number(rows->front().code));
        return 1;
    }
    // Cleared to zero rows first so no row of an earlier list is left under the new one.
    grdList->setMaxRows(0);
    FillListRows(*grdList, *rows, [this](int r, const tables::StaffRow& s) {
        SetRowTexts(*grdList, r, 1, {s.name, QString::number(s.code)});
    });
    if (grdList->MaxRows() < 7) grdList->setMaxRows(7);
    // The first row is active, so Enter or Select picks it at once.
    grdList->SetActiveCell(1, 1);
    return 2;
}

void StaffPicker::pick(int row) {
    // An out-of-range row, such as an active row of 0, is ignored and the dialog stays open.
    if (row < 1 || row > grdList->MaxRows()) return;
    const QString code = grdList->GetText(2, row);
    // Blank padding rows have no code: picking one neither writes nor closes.
    if (code.isEmpty()) return;
    m_pickedName = grdList->GetText(1, row);
    if (m_target) m_target.set(code);
    accept();
}

bool StaffPicker::eventFilter(QObject* o, QEvent* e) {
    if (o == grdList->view() && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            pick(grdList->ActiveRow());
            // Consumed, so the key goes no further than the grid.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

}  // namespace pel
