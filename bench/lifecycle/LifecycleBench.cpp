// Opening, saving (with its backup) and closing a large project: 20,000 analog, 10,000
// digital and 2,000 string variables, 1,500 pages of 40 fields, 3,000 text-list entries
// in 4 languages. Targets: open under 1 s, save under 1 s. The open also runs on the
// project grown 4, 9 and 16 times (about 46, 103 and 184 MB), each beside its floor in the
// same round: a copy of the file through SQLite's backup ("floor_ms", "ratio" ours over
// it); target linear, and within 2x of the floor at every size.
#include "BenchProgram.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "GeneratedProject.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

const QString BinDir = QStringLiteral(VISTREL_BIN_DIR);

// Built once per run and scale; every benchmark opens the same file.
struct LargeProjectFile {
    QTemporaryDir dir;
    QString path;
    GeneratedProjectCounts counts;

    explicit LargeProjectFile(int scale = 1)
    {
        PrepareBenchProgram(dir.path(), BinDir);
        path = dir.filePath(QStringLiteral("Large.mdb"));
        GeneratedProjectSize size;
        for (int* n : {&size.analog, &size.digital, &size.strings, &size.pages, &size.textListEntries,
                       &size.functionGroups, &size.graphicLists, &size.barGraphs, &size.errorMessages,
                       &size.statusMessages, &size.collections})
            *n *= scale;
        QString error;
        if (!BuildGeneratedProject(path, BinDir, size, &error, &counts)) {
            std::fprintf(stderr, "lifecycle_bench: %s\n", qPrintable(error));
            std::abort();
        }
    }
};

LargeProjectFile& largeProject(int scale = 1)
{
    static std::map<int, std::unique_ptr<LargeProjectFile>> files;
    auto& file = files[scale];
    if (!file)
        file = std::make_unique<LargeProjectFile>(scale);
    return *file;
}

void describe(benchmark::State& state, int scale = 1)
{
    const LargeProjectFile& file = largeProject(scale);
    state.counters["MiB"] = double(QFileInfo(file.path).size()) / (1024.0 * 1024.0);
    state.counters["fields"] = file.counts.fields;
    state.counters["variables"] = file.counts.variables;
}

using Clock = std::chrono::steady_clock;
double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// CPU of every thread of the process: the open's check runs on a thread of its own, and the
// machine is shared, so the disk's and the neighbours' waits swing the wall time.
double processCpu()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void BM_OpenLargeProject(benchmark::State& state)
{
    const int scale = int(state.range(0));
    const LargeProjectFile& file = largeProject(scale);
    const QString copy = file.dir.filePath(QStringLiteral("Copy.mdb"));
    double ours = 0;
    double floor = 0;
    double oursCpu = 0;
    double floorCpu = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const double startCpu = processCpu();
        auto doc = std::make_unique<CVisuDoc>(BinDir);
        if (!doc->OnOpenDocument(file.path))
            state.SkipWithError("the project does not open");
        ours += since(start);
        oursCpu += processCpu() - startCpu;
        state.PauseTiming();
        // Closed as the program closes it: a document dropped without its close leaves its
        // backup behind, and the next open would take that for a stopped session and be
        // timed restoring it.
        if (doc->CloseProject() != 1)
            state.SkipWithError("the project did not close");
        doc.reset();
        const auto floorStart = Clock::now();
        const double floorStartCpu = processCpu();
        dao::Error error;
        auto db = dao::Database::open(file.path, &error, dao::Database::Access::ReadOnly);
        if (!db || !db->backupTo(copy, &error))
            state.SkipWithError("the floor's copy failed");
        db.reset();
        floor += since(floorStart);
        floorCpu += processCpu() - floorStartCpu;
        QFile::remove(copy);
        state.ResumeTiming();
    }
    describe(state, scale);
    state.counters["floor_ms"] = floor * 1000.0 / double(state.iterations());
    state.counters["ratio"] = floor > 0 ? ours / floor : 0;
    state.counters["cpu_ms"] = oursCpu * 1000.0 / double(state.iterations());
    state.counters["floor_cpu_ms"] = floorCpu * 1000.0 / double(state.iterations());
    state.counters["cpu_ratio"] = floorCpu > 0 ? oursCpu / floorCpu : 0;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenLargeProject)
    ->Arg(1)
    ->Arg(4)
    ->Arg(9)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Complexity(benchmark::oN);

void BM_SaveLargeProject(benchmark::State& state)
{
    auto doc = std::make_unique<CVisuDoc>(BinDir);
    if (!doc->OnOpenDocument(largeProject().path)) {
        state.SkipWithError("the project does not open");
        return;
    }
    for (auto _ : state) {
        doc->SetModifiedFlag(true);
        if (doc->DoFileSave() != 1)
            state.SkipWithError("the save failed");
    }
    if (!doc->isBackupValid())
        state.SkipWithError("no backup was made");
    describe(state);
}
BENCHMARK(BM_SaveLargeProject)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CloseLargeProject(benchmark::State& state)
{
    const QString path = largeProject().path;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CVisuDoc>(BinDir);
        if (!doc->OnOpenDocument(path))
            state.SkipWithError("the project does not open");
        state.ResumeTiming();
        if (doc->CloseProject() != 1)
            state.SkipWithError("the project did not close");
        doc.reset();
    }
    describe(state);
}
BENCHMARK(BM_CloseLargeProject)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
