// Record layer throughput on a 10-field table of 100,000 rows: inserting in one
// transaction, reading every row by id, and walking all rows. The floors beside them do
// the same reads with bare SQLite statements into the same rows (targets: keyed read
// >= 500k rows/s, scan >= 2M rows/s; the ratio to the floor holds on a loaded machine).
#include "CDaoUserRecordset.h"
#include "Database.h"
#include "TableDefinition.h"
#include "Transaction.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// The members pair with the columns of VBENCH_Def by member pointer, and the floor benchmarks fill
// the same struct by column position.
struct svBench {
    qint32 ID = 0;
    qint32 ParentID = 0;
    QString Name;
    qint32 Value = 0;
    quint8 Kind = 0;
    qint16 Level = 0;
    float Scale = 0;
    qint32 Flag = 0;
    QString Comment;
    qint32 Extra = 0;
};

// The order of these fields is also the order of the Columns text and of the indexes in
// readColumns; a field added or moved here has to be changed in all three. ID is counted up by the
// table, which is why row() leaves it at 0.
const TableDefinition VBENCH_Def = TableDefinition::of<svBench>(
    "VBENCH", {
                  field<&svBench::ID>("[ID]", dbLong, 4, dbFixedField | dbAutoIncrField, "0"),
                  field<&svBench::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
                  field<&svBench::Name>("[Name]", dbText, 31, dbVariableField, "Bench_0"),
                  field<&svBench::Value>("[Value]", dbLong, 4, dbFixedField, "0"),
                  field<&svBench::Kind>("[Kind]", dbByte, 1, dbFixedField, "A"),
                  field<&svBench::Level>("[Level]", dbInteger, 2, dbFixedField, "0"),
                  field<&svBench::Scale>("[Scale]", dbSingle, 4, dbFixedField, "1"),
                  field<&svBench::Flag>("[Flag]", dbBoolean, 1, dbFixedField, "0"),
                  field<&svBench::Comment>("[Comment]", dbMemo, 0, dbVariableField, nullptr),
                  field<&svBench::Extra>("[Extra]", dbLong, 4, dbFixedField, "0"),
              });

// Also the highest id that the keyed reads ask for, since a fresh table numbers its rows from 1.
constexpr int kRows = 100000;

// The values depend on i alone, so each database gets the same rows. For example, i = 27 gives
// ParentID 28, "Variable_27", Value 81, Kind 'B', Level 27, Scale 13.5, Flag 1 and Extra -27.
svBench row(int i)
{
    svBench r;
    r.ParentID = 1 + i % 100;
    r.Name = QStringLiteral("Variable_%1").arg(i);
    r.Value = i * 3;
    r.Kind = quint8('A' + i % 26);
    r.Level = qint16(i % 1000);
    r.Scale = float(i) * 0.5f;
    r.Flag = i & 1;
    r.Comment = QStringLiteral("comment");
    r.Extra = -i;
    return r;
}

// Rows are prepared once so that the loop measures the layer, not building texts.
const std::vector<svBench>& rows()
{
    static const std::vector<svBench> all = [] {
        std::vector<svBench> v;
        v.reserve(kRows);
        for (int i = 0; i < kRows; ++i)
            v.push_back(row(i));
        return v;
    }();
    return all;
}

// Inserts all prepared rows in one transaction. A failed Write returns before the commit, so true
// means that the whole table is stored.
bool fill(dao::Database& db)
{
    CDaoUserRecordset set(VBENCH_Def, &db);
    dao::Transaction tx(db);
    svBench r;
    for (const svBench& source : rows()) {
        // Write takes a pointer to a row it may change, while the prepared rows are const. The
        // copy also sets ID back to 0 before each insert.
        r = source;
        if (set.Write(0, &r) != 0)
            return false;
    }
    return tx.commit();
}

// One filled database shared by the reading benchmarks.
dao::Database& filledDatabase()
{
    // Statics are destroyed in reverse order, so the directory outlives the database in it.
    static QTemporaryDir dir;
    static std::unique_ptr<dao::Database> db = [] {
        dao::Error error;
        auto made = dao::Database::create(dir.filePath(QStringLiteral("bench.mdb")), &error);
        // The reading benchmarks have nothing to measure without the rows, so a failure here ends
        // the program.
        if (!made || !fill(*made))
            std::abort();
        return made;
    }();
    return *db;
}

void BM_InsertInOneTransaction(benchmark::State& state)
{
    // Builds the prepared rows now; otherwise the first timed fill would pay for them.
    rows();
    QTemporaryDir dir;
    int run = 0;
    for (auto _ : state) {
        // Creating and closing the database stay outside the measurement. The run number gives
        // each iteration a new file, insert0.mdb, insert1.mdb and so on, and with it an empty
        // table.
        state.PauseTiming();
        dao::Error error;
        auto db = dao::Database::create(dir.filePath(QStringLiteral("insert%1.mdb").arg(run++)), &error);
        state.ResumeTiming();
        if (!db || !fill(*db))
            state.SkipWithError("insert failed");
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_InsertInOneTransaction)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadEachById(benchmark::State& state)
{
    CDaoUserRecordset set(VBENCH_Def, &filledDatabase());
    svBench r;
    for (auto _ : state) {
        for (int id = 1; id <= kRows; ++id)
            if (set.Read_ID(id, &r) != 0)
                state.SkipWithError("read failed");
        benchmark::DoNotOptimize(r.Value);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReadEachById)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScanAll(benchmark::State& state)
{
    CDaoUserRecordset set(VBENCH_Def, &filledDatabase());
    svBench r;
    qint64 rowsRead = 0;
    for (auto _ : state) {
        // -2 starts the walk at the first row and -3 goes on to the next, until a result other
        // than 0 ends it. rowsRead counts the rows that really came, not an assumed kRows.
        for (int rc = set.Read(-2, &r); rc == 0; rc = set.Read(-3, &r))
            ++rowsRead;
        benchmark::DoNotOptimize(r.Value);
    }
    state.SetItemsProcessed(rowsRead);
}
BENCHMARK(BM_ScanAll)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floors: one prepared statement, each column read straight into the row.
void readColumns(sqlite3_stmt* st, svBench& r)
{
    // The indexes are positions in the Columns text, from 0 for [ID] to 9 for [Extra].
    r.ID = sqlite3_column_int(st, 0);
    r.ParentID = sqlite3_column_int(st, 1);
    // SQLite's text pointer is valid only until the statement is stepped or reset, so fromUtf8 has
    // to copy it here. A NULL column gives a null pointer with length 0, and so an empty name.
    r.Name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)), sqlite3_column_bytes(st, 2));
    r.Value = sqlite3_column_int(st, 3);
    r.Kind = quint8(sqlite3_column_int(st, 4));
    r.Level = qint16(sqlite3_column_int(st, 5));
    r.Scale = float(sqlite3_column_double(st, 6));
    r.Flag = sqlite3_column_int(st, 7);
    r.Comment =
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 8)), sqlite3_column_bytes(st, 8));
    r.Extra = sqlite3_column_int(st, 9);
}

constexpr char Columns[] = "[ID], [ParentID], [Name], [Value], [Kind], [Level], [Scale], [Flag], [Comment], [Extra]";

// The caller owns the statement and must finalize it. If the SQL does not compile, the result is
// null. The first call also fills the shared database, ahead of the timed loop.
sqlite3_stmt* prepare(const QByteArray& sql)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v3(filledDatabase().handle(), sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st,
                       nullptr);
    return st;
}

void BM_FloorReadEachById(benchmark::State& state)
{
    sqlite3_stmt* st = prepare(QByteArray("SELECT ") + Columns + " FROM VBENCH WHERE [ID] = ?");
    svBench r;
    for (auto _ : state) {
        for (int id = 1; id <= kRows; ++id) {
            // Parameters count from 1, columns from 0. A statement that has been stepped must be
            // reset before it can be bound again, hence the reset at the end of each turn, after
            // the columns are read.
            sqlite3_bind_int(st, 1, id);
            if (sqlite3_step(st) != SQLITE_ROW)
                state.SkipWithError("read failed");
            readColumns(st, r);
            sqlite3_reset(st);
        }
        benchmark::DoNotOptimize(r.Value);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FloorReadEachById)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FloorScanAll(benchmark::State& state)
{
    sqlite3_stmt* st = prepare(QByteArray("SELECT ") + Columns + " FROM VBENCH ORDER BY rowid");
    svBench r;
    qint64 rowsRead = 0;
    for (auto _ : state) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            readColumns(st, r);
            ++rowsRead;
        }
        // Rewinds the statement, so the next iteration walks the table from its first row again.
        sqlite3_reset(st);
        benchmark::DoNotOptimize(r.Value);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(rowsRead);
}
BENCHMARK(BM_FloorScanAll)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
