/*
 * Maps numeric table codes to the table definitions of a project, lists the definitions of the
 * project schema and probes whether a coded table holds data. The probe takes its definition from
 * the code table, binds and opens the caller's record set as needed, and leaves it open when the
 * table is usable.
 */
#include "TableCodes.h"

#include "CDaoUserRecordset.h"
#include "ProjectSchema.h"

// Letter case counts: 'D' is VDMIB and 'd' is VDMIB_TEXT. The pairs are not regular, though: the
// text table of 'I' is 'o', while 'i' is VIDTAB, and 'p' has nothing to do with 'P'. Codes without
// a case, such as 'K' or 137, give null, so callers must test the result.
const TableDefinition* TableDefinitionOfCode(int code)
{
    switch (code) {
    case 'A':
        return &VAMIB_Def;
    case 'B':
        return &VBMIB_Def;
    case 'C':
        return &VCURVE_Def;
    case 'D':
        return &VDMIB_Def;
    case 'E':
        return &VERRORMSG_Def;
    case 'F':
        return &VSTATUSMSG_Def;
    case 'G':
        return &VGMIB_Def;
    case 'H':
        return &VHMIB_Def;
    case 'I':
        return &VSYSTEMMSG_Def;
    case 'J':
        return &VESC_Def;
    case 'L':
        return &VLNGUDEFTAB_Def;
    case 'M':
        return &VFASTKEY_Def;
    case 'O':
        return &VPORT_Def;
    case 'P':
        return &VFTAST_Def;
    case 'R':
        return &VRECIPE_Def;
    case 'S':
        return &VSMIB_Def;
    case 'T':
        return &VTMIB_Def;
    case 'U':
        return &VPC_Def;
    case 'V':
        return &VDRIVER_Def;
    case 'W':
        return &VWINDOW_Def;
    case 'X':
        return &VGROUP_Def;
    case 'Y':
        return &VSPC_Def;
    case 'Z':
        return &VPRINTRECORD_Def;
    case 'd':
        return &VDMIB_TEXT_Def;
    case 'e':
        return &VERRORMSG_TEXT_Def;
    case 'h':
        return &VHEADLINE_TEXT_Def;
    case 'i':
        return &VIDTAB_Def;
    case 'o':
        return &VSYSTEMMSG_TEXT_Def;
    case 'p':
        return &VPMIB_Def;
    case 's':
        return &VSTATUSMSG_TEXT_Def;
    case 't':
        return &VTMIB_TEXT_Def;
    // From here on the codes exceed the range of a signed char. They have to travel as a wider
    // integer, or 129 would arrive as -127 and find nothing.
    case 129:
        return &VELEMENTLIST_Def;
    case 130:
        return &VMIBLIST_Def;
    case 131:
        return &VFUNCT_Def;
    case 132:
        return &VMULTIPLEX_Def;
    case 133:
        return &VCONDITION_Def;
    case 134:
        return &VCOLOR_Def;
    case 135:
        return &VSCAL_Def;
    case 136:
        return &VSOFTKEY_Def;
    case 138:
        return &VSTAPAG_Def;
    case 139:
        return &VSTAGRAF_Def;
    case 140:
        return &VSTALINE_Def;
    case 141:
        return &VFIELD_Def;
    case 142:
        return &VTMIBTAB_Def;
    case 143:
        return &VGMIBTAB_Def;
    case 144:
        return &VDDIB_Def;
    case 145:
        return &VHCURVE_Def;
    case 146:
        return &VSTATION_Def;
    default:
        return nullptr;
    }
}

std::span<const TableDefinition* const> ProjectSchemaDefinitions()
{
    // The array is static because the returned span only refers to it. It holds addresses, not
    // copies, so it does not depend on the definitions being initialised first. Each table with a
    // code is listed, along with some that have none, such as VCOMMON, VRECTEMP and the EXPORT
    // tables.
    static const TableDefinition* const all[] = {
        &VCOMMON_Def,
        &VLNGUDEFTAB_Def,
        &VLISTSTRUCT_Def,
        &VHEADLINE_TEXT_Def,
        &VERRORMSG_TEXT_Def,
        &VSTATUSMSG_TEXT_Def,
        &VSYSTEMMSG_TEXT_Def,
        &VDMIB_TEXT_Def,
        &VTMIB_TEXT_Def,
        &VIDTAB_Def,
        &EXPORT_DMIB_TEXT_Def,
        &EXPORT_HEADLINE_TEXT_Def,
        &EXPORT_ERRORMSG_TEXT_Def,
        &EXPORT_STATUSMSG_TEXT_Def,
        &EXPORT_SYSTEMMSG_TEXT_Def,
        &EXPORT_TMIB_TEXT_Def,
        &EXPORT_STAPAG_Def,
        &VAMIB_Def,
        &VDMIB_Def,
        &VSMIB_Def,
        &VMULTIPLEX_Def,
        &VMIBLIST_Def,
        &VCOLLECTION_Def,
        &VELEMENTLIST_Def,
        &VGROUP_Def,
        &VTMIB_Def,
        &VTMIBTAB_Def,
        &VGMIB_Def,
        &VGMIBTAB_Def,
        &VBMIB_Def,
        &VPMIB_Def,
        &VSCAL_Def,
        &VHMIB_Def,
        &VHCURVE_Def,
        &VCURVE_Def,
        &VSPC_Def,
        &VFTAST_Def,
        &VDDIB_Def,
        &VFIELD_Def,
        &VSTAPAG_Def,
        &VSTAGRAF_Def,
        &VSTALINE_Def,
        &VSOFTKEY_Def,
        &VWINDOW_Def,
        &VCOLOR_Def,
        &VCONDITION_Def,
        &VFUNCT_Def,
        &VERRORMSG_Def,
        &VSTATUSMSG_Def,
        &VSYSTEMMSG_Def,
        &VRECIPE_Def,
        &VRECTEMP_Def,
        &VRMIBLIST_Def,
        &VPRINTRECORD_Def,
        &VFASTKEY_Def,
        &VESC_Def,
        &VPC_Def,
        &VSTATION_Def,
        &VPORT_Def,
        &VDRIVER_Def,
    };
    return all;
}

// Returns 0 when the table can be used, -1 for an unknown code or a missing set, 1 when the table
// does not exist and 2 when it has fewer than two records. A failed Open passes its own code
// through.
int TestOpen(qint16 code, dao::Database* db, CDaoUserRecordset* set)
{
    const TableDefinition* definition = TableDefinitionOfCode(code);
    if (!definition || !set)
        return -1;
    if (set->IsOpen()) {
        // A set already open on the wanted table is accepted at once, without counting its
        // records. One open on another table is closed first.
        if (set->GetTBName() == definition->tableName())
            return 0;
        set->Close();
    }
    // Remembers who bound the set: on results 1 and 2 only a binding made here is closed again,
    // while the caller's own is left as it is.
    bool boundHere = false;
    if (!set->IsInit()) {
        set->Init(*definition, db);
        boundHere = true;
    }
    if (set->FindTable() <= 0) {
        // Creating tables is the record sets' business, not a probe's.
        if (boundHere)
            set->Close();
        return 1;
    }
    if (const int rc = set->Open(QString(), 1))
        return rc;
    // One record is not enough, as a table made by the record layer starts with a default row. On
    // success the set stays open for the caller, even if it was bound here.
    if (set->GetRecordCount() >= 2)
        return 0;
    if (boundHere)
        set->Close();
    return 2;
}
