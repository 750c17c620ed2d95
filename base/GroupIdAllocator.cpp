/*
 * Finds free group ids by following remembered jumps over runs of used ids.
 */
#include "GroupIdAllocator.h"

#include <limits>
#include <vector>

qint32 GroupIdAllocator::next(qint32 start, const std::function<bool(qint32)>& takenInTable)
{
    qint32 id = start;
    while (id < 0) {
        if (!takenInTable(id))
            return id;
        ++id;
    }
    std::vector<qint32> visited;
    while (m_used.contains(id) && id < std::numeric_limits<qint32>::max()) {
        visited.push_back(id);
        const auto jump = m_skip.constFind(id);
        id = jump != m_skip.constEnd() ? *jump : id + 1;
    }
    // With 5, 6 and 7 in use, next(5) visits all three and stores 8 for each, so a later search
    // from 5 reaches 8 in one jump.
    for (qint32 v : visited)
        m_skip.insert(v, id);
    return id;
}
