// The object list over 100,000 analog variables: filling it (the first sort by name
// included), sorting it by another column, and the refresh step after another writer
// changed one row. "rows_read" counts the rows the step read from the table.
#include "CDaoUserRecordset.h"
#include "Database.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "ListSetup.h"
#include "ObjectListModel.h"
#include "ProjectSchema.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100000;

// layouts and context both work on db, so they stand after it and are destroyed before it.
struct Project {
    QTemporaryDir dir;
    std::unique_ptr<dao::Database> db;
    ListLayoutStore layouts;
    ListContext context;
};

Project& project()
{
    static Project* p = [] {
        auto* made = new Project;
        auto pack = std::make_shared<LanguagePack>();
        pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng"));
        // The pack is made current before the global strings are initialised, and both come before
        // a list setup is built; keep this order.
        setCurrentLanguagePack(pack);
        g_InitGlobalStrings();
        dao::Error error;
        made->db = dao::Database::create(made->dir.filePath(QStringLiteral("Bench.mdb")), &error);
        if (!made->db)
            std::abort();
        CDaoUserRecordset pcs(VPC_Def, made->db.get());
        CDaoUserRecordset set(VAMIB_Def, made->db.get());
        dao::Transaction tx(*made->db);
        for (int i = 1; i <= 50; ++i) {
            svPC pc;
            // The PLC ids 1000001 to 1000050 lie above the variable ids 1 to 100000, so the two
            // never share a CommonID.
            pc.CommonID = 1000000 + i;
            pc.Name = QStringLiteral("PLC_%1").arg(i);
            pc.PcInfo = QStringLiteral("DB%1.DBW0").arg(i);
            pcs.Write(0, &pc);
        }
        // 7919 has no factor in common with kRows, so the names are all different: i = 1 gives
        // Analog_7919, i = 13 gives Analog_2947 and i = 100000 gives Analog_0. The largest
        // product, 791,900,000, still fits an int.
        for (int i = 1; i <= kRows; ++i) {
            svAMIB a;
            a.CommonID = i;
            // Names not in key order, so that sorting has work to do.
            a.Name = QStringLiteral("Analog_%1").arg((i * 7919) % kRows);
            a.Group1 = QStringLiteral("Group_%1").arg(i % 40);
            a.Comment = QStringLiteral("Measured value %1").arg(i);
            // Picks one of the 50 PLCs in turn: i = 49 gives 1000050 and i = 50 starts again at
            // 1000001.
            a.PVID = 1000001 + i % 50;
            a.Type = quint8(i % 5);
            a.Oplaus = QStringLiteral("K%1").arg(i % 1000);
            a.Uplaus = QStringLiteral("K0");
            // Values from 0 to 4999, each on 20 rows, so a sort by them meets many ties. Text
            // order would put "100" before "31".
            a.DefVal = QString::number((i * 31) % 5000);
            if (set.Write(0, &a) != 0)
                std::abort();
        }
        if (!tx.commit())
            std::abort();
        made->layouts.open(made->db.get());
        made->context.db = made->db.get();
        made->context.hasDevice = true;
        made->context.deviceFamily = 2;
        return made;
    }();
    return *p;
}

// Stops at the first step that fails: the setup must be built before the model can use it, and the
// fill must be complete with exactly kRows rows. Both benchmarks after BM_Fill start from a model
// filled here.
bool fill(ObjectListModel& model)
{
    Project& p = project();
    ObjectListSetup setup;
    svListStruct layout;
    return BuildListSetup(23, p.context, p.layouts, &setup, &layout) &&
           model.fill(setup) == ObjectListModel::Complete && model.rowCount() == kRows;
}

void BM_Fill(benchmark::State& state)
{
    // Builds the database before the loop, so that its cost is not in the first fill.
    project();
    ObjectListModel model;
    for (auto _ : state) {
        if (!fill(model))
            state.SkipWithError("fill failed");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Fill)->Unit(benchmark::kMillisecond)->UseRealTime();

// Column 7 holds the default value, a text column that sorts as numbers.
void BM_SortByColumn(benchmark::State& state)
{
    ObjectListModel model;
    if (!fill(model))
        state.SkipWithError("fill failed");
    const int column = int(state.range(0));
    // From the second iteration on, the rows were last sorted by this same column; only the first
    // sort starts from the order that the fill left.
    for (auto _ : state) {
        if (!model.sortByColumn(column))
            state.SkipWithError("sort failed");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SortByColumn)->Arg(7)->Arg(8)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RefreshAfterOneChangedRow(benchmark::State& state)
{
    ObjectListModel model;
    if (!fill(model))
        state.SkipWithError("fill failed");
    // The writer is a recordset of its own, so the model is not told of the change and has to find
    // it in refresh.
    CDaoUserRecordset writer(VAMIB_Def, project().db.get());
    svAMIB row;
    // Reads the whole row first, so the writes below change the comment and keep the other fields.
    if (writer.Read(4711, &row) != 0)
        state.SkipWithError("read failed");
    int n = 0;
    quint64 read = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The counter makes the text differ each time, so each write is a real change.
        row.Comment = QStringLiteral("Changed %1").arg(++n);
        if (writer.Write(4711, &row) != 0)
            state.SkipWithError("write failed");
        // Taken after the write and compared straight after refresh, before cellText, so the
        // difference holds only the rows that refresh read.
        const quint64 before = model.rowsRead();
        state.ResumeTiming();
        if (model.refresh() != 0)
            state.SkipWithError("refresh failed");
        state.PauseTiming();
        read += model.rowsRead() - before;
        // The changed row is read again when it is shown.
        benchmark::DoNotOptimize(model.cellText(model.rowOfKey(4711), 8));
        state.ResumeTiming();
    }
    // The mean number of rows read per refresh.
    state.counters["rows_read"] = benchmark::Counter(double(read) / double(state.iterations()));
}
BENCHMARK(BM_RefreshAfterOneChangedRow)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

// A main of its own, because the Qt application object must exist before the benchmarks run and
// outlive them. Qt takes its own arguments out of argc and argv first, then the benchmark library
// reads its flags.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
