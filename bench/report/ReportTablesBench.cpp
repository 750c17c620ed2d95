// The object tables of the analog and digital variables of the large generated project
// (20,000 and 10,000 rows) written into an RTF file, fonts measured as in the program.
#include "BenchProgram.h"
#include "CReportWriter.h"
#include "CVisuDoc.h"
#include "DocumentReport.h"
#include "GeneratedProject.h"
#include "ReportSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Times the writing of two large object tables into one RTF file and then checks that the result
// has content. largeProject() generates the project once, outside the timed loop. Each pass
// prepares a writer by hand, writes both tables and closes the file. After the loop the file of
// the last pass is read back, and the benchmark reports an error if the PLC-connection column is
// empty.
const QString BinDir = QStringLiteral(VISTREL_BIN_DIR);

// The document closes before the temporary folder is removed, because it is declared after it.
struct LargeProject {
    QTemporaryDir dir;
    std::unique_ptr<CVisuDoc> doc;

    LargeProject()
    {
        PrepareBenchProgram(dir.path(), BinDir);
        const QString path = dir.filePath(QStringLiteral("Large.mdb"));
        QString error;
        if (!BuildGeneratedProject(path, BinDir, GeneratedProjectSize(), &error)) {
            std::fprintf(stderr, "report_bench: %s\n", qPrintable(error));
            std::abort();
        }
        doc = std::make_unique<CVisuDoc>(BinDir);
        if (!doc->OpenDatabase(path))
            std::abort();
    }
};

LargeProject& largeProject()
{
    static LargeProject project;
    return project;
}

void BM_ReportVariableTables(benchmark::State& state)
{
    DocumentReport report(*largeProject().doc);
    ReportOptions options = ReportSettings::Defaults(report.device(), QStringLiteral("Large"), QString());
    qint64 size = 0;
    for (auto _ : state) {
        CReportWriter writer(report, &options, true);
        writer.OpenOutputDevice();
        writer.m_file.setFileName(largeProject().dir.filePath(QStringLiteral("tables.rtf")));
        // The passes share one file name. Truncating makes the size that of a single pass and not
        // the sum of three.
        if (!writer.m_file.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
            state.SkipWithError("no file");
            return;
        }
        writer.SelectReportFont(8, false, false);
        writer.m_nSmallLine = writer.LineHeight();
        for (int kind : {23, 22}) {
            // Set again for each table, so that the second also asks for a new page and a contents
            // entry of its own kind.
            writer.m_bNewPagePending = 1;
            writer.m_nContentsKind = kind;
            writer.m_bContentsPending = 1;
            if (writer.WriteObjectTable(kind) != 0) {
                state.SkipWithError("table failed");
                return;
            }
        }
        writer.m_file.close();
        size = QFileInfo(writer.m_file.fileName()).size();
    }
    state.counters["rtf_bytes"] = double(size);
    // Every variable of the project is on a PLC connection: its column is filled in each row.
    QFile written(largeProject().dir.filePath(QStringLiteral("tables.rtf")));
    // Counts the cells by the text they end with, just before the RTF tab. A file that cannot be
    // opened gives 0 and therefore ends in the same error as an empty column.
    const qsizetype connections = written.open(QIODevice::ReadOnly) ? written.readAll().count(" Bits\\tab ") : 0;
    state.counters["connection_cells"] = double(connections);
    if (connections == 0)
        state.SkipWithError("the PLC-connection column is empty");
}
BENCHMARK(BM_ReportVariableTables)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
