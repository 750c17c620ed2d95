// The Excel import of a big plant: 10,000 digital, 5,000 analog and 2,000 error message
// rows re-imported into the project they came from, answering "overwrite all" (both
// passes); and the duplicate check of 10,000 rows.
#include "ExcelImportFixture.h"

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

}  // namespace
