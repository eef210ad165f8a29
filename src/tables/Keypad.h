#pragma once
// The on-screen keypad (form name "Frminputnum"): a small modal number pad with large buttons for
// every number the counter needs. A caller prepares it (InitForm), points it at a text target
// (SetObject), places it and shows it through runModal. In number mode it only writes the number
// back; in order mode it also enters an order line through an OrderEntrySink, which the menu board
// implements, so the keypad does not depend on the board. Counts are whole; a money box's keypad
// (SetMoney) takes the decimals the setting allows and has a point key for them.
#include <functional>
#include <optional>

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pel {

// Anything with a settable text: a line edit, a label, a hidden box of a screen.
struct TextTarget {
    std::function<void(const QString&)> set;
    std::function<QString()> get;
    explicit operator bool() const { return static_cast<bool>(set); }
    static TextTarget of(QLineEdit* box);
    static TextTarget of(QLabel* label);
};

// What order mode needs of the menu board.
class OrderEntrySink {
public:
    virtual ~OrderEntrySink() = default;
    virtual void setAutoClose(bool on) = 0;
    // Enters one order line from the chosen product and the target; service says which keypad
    // button was pressed, so a product whose name holds "서비스" is never free by accident.
    // announcement (the quantity shown and "  (주문)" or "  (서비스)") follows the product on the
    // board's status line once the line is stored, and only then.
    virtual void enterOrder(bool service, const QString& announcement) = 0;
};

class OnScreenKeypad : public QDialog {
    Q_OBJECT
public:
    static constexpr auto kFormName = "Frminputnum";
    static constexpr long long kLargest = 2147483647;
    enum Mode : int { NumberMode = 0, OrderMode = 1 };

    explicit OnScreenKeypad(QWidget* parent = nullptr);

    // Clears the target, takes the mode (0 number, any other order), caption cap, shows defaultNum.
    // A window placed lower than 6600 twips is lifted to it. The pad is for a whole count again.
    void InitForm(const QString& cap, int mode, long long defaultNum = 0);
    // A money box's amount instead of a count (number mode, after InitForm, before SetObject):
    // field names the box as its own check does, without brackets ("D/C": the sentence adds them),
    // decimals is the places the setting allows. Above
    // 0 the pad has a point key and takes "." from the keyboard; a place more than decimals (or a
    // point at 0) is refused with the boxes' sentence. The figure SetObject shows, with its own
    // decimals and sign, is given back as it was given unless a key changed it.
    struct Money {
        QString field;
        int decimals = 0;
    };
    void SetMoney(const Money& money);
    // Whether the first digit key adds to the figure SetObject showed or replaces it (an amount
    // shown as a suggestion is typed over, not extended).
    enum class FirstKey { Appends, Replaces };
    // Shows str as a whole number (a money box's figure as it is); target becomes the target unless
    // one is set since InitForm.
    void SetObject(TextTarget target, const QString& str, FirstKey first = FirstKey::Appends);
    void SetObject(QLineEdit* box, const QString& str, FirstKey first = FirstKey::Appends) {
        SetObject(TextTarget::of(box), str, first);
    }
    void setOrderSink(OrderEntrySink* sink) { m_sink = sink; }

    QString shownText() const;  // "#,##0", a money figure with its point and places as typed
    long long shownNumber() const { return m_value; }  // the whole part
    int mode() const { return m_mode; }

    // The buttons, as a hand presses them.
    void pressDigit(int d);
    void pressBack();
    void pressPoint();

    QLabel* pnl;
    QPushButton* cmdNumber[10];
    QPushButton* back;
    QPushButton* point;  // shown only for a money box at a decimals setting above 0
    QPushButton* Service;
    QPushButton* jumun;
    QPushButton* comit;
    QPushButton* reinput;
    QPushButton* exitt;

    // "#,##0" of a whole number.
    static QString FormatWhole(long long v);
    // The whole number of a text as the keypad reads it: separators dropped, a fraction to the
    // nearest whole number (halves to even); empty, letters, negative or too large give 0.
    static long long ReadWhole(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void display(long long v);
    void showFigure();
    bool figureIsZero() const;
    void refuseDecimals();
    void confirm();
    void order(bool service, bool complete);

    TextTarget m_target;
    OrderEntrySink* m_sink = nullptr;
    int m_mode = NumberMode;
    long long m_value = 0;       // the whole part
    bool m_negative = false;     // a money box's figure given below 0 (no key makes one)
    bool m_point = false;        // a money figure with a point: m_fraction holds its places
    QString m_fraction;
    std::optional<Money> m_money;
    bool m_replaceNext = false;  // the next digit starts a new figure
};

// The keypad in number mode on a line edit, as the start-of-day window and the counter screens
// use it: caption, starting text, placed below anchor (PlacePopup mode) unless anchor is null.
// True when the user confirmed (the box then holds the number with separators).
// money: the pad is a money box's (OnScreenKeypad::SetMoney); without it a whole count.
bool RunNumberKeypad(TextTarget target, const QString& caption, const QString& start, const QWidget* anchor,
                     int placeMode, OnScreenKeypad::FirstKey first = OnScreenKeypad::FirstKey::Appends,
                     const std::optional<OnScreenKeypad::Money>& money = std::nullopt);

}  // namespace pel
