// The backup tool's disk backup of a busy year's data folder (about 22.9 MB in four databases):
// every database copied from one moment, checked, and packed into one archive flushed to disk.
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "BusyYear.h"
#include "shell/BackupArchive.h"

static void BM_CreateBackup(benchmark::State& state) {
    const QString basic = pel::bench::SharedBusyYear();
    if (basic.isEmpty()) {
        state.SkipWithError("no busy year");
        return;
    }
    const QString data = QFileInfo(basic).absolutePath();
    QTemporaryDir dest;
    const QDateTime at(QDate(2026, 1, 2), QTime(3, 4, 5));
    qint64 bytes = 0;
    for (auto _ : state) {
        const pel::backup::BackupOutcome b = pel::backup::CreateBackup(data, dest.path(), at);
        if (!b.ok) {
            state.SkipWithError(b.error.toStdString().c_str());
            break;
        }
        state.PauseTiming();
        bytes = QFileInfo(b.archive).size();
        QFile::remove(b.archive);
        state.ResumeTiming();
    }
    state.counters["archive_MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_CreateBackup)->Unit(benchmark::kMillisecond)->Iterations(5);
