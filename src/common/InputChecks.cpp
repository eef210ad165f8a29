#include "common/InputChecks.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QTime>

#include "common/FormHelpers.h"
#include "common/Messages.h"

namespace pel {

namespace {

QString dateFailureText(const QString& typed) {
    const QString nl = QStringLiteral("\r\n");
    return QStringLiteral("[") + typed + QStringLiteral("]는 날짜형식이 아닙니다.             ") + nl + nl +
           QStringLiteral(" 가능한 형식은 아래와 같습니다.") + nl + nl + QStringLiteral("   * 2004-01-01") + nl +
           QStringLiteral("   * 20040101") + nl + QStringLiteral("   * 040101") + nl + QStringLiteral("   * 0101") +
           nl + QStringLiteral("   * 101 (※10월1일은 1001)") + nl + QStringLiteral("   * 1 (당월의 일자지정시)");
}

}  // namespace

bool CheckDate(QString& text) {
    if (const std::optional<QDate> d = ParseTypedDate(text)) {
        text = d->toString(QStringLiteral("yyyy-MM-dd"));
        return true;
    }
    MsgInfo(dateFailureText(text), QString());
    return false;
}

bool CheckTime(QString& text) {
    QString t;
    switch (text.size()) {
    case 1:
    case 2:
        t = (IsAllDigits(text) ? text.rightJustified(2, u'0') : text) + QStringLiteral(":00");
        break;
    case 4:
        t = text.left(2) + u':' + text.right(2);
        break;
    case 5:
        t = text.at(2) == u':' ? text : text.left(2) + u':' + text.right(2);
        break;
    default:
        return false;
    }
    const bool shape = IsAllDigits(t.left(2)) && t.at(2) == u':' && IsAllDigits(t.mid(3));
    const QTime tm = shape ? QTime(t.left(2).toInt(), t.mid(3).toInt()) : QTime();
    if (tm.isValid()) {
        text = tm.toString(QStringLiteral("HH:mm"));
        return true;
    }
    const QString nl = QStringLiteral("\r\n");
    MsgInfo(QStringLiteral("[") + t + QStringLiteral("]는 시간형식이 아닙니다.") + nl +
                QStringLiteral("시:분 방식으로 입력하세요.") + nl + QStringLiteral("예) 14:25 또는 1425") + nl +
                QStringLiteral("     01:05 또는 0105"),
            QString());
    return false;
}

std::optional<Currency> CheckMoneyBox(QLineEdit* box, const QString& caption, int decimals, MsgIcon icon) {
    QString why;
    const NumberRule rule{.decimals = decimals, .largest = static_cast<double>(Currency::kLargestWhole)};
    if (const std::optional<Currency> v = CheckMoneyText(caption, box->text(), rule, &why)) return v;
    if (icon == MsgIcon::Warning) MsgWarn(why, QString());
    else MsgInfo(why, QString());
    box->setFocus();
    box->selectAll();
    return std::nullopt;
}

namespace {

// Blanks that right-align t in box, or -1 when t does not fit.
int fillFor(const QLineEdit* box, const QString& t) {
    const QFontMetrics fm(box->font());
    const int blank = fm.horizontalAdvance(QStringLiteral("  ")) - fm.horizontalAdvance(QStringLiteral(" "));
    if (blank <= 0) return -1;
    return (LineEditTextRoom(box) - fm.horizontalAdvance(t)) / blank - 1;
}

}  // namespace

void FormatNumberBox(QLineEdit* box) {
    if (!box) return;
    // Setting the text fires textChanged again; the second pass would give the same text, but
    // there is no need to run it.
    static const char* const kBusy = "pelFormatNumberBoxBusy";
    if (box->property(kBusy).toBool()) return;
    box->setProperty(kBusy, true);
    struct Reset {
        QLineEdit* b;
        ~Reset() { b->setProperty(kBusy, false); }
    } reset{box};

    QString t0 = box->text().trimmed();
    // A text the box may hold while a figure is typed: a number, a lone '-', or a number with the
    // separator a person typed before the digits of its group (put back by the format when the
    // group is there).
    auto typedFigure = [](QString& t) -> std::optional<Currency> {
        std::optional<Currency> v = ParseMoney(t);
        if (!v && t.endsWith(u',') && (v = ParseMoney(t.chopped(1)))) t.chop(1);
        return v;
    };
    const bool loneMinus = t0 == QStringLiteral("-");
    const std::optional<Currency> v = typedFigure(t0);
    // A figure past the money range is still a number: it is refused with the limit when the box
    // is left, not as letters key by key.
    auto numberShaped = [&](const QString& t) {
        return IsNumberText(t) || (t.endsWith(u',') && IsNumberText(t.chopped(1)));
    };
    if (!loneMinus && !v && !numberShaped(t0)) {
        // Only what the user types is refused; a text put into the box by the program becomes "0".
        if (t0.isEmpty() || box->window()->focusWidget() != box) {
            box->setText(QStringLiteral("0"));
            return;
        }
        // The box goes back to what it held before the typing: every text the program or this
        // function gives the box clears its undo steps, so undoing the typed keys reaches the
        // figure the box showed for this record, never one remembered from another.
        auto holdsFigure = [&] {
            QString t = box->text().trimmed();
            return t.isEmpty() || t == QStringLiteral("-") || typedFigure(t).has_value() || numberShaped(t);
        };
        while (!holdsFigure() && box->isUndoAvailable()) box->undo();
        if (!holdsFigure()) box->setText(QStringLiteral("0"));
        box->setCursorPosition(box->text().size());
        MsgWarn(QStringLiteral("숫자만 입력할 수 있습니다."));
        return;
    }
    // Whole figures are grouped as typed, digit by digit: a figure of many digits is shown as it
    // was typed, never through a double that would invent its last digits.
    QString t = t0;
    QString plain = t0;
    plain.remove(u',');
    if (!loneMinus && !t.contains(u'.')) {
        const bool minus = plain.startsWith(u'-');
        QString digits = minus ? plain.mid(1) : plain;
        while (digits.size() > 1 && digits.startsWith(u'0')) digits.remove(0, 1);
        if (minus && digits != QStringLiteral("0")) plain = QStringLiteral("-") + digits;
        else plain = digits;
        t = groupThousands(digits);
        if (plain.startsWith(u'-')) t.prepend(u'-');
    }

    int fill = fillFor(box, t);
    if (fill > 0) {
        box->setText(QString(fill, u' ') + t);
    } else if (v) {
        // Too wide with separators: the figure without them; wider still, the text as typed,
        // which the box scrolls. Never another figure: a point or decimals dropped here would be
        // read, and saved, as a different amount.
        fill = fillFor(box, plain);
        if (fill > 0) box->setText(QString(fill, u' ') + plain);
    }
    box->setCursorPosition(box->text().size());
}

}  // namespace pel
