// An element list of 10,000 variable rows: filling and showing it, and storing it back
// (its use counters included); and opening the field length dialog over 500 variables
// shown by 20,000 page fields. Run with QT_QPA_PLATFORM=offscreen.
#include "AppContext.h"
#include "CDlgFieldLength.h"
#include "CMibListCtrl.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "GeneratedProject.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "ProgramSettings.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Measures an element list and the field length dialog on a generated project. bench builds the
// project in a temporary directory on first use, opens it as the active document, stores one list
// of kRows rows and picks kVariables variables; the benchmarks then share that state. main has to
// create the QApplication before any of them runs, as the list control and the dialog are widgets.
constexpr int kRows = 10000;
constexpr int kVariables = 500;

struct Bench {
    QTemporaryDir dir;
    std::unique_ptr<CVisuDoc> doc;
    qint32 listId = 0;
    CMibListArray variables;
};

Bench& bench()
{
    // Runs once, on the first call from a benchmark and ahead of its timed loop. A failed step
    // aborts the process, since the timings would otherwise come from an incomplete project.
    static Bench* b = [] {
        auto* made = new Bench;
        // Points the settings at a file in the temporary directory before anything else is set up.
        ProgramSettings::setFile(made->dir.filePath(QStringLiteral("vistrel.ini")));
        auto pack = std::make_shared<LanguagePack>();
        pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng"));
        // The pack has to be current before g_InitGlobalStrings runs.
        setCurrentLanguagePack(pack);
        g_InitGlobalStrings();
        GeneratedProjectSize size;
        size.analog = kRows;
        size.digital = 100;
        size.strings = 100;
        // 500 pages of 40 fields make the 20,000 page fields.
        size.pages = 500;
        size.fieldsPerPage = 40;
        size.textListEntries = 100;
        size.graphicLists = 10;
        size.barGraphs = 10;
        size.errorMessages = 10;
        size.statusMessages = 10;
        size.functionGroups = 10;
        size.connections = 10;
        size.collections = 1;
        const QString path = made->dir.filePath(QStringLiteral("Large.mdb"));
        QString error;
        if (!BuildGeneratedProject(path, QStringLiteral(VISTREL_BIN_DIR), size, &error))
            std::abort();
        made->doc = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
        if (!made->doc->OpenDatabase(path))
            std::abort();
        appContext().activeDocument = made->doc.get();
        CNameList* analog = made->doc->GetNameListForType('A');
        if (!analog || analog->GetList() != 0)
            std::abort();
        MibListRows rows;
        rows.Init(made->doc.get());
        rows.setMode(1);
        // Entry 0 of the name list is skipped. If there are fewer than kRows others, the loop ends
        // early and the check on Store below aborts.
        for (int i = 1; i < analog->GetCount() && rows.GetCount() < kRows; ++i)
            rows.AppendObject('A', qint32(analog->GetID(i)), 4);
        made->listId = made->doc->GetNewMasterID();
        if (rows.Store(made->listId) != kRows)
            std::abort();
        for (int i = 0; i < kVariables; ++i) {
            svMibList entry;
            entry.Index = qint16(i);
            entry.MibType = 'A';
            // Spreads the picks evenly over the list, again without entry 0. With 10,001 entries
            // the step is 20, giving 1, 21, 41 and so on up to 9981.
            entry.MibID = qint32(analog->GetID(1 + i * (analog->GetCount() - 1) / kVariables));
            entry.State = 4;
            made->variables.Store(&entry);
        }
        return made;
    }();
    return *b;
}

void BM_MibListFillAndReload(benchmark::State& state)
{
    Bench& b = bench();
    CMibListCtrl list;
    list.resize(500, 400);
    list.Init(b.doc.get(), 0);
    list.SetMode(1);
    for (auto _ : state) {
        // Both the return value and the row count are checked, so a reload that loses rows is
        // reported as an error and not as a fast pass.
        if (list.Reload(b.listId, false) != 0 || list.GetItemCount() != kRows)
            state.SkipWithError("reload failed");
    }
    state.counters["rows"] = list.GetItemCount();
}
BENCHMARK(BM_MibListFillAndReload)->Unit(benchmark::kMillisecond);

// The reading part alone, for comparison.
void BM_MibListFill(benchmark::State& state)
{
    Bench& b = bench();
    MibListRows rows;
    rows.Init(b.doc.get());
    for (auto _ : state)
        rows.Fill(b.listId);
}
BENCHMARK(BM_MibListFill)->Unit(benchmark::kMillisecond);

void BM_MibListStore(benchmark::State& state)
{
    Bench& b = bench();
    CMibListCtrl list;
    list.Init(b.doc.get(), 0);
    list.SetMode(1);
    // Filled once, outside the timing; each pass then writes the same rows back under the same id.
    list.Fill(b.listId);
    for (auto _ : state) {
        if (list.Store(b.listId) != kRows)
            state.SkipWithError("store failed");
    }
}
BENCHMARK(BM_MibListStore)->Unit(benchmark::kMillisecond);

void BM_FieldLengthDialogOpens(benchmark::State& state)
{
    Bench& b = bench();
    for (auto _ : state) {
        CDlgFieldLength dlg;
        dlg.Init(b.doc.get(), &b.variables);
        // Called directly, so the dialog is initialised without being shown or waiting for input.
        dlg.OnInitDialog();
        benchmark::DoNotOptimize(dlg.lengths().Computed(0));
    }
}
BENCHMARK(BM_FieldLengthDialogOpens)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Qt takes its own options out of argc and argv first; the benchmark library then parses what
    // is left.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
