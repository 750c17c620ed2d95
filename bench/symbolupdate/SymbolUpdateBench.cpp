// Command 33121 on eight protocol-240 stations with 10,000 symbols each from symbol files and
// 20,000 PLC connections naming them with stale addresses. Each iteration starts from a
// fresh copy; the second benchmark times the run that finds nothing left to write.
#include "AppContext.h"
#include "BenchDemoProject.h"
#include "CDaoUserRecordset.h"
#include "CUpdateSymbol.h"
#include "CUpdateSymbolRECON.h"
#include "CPagePc.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "ProjectCopy.h"
#include "SymbolDatabase.h"
#include "SymbolFiles.h"
#include "Transaction.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times the symbol update twice: on a project where the connections still need their addresses,
// and on one that has already been updated. A pristine project is generated once, with a driver, a
// station, a symbol database and an RST file per station, and the benchmarks work on copies of it.
// One shared function imports the RST files and then updates the connections. The first benchmark
// takes a new copy for each iteration; the second keeps a single copy, because its point is that
// the earlier run has left nothing to do.
constexpr int Stations = 8;
constexpr int SymbolsPerStation = 10000;
constexpr int Connections = 20000;

struct Pristine {
    QTemporaryDir dir;
    QString path;
    bool ok = false;
};

// Built on the first call and then shared by both benchmarks. The flag ok stays false unless the
// commit succeeds, and callers test it first.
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
        const QString folder = doc.GetProjectFolder();
        QList<qint32> stationIds;
        dao::Transaction tx(*doc.GetDatabase());
        for (int s = 0; s < Stations; ++s) {
            svDRIVER driver;
            doc.recordset(TabDriver)->Read(0, &driver);
            driver.CommonID = doc.GetNewMasterID();
            driver.Name = QStringLiteral("Driver_S%1").arg(s);
            driver.ProtocolType = 240;
            // This id links driver and station: the station stores it as ParentID. The station's
            // own ID, made below, is a different one, and the connections refer to that.
            driver.StationID = doc.GetNewMasterID();
            doc.recordset(TabDriver)->Write(driver.CommonID, &driver);
            svSTATION station;
            doc.recordset(TabStation)->Read(0, &station);
            station.ParentID = driver.StationID;
            station.ID = doc.GetNewMasterID();
            station.Name = QStringLiteral("S%1").arg(s);
            doc.recordset(TabStation)->Write(station.ID, &station);
            stationIds.append(station.ID);
            CreateSymbolDatabase(SymbolDatabasePath(folder, station.Name));
            // The text for station 3 starts with the lines %STATION, 0 S3 and %DW, followed by one
            // line per symbol such as 17 Sym_17. Lines end in CR LF.
            QByteArray rst = "%STATION\r\n0 S" + QByteArray::number(s) + "\r\n%DW\r\n";
            // With 10,000 symbols the remainder never wraps, so the number before each name equals
            // its index.
            for (int i = 0; i < SymbolsPerStation; ++i)
                rst += QByteArray::number(i % 30000) + " Sym_" + QByteArray::number(i) + "\r\n";
            QFile file(folder + QStringLiteral("S%1.RST").arg(s));
            file.open(QIODevice::WriteOnly);
            file.write(rst);
        }
        svPC pc;
        doc.recordset(TabPc)->Read(0, &pc);
        for (int i = 0; i < Connections; ++i) {
            pc.CommonID = doc.GetNewMasterID();
            pc.Name = QStringLiteral("PC_%1").arg(i);
            // Connection 10003 goes to station 3 and names Sym_3, just as connection 3 does. Since
            // 10,000 is a multiple of 8, each pair of station and symbol occurs exactly twice, and
            // a station has 2,500 connections on 1,250 of its symbols.
            pc.StationID = stationIds.at(i % Stations);
            pc.Symbol_Offs = QStringLiteral("Sym_%1").arg(i % SymbolsPerStation);
            // The symbol files hold numbers from 0 to 9999, so this value matches none of them and
            // each connection starts out of date.
            pc.Adr_Offs = -5;
            doc.recordset(TabPc)->Write(pc.CommonID, &pc);
        }
        made.ok = tx.commit();
        return made;
    }();
    return p;
}

std::unique_ptr<CVisuDoc> freshCopy(QTemporaryDir& into)
{
    return OpenProjectCopy(pristine().path, into, QStringLiteral(VISTREL_BIN_DIR));
}

// The import goes first so that the update works with the symbols from the files. The update runs
// in its constructor; the callback hands back a null sink, so no progress is shown.
void run(CVisuDoc* doc)
{
    CUpdateSymbolRECON(doc).ImportRstFiles();
    CUpdateSymbol update(doc, [](unsigned, int) { return std::unique_ptr<ProgressSink>(); });
}

void BM_SymbolUpdateFirstRun(benchmark::State& state)
{
    if (!pristine().ok) {
        state.SkipWithError("the project could not be built");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto doc = freshCopy(dir);
        state.ResumeTiming();
        run(doc.get());
        state.PauseTiming();
        // Closing the document is not timed, and it has to happen before the directory is deleted.
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SymbolUpdateFirstRun)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SymbolUpdateSecondRun(benchmark::State& state)
{
    if (!pristine().ok) {
        state.SkipWithError("the project could not be built");
        return;
    }
    QTemporaryDir dir;
    auto doc = freshCopy(dir);
    // This run, ahead of the loop, brings the connections up to date, so the timed runs start from
    // a finished project.
    run(doc.get());
    // Taken after the first run, so that its writes are not counted. If the count has moved by the
    // end of the loop, a timed run wrote connections and the result is marked as an error.
    const quint64 written = doc->GetDatabase()->changeCount(u"VPC");
    for (auto _ : state)
        run(doc.get());
    if (doc->GetDatabase()->changeCount(u"VPC") != written)
        state.SkipWithError("the second run wrote connections");
}
BENCHMARK(BM_SymbolUpdateSecondRun)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installPlcConnectionPage();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    appContext().activeDocument = nullptr;
    return 0;
}
