#pragma once
// The daily closing (the main window's "mnuTotalKum") and the current takings window (form
// FrmMaeChul, the table map's "현재매상").
#include <QDialog>

namespace pel::sql {
class Database;
}

class QLineEdit;
class QPushButton;

namespace pel {

// The daily closing: the administrator password, no open order lines, the closing time asked
// until it is later than the last closing and not in the future, then the closing recorded and the
// settlement summary of the period it closes shown.
void RunDayClose(sql::Database& basic, QWidget* parent = nullptr);

// "현재 매출 정보" (form FrmMaeChul): what was taken since the last closing and what the tables still owe.
class CurrentTakingsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmMaeChul";

    explicit CurrentTakingsDialog(sql::Database& basic, QWidget* parent = nullptr);
    // Reads and shows the three figures; a failed read shows its box and leaves what is shown.
    void InitForm();

    QLineEdit* txtInput[3];  // 받은 금액, D/C 금액, 받을 금액
    QPushButton* btnSave;

private:
    sql::Database& m_basic;
};

}  // namespace pel
