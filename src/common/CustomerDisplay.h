#pragma once
// The customer pole display: two lines of 32 bytes (code page 949) on a serial port at 9600,n,8,1.
#include <QByteArray>
#include <QString>

namespace pel {

inline constexpr int kPoleWidth = 32;
inline constexpr char kPoleClear = 0x0B;

// The bytes of one line, always 32. Centred: k blanks, the left text and the rest in blanks, with
// k = (32 - width) / 2 rounded down (an odd width has its extra blank on the right); the right text
// is not used. Not centred: the left text padded or cut to 32 - width(right), then the right text.
// A text wider than the line is cut at a whole character (and padded, when that leaves a byte).
QByteArray PoleDisplayLine(const QString& left, const QString& right, bool centred);

// Writes both lines to the pole display after the clear byte. Port setting "Disp_ComPort"
// (application = the program's title, section 환경설정): empty is first written back as "0"; "0"
// means no display. A port that cannot be opened or written is reported once per run and never
// stops the caller. Returns true when the lines were sent.
bool ShowCustomerDisplay(const QString& left1, const QString& right1, const QString& left2, const QString& right2,
                         bool centre1, bool centre2);

// Forget which port failures were already reported (tests).
void ResetCustomerDisplayWarnings();

}  // namespace pel
