#pragma once
// Copy as new: a page or a print record with every row it owns, under new ids. The
// caller has put the name the copy carries into the record; the copier gives it a new
// id, duplicates the owned rows (dynamic fields with their fields, functions and
// multiplex lists, headline, static texts in all languages, pictures, lines, soft keys
// with their functions, and the three pages of a print record), counts one more use of
// every object the copy only names, and writes it. One savepoint: a copy that fails
// leaves nothing behind.
//
//     CObjectCopier copier;
//     copier.Init(&clipboardDocument);
//     const qint32 id = copier.CopyObject('P', &page, CObjectCopier::NoConditions | CObjectCopier::NoFunctions);
#include <QtGlobal>

class ClipboardDocument;
struct svFTAST;
struct svPRINTRECORD;

class CObjectCopier {
public:
    enum Flags : int {
        NoConditions = 2,  // the copy's [DarkID] becomes 0 (the caller stores them)
        NoFunctions = 4,   // the copy's [FktID] becomes 0 (the caller stores them)
        PageSheet = 7,
    };

    void Init(ClipboardDocument* doc) { m_doc = doc; }

    // 'P' (svFTAST) or 'Z' (svPRINTRECORD); the record holds what was written. The new
    // id, or 0 when nothing was copied.
    qint32 CopyObject(int code, void* record, int flags);
    // Copies the rows one reference points to; the value the new owner's field takes.
    qint32 CopyRecordByType(int code, qint32 oldReference, qint32 newOwner);

private:
    qint32 copyPage(svFTAST& page, int flags);
    qint32 copyPrintRecord(svPRINTRECORD& record);
    // A field row under its new display item; variableCounted false for a multiplexed item.
    qint32 copyField(qint32 fieldId, qint32 newOwner, bool variableCounted);
    qint32 newId();
    void addUse(int letter, qint32 id);
    void countParameterUses(const QString& parameter);

    ClipboardDocument* m_doc = nullptr;
    int m_flags = 0;
    bool m_failed = false;  // the master-id counter or a use could not be written
};
