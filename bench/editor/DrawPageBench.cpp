// A page of 300 shapes and 200 texts on a base page, in a project database made in code:
// opening it, painting it whole at zoom 1, a full viewport at zoom 8, and storing it; and
// 300 such pages drawn off screen at page size, as the report and the preview draw them,
// also with 100 value fields on 20 variables and 20 bar fields added to each page.
#include "CCharSet.h"
#include "CDAOColorSet.h"
#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "CDrawDynField.h"
#include "CDrawItemList.h"
#include "CDrawRect.h"
#include "CDrawText.h"
#include "ColorTable.h"
#include "Database.h"
#include "CPageRenderView.h"
#include "DrawPage.h"
#include "EditorDocument.h"
#include "ProjectSchema.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>

#include <map>
#include <vector>
#include <memory>

namespace {

// Times opening, painting, storing and off-screen drawing of pages against a temporary database
// that is built once per process. setUp creates the Qt application and the palette and then calls
// project, which stores a base page and a main page through BenchEditorDocument, the document that
// hands DrawPage its recordsets, fonts and ids. The benchmarks share that project and reopen the
// main page by its id. BM_RenderPages takes its 300 pages from renderPages, which adds them to the
// same database on first use and links them to the same base page.
class BenchEditorDocument final : public EditorDocument {
public:
    explicit BenchEditorDocument(dao::Database* db) : m_db(db)
    {
        m_sets[EditorTable::StaLine] = std::make_unique<CDaoUserRecordset>(VSTALINE_Def, db);
        m_sets[EditorTable::StaPag] = std::make_unique<CDaoUserRecordset>(VSTAPAG_Def, db);
        m_sets[EditorTable::Ftast] = std::make_unique<CDaoUserRecordset>(VFTAST_Def, db);
        m_sets[EditorTable::IdTab] = std::make_unique<CDaoUserRecordset>(VIDTAB_Def, db);
        m_sets[EditorTable::Window] = std::make_unique<CDaoUserRecordset>(VWINDOW_Def, db);
        // The element type of this list is deduced from the first entry alone, so that one must
        // stay a full std::pair; the braced entries after it convert to its type.
        for (auto [table, def] : {std::pair{EditorTable::Ddib, &VDDIB_Def}, {EditorTable::Field, &VFIELD_Def},
                                  {EditorTable::Condition, &VCONDITION_Def}, {EditorTable::Funct, &VFUNCT_Def},
                                  {EditorTable::RmibList, &VRMIBLIST_Def}, {EditorTable::Bmib, &VBMIB_Def},
                                  {EditorTable::Scal, &VSCAL_Def}})
            m_sets[table] = std::make_unique<CDaoUserRecordset>(*def, db);
        m_analog = std::make_unique<CDAOStructSet>(VAMIB_Def, db);
        m_colors = std::make_unique<CDAOColorSet>(db);
        for (int i = 0; i < 4; ++i) {
            m_charSets[std::size_t(i)] = std::make_unique<CCharSet>();
            // The last argument alternates with the slot: 8 for slots 0 and 2, 16 for slots 1 and
            // 3.
            m_charSets[std::size_t(i)]->CreateCharSetFont(QStringLiteral("IBM437"), 8, 8 + 8 * (i % 2));
        }
    }
    CDaoUserRecordset* recordset(EditorTable table) override
    {
        // The analog table lives in m_analog under its own type and not in the map, so it has to
        // be answered before the lookup.
        if (table == EditorTable::Amib)
            return m_analog.get();
        // Looked up with find, because operator[] would insert an empty entry for an unknown
        // table; the caller gets null instead.
        const auto it = m_sets.find(table);
        return it == m_sets.end() ? nullptr : it->second.get();
    }
    CDAOStructSet* analogSet() override { return m_analog.get(); }
    CDAOStructSet* countingSet(char type) override { return type == 'A' ? m_analog.get() : nullptr; }
    CDAOColorSet* colorSet() override { return m_colors.get(); }
    // Pages, variables and bars all draw from this one counter, which keeps their ids distinct. It
    // counts in memory only, and the first id given out is 1001.
    qint32 newMasterId() override { return ++m_lastId; }
    dao::Database* database() override { return m_db; }
    int deviceFamily() const override { return 2; }
    // QRect takes both corners as inclusive, so this rectangle is 641 wide and 481 high by width()
    // and height().
    QRect deviceWindowRect(int) const override { return QRect(QPoint(0, 0), QPoint(640, 480)); }
    bool deviceRaster(int* text, int* graphic) const override
    {
        *text = 8;
        *graphic = 1;
        return true;
    }
    // The mask folds an index into the four slots, so 5 gives slot 1 and the array is never read
    // out of range.
    CCharSet* charSet(int index) const override { return m_charSets[std::size_t(index & 3)].get(); }

private:
    // Not owned: BenchProject holds the database and has to keep it as long as the document is
    // used.
    dao::Database* m_db;
    std::map<EditorTable, std::unique_ptr<CDaoUserRecordset>> m_sets;
    std::unique_ptr<CDAOStructSet> m_analog;
    std::unique_ptr<CDAOColorSet> m_colors;
    std::array<std::unique_ptr<CCharSet>, 4> m_charSets;
    qint32 m_lastId = 1000;
};

// Both corners are inclusive: cornersOf(0, 0, 8, 6) has right() 8 but width() 9, and equal corners
// give a box of one pixel.
QRect cornersOf(int l, int t, int r, int b)
{
    QRect rect;
    rect.setCoords(l, t, r, b);
    return rect;
}

// The order of the members matters for destruction, which runs backwards: the document goes before
// the database it points to, and the database before the directory with its file.
struct BenchProject {
    QTemporaryDir dir;
    std::unique_ptr<dao::Database> db;
    std::unique_ptr<BenchEditorDocument> doc;
    qint32 pageId = 0;
};

// Everything is derived from the loop index, with no random numbers, so each run and each page
// gets the same objects. Shape 20 lands at x = 740 % 600 = 140 and y = 1060 % 440 = 180, with its
// far corner at 168, 206.
void fillPage(DrawPage& page, int shapes, int texts)
{
    for (int i = 0; i < shapes; ++i) {
        const int x = (i * 37) % 600, y = (i * 53) % 440;
        auto s = std::make_unique<CDrawRect>(cornersOf(x, y, x + 8 + i % 40, y + 6 + i % 30));
        s->m_nShape = i % 4;
        s->SetLineColorIndex(i % 16, false);
        s->SetFillColorIndex((i * 7) % 16, false);
        // The cycles of 8, 5 and 3 share no factor, so the arguments repeat only after 120 shapes;
        // 300 shapes use every combination at least twice.
        s->ApplyLineFill(i % 8, i % 5, 1 + i % 3);
        page.AddObject(std::move(s));
    }
    for (int i = 0; i < texts; ++i) {
        const int x = (i * 29) % 560, y = (i * 41) % 460;
        auto t = std::make_unique<CDrawText>(cornersOf(x, y, x, y), QStringLiteral("Text %1").arg(i));
        t->m_nCharSet = quint8(i % 3);
        t->SetLineColorIndex(i % 16, false);
        t->SetFillColorIndex(254, false);
        t->ClearTextSelection();
        page.AddObject(std::move(t));
    }
}

// Value fields (set, actual, both) on the variables and bar fields with a bar each.
void addFields(BenchEditorDocument* doc, DrawPage& page, const std::vector<qint32>& variables,
               const std::vector<qint32>& bars, int values)
{
    // Field i takes kind i % 3 and variable i % 20. As 3 and 20 share no factor, the five fields
    // of one variable mix the kinds: variable 0 gets fields 0, 20, 40, 60 and 80 with kinds 0, 2,
    // 1, 0 and 2.
    static const int kinds[] = {ShapeSetValue, ShapeActualValue, ShapeSetActualValue};
    for (int i = 0; i < values; ++i) {
        const int x = (i * 48) % 592, y = (i * 16) % 464;
        auto field = std::make_unique<CDrawDynField>(doc, cornersOf(x, y, x, y), kinds[i % 3]);
        field->setView(&page);
        field->LoadFromDatabase(0);
        // Set after LoadFromDatabase, so that whatever it puts into the record cannot replace the
        // variable, and before InitForKind and the text steps, which then run with the variable
        // known.
        field->m_recField.MibType = 'A';
        // The list of variables must not be empty, as the remainder would divide by zero.
        field->m_recField.MibID = variables[std::size_t(i) % variables.size()];
        field->InitForKind();
        field->LoadDefaultText();
        field->FitWidthToText();
        field->SetLineColorIndex(i % 16, false);
        page.AddObject(std::move(field));
    }
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const int x = int(i * 29) % 600, y = int(i * 23) % 400;
        auto bar = std::make_unique<CDrawDynField>(doc, cornersOf(x, y, x + 16, y + 64), ShapeBarGraph);
        bar->setView(&page);
        bar->LoadFromDatabase(0);
        bar->m_recField.MibType = 'A';
        bar->m_recField.MibID = variables[i % variables.size()];
        bar->InitForKind();
        bar->m_recField.SymLstID = bars[i];
        // The rectangle is set again after InitForKind and before CreateSubObject, so the
        // sub-object is made with the intended corners and the bar id already in place.
        bar->m_rcPos = cornersOf(x, y, x + 16, y + 64);
        bar->CreateSubObject();
        page.AddObject(std::move(bar));
    }
}

BenchProject& project()
{
    // The lambda runs on the first call only. The project is never deleted, so references to it
    // hold until the process ends.
    static BenchProject* made = [] {
        auto* p = new BenchProject;
        dao::Error error;
        p->db = dao::Database::create(p->dir.filePath(QStringLiteral("bench.mdb")), &error);
        p->doc = std::make_unique<BenchEditorDocument>(p->db.get());
        CDaoUserRecordset* pages = p->doc->recordset(EditorTable::Ftast);
        svFTAST base, main;
        base.CommonID = p->doc->newMasterId();
        base.Flags = 1;
        pages->Write(base.CommonID, &base);
        main.CommonID = p->doc->newMasterId();
        // The main page refers to its base page by id, so the base row has to receive its id
        // first.
        main.BPageID = base.CommonID;
        pages->Write(main.CommonID, &main);
        DrawPage basePage(p->doc.get());
        basePage.Open(5, base.CommonID);
        fillPage(basePage, 10, 5);
        basePage.StorePage();
        DrawPage page(p->doc.get());
        page.Open(5, main.CommonID);
        fillPage(page, 300, 200);
        page.StorePage();
        p->pageId = main.CommonID;
        return p;
    }();
    return *made;
}

// Each benchmark calls this before its timed loop, which keeps the one-time building of the
// project out of the measurement.
void setUp()
{
    static QGuiApplication* app = [] {
        // Qt reads the platform name while the application is constructed, so it has to be set
        // before that.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QGuiApplication keeps a reference to argc and uses argv for its whole life, hence the
        // static storage.
        static int argc = 1;
        static char name[] = "editor_page_bench";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    InitPalette256();
    project();
}

void BM_OpenPage(benchmark::State& state)
{
    setUp();
    for (auto _ : state) {
        // A new page object for every pass, so its construction and destruction are timed along
        // with Open.
        DrawPage page(project().doc.get());
        page.Open(5, project().pageId);
        benchmark::DoNotOptimize(page.objects().size());
        state.counters["objects"] = double(page.objects().size());
        state.counters["base"] = double(page.basePage() ? page.basePage()->items().size() : 0);
    }
}
BENCHMARK(BM_OpenPage)->Unit(benchmark::kMillisecond);

// zoom 1: the whole page; zoom 8: a 1280 x 960 viewport in the page's middle.
void BM_PaintPage(benchmark::State& state)
{
    setUp();
    const int zoom = int(state.range(0));
    DrawPage page(project().doc.get());
    page.Open(5, project().pageId);
    // At zoom 1 the image is int(660 * 0.96) = 633 by 480 pixels. At zoom 8 the scale is 7.68 and
    // the viewport covers only part of the page.
    const double scale = zoom * 0.96;
    const QSize size = zoom == 1 ? QSize(int((640 + 20) * scale), int((480 + 20) * scale)) : QSize(1280, 960);
    QImage image(size, QImage::Format_RGB32);
    for (auto _ : state) {
        // A fresh painter starts without a transform; with a reused one the translations and
        // scales would add up from pass to pass.
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
        if (zoom > 1)
            painter.translate(-1200, -900);
        // Order matters: the shift above counts in device pixels, the one below in page units. At
        // zoom 8 the left edge therefore shows page x = 1200 / 7.68 - 10, about 146, and the top
        // edge y of about 107.
        painter.scale(scale, scale);
        painter.translate(10, 10);
        page.Paint(painter, true);
    }
}
BENCHMARK(BM_PaintPage)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_StorePage(benchmark::State& state)
{
    setUp();
    DrawPage page(project().doc.get());
    page.Open(5, project().pageId);
    for (auto _ : state) {
        // Marked as changed before every pass, so that no pass stores a page in the unmodified
        // state.
        page.setModified();
        benchmark::DoNotOptimize(page.StorePage());
    }
}
BENCHMARK(BM_StorePage)->Unit(benchmark::kMillisecond);


// 300 pages of 500 objects each (300 shapes, 200 texts) on one base page; with fields,
// 100 value fields on 20 variables of the page's own and 20 bars more on each. Storing a
// field finds its variable's list row and reads every other field of that variable: on 20
// variables shared by all pages and without an index on the variable, building the 300
// pages took minutes, though drawing a field costs the same whichever variable it shows.
std::vector<qint32>& renderPages(bool withFields)
{
    static std::map<bool, std::vector<qint32>*> made;
    // A reference into the map: a new key starts as null, which triggers the build below, and the
    // finished list is put in only at the end. Each variant is thus built once.
    std::vector<qint32>*& pages = made[withFields];
    if (!pages) {
        auto* ids = new std::vector<qint32>;
        BenchProject& p = project();
        auto pageVariables = [&](int page, std::vector<qint32>* variables, std::vector<qint32>* bars) {
            variables->clear();
            bars->clear();
            for (int v = 0; v < 20; ++v) {
                svAMIB analog;
                analog.CommonID = p.doc->newMasterId();
                analog.Name = QStringLiteral("A%1_%2").arg(page).arg(v);
                analog.DecimalSet = quint8(v % 3);
                p.doc->analogSet()->Write(analog.CommonID, &analog);
                variables->push_back(analog.CommonID);
            }
            for (int b = 0; b < 20; ++b) {
                svBMIB bar;
                bar.CommonID = p.doc->newMasterId();
                bar.Name = QStringLiteral("B%1_%2").arg(page).arg(b);
                // Odd bars get Direction 1 together with Axis 0x40, even bars 0 for both, so each
                // page has ten of either sort.
                bar.Direction = quint8(b % 2);
                bar.Axis = quint8(b % 2 ? 0x40 : 0);
                p.doc->recordset(EditorTable::Bmib)->Write(bar.CommonID, &bar);
                bars->push_back(bar.CommonID);
            }
        };
        std::vector<qint32> variables, bars;
        if (withFields) {
            for (EditorTable table : {EditorTable::Field, EditorTable::RmibList})
                p.doc->recordset(table)->OpenTest();
            // Both indexes are made before the first page is stored, so the lookups by variable
            // during the build can use them.
            p.db->createIndex(u"VFIELD", u"MibID", nullptr);
            p.db->createIndex(u"VRMIBLIST", u"MibID", nullptr);
        }
        CDaoUserRecordset* set = p.doc->recordset(EditorTable::Ftast);
        svFTAST base;
        // Read only for its BPageID, which links all the new pages to the base page made in
        // project.
        set->Read(p.pageId, &base);
        for (int i = 0; i < 300; ++i) {
            svFTAST row;
            row.CommonID = p.doc->newMasterId();
            row.BPageID = base.BPageID;
            set->Write(row.CommonID, &row);
            DrawPage page(p.doc.get());
            page.Open(5, row.CommonID);
            fillPage(page, 300, 200);
            if (withFields) {
                pageVariables(i, &variables, &bars);
                addFields(p.doc.get(), page, variables, bars, 100);
            }
            page.StorePage();
            ids->push_back(row.CommonID);
        }
        pages = ids;
    }
    return *pages;
}

// Arg 0: shapes and texts; arg 1: with the fields.
void BM_RenderPages(benchmark::State& state)
{
    setUp();
    // The pages are built here, ahead of the timed loop.
    const std::vector<qint32>& pages = renderPages(state.range(0) != 0);
    double elapsed = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (qint32 id : pages) {
            CPageRenderView view(project().doc.get());
            QImage image(view.GetPageSize(), QImage::Format_ARGB32);
            view.LoadPage(id);
            QPainter painter(&image);
            view.DrawPage(painter);
            benchmark::DoNotOptimize(image.constBits());
        }
        elapsed += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    // The clock spans all pages of a pass, so the sum is divided by pages times passes: 1500 ms
    // for one pass over 300 pages gives 5.
    state.counters["ms_per_page"] = elapsed / double(pages.size() * state.iterations());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes. It is the peak of the whole process so far, building
    // the pages included, so a later run never shows less than an earlier one.
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_RenderPages)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
