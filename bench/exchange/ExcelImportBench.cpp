// The Excel import of a big plant: 10,000 digital, 5,000 analog and 2,000 error message
// rows re-imported into the project they came from, answering "overwrite all" (both
// passes); and the duplicate check of 10,000 rows.
//
// The import of 50,000 new variables (25,000 digital, 25,000 analog) into a new project,
// from reading the workbook to the last row written, beside its floor: LibreOffice
// converting every sheet of the same workbook to CSV (target: the import takes no longer).
#include "ExcelImportFixture.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <benchmark/benchmark.h>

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

constexpr int NewDigital = 25000;
constexpr int NewAnalog = 25000;

struct NewVariables : XlsImportFixture {
    void TestBody() override {}
    QString book;
    int projects = 0;

    NewVariables()
    {
        SetUp();
        QList<QStringList> d, a;
        for (int i = 0; i < NewDigital; ++i)
            d.append(dmibRow(QStringLiteral("Dig_%1").arg(i), QStringLiteral("Area%1").arg(i % 50),
                             i % 2 ? QStringLiteral("off") : QString(), i % 2 ? QStringLiteral("on") : QString(),
                             QString::number(i)));
        for (int i = 0; i < NewAnalog; ++i)
            a.append(amibRow(QStringLiteral("Ana_%1").arg(i), QStringLiteral("100"), QStringLiteral("0"),
                             QStringLiteral("Integer"), QString::number(i)));
        book = writeBook({exchangeSheet(ExchangeSheet::DMIB, d), exchangeSheet(ExchangeSheet::AMIB, a)},
                         QStringLiteral("new.xlsx"));
    }
    ~NewVariables() override { TearDown(); }
    // A new project as the program makes it: most tables are made when first written.
    void newProject()
    {
        project.reset();
        project = std::make_unique<XlsProject>(dir.filePath(QStringLiteral("New%1.mdb").arg(projects++)));
        project->addDefaultStation(4096, 64);
    }
    using XlsImportFixture::dir;
    using XlsImportFixture::output;
    using XlsImportFixture::project;
    using XlsImportFixture::questions;
};

NewVariables& newVariables()
{
    static NewVariables n;
    return n;
}

void BM_ImportFiftyThousandNewVariables(benchmark::State& state)
{
    NewVariables& n = newVariables();
    for (auto _ : state) {
        state.PauseTiming();
        n.newProject();
        n.output.lines.clear();
        state.ResumeTiming();
        CExcelImport in(n.project.get(), &n.questions, n.book, true);
        if (!in.Scan() || in.RunWizard(nullptr) != 1)
            state.SkipWithError("the import failed");
    }
    state.SetItemsProcessed(state.iterations() * (NewDigital + NewAnalog));
}
BENCHMARK(BM_ImportFiftyThousandNewVariables)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// LibreOffice with a profile of its own, made before the timing starts.
bool convertToCsv(const QString& soffice, const QString& profile, const QString& book, const QString& outDir)
{
    QProcess process;
    process.start(soffice, {"-env:UserInstallation=" + QUrl::fromLocalFile(profile).toString(), "--headless",
                            "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1",
                            "--outdir", outDir, book});
    return process.waitForFinished(300000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void BM_FloorLibreOfficeToCsv(benchmark::State& state)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        state.SkipWithError("LibreOffice is not installed");
        return;
    }
    NewVariables& n = newVariables();
    const QString profile = n.dir.filePath(QStringLiteral("profile"));
    const QString outDir = n.dir.filePath(QStringLiteral("csv"));
    if (!convertToCsv(soffice, profile, n.book, outDir)) {
        state.SkipWithError("LibreOffice did not convert the book");
        return;
    }
    for (auto _ : state) {
        if (!convertToCsv(soffice, profile, n.book, outDir))
            state.SkipWithError("LibreOffice did not convert the book");
    }
    state.SetItemsProcessed(state.iterations() * (NewDigital + NewAnalog));
}
BENCHMARK(BM_FloorLibreOfficeToCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
