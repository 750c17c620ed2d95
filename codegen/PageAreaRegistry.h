#pragma once
// The display area of every generated page, for the field emitters: entries by page key
// (equal keys in the order added) and the page each field ([FieldID] of VDDIB) lies on.
#include "DenseIdIndex.h"

#include <cstdint>
#include <map>

struct PageArea {
    int32_t ddibId = 0;
    int width = 0;
    int height = 0;
    int state = 0;
};

class PageAreaRegistry {
public:
    void add(int32_t pageKey, const PageArea& area) { m_pages.emplace(pageKey, area); }
    void addField(int32_t fieldId, int32_t pageKey) { m_fields.insert(fieldId, pageKey); }

    // The first entry of the page; null when it is not registered.
    const PageArea* page(int32_t pageKey) const
    {
        const auto found = m_pages.find(pageKey);
        return found == m_pages.end() ? nullptr : &found->second;
    }
    // The page a field lies on; 0 for a field of no registered page.
    int32_t pageOfField(int32_t fieldId) const { return m_fields.value(fieldId, 0); }
    const std::multimap<int32_t, PageArea>& pages() const { return m_pages; }
    int fieldCount() const { return int(m_fields.size()); }
    void clear()
    {
        m_pages.clear();
        m_fields.clear();
    }

private:
    std::multimap<int32_t, PageArea> m_pages;
    DenseIdIndex m_fields;
};
