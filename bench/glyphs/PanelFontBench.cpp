// Reading and writing a full panel font: 224 characters of 40 x 40 pixels; reading fonts
// of 1, 4 and 16 times a base size grows with the file.
#include "CPanelFont.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// Times saving and loading through CPanelFont, on a font filled with computed bitmaps so that
// repeated runs see the same data. The write benchmark fills one font ahead of its loop and saves
// it to the same path over and over. The read benchmarks first write a file, drop the font that
// made it, then load the file into a new CPanelFont per iteration. The larger files are that same
// font with comment lines inserted after its section lines.
void fillFullFont(CPanelFont* font)
{
    font->setHeaderComment(QStringLiteral("Benchmark 40x40"));
    font->setLineDistance(40);
    font->setSubLength(8);
    for (int code = CPanelFont::FirstCode; code <= CPanelFont::LastCode; ++code) {
        QByteArray bitmap;
        // Makes 200 two-digit hex values joined by commas, which agrees with the 5 and 40 passed
        // as metrics below. Code 32 would start E0,ED,FA,07: the fourth value is 224 + 39 = 263,
        // which the mask cuts to 7 and the padding widens to two digits.
        for (int i = 0; i < 40 * 5; ++i) {
            if (i)
                bitmap += ',';
            bitmap += QByteArray::number((code * 7 + i * 13) & 0xFF, 16).toUpper().rightJustified(2, '0');
        }
        font->SetPanelFontMetrics(code, QString(), 8, 5, 40, QByteArray());
        font->SetPanelFontComment(code, QStringLiteral("Character %1").arg(code));
        font->SetPanelFontBitmap(code, bitmap);
    }
}

void BM_WriteFullFont(benchmark::State& state)
{
    QTemporaryDir dir;
    CPanelFont font;
    fillFullFont(&font);
    const QString path = dir.filePath(QStringLiteral("full.ZZZ"));
    for (auto _ : state)
        benchmark::DoNotOptimize(font.WritePanelFont(path));
}
BENCHMARK(BM_WriteFullFont)->Unit(benchmark::kMillisecond);

void BM_ReadFullFont(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full.ZZZ"));
    {
        CPanelFont font;
        fillFullFont(&font);
        font.WritePanelFont(path);
    }
    for (auto _ : state) {
        CPanelFont font;
        benchmark::DoNotOptimize(font.ReadPanelFont(path));
    }
}
BENCHMARK(BM_ReadFullFont)->Unit(benchmark::kMillisecond);

// A full font whose sections carry comment lines, about 1 MB a step.
void BM_ReadLargeFont(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.ZZZ"));
    {
        CPanelFont font;
        fillFullFont(&font);
        font.WritePanelFont(path);
    }
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray full = file.readAll();
    file.close();
    const qint64 wanted = qint64(state.range(0)) << 20;
    const QByteArray padding = "; " + QByteArray(70, 'c') + "\r\n";
    // For a font of 200,000 bytes and 1 MB wanted, 848,576 / 225 / 74 rounds down to 50 comment
    // lines per section. The lower bound of 0 leaves a font that is already larger than wanted
    // unpadded.
    const qint64 perSection = std::max<qint64>(0, (wanted - full.size()) / 225 / padding.size());
    QByteArray padded;
    for (const QByteArray& line : full.split('\n')) {
        padded += line + '\n';
        if (line.startsWith('['))
            for (qint64 i = 0; i < perSection; ++i)
                padded += padding;
    }
    file.open(QIODevice::WriteOnly);
    file.write(padded);
    file.close();
    for (auto _ : state) {
        CPanelFont font;
        benchmark::DoNotOptimize(font.ReadPanelFont(path));
    }
    state.counters["MB"] = double(padded.size()) / (1 << 20);
}
BENCHMARK(BM_ReadLargeFont)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
