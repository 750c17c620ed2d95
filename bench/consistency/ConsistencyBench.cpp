// The consistency update on a large generated project: once with every counter to be
// corrected, once on a project whose counters are already right.
#include "CUpdateDatabase.h"
#include "LargeProject.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Project {
    QTemporaryDir dir;
    std::unique_ptr<FixtureProject> project;
    long rows = 0;
};

Project& largeProject()
{
    static Project made = [] {
        Project p;
        p.project = std::make_unique<FixtureProject>(p.dir.filePath(QStringLiteral("Large.mdb")));
        p.rows = p.project->ok() ? GenerateLargeProject(*p.project) : -1;
        return p;
    }();
    return made;
}

int runUpdate(FixtureProject& project)
{
    CUpdateDatabase update;
    update.SetReportSwitch(0);
    return update.Run(&project);
}

void BM_ConsistencyUpdateCorrectsAll(benchmark::State& state)
{
    Project& p = largeProject();
    if (p.rows < 0) {
        state.SkipWithError("generating the project failed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const bool reset = ResetUseCounters(*p.project);
        state.ResumeTiming();
        if (!reset || runUpdate(*p.project) != 0)
            state.SkipWithError("update failed");
    }
    state.counters["rows"] = double(p.rows);
}
BENCHMARK(BM_ConsistencyUpdateCorrectsAll)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ConsistencyUpdateNothingToCorrect(benchmark::State& state)
{
    Project& p = largeProject();
    if (p.rows < 0 || runUpdate(*p.project) != 0) {
        state.SkipWithError("preparing the project failed");
        return;
    }
    for (auto _ : state)
        if (runUpdate(*p.project) != 0)
            state.SkipWithError("update failed");
    state.counters["rows"] = double(p.rows);
}
BENCHMARK(BM_ConsistencyUpdateNothingToCorrect)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
