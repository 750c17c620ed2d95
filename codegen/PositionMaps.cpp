#include "PositionMaps.h"

CID2Pos& PositionMaps::bind(const std::string& table, CDaoUserRecordset* set, int tableCode, int* errorCounter,
                            int capacity)
{
    std::unique_ptr<CID2Pos>& slot = m_maps[table];
    if (!slot)
        slot = std::make_unique<CID2Pos>();
    slot->Init(set, quint8(tableCode), errorCounter, capacity, 1);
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
