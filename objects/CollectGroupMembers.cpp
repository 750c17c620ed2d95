// The members of a group: every row of the object tables whose [Group1] is its name.
#include "CDelete.h"

#include "CDaoUserRecordset.h"
#include "ProgressSink.h"
#include "ProjectSchema.h"
#include "TypedStructArrays.h"

#include <memory>
#include <vector>

namespace {

constexpr int kStation = 146;

// The tables searched, in this order.
constexpr int kMemberTables[] = {'N', 'P', 'E', 'F', 'I', 'D', 'A', 'S', 'T', 'G',
                                 'B', 'p', 'H', 'C', 'M', 'Z', 'U', kStation, 'O', 'V', 'R'};

struct Search {
    const QString& name;
    const QString* newGroup;
    CMibListArray* members;
    int nextIndex;
};

// One table: members found by their [Group1], compared as the record layer compares
// text (the name is a bound value, whatever it holds). 0 or a negative search result.
template <class Row>
int searchTable(CDaoUserRecordset* set, int code, Search& search)
{
    // A table that is not there has no members; looking must not create it.
    if (set->FindTable() < 0)
        return 0;
    std::vector<Row> found;
    Row row;
    int rc = set->Find(QStringLiteral("[Group1]"), search.name, &row, true);
    while (rc == 0) {
        found.push_back(row);
        rc = set->FindNext(&row);
    }
    if (rc < 0)
        return rc;
    for (Row& member : found) {
        // A station is one row among its owner's stations: its own [ID] names it.
        qint32 memberId;
        if constexpr (std::is_same_v<Row, svSTATION>)
            memberId = member.ID;
        else
            memberId = member.CommonID;
        if (search.newGroup) {
            member.Group1 = *search.newGroup;
            qint32 key;
            if constexpr (requires { member.ID; })
                key = member.ID;
            else
                key = member.CommonID;
            if (const int written = set->Write(key, &member); written < 0)
                return written;
        }
        if (search.members) {
            svMibList entry;
            entry.Index = qint16(search.nextIndex++);
            entry.MibID = memberId;
            entry.MibType = quint8(code);
            search.members->Store(&entry);
        }
    }
    return 0;
}

int searchCode(CDaoUserRecordset* set, int code, Search& search)
{
    switch (code) {
    case 'N': return searchTable<svCOLLECTION>(set, code, search);
    case 'P': return searchTable<svFTAST>(set, code, search);
    case 'E': return searchTable<svERRORMSG>(set, code, search);
    case 'F': return searchTable<svSTATUSMSG>(set, code, search);
    case 'I': return searchTable<svSYSTEMMSG>(set, code, search);
    case 'D': return searchTable<svDMIB>(set, code, search);
    case 'A': return searchTable<svAMIB>(set, code, search);
    case 'S': return searchTable<svSMIB>(set, code, search);
    case 'T': return searchTable<svTMIB>(set, code, search);
    case 'G': return searchTable<svGMIB>(set, code, search);
    case 'B': return searchTable<svBMIB>(set, code, search);
    case 'p': return searchTable<svPMIB>(set, code, search);
    case 'H': return searchTable<svHMIB>(set, code, search);
    case 'C': return searchTable<svCURVE>(set, code, search);
    case 'M': return searchTable<svFASTKEY>(set, code, search);
    case 'Z': return searchTable<svPRINTRECORD>(set, code, search);
    case 'U': return searchTable<svPC>(set, code, search);
    case kStation: return searchTable<svSTATION>(set, code, search);
    case 'O': return searchTable<svPORT>(set, code, search);
    case 'V': return searchTable<svDRIVER>(set, code, search);
    case 'R': return searchTable<svRECIPE>(set, code, search);
    default: return 0;
    }
}

}  // namespace

int CollectGroupMembers(ObjectDeleteDocument* doc, long groupId, unsigned statusTextId, const QString* newGroup,
                        CMibListArray* members)
{
    if (!doc)
        return 1;
    CDaoUserRecordset* groups = doc->GetRecordsetForType('X');
    svGROUP group;
    const int read = groups ? groups->Read(groupId, &group) : 1;
    if (read != 0)
        return read < 0 ? read : 1;
    if (members) {
        members->SetSize(0, -1);
        svMibList self;
        self.Index = 1;
        self.MibID = qint32(groupId);
        self.MibType = 'X';
        members->Store(&self);
    }
    // Rows without a group have an empty [Group1]: they are nobody's members.
    if (group.Name.isEmpty())
        return 0;
    std::unique_ptr<ProgressSink> progress;
    if (statusTextId != 0)
        progress = startProgress(statusTextId, 20);
    Search search{group.Name, newGroup, members, 2};
    for (const int code : kMemberTables) {
        if (progress)
            progress->StepIt();
        CDaoUserRecordset* set = doc->GetRecordsetForType(code);
        if (!set)
            continue;
        if (const int rc = searchCode(set, code, search); rc < 0)
            return rc;
    }
    return 0;
}
