#pragma once
// The document's save as the generate command and the code generator call it: the save
// command itself (project information stamped, backups taken, Project.ini written).
class CVisuDoc;

// 0 saved (the modified flag is cleared), -1 when the save failed.
int SaveDocument(CVisuDoc& document);
