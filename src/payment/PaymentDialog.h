#pragma once
// The payment screen (form name "FrmDeposit", "테이블 계산") and its card picker (form name
// "frmCardView", "카드선택"). The screen settles one table: the amount due, cash with D/C or a card
// with its fee and a cash part, the change, credit for all or part of the sale, the receipt and
// drawer choices; 확인 closes the sale (payment/SaleClosing.h). The same screen corrects a stored
// payment (EditMode), rewriting only its payment rows under its own stamp.
//
// A credit taken through the credit dialog is only booked when the sale closes, in the same
// transaction: cancelling the screen leaves no credit behind.
#include <functional>
#include <optional>
#include <vector>

#include <QDialog>
#include <QString>

#include "db/Currency.h"
#include "db/Sql.h"
#include "payment/CardFees.h"
#include "payment/CounterSeams.h"
#include "payment/SaleClosing.h"
#include "tables/TableService.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pel {

class TableMapView;

class CardPickerDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr auto kFormName = "frmCardView";
    explicit CardPickerDialog(sql::Database& db, QWidget* parent = nullptr);

    // A card button: reads the card of that code; a code without a card is told and the picker
    // stays open.
    void cardClicked(int code);

    // The card taken, if any; cancelled() when 취소(&X) was pressed (the close box sets neither).
    const std::optional<payment::CardRow>& picked() const { return m_picked; }
    bool cancelled() const { return m_cancelled; }

    QLabel* pnlGubun;
    QPushButton* Card[payment::kCardButtons + 1];  // 1..13
    QPushButton* Command1;

private:
    sql::Database& m_db;
    std::optional<payment::CardRow> m_picked;
    bool m_cancelled = false;
};

class PaymentDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmDeposit";
    enum Box { boxDue = 0, boxReceived = 1, boxSecond = 2, boxChange = 3 };

    // map: the table map whose buttons a closed sale resets (may be null).
    // db is the main database the sale closes on; credit the credit book a credit part is booked in.
    PaymentDialog(sql::Database& db, sql::Database& credit, TableMapView* map, QWidget* parent = nullptr);

    // The board behind the screen read again: gives the party it then shows.
    using BoardReload = std::function<tables::PartyShown()>;
    // A new payment of table tableNo; shown: the party the menu board showed, which the sale then
    // closes only while the table still holds it with just the lines listed. Refused because the
    // lines changed (DueChanged), the screen has the board read itself again (reloadBoard; without
    // one it reads the table as a board does) and shows the due of what is then listed, which the
    // next 확인 goes with.
    void InitForm(int tableNo, const tables::PartyShown& shown, BoardReload reloadBoard = {});
    // The correction of the stored payment of stamp and table. False, told, when it could not be
    // read or is no longer stored (deleted at another station since the list showed it).
    bool EditMode(const QString& dealDate, int tableNo);

    // 현금 / 카드. From the user (and once the screen shows) 카드 opens the card picker.
    void chooseKind(payment::PayKind kind);
    void creditClicked();  // 외상
    // 확인, or a credit covering the rest: closes the sale or saves the correction. True when it was
    // saved and the screen closed.
    bool Proc_Save();

    // Change and the card's cash part from the boxes, as focus moves through the two amount boxes.
    void recompute(int box);

    int tableNo() const { return m_table; }
    // The screen was closed because the table no longer holds the party the board showed: the
    // board shows what is stored.
    bool partyChanged() const { return m_partyChanged; }
    bool editMode() const { return m_editMode; }
    long pickedCard() const { return m_cardCode; }
    const std::vector<payment::PendingCredit>& pendingCredits() const { return m_credits; }

    QLabel* pnlGubun;
    QCheckBox* ChkNonKum;
    QLabel* CardName;
    QLineEdit* Text1;  // hidden: the picked card's fee
    QRadioButton* OptGubun[2];
    QPushButton* cmdCredit;
    QLabel* SumKum;
    QLabel* Dep;
    QLabel* DC;
    QLabel* SSPanel3;
    QLineEdit* txtInput[4];
    QCheckBox* chkOpenCashDrawer;
    QPushButton* btnSave;
    QPushButton* Command1;

    void done(int r) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    payment::PayKind kind() const;
    Currency boxMoney(int box) const;
    std::optional<Currency> readBox(int box);
    QString boxCaption(int box) const;
    bool correctionUnchanged() const;
    Currency creditTotal() const;
    void setBox(int box, Currency value);
    void openKeypad(int box);
    void openCardPicker();
    void showDue();
    // Reads the table's due and shows it on the screen and on the pole display.
    void takeDue();
    void reloadParty();
    void tellChangeRange();

    sql::Database& m_db;
    sql::Database& m_credit;
    TableMapView* m_map;
    int m_table = 0;
    bool m_editMode = false;
    QString m_stamp;
    std::optional<payment::CardTotalKey> m_oldCard;
    std::optional<payment::StoredPayment> m_shownPayment;  // as the correction read it
    // The stored payment as the correction showed it: the box texts, the kind and the card.
    QString m_loaded[4];
    payment::PayKind m_loadedKind = payment::PayKind::Cash;
    long m_loadedCard = 0;
    long m_cardCode = 0;  // picked on this screen
    double m_feePercent = 0;
    Currency m_due;
    tables::PartyShown m_party;
    BoardReload m_reloadBoard;
    bool m_partyChanged = false;
    QString m_rangeTold;  // the boxes' figures whose change past the money range was told
    std::vector<payment::PendingCredit> m_credits;
    bool m_quiet = false;     // the option is being set by the program
    bool m_unloaded = false;  // the pole display was given back
};

// The correction of a stored payment, for the collection list: the screen in correction mode on
// the main database db and the credit database credit, placed below anchor; true when the payment
// was saved.
bool OpenPaymentCorrection(sql::Database& db, sql::Database& credit, const QString& dealDate, int tableNo,
                           QWidget* anchor);

}  // namespace pel
