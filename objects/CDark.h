#pragma once
// The condition records of one page or dynamic field while it is edited or copied: its
// group of VCONDITION rows ([DarkID] of the object). Saving shares an equal stored group
// instead of writing; only a newly written group counts uses.
//
//     CDark dark(document);
//     dark.Load(page.DarkID);
//     ... the condition page edits dark.records(), sets changed ...
//     if (dark.Save() == 0) page.DarkID = dark.groupId();
#include "ArrayRecords.h"

#include <vector>

class ClipboardDocument;

class CDark {
public:
    CDark() = default;
    explicit CDark(ClipboardDocument& document) : m_document(&document) {}

    // Appends the rows of a group (0 loads nothing); 0, or the read error.
    int Load(qint32 groupId);
    // Writes the list when it is changed and not empty; 0, or the write error.
    int Save();
    void Clear();
    // For a copy: changed, and every [ParentID] and [ID] 0; the number of records.
    int ClearIds();
    // One use for every variable the records name.
    void UpdateUseCounts();

    // The group after a save: [ParentID] of the first record, 0 for an empty list.
    qint32 groupId() const { return m_records.empty() ? 0 : m_records.front().ParentID; }
    bool changed() const { return m_changed; }
    void setChanged(bool changed = true) { m_changed = changed; }
    std::vector<svCondition>& records() { return m_records; }
    const std::vector<svCondition>& records() const { return m_records; }

private:
    ClipboardDocument* m_document = nullptr;
    bool m_changed = false;
    std::vector<svCondition> m_records;
};
