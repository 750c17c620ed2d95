// Reading and writing a full panel font: 224 characters of 40 x 40 pixels.
#include "CPanelFont.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void fillFullFont(CPanelFont* font)
{
    font->setHeaderComment(QStringLiteral("Benchmark 40x40"));
    font->setLineDistance(40);
    font->setSubLength(8);
    for (int code = CPanelFont::FirstCode; code <= CPanelFont::LastCode; ++code) {
        QByteArray bitmap;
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

}  // namespace
