#pragma once
// The colour groups of a project (VCOLOR), shared by all display objects. A group is the
// set of rows with one [ParentID]; storing a colour that a group already has returns that
// group instead of writing a new one. Reads are answered from a sorted copy of the table,
// kept in step with every write here and read again when someone else changed the table.
//
//     CDAOColorSet colors(db);
//     svColor c;  c.FgColor = 4;  c.BgColor = 15;
//     colors.Write(0, &c);                        // c.ParentID: the group holding that colour
//     svColor* group[] = {&c1, &c2, nullptr};
//     colors.Write(group);                        // group[0]->ParentID: a group with both
//
// Groups are found by their colours through an index, not by a walk over all rows.
#include "CDaoUserRecordset.h"
#include "CVColorArray.h"
#include "GroupIdAllocator.h"

#include <QHash>

#include <vector>

class CDAOColorSet : public CDaoUserRecordset {
public:
    // Bound to VCOLOR.
    explicit CDAOColorSet(dao::Database* db);
    CDAOColorSet(const TableDefinition& definition, dao::Database* db);

    // The array brought up to date; null when the table is not available.
    CVColorArray* GetColorArray();

    // group > 0 the group's first row; 0 the default row; -1 the next row of the group
    // read last; -2 and -3 the first and next row of the table itself.
    // 0 read, 1 none, -1 table not available.
    int Read(long key, RecordRef record) override;
    // Keys -1 to -3 write through to the table; any other key stores the row's colour
    // deduplicated: the row receives the group, id and colour of an equal row, or a new
    // group. 0, or negative as the record set's writes.
    int Write(long key, RecordRef record) override;
    // Stores a group of colours (null-terminated list) deduplicated: an existing group
    // that has every colour of the list takes it, otherwise all entries are written as a
    // new group in one transaction. The first entry receives the group. 0, or negative.
    int Write(svColor** description);
    // Colour rows are shared: nothing is deleted here. 0.
    int Del(long owner, long id, bool hard) override;
    void Close() override;

    // Position in the array of the row the last colour search found.
    int GetMatchedPosition() const { return m_matched; }
    // How often the table was read into the array (tests and benchmarks).
    int GetReadCount() const { return m_reads; }

private:
    using Description = quint32;
    static Description descriptionOf(const svColor& c);
    bool ArrayUpdate();
    bool inStep() const;
    void store(const svColor& row);
    struct ColourInGroup;
    const ColourInGroup* colourIn(qint32 group, Description d) const;
    // Within the group: the first row whose colour equals d and whose id is not 0; -1
    // when none.
    int firstCandidate(qint32 group, Description d) const;
    int findSingle(Description d);
    // Builds the summary of a group whose rows are all stored.
    void summarise(qint32 group);
    qint32 newGroup(qint32 start);
    int append(svColor& row);

    CVColorArray m_array;
    svColor m_default;
    int m_matched = -1;
    long m_lastReadGroup = 0;
    bool m_valid = false;
    quint64 m_seen = 0;
    int m_reads = 0;
    // Colour -> the groups that have it, ascending.
    QHash<Description, std::vector<qint32>> m_groupsOf;
    // Per group and colour, sorted by colour: the first two rows with an id other than 0
    // that have it, and the last row that has it, counted within the group (-1: none).
    struct ColourInGroup {
        Description colour;
        int first;
        int second;
        int last;
    };
    QHash<qint32, std::vector<ColourInGroup>> m_summary;
    GroupIdAllocator m_ids;
};
