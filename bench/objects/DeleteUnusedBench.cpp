// The removal of unused variable lists on a project with many lists: rows, lists and
// referencing rows in the proportions 100,000 : 20,000 : 30,000, at full size and at a
// quarter and a half of it to show the growth.
#include "CDaoUserRecordset.h"
#include "CDeleteUnused.h"
#include "Database.h"
#include "NewProjekt.h"
#include "ObjectDeleteDocument.h"
#include "ProjectSchema.h"
#include "TableCodes.h"
#include "Transaction.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// Times CDeleteUnused on a project that holds lists, some named by other rows and some not.
// BenchProject gives it the database and the recordsets, and this class stands in for the use
// counts and records nothing. project() builds one database per size through fill() and keeps it
// for the whole run. Since a run changes the lists, the benchmark puts them back with the clock
// stopped before the next one.
class NoUseCounts final : public ObjectUseCounts {
public:
    int RemoveUse(qint16, long) override { return 0; }
    int Commit() override { return 0; }
};

class BenchProject final : public ObjectDeleteDocument {
public:
    explicit BenchProject(const QString& path) { NewProjekt(path, m_db); }
    dao::Database* GetProjectDatabase() override { return m_db.get(); }
    // Makes a recordset on first request and returns the same one afterwards. The pointer stays
    // owned by the map and is valid as long as the project is. Only the low byte of the code
    // counts, so 0x14E is treated as 'N'. That code gets its table definition here directly; an
    // unknown code yields null.
    CDaoUserRecordset* GetRecordsetForType(int code) override
    {
        code &= 0xFF;
        auto found = m_sets.find(code);
        if (found != m_sets.end())
            return found->second.get();
        const TableDefinition* def = code == 'N' ? &VCOLLECTION_Def : TableDefinitionOfCode(code);
        if (!def)
            return nullptr;
        auto set = std::make_unique<CDaoUserRecordset>(*def, m_db.get());
        set->SetDisplayMode(0);
        return m_sets.emplace(code, std::move(set)).first->second.get();
    }
    CDAOStructSet* GetStructSetForType(int) override { return nullptr; }
    CNameList* GetNameListForType(int) override { return nullptr; }
    CDaoUserRecordset* GetRecipeListSet() override { return nullptr; }
    CDaoUserRecordset* GetRecipePagesSet() override { return nullptr; }
    svCommon* GetProjectInfo() override { return &m_info; }
    std::unique_ptr<ObjectUseCounts> NewUseCounts() override { return std::make_unique<NoUseCounts>(); }
    bool ActivateViewForPage(qint32) override { return false; }
    int DeleteLanguageTexts(int, bool) override { return -1; }
    int DeletePlcVariable(qint32, bool) override { return 0; }

private:
    // Must stay ahead of the recordsets, which hold a plain pointer to it and are destroyed first
    // because they are declared later.
    std::unique_ptr<dao::Database> m_db;
    std::map<int, std::unique_ptr<CDaoUserRecordset>> m_sets;
    svCommon m_info;
};

struct Project {
    // Declared first so that it is removed last, after the project has closed its database file.
    QTemporaryDir dir;
    std::unique_ptr<BenchProject> project;
    bool ok = false;
};

// rows list rows in rows/5 lists; rows*3/10 referencing rows (messages, multiplex rows,
// collections in equal parts) name the first three quarters of the lists.
bool fill(BenchProject& p, int rows)
{
    // For 100,000 rows this gives 20,000 lists, 30,000 references and 15,000 named lists. Lists
    // 1000 to 15999 are then named and 16000 to 20999 are not, which leaves 5,000 lists with
    // 25,000 rows for the removal to find.
    const int lists = rows / 5;
    const int references = rows * 3 / 10;
    const int named = lists * 3 / 4;
    dao::Transaction tx(*p.GetProjectDatabase());
    CDaoUserRecordset* entries = p.GetRecordsetForType(130);
    for (int i = 0; i < rows; ++i) {
        svMibList entry;
        // Five rows in a row share a list: rows 0 to 4 form list 1000 with indexes 0 to 4, and row
        // 5 opens list 1001.
        entry.ParentID = 1000 + i / 5;
        entry.Index = qint16(i % 5);
        if (entries->Write(0, &entry) != 0)
            return false;
    }
    for (int i = 0; i < references; ++i) {
        // There are twice as many references as named lists at the registered sizes, so each named
        // list is referred to exactly twice. The keys start at 1,000,000, well clear of the list
        // numbers.
        const qint32 list = 1000 + i % named;
        const qint32 key = 1000000 + i;
        int rc = 0;
        if (i % 3 == 0) {
            svERRORMSG message;
            message.CommonID = key;
            message.DDIBID = list;
            rc = p.GetRecordsetForType('E')->Write(key, &message);
        } else if (i % 3 == 1) {
            svMULTIPLEX mux;
            mux.ParentID = key;
            mux.MuxTabID = list;
            rc = p.GetRecordsetForType(132)->Write(0, &mux);
        } else {
            svCOLLECTION collection;
            collection.CommonID = key;
            collection.MIBListID = list;
            rc = p.GetRecordsetForType('N')->Write(key, &collection);
        }
        // Leaving here skips the commit, and the caller records the project as not usable.
        if (rc != 0)
            return false;
    }
    return tx.commit();
}

Project& project(int rows)
{
    // A failed build is kept as well, with ok still false, so asking for that size again does not
    // try a second time.
    static std::map<int, std::unique_ptr<Project>> made;
    auto& slot = made[rows];
    if (!slot) {
        slot = std::make_unique<Project>();
        slot->project = std::make_unique<BenchProject>(slot->dir.filePath(QStringLiteral("Lists.mdb")));
        // The database is tested first because fill() dereferences it without a check.
        slot->ok = slot->project->GetProjectDatabase() && fill(*slot->project, rows);
    }
    return *slot;
}

void BM_DeleteUnusedLists(benchmark::State& state)
{
    const int rows = int(state.range(0));
    Project& p = project(rows);
    if (!p.ok) {
        state.SkipWithError("building the project failed");
        return;
    }
    dao::Database& db = *p.project->GetProjectDatabase();
    for (auto _ : state) {
        // A detached list carries its number negated, so the update turns -16000 back into 16000.
        // Without this step a second iteration would find the unused lists already gone and time
        // an almost idle run. In the first iteration no row matches.
        state.PauseTiming();
        dao::Error error;
        // The lists the last run detached come back.
        db.execute("UPDATE [VMIBLIST] SET [ParentID] = -[ParentID] WHERE [ParentID] < 0", &error);
        // The update above went straight to the database and past the recordsets, so the database
        // is told that its contents changed.
        db.noteAllChanged();
        state.ResumeTiming();
        CDeleteUnused unused;
        if (unused.Run(p.project.get()) != 0)
            state.SkipWithError("run failed");
    }
    state.counters["rows"] = double(rows);
    // The row count is the size against which the linear fit over the three registered sizes is
    // made.
    state.SetComplexityN(rows);
}
BENCHMARK(BM_DeleteUnusedLists)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

}  // namespace
