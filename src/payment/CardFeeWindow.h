#pragma once
// The card-fee register (form name "FrmCard", "카드 수수료 설정"): the card issuers by name with
// their fee in percent. Only the fee can be changed, and the change is written, after an OK/Cancel
// question, to the card of that row's code; the name column is locked.
#include <QString>
#include <QWidget>

namespace pel::sql {
class Database;
}

namespace pel {

class Spread;

class CardFeeWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmCard";
    enum Col { cName = 1, cFee, cCode };

    // db: the main database the cards are kept in.
    explicit CardFeeWindow(sql::Database& db, QWidget* parent = nullptr);

    void InitForm();  // fills the grid

    Spread* grdList;

private:
    sql::Database& m_db;
    void feeEdited(int row, const QString& before);

    QString m_before;  // the fee cell's text when its editing began
};

}  // namespace pel
