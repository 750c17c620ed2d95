// The page preview over 300 pages of 800 x 480 with 500 objects each (300 shapes, 200
// texts): filling it, one zoom step, and the peak memory of the process.
// Targets: filling under 20 s, a zoom step under 5 s, peak memory under 400 MB.
#include "CCharSet.h"
#include "CDAOColorSet.h"
#include "CDaoUserRecordset.h"
#include "CDlgPagePreview.h"
#include "CDrawRect.h"
#include "CDrawText.h"
#include "CVisuDoc.h"
#include "ColorTable.h"
#include "Database.h"
#include "DocumentViews.h"
#include "DrawPage.h"
#include "EditorDocument.h"
#include "EditorServices.h"
#include "PageRenderService.h"
#include "ProjectSchema.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <array>
#include <chrono>
#include <map>
#include <memory>

namespace {

// Builds a project of 300 drawn pages once, then measures how long the preview dialog takes to
// fill and to zoom out by one step. The bench document supplies the tables, colours and character
// sets through which the pages are drawn and stored, and the list view holds the ids of those
// pages. project() joins both to a CVisuDoc and points the renderPage service at the bench
// document, so page images come from there. The benchmark only opens a dialog on this shared
// project and reads a steady clock around each step.
class PreviewBenchDocument final : public EditorDocument {
public:
    explicit PreviewBenchDocument(dao::Database* db) : m_db(db)
    {
        m_sets[EditorTable::StaLine] = std::make_unique<CDaoUserRecordset>(VSTALINE_Def, db);
        m_sets[EditorTable::StaPag] = std::make_unique<CDaoUserRecordset>(VSTAPAG_Def, db);
        m_sets[EditorTable::Ftast] = std::make_unique<CDaoUserRecordset>(VFTAST_Def, db);
        m_sets[EditorTable::IdTab] = std::make_unique<CDaoUserRecordset>(VIDTAB_Def, db);
        m_colors = std::make_unique<CDAOColorSet>(db);
        for (int i = 0; i < 4; ++i) {
            m_charSets[std::size_t(i)] = std::make_unique<CCharSet>();
            // The last argument alternates between 8 and 16, so sets 0 and 2 differ from sets 1
            // and 3.
            m_charSets[std::size_t(i)]->CreateCharSetFont(QStringLiteral("IBM437"), 8, 8 + 8 * (i % 2));
        }
    }
    CDaoUserRecordset* recordset(EditorTable table) override
    {
        const auto it = m_sets.find(table);
        // A table that the constructor did not open gives null rather than an empty recordset.
        return it == m_sets.end() ? nullptr : it->second.get();
    }
    CDAOColorSet* colorSet() override { return m_colors.get(); }
    // Counts up before returning, so the first id handed out is 1001 and no id comes twice.
    qint32 newMasterId() override { return ++m_lastId; }
    dao::Database* database() override { return m_db; }
    int deviceFamily() const override { return 2; }
    QRect deviceWindowRect(int) const override { return QRect(QPoint(0, 0), QPoint(800, 480)); }
    // The mask keeps every index inside the array of four: 5 gives set 1.
    CCharSet* charSet(int index) const override { return m_charSets[std::size_t(index & 3)].get(); }

private:
    dao::Database* m_db;
    std::map<EditorTable, std::unique_ptr<CDaoUserRecordset>> m_sets;
    std::unique_ptr<CDAOColorSet> m_colors;
    std::array<std::unique_ptr<CCharSet>, 4> m_charSets;
    qint32 m_lastId = 1000;
};

// A list that is complete from the start: project() appends an id for each stored page, and the
// loading calls do nothing. An item number must lie between 0 and itemCount() - 1, as it indexes
// ids directly.
class PreviewBenchList final : public ProjectListView {
public:
    void setDatabase(dao::Database*) override {}
    int objectType() const override { return 5; }
    bool loadsIncrementally() const override { return false; }
    int loadingMode() const override { return 0; }
    void setLoadPosition(int) override {}
    void OpenListStructTable() override {}
    void FillObjectList(int) override {}
    void LoadMoreItems() override {}
    void ShowProjectInfo(bool) override {}
    int itemCount() const override { return int(ids.size()); }
    qint32 itemObjectId(int item) const override { return ids.at(item); }
    QList<qint32> ids;
};

// Both corners belong to a QRect set by coordinates, so the width is r - l + 1. Equal corners, as
// the texts pass them, give a rectangle of one pixel and not an empty one.
QRect cornersOf(int l, int t, int r, int b)
{
    QRect rect;
    rect.setCoords(l, t, r, b);
    return rect;
}

struct PreviewProject {
    QTemporaryDir dir;
    std::unique_ptr<dao::Database> db;
    std::unique_ptr<PreviewBenchDocument> pages;
    std::unique_ptr<CVisuDoc> doc;
    PreviewBenchList list;
};

// The lambda runs on the first call only; later calls return the same object. It lives on the heap
// and is never deleted, so the raw pointers between its parts and in the render callback stay
// valid until the process ends.
PreviewProject& project()
{
    static PreviewProject* made = [] {
        // QApplication keeps references to argc and argv for its whole life, so they must outlive
        // this lambda.
        static int argc = 1;
        static char name[] = "projectdialogs_preview_bench";
        static char* argv[] = {name, nullptr};
        // Qt chooses its platform plugin when the application object is made, so this has to come
        // first.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
        InitPalette256();
        auto* p = new PreviewProject;
        dao::Error error;
        p->db = dao::Database::create(p->dir.filePath(QStringLiteral("preview.mdb")), &error);
        p->pages = std::make_unique<PreviewBenchDocument>(p->db.get());
        CDaoUserRecordset* set = p->pages->recordset(EditorTable::Ftast);
        for (int n = 0; n < 300; ++n) {
            svFTAST row;
            row.CommonID = p->pages->newMasterId();
            row.Name = QStringLiteral("Page %1").arg(n);
            set->Write(row.CommonID, &row);
            DrawPage page(p->pages.get());
            page.Open(5, row.CommonID);
            for (int i = 0; i < 300; ++i) {
                // The page number shifts the shapes sideways, so that neighbouring pages differ.
                // On page 2, shape 30 gets x = (1110 + 2) % 760 = 352 and y = 1590 % 440 = 270,
                // and its far corner is (390, 276).
                const int x = (i * 37 + n) % 760, y = (i * 53) % 440;
                auto s = std::make_unique<CDrawRect>(cornersOf(x, y, x + 8 + i % 40, y + 6 + i % 30));
                s->m_nShape = i % 4;
                s->SetLineColorIndex(i % 16, false);
                s->SetFillColorIndex((i * 7) % 16, false);
                page.AddObject(std::move(s));
            }
            for (int i = 0; i < 200; ++i) {
                const int x = (i * 29) % 720, y = (i * 41) % 460;
                auto t = std::make_unique<CDrawText>(cornersOf(x, y, x, y), QStringLiteral("Text %1").arg(i));
                t->m_nCharSet = quint8(i % 3);
                t->SetLineColorIndex(i % 16, false);
                t->SetFillColorIndex(254, false);
                t->ClearTextSelection();
                page.AddObject(std::move(t));
            }
            page.StorePage();
            p->list.ids.append(row.CommonID);
        }
        p->doc = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
        p->doc->setListView(&p->list);
        PreviewBenchDocument* pages = p->pages.get();
        // Ignores the CVisuDoc it is given: the pages were drawn through the bench document, which
        // holds the open tables.
        editorServices().renderPage = [pages](CVisuDoc*, qint32 id) { return RenderEditorPageImage(pages, id); };
        return p;
    }();
    return *made;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes. It is the high-water mark of the whole process, so the
    // building of the project counts as well as the preview.
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_PreviewFillAndZoom(benchmark::State& state)
{
    // Fetched before the loop, which keeps the building of the project out of the measured time.
    PreviewProject& p = project();
    for (auto _ : state) {
        // A new dialog for each pass, so filling starts from nothing. Its construction and
        // destruction count in the benchmark's own time but not in fill_s or zoom_s.
        CDlgPagePreview preview(p.doc.get(), nullptr);
        const auto start = std::chrono::steady_clock::now();
        preview.OnInitDialog();
        const auto filled = std::chrono::steady_clock::now();
        preview.ZoomOut();
        const auto zoomed = std::chrono::steady_clock::now();
        state.counters["fill_s"] = std::chrono::duration<double>(filled - start).count();
        state.counters["zoom_s"] = std::chrono::duration<double>(zoomed - filled).count();
        state.counters["pages"] = preview.count();
    }
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_PreviewFillAndZoom)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
