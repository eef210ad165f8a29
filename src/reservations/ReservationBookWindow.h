#pragma once
// The reservation book (form name "FrmReservation", "예약등록"): the reservations dated in a
// period, for every customer or one name, edited in the grid. The last row is the entry row: a
// reservation is stored once its customer is entered, and each later cell edit writes its field.
// Each write and delete names the reservation as the book shows it: one changed elsewhere
// meanwhile (or another stored under its key) is refused and the book reloaded.
#include <unordered_map>

#include <QString>
#include <QWidget>

#include "db/Sql.h"
#include "reservations/ReservationData.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace pel {

class DateRangeBar;
class Spread;

class ReservationBookWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmReservation";
    // Grid columns.
    enum Col {
        cRDate = 1, cRTime, cDate, cTime, cName, cTelNum, cMemo, cMemNum, cTableNum, cEarnest, cMoneyLeft, cCode
    };

    // Works on db (the credit database).
    explicit ReservationBookWindow(sql::Database& db, QWidget* parent = nullptr);
    ~ReservationBookWindow() override;

    void RefreshSheet();
    void ActionDelete();
    // The code of a grid row (-2 = the active row); 0 for the entry row or an empty grid.
    qint64 GetRowCode(int row) const;
    QString lastValidDate() const { return m_lastValidDate; }

    QLabel* pnlTitle;
    QLineEdit* txtClient;
    QLabel* SSPanel2;
    DateRangeBar* dateBar;
    QPushButton* btnView;
    QPushButton* btnDelete;
    QPushButton* btnClose;
    Spread* spList;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitSheet();
    void AddEntryRow();
    void lockStoredRow(int row);
    // The end of a cell edit, run after the editor has closed.
    void cellEdited(int col, int row, const QString& oldText);
    void putCell(int col, int row, const QString& text);
    bool goesOn(int col, int row, bool changed, bool enter) const;
    // True when the typed entry is refused.
    bool EditOffCol(const QString& text, int row);
    bool EditOffTableCol(const QString& text, int row, int col);
    void storeEntryRow(int col, int row, const QString& oldText);
    // False when the reservation was changed elsewhere and the book reloaded.
    bool writeStoredCell(int col, int row, const QString& oldText);
    // The stored reservation of code as the book shows it; one it never read stands for no stored one.
    reservations::Reservation shownRow(qint64 code) const;
    // Says that the reservation shown was changed elsewhere, and reads the book again.
    void reloadChanged();
    QString clientPhone(const QString& code);
    // The name filter's search; false keeps the user in the box.
    bool searchClient();

    sql::Database& m_db;
    // Each stored reservation as read or last written, by key: what its edits and its delete check.
    std::unordered_map<qint64, reservations::Reservation> m_shown;
    QString m_lastValidDate;
    QString m_oldText;
    bool m_enter = false;
    bool m_activated = false;
    bool m_searching = false;
    bool m_reloading = false;  // reading the book again after a refused write
};

}  // namespace pel
