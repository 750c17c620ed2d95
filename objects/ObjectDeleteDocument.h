#pragma once
// What deleting objects needs of a project document: its database, record sets, name
// lists and project-info record, the views that may show a page, and the few neighbours a
// delete calls (language texts, the PLC-variable sheet). The project document provides it
// (document/); tests may provide their own.
#include <QtGlobal>

#include <memory>

class CDaoUserRecordset;
class CDAOStructSet;
class CNameList;
struct svCommon;
namespace dao {
class Database;
}

// Releases of referenced objects, kept until Commit writes them to the use counters.
class ObjectUseCounts {
public:
    virtual ~ObjectUseCounts() = default;
    // One use less on (type letter, id); noted, not yet written. 0 or -1.
    virtual int RemoveUse(qint16 type, long id) = 0;
    // Writes the noted releases. 0 or -1.
    virtual int Commit() = 0;
};

class ObjectDeleteDocument {
public:
    virtual ~ObjectDeleteDocument() = default;

    // Null while no project is loaded.
    virtual dao::Database* GetProjectDatabase() = 0;
    // The document's record set of a table code (low byte); null for others.
    virtual CDaoUserRecordset* GetRecordsetForType(int code) = 0;
    // The counting record set of a counted table code; null for others.
    virtual CDAOStructSet* GetStructSetForType(int code) = 0;
    // The name list of an object kind; null for kinds without one.
    virtual CNameList* GetNameListForType(int code) = 0;
    // The recipe variable list work table (VRMIBLIST); null without a project.
    virtual CDaoUserRecordset* GetRecipeListSet() = 0;
    // The recipe pages record (VRECTEMP); null without a project or while the project has
    // no such table (no recipe was stored for a graphic panel).
    virtual CDaoUserRecordset* GetRecipePagesSet() = 0;
    // The project-info record as the document holds it; null without a project.
    virtual svCommon* GetProjectInfo() = 0;
    // A fresh use-count buffer on this document.
    virtual std::unique_ptr<ObjectUseCounts> NewUseCounts() = 0;

    // True when an editor shows the page or print record (it is brought to the front).
    virtual bool ActivateViewForPage(qint32 id) = 0;
    // Removes the texts of a language (1..32); 0 done, anything else refused or failed.
    virtual int DeleteLanguageTexts(int language, bool ask) = 0;
    // Deletes a PLC connection through its sheet and returns the sheet's result.
    virtual int DeletePlcVariable(qint32 id, bool interactive) = 0;
};
