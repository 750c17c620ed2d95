// The Excel import of a big plant: 10,000 digital, 5,000 analog and 2,000 error message
// rows re-imported into the project they came from, answering "overwrite all" (both
// passes); and the duplicate check of 10,000 rows.
//
// The import command on the project document (the demo project, its first station the
// default one, output mirrored to output.txt as the program's setting has it by default):
// 10,000, 50,000 and 100,000 new variables, half digital with groups and state texts,
// half analog, from reading the workbook to the last row written. Beside each, in the same
// round, its floor: LibreOffice converting every sheet of the same workbook to CSV.
// "floor_ms" is the floor's time, "ratio" ours over it. Target: a ratio of 0.5 or less at
// 50,000 and 100,000.
#include "ExcelImportFixture.h"

#include "BenchDemoProject.h"
#include "CaseBlindLookup.h"
#include "CPlcDriverList.h"
#include "CVisuDoc.h"
#include "DocumentExcelImport.h"
#include "PlcDriverHost.h"
#include "ProjectCopy.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <chrono>

#include <sys/resource.h>
#include <time.h>

using namespace xlsimport_test;

namespace {

constexpr int Digital = 10000;
constexpr int Analog = 5000;
constexpr int Errors = 2000;

// The fixture of the tests, without a test around it.
struct Plant : XlsImportFixture {
    void TestBody() override {}
    QString book;
    bool ok = false;

    Plant()
    {
        SetUp();
        project->addDefaultStation(4096, 64);
        QList<QStringList> d, a, e;
        for (int i = 0; i < Digital; ++i)
            d.append(dmibRow(QStringLiteral("Dig_%1").arg(i), QStringLiteral("Area%1").arg(i % 50),
                             i % 2 ? QStringLiteral("off") : QString(), i % 2 ? QStringLiteral("on") : QString(),
                             QString::number(i)));
        for (int i = 0; i < Analog; ++i)
            a.append(amibRow(QStringLiteral("Ana_%1").arg(i), QStringLiteral("100"),
                             i % 10 ? QStringLiteral("0") : QStringLiteral("Ana_%1").arg(i + 1),
                             QStringLiteral("Float"), QString::number(i)));
        for (int i = 0; i < Errors; ++i)
            e.append(errorRow(QStringLiteral("Err_%1").arg(i),
                              QStringLiteral("Level {A#Ana_%1} pump {D#Dig_%1}").arg(i), QString::number(i),
                              QStringLiteral("1100000000")));
        book = writeBook({exchangeSheet(ExchangeSheet::DMIB, d), exchangeSheet(ExchangeSheet::AMIB, a),
                          exchangeSheet(ExchangeSheet::ERRORMSG, e)});
        CExcelImport first(project.get(), &questions, book, true);
        ok = first.Scan() && first.RunWizard(nullptr) == 1;
    }
    ~Plant() override { TearDown(); }
    using XlsImportFixture::output;
    using XlsImportFixture::project;
    using XlsImportFixture::questions;
};

Plant& plant()
{
    static Plant p;
    return p;
}

void BM_ReimportOverwriteAll(benchmark::State& state)
{
    Plant& p = plant();
    if (!p.ok) {
        state.SkipWithError("the first import failed");
        return;
    }
    for (auto _ : state) {
        CExcelImport in(p.project.get(), &p.questions, p.book, true);
        state.PauseTiming();
        const bool scanned = in.Scan();
        p.questions.answers = {9, 9, 9};
        p.output.lines.clear();
        state.ResumeTiming();
        if (!scanned || in.RunWizard(nullptr) != 1)
            state.SkipWithError("the re-import failed");
    }
}
BENCHMARK(BM_ReimportOverwriteAll)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ScanWorkbook(benchmark::State& state)
{
    Plant& p = plant();
    for (auto _ : state) {
        CExcelImport in(p.project.get(), &p.questions, p.book, true);
        benchmark::DoNotOptimize(in.Scan());
    }
}
BENCHMARK(BM_ScanWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DuplicateCheck10000(benchmark::State& state)
{
    Plant& p = plant();
    CExcelImport in(p.project.get(), &p.questions, p.book, true);
    in.Scan();
    in.kind(ImportKind::Dmib).checked.assign(Digital, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(in.FindDuplicates(ImportKind::Dmib, 0));
}
BENCHMARK(BM_DuplicateCheck10000)->Unit(benchmark::kMillisecond);

// LibreOffice with a profile of its own, made before the timing starts.
bool convertToCsv(const QString& soffice, const QString& profile, const QString& book, const QString& outDir)
{
    QProcess process;
    process.start(soffice, {"-env:UserInstallation=" + QUrl::fromLocalFile(profile).toString(), "--headless",
                            "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1",
                            "--outdir", outDir, book});
    return process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

using Clock = std::chrono::steady_clock;
double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// CPU seconds of this process, and of its finished children (LibreOffice): the machine
// is shared, so wall time alone swings with the load.
double processCpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}
double childrenCpu()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The output window as the import sees it: the lines go nowhere, the project's folder
// holds output.txt.
class ProjectOutput final : public OutputHost {
public:
    int addMessage(int, const QString&, QRgb, bool, bool, bool, bool, bool) override { return 1; }
    int clearEdit(int) override { return 1; }
    void showOutputWindow() override {}
    void pumpMessages() override {}
    QString activeProjectFolder() const override { return folder; }
    bool activeDocumentGenerating() const override { return false; }
    QString folder;
};

class BenchHost final : public PlcDriverHost {
public:
    QString programFolder() const override { return QStringLiteral(VISTREL_BIN_DIR "/"); }
    QString languageCode() const override { return QStringLiteral("GB"); }
    bool startingUp() const override { return false; }
    CVisuDoc* activeDocument() const override { return nullptr; }
    dao::Database* database(CVisuDoc* document) const override { return document ? document->GetDatabase() : nullptr; }
    CDeviceDll* currentDevice(CVisuDoc*) const override { return nullptr; }
};

// The demo project with its first station as the default one, and a LibreOffice profile.
struct DemoTarget {
    QTemporaryDir dir;
    QString path;
    QString soffice;
    QString profile;
    bool ok = false;

    DemoTarget()
    {
        path = dir.filePath(QStringLiteral("Demo.mdb"));
        if (!PrepareBenchDemoProject(path, QStringLiteral(VISTREL_BIN_DIR)))
            return;
        // The program's default: tab 2 mirrored to output.txt.
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 1);
        svSTATION station;
        {
            dao::Error error;
            auto db = dao::Database::open(path, &error);
            if (!db)
                return;
            CDaoUserRecordset stations(VSTATION_Def, db.get());
            for (int rc = stations.Read(-2, &station); rc == 0; rc = stations.Read(-3, &station))
                if (station.ParentID > 0 && station.ID > 0)
                    break;
        }
        if (station.ParentID <= 0)
            return;
        QDir().mkpath(path.chopped(4));
        const QString ini = resolveCaseBlind(path.chopped(4), QStringLiteral("Project.ini"));
        PrivateProfile settings(ini);
        ok = settings.writeInt(QStringLiteral("PcDefault"), QStringLiteral("DefaultDriverID"), station.ParentID) &&
             settings.writeInt(QStringLiteral("PcDefault"), QStringLiteral("DefaultStationID"), station.ID);
        soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        profile = dir.filePath(QStringLiteral("profile"));
    }
};

DemoTarget& demoTarget()
{
    static DemoTarget made;
    return made;
}

// A workbook of n new variables: n/2 digital in 50 groups with two state texts, n/2 analog.
QString newVariablesBook(QTemporaryDir& dir, int n)
{
    QList<QStringList> d, a;
    for (int i = 0; i < n / 2; ++i)
        d.append(dmibRow(QStringLiteral("Dig_%1").arg(i), QStringLiteral("Area%1").arg(i % 50),
                         i % 2 ? QStringLiteral("off") : QString(), i % 2 ? QStringLiteral("on") : QString(),
                         QString::number(i)));
    for (int i = 0; i < n - n / 2; ++i)
        a.append(amibRow(QStringLiteral("Ana_%1").arg(i), QStringLiteral("100"), QStringLiteral("0"),
                         QStringLiteral("Integer"), QString::number(i)));
    const QList<XlsSheet> sheets = {exchangeSheet(ExchangeSheet::DMIB, d), exchangeSheet(ExchangeSheet::AMIB, a)};
    Workbook book;
    for (const XlsSheet& s : sheets) {
        WorkbookSheet& sheet = book.addSheet(s.name);
        for (int c = 0; c < s.header.size(); ++c)
            sheet.setCell(0, c, s.header[c]);
        for (int r = 0; r < s.rows.size(); ++r)
            for (int c = 0; c < s.rows[r].size(); ++c)
                sheet.setCell(r + 1, c, s.rows[r][c]);
    }
    const QString path = dir.filePath(QStringLiteral("new%1.xlsx").arg(n));
    return writeWorkbook(path, book) ? QString() : path;
}

void BM_ImportNewVariables(benchmark::State& state)
{
    const int n = int(state.range(0));
    DemoTarget& target = demoTarget();
    if (!target.ok) {
        state.SkipWithError("the demo project could not be prepared");
        return;
    }
    if (target.soffice.isEmpty()) {
        state.SkipWithError("LibreOffice is not installed");
        return;
    }
    QTemporaryDir work;
    const QString book = newVariablesBook(work, n);
    const QString csv = work.filePath(QStringLiteral("csv"));
    if (book.isEmpty() || !convertToCsv(target.soffice, target.profile, book, csv)) {
        state.SkipWithError("the workbook could not be written or converted");
        return;
    }
    XlsQuestions questions;
    ProjectOutput output;
    double ours = 0;
    double floor = 0;
    double oursCpu = 0;
    double floorCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir copy;
        auto doc = OpenProjectCopy(target.path, copy, QStringLiteral(VISTREL_BIN_DIR));
        if (!doc) {
            state.SkipWithError("the project copy does not open");
            break;
        }
        output.folder = doc->GetProjectFolder();
        setOutputHost(&output);
        state.ResumeTiming();
        const auto start = Clock::now();
        const double cpuStart = processCpu();
        int rc = -2;
        {
            DocumentExcelImport project(doc.get());
            CExcelImport in(&project, &questions, book, true);
            if (in.Scan())
                rc = in.RunWizard(nullptr);
        }
        ours += since(start);
        oursCpu += processCpu() - cpuStart;
        state.PauseTiming();
        setOutputHost(nullptr);
        const qint64 stored = doc->GetDatabase()->changeCount(u"VAMIB");
        doc.reset();
        if (rc != 1 || stored == 0) {
            state.SkipWithError("the import failed");
            break;
        }
        const auto floorStart = Clock::now();
        const double floorCpuStart = childrenCpu();
        if (!convertToCsv(target.soffice, target.profile, book, csv)) {
            state.SkipWithError("LibreOffice did not convert the book");
            break;
        }
        floor += since(floorStart);
        floorCpu += childrenCpu() - floorCpuStart;
        state.ResumeTiming();
    }
    state.counters["variables"] = n;
    state.counters["floor_ms"] = floor * 1000.0 / double(state.iterations());
    state.counters["ratio"] = floor > 0 ? ours / floor : 0;
    state.counters["cpu_ms"] = oursCpu * 1000.0 / double(state.iterations());
    state.counters["floor_cpu_ms"] = floorCpu * 1000.0 / double(state.iterations());
    state.counters["cpu_ratio"] = floorCpu > 0 ? oursCpu / floorCpu : 0;
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ImportNewVariables)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchHost host;
    setPlcDriverHost(&host);
    CPlcDriverList drivers;
    drivers.ScanDrivers();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    setPlcDriverHost(nullptr);
    setOutputHost(nullptr);
    return 0;
}
