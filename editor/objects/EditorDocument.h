#pragma once
// What draw objects ask of the project: the record sets of their tables, the shared
// colour set and new object ids. The program implements it over its project document;
// tests over a database made in code.
#include <QtGlobal>

class CDAOColorSet;
class CDaoUserRecordset;

enum class EditorTable { StaLine, StaPag };

class EditorDocument {
public:
    virtual ~EditorDocument() = default;
    virtual CDaoUserRecordset* recordset(EditorTable table) = 0;
    virtual CDAOColorSet* colorSet() = 0;
    // The next id of the project's master-id counter; -1 when none can be given.
    virtual qint32 newMasterId() = 0;
};
