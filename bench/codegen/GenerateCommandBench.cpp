// The generate command as the menu runs it (OnGenerateCode: save, consistency update, save
// again when counters were corrected, the run, again in bank mode after an overflow) on the
// large project of the generator benchmarks on the QP-63, each beside its floor in the same
// round, each case with and without the output window shown as the main window shows it
// (timed until the program is idle again and the window has painted its last line), five
// repetitions, medians:
// - a repeat run, in bank mode as every run after the first goes (target 2.5x): every row
//   of every table read and the run's area images packed by zlib at level 6;
// - the first run of a fresh copy of the large project, which restarts in bank mode
//   (target 3.5x), the same floor; the project was saved once by the program, after the
//   consistency update the program's sheets keep current (so its use counters are right, as
//   in every project the user has), and the copy is opened as the open command opens it,
//   which takes its backup;
// - the consistency update alone, as the command runs it, against a SELECT * of every table
//   it walks through the document's connection (target 2x).
// A run that does not answer 0 fails its benchmark.
#include "BenchProgram.h"
#include "CUpdateDatabase.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "GenerateCommand.h"
#include "GeneratedProject.h"
#include "GeneratorBenchProject.h"
#include "MaintenanceServices.h"
#include "ProgramOptions.h"
#include "ProjectCodeGenerator.h"
#include "ProjectCopy.h"
#include "ScriptedPrompts.h"
#include "ShownOutputWindow.h"
#include "TableScan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The process's CPU seconds: beside the wall time, which disk waits on a shared machine swing.
double cpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The program with its generator and the update the generate command calls, once.
void prepareProgram()
{
    static const bool done = [] {
        static QTemporaryDir settings;
        PrepareBenchProgram(settings.path(), QStringLiteral(VISTREL_BIN_DIR));
        programOptions().codeInfo = 0;
        installCodeGenerator();
        maintenanceServices().RunUpdateDatabase = RunDocumentUpdate;
        return true;
    }();
    (void)done;
}

GeneratedProjectSize largeSize()
{
    GeneratedProjectSize size;
    size.pictures = 300;
    size.pictureWidth = 320;
    size.pictureHeight = 240;
    size.functionGroups = 3000;
    size.languages = 4;
    size.staticTextsPerPage = 2;
    size.textListEntries = 2400;
    return size;
}

// The floor of a generate: every row of every table and the run's area images packed by
// zlib at level 6.
double generateFloor(CVisuDoc& doc, double* cpu)
{
    const auto start = Clock::now();
    const double cpuStart = cpuSeconds();
    long long work = ReadTables(doc.GetDatabase());
    for (const QFileInfo& info : QDir(doc.GetProjectFolder()).entryInfoList({QStringLiteral("*.IMP")}, QDir::Files)) {
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly))
            work += qCompress(file.readAll(), 6).size();
    }
    benchmark::DoNotOptimize(work);
    *cpu += cpuSeconds() - cpuStart;
    return since(start);
}

void report(benchmark::State& state, double ours, double floor, double oursCpu = 0, double floorCpu = 0)
{
    const double n = double(state.iterations());
    state.counters["floor ms"] = floor * 1000.0 / n;
    state.counters["ratio"] = floor > 0 ? ours / floor : 0;
    if (floorCpu > 0) {
        state.counters["cpu ms"] = oursCpu * 1000.0 / n;
        state.counters["floor cpu ms"] = floorCpu * 1000.0 / n;
        state.counters["cpu ratio"] = oursCpu / floorCpu;
    }
}

// The output window of the program while the case runs, when its argument asks, its lines
// of tab 2 mirrored to the output.txt of the document.
std::unique_ptr<ShownOutputWindow> outputWindow(const benchmark::State& state, const CVisuDoc& doc)
{
    if (state.range(0) == 0)
        return nullptr;
    auto window = std::make_unique<ShownOutputWindow>();
    window->setActiveDocument(&doc);
    return window;
}

// The large project, made once, after its first run: that run restarts in bank mode, so
// that every later run is a repeat run in bank mode. Null with the reason in *error.
CVisuDoc* repeatProject(std::string* error)
{
    GeneratorBenchProject& large = generatorBenchProject(QStringLiteral("QP-63"), largeSize(), VISTREL_BIN_DIR);
    if (!large.doc || !large.doc->codeGenerator()) {
        *error = "the large project is not ready: " + large.error.toStdString();
        return nullptr;
    }
    static int first = [&] {
        ScriptedPrompts prompts;
        return OnGenerateCode(*large.doc);
    }();
    if (first != 0) {
        *error = "the first run answered " + std::to_string(first);
        return nullptr;
    }
    if ((large.doc->projectInfo().SortFlag & 1) == 0) {
        *error = "the first run did not switch the project to bank mode";
        return nullptr;
    }
    return large.doc.get();
}

void BM_GenerateCommandRepeat(benchmark::State& state)
{
    prepareProgram();
    std::string error;
    CVisuDoc* doc = repeatProject(&error);
    if (!doc) {
        state.SkipWithError(error.c_str());
        return;
    }
    ScriptedPrompts prompts;
    const auto window = outputWindow(state, *doc);
    double ours = 0;
    double floor = 0;
    double oursCpu = 0;
    double floorCpu = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const double cpuStart = cpuSeconds();
        const int rc = OnGenerateCode(*doc);
        WaitUntilIdle();
        oursCpu += cpuSeconds() - cpuStart;
        const double seconds = since(start);
        if (rc != 0) {
            state.SkipWithError(("the run answered " + std::to_string(rc)).c_str());
            return;
        }
        state.SetIterationTime(seconds);
        ours += seconds;
        floor += generateFloor(*doc, &floorCpu);
    }
    report(state, ours, floor, oursCpu, floorCpu);
}

// The large project as built, on the QP-63: its first run overflows the application area and
// starts again in bank mode.
const QString& pristineProject()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("Fresh.mdb"));
        QString error;
        if (!BuildGeneratedProject(file, QStringLiteral(VISTREL_BIN_DIR), largeSize(), &error))
            return QString();
        // Saved once by the program, as every project the user opens was: what its first
        // open adds (indexes made on first use) is in the file, and no run has been made.
        // The generator writes use counters of its own; the sheets keep them right in a
        // project the user edits, so the update corrects them once before that save.
        CVisuDoc doc(QStringLiteral(VISTREL_BIN_DIR));
        ScriptedPrompts prompts;
        if (!doc.OnOpenDocument(file) || RunDocumentUpdate(&doc) < 0 || doc.DoFileSave() != 1 ||
            doc.CloseProject() != 1)
            return QString();
        return file;
    }();
    return path;
}

// A fresh copy opened as the open command opens it: the open takes the project's backup,
// which the command's first save then finds current, as after the user's open.
std::unique_ptr<CVisuDoc> openedAsTheProgramOpens(const QString& pristine, QTemporaryDir& dir)
{
    QString path;
    if (auto copy = OpenProjectCopy(pristine, dir, QStringLiteral(VISTREL_BIN_DIR)))
        path = copy->GetPathName();
    if (path.isEmpty())
        return nullptr;
    auto doc = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
    if (!doc->OnOpenDocument(path))
        return nullptr;
    return doc;
}

void BM_GenerateCommandFirstRun(benchmark::State& state)
{
    prepareProgram();
    const QString& pristine = pristineProject();
    if (pristine.isEmpty()) {
        state.SkipWithError("building the large project failed");
        return;
    }
    ScriptedPrompts prompts;
    double ours = 0;
    double floor = 0;
    double oursCpu = 0;
    double floorCpu = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        auto doc = openedAsTheProgramOpens(pristine, dir);
        if (!doc || !doc->codeGenerator()) {
            state.SkipWithError("the copy does not open");
            return;
        }
        const auto window = outputWindow(state, *doc);
        const auto start = Clock::now();
        const double cpuStart = cpuSeconds();
        const int rc = OnGenerateCode(*doc);
        WaitUntilIdle();
        oursCpu += cpuSeconds() - cpuStart;
        const double seconds = since(start);
        if (rc != 0) {
            state.SkipWithError(("the run answered " + std::to_string(rc)).c_str());
            return;
        }
        if ((doc->projectInfo().SortFlag & 1) == 0) {
            state.SkipWithError("the first run did not restart in bank mode");
            return;
        }
        state.SetIterationTime(seconds);
        ours += seconds;
        floor += generateFloor(*doc, &floorCpu);
    }
    report(state, ours, floor, oursCpu, floorCpu);
}

// The update as the command runs it on the large project, beside reading what it walks.
void BM_GenerateConsistencyUpdate(benchmark::State& state)
{
    prepareProgram();
    std::string error;
    CVisuDoc* doc = repeatProject(&error);
    if (!doc) {
        state.SkipWithError(error.c_str());
        return;
    }
    ScriptedPrompts prompts;
    const auto window = outputWindow(state, *doc);
    double ours = 0;
    double floor = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const int rc = RunDocumentUpdate(doc);
        WaitUntilIdle();
        const double seconds = since(start);
        if (rc < 0) {
            state.SkipWithError("the update failed");
            return;
        }
        state.SetIterationTime(seconds);
        ours += seconds;
        const auto floorStart = Clock::now();
        benchmark::DoNotOptimize(ReadTables(doc->GetDatabase(), ConsistencyWalkedTables()));
        floor += since(floorStart);
    }
    report(state, ours, floor);
}

// Without and with the output window, five rounds of one run each.
void withAndWithoutWindow(benchmark::internal::Benchmark* b)
{
    b->Arg(0)->Arg(1)->ArgName("window")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5)
        ->ReportAggregatesOnly(true);
}
BENCHMARK(BM_GenerateCommandRepeat)->Apply(withAndWithoutWindow);
BENCHMARK(BM_GenerateCommandFirstRun)->Apply(withAndWithoutWindow);
BENCHMARK(BM_GenerateConsistencyUpdate)->Apply(withAndWithoutWindow);

}  // namespace
