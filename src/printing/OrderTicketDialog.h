#pragma once
// The order-ticket dialog (form name "FrmPrint", caption "프린터 선택"): prints the table's
// unprinted order lines on the counter printer, the kitchen printers or both, and closes; the
// bill button prints the table's bill and leaves it open. The font size of tickets printed on a
// page is kept in the setting 폰트크기.
#include <array>

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace pel {
namespace sql {
class Database;
}
class MenuBoardWindow;

namespace printing {

class OrderTicketDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmPrint";

    // board: the menu board behind the dialog (the party it shows, order staff, the entry panel).
    // With a board, nothing prints once the table no longer holds that party (the bill: once it
    // holds other lines than the board listed): the dialog says so and closes.
    OrderTicketDialog(sql::Database& db, MenuBoardWindow* board, QWidget* parent = nullptr);
    void InitForm(int tableNo, int jumun);

    void servicePressed(int index);  // 카운터 / 주방 / 카운터+주방
    void billPressed();
    // Checks the typed font size: 8 to 15 is stored; otherwise the range message, the focus stays
    // in the box and false (the button that was pressed does not act).
    bool acceptFontSize();
    int fontSize() const { return m_fontSize; }

    std::array<QPushButton*, 3> Service{};
    QPushButton* PrnGeSan = nullptr;
    QLineEdit* txtFontSize = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    sql::Database& m_db;
    MenuBoardWindow* m_board;
    int m_table = 0;
    int m_jumun = 0;
    int m_fontSize = 9;
};

// The stored font size: 폰트크기, 9 when missing or outside 8 to 20.
int StoredTicketFontSize();

}  // namespace printing
}  // namespace pel
