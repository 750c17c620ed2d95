// Repainting a page of 24 trend fields on the demo's trend, with the trend sheet installed
// as the program installs it (its multiplex pages made by the window layer), beside the
// floor: the same 24 previews drawn from trends already read.
#include "CDrawDynField.h"
#include "CDrawTrend.h"
#include "CSheetTrendProp.h"
#include "CVisuDoc.h"
#include "ColorTable.h"
#include "DemoProject.h"
#include "DocumentEditor.h"
#include "DrawPage.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "ProgramSettings.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Times painting 24 trend previews into a 640 by 480 image in two ways: through a page and its
// field objects, and straight from trend objects made beforehand. Both ways take the same project,
// which is built once on first use and then shared, and both paint through the same helper into
// the same rectangles. The gap between the two results is therefore the cost of going through the
// page. The Qt application must exist before the benchmarks run, because the project is built
// inside the first of them.
constexpr int Fields = 24;

// Lays the fields out in four columns and six rows. Field 5 is in column 1, row 1, so it starts at
// 164, 86; field 23 starts at 476, 398 and ends at 624, 468, still inside the image. setCoords
// takes inclusive corners, so width() gives 149 and height() 71.
QRect fieldRect(int i)
{
    const int x = 8 + (i % 4) * 156, y = 8 + (i / 4) * 78;
    QRect rect;
    rect.setCoords(x, y, x + 148, y + 70);
    return rect;
}

// The order of the members matters: they are destroyed from last to first, so the page goes before
// the editor it points to, the editor before the document, and the directory with the database
// file last.
struct TrendPageProject {
    QTemporaryDir dir;
    std::unique_ptr<CVisuDoc> doc;
    std::unique_ptr<DocumentEditor> editor;
    std::unique_ptr<DrawPage> page;
    DemoProjectIds ids;
};

// A null doc in the result means that building failed, and callers must test it before they use
// the page or the ids.
TrendPageProject& project()
{
    static TrendPageProject p = [] {
        TrendPageProject made;
        ProgramSettings::setFile(made.dir.filePath(QStringLiteral("vistrel.ini")));
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
        auto pack = std::make_shared<LanguagePack>();
        pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng"));
        setCurrentLanguagePack(pack);
        g_InitGlobalStrings();
        InitPalette256();
        installTrendSheet();
        QString error;
        const QString path = made.dir.filePath(QStringLiteral("Demo.mdb"));
        if (!BuildDemoProject(path, QStringLiteral(VISTREL_BIN_DIR), &error, &made.ids))
            return made;
        made.doc = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
        if (!made.doc->OpenDatabase(path)) {
            // A document that could not open its database is dropped, so that the null test in the
            // benchmarks also covers this case.
            made.doc.reset();
            return made;
        }
        made.editor = std::make_unique<DocumentEditor>(made.doc.get());
        made.page = std::make_unique<DrawPage>(made.editor.get());
        for (int i = 0; i < Fields; ++i) {
            auto field = std::make_unique<CDrawDynField>(made.editor.get(), fieldRect(i), ShapeTrend);
            field->setView(made.page.get());
            field->m_recField.SymLstID = made.ids.trend;
            field->m_recField.Display = 10;
            field->m_rcPos = fieldRect(i);
            field->CreateSubObject();
            // The page takes over ownership here, after the field has its view, trend id and
            // rectangle.
            made.page->AddObject(std::move(field));
        }
        return made;
    }();
    return p;
}

// The painter ends when this returns, so the image is complete when the caller reads its bits. The
// white fill is part of the measured time in both benchmarks.
void paintInto(QImage& image, const std::function<void(QPainter&)>& draw)
{
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::white);
    draw(painter);
}

void BM_RepaintPageOfTrendFields(benchmark::State& state)
{
    TrendPageProject& p = project();
    if (!p.doc) {
        state.SkipWithError("the demo project could not be made");
        return;
    }
    QImage image(640, 480, QImage::Format_RGB32);
    for (auto _ : state) {
        paintInto(image, [&](QPainter& painter) { p.page->DrawObjects(painter); });
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * Fields);
}

// The floor: only the previews, from trends read before the clock runs.
void BM_DrawTrendPreviewsAlone(benchmark::State& state)
{
    TrendPageProject& p = project();
    if (!p.doc) {
        state.SkipWithError("the demo project could not be made");
        return;
    }
    std::vector<std::unique_ptr<CDrawTrend>> trends;
    for (int i = 0; i < Fields; ++i)
        trends.push_back(std::make_unique<CDrawTrend>(p.doc.get(), p.ids.trend));
    QImage image(640, 480, QImage::Format_RGB32);
    for (auto _ : state) {
        paintInto(image, [&](QPainter& painter) {
            for (int i = 0; i < Fields; ++i) {
                const QRect n = fieldRect(i).normalized();
                // The size passed is one less than the inclusive size: field 0 gives 148 by 70 at
                // 8, 8.
                trends[std::size_t(i)]->DrawPreview(painter, QRect(n.left(), n.top(), n.width() - 1, n.height() - 1),
                                                    QFont(), 1, 0, 15);
            }
        });
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * Fields);
}

BENCHMARK(BM_RepaintPageOfTrendFields)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawTrendPreviewsAlone)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which chooses its platform plugin while it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
