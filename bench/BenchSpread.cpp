// The grid at the sizes a busy year produces: filling a period list with drawing off, adding the
// total and subtotal rows, and a header-click sort.
#include <benchmark/benchmark.h>

#include "common/GridHelpers.h"
#include "platform/Spread.h"
#include "platform/SpreadCore.h"
#include "platform/TextPool.h"

#include <QDate>
#include <QHeaderView>
#include <QString>
#include <QStringList>
#include <QTableView>

#include <memory>
#include <random>
#include <vector>

namespace {

const QStringList& productNames() {
    static const QStringList names = [] {
        QStringList n;
        const char* base[] = {"김치찌개", "된장찌개", "제육볶음", "불고기", "비빔밥", "냉면", "갈비탕", "순두부", "소주", "맥주"};
        for (int i = 0; i < 400; ++i) n << QString::fromUtf8(base[i % 10]) + QString::number(i / 10 + 1);
        return n;
    }();
    return names;
}

// The list's date texts as a reader gets them from the database: UTF-8 bytes, one QString made per
// row. (Formatting a QDate for every row instead would cost more than filling the grid.)
const std::vector<QByteArray>& dayTexts() {
    static const std::vector<QByteArray> days = [] {
        std::vector<QByteArray> d;
        for (QDate day(2025, 1, 1); day.year() == 2025; day = day.addDays(1))
            d.push_back(day.toString(QStringLiteral("yyyy-MM-dd")).toUtf8());
        return d;
    }();
    return days;
}

// A period list: date, product, quantity, unit price, amount; sorted by date as the list query does.
// With distinctAmounts every row's amount is a figure of its own (a text no other row shares), as
// in a list of payments; otherwise amounts repeat a few hundred figures, as sales lines do.
std::unique_ptr<pel::Spread> filledList(int rows, bool distinctAmounts = false) {
    auto g = std::make_unique<pel::Spread>();
    g->resize(900, 600);
    g->setMaxCols(5);
    pel::CommonSpreadDesign(*g, {.listMode = true, .clearRows = true, .userColAction = true, .rowMode = true, .oddEven = true});
    pel::SpreadQuantityCol(*g, 3);
    pel::SpreadCurrencyCol(*g, 4);
    pel::SpreadCurrencyCol(*g, 5);
    std::mt19937 rng(20250101);
    const QStringList& names = productNames();
    g->setReDraw(false);
    g->setMaxRows(rows);
    const int perDay = std::max(1, rows / 365);
    const std::vector<QByteArray>& days = dayTexts();
    pel::TextPool pool;  // as the list readers make their texts
    size_t day = 0;
    for (int r = 1; r <= rows; ++r) {
        if (r > 1 && (r - 1) % perDay == 0 && day + 1 < days.size()) ++day;
        const int q = int(rng() % 5) + 1;
        const int price = (int(rng() % 40) + 5) * 1000;
        g->SetText(1, r, pool.text(days[day]));
        g->SetText(2, r, names[int(rng() % uint32_t(names.size()))]);
        g->SetText(3, r, pool.number(q));
        g->SetText(4, r, pool.number(price));
        if (distinctAmounts)
            g->SetText(5, r, QString::number(q * price + r));  // unique: r < 1,000 apart from the next
        else
            g->SetText(5, r, pool.number(q * price));
    }
    g->setReDraw(true);
    return g;
}

// The same list with its texts made before the clock starts: what the grid itself costs (the
// texts are shared with the grid, as texts handed on from another list are).
void BM_SpreadFillPrepared(benchmark::State& state) {
    const int rows = int(state.range(0));
    std::vector<QString> texts;
    texts.reserve(size_t(rows) * 5);
    {
        std::mt19937 rng(20250101);
        const std::vector<QByteArray>& days = dayTexts();
        const QStringList& names = productNames();
        const int perDay = std::max(1, rows / 365);
        size_t day = 0;
        for (int r = 1; r <= rows; ++r) {
            if (r > 1 && (r - 1) % perDay == 0 && day + 1 < days.size()) ++day;
            const int q = int(rng() % 5) + 1;
            const int price = (int(rng() % 40) + 5) * 1000;
            texts.push_back(QString::fromUtf8(days[day]));
            texts.push_back(names[int(rng() % uint32_t(names.size()))]);
            texts.push_back(QString::number(q));
            texts.push_back(QString::number(price));
            texts.push_back(QString::number(q * price));
        }
    }
    for (auto _ : state) {
        auto g = std::make_unique<pel::Spread>();
        g->resize(900, 600);
        g->setMaxCols(5);
        pel::CommonSpreadDesign(*g, {.listMode = true, .clearRows = true, .userColAction = true, .rowMode = true, .oddEven = true});
        pel::SpreadQuantityCol(*g, 3);
        pel::SpreadCurrencyCol(*g, 4);
        pel::SpreadCurrencyCol(*g, 5);
        g->setReDraw(false);
        g->setMaxRows(rows);
        const QString* t = texts.data();
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= 5; ++c) g->SetText(c, r, *t++);
        g->setReDraw(true);
        benchmark::DoNotOptimize(g->DataRowCnt());
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_SpreadFill(benchmark::State& state) {
    const int rows = int(state.range(0));
    for (auto _ : state) {
        auto g = filledList(rows);
        benchmark::DoNotOptimize(g->DataRowCnt());
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// Total row, its sum formulas, then the daily subtotals (about 365 groups).
void subtotals(benchmark::State& state, bool distinctAmounts) {
    const int rows = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto g = filledList(rows, distinctAmounts);
        state.ResumeTiming();
        pel::AddTotalRow(*g, 2, true);
        pel::SetSumFormula(*g, 3);
        pel::SetSumFormula(*g, 5);
        pel::InsertSubTotal(*g, {.sumCols = {3, 5}, .hasTotal = true, .bold = true});
        benchmark::DoNotOptimize(g->MaxRows());
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
}
// Amounts that repeat (a few hundred figures).
void BM_SpreadSubtotals(benchmark::State& state) { subtotals(state, false); }
// Every amount a figure of its own.
void BM_SpreadSubtotalsDistinct(benchmark::State& state) { subtotals(state, true); }

// One header click on a list that ends in its total row: the click goes through the header as the
// user's does (before/after sort events, the total row kept last, its formula recalculated).
void headerSort(benchmark::State& state, int col) {
    const int rows = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto g = filledList(rows);
        pel::AddTotalRow(*g, 2, true);
        pel::SetSumFormula(*g, 5);
        state.ResumeTiming();
        emit g->view()->horizontalHeader()->sectionClicked(col - 1);
        benchmark::DoNotOptimize(g->GetText(5, g->MaxRows()));
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
}
// By product name (text).
void BM_SpreadSort(benchmark::State& state) { headerSort(state, 2); }
// By amount (numbers).
void BM_SpreadSortByAmount(benchmark::State& state) { headerSort(state, 5); }

}  // namespace

// The same list written into the data core alone, without the widget around it.
void BM_SpreadCoreFill(benchmark::State& state) {
    const int rows = int(state.range(0));
    const std::vector<QByteArray>& days = dayTexts();
    const QStringList& names = productNames();
    for (auto _ : state) {
        auto core = std::make_unique<pel::spread::Core>();
        core->setColCount(5);
        core->lazyCalc = true;
        core->setRowCount(rows, nullptr);
        std::mt19937 rng(20250101);
        const int perDay = std::max(1, rows / 365);
        size_t day = 0;
        for (int r = 1; r <= rows; ++r) {
            if (r > 1 && (r - 1) % perDay == 0 && day + 1 < days.size()) ++day;
            const int q = int(rng() % 5) + 1;
            const int price = (int(rng() % 40) + 5) * 1000;
            core->setCellText(1, r, QString::fromUtf8(days[day]), nullptr);
            core->setCellText(2, r, names[int(rng() % uint32_t(names.size()))], nullptr);
            core->setCellText(3, r, QString::number(q), nullptr);
            core->setCellText(4, r, QString::number(price), nullptr);
            core->setCellText(5, r, QString::number(q * price), nullptr);
        }
        benchmark::DoNotOptimize(core->dataRowCnt());
        state.PauseTiming();
        core.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

BENCHMARK(BM_SpreadFill)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SpreadSubtotals)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SpreadSubtotalsDistinct)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SpreadSort)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SpreadSortByAmount)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SpreadFillPrepared)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SpreadCoreFill)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The way many list screens fill: one more row per record, with the list's total formula in place.
void BM_SpreadGrowByOneRow(benchmark::State& state) {
    const int rows = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<pel::Spread>();
        g->setMaxCols(5);
        g->setMaxRows(1);
        g->setCol(5);
        g->setRow(1);
        g->setFormula(QStringLiteral("SUM(R2C5:R%1C5)").arg(rows + 1));
        state.ResumeTiming();
        g->setReDraw(false);
        for (int r = 2; r <= rows + 1; ++r) {
            g->setMaxRows(r);
            g->SetText(1, r, QStringLiteral("2025-01-01"));
            g->SetText(5, r, QStringLiteral("1000"));
        }
        g->setReDraw(true);
        benchmark::DoNotOptimize(g->GetText(5, 1));
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SpreadGrowByOneRow)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(1);
