// Packing and unpacking a project folder of 2,000 pictures (128 MB in all) and 50
// long-named files. Targets on one core: pack at least 20 MB/s, unpack at least 80 MB/s.
#include "LanguagePack.h"
#include "ProgramSettings.h"
#include "ProjectArchivePack.h"
#include "ProjectArchiveUnpack.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

namespace {

constexpr int Pictures = 2000;
constexpr qint64 PictureBytes = 64 * 1024;  // 2,000 x 64 KiB = 128 MiB

// Pictures as panels use them: 8-bit bitmaps with areas of one colour and noisy photo parts.
QByteArray picture(std::mt19937& random)
{
    QByteArray bytes(PictureBytes, 0);
    // Runs are 1 to 512 bytes long, about one in three noisy: noise draws a fresh value for each
    // byte and hardly compresses, while a flat run repeats one value. The last run is cut at the
    // end of the array.
    int i = 0;
    while (i < bytes.size()) {
        const int run = int(random() % 512) + 1;
        const bool noisy = random() % 3 == 0;
        const char colour = char(random());
        for (int k = 0; k < run && i < bytes.size(); ++k, ++i)
            bytes[i] = noisy ? char(random()) : colour;
    }
    return bytes;
}

// The project both benchmarks work on, written to a temporary folder that goes away with it. The
// bytes field sums what the write helper puts down: 2,001 * 65,536 + 50 * 4,096 = 131,342,336.
struct BenchProject {
    QTemporaryDir dir;
    ProjectPackJob job;
    qint64 bytes = 0;

    BenchProject()
    {
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        auto pack = std::make_shared<LanguagePack>();
        if (!pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")))
            std::abort();
        setCurrentLanguagePack(pack);
        const QString project = dir.filePath(QStringLiteral("work/Bench/"));
        // The fixed seed gives the same file contents on every run, so timings stay comparable.
        std::mt19937 random(59);
        auto write = [this](const QString& path, const QByteArray& data) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile f(path);
            // A short write ends the run; otherwise a smaller project would be measured.
            if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
                std::abort();
            bytes += data.size();
        };
        write(dir.filePath(QStringLiteral("work/Bench.mdb")), picture(random));
        for (int i = 0; i < Pictures; ++i)
            write(project + QStringLiteral("Grafic/set%1/picture%2.bmp").arg(i / 100).arg(i), picture(random));
        for (int i = 0; i < 50; ++i)
            write(project + QStringLiteral("documents/a rather long folder name for the manuals/file number %1 of "
                                           "the long named ones.txt")
                                .arg(i),
                  QByteArray(4096, char('a' + i % 26)));
        job.databasePath = dir.filePath(QStringLiteral("work/Bench.mdb"));
        job.projectFolder = project;
        job.title = QStringLiteral("Bench");
        job.programFolder = dir.filePath(QStringLiteral("prog/"));
        job.targetFolder = dir.filePath(QStringLiteral("out"));
        // The out folder lies beside work, so the archive does not land in the folder being
        // packed.
        QDir().mkpath(job.targetFolder);
    }
};

// Built on the first call and shared from then on. Both benchmarks call it before their loop,
// which keeps the setup out of the timing.
BenchProject& benchProject()
{
    static BenchProject project;
    return project;
}

// Lines go nowhere: the output window is not the subject.
ArchiveSinks quietSinks()
{
    ArchiveSinks sinks;
    sinks.output = [](const QString&, int) {};
    sinks.clearOutput = [] {};
    return sinks;
}

void BM_PackProject(benchmark::State& state)
{
    BenchProject& project = benchProject();
    for (auto _ : state) {
        ProjectPackResult result;
        if (packProjectArchive(project.job, quietSinks(), &result) != PackStatus::Packed || result.longNames != 50)
            state.SkipWithError("pack failed");
    }
    // The rate counts the project's unpacked bytes, not the size of the archive.
    state.SetBytesProcessed(state.iterations() * project.bytes);
}
BENCHMARK(BM_PackProject)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_UnpackProject(benchmark::State& state)
{
    BenchProject& project = benchProject();
    const QString archive = project.job.targetFolder + QStringLiteral("/Bench.zip");
    // The archive is already there if the pack benchmark ran first; when that one was filtered
    // out, it is made here, before timing starts.
    if (!QFileInfo::exists(archive) && packProjectArchive(project.job, quietSinks(), nullptr) != PackStatus::Packed)
        state.SkipWithError("pack failed");
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir target;
        const QString copy = target.filePath(QStringLiteral("Bench.zip"));
        QFile::copy(archive, copy);
        state.ResumeTiming();
        ProjectUnpackResult result;
        // 2,000 pictures, 50 long-named files and the database make 2,051 restored files.
        if (unpackProjectArchive({copy, QString(), true}, quietSinks(), &result) != UnpackStatus::Unpacked
            || result.restored != Pictures + 51)
            state.SkipWithError("unpack failed");
        state.PauseTiming();
        // Removed by hand while the clock is stopped: the destructor runs only after ResumeTiming,
        // and deleting the folder there would count as unpacking time.
        target.remove();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * project.bytes);
}
BENCHMARK(BM_UnpackProject)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
