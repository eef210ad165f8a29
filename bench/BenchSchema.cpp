// The schema check that every start runs on databases that are already current.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "db/InitDb.h"
#include "db/Schema.h"
#include "db/Sql.h"

// Each failed setup step marks the benchmark skipped and returns before the loop, so nothing is
// timed on databases that could not be made or opened.
static void BM_SchemaStepsOnCurrentDb(benchmark::State& state) {
    QTemporaryDir dir;
    QString err;
    if (!pel::initdb::CreateCurrentDatabases(dir.path(), &err)) {
        state.SkipWithError(err.toStdString().c_str());
        return;
    }
    pel::sql::Database basic, credit;
    if (!basic.open(dir.filePath("dbBasic.db")) || !credit.open(dir.filePath("dbCredit.db"))) {
        state.SkipWithError("cannot open the databases");
        return;
    }
    // Every pass runs the steps again on the same two open databases; the first failing result
    // marks the run skipped and ends the loop.
    for (auto _ : state) {
        if (!pel::RunSchemaSteps(basic, credit).ok()) {
            state.SkipWithError("schema steps failed");
            break;
        }
    }
}
BENCHMARK(BM_SchemaStepsOnCurrentDb)->Unit(benchmark::kMicrosecond);

