#pragma once
// The purchase book (form FrmPurchase, "매입등록"): the purchase lines of a period typed straight
// into a 15-column grid whose last row is always the entry row. A line is stored once its
// supplier and product are chosen; each edited cell then changes the stored line with its stock
// and payable moves (purchase/PurchaseBook.h). Below the grid a totals strip shows the sums and
// the payable of the active line's supplier; F6 pays that supplier. Each write and delete names
// the line as the book shows it: a line changed elsewhere meanwhile (or another stored under its
// key) is refused and the book reloaded.
#include <optional>
#include <unordered_map>

#include <QString>
#include <QWidget>

#include "db/Sql.h"
#include "common/LookupDriver.h"
#include "purchase/PurchaseBook.h"
#include "purchase/PurchaseMessages.h"

class QPushButton;

namespace pel {
class CodeBox;
class DateRangeBar;
class Spread;
}  // namespace pel

namespace pel::purchase {

struct PurchaseLine;

class PurchaseBookWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmPurchase";

    // Grid columns.
    enum Col {
        cCode = 1, cDate, cTCode, cTName, cPCode, cPName, cNorm, cQty, cPrice, cDC, cTotal, cMemo,
        cSumQty, cSumDC, cSumTotal
    };

    explicit PurchaseBookWindow(sql::Database& db, QWidget* parent = nullptr);

    // Reloads the grid for the date range (its boxes completed first) and the supplier filter.
    void RefreshSheet();
    // F4: deletes the active line after asking.
    void ActionDelete();
    // F6: the payment dialog for the active line's supplier.
    void ActionPay();
    // The payable line of a supplier; "" keeps what it shows.
    void DispClientBalance(const QString& code);
    // The date the next entry row takes.
    QString lastDate() const { return sLastDate; }

    CodeBox* txtClient;
    DateRangeBar* dateBar;
    QPushButton* btnView;
    QPushButton* btnDelete;
    QPushButton* btnPay;
    QPushButton* btnClose;
    Spread* spList;
    Spread* spTotal;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void InitSheet();
    void AddEntryRow();
    void SetSumFormulas();
    // The strip's sums from the hidden sum cells; widths stay as they are.
    void showSums();
    // Widens the figure columns for the figures stored lines hold and for their sums. Called only
    // once a figure is stored (or loaded), so a refused one leaves the widths as they were.
    void fitFigures();
    int GetRowCode(int row) const;
    QString GetRowSupplierCode(int row) const;
    // Writes the line's cells; withFormula gives its amount cell the formula again.
    void writeLine(int row, const PurchaseLine& l, bool withFormula = true);

    void onEditMode(int col, int row, int mode, bool changed);
    void onLeaveCell(int col, int row, int newCol, int newRow, bool& cancel);
    void cellEdited(int col, int row, const QString& text, const QString& oldText);
    // Reads a stored line's cell into its typed value and writes it (picked: the supplier or product
    // a name cell resolved to, as the book showed it): the write's result, not yet told, or nothing
    // when the typed value is refused (its box shown).
    std::optional<Result<PurchaseLine>> writeCell(int key, int col, const QString& text, const Picked& picked);
    // After an add refused for its supplier or product (why), the entry row's cells of that one
    // show the record stored under its code now, empty when nobody holds it.
    void showEntryNow(int row, Refusal why, const Picked& supplier, const Picked& product);
    // The stored line of key as the book shows it; a line it never read stands for no stored one.
    PurchaseLine shownLine(int key) const;
    // The balance line after a write, delete or reload that acted on the line of key: the supplier
    // of the current row, or, on the entry row, of the line of key as it now stands (as shown,
    // shownSupplier, when it is gone), with the payable stored now.
    void showBalanceAfter(int key, const QString& shownSupplier);
    // Tells a refused write or delete; a line changed elsewhere reloads the book. False for a refusal.
    template <class T>
    bool told(PurchaseAction action, const Result<T>& r);

    // A typed supplier or product name resolved into code and name; false when nothing was taken.
    bool EditOffCol(const QString& text, LookupKind kind, QString& code, QString& name);

    sql::Database& m_db;
    // Each stored line as read or last written, by key: what its edits and its delete check.
    std::unordered_map<int, PurchaseLine> m_shown;
    QString sLastDate;
    bool bActivated = false;
    bool bUpFromEntryRow = false;
    bool bEnterPressed = false;
    QString sOldText;
};

}  // namespace pel::purchase
