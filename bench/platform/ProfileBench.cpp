// Profiles of 1, 4 and 16 times a base size: opening one and reading a key of every
// section grows with the file, not with its square (sections x look-ups).
#include "PrivateProfile.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// 9,000 sections of 5 keys each per step: about 1 MB (16 steps stay below the limit).
constexpr int SectionsPerStep = 9000;

QString writeProfile(const QTemporaryDir& dir, int steps)
{
    const QString path = dir.filePath(QStringLiteral("Project%1.ini").arg(steps));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    for (int s = 0; s < SectionsPerStep * steps; ++s) {
        QByteArray section = "[Section" + QByteArray::number(s) + "]\r\n";
        for (int k = 0; k < 5; ++k)
            section += "Key" + QByteArray::number(k) + "=value " + QByteArray::number(s * 5 + k) + "\r\n";
        file.write(section);
    }
    file.flush();
    // Old enough for the parse to be trusted: a file written within the last file-time tick
    // is read again at each look-up.
    file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    return path;
}

void BM_ProfileEverySection(benchmark::State& state)
{
    QTemporaryDir dir;
    const int steps = int(state.range(0));
    const QString path = writeProfile(dir, steps);
    for (auto _ : state) {
        PrivateProfile::clearCache();
        const PrivateProfile profile(path);
        qint64 sum = 0;
        for (int s = 0; s < SectionsPerStep * steps; s += 1)
            sum += profile.getInt(QStringLiteral("Section%1").arg(s), QStringLiteral("Key4"), 0);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["MB"] = double(QFile(path).size()) / (1 << 20);
}
BENCHMARK(BM_ProfileEverySection)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

// The refusal of a file beyond the limit costs nothing: it is not read.
void BM_ProfileBeyondTheLimit(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Huge.ini"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.resize(PrivateProfile::MaxFileSize + 1);
    file.close();
    PrivateProfile::clearCache();
    for (auto _ : state) {
        benchmark::DoNotOptimize(PrivateProfile(path).getString(QStringLiteral("A"), QStringLiteral("B")));
    }
}
BENCHMARK(BM_ProfileBeyondTheLimit)->Unit(benchmark::kMillisecond);

}  // namespace
