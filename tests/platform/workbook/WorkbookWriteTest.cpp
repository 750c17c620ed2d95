/*
 * Writes workbooks to .xlsx files in a temporary folder and judges the result from outside: by
 * reading the cells back, by looking into the raw zip parts, and by checking file mode, old
 * content and folder listing. One sample book with texts that are awkward in XML feeds the tests.
 * Write and read both return an error object that is true on failure, so ASSERT_FALSE is the check
 * for success.
 */
#include "Workbook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <zip.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray zipPart(const QString& path, const char* part)
{
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!z)
        return {};
    QByteArray data;
    if (zip_file_t* f = zip_fopen(z, part, 0)) {
        char buffer[4096];
        zip_int64_t n;
        // zip_fread gives 0 at the end and -1 on an error; both end the loop, so a failed read
        // returns the bytes got so far.
        while ((n = zip_fread(f, buffer, sizeof buffer)) > 0)
            data.append(buffer, qsizetype(n));
        zip_fclose(f);
    }
    zip_discard(z);
    return data;
}

void expectSameCells(const Workbook& a, const Workbook& b)
{
    // The size asserts guard the indexing into b further down. An ASSERT in a helper leaves just
    // the helper, so the test goes on after the call.
    ASSERT_EQ(a.tableNames(), b.tableNames());
    for (qsizetype s = 0; s < a.sheets().size(); ++s) {
        const auto& rowsA = a.sheets()[s].rows();
        const auto& rowsB = b.sheets()[s].rows();
        ASSERT_EQ(rowsA.size(), rowsB.size()) << a.sheets()[s].name().toStdString();
        for (size_t r = 0; r < rowsA.size(); ++r) {
            EXPECT_EQ(rowsA[r].index, rowsB[r].index);
            ASSERT_EQ(rowsA[r].cells.size(), rowsB[r].cells.size());
            for (size_t c = 0; c < rowsA[r].cells.size(); ++c) {
                EXPECT_EQ(rowsA[r].cells[c].column, rowsB[r].cells[c].column);
                EXPECT_EQ(rowsA[r].cells[c].text, rowsB[r].cells[c].text);
            }
        }
    }
}

Workbook sampleBook()
{
    Workbook book;
    WorkbookSheet& data = book.addSheet("Data");
    const QStringList header{"Name", "Text", "Number"};
    for (int c = 0; c < header.size(); ++c)
        data.setCell(0, c, header[c]);
    // Texts that are easily changed on the way: a character beyond 16 bits, outer blanks, a
    // control character XML 1.0 forbids, text that looks like a number, and text that looks like
    // an _xHHHH_ escape.
    const QStringList texts{QString::fromUtf8("Grüße 日本 \xF0\x9F\x98\x80"), "  leading and trailing  ",
                            QString("bell\x01 tab\t line\nend"), QString(255, u'x'), "007", "1e5", "_x0041_ stays"};
    for (int r = 0; r < texts.size(); ++r) {
        data.setCell(r + 1, 0, QStringLiteral("row%1").arg(r));
        data.setCell(r + 1, 1, texts[r]);
        data.setCell(r + 1, 2, QString::number(r * 1.5));
    }
    // Indexes count from 0, so this is the cell a spreadsheet calls KN1000; the rows and columns
    // before it stay empty.
    data.setCell(999, 299, "far out");
    WorkbookSheet& other = book.addSheet(QString::fromUtf8("Zeichen Ä"));
    other.setCell(0, 0, "Only");
    return book;
}

}  // namespace

TEST(WorkbookWrite, WriteThenReadGivesTheSameCells)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.xlsx");
    const Workbook book = sampleBook();
    ASSERT_FALSE(writeWorkbook(path, book));
    Workbook back;
    const WorkbookError error = readWorkbook(path, &back);
    ASSERT_FALSE(error) << workbookErrorDescription(error).toStdString();
    EXPECT_EQ(back.format(), WorkbookFormat::Xlsx);
    expectSameCells(book, back);
    EXPECT_EQ(back.tableNames(), (QStringList{"Data$", QString::fromUtf8("'Zeichen Ä'$")}));
    // Every cell is a text cell: "007" is not turned into 7.
    EXPECT_EQ(back.sheets()[0].cell(5, 1), "007");

    const QByteArray styles = zipPart(path, "xl/styles.xml");
    EXPECT_TRUE(styles.contains("<b/>"));
    EXPECT_TRUE(styles.contains("val=\"Arial\""));
    EXPECT_TRUE(styles.contains("<sz val=\"10\"/>"));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size() == 1) << "no leftovers";
}

TEST(WorkbookWrite, ANewWorkbookGetsTheUsersNormalMode)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("new.xlsx");
    ASSERT_FALSE(writeWorkbook(path, sampleBook()));
    // umask can be read only by setting it, so the second call puts the old value back. With a
    // mask of 022 the expected mode is 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST(WorkbookWrite, ReplacesAReadOnlyFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("locked.xlsx");
    ASSERT_FALSE(writeWorkbook(path, Workbook()));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_FALSE(writeWorkbook(path, sampleBook()));
    Workbook back;
    ASSERT_FALSE(readWorkbook(path, &back));
    EXPECT_EQ(back.tableNames().first(), "Data$");
    EXPECT_TRUE(QFile::permissions(path) & QFile::WriteOwner);
    EXPECT_TRUE(QFile::permissions(path) & QFile::ReadOther);
}

TEST(WorkbookWrite, FailureLeavesTheOldFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.xlsx");
    ASSERT_FALSE(writeWorkbook(path, sampleBook()));
    const QByteArray before = readAll(path);

    // Three reasons to refuse a book: a slash in a sheet name, two names that differ only in case,
    // and a text one character over the 32767 a cell may hold.
    Workbook badName;
    badName.addSheet("a/b").setCell(0, 0, "x");
    Workbook twice;
    twice.addSheet("Same");
    twice.addSheet("SAME");
    Workbook longCell;
    longCell.addSheet("S").setCell(0, 0, QString(32768, u'y'));
    for (const Workbook* book : {&badName, &twice, &longCell}) {
        const WorkbookError error = writeWorkbook(path, *book);
        EXPECT_EQ(error.kind, WorkbookErrorKind::WriteFailed);
        EXPECT_FALSE(error.detail.isEmpty());
        // Compared after each attempt, so a later book cannot hide damage done by an earlier one.
        EXPECT_EQ(readAll(path), before);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no leftovers";
    EXPECT_EQ(writeWorkbook(dir.filePath("no/such/folder.xlsx"), sampleBook()).kind, WorkbookErrorKind::WriteFailed);
}
