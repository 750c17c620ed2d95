// The colour rebuild, the condition rebuild and the tidy-up of detached records on the large
// generated project (1,500 pages of 40 fields) whose colour and condition groups were
// written raw: one colour group per field and page, conditions on every page and fifth field.
#include "BenchProgram.h"
#include "CDAOColorSet.h"
#include "CDAOConditionSet.h"
#include "CVisuDoc.h"
#include "DeleteNegativeIdRecords.h"
#include "DocumentMaintenance.h"
#include "GeneratedProject.h"
#include "RebuildGroupTables.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Times three maintenance runs on a large generated project: rebuilding the colour table,
// rebuilding the condition table and deleting records with negative ids. The source project is
// built once, on first use, and is only copied from then on. One shared template makes the copy,
// opens it and hands the run a maintenance object, with the clock going only around the run
// itself. Each benchmark supplies just a small function that says whether its run succeeded.
const QString BinDir = QStringLiteral(VISTREL_BIN_DIR);

struct RawProjectFile {
    QTemporaryDir dir;
    QString path;
    GeneratedProjectCounts counts;
    long colourRows = 0;

    // Prepares the program environment before building. A failed build ends the whole process with
    // a message, so the benchmarks need no check for a missing source project.
    RawProjectFile()
    {
        PrepareBenchProgram(dir.path(), BinDir);
        path = dir.filePath(QStringLiteral("Raw.mdb"));
        GeneratedProjectSize size;
        size.rawGroups = true;
        QString error;
        if (!BuildGeneratedProject(path, BinDir, size, &error, &counts)) {
            std::fprintf(stderr, "tidyup_bench: %s\n", qPrintable(error));
            std::abort();
        }
    }
};

RawProjectFile& rawProject()
{
    static RawProjectFile file;
    return file;
}

// The run is called with the maintenance object and the progress callback and returns true on
// success. It may change the project freely, because the next iteration gets another copy.
template <class Run>
void runOnFreshCopy(benchmark::State& state, Run run)
{
    // Fetching the path here builds the project before the loop starts.
    const QString source = rawProject().path;
    long colourRows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("Large.mdb"));
        QFile::copy(source, copy);
        auto doc = std::make_unique<CVisuDoc>(BinDir);
        if (!doc->OpenDatabase(copy)) {
            state.SkipWithError("the project does not open");
            return;
        }
        // Both arrays are asked for while the clock is stopped, so the work of these calls does
        // not count towards the run. A null colour array is counted as 0 rows.
        CVColorArray* colours = doc->GetColorSet()->GetColorArray();
        colourRows = colours ? colours->GetSize() : 0;
        doc->GetConditionSet()->GetConditionArray();
        DocumentMaintenance maintenance(doc.get());
        const MaintenanceProgress silent = [](unsigned, int) { return std::unique_ptr<ProgressSink>(); };
        state.ResumeTiming();
        if (!run(maintenance, silent))
            state.SkipWithError("the run failed");
        state.PauseTiming();
        // The copy must be closed before its directory is deleted at the end of the iteration.
        doc.reset();
        state.ResumeTiming();
    }
    // Shows the number of rows found before the run in the last copy, not what the run left.
    state.counters["colourRows"] = double(colourRows);
    state.counters["fields"] = rawProject().counts.fields;
}

void BM_RebuildColorTable(benchmark::State& state)
{
    runOnFreshCopy(state, [](DocumentMaintenance& m, const MaintenanceProgress& p) {
        // The rebuild reports success as 0, which is turned into true here.
        return RebuildColorTable(m, p) == 0;
    });
}

void BM_RebuildConditionTable(benchmark::State& state)
{
    runOnFreshCopy(state, [](DocumentMaintenance& m, const MaintenanceProgress& p) {
        return RebuildConditionTable(m, p) == 0;
    });
}

void BM_DeleteNegativeIdRecords(benchmark::State& state)
{
    runOnFreshCopy(state, [](DocumentMaintenance& m, const MaintenanceProgress& p) {
        DeleteNegativeIdRecords(m, p);
        // The result is fixed, so this benchmark can only fail when the copy does not open.
        return true;
    });
}

BENCHMARK(BM_RebuildColorTable)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RebuildConditionTable)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeleteNegativeIdRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
