// An exported book opens in LibreOffice: converted to one CSV per sheet, each sheet has
// its header row and the exported cells.
#include "CExcelExport.h"
#include "ExcelImportFixture.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace xlsexport_lo_test {
namespace {

using namespace xlsimport_test;

// Enough of RFC 4180 for our cells: quoted fields with doubled quotes, no line breaks.
QList<QStringList> parseCsv(const QString& text)
{
    // Reads character by character with one flag for being inside quotes. The cell "says ""hi"",
    // twice" followed by ,x gives the two fields: says "hi", twice and x.
    QList<QStringList> rows;
    // Skipping empty parts drops the piece after the last line break, which would otherwise count
    // as one more row.
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        QStringList row;
        QString field;
        bool quoted = false;
        const QString l = line.endsWith(u'\r') ? line.chopped(1) : line;
        for (qsizetype i = 0; i < l.size(); ++i) {
            const QChar c = l[i];
            // Must come before the plain quote case: inside quotes a pair stands for one quote and
            // both characters are consumed, while a single quote would end the quoting.
            if (quoted && c == u'"' && i + 1 < l.size() && l[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = !quoted;
            } else if (c == u',' && !quoted) {
                row << field;
                field.clear();
            } else {
                field += c;
            }
        }
        // The last field has no comma behind it, so it is added here; a line ending in a comma
        // thus gives an empty last field.
        rows << (row << field);
    }
    return rows;
}

class XlsExportLibreOffice : public XlsImportFixture {};

TEST_F(XlsExportLibreOffice, EverySheetConvertsToCsvWithItsHeaderAndCells)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    svDMIB d;
    d.Name = QStringLiteral("Pump");
    // Quotes and a comma in one cell, so that a wrong escape would split or change it.
    d.Comment = QStringLiteral("says \"hi\", twice");
    project->add(VDMIB_Def, d);
    svAMIB a;
    a.Name = QStringLiteral("Level");
    a.Type = 11;
    a.Uplaus = QStringLiteral("K-40");
    project->add(VAMIB_Def, a);
    svERRORMSG e;
    e.Name = QStringLiteral("Hot");
    e.BitOffset = 3;
    e.ErrorGroup = 0x1001;
    project->add(VERRORMSG_Def, e);

    ExcelExportSource source(project->GetProjectDatabase(), 1);
    const ExcelExportItems items = source.collect(c_ExportAllKinds);
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    ASSERT_FALSE(writeExcelExport(path, false, source, items, {}));

    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The profile inside the temporary folder keeps this run apart from a LibreOffice the user may
    // have open. The last option, -1, writes a file for every sheet, such as book-DMIB.csv.
    process.start(soffice, {"-env:UserInstallation=" + QUrl::fromLocalFile(dir.filePath("profile")).toString(),
                            "--headless", "--convert-to",
                            "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1",
                            "--outdir", dir.path(), path});
    ASSERT_TRUE(process.waitForFinished(120000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAll().toStdString();

    const auto sheet = [&](ExchangeSheet s) {
        // A file that does not open gives no rows, which the ASSERT on the rows below then reports
        // with the sheet's name.
        QFile csv(dir.filePath(QStringLiteral("book-") + exchangeSheetName(s) + QStringLiteral(".csv")));
        EXPECT_TRUE(csv.open(QIODevice::ReadOnly)) << csv.fileName().toStdString();
        return parseCsv(QString::fromUtf8(csv.readAll()));
    };
    for (ExchangeSheet s : c_ExchangeSheetOrder) {
        const QList<QStringList> rows = sheet(s);
        ASSERT_FALSE(rows.isEmpty()) << exchangeSheetName(s).toStdString();
        EXPECT_EQ(rows[0], exchangeColumnNames(s));
    }
    const QList<QStringList> dmib = sheet(ExchangeSheet::DMIB);
    ASSERT_EQ(dmib.size(), 2);
    EXPECT_EQ(dmib[1], source.row(items, ExportKind::Dmib, 0));
    // value(1) gives an empty row when the sheet is too short, so the comparison fails instead of
    // reading past the end.
    EXPECT_EQ(sheet(ExchangeSheet::AMIB).value(1), source.row(items, ExportKind::Amib, 0));
    const QList<QStringList> errors = sheet(ExchangeSheet::ERRORMSG);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[1].mid(6, 4), (QStringList{"0", "0", "1", "1"}));
    // No such record was made, so the sheet holds its header alone.
    EXPECT_EQ(sheet(ExchangeSheet::SMIB).size(), 1);
}

}  // namespace
}  // namespace xlsexport_lo_test
