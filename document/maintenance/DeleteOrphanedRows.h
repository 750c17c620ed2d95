#pragma once
// Tidy-up of rows whose owner is gone: lines, pictures and dynamic fields whose
// [ParentID] no object names in its [StalineID], [StagrafID] or [DDIBID], static texts
// that no language index row ([ID_00]..[ID_31]) names, and colour rows that no row names
// in [ColorID]. A paste into a page that was then closed unstored left such rows behind.
// Rows with a [ParentID] of 0 (the tables' default rows) or below (detached) stay.
class MaintenanceDocument;

// One transaction; a database error is shown and nothing is removed. 0, or -1.
int DeleteOrphanedRows(MaintenanceDocument& document);
