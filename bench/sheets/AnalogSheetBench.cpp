// The analog variable sheet on a large project (20,000 analog variables in 5,000 groups):
// opening it on a variable, and Apply of a changed comment. Each iteration is one sheet.
#include "CDaoUserRecordset.h"
#include "CSheetAMIB.h"
#include "CVisuDoc.h"
#include "GeneratedProject.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "ProgramSettings.h"
#include "ScriptedPrompts.h"
#include "SheetProtocol.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// Opens an analog variable sheet, changes its comment, applies it and closes it, timing the open
// and the Apply separately. The setup generates the project and gathers the IDs of its variables,
// and each iteration picks one of them and makes it the document's current object before the sheet
// is built. The library's own time covers the whole iteration, while the two median counters come
// from a separate clock.
struct LargeProject {
    QTemporaryDir dir;
    std::unique_ptr<CVisuDoc> doc;
    std::vector<qint32> ids;
};

LargeProject& project()
{
    static LargeProject p = [] {
        LargeProject made;
        ProgramSettings::setFile(made.dir.filePath(QStringLiteral("vistrel.ini")));
        auto pack = std::make_shared<LanguagePack>();
        pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng"));
        setCurrentLanguagePack(pack);
        g_InitGlobalStrings();
        GeneratedProjectSize size;
        size.analog = 20000;
        size.groups = 5000;
        size.digital = 2000;
        size.strings = 200;
        size.pages = 100;
        QString error;
        const QString path = made.dir.filePath(QStringLiteral("Large.mdb"));
        if (!BuildGeneratedProject(path, QStringLiteral(VISTREL_BIN_DIR), size, &error))
            return made;
        made.doc = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
        if (!made.doc->OpenDatabase(path)) {
            made.doc.reset();
            return made;
        }
        CDaoUserRecordset* set = made.doc->recordset(TabAmib);
        svAMIB row;
        // Rows with an ID of zero or below are passed over, so the sheets are opened on positive
        // IDs only.
        for (int rc = set->Read(-2, &row); rc == 0; rc = set->Read(-3, &row))
            if (row.CommonID > 0)
                made.ids.push_back(row.CommonID);
        return made;
    }();
    return p;
}

// Takes the values as a copy, so sorting leaves the caller's order alone. An even count gives the
// upper of the two middle values: for 100 samples, index 50. An empty list gives 0.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_AnalogSheetOpenApplyClose(benchmark::State& state)
{
    LargeProject& p = project();
    if (!p.doc || p.ids.empty()) {
        state.SkipWithError("the large project could not be made");
        return;
    }
    ScriptedPrompts prompts;
    std::vector<double> opens, applies;
    std::size_t n = 0;
    for (auto _ : state) {
        // The prime stride jumps about the table instead of opening neighbours. With 20,000 IDs
        // the positions are 0, 7919, 15838, 3757 and so on, and none comes twice within the 100
        // iterations.
        const qint32 id = p.ids[(n++ * 7919) % p.ids.size()];
        p.doc->setCurrentObjectId(id);
        p.doc->setCurrentCommand(SheetCommand::Edit);
        QElapsedTimer clock;
        clock.start();
        CSheetAMIB sheet(p.doc.get(), nullptr);
        sheet.show();
        // Handles the events that show() has queued, so that their cost counts as part of opening.
        QApplication::processEvents();
        opens.push_back(double(clock.nsecsElapsed()) / 1e6);
        // The text goes straight into the model and not through an input field, so the page is
        // marked as modified by hand. n has already been raised, which makes the first text
        // "Changed 1" and each later one different.
        sheet.model().basic().comment = QStringLiteral("Changed %1").arg(n);
        sheet.GetPage(0)->SetModified(true);
        // Restarted after the edit, so the second time covers ApplyNow alone.
        clock.restart();
        if (!sheet.ApplyNow())
            state.SkipWithError("Apply failed");
        applies.push_back(double(clock.nsecsElapsed()) / 1e6);
        sheet.reject();
    }
    state.counters["median_open_ms"] = median(opens);
    state.counters["median_apply_ms"] = median(applies);
}
BENCHMARK(BM_AnalogSheetOpenApplyClose)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace
