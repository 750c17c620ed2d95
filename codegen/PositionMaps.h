#pragma once
// The position maps of one run by table name ("VAMIB", "VFTAST" ...). A table's emitter
// binds its map when it opens the table; until then the table has no positions and a
// look-up answers -1 without a report (its emitter is not part of this run).
//
// A missing reference is one more error of the run in the maps of pages, print records
// and error messages (the page map reports it under the error caption), and one more
// warning in every other map; the page-text map neither counts nor reports.
#include "CID2Pos.h"

#include <map>
#include <memory>
#include <string>

class PositionMaps {
public:
    // The counter the maps that warn count into; until set they count into the error counter.
    void countWarningsInto(int* warningCounter) { m_warningCounter = warningCounter; }
    // The map of the table, bound afresh to set for this run with room for capacity rows;
    // its problems count into errorCounter or the warning counter by table (above).
    CID2Pos& bind(const std::string& table, CDaoUserRecordset* set, int tableCode, int* errorCounter, int capacity);
    // Null while no emitter of this run bound the table.
    CID2Pos* map(const std::string& table);
    // Position of id in the table: -1 for an id of 0 or below; -1 with the missing-reference
    // report (one more error or warning) for an id a bound map lacks; -1 silently for an unbound table.
    int find(const std::string& table, long id);
    // The position as an element stores it: 0xFFFF for none.
    uint16_t word(const std::string& table, long id) { return uint16_t(find(table, id)); }
    void clear() { m_maps.clear(); }

private:
    std::map<std::string, std::unique_ptr<CID2Pos>> m_maps;
    int* m_warningCounter = nullptr;
};
