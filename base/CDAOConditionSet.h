#pragma once
// The condition groups of a project (VCONDITION) that show and hide display objects. A
// group is the set of rows with one [ParentID]; storing a group equal to an existing one
// (same number of rows, same conditions in any order) returns that group instead of
// writing a new one. Reads are answered from a sorted copy of the table, kept in step
// with every write here and read again when someone else changed the table.
//
//     CDAOConditionSet conditions(db);
//     svCondition* group[] = {&a, &b, nullptr};
//     conditions.Write(group);       // group[0]->ParentID: the group; duplicates dropped
//     if (conditions.IsNewGroup()) ...
//
// Groups are found through a hash of their conditions, not by a walk over all rows.
#include "CDaoUserRecordset.h"
#include "GroupIdAllocator.h"
#include "TypedStructArrays.h"

#include <QHash>

#include <vector>

class CDAOConditionSet : public CDaoUserRecordset {
public:
    // Bound to VCONDITION.
    explicit CDAOConditionSet(dao::Database* db);
    CDAOConditionSet(const TableDefinition& definition, dao::Database* db);

    // The array brought up to date; null when the table is not available.
    CVConditionArray* GetConditionArray();
    // Whether the last description store wrote a new group.
    bool IsNewGroup() const { return m_newGroup; }

    // As for colours: group > 0, 0 the default row, -1 the next row of the group read
    // last, -2 and -3 the table itself (-3 without bringing the array up to date).
    int Read(long key, RecordRef record) override;
    // Keys -1 to -3 write through to the table; any other key writes the row with that
    // key and updates its entry in the array.
    int Write(long key, RecordRef record) override;
    // Stores a group (null-terminated list): later duplicates are removed from the list
    // in place, then an equal group is taken (the first entry receives its first row) or
    // the list is written as a new group in one transaction. 0, or negative.
    int Write(svCondition** description);
    // 0 equal ([MibID], [Condition], [ColorID], [State], [Mib1], [Mib2]), 1 different.
    static int ElementCompare(const svCondition* a, const svCondition* b);
    // Conditions are shared: nothing is deleted here. 0.
    int Del(long owner, long id, bool hard) override;

    int GetReadCount() const { return m_reads; }

private:
    static quint64 elementHash(const svCondition& c);
    bool ArrayUpdate();
    bool inStep() const;
    void store(const svCondition& row);
    // The group's hash and size over its rows, entered in the group index.
    void indexGroup(qint32 group);
    void unindexGroup(qint32 group);
    int findGroup(const std::vector<svCondition*>& entries);
    qint32 newGroup(qint32 start);
    bool isDisplayItemId(qint32 id);

    CVConditionArray m_array;
    svCondition m_default;
    long m_lastReadGroup = 0;
    bool m_newGroup = false;
    bool m_valid = false;
    quint64 m_seen = 0;
    int m_reads = 0;
    struct GroupKey {
        quint64 hash = 0;
        int rows = 0;
    };
    // Group -> its key; key (hash, rows) -> the groups with it, ascending.
    QHash<qint32, GroupKey> m_keyOf;
    QHash<quint64, std::vector<qint32>> m_groupsWith;
    GroupIdAllocator m_ids;
};
