#pragma once
// What the language text export, import and removal need of the open project: its
// database and record sets, the colour sets, the folders and names, the identification
// stamp, new ids, a new language and the clock. The project document provides it
// (document/); tests fake it.
#include <QDateTime>
#include <QString>
#include <QtGlobal>

class CDAOColorSet;
class CDaoUserRecordset;
namespace dao {
class Database;
}

class LanguageTextDocument {
public:
    virtual ~LanguageTextDocument() = default;

    virtual dao::Database* GetProjectDatabase() = 0;
    // The document's set of a table code: h e s o d t (the text tables), i (VIDTAB),
    // L (language definitions), P (pages), 138 (VSTAPAG); null for others.
    virtual CDaoUserRecordset* GetRecordsetForType(int code) = 0;
    virtual CDAOColorSet* GetColorSet() = 0;
    // The project folder with its closing '/', and the project's name.
    virtual QString GetProjectFolder() = 0;
    virtual QString GetProjectName() = 0;
    // Where the optional template database lies (the program's projects folder).
    virtual QString GetTemplateFolder() = 0;
    virtual int GetCurrentLanguage() = 0;
    // [Anker19ID] of the project information; 0 while the project has no stamp.
    virtual qint32 GetProjectStamp() = 0;
    // Stores the stamp and saves the project; 0 saved, else the stamp is taken back.
    virtual int StampAndSave(qint32 stamp) = 0;
    // The next master id; -1 when it cannot be had.
    virtual qint32 GetNewMasterID() = 0;
    // Defines a new language through the language sheet: its number, below 1 none.
    virtual int NewLanguage() = 0;
    // After a rollback: the project information (master id) and the caches read again.
    virtual void ReloadAfterRollback() = 0;
    virtual QDateTime CurrentTime() = 0;
};
