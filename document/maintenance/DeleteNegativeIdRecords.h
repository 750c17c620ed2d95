#pragma once
// Tidy-up of detached records: every row whose first field ([CommonID], [ParentID]) is
// negative names no object and goes, table by table in a fixed order of 47 positions.
#include "ProgressSink.h"

#include <functional>
#include <memory>

class MaintenanceDocument;

// Makes the progress shown meanwhile; the status bar's by default.
using MaintenanceProgress = std::function<std::unique_ptr<ProgressSink>(unsigned textId, int steps)>;

// Tables the document has no set for, or that hold nothing but their default row, are
// skipped; a database error is shown and the walk goes on with the next table.
void DeleteNegativeIdRecords(MaintenanceDocument& document, const MaintenanceProgress& progress = {});
