// The project statistics of the large generated project (the lifecycle benchmark's):
// the dialog with its 24 counts, off-screen. Target: under 500 ms.
#include "AppContext.h"
#include "CDlgProjectStatistics.h"
#include "CVisuDoc.h"
#include "GeneratedProject.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "ProgramSettings.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Times the opening of the statistics dialog on one large generated project. The LargeProject
// constructor sets up the application, settings, language and database in that order, and aborts
// the process if the language pack, the project or its database fails. largeProject() keeps the
// result in a static, so this happens once and before the timed loop. Each pass then builds a
// dialog and reads its total, which ends up in the "bytes" counter.
const QString BinDir = QStringLiteral(VISTREL_BIN_DIR);

// Members are destroyed in reverse order: the document goes first, while the application and the
// temporary folder still exist. Keep doc last and dir first.
struct LargeProject {
    QTemporaryDir dir;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<CVisuDoc> doc;

    LargeProject()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "projectdialogs_bench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        // Set before the first write, so that the setting below lands in the temporary folder.
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
        auto pack = std::make_shared<LanguagePack>();
        if (!pack->load(BinDir + QStringLiteral("/LNGGB.lng")))
            std::abort();
        setCurrentLanguagePack(pack);
        g_InitGlobalStrings();
        appContext().starting = false;
        appContext().programFolder = BinDir + u'/';
        const QString path = dir.filePath(QStringLiteral("Large.mdb"));
        QString error;
        if (!BuildGeneratedProject(path, BinDir, GeneratedProjectSize(), &error)) {
            std::fprintf(stderr, "projectdialogs_bench: %s\n", qPrintable(error));
            std::abort();
        }
        doc = std::make_unique<CVisuDoc>(BinDir);
        if (!doc->OpenDatabase(path))
            std::abort();
    }
};

LargeProject& largeProject()
{
    static LargeProject project;
    return project;
}

void BM_ProjectStatisticsOpen(benchmark::State& state)
{
    CVisuDoc* doc = largeProject().doc.get();
    quint64 total = 0;
    for (auto _ : state) {
        CDlgProjectStatistics dialog(doc);
        total = dialog.statistics().total;
        benchmark::DoNotOptimize(total);
    }
    state.counters["bytes"] = double(total);
}
BENCHMARK(BM_ProjectStatisticsOpen)->Unit(benchmark::kMillisecond);

}  // namespace
