// The Excel import of a big plant: 10,000 digital, 5,000 analog and 2,000 error message
// rows re-imported into the project they came from, answering "overwrite all" (both
// passes); and the duplicate check of 10,000 rows.
//
// The import command on the project document (the demo project, its first station the
// default one) with the output window shown as the program shows it, tab 2 mirrored to
// output.txt: 10,000, 50,000 and 100,000 new variables, half digital with groups and state
// texts, half analog, from reading the workbook until the program is idle again. Beside
// each, in the same round, its floor: the program's workbook reader reading the same
// workbook, then the rows the import added written again into a copy of the same project
// with one prepared insert per row, in one transaction. "floor_ms" is the floor's time,
// "read_ms" and "inserts_ms" its two parts, "ratio" ours over it, "us_per_row" ours per
// variable. Eleven rounds each; the median counts. Target: the time per row at 100,000
// within 1.2x of that at 10,000, both sizes imported in each round of the growth case.
#include "ExcelImportFixture.h"

#include "BenchDemoProject.h"
#include "CaseBlindLookup.h"
#include "CPlcDriverList.h"
#include "CVisuDoc.h"
#include "DocumentExcelImport.h"
#include "PlcDriverHost.h"
#include "ProjectCopy.h"
#include "ShownOutputWindow.h"
#include "Statement.h"
#include "Workbook.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <vector>

#include <sys/resource.h>
#include <time.h>

using namespace xlsimport_test;

namespace {

constexpr int Digital = 10000;
constexpr int Analog = 5000;
constexpr int Errors = 2000;

// The fixture of the tests, without a test around it.
struct Plant : XlsImportFixture {
    void TestBody() override {}
    QString book;
    bool ok = false;

    Plant()
    {
        SetUp();
        project->addDefaultStation(4096, 64);
        QList<QStringList> d, a, e;
        for (int i = 0; i < Digital; ++i)
            d.append(dmibRow(QStringLiteral("Dig_%1").arg(i), QStringLiteral("Area%1").arg(i % 50),
                             i % 2 ? QStringLiteral("off") : QString(), i % 2 ? QStringLiteral("on") : QString(),
                             QString::number(i)));
        for (int i = 0; i < Analog; ++i)
            a.append(amibRow(QStringLiteral("Ana_%1").arg(i), QStringLiteral("100"),
                             i % 10 ? QStringLiteral("0") : QStringLiteral("Ana_%1").arg(i + 1),
                             QStringLiteral("Float"), QString::number(i)));
        for (int i = 0; i < Errors; ++i)
            e.append(errorRow(QStringLiteral("Err_%1").arg(i),
                              QStringLiteral("Level {A#Ana_%1} pump {D#Dig_%1}").arg(i), QString::number(i),
                              QStringLiteral("1100000000")));
        book = writeBook({exchangeSheet(ExchangeSheet::DMIB, d), exchangeSheet(ExchangeSheet::AMIB, a),
                          exchangeSheet(ExchangeSheet::ERRORMSG, e)});
        CExcelImport first(project.get(), &questions, book, true);
        ok = first.Scan() && first.RunWizard(nullptr) == 1;
    }
    ~Plant() override { TearDown(); }
    using XlsImportFixture::output;
    using XlsImportFixture::project;
    using XlsImportFixture::questions;
};

Plant& plant()
{
    static Plant p;
    return p;
}

void BM_ReimportOverwriteAll(benchmark::State& state)
{
    Plant& p = plant();
    if (!p.ok) {
        state.SkipWithError("the first import failed");
        return;
    }
    for (auto _ : state) {
        CExcelImport in(p.project.get(), &p.questions, p.book, true);
        state.PauseTiming();
        const bool scanned = in.Scan();
        p.questions.answers = {9, 9, 9};
        p.output.lines.clear();
        state.ResumeTiming();
        if (!scanned || in.RunWizard(nullptr) != 1)
            state.SkipWithError("the re-import failed");
    }
}
BENCHMARK(BM_ReimportOverwriteAll)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ScanWorkbook(benchmark::State& state)
{
    Plant& p = plant();
    for (auto _ : state) {
        CExcelImport in(p.project.get(), &p.questions, p.book, true);
        benchmark::DoNotOptimize(in.Scan());
    }
}
BENCHMARK(BM_ScanWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DuplicateCheck10000(benchmark::State& state)
{
    Plant& p = plant();
    CExcelImport in(p.project.get(), &p.questions, p.book, true);
    in.Scan();
    in.kind(ImportKind::Dmib).checked.assign(Digital, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(in.FindDuplicates(ImportKind::Dmib, 0));
}
BENCHMARK(BM_DuplicateCheck10000)->Unit(benchmark::kMillisecond);

using Clock = std::chrono::steady_clock;
double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// CPU seconds of this process: the machine is shared, so wall time alone swings with the load.
double processCpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Pages the process took fresh from the system (minor faults): on a virtual machine each
// costs microseconds, so a command that hands its memory back and takes it again pays.
long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

class BenchHost final : public PlcDriverHost {
public:
    QString programFolder() const override { return QStringLiteral(VISTREL_BIN_DIR "/"); }
    QString languageCode() const override { return QStringLiteral("GB"); }
    bool startingUp() const override { return false; }
    CVisuDoc* activeDocument() const override { return nullptr; }
    dao::Database* database(CVisuDoc* document) const override { return document ? document->GetDatabase() : nullptr; }
    CDeviceDll* currentDevice(CVisuDoc*) const override { return nullptr; }
};

// The demo project with its first station as the default one.
struct DemoTarget {
    QTemporaryDir dir;
    QString path;
    bool ok = false;

    DemoTarget()
    {
        path = dir.filePath(QStringLiteral("Demo.mdb"));
        if (!PrepareBenchDemoProject(path, QStringLiteral(VISTREL_BIN_DIR)))
            return;
        svSTATION station;
        {
            dao::Error error;
            auto db = dao::Database::open(path, &error);
            if (!db)
                return;
            CDaoUserRecordset stations(VSTATION_Def, db.get());
            for (int rc = stations.Read(-2, &station); rc == 0; rc = stations.Read(-3, &station))
                if (station.ParentID > 0 && station.ID > 0)
                    break;
        }
        if (station.ParentID <= 0)
            return;
        QDir().mkpath(path.chopped(4));
        const QString ini = resolveCaseBlind(path.chopped(4), QStringLiteral("Project.ini"));
        PrivateProfile settings(ini);
        ok = settings.writeInt(QStringLiteral("PcDefault"), QStringLiteral("DefaultDriverID"), station.ParentID) &&
             settings.writeInt(QStringLiteral("PcDefault"), QStringLiteral("DefaultStationID"), station.ID);
    }
};

DemoTarget& demoTarget()
{
    static DemoTarget made;
    return made;
}

// A workbook of n new variables: n/2 digital in 50 groups with two state texts, n/2 analog.
QString newVariablesBook(QTemporaryDir& dir, int n)
{
    QList<QStringList> d, a;
    for (int i = 0; i < n / 2; ++i)
        d.append(dmibRow(QStringLiteral("Dig_%1").arg(i), QStringLiteral("Area%1").arg(i % 50),
                         i % 2 ? QStringLiteral("off") : QString(), i % 2 ? QStringLiteral("on") : QString(),
                         QString::number(i)));
    for (int i = 0; i < n - n / 2; ++i)
        a.append(amibRow(QStringLiteral("Ana_%1").arg(i), QStringLiteral("100"), QStringLiteral("0"),
                         QStringLiteral("Integer"), QString::number(i)));
    const QList<XlsSheet> sheets = {exchangeSheet(ExchangeSheet::DMIB, d), exchangeSheet(ExchangeSheet::AMIB, a)};
    Workbook book;
    for (const XlsSheet& s : sheets) {
        WorkbookSheet& sheet = book.addSheet(s.name);
        for (int c = 0; c < s.header.size(); ++c)
            sheet.setCell(0, c, s.header[c]);
        for (int r = 0; r < s.rows.size(); ++r)
            for (int c = 0; c < s.rows[r].size(); ++c)
                sheet.setCell(r + 1, c, s.rows[r][c]);
    }
    const QString path = dir.filePath(QStringLiteral("new%1.xlsx").arg(n));
    return writeWorkbook(path, book) ? QString() : path;
}

// The highest row id of every table, to find the rows a command added after it.
std::map<QString, qint64> lastRowIds(dao::Database& db)
{
    std::map<QString, qint64> last;
    dao::Error error;
    for (const QString& table : db.tableNames(&error)) {
        dao::Statement* top = db.statement("SELECT IFNULL(MAX(rowid), 0) FROM [" + table.toUtf8() + "]", &error);
        if (!top)
            continue;
        dao::StatementScope scope(top);
        if (top->step() == SQLITE_ROW)
            last[table] = top->columnInt(0);
    }
    return last;
}

// The rows of one table, as the import stored them.
struct AddedRows {
    QString table;
    int columns = 0;
    std::vector<QVariantList> rows;
};

// The rows the import added, table by table: the floor writes the same rows again.
std::vector<AddedRows> rowsAddedSince(dao::Database& db, const std::map<QString, qint64>& before)
{
    std::vector<AddedRows> added;
    dao::Error error;
    for (const QString& table : db.tableNames(&error)) {
        const auto known = before.find(table);
        dao::Statement* select =
            db.statement("SELECT * FROM [" + table.toUtf8() + "] WHERE rowid > ? ORDER BY rowid", &error);
        if (!select)
            continue;
        dao::StatementScope scope(select);
        select->bindInt(1, known == before.end() ? 0 : known->second);
        AddedRows rows{table, sqlite3_column_count(select->handle()), {}};
        while (select->step() == SQLITE_ROW) {
            QVariantList row;
            row.reserve(rows.columns);
            for (int c = 0; c < rows.columns; ++c)
                row.append(select->columnValue(c));
            rows.rows.push_back(std::move(row));
        }
        if (!rows.rows.empty())
            added.push_back(std::move(rows));
    }
    return added;
}

// The floor of an import: the program's workbook reader reading the workbook, then the rows
// the import added written again with one prepared insert per row, in one transaction.
// *readSeconds: the reading alone, to tell the reader's share of a growth from the inserts'.
bool importFloor(const QString& book, dao::Database& db, const std::vector<AddedRows>& added, double* readSeconds)
{
    Workbook read;
    const auto start = Clock::now();
    if (readWorkbook(book, &read))
        return false;
    *readSeconds += since(start);
    benchmark::DoNotOptimize(read);
    dao::Error error;
    if (!db.begin(&error))
        return false;
    for (const AddedRows& table : added) {
        QByteArray sql = "INSERT INTO [" + table.table.toUtf8() + "] VALUES (";
        for (int c = 0; c < table.columns; ++c)
            sql += c ? ",?" : "?";
        sql += ')';
        dao::Statement* insert = db.statement(sql, &error);
        if (!insert) {
            db.rollback();
            return false;
        }
        for (const QVariantList& row : table.rows) {
            dao::StatementScope scope(insert);
            for (int c = 0; c < table.columns; ++c)
                insert->bindValue(c + 1, row[c]);
            if (insert->step() != SQLITE_DONE) {
                db.rollback();
                return false;
            }
        }
    }
    return db.commit(&error);
}

// One import command into a fresh copy of the demo project, as the user waits for it: the
// output window shown (its tab 2 cleared first), from reading the workbook until the
// program is idle again. The copy stays open in doc, with the tables' last row ids before.
struct ImportRound {
    std::unique_ptr<CVisuDoc> doc;
    std::map<QString, qint64> before;
    double seconds = 0;
    double cpu = 0;
    long faults = 0;
    bool ok = false;
};

// Opening the copy is not timed: the benchmark's clock runs only around the command.
ImportRound importOnce(benchmark::State& state, const QString& book, QTemporaryDir& copy, ShownOutputWindow& window,
                       XlsQuestions& questions)
{
    ImportRound round;
    round.doc = OpenProjectCopy(demoTarget().path, copy, QStringLiteral(VISTREL_BIN_DIR));
    if (!round.doc)
        return round;
    window.setActiveDocument(round.doc.get());
    window.clearEdit(2);
    round.before = lastRowIds(*round.doc->GetDatabase());
    WaitUntilIdle();
    state.ResumeTiming();
    const auto start = Clock::now();
    const double cpuStart = processCpu();
    const long faultsStart = minorFaults();
    int rc = -2;
    {
        DocumentExcelImport project(round.doc.get());
        CExcelImport in(&project, &questions, book, true);
        if (in.Scan())
            rc = in.RunWizard(nullptr);
    }
    WaitUntilIdle();
    round.seconds = since(start);
    round.cpu = processCpu() - cpuStart;
    round.faults = minorFaults() - faultsStart;
    state.PauseTiming();
    round.ok = rc == 1;
    return round;
}

// The import command as the user waits for it. Its floor in the same round on another copy
// of the same project.
void BM_ImportNewVariables(benchmark::State& state)
{
    const int n = int(state.range(0));
    DemoTarget& target = demoTarget();
    if (!target.ok) {
        state.SkipWithError("the demo project could not be prepared");
        return;
    }
    QTemporaryDir work;
    const QString book = newVariablesBook(work, n);
    if (book.isEmpty()) {
        state.SkipWithError("the workbook could not be written");
        return;
    }
    XlsQuestions questions;
    ShownOutputWindow window;
    double ours = 0;
    double floor = 0;
    double floorRead = 0;
    double oursCpu = 0;
    double floorCpu = 0;
    long oursFaults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir copy;
        ImportRound round = importOnce(state, book, copy, window, questions);
        if (!round.doc) {
            state.SkipWithError("the project copy does not open");
            break;
        }
        ours += round.seconds;
        oursCpu += round.cpu;
        oursFaults += round.faults;
        const auto added = rowsAddedSince(*round.doc->GetDatabase(), round.before);
        window.setActiveDocument(nullptr);
        round.doc.reset();
        if (!round.ok || added.empty()) {
            state.SkipWithError("the import failed");
            break;
        }
        QTemporaryDir floorCopy;
        const QString floorPath = floorCopy.filePath(QStringLiteral("Floor.mdb"));
        dao::Error error;
        std::unique_ptr<dao::Database> floorDb;
        if (QFile::copy(target.path, floorPath))
            floorDb = dao::Database::open(floorPath, &error);
        if (!floorDb) {
            state.SkipWithError("the floor's project copy does not open");
            break;
        }
        const auto floorStart = Clock::now();
        const double floorCpuStart = processCpu();
        const bool floorDone = importFloor(book, *floorDb, added, &floorRead);
        floor += since(floorStart);
        floorCpu += processCpu() - floorCpuStart;
        if (!floorDone) {
            state.SkipWithError("the floor's insert failed");
            break;
        }
        state.ResumeTiming();
    }
    const double per = 1000.0 / double(state.iterations());
    state.counters["variables"] = n;
    state.counters["us_per_row"] = ours * 1e6 / double(state.iterations()) / n;
    state.counters["floor_ms"] = floor * per;
    // Named apart from "floor": the table of scripts/bench takes the last counter so named.
    state.counters["read_ms"] = floorRead * per;
    state.counters["inserts_ms"] = (floor - floorRead) * per;
    state.counters["ratio"] = floor > 0 ? ours / floor : 0;
    state.counters["cpu_ms"] = oursCpu * per;
    state.counters["floor_cpu_ms"] = floorCpu * per;
    state.counters["cpu_ratio"] = floorCpu > 0 ? oursCpu / floorCpu : 0;
    state.counters["faults_per_row"] = double(oursFaults) / double(state.iterations()) / n;
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ImportNewVariables)
    ->ArgName("variables")
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

// The time per row at 100,000 new variables over that at 10,000, both imported in the same
// round (the smaller first in one round, the larger first in the next): a machine that slows
// down between the two sizes moves both. "per_row_ratio" of each round; the median counts.
void BM_ImportPerRowGrowth(benchmark::State& state)
{
    constexpr int Small = 10000;
    constexpr int Large = 100000;
    if (!demoTarget().ok) {
        state.SkipWithError("the demo project could not be prepared");
        return;
    }
    QTemporaryDir work;
    const QString smallBook = newVariablesBook(work, Small);
    const QString largeBook = newVariablesBook(work, Large);
    if (smallBook.isEmpty() || largeBook.isEmpty()) {
        state.SkipWithError("the workbooks could not be written");
        return;
    }
    XlsQuestions questions;
    ShownOutputWindow window;
    // Each repetition is a call of its own: the order alternates across them.
    static int rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool smallFirst = rounds++ % 2 == 0;
        double seconds[2] = {};
        for (int turn = 0; turn < 2; ++turn) {
            const bool small = (turn == 0) == smallFirst;
            QTemporaryDir copy;
            ImportRound import = importOnce(state, small ? smallBook : largeBook, copy, window, questions);
            window.setActiveDocument(nullptr);
            import.doc.reset();
            if (!import.ok) {
                state.SkipWithError("the import failed");
                return;
            }
            seconds[small ? 0 : 1] = import.seconds;
        }
        state.SetIterationTime(seconds[0] + seconds[1]);
        state.counters["us_per_row_10k"] = seconds[0] * 1e6 / Small;
        state.counters["us_per_row_100k"] = seconds[1] * 1e6 / Large;
        state.counters["per_row_ratio"] = (seconds[1] / Large) / (seconds[0] / Small);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportPerRowGrowth)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchHost host;
    setPlcDriverHost(&host);
    CPlcDriverList drivers;
    drivers.ScanDrivers();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    setPlcDriverHost(nullptr);
    setOutputHost(nullptr);
    return 0;
}
