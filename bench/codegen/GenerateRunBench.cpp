// The generate command on the large project with 300 pictures of 320 x 240, 3,000 function
// groups and 4 languages (Codeinfo.txt off) on the QP-63: in bank mode, as every run after
// the first goes; and started outside bank mode, whose 4 MB application area makes the first
// pass end in the restart in bank mode (each pass timed). Each run must take the way its
// benchmark names and answer 0 without an error, else the benchmark fails. Each emitter step
// is timed by a wrapper around its registered entry, the steps of a pass thrown away for the
// restart apart ("first pass ..."); the compressor's share is the time the
// run spends in its coder of the area images (its threads' coding ahead included), with the
// bytes it coded and those it gave again from kept chunks. Beside each run its floor, timed apart:
// every row of the project read and the area images compressed by zlib at level 6 ("floor
// ms", "ratio" the run over it; lines 2.5x on a repeat run, 3.5x on a first run that restarts
// in bank mode). The reports of the last run go to stderr, so a run with warnings is seen.
#include "BenchProgram.h"
#include "CCodeGenerator.h"
#include "CVisuDoc.h"
#include "DocumentGenerator.h"
#include "GeneratorBenchProject.h"
#include "GeneratorClock.h"
#include "GeneratorDocument.h"
#include "GeneratorMessages.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "OutText.h"
#include "ProgramOptions.h"
#include "TableEmitters.h"
#include "TableScan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Counts what a run reports, by text id (0: plain lines and file errors); nothing is shown.
// The first insert of each id is kept to name what a report is about.
class CountingMessages final : public GeneratorMessages {
public:
    std::map<unsigned, int> byId;
    std::map<unsigned, QString> firstInsert;
    void clearOutput() override
    {
        byId.clear();
        firstInsert.clear();
        lines.clear();
    }
    // Warning and error lines by their wording with the numbers taken out.
    std::map<QString, int> lines;
    void line(const QString& text, int kind) override
    {
        count(0, text);
        if (kind != 0)
            ++lines[QString(text).replace(QRegularExpression(QStringLiteral("[0-9]+")), QStringLiteral("#")).left(120)];
    }
    void textLine(unsigned id, int, const FormatArg& a, const FormatArg&, const FormatArg&) override { count(id, a); }
    void infoMessage(unsigned id, unsigned, const FormatArg& a, const FormatArg&, const FormatArg&) override
    {
        count(id, a);
    }
    int messageBox(unsigned id, unsigned, unsigned, const FormatArg& a, const FormatArg&, const FormatArg&) override
    {
        count(id, a);
        return 1;
    }
    void fileError(const QString& path, const QString&) override { count(0, path); }
    void beep() override {}

private:
    void count(unsigned id, const FormatArg& insert)
    {
        if (byId[id]++ == 0)
            firstInsert[id] = formatMessage(QStringLiteral("%s"), {insert});
    }
};

// The output window of the reports that go there straight (missing references and the
// like): lines counted by their wording with the numbers taken out.
class CountingOutput final : public OutputHost {
public:
    std::map<QString, int> lines;
    int addMessage(int, const QString& text, QRgb, bool, bool, bool, bool, bool) override
    {
        QString pattern = text;
        pattern.replace(QRegularExpression(QStringLiteral("[0-9]+")), QStringLiteral("#"));
        ++lines[pattern];
        return 1;
    }
    int clearEdit(int) override { return 1; }
    void showOutputWindow() override {}
    void pumpMessages() override {}
    QString activeProjectFolder() const override { return {}; }
    bool activeDocumentGenerating() const override { return true; }
};

// The large project with 300 pictures of 320 x 240, 3,000 function groups and 4 languages
// on the QP-63, built once; Codeinfo.txt off and the English texts, as a user would run it.
GeneratorBenchProject& largeProject(const QString& name)
{
    static const bool program = [] {
        // Settings of its own: the run saves the project at its end, with its backup.
        static QTemporaryDir settings;
        PrepareBenchProgram(settings.path(), QStringLiteral(VISTREL_BIN_DIR));
        programOptions().codeInfo = 0;
        return true;
    }();
    (void)program;
    GeneratedProjectSize size;
    size.pictures = 300;
    size.pictureWidth = 320;
    size.pictureHeight = 240;
    size.functionGroups = 3000;
    size.languages = 4;
    size.staticTextsPerPage = 2;
    // 3,000 list texts of about 24 bytes overflow the 64 KB a text table of one language
    // may hold (53731 each language): 2,400 keep the run free of errors.
    size.textListEntries = 2400;
    return generatorBenchProject(name, size, QStringLiteral(VISTREL_BIN_DIR));
}

// Wraps every registered emitter step and the language steps' two hooks with a timer; a
// step of a pass outside bank mode counts under "first pass ".
void timeEmitters(CCodeGenerator& generator, std::map<std::string, double>& perStep)
{
    auto key = [](const CCodeGenerator& g, const std::string& step) {
        return g.bankMode() ? step : "first pass " + step;
    };
    for (const EmitterEntry& entry : std::vector<EmitterEntry>(generator.emitters().entries())) {
        if (!entry.run)
            continue;
        generator.emitters().set(entry.name, [step = entry.run, &perStep, key, name = std::string(entry.name)](CCodeGenerator& g) {
            const auto start = Clock::now();
            const int result = step(g);
            perStep[key(g, name)] += since(start);
            return result;
        });
    }
    auto pageTexts = generator.emitters().storePageTexts;
    generator.emitters().storePageTexts = [pageTexts, &perStep, key](CCodeGenerator& g, int slot, int language) {
        const auto start = Clock::now();
        const int result = pageTexts(g, slot, language);
        perStep[key(g, "LanguageSteps page texts")] += since(start);
        return result;
    };
    auto textTable = generator.emitters().storeTextTable;
    generator.emitters().storeTextTable = [textTable, &perStep, key](CCodeGenerator& g, TextTable table, int slot,
                                                                     int language) {
        const auto start = Clock::now();
        const int result = textTable(g, table, slot, language);
        perStep[key(g, "LanguageSteps text tables")] += since(start);
        return result;
    };
}

// The floor of a run: every row of every table of the project read once, and the area
// images the run wrote compressed as gzip -6 does (zlib, level 6).
double floorSeconds(CVisuDoc& doc, const QString& folder)
{
    const auto start = Clock::now();
    const long long cells = ReadTables(doc.GetDatabase(), {});
    long long packed = 0;
    for (const QFileInfo& info : QDir(folder).entryInfoList({QStringLiteral("*.IMP")}, QDir::Files)) {
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly))
            packed += qCompress(file.readAll(), 6).size();
    }
    benchmark::DoNotOptimize(cells + packed);
    return since(start);
}

long long bytesOf(const QString& folder, const QString& pattern)
{
    long long total = 0;
    for (const QFileInfo& info : QDir(folder).entryInfoList({pattern}, QDir::Files))
        total += info.size();
    return total;
}

// How a benchmark starts the run and what it must come to: a run that takes another way
// (a restart in bank mode where none is wanted, an error) measures something else.
struct RunKind {
    const char* project;
    bool bankMode;                     // started in bank mode
    int restarts;                      // restarts in bank mode each run must take
};

void runGeneration(benchmark::State& state, const RunKind& kind)
{
    GeneratorBenchProject& large = largeProject(QString::fromLatin1(kind.project));
    if (!large.doc) {
        state.SkipWithError(("building the large project failed: " + large.error.toStdString()).c_str());
        return;
    }
    qint16& sortFlag = large.doc->projectInfo().SortFlag;
    DocumentGenerator document(*large.doc);
    CountingMessages messages;
    SystemClock clock;
    CCodeGenerator generator(messages, clock);
    InstallTableEmitters(generator);
    std::map<std::string, double> perStep;
    timeEmitters(generator, perStep);
    const QString folder = document.projectFolder();

    double compressor = 0;
    ChunkCoder::Counts coded;
    double floor = 0;
    double runs = 0;
    int restarts = 0;
    int result = 0;
    // Once, untimed: what the run writes straight to the output window, on stderr.
    {
        sortFlag = qint16(kind.bankMode ? (sortFlag | 1) : (sortFlag & ~1));
        CountingOutput output;
        setOutputHost(&output);
        generator.AttachCodeGenerator(&document);
        for (int result = -2; result == -2;)
            result = generator.ResetMemoryAreas(1) != 0 ? -1 : generator.RunCodeGenerator(&document);
        setOutputHost(nullptr);
        for (const auto& [line, count] : output.lines)
            fprintf(stderr, "output x%d: %s\n", count, qPrintable(line));
        perStep.clear();
    }
    double passes[2] = {0, 0};
    QString overflowAt;  // the table that did not fit the application areas
    for (auto _ : state) {
        sortFlag = qint16(kind.bankMode ? (sortFlag | 1) : (sortFlag & ~1));
        // GenerateProject's loop, each pass timed: a run outside bank mode whose tables
        // do not fit the application areas answers -2 and starts again in bank mode.
        const ChunkCoder::Counts before = generator.chunkCoder().counts();
        const auto start = Clock::now();
        document.setGenerating(true);
        generator.AttachCodeGenerator(&document);
        int pass = 0;
        do {
            const auto passStart = Clock::now();
            result = generator.ResetMemoryAreas(1) != 0 ? -1 : generator.RunCodeGenerator(&document);
            passes[std::min(pass++, 1)] += since(passStart);
            if (result == -2)
                overflowAt = generator.tableName();
        } while (result == -2);
        document.setGenerating(false);
        const double seconds = since(start);
        if (pass - 1 != kind.restarts) {
            const std::string why = kind.restarts == 0
                                        ? "the run restarted in bank mode at the table " + overflowAt.toStdString()
                                        : "the run did not restart in bank mode";
            state.SkipWithError(why.c_str());
            return;
        }
        if (result != 0 || generator.errorCount() != 0) {
            const std::string why = "the run answered " + std::to_string(result) + " with " +
                                    std::to_string(generator.errorCount()) + " errors";
            state.SkipWithError(why.c_str());
            return;
        }
        state.SetIterationTime(seconds);
        runs += seconds;
        restarts += pass - 1;
        const ChunkCoder::Counts& after = generator.chunkCoder().counts();
        compressor += after.seconds - before.seconds;
        coded.bytesCoded = after.bytesCoded - before.bytesCoded;
        coded.bytesReused = after.bytesReused - before.bytesReused;
        floor += floorSeconds(*large.doc, folder);
    }
    const double n = double(state.iterations());
    state.counters["floor ms"] = floor * 1000.0 / n;
    state.counters["ratio"] = floor > 0 ? runs / floor : 0;
    if (!overflowAt.isEmpty())
        fprintf(stderr, "restarted in bank mode at the table %s\n", qPrintable(overflowAt));
    state.counters["run errors"] = result;
    state.counters["run warnings"] = generator.warningCount();
    state.counters["restarted in bank mode"] = restarts / n;
    state.counters["first pass ms"] = passes[0] * 1000.0 / n;
    state.counters["bank-mode restart ms"] = passes[1] * 1000.0 / n;
    state.counters["compressor ms"] = compressor * 1000.0 / n;
    state.counters["compressor %"] = runs > 0 ? 100.0 * compressor / runs : 0;
    state.counters["IMP MB"] = double(bytesOf(folder, QStringLiteral("*.IMP"))) / 1e6;
    state.counters["compressed MB in"] = double(coded.bytesCoded) / 1e6;
    state.counters["compression reused MB"] = double(coded.bytesReused) / 1e6;
    state.counters["VDD MB"] = double(bytesOf(folder, QStringLiteral("*.VDD"))) / 1e6;
    double emitters = 0;
    for (const auto& [name, seconds] : perStep) {
        emitters += seconds;
        state.counters[name + " ms"] = seconds * 1000.0 / n;
    }
    state.counters["all emitters ms"] = emitters * 1000.0 / n;
    // The reports of the last run, by text id.
    for (const auto& [line, count] : messages.lines)
        fprintf(stderr, "line x%d: %s\n", count, qPrintable(line));
    for (const auto& [id, count] : messages.byId) {
        state.counters["text " + std::to_string(id)] = count;
        fprintf(stderr, "text %u x%d, first: %s\n", id, count, qPrintable(messages.firstInsert[id]));
    }
    state.counters["pictures"] = large.counts.pictures;
    state.counters["function groups"] = large.counts.functionGroups;
    state.counters["pages"] = large.counts.pages;
}

// The run as the generate command starts it once the project is in bank mode.
void BM_GenerateRunBankMode(benchmark::State& state) { runGeneration(state, {"QP-63", true, 0}); }
BENCHMARK(BM_GenerateRunBankMode)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// Started outside bank mode on the QP-63, whose 4 MB application area cannot hold the 5 MB
// of the project: the first pass up to the overflow and the restart in bank mode.
void BM_GenerateRunRestartingInBankMode(benchmark::State& state)
{
    runGeneration(state, {"QP-63", false, 1});
}
BENCHMARK(BM_GenerateRunRestartingInBankMode)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
