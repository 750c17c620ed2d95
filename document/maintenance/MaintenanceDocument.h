#pragma once
// What the use counters, the function buffer and the consistency update need of a
// project document: its database, its record sets by table code and the in-memory
// project-info record. The project document provides it; tests and tools may provide
// their own over a project file.
class CDaoUserRecordset;
class CDAOStructSet;
struct svCommon;
namespace dao {
class Database;
}

class MaintenanceDocument {
public:
    virtual ~MaintenanceDocument() = default;

    // The open project database; null while no project is loaded.
    virtual dao::Database* GetProjectDatabase() = 0;
    // The document's record set of the table with that code (low byte); null for others.
    virtual CDaoUserRecordset* GetRecordsetForType(int code) = 0;
    // The counting record set of a counted table code (low byte); null for others.
    virtual CDAOStructSet* GetStructSetForType(int code) = 0;
    // The project-info record as the document holds it; null without a project.
    virtual svCommon* GetProjectInfo() = 0;
};
