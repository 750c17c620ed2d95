#pragma once
// Rebuild of the shared colour (VCOLOR) and condition (VCONDITION) tables from what the
// project's objects still refer to: unused groups go, identical groups are stored once,
// and the new ids are written back into the referring records. The whole rebuild is one
// transaction: on a failure the tables and every reference stay as they were.
#include "DeleteNegativeIdRecords.h"

class MaintenanceDocument;

// 0 rebuilt; 1 nothing done (the document's set could not be read); -1 failed, rolled
// back and reported.
int RebuildColorTable(MaintenanceDocument& document, const MaintenanceProgress& progress = {});
int RebuildConditionTable(MaintenanceDocument& document, const MaintenanceProgress& progress = {});
