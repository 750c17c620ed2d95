// The consistency update on a large generated project: once with every counter to be
// corrected, once on a project whose counters are already right.
#include "CUpdateDatabase.h"
#include "LargeProject.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>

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

// Projects whose analog table grows, up to 100,000 variables (beyond 16-bit positions),
// the rest as in the large project: the update is to stay linear in the table's size.
Project& analogProject(int analog)
{
    static std::map<int, Project> made;
    auto [it, added] = made.try_emplace(analog);
    Project& p = it->second;
    if (added) {
        LargeProjectSize size;
        size.analog = analog;
        p.project = std::make_unique<FixtureProject>(p.dir.filePath(QStringLiteral("Analog.mdb")));
        p.rows = p.project->ok() ? GenerateLargeProject(*p.project, size) : -1;
    }
    return p;
}

void BM_ConsistencyUpdateAnalogVariables(benchmark::State& state)
{
    Project& p = analogProject(int(state.range(0)));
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
    state.SetComplexityN(state.range(0));
    state.counters["rows"] = double(p.rows);
}
BENCHMARK(BM_ConsistencyUpdateAnalogVariables)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

}  // namespace
