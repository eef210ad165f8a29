// The decimals of a typed figure, by which a number cell refuses one it does not keep whole.
#include "platform/SpreadCore.h"

#include <gtest/gtest.h>

namespace {

TEST(FigurePlaces, CountsTheDecimalsATypedFigureKeeps) {
    const struct {
        const char* text;
        int places;
    } cases[] = {
        {"1", 0},          {"1.5", 1},       {"1.555", 3},        {"-0.25", 2},
        {"2.50", 1},       {"2.0", 0},       {"3.", 0},           {".5", 1},
        {"1,234.56", 2},   {" 7.125 ", 3},   {"+1.5", 1},         {"0.00001", 5},
        // More digits than a double holds: counted from the text, never through a double.
        {"123456789012345.675", 3},
        // No figure of the grid's grammar.
        {"", -1},          {".", -1},        {"-", -1},           {"1,5", -1},
        {"1.2.3", -1},     {"1e5", -1},      {"abc", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pel::spread::figurePlaces(QString::fromLatin1(c.text)), c.places) << c.text;
}

}  // namespace
