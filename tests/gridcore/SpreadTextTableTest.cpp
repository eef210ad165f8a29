// The grid's cell texts are held once per distinct text: overwriting, clearing, inserting,
// deleting and sorting rows must keep every cell's text and number, equal texts must keep sharing
// one entry, and entries no cell shows any more must be reused rather than pile up.
#include "platform/SpreadCore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using pel::spread::Core;
using pel::spread::TextTable;

namespace {

constexpr int kTtCols = 3;

// The texts a plain vector of rows would hold; compared with the core cell by cell.
using TtModel = std::vector<std::vector<QString>>;  // [row - 1][col - 1]

void ttCompare(const Core& core, const TtModel& model, const char* step) {
    ASSERT_EQ(core.maxRows(), int(model.size())) << step;
    std::vector<std::pair<QString, TextTable::Id>> seen;
    for (int r = 1; r <= core.maxRows(); ++r) {
        for (int c = 1; c <= kTtCols; ++c) {
            const QString& want = model[size_t(r - 1)][size_t(c - 1)];
            ASSERT_EQ(core.raw(c, r).toStdString(), want.toStdString()) << step << " at " << c << "," << r;
            double wantNum = 0;
            if (!pel::spread::parseNumber(want, wantNum)) wantNum = 0;
            ASSERT_EQ(core.number(c, r), wantNum) << step << " at " << c << "," << r;
            if (want.isEmpty()) {
                ASSERT_EQ(core.cellId(c, r), TextTable::kNull) << step;
                continue;
            }
            // Equal texts share one entry (merged runs and sorts compare entries, not characters).
            auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& p) { return p.first == want; });
            if (it == seen.end())
                seen.emplace_back(want, core.cellId(c, r));
            else
                ASSERT_EQ(core.cellId(c, r), it->second) << step << " text " << want.toStdString();
        }
    }
}

}  // namespace

TEST(SpreadTextTable, CellsKeepTheirTextsThroughWritesAndRowOperations) {
    Core core;
    core.setColCount(kTtCols);
    core.setRowCount(40, nullptr);
    TtModel model(40, std::vector<QString>(kTtCols));

    // Texts handed in again as the same object (a reader's pool), equal texts made anew, texts made
    // once, figures and empty writes.
    std::vector<QString> shared;
    for (int i = 0; i < 12; ++i) shared.push_back(QStringLiteral("품목%1").arg(i));
    std::mt19937 rng(7);
    int unique = 0;
    auto pick = [&]() -> QString {
        switch (rng() % 5) {
        case 0: return shared[rng() % shared.size()];
        case 1: return QString::number(int(rng() % 30) * 500);
        case 2: return QStringLiteral("유일%1").arg(++unique);
        case 3: return QString::number(int(rng() % 9)) + QStringLiteral(".5");
        default: return rng() % 3 ? shared[rng() % shared.size()] : QString();
        }
    };

    for (int round = 0; round < 60; ++round) {
        const int n = core.maxRows();
        for (int k = 0; k < 80; ++k) {
            const int c = 1 + int(rng() % kTtCols), r = 1 + int(rng() % uint32_t(n));
            const QString t = pick();
            core.setCellText(c, r, t, nullptr);
            model[size_t(r - 1)][size_t(c - 1)] = t.isEmpty() ? QString() : t;
        }
        ttCompare(core, model, "writes");
        switch (round % 4) {
        case 0: {
            const int r1 = 1 + int(rng() % uint32_t(n)), r2 = std::min(n, r1 + int(rng() % 6));
            core.clearBlock(2, r1, 3, r2, false, nullptr);
            for (int r = r1; r <= r2; ++r) model[size_t(r - 1)][1] = model[size_t(r - 1)][2] = QString();
            ttCompare(core, model, "clear");
            break;
        }
        case 1: {
            const int row = 1 + int(rng() % uint32_t(n)), count = 1 + int(rng() % 4);
            core.insertRows(row, count, nullptr);
            const int m = std::min(count, n - row + 1);
            model.erase(model.end() - m, model.end());
            model.insert(model.begin() + (row - 1), size_t(m), std::vector<QString>(kTtCols));
            ttCompare(core, model, "insert");
            break;
        }
        case 2: {
            const int row = 1 + int(rng() % uint32_t(n)), count = 1 + int(rng() % 4);
            core.deleteRows(row, count, nullptr);
            const int m = std::min(count, n - row + 1);
            model.erase(model.begin() + (row - 1), model.begin() + (row - 1 + m));
            model.resize(size_t(n), std::vector<QString>(kTtCols));
            ttCompare(core, model, "delete");
            break;
        }
        default: {
            const int col = 1 + int(rng() % kTtCols);
            core.sortRows(col, true, 1, n, nullptr);
            std::stable_sort(model.begin(), model.end(), [col](const auto& a, const auto& b) {
                const QString &x = a[size_t(col - 1)], &y = b[size_t(col - 1)];
                if (x.isEmpty() != y.isEmpty()) return y.isEmpty();
                return x.compare(y) < 0;
            });
            ttCompare(core, model, "sort");
            break;
        }
        }
        if (round % 10 == 9) {
            core.setRowCount(n + 5, nullptr);  // grown one piece at a time, as lists grow
            model.resize(size_t(n + 5), std::vector<QString>(kTtCols));
            ttCompare(core, model, "grow");
        }
    }

    // Emptied, the grid reuses what its table holds: writing the same few texts again adds nothing.
    core.clearBlock(1, 1, kTtCols, core.maxRows(), false, nullptr);
    const size_t held = core.texts.size();
    for (int r = 1; r <= core.maxRows(); ++r)
        for (int c = 1; c <= kTtCols; ++c) core.setCellText(c, r, QStringLiteral("%1").arg(r % 4), nullptr);
    EXPECT_LE(core.texts.size(), held);
    EXPECT_EQ(core.cellId(1, 1), core.cellId(3, 5));  // "1" made apart, one entry
}
