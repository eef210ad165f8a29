#pragma once
// The balance lists: per client the carried balance, the period's debits and credits and the
// balance at its end, with a totals row that a header-click sort leaves last.
// CustomerBalanceWindow (form FrmListBalance_Credit, "고객별 미수금 현황") lists receivables,
// SupplierBalanceWindow (form FrmListBalance, "매입처별 미불금 현황") payables. The choice to list
// zero balances too is one setting for both.
#include "common/ListWindow.h"
#include "statements/StatementsDb.h"

class QCheckBox;
class QLabel;

namespace pel {

class CodeBox;

class BalanceListWindow : public ListWindow {
    Q_OBJECT
public:
    ~BalanceListWindow() override;
    // Builds the list and shows it; the grid stays empty when the build fails.
    void RefreshSheet() override;

    QLabel* pnlTitle = nullptr;
    CodeBox* txtClient = nullptr;
    QCheckBox* chkAll = nullptr;

protected:
    BalanceListWindow(const statements::Connections& books, statements::Side side, const char* formName, const QString& caption,
                      QWidget* parent);
    void viewClicked() override;

private:
    void InitSheet();
    void onAllClicked(bool checked);
    statements::Connections m_books;
    statements::Side m_side;
    QString m_formName;
};

class CustomerBalanceWindow : public BalanceListWindow {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmListBalance_Credit";
    explicit CustomerBalanceWindow(const statements::Connections& books, QWidget* parent = nullptr);
};

class SupplierBalanceWindow : public BalanceListWindow {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmListBalance";
    explicit SupplierBalanceWindow(const statements::Connections& books, QWidget* parent = nullptr);
};

// The setting both lists share: "1" (the default) lists zero balances too.
inline const QString kZeroBalanceKey = QStringLiteral("미수금전체체크");

}  // namespace pel
