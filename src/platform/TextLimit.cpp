#include "platform/TextLimit.h"

#include <algorithm>

#include <QLineEdit>

namespace pel {

qsizetype CharCount(const QString& text) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate())) ++n;
    return n;
}

QString LeftChars(const QString& text, qsizetype n) {
    if (n <= 0) return QString();
    qsizetype i = 0;
    for (qsizetype taken = 0; i < text.size() && taken < n; ++taken)
        i += (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
    return text.left(i);
}

namespace {
bool isControl(QChar c) { return c.category() == QChar::Other_Control; }  // C0, DEL and C1
// A line or paragraph separator breaks a line as CR or LF does.
bool isLineBreak(QChar c) {
    return c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}
// The direction overrides and isolates turn the text after them around on the screen and on paper,
// so that a name shows as another.
bool isDirectionControl(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}
bool notOneLine(QChar c) { return isControl(c) || isLineBreak(c) || isDirectionControl(c); }
}  // namespace

QString OneLineText(const QString& text, int* pos) {
    // Most texts hold none: they come back as they are, without a copy (a printout passes every cell).
    if (std::none_of(text.cbegin(), text.cend(), notOneLine)) return text;
    QString out;
    out.reserve(text.size());
    const qsizetype at = pos ? *pos : -1;
    qsizetype outAt = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i == at) outAt = out.size();
        const QChar c = text.at(i);
        if (isLineBreak(c)) {
            out += u' ';
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
                ++i;
                if (i == at) outAt = out.size();
            }
        } else if (!isControl(c) && !isDirectionControl(c)) {
            out += c;
        }
    }
    if (pos) *pos = static_cast<int>(outAt < 0 ? out.size() : outAt);
    return out;
}

QString AsStoredIfUnedited(const QString& text, const QString& stored) {
    return text != stored && text == OneLineText(stored) ? stored : text;
}

QString AsStoredIfUnedited(const QLineEdit* box, const QString& stored) {
    return AsStoredIfUnedited(box->text(), stored);
}

namespace {
// Whether position i of s lies between the two halves of a pair.
bool insidePair(const QString& s, qsizetype i) {
    return i > 0 && i < s.size() && s.at(i).isLowSurrogate() && s.at(i - 1).isHighSurrogate();
}
}  // namespace

QValidator::State CharLimitValidator::validate(QString& input, int& pos) const {
    // A text the program set (setText clears the box's edit history before it asks) is taken as it
    // stands: a name stored with a control character stays that name, so opening and leaving a box
    // is never an edit. Typing, a paste, a drop or an input method goes through the history first.
    const auto* box = qobject_cast<const QLineEdit*>(parent());
    const bool edited = !box || box->isModified();
    if (edited) input = OneLineText(input, &pos);
    if (FitsChars(input, m_width)) {
        m_held = input;
        return Acceptable;
    }
    // The new part is what lies between the parts the text shares with what the box held.
    const QString before = edited ? OneLineText(m_held) : m_held;
    const qsizetype shortest = std::min(input.size(), before.size());
    qsizetype head = 0;
    while (head < shortest && input.at(head) == before.at(head)) ++head;
    if (insidePair(input, head)) --head;
    qsizetype tail = 0;
    while (tail < shortest - head && input.at(input.size() - 1 - tail) == before.at(before.size() - 1 - tail)) ++tail;
    if (insidePair(input, input.size() - tail)) --tail;
    const QString left = input.left(head);
    const QString right = input.right(tail);
    const qsizetype room = m_width - CharCount(left) - CharCount(right);
    const QString kept = LeftChars(input.mid(head, input.size() - head - tail), room);
    input = left + kept + right;
    if (!FitsChars(input, m_width)) input = LeftChars(input, m_width);  // the box held too much already
    pos = static_cast<int>(std::min(left.size() + kept.size(), input.size()));
    m_held = input;
    return Acceptable;
}

void LimitChars(QLineEdit* box, int width) {
    if (!box) return;
    box->setMaxLength(32767);
    width = std::max(width, 0);
    auto* v = box->findChild<CharLimitValidator*>(QString(), Qt::FindDirectChildrenOnly);
    if (!v) v = new CharLimitValidator(width, box);
    v->setWidth(width);
    v->setHeld(box->text());
    box->setValidator(v);
    if (!FitsChars(box->text(), width)) box->setText(LeftChars(box->text(), width));
}

int CharLimit(const QLineEdit* box) {
    const auto* v = box ? qobject_cast<const CharLimitValidator*>(box->validator()) : nullptr;
    return v ? v->width() : 0;
}

}  // namespace pel
