/*
 * The reservation book's window: the constructor lays a name filter, a date range and buttons over
 * a Spread grid and wires the keys and the grid's signals. RefreshSheet reads the period's
 * reservations, keeps each in m_shown by code, locks the booking date and time of stored rows and
 * adds an entry row last. The grid's editMode signal defers cellEdited until the editor has
 * closed. cellEdited checks the text and puts the old text back on refusal; otherwise it writes a
 * stored row's field (writeStoredCell) or stores the entry row once it has a customer
 * (storeEntryRow). Writes and deletes carry the row from shownRow, and a change made elsewhere
 * ends in reloadChanged.
 */
#include "reservations/ReservationBookWindow.h"

#include <QEvent>
#include <QFocusEvent>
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
#include "common/InputChecks.h"
#include "platform/Services.h"
#include "platform/Spread.h"
#include "common/LookupDriver.h"
#include "reservations/ReservationData.h"

namespace pel {

namespace {

using reservations::Field;

// Today's date as yyyy-MM-dd, the form the booking and reservation date cells hold.
QString today() { return clock().today().toString(QStringLiteral("yyyy-MM-dd")); }

// An amount as the grid keeps it: plain digits, decimals only where there are any.
QString plainAmount(const std::optional<Currency>& v) {
    // No amount gives an empty cell. A text such as "1500.5000" loses its trailing zeros to
    // "1500.5", and "1500.0000" becomes "1500." and then "1500". A text without a point is left
    // alone, so the zeros of a whole number such as "1500" are never chopped.
    if (!v) return QString();
    QString t = MoneyText(*v, 4, false);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    return t;
}

// A raised, centred caption panel at least widthTwips wide, used for the two captions on the top
// row.
QLabel* panel(const QString& text, QWidget* parent, int widthTwips) {
    auto* l = new QLabel(text, parent);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Raised);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(TwipsToPixelsX(widthTwips));
    return l;
}

const QString kTitle = QStringLiteral("예약등록");

}  // namespace

ReservationBookWindow::ReservationBookWindow(sql::Database& db, QWidget* parent) : QWidget(parent), m_db(db) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(kTitle);
    // The window is deleted once closed, so the close button and closing it any other way both end
    // it.
    setAttribute(Qt::WA_DeleteOnClose);

    pnlTitle = panel(QStringLiteral("고객명"), this, 900);
    txtClient = new QLineEdit(this);
    txtClient->setObjectName(QStringLiteral("txtClient"));
    txtClient->setMinimumWidth(TwipsToPixelsX(2000));
    // Customer names are typed in Hangul, so the box starts with Hangul input.
    SetHangulIME(txtClient, true);
    SSPanel2 = panel(QStringLiteral("검색일자"), this, 1000);
    dateBar = new DateRangeBar(this);
    dateBar->setOwnF5(false);  // F5 is the window's own key
    btnView = new QPushButton(QStringLiteral("검색(&S)"), this);
    btnDelete = new QPushButton(QStringLiteral("삭제(F4)"), this);
    btnClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    for (QPushButton* b : {btnView, btnDelete, btnClose}) {
        b->setAutoDefault(true);
        b->setMinimumHeight(TwipsToPixelsY(435));
    }
    spList = new Spread(this);
    spList->setObjectName(QStringLiteral("spList"));

    auto* top = new QHBoxLayout;
    top->addWidget(pnlTitle);
    top->addWidget(txtClient);
    top->addSpacing(8);
    top->addWidget(SSPanel2);
    top->addWidget(dateBar);
    top->addStretch(1);
    top->addWidget(btnView);
    top->addWidget(btnDelete);
    top->addWidget(btnClose);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(spList, 1);
    setFixedSize(TwipsToPixelsX(14790) - 8, TwipsToPixelsY(8505) - 30);

    // The entry row's reservation date starts at today and later follows the last valid date typed
    // in cDate.
    m_lastValidDate = today();
    InitSheet();

    connect(btnView, &QPushButton::clicked, this, [this] { RefreshSheet(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { ActionDelete(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
    AddKey(this, Qt::Key_F3, [this] {
        if (txtClient->isVisible()) txtClient->setFocus();
    });
    AddKey(this, Qt::Key_F4, [this] { ActionDelete(); });
    AddKey(this, Qt::Key_F5, [this] { RefreshSheet(); });
    txtClient->installEventFilter(this);

    // Enter is remembered so goesOn can tell an edit left by Enter. Escape with a name filter
    // clears the filter and reloads once the key has been handled.
    connect(spList, &Spread::keyDown, this, [this](int& k, Qt::KeyboardModifiers) {
        if (isEnterKey(k)) m_enter = true;
        if (k == Qt::Key_Escape && !txtClient->text().isEmpty()) {
            txtClient->clear();
            QTimer::singleShot(0, this, [this] { RefreshSheet(); });
        }
    });
    // Mode 1 is the start of an edit: the text is kept so a refused edit can be put back. The old
    // text is copied into the deferred call because the next edit start overwrites m_oldText
    // before that call runs.
    connect(spList, &Spread::editMode, this, [this](int col, int row, int mode, bool changed) {
        if (mode == 1) {
            m_oldText = spList->GetText(col, row);
            m_enter = false;
            return;
        }
        if (!goesOn(col, row, changed, m_enter)) return;
        const QString old = m_oldText;
        spList->runAfterEdit([this, col, row, old] { cellEdited(col, row, old); });
    });
    // Moving onto the entry row in any column but cDate while its date is empty is cancelled, and
    // the cursor goes to its date after the current edit.
    connect(spList, &Spread::leaveCell, this, [this](int, int row, int newCol, int newRow, bool& cancel) {
        // The entry row is begun at its reservation date.
        const int last = spList->MaxRows();
        if (newRow != row && newRow == last && newCol != cDate && spList->GetText(cDate, last).isEmpty()) {
            cancel = true;
            spList->runAfterEdit([this] { spList->SetActiveCell(cDate, spList->MaxRows()); });
        }
    });
}

ReservationBookWindow::~ReservationBookWindow() = default;

void ReservationBookWindow::InitSheet() {
    for (int i = 0; i < 2; ++i) InitDateCell(*dateBar->spDate(i), false);
    CommonSpreadDesign(*spList, {.clearRows = true});
    SpreadStdColors(*spList);
    // Twelve columns, cRDate through cCode; the code column's width of 0 keeps the key out of
    // sight.
    spList->setMaxCols(cCode);
    SetListColumns(*spList,
                   {"접수일자", "시간", "예약 일자", "시간", "고객명", "전화번호", "내    용", "인원수", "테이블",
                    "계약금", "잔금", "code"},
                   {9.62, 5, 10.62, 5, 18.37, 12, 27.12, 6, 8.87, 8, 8, 0});
    StretchColumn(*spList, 7);
    spList->setColWidth(0, 3.25);
    // A day's reservations and those of one time within a day show as blocks.
    spList->setCol(cRDate);
    spList->setColMerge(SpreadMerge::Always);
    spList->setCol(cDate);
    spList->setColMerge(SpreadMerge::Always);
    spList->setCol(cTime);
    // Times merge restricted, unlike the two date columns that always merge, so equal times make
    // one block only within a single day.
    spList->setColMerge(SpreadMerge::Restricted);
    // The column IDs are what FieldByTag maps to a reservation field. Columns without one (cRDate,
    // cRTime, cCode) have no field, so writeStoredCell writes nothing for them.
    const std::pair<int, const char*> tags[] = {{cDate, "Date"},         {cTime, "Time"},    {cName, "Name"},
                                                {cTelNum, "Telnum"},     {cMemo, "Memo"},    {cMemNum, "MemNum"},
                                                {cTableNum, "TableNum"}, {cEarnest, "Earnest"}, {cMoneyLeft, "MoneyLeft"}};
    for (const auto& [col, tag] : tags) {
        spList->setCol(col);
        spList->setColID(QString::fromLatin1(tag));
    }
    // Texts are held to their fields; the content is checked in bytes when its edit ends. The
    // telephone number is not cut: a longer one pasted is refused with its width when its edit ends.
    spList->setColType(cTelNum, SpreadCellType::Edit);
    // The lengths match the stored forms: 10 for yyyy-MM-dd and 5 for HH:mm.
    for (const auto& [col, len] : {std::pair{cRDate, 10}, {cRTime, 5}, {cName, 40}, {cTableNum, 50}}) {
        spList->setColType(col, SpreadCellType::Edit);
        spList->setCol(col);
        spList->setRow(-1);
        spList->setTypeEditLen(len);
    }
    spList->setColType(cMemNum, SpreadCellType::Integer);
    spList->setCol(cMemNum);
    spList->setRow(-1);
    spList->setTypeIntegerMin(-2147483648.0);
    spList->setTypeIntegerMax(2147483647.0);
    // Deposit and balance hold whole figures with thousands separators, from -100,000,000 to
    // 100,000,000.
    for (int col : {cEarnest, cMoneyLeft}) {
        spList->setColType(col, SpreadCellType::Number);
        spList->setCol(col);
        spList->setRow(-1);
        spList->setTypeNumberDecPlaces(0);
        spList->setTypeNumberShowSep(true);
        spList->setTypeNumberMin(-100000000.0);
        spList->setTypeNumberMax(100000000.0);
    }
    // A figure the cells refuse is told as the book's own check words it.
    TellRefusedFigures(*spList, [this](int col, int row, const QString& typed) {
        const auto field = reservations::FieldByTag(spList->ColIDOf(col));
        // A column with a field gives that field's own message when its check has one; otherwise
        // the grid's generic refusal text is shown.
        const std::optional<QString> why = field ? reservations::CheckFieldText(*field, typed) : std::nullopt;
        MsgInfo(why.value_or(RefusedFigureText(*spList, col, row, typed)));
    });
}

void ReservationBookWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Only the first show loads the book. The load is deferred until the window is on screen.
    if (m_activated) return;
    m_activated = true;
    QTimer::singleShot(0, this, [this] {
        RefreshSheet();
        SetHangulIME(true);
    });
}

void ReservationBookWindow::RefreshSheet() {
    // A key (F5, Alt+S) leaves a short form typed in a date box as it stands: completed first;
    // the book on screen stays when a box holds no date.
    if (!dateBar->completeDates()) return;
    // A pending cell edit is finished before the grid is emptied, so it is not lost with the rows.
    spList->FinishEdit();
    const BusyCursor busy;
    // The grid is emptied before reading. A failed read leaves it empty without an entry row,
    // while m_shown keeps the previous rows.
    spList->setMaxRows(0);
    const auto rows = reservations::ListReservations(m_db, dateBar->text(0), dateBar->text(1),
                                                     NamePart(txtClient->text()));
    if (!rows) {
        ShowDbFailure(rows.failure());
        return;
    }
    m_shown.clear();
    // m_shown is rebuilt only from a successful read, so edits and deletes compare against what is
    // on screen.
    for (const reservations::Reservation& v : *rows) m_shown[v.code] = v;
    FillListRows(*spList, *rows, [this](int r, const reservations::Reservation& v) {
        SetRowTexts(*spList, r, cRDate,
                    {v.rDate, v.rTime, v.date, v.time, v.name, v.telNum, v.memo,
                     v.memNum ? QString::number(*v.memNum) : QString(), v.tableNum, plainAmount(v.earnest),
                     plainAmount(v.moneyLeft), QString::number(v.code)});
    });
    // Every row read is stored, so every row gets locked; the entry row comes after and stays
    // open.
    for (int r = 1; r <= spList->MaxRows(); ++r) lockStoredRow(r);
    AddEntryRow();
    spList->SetActiveCell(cDate, spList->MaxRows());
    if (spList->isVisible()) spList->setFocus();
}

// Block mode selects cRDate through cRTime of that one row, and the lock applies to just those two
// cells.
void ReservationBookWindow::lockStoredRow(int row) {
    // The booking date and time of a stored reservation are a record of when it was taken.
    spList->setBlockMode(true);
    spList->setCol(cRDate);
    spList->setCol2(cRTime);
    spList->setRow(row);
    spList->setRow2(row);
    spList->setLock(true);
    spList->setBlockMode(false);
}

// The entry row carries no code, so GetRowCode gives 0 for it until storeEntryRow puts in the new
// key.
void ReservationBookWindow::AddEntryRow() {
    const int r = spList->MaxRows() + 1;
    spList->setMaxRows(r);
    spList->SetText(cRDate, r, today());
    spList->SetText(cRTime, r, clock().now().toString(QStringLiteral("HH:mm")));
    spList->SetText(cDate, r, m_lastValidDate);
}

qint64 ReservationBookWindow::GetRowCode(int row) const {
    if (spList->MaxRows() < 1) return 0;
    // An empty code cell or non-numeric text gives 0 from toLongLong, the same as the entry row.
    if (row == -2) row = spList->ActiveRow();
    const qint64 code = spList->GetText(cCode, row).toLongLong();
    return code > 0 ? code : 0;
}

void ReservationBookWindow::ActionDelete() {
    // A pending edit is finished first, so its write lands before the row is deleted.
    spList->FinishEdit();
    const qint64 code = GetRowCode(-2);
    if (code <= 0) {
        MsgInfo(QStringLiteral("삭제할 예약자료를 선택하세요."));
        spList->setFocus();
        return;
    }
    // Row operation mode shows the whole row as the one the question is about.
    spList->setOperationMode(OperationRow);
    if (MsgYesNo(QStringLiteral("선택된 예약자료를 정말로 삭제 하시겠습니까?"), QStringLiteral("예약 삭제"), true) != vbYes) {
        spList->setOperationMode(OperationNormal);
        spList->setFocus();
        return;
    }
    // The row as shown goes with the delete. Changed means it differs from what is stored now, and
    // the book is reloaded. NotFound leaves the grid row in place.
    const auto done = reservations::DeleteReservation(m_db, code, shownRow(code));
    if (!done) {
        ShowDbFailure(DbFailure(done.failure()).asErrorBox(QStringLiteral("예약자료를 삭제하지 못했습니다.")));
    } else if (*done == reservations::Deleted::NotFound) {
        MsgWarn(QStringLiteral("예약코드[%1]에 해당하는 자료를 찾을 수 없습니다.").arg(code));
    } else if (*done == reservations::Deleted::Changed) {
        spList->setOperationMode(OperationNormal);
        reloadChanged();
    } else {
        // Only a real delete removes the key from m_shown and the active row from the grid.
        m_shown.erase(code);
        SpreadDeleteRow(*spList, -2, true, true);
    }
    spList->setOperationMode(OperationNormal);
    spList->Refresh();
    spList->setFocus();
}

// ---------------------------------------------------------------- typing in the grid

void ReservationBookWindow::putCell(int col, int row, const QString& text) {
    // The editor stays open on the active cell: it is opened again on the new text, so it shows
    // it and the next edit starts from it.
    const bool reopen = spList->EditMode() && spList->ActiveCol() == col && spList->ActiveRow() == row;
    if (reopen) spList->setEditMode(false);
    spList->SetText(col, row, text);
    if (!reopen) return;
    spList->setEditMode(true);
    // As after Enter: typing replaces the text.
    if (auto* e = qobject_cast<QLineEdit*>(spList->editor())) e->selectAll();
}

// Any changed text goes on, and so does a telephone cell, so its width is checked on every leave.
// For example, Enter on an empty customer cell goes on, and EditOffCol with an empty text offers
// the whole customer list.
bool ReservationBookWindow::goesOn(int col, int row, bool changed, bool enter) const {
    if (changed || col == cTelNum) return true;
    // Enter on an empty customer or table cell offers the whole list.
    return enter && (col == cName || col == cTableNum) && spList->GetText(col, row).isEmpty();
}

void ReservationBookWindow::cellEdited(int col, int row, const QString& oldText) {
    // Edits ending while the book reloads, or on a row no longer in the grid, are dropped.
    if (m_reloading || row < 1 || row > spList->MaxRows()) return;
    QString text = spList->GetText(col, row);
    bool refused = false;
    switch (col) {
    case cDate:
        refused = !CheckDate(text);
        if (!refused) {
            // The checked text is put back in the cell and kept as the next entry row's
            // reservation date.
            putCell(col, row, text);
            m_lastValidDate = text;
        }
        break;
    case cTime:
        refused = !CheckTime(text);
        if (!refused) putCell(col, row, text);
        break;
    case cName:
        refused = EditOffCol(text, row);
        break;
    case cMemo:
        // The limit is in bytes: 25 Hangul characters (50 bytes) pass, and 26 are refused.
        if (ByteLength(text) > 50) {
            MsgPlain(QStringLiteral("공백포함 최대 50자(한글 25자)를 넘을수 없습니다."));
            spList->setFocus();
            refused = true;
        }
        break;
    // A table entry is never refused; a name picked from the list replaces the typed text.
    case cTableNum: EditOffTableCol(text, row, col); break;
    default:
        // The other fields (telephone, guest count, amounts) are checked as they are left, also on
        // the entry row before its customer is there.
        if (const auto field = reservations::FieldByTag(spList->ColIDOf(col))) {
            if (const std::optional<QString> why = reservations::CheckFieldText(*field, text)) {
                MsgInfo(*why);
                refused = true;
            }
        }
        break;
    }
    if (refused) {
        putCell(col, row, oldText);
        return;
    }
    // Rows above the last are stored reservations, and the last row is the entry row.
    if (row < spList->MaxRows()) {
        // False means the book was reloaded; the row is gone, so the cursor is not moved.
        if (!writeStoredCell(col, row, oldText)) return;
    } else {
        storeEntryRow(col, row, oldText);
    }
    // Once a customer is accepted, the cursor skips ahead to the memo.
    if (col == cName) spList->SetActiveCell(cMemo, row);
}

bool ReservationBookWindow::writeStoredCell(int col, int row, const QString& oldText) {
    const auto field = reservations::FieldByTag(spList->ColIDOf(col));
    if (!field) return true;
    const qint64 code = GetRowCode(row);
    // A row without a code is not stored yet, so there is nothing to write.
    if (code <= 0) return true;
    const QString text = spList->GetText(col, row);
    // An emptied cell that its field cannot hold empty shows the stored value again.
    if (text.isEmpty() && !reservations::FieldTakesEmpty(*field)) {
        putCell(col, row, oldText);
        return true;
    }
    // The row as shown is sent along, so a reservation changed elsewhere since the read is refused
    // rather than overwritten.
    const auto written = reservations::WriteReservationField(m_db, code, *field, text, shownRow(code));
    if (!written) {
        ShowDbFailure(written.failure());
        putCell(col, row, oldText);
    } else if (!written->refusal.isEmpty()) {
        MsgInfo(written->refusal);
        putCell(col, row, oldText);
    } else if (written->gone) {
        MsgWarn(QStringLiteral("예약코드[%1]에 해당하는 자료를 찾을 수 없습니다.").arg(code));
    } else if (written->changed) {
        reloadChanged();
        return false;
    } else {
        // The stored result becomes the new comparison value for this key's next write or delete.
        m_shown[code] = written->stored;
    }
    return true;
}

reservations::Reservation ReservationBookWindow::shownRow(qint64 code) const {
    const auto it = m_shown.find(code);
    if (it != m_shown.end()) return it->second;
    // A key the book never read yields a Reservation with only its code set.
    reservations::Reservation none;
    none.code = code;
    return none;
}

void ReservationBookWindow::reloadChanged() {
    MsgWarn(QStringLiteral("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요."));
    // An edit the reload ends belongs to the rows it replaces: it writes nothing.
    m_reloading = true;
    RefreshSheet();
    m_reloading = false;
}

void ReservationBookWindow::storeEntryRow(int col, int row, const QString& oldText) {
    // Editing any other cell of the entry row before the customer is entered stores nothing.
    if (spList->GetText(cName, row).isEmpty()) return;  // nothing is stored before the customer
    auto t = [&](int c) { return spList->GetText(c, row); };
    const reservations::NewReservation r{t(cRDate), t(cRTime),   t(cDate),     t(cTime),    t(cName),      t(cTelNum),
                                         t(cMemo),  t(cMemNum), t(cTableNum), t(cEarnest), t(cMoneyLeft)};
    const auto added = reservations::AddReservation(m_db, r);
    if (!added) {
        ShowDbFailure(added.failure());
        return;
    }
    if (!added->refusal.isEmpty()) {
        MsgInfo(added->refusal);
        // A refusal puts back only the cell just edited; the rest of the entry row stays as typed.
        putCell(col, row, oldText);
        return;
    }
    // A new entry row is added before the code is written. That makes the just-stored row sit
    // above the last, so its later edits go through writeStoredCell.
    AddEntryRow();
    putCell(cCode, row, QString::number(added->code));
    m_shown[added->code] = added->stored;
    lockStoredRow(row);
}

bool ReservationBookWindow::EditOffCol(const QString& text, int row) {
    int count = 0;
    QString code, name;
    // A customer picked from the list fills both the name and that customer's telephone.
    if (SearchDataForm(text, lookupFactory(LookupKind::Customer), count, code, name)) {
        putCell(cName, row, name);
        putCell(cTelNum, row, clientPhone(code));
        return false;
    }
    if (count > 0) return true;  // the list was closed without a choice
    // With no match, the user may register the typed name as a new customer; declining or a failed
    // registration refuses the entry.
    if (!OfferToRegisterTrader(text, kTitle)) return true;
    if (!ActionAddTrader4Sale(text, code, name)) return true;
    putCell(cName, row, name);
    putCell(cTelNum, row, clientPhone(code));
    spList->setFocus();
    return false;
}

bool ReservationBookWindow::EditOffTableCol(const QString& text, int row, int col) {
    int count = 0;
    QString code, name;
    if (SearchDataForm(text, lookupFactory(LookupKind::TableName), count, code, name))
        putCell(col, row, name);
    // The search result is not used; even a list closed without a choice keeps the typed text.
    return false;  // a table nobody named stays as typed
}

QString ReservationBookWindow::clientPhone(const QString& code) {
    const auto phone = reservations::GetClientPhone(m_db, code);
    // A failed read is told and leaves the telephone cell empty.
    if (!phone) {
        ShowDbFailure(phone.failure());
        return QString();
    }
    return *phone;
}

// ---------------------------------------------------------------- name filter

bool ReservationBookWindow::searchClient() {
    QString text = txtClient->text();
    // An empty filter, or one with a space, is accepted without a search.
    if (text.isEmpty() || text.contains(QLatin1Char(' '))) return true;
    // The flag keeps the FocusOut that the customer list causes from starting a second search.
    m_searching = true;
    const bool found = SearchTrader(text, false, false);
    m_searching = false;
    if (found) txtClient->setText(text);
    return found;
}

bool ReservationBookWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtClient) {
        switch (event->type()) {
        // Entering the box selects its text, so typing replaces the filter.
        case QEvent::FocusIn: SelectAllText(txtClient); break;
        case QEvent::KeyPress: {
            const int k = static_cast<QKeyEvent*>(event)->key();
            if (isEnterKey(k)) {
                // Enter moves on only when the search accepts the text; either way the key goes no
                // further.
                if (searchClient()) focusNextChild();
                return true;
            }
            if (k == Qt::Key_Escape) {
                if (!txtClient->text().isEmpty()) {
                    txtClient->clear();
                    RefreshSheet();
                }
                return true;
            }
            // Up and Down move between fields the way Tab does.
            if (k == Qt::Key_Down || k == Qt::Key_Up) {
                EnterToTab(k, txtClient);
                return true;
            }
            break;
        }
        case QEvent::FocusOut: {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A window coming up over the box (the customer list, a box) is no leaving of it.
            if (m_searching || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
            // A failed search returns the focus to the box once the focus change is over.
            if (!searchClient()) QTimer::singleShot(0, txtClient, [this] { txtClient->setFocus(); });
            break;
        }
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace pel
