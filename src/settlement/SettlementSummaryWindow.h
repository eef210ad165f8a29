#pragma once
// "결산 현황" (form frmMagamView): one settlement period between two closing stamps: the items sold
// and served with their value, the card takings per card and the twelve settlement figures; the
// sold quantities can be corrected (결산수정), a closing cancelled (결산취소) and the report printed.
#include <map>

#include <QDialog>

#include "settlement/Settlement.h"

class QComboBox;
class QLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pel {

class Spread;

class SettlementSummaryWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr auto kFormName = "frmMagamView";

    // basic holds the closings and sales, credit the credit book the figures include.
    SettlementSummaryWindow(sql::Database& basic, sql::Database& credit, QWidget* parent = nullptr);
    // The period of the latest closing, searched; today without a search when there is no closing.
    void InitForm();
    void Search();

    QLineEdit* txtDate[2];
    QComboBox* cmbTime[2];
    QPushButton* btnSearch;
    QPushButton* vaBtn1;
    Spread* grdList;   // sold items: 메뉴명, 판매량, 금액, code
    Spread* grdList2;  // service items
    Spread* grdList3;  // cards
    QLabel* pnlCaption;
    QLineEdit* txtInput[12];
    QPushButton* cmdHelp[3];
    QPushButton* Modify;
    QPushButton* CanCle;
    QPushButton* Printing;

    // The pending cash correction of the quantity edits.
    Currency cashDiff() const { return m_cashDiff; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The parts of the window, built once by the constructor, each returning its layout.
    QLayout* buildPeriodBar();
    QLayout* buildItemGrids();
    QLayout* buildFigures();
    QLayout* buildActions();
    void connectActions();
    void FillTimeList(int index);
    void ClearView();
    void showBoxes();
    void showPeriod(const settlement::Period& p);
    void setDate(int index, const QString& date);
    void selectTime(int index, const QString& time);
    // Box i gets back the date and closing time of the period the figures show; before any
    // search, its last valid date.
    void putBackDate(int i);
    // Both date boxes hold a date; otherwise both get back the period searched (putBackDate; before
    // any search, only a box without a date), the first without a date takes the focus, and the
    // answer is false.
    bool datesChecked();
    settlement::Period boxPeriod() const;
    void quantityEdited(int row, const QString& before);
    void gridKey(int& key);
    void saveCorrection();
    void cancelSettlement();
    void printReport();

    sql::Database& m_basic;
    sql::Database& m_credit;
    settlement::Boxes m_box{};  // as the search showed them (a saved correction searches again)
    Currency m_cashDiff;
    QString m_cellBefore;
    QString m_lastDate[2];
    settlement::Period m_searched;  // the period the grids and figures show
    // Each sold item's quantity as the search showed it (by code): a correction sends only what
    // was changed from it, checked against the store.
    std::map<QString, Decimal4> m_shownSold;
    // The closing the search read with its corrections: a cancellation takes back only these.
    std::optional<settlement::ClosingRecord> m_closing;
};

}  // namespace pel
