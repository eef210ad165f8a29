#pragma once
// "시작 설정": the start-of-day settings (table count, starting cash, ticket copies, the guest-count
// prompt). Saving opens the table map, and the reservation book when there are reservations for
// today, through their registered openers "FrmTrade" and "FrmReservation".
#include <functional>

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace pel {

// The on-screen keypad (it comes with table service): writes a whole number into target. Placed
// just below anchor, left edges aligned. Without one the boxes take typed numbers.
using NumberKeypad = std::function<void(QLineEdit* target, const QString& caption, QWidget* anchor)>;
void SetNumberKeypad(NumberKeypad keypad);

inline constexpr int kMaxTables = 160;

class FrmUser : public QDialog {
    Q_OBJECT
public:
    explicit FrmUser(QWidget* parent = nullptr);

    QLineEdit* txtInput[3];  // table count, starting cash, ticket copies
    QCheckBox* chkAutoShowCliCnt;
    QPushButton* btnSave;
    QLineEdit* txtAnchor;    // hidden; the keypad opens below it

    // The save button: true when everything was stored and the window closed.
    bool Save();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void LoadValues();
};

}  // namespace pel
