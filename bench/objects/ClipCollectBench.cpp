// Collecting for the clipboard: a full page, and a thousand variables with functions.
#include "CClipboardData.h"
#include "CDAOConditionSet.h"
#include "CDaoUserRecordset.h"
#include "ClipboardDocument.h"
#include "Database.h"
#include "NewProjekt.h"
#include "ProgramSettings.h"
#include "ProjectSchema.h"
#include "Transaction.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times the collecting of project objects into CClipboardData, whose constructor takes an object's
// ID, a type code and the document to read from. A single Project is built on first use, filled in
// one transaction, and then shared by both benchmarks. They reach its database through
// BenchDocument, which supplies paths and the database and answers the remaining calls with fixed
// values. Nothing is written after the build, so iterations see the same rows.
constexpr qint32 PageId = 1;
constexpr qint32 FirstVariable = 10000;
constexpr int Variables = 1000;
constexpr int Fields = 500;
constexpr int Texts = 200;
constexpr int Pictures = 100;

class BenchDocument final : public ClipboardDocument {
public:
    dao::Database* database() override { return db.get(); }
    QString databasePath() const override { return path; }
    QString projectName() const override { return QStringLiteral("Bench"); }
    QString projectFolder() const override { return folder; }
    int deviceFamily() const override { return 3; }
    int currentLanguage() const override { return 1; }
    CDAOConditionSet* conditionSet() override { return nullptr; }
    CDAOColorSet* colorSet() override { return nullptr; }
    qint32 GetNewMasterID() override { return -1; }
    int AddUse(int, qint32) override { return 0; }
    void setBusy(bool) override {}
    bool isBusy() const override { return false; }

    std::unique_ptr<dao::Database> db;
    QString path;
    QString folder;
};

// Stops the program on a failed write, since timing a partly filled project would give a
// misleading figure. Callers pass the record's own ID as key for variables, pages, fields and the
// IDTAB row, and 0 for the child rows that share a parent.
template <class Row>
void put(CDaoUserRecordset& set, long key, Row& row)
{
    if (set.Write(key, &row) != 0)
        std::abort();
}

struct Project {
    // Declared before the document so that it is destroyed after it: the database is closed first,
    // and then the folder holding its file is removed.
    QTemporaryDir dir;
    BenchDocument doc;

    Project()
    {
        // Points the program settings at a file in the temporary folder, which keeps the user's
        // own settings out of the run.
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        doc.path = dir.filePath(QStringLiteral("Bench.mdb"));
        doc.folder = dir.filePath(QStringLiteral("Bench")) + u'/';
        if (NewProjekt(doc.path, doc.db) != 1)
            std::abort();
        dao::Database* db = doc.db.get();
        dao::Transaction tx(*db);

        CDaoUserRecordset amib(VAMIB_Def, db), funct(VFUNCT_Def, db), ftast(VFTAST_Def, db), ddib(VDDIB_Def, db),
            field(VFIELD_Def, db), stapag(VSTAPAG_Def, db), stagraf(VSTAGRAF_Def, db), idtab(VIDTAB_Def, db);
        for (int i = 0; i < Variables; ++i) {
            svAMIB a;
            a.CommonID = FirstVariable + i;
            a.Name = QStringLiteral("Var_%1").arg(i);
            // Function lists start at 20000, clear of the variables at 10000 to 10999. Variable
            // 10005 gets list 20005, and the two rows written below carry that number as ParentID.
            a.FktID = 2 * FirstVariable + i;
            a.OplType = a.UplType = 'K';
            a.Oplaus = QStringLiteral("K0");
            a.Uplaus = QStringLiteral("K100");
            put(amib, a.CommonID, a);
            for (int k = 0; k < 2; ++k) {
                svFUNCT f;
                f.ParentID = a.FktID;
                f.FktParameter = QStringLiteral("K%1;K2;").arg(k);
                put(funct, 0, f);
            }
        }
        svFTAST page;
        page.CommonID = PageId;
        page.Name = QStringLiteral("Full");
        page.DDIBID = 2;
        // Texts are reached by way of an extra row: StapagID 3 names the IDTAB row below, whose
        // first entry 5 is the ParentID of the texts. Pictures have no such step, as their
        // ParentID is StagrafID itself.
        page.StapagID = 3;
        page.StagrafID = 4;
        put(ftast, PageId, page);
        svIDTAB ids;
        ids.ParentID = 3;
        ids.id(0) = 5;
        put(idtab, 3, ids);
        for (int i = 0; i < Texts; ++i) {
            svSTAPAG t;
            t.ParentID = 5;
            t.Text = QStringLiteral("Static text %1").arg(i);
            put(stapag, 0, t);
        }
        for (int i = 0; i < Pictures; ++i) {
            svSTAGRAF g;
            g.ParentID = 4;
            g.Grafic = QStringLiteral("picture%1.bmp").arg(i);
            put(stagraf, 0, g);
        }
        // Field i has the ID 100 + i and shows variable 10000 + i, so the page uses the first 500
        // of the 1,000 variables. Each DDIB row ties one field to the page through the page's
        // DDIBID, 2.
        for (int i = 0; i < Fields; ++i) {
            svFIELD f;
            f.ParentID = 100 + i;
            f.MibType = 'A';
            f.MibID = FirstVariable + i;
            put(field, f.ParentID, f);
            svDDIB d;
            d.ParentID = 2;
            d.FieldID = f.ParentID;
            put(ddib, 0, d);
        }
        tx.commit();
    }
};

Project& project()
{
    // Called ahead of the timed loops, so the cost of the build stays out of the results.
    static Project p;
    return p;
}

void BM_CollectFullPage(benchmark::State& state)
{
    Project& p = project();
    size_t elements = 0;
    for (auto _ : state) {
        CClipboardData data(PageId, 5, &p.doc, 'L', 0);
        elements = data.elements().size();
        benchmark::DoNotOptimize(elements);
    }
    state.counters["elements"] = double(elements);
}
BENCHMARK(BM_CollectFullPage)->Unit(benchmark::kMillisecond);

void BM_CollectThousandVariables(benchmark::State& state)
{
    Project& p = project();
    size_t elements = 0;
    for (auto _ : state) {
        // Reset per iteration, so the counter shows the total of one pass over the variables and
        // does not grow with the number of iterations.
        elements = 0;
        for (int i = 0; i < Variables; ++i) {
            CClipboardData data(FirstVariable + i, 23, &p.doc, 'L', 0);
            elements += data.elements().size();
        }
        benchmark::DoNotOptimize(elements);
    }
    state.counters["elements"] = double(elements);
}
BENCHMARK(BM_CollectThousandVariables)->Unit(benchmark::kMillisecond);

}  // namespace
