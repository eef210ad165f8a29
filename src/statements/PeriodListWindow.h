#pragma once
// The period lists: the frame they share (the period of two dates and two times of day, the three
// sort options that move their key to the first column, the kind filter, subtotals per first key
// and the totals line) and the two lists. CollectionListWindow (form FrmListReceipts, "기간 수금현황")
// lists the payments at the counter and opens a payment's correction; SalesListWindow (form
// FrmListSale, "기간 매출현황") lists the sales history per stamp, table and product, prints and exports.
#include <functional>

#include "common/ListWindow.h"
#include "statements/PeriodLists.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pel {

class CodeBox;

class PeriodListWindow : public ListWindow {
    Q_OBJECT
public:
    QLineEdit* txtTime[2] = {nullptr, nullptr};
    QRadioButton* optKey[3] = {nullptr, nullptr, nullptr};
    QComboBox* cmbType = nullptr;

    // The column (1..4) that shows key now.
    int keyColumn(statements::ListKey key) const { return m_order.columnOf(key); }
    // The stamp bounds of the period, the date boxes completed first; false (after the message)
    // when a date or a time box holds none.
    bool periodBounds(QString& from, QString& to);
    // F4: deletes the active line's rows.
    virtual void DeleteSelected() = 0;

protected:
    struct Columns {
        std::array<const char*, 4> headers;  // by key: date, time, table, fourth
        std::array<double, 4> widths;
    };
    PeriodListWindow(sql::Database& basic, const Layout& layout, const Columns& keyCols, const QString& fourthOption,
                     const QStringList& kinds, int initialKind, QWidget* parent);
    // The key columns' headers, widths and merge for the current order.
    void SetKeyColMerge();
    // The data line's texts of the key columns at their current places.
    void putKeys(int row, const QString& stamp, const QString& table, const QString& fourth);
    // Totals line, its sums and the subtotals per first key.
    void addTotals(const std::vector<int>& sumCols);
    // After lines left the list: its subtotals and totals made again from the lines that stay.
    void retotal();
    void chooseKey(int option);
    bool checkTime(int i);
    int kind() const;  // -1 every kind

    sql::Database& m_basic;  // the main book the lists read and delete on
    statements::KeyOrder m_order;
    Columns m_keyCols;
    std::vector<int> m_sumCols;  // the columns the totals line sums
    bool m_filling = false;  // a list still coming in: nothing else may touch the grid

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class CollectionListWindow : public PeriodListWindow {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmListReceipts";
    explicit CollectionListWindow(sql::Database& basic, QWidget* parent = nullptr);

    void RefreshSheet() override;
    void DeleteSelected() override;
    // Double click on a data line: the payment's correction, then the list again.
    void CorrectLine(int row);

    // Opens the payment screen in correction mode for the payment with stamp and table, placed
    // below the given control, and returns once it has closed. Set by the payment screen's
    // registration; without it a double click does nothing.
    using CorrectionHook = std::function<void(QWidget* below, const QString& stamp, qint64 table)>;
    static void SetCorrectionHook(CorrectionHook hook);

    QLabel* Label1 = nullptr;

private:
    // The lines the list shows, as read, each with the parts of its payment that the kind filter
    // left out: a delete passes the payment, every part of it, as read.
    std::vector<statements::ReceiptLine> m_lines;
};

class SalesListWindow : public PeriodListWindow {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmListSale";
    explicit SalesListWindow(sql::Database& basic, QWidget* parent = nullptr);

    // Streams the lines into the grid; the window stays responsive while it fills.
    void RefreshSheet() override;
    void DeleteSelected() override;
    void PrintList();
    void ExportList();
    bool filling() const { return m_filling; }

    CodeBox* txtProduct = nullptr;
    QPushButton* btnExcel = nullptr;
    QPushButton* btnPrint = nullptr;

protected:
    void viewClicked() override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool m_closing = false;
    int m_listedKind = -1;  // the kind the list was read with: a delete takes the rows of that kind
    QString m_listedPeriod;  // "( 검색기간: … )" of the period the list was read with, for its print
};

}  // namespace pel
