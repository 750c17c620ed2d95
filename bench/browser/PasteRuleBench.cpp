// The paste rule as the object list's command update asks it, with 500 objects of
// another project on the clipboard as "Visu" data: 1,000 evaluations per iteration.
#include "CClipboardData.h"
#include "ClipboardFormats.h"
#include "ClipboardPayload.h"
#include "ObjectListClipboard.h"
#include "ProjectSchema.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Objects = 500;
constexpr int Evaluations = 1000;
const QString Source = QStringLiteral("/projects/Other/Plant");
const QString Own = QStringLiteral("/projects/Mine/Plant");

QByteArray visuPayload()
{
    ClipboardObjects objects;
    for (int i = 0; i < Objects; ++i) {
        auto data = std::make_unique<CClipboardData>();
        data->SetHeader(0, 23, Source, 0, 1000 + i);
        svAMIB a;
        a.CommonID = 1000 + i;
        a.Name = QStringLiteral("Var_%1").arg(i);
        a.OplType = a.UplType = 'K';
        if (data->EncodeRecord('L', &a, 23) != 0)
            std::abort();
        objects.push_back(std::move(data));
    }
    return WriteClipboardObjects(objects);
}

void putOnClipboard()
{
    auto* mime = new QMimeData;
    mime->setData(g_cfVisu, visuPayload());
    QGuiApplication::clipboard()->setMimeData(mime);
}

// The rule over the summary the list caches until the clipboard changes.
void BM_PasteRule1000(benchmark::State& state)
{
    putOnClipboard();
    if (CurrentVisuClipboard().count != Objects)
        state.SkipWithError("payload not read");
    int enabled = 0;
    for (auto _ : state) {
        for (int i = 0; i < Evaluations; ++i)
            enabled += PasteAllowed(CurrentVisuClipboard(), 23 + (i & 1), Own);
        benchmark::DoNotOptimize(enabled);
    }
    state.counters["evaluations"] = Evaluations;
}
BENCHMARK(BM_PasteRule1000)->Unit(benchmark::kMicrosecond);

// What each evaluation would cost without the cache: the payload read again.
void BM_SummarizePayload(benchmark::State& state)
{
    auto mime = std::make_unique<QMimeData>();
    mime->setData(g_cfVisu, visuPayload());
    for (auto _ : state)
        benchmark::DoNotOptimize(SummarizeVisuData(mime.get()).count);
}
BENCHMARK(BM_SummarizePayload)->Unit(benchmark::kMicrosecond);

}  // namespace
