// The recipe variable table rebuilt after an existing recipe was stored, on a generated
// project with 24,000 display fields and 100 recipes of 100 variables each (neighbouring
// recipes share a fifth of their variables).
#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "GeneratedProject.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "ProgramSettings.h"
#include "RecipeSystemRecords.h"
#include "SchemaMessages.h"
#include "SchemaVariables.h"
#include "Transaction.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times RebuildRecipeVariables inside a transaction, commit included. The setup generates a large
// project, collects the IDs of its analog variables and then stores recipes whose variable lists
// overlap. All iterations work on the same database, so each rebuild after the first meets the
// table left by the one before. The row count is read only after the last commit.
constexpr int Recipes = 100;
constexpr int VariablesPerRecipe = 100;

// fields keeps the display field count found in the database after the build, so the reported size
// is measured and not taken from the requested one.
struct RecipeProject {
    QTemporaryDir dir;
    std::unique_ptr<CVisuDoc> doc;
    long fields = 0;
};

// Runs its setup once. When the build or the open fails, it returns before any recipe is written
// and doc stays null.
RecipeProject& project()
{
    static RecipeProject p = [] {
        RecipeProject made;
        ProgramSettings::setFile(made.dir.filePath(QStringLiteral("vistrel.ini")));
        auto pack = std::make_shared<LanguagePack>();
        pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng"));
        setCurrentLanguagePack(pack);
        g_InitGlobalStrings();
        GeneratedProjectSize size;
        size.analog = 10000;
        size.pages = 600;  // 40 fields each
        QString error;
        const QString path = made.dir.filePath(QStringLiteral("Large.mdb"));
        if (!BuildGeneratedProject(path, QStringLiteral(VISTREL_BIN_DIR), size, &error))
            return made;
        made.doc = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
        if (!made.doc->OpenDatabase(path)) {
            made.doc.reset();
            return made;
        }
        CVisuDoc& doc = *made.doc;
        QList<qint32> analogs;
        {
            // The recordset lives in a block of its own, so the walk is over and the recordset
            // destroyed before the transaction below begins.
            CDaoUserRecordset walk(VAMIB_Def, doc.GetDatabase());
            svAMIB row;
            for (int rc = walk.Find(dao::Filter::where(u"[CommonID]", dao::Compare::Greater, 0), &row); rc == 0;
                 rc = walk.FindNext(&row))
                analogs.append(row.CommonID);
        }
        dao::Transaction tx(*doc.GetDatabase());
        // An empty analog list stops the loop at once; the modulo below would otherwise divide by
        // zero.
        for (int r = 0; r < Recipes && !analogs.isEmpty(); ++r) {
            svRECIPE recipe;
            recipe.CommonID = doc.GetNewMasterID();
            recipe.Name = QStringLiteral("Recipe%1").arg(r);
            recipe.Number = qint16(r + 1);
            // The recipe uses its own ID as list ID, and the list rows below carry that same ID as
            // ParentID. Count must match the number of rows written for it.
            recipe.MIBListID = recipe.CommonID;
            recipe.Count = VariablesPerRecipe;
            doc.recordset(TabRecipe)->Write(recipe.CommonID, &recipe);
            for (int k = 0; k < VariablesPerRecipe; ++k) {
                svMibList row;
                row.ParentID = recipe.CommonID;
                row.Index = qint16(k * 4);
                // Each recipe starts 80 variables after the one before: recipe 0 takes positions 0
                // to 99 and recipe 1 takes 80 to 179, so they share the 20 from 80 to 99. The last
                // recipe ends at position 8019, so with 10,000 variables the modulo never wraps.
                row.MibID = analogs[(r * 80 + k) % analogs.size()];
                row.MibType = 'A';
                row.State = 4;
                doc.recordset(TabMibList)->Write(0, &row);
            }
        }
        tx.commit();
        CDaoUserRecordset fields(VFIELD_Def, doc.GetDatabase());
        fields.Requery();
        made.fields = fields.GetRecordCount();
        return made;
    }();
    return p;
}

void BM_RebuildRecipeVariables(benchmark::State& state)
{
    RecipeProject& p = project();
    if (!p.doc) {
        state.SkipWithError("the generated project could not be built");
        return;
    }
    int result = 0;
    for (auto _ : state) {
        // One transaction for each rebuild, so that its writes are committed together and the
        // commit is part of the measured time.
        dao::Transaction tx(*p.doc->GetDatabase());
        result = RecipeSystemRecords(p.doc.get()).RebuildRecipeVariables();
        tx.commit();
    }
    CDaoUserRecordset table(VRMIBLIST_Def, p.doc->GetDatabase());
    table.Requery();
    state.counters["rows"] = double(table.GetRecordCount());
    state.counters["fields"] = double(p.fields);
    // The result of the last rebuild goes out as it is; it is not compared with zero as in
    // benchmarks whose calls return 0 for success.
    state.counters["ok"] = result;
}
BENCHMARK(BM_RebuildRecipeVariables)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
