// Renaming a PLC driver that 20,000 PLC connections name: the store rewrites [DriverInfo]
// of every one of them. Each iteration renames the demo project's driver once.
#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "DemoProject.h"
#include "DriverRecordModel.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "ProgramSettings.h"
#include "ScriptedPrompts.h"
#include "Transaction.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times a complete rename through DriverRecordModel: set up, load, show, change the name and
// store. The setup builds the demo project and adds connections that all point to its driver, by
// ID and by text. The document's current command and object type are set once before the loop, and
// every iteration works with a new model on the same driver.
constexpr int Connections = 20000;

// ids is filled by BuildDemoProject; its driver member links the added connections to the record
// that the benchmark renames.
struct RenameProject {
    QTemporaryDir dir;
    std::unique_ptr<CVisuDoc> doc;
    DemoProjectIds ids;
};

RenameProject& project()
{
    static RenameProject p = [] {
        RenameProject made;
        ProgramSettings::setFile(made.dir.filePath(QStringLiteral("vistrel.ini")));
        auto pack = std::make_shared<LanguagePack>();
        pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng"));
        setCurrentLanguagePack(pack);
        g_InitGlobalStrings();
        QString error;
        const QString path = made.dir.filePath(QStringLiteral("Demo.mdb"));
        if (!BuildDemoProject(path, QStringLiteral(VISTREL_BIN_DIR), &error, &made.ids))
            return made;
        made.doc = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
        if (!made.doc->OpenDatabase(path)) {
            made.doc.reset();
            return made;
        }
        // One transaction around all the inserts, so that they are committed together and not one
        // at a time.
        dao::Transaction tx(*made.doc->GetDatabase());
        CDaoUserRecordset* pcs = made.doc->recordset(TabPc);
        svPC pc;
        // Reads a starting record once. The loop replaces only the ID, the name and the two driver
        // fields, so the connections share all other values.
        pcs->Read(0, &pc);
        for (int i = 0; i < Connections; ++i) {
            pc.CommonID = made.doc->GetNewMasterID();
            pc.Name = QStringLiteral("PC_%1").arg(i);
            pc.DriverID = made.ids.driver;
            pc.DriverInfo = QStringLiteral("Driver_COM1");
            pcs->Write(pc.CommonID, &pc);
        }
        tx.commit();
        return made;
    }();
    return p;
}

void BM_RenameDriverNamedBy20000Connections(benchmark::State& state)
{
    RenameProject& p = project();
    if (!p.doc) {
        state.SkipWithError("the project could not be made");
        return;
    }
    ScriptedPrompts prompts;
    p.doc->setCurrentCommand(32785);
    p.doc->setCurrentObjectType(30);
    int n = 0;
    for (auto _ : state) {
        DriverRecordModel model;
        model.Setup(p.doc.get(), QString());
        model.LoadRecord(p.ids.driver);
        model.ShowRecord();
        // The counter is raised first, so the names run from Driver_1 to Driver_10. Each differs
        // from the one stored before it; with a fixed name, the iterations after the first would
        // not change anything.
        model.nameBuffer = QStringLiteral("Driver_%1").arg(++n);
        // Zero means stored. Any other result marks the benchmark as failed, so a run that renamed
        // nothing doesn't pass as a fast one.
        if (model.StoreDriver(-1) != 0)
            state.SkipWithError("the store failed");
    }
}
BENCHMARK(BM_RenameDriverNamedBy20000Connections)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
