#pragma once
// The card-fee register (form name "FrmCard", "카드 수수료 설정"): the card issuers by name with
// their fee in percent. Only the fee can be changed, and the change is written, after an OK/Cancel
// question, to the card of that row's code; the name column is locked.
#include <QString>
#include <QWidget>

namespace pel {

class Spread;

class CardFeeWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmCard";
    enum Col { cName = 1, cFee, cCode };

    explicit CardFeeWindow(QWidget* parent = nullptr);

    void InitForm();  // fills the grid

    Spread* grdList;

private:
    void feeEdited(int row, const QString& before);

    QString m_before;  // the fee cell's text when its editing began
};

}  // namespace pel
