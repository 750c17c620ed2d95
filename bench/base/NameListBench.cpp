// Name lists over 1,000 to 20,000 analog variables: GetList on an unchanged table,
// FindInList, and making "PC_k" unique against PC_1 ... PC_n (on an unchanged table, and
// after every change); colour groups over 10,000 to 100,000 colour rows: storing groups
// of which half already exist.
#include "CDAOColorSet.h"
#include "CNameList.h"
#include "Database.h"
#include "MakeNameUnique.h"
#include "ProjectSchema.h"
#include "TableNameIndex.h"
#include "Transaction.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// Members are destroyed in reverse order, so db goes before the directory that holds its file;
// keep dir declared first.
struct Project {
    QTemporaryDir dir;
    std::unique_ptr<dao::Database> db;
};

// One database per size, built once: PC_1 ... PC_n in VAMIB.
Project& variables(int n)
{
    static std::map<int, std::unique_ptr<Project>> projects;
    // operator[] puts an empty pointer in the map for a size not seen before, and p refers to that
    // map entry, so the assignment below stores the project for later calls. Benchmarks with the
    // same n share one database and must leave its rows as they are.
    auto& p = projects[n];
    if (!p) {
        p = std::make_unique<Project>();
        dao::Error error;
        p->db = dao::Database::create(p->dir.filePath(QStringLiteral("names.mdb")), &error);
        CDaoUserRecordset set(VAMIB_Def, p->db.get());
        dao::Transaction tx(*p->db);
        for (int i = 1; i <= n; ++i) {
            svAMIB v;
            v.CommonID = i;
            v.Name = QStringLiteral("PC_%1").arg(i);
            set.Add(&v);
        }
        tx.commit();
    }
    return *p;
}

void BM_GetListUnchanged(benchmark::State& state)
{
    const int n = int(state.range(0));
    Project& p = variables(n);
    CNameList list;
    list.Init(VAMIB_Def, p.db.get());
    // The first GetList comes before the loop, so the initial load of the table is not timed.
    list.GetList();
    for (auto _ : state)
        benchmark::DoNotOptimize(list.GetList());
    // Counts the reads since Init, the untimed one included; a value that grows with the
    // iterations means that unchanged tables are being read again.
    state.counters["reads"] = list.GetReadCount();
    state.SetComplexityN(n);
}
// Between the two ends the library takes powers of the multiplier, not doublings of 1250: the
// sizes are 1250, 2048, 4096, 8192, 16384 and 20000.
BENCHMARK(BM_GetListUnchanged)->RangeMultiplier(2)->Range(1250, 20000)->Unit(benchmark::kMicrosecond)->Complexity();

void BM_FindInList(benchmark::State& state)
{
    const int n = int(state.range(0));
    Project& p = variables(n);
    CNameList list;
    list.Init(VAMIB_Def, p.db.get());
    list.GetList();
    QStringList names;
    // The fixed seed gives the same names in each run of a size. bounded(n) yields 0 to n-1, so
    // with the 1 added the names run from PC_1 to PC_n and are all in the table: only hits are
    // measured.
    QRandomGenerator random(5);
    for (int i = 0; i < 1024; ++i)
        names << QStringLiteral("PC_%1").arg(1 + random.bounded(n));
    // k & 1023 wraps from the last prepared name to the first, which works only while the number
    // of names is a power of two equal to the mask plus one.
    int k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(list.FindInList(names[k++ & 1023]));
    state.SetComplexityN(n);
}
BENCHMARK(BM_FindInList)->RangeMultiplier(2)->Range(1250, 20000)->Unit(benchmark::kMicrosecond)->Complexity();

// "PC_k" for k = 1 ... n in turn: each counts up past every taken PC_ to PC_(n+1).
void BM_MakeNameUniqueUnchanged(benchmark::State& state)
{
    const int n = int(state.range(0));
    Project& p = variables(n);
    // The index is shared between benchmarks, so it is cleared before the set is opened, and a run
    // does not depend on what ran before it.
    TableNameIndex::clearAll();
    CDaoUserRecordset set(VAMIB_Def, p.db.get());
    set.OpenTest();
    int k = 0;
    for (auto _ : state) {
        // The remainder is taken before the 1 is added: k = 0 gives PC_1, k = n-1 gives PC_n and k
        // = n starts again at PC_1. The name found is not written, so the table stays unchanged.
        QString name = QStringLiteral("PC_%1").arg(1 + k++ % n);
        MakeNameUnique(set, name);
        benchmark::DoNotOptimize(name);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_MakeNameUniqueUnchanged)
    ->RangeMultiplier(2)
    ->Range(1250, 20000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

// A paste of many copies of PC_1: every new name is written before the next is made.
void BM_MakeNameUniqueAfterEachAdd(benchmark::State& state)
{
    const int n = int(state.range(0));
    // A database of its own, because the loop adds rows that the shared ones from variables() must
    // not get.
    Project p;
    dao::Error error;
    p.db = dao::Database::create(p.dir.filePath(QStringLiteral("paste.mdb")), &error);
    CDaoUserRecordset set(VAMIB_Def, p.db.get());
    {
        // The block ends this transaction before the outer one is opened on the same database.
        dao::Transaction tx(*p.db);
        for (int i = 1; i <= n; ++i) {
            svAMIB v;
            v.CommonID = i;
            v.Name = QStringLiteral("PC_%1").arg(i);
            set.Add(&v);
        }
        tx.commit();
    }
    TableNameIndex::clearAll();
    dao::Transaction outer(*p.db);  // the paste is one transaction
    // The ids 1 to n are taken; the first pasted row gets n+1.
    qint32 id = n;
    for (auto _ : state) {
        QString name = QStringLiteral("PC_1");
        MakeNameUnique(set, name);
        svAMIB v;
        v.CommonID = ++id;
        v.Name = name;
        set.Add(&v);
    }
    // Drops the pasted rows; the database itself goes with p at the end of the function.
    outer.rollback();
    state.SetComplexityN(n);
}
// The table grows by one row per iteration, so the count is fixed: at n = 1250 it ends with 1450
// rows. A count chosen by the library would change the size being measured.
BENCHMARK(BM_MakeNameUniqueAfterEachAdd)
    ->RangeMultiplier(2)
    ->Range(1250, 20000)
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

// The upper bounds are exclusive, which gives 16 * 16 * 4 * 2 = 2048 different colours. Ten drawn
// in a row practically never repeat the values of an existing group, so such a group counts as
// new. ParentID is left to the caller.
svColor randomColour(QRandomGenerator& random)
{
    svColor c;
    c.FgColor = quint8(random.bounded(16));
    c.BgColor = quint8(random.bounded(16));
    c.Attrib = quint8(random.bounded(4));
    c.State = quint8(random.bounded(2));
    return c;
}

// Storing 10,000 groups of 10 colours into a table of rows/10 groups; every second group
// is one that exists (newShare 2), or every group exists (newShare 0).
void storeColourGroups(benchmark::State& state, int newShare)
{
    const int rows = int(state.range(0));
    constexpr int kGroupSize = 10;
    constexpr int kStores = 10000;
    Project p;
    dao::Error error;
    p.db = dao::Database::create(p.dir.filePath(QStringLiteral("colours.mdb")), &error);
    QRandomGenerator random(11);
    std::vector<std::vector<svColor>> existing;
    {
        CDaoUserRecordset raw(VCOLOR_Def, p.db.get());
        dao::Transaction tx(*p.db);
        for (int g = 1; g <= rows / kGroupSize; ++g) {
            std::vector<svColor> group;
            for (int i = 0; i < kGroupSize; ++i) {
                svColor c = randomColour(random);
                // The shared ParentID is what ties ten rows into a group; 12500 rows give the
                // groups 1 to 1250.
                c.ParentID = g;
                raw.Write(0, &c);
                group.push_back(c);
            }
            existing.push_back(group);
        }
        tx.commit();
    }
    std::vector<std::vector<svColor>> stores;
    for (int s = 0; s < kStores; ++s) {
        // The test for 0 must come first, as it also keeps the remainder from dividing by zero.
        // With newShare 2, even s copies an existing group and odd s draws a new one, 5000 of
        // each.
        if (newShare == 0 || s % newShare == 0) {
            stores.push_back(existing[std::size_t(random.bounded(int(existing.size())))]);
        } else {
            std::vector<svColor> group;
            for (int i = 0; i < kGroupSize; ++i)
                group.push_back(randomColour(random));
            stores.push_back(group);
        }
        // Copies of existing groups still carry the ParentID they were stored under; clearing it
        // makes known and new groups look alike to Write.
        for (svColor& c : stores.back())
            c.ParentID = 0;
    }
    CDAOColorSet set(p.db.get());
    set.GetColorArray();  // the table read once, outside the measurement
    dao::Transaction outer(*p.db);  // a project store is one transaction
    std::size_t s = 0;
    for (auto _ : state) {
        std::vector<svColor>& group = stores[s++ % stores.size()];
        // Write gets no count, so the list of pointers needs one slot more for the null that ends
        // it.
        svColor* list[kGroupSize + 1];
        for (int i = 0; i < kGroupSize; ++i)
            list[i] = &group[std::size_t(i)];
        list[kGroupSize] = nullptr;
        benchmark::DoNotOptimize(set.Write(list));
    }
    outer.rollback();
    state.counters["tableReads"] = set.GetReadCount();
    state.SetComplexityN(rows);
}
void BM_StoreColourGroups(benchmark::State& state) { storeColourGroups(state, 2); }
void BM_FindColourGroups(benchmark::State& state) { storeColourGroups(state, 0); }

// As many iterations as prepared stores, so each group is stored once. With more, the index would
// wrap and the new groups would already be in the table.
BENCHMARK(BM_FindColourGroups)
    ->Arg(12500)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Iterations(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();
BENCHMARK(BM_StoreColourGroups)
    ->Arg(12500)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Iterations(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

}  // namespace
