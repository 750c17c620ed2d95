#pragma once
// Values by object id for the position maps: ids from 1 below a bound by direct index, any
// other id in a hash. A table's ids mostly run densely from 1, and a look-up by index costs
// far less than one by hash. Inserting an id again replaces its value.
#include <QHash>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

class DenseIdIndex {
public:
    // At most 2 MB of index per map.
    static constexpr qint32 DenseBound = 1 << 18;

    void clear()
    {
        m_dense.clear();
        m_sparse.clear();
        m_denseCount = 0;
    }
    void reserve(qsizetype n)
    {
        if (n > 0 && n < DenseBound && size_t(n) >= m_dense.capacity())
            m_dense.reserve(size_t(n) + 1);
    }
    void insert(qint32 id, qint32 value)
    {
        if (id > 0 && id < DenseBound) {
            if (size_t(id) >= m_dense.size())
                growFor(id);
            if (size_t(id) < m_dense.size()) {
                qint64& slot = m_dense[size_t(id)];
                if (slot == Absent)
                    ++m_denseCount;
                slot = value;
                return;
            }
        }
        m_sparse.insert(id, value);
    }
    // Whether id is there; its value into *value.
    bool find(qint32 id, qint32* value) const
    {
        if (id > 0 && size_t(id) < m_dense.size()) {
            if (m_dense[size_t(id)] == Absent)
                return false;
            *value = qint32(m_dense[size_t(id)]);
            return true;
        }
        const auto it = m_sparse.constFind(id);
        if (it == m_sparse.constEnd())
            return false;
        *value = *it;
        return true;
    }
    qint32 value(qint32 id, qint32 fallback) const
    {
        qint32 found = fallback;
        return find(id, &found) ? found : fallback;
    }
    qsizetype size() const { return m_denseCount + m_sparse.size(); }
    // Slots of the direct index, held or not: what it takes of memory.
    qsizetype indexSlots() const { return qsizetype(m_dense.size()); }

private:
    // A few ids far up (a small table of a large project) stay in the hash: the index
    // grows only while it is not much longer than the ids it holds.
    static constexpr size_t SlotsPerId = 8;
    static constexpr size_t FreeSlots = 4096;

    void growFor(qint32 id)
    {
        const size_t wanted = std::min(std::max(size_t(id) + 1, m_dense.size() * 2), size_t(DenseBound));
        if (wanted > SlotsPerId * size_t(size() + 1) + FreeSlots)
            return;
        m_dense.resize(wanted, Absent);
        // The hash keeps only ids outside the index.
        for (auto it = m_sparse.begin(); it != m_sparse.end();) {
            if (it.key() > 0 && size_t(it.key()) < wanted) {
                m_dense[size_t(it.key())] = it.value();
                ++m_denseCount;
                it = m_sparse.erase(it);
            } else {
                ++it;
            }
        }
    }

    static constexpr qint64 Absent = std::numeric_limits<qint64>::min();
    std::vector<qint64> m_dense;
    QHash<qint32, qint32> m_sparse;
    qsizetype m_denseCount = 0;
};
