#pragma once
// The condition records of one page or dynamic field while it is edited or copied: its
// group of VCONDITION rows ([DarkID] of the object). Saving shares an equal stored group
// instead of writing. Every object naming a group is one use of its variables, as the
// consistency update counts them, so a save moves the owner's uses from the group its
// stored row names to the one it names now, whether that group is new or shared.
//
//     CDark dark(document);
//     dark.Load(page.DarkID);
//     ... the condition page edits dark.records(), sets changed ...
//     if (dark.Save(page.DarkID) == 0) page.DarkID = dark.groupId();
#include "ArrayRecords.h"

#include <vector>

class ClipboardDocument;

class CDark {
public:
    CDark() = default;
    explicit CDark(ClipboardDocument& document) : m_document(&document) {}

    // Appends the rows of a group (0 loads nothing); 0, or the read error.
    int Load(qint32 groupId);
    // Writes the list when it is changed and not empty. named: the group the owner's stored
    // row names before this save (0 for none, as for a new or copied owner); when the list
    // ends in another group (0 for an empty one), the variables of named lose one use and
    // those of the list gain one. 0, or the write error.
    int Save(qint32 named = 0);
    void Clear();
    // For a copy: changed, and every [ParentID] and [ID] 0; the number of records.
    int ClearIds();
    // One use for every variable the records name: the tested variable and each analog or
    // digital operand.
    void UpdateUseCounts();

    // The group after a save: [ParentID] of the first record, 0 for an empty list.
    qint32 groupId() const { return m_records.empty() ? 0 : m_records.front().ParentID; }
    bool changed() const { return m_changed; }
    void setChanged(bool changed = true) { m_changed = changed; }
    std::vector<svCondition>& records() { return m_records; }
    const std::vector<svCondition>& records() const { return m_records; }

private:
    // change +1 or -1 for every variable the rows name.
    void moveUses(const std::vector<svCondition>& rows, int change);

    ClipboardDocument* m_document = nullptr;
    bool m_changed = false;
    std::vector<svCondition> m_records;
};
