#pragma once
// Uses that an edit adds or takes away, per object: (table code, id) -> number of uses.
//
//     UseDeltas uses;
//     uses.add('A', 17, 1);
//     for (auto it = uses.entries().begin(); ...) use(UseDeltas::codeOf(it.key()), UseDeltas::idOf(it.key()), *it);
#include <QHash>
#include <QtGlobal>

class UseDeltas {
public:
    static quint64 key(int code, qint32 id) { return (quint64(quint32(code)) << 32) | quint32(id); }
    static int codeOf(quint64 key) { return int(key >> 32); }
    static qint32 idOf(quint64 key) { return qint32(quint32(key)); }

    void add(int code, qint32 id, qint64 n) { m_entries[key(code, id)] += n; }
    // Adds every entry of other, times factor.
    void merge(const UseDeltas& other, qint64 factor)
    {
        for (auto it = other.m_entries.cbegin(); it != other.m_entries.cend(); ++it)
            m_entries[it.key()] += *it * factor;
    }
    const QHash<quint64, qint64>& entries() const { return m_entries; }
    bool empty() const { return m_entries.isEmpty(); }

private:
    QHash<quint64, qint64> m_entries;
};
