/*
 * Describes the worksheets of the variable and message lists as table definitions, one function
 * per sheet. Each function builds its definition through sheet() on the first call and returns the
 * same object afterwards.
 */
#include "ExcelExportSheets.h"

#include <initializer_list>

namespace {

// Fields are appended in the order given, so the order of a list is the column order of its
// definition. Every field gets the same 255.
WorkbookTableDef sheet(const char* table, std::initializer_list<const char*> fields)
{
    WorkbookTableDef def;
    def.tableName = QString::fromLatin1(table);
    for (const char* field : fields)
        def.fields.append(WorkbookFieldDef{QString::fromLatin1(field), 255});
    return def;
}

}  // namespace

const WorkbookTableDef& ExcelSheetDMIB()
{
    // The static object is built once and lasts until the program ends, so callers may keep the
    // reference.
    static const WorkbookTableDef def =
        sheet("DMIB$", {"[Name]", "[Group1]", "[Mode]", "[Text_0]", "[Text_1]", "[Adr_Base]", "[Adr_Offs]",
                        "[Adr_Bit]", "[Adr_Type]", "[Adr_Frmt]", "[Comment]"});
    return def;
}

const WorkbookTableDef& ExcelSheetAMIB()
{
    static const WorkbookTableDef def =
        sheet("AMIB$", {"[Name]", "[Group1]", "[Mode]", "[Type]", "[Oplaus]", "[Uplaus]", "[DecimalSet]",
                        "[Adr_Base]", "[Adr_Offs]", "[Adr_Bit]", "[Adr_Type]", "[Adr_Frmt]", "[Comment]"});
    return def;
}

const WorkbookTableDef& ExcelSheetSMIB()
{
    // The five [Adr_...] fields and the closing [Comment] stand in the same order as in the DMIB
    // and AMIB sheets.
    static const WorkbookTableDef def =
        sheet("SMIB$", {"[Name]", "[Group1]", "[Mode]", "[DefStr]", "[Length]", "[Adr_Base]", "[Adr_Offs]",
                        "[Adr_Bit]", "[Adr_Type]", "[Adr_Frmt]", "[Comment]"});
    return def;
}

const WorkbookTableDef& ExcelSheetERRORMSG()
{
    static const WorkbookTableDef def =
        sheet("ERRORMSG$", {"[Name]", "[Group1]", "[Text]", "[BitOffset]", "[ErrorNumber]", "[Prio]", "[Hupe]",
                            "[Lampe]", "[Quit]", "[Printer]", "[Relais]", "[Disk]", "[Window]", "[MsgCome]",
                            "[MsgGoes]", "[MsgQuit]", "[Comment]"});
    return def;
}

const WorkbookTableDef& ExcelSheetSTATUSMSG()
{
    // Not the same layout as ERRORMSG: [Hupe], [Lampe], [Quit], [Relais], [Disk] and [MsgQuit] are
    // absent, leaving 11 of 17 fields. From [Hupe] on, positions therefore differ, and [Printer]
    // is seventh here but tenth there.
    static const WorkbookTableDef def =
        sheet("STATUSMSG$", {"[Name]", "[Group1]", "[Text]", "[BitOffset]", "[ErrorNumber]", "[Prio]", "[Printer]",
                             "[Window]", "[MsgCome]", "[MsgGoes]", "[Comment]"});
    return def;
}
