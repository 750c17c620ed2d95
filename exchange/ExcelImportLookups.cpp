#include "ExcelImportLookups.h"

#include "CDAOStructSet.h"

namespace excelimport {

namespace {

// Where the record set stops a use counter (and says so).
constexpr int c_CounterTop = 32767;

}  // namespace

void CountedRows::remember(const QString& text, qint32 id, int stored)
{
    m_ids.insert(text, id);
    if (!m_counters.contains(id))
        m_counters.insert(id, Counter{stored, 0});
}

void CountedRows::write(CDAOStructSet& set, qint32 id, Counter& counter)
{
    if (counter.pending == 0)
        return;
    const int moved = set.MoveCounter(id, counter.pending);
    if (moved >= 0)
        counter.stored = moved;
    counter.pending = 0;
}

void CountedRows::use(CDAOStructSet& set, qint32 id)
{
    const auto it = m_counters.find(id);
    if (it == m_counters.end()) {
        set.MoveCounter(id, 1);
        return;
    }
    Counter& counter = *it;
    if (counter.stored + counter.pending < c_CounterTop) {
        ++counter.pending;
        return;
    }
    write(set, id, counter);
    // A counter at its top stays there: the record set would read and write the same
    // value again, saying so on this row. Said here, the counter stays in memory.
    if (counter.stored >= c_CounterTop) {
        set.WarnCounterLimit(id);
        return;
    }
    const int moved = set.MoveCounter(id, 1);
    if (moved >= 0)
        counter.stored = moved;
}

bool CountedRows::settle(CDAOStructSet& set, qint32 id)
{
    const auto it = m_counters.find(id);
    if (it == m_counters.end())
        return false;
    const bool wrote = it->pending > 0;
    write(set, id, *it);
    m_counters.erase(it);
    m_ids.removeIf([id](const QHash<QString, qint32>::iterator& entry) { return entry.value() == id; });
    return wrote;
}

void CountedRows::settleAll(CDAOStructSet& set)
{
    for (auto it = m_counters.begin(); it != m_counters.end(); ++it)
        write(set, it.key(), *it);
}

}  // namespace excelimport
