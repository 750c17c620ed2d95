// The picture store on a project's worth of pictures: 300 of 320 x 240 and 50 of 800 x 480
// (gradients with shapes, as panel graphics are), each loaded from its file, converted into
// blocks of 64 KB and the blocks appended to an area file; form 2 (16-bit colour) and
// form 1 (16 colours).
#include "ColorTable.h"
#include "PictureStore.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The pictures live in a subfolder of dir, and a QTemporaryDir deletes its tree when it is
// destroyed, so names and folder are of use only as long as this object lives.
struct PictureSet {
    QTemporaryDir dir;
    QStringList names;
    QString folder;
};

// The same size and seed give the same drawing, so runs stay comparable. The bottom quarter stays
// transparent except where the rectangles cover it.
QImage panelGraphic(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor::fromHsv(seed * 7 % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv((seed * 7 + 120) % 360, 180, 90));
    p.fillRect(QRect(0, 0, width, height * 3 / 4), gradient);
    p.setPen(QPen(Qt::black, 3));
    for (int i = 0; i < 6; ++i) {
        p.setBrush(QColor::fromHsv((seed * 31 + i * 50) % 360, 255, 255));
        // At 320 x 240 the centres lie 40 apart with a horizontal radius of 26, so neighbouring
        // ellipses overlap.
        p.drawEllipse(QPoint((i + 1) * width / 8, height / 2), width / 12, height / 10);
        p.drawRect(i * width / 6 + 4, height * 3 / 4 + 4, width / 8, height / 6);
    }
    return image;
}

// The files are drawn and saved on the first call only. Callers fetch the set before their timing
// loop, which keeps the PNG encoding out of the measured time.
PictureSet& pictures()
{
    static PictureSet set = [] {
        PictureSet s;
        s.folder = QDir(s.dir.path()).filePath(QStringLiteral("Grafic"));
        QDir().mkpath(s.folder);
        for (int i = 0; i < 350; ++i) {
            // Indexes 0 to 299 give the small pictures, 300 to 349 the large ones.
            const bool large = i >= 300;
            const QString name = QStringLiteral("pic%1.png").arg(i);
            panelGraphic(large ? 800 : 320, large ? 480 : 240, i).save(QDir(s.folder).filePath(name));
            s.names << name;
        }
        return s;
    }();
    return set;
}

void storeAll(benchmark::State& state, int colours)
{
    InitPalette256();
    PictureSet& set = pictures();
    const QString areaPath = QDir(set.dir.path()).filePath(QStringLiteral("AREA.IMG"));
    for (auto _ : state) {
        CStorePicture store;
        store.Attach({set.folder}, 0x10000, colours, 0);
        QFile area(areaPath);
        // Truncating makes each iteration write the area from empty instead of growing the file of
        // the one before.
        if (!area.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            state.SkipWithError("area file not writable");
            return;
        }
        long long bytes = 0;
        for (const QString& name : set.names) {
            // Declared inside the loop so that each picture starts from -1, whatever the
            // conversion before it left in them.
            int16_t w = -1, h = -1;
            const int blocks = store.Convert(name, w, h);
            if (blocks < 0) {
                state.SkipWithError("a picture was refused");
                return;
            }
            // Blocks go out from last to first: with three blocks the order is 2, 1, 0. Each is
            // written with its own length, so a partly filled block adds less than 64 KB.
            for (int k = blocks - 1; k >= 0; --k) {
                const int length = CStorePicture::blockLength(store.block(k));
                area.write(reinterpret_cast<const char*>(store.block(k)), length);
                bytes += length;
            }
        }
        // Set anew in each iteration from a count that began at 0, so it shows the megabytes of
        // one pass, not their sum.
        state.counters["MB"] = double(bytes) / 1e6;
    }
}

// Loading the files alone, for comparison.
void BM_LoadPicturesOnly(benchmark::State& state)
{
    PictureSet& set = pictures();
    // Handing the width to DoNotOptimize keeps the compiler from dropping the load as unused.
    for (auto _ : state)
        for (const QString& name : set.names)
            benchmark::DoNotOptimize(QImage(QDir(set.folder).filePath(name)).width());
}

void BM_StorePicturesHighColour(benchmark::State& state) { storeAll(state, 65536); }
void BM_StorePictures16Colours(benchmark::State& state) { storeAll(state, 16); }

}  // namespace

BENCHMARK(BM_LoadPicturesOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StorePicturesHighColour)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StorePictures16Colours)->Unit(benchmark::kMillisecond)->Iterations(3);
