#pragma once
// One busy restaurant year, generated reproducibly from a seed: about 400 products in 25 classes,
// 450,000 sales-history rows, 12,000 purchase lines from 40 suppliers, 8,000 stock corrections and
// the open order lines of a dozen occupied tables, in current databases laid down by the same code
// as a new installation.
#include <cstdint>

#include <QString>

namespace pel::bench {

struct BusyYearSize {
    int classes = 25;
    int products = 400;
    int suppliers = 40;
    int salesRows = 450000;
    int purchaseLines = 12000;
    int corrections = 8000;
    int openTables = 12;
    int year = 2025;
};

// Creates the databases in folder (which must not hold them yet) and fills dbBasic.db.
// False with *error set on failure.
bool BuildBusyYear(const QString& folder, uint32_t seed, const BusyYearSize& size = {}, QString* error = nullptr);

// A busy year built once per process in a temporary folder (seed 20250101); its dbBasic.db path.
QString SharedBusyYear();

}  // namespace pel::bench
