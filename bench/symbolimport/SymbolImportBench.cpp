// The controller symbol import of one driver: 20,000 symbols in the station's workbook
// against 5,000 PLC variables naming them. Each iteration starts from a fresh copy.
#include "AppContext.h"
#include "BenchDemoProject.h"
#include "CDaoUserRecordset.h"
#include "CPlcDriverList.h"
#include "CSymbolImport.h"
#include "CVisuDoc.h"
#include "PlcDriverHost.h"
#include "ProjectCopy.h"
#include "Transaction.h"
#include "Workbook.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times the symbol import for one driver on a project that is generated once and copied anew for
// each iteration. The generated project holds a port, a driver, a station, a symbol workbook and
// the variables that name its symbols. The import takes its document and driver id directly, while
// a small host object, registered in main for the whole run, answers the questions of the driver
// code. Generating and copying stay outside the measured time.
constexpr int Structures = 1000;
constexpr int Members = 19;  // 20 symbols per structure
constexpr int Variables = 5000;

// Answers with fixed values: no active document and no current device, so a database can be had
// only through a document that the caller passes in.
class BenchHost final : public PlcDriverHost {
public:
    QString programFolder() const override { return QStringLiteral(VISTREL_BIN_DIR "/"); }
    QString languageCode() const override { return QStringLiteral("GB"); }
    bool startingUp() const override { return false; }
    CVisuDoc* activeDocument() const override { return nullptr; }
    dao::Database* database(CVisuDoc* document) const override { return document ? document->GetDatabase() : nullptr; }
    CDeviceDll* currentDevice(CVisuDoc*) const override { return nullptr; }
};

// The directory is kept beside the path because its destructor deletes the files. The flag ok
// turns true only after the transaction has committed, so each early return leaves it false.
struct Pristine {
    QTemporaryDir dir;
    QString path;
    qint32 driver = 0;
    bool ok = false;
};

Pristine& pristine()
{
    static Pristine p = [] {
        Pristine made;
        made.path = made.dir.filePath(QStringLiteral("Demo.mdb"));
        if (!PrepareBenchDemoProject(made.path, QStringLiteral(VISTREL_BIN_DIR)))
            return made;
        CVisuDoc doc(QStringLiteral(VISTREL_BIN_DIR));
        if (!doc.OpenDatabase(made.path))
            return made;
        dao::Transaction tx(*doc.GetDatabase());
        svPORT port;
        // The read with id 0 fills the struct first; fields not assigned below keep what it left
        // there. Driver, station and variable records are made in the same way.
        doc.recordset(TabPort)->Read(0, &port);
        port.CommonID = doc.GetNewMasterID();
        port.Name = QStringLiteral("ETH9");
        port.PortType = 9;
        doc.recordset(TabPort)->Write(port.CommonID, &port);
        svDRIVER driver;
        doc.recordset(TabDriver)->Read(0, &driver);
        driver.CommonID = doc.GetNewMasterID();
        driver.Name = QStringLiteral("Driver_Bench");
        driver.ProtocolType = 1440;
        // Ties the driver to the port made above, so the port's new id has to be known first.
        driver.PortID = port.CommonID;
        doc.recordset(TabDriver)->Write(driver.CommonID, &driver);
        made.driver = driver.CommonID;
        svSTATION station;
        doc.recordset(TabStation)->Read(0, &station);
        station.ParentID = driver.CommonID;
        station.Name = QStringLiteral("Big");
        doc.recordset(TabStation)->Write(0, &station);

        Workbook book;
        WorkbookSheet& sheet = book.addSheet(QStringLiteral("access_vars"));
        for (int c = 0; c < 8; ++c)
            sheet.setCell(0, c, QStringLiteral("C%1").arg(c));
        // Row 0 holds the headings. Structure s then takes 20 rows from row 1 + 20 * s: S2 is in
        // row 41 and its members are in rows 42 to 60. The last member ends in row 20,000.
        int row = 1;
        for (int s = 0; s < Structures; ++s) {
            sheet.setCell(row, 1, QStringLiteral("str"));
            sheet.setCell(row, 3, QStringLiteral("acc"));
            sheet.setCell(row, 5, QStringLiteral("S%1").arg(s));
            ++row;
            for (int m = 0; m < Members; ++m, ++row) {
                sheet.setCell(row, 1, QStringLiteral("var"));
                sheet.setCell(row, 3, QStringLiteral("acc"));
                sheet.setCell(row, 5, QStringLiteral("S%1_V%2").arg(s).arg(m));
                sheet.setCell(row, 7, m % 2 ? QStringLiteral("INT") : QStringLiteral("REAL"));
            }
        }
        writeWorkbook(doc.GetProjectFolder() + QStringLiteral("Symbol_Big.xls"), book);

        CDaoUserRecordset stations(VSTATION_Def, doc.GetDatabase());
        // The station was written with id 0, so it is looked up by name to get its ID, which the
        // variables below need.
        stations.Find(QStringLiteral("[Name]"), QStringLiteral("Big"), &station, true);
        svPC pc;
        doc.recordset(TabPc)->Read(0, &pc);
        for (int i = 0; i < Variables; ++i) {
            pc.CommonID = doc.GetNewMasterID();
            pc.Name = QStringLiteral("PV_%1").arg(i);
            pc.DriverID = driver.CommonID;
            pc.StationID = station.ID;
            // Five variables go to each structure: i = 7 names S1_V2 and i = 4999 names S999_V4.
            // No symbol is named twice, and only members V0 to V4 are used.
            pc.Symbol_Offs = QStringLiteral("S%1_V%2").arg(i / 5).arg(i % 5);
            pc.Adr_Offs = -5;
            doc.recordset(TabPc)->Write(pc.CommonID, &pc);
        }
        made.ok = tx.commit();
        return made;
    }();
    return p;
}

// The caller owns both the directory and the document, and must close the document before the
// directory is deleted.
std::unique_ptr<CVisuDoc> freshCopy(QTemporaryDir& into)
{
    return OpenProjectCopy(pristine().path, into, QStringLiteral(VISTREL_BIN_DIR));
}

void BM_ImportDriverSymbols(benchmark::State& state)
{
    // This first call also builds the project, ahead of the loop and so outside the measured time.
    if (!pristine().ok) {
        state.SkipWithError("the project could not be built");
        return;
    }
    CPlcDriverList list;
    list.ScanDrivers();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto doc = freshCopy(dir);
        state.ResumeTiming();
        // The import runs inside the constructor: its entries are read right after it, with no
        // further call to start it.
        CSymbolImport run(doc.get(), pristine().driver);
        state.PauseTiming();
        // The expected count is 1000 * 20 + 1 = 20,001, one more than the symbol rows in the
        // workbook. A run that falls short is reported as an error instead of as a fast time.
        if (run.entries().size() != Structures * (Members + 1) + 1)
            state.SkipWithError("not every symbol was imported");
        // Closes the document while the clock is stopped and before the directory goes at the end
        // of the iteration.
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportDriverSymbols)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchHost host;
    // The host is passed by address, so it has to outlive the benchmarks; the pointer is cleared
    // below before the host goes out of scope.
    setPlcDriverHost(&host);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    setPlcDriverHost(nullptr);
    appContext().activeDocument = nullptr;
    return 0;
}
