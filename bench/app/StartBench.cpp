// Starting the program on the large project as a user does: the program file started with
// the project's path on the offscreen platform, until its main window is up, the project
// open and its browser window filled; it then ends by itself (VISTREL_QUIT_AFTER_MS=0).
// Beside it in the same round, each started and ended the same way: its floor, a bare Qt
// program showing one main window with the same docks ("floor ms", "ratio" ours over it), and
// the program started without a project ("no project ms"). Target: a ratio of at most 6.
#include "AppContext.h"
#include "CVisuDoc.h"
#include "DocumentGenerator.h"
#include "TableEmitters.h"
#include "GeneratedProject.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "ProgramSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const QString BinDir = QStringLiteral(VISTREL_BIN_DIR);

struct LargeProjectFile {
    QTemporaryDir dir;
    QString path;

    LargeProjectFile()
    {
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        auto pack = std::make_shared<LanguagePack>();
        if (!pack->load(BinDir + QStringLiteral("/LNGGB.lng")))
            std::abort();
        setCurrentLanguagePack(pack);
        g_InitGlobalStrings();
        appContext().starting = false;
        appContext().programFolder = BinDir + u'/';
        path = dir.filePath(QStringLiteral("Large.mdb"));
        QString error;
        if (!BuildGeneratedProject(path, BinDir, GeneratedProjectSize(), &error)) {
            std::fprintf(stderr, "app_start_bench: %s\n", qPrintable(error));
            std::abort();
        }
        // Saved once with what the program's first open of a fresh project adds (the popup
        // windows), as a user's project is: else each start would end with the question to save.
        auto doc = std::make_unique<CVisuDoc>(BinDir);
        bool saved = doc->OnOpenDocument(path) && doc->currentDevice();
        if (saved) {
            DocumentGenerator document(*doc);
            AddPopupWindows(document, *doc->currentDevice());
            doc->SetModifiedFlag(true);
            saved = doc->DoFileSave() == 1 && doc->CloseProject() == 1;
        }
        if (!saved) {
            std::fprintf(stderr, "app_start_bench: the large project does not open and save\n");
            std::abort();
        }
        doc.reset();
        for (const char* folder : {"config", "data", "tmp"})
            QDir(dir.path()).mkpath(QLatin1String(folder));
    }
};

LargeProjectFile& largeProject()
{
    static LargeProjectFile file;
    return file;
}

using Clock = std::chrono::steady_clock;

// Seconds from the start of the program to its end; negative when it failed or hung.
double timedStart(const QString& program, const QStringList& arguments, const QString& why, std::string* failure)
{
    const LargeProjectFile& file = largeProject();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VISTREL_QUIT_AFTER_MS"), QStringLiteral("0"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), file.dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), file.dir.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("TMPDIR"), file.dir.filePath(QStringLiteral("tmp")));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto start = Clock::now();
    process.start(program, arguments);
    // A question left open on the offscreen platform never ends the run.
    const bool ended = process.waitForFinished(20000);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!ended || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (!ended)
            process.kill();
        *failure = why.toStdString() + " did not start and end by itself";
        return -1;
    }
    return seconds;
}

void BM_StartWithLargeProject(benchmark::State& state)
{
    const QString program = BinDir + QStringLiteral("/vistrel");
    const QString project = largeProject().path;
    std::string failure;
    // Once, untimed: the first open of a fresh project writes what later opens find made.
    if (timedStart(program, {QStringLiteral("/nobanner"), project}, QStringLiteral("the program"), &failure) < 0) {
        state.SkipWithError(failure.c_str());
        return;
    }
    double ours = 0;
    double floor = 0;
    double noProject = 0;
    for (auto _ : state) {
        const double seconds =
            timedStart(program, {QStringLiteral("/nobanner"), project}, QStringLiteral("the program"), &failure);
        const double bare = timedStart(QStringLiteral(VISTREL_BARE_WINDOW), {}, QStringLiteral("the bare window"), &failure);
        const double empty = timedStart(program, {QStringLiteral("/nobanner")}, QStringLiteral("the program"), &failure);
        if (seconds < 0 || bare < 0 || empty < 0) {
            state.SkipWithError(failure.c_str());
            return;
        }
        state.SetIterationTime(seconds);
        ours += seconds;
        floor += bare;
        noProject += empty;
    }
    const double n = double(state.iterations());
    state.counters["MiB"] = double(QFileInfo(project).size()) / (1024.0 * 1024.0);
    state.counters["floor ms"] = floor * 1000.0 / n;
    state.counters["ratio"] = floor > 0 ? ours / floor : 0;
    state.counters["no project ms"] = noProject * 1000.0 / n;
}
BENCHMARK(BM_StartWithLargeProject)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
