#pragma once
// The use-counter buffer every editor routes its reference changes through: a new use is
// written to [UseCount] at once, a dropped one only noted until Commit; Rollback takes
// the written ones back. A use dropped and taken up again within one edit never touches
// the database.
//
//     CUpdateUseCount uses(doc);
//     uses.ReplaceUse('A', oldVariable, newVariable);   // while the page exchanges data
//     ok ? uses.Commit() : uses.Rollback();
//
// Types are table code letters (the low byte counts); the 22 letters of the counted
// tables are counted, every other letter is accepted and changes nothing. Results: 0
// done, -1 failed.
#include "DocumentMaintenance.h"
#include "TypedStructArrays.h"

#include <QtGlobal>

class CDAOStructSet;

class CUpdateUseCount {
public:
    CUpdateUseCount() = default;
    explicit CUpdateUseCount(MaintenanceDocument* doc);
    explicit CUpdateUseCount(CVisuDoc* doc);
    // Writes nothing: releases still noted are dropped, written uses stay.
    ~CUpdateUseCount() = default;
    CUpdateUseCount(const CUpdateUseCount&) = delete;
    CUpdateUseCount& operator=(const CUpdateUseCount&) = delete;

    // Binds the buffer to a document and forgets every entry.
    void Begin(MaintenanceDocument* doc);
    void Begin(CVisuDoc* doc);

    // Remembers the stored counter of an object before the edit changes it; always 0.
    int TrackObject(qint16 type, long id);
    int AddUse(qint16 type, long id);
    int RemoveUse(qint16 type, long id);
    // Moves one use from (type, oldId) to (newType, newId); newType -1 means type.
    int ReplaceUse(qint16 type, long oldId, long newId, qint16 newType = -1);
    // Writes the noted releases and starts a new cycle.
    int Commit();
    // Takes back the uses written since the last cycle and drops the noted releases.
    int Rollback();
    // Sets the stored counter to 0 at once, outside the bookkeeping.
    int ResetUse(qint16 type, long id);
    // The stored counter as tracked plus the uses written in this cycle (releases not
    // yet subtracted); -1 for id <= 0, 0 for a type without counter.
    int GetUseCount(qint16 type, long id);

    static bool IsCountedType(qint16 type);

    // For a caller's own transaction: the bookkeeping as it stands, put back when that
    // transaction was rolled back (the counters in the database went back with it).
    void SaveEntries(CVUseCountArray* out) const { out->Copy(m_entries); }
    void RestoreEntries(const CVUseCountArray& saved) { m_entries.Copy(saved); }

    // The entries, for looking on (tests, diagnostics).
    const CVUseCountArray& Entries() const { return m_entries; }

private:
    svUseCount* findEntry(quint16 type, long id);
    svUseCount* entryFor(quint16 type, long id);
    CDAOStructSet* setFor(quint16 type);

    DocumentMaintenance m_document;  // when bound to the project document itself
    MaintenanceDocument* m_doc = nullptr;
    CDAOStructSet* m_lastSet = nullptr;
    quint16 m_lastType = 0;
    CVUseCountArray m_entries;
};
