// Storing a station whose 5,000 PLC connections get their address texts again ("update
// PCs"), through PLC___Tabula on a profile of about 300 keys. Each iteration stores the
// station once and answers Yes to the update.
#include "AppContext.h"
#include "CDaoUserRecordset.h"
#include "CPlcDriverDll.h"
#include "CPlcDriverList.h"
#include "CVisuDoc.h"
#include "DemoProject.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "PlcDriverHooks.h"
#include "ProgramSettings.h"
#include "ScriptedPrompts.h"
#include "StationPageModel.h"
#include "TransferServices.h"
#include "Transaction.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Times loading a station through StationPageModel and storing it with the update of its
// connections. The setup first makes a program folder with the plug-in and its profiles, points
// the application context to it and scans for drivers. Then it adds a driver, one station and the
// connections in one transaction. The protocol type 1101 ties the parts together: the profile
// list, the driver record, the page and the final lookup must all use the same number.
constexpr int Connections = 5000;
constexpr int FillerKeys = 260;

// program is a second temporary folder, apart from the project's own, and plays the installed
// program folder with the plug-in and its profiles.
struct StationProject {
    QTemporaryDir dir;
    QTemporaryDir program;
    std::unique_ptr<CVisuDoc> doc;
    qint32 stationId = 0;
    qint32 driverId = 0;
};

// A program folder with PLC___Tabula and its serial profile grown to about 300 keys.
bool makeProgramFolder(const QString& folder)
{
    // Names are appended to folder directly, so the caller has to pass it with a trailing slash.
    if (!QFile::copy(QStringLiteral(TABULA_PLUGIN), folder + QStringLiteral("PLC___Tabula.so")))
        return false;
    QFile list(folder + QStringLiteral("Profile.Prf"));
    if (!list.open(QIODevice::WriteOnly))
        return false;
    // DriverTag names the profile file without its extension: TABSER leads to the TABSER.Prf
    // written below.
    list.write("[0]\r\nName=Tabula demo serial\r\nProtocolType=1101\r\nDriverTag=TABSER\r\n");
    QFile source(QStringLiteral(TABULA_PROFILES "/TABSER.Prf"));
    QFile target(folder + QStringLiteral("TABSER.Prf"));
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly))
        return false;
    QByteArray text = source.readAll();
    // The leading line break puts the section header on a line of its own, even if the copied
    // profile doesn't end with one.
    text += "\r\n[Filler]\r\n";
    for (int i = 0; i < FillerKeys; ++i)
        text += QByteArray("Key") + QByteArray::number(i) + "=" + QByteArray::number(i) + "\r\n";
    // The data reaches the disk at the latest when the QFile objects are destroyed on return, so
    // the files are complete before the drivers are scanned.
    target.write(text);
    return true;
}

StationProject& project()
{
    static StationProject p = [] {
        StationProject made;
        ProgramSettings::setFile(made.dir.filePath(QStringLiteral("vistrel.ini")));
        auto pack = std::make_shared<LanguagePack>();
        pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng"));
        setCurrentLanguagePack(pack);
        g_InitGlobalStrings();
        const QString folder = made.program.path() + u'/';
        if (!makeProgramFolder(folder))
            return made;
        // The folder is set before the scan, after makeProgramFolder has filled it.
        appContext().programFolder = folder;
        appContext().starting = false;
        installPlcDriverHooks();
        QString error;
        const QString path = made.dir.filePath(QStringLiteral("Demo.mdb"));
        if (!BuildDemoProject(path, QStringLiteral(VISTREL_BIN_DIR), &error))
            return made;
        made.doc = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
        if (!made.doc->OpenDatabase(path)) {
            made.doc.reset();
            return made;
        }
        appContext().activeDocument = made.doc.get();
        // Runs once the hooks are installed and the document is the active one, and before a
        // driver record with this protocol is added.
        made.doc->plcDrivers().ScanDrivers(nullptr, nullptr);
        CVisuDoc& doc = *made.doc;
        dao::Transaction tx(*doc.GetDatabase());
        svDRIVER driver;
        doc.recordset(TabDriver)->Read(0, &driver);
        driver.CommonID = made.driverId = doc.GetNewMasterID();
        driver.Name = QStringLiteral("Bench");
        driver.ProtocolType = 1101;
        // The driver's own ID is its station ID, and the station below names the same ID as its
        // parent.
        driver.StationID = driver.CommonID;
        driver.StationCount = 1;
        doc.recordset(TabDriver)->Write(driver.CommonID, &driver);
        svSTATION station;
        doc.recordset(TabStation)->Read(0, &station);
        station.ParentID = driver.CommonID;
        station.ID = made.stationId = doc.GetNewMasterID();
        station.Name = QStringLiteral("Line1");
        station.StationNo = 1;
        const int written = doc.recordset(TabStation)->Write(station.ID, &station);
        if (written != 0)
            return made;
        made.stationId = station.ID;  // the table numbers its rows itself
        CDaoUserRecordset* pcs = doc.recordset(TabPc);
        svPC pc;
        pcs->Read(0, &pc);
        // The addresses vary so that the texts differ: connection 17 gets type 2, offset 17 and
        // bit 1, while connection 16 gets type 1, offset 16 and bit 0.
        for (int i = 0; i < Connections; ++i) {
            pc.CommonID = doc.GetNewMasterID();
            pc.Name = QStringLiteral("PC%1").arg(i);
            pc.DriverID = driver.CommonID;
            pc.StationID = station.ID;
            pc.PcType = qint16(i % 2 ? 2 : 1);
            pc.Adr_Offs = i;
            pc.Adr_Bit = i % 16;
            pcs->Write(pc.CommonID, &pc);
        }
        const bool committed = tx.commit();
        if (!committed)
            made.doc.reset();
        return made;
    }();
    return p;
}

void BM_StoreStationWithPcUpdate(benchmark::State& state)
{
    StationProject& p = project();
    if (!p.doc) {
        state.SkipWithError("no project");
        return;
    }
    ScriptedPrompts prompts;
    p.doc->setCurrentObjectType(30);
    for (auto _ : state) {
        // Set again for each iteration, while the object type is set once before the loop.
        p.doc->setCurrentCommand(32785);
        StationPageModel page;
        page.Setup(p.doc.get(), QString(), true);
        page.SetDriver(p.driverId, 1101);
        // Both the return code and the loaded ID are checked, so that a page standing on another
        // record isn't stored by mistake.
        const int rc = page.LoadStation(p.stationId);
        if (rc != 0 || page.currentId != p.stationId) {
            svSTATION probe;
            // Reads the row directly, past the page model. A zero after "read" in the message
            // means that the row is there and the page failed to load it.
            const int r2 = p.doc->recordset(TabStation)->Read_ID(p.stationId, &probe);
            state.SkipWithError(("load failed " + std::to_string(rc) + " " + std::to_string(page.currentId) + " "
                                 + std::to_string(p.stationId) + " read " + std::to_string(r2))
                                    .c_str());
            break;
        }
        // Queued before the store, because the question comes up while StoreStation runs and the
        // answer has to be waiting by then.
        prompts.answer(6);  // Yes: bring the PCs up to date
        if (page.StoreStation(-1) != 0)
            state.SkipWithError("store failed");
    }
    // After the timing, one connection of the station is read back. The label shows whether the
    // driver was loaded, the address text found and the number of prompts, so a run that skipped
    // the update can be told from a fast one. With one question per store, three iterations give
    // "prompts 3".
    svPC check;
    CDaoUserRecordset set(VPC_Def, p.doc->GetDatabase());
    set.Find(dao::Filter::equals(u"[StationID]", p.stationId), &check);
    state.SetLabel((CPlcDriverList::FindPlcDriver(1101) && CPlcDriverList::FindPlcDriver(1101)->isLoaded() ? "bound " : "unbound ")
                   + check.PcInfo.toStdString() + " prompts " + std::to_string(prompts.prompts().size()));
}
BENCHMARK(BM_StoreStationWithPcUpdate)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    // The application object comes first, since the project, the plug-in scan and the page model
    // are all used from inside the benchmark.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The plug-in stays loaded; leave without running its exit handlers.
    std::_Exit(0);
}
