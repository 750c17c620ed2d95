#pragma once
// What the object import needs of the open project (the target): its database, record
// sets and folders, new ids, the kind names, the removal of a same-named object it
// replaces, and the recount afterwards. The project document provides it (document/);
// tests fake it.
#include "ExportDocument.h"

#include <QString>
#include <QtGlobal>

class ImportDocument : public ExportDocument {
public:
    // The next master id; -1 when it cannot be had.
    virtual qint32 GetNewMasterID() = 0;
    // Folder of Project.ini and "Grafic"; the program folder.
    virtual QString GetProjectFolder() = 0;
    virtual QString GetProgramFolder() = 0;
    // Display name of an object kind.
    virtual QString GetTypeName(int code) = 0;
    // The stored counter of an object set to 0.
    virtual void ResetUse(int code, long id) = 0;
    // Removes an object as the object list does (asking first); 1 deleted.
    virtual int DeleteByTable(int code, long id, bool ask) = 0;
    // After a rolled-back import: the project-info record and the cached names and sets
    // are read again.
    virtual void ReloadAfterRollback() = 0;
    // The consistency update; 0 done.
    virtual int RunConsistencyUpdate() = 0;
};
