// The Excel export of a big plant: 10,000 digital, 5,000 analog and 2,000 error messages,
// read from the project and written to a new workbook (target: 3 s).
#include "CExcelExport.h"
#include "ExcelImportFixture.h"

#include <benchmark/benchmark.h>

using namespace xlsimport_test;

namespace {

// Builds one large project by importing a generated workbook, then times writing that project out
// as an Excel file. The project is made on first use and kept until the program ends, so its setup
// stays outside the timed loop. Each round collects the messages afresh and writes them to the
// same path. The three counts here set how many rows are generated and also what total each round
// must collect.
constexpr int Digital = 10000;
constexpr int Analog = 5000;
constexpr int Errors = 2000;

// The import's test fixture fills the project from a workbook of the exchange layout.
struct Plant : XlsImportFixture {
    void TestBody() override {}
    bool ok = false;

    // No test runner drives this object, so the constructor calls SetUp itself and the destructor
    // calls TearDown. ok stays false unless the scan succeeds and the wizard returns 1.
    Plant()
    {
        SetUp();
        project->addDefaultStation(4096, 64);
        QList<QStringList> d, a, e;
        for (int i = 0; i < Digital; ++i)
            d.append(dmibRow(QStringLiteral("Dig_%1").arg(i), QStringLiteral("Area%1").arg(i % 50),
                             i % 2 ? QStringLiteral("off") : QString(), i % 2 ? QStringLiteral("on") : QString(),
                             QString::number(i)));
        // One row in ten names the next variable instead of a number: row 20 gets Ana_21. The last
        // such row is 4990, so Ana_4991 still exists.
        for (int i = 0; i < Analog; ++i)
            a.append(amibRow(QStringLiteral("Ana_%1").arg(i), QStringLiteral("100"),
                             i % 10 ? QStringLiteral("-5") : QStringLiteral("Ana_%1").arg(i + 1),
                             QStringLiteral("Float"), QString::number(i)));
        for (int i = 0; i < Errors; ++i)
            e.append(errorRow(QStringLiteral("Err_%1").arg(i), QStringLiteral("Pump %1 failed").arg(i),
                              QString::number(i), QStringLiteral("1100000000")));
        const QString book = writeBook({exchangeSheet(ExchangeSheet::DMIB, d), exchangeSheet(ExchangeSheet::AMIB, a),
                                        exchangeSheet(ExchangeSheet::ERRORMSG, e)});
        CExcelImport first(project.get(), &questions, book, true);
        ok = first.Scan() && first.RunWizard(nullptr) == 1;
    }
    ~Plant() override { TearDown(); }
    using XlsImportFixture::dir;
    using XlsImportFixture::project;
};

Plant& plant()
{
    static Plant p;
    return p;
}

void BM_ExportPlant(benchmark::State& state)
{
    Plant& p = plant();
    if (!p.ok) {
        state.SkipWithError("the plant could not be imported");
        return;
    }
    const QString path = p.dir.filePath(QStringLiteral("export.xlsx"));
    for (auto _ : state) {
        ExcelExportSource source(p.project->GetProjectDatabase(), 1);
        const ExcelExportItems items = source.collect(c_ExportAllKinds);
        // The total must be 17,000, and a result of writeExcelExport that tests true means
        // failure.
        if (items.total() != Digital + Analog + Errors || writeExcelExport(path, false, source, items, {}))
            state.SkipWithError("the export failed");
    }
}
BENCHMARK(BM_ExportPlant)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
