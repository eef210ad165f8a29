#pragma once
// "사용자등록": the shop record printed on receipts and bills, the login password and the
// administrator password.
#include <array>

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace pel {

class FrmTrader : public QDialog {
    Q_OBJECT
public:
    explicit FrmTrader(QWidget* parent = nullptr);

    // Fills the boxes from User, Environment and the administrator password.
    void InitForm();

    // Stands for "unchanged" in a password pair; cannot be typed.
    static QString placeholder();

    // Index as the screen numbers its boxes: 0 store name, 3 phone, 5 registration number,
    // 4 representative, 7 business type, 8 business item, 1/2 the login pair (6 unused).
    std::array<QLineEdit*, 9> txtInput{};
    std::array<QLineEdit*, 4> txtPWD{};  // 2/3 the administrator pair (0, 1 unused)
    QPushButton* btnSave;
    QPushButton* Command1;
    QPushButton* cmdAuthority;

    // The save behind 확인; true when everything was stored (the window then closes).
    bool Save();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

// Opens the screen modally (the caller has passed the administrator gate).
void ShowTraderWindow(QWidget* parent = nullptr);

}  // namespace pel
