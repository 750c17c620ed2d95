/*
 * Runs whole open, addRow, close and reopen cycles on files in a temporary folder, then looks at
 * the tables or raw bytes left on disk. An error object converts to true when something failed, so
 * ASSERT_FALSE around a call means it succeeded. Added rows reach the disk at close, which is also
 * where a write failure shows up.
 */
#include "ExcelDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// VISTREL_TEST_DATA has to be a string literal, since it is joined to the folder name at compile
// time.
const QString c_Data = QStringLiteral(VISTREL_TEST_DATA "/workbook/");

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

WorkbookTableDef def(const QString& table, const QStringList& columns, int size = 255)
{
    WorkbookTableDef d{table, {}};
    // Field names go in with square brackets, yet the tests expect the bare name as the sheet's
    // header: [X] becomes X.
    for (const QString& c : columns)
        d.fields.append({u'[' + c + u']', size});
    return d;
}

}  // namespace

TEST(ExcelDatabase, MissingFileBecomesANewBookOnClose)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("new.xlsx");
    ExcelDatabase db;
    // Opening a path that does not exist is no error; it gives an open database without tables.
    ASSERT_FALSE(db.open(path));
    EXPECT_TRUE(db.tableNames().isEmpty());
    // The sheet does not exist yet, so this call has to create it with its header before the row.
    // The quotes and the $ belong to the table name, as a name with a blank is written.
    ASSERT_FALSE(db.addRow(def("'Two Words'$", {"Name", "Value"}), {"a", "1"}));
    ASSERT_FALSE(db.close());

    ASSERT_FALSE(db.open(path));
    EXPECT_EQ(db.tableNames(), QStringList{"'Two Words'$"});
    EXPECT_EQ(db.table("'Two Words'$")->records(), (QList<QStringList>{{"a", "1"}}));
    db.discard();
    EXPECT_FALSE(db.isOpen());
}

TEST(ExcelDatabase, RowsArePlacedByHeaderNameAndMissingColumnsAdded)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("order.xlsx");
    Workbook book;
    WorkbookSheet& sheet = book.addSheet("T");
    sheet.setCell(0, 0, "c");
    sheet.setCell(0, 1, "A");
    sheet.setCell(1, 0, "old c");
    sheet.setCell(1, 1, "old a");
    // This cell has no header above it, so it is not a column and must not push an added column
    // further right.
    sheet.setCell(1, 5, "stray");
    ASSERT_FALSE(writeWorkbook(path, book));

    ExcelDatabase db;
    ASSERT_FALSE(db.open(path));
    // C matches the header "c" in column 0 regardless of case, A goes to column 1, and B, which
    // has no header, is added as column 2.
    const WorkbookTableDef t = def("T$", {"A", "B", "C"}, 4);
    ASSERT_FALSE(db.addRow(t, {"new a", "new b", "new c"}));
    ASSERT_FALSE(db.addRow(def("Other$", {"X"}), {"x"}));
    ASSERT_FALSE(db.close());

    ASSERT_FALSE(db.open(path));
    EXPECT_EQ(db.tableNames(), (QStringList{"T$", "Other$"}));
    const WorkbookSheet* back = db.table("t$");
    EXPECT_EQ(back->columnNames(), (QStringList{"c", "A", "B"}));
    // Cut to the field size of 4.
    EXPECT_EQ(back->records(), (QList<QStringList>{{"old c", "old a", ""}, {"new ", "new ", "new "}}));
    EXPECT_EQ(back->cell(1, 5), "stray");
    EXPECT_EQ(db.table("Other$")->records(), (QList<QStringList>{{"x"}}));
}

TEST(ExcelDatabase, AnXlsIsExtendedIntoTheXlsxBesideIt)
{
    QTemporaryDir dir;
    const QString xls = dir.filePath("old.xls");
    // The fixture is copied because the test compares the .xls byte for byte before and after.
    ASSERT_TRUE(QFile::copy(c_Data + "mixed.xls", xls));
    const QByteArray before = readAll(xls);

    ExcelDatabase db;
    ASSERT_FALSE(db.open(xls));
    EXPECT_EQ(db.writePath(), dir.filePath("old.xlsx"));
    ASSERT_FALSE(db.addRow(def("Vars$", {"Name", "Note"}), {"Added", "note"}));
    ASSERT_FALSE(db.close());
    EXPECT_EQ(readAll(xls), before);

    Workbook book;
    ASSERT_FALSE(readWorkbook(dir.filePath("old.xlsx"), &book));
    const QList<QStringList> records = book.sheetOfTable("Vars$")->records();
    // Three records come from the .xls and one was added.
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(records.first().first(), "Motor1");
    // Name and Note are the first and fifth columns; the three between them were not in the
    // definition and stay empty.
    EXPECT_EQ(records.last(), (QStringList{"Added", "", "", "", "note"}));
    EXPECT_EQ(book.sheetOfTable("'My Sheet'$")->records(), (QList<QStringList>{{"x", "3"}}));
}

TEST(ExcelDatabase, FailedWritesAndReadsChangeNothing)
{
    QTemporaryDir dir;
    // The .xlsx beside the .xls cannot be created: a folder has its name.
    const QString xls = dir.filePath("blocked.xls");
    ASSERT_TRUE(QFile::copy(c_Data + "mixed.xls", xls));
    ASSERT_TRUE(QDir(dir.path()).mkdir("blocked.xlsx"));
    const QByteArray before = readAll(xls);
    ExcelDatabase db;
    ASSERT_FALSE(db.open(xls));
    // Adding the row still succeeds, as nothing is written before close.
    ASSERT_FALSE(db.addRow(def("Vars$", {"Name"}), {"x"}));
    EXPECT_EQ(db.close().kind, WorkbookErrorKind::WriteFailed);
    EXPECT_EQ(readAll(xls), before);

    // A damaged book is not opened, so nothing can be written over it.
    const QString broken = dir.filePath("broken.xlsx");
    {
        // The block closes the file, so all 1000 bytes are on disk before they are read back.
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(readAll(c_Data + "mixed.xlsx").left(1000));
    }
    const QByteArray brokenBytes = readAll(broken);
    EXPECT_EQ(db.open(broken).kind, WorkbookErrorKind::Corrupt);
    EXPECT_FALSE(db.isOpen());
    // With no book open, adding a row is refused, while close has nothing to do and reports no
    // error.
    EXPECT_EQ(db.addRow(def("Vars$", {"Name"}), {"x"}).kind, WorkbookErrorKind::WriteFailed);
    EXPECT_FALSE(db.close());
    EXPECT_EQ(readAll(broken), brokenBytes);

    ASSERT_FALSE(db.open(dir.filePath("names.xlsx")));
    // A slash is not allowed in an Excel sheet name.
    EXPECT_EQ(db.openTable(def("a/b$", {"X"})).kind, WorkbookErrorKind::BadTableName);
}
