#pragma once
// The exchange workbook's layout: five sheets in a fixed tab order, each a table
// whose columns carry the program's own field names, and the generic 26-column
// definition through which the import reads any sheet.
#include "WorkbookTableDef.h"

#include <QStringList>

#include <array>

enum class ExchangeSheet { SMIB, AMIB, DMIB, STATUSMSG, ERRORMSG };

// Tab order of a new workbook.
inline constexpr std::array<ExchangeSheet, 5> c_ExchangeSheetOrder = {
    ExchangeSheet::SMIB, ExchangeSheet::AMIB, ExchangeSheet::DMIB, ExchangeSheet::STATUSMSG, ExchangeSheet::ERRORMSG};

// The sheet's tab name ("DMIB") and its table name ("DMIB$").
QString exchangeSheetName(ExchangeSheet sheet);
QString exchangeTableName(ExchangeSheet sheet);
// Column names in order ("Name", "Group1", ...).
QStringList exchangeColumnNames(ExchangeSheet sheet);
// The table definition the writers fill the sheet through: every column Text 255.
const WorkbookTableDef& exchangeSheetDef(ExchangeSheet sheet);

// Size of every exchange field, and of the texts that are cut one shorter before writing.
inline constexpr int c_ExchangeFieldSize = 255;
inline constexpr int c_ExchangeLongTextSize = 254;

// `VEXCEL$`: [ColumnA] to [ColumnZ], Text 255 each.
inline constexpr int c_GenericColumnCount = 26;
const WorkbookTableDef& genericSheetDef();
// The generic definition put on one sheet: its table name, and the sheet's own
// column names in brackets for as many of the 26 fields as the sheet has columns.
WorkbookTableDef genericSheetDef(const QString& tableName, const QStringList& columnNames);
