#pragma once
// The menu board (form name "frmmenu", "메뉴판"): where the counter takes the orders of one table.
// Class buttons down the left, the products of the chosen class beside them, and on the right the
// table's order lines, total, order staff and guest count with the buttons that move, merge or
// clear the table. One board serves every table: closing it only hides it, and InitForm paints it
// for the next table. Order lines are entered through the keypad's order mode.
#include <functional>
#include <optional>
#include <vector>

#include <QWidget>

#include "db/Picked.h"
#include "products/ProductRegister.h"
#include "tables/Keypad.h"
#include "tables/TableService.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pel::sql {
class Database;
}

namespace pel {

class Spread;
class TableMapView;

class MenuBoardWindow : public QWidget, public OrderEntrySink {
    Q_OBJECT
public:
    static constexpr auto kFormName = "frmmenu";
    static constexpr int kClassSlots = 15;
    static constexpr int kProductSlots = 80;

    // db is the main database the board reads and writes the tables' orders on.
    MenuBoardWindow(sql::Database& db, TableMapView* map, QWidget* parent = nullptr);

    void InitForm(int tableNo);
    // The grid, the total, the guest count and the staff from one read of the stored rows, and the
    // party the board's writes are checked against (tables::PartyShown) with them.
    void RefreshOrderGrid();
    void classClicked(int index);    // PCls(index)
    void productClicked(int index);  // table(index)
    void gridClicked(int col, int row);
    void validateGuests();
    void staffEntered();  // Enter in the staff box
    void merge();
    void move();
    void clear();
    void closeBoard();  // close button, Esc and 확인: repaint the map's button and hide
    void hideBoard();

    int tableNo() const { return m_table; }
    long long storedGuests() const { return m_storedGuests; }
    bool autoClose() const { return m_autoClose; }
    TableMapView* mapView() const { return m_map; }  // the map whose buttons a payment resets
    const tables::PartyShown& shownParty() const { return m_party; }  // what the order ticket checks

    // OrderEntrySink: the keypad's order buttons.
    void setAutoClose(bool on) override { m_autoClose = on; }
    void enterOrder(bool service, const QString& announcement) override;  // jumun_Click

    // The print and pay buttons open the order-ticket window and the payment screen of later
    // work; until these hooks are set the buttons stay disabled.
    static void SetPrintHook(std::function<void(MenuBoardWindow&, int)> hook);
    static void SetPayHook(std::function<void(MenuBoardWindow&, int)> hook);

    QLabel* pnlGubun;
    std::vector<QPushButton*> PCls;
    std::vector<QPushButton*> table;
    QLabel* SSPanel1;
    QPushButton* btnClose;
    QLineEdit* txtStaff;  // txtinput(9)
    QLineEdit* txtCustNum;
    QCheckBox* chkGroup;
    QLabel* SSPanel2;
    QPushButton* cmdPrint;
    Spread* grdList;
    QLabel* pnlCaption;
    QPushButton* table_move;
    QPushButton* table_merge;
    QPushButton* TClear;
    QPushButton* trade;
    QPushButton* comit;
    QLineEdit* Text1;  // hidden: the keypad's target
    QLineEdit* Text3;  // hidden: the staff picker's target

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildMenuButtons();
    void buildOrderHead();
    void buildOrderGrid();
    void buildBottomButtons();
    void connectActions();

    sql::Database& m_db;
    std::optional<int> askTableNumber(const QString& caption, int& tableCount);
    void refusal(const QString& text);
    // A write refused because another station changed the party or the line: told, then the board
    // shows what is stored.
    void changedElsewhere();
    // Before the payment screen or the ticket dialog opens: whether the table still holds the party
    // shown, for the payment with just the lines listed (told and reloaded when not).
    bool partyStillShown(bool asListed = false);
    // The status line: the product chosen and what was entered for it.
    void showStatus(const QString& name, const QString& entry);
    // The class buttons from the stored classes; false when the read failed (its box shown).
    // sayWhenTooMany: more classes than the board has places for are told (once, when it opens).
    bool showClasses(bool sayWhenTooMany);
    // A product button no longer names the product stored under its code: the class and product
    // buttons are read again (the class shown stays chosen while it is there) and no product is
    // chosen.
    void redrawMenu();

    TableMapView* m_map;
    int m_table = 0;
    long long m_storedGuests = 0;
    tables::PartyShown m_party;
    bool m_autoClose = false;
    QString m_pcode;       // the product of the grid's line being changed (its refusals name it)
    Picked m_picked;       // the product button pressed, as it showed the product: what an order takes
    QString m_shownClass;  // the class whose product buttons are shown
    QString m_statusName, m_statusEntry;  // the status line as shown, before any shortening
    std::vector<QString> m_classCodes;
    std::vector<products::ProductRow> m_products;  // those of the product buttons, which show the names wrapped
};

}  // namespace pel
