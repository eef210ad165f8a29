#pragma once
// Code page 949 (Korean, Windows table): the byte form that receipt printers, the pole display and
// fixed-width texts use. A Korean syllable is 2 bytes.
#include <QByteArray>
#include <QString>

namespace pel {

// One character (a code point, a surrogate pair kept together); empty when the code page lacks it.
QByteArray cp949Char(const QString& ch);
// The whole text; a character the code page lacks becomes '?', as Windows writes it.
QByteArray toCp949(const QString& text);
int cp949Width(const QString& text);

}  // namespace pel
