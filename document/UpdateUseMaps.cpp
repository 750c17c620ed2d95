#include "UpdateUseMaps.h"

#include "DocumentSideTables.h"

#include <map>
#include <utility>

namespace {

using Key = std::pair<const CVisuDoc*, int>;

std::map<Key, std::vector<OwnerMapEntry>>& useMaps()
{
    // Never destroyed, as a document may close while statics are torn down; a closed
    // document's maps go with it, so no later document at its address inherits them.
    static auto* maps = new std::map<Key, std::vector<OwnerMapEntry>>;
    static const bool forgets = (addDocumentForgetter([](const CVisuDoc* doc) {
                                     std::erase_if(*maps, [doc](const auto& entry) { return entry.first.first == doc; });
                                 }),
                                 true);
    (void)forgets;
    return *maps;
}

}  // namespace

bool IsKeptUseMap(int tableCode)
{
    return tableCode == 130 || tableCode == 132 || tableCode == 135 || tableCode == 136;
}

void SetUpdateUseMap(const CVisuDoc* doc, int tableCode, std::vector<OwnerMapEntry> entries)
{
    if (IsKeptUseMap(tableCode))
        useMaps()[{doc, tableCode}] = std::move(entries);
}

std::vector<OwnerMapEntry> UpdateUseMap(const CVisuDoc* doc, int tableCode)
{
    const auto it = useMaps().find({doc, tableCode});
    return it == useMaps().end() ? std::vector<OwnerMapEntry>() : it->second;
}
