/*
 * Drives the balance list window. The constructor puts the client box and the zero-balance check
 * box on the search row and lays out the grid. Each view click or check-box click runs
 * RefreshSheet, which builds the scratch table through CreateBalanceList, reads it back through
 * LoadBalanceList and fills the grid with a totals row. The subclass's side picks both the book
 * that is read and the column captions, and the destructor empties the scratch table that the
 * builds leave behind.
 */
#include "statements/BalanceListWindow.h"

#include <tuple>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "common/AppState.h"
#include "common/DateWidgets.h"
#include "common/DbMessages.h"
#include "common/FormHelpers.h"
#include "common/GridHelpers.h"
#include "common/Messages.h"
#include "common/TextHelpers.h"
#include "platform/SettingsStore.h"
#include "platform/Spread.h"
#include "common/CodeBox.h"
#include "statements/BalanceList.h"
#include "statements/ClientBox.h"

namespace pel {

BalanceListWindow::BalanceListWindow(const statements::Connections& books, statements::Side side, const char* formName,
                                     const QString& caption, QWidget* parent)
    : ListWindow({.objectName = QString::fromLatin1(formName), .title = caption,
                  .size = QSize(TwipsToPixelsX(12195), TwipsToPixelsY(9195)), .dateBar = true},
                 parent),
      m_books(books), m_side(side), m_formName(QString::fromLatin1(formName)) {
    // The close button becomes the box's no-check widget, so closing with an unresolved client
    // typed does not stop for it.
    std::tie(pnlTitle, txtClient) = statements::AddClientSearch(*searchRow(), pnlSearch, btnClose, side, books.of(side));
    chkAll = new QCheckBox(QStringLiteral("잔액 0포함"), pnlSearch);
    // Loading the setting stores nothing: only a click does.
    chkAll->setChecked(SettingsStore::get(appState().gAppTitle, kSectionEnv, kZeroBalanceKey, QStringLiteral("1")) !=
                       QStringLiteral("0"));
    searchRow()->addWidget(chkAll);
    connect(chkAll, &QCheckBox::clicked, this, &BalanceListWindow::onAllClicked);
    InitSheet();
}

BalanceListWindow::~BalanceListWindow() {
    // Skipped when the report database is closed; a failing clear is shown to the user rather than
    // returned.
    if (m_books.report.isOpen())
        if (const VoidOutcome cleared = statements::ClearBalanceList(m_books.report); !cleared)
            ShowDbFailure(cleared.failure());
}

CustomerBalanceWindow::CustomerBalanceWindow(const statements::Connections& books, QWidget* parent)
    : BalanceListWindow(books, statements::Side::Customer, kFormName, QStringLiteral("고객별 미수금 현황"), parent) {}

SupplierBalanceWindow::SupplierBalanceWindow(const statements::Connections& books, QWidget* parent)
    : BalanceListWindow(books, statements::Side::Supplier, kFormName, QStringLiteral("매입처별 미불금 현황"), parent) {}

void BalanceListWindow::InitSheet() {
    CommonSpreadDesign(*spList,
                       {.listMode = true, .clearRows = true, .userColAction = true, .rowMode = true, .oddEven = true});
    // Column 1 holds the code at width 0, so it stays in the row but hidden; only the captions
    // differ by side.
    if (m_side == statements::Side::Customer)
        SetListColumns(*spList, {"코드", "고객명", "연락처", "이월", "외상금액", "입금액", "미수금액"},
                       {0, 30.75, 15.62, 12.75, 12.75, 12.62, 13.12});
    else
        SetListColumns(*spList, {"코드", "매입처명", "연락처", "이월", "매입금액", "출금액", "미불금액"},
                       {0, 30.75, 15.62, 12.75, 12.75, 12.62, 13.12});
    for (int c = 4; c <= 7; ++c) SpreadIntegerCol(*spList, c);
}

void BalanceListWindow::viewClicked() {
    // The typed client text is resolved first; if that resolution fails, the list is not rebuilt.
    if (txtClient->checkPendingLeave()) RefreshSheet();
}

void BalanceListWindow::RefreshSheet() {
    if (!checkDates()) return;  // the list stays as it was
    const BusyCursor busy;
    // The grid is emptied before the build, so a failed build or load leaves it empty rather than
    // showing the previous rows.
    spList->setMaxRows(0);
    const VoidOutcome built = statements::CreateBalanceList(m_books.of(m_side), m_books.report, m_side, dateBar->text(0),
                                                            dateBar->text(1), txtClient->code(), m_formName);
    if (!built) {
        ShowDbFailure(built.failure());
        return;
    }
    const auto rows = statements::LoadBalanceList(m_books.report, chkAll->isChecked());
    if (!rows) {
        ShowDbFailure(rows.failure());
        return;
    }
    spList->setReDraw(false);
    FillListRows(*spList, *rows, [&](int r, const statements::BalanceRow& b) {
        SetRowTexts(*spList, r, 1,
                    {b.code, b.name, b.phone, b.carry.toPlainString(), b.debits.toPlainString(),
                     b.credits.toPlainString(), b.balance.toPlainString()});
    });
    // The totals row goes after the data rows, and columns 4 to 7 get sum formulas over them
    // instead of sums worked out here.
    AddTotalRow(*spList, 2, true);
    for (int c = 4; c <= 7; ++c) SetSumFormula(*spList, c);
    spList->setReDraw(true);
    // Drawn again: the balances and their totals fitted now, never shown as "#".
    FitFigureColumns(*spList, {4, 5, 6, 7});
    if (spList->MaxRows() > 1 && isVisible()) spList->setFocus();
    // Shown whole, as every list shows a sum past the range; told, since no box takes it.
    if (statements::PastRange(*rows)) MsgInfo(TotalRangeText(), QString(), this);
}

void BalanceListWindow::onAllClicked(bool checked) {
    // Ignored while the window is hidden. Otherwise the choice is saved as "1" or "0" under the
    // key both lists share, then the list is rebuilt at once.
    if (!isVisible()) return;
    SettingsStore::set(appState().gAppTitle, kSectionEnv, kZeroBalanceKey, checked ? QStringLiteral("1") : QStringLiteral("0"));
    RefreshSheet();
}

}  // namespace pel
