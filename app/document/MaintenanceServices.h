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
    // Detached records removed, then the condition table rebuilt.
    std::function<void(CVisuDoc*)> TidyUpRecords;
};

MaintenanceServices& maintenanceServices();
