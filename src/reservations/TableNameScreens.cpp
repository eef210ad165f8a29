/*
 * Builds the window that registers table names and the dialog that picks one, both over a
 * one-column grid whose row number is the table number. The register window fills its rows from
 * ReadTableNames up to the start-of-day table count. It stores a name through SaveTableName as
 * soon as an edit in the name column ends with a change. Each time the window is activated,
 * whether as a top-level window or as a frame in the work area, it ends any edit in progress and
 * reads the names again. The picker fills its list from FindTableNames with the search text and
 * returns the chosen name.
 */
#include "reservations/TableNameScreens.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/DbMessages.h"
#include "common/FormHelpers.h"
#include "common/GridHelpers.h"
#include "common/ListWindow.h"
#include "common/Messages.h"
#include "platform/ModalRunner.h"
#include "platform/Spread.h"
#include "reservations/ReservationData.h"

namespace pel {

namespace {
QFont gulim(double points, bool bold) {
    QFont f;
    // Several families are listed so the font falls back to the next one when the first is not
    // installed.
    f.setFamilies({QStringLiteral("굴림"), QStringLiteral("Gulim"), QStringLiteral("NanumGothic")});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}
}  // namespace

// ---------------------------------------------------------------- register

TableNameRegisterWindow::TableNameRegisterWindow(sql::Database& db, QWidget* parent) : QWidget(parent), m_db(db) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("테이블 이름 입력"));
    setAttribute(Qt::WA_DeleteOnClose);

    btnExit = new QPushButton(QStringLiteral("종료(&X)"), this);
    btnExit->setGeometry(TwipsToPixelsX(90), TwipsToPixelsY(75), TwipsToPixelsX(3630), TwipsToPixelsY(435));
    btnExit->setFont(gulim(10, true));
    Label1 = new QLabel(QStringLiteral(" ※ 프로그램을 다시 시작 해야 이름이           업데이트 됩니다. "), this);
    Label1->setGeometry(TwipsToPixelsX(135), TwipsToPixelsY(600), TwipsToPixelsX(3570), TwipsToPixelsY(510));  // two whole lines
    Label1->setFont(gulim(9.75, false));
    Label1->setWordWrap(true);
    spList = new Spread(this);
    spList->setObjectName(QStringLiteral("spList"));
    // The window size is fixed first, because the list's geometry below is worked out from width()
    // and height().
    setFixedSize(TwipsToPixelsX(3825) - 8, TwipsToPixelsY(7965) - 30);
    // The list ends inside the window, with the margin it has on the left: a list taller than the
    // window hides its last rows, and typing there stores a name in a row nobody sees.
    const int margin = TwipsToPixelsX(105);
    const int listTop = TwipsToPixelsY(1125);
    spList->setGeometry(margin, listTop, width() - 2 * margin, height() - listTop - margin);
    CommonSpreadDesign(*spList, {.clearRows = true, .oddEven = true});
    spList->setMaxCols(1);
    SetListColumns(*spList, {"이     름"}, {24.37});
    // Column 0 is kept narrow and shows the row number, which is the table number.
    spList->setColWidth(0, 3.25);
    StretchColumn(*spList, 1);  // the name takes the width the list has beside its scroll bar
    // The corner cell above the row numbers is left blank.
    spList->SetText(0, 0, QString());
    // The grid takes no more than the name's field holds.
    spList->setCol(1);
    // Row -1 with column 1 applies the cell type to the whole name column, not to a single cell.
    spList->setRow(-1);
    spList->setCellType(SpreadCellType::Edit);
    // Typing is limited to the same width SaveTableName checks, so a refusal is seldom needed.
    spList->setTypeEditLen(reservations::kTableNameWidth);

    connect(btnExit, &QPushButton::clicked, this, [this] { close(); });
    connect(spList, &Spread::editMode, this, [this](int col, int row, int mode, bool changed) {
        // A save happens only when edit mode reports 0 with the cell changed in the name column.
        // The row is passed on as the table number.
        if (mode == 0 && changed && col == 1) saveRow(row);
    });
}

void TableNameRegisterWindow::LoadTableNames() {
    const auto names = reservations::ReadTableNames(m_db);
    if (!names) {
        ShowDbFailure(names.failure());
        return;  // the grid keeps what it had
    }
    m_tableCount = names->tableCount;
    // Redraw is turned off while rows are cleared and filled, then restored to what it was, not
    // simply turned on.
    const bool redraw = spList->ReDraw();
    spList->setReDraw(false);
    // Setting the row count to 0 first clears the old names, so a table with no stored name shows
    // empty.
    spList->setMaxRows(0);
    // The max(0, …) keeps a negative table count from reaching the grid as a row count.
    spList->setMaxRows(std::max(0, m_tableCount));
    for (const auto& [no, name] : names->names)
        if (no >= 1 && no <= m_tableCount) spList->SetText(1, no, name);
    spList->setReDraw(redraw);
}

void TableNameRegisterWindow::saveRow(int row) {
    const QString typed = spList->GetText(1, row);
    // The grid row is used as the table number, which matches how LoadTableNames placed the names.
    const auto saved = reservations::SaveTableName(m_db, row, typed);
    if (!saved) {
        ShowDbFailure(saved.failure());
        return;
    }
    if (!saved->isEmpty()) {
        // A refused name stays in the grid as typed, so the user can shorten it.
        MsgInfo(*saved);
        return;
    }
    // The grid shows what is stored: the name without its surrounding blanks.
    if (typed != typed.trimmed()) spList->SetText(1, row, typed.trimmed());
}

void TableNameRegisterWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // A window of its own (outside the work area) is activated with its top-level window.
    if (e->type() == QEvent::ActivationChange && isWindow() && isActiveWindow()) {
        // The edit is ended before the reload, so a cell being typed in is not replaced while it
        // is open.
        spList->FinishEdit();
        LoadTableNames();
    }
}

void TableNameRegisterWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Inside the main window's work area the frame tells each activation: the table count or the
    // names may have changed meanwhile.
    if (m_watchingFrame) return;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        m_watchingFrame = true;
        connect(frame, &QMdiSubWindow::aboutToActivate, this, [this] {
            spList->FinishEdit();
            LoadTableNames();
        });
    }
}

// ---------------------------------------------------------------- picker

TableNamePicker::TableNamePicker(sql::Database& db, QWidget* parent)
    : PickListDialog(
          {.codeCol = 1, .nameCol = 1, .startCol = 1, .noRowText = QStringLiteral("리스트에서 테이블을 선택하세요.")},
          parent),
      m_db(db) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("테이블명 검색"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setProperty(kStartUpPositionProperty, static_cast<int>(StartUpPosition::CenterScreen));

    QLabel* caption = MakeBoxCaption(QStringLiteral("검  색"), this, 56);
    TxtFind = new QLineEdit(this);
    TxtFind->setObjectName(QStringLiteral("TxtFind"));
    btnSelect = new QPushButton(QStringLiteral("선택(&S)"), this);
    btnClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    // Neither button is a default button, so Enter in the search box does not press one.
    for (QPushButton* b : {btnSelect, btnClose}) b->setAutoDefault(false);
    spList = new Spread(this);
    spList->setObjectName(QStringLiteral("spList"));
    SpreadListMode(*spList);
    CommonSpreadDesign(*spList, {.listMode = true, .clearRows = true, .rowMode = true, .oddEven = true});
    spList->setMaxCols(1);
    SetListColumns(*spList, {"테이블"}, {24.37});
    spList->setColWidth(0, 3.25);

    auto* find = new QHBoxLayout;
    find->addWidget(caption);
    find->addWidget(TxtFind, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSelect);
    buttons->addWidget(btnClose);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(find);
    lay->addLayout(buttons);
    lay->addWidget(spList, 1);
    setFixedSize(TwipsToPixelsX(3300) - 8, TwipsToPixelsY(8025) - 30);

    // The search box, buttons and list are wired to the shared pick-list behaviour only after all
    // of them exist.
    connectPickList();
}

bool TableNamePicker::fillList(const QString& text) {
    const auto names = reservations::FindTableNames(m_db, text);
    if (!names) {
        ShowDbFailure(names.failure());
        return false;
    }
    // Rows are filled in the order FindTableNames gives, which is by table number.
    FillListRows(*spList, *names, [this](int r, const QString& name) { spList->SetText(1, r, name); });
    return true;
}

void TableNamePicker::showModal() { runModal(*this); }

}  // namespace pel
