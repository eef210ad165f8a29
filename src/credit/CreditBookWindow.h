#pragma once
// "외상등록" (form FrmCredit): the credit book. Lists the credit sales of a period, for all customers
// or one, in an editable grid whose last row is the entry row; a totals strip under it shows the
// sums and the balance of the current row's customer. There is no save button: a new credit is
// booked as soon as the entry row has a date and a customer, and every changed cell of a stored
// row is written (with the balance move it causes) when its edit ends. Each write and delete names
// the row as the book shows it, and a customer cell the customer as picked: a row changed
// elsewhere meanwhile (or another booked under its key), or a customer whose code another holds
// now, is refused and the book reloaded.
#include <optional>
#include <unordered_map>

#include <QWidget>

#include "credit/CreditBook.h"

class QPushButton;
class QLabel;

namespace pel {

class CodeBox;
class DateRangeBar;
class Spread;

namespace credit {

class CreditBookWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmCredit";
    enum Col { cCode = 1, cDate, cClient, cName, cDetail, cPrice, cDc, cTotal, cMemo, cSumPrice, cSumDc, cSumTotal };

    explicit CreditBookWindow(sql::Database& db, QWidget* parent = nullptr);

    void RefreshSheet();
    void ActionDelete();
    void ActionReceive();
    // The key of a row (-2: the active row); 0 for the entry row or an empty grid.
    long GetRowCode(int row) const;
    QString GetRowClientCode(int row) const;
    // "[name]의 최종잔액: n" of the customer into the strip; an empty code changes nothing.
    void DispClientBalance(const QString& code);
    QString lastValidDate() const { return m_lastDate; }

    QLabel* pnlTitle;
    CodeBox* txtClient;
    DateRangeBar* dateBar;
    QPushButton* btnView;
    QPushButton* btnDelete;
    QPushButton* btnReceive;
    QPushButton* btnClose;
    Spread* spList;
    Spread* spTotal;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void InitSheet();
    void AddEntryRow();
    void SetTotalFormulas();
    void copySums();
    void onEditMode(int col, int row, int mode, bool changed);
    struct EditEnd {
        int col = 0, row = 0;
        bool changed = false, enter = false;
        QString oldText, oldClient;
    };
    void editEnded(const EditEnd& e);
    void onLeaveCell(int col, int row, int newCol, int newRow, bool& cancel);
    // Resolves the typed customer into the row's code and name cells; true when none was taken.
    bool EditOffCol(const QString& text, int row);
    void restore(const EditEnd& e);
    // Reads the text of a stored row's cell into its typed value and writes it: the write's result,
    // not yet told, or nothing when the typed value is refused (its box shown).
    std::optional<Result<CreditWrite>> writeCell(long code, int col, int row, const QString& text);
    // The stored row of code as the book shows it; a row it never read stands for no stored one.
    CreditRow shownRow(long code) const;
    // The balance line after a write, delete or reload that acted on the row of code: the customer
    // of the current row, or, on the entry row, of the row of code as it now stands (as shown,
    // shownClient, when it is gone), with the balance stored now.
    void showBalanceAfter(long code, const QString& shownClient);
    // Tells a refused write or delete; a row changed elsewhere, or a customer picked whose code
    // another holds now, reloads the book. False for a refusal.
    template <class T>
    bool told(const Result<T>& r);
    static bool reloaded(Refusal why);
    // The customer of a row as the row shows it picked (its code and name cells).
    Picked pickedOn(int row) const;

    sql::Database& m_db;
    // Each stored row as read or last written, by key: what its edits and its delete check.
    std::unordered_map<long, CreditRow> m_shown;
    QString m_lastDate;
    bool m_activated = false;
    bool m_enter = false;
    QString m_oldText;
    QString m_oldClient;  // the code cell when the customer cell's edit began
};

}  // namespace credit
}  // namespace pel
