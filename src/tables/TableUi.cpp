/*
 * Builds the counter windows' shared look: a font that falls back through several Korean families,
 * and rectangles converted from twips to pixels.
 */
#include "tables/TableUi.h"

#include "common/FormHelpers.h"

namespace pel::tables {

QFont CounterFont(double points, bool bold) {
    QFont f;
    // Families are tried in the listed order, and the first one installed is used.
    f.setFamilies({QStringLiteral("굴림"), QStringLiteral("Gulim"), QStringLiteral("NanumGothic"),
                   QStringLiteral("NanumBarunGothic")});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QRect TwipsRect(int left, int top, int width, int height) {
    return {TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height)};
}

}  // namespace pel::tables
