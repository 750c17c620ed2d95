// The pages section of 500 pages of 320 x 240 pixels with 40 fields each, with pictures,
// fields and callers on: every page drawn, reduced to 16 colours and written as hex.
#include "CDaoUserRecordset.h"
#include "CReportWriter.h"
#include "Database.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "NewProjekt.h"
#include "ProjectSchema.h"
#include "Transaction.h"

#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Measures the pages section of the report on a project whose rows are written straight into a new
// database. PagesProject creates the database and fills it with one variable, the pages, their
// calls and their fields. BenchDocument then answers the writer's questions from fixed values and
// paints a simple picture for each page, so the time holds no real page rendering. The benchmark
// opens the output by hand, writes the one section and publishes the size of the file.
constexpr int Pages = 500;
constexpr int FieldsPerPage = 40;

// The document side of the report without a program behind it. Saving and the consistency update
// do nothing and return 0, and there is neither a printer nor a progress window. folder and db
// must be set before a writer uses the object; db is not owned.
class BenchDocument final : public ReportDocument {
public:
    QString folder;
    dao::Database* db = nullptr;
    QString projectFolder() const override { return folder; }
    QString projectName() const override { return QStringLiteral("Pages"); }
    dao::Database* projectDatabase() override { return db; }
    ReportDevice device() const override
    {
        ReportDevice d;
        d.deviceType = 3;
        d.pages = 1;
        return d;
    }
    int currentLanguage() const override { return 1; }
    int save() override { return 0; }
    int runConsistencyUpdate() override { return 0; }
    std::unique_ptr<ReportPrinter> defaultPrinter() override { return nullptr; }
    std::unique_ptr<ReportProgress> openProgress(int*) override { return nullptr; }
    QSize panelPageSize() const override { return {320, 240}; }
    // A page with some colour in it, as the renderer would give.
    QImage renderPage(qint32 id) override
    {
        QImage image(320, 240, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.fillRect(10, 10, 300, 30, QColor(0, 0, 128));
        // The width depends on the id, so the pictures are not all alike: the first page has id
        // 100001 and gets a bar 101 pixels wide.
        p.fillRect(20, 60, 100 + id % 100, 80, QColor(200, 30, 30));
        p.drawText(30, 200, QStringLiteral("Page %1").arg(id));
        return image;
    }
};

// Destroyed from the bottom up: the document with its raw database pointer, then the database,
// then the folder it lies in.
struct PagesProject {
    QTemporaryDir dir;
    std::unique_ptr<dao::Database> db;
    BenchDocument doc;

    PagesProject()
    {
        auto pack = std::make_shared<LanguagePack>();
        if (!pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")))
            std::abort();
        setCurrentLanguagePack(pack);
        g_InitGlobalStrings();
        // A result of 1 means success, and db then holds the new database.
        if (NewProjekt(dir.filePath(QStringLiteral("Pages.mdb")), db) != 1)
            std::abort();
        doc.folder = dir.path() + u'/';
        doc.db = db.get();
        // One transaction spans all the rows, 20,000 fields and 20,000 items among them, instead
        // of one for each write. It is declared before the recordsets and so outlives them.
        dao::Transaction tx(*db);
        CDaoUserRecordset pages(VFTAST_Def, db.get());
        CDaoUserRecordset items(VDDIB_Def, db.get());
        CDaoUserRecordset fields(VFIELD_Def, db.get());
        CDaoUserRecordset functions(VFUNCT_Def, db.get());
        CDaoUserRecordset variables(VAMIB_Def, db.get());
        // A single counter numbers the variable, pages, functions and fields, so no two of them
        // share an id. Each page uses 42: its own, one for its function and 40 for its fields.
        qint32 next = 100000;
        svAMIB variable;
        variable.Name = QStringLiteral("Value");
        variable.CommonID = next++;
        variables.Write(variable.CommonID, &variable);
        for (int i = 0; i < Pages; ++i) {
            svFTAST page;
            page.CommonID = next++;
            // Padded to three digits, such as "Page 007", so that sorting by name gives the order
            // of the numbers.
            page.Name = QStringLiteral("Page %1").arg(i, 3, 10, QLatin1Char('0'));
            page.MenuKey = qint16(i + 1);
            // The page serves as its own item list: the items below carry this same id as their
            // ParentID.
            page.DDIBID = page.CommonID;
            page.FktID = next++;
            pages.Write(page.CommonID, &page);
            svFUNCT call;
            call.ParentID = page.FktID;
            call.FktID = 1573;
            call.FktParameter = QStringLiteral("P%1;").arg(page.CommonID + (i + 1 < Pages ? 3 : 0));
            functions.Write(0, &call);
            for (int f = 0; f < FieldsPerPage; ++f) {
                svFIELD field;
                field.ParentID = next++;
                field.MibID = variable.CommonID;
                field.MibType = 'A';
                field.Type = 'I';
                // Steps of 8 place the last field at 39 * 8 = 312, still inside the page width of
                // 320.
                field.Left = qint16(f * 8);
                fields.Write(field.ParentID, &field);
                svDDIB item;
                item.ParentID = page.CommonID;
                // The item joins the two tables: ParentID leads to the page and FieldID to the
                // field row written just before.
                item.FieldID = field.ParentID;
                items.Write(0, &item);
            }
        }
        if (!tx.commit())
            std::abort();
    }
};

void BM_ReportPagesSection(benchmark::State& state)
{
    // Built on the first call and before the loop, so the 500 pages are not part of the measured
    // time.
    static PagesProject project;
    ReportOptions options;
    options.pages.picture = options.pages.fields = options.pages.callers = options.pages.functions = 1;
    qint64 size = 0;
    for (auto _ : state) {
        CReportWriter writer(project.doc, &options, true);
        writer.OpenOutputDevice();
        writer.m_file.setFileName(project.dir.filePath(QStringLiteral("pages.rtf")));
        if (!writer.m_file.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
            state.SkipWithError("no file");
            return;
        }
        writer.SelectReportFont(8, false, false);
        // Depends on the font selected just above, so the two lines must keep their order.
        writer.m_nSmallLine = writer.LineHeight();
        if (writer.WritePagesSection() != 0) {
            state.SkipWithError("pages section failed");
            return;
        }
        writer.m_file.close();
        size = QFileInfo(writer.m_file.fileName()).size();
    }
    state.counters["rtf_bytes"] = double(size);
}
BENCHMARK(BM_ReportPagesSection)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
