#pragma once
// Free group ids of a colour or condition table: counting up from a start until no row
// has that [ParentID], with the groups in use held in memory and runs of used ids skipped
// in one step, so that a new group costs no scan over all groups.
#include <QHash>
#include <QSet>
#include <QtGlobal>

#include <functional>

class GroupIdAllocator {
public:
    void clear()
    {
        m_used.clear();
        m_skip.clear();
    }
    void noteUsed(qint32 group) { m_used.insert(group); }
    bool isUsed(qint32 group) const { return m_used.contains(group); }
    // The first id from start on that no group uses. Ids below 0 are not held in memory
    // (detached rows): takenInTable answers for them.
    qint32 next(qint32 start, const std::function<bool(qint32)>& takenInTable);

private:
    QSet<qint32> m_used;
    // id -> an id above it up to which every id was found in use.
    QHash<qint32, qint32> m_skip;
};
