// The generate command as the menu runs it (OnGenerateCode: save, consistency update, save
// again when counters were corrected, the run, again in bank mode after an overflow) on the
// large project of the generator benchmarks, each beside its floor in the same process:
// - a repeat run on the benchmark panel QP-63X, whose application area holds the project
//   (target 2.5x): every row of every table read and the run's area images packed by zlib
//   at level 6;
// - the first run of a fresh copy of the large project on the QP-63, which restarts in bank
//   mode (target 3.5x), the same floor;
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
#include "Statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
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

// Every row of the tables (all when tables is empty) read through the document's connection.
long long readTables(dao::Database* db, const QStringList& tables)
{
    dao::Error error;
    long long cells = 0;
    for (const QString& table : tables.isEmpty() ? db->tableNames(&error) : tables) {
        auto st = db->privateStatement("SELECT * FROM " + dao::quoteIdentifier(table), &error);
        if (!st)
            continue;
        const int columns = sqlite3_column_count(st->handle());
        while (st->step() == SQLITE_ROW)
            for (int c = 0; c < columns; ++c)
                cells += sqlite3_column_bytes(st->handle(), c) >= 0;
    }
    return cells;
}

// The floor of a generate: every row of every table and the run's area images packed by
// zlib at level 6.
double generateFloor(CVisuDoc& doc, double* cpu)
{
    const auto start = Clock::now();
    const double cpuStart = cpuSeconds();
    long long work = readTables(doc.GetDatabase(), {});
    for (const QFileInfo& info : QDir(doc.GetProjectFolder()).entryInfoList({QStringLiteral("*.IMP")}, QDir::Files)) {
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly))
            work += qCompress(file.readAll(), 6).size();
    }
    benchmark::DoNotOptimize(work);
    *cpu += cpuSeconds() - cpuStart;
    return since(start);
}

// The tables the consistency update walks or counts in.
const QStringList& walkedTables()
{
    static const QStringList tables = {
        "VHEADLINE_TEXT", "VERRORMSG_TEXT", "VSTATUSMSG_TEXT", "VSYSTEMMSG_TEXT", "VDMIB_TEXT", "VTMIB_TEXT",
        "VFTAST",         "VDMIB",          "VAMIB",           "VSMIB",           "VTMIB",      "VGMIB",
        "VBMIB",          "VHMIB",          "VCURVE",          "VPC",             "VDRIVER",    "VMULTIPLEX",
        "VMIBLIST",       "VFUNCT",         "VSCAL",           "VSOFTKEY",        "VPRINTRECORD", "VCOLLECTION",
        "VPMIB",          "VERRORMSG",      "VSTATUSMSG",      "VSYSTEMMSG",      "VFASTKEY",   "VPORT",
        "VDDIB",          "VFIELD",         "VRECIPE",         "VRECTEMP",        "VSTATION",   "VHCURVE",
        "VTMIBTAB",       "VELEMENTLIST",   "VCONDITION",      "VCOMMON"};
    return tables;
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

// Repeat runs on the panel that holds the project: the project stays, each run generates it again.
void BM_GenerateCommandRepeat(benchmark::State& state)
{
    prepareProgram();
    static const GeneratorBenchPanel panel = largeMemoryPanel();
    GeneratorBenchProject& large = generatorBenchProject(QStringLiteral("QP-63X"), largeSize(), VISTREL_BIN_DIR, &panel);
    if (!large.doc || !large.doc->codeGenerator()) {
        state.SkipWithError(("the large project is not ready: " + large.error.toStdString()).c_str());
        return;
    }
    ScriptedPrompts prompts;
    // Once untimed, so that every timed run is a repeat.
    if (OnGenerateCode(*large.doc) != 0) {
        state.SkipWithError("the first run did not answer 0");
        return;
    }
    double ours = 0;
    double floor = 0;
    double oursCpu = 0;
    double floorCpu = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const double cpuStart = cpuSeconds();
        const int rc = OnGenerateCode(*large.doc);
        oursCpu += cpuSeconds() - cpuStart;
        const double seconds = since(start);
        if (rc != 0) {
            state.SkipWithError(("the run answered " + std::to_string(rc)).c_str());
            return;
        }
        state.SetIterationTime(seconds);
        ours += seconds;
        floor += generateFloor(*large.doc, &floorCpu);
    }
    report(state, ours, floor, oursCpu, floorCpu);
}
BENCHMARK(BM_GenerateCommandRepeat)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The large project as built, on the QP-63: its first run overflows the application area and
// starts again in bank mode.
const QString& pristineProject()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("Fresh.mdb"));
        QString error;
        return BuildGeneratedProject(file, QStringLiteral(VISTREL_BIN_DIR), largeSize(), &error) ? file : QString();
    }();
    return path;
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
        auto doc = OpenProjectCopy(pristine, dir, QStringLiteral(VISTREL_BIN_DIR));
        if (!doc || !doc->codeGenerator()) {
            state.SkipWithError("the copy does not open");
            return;
        }
        const auto start = Clock::now();
        const double cpuStart = cpuSeconds();
        const int rc = OnGenerateCode(*doc);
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
BENCHMARK(BM_GenerateCommandFirstRun)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The update as the command runs it on the large project, beside reading what it walks.
void BM_GenerateConsistencyUpdate(benchmark::State& state)
{
    prepareProgram();
    static const GeneratorBenchPanel panel = largeMemoryPanel();
    GeneratorBenchProject& large = generatorBenchProject(QStringLiteral("QP-63X"), largeSize(), VISTREL_BIN_DIR, &panel);
    if (!large.doc) {
        state.SkipWithError(("the large project is not ready: " + large.error.toStdString()).c_str());
        return;
    }
    ScriptedPrompts prompts;
    double ours = 0;
    double floor = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const int rc = RunDocumentUpdate(large.doc.get());
        const double seconds = since(start);
        if (rc < 0) {
            state.SkipWithError("the update failed");
            return;
        }
        state.SetIterationTime(seconds);
        ours += seconds;
        const auto floorStart = Clock::now();
        benchmark::DoNotOptimize(readTables(large.doc->GetDatabase(), walkedTables()));
        floor += since(floorStart);
    }
    report(state, ours, floor);
}
BENCHMARK(BM_GenerateConsistencyUpdate)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
