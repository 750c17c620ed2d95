// The variables section with where-used lists of a generated project of 5,000 digital,
// 3,000 analog and 500 string variables on 1,500 pages of 40 fields, and the whole report
// of that project with every switch on (time and RTF size).
#include "BenchProgram.h"
#include "CReportWriter.h"
#include "CVisuDoc.h"
#include "DocumentReport.h"
#include "GeneratedProject.h"
#include "ReportSettings.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Measures two reports over one generated project: the variables section alone, and a complete run
// with the listed switches on. variablesProject() builds the project on its first call and both
// benchmarks share it, so the cost of building falls outside their loops. The first benchmark
// prepares the writer by hand and calls a single section; the second leaves all of that to Run().
// Both publish the size of the RTF file they wrote.
const QString BinDir = QStringLiteral(VISTREL_BIN_DIR);

// doc is declared after dir and so is destroyed before the folder that holds its database is
// removed.
struct VariablesProject {
    QTemporaryDir dir;
    std::unique_ptr<CVisuDoc> doc;
    VariablesProject()
    {
        PrepareBenchProgram(dir.path(), BinDir);
        // Together 8,500 variables, and 1,500 x 40 = 60,000 fields that can refer to them.
        GeneratedProjectSize size;
        size.digital = 5000;
        size.analog = 3000;
        size.strings = 500;
        size.pages = 1500;
        size.fieldsPerPage = 40;
        const QString path = dir.filePath(QStringLiteral("Objects.mdb"));
        QString error;
        if (!BuildGeneratedProject(path, BinDir, size, &error)) {
            std::fprintf(stderr, "report_bench: %s\n", qPrintable(error));
            std::abort();
        }
        doc = std::make_unique<CVisuDoc>(BinDir);
        if (!doc->OpenDatabase(path))
            std::abort();
    }
};

VariablesProject& variablesProject()
{
    static VariablesProject project;
    return project;
}

void BM_ReportVariablesWhereUsed(benchmark::State& state)
{
    DocumentReport report(*variablesProject().doc);
    ReportOptions options;
    ReportOptionsVariables& v = options.variables;
    // Just these four are switched on; the other options keep the values they are constructed
    // with.
    v.digital = v.analog = v.string = v.whereUsed = 1;
    qint64 size = 0;
    for (auto _ : state) {
        // A section called on its own needs the steps below first: the output device, an open
        // file, a font and the small line height.
        CReportWriter writer(report, &options, true);
        writer.OpenOutputDevice();
        writer.m_file.setFileName(variablesProject().dir.filePath(QStringLiteral("variables.rtf")));
        if (!writer.m_file.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
            state.SkipWithError("no file");
            // SkipWithError does not leave the function by itself, so the return is needed to keep
            // the failed pass from going on.
            return;
        }
        writer.SelectReportFont(8, false, false);
        // Taken after the font is selected, since the height is meant to be that of the 8-point
        // font.
        writer.m_nSmallLine = writer.LineHeight();
        if (writer.WriteVariablesSection() != 0) {
            state.SkipWithError("variables section failed");
            return;
        }
        // Closing flushes the buffer; a size read earlier could miss the last bytes.
        writer.m_file.close();
        size = QFileInfo(writer.m_file.fileName()).size();
    }
    state.counters["rtf_bytes"] = double(size);
}
BENCHMARK(BM_ReportVariablesWhereUsed)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReportEverySwitchOn(benchmark::State& state)
{
    DocumentReport report(*variablesProject().doc);
    ReportOptions options = ReportSettings::Defaults(report.device(), QStringLiteral("Objects"), QString());
    // The list holds pointers into options, so the assignment in the loop changes the options
    // themselves. A switch missing from this list keeps its value from Defaults, so a new one has
    // to be added here to be measured.
    for (int32_t* on :
         {&options.general.projectInfo, &options.general.messages, &options.general.pages, &options.general.printRecords,
          &options.general.pictureObjects, &options.general.variables, &options.general.pcTable,
          &options.general.drivers, &options.general.recipes, &options.general.stations, &options.general.keys,
          &options.general.languages, &options.messages.error, &options.messages.status, &options.messages.system,
          &options.messages.variables, &options.messages.functions, &options.messages.tables,
          &options.pages.tables, &options.pages.picture, &options.pages.keys, &options.pages.functions,
          &options.pages.callers, &options.pages.fields, &options.variables.digital, &options.variables.analog,
          &options.variables.string, &options.variables.curves, &options.variables.tables,
          &options.variables.functions, &options.variables.whereUsed, &options.printRecords.tables,
          &options.printRecords.picture, &options.printRecords.fields, &options.pictureObjects.textLists,
          &options.pictureObjects.graphicLists, &options.pictureObjects.graphicLists2,
          &options.pictureObjects.barGraphs, &options.pictureObjects.pointers, &options.pictureObjects.pageButtons,
          &options.pictureObjects.trends, &options.pictureObjects.tables, &options.pictureObjects.whereUsed,
          &options.pictureObjects.entryPictures})
        *on = 1;
    qint64 size = 0;
    for (auto _ : state) {
        CReportWriter writer(report, &options, true);
        // Any result other than 0 counts as a failure, and its number goes into the message.
        if (const int r = writer.Run()) {
            state.SkipWithError(QStringLiteral("report failed: %1").arg(r).toUtf8().constData());
            return;
        }
        // No file name is set in this benchmark, so the path has to come from the writer.
        size = QFileInfo(writer.ReportPath()).size();
    }
    state.counters["rtf_bytes"] = double(size);
}
BENCHMARK(BM_ReportEverySwitchOn)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
