// The object list's copy, paste and delete commands on analog variables of the large
// project: 1,000 to 20,000 of them copied from the large project's list, pasted into a small
// project's list, and deleted there again (selected, the question answered yes). Beside
// each, its floor in the same round: for the paste the same rows written from the large
// project by one SQL insert for each table the paste writes, in one transaction; for the
// delete one SQL update that marks as many rows as the delete marked, as it marks them; for
// the copy the paste of what it copied, with the settings file written just before the copy. "floor_ms" is the floor's time, "ratio" ours
// over it; "cpu_ms", "floor_cpu_ms" and "cpu_ratio" the same in CPU time, which the disk's
// waits do not swing. The first delete of all pasted variables is timed: it refuses those
// that other pasted ones use ("deleted" counts what it took); it is then repeated untimed
// on what is left until only variables stay that their own functions use ("self-used");
// "commands" counts the deletes it took to empty the selection and "empty_ms" their time;
// "clipboard_mb" is the size of what the copy put on the clipboard.
// A command is timed as the user waits for it: until the program is idle again, the work it
// left running after it returned done and, with the output window shown (second argument
// 1, as the program always shows it; 0 without), the window's last line painted. Each case
// runs five times; the median counts.
// Targets: the paste within 12x its insert at every size, the delete within 8x its update,
// the copy within half its paste, each within 1.5x of itself without the window; all of
// them growing linearly.
#include "AppContext.h"
#include "BenchProgram.h"
#include "CBaseListView.h"
#include "CVisuDoc.h"
#include "ClipboardFormats.h"
#include "Database.h"
#include "GeneratedProject.h"
#include "ObjectListClipboard.h"
#include "ObjectListDelete.h"
#include "ObjectListModel.h"
#include "ProgramSettings.h"
#include "ProjectCopy.h"
#include "ScriptedPrompts.h"
#include "ShownOutputWindow.h"
#include "SettingsKeys.h"
#include "Statement.h"
#include "UserPrompts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QSet>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include <unistd.h>

namespace {

const QString BinDir = QStringLiteral(VISTREL_BIN_DIR);
constexpr int AnalogNode = 23;

using Clock = std::chrono::steady_clock;

// The process's CPU time in seconds: the floors wait on the disk, and their wall time swings.
double cpuNow()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Wall and CPU time summed over the timed stretches.
struct Times {
    double wall = 0;
    double cpu = 0;
};

class Stopwatch {
public:
    explicit Stopwatch(Times& into) : m_into(into) {}
    // Timed until the program is idle again (a floor has nothing left running).
    ~Stopwatch()
    {
        WaitUntilIdle();
        m_into.wall += std::chrono::duration<double>(Clock::now() - m_wall).count();
        m_into.cpu += cpuNow() - m_cpu;
    }
    Stopwatch(const Stopwatch&) = delete;
    Stopwatch& operator=(const Stopwatch&) = delete;

private:
    Times& m_into;
    Clock::time_point m_wall = Clock::now();
    double m_cpu = cpuNow();
};

// Waits until what the last command left to finish after it returned (memory it frees) is
// done and on disk, so that it does not run into the next timed stretch, ours or the
// floor's: the floor's commit would otherwise write our file out.
void settle()
{
    WaitForThreadPool();
    ::sync();
}

// ours and floor per iteration in ms, wall and CPU, and their ratios.
void reportTimes(benchmark::State& state, const Times& ours, const Times& floor)
{
    const double per = 1000.0 / double(state.iterations());
    state.counters["floor_ms"] = floor.wall * per;
    state.counters["ratio"] = floor.wall > 0 ? ours.wall / floor.wall : 0;
    state.counters["cpu_ms"] = ours.cpu * per;
    state.counters["floor_cpu_ms"] = floor.cpu * per;
    state.counters["cpu_ratio"] = floor.cpu > 0 ? ours.cpu / floor.cpu : 0;
}

// The large project (the source) and a small one (the target), built once per run.
struct Projects {
    QTemporaryDir dir;
    QString large;
    QString small;

    Projects()
    {
        PrepareBenchProgram(dir.path(), BinDir);
        large = dir.filePath(QStringLiteral("Large.mdb"));
        small = dir.filePath(QStringLiteral("Small.mdb"));
        GeneratedProjectSize few;
        few.analog = 20;
        few.digital = 20;
        few.strings = 10;
        few.pages = 10;
        few.fieldsPerPage = 5;
        few.textListEntries = 20;
        few.functionGroups = 10;
        few.connections = 5;
        few.graphicLists = 5;
        few.barGraphs = 5;
        few.errorMessages = 10;
        few.statusMessages = 5;
        few.functionKeys = 5;
        few.collections = 2;
        QString error;
        if (!BuildGeneratedProject(large, BinDir, GeneratedProjectSize(), &error)
            || !BuildGeneratedProject(small, BinDir, few, &error)) {
            std::fprintf(stderr, "browser_paste_delete_bench: %s\n", qPrintable(error));
            std::abort();
        }
    }
};

Projects& projects()
{
    static Projects made;
    return made;
}

void selectFirstRows(CBaseListView& list, int rows)
{
    QAbstractItemModel* model = list.model();
    const QItemSelection range(model->index(0, 0), model->index(rows - 1, 0));
    list.selectionModel()->select(range, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The first n variables of the large project's list, copied as the list's copy command does.
std::unique_ptr<QMimeData> copiedVariables(int n)
{
    auto source = std::make_unique<CVisuDoc>(BinDir);
    if (!source->OpenDatabase(projects().large))
        return nullptr;
    CBaseListView list(source.get(), nullptr);
    list.FillObjectList(AnalogNode);
    if (list.model()->rowCount() < n)
        return nullptr;
    selectFirstRows(list, n);
    int rc = 0;
    return std::unique_ptr<QMimeData>(SelectionData(list, &rc));
}

// The small project opened with its list of analog variables shown and active.
struct Target {
    QTemporaryDir dir;
    std::unique_ptr<CVisuDoc> doc;
    std::unique_ptr<CBaseListView> list;

    bool open()
    {
        doc = OpenProjectCopy(projects().small, dir, BinDir);
        if (!doc)
            return false;
        appContext().activeDocument = doc.get();
        list = std::make_unique<CBaseListView>(doc.get(), nullptr);
        list->FillObjectList(AnalogNode);
        return true;
    }
    ~Target()
    {
        list.reset();
        appContext().activeDocument = nullptr;
        doc.reset();
    }
};

// The floor's database: a copy of the small project with the large one attached.
struct FloorDatabase {
    QTemporaryDir dir;
    std::unique_ptr<dao::Database> db;

    bool open()
    {
        const QString path = dir.filePath(QStringLiteral("Floor.mdb"));
        QFile::copy(projects().small, path);
        dao::Error error;
        db = dao::Database::open(path, &error);
        if (!db)
            return false;
        dao::Statement* attach = db->statement("ATTACH DATABASE ? AS [source]", &error);
        if (!attach)
            return false;
        {
            dao::StatementScope scope(attach);
            attach->bindText(1, projects().large);
            if (attach->step() != SQLITE_DONE)
                return false;
        }
        // The paste makes the tables the small project lacks; the floor finds them made.
        const auto tables = db->privateStatement("SELECT [sql] FROM [source].[sqlite_master] WHERE [type] = 'table' "
                                                 "AND [name] IN ('VMULTIPLEX', 'VMIBLIST') AND [name] NOT IN "
                                                 "(SELECT [name] FROM [main].[sqlite_master])",
                                                 &error);
        if (!tables)
            return false;
        while (tables->step() == SQLITE_ROW) {
            if (!db->execute(tables->columnText(0).toUtf8(), &error))
                return false;
        }
        return true;
    }
    // Each statement with the number of rows bound, in one transaction.
    bool run(std::initializer_list<QByteArray> statements, int n)
    {
        dao::Error error;
        if (!db->begin(&error))
            return false;
        bool ok = true;
        for (const QByteArray& sql : statements) {
            dao::Statement* st = db->statement(sql, &error);
            ok = st != nullptr;
            if (!ok)
                break;
            dao::StatementScope scope(st);
            if (st->parameterCount() > 0)
                st->bindInt(1, n);
            ok = st->step() == SQLITE_DONE;
            if (!ok)
                break;
        }
        return db->commit(&error) && ok;
    }
    // The rows of the paste, one insert for each table it writes: the first n variables of
    // the large project, their PLC variables, functions and the strings these name, their
    // multiplexes with the variable lists of those; and the id counter it moves on.
    bool insert(int n)
    {
        const QByteArray first = "WITH [first] AS (SELECT * FROM [source].[VAMIB] WHERE [CommonID] > 0 "
                                 "ORDER BY rowid LIMIT ?1) ";
        const QByteArray functions = "(SELECT [FktID] FROM [first] WHERE [FktID] > 0)";
        const QByteArray strings = "(SELECT CAST(substr([FktParameter], 2) AS INTEGER) FROM [source].[VFUNCT] "
                                   "WHERE [FktParameter] LIKE 'S%' AND [ParentID] IN " + functions + ")";
        const QByteArray multiplexes = "(SELECT [MultiplexID] FROM [first] WHERE [MultiplexID] > 0)";
        return run({first + "INSERT INTO [VAMIB] SELECT * FROM [first]",
                    first + "INSERT INTO [VFUNCT] SELECT * FROM [source].[VFUNCT] WHERE [ParentID] IN " + functions,
                    first + "INSERT INTO [VSMIB] SELECT * FROM [source].[VSMIB] WHERE [CommonID] IN " + strings,
                    first + "INSERT INTO [VPC] SELECT * FROM [source].[VPC] WHERE [CommonID] IN (SELECT [PVID] FROM "
                            "[first] UNION SELECT [PVID] FROM [source].[VSMIB] WHERE [CommonID] IN " + strings + ")",
                    first + "INSERT INTO [VMULTIPLEX] SELECT * FROM [source].[VMULTIPLEX] WHERE [ParentID] IN "
                        + multiplexes,
                    first + "INSERT INTO [VMIBLIST] SELECT * FROM [source].[VMIBLIST] WHERE [ParentID] IN (SELECT "
                            "[MuxTabID] FROM [source].[VMULTIPLEX] WHERE [ParentID] IN " + multiplexes + ")",
                    "UPDATE [VCOMMON] SET [MasterID] = [MasterID] + ?1"},
                   n);
    }
    // The same rows marked as deleted, as the delete marks a row: its owner id negated.
    bool mark(int n)
    {
        return run({"UPDATE [VAMIB] SET [CommonID] = -[CommonID] WHERE rowid IN "
                    "(SELECT rowid FROM [VAMIB] ORDER BY rowid DESC LIMIT ?)"},
                   n);
    }
};

// Every command at each size, from 1k to 20k objects, without and with the output window,
// five times each.
void atEverySize(benchmark::internal::Benchmark* b)
{
    for (const int n : {1000, 2500, 5000, 10000, 20000})
        for (const int window : {0, 1})
            b->Args({n, window});
    b->ArgNames({"objects", "window"})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

// The output window of the program while the case runs, when its second argument asks.
std::unique_ptr<ShownOutputWindow> outputWindow(const benchmark::State& state)
{
    return state.range(1) != 0 ? std::make_unique<ShownOutputWindow>() : nullptr;
}

// The lines of tab 2 go to output.txt of the active project, as the program writes them.
void mirrorInto(ShownOutputWindow* window, const CVisuDoc& doc)
{
    if (window)
        window->setActiveDocument(&doc);
}

void BM_PasteVariables(benchmark::State& state)
{
    const int n = int(state.range(0));
    auto copied = copiedVariables(n);
    if (!copied) {
        state.SkipWithError("the variables were not copied");
        return;
    }
    const auto window = outputWindow(state);
    Times ours;
    Times floor;
    int pasted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ScriptedPrompts prompts;
        Target target;
        FloorDatabase floorDb;
        if (!target.open() || !floorDb.open()) {
            state.SkipWithError("the small project does not open");
            return;
        }
        mirrorInto(window.get(), *target.doc);
        const int before = target.list->model()->rowCount();
        settle();
        state.ResumeTiming();
        int rc;
        {
            Stopwatch watch(ours);
            rc = PasteObjects(*target.list, copied.get());
        }
        state.PauseTiming();
        pasted = target.list->model()->rowCount() - before;
        // A skipped run must not resume its timing.
        if (rc != 0 || pasted != n) {
            state.SkipWithError("the paste did not add every variable");
            break;
        }
        bool inserted;
        {
            settle();
            Stopwatch watch(floor);
            inserted = floorDb.insert(n);
        }
        if (!inserted) {
            state.SkipWithError("the floor's insert failed");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["variables"] = n;
    reportTimes(state, ours, floor);
}
BENCHMARK(BM_PasteVariables)->Apply(atEverySize);

// The variable is named in a parameter of one of its own functions ("A<id>;").
bool usedByItsOwnFunctions(dao::Database& db, qint32 id)
{
    dao::Error error;
    const auto st = db.privateStatement("SELECT 1 FROM [VAMIB] v JOIN [VFUNCT] f ON f.[ParentID] = v.[FktID] "
                                        "WHERE v.[CommonID] = ?1 AND v.[FktID] > 0 "
                                        "AND instr(f.[FktParameter], 'A' || ?1 || ';') > 0",
                                        &error);
    if (!st)
        return false;
    st->bindInt(1, id);
    return st->step() == SQLITE_ROW;
}

void BM_DeleteVariables(benchmark::State& state)
{
    const int n = int(state.range(0));
    auto copied = copiedVariables(n);
    if (!copied) {
        state.SkipWithError("the variables were not copied");
        return;
    }
    const auto window = outputWindow(state);
    Times ours;
    Times floor;
    Times empty;
    int rounds = 0;
    int selfUsed = 0;
    int firstDeleted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ScriptedPrompts prompts;
        Target target;
        FloorDatabase floorDb;
        if (!target.open() || !floorDb.open() || !floorDb.insert(n)) {
            state.SkipWithError("the small project does not open");
            return;
        }
        mirrorInto(window.get(), *target.doc);
        const int before = target.list->model()->rowCount();
        QSet<qint32> own;
        for (int row = 0; row < before; ++row)
            own.insert(target.list->itemObjectId(row));
        if (PasteObjects(*target.list, copied.get()) != 0 || target.list->model()->rowCount() != before + n) {
            state.SkipWithError("the paste did not add every variable");
            return;
        }
        // The pasted rows, wherever the list's order put them, in runs as a user selects them.
        const auto selectPasted = [&] {
            QItemSelection pasted;
            QAbstractItemModel* model = target.list->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                if (own.contains(target.list->itemObjectId(row)))
                    continue;
                const int first = row;
                while (row + 1 < model->rowCount() && !own.contains(target.list->itemObjectId(row + 1)))
                    ++row;
                pasted.select(model->index(first, 0), model->index(row, 0));
            }
            target.list->selectionModel()->select(pasted,
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        };
        // One delete of every pasted variable is timed: it takes those no other one uses
        // and refuses the rest. The user then deletes what is left again, until only
        // variables stay that their own functions use; those rounds are the same command
        // on fewer rows and are not timed.
        selectPasted();
        int deleted = 0;
        for (int left = n; left > 0;) {
            prompts.answer(Answer::Yes);
            if (rounds == 0) {
                settle();
                state.ResumeTiming();
            }
            {
                Stopwatch all(empty);
                std::optional<Stopwatch> watch;
                if (rounds == 0)
                    watch.emplace(ours);
                DeleteSelection(*target.list);
            }
            if (rounds == 0)
                state.PauseTiming();
            const int now = target.list->model()->rowCount() - before;
            if (rounds++ == 0)
                deleted = n - now;
            if (now == left)
                break;
            left = now;
            selectPasted();
        }
        // Only a variable that its own functions use stays: nothing else uses it.
        int stayed = 0;
        for (int row = 0; row < target.list->model()->rowCount(); ++row) {
            const qint32 id = target.list->itemObjectId(row);
            if (own.contains(id))
                continue;
            if (!usedByItsOwnFunctions(*target.doc->GetDatabase(), id)) {
                state.SkipWithError("the delete left a pasted variable that nothing else uses");
                break;
            }
            ++stayed;
        }
        if (stayed != target.list->model()->rowCount() - before)
            break;
        selfUsed = std::max(selfUsed, stayed);
        firstDeleted = deleted;
        bool marked;
        {
            // The same number of rows marked as the timed delete marked.
            settle();
            Stopwatch watch(floor);
            marked = floorDb.mark(deleted);
        }
        if (!marked) {
            state.SkipWithError("the floor's update failed");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["commands"] = double(rounds) / double(state.iterations());
    state.counters["empty_ms"] = empty.wall * 1000.0 / double(state.iterations());
    state.counters["self-used"] = selfUsed;
    state.counters["deleted"] = firstDeleted;
    state.counters["variables"] = n;
    reportTimes(state, ours, floor);
}
BENCHMARK(BM_DeleteVariables)->Apply(atEverySize);

// The list's copy command on the first n variables of the large project, the settings file
// written just before it as the options dialog writes it; its floor is the paste of what it
// copied into the small project. With the output window shown, each round first copies the
// same rows without it: "bare_ms" is that copy's time and "window_ratio" ours over it, both
// taken minutes apart would swing with the machine's load.
void BM_CopyVariables(benchmark::State& state)
{
    const int n = int(state.range(0));
    CVisuDoc source(BinDir);
    if (!source.OpenDatabase(projects().large)) {
        state.SkipWithError("the large project does not open");
        return;
    }
    CBaseListView list(&source, nullptr);
    list.FillObjectList(AnalogNode);
    if (list.model()->rowCount() < n) {
        state.SkipWithError("the large project has too few variables");
        return;
    }
    selectFirstRows(list, n);
    const auto window = outputWindow(state);
    Times ours;
    Times floor;
    Times bare;
    Times bareFloor;
    qsizetype bytes = 0;
    // One copy and the paste of what it copied; null when both went as they should. Only the
    // copy that the table shows moves the benchmark's own clock.
    const auto copyAndPaste = [&](Times& copyTime, Times& pasteTime, bool clocked) -> const char* {
        ProgramSettings::writeString(SettingsKeys::ClipboardOptions, SettingsKeys::ClipboardName,
                                     SettingsKeys::DefaultClipboardName);
        settle();
        if (clocked)
            state.ResumeTiming();
        int rc;
        {
            Stopwatch watch(copyTime);
            rc = CopySelection(list);
        }
        if (clocked)
            state.PauseTiming();
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        if (rc != 0 || !copied)
            return "the copy failed";
        bytes = copied->data(g_cfVisu).size();
        ScriptedPrompts prompts;
        Target target;
        if (!target.open())
            return "the small project does not open";
        const int before = target.list->model()->rowCount();
        int pasted;
        {
            settle();
            Stopwatch watch(pasteTime);
            pasted = PasteObjects(*target.list, copied);
        }
        if (pasted != 0 || target.list->model()->rowCount() - before != n)
            return "the paste did not add every variable";
        return nullptr;
    };
    for (auto _ : state) {
        state.PauseTiming();
        // Each copy follows a paste, as the one timed without the window did alone.
        const char* error = nullptr;
        if (window) {
            setOutputHost(nullptr);
            error = copyAndPaste(bare, bareFloor, false);
            setOutputHost(window.get());
        }
        if (!error)
            error = copyAndPaste(ours, floor, true);
        if (error) {
            state.SkipWithError(error);
            break;
        }
        state.ResumeTiming();
    }
    state.counters["variables"] = n;
    state.counters["clipboard_mb"] = double(bytes) / 1e6;
    if (window) {
        state.counters["bare_ms"] = bare.wall * 1000.0 / double(state.iterations());
        state.counters["window_ratio"] = bare.wall > 0 ? ours.wall / bare.wall : 0;
    }
    reportTimes(state, ours, floor);
}
BENCHMARK(BM_CopyVariables)->Apply(atEverySize);

}  // namespace
