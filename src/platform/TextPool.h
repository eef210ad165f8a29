#pragma once
// Texts of a long list made once per distinct value. A year's period list repeats the same dates,
// product names and figures hundreds of thousands of times; handing the grid one shared QString per
// value saves an allocation per cell and most of the list's memory. Texts that do not repeat cost a
// hash look-up more than making them directly; once the pool holds maxDistinct values it stops
// growing and makes the remaining new texts unshared.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include <QByteArrayView>
#include <QString>

namespace pel {

class TextPool {
public:
    // Room for the first thousand texts is made at once rather than by rehashing as they come.
    explicit TextPool(std::size_t maxDistinct = 65536) : m_max(maxDistinct) { m_map.reserve(std::min<std::size_t>(m_max, 1024)); }

    // The text of UTF-8 bytes (as a database column gives them).
    QString text(QByteArrayView utf8);
    // The decimal text of a whole number, as QString::number makes it.
    QString number(long long value);

    std::size_t distinct() const { return m_map.size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_map;
    std::size_t m_max;
};

}  // namespace pel
