// Opening, saving (with its backup) and closing a large project: 20,000 analog, 10,000
// digital and 2,000 string variables, 1,500 pages of 40 fields, 3,000 text-list entries
// in 4 languages. Targets: open under 1 s, save under 1 s.
#include "AppContext.h"
#include "CVisuDoc.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "GeneratedProject.h"
#include "ProgramSettings.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const QString BinDir = QStringLiteral(VISTREL_BIN_DIR);

// Built once per run; every benchmark opens the same file.
struct LargeProjectFile {
    QTemporaryDir dir;
    QString path;
    GeneratedProjectCounts counts;

    LargeProjectFile()
    {
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
        auto pack = std::make_shared<LanguagePack>();
        if (!pack->load(BinDir + QStringLiteral("/LNGGB.lng")))
            std::abort();
        setCurrentLanguagePack(pack);
        g_InitGlobalStrings();
        appContext().starting = false;
        appContext().programFolder = BinDir + u'/';
        path = dir.filePath(QStringLiteral("Large.mdb"));
        QString error;
        if (!BuildGeneratedProject(path, BinDir, GeneratedProjectSize(), &error, &counts)) {
            std::fprintf(stderr, "lifecycle_bench: %s\n", qPrintable(error));
            std::abort();
        }
    }
};

LargeProjectFile& largeProject()
{
    static LargeProjectFile file;
    return file;
}

void describe(benchmark::State& state)
{
    const LargeProjectFile& file = largeProject();
    state.counters["MiB"] = double(QFileInfo(file.path).size()) / (1024.0 * 1024.0);
    state.counters["fields"] = file.counts.fields;
    state.counters["variables"] = file.counts.variables;
}

void BM_OpenLargeProject(benchmark::State& state)
{
    const QString path = largeProject().path;
    for (auto _ : state) {
        auto doc = std::make_unique<CVisuDoc>(BinDir);
        if (!doc->OnOpenDocument(path))
            state.SkipWithError("the project does not open");
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    describe(state);
}
BENCHMARK(BM_OpenLargeProject)->Unit(benchmark::kMillisecond)->Iterations(5);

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
