#pragma once
// What the document asks of the database maintenance part.
#include <functional>

class CVisuDoc;

struct MaintenanceServices {
    // The consistency update of a project (CUpdateDatabase::Run): -1 stop, 1 the project
    // changed and is saved again, 0 nothing to do.
    std::function<int(CVisuDoc*)> RunUpdateDatabase;
    // The colour table rebuilt from what the objects refer to.
    std::function<void(CVisuDoc*)> RebuildColorTable;
    // Mends links older versions stored under another convention (index records, menu
    // page calls).
    std::function<void(CVisuDoc*)> MendStoredLinks;
    // Removes lines, pictures, fields, static texts and colours whose owner is gone.
    std::function<void(CVisuDoc*)> DeleteOrphanedRows;
    // Removes every record whose owner or id is negative (detached rows).
    std::function<void(CVisuDoc*)> DeleteNegativeIdRecords;
    // The condition table rebuilt from what the objects refer to.
    std::function<void(CVisuDoc*)> RebuildConditionTable;
};

MaintenanceServices& maintenanceServices();
