/*
 * Lists payments and sales of the basic database between two date-and-time stamps.
 * PeriodListWindow adds time boxes, a choice of three sort keys and a kind box to the list window.
 * It turns the dates and times into stamps, places the four key columns (date, time, table,
 * fourth) where the current order puts them, and rebuilds subtotal and total rows after a
 * deletion. CollectionListWindow loads payments in one read, deletes a whole payment only while it
 * still matches the lines it read, and hands corrections to a hook set from outside.
 * SalesListWindow streams its lines in chunks while events keep running, so m_filling shuts out
 * re-entry and closing stops the stream.
 */
#include "statements/PeriodListWindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "common/AppState.h"
#include "common/DateWidgets.h"
#include "common/DbMessages.h"
#include "common/ExcelExport.h"
#include "common/FormHelpers.h"
#include "common/GridHelpers.h"
#include "common/GridPrinter.h"
#include "common/Messages.h"
#include "common/TextHelpers.h"
#include "platform/Spread.h"
#include "common/CodeBox.h"
#include "products/ProductStock.h"
#include "statements/ClientBox.h"
#include "statements/StatementsDb.h"

namespace pel {

using statements::ListKey;

namespace {
// A blank start time becomes the start of the day and a blank end time the end of the day.
const QString kDefaultTime[2] = {QStringLiteral("00-00-00"), QStringLiteral("23-59-59")};
const QString kPickLine = QStringLiteral("삭제할 자료를 선택하세요.");
const QString kAskDelete = QStringLiteral("선택된 자료를 정말로 삭제 하시겠습니까?");
const QString kChangedElsewhere = QStringLiteral("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요.");

}  // namespace

PeriodListWindow::PeriodListWindow(sql::Database& basic, const Layout& layout, const Columns& keyCols,
                                   const QString& fourthOption, const QStringList& kinds, int initialKind,
                                   QWidget* parent)
    : ListWindow(layout, parent), m_basic(basic), m_keyCols(keyCols) {
    searchRow()->addWidget(MakeBoxCaption(QStringLiteral("시간"), pnlSearch, 36));
    for (int i = 0; i < 2; ++i) {
        txtTime[i] = new QLineEdit(kDefaultTime[i], pnlSearch);
        txtTime[i]->setMaxLength(8);
        // The box is wide enough for one character more than the 8 allowed, plus some padding.
        txtTime[i]->setFixedWidth(txtTime[i]->fontMetrics().horizontalAdvance(QStringLiteral("00-00-000")) + 12);
        // The filter gives the time boxes select-on-focus, Enter and arrow navigation, and a check
        // when focus leaves.
        txtTime[i]->installEventFilter(this);
        searchRow()->addWidget(txtTime[i]);
        if (i == 0) searchRow()->addWidget(new QLabel(QStringLiteral("~"), pnlSearch));
    }
    searchRow()->addSpacing(12);
    searchRow()->addWidget(MakeBoxCaption(QStringLiteral("정렬"), pnlSearch, 36));
    auto* group = new QButtonGroup(this);
    const QString captions[3] = {QStringLiteral("일자"), QStringLiteral("테이블"), fourthOption};
    for (int i = 0; i < 3; ++i) {
        optKey[i] = new QRadioButton(captions[i], pnlSearch);
        // The button ids 0, 1 and 2 are the option numbers chooseKey receives.
        group->addButton(optKey[i], i);
        searchRow()->addWidget(optKey[i]);
    }
    optKey[0]->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, &PeriodListWindow::chooseKey);
    // The kind (and a screen's own boxes) on the panel's second row: one row does not hold them all.
    secondRow()->addWidget(MakeBoxCaption(QStringLiteral("구분"), pnlSearch, 36));
    cmbType = new QComboBox(pnlSearch);
    cmbType->addItems(kinds);
    cmbType->setCurrentIndex(initialKind);
    cmbType->installEventFilter(this);
    secondRow()->addWidget(cmbType);
    secondRow()->addSpacing(12);
    // F4 deletes the selected line through the subclass's DeleteSelected.
    AddKey(this, Qt::Key_F4, [this] { DeleteSelected(); });
}

// Combo index 0 (전체) gives -1; each later entry gives its index minus one, for example 카드 in the
// payment list gives 1, which kindText shows as 카드.
int PeriodListWindow::kind() const { return cmbType->currentIndex() - 1; }

bool PeriodListWindow::checkTime(int i) {
    QLineEdit* box = txtTime[i];
    // An empty box is restored to its default and accepted, not refused.
    if (box->text().trimmed().isEmpty()) {
        box->setText(kDefaultTime[i]);
        return true;
    }
    // NormaliseTime returns empty for text it cannot read as a time; otherwise the box is
    // rewritten in the form it returns, so stampOf always gets that one form.
    const QString t = statements::NormaliseTime(box->text());
    if (t.isEmpty()) {
        // A time in another form would shift the period silently: stamps compare as text.
        MsgInfo(QStringLiteral("시간을 확인하세요.") + QStringLiteral("\r\n") +
                    QStringLiteral("시간은 HH-MM-SS 또는 HH:MM:SS 형식으로 입력합니다. (예: 09-30-00)"),
                QString());
        return false;
    }
    box->setText(t);
    return true;
}

bool PeriodListWindow::periodBounds(QString& from, QString& to) {
    // Dates are checked before times. The first time box that fails gets the focus with its text
    // selected, and from and to are written only when every check passes.
    if (!checkDates()) return false;
    for (int i = 0; i < 2; ++i)
        if (!checkTime(i)) {
            txtTime[i]->setFocus();
            txtTime[i]->selectAll();
            return false;
        }
    from = statements::stampOf(dateBar->text(0), txtTime[0]->text());
    // putKeys later shows a stamp's first 10 characters as the date and its last 8 as the time.
    to = statements::stampOf(dateBar->text(1), txtTime[1]->text());
    return true;
}

bool PeriodListWindow::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 2; ++i) {
        if (watched != txtTime[i]) continue;
        if (event->type() == QEvent::FocusIn) {
            // The select-all is posted to run after the focus event has been handled, so it
            // applies once the box's own focus handling is done.
            QTimer::singleShot(0, txtTime[i], [box = txtTime[i]] { box->selectAll(); });
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (isEnterKey(key) || key == Qt::Key_Down || key == Qt::Key_Up) {
                // Enter, Down and Up move the focus on as Tab would, and the key is consumed.
                EnterToTab(key, txtTime[i]);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            auto* fe = static_cast<QFocusEvent*>(event);
            // Focus lost to a popup or to another window is not checked, so opening a menu or
            // switching windows does not raise a message.
            if (fe->reason() == Qt::PopupFocusReason || fe->reason() == Qt::ActiveWindowFocusReason) break;
            // Checked once the focus change is over, never inside it (the check may show a box);
            // 닫기 does not check, and a refresh that already sent the focus back has told the user.
            QTimer::singleShot(0, txtTime[i], [this, i] {
                // The check is skipped when the box got the focus back in the meantime, or when
                // the focus went to 닫기.
                if (txtTime[i]->hasFocus() || QApplication::focusWidget() == btnClose) return;
                if (!checkTime(i)) txtTime[i]->setFocus();
            });
        }
    }
    if (watched == cmbType && event->type() == QEvent::KeyPress && isEnterKey(static_cast<QKeyEvent*>(event)->key())) {
        // Enter in the kind box moves on to the next field rather than being handled by the combo
        // box.
        EnterToTab(Qt::Key_Return, cmbType);
        return true;
    }
    return ListWindow::eventFilter(watched, event);
}

void PeriodListWindow::SetKeyColMerge() {
    const ListKey keys[4] = {ListKey::Date, ListKey::Time, ListKey::Table, ListKey::Fourth};
    for (int k = 0; k < 4; ++k) {
        const int col = m_order.columnOf(keys[k]);
        // The headers and widths in m_keyCols are indexed in the fixed order date, time, table,
        // fourth; the order only decides which column each one lands in.
        spList->SetText(col, 0, QString::fromUtf8(m_keyCols.headers[size_t(k)]));
        spList->setColWidth(col, m_keyCols.widths[size_t(k)]);
        spList->setCol(col);
        spList->setColMerge(SpreadMerge::Restricted);
    }
}

void PeriodListWindow::putKeys(int row, const QString& stamp, const QString& table, const QString& fourth) {
    // Each key goes into whatever column the current order gives it, so one call fits any sort
    // choice.
    spList->SetText(m_order.columnOf(ListKey::Date), row, stamp.left(10));
    spList->SetText(m_order.columnOf(ListKey::Time), row, stamp.right(8));
    spList->SetText(m_order.columnOf(ListKey::Table), row, table);
    spList->SetText(m_order.columnOf(ListKey::Fourth), row, fourth);
}

void PeriodListWindow::addTotals(const std::vector<int>& sumCols) {
    m_sumCols = sumCols;
    AddTotalRow(*spList, 1, true);
    // The totals row is given live sum formulas, and then a subtotal per value of column 1 (the
    // first key column) is inserted.
    for (int c : sumCols) SetSumFormula(*spList, c);
    InsertSubTotal(*spList, {.keyCol = 1, .sumCols = sumCols, .labelCol = 1, .startRow = 1, .hasTotal = true, .bold = true});
}

void PeriodListWindow::retotal() {
    // The redraw state is saved and restored, so a caller that has drawing switched off keeps it
    // off.
    const bool redraw = spList->ReDraw();
    spList->setReDraw(false);
    // The subtotal and total rows are the pinned ones; they hold figures, not formulas.
    for (int r = spList->MaxRows(); r >= 1; --r) {
        // Rows are walked bottom-up, so deleting one never shifts a row that is still to be
        // visited.
        if (!spList->RowPinned(r)) continue;
        spList->DeleteRows(r, 1);
        spList->setMaxRows(spList->MaxRows() - 1);
    }
    // Totals are rebuilt from the remaining data rows with the same sum columns the last fill
    // used.
    addTotals(m_sumCols);
    spList->setReDraw(redraw);
}

void PeriodListWindow::chooseKey(int option) {
    // While a fill runs, a sort change is ignored; the list being streamed keeps its order.
    if (m_filling) return;
    // The dates are checked before the list is emptied and reordered: a refusal keeps the list,
    // its order and the option that shows it.
    if (!checkDates()) {
        const ListKey first = m_order.keys[0];
        // The option matching the current first key is checked again, so the radio buttons keep
        // matching the list.
        optKey[first == ListKey::Date ? 0 : first == ListKey::Table ? 1 : 2]->setChecked(true);
        return;
    }
    const ListKey key = option == 0 ? ListKey::Date : option == 1 ? ListKey::Table : ListKey::Fourth;
    spList->setReDraw(false);
    spList->setMaxRows(0);
    // After the order changes, SetKeyColMerge relabels and resizes the key columns, because they
    // have moved.
    m_order.choose(key);
    SetKeyColMerge();
    spList->setReDraw(true);
    RefreshSheet();
}

// ---------------------------------------------------------------- payments

namespace {
// Columns 1..4 are the key columns placed by the order; rStamp and sCode are zero-width columns
// that keep the full stamp and the product code for deletion.
enum ReceiptCol { rAmount = 5, rDiscount = 6, rStamp = 7 };
enum SaleCol { sQty = 5, sPrice = 6, sAmount = 7, sCode = 8 };

CollectionListWindow::CorrectionHook& correctionHook() {
    // One hook shared by every payment list, set through SetCorrectionHook; it is empty until
    // something sets it.
    static CollectionListWindow::CorrectionHook hook;
    return hook;
}

QString kindText(int kind) {
    // Only kind 0 (현금) and kind 1 (카드) have a text; any other kind shows blank.
    return kind == 0 ? QStringLiteral("현금") : kind == 1 ? QStringLiteral("카드") : QString();
}
}  // namespace

void CollectionListWindow::SetCorrectionHook(CorrectionHook hook) { correctionHook() = std::move(hook); }

CollectionListWindow::CollectionListWindow(sql::Database& basic, QWidget* parent)
    : PeriodListWindow(basic, {.objectName = QString::fromLatin1(kFormName), .title = QStringLiteral("기간 수금현황"),
                        .size = QSize(TwipsToPixelsX(7755), TwipsToPixelsY(9195)), .dateBar = true},
                       {{"일자", "시간(HMS)", "테이블", "구분"}, {10.12, 9.75, 6.37, 8.75}}, QStringLiteral("구분"),
                       {QStringLiteral("전체"), QStringLiteral("현금"), QStringLiteral("카드")}, 0, parent) {
    Label1 = new QLabel(QStringLiteral("- 아래 리스트에서 해당 자료를 더블클릭하면 [수금수정]을 할 수 있습니다."), this);
    // The hint goes in at layout index 1, so it sits between the first and second items of the
    // window's layout.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, Label1);
    CommonSpreadDesign(*spList, {.listMode = true, .clearRows = true, .rowMode = true, .oddEven = true});
    SetListColumns(*spList, {"일자", "시간(HMS)", "테이블", "구분", "수금액", "D/C(수수료)", ""},
                   {10.12, 9.75, 6.37, 8.75, 14.00, 11.38, 0});
    SpreadIntegerCol(*spList, rAmount);
    SpreadIntegerCol(*spList, rDiscount);
    SetKeyColMerge();
    // Corrections go through the payment screen; without it the hint would promise nothing.
    Label1->setVisible(bool(correctionHook()));
    connect(spList, &Spread::dblClick, this, [this](int, int row) {
        // Row 0 is the header. The correction is deferred until the grid has finished any cell
        // edit in progress.
        if (row > 0) spList->runAfterEdit([this, row] { CorrectLine(row); });
    });
}

void CollectionListWindow::RefreshSheet() {
    QString from, to;
    if (!periodBounds(from, to)) return;
    const BusyCursor busy;
    spList->setReDraw(false);
    spList->setMaxRows(0);
    // The lines are cleared up front, so after a failed load there is nothing for a deletion to
    // compare against.
    m_lines.clear();
    auto lines = statements::LoadReceipts(m_basic, {.fromStamp = from, .toStamp = to, .kind = kind(), .order = m_order});
    if (!lines) {
        spList->setReDraw(true);
        ShowDbFailure(lines.failure());
        return;
    }
    // Each table number is turned into text once and that text is reused for all of its lines.
    QHash<qint64, QString> tables;
    FillListRows(*spList, *lines, [&](int r, const statements::ReceiptLine& l) {
        auto t = tables.find(l.table);
        if (t == tables.end()) t = tables.insert(l.table, QString::number(l.table));
        putKeys(r, l.stamp, *t, kindText(l.kind));
        // A line that carries an asStored pair shows that pair's amounts; any other line shows
        // amount and discount.
        spList->SetText(rAmount, r, l.asStored ? l.asStored->first.toPlainString() : l.amount.toPlainString());
        spList->SetText(rDiscount, r, l.asStored ? l.asStored->second.toPlainString() : l.discount.toPlainString());
        spList->SetText(rStamp, r, l.stamp);
    });
    addTotals({rAmount, rDiscount});
    spList->setReDraw(true);
    // Drawn again: the amounts and their totals fitted now, never shown as "#".
    FitFigureColumns(*spList, {rAmount, rDiscount});
    if (spList->MaxRows() > 1 && isVisible()) spList->setFocus();
    // PastRange is taken before the lines are moved into m_lines, which DeleteSelected later
    // compares against.
    const bool pastRange = statements::PastRange(*lines);
    m_lines = std::move(*lines);
    // A payment stored past the money range shows as stored; its sums are told, never taken.
    if (pastRange) MsgInfo(TotalRangeText(), QString(), this);
}

void CollectionListWindow::CorrectLine(int row) {
    const QString stamp = spList->GetText(rStamp, row);
    // Zero-width stamp column empty (header or total rows) or no hook installed: nothing to
    // correct.
    if (stamp.isEmpty() || !correctionHook()) return;
    const qint64 table = spList->GetText(keyColumn(ListKey::Table), row).toLongLong();
    // The active column and the top visible row are kept, so the refresh after the correction can
    // put the view back where it was.
    const int col = spList->ActiveCol() > 0 ? spList->ActiveCol() : 1;
    // rowAt(0) gives the model row at the top edge; one is added to match the grid's numbering, in
    // which data starts at 1.
    const int top = spList->view()->rowAt(0) + 1;
    // The hook receives the start date, the payment's stamp and its table, and the list is
    // refreshed afterwards, whatever the hook did.
    correctionHook()(dateBar->spDate(0), stamp, table);
    RefreshSheet();
    if (spList->MaxRows() >= std::max(row, top)) {
        spList->setCol(col);
        // The old top row is scrolled into view first, then the same row and column are made
        // active, provided the refreshed list is still long enough.
        spList->setRow(top);
        spList->setAction(ActionGotoCell);
        spList->SetActiveCell(col, row);
    }
}

void CollectionListWindow::DeleteSelected() {
    const int row = spList->ActiveRow();
    // The header row, and any row whose hidden stamp cell is empty, counts as no selection.
    const QString stamp = row > 0 ? spList->GetText(rStamp, row) : QString();
    if (stamp.isEmpty()) {
        MsgInfo(kPickLine, QString());
        spList->setFocus();
        return;
    }
    const qint64 table = spList->GetText(keyColumn(ListKey::Table), row).toLongLong();
    if (MsgYesNo(kAskDelete, QStringLiteral("수금삭제"), true) != vbYes) {
        spList->setFocus();
        return;
    }
    // The payment as the list read it, the parts it did not list too: deleted only while every
    // part is stored so.
    statements::ShownPayment shown{.lines = {}};
    // Every listed line of the selected payment (same stamp and table) goes into the comparison,
    // not only the selected row.
    for (const statements::ReceiptLine& l : m_lines)
        if (l.stamp == stamp && l.table == table) shown.lines.push_back(l);
    const auto done = statements::DeletePayment(m_basic, stamp, table, shown);
    if (!done) {
        ShowDbFailure(done.failure());  // the lines stay: nothing was deleted
        spList->setFocus();
        return;
    }
    // The stored payment no longer matches what the list read, so the user is warned and the list
    // is reread rather than trimmed.
    if (done->changed) {
        MsgWarn(kChangedElsewhere, QStringLiteral("수금삭제"));
        RefreshSheet();
        return;
    }
    // m_lines is kept in step with the grid, so a later deletion compares only against lines still
    // listed.
    std::erase_if(m_lines, [&](const statements::ReceiptLine& l) { return l.stamp == stamp && l.table == table; });
    // Every line of the payment leaves the list, not only the one selected.
    const int tableCol = keyColumn(ListKey::Table);
    // Bottom-up again, so deleting rows does not shift rows still to be checked.
    for (int r = spList->MaxRows(); r >= 1; --r) {
        if (spList->GetText(rStamp, r) != stamp || spList->GetText(tableCol, r).toLongLong() != table) continue;
        spList->DeleteRows(r, 1);
        spList->setMaxRows(spList->MaxRows() - 1);
    }
    // Subtotals and totals hold figures, not formulas, so they are rebuilt after the rows go.
    retotal();
    // The payment is gone either way; a card total left behind would still count in the card
    // company totals, so the user is told rather than shown a plain success.
    if (done->missingCards > 0)
        MsgInfo(QStringLiteral("수금자료는 삭제되었으나 카드사별 집계에서 이 카드 결제를 찾지 못했습니다.\r\n"
                               "카드사별 집계를 확인하세요."),
                QStringLiteral("수금삭제"));
    spList->setFocus();
}

// ---------------------------------------------------------------- sales

SalesListWindow::SalesListWindow(sql::Database& basic, QWidget* parent)
    : PeriodListWindow(basic, {.objectName = QString::fromLatin1(kFormName), .title = QStringLiteral("기간 매출현황"),
                        .size = QSize(TwipsToPixelsX(12750), TwipsToPixelsY(9195)), .dateBar = true},
                       {{"일자", "시간(HMS)", "테이블", "상품명"}, {10.12, 9.75, 6.37, 35.50}}, QStringLiteral("상품명"),
                       {QStringLiteral("전체"), QStringLiteral("판매"), QStringLiteral("서비스")}, 1, parent) {
    secondRow()->addWidget(MakeBoxCaption(QStringLiteral("상품"), pnlSearch, 36));
    txtProduct = statements::MakeProductBox(basic, pnlSearch);
    txtProduct->setFixedWidth(180);
    // 닫기 is registered with the product box through addNoValidate.
    txtProduct->addNoValidate(btnClose);
    secondRow()->addWidget(txtProduct);
    btnExcel = new QPushButton(QStringLiteral("엑셀(F7)"), pnlSearch);
    btnPrint = new QPushButton(QStringLiteral("인쇄(F8)"), pnlSearch);
    buttonRow()->addWidget(btnExcel);
    buttonRow()->addWidget(btnPrint);
    connect(btnExcel, &QPushButton::clicked, this, &SalesListWindow::ExportList);
    connect(btnPrint, &QPushButton::clicked, this, &SalesListWindow::PrintList);
    // F8 prints here, in addition to the print button.
    AddKey(this, Qt::Key_F8, [this] { PrintList(); });
    CommonSpreadDesign(*spList, {.listMode = true, .clearRows = true, .rowMode = true, .oddEven = true});
    // The zero-width 상품코드 column carries the product code that DeleteSelected needs.
    SetListColumns(*spList, {"일자", "시간(HMS)", "테이블", "상품명", "수량", "단가", "판매금액", "상품코드"},
                   {10.12, 9.75, 6.37, 35.50, 7.37, 10.75, 12.63, 0});
    SpreadDecimalCol(*spList, sQty, appState().gDecimalPlaces, false);
    SpreadDecimalCol(*spList, sPrice, appState().gDecimalPlaces, false);
    SpreadIntegerCol(*spList, sAmount);
    SetKeyColMerge();
}

void SalesListWindow::viewClicked() {
    // The product box settles its pending entry before the list is read.
    if (txtProduct->checkPendingLeave()) RefreshSheet();
}

void SalesListWindow::closeEvent(QCloseEvent* e) {
    m_closing = true;  // a fill under way stops at its next chunk
    ListWindow::closeEvent(e);
}

void SalesListWindow::RefreshSheet() {
    // Refused while a fill is running, because processEvents lets the user trigger another refresh
    // in the middle of one.
    if (m_filling) return;
    QString from, to;
    if (!periodBounds(from, to)) return;
    const BusyCursor busy;
    m_filling = true;
    spList->setReDraw(false);
    spList->setMaxRows(0);
    // Equal texts are made once and shared by every cell that shows them: a year's list holds
    // hundreds of thousands of lines but few distinct dates, times, quantities and amounts.
    QHash<QString, QString> texts;
    auto shared = [&](const QString& s) -> QString {
        auto it = texts.constFind(s);
        if (it != texts.constEnd()) return *it;
        return *texts.insert(s, s);
    };
    QHash<qint64, QString> tables;
    // Product names, prices and codes become text once, from the first chunk that carries
    // products, and are indexed by a line's product number.
    std::vector<QString> names, prices, codes;
    QString lastStamp, lastDate, lastTime;
    bool first = true;
    // processEvents can let the window be destroyed mid-stream; the guard then turns null, which
    // stops the stream and the code after it.
    QPointer<SalesListWindow> self(this);
    // The kind is recorded as read, so a deletion uses it even if the box changes later.
    m_listedKind = kind();
    // The printed period is the one these rows are read with, whatever the boxes hold later.
    auto hm = [](const QString& t) { return t.left(5).replace(QLatin1Char('-'), QLatin1Char(':')); };
    m_listedPeriod = QStringLiteral("( 검색기간: ") + dateBar->text(0) + QLatin1Char(' ') + hm(txtTime[0]->text()) +
                     QStringLiteral(" - ") + dateBar->text(1) + QLatin1Char(' ') + hm(txtTime[1]->text()) +
                     QStringLiteral(" )");
    const VoidOutcome streamed = statements::StreamSales(
        m_basic,
        {.fromStamp = from, .toStamp = to, .kind = m_listedKind, .productCode = txtProduct->code(), .order = m_order},
        [&](const std::vector<statements::SalesLine>& lines, const std::vector<statements::SalesProduct>& products) {
            // Only the first chunk that carries products fills the text lists; later chunks do not
            // refill them.
            if (names.empty() && !products.empty()) {
                for (const auto& p : products) {
                    names.push_back(p.name);
                    prices.push_back(p.price.toPlainString());
                    codes.push_back(p.code);
                }
            }
            int r = spList->MaxRows();
            spList->setReDraw(false);
            // The grid grows by the chunk's size and the new lines fill the added rows after the
            // existing ones.
            spList->setMaxRows(r + int(lines.size()));
            for (const statements::SalesLine& l : lines) {
                ++r;
                // Date and time texts are rebuilt only when the stamp changes, so consecutive
                // lines of one sale share them.
                if (l.stamp != lastStamp) {
                    lastStamp = l.stamp;
                    lastDate = shared(l.stamp.left(10));
                    lastTime = shared(l.stamp.right(8));
                }
                auto t = tables.find(l.table);
                if (t == tables.end()) t = tables.insert(l.table, QString::number(l.table));
                spList->SetText(keyColumn(ListKey::Date), r, lastDate);
                spList->SetText(keyColumn(ListKey::Time), r, lastTime);
                spList->SetText(keyColumn(ListKey::Table), r, *t);
                spList->SetText(sQty, r, shared(QString::number(l.quantity, 'g', 15)));
                // A line without a product number shows only its code in the hidden column, with
                // no name, price or amount.
                if (l.product >= 0) {
                    const auto p = size_t(l.product);
                    spList->SetText(keyColumn(ListKey::Fourth), r, names[p]);
                    spList->SetText(sPrice, r, prices[p]);
                    // Valued at the current sale price, as the list always was.
                    const Currency amount =
                        products[p].price.times(StockQuantity(l.quantity), {4, Rounding::HalfEven}).value_or(Currency());
                    spList->SetText(sAmount, r, shared(amount.toPlainString()));
                    spList->SetText(sCode, r, codes[p]);
                } else {
                    spList->SetText(sCode, r, shared(l.code));
                }
            }
            spList->setReDraw(true);
            // The first chunk is painted at once, so rows appear before the rest arrives.
            if (first) {
                first = false;
                spList->repaint();
            }
            // The window answers (scrolling, moving) while the rest comes in.
            QCoreApplication::processEvents();
            // Returning false stops the stream: the window is gone or closing.
            return bool(self) && !m_closing;
        });
    // If the window was destroyed, it returns without touching any member.
    if (!self) return;
    m_filling = false;
    if (m_closing) return;
    if (!streamed) {
        // Rows from chunks already shown stay in the grid, without totals.
        spList->setReDraw(true);
        ShowDbFailure(streamed.failure());
        return;
    }
    spList->setReDraw(false);
    // Totals are added only after a complete read.
    addTotals({sQty, sAmount});
    spList->setReDraw(true);
    FitFigureColumns(*spList, {sQty, sPrice, sAmount});
    if (spList->MaxRows() > 1 && isVisible()) spList->setFocus();
}

void SalesListWindow::DeleteSelected() {
    if (m_filling) return;
    const int row = spList->ActiveRow();
    const QString code = row > 0 ? spList->GetText(sCode, row) : QString();
    // The header row, and any row without a product code, counts as no selection.
    if (code.isEmpty()) {
        MsgInfo(kPickLine, QString());
        spList->setFocus();
        return;
    }
    // The date and time cells are rejoined with '-', the reverse of how putKeys split the stamp.
    const QString stamp = spList->GetText(keyColumn(ListKey::Date), row) + QLatin1Char('-') +
                          spList->GetText(keyColumn(ListKey::Time), row);
    const qint64 table = spList->GetText(keyColumn(ListKey::Table), row).toLongLong();
    if (MsgYesNo(kAskDelete, QStringLiteral("매출삭제"), true) != vbYes) {
        spList->setFocus();
        return;
    }
    // Only the kinds the list shows (as read, whatever the box was set to since): rows the user
    // never saw stay. The line goes only while its
    // rows still sum to the quantity shown.
    // The cell holds the REAL column's sum as QString::number wrote it (binary tails and exponents
    // too): toDouble is its inverse, and the one conversion to a quantity is Decimal4's. No money.
    const statements::ShownQuantity shown{Decimal4::fromDouble(spList->GetText(sQty, row).toDouble()).value_or(Decimal4()),
                                          appState().gDecimalPlaces};
    // Uses the kind the list was read with, not the one the box holds now.
    const auto done = statements::DeleteSaleLine(m_basic, stamp, table, code, m_listedKind, shown);
    if (!done) {
        ShowDbFailure(done.failure());
        spList->setFocus();
        return;
    }
    // Stored rows no longer match the shown quantity, so the user is warned and the list is
    // reread.
    if (done->changed) {
        MsgWarn(kChangedElsewhere, QStringLiteral("매출삭제"));
        RefreshSheet();
        return;
    }
    // Only the selected row leaves the list; other lines of the same sale stay.
    SpreadDeleteRow(*spList, row, true, true);
    retotal();
    spList->setFocus();
}

void SalesListWindow::PrintList() {
    // Printing and export are refused during a fill and whenever the dates fail their check; the
    // printed period is the one the rows were read with.
    if (m_filling || !checkDates()) return;
    GridPrinter* printer = gGridPrinter();
    if (!printer) return;
    printer->print(*spList, {.formName = QString::fromLatin1(kFormName),
                             .caption = QStringLiteral("기간 매출현황"),
                             .storeName = GetStoreName(),
                             .period = m_listedPeriod,
                             .orientation = 1,
                             .marginLeft = 0.1,
                             .marginRight = 0.1,
                             .marginTop = 0.5,
                             .marginBottom = 0.5});
}

void SalesListWindow::ExportList() {
    if (m_filling || !checkDates()) return;
    ExportToExcelFile(*spList, QStringLiteral("Sheet1"), true, false);
}

}  // namespace pel
