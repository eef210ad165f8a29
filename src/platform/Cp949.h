#pragma once
// Code page 949 (Korean, Windows table): the byte form that receipt printers, the pole display and
// fixed-width texts use. A Korean syllable is 2 bytes.
#include <QByteArray>
#include <QString>

namespace pel {

// One character (a code point, a surrogate pair kept together): one ASCII byte or two bytes; empty
// when the code page lacks it, or gives it as a lone byte above ASCII.
QByteArray cp949Char(const QString& ch);
// The whole text as a device (receipt printer, pole display) takes it: a character the code page
// lacks becomes '?', as Windows writes it, and so does one it gives as a lone byte above ASCII; a
// control character (below 0x20, 0x7F, and the C1 range 0x80-0x9F) becomes a blank. So no stored
// text reaches a device as a command or half a character. Every text bound for a device goes
// through here; the device's own commands are added around it.
QByteArray toCp949(const QString& text);
int cp949Width(const QString& text);

}  // namespace pel
