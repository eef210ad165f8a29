#pragma once
// Quantities written in tests as a person types them, read by the program's own reader:
// Qty("10.5"), and whole counts made in a loop: WholeQty(n).
#include <stdexcept>

#include "common/TextHelpers.h"
#include "db/Currency.h"

namespace pel::test {

inline Decimal4 Qty(const char* text) {
    const std::optional<Decimal4> q = ParseQuantity(QString::fromUtf8(text));
    if (!q) throw std::invalid_argument(text);
    return *q;
}

inline Decimal4 WholeQty(long long n) { return Decimal4::fromRaw(n * 10000); }

}  // namespace pel::test
