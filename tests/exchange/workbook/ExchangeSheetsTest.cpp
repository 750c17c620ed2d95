/*
 * Checks the table definitions that the exchange workbooks are written and read with. The five
 * fixed sheets have set columns, while the generic definition takes the columns of whatever sheet
 * it is given. All fields checked here are 255 wide, so a record size is the column count times
 * 255.
 */
#include "ExchangeSheets.h"

#include <gtest/gtest.h>

TEST(ExchangeSheets, DefinitionsAreText255UnderBracketedNames)
{
    // The record sizes follow from the column counts: 11 * 255 = 2805, 13 * 255 = 3315 and 17 *
    // 255 = 4335.
    const struct {
        ExchangeSheet sheet;
        const char* table;
        int columns;
        int recordSize;
    } cases[] = {
        {ExchangeSheet::SMIB, "SMIB$", 11, 2805},      {ExchangeSheet::AMIB, "AMIB$", 13, 3315},
        {ExchangeSheet::DMIB, "DMIB$", 11, 2805},      {ExchangeSheet::STATUSMSG, "STATUSMSG$", 11, 2805},
        {ExchangeSheet::ERRORMSG, "ERRORMSG$", 17, 4335},
    };
    for (const auto& c : cases) {
        const WorkbookTableDef& def = exchangeSheetDef(c.sheet);
        EXPECT_EQ(def.tableName, c.table);
        ASSERT_EQ(def.fields.size(), c.columns) << c.table;
        EXPECT_EQ(def.recordSize(), c.recordSize) << c.table;
        const QStringList columns = exchangeColumnNames(c.sheet);
        for (int i = 0; i < c.columns; ++i) {
            // The field keeps its name in brackets; columnName() gives it without them, as it
            // stands in the header row.
            EXPECT_EQ(def.fields[i].name, u'[' + columns[i] + u']');
            EXPECT_EQ(def.fields[i].columnName(), columns[i]);
            EXPECT_EQ(def.fields[i].size, 255);
        }
    }
}

TEST(ExchangeSheets, GenericDefinitionTakesTheSheetsOwnColumnsUpTo26)
{
    const WorkbookTableDef& generic = genericSheetDef();
    EXPECT_EQ(generic.tableName, "VEXCEL$");
    ASSERT_EQ(generic.fields.size(), 26);
    EXPECT_EQ(generic.fields.first().name, "[ColumnA]");
    EXPECT_EQ(generic.fields.last().name, "[ColumnZ]");
    // 26 columns of 255 each.
    EXPECT_EQ(generic.recordSize(), 6630);

    // The table name is taken as given, quotes included, and three columns stay three: the list is
    // not filled up to 26.
    const WorkbookTableDef patched = genericSheetDef("'My Sheet'$", {"Name", "F2", "Mode"});
    EXPECT_EQ(patched.tableName, "'My Sheet'$");
    ASSERT_EQ(patched.fields.size(), 3);
    EXPECT_EQ(patched.fields[2].name, "[Mode]");
    EXPECT_EQ(patched.fields[2].size, 255);

    QStringList wide;
    for (int i = 0; i < 30; ++i)
        wide.append(QStringLiteral("C%1").arg(i));
    // Columns after the 26th are dropped without an error.
    EXPECT_EQ(genericSheetDef("Wide$", wide).fields.size(), 26);
}
