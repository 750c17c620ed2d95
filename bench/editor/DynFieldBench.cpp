// A page of 200 value fields on 20 variables (listed, on a GRAPHIC device) and 300 shapes
// in a project database made in code: opening it, storing it, and one size step of a
// field whose variable has 50 other fields on the page.
#include "CCharSet.h"
#include "CDAOColorSet.h"
#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "CDrawDynField.h"
#include "CDrawRect.h"
#include "ColorTable.h"
#include "Database.h"
#include "DrawPage.h"
#include "EditorDocument.h"
#include "PageTools.h"
#include "ProjectSchema.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <memory>

namespace {

// Measures pages whose value fields share variables, using a temporary database that project fills
// once per process. FieldBenchDocument supplies DrawPage and the fields with recordsets, fonts and
// ids. project writes the variables and their list rows first, then stores a mixed page and a page
// of 51 fields on a single variable, both built with valueField. The benchmarks call setUp before
// their loops and open one of the two pages by id.
class FieldBenchDocument final : public EditorDocument {
public:
    explicit FieldBenchDocument(dao::Database* db) : m_db(db)
    {
        for (auto [table, def] : {std::pair{EditorTable::StaLine, &VSTALINE_Def}, {EditorTable::StaPag, &VSTAPAG_Def},
                                  {EditorTable::Ftast, &VFTAST_Def}, {EditorTable::IdTab, &VIDTAB_Def},
                                  {EditorTable::Window, &VWINDOW_Def}, {EditorTable::Ddib, &VDDIB_Def},
                                  {EditorTable::Field, &VFIELD_Def}, {EditorTable::Condition, &VCONDITION_Def},
                                  {EditorTable::Funct, &VFUNCT_Def}, {EditorTable::RmibList, &VRMIBLIST_Def}})
            m_sets[table] = std::make_unique<CDaoUserRecordset>(*def, db);
        // The analog set has its own type and stays outside the map, so recordset answers for that
        // table separately.
        m_analog = std::make_unique<CDAOStructSet>(VAMIB_Def, db);
        m_colors = std::make_unique<CDAOColorSet>(db);
        for (int i = 0; i < 4; ++i) {
            m_charSets[std::size_t(i)] = std::make_unique<CCharSet>();
            // All four slots get the same arguments, so the index passed to charSet makes no
            // difference to the font here.
            m_charSets[std::size_t(i)]->CreateCharSetFont(QStringLiteral("IBM437"), 8, 16);
        }
    }
    CDaoUserRecordset* recordset(EditorTable table) override
    {
        if (table == EditorTable::Amib)
            return m_analog.get();
        const auto it = m_sets.find(table);
        // A table that is not in the map gives null, and the find leaves the map unchanged.
        return it == m_sets.end() ? nullptr : it->second.get();
    }
    CDAOColorSet* colorSet() override { return m_colors.get(); }
    // Variables and pages draw their ids from this counter, starting at 1001; list rows are
    // numbered separately in project.
    qint32 newMasterId() override { return ++m_lastId; }
    dao::Database* database() override { return m_db; }
    int deviceFamily() const override { return 2; }
    QRect deviceWindowRect(int) const override { return QRect(QPoint(0, 0), QPoint(640, 480)); }
    bool deviceRaster(int* text, int* graphic) const override
    {
        *text = 8;
        *graphic = 1;
        return true;
    }
    CCharSet* charSet(int index) const override { return m_charSets[std::size_t(index & 3)].get(); }
    CDAOStructSet* analogSet() override { return m_analog.get(); }
    // Only type 'A' has a set here, so the fields made below all use that type.
    CDAOStructSet* countingSet(char type) override { return type == 'A' ? m_analog.get() : nullptr; }

private:
    dao::Database* m_db;
    std::map<EditorTable, std::unique_ptr<CDaoUserRecordset>> m_sets;
    std::unique_ptr<CDAOStructSet> m_analog;
    std::unique_ptr<CDAOColorSet> m_colors;
    std::array<std::unique_ptr<CCharSet>, 4> m_charSets;
    qint32 m_lastId = 1000;
};

QRect cornersOf(int l, int t, int r, int b)
{
    QRect rect;
    rect.setCoords(l, t, r, b);
    return rect;
}

// Declared so that destruction would take the document first, then the database it points to, then
// the directory.
struct FieldProject {
    QTemporaryDir dir;
    std::unique_ptr<dao::Database> db;
    std::unique_ptr<FieldBenchDocument> doc;
    qint32 pageId = 0;
    qint32 sizePageId = 0;
    std::vector<qint32> variables;
};

// Builds a field that is ready to add but not yet on the page; the caller passes ownership to
// AddObject. The variable goes into the record after LoadFromDatabase, so the load cannot replace
// it, and before InitForKind and the fitting of the width. Field 13 starts at x = 624 % 592 = 32
// and y = 208.
std::unique_ptr<CDrawDynField> valueField(FieldBenchDocument* doc, DrawPage& page, int i, qint32 variable)
{
    const int x = (i * 48) % 592, y = (i * 16) % 464;
    auto field = std::make_unique<CDrawDynField>(doc, cornersOf(x, y, x, y), i % 2 ? ShapeActualValue : ShapeSetValue);
    field->setView(&page);
    field->LoadFromDatabase(0);
    field->m_recField.MibType = 'A';
    field->m_recField.MibID = variable;
    field->InitForKind();
    field->LoadDefaultText();
    field->FitWidthToText();
    return field;
}

FieldProject& project()
{
    static FieldProject* made = [] {
        auto* p = new FieldProject;
        dao::Error error;
        p->db = dao::Database::create(p->dir.filePath(QStringLiteral("fields.mdb")), &error);
        p->doc = std::make_unique<FieldBenchDocument>(p->db.get());
        CDaoUserRecordset* list = p->doc->recordset(EditorTable::RmibList);
        // Twenty variables for the mixed page and one more, the last, for the sizing page.
        for (int v = 0; v < 21; ++v) {
            svAMIB analog;
            analog.CommonID = p->doc->newMasterId();
            analog.Name = QStringLiteral("A%1").arg(v);
            analog.DecimalSet = quint8(v % 3);
            p->doc->analogSet()->Write(analog.CommonID, &analog);
            svRMIBLIST row;
            // The list rows are numbered 1 to 21 under the common parent 1. They are written
            // before any page is stored, so each variable is already listed when its fields are
            // saved.
            row.ID = v + 1;
            row.ParentID = 1;
            row.MibID = analog.CommonID;
            row.MibType = 'A';
            row.Length = 5;
            list->Write(row.ID, &row);
            p->variables.push_back(analog.CommonID);
        }
        CDaoUserRecordset* pages = p->doc->recordset(EditorTable::Ftast);
        for (qint32* id : {&p->pageId, &p->sizePageId}) {
            svFTAST row;
            // The new id goes into the project and into the row at once, so the benchmarks can
            // later open exactly this page.
            row.CommonID = *id = p->doc->newMasterId();
            pages->Write(row.CommonID, &row);
        }
        DrawPage page(p->doc.get());
        page.Open(5, p->pageId);
        // Ten fields for each of the 20 variables. As 20 is even, all fields of one variable have
        // the same kind: variable 3 gets fields 3, 23, 43 and so on, all odd and so
        // ShapeActualValue.
        for (int i = 0; i < 200; ++i)
            page.AddObject(valueField(p->doc.get(), page, i, p->variables[std::size_t(i % 20)]));
        for (int i = 0; i < 300; ++i) {
            const int x = (i * 37) % 600, y = (i * 53) % 440;
            auto s = std::make_unique<CDrawRect>(cornersOf(x, y, x + 8 + i % 40, y + 6 + i % 30));
            s->m_nShape = i % 4;
            page.AddObject(std::move(s));
        }
        page.StorePage();
        // 51 fields of one variable.
        DrawPage sizing(p->doc.get());
        sizing.Open(5, p->sizePageId);
        // One field to drag and 50 others that follow it. Their variable, the last in the list, is
        // not used on the mixed page.
        for (int i = 0; i < 51; ++i)
            sizing.AddObject(valueField(p->doc.get(), sizing, i, p->variables.back()));
        sizing.StorePage();
        return p;
    }();
    return *made;
}

void setUp()
{
    static QGuiApplication* app = [] {
        // Has to precede the constructor, which picks the platform; argc and argv are static
        // because the application goes on using them.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "editor_field_bench";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    InitPalette256();
    project();
}

void BM_OpenFieldPage(benchmark::State& state)
{
    setUp();
    for (auto _ : state) {
        DrawPage page(project().doc.get());
        page.Open(5, project().pageId);
        // Set inside the loop because the page exists only there; the value of the last pass is
        // the one reported.
        state.counters["objects"] = double(page.objects().size());
    }
}
BENCHMARK(BM_OpenFieldPage)->Unit(benchmark::kMillisecond);

void BM_StoreFieldPage(benchmark::State& state)
{
    setUp();
    DrawPage page(project().doc.get());
    page.Open(5, project().pageId);
    for (auto _ : state) {
        // Without this, passes after the first could start from a page that StorePage has already
        // left unmodified.
        page.setModified();
        benchmark::DoNotOptimize(page.StorePage());
    }
}
BENCHMARK(BM_StoreFieldPage)->Unit(benchmark::kMillisecond);

// The select tool's size step: the dragged field snaps to whole characters and the 50
// other selected fields of its variable take its length.
void BM_SizeStepOfSharedVariable(benchmark::State& state)
{
    setUp();
    DrawPage page(project().doc.get());
    page.Open(5, project().sizePageId);
    // The static_cast below relies on this page holding nothing but the value fields that project
    // put there; a shape among them would make it invalid.
    QList<CDrawDynField*> fields;
    for (CDrawObj* object : page.objects())
        fields.append(static_cast<CDrawDynField*>(object));
    CDrawDynField* first = fields.first();
    const int cell = first->cellWidth();
    // Taken once before the loop, so each pointer position is worked out from the same origin and
    // the steps do not drift.
    const int left = first->m_rcPos.left();
    // The drag mode is set for the same handle, 4, that DragHandle receives, and is put back to
    // None after the loop.
    page.setDragMode(DragMode::Size, 4);
    int n = 3;
    for (auto _ : state) {
        // Switches between 9 and 3, starting with 9, so each pass asks for another length than the
        // one before.
        n = n == 3 ? 9 : 3;
        // The pointer goes one pixel past n + 1 cells: with cells 8 wide that is left + 81 for n =
        // 9 and left + 33 for n = 3.
        first->DragHandle(4, left + (n + 1) * cell + 1, first->m_rcPos.top() + 4);
        // The list passed in includes the dragged field itself along with the other 50.
        first->SpreadLengthTo(page.objects());
        benchmark::DoNotOptimize(first->m_recField.Length);
    }
    page.setDragMode(DragMode::None, 0);
    state.counters["fields"] = double(fields.size());
}
BENCHMARK(BM_SizeStepOfSharedVariable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
