/*
 * Shows the client ledger of a period in a grid. A refresh has CreateLedger build the work table
 * for the side, period and client code, reads it back with LoadLedger, and writes one grid row per
 * ledger row, tinting carry-forward and credit rows. It then adds a totals row with sum formulas,
 * writes the carried total and closing balance into that row, and inserts a subtotal per client
 * code. Column positions differ by side and come from one table picked by the side fixed at
 * construction. The customer window adds printing and export, and the work table is emptied when
 * the window is destroyed.
 */
#include "statements/LedgerWindow.h"

#include <tuple>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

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
#include "statements/ClientBox.h"

namespace pel {

namespace {
constexpr VbColor kCreditFore = 0x0050FA;  // RGB(250, 80, 0)
constexpr VbColor kCarryFore = 0xFA5000;   // RGB(0, 80, 250)

// Column numbers of one side's grid.
struct Cols {
    // Grid column numbers for each figure; qty and price are 0 on the customer side, and
    // RefreshSheet reads a 0 qty as "this grid has no quantity or price columns".
    int count, item, qty, price, gross, dc, paid, balance;
    // Columns that get a sum formula in the totals row and a sum in each client's subtotal; the
    // balance column is never among them, because its total is written from LedgerTotals.
    std::vector<int> sums;
};
// The carried balances' total as the totals row names it: grouped, whole; past the money range
// its exact figure, grouped.
QString carryText(const CurrencyTotal& carry) {
    // Within the money range, MoneyText formats the value with no decimals and grouping. Past the
    // range, the exact plain figure is regrouped by hand: for "-12345678901234567.25" the sign is
    // taken off, the part before the point is grouped, and "-" and ".25" are put back around it.
    if (const std::optional<Currency> v = carry.value()) return MoneyText(*v, 0, true);
    QString plain = carry.toPlainString();
    const bool negative = plain.startsWith(QLatin1Char('-'));
    if (negative) plain.remove(0, 1);
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    const QString whole = groupThousands(point < 0 ? plain : plain.left(point));
    return (negative ? QStringLiteral("-") : QString()) + whole + (point < 0 ? QString() : plain.mid(point));
}

// Customer grid: 8 columns with no quantity or price, figures in 5..8. Supplier grid: 10 columns,
// quantity and price in 5 and 6, figures in 7..10.
const Cols& colsOf(statements::Side side) {
    static const Cols customer{8, 4, 0, 0, 5, 6, 7, 8, {6, 5, 7}};
    static const Cols supplier{10, 4, 5, 6, 7, 8, 9, 10, {5, 8, 7, 9}};
    return side == statements::Side::Customer ? customer : supplier;
}
}  // namespace

ClientLedgerWindow::ClientLedgerWindow(const statements::Connections& books, statements::Side side, const char* formName,
                                       QWidget* parent)
    : ListWindow({.objectName = QString::fromLatin1(formName), .title = QStringLiteral("거래처 원장"),
                  .size = QSize(TwipsToPixelsX(15300), TwipsToPixelsY(9195)), .dateBar = true},
                 parent),
      m_books(books), m_side(side), m_formName(QString::fromLatin1(formName)) {
    // Builds the client search into the search row, bound to the side's own book, and returns the
    // title label and the code box that CreateReport reads the client code from.
    std::tie(pnlTitle, txtClient) = statements::AddClientSearch(*searchRow(), pnlSearch, btnClose, side, books.of(side));
    InitSheet();
}

ClientLedgerWindow::~ClientLedgerWindow() {
    // The work table is cleared only while the scratch database is still open; a failure can only
    // be shown from a destructor, not returned.
    if (m_books.report.isOpen())
        if (const VoidOutcome cleared = statements::ClearLedger(m_books.report); !cleared) ShowDbFailure(cleared.failure());
}

void ClientLedgerWindow::viewClicked() {
    // The client box settles its pending entry first, and the ledger is built only when that check
    // passes.
    if (txtClient->checkPendingLeave()) RefreshSheet();
}

void ClientLedgerWindow::InitSheet() {
    CommonSpreadDesign(*spList, {.listMode = true, .clearRows = true, .rowMode = true, .oddEven = true});
    const Cols& c = colsOf(m_side);
    if (m_side == statements::Side::Customer) {
        SetListColumns(*spList, {"고객코드", "고객명", "일자", "내역", "금액", "할인금액", "입금액", "잔액"},
                       {0, 19.62, 10.75, 45.75, 12.75, 10.12, 11.75, 12.50});
    } else {
        SetListColumns(*spList,
                       {"고객코드", "거래처명", "일자", "상품명(규격)", "수량", "단가", "금액", "할인금액", "출금액", "잔액"},
                       {0, 19.62, 10.00, 30.50, 6.12, 9.75, 12.75, 10.12, 11.75, 12.50});
        // Only the supplier grid has quantity and price, and they show the application's decimal
        // places.
        SpreadDecimalCol(*spList, c.qty, appState().gDecimalPlaces, false);
        SpreadDecimalCol(*spList, c.price, appState().gDecimalPlaces, false);
    }
    // Column 4 is the item text on both sides.
    StretchColumn(*spList, 4);  // the entry's text gives way, 잔액 stays in view
    // The money columns are contiguous on both sides (5..8 and 7..10), so one loop formats them
    // all as whole numbers.
    for (int col = c.gross; col <= c.balance; ++col) SpreadIntegerCol(*spList, col);
    // Name and date cells that repeat down the list merge under the grid's restricted rule.
    for (int col : {2, 3}) {
        spList->setCol(col);
        spList->setColMerge(SpreadMerge::Restricted);
    }
}

bool ClientLedgerWindow::CreateReport() {
    const QString from = dateBar->text(0), to = dateBar->text(1);
    // Suppliers read the main book and customers the credit book, as m_books.of(side) picks.
    const auto built = statements::CreateLedger(m_books.of(m_side), m_books.report, m_side, from, to, txtClient->code(), m_formName);
    // The failure is shown, and the value ShowDbFailure returns is passed back as the result.
    if (!built) return ShowDbFailure(built.failure());
    // Totals and period are stored only on success; RefreshSheet has already reset both, so a
    // failed build leaves them empty and PrintList falls back to the date boxes.
    m_totals = *built;
    m_period = QStringLiteral("( 검색기간: ") + from + QStringLiteral(" - ") + to + QStringLiteral(" )");
    return true;
}

void ClientLedgerWindow::RefreshSheet() {
    const BusyCursor busy;
    // Grid, totals and period are all cleared before the build, so a failed build leaves an empty
    // grid with nothing stale in it.
    spList->setMaxRows(0);
    m_totals = {};
    m_period.clear();
    if (!CreateReport()) return;
    const auto rows = statements::LoadLedger(m_books.report);
    if (!rows) {
        ShowDbFailure(rows.failure());
        return;
    }
    const Cols& c = colsOf(m_side);
    const int dp = appState().gDecimalPlaces;
    spList->setReDraw(false);
    FillListRows(*spList, *rows, [&](int r, const statements::LedgerRow& x) {
        using K = statements::LedgerRowKind;
        // Carry-forward and credit rows show only the amounts they carry.
        auto money = [&](const CurrencyTotal& v) {
            // On carry and credit rows a zero amount is left blank; debit rows show zeros. For
            // example, a credit row with paid 50000 and gross 0 shows only 50000.
            return x.kind != K::Debit && v == CurrencyTotal() ? QString() : v.toPlainString();
        };
        SetRowTexts(*spList, r, 1, {x.code, x.name, x.date, x.item});
        if (c.qty) {
            // Quantity and price are blank on carry and credit rows unless they are non-zero.
            spList->SetText(c.qty, r, x.kind == K::Debit || x.quantity != 0 ? Spread::FormatNumber(x.quantity, dp, false) : QString());
            spList->SetText(c.price, r, x.kind == K::Debit || x.price != Currency() ? MoneyText(x.price, dp, false) : QString());
        }
        spList->SetText(c.gross, r, money(x.gross));
        spList->SetText(c.dc, r, money(x.discount));
        spList->SetText(c.paid, r, money(x.paid));
        // The running balance is shown on every row, zero included.
        spList->SetText(c.balance, r, x.balance.toPlainString());
        if (x.kind != K::Debit) {
            // Column -1 addresses the whole row, so the foreground colour applies to every cell of
            // row r.
            spList->setCol(-1);
            spList->setRow(r);
            spList->setForeColor(x.kind == K::Carry ? kCarryFore : kCreditFore);
        }
    });
    AddTotalRow(*spList, 2, true);
    for (int col : c.sums) SetSumFormula(*spList, col);
    // The totals row is last at this point; its index is read before the subtotal rows are
    // inserted.
    const int last = spList->MaxRows();
    // The carried total goes into the item column of the totals row because no summed column holds
    // it.
    spList->SetText(c.item, last, QStringLiteral("이월: ") + carryText(m_totals.carry));
    spList->SetText(c.balance, last, m_totals.close.toPlainString());
    InsertSubTotal(*spList, {.keyCol = 1,
                             .sumCols = c.sums,
                             .labelCol = 2,
                             .copyCol = c.balance,
                             .startRow = 1,
                             .hasTotal = true,
                             .bold = true});
    spList->setReDraw(true);
    // Drawn again: the figures, subtotals and totals fitted now, never shown as "#".
    FitFigureColumns(*spList, {c.qty, c.price, c.gross, c.dc, c.paid, c.balance});
    // More than one row means at least one ledger row besides the totals row.
    if (spList->MaxRows() > 1 && isVisible()) spList->setFocus();
    // Shown whole, as every list shows a sum past the range; told, since no box takes it.
    if (m_totals.pastRange) MsgInfo(TotalRangeText(), QString(), this);
}

CustomerLedgerWindow::CustomerLedgerWindow(const statements::Connections& books, QWidget* parent)
    : ClientLedgerWindow(books, statements::Side::Customer, kFormName, parent) {
    // The caption stands before the dates, in their row.
    auto* pnlDate = MakeBoxCaption(QStringLiteral("검색일"), pnlSearch);
    // The caption is inserted at the date bar's own index, which puts it directly before the
    // dates.
    firstRow()->insertWidget(firstRow()->indexOf(dateBar), pnlDate);
    // The caption's room comes from the name box, so that the row still fits a 1024-pixel screen.
    txtClient->setFixedWidth(txtClient->width() - pnlDate->sizeHint().width() - 6);
    btnExcel = new QPushButton(QStringLiteral("엑셀(F7)"), pnlSearch);
    btnPrint = new QPushButton(QStringLiteral("인쇄(F8)"), pnlSearch);
    buttonRow()->addWidget(btnExcel);
    buttonRow()->addWidget(btnPrint);
    // Both buttons exist only on the customer window; the supplier ledger neither prints nor
    // exports.
    connect(btnExcel, &QPushButton::clicked, this, &CustomerLedgerWindow::ExportList);
    connect(btnPrint, &QPushButton::clicked, this, &CustomerLedgerWindow::PrintList);
}

void CustomerLedgerWindow::PrintList() {
    if (!checkDates()) return;
    GridPrinter* printer = gGridPrinter();
    if (!printer) return;
    printer->print(*spList, {.formName = QString::fromLatin1(kFormName),
                             .caption = QStringLiteral("거래처 원장"),
                             .storeName = GetStoreName(),
                             // The period the rows on screen were built for, not what the boxes hold now.
                             .period = m_period.isEmpty() ? QStringLiteral("( 검색기간: ") + dateBar->text(0) +
                                                                QStringLiteral(" - ") + dateBar->text(1) +
                                                                QStringLiteral(" )")
                                                          : m_period,
                             .orientation = 2,
                             .marginLeft = 0.4,
                             .marginRight = 0.1,
                             .marginTop = 0.5,
                             .marginBottom = 0.5});
}

void CustomerLedgerWindow::ExportList() {
    // Exports only after the date boxes pass their check.
    if (checkDates()) ExportToExcelFile(*spList, QStringLiteral("Sheet1"), true, false);
}

// The supplier window adds nothing to the shared ledger window except its side and form name.
SupplierLedgerWindow::SupplierLedgerWindow(const statements::Connections& books, QWidget* parent)
    : ClientLedgerWindow(books, statements::Side::Supplier, kFormName, parent) {}

}  // namespace pel
