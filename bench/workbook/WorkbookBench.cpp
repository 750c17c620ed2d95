// 20,000 rows of 13 text columns, the size of a large exchange workbook: writing the
// .xlsx, reading it back, and reading the same book as .xls (made by LibreOffice when
// it is installed).
#include "Workbook.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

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

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
