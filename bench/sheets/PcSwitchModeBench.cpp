// Switching a driver's address mode: 10 stations, 5,000 PLC connections and a symbol
// database of 2 x 2,000 rows per station. The conversion stands in for the plug-in's (an
// export of this program, found by dlsym like a plug-in's); each iteration switches once.
#include "AppContext.h"
#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "DemoProject.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "PcCallbacks.h"
#include "ProgramSettings.h"
#include "Transaction.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <dlfcn.h>

// Times g_PcSwitchPcMode on one driver, with this function as the conversion. It flips the lowest
// bit of one address part, the offset if bit 1 of mode is set and the base otherwise, so 6 becomes
// 7 and a second call brings back 6; repeated switches don't let addresses drift. C linkage,
// default visibility and a place outside the unnamed namespace let dlsym find it by its plain
// name. The setup adds stations and connections to the demo project and gives the stations their
// symbol databases.
extern "C" __attribute__((visibility("default"))) int SwitchPcMode(svPC* pc, int16_t*, int mode)
{
    if (mode & 2)
        pc->Adr_Offs ^= 1;
    else
        pc->Adr_Base ^= 1;
    return 1;
}

namespace {

constexpr int Stations = 10;
constexpr int Connections = 5000;
constexpr int SymbolRows = 2000;

// doc stands after dir, so it is destroyed first and the database is closed before its folder is
// removed.
struct SwitchProject {
    QTemporaryDir dir;
    std::unique_ptr<CVisuDoc> doc;
    qint32 driver = 0;
};

SwitchProject& project()
{
    static SwitchProject p = [] {
        SwitchProject made;
        ProgramSettings::setFile(made.dir.filePath(QStringLiteral("vistrel.ini")));
        auto pack = std::make_shared<LanguagePack>();
        pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng"));
        setCurrentLanguagePack(pack);
        g_InitGlobalStrings();
        QString error;
        DemoProjectIds ids;
        const QString path = made.dir.filePath(QStringLiteral("Demo.mdb"));
        if (!BuildDemoProject(path, QStringLiteral(VISTREL_BIN_DIR), &error, &ids))
            return made;
        made.doc = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
        if (!made.doc->OpenDatabase(path)) {
            made.doc.reset();
            return made;
        }
        made.driver = ids.driver;
        CVisuDoc& doc = *made.doc;
        dao::Transaction tx(*doc.GetDatabase());
        std::vector<qint32> stationIds;
        CDaoUserRecordset* stations = doc.recordset(TabStation);
        svSTATION s;
        // The record read here serves as a pattern: the loops overwrite some fields and leave the
        // others the same for all rows. The connections below are made in the same way.
        stations->Read(0, &s);
        for (int i = 0; i < Stations; ++i) {
            s.ParentID = made.driver;
            s.ID = doc.GetNewMasterID();
            s.Name = QStringLiteral("Station%1").arg(i);
            s.StationNo = qint16(i + 1);
            stations->Write(0, &s);
            // The ID is taken after the write, so the connections get the value that the record
            // holds once it is stored.
            stationIds.push_back(s.ID);
        }
        CDaoUserRecordset* pcs = doc.recordset(TabPc);
        svPC pc;
        pcs->Read(0, &pc);
        for (int i = 0; i < Connections; ++i) {
            pc.CommonID = doc.GetNewMasterID();
            pc.Name = QStringLiteral("PC_%1").arg(i);
            pc.DriverID = made.driver;
            // Deals the connections out in turn: PC_0, PC_10 and PC_20 go to the first station,
            // which gives each of the 10 stations 500 connections.
            pc.StationID = stationIds[std::size_t(i % Stations)];
            pc.PcType = 2;
            pcs->Write(pc.CommonID, &pc);
        }
        tx.commit();
        for (int i = 0; i < Stations; ++i) {
            dao::Error e;
            // The file name repeats the station's name, so Station3 belongs to Symbol_Station3.mdb
            // in the project folder. If a file can't be created, that station is left without one
            // and the loop goes on.
            auto db = dao::Database::create(doc.GetProjectFolder() + QStringLiteral("Symbol_Station%1.mdb").arg(i), &e);
            if (!db)
                continue;
            // All 4,000 inserts for a station share one transaction; a commit for each row would
            // make the setup much slower.
            dao::Transaction fill(*db);
            for (const char* table : {"Symbol_Base", "Symbol_Offs"}) {
                db->execute(QByteArray("CREATE TABLE \"") + table
                                + "\" (Symbolname TEXT, Status INTEGER, Adr_Type INTEGER, Adr_Base INTEGER,"
                                  " Adr_Offs INTEGER, Adr_Frmt INTEGER, Adr_Bit INTEGER)",
                            &e);
                // Row 7 holds the symbol S7 with base 7 and offset 0, and both tables get the same
                // rows.
                for (int r = 0; r < SymbolRows; ++r)
                    db->execute(QByteArray("INSERT INTO \"") + table + "\" VALUES ('S" + QByteArray::number(r)
                                    + "', 0, 1, " + QByteArray::number(r) + ", 0, 0, 0)",
                                &e);
            }
            fill.commit();
        }
        // A plain pointer to the document. Returning made moves only the unique_ptr and not the
        // document, so the address stays valid.
        appContext().activeDocument = made.doc.get();
        return made;
    }();
    return p;
}

void BM_SwitchPcModeOf5000ConnectionsOn10Stations(benchmark::State& state)
{
    SwitchProject& p = project();
    // A null name gives a handle to the running program itself, which stands where a plug-in's
    // handle would be passed.
    void* self = dlopen(nullptr, RTLD_LAZY);
    if (!p.doc || !self) {
        state.SkipWithError("the project could not be made");
        return;
    }
    for (auto _ : state) {
        // The switch reports success with 1, unlike the calls in this benchmark's setup style that
        // return 0.
        if (g_PcSwitchPcMode(p.doc.get(), 1, self, p.driver) != 1)
            state.SkipWithError("the switch failed");
    }
}
BENCHMARK(BM_SwitchPcModeOf5000ConnectionsOn10Stations)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Has to be set before the QApplication is created, which picks its platform then; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Cleared while the document still exists: the static project is destroyed after main returns,
    // and the context would otherwise keep a pointer to it.
    appContext().activeDocument = nullptr;
    return 0;
}
