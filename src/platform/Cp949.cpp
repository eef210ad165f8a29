#include "platform/Cp949.h"

#include <iconv.h>

#include <mutex>

#include <QStringEncoder>

namespace pel {

// One character (a code point) in code page 949, or empty when the code page lacks it.
// ICU's "windows-949" is the Windows table; its "CP949" is IBM's, which lacks syllables such as
// 똠 and writes '\' as 0x82, so it is not used. glibc iconv is the fallback.
// A character is one ASCII byte or two bytes; the Windows table also gives a few code points as
// one byte above ASCII (U+F8F7 as 0xFF), which no device reads as a character and which would
// start a two-byte character of what follows: those are taken as lacking.
QByteArray cp949Char(const QString& ch) {
    static const bool haveIcu = QStringEncoder("windows-949").isValid();
    if (haveIcu) {
        QStringEncoder enc("windows-949");
        QByteArray b = enc.encode(ch);
        if (enc.hasError() || (b.size() == 1 && static_cast<unsigned char>(b.at(0)) >= 0x80)) return {};
        return b;
    }
    static std::mutex mu;
    std::lock_guard lock(mu);
    static iconv_t cd = iconv_open("CP949", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    QByteArray in = ch.toUtf8();
    char out[8];
    char* ip = in.data();
    size_t il = static_cast<size_t>(in.size());
    char* op = out;
    size_t ol = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0) return {};
    return QByteArray(out, static_cast<int>(op - out));
}

QByteArray toCp949(const QString& text) {
    QByteArray out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len =
            (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const QString ch = text.mid(i, len);
        if (len == 1 && ch.at(0).category() == QChar::Other_Control) {
            // C0, DEL and C1 alike: a blank keeps the byte width that ByteLength counts.
            out += ' ';
        } else if (len == 1 && ch.at(0).unicode() < 0x80) {
            out += static_cast<char>(ch.at(0).unicode());
        } else {
            const QByteArray b = cp949Char(ch);
            out += b.isEmpty() ? QByteArrayLiteral("?") : b;
        }
        i += len;
    }
    return out;
}

int cp949Width(const QString& text) { return static_cast<int>(toCp949(text).size()); }

}  // namespace pel
