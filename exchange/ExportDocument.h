#pragma once
// What the object export needs of the open project: its database and record sets, and the
// members of a group. The project document provides it (document/); tests fake it.
class CDaoUserRecordset;
class CMibListArray;
namespace dao {
class Database;
}

class ExportDocument {
public:
    virtual ~ExportDocument() = default;
    virtual dao::Database* GetProjectDatabase() = 0;
    // The document's record set of a table code; null for others.
    virtual CDaoUserRecordset* GetRecordsetForType(int code) = 0;
    // The group first ([Index] 1, code X), then its members ([Index] 2, 3, ...): 0 done,
    // 1 no such group, negative a search error.
    virtual int CollectGroupMembers(long groupId, CMibListArray* members) = 0;
};
