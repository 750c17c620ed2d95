#pragma once
// The position maps of one run by table name ("VAMIB", "VFTAST" ...). A table's emitter
// binds its map when it opens the table; until then the table has no positions and a
// look-up answers -1 without a report (its emitter is not part of this run).
#include "CID2Pos.h"

#include <map>
#include <memory>
#include <string>

class PositionMaps {
public:
    // The map of the table, bound afresh to set for this run with room for capacity rows.
    CID2Pos& bind(const std::string& table, CDaoUserRecordset* set, int tableCode, int* errorCounter, int capacity);
    // Null while no emitter of this run bound the table.
    CID2Pos* map(const std::string& table);
    // Position of id in the table: -1 for an id of 0 or below; -1 with the missing-reference
    // report (one more error) for an id a bound map lacks; -1 silently for an unbound table.
    int find(const std::string& table, long id);
    // The position as an element stores it: 0xFFFF for none.
    uint16_t word(const std::string& table, long id) { return uint16_t(find(table, id)); }
    void clear() { m_maps.clear(); }

private:
    std::map<std::string, std::unique_ptr<CID2Pos>> m_maps;
};
