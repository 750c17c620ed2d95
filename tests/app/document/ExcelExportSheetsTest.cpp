// The sheets of the Excel export: written through the workbook layer, every column is text
// of up to 255 characters.
#include "ExcelDatabase.h"
#include "ExcelExportSheets.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ExcelExportSheets, EverySheetIsTextOfUpTo255Characters)
{
    // Expected sizes follow from 255 characters per field: 11 fields give 2805, 13 give 3315 and
    // 17 give 4335.
    struct Case {
        const WorkbookTableDef& def;
        const char* sheet;
        int fields;
        int recordSize;
    };
    const Case cases[] = {
        {ExcelSheetDMIB(), "DMIB", 11, 2805},          {ExcelSheetAMIB(), "AMIB", 13, 3315},
        {ExcelSheetSMIB(), "SMIB", 11, 2805},          {ExcelSheetERRORMSG(), "ERRORMSG", 17, 4335},
        {ExcelSheetSTATUSMSG(), "STATUSMSG", 11, 2805},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.xlsx"));
    // Longer than a column allows, so the values read back show where the text is cut.
    const QString longText(300, u'x');
    {
        // The block ends the writing object's life before the file is opened again, so the second
        // half reads what was saved and not what was held in memory.
        ExcelDatabase book;
        // open, addRow and close return something that tests false on success, hence ASSERT_FALSE.
        ASSERT_FALSE(book.open(path));
        for (const Case& c : cases) {
            // The table name is the sheet name with a dollar sign appended, as in DMIB$.
            EXPECT_EQ(c.def.tableName, QString::fromLatin1(c.sheet) + u'$');
            EXPECT_EQ(c.def.fields.size(), c.fields);
            EXPECT_EQ(c.def.recordSize(), c.recordSize);
            for (const WorkbookFieldDef& field : c.def.fields)
                EXPECT_EQ(field.size, 255);
            EXPECT_EQ(c.def.fields.front().name, QStringLiteral("[Name]"));
            EXPECT_EQ(c.def.fields.back().name, QStringLiteral("[Comment]"));
            ASSERT_FALSE(book.addRow(c.def, QStringList(c.fields, longText)));
        }
        ASSERT_FALSE(book.close());
    }
    ExcelDatabase book;
    ASSERT_FALSE(book.open(path));
    for (const Case& c : cases) {
        const WorkbookSheet* sheet = book.table(c.def.tableName);
        ASSERT_NE(sheet, nullptr) << c.sheet;
        QStringList columns;
        for (const WorkbookFieldDef& field : c.def.fields)
            columns.append(field.columnName());
        EXPECT_EQ(sheet->columnNames(), columns);
        // Row 1 is the row added above, while the headings are checked through columnNames(); each
        // 300-character value must come back as its first 255.
        for (int column = 0; column < c.fields; ++column)
            EXPECT_EQ(sheet->cell(1, column), QString(255, u'x'));
    }
}

}  // namespace
