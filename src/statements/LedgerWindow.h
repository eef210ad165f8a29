#pragma once
// "거래처 원장": the client ledger of a period, each client's carried balance, movements with the
// running balance and a subtotal, and the totals. CustomerLedgerWindow (form FrmListLedger_Credit)
// reads the credit book and prints and exports; SupplierLedgerWindow (form FrmListLedger) reads
// the purchases and payments.
#include "common/ListWindow.h"
#include "statements/Ledger.h"

class QLabel;
class QPushButton;

namespace pel {

class CodeBox;

class ClientLedgerWindow : public ListWindow {
    Q_OBJECT
public:
    ~ClientLedgerWindow() override;

    // Builds the ledger and shows it; the grid stays empty when the build fails.
    void RefreshSheet() override;
    // The period text of the ledger on screen, as printed.
    QString periodText() const { return m_period; }
    const statements::LedgerTotals& totals() const { return m_totals; }

    QLabel* pnlTitle = nullptr;
    CodeBox* txtClient = nullptr;

protected:
    ClientLedgerWindow(const statements::Connections& books, statements::Side side, const char* formName, QWidget* parent);
    void viewClicked() override;

    statements::Connections m_books;
    statements::Side m_side;
    QString m_formName;
    QString m_period;

private:
    void InitSheet();
    bool CreateReport();
    statements::LedgerTotals m_totals;
};

class CustomerLedgerWindow : public ClientLedgerWindow {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmListLedger_Credit";
    explicit CustomerLedgerWindow(const statements::Connections& books, QWidget* parent = nullptr);

    // The grid to the grid printer, under the period the ledger was built for.
    void PrintList();
    // The grid to a spreadsheet file.
    void ExportList();

    QPushButton* btnExcel = nullptr;
    QPushButton* btnPrint = nullptr;
};

class SupplierLedgerWindow : public ClientLedgerWindow {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmListLedger";
    explicit SupplierLedgerWindow(const statements::Connections& books, QWidget* parent = nullptr);
};

}  // namespace pel
