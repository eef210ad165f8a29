#pragma once
// The checks screens run on what a user typed, showing the program's box on refusal. The parsing
// and formatting underneath is common/TextHelpers.h, which shows nothing.
#include <QString>

#include "common/TextHelpers.h"
#include "platform/Prompter.h"

class QLineEdit;

namespace pel {

// Normalises a typed date (the forms of ParseTypedDate) to "yyyy-MM-dd" in place and returns true;
// otherwise shows the box of accepted forms and returns false with text as typed.
bool CheckDate(QString& text);

// Normalises a typed time to "HH:mm" in place: 1-2 characters = a whole hour, 4 = HHMM,
// 5 = HH:MM (or HHxMM). Another length returns false without a box; an impossible time of those
// lengths shows a box with the normalised text and leaves text as typed.
bool CheckTime(QString& text);

// The amount in box by CheckMoneyText (an empty box is 0; at most decimals places; within the
// money range): otherwise no value, after the box that names caption and says why (with the
// information icon, or the warning icon for MsgIcon::Warning), with the box focused and its text
// selected.
std::optional<Currency> CheckMoneyBox(QLineEdit* box, const QString& caption, int decimals = 4,
                                      MsgIcon icon = MsgIcon::Information);

// Reformats a number box as the user types: "###,##0" unless the text holds '.' or is a lone
// '-', right-aligned by leading blanks to the box's width, caret at the end; an empty text
// becomes "0". A key typed into the focused box that makes its text no number (a stray letter) is
// refused: the box gets back what it held before the typing (the text last put into it, by the
// program or by this function), with the box "숫자만 입력할 수 있습니다."; any other text that is
// not a number becomes "0". Whole figures are grouped digit by digit, never through a double.
// Safe to call from the box's own textChanged.
void FormatNumberBox(QLineEdit* box);

}  // namespace pel
