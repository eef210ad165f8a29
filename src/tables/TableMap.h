#pragma once
// The table map (form name "FrmTrade", "테이블 관리"): the counter's main screen. One large button
// per table, twenty to a page in five columns by four rows, a page tab per twenty tables, the
// table's state as the button's colour, and the buttons of seating, joining, refreshing, the cash
// drawer, current takings and the memo pad.
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <QColor>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "tables/TableService.h"

class QLabel;
class QLineEdit;
class QTabBar;

namespace pel::sql {
class Database;
}

namespace pel {

using tables::TableState;

// What the menu board and the payment need of the map: the state, caption and label of a table and
// the repaints they cause. Table numbers from 1.
class TableMapView {
public:
    virtual ~TableMapView() = default;
    virtual TableState state(int tableNo) const = 0;
    virtual void setState(int tableNo, TableState s) = 0;
    virtual QString caption(int tableNo) const = 0;
    virtual void setCaption(int tableNo, const QString& text) = 0;
    virtual QString label(int tableNo) = 0;             // GetTableLabel
    virtual void refreshButton(int tableNo) = 0;        // RefreshTableButton
    virtual void showJoined(int childNo, int parentNo) = 0;  // ShowJoinedTable
    virtual void refreshAll() = 0;  // every button from the stored rows, on the same page
};

// One table button: a caption of several lines, left and top aligned, on the state's colour.
class TableButtonWidget : public QPushButton {
    Q_OBJECT
public:
    explicit TableButtonWidget(QWidget* parent = nullptr) : QPushButton(parent) {}
    void setBack(const QColor& c);
    QColor back() const { return m_back; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor m_back;
};

// The menu board comes with its own window; the map asks this opener to show the board of a table
// (existing = the board shown before, or null) and keeps the board it returns, which closes with it.
using MenuBoardOpener = std::function<QWidget*(class TableMapWindow& map, QWidget* existing, int tableNo)>;
void SetMenuBoardOpener(MenuBoardOpener opener);

// The memo pad comes with its own subsystem; the map asks this reader whether the note holds text
// (nullopt: nothing known, the button keeps its caption). Without a reader the caption stays plain.
using MemoTextReader = std::function<std::optional<bool>()>;
void SetMemoTextReader(MemoTextReader reader);

class TableMapWindow : public QWidget, public TableMapView {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmTrade";
    static constexpr int kPageSize = 20;

    // db is the main database the map reads and seats the tables on.
    explicit TableMapWindow(sql::Database& db, QWidget* parent = nullptr);
    ~TableMapWindow() override;

    // Reads the table count, builds the tabs and buttons and the whole map; shows page 0.
    void InitForm();
    // Every button from the stored orders and joins.
    void Refresh_Data();
    void ShowTablePage(int page);
    // One button (index = table number - 1) from its stored rows; gives what it read, or none
    // when the read failed (its box shown).
    std::optional<tables::TableButton> RefreshTableButton(int index);
    void ShowJoinedTable(int childIndex, int parentNo);
    QString GetTableLabel(int index);
    void DispExistMemo(bool bExist);
    void UpdateMemoIndicator();

    // A click on the button of table index + 1.
    void tableClicked(int index);
    void joinPressed();      // btnHap
    void joinCancelled();    // HapCanCle
    void refreshPressed();   // cmdRefresh / F5

    int tableCount() const { return m_count; }
    int currentPage() const;
    bool joinMode() const { return m_joinMode; }
    bool isSelected(int tableNo) const;
    TableButtonWidget* button(int tableNo) const;  // nullptr outside 1..count
    static QColor stateColor(TableState s);
    QWidget* board() const { return m_board; }

    // TableMapView
    TableState state(int tableNo) const override;
    void setState(int tableNo, TableState s) override;
    QString caption(int tableNo) const override;
    void setCaption(int tableNo, const QString& text) override;
    QString label(int tableNo) override { return GetTableLabel(tableNo - 1); }
    void refreshButton(int tableNo) override { RefreshTableButton(tableNo - 1); }
    void showJoined(int childNo, int parentNo) override { ShowJoinedTable(childNo - 1, parentNo); }
    void refreshAll() override { refreshPressed(); }

    QWidget* sspTable;
    QTabBar* TabStrip1;
    QLineEdit* txtCustNum;  // hidden: carries the guest count from the keypad
    QPushButton* btnHap;
    QPushButton* HapCanCle;
    QLabel* pnlGubun;
    QPushButton* btnSale;
    QPushButton* btnMemo;
    QPushButton* cmdRefresh;
    QPushButton* cmdOpenCashDrawer;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    sql::Database& m_db;
    void seat(int tableNo, const QString& label, const tables::PartyShown& read);
    // The table's stored rows, its button repainted from them; none when the read failed (told).
    std::optional<tables::TableRead> readForClick(int tableNo);
    void openBoard(int tableNo);
    void endJoinMode();
    void layoutButtons();
    void paint(int tableNo, TableState s);

    std::vector<TableButtonWidget*> m_buttons;  // every loaded button; the first m_count in use
    std::vector<TableState> m_states;
    std::vector<bool> m_selected;  // join selection by table number (index 0 unused)
    std::map<int, tables::PartyShown> m_picked;  // each selected table as its click read it
    int m_count = 0;
    bool m_joinMode = false;
    bool m_askGuests = true;
    QPointer<QWidget> m_board;
};

// The map opened by the start-of-day save and its registered opener.
TableMapWindow* OpenTableMap();

// The day close ended every party: the open map, if any, is repainted from the stored rows, and
// its board, whose party ended with the day, is put away.
void ShowDayClosedOnTableMap();

}  // namespace pel
