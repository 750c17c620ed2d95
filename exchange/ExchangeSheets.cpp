/*
 * Builds the table definitions through which workbook sheets are written and read. The five
 * exchange sheets get theirs from exchangeTableName and exchangeColumnNames, joined by makeDef;
 * the generic definition numbers its columns by letter and serves as the template for single
 * sheets. The fixed definitions are built once, on first use, and handed out by reference.
 */
#include "ExchangeSheets.h"

namespace {

WorkbookTableDef makeDef(const QString& tableName, const QStringList& columns)
{
    WorkbookTableDef def;
    def.tableName = tableName;
    // The field name carries the brackets, so column Name becomes [Name]; exchangeColumnNames
    // itself returns the names bare.
    for (const QString& column : columns)
        def.fields.append({u'[' + column + u']', c_ExchangeFieldSize});
    return def;
}

}  // namespace

QString exchangeSheetName(ExchangeSheet sheet)
{
    switch (sheet) {
    case ExchangeSheet::SMIB: return QStringLiteral("SMIB");
    case ExchangeSheet::AMIB: return QStringLiteral("AMIB");
    case ExchangeSheet::DMIB: return QStringLiteral("DMIB");
    case ExchangeSheet::STATUSMSG: return QStringLiteral("STATUSMSG");
    case ExchangeSheet::ERRORMSG: return QStringLiteral("ERRORMSG");
    }
    // Reached only by a value outside the enum; exchangeTableName then gives a lone "$".
    return {};
}

QString exchangeTableName(ExchangeSheet sheet)
{
    return exchangeSheetName(sheet) + u'$';
}

QStringList exchangeColumnNames(ExchangeSheet sheet)
{
    // Same order as appendAddress writes the five cells; the sheets that use the block place it
    // just before Comment.
    static const QStringList address = {QStringLiteral("Adr_Base"), QStringLiteral("Adr_Offs"),
                                        QStringLiteral("Adr_Bit"), QStringLiteral("Adr_Type"),
                                        QStringLiteral("Adr_Frmt")};
    switch (sheet) {
    case ExchangeSheet::DMIB:
        return QStringList{QStringLiteral("Name"), QStringLiteral("Group1"), QStringLiteral("Mode"),
                           QStringLiteral("Text_0"), QStringLiteral("Text_1")}
               + address + QStringList{QStringLiteral("Comment")};
    case ExchangeSheet::AMIB:
        return QStringList{QStringLiteral("Name"),   QStringLiteral("Group1"), QStringLiteral("Mode"),
                           QStringLiteral("Type"),   QStringLiteral("Oplaus"), QStringLiteral("Uplaus"),
                           QStringLiteral("DecimalSet")}
               + address + QStringList{QStringLiteral("Comment")};
    case ExchangeSheet::SMIB:
        return QStringList{QStringLiteral("Name"), QStringLiteral("Group1"), QStringLiteral("Mode"),
                           QStringLiteral("DefStr"), QStringLiteral("Length")}
               + address + QStringList{QStringLiteral("Comment")};
    // The ten names from Hupe to MsgQuit pair up by position with the bit list in
    // exchangeRowERRORMSG; moving one means moving its bit too.
    case ExchangeSheet::ERRORMSG:
        return {QStringLiteral("Name"),    QStringLiteral("Group1"),  QStringLiteral("Text"),
                QStringLiteral("BitOffset"), QStringLiteral("ErrorNumber"), QStringLiteral("Prio"),
                QStringLiteral("Hupe"),    QStringLiteral("Lampe"),   QStringLiteral("Quit"),
                QStringLiteral("Printer"), QStringLiteral("Relais"),  QStringLiteral("Disk"),
                QStringLiteral("Window"),  QStringLiteral("MsgCome"), QStringLiteral("MsgGoes"),
                QStringLiteral("MsgQuit"), QStringLiteral("Comment")};
    // The first six columns match those of ERRORMSG because messageHead fills them for both
    // sheets.
    case ExchangeSheet::STATUSMSG:
        return {QStringLiteral("Name"),      QStringLiteral("Group1"),      QStringLiteral("Text"),
                QStringLiteral("BitOffset"), QStringLiteral("ErrorNumber"), QStringLiteral("Prio"),
                QStringLiteral("Printer"),   QStringLiteral("Window"),      QStringLiteral("MsgCome"),
                QStringLiteral("MsgGoes"),   QStringLiteral("Comment")};
    }
    return {};
}

const WorkbookTableDef& exchangeSheetDef(ExchangeSheet sheet)
{
    // Indexed by enum value, not by tab position, so the tab order can change freely.
    // c_ExchangeSheetOrder must still name every sheet, or its entry stays an empty definition,
    // and a sixth sheet needs a larger array.
    static const std::array<WorkbookTableDef, 5> defs = [] {
        std::array<WorkbookTableDef, 5> all;
        for (ExchangeSheet s : c_ExchangeSheetOrder)
            all[size_t(s)] = makeDef(exchangeTableName(s), exchangeColumnNames(s));
        return all;
    }();
    return defs[size_t(sheet)];
}

const WorkbookTableDef& genericSheetDef()
{
    static const WorkbookTableDef def = [] {
        QStringList columns;
        // Gives 26 columns, the number c_GenericColumnCount states and the overload below relies
        // on.
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            columns.append(QStringLiteral("Column") + QLatin1Char(letter));
        return makeDef(QStringLiteral("VEXCEL$"), columns);
    }();
    return def;
}

WorkbookTableDef genericSheetDef(const QString& tableName, const QStringList& columnNames)
{
    // Works on a copy, so the shared generic definition keeps its own names.
    WorkbookTableDef def = genericSheetDef();
    def.tableName = tableName;
    // The cap means resize only ever shrinks the 26 fields: 3 names leave 3 fields, 30 names leave
    // 26 and the last four are ignored. The fields kept retain their size of 255.
    const int count = std::min<int>(int(columnNames.size()), c_GenericColumnCount);
    def.fields.resize(count);
    for (int i = 0; i < count; ++i)
        def.fields[i].name = u'[' + columnNames[i] + u']';
    return def;
}
