#pragma once
// What the clipboard payload, its collectors and the paste memory need of a project
// document. The project document implements it (document/DocumentClipboard); tests
// implement it over a project database made in code.
#include "TableSets.h"

#include <memory>

#include <QString>

class CDAOColorSet;
class ClipRowCache;
class CDAOConditionSet;
class CDaoUserRecordset;
class TableDefinition;
namespace dao {
class Database;
}

class ClipboardDocument {
public:
    ClipboardDocument();
    virtual ~ClipboardDocument();
    ClipboardDocument(const ClipboardDocument&) = delete;
    ClipboardDocument& operator=(const ClipboardDocument&) = delete;

    // The open project database; null without a project.
    virtual dao::Database* database() = 0;
    // Absolute path of the project database.
    virtual QString databasePath() const = 0;
    // The project name: the database file name without its extension.
    virtual QString projectName() const = 0;
    // The project folder beside the database, ending with a separator.
    virtual QString projectFolder() const = 0;
    // Family of the target device: 1 TEXT, 2 GRAPHIC, 3 VISU, 4 IPC; 0 without one.
    virtual int deviceFamily() const = 0;
    // True when the target device's description offers objects of that kind (the kinds the
    // project tree shows): a paste takes such a kind whatever the family. False without a
    // description to ask.
    virtual bool deviceOffersKind(int /*kind*/) const { return false; }
    // The project's current language, 1 to 32.
    virtual int currentLanguage() const = 0;
    // The document's condition groups (VCONDITION); null without a project.
    virtual CDAOConditionSet* conditionSet() = 0;
    // The document's shared colour store (VCOLOR); null without a project.
    virtual CDAOColorSet* colorSet() = 0;
    // A new object id from the project's master-id counter; -1 on failure.
    virtual qint32 GetNewMasterID() = 0;
    // One more use of the object (type letter, id) in its [UseCount], at once; letters
    // without a counter and ids of 0 or less count nothing. 0, or -1 on failure.
    virtual int AddUse(int typeLetter, qint32 id) = 0;
    // One use fewer, at once, never below 0; as AddUse otherwise. A document that keeps no
    // counters (a copy's source) releases nothing.
    virtual int ReleaseUse(int /*typeLetter*/, qint32 /*id*/) { return 0; }

    // Set while a long operation (copy, paste, delete, where-used) runs on the
    // document; close, paste, cut, delete and where-used are refused meanwhile.
    virtual void setBusy(bool busy) = 0;
    virtual bool isBusy() const = 0;

    // A record set of the table on the project database, made on first use and kept
    // (database errors are silent on it). Null without a database.
    CDaoUserRecordset* tableSet(const TableDefinition& def);

    // From now on, rows the collectors read are kept and read once: for a copy, which
    // writes nothing while this document lives.
    void keepRowsRead();
    // The rows kept since keepRowsRead(); null before.
    ClipRowCache* rowsRead() { return m_rowsRead.get(); }

private:
    TableSets m_sets;
    std::unique_ptr<ClipRowCache> m_rowsRead;
};

// The string that names the project a payload comes from: the absolute folder of the
// database and the project name. A paste compares it exactly to tell the same project.
QString SourceProjectString(const QString& databasePath, const QString& projectName);
inline QString SourceProjectString(const ClipboardDocument& document)
{
    return SourceProjectString(document.databasePath(), document.projectName());
}
