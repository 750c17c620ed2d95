// 20,000 rows of 13 text columns, the size of a large exchange workbook: writing the
// .xlsx, reading it back, and reading the same book as .xls (made by LibreOffice when
// it is installed). And the book of a big Excel import, 10,000 to 100,000 rows, read and
// freed: its time per row at 100,000 is to stay near that at 10,000.
#include "Workbook.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

#include <sys/resource.h>

namespace {

constexpr int c_Rows = 20000;
constexpr int c_Columns = 13;

const Workbook& bigBook()
{
    static const Workbook book = [] {
        Workbook b;
        WorkbookSheet& sheet = b.addSheet("AMIB");
        for (int c = 0; c < c_Columns; ++c)
            sheet.setCell(0, c, QStringLiteral("Column%1").arg(c));
        for (int r = 1; r <= c_Rows; ++r) {
            sheet.setCell(r, 0, QStringLiteral("Variable_%1").arg(r));
            sheet.setCell(r, 1, QStringLiteral("Group %1").arg(r % 50));
            for (int c = 2; c < c_Columns - 1; ++c)
                sheet.setCell(r, c, QString::number(r * c % 10007));
            sheet.setCell(r, c_Columns - 1, QStringLiteral("Comment on variable %1, with some words").arg(r));
        }
        return b;
    }();
    return book;
}

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString xlsxFile()
{
    static const QString path = [] {
        const QString p = folder().filePath("big.xlsx");
        writeWorkbook(p, bigBook());
        return p;
    }();
    return path;
}

QString xlsFile()
{
    static const QString path = [] {
        const QString soffice = QStandardPaths::findExecutable("soffice");
        if (soffice.isEmpty())
            return QString();
        QProcess process;
        process.start(soffice, {"-env:UserInstallation=" + QUrl::fromLocalFile(folder().filePath("profile")).toString(),
                                "--headless", "--convert-to", "xls", "--outdir", folder().path(), xlsxFile()});
        process.waitForFinished(120000);
        const QString p = folder().filePath("big.xls");
        return QFile::exists(p) ? p : QString();
    }();
    return path;
}

void checkRead(benchmark::State& state, const QString& path)
{
    Workbook book;
    if (readWorkbook(path, &book) || book.sheets().size() != 1 || book.sheets()[0].rowCount() != c_Rows + 1)
        state.SkipWithError("the book did not read back");
}

void BM_WriteXlsx(benchmark::State& state)
{
    const Workbook& book = bigBook();
    const QString path = folder().filePath("write.xlsx");
    for (auto _ : state) {
        if (writeWorkbook(path, book))
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_WriteXlsx)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReadXlsx(benchmark::State& state)
{
    const QString path = xlsxFile();
    checkRead(state, path);
    for (auto _ : state) {
        Workbook book;
        benchmark::DoNotOptimize(readWorkbook(path, &book));
    }
}
BENCHMARK(BM_ReadXlsx)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReadXls(benchmark::State& state)
{
    const QString path = xlsFile();
    if (path.isEmpty()) {
        state.SkipWithError("no .xls: LibreOffice is not installed");
        for (auto _ : state) {
        }
        return;
    }
    checkRead(state, path);
    for (auto _ : state) {
        Workbook book;
        benchmark::DoNotOptimize(readWorkbook(path, &book));
    }
}
BENCHMARK(BM_ReadXls)->Unit(benchmark::kMillisecond)->Iterations(5);

// The book of an import of n new variables, as the Excel import benchmark writes it: n/2
// digital rows (name, one of 50 groups, mode, two state texts on every other row, an
// address) and n/2 analog rows (name, mode, type, two limits, decimals, an address).
QString exchangeBookFile(int n)
{
    static std::map<int, QString> made;
    QString& path = made[n];
    if (!path.isEmpty())
        return path;
    Workbook b;
    WorkbookSheet& d = b.addSheet("DMIB");
    WorkbookSheet& a = b.addSheet("AMIB");
    for (int c = 0; c < 11; ++c)
        d.setCell(0, c, QStringLiteral("D%1").arg(c));
    for (int c = 0; c < 13; ++c)
        a.setCell(0, c, QStringLiteral("A%1").arg(c));
    for (int i = 0; i < n / 2; ++i) {
        const QStringList digital = {QStringLiteral("Dig_%1").arg(i), QStringLiteral("Area%1").arg(i % 50),
                                     QStringLiteral("1"), i % 2 ? QStringLiteral("off") : QString(),
                                     i % 2 ? QStringLiteral("on") : QString(), QString::number(i)};
        for (int c = 0; c < digital.size(); ++c)
            d.setCell(i + 1, c, digital[c]);
        const QStringList analog = {QStringLiteral("Ana_%1").arg(i), QString(), QStringLiteral("1"),
                                    QStringLiteral("Integer"), QStringLiteral("100"), QStringLiteral("0"),
                                    QStringLiteral("0"), QString::number(i)};
        for (int c = 0; c < analog.size(); ++c)
            a.setCell(i + 1, c, analog[c]);
    }
    path = folder().filePath(QStringLiteral("exchange%1.xlsx").arg(n));
    if (writeWorkbook(path, b))
        path.clear();
    return path;
}

// Pages taken fresh from the system (minor faults): each costs microseconds on a virtual
// machine, and a reader whose memory is handed back between reads pays them every time.
long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void BM_ReadImportBook(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString path = exchangeBookFile(n);
    if (path.isEmpty()) {
        state.SkipWithError("the book could not be written");
        return;
    }
    const long faultsBefore = minorFaults();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        {
            Workbook book;
            if (readWorkbook(path, &book) || book.sheets().size() != 2)
                state.SkipWithError("the book did not read back");
        }
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(took);
        seconds += took;
    }
    const double rows = double(state.iterations()) * n;
    state.counters["us_per_row"] = seconds * 1e6 / rows;
    state.counters["faults_per_row"] = double(minorFaults() - faultsBefore) / rows;
}
BENCHMARK(BM_ReadImportBook)
    ->ArgName("rows")
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
