// Converting a project of an earlier version: the whole run on Northwind (process start,
// read, write, check; target under 1 s) and the copy loop alone (target 100,000 rows/s).
#include "DaoTypes.h"
#include "JetConversion.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Rows made in code, shaped like a project's variable table.
class GeneratedSource final : public jet::JetSource {
public:
    explicit GeneratedSource(int rows) : m_rows(rows) {}
    bool objects(std::vector<jet::Object>* out) override
    {
        *out = {{QStringLiteral("VCOMMON"), jet::ObjectKind::Table}, {QStringLiteral("VAMIB"), jet::ObjectKind::Table}};
        return true;
    }
    bool columns(const QString& table, std::vector<jet::Column>* out) override
    {
        if (table == QLatin1String("VCOMMON"))
            *out = {{QStringLiteral("CommonID"), dbLong, 4, dbFixedField}};
        else
            *out = {{QStringLiteral("CommonID"), dbLong, 4, dbFixedField},
                    {QStringLiteral("Name"), dbText, 31, dbVariableField},
                    {QStringLiteral("Comment"), dbMemo, 0, dbVariableField},
                    {QStringLiteral("Factor"), dbDouble, 8, dbFixedField},
                    {QStringLiteral("UseCount"), dbInteger, 2, dbFixedField}};
        return true;
    }
    qint64 readRows(const QString& table, const jet::RowSink& sink) override
    {
        // VCOMMON holds a single row and the other table the requested number. storedRowCount must
        // give the same figures, as it describes the same tables.
        const int count = table == QLatin1String("VCOMMON") ? 1 : m_rows;
        // One buffer is refilled for all rows of both tables. VCOMMON has just one column,
        // CommonID, and its value sits in slot 0 because CommonID comes first in both column
        // lists.
        std::vector<jet::Value> row(5);
        for (int i = 0; i < count; ++i) {
            row[0] = jet::Value::ofInteger(i + 1);
            row[1] = jet::Value::ofText8("Variable_" + QByteArray::number(i));
            // The literal is split because a hex escape takes in all hex digits that follow it:
            // written together, the C would become part of the escape. The lone byte B0 is not
            // valid UTF-8, so this text cannot pass as plain UTF-8.
            row[2] = jet::Value::ofText8("Motor temperature \xb0" "C");
            row[3] = jet::Value::ofDouble(i * 0.5);
            row[4] = jet::Value::ofInteger(i % 7);
            if (!sink(row))
                return i + 1;
        }
        // A full run returns the number of rows handed over. When the sink refuses a row, the
        // early return above counts that row too: a refusal at i = 4 gives 5.
        return count;
    }
    qint64 storedRowCount(const QString& table) override { return table == QLatin1String("VCOMMON") ? 1 : m_rows; }
    QString error() const override { return {}; }

private:
    int m_rows;
};

void BM_CopyLoop(benchmark::State& state)
{
    const int rows = int(state.range(0));
    QTemporaryDir dir;
    for (auto _ : state) {
        const QString target = dir.filePath(QStringLiteral("copy.mdb"));
        GeneratedSource source(rows);
        const auto report = jet::convertJet(source, target, {});
        if (report.result != jet::ConversionResult::Converted)
            state.SkipWithError(qPrintable(report.error));
        // The target is deleted with the clock stopped, so the next iteration starts without a
        // file at that path and the deletion does not count.
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
    }
    // The rate divides all rows copied by the wall time, since the benchmark is registered with
    // UseRealTime. Ten iterations of 100,000 rows in 5 s would show 200,000 rows/s. The one
    // VCOMMON row is left out of the count.
    state.counters["rows/s"] = benchmark::Counter(double(rows) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CopyLoop)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NorthwindEndToEnd(benchmark::State& state)
{
    const QString source = QStringLiteral(VISTREL_JET_TESTDATA "/nwind.mdb");
    // Without the sample database the benchmark is reported as skipped with a message, before any
    // process is started.
    if (!QFile::exists(source)) {
        state.SkipWithError("no nwind.mdb");
        return;
    }
    QTemporaryDir dir;
    for (auto _ : state) {
        const QString target = dir.filePath(QStringLiteral("nwind.sqlite"));
        QProcess process;
        process.start(QStringLiteral(VISTREL_JETCONV), {source, target});
        // The wait gives up after 10 seconds and also fails if the program could not start. The
        // exit code is read only once the wait has succeeded, as it means nothing earlier.
        if (!process.waitForFinished(10000) || process.exitCode() != 0)
            state.SkipWithError("conversion failed");
        std::vector<jet::TableCount> tables;
        // Picks the row counts out of the program's output. A line such as "table", "Orders",
        // "830", separated by tabs, becomes the entry Orders with 830 rows; lines with another
        // first word or another number of parts are passed over, as is the empty piece after the
        // last line feed.
        for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split('\t');
            if (parts.size() == 3 && parts[0] == "table")
                tables.push_back({QString::fromUtf8(parts[1]), parts[2].toLongLong()});
        }
        QString error;
        // Checks the target against the counts the program itself printed. This stays inside the
        // timed part, so the figure covers conversion and check together.
        if (!jet::validateConversion(target, tables, &error))
            state.SkipWithError(qPrintable(error));
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
    }
}
// Wall time is needed here because the work happens in a child process, whose CPU time does not
// show up in this process's own.
BENCHMARK(BM_NorthwindEndToEnd)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
