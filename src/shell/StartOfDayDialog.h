#pragma once
// "시작 설정" (form FrmUser): the start-of-day settings (table count, starting cash, ticket copies, the guest-count
// prompt). Saving opens the table map, and the reservation book when there are reservations for
// today, through their registered openers "FrmTrade" and "FrmReservation".
#include <array>
#include <functional>
#include <optional>

#include <QDialog>

#include "db/Sql.h"
#include "shell/StartOfDay.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace pel {

// The on-screen keypad (it comes with table service): writes a whole number into target, or, for a
// money box (money given), an amount of at most `decimals` places, refused beyond them in the
// sentence that names `field` (the box's caption without brackets: "시작 금액"). Placed just below anchor, left edges aligned. Without one the boxes
// take typed numbers.
struct KeypadMoney {
    QString field;
    int decimals = 0;
};
using NumberKeypad = std::function<void(QLineEdit* target, const QString& caption, QWidget* anchor,
                                        const std::optional<KeypadMoney>& money)>;
void SetNumberKeypad(NumberKeypad keypad);

class StartOfDayDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmUser";

    // Works on db (the main database); the reservation book is read from creditDb.
    StartOfDayDialog(sql::Database& db, sql::Database& creditDb, QWidget* parent = nullptr);

    QLineEdit* tableCountBox;
    QLineEdit* startingCashBox;
    QLineEdit* ticketCopiesBox;
    QCheckBox* autoGuestCountBox;
    QPushButton* saveButton;
    QLineEdit* keypadAnchor;    // hidden; the keypad opens below it

    // The save button: true when everything was stored and the window closed.
    bool Save();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void LoadValues();
    sql::Database& m_db;
    sql::Database& m_creditDb;
    std::array<QLineEdit*, 3> m_boxes{};  // the three boxes above, top to bottom
    std::optional<StartOfDayRecord> m_loaded;  // the Init row as the boxes were given it (nullopt: none)
    QString m_loadedCash;                 // the stored starting cash as the box was given it
};

}  // namespace pel
