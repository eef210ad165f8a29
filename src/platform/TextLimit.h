#pragma once
// Length limits of text boxes and grid cells. A limit is the column's width in characters, counted
// as the database counts them (length() counts code points): an emoji is one character, although
// it takes two UTF-16 units in a QString. Nothing here ever cuts a text inside a character.
#include <QString>
#include <QValidator>

class QLineEdit;

namespace pel {

// The characters (code points) of text; a surrogate pair counts once.
qsizetype CharCount(const QString& text);
// The first n characters of text, never half of a pair.
QString LeftChars(const QString& text, qsizetype n);
// Whether text fits a column of width characters (0: no limit).
inline bool FitsChars(const QString& text, int width) { return width <= 0 || CharCount(text) <= width; }

// What a single-line box or grid cell takes of a text put into it: a line break (CR, LF, CR LF, or
// the line and paragraph separators U+2028, U+2029) becomes one blank, any other control character
// (below 0x20, 0x7F, 0x80-0x9F) and the direction overrides and isolates (U+202A-U+202E,
// U+2066-U+2069) are dropped, as typing drops them. pos, when given, is a place in text and comes
// back as the same place in the result.
QString OneLineText(const QString& text, int* pos = nullptr);

// What a box or cell that the program filled with stored holds once a person has edited it: stored
// itself when the edit ends on stored as the box shows it typed into (OneLineText of stored), else
// text. A key typed and taken back thus leaves the stored text, and the record it names, as it was.
QString AsStoredIfUnedited(const QString& text, const QString& stored);
// The same for what a box holds, against the stored text it was loaded with: what a dialog saves.
QString AsStoredIfUnedited(const QLineEdit* box, const QString& stored);

// Holds a line edit to width characters (0: no limit): typing stops at the limit, and of a pasted
// or inserted text only what fits is kept, whole characters only; what the box held stays as it
// was. Control characters are taken out first (OneLineText), so that they never reach the database
// through a paste, a drop or an input method; the width is measured on what remains. A text the
// program sets into the box (setText: the box is not modified) keeps its control characters, so
// that a stored text shows as stored and compares equal until a person edits it; an edit then
// cleans the whole text. Parented to the box it checks (LimitChars does so).
class CharLimitValidator : public QValidator {
    Q_OBJECT
public:
    CharLimitValidator(int width, QObject* parent) : QValidator(parent), m_width(width) {}
    void setWidth(int width) { m_width = width; }
    int width() const { return m_width; }
    // The text the box holds now, against which the next change is measured.
    void setHeld(const QString& text) const { m_held = text; }
    State validate(QString& input, int& pos) const override;

private:
    int m_width;
    mutable QString m_held;
};

// box takes width characters at most (0 or less: no limit), and no control characters, with or
// without a limit. Used in place of setMaxLength, which counts UTF-16 units and may cut an emoji
// in half. Replaces any other validator of box.
void LimitChars(QLineEdit* box, int width);
// The width LimitChars gave box; 0 when it has none.
int CharLimit(const QLineEdit* box);

}  // namespace pel
