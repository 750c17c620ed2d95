#pragma once
// What the table emitters keep during one run: their record sets, the position maps, the
// page area registry and the element arrays that a preparing step hands to its storing
// step. Emptied by the generator's reset hook at the start of every run.
#include "PageAreaRegistry.h"
#include "PositionMaps.h"
#include "SchemaProject.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

class CDaoUserRecordset;
struct LanguageFontState;

// The elements of a variable table, from its preparing step to its storing step.
struct PreparedTable {
    std::vector<uint8_t> elements;
    int count = 0;
    bool prepared = false;
};

struct EmitterState {
    EmitterState();
    ~EmitterState();
    EmitterState(const EmitterState&) = delete;
    EmitterState& operator=(const EmitterState&) = delete;

    PositionMaps maps;
    // The generator's own record set of each table code, made on first use.
    std::map<int, std::unique_ptr<CDaoUserRecordset>> sets;
    PageAreaRegistry pages;

    PreparedTable dmib, amib, smib;
    std::vector<uint8_t> durwert;         // the start bits, as stored
    std::vector<uint32_t> aurwert;        // one start value per amib element
    std::vector<int32_t> amibUpperKeys;   // 'A' limits: the key to resolve at storing
    std::vector<int32_t> amibLowerKeys;
    int32_t currentElementId = 0;
    // The rows of each language text table (by table code), read by the first language's
    // pass for the languages after it: every language walks the same rows in one order.
    std::map<int, std::vector<svHEADLINE_TEXT>> textRows;
    // The language fonts from the first step to their storing (LanguageFonts.h).
    std::unique_ptr<LanguageFontState> fonts;
    // The page list of the page texts, made by the first language's pass.
    struct PageListEntry {
        int32_t stapagId;
        int32_t colorId;
        int state;
    };
    std::vector<PageListEntry> pageList;

    // The drivers the first driver pass took, in driver-number order (at most four).
    struct DriverTaken {
        int32_t id;
        int32_t stationListId;  // the driver's [StationID]
        int32_t portType;
    };
    std::vector<DriverTaken> drivers;

    void reset();
};
