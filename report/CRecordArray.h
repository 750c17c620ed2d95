#pragma once
// A growable array of fixed 16-byte entries; the report's page chain keeps one entry
// per page in it.
#include <QtGlobal>

#include <vector>

struct CRecordArrayEntry {
    qint32 id = 0;       // page id
    qint32 next = 0;     // id of the next page in the chain
    qint32 number = 0;   // page number ([MenuKey], low 16 bits)
    qint32 visited = 0;
};
static_assert(sizeof(CRecordArrayEntry) == 16);

class CRecordArray {
public:
    int GetSize() const { return int(m_entries.size()); }
    void Add(const CRecordArrayEntry& entry) { m_entries.push_back(entry); }
    CRecordArrayEntry& operator[](int i) { return m_entries[std::size_t(i)]; }
    const CRecordArrayEntry& operator[](int i) const { return m_entries[std::size_t(i)]; }
    void RemoveAll() { m_entries.clear(); }

private:
    std::vector<CRecordArrayEntry> m_entries;
};
