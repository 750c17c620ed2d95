#pragma once
// One group row (VGROUP) as the group dialog edits it: read, new default, copy, and the
// store that renames the members with the row, all or nothing.
#include "SchemaVariables.h"

#include <QString>

class CVisuDoc;

class GroupRecord {
public:
    explicit GroupRecord(CVisuDoc* doc) : m_doc(doc) {}

    // Reads the row (0: the default row, named by text 41883 made unique); -1 when it
    // cannot be read, and nothing changes then.
    int Read(long id);
    // 0 stored; -1 nothing stored (no row read, or a write failed: rolled back).
    // A stored group under a new name takes its members along.
    int Store(const QString& name, const QString& comment);

    long currentId() const { return m_id; }
    void setCurrentId(long id) { m_id = id; }
    const QString& name() const { return m_row.Name; }
    const QString& comment() const { return m_row.Comment; }
    // The name the row had when read (empty for a new group).
    const QString& nameAsRead() const { return m_nameAsRead; }
    // A default name for a new group, unique in the table.
    QString defaultName() const;

private:
    CVisuDoc* m_doc;
    long m_id = -1;
    svGROUP m_row;
    QString m_nameAsRead;
};
