// The select tool on a crowded page: finding the object under the pointer among 1,000
// shapes and texts, and one step of dragging 500 selected objects (snapped offset, the
// group kept on the page, every object placed).
#include "CDrawRect.h"
#include "CDrawText.h"
#include "DrawPage.h"
#include "PageTools.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

QRect cornersOf(int l, int t, int r, int b)
{
    QRect rect;
    rect.setCoords(l, t, r, b);
    return rect;
}

// 1,000 objects over a 640 x 480 page: rectangles, ellipses, lines and texts.
std::unique_ptr<DrawPage> crowdedPage()
{
    auto page = std::make_unique<DrawPage>(nullptr);
    for (int i = 0; i < 1000; ++i) {
        const int x = (i * 37) % 600, y = (i * 53) % 440;
        const QRect box = cornersOf(x, y, x + 24 + i % 16, y + 16 + i % 8);
        if (i % 4 == 3) {
            page->AddObject(std::make_unique<CDrawText>(box, QStringLiteral("Text %1").arg(i)));
        } else {
            auto shape = std::make_unique<CDrawRect>(box);
            shape->m_nShape = i % 4;  // rectangle, rounded rectangle, ellipse
            if (i % 8 == 2)
                shape->m_nShape = ShapeLine;
            page->AddObject(std::move(shape));
        }
    }
    return page;
}

void BM_ObjectAt(benchmark::State& state)
{
    auto page = crowdedPage();
    int i = 0;
    for (auto _ : state) {
        // Mostly empty places: the whole list is walked.
        const QPoint probe((i * 97) % 640, (i * 61) % 480);
        benchmark::DoNotOptimize(page->ObjectAt(probe));
        ++i;
    }
}
BENCHMARK(BM_ObjectAt)->Unit(benchmark::kMicrosecond);

void BM_MoveStep500(benchmark::State& state)
{
    auto page = crowdedPage();
    const QList<CDrawObj*> all = page->objects();
    const QList<CDrawObj*> selection = all.mid(0, 500);
    QList<QRect> saved;
    for (const CDrawObj* object : selection)
        saved.append(object->m_rcPos);
    g_nDragMode = DragMode::Move;
    int step = 0;
    for (auto _ : state) {
        const QPoint offset = SnapOffset(QPoint(step % 40 - 20, step % 30 - 15), QSize(8, 8));
        const QList<QRect> moved = MoveRects(saved, offset, QSize(1280, 720));
        for (qsizetype i = 0; i < selection.size(); ++i)
            selection.at(i)->SetPosition(moved.at(i));
        ++step;
    }
    g_nDragMode = DragMode::None;
}
BENCHMARK(BM_MoveStep500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
