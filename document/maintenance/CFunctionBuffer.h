#pragma once
// One object's function in memory while an editor works on it: the function record
// (VFUNCT row with [Index] 0) and its parameter entries ([Index] 1, 2, ...), written back
// under the object's id. The objects named in the parameter texts keep their use counts
// right: loading registers one release per reference, saving one use, so that applying
// the changes moves only what really changed.
//
//     CFunctionBuffer function(doc);
//     function.Load(pageId);
//     function.Function()->FktParameter = "A6;T7";   // the editor's change
//     function.Save(pageId);                          // A5 -> A6 moves one use
#include "DocumentMaintenance.h"
#include "SchemaPages.h"
#include "UseCountChanges.h"

#include <memory>
#include <vector>

class CDaoUserRecordset;

class CFunctionBuffer {
public:
    using Records = std::vector<std::unique_ptr<svFUNCT>>;

    explicit CFunctionBuffer(MaintenanceDocument* doc);
    explicit CFunctionBuffer(CVisuDoc* doc);
    ~CFunctionBuffer();
    CFunctionBuffer(const CFunctionBuffer&) = delete;
    CFunctionBuffer& operator=(const CFunctionBuffer&) = delete;

    // Set by Clear while there are entries: the next Save adds new records.
    int IsCleared() const { return m_cleared; }
    // A new function record when there is none: [State] 64, everything else 0 or empty.
    void CreateEmpty();
    // Reads the function and its entries of an object; 0, or the failing read's result.
    int Load(long id);
    // Writes the function and entries under the object id and deletes what was removed;
    // the sum of the write and delete results (0 when all went well).
    int Save(long objectId);
    // Deletes the function and all entries from the database and releases their uses.
    int Delete(long objectId);
    // Optionally saves a copy first, then empties the buffer and loads the object; 0 or -1.
    int Reload(long id, bool saveFirst);
    // Makes the buffer a copy for another object: the next Save adds new records and
    // counts every reference anew.
    void Clear();
    // Frees the entries, the removed entries and the pending use-count changes.
    void ClearLists();

    // What the editor works on.
    svFUNCT* Function() { return m_function.get(); }
    const svFUNCT* Function() const { return m_function.get(); }
    int FirstParameterNumber() const { return m_firstParameter; }
    // Set when the object loses its function: Save then deletes the function record.
    void SetDeleteMark(bool on) { m_deleteMark = on ? 1 : 0; }
    int DeleteMark() const { return m_deleteMark; }
    // In ascending [Index].
    Records& Entries() { return m_entries; }
    const Records& Entries() const { return m_entries; }
    // Takes an entry out of the list; the next Save deletes its record.
    void RemoveEntry(int index);
    // Puts a new entry in its place by [Index].
    void InsertEntry(std::unique_ptr<svFUNCT> entry);
    const Records& RemovedEntries() const { return m_removed; }
    // An entry an editor took out of its own list: the next Save deletes its record.
    void AddRemovedEntry(std::unique_ptr<svFUNCT> entry)
    {
        if (entry)
            m_removed.push_back(std::move(entry));
    }
    // Rows of these function numbers belong to another page of the object (the scaling of
    // an analog variable): they are neither loaded, nor counted, nor written back.
    void SetLeftOutNumbers(std::vector<qint32> numbers) { m_leftOut = std::move(numbers); }

    // Use-count changes registered and not applied yet.
    const UseCountChangeList& PendingChanges() const { return m_changes; }

private:
    CDaoUserRecordset* functionSet() const;
    void ParseUseCounts(const QString& text, int delta);
    void ParseEntries(int delta);
    void freeFunction();

    std::unique_ptr<svFUNCT> m_function;
    int m_firstParameter = 0;
    int m_deleteMark = 0;
    Records m_entries;
    DocumentMaintenance m_document;  // when made for the project document itself
    MaintenanceDocument* m_doc = nullptr;
    int m_cleared = 0;
    Records m_removed;
    UseCountChangeList m_changes;
    std::vector<qint32> m_leftOut;
};
