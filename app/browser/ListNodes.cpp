/*
 * Maps a tree node type to the fixed description its object list is built from. Station nodes are
 * a range and are handled before the switch; the other types have a case of their own or share
 * one. Node types that share a table, such as the page nodes, get the same rows' source here and
 * are told apart later by ListMembership.
 */
#include "ListNodes.h"

#include "ProjectSchema.h"

namespace {

// The default mask 0x38 is 0x08 + 0x10 + 0x20, so a node allows new, delete and properties unless
// its case passes a smaller one.
ListNodeSpec objects(const TableDefinition& table, int code, int layout, unsigned captions, short viewType,
                     quint16 mask = 0x38, int dialogKind = 0)
{
    ListNodeSpec spec;
    spec.kind = ListNodeKind::Objects;
    spec.table = &table;
    spec.code = code;
    spec.layout = layout;
    spec.captionList = captions;
    spec.viewType = viewType;
    spec.commandMask = mask;
    spec.displayDialogKind = dialogKind;
    return spec;
}

}  // namespace

ListNodeSpec ListNodeFor(int nodeType)
{
    if (nodeType >= 30 && nodeType <= 51) {
        ListNodeSpec spec = objects(VSTATION_Def, 146, 16, 41838, 1);
        spec.stationList = true;
        spec.firstSortColumn = 1;
        return spec;
    }
    switch (nodeType) {
    case 2: return objects(VERRORMSG_Def, 'E', 1, 41820, 10, 0x38, 4);
    case 3: return objects(VSTATUSMSG_Def, 'F', 2, 41821, 10, 0x38, 14);
    case 4: return objects(VSYSTEMMSG_Def, 'I', 3, 41822, 10, 0x38, 3);
    case 5: {
        ListNodeSpec spec = objects(VFTAST_Def, 'P', 9, 41823, 8);
        spec.firstSortColumn = 1;
        return spec;
    }
    case 6:
    case 7: return objects(VFTAST_Def, 'P', 18, 41824, 8);
    case 8:
    case 9:
    case 58: return objects(VFTAST_Def, 'P', 18, 41824, 8, 0x38, 5);
    case 10:
    case 11: return objects(VPRINTRECORD_Def, 'Z', 20, 41843, 8);
    case 13:
    case 14: return objects(VTMIB_Def, 'T', 10, 41829, 7);
    case 15:
    case 16: return objects(VGMIB_Def, 'G', 11, 41829, 1);
    case 17: return objects(VBMIB_Def, 'B', 12, 41830, 1);
    case 18: return objects(VPMIB_Def, 'p', 24, 41839, 1);
    case 19: return objects(VHMIB_Def, 'H', 13, 41831, 1);
    case 20: return objects(VDMIB_Def, 'D', 23, 41846, 6);
    case 22: return objects(VDMIB_Def, 'D', 4, 41832, 6);
    case 23: return objects(VAMIB_Def, 'A', 5, 41833, 1);
    case 24: return objects(VCURVE_Def, 'C', 7, 41834, 1);
    case 25: return objects(VSMIB_Def, 'S', 6, 41835, 1);
    case 26: return objects(VCOLLECTION_Def, 'N', 22, 41845, 1);
    // 0x30 leaves out new (0x08): entries can be deleted and edited but not added.
    case 27: return objects(VPC_Def, 'U', 14, 41836, 1, 0x30);
    case 28: return objects(VRECIPE_Def, 'R', 19, 41842, 1);
    case 29: return objects(VDRIVER_Def, 'V', 15, 41837, 1);
    // Only properties (0x20) is allowed, neither new nor delete.
    case 55: return objects(VFASTKEY_Def, 'M', 17, 41840, 1, 0x20);
    case 56: return objects(VLNGUDEFTAB_Def, 'L', 8, 41841, 3);
    case 57: return objects(VGROUP_Def, 'X', 21, 41844, 1);
    case 54: {
        // The table stays null and the mask 0, so BuildListSetup fills no layout for this node and
        // returns false.
        ListNodeSpec spec;
        spec.kind = ListNodeKind::Passwords;
        return spec;
    }
    default: return ListNodeSpec();
    }
}
