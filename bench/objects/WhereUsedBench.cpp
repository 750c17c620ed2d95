// Where-used of one analog variable in a project of 300 pages with 80 dynamic fields each,
// 10,000 variables, 5,000 function rows and 5,000 condition rows; Arg(2) and Arg(4) double
// and quadruple every table (Arg(4): 96,000 fields on 1,200 pages) to show the growth. The
// rows are written straight into a new project database.
//
// The floor beside it finds the same uses with three bare SQLite statements: the fields
// naming the variable joined to their pages, the function rows naming it, the condition
// rows naming it. The search is timed from its start to its last line; the dialog's start
// timer before it is not part of the work.
#include "CDaoUserRecordset.h"
#include "Database.h"
#include "LanguagePack.h"
#include "NewProjekt.h"
#include "ProjectSchema.h"
#include "Transaction.h"
#include "WhereUsedSearch.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>

namespace {

// Times WhereUsedSearch for one variable and, beside it, plain SQL that looks for the same uses.
// projectOf() builds a database per scale through fill() and keeps it, so both benchmarks read the
// same data at the same scale. The rows are computed from their index, which makes the places that
// name the searched variable predictable. Captions and database are prepared ahead of the loops
// and stay out of the timing.
constexpr qint32 VariableBase = 100000;
constexpr qint32 PageBase = 200000;
// The bases lie 100,000 apart so that the ID ranges do not meet. Fields need the most room: at
// scale 4 they fill 300000 to 395999, while a scale of 5 would need 120,000 and run into the
// functions.
constexpr qint32 FieldBase = 300000;
constexpr qint32 FunctionBase = 400000;
constexpr qint32 ConditionBase = 500000;

// Drops the lines and status texts, so the timing holds no display work. It keeps no count itself;
// the benchmark takes the number from what RunSearch returns.
class CountingSink final : public WhereUsedSearch::Sink {
public:
    void ShowStatus(const QString&) override {}
    bool AddLine(const QString&) override { return true; }
};

struct Project {
    // Declared before the database so that the folder is removed only after the database has been
    // closed.
    QTemporaryDir dir;
    std::unique_ptr<dao::Database> db;
    bool ok = false;
    int variables = 0;
};

template <class Row>
bool put(CDaoUserRecordset& set, long key, Row& row)
{
    return set.Write(key, &row) == 0;
}

// Fills all tables in one transaction and gives up at the first failed write, in which case
// nothing is committed here. Returns true only if the commit succeeds too.
bool fill(Project& p, int scale)
{
    const int variables = 10000 * scale;
    const int pages = 300 * scale;
    const int fieldsPerPage = 80;
    const int functions = 5000 * scale;
    const int conditions = 5000 * scale;
    dao::Database* db = p.db.get();
    dao::Transaction tx(*db);
    CDaoUserRecordset amib(VAMIB_Def, db), ftast(VFTAST_Def, db), ddib(VDDIB_Def, db), field(VFIELD_Def, db),
        funct(VFUNCT_Def, db), condition(VCONDITION_Def, db);
    for (int i = 0; i < variables; ++i) {
        svAMIB row;
        row.CommonID = VariableBase + i;
        row.Name = QStringLiteral("Var%1").arg(i);
        // Function lists exist for the first half of the variables; the others get 0 for none.
        row.FktID = i < functions ? FunctionBase + i : 0;
        if (!put(amib, row.CommonID, row))
            return false;
    }
    const quint8 states[] = {0, 0, 0, 64, 32, 96, 16, 1};
    // Counts on across pages, so field IDs stay unique in the whole project.
    int n = 0;
    for (int page = 0; page < pages; ++page) {
        svFTAST row;
        row.CommonID = PageBase + page;
        row.Name = QStringLiteral("Page%1").arg(page);
        row.State = states[page % 8];
        if (!put(ftast, row.CommonID, row))
            return false;
        for (int f = 0; f < fieldsPerPage; ++f, ++n) {
            svDDIB element;
            element.ParentID = row.CommonID;
            element.FieldID = FieldBase + n;
            if (!put(ddib, 0, element))
                return false;
            svFIELD fieldRow;
            fieldRow.ParentID = FieldBase + n;
            // Fields go round the variables. At scale 1 variable 77 is shown by fields 77, 10077
            // and 20077, on pages 0, 125 and 250. Fields and variables grow together, so it has
            // three fields at scales 2 and 4 as well, and the benchmark shows the cost of a larger
            // project with the same field uses.
            fieldRow.MibID = VariableBase + n % variables;
            fieldRow.Left = qint16(f % 40);
            fieldRow.Right = qint16(f % 40 + 5);
            if (!put(field, 0, fieldRow))
                return false;
        }
    }
    for (int i = 0; i < functions; ++i) {
        svFUNCT row;
        row.ParentID = FunctionBase + i;
        // The factor 7 spreads the references. Row 11 becomes "K1;A100077;D11;" and so names the
        // searched variable.
        row.FktParameter = QStringLiteral("K1;A%1;D%2;").arg(VariableBase + (i * 7) % variables).arg(i);
        if (!put(funct, 0, row))
            return false;
    }
    for (int i = 0; i < conditions; ++i) {
        svCondition row;
        row.ParentID = ConditionBase + i / 5;
        // Odd rows name a variable by number and even rows hold 0, while Mib1 names one as text in
        // all rows. At scale 1 the searched variable is met in row 3359 by number (3359 * 3 =
        // 10077) and in row 7 by text (7 * 11 = 77). Five rows in a row share a condition ID.
        row.MibID = i % 2 ? VariableBase + (i * 3) % variables : 0;
        row.Mib1 = QStringLiteral("A%1").arg(VariableBase + (i * 11) % variables);
        if (!put(condition, 0, row))
            return false;
    }
    p.variables = variables;
    return tx.commit();
}

Project& projectOf(int scale)
{
    static std::map<int, std::unique_ptr<Project>> projects;
    auto& slot = projects[scale];
    if (!slot) {
        slot = std::make_unique<Project>();
        // The language pack is put in place before the project is created and before the benchmark
        // loads its captions. Building happens once per scale, and a failed build is kept with ok
        // false.
        auto pack = std::make_shared<LanguagePack>();
        pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng"));
        setCurrentLanguagePack(pack);
        slot->ok = NewProjekt(slot->dir.filePath(QStringLiteral("Large.mdb")), slot->db) == 1 && fill(*slot, scale);
    }
    return *slot;
}

void BM_WhereUsedAnalogVariable(benchmark::State& state)
{
    Project& p = projectOf(int(state.range(0)));
    if (!p.ok) {
        state.SkipWithError("the project could not be written");
        return;
    }
    WhereUsedProject project;
    project.db = p.db.get();
    WhereUsedCaptions captions;
    captions.LoadAll();
    // Used in fields, functions and conditions of the whole project.
    const qint32 id = VariableBase + 77;
    int lines = 0;
    for (auto _ : state) {
        // The name must fit the ID: fill() calls the variable at offset 77 "Var77". A new search
        // is made per iteration, so its construction is timed too.
        WhereUsedSearch search(project, captions, 23, id, QStringLiteral("Var77"));
        CountingSink sink;
        lines = search.RunSearch(&sink);
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_WhereUsedAnalogVariable)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);

// Rows of one bare statement with its integer and text parameters bound; texts are read
// as the program would hold them.
int floorRows(sqlite3* db, const char* sql, qint32 id, const QByteArray& reference)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return -1;
    // The count is the highest parameter number, not the number of parameters in use. The function
    // statement has only ?2, so the count is 2 and the name of slot 1 is null; that slot receives
    // the text, which nothing reads. SQLITE_STATIC makes no copy, which holds because the
    // statement is finalized before the caller's reference can go away.
    for (int p = 1; p <= sqlite3_bind_parameter_count(st); ++p) {
        if (QByteArray(sqlite3_bind_parameter_name(st, p)) == "?1")
            sqlite3_bind_int(st, p, id);
        else
            sqlite3_bind_text(st, p, reference.constData(), int(reference.size()), SQLITE_STATIC);
    }
    int rows = 0;
    QString text;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Text columns are converted to QString though the result is dropped, so that the floor
        // also pays for decoding them.
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

void BM_WhereUsedFloor(benchmark::State& state)
{
    Project& p = projectOf(int(state.range(0)));
    if (!p.ok) {
        state.SkipWithError("the project could not be written");
        return;
    }
    const qint32 id = VariableBase + 77;
    const QByteArray reference = "A" + QByteArray::number(id);
    sqlite3* db = p.db->handle();
    int uses = 0;
    for (auto _ : state) {
        // The first statement falls back to the element's own ID when FieldID is 0. In the second,
        // a semicolon on either side makes the match whole: ";K1;A100077;D11;" contains
        // ";A100077;", while A1000771 would not match. In the third, a row counts once even if
        // several of its columns name the variable. The statements are prepared anew in each
        // iteration, so that cost is included.
        uses = floorRows(db,
                         "SELECT p.[Name], f.[Left], f.[Right], f.[Top], f.[Bottom] FROM [VFTAST] p "
                         "JOIN [VDDIB] e ON e.[ParentID] = p.[CommonID] "
                         "JOIN [VFIELD] f ON f.[ParentID] = CASE WHEN e.[FieldID] <> 0 THEN e.[FieldID] ELSE e.[ID] END "
                         "WHERE p.[CommonID] > 0 AND f.[MibID] = ?1",
                         id, reference) +
               floorRows(db,
                         "SELECT [ParentID], [Description] FROM [VFUNCT] WHERE [ParentID] > 0 AND "
                         "instr(';' || [FktParameter], ';' || ?2 || ';') > 0",
                         id, reference) +
               floorRows(db,
                         "SELECT [ParentID], [MibID], [Mib1], [Mib2] FROM [VCONDITION] WHERE [ParentID] > 0 AND "
                         "([MibID] = ?1 OR [Mib1] = ?2 OR [Mib2] = ?2)",
                         id, reference);
        benchmark::DoNotOptimize(uses);
    }
    state.counters["uses"] = uses;
}
BENCHMARK(BM_WhereUsedFloor)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
