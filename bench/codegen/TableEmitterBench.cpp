// The variable, page and function table emitters on the large generated project: the
// time their nine steps take within one generation run (the rest of the run, writing and
// compressing the area files, is not counted); the language text tables beside them.
#include "CCodeGenerator.h"
#include "CVisuDoc.h"
#include "DocumentGenerator.h"
#include "GeneratorBenchProject.h"
#include "GeneratorClock.h"
#include "OutputWindowMessages.h"
#include "TableEmitters.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

namespace {

// The large project without pictures, its tables in the bank areas as a plant this size needs.
GeneratorBenchProject& largeDocument()
{
    GeneratedProjectSize size;
    size.staticTextsPerPage = 2;
    GeneratorBenchProject& large =
        generatorBenchProject(QStringLiteral("tables"), size, QStringLiteral(VISTREL_BIN_DIR));
    // Bit 0 of SortFlag selects bank mode. The OR keeps the other bits, so 4 becomes 5 and 5 stays
    // 5; it yields an int, hence the cast back.
    if (large.doc)
        large.doc->projectInfo().SortFlag = qint16(large.doc->projectInfo().SortFlag | 1);
    return large;
}

// Runs the whole generator but reports only the time gathered by wrappers around the nine steps.
// The generator is local, so the wrappers never pile up from one call of the benchmark to the
// next.
void BM_VariablePageAndFunctionEmitters(benchmark::State& state)
{
    GeneratorBenchProject& large = largeDocument();
    // Must come before the document is built below, which dereferences the pointer.
    if (!large.doc) {
        state.SkipWithError(("building the large project failed: " + large.error.toStdString()).c_str());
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
        // The registered function is copied out before set replaces it; a wrapper that looked the
        // entry up when called would find itself. The string_view compares the characters of the
        // names, not their addresses.
        for (const EmitterEntry& entry : generator.emitters().entries())
            if (std::string_view(entry.name) == name)
                step = entry.run;
        // The step and its name are captured by value because both end with this loop pass. The
        // totals are captured by reference, so the generator must not run once this function has
        // returned.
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
        // Kept out of spent, so the text tables do not enter the reported iteration time.
        texts += seconds;
        // The key holds table and slot but not the language: table 2 in slot 1 adds up under
        // "texts 2/1", whichever language is passed.
        perStep["texts " + std::to_string(int(table)) + "/" + std::to_string(slot)] += seconds;
        return result;
    };
    for (auto _ : state) {
        // Only spent starts again with each run, as it becomes the time of that iteration. texts
        // and perStep grow over all runs and are divided by their number at the end.
        spent = 0;
        const int result = generator.RunCodeGenerator(&document);
        // Any negative answer ends the benchmark, including the -2 that asks for a restart in bank
        // mode, as there is no loop here to start again. Zero or more passes and is shown as the
        // run errors.
        if (result < 0) {
            state.SkipWithError("the run failed");
            return;
        }
        state.SetIterationTime(spent);
        state.counters["run errors"] = result;
    }
    // An average per run: 0.25 s gathered over 5 iterations gives 50 ms.
    state.counters["text tables ms"] = texts * 1000.0 / double(state.iterations());
    // Milliseconds per run of each step.
    for (const auto& [name, seconds] : perStep)
        state.counters[name + " ms"] = seconds * 1000.0 / double(state.iterations());
    state.counters["variables"] = large.counts.variables;
    state.counters["pages"] = large.counts.pages;
    state.counters["function groups"] = large.counts.functionGroups;
}
// UseManualTime makes the benchmark report what SetIterationTime was given; without it the time of
// the complete run would be shown.
BENCHMARK(BM_VariablePageAndFunctionEmitters)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The language steps of one run: page texts and the six text tables of the four download
// languages (the time the whole step takes, the fonts' characters included).
void BM_TextTablesAndPageTexts(benchmark::State& state)
{
    GeneratorBenchProject& large = largeDocument();
    if (!large.doc) {
        state.SkipWithError(("building the large project failed: " + large.error.toStdString()).c_str());
        return;
    }
    DocumentGenerator document(*large.doc);
    OutputWindowMessages messages;
    SystemClock clock;
    CCodeGenerator generator(messages, clock);
    InstallTableEmitters(generator);
    double pageTexts = 0;
    double texts = 0;
    // The original hook is copied first because the wrapper assigned next takes its place and
    // still has to call it.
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
        // Both totals start again with each run, so after the loop they hold the last run alone.
        pageTexts = texts = 0;
        if (generator.RunCodeGenerator(&document) < 0) {
            state.SkipWithError("the run failed");
            return;
        }
        state.SetIterationTime(pageTexts + texts);
        // Overwritten by each run, so the counter shows the warnings of the last one.
        warnings = generator.warningCount();
    }
    // Not divided by the iterations, unlike the averages of the benchmark above, since the totals
    // cover a single run.
    state.counters["page texts ms"] = pageTexts * 1000.0;
    state.counters["text tables ms"] = texts * 1000.0;
    state.counters["languages"] = generator.languageSlotCount();
    state.counters["run warnings"] = warnings;
    state.counters["texts"] = large.counts.texts;
    state.counters["pages"] = large.counts.pages;
}
BENCHMARK(BM_TextTablesAndPageTexts)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
