#pragma once
// What the Excel import needs of the open project: its database, new ids, its folder,
// what the panel supports, the address texts of the PLC driver, the removal of a
// message it replaces, and the list refresh afterwards. The project document provides
// it (document/); tests fake it.
#include "ExcelImportRows.h"

#include <QList>
#include <QString>
#include <QtGlobal>

struct svDRIVER;
struct svPC;
namespace dao {
class Database;
}

// What the address text of a PLC connection is built from besides the record.
struct ImportAddressContext {
    qint16 stationNo = 0;
    QString stationName;
    const svDRIVER* driver = nullptr;
    qint16 triggerLength = 0;
    qint16 dataType = -1;
};

class ExcelImportDocument {
public:
    virtual ~ExcelImportDocument() = default;
    virtual dao::Database* GetProjectDatabase() = 0;
    // The next master id; -1 when it cannot be had.
    virtual qint32 GetNewMasterID() = 0;
    // Many new ids in one run: between the two the ids come from memory; the end stores
    // the counter, inside the run's transaction. False when it cannot be stored.
    virtual void BeginNewIds() {}
    virtual bool EndNewIds() { return true; }
    // Folder of Project.ini, with a trailing separator.
    virtual QString GetProjectFolder() = 0;
    // The document's current language, 1 to 32.
    virtual int CurrentLanguage() = 0;
    // The current device's support value for the kind; above 0 when the panel has it.
    virtual int KindSupport(ImportKind kind) = 0;
    // The message attribute bits the panel supports (error or status messages).
    virtual unsigned MessageFlagMask(ImportKind kind) = 0;
    // Which kinds an import handles now (ExchangeKindBit).
    virtual int ExchangeKindMask() = 0;
    // The address text of a PLC connection for the driver's protocol type.
    virtual QString AddressText(int protocolType, const svPC& pc, const ImportAddressContext& context) = 0;
    // Removes an error ('E') or status ('F') message with everything it owns; 1 done.
    virtual int DeleteMessage(int code, qint32 id) = 0;
    // Shows what the import changed in the object list.
    virtual void RefreshListView() = 0;
};

// One button of an import question: its text and the answer it gives.
struct ExcelImportAnswer {
    QString text;
    int value = 0;
};

// Asks the import's questions (the question dialog in the program, a script in tests).
class ExcelImportQuestions {
public:
    virtual ~ExcelImportQuestions() = default;
    // The answer of the pressed button; -1 for cancel.
    virtual int Ask(const QString& caption, const QString& text, const QList<ExcelImportAnswer>& answers) = 0;
};
