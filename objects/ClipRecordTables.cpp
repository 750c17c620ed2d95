/*
 * Turns the numeric code of a clipboard element into its table, and into an empty record of the
 * type that table stores. ClipTableDefinition holds the one mapping from codes to tables; the
 * decoder test and the record factory both build on it. A new code therefore needs an entry there,
 * and its record type must also be in the list in typeMaker, or MakeClipRecord returns null for
 * it.
 */
#include "ClipRecordTables.h"

#include "ArrayRecords.h"
#include "ProjectSchema.h"

#include <array>
#include <utility>

// Several codes can share a table, as 13, 14 and 126 do, so a table cannot be turned back into a
// single code.
const TableDefinition* ClipTableDefinition(int code)
{
    if (code >= 30 && code <= 51)
        return &VSTATION_Def;
    switch (code) {
    case 2: return &VERRORMSG_Def;
    case 3: return &VSTATUSMSG_Def;
    case 4: return &VSYSTEMMSG_Def;
    case 5: case 6: case 7: case 8: case 9: return &VFTAST_Def;
    case 10: case 11: return &VPRINTRECORD_Def;
    case 13: case 14: case 126: return &VTMIB_Def;
    case 15: case 16: case 124: return &VGMIB_Def;
    case 17: return &VBMIB_Def;
    case 18: return &VPMIB_Def;
    case 19: return &VHMIB_Def;
    case 20: case 22: return &VDMIB_Def;
    case 23: return &VAMIB_Def;
    case 24: return &VCURVE_Def;
    case 25: return &VSMIB_Def;
    case 26: return &VCOLLECTION_Def;
    case 27: return &VPC_Def;
    case 28: return &VRECIPE_Def;
    case 29: return &VDRIVER_Def;
    case 55: return &VFASTKEY_Def;
    case 56: return &VLNGUDEFTAB_Def;
    case 57: return &VGROUP_Def;
    case 117: return &VSTAGRAF_Def;
    case 118: return &VFIELD_Def;
    case 119: return &VDDIB_Def;
    case 120: return &VFUNCT_Def;
    case 121: return &VCOLOR_Def;
    case 122: return &VSTALINE_Def;
    case 123: return &VDMIB_TEXT_Def;
    case 125: return &VGMIBTAB_Def;
    case 127: return &VTMIBTAB_Def;
    case 128: return &VTMIB_TEXT_Def;
    case 129: return &VERRORMSG_TEXT_Def;
    case 130: return &VSYSTEMMSG_TEXT_Def;
    case 131: return &VSTATUSMSG_TEXT_Def;
    case 132: return &VHEADLINE_TEXT_Def;
    case 133: return &VSTAPAG_Def;
    case 134: return &VSOFTKEY_Def;
    case 135: return &VSPC_Def;
    case 136: return &VIDTAB_Def;
    case 137: return &VMIBLIST_Def;
    case 140: return &VSCAL_Def;
    case 141: return &VHCURVE_Def;
    case 152: return &VMULTIPLEX_Def;
    case 153: return &VRECTEMP_Def;
    case 154: return &VRMIBLIST_Def;
    case 155: return &VCONDITION_Def;
    default: return nullptr;
    }
}

// A code added to the table mapping counts as decodable at once unless it is excluded here.
bool ClipCodeHasDecoder(int code)
{
    if (code == 29 || code == 135 || (code >= 30 && code <= 51))
        return false;
    return ClipTableDefinition(code) != nullptr;
}

// Exactly these four values are markers; 203 to 205 give false.
bool IsClipMarker(int code)
{
    return code == ClipMarker::Open || code == ClipMarker::UpperLimit || code == ClipMarker::Close
        || code == ClipMarker::FieldRefs;
}

namespace {

using RecordMaker = std::shared_ptr<void> (*)();

// The shared pointer remembers how to destroy a Row even though its type is void, so callers need
// not know the type to release it.
template <class Row>
std::shared_ptr<void> makeRecord()
{
    return std::make_shared<Row>();
}

// The maker of the first record type that the definition maps to.
template <class... Rows>
RecordMaker makerOf(const TableDefinition& def)
{
    // The fold stops at the first type that matches, and found stays null if none does.
    RecordMaker found = nullptr;
    (void)((def.recordType() == typeid(Rows) ? (found = &makeRecord<Rows>, true) : false) || ...);
    return found;
}

// Lists the record type of each table that has a decoder. The match is by type, so codes sharing a
// table share a maker.
RecordMaker typeMaker(const TableDefinition& def)
{
    return makerOf<svERRORMSG, svSTATUSMSG, svSYSTEMMSG, svFTAST, svPRINTRECORD, svTMIB, svGMIB, svBMIB, svPMIB, svHMIB,
                   svDMIB, svAMIB, svCURVE, svSMIB, svCOLLECTION, svPC, svRECIPE, svFASTKEY, svLNGUDEFTAB, svGROUP,
                   svSTAGRAF, svFIELD, svDDIB, svFUNCT, svColor, svSTALINE, svDMIB_TEXT, svGMIBTAB, svTMIBTAB,
                   svTMIB_TEXT, svERRORMSG_TEXT, svSYSTEMMSG_TEXT, svSTATUSMSG_TEXT, svHEADLINE_TEXT, svSTAPAG,
                   svSOFTKEY, svIDTAB, svMibList, svSCAL, svHCURVE, svMULTIPLEX, svRECTEMP, svRMIBLIST, svCondition>(def);
}

}  // namespace

std::shared_ptr<void> MakeClipRecord(int code)
{
    // The range is tested first because the code becomes an index into 256 entries.
    if (code < 0 || code > 255 || !ClipCodeHasDecoder(code))
        return nullptr;
    // A paste reads one record per element: each code's record type is looked up once.
    static const std::array<RecordMaker, 256> makers = [] {
        std::array<RecordMaker, 256> all{};
        for (int c = 0; c < 256; ++c) {
            // The decoder test also guarantees a table, so the definition can be dereferenced.
            if (ClipCodeHasDecoder(c))
                all[std::size_t(c)] = typeMaker(*ClipTableDefinition(c));
        }
        return all;
    }();
    const RecordMaker make = makers[std::size_t(code)];
    return make ? make() : nullptr;
}
