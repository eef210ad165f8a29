/*
 * Turns UTF-8 bytes into QStrings, returning the stored QString for bytes seen before and
 * remembering new ones until the pool holds m_max values.
 */
#include "platform/TextPool.h"

#include <charconv>

namespace pel {

QString TextPool::text(QByteArrayView utf8) {
    if (utf8.isEmpty()) return QString::fromUtf8(utf8);  // nothing to share, and most memos are empty
    // The transparent hash and equality let this view be looked up without first building a
    // std::string.
    const std::string_view key(utf8.data(), std::size_t(utf8.size()));
    if (auto it = m_map.find(key); it != m_map.end()) return it->second;
    QString made = QString::fromUtf8(utf8);
    if (m_map.size() < m_max) m_map.emplace(std::string(key), made);
    return made;
}

QString TextPool::number(long long value) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return text(QByteArrayView(buf, res.ptr - buf));
}

}  // namespace pel
