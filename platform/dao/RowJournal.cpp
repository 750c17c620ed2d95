#include "RowJournal.h"

#include <algorithm>
#include <unordered_set>

namespace dao {

RowJournal::RowJournal(std::size_t capacity) : m_ring(std::max<std::size_t>(capacity, 1), 0) {}

void RowJournal::note(qint64 rowid)
{
    m_ring[m_stamp % m_ring.size()] = rowid;
    ++m_stamp;
}

void RowJournal::loseAll()
{
    // The loss counts as a change of its own, so a reader that was up to date before it
    // is sent back to the table too.
    ++m_stamp;
    m_knownFrom = m_stamp;
}

bool RowJournal::changedSince(quint64 since, std::vector<qint64>* rows) const
{
    rows->clear();
    if (since > m_stamp)
        return false;
    const quint64 oldestKept = m_stamp > m_ring.size() ? m_stamp - m_ring.size() : 0;
    if (since < m_knownFrom || since < oldestKept)
        return false;
    std::unordered_set<qint64> seen;
    for (quint64 n = since; n < m_stamp; ++n) {
        const qint64 rowid = m_ring[n % m_ring.size()];
        if (seen.insert(rowid).second)
            rows->push_back(rowid);
    }
    return true;
}

}  // namespace dao
