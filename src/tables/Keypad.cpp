#include "tables/Keypad.h"

#include <algorithm>
#include <cmath>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "tables/TableUi.h"
#include "common/FormHelpers.h"
#include "common/Messages.h"
#include "common/TextHelpers.h"
#include "platform/ModalRunner.h"

namespace pel {

TextTarget TextTarget::of(QLineEdit* box) {
    return {[box](const QString& t) { box->setText(t); }, [box] { return box->text(); }};
}

TextTarget TextTarget::of(QLabel* label) {
    return {[label](const QString& t) { label->setText(t); }, [label] { return label->text(); }};
}

namespace {
const QString kNoQuantity = QStringLiteral("수량이 입력되지 않았습니다.");
}  // namespace

OnScreenKeypad::OnScreenKeypad(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("시작 설정"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    pnl = new QLabel(this);
    pnl->setObjectName(QStringLiteral("pnl"));
    pnl->setGeometry(tables::TwipsRect(135, 210, 5115, 585));
    pnl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pnl->setFrameShape(QFrame::Panel);
    pnl->setFrameShadow(QFrame::Sunken);
    pnl->setContentsMargins(8, 0, 8, 0);
    pnl->setFont(tables::CounterFont(18));
    pnl->setStyleSheet(QStringLiteral("QLabel { background: white; color: black; }"));

    auto make = [this](const QString& name, const QString& caption, const QRect& r, double points) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setGeometry(r);
        b->setFont(tables::CounterFont(points));
        b->setFocusPolicy(Qt::NoFocus);  // the keys belong to the pad, not to a focused button
        b->setAutoDefault(false);
        return b;
    };
    const int lefts[3] = {135, 1845, 3555};
    const int tops[3] = {1035, 1980, 2925};
    for (int d = 1; d <= 9; ++d) {
        const int i = d - 1;
        cmdNumber[d] = make(QStringLiteral("cmdNumber_%1").arg(d), QString::number(d),
                            tables::TwipsRect(lefts[i % 3], tops[i / 3], 1710, 945), 18);
    }
    back = make(QStringLiteral("back"), QStringLiteral("←"), tables::TwipsRect(135, 3870, 1710, 960), 18);
    cmdNumber[0] = make(QStringLiteral("cmdNumber_0"), QStringLiteral("0"), tables::TwipsRect(1845, 3870, 3420, 960), 18);
    point = make(QStringLiteral("point"), QStringLiteral("."), tables::TwipsRect(3555, 3870, 1710, 960), 18);
    point->hide();
    Service = make(QStringLiteral("Service"), QStringLiteral("서비스"), tables::TwipsRect(5385, 90, 1635, 945), 15.75);
    jumun = make(QStringLiteral("jumun"), QStringLiteral("주문"), tables::TwipsRect(5385, 1035, 1635, 945), 15.75);
    comit = make(QStringLiteral("comit"), QString(), tables::TwipsRect(5385, 1980, 1635, 945), 15.75);
    reinput = make(QStringLiteral("reinput"), QStringLiteral("재입력"), tables::TwipsRect(5385, 2925, 1635, 945), 15.75);
    exitt = make(QStringLiteral("exitt"), QString(), tables::TwipsRect(5385, 3870, 1635, 960), 15.75);
    Service->hide();
    Service->setStyleSheet(QStringLiteral("QPushButton { color: rgb(192,0,0); }"));

    for (int d = 0; d <= 9; ++d) connect(cmdNumber[d], &QPushButton::clicked, this, [this, d] { pressDigit(d); });
    connect(back, &QPushButton::clicked, this, [this] { pressBack(); });
    connect(point, &QPushButton::clicked, this, [this] { pressPoint(); });
    connect(reinput, &QPushButton::clicked, this, [this] { display(0); });
    connect(exitt, &QPushButton::clicked, this, [this] { reject(); });
    connect(jumun, &QPushButton::clicked, this, [this] {
        if (m_mode != NumberMode) order(false, false);
    });
    connect(Service, &QPushButton::clicked, this, [this] {
        if (m_mode != NumberMode) order(true, false);
    });
    connect(comit, &QPushButton::clicked, this, [this] {
        if (m_mode == NumberMode)
            confirm();
        else
            order(false, true);
    });

    setFixedSize(TwipsToPixelsX(7125), TwipsToPixelsY(4950));
    display(0);
}

QString OnScreenKeypad::FormatWhole(long long v) { return MoneyText(Currency::fromWhole(v), 0, true); }

long long OnScreenKeypad::ReadWhole(const QString& text) {
    const std::optional<Currency> v = ParseMoney(text);
    if (!v || *v < Currency()) return 0;
    const int64_t whole = v->roundedUnits(Rounding::HalfEven);
    return whole > kLargest ? 0 : whole;
}

QString OnScreenKeypad::shownText() const { return pnl->text(); }

void OnScreenKeypad::display(long long v) {
    m_value = v;
    m_negative = false;
    m_point = false;
    m_fraction.clear();
    m_replaceNext = false;
    showFigure();
}

void OnScreenKeypad::showFigure() {
    // Grouped from the digits, never through a double: a figure given with more places than a
    // double keeps reads back as it was given.
    const QString whole = groupThousands(QString::number(m_value));
    const QString text = (m_negative ? QStringLiteral("-") : QString()) + whole +
                         (m_point ? QStringLiteral(".") + m_fraction : QString());
    pnl->setText(text);
    // A long figure (a money box's, with its places) is drawn smaller rather than cut.
    double points = 18;
    pnl->setFont(tables::CounterFont(points));
    while (points > 8 && pnl->minimumSizeHint().width() > pnl->width()) pnl->setFont(tables::CounterFont(--points));
}

bool OnScreenKeypad::figureIsZero() const {
    return m_value == 0 && std::all_of(m_fraction.cbegin(), m_fraction.cend(), [](QChar c) { return c == u'0'; });
}

// The money boxes' own sentence for a place more than the setting allows (a point at none).
void OnScreenKeypad::refuseDecimals() {
    const int places = m_money ? std::max(m_money->decimals, 0) : 0;
    QString why;
    CheckNumberText(m_money ? m_money->field : QString(), QStringLiteral("0.") + QString(places + 1, u'1'),
                    {.decimals = places}, &why);
    MsgInfo(why);
}

void OnScreenKeypad::InitForm(const QString& cap, int mode, long long defaultNum) {
    m_target = {};
    m_mode = mode;
    display(0);
    setWindowTitle(cap);
    const int maxTop = TwipsToPixelsY(6600);
    if (y() > maxTop) move(x(), maxTop);
    display(defaultNum >= 0 && defaultNum <= kLargest ? defaultNum : 0);

    m_money.reset();
    point->hide();
    cmdNumber[0]->setGeometry(tables::TwipsRect(1845, 3870, 3420, 960));

    const bool number = mode == NumberMode;
    comit->setText(number ? QStringLiteral("확인") : QStringLiteral("주문완료"));
    exitt->setText(number ? QStringLiteral("취소") : QStringLiteral("닫기"));
    const int l = TwipsToPixelsX(5385), w = TwipsToPixelsX(1635), h = TwipsToPixelsY(945);
    comit->setGeometry(l, TwipsToPixelsY(number ? 1980 : 90), w, h);
    jumun->setVisible(!number);
    Service->setVisible(!number);
    if (!number) Service->setGeometry(l, TwipsToPixelsY(1980), w, h);
}

void OnScreenKeypad::SetMoney(const Money& money) {
    m_money = money;
    // The point takes the right half of the 0 key's place, under 9, as on a calculator.
    const bool places = money.decimals > 0;
    point->setVisible(places);
    cmdNumber[0]->setGeometry(tables::TwipsRect(1845, 3870, places ? 1710 : 3420, 960));
}

void OnScreenKeypad::SetObject(TextTarget target, const QString& str, FirstKey first) {
    const QString t = str.trimmed();
    if (m_money && ParseMoney(t)) {
        // The figure as the box holds it, with its own places and sign, so that it is given back
        // unchanged when no key changes it (a stored figure of more places than the setting too).
        QString digits = t;
        digits.remove(u',');
        display(0);
        m_negative = digits.startsWith(u'-');
        if (m_negative) digits.remove(0, 1);
        const qsizetype at = digits.indexOf(u'.');
        m_value = (at < 0 ? digits : digits.left(at)).toLongLong();  // within the money range: ParseMoney read it
        m_point = at >= 0;
        if (m_point) m_fraction = digits.mid(at + 1);
        if (figureIsZero()) m_negative = false;
        showFigure();
    } else {
        display(ReadWhole(str));
    }
    m_replaceNext = first == FirstKey::Replaces;
    if (!m_target) m_target = std::move(target);
}

void OnScreenKeypad::pressDigit(int d) {
    if (d < 0 || d > 9) return;
    if (m_replaceNext) {
        display(d);
        return;
    }
    if (m_point) {
        if (m_fraction.size() >= (m_money ? m_money->decimals : 0)) {
            refuseDecimals();
            return;
        }
        m_fraction += QChar(u'0' + d);
        showFigure();
        return;
    }
    // m_value is within the money range (a given figure) or kLargest, so this cannot overflow.
    const long long next = m_value * 10 + d;
    if (next > kLargest) {
        MsgWarn(QStringLiteral("입력된 값이 너무 큽니다."));
        return;
    }
    m_value = next;
    showFigure();
}

void OnScreenKeypad::pressBack() {
    if (!m_point) {
        m_value /= 10;
    } else if (!m_fraction.isEmpty()) {
        m_fraction.chop(1);
    } else {
        m_point = false;
    }
    // A figure gone to nothing loses its sign: the next key starts it afresh.
    if (figureIsZero()) m_negative = false;
    m_replaceNext = false;
    showFigure();
}

void OnScreenKeypad::pressPoint() {
    if (!m_money) return;  // counts stay whole: the point is not theirs, as before
    if (m_money->decimals <= 0) {
        refuseDecimals();
        return;
    }
    if (m_replaceNext) display(0);
    if (m_point) return;
    m_point = true;
    showFigure();
}

void OnScreenKeypad::confirm() {
    // A figure typed up to its point is that whole figure.
    QString text = shownText();
    if (text.endsWith(u'.')) text.chop(1);
    if (m_target) m_target.set(text);
    accept();
}

void OnScreenKeypad::order(bool service, bool complete) {
    // A line of no quantity is no order, for service lines too: it would be invisible on the
    // board yet keep the table in use and block the daily closing.
    if (m_value == 0) {
        MsgInfo(kNoQuantity);
        return;
    }
    const QString shown = shownText();
    if (m_target) m_target.set(shown);
    if (complete && m_sink) m_sink->setAutoClose(true);
    accept();
    if (m_sink) m_sink->enterOrder(service, shown + (service ? QStringLiteral("  (서비스)") : QStringLiteral("  (주문)")));
}

void OnScreenKeypad::keyPressEvent(QKeyEvent* e) {
    const int k = e->key();
    if (k >= Qt::Key_0 && k <= Qt::Key_9) {
        pressDigit(k - Qt::Key_0);
    } else if (k == Qt::Key_Period) {
        pressPoint();
    } else if (k == Qt::Key_Backspace) {
        pressBack();
    } else if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        // Enter is the order button's key in order mode, and confirms in number mode as on every box.
        if (m_mode != NumberMode)
            order(false, false);
        else
            confirm();
    } else if (k == Qt::Key_Escape) {
        reject();
    }
    e->accept();
}

bool RunNumberKeypad(TextTarget target, const QString& caption, const QString& start, const QWidget* anchor,
                     int placeMode, OnScreenKeypad::FirstKey first,
                     const std::optional<OnScreenKeypad::Money>& money) {
    OnScreenKeypad pad(anchor ? anchor->window() : nullptr);
    pad.InitForm(caption, OnScreenKeypad::NumberMode, 0);
    if (money) pad.SetMoney(*money);
    pad.SetObject(std::move(target), start, first);
    if (anchor) PlacePopup(&pad, anchor, placeMode);
    return runModal(pad) == QDialog::Accepted;
}

}  // namespace pel
