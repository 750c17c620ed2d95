/*
 * Keeps one position map per table name and decides at binding where its problems are counted. An
 * emitter binds the map, fills it through the reference returned, and later look-ups go through
 * find.
 */
#include "PositionMaps.h"

#include "MapNames.h"
#include "UserMessages.h"

namespace {
// The message emitter names this map itself (MapNames has no entry for it).
constexpr const char* ErrorMessages = "VERRORMSG";
}  // namespace

CID2Pos& PositionMaps::bind(const std::string& table, CDaoUserRecordset* set, int tableCode, int* errorCounter,
                            int capacity)
{
    // A table bound again keeps its CID2Pos object and only runs Init anew, so pointers from map()
    // hold until clear().
    std::unique_ptr<CID2Pos>& slot = m_maps[table];
    if (!slot)
        slot = std::make_unique<CID2Pos>();
    if (table == mapname::PageTexts) {
        slot->Init(set, quint8(tableCode), nullptr, capacity, 0);
        slot->SetIDS_Caption(CaptionWarning);
    } else {
        const bool errors = table == mapname::Pages || table == mapname::PrintRecords || table == ErrorMessages;
        // The counter is chosen here, once, so countWarningsInto must come before bind; a later
        // call does not reach maps already bound.
        int* counter = errors || !m_warningCounter ? errorCounter : m_warningCounter;
        slot->Init(set, quint8(tableCode), counter, capacity, 1);
        slot->SetIDS_Caption(table == mapname::Pages ? CaptionError : CaptionWarning);
    }
    // A table the panel cannot address fails the run on every map.
    slot->SetOverflowCounter(errorCounter);
    return *slot;
}

CID2Pos* PositionMaps::map(const std::string& table)
{
    const auto found = m_maps.find(table);
    return found == m_maps.end() ? nullptr : found->second.get();
}

int PositionMaps::find(const std::string& table, long id)
{
    if (id <= 0)
        return -1;
    CID2Pos* m = map(table);
    return m ? m->Find(id) : -1;
}
