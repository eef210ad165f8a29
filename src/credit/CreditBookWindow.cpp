#include "credit/CreditBookWindow.h"

#include <array>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "common/AppState.h"
#include "common/DateWidgets.h"
#include "common/FormHelpers.h"
#include "common/GridHelpers.h"
#include "common/ListWindow.h"
#include "common/Messages.h"
#include "common/InputChecks.h"
#include "credit/CreditMessages.h"
#include "credit/Customer.h"
#include "credit/ReceiptScreens.h"
#include "platform/ModalRunner.h"
#include "platform/Services.h"
#include "platform/Spread.h"
#include "common/CodeBox.h"
#include "common/LookupDriver.h"

namespace pel::credit {

namespace {
QString today() { return clock().now().date().toString(QStringLiteral("yyyy-MM-dd")); }
}  // namespace

CreditBookWindow::CreditBookWindow(sql::Database& db, QWidget* parent) : QWidget(parent), m_db(db) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("외상등록"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_lastDate = today();

    pnlTitle = MakeBoxCaption(QStringLiteral("고객명"), this);
    txtClient = new CodeBox(this);
    SetHangulIME(txtClient, true);
    dateBar = new DateRangeBar(this);
    dateBar->setOwnF5(false);
    btnView = new QPushButton(QStringLiteral("검색(&S)"), this);
    btnDelete = new QPushButton(QStringLiteral("삭제(F4)"), this);
    btnReceive = new QPushButton(QStringLiteral("입금(F6)"), this);
    btnClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    for (auto* b : {btnView, btnDelete, btnReceive, btnClose}) b->setAutoDefault(false);
    spList = new Spread(this);
    spTotal = new Spread(this);

    auto* top = new QHBoxLayout;
    top->addWidget(pnlTitle);
    top->addWidget(txtClient, 1);
    top->addWidget(MakeBoxCaption(QStringLiteral("검색일자"), this));
    top->addWidget(dateBar);
    for (auto* b : {btnView, btnDelete, btnReceive, btnClose}) top->addWidget(b);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(spList, 1);
    lay->addWidget(spTotal);
    resize(TwipsToPixelsX(15210), TwipsToPixelsY(8820));

    InitSheet();

    // The filter: a typed name is looked up (no offer to register); it filters the next load only.
    txtClient->setResolver(
        [](QString& text, QString* code) { return SearchTrader(text, false, false, code, TypedText::SearchAsTyped); });
    txtClient->addNoValidate(btnClose);

    connect(btnView, &QPushButton::clicked, this, &CreditBookWindow::RefreshSheet);
    connect(btnDelete, &QPushButton::clicked, this, &CreditBookWindow::ActionDelete);
    connect(btnReceive, &QPushButton::clicked, this, &CreditBookWindow::ActionReceive);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    AddKey(this, Qt::Key_F3, [this] { txtClient->setFocus(); });
    AddKey(this, Qt::Key_F4, [this] { ActionDelete(); });
    AddKey(this, Qt::Key_F5, [this] { RefreshSheet(); });
    AddKey(this, Qt::Key_F6, [this] { ActionReceive(); });
    // Esc clears a filter and reloads; without a filter it stays the grid's (cancelling an edit).
    QShortcut* esc = AddKey(this, Qt::Key_Escape, [this] {
        txtClient->clearResolved();
        RefreshSheet();
    });
    esc->setEnabled(false);
    connect(txtClient, &QLineEdit::textChanged, esc, [esc](const QString& t) { esc->setEnabled(!t.isEmpty()); });

    connect(spList, &Spread::keyPress, this, [this](int& ch) {
        if (ch == '\r') m_enter = true;
    });
    connect(spList, &Spread::editMode, this, &CreditBookWindow::onEditMode);
    connect(spList, &Spread::leaveCell, this, &CreditBookWindow::onLeaveCell);
    connect(spList, &Spread::change, this, [this](int col, int row) {
        if (row == 1 && col >= cSumPrice && col <= cSumTotal) spTotal->SetText(col - 4, 1, spList->GetText(col, 1));
    });
    FollowListGrid(*spTotal, *spList);
}

void CreditBookWindow::InitSheet() {
    InitDateCell(*dateBar->spDate(0), false);
    InitDateCell(*dateBar->spDate(1), false);
    CommonSpreadDesign(*spList, {.clearRows = true, .oddEven = true});
    spList->setMaxCols(12);
    SetListColumns(*spList,
                   {"외상코드", "외상일자", "고객코드", "고객명", "내역", "금액", "할인금액", "외상금액", "메모", "", "", ""},
                   {0, 10.0, 0, 14.0, 44.0, 10.87, 8.62, 11.0, 11.0, 0, 0, 0});
    StretchColumn(*spList, 5);
    spList->setColWidth(0, 3.25);
    SpreadStdColors(*spList);
    // Every figure by the decimals setting; the window checks what is typed and says why it refuses.
    const int dp = appState().gDecimalPlaces;
    SpreadCheckedDecimalCol(*spList, cPrice, dp);
    SpreadCheckedDecimalCol(*spList, cDc, dp);
    SpreadCheckedDecimalCol(*spList, cTotal, dp);
    SpreadLockCol(*spList, cTotal, true);
    for (int c : {cSumPrice, cSumDc, cSumTotal}) SpreadCheckedDecimalCol(*spList, c, dp);
    // Room for the largest figure the cells take, and for the amount they leave; the customer and
    // the memo give up the width the figures need at 1024×768, the detail keeps the rest.
    FitFigureColumn(*spList, cPrice, WidestFigure(kEntryFigureLimit, dp));
    FitFigureColumn(*spList, cDc, WidestFigure(kEntryFigureLimit, dp));
    FitFigureColumn(*spList, cTotal, WidestFigure(2 * kEntryFigureLimit, dp));
    spList->setCol(cDetail);
    spList->setRow(-1);
    spList->setTypeEditLen(CreditWidths::Detail);
    spList->setCol(cMemo);
    spList->setTypeEditLen(CreditWidths::Bigo);
    // A name no customer has is registered as typed: the cell takes no more than the register keeps.
    spList->setCol(cName);
    spList->setTypeEditLen(ClientWidths::Name);

    MakeTotalSheet(*spTotal, *spList, cDate);
    spTotal->AddCellSpan(cName, 1, 2, 1);
    for (int c : {cPrice, cDc, cTotal}) SpreadCheckedDecimalCol(*spTotal, c, dp);
}

void CreditBookWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (m_activated) return;
    m_activated = true;
    QTimer::singleShot(0, this, [this] { RefreshSheet(); });
}

void CreditBookWindow::RefreshSheet() {
    // A key (F5, Alt+S, Esc) leaves a short form typed in a date box as it stands: completed first;
    // the book on screen stays when a box holds no date.
    if (!dateBar->completeDates()) return;
    spList->FinishEdit();
    const BusyCursor busy;
    spList->setMaxRows(0);
    const auto rows = LoadCreditRows(m_db, dateBar->text(0), dateBar->text(1), txtClient->code());
    if (!ShowResult(rows)) return;
    const int dp = appState().gDecimalPlaces;
    m_shown.clear();
    for (const CreditRow& c : *rows) m_shown[c.code] = c;
    FillListRows(*spList, *rows, [&](int r, const CreditRow& c) {
        const std::array<QString, 3> figures =
            c.asStored ? std::array{(*c.asStored)[0].toPlainString(), (*c.asStored)[1].toPlainString(), (*c.asStored)[2].toPlainString()}
                       : std::array{MoneyText(c.price, dp, false), c.dc.toPlainString(), c.total.toPlainString()};
        SetRowTexts(*spList, r, cCode,
                    {QString::number(c.code), c.date, c.clientCode, c.clientName, c.detail, figures[0], figures[1],
                     figures[2], c.memo});
    });
    // 외상금액 is the stored TOTAL (PRICE - DC rounded whole), written back after every edit: a
    // formula would show the unrounded difference at decimals.
    AddEntryRow();
    spList->SetActiveCell(cName, spList->MaxRows());
    if (spList->isVisible()) spList->setFocus();
    // A row stored past the money range shows as stored; its sums are told, never taken.
    if (PastRange(*rows)) MsgInfo(TotalRangeText(), QString(), this);
}

void CreditBookWindow::AddEntryRow() {
    spList->setMaxRows(spList->MaxRows() + 1);
    spList->SetText(cDate, spList->MaxRows(), m_lastDate);
    SetTotalFormulas();
}

void CreditBookWindow::SetTotalFormulas() {
    if (spList->MaxCols() < 10 || spList->MaxRows() < 1) return;
    const int n = spList->MaxRows();
    for (int c = cSumPrice; c <= cSumTotal; ++c) {
        spList->setCol(c);
        spList->setRow(-1);
        spList->setFormula(QString());
        spList->setText(QString());
        spList->setRow(1);
        spList->setFormula(QStringLiteral("SUM(R1C%1:R%2C%1)").arg(c - 4).arg(n));
    }
    copySums();
}

// The strip shows the sums whether or not the grid reported the recalculation; a sum wider than
// its column widens it.
void CreditBookWindow::copySums() {
    for (int c = cSumPrice; c <= cSumTotal; ++c) spTotal->SetText(c - 4, 1, spList->GetText(c, 1));
    FitStripFigures(*spList, *spTotal, {cPrice, cDc, cTotal});
}

long CreditBookWindow::GetRowCode(int row) const {
    if (spList->MaxRows() < 1) return 0;
    if (row == -2) row = spList->ActiveRow();
    return spList->GetText(cCode, row).toLong();
}

QString CreditBookWindow::GetRowClientCode(int row) const {
    if (spList->MaxRows() < 1) return QString();
    if (row == -2) row = spList->ActiveRow();
    return spList->GetText(cClient, row);
}

void CreditBookWindow::DispClientBalance(const QString& code) {
    if (code.isEmpty()) return;
    spTotal->SetText(cName, 1, QString());
    spTotal->SetText(cDetail, 1, QString());
    Customer c;
    c.fldCode = code;
    const auto found = c.Find(m_db);
    if (!found.ok() || !found.value()) return;
    // As the receipt dialog shows a balance: with the decimals it holds, never rounded to whole units.
    spTotal->SetText(cName, 1,
                     QStringLiteral("[%1]의 최종잔액: %2").arg(c.fldName, AmountText(c.fldNowBalance())));
}

void CreditBookWindow::showBalanceAfter(long code, const QString& shownClient) {
    QString client = GetRowClientCode(-2);
    if (client.isEmpty()) {
        // On the entry row: the row acted on as it now stands, or, gone, its customer as shown.
        const auto it = m_shown.find(code);
        client = it != m_shown.end() ? it->second.clientCode : shownClient;
    }
    DispClientBalance(client);
}

void CreditBookWindow::restore(const EditEnd& e) {
    spList->SetText(e.col, e.row, e.oldText);
    if (e.col == cName) spList->SetText(cClient, e.row, e.oldClient);
}

void CreditBookWindow::onEditMode(int col, int row, int mode, bool changed) {
    if (mode == 1) {
        m_oldText = spList->GetText(col, row);
        m_oldClient = spList->GetText(cClient, row);
        m_enter = false;
        return;
    }
    // Lookups and boxes run once the editor has closed; by then the next cell's edit may have
    // begun, so this edit's flag and old texts travel with it.
    const EditEnd end{col, row, changed, m_enter, m_oldText, m_oldClient};
    spList->runAfterEdit([this, end] { editEnded(end); });
}

void CreditBookWindow::editEnded(const EditEnd& e) {
    // The editor may have reopened on a cell this handler rewrites (Enter keeps the cell): its edit
    // then starts from what the cell holds afterwards, so a later refusal puts that back, not the
    // figure refused here.
    struct Resync {
        CreditBookWindow* w;
        ~Resync() {
            if (!w->spList->EditMode()) return;
            w->m_oldText = w->spList->GetText(w->spList->ActiveCol(), w->spList->ActiveRow());
            w->m_oldClient = w->spList->GetText(cClient, w->spList->ActiveRow());
        }
    } resync{this};
    const int col = e.col, row = e.row;
    if (row < 1 || row > spList->MaxRows()) return;
    QString text = spList->GetText(col, row);
    const bool emptyEnter = text.isEmpty() && (col == cName || col == cDetail) && e.enter;
    if (!e.changed && !emptyEnter) return;

    if (col == cDate) {
        if (!CheckDate(text)) {
            restore(e);
            return;
        }
        spList->SetText(cDate, row, text);
        m_lastDate = text;
    }
    if (col == cName) {
        if (EditOffCol(text, row)) {
            restore(e);
            return;
        }
        DispClientBalance(GetRowClientCode(row));
    }

    if (row == spList->MaxRows()) {
        if (col == cDate || col == cName) {
            if (spList->GetText(cClient, row).isEmpty()) return;
            CreditRecord rec;
            rec.creditDate = spList->GetText(cDate, row);
            // The customer as the row shows it picked: a code given to another customer since is refused.
            const Picked client = pickedOn(row);
            const auto booked = AddCredit(m_db, client, rec);
            if (!told(booked)) {
                if (booked.refused() && reloaded(booked.refusal().reason))
                    DispClientBalance(client.code);  // whoever holds the code now
                else
                    restore(e);
                return;
            }
            spList->SetText(cCode, row, QString::number(*booked));
            m_shown[*booked] = CreditRow{.code = *booked,
                                         .date = rec.creditDate,
                                         .clientCode = client.code,
                                         .clientName = spList->GetText(cName, row),
                                         .detail = rec.detail,
                                         .price = rec.price,
                                         .dc = rec.dc,
                                         .total = rec.total,
                                         .memo = rec.memo,
                                         .time = rec.creditTime};
            spList->SetText(cDc, row, QStringLiteral("0"));
            spList->SetText(cTotal, row, QStringLiteral("0"));
            AddEntryRow();
            return;
        }
        MsgInfo(QStringLiteral("고객명을 먼저 입력하세요."), QString());
        restore(e);
        return;
    }

    // A typed figure leaves its cell before any box is shown, so a refused one never stands in the
    // row (nor in the sums) while the box is up.
    if (col == cPrice || col == cDc) restore(e);
    const long code = GetRowCode(row);
    const QString shownClient = shownRow(code).clientCode;
    const Picked client = pickedOn(row);
    const std::optional<Result<CreditWrite>> result = writeCell(code, col, row, text);
    if (!result || !told(*result)) {
        const bool reload = result && result->refused() && reloaded(result->refusal().reason);
        // A reload has put every row back as stored.
        if (!reload) restore(e);
        // A customer picked whose code another holds now: the balance line names who that is.
        if (reload && result->refusal().reason == Refusal::ClientChanged)
            DispClientBalance(client.code);
        else if (result)
            showBalanceAfter(code, shownClient);
        return;
    }
    const CreditWrite& written = **result;
    m_shown[code] = CreditRow{.code = code,
                              .date = written.date,
                              .clientCode = written.clientCode,
                              .clientName = spList->GetText(cName, row),
                              .detail = written.detail,
                              .price = written.price,
                              .dc = written.dc,
                              .total = written.total,
                              .memo = written.memo,
                              .time = written.time};
    // The stored figures back into the row.
    if (col == cPrice || col == cDc) {
        spList->SetText(cPrice, row, written.price.toPlainString());
        spList->SetText(cDc, row, written.dc.toPlainString());
    }
    spList->SetText(cTotal, row, written.total.toPlainString());
    // Whatever the cell, the balance as stored now (another station may have moved it meanwhile).
    DispClientBalance(GetRowClientCode(row));
    copySums();
}

CreditRow CreditBookWindow::shownRow(long code) const {
    const auto it = m_shown.find(code);
    if (it != m_shown.end()) return it->second;
    CreditRow none;
    none.code = code;
    return none;
}

bool CreditBookWindow::reloaded(Refusal why) { return why == Refusal::RowChanged || why == Refusal::ClientChanged; }

Picked CreditBookWindow::pickedOn(int row) const {
    return Picked{GetRowClientCode(row), spList->GetText(cName, row)};
}

template <class T>
bool CreditBookWindow::told(const Result<T>& r) {
    if (ShowResult(r)) return true;
    if (r.refused() && reloaded(r.refusal().reason)) RefreshSheet();
    return false;
}

std::optional<Result<CreditWrite>> CreditBookWindow::writeCell(long code, int col, int row, const QString& text) {
    const CreditRow shown = shownRow(code);
    switch (col) {
    case cDate: return SetCreditDate(m_db, code, QDate::fromString(text, QStringLiteral("yyyy-MM-dd")), shown);
    case cName: return SetCreditClient(m_db, code, pickedOn(row), shown);
    case cDetail: return SetCreditText(m_db, code, CreditText::Detail, text, shown);
    case cMemo: return SetCreditText(m_db, code, CreditText::Memo, text, shown);
    case cPrice:
    case cDc: {
        QString why;
        const std::optional<Currency> amount =
            CheckMoneyText(col == cPrice ? QStringLiteral("금액") : QStringLiteral("할인금액"), text,
                           {.decimals = 4, .largest = static_cast<double>(kEntryFigureLimit), .emptyIsZero = false}, &why);
        if (!amount) {
            MsgWarn(why, QString());
            return std::nullopt;
        }
        return SetCreditAmount(m_db, code, col == cPrice ? CreditAmount::Price : CreditAmount::Dc, *amount, shown);
    }
    default: return std::nullopt;  // a column that holds no field of the row
    }
}

bool CreditBookWindow::EditOffCol(const QString& text, int row) {
    int count = 0;
    QString code, name;
    if (SearchDataForm(text, lookupFactory(LookupKind::Customer), count, code, name)) {
        spList->SetText(cClient, row, code);
        spList->SetText(cName, row, name);
        return false;
    }
    if (count > 0) return true;
    if (!OfferToRegisterTrader(text, QStringLiteral("외상등록"))) return true;
    if (!ActionAddTrader4Sale(text, code, name)) return true;
    spList->SetText(cClient, row, code);
    spList->SetText(cName, row, name);
    spList->setFocus();
    return false;
}

void CreditBookWindow::onLeaveCell(int, int row, int newCol, int newRow, bool& cancel) {
    if (row == newRow) return;
    if (newRow == spList->MaxRows() && newCol != cName && spList->GetText(cName, newRow).isEmpty()) {
        cancel = true;
        QTimer::singleShot(0, spList, [this, newRow] { spList->SetActiveCell(cName, newRow); });
    }
    DispClientBalance(spList->GetText(cClient, newRow));
}

void CreditBookWindow::ActionDelete() {
    spList->FinishEdit();
    const long code = GetRowCode(-2);
    if (code <= 0) {
        MsgInfo(QStringLiteral("삭제할 외상자료를 선택하세요."), QString());
        spList->setFocus();
        return;
    }
    spList->setOperationMode(OperationRow);
    if (MsgYesNo(QStringLiteral("선택된 외상자료를 정말로 삭제 하시겠습니까?"), QStringLiteral("외상 삭제"), true) != vbYes) {
        spList->setOperationMode(OperationNormal);
        spList->setFocus();
        return;
    }
    const CreditRow shown = shownRow(code);
    if (told(DeleteCredit(m_db, code, shown))) {
        m_shown.erase(code);
        SpreadDeleteRow(*spList, -2, true, true);
        SetTotalFormulas();
    }
    spList->setOperationMode(OperationNormal);
    showBalanceAfter(code, shown.clientCode);
    copySums();
    spList->setFocus();
}

void CreditBookWindow::ActionReceive() {
    spList->FinishEdit();
    ReceiptDialog dlg(m_db, this);
    dlg.setClientID(GetRowClientCode(-2));
    dlg.setMode(1);
    dlg.btnList->show();
    runModal(dlg);
    DispClientBalance(GetRowClientCode(-2));
    spList->setFocus();
}

}  // namespace pel::credit
