// The consistency update on a large generated project: once with every counter to be
// corrected, once on a project whose counters are already right; and on the large project
// grown 1x to 16x, beside its floor (every row of the tables it walks read once), five
// rounds each, medians: its ratio to the floor is to stay flat as the project grows.
#include "CUpdateDatabase.h"
#include "FixtureProject.h"
#include "GeneratedProject.h"
#include "TableScan.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <map>

namespace {

struct Project {
    QTemporaryDir dir;
    std::unique_ptr<FixtureProject> project;
    long rows = 0;
};

// A generated project of the given sizes, opened for the update; rows -1 when making it failed.
void makeProject(Project& p, const QString& name, const GeneratedProjectSize& size)
{
    const QString path = p.dir.filePath(name);
    GeneratedProjectCounts counts;
    QString error;
    if (!BuildGeneratedProject(path, QStringLiteral(VISTREL_BIN_DIR), size, &error, &counts)) {
        p.rows = -1;
        return;
    }
    p.project = std::make_unique<FixtureProject>(path, dao::Database::Access::ReadWrite);
    p.rows = p.project->ok() ? counts.rows : -1;
}

Project& largeProject()
{
    static Project made = [] {
        Project p;
        makeProject(p, QStringLiteral("Large.mdb"), GeneratedProjectSize());
        return p;
    }();
    return made;
}

// Every use counter back to 0, so that the update corrects them all.
bool ResetUseCounters(FixtureProject& project)
{
    for (const char* table : {"VAMIB", "VDMIB", "VSMIB", "VTMIB", "VGMIB", "VBMIB", "VFTAST", "VPC",
                              "VCOLLECTION", "VHEADLINE_TEXT", "VDMIB_TEXT", "VTMIB_TEXT", "VERRORMSG_TEXT",
                              "VSTATUSMSG_TEXT"}) {
        dao::Error error;
        if (!project.db().execute(QByteArray("UPDATE ") + table + " SET UseCount = 0", &error))
            return false;
    }
    return true;
}

// The process's CPU seconds.
double cpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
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
        GeneratedProjectSize size;
        size.analog = analog;
        makeProject(p, QStringLiteral("Analog.mdb"), size);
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

// The large project with every count but the languages', the connections' and the
// function keys' times factor.
Project& grownProject(int factor)
{
    static std::map<int, Project> made;
    auto [it, added] = made.try_emplace(factor);
    Project& p = it->second;
    if (added) {
        GeneratedProjectSize size;
        for (int* count : {&size.analog, &size.digital, &size.strings, &size.pages, &size.textListEntries,
                           &size.functionGroups, &size.graphicLists, &size.barGraphs, &size.errorMessages,
                           &size.statusMessages, &size.collections})
            *count *= factor;
        makeProject(p, QStringLiteral("Grown.mdb"), size);
    }
    return p;
}

void BM_ConsistencyUpdateGrowing(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Project& p = grownProject(int(state.range(0)));
    if (p.rows < 0) {
        state.SkipWithError("generating the project failed");
        return;
    }
    double ours = 0;
    double floor = 0;
    double oursCpu = 0;
    double floorCpu = 0;
    for (auto _ : state) {
        if (!ResetUseCounters(*p.project)) {
            state.SkipWithError("resetting the counters failed");
            return;
        }
        const auto start = Clock::now();
        const double cpuStart = cpuSeconds();
        const int rc = runUpdate(*p.project);
        oursCpu += cpuSeconds() - cpuStart;
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (rc != 0) {
            state.SkipWithError("update failed");
            return;
        }
        state.SetIterationTime(seconds);
        ours += seconds;
        const auto floorStart = Clock::now();
        const double floorCpuStart = cpuSeconds();
        benchmark::DoNotOptimize(ReadTables(&p.project->db(), ConsistencyWalkedTables()));
        floorCpu += cpuSeconds() - floorCpuStart;
        floor += std::chrono::duration<double>(Clock::now() - floorStart).count();
    }
    const double n = double(state.iterations());
    state.counters["floor ms"] = floor * 1000.0 / n;
    state.counters["ratio"] = floor > 0 ? ours / floor : 0;
    // The processor's time beside the wall's, which the disk and a busy machine swing.
    state.counters["cpu ms"] = oursCpu * 1000.0 / n;
    state.counters["floor cpu ms"] = floorCpu * 1000.0 / n;
    state.counters["cpu ratio"] = floorCpu > 0 ? oursCpu / floorCpu : 0;
    state.counters["rows"] = double(p.rows);
    state.SetComplexityN(p.rows);
}
BENCHMARK(BM_ConsistencyUpdateGrowing)
    ->ArgName("x")
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
