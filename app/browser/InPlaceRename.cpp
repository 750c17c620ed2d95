/*
 * Renames the object behind a list row. ApplyInPlaceRename trims and cuts the name, drops a change
 * of letter case only, has CheckObjectName test it and then stores it in the row type of the
 * node's table. InPlaceRenameTable links the steps, since its table decides which records are
 * searched for duplicates and which row type is read and written. Stations differ throughout: they
 * are addressed by their own id instead of the key, and their symbol files are renamed after the
 * record.
 */
#include "InPlaceRename.h"

#include "CDaoUserRecordset.h"
#include "Filter.h"
#include "ObjectNameRules.h"
#include "ProjectSchema.h"
#include "RenameSymbolFiles.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <typeinfo>

namespace {

constexpr unsigned kNameNotForFiles = 39990;

// Always returns false, so a check can tell the user and refuse in one statement.
bool warn(unsigned text, const QString& name = QString())
{
    DisplayUserMessage(text, CaptionWarning, MessageBox::Ok | MessageBox::IconWarning, name);
    return false;
}

// Reads the row, sets its name and writes it back, in the row type of its table.
template <class Row>
int storeName(CDaoUserRecordset& set, qint32 key, bool byId, const QString& name)
{
    // The whole row is read first, so that writing it back changes the name and leaves the other
    // fields as they were.
    Row row;
    const int rc = byId ? set.Read_ID(key, &row) : set.Read(key, &row);
    if (rc != 0)
        return rc;
    row.Name = name;
    return set.Write(key, &row);
}

template <class... Rows>
int storeNameAs(const TableDefinition& table, CDaoUserRecordset& set, qint32 key, bool byId, const QString& name)
{
    // The fold compares the table's record type with each type in Rows and stops at the first
    // match, whose result replaces -4. Without a match -4 remains, which the caller treats as a
    // failure.
    int rc = -4;
    (void)((table.recordType() == typeid(Rows) ? (rc = storeName<Rows>(set, key, byId, name), true) : false) || ...);
    return rc;
}

}  // namespace

const TableDefinition* InPlaceRenameTable(int nodeType)
{
    // Node types 30 to 51 all list stations and share one table.
    if (nodeType >= 30 && nodeType <= 51)
        return &VSTATION_Def;
    switch (nodeType) {
    case 2: return &VERRORMSG_Def;
    case 3: return &VSTATUSMSG_Def;
    case 4: return &VSYSTEMMSG_Def;
    case 5:
    case 6:
    case 8:
    case 9: return &VFTAST_Def;
    case 10:
    case 11: return &VPRINTRECORD_Def;
    case 13:
    case 14: return &VTMIB_Def;
    case 15:
    case 16: return &VGMIB_Def;
    case 17: return &VBMIB_Def;
    case 18: return &VPMIB_Def;
    case 19: return &VHMIB_Def;
    case 20:
    case 22: return &VDMIB_Def;
    case 23: return &VAMIB_Def;
    case 24: return &VCURVE_Def;
    case 25: return &VSMIB_Def;
    case 26: return &VCOLLECTION_Def;
    case 27: return &VPC_Def;
    case 28: return &VRECIPE_Def;
    case 29: return &VDRIVER_Def;
    case 56: return &VLNGUDEFTAB_Def;
    default: return nullptr;
    }
}

int InPlaceNameColumn(int nodeType) { return nodeType == 5 || (nodeType >= 30 && nodeType <= 51) ? 1 : 0; }

bool CheckObjectName(const RenameRequest& request, const QString& name)
{
    const NameRuleResult rules = CheckNameRules(name, false, false);
    const QString& trimmed = rules.name;
    if (rules.message != 0)
        return warn(rules.message, trimmed);
    const bool station = request.nodeType >= 30 && request.nodeType <= 51;
    // A station's name names its symbol files.
    if (station && !StationNameFitsFileName(trimmed))
        return warn(kNameNotForFiles, trimmed);

    const TableDefinition* table = InPlaceRenameTable(request.nodeType);
    // ApplyInPlaceRename makes the same test earlier and reports Failed, so there this silent
    // false is not mistaken for a refusal.
    if (!table || !request.db)
        return false;
    CDaoUserRecordset set(*table, request.db);
    set.SetDisplayMode(0);
    dao::Filter other = dao::Filter::equals(u"[Name]", trimmed);
    // Station names need to differ only under the same parent: "Pump" under parent 3 does not
    // block "Pump" under parent 4. The row's own [ID] is left out, or it could match itself.
    if (station)
        other = other && dao::Filter::equals(u"[ParentID]", request.key) &&
                dao::Filter::where(u"[ID]", dao::Compare::NotEqual, request.id);
    else
        other = other && dao::Filter::where(table->bracketedName(0), dao::Compare::Greater, 0) &&
                dao::Filter::where(table->bracketedName(0), dao::Compare::NotEqual, request.key);
    // A result of 0 means that another object with this name was found.
    if (set.Find(other) == 0)
        return warn(TextNameUsed, trimmed);
    return true;
}

RenameOutcome ApplyInPlaceRename(const RenameRequest& request)
{
    // Cut to 31 characters before the comparison and the checks, so they see exactly the name that
    // would be stored.
    const QString name = request.newName.trimmed().left(kObjectNameLength);
    // "Pump" to "PUMP" counts as unchanged and is not stored.
    if (name.compare(request.oldName, Qt::CaseInsensitive) == 0)
        return RenameOutcome::Unchanged;
    const TableDefinition* table = InPlaceRenameTable(request.nodeType);
    if (!table || !request.db)
        return RenameOutcome::Failed;
    if (!CheckObjectName(request, name))
        return RenameOutcome::Refused;

    CDaoUserRecordset set(*table, request.db);
    const bool station = table == &VSTATION_Def;
    if (station && request.id <= 0)
        return RenameOutcome::Failed;
    // A station's key is its parent's, shared by its siblings, so the record is read and written
    // by its [ID].
    const qint32 key = station ? request.id : request.key;
    const int rc = storeNameAs<svERRORMSG, svSYSTEMMSG, svFTAST, svPRINTRECORD, svTMIB, svGMIB, svBMIB, svPMIB,
                               svHMIB, svDMIB, svAMIB, svCURVE, svSMIB, svCOLLECTION, svPC, svRECIPE, svDRIVER,
                               svSTATION, svLNGUDEFTAB>(*table, set, key, station, name);
    if (rc != 0)
        return RenameOutcome::Failed;
    // Runs only after the record is stored, so a failed write leaves the files under the old name.
    if (station)
        RenameSymbolFiles(SymbolBasePath(request.projectFolder, request.oldName),
                          SymbolBasePath(request.projectFolder, name));
    return RenameOutcome::Stored;
}
