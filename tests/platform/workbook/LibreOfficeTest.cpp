// What we write must open elsewhere: LibreOffice converts our .xlsx to one CSV per
// sheet holding exactly our cells, and to an .xls that our .xls path reads back alike.
#include "Workbook.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test, so every test has its own folder and both
// can use the name ours.xlsx. Without soffice on the PATH the tests are skipped, not failed.
class LibreOffice : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_soffice = QStandardPaths::findExecutable("soffice");
        if (m_soffice.isEmpty())
            GTEST_SKIP() << "LibreOffice (soffice) is not installed";
        ASSERT_TRUE(m_dir.isValid());
    }

    // One conversion with a profile of our own, at most 120 s.
    bool convert(const QString& file, const QString& filter)
    {
        // The private profile keeps the run apart from a LibreOffice the user may have open, which
        // would otherwise share its profile lock and settings. Both output channels are merged so
        // the failure message holds whatever soffice printed.
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(m_soffice, {"-env:UserInstallation=" + QUrl::fromLocalFile(m_dir.filePath("profile")).toString(),
                                  "--headless", "--convert-to", filter, "--outdir", m_dir.path(), file});
        if (!process.waitForFinished(120000)) {
            process.kill();
            // Waits for the killed process to end before its QProcess is destroyed.
            process.waitForFinished();
            ADD_FAILURE() << "soffice did not finish within 120 s";
            return false;
        }
        EXPECT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
        return process.exitCode() == 0;
    }

    QString m_soffice;
    QTemporaryDir m_dir;
};

// RFC 4180 fields: quoted fields may hold separators, quotes ("") and line breaks.
QList<QStringList> parseCsv(const QString& text)
{
    // One pass with a single state, inside or outside quotes. For example "a,""b""" gives the one
    // field a,"b": the comma is kept as text, each doubled quote yields one, and the last quote
    // ends the quoted part.
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
        } else if (c == u'\n' || c == u'\r') {
            // CR LF is one line end; taking it as two would add a row with one empty field.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            row << field;
            rows << row;
            row.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    // Adds a last row that has no line end. Text that ends with a line break leaves both empty, so
    // no extra row appears.
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

Workbook writtenBook()
{
    Workbook book;
    WorkbookSheet& vars = book.addSheet("DMIB");
    const QStringList header{"Name", "Group1", "Mode", "Comment"};
    for (int c = 0; c < header.size(); ++c)
        vars.setCell(0, c, header[c]);
    // Values that are easily changed on the way: 007 and 1.50 must stay text, and _x0041_ must be
    // escaped in the file or it would be read back as the letter A.
    const QList<QStringList> rows{
        {"Motor", QString::fromUtf8("Halle Süd"), "4", QString::fromUtf8("Grüße, \"quoted\" 日本")},
        {"Pump_2", "", "007", "two\nlines"},
        {"Valve", "G", "1.50", "_x0041_ stays"},
    };
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            vars.setCell(r + 1, c, rows[r][c]);
    // A sheet with gaps: no header in column B, an empty second row and a single cell in the
    // third.
    WorkbookSheet& other = book.addSheet("My Sheet");
    other.setCell(0, 0, "A");
    other.setCell(0, 2, "C");
    other.setCell(2, 1, QString::fromUtf8("Ωmega"));
    return book;
}

void expectSheetCells(const WorkbookSheet& sheet, const QList<QStringList>& table)
{
    // The CSV may pad rows with empty fields, which must match empty cells of the sheet. The last
    // row with any text then has to be the sheet's last, so for My Sheet lastRow is 2 and rowCount
    // 3.
    int lastRow = -1;
    for (int r = 0; r < table.size(); ++r)
        for (int c = 0; c < table[r].size(); ++c) {
            EXPECT_EQ(table[r][c], sheet.cell(r, c)) << sheet.name().toStdString() << " row " << r << " col " << c;
            if (!table[r][c].isEmpty())
                lastRow = r;
        }
    EXPECT_EQ(lastRow + 1, sheet.rowCount()) << sheet.name().toStdString();
}

}  // namespace

TEST_F(LibreOffice, ConvertsOurXlsxToCsvWithExactlyOurCells)
{
    const QString path = m_dir.filePath("ours.xlsx");
    const Workbook book = writtenBook();
    ASSERT_FALSE(writeWorkbook(path, book));
    // 44 and 34 are the character codes of the comma and the double quote that parseCsv expects.
    // The final -1 exports every sheet to a file of its own, named ours-<sheet>.csv, which the
    // loop below opens.
    ASSERT_TRUE(convert(path, "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1"));
    for (const WorkbookSheet& sheet : book.sheets()) {
        QFile csv(m_dir.filePath("ours-" + sheet.name() + ".csv"));
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << csv.fileName().toStdString();
        expectSheetCells(sheet, parseCsv(QString::fromUtf8(csv.readAll())));
    }
}

TEST_F(LibreOffice, ItsXlsOfOurXlsxReadsBackToTheSameCells)
{
    const QString path = m_dir.filePath("ours.xlsx");
    const Workbook book = writtenBook();
    ASSERT_FALSE(writeWorkbook(path, book));
    ASSERT_TRUE(convert(path, "xls"));
    Workbook back;
    const WorkbookError error = readWorkbook(m_dir.filePath("ours.xls"), &back);
    ASSERT_FALSE(error) << workbookErrorDescription(error).toStdString();
    // Makes sure the cells came through the .xls reader.
    EXPECT_EQ(back.format(), WorkbookFormat::Xls);
    // Has to hold before the loop, which uses the same index in both books.
    ASSERT_EQ(back.tableNames(), book.tableNames());
    for (qsizetype s = 0; s < book.sheets().size(); ++s) {
        const WorkbookSheet& ours = book.sheets()[s];
        const WorkbookSheet& theirs = back.sheets()[s];
        EXPECT_EQ(theirs.rowCount(), ours.rowCount());
        for (int r = 0; r < ours.rowCount(); ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(theirs.cell(r, c), ours.cell(r, c)) << ours.name().toStdString() << " " << r << "," << c;
    }
}
