// The variable, page and function table emitters on the large generated project: the
// time their nine steps take within one generation run (the rest of the run, writing and
// compressing the area files, is not counted); the language text tables beside them.
#include "CCodeGenerator.h"
#include "CUpdateDatabase.h"
#include "CVisuDoc.h"
#include "DocumentGenerator.h"
#include "GeneratedProject.h"
#include "GeneratorClock.h"
#include "OutputWindowMessages.h"
#include "TableEmitters.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

namespace {

struct LargeDocument {
    QTemporaryDir dir;
    std::unique_ptr<CVisuDoc> doc;
    GeneratedProjectCounts counts;
    bool ok = false;
};

LargeDocument& largeDocument()
{
    static LargeDocument made = [] {
        LargeDocument d;
        const QString path = d.dir.filePath(QStringLiteral("Large.mdb"));
        QString error;
        GeneratedProjectSize size;
        size.staticTextsPerPage = 2;
        if (!BuildGeneratedProject(path, QStringLiteral(VISTREL_BIN_DIR), size, &error, &d.counts))
            return d;
        d.doc = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
        if (!d.doc->OpenDatabase(path))
            return d;
        // As the generate command does: the use counters and the groups in use first.
        CUpdateDatabase update;
        update.SetReportSwitch(0);
        if (update.Run(d.doc.get()) < 0)
            return d;
        d.doc->setUsedFunctionGroups(update.UsedFunctionGroups());
        // The tables of a plant this size live in the bank areas.
        d.doc->projectInfo().SortFlag = qint16(d.doc->projectInfo().SortFlag | 1);
        d.ok = true;
        return d;
    }();
    return made;
}

void BM_VariablePageAndFunctionEmitters(benchmark::State& state)
{
    LargeDocument& large = largeDocument();
    if (!large.ok) {
        state.SkipWithError("building the large project failed");
        return;
    }
    DocumentGenerator document(*large.doc);
    OutputWindowMessages messages;
    SystemClock clock;
    CCodeGenerator generator(messages, clock);
    InstallTableEmitters(generator);
    double spent = 0;
    std::map<std::string, double> perStep;
    for (const char* name : {"NumberVFTAST", "PrepareVDMIB", "PrepareVAMIB", "PrepareVSMIB", "StoreVFUNCT",
                             "StoreVFTAST", "StoreVDMIB", "StoreVAMIB", "StoreVSMIB"}) {
        EmitterFn step;
        for (const EmitterEntry& entry : generator.emitters().entries())
            if (std::string_view(entry.name) == name)
                step = entry.run;
        generator.emitters().set(name, [step, &spent, &perStep, key = std::string(name)](CCodeGenerator& g) {
            const auto start = std::chrono::steady_clock::now();
            const int result = step(g);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            spent += seconds;
            perStep[key] += seconds;
            return result;
        });
    }
    // The text tables of every download language, timed on their own.
    double texts = 0;
    auto storeText = generator.emitters().storeTextTable;
    generator.emitters().storeTextTable = [storeText, &texts, &perStep](CCodeGenerator& g, TextTable table, int slot,
                                                                       int language) {
        const auto start = std::chrono::steady_clock::now();
        const int result = storeText(g, table, slot, language);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        texts += seconds;
        perStep["texts " + std::to_string(int(table)) + "/" + std::to_string(slot)] += seconds;
        return result;
    };
    for (auto _ : state) {
        spent = 0;
        const int result = generator.RunCodeGenerator(&document);
        if (result < 0) {
            state.SkipWithError("the run failed");
            return;
        }
        state.SetIterationTime(spent);
        state.counters["run errors"] = result;
    }
    state.counters["text tables ms"] = texts * 1000.0 / double(state.iterations());
    // Milliseconds per run of each step.
    for (const auto& [name, seconds] : perStep)
        state.counters[name + " ms"] = seconds * 1000.0 / double(state.iterations());
    state.counters["variables"] = large.counts.variables;
    state.counters["pages"] = large.counts.pages;
    state.counters["function groups"] = large.counts.functionGroups;
}
BENCHMARK(BM_VariablePageAndFunctionEmitters)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The language steps of one run: page texts and the six text tables of the four download
// languages (the time the whole step takes, the fonts' characters included).
void BM_TextTablesAndPageTexts(benchmark::State& state)
{
    LargeDocument& large = largeDocument();
    if (!large.ok) {
        state.SkipWithError("building the large project failed");
        return;
    }
    DocumentGenerator document(*large.doc);
    OutputWindowMessages messages;
    SystemClock clock;
    CCodeGenerator generator(messages, clock);
    InstallTableEmitters(generator);
    double pageTexts = 0;
    double texts = 0;
    auto storePage = generator.emitters().storePageTexts;
    generator.emitters().storePageTexts = [storePage, &pageTexts](CCodeGenerator& g, int slot, int language) {
        const auto start = std::chrono::steady_clock::now();
        const int result = storePage(g, slot, language);
        pageTexts += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return result;
    };
    auto storeText = generator.emitters().storeTextTable;
    generator.emitters().storeTextTable = [storeText, &texts](CCodeGenerator& g, TextTable table, int slot,
                                                              int language) {
        const auto start = std::chrono::steady_clock::now();
        const int result = storeText(g, table, slot, language);
        texts += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return result;
    };
    int warnings = 0;
    for (auto _ : state) {
        pageTexts = texts = 0;
        if (generator.RunCodeGenerator(&document) < 0) {
            state.SkipWithError("the run failed");
            return;
        }
        state.SetIterationTime(pageTexts + texts);
        warnings = generator.warningCount();
    }
    state.counters["page texts ms"] = pageTexts * 1000.0;
    state.counters["text tables ms"] = texts * 1000.0;
    state.counters["languages"] = generator.languageSlotCount();
    state.counters["run warnings"] = warnings;
    state.counters["texts"] = large.counts.texts;
    state.counters["pages"] = large.counts.pages;
}
BENCHMARK(BM_TextTablesAndPageTexts)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
