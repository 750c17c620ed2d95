// A picture of 800 x 480 fitted to a panel size and read pixel by pixel, as the code
// generator reads the project's pictures: one scaling, then every GetPixel (target 20 ms).
#include "CPictureStatic.h"

#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString picturePath(bool bmp)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(bmp ? QStringLiteral("photo.bmp") : QStringLiteral("photo.png"));
    if (!QFile::exists(path)) {
        QImage image(800, 480, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
        image.save(path);
    }
    return path;
}

void BM_FitAndReadEveryPixel(benchmark::State& state)
{
    const bool bmp = state.range(0) != 0;
    const QSize panel(int(state.range(1)), int(state.range(2)));
    CPictureStatic picture;
    if (!picture.LoadImage(picturePath(bmp))) {
        state.SkipWithError("picture not loaded");
        return;
    }
    for (auto _ : state) {
        picture.FitSize(panel.width() + 1, panel.height() + 1, false);  // a change: the next fit scales anew
        picture.FitSize(panel.width(), panel.height(), false);
        quint32 sum = 0;
        for (int y = 0; y < panel.height(); ++y)
            for (int x = 0; x < panel.width(); ++x)
                sum += picture.GetPixel(x, y);
        benchmark::DoNotOptimize(sum);
    }
}

}  // namespace

// Nearest (".bmp") and bilinear, to 640 x 480 and to 320 x 240.
BENCHMARK(BM_FitAndReadEveryPixel)->Args({0, 640, 480})->Args({1, 640, 480})->Args({0, 320, 240})->Unit(benchmark::kMillisecond);
