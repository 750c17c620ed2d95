// The reference-markup repair of the tidy-up over 20,000 error and status text rows with
// four languages filled: once on a project where every text is sound (the plain scan) and
// once with every tenth row damaged in each language (scan, repair and write back).
#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "GeneratedProject.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "ProgramSettings.h"
#include "ReferenceMarkup.h"
#include "SchemaProject.h"
#include "Transaction.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace {

// Times RewriteLanguageRecords over the whole document, with the argument choosing between sound
// and damaged texts. The setup reads the error and status text tables once, counts the rows and
// keeps broken copies of some of them in memory only, so the database itself stays sound. The
// damaged run writes those copies into the tables before each iteration, outside the timed part.
// Both runs share one project, and the sound one is registered first.
constexpr int Languages = 4;

struct TextProject {
    QTemporaryDir dir;
    std::unique_ptr<CVisuDoc> doc;
    std::vector<std::pair<DocTable, svHEADLINE_TEXT>> damaged;  // every tenth row, broken markup
    long rows = 0;
};

// Builds the project on the first call. A failed build or open leaves doc null, which the
// benchmark checks before it touches anything else.
TextProject& project()
{
    static TextProject p = [] {
        TextProject made;
        ProgramSettings::setFile(made.dir.filePath(QStringLiteral("vistrel.ini")));
        auto pack = std::make_shared<LanguagePack>();
        pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng"));
        setCurrentLanguagePack(pack);
        g_InitGlobalStrings();
        GeneratedProjectSize size;
        size.analog = 500;
        size.digital = 200;
        size.strings = 50;
        size.pages = 20;
        size.textListEntries = 100;
        size.functionGroups = 40;
        size.connections = 20;
        size.graphicLists = 5;
        size.barGraphs = 5;
        size.functionKeys = 10;
        size.collections = 5;
        size.languages = Languages;
        size.errorMessages = 16000;
        size.statusMessages = 4000;
        QString error;
        const QString path = made.dir.filePath(QStringLiteral("Texts.mdb"));
        if (!BuildGeneratedProject(path, QStringLiteral(VISTREL_BIN_DIR), size, &error))
            return made;
        made.doc = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
        if (!made.doc->OpenDatabase(path)) {
            made.doc.reset();
            return made;
        }
        for (DocTable table : {TabErrorMsgText, TabStatusMsgText}) {
            CDaoUserRecordset* set = made.doc->recordset(table);
            set->Requery();
            svHEADLINE_TEXT row;
            int n = 0;
            // Read(-2) starts the walk and Read(-3) moves it on, until a nonzero result ends it.
            // The counter n starts again for each table, so rows 0, 10, 20 and so on of both
            // tables are picked.
            for (int rc = set->Read(-2, &row); rc == 0; rc = set->Read(-3, &row), ++n) {
                ++made.rows;
                if (n % 10 != 0)
                    continue;
                // For parent 57 the text becomes "}{{#57}} value {open {x}": it starts with a
                // closing brace that has no opener, and "{open" is never closed. Only the copy in
                // row changes here.
                for (int l = 0; l < Languages; ++l)
                    row.text(l) = QStringLiteral("}{{#%1}} value {open {x}").arg(row.ParentID);
                made.damaged.emplace_back(table, row);
            }
        }
        return made;
    }();
    return p;
}

// Puts the stored copies back into their tables, in one transaction for all rows. Each row is
// written under its ParentID, the key it was read with.
void damage(TextProject& p)
{
    dao::Transaction tx(*p.doc->GetDatabase());
    for (auto& [table, row] : p.damaged)
        p.doc->recordset(table)->Write(row.ParentID, &row);
    tx.commit();
}

void BM_RewriteLanguageRecords(benchmark::State& state)
{
    TextProject& p = project();
    if (!p.doc) {
        state.SkipWithError("the generated project could not be built");
        return;
    }
    const bool withDamage = state.range(0) != 0;
    int result = 0;
    for (auto _ : state) {
        if (withDamage) {
            // The repair writes the texts back, so the damage has to be renewed for each
            // iteration; the pause keeps that work out of the result.
            state.PauseTiming();
            damage(p);
            state.ResumeTiming();
        }
        result = RewriteLanguageRecords(p.doc.get());
    }
    state.counters["rows"] = double(p.rows);
    // This is the number of rows that damage() writes, not a count returned by the repair.
    state.counters["repaired"] = withDamage ? double(p.damaged.size()) : 0.0;
    state.counters["ok"] = result == 0 ? 1 : 0;
}
BENCHMARK(BM_RewriteLanguageRecords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

// The main function from this macro creates no Qt application object, so the code above has to
// work without one.
BENCHMARK_MAIN();
