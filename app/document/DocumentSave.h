#pragma once
// The document's save as the generate command and the code generator call it. Every
// record write reaches the database at once, so what is left to save is the project-info
// record the document holds in memory ([SortFlag], [Anker18ID] and the others).
class CVisuDoc;

// 0 saved (the modified flag is cleared), -1 when the record could not be written.
int SaveDocument(CVisuDoc& document);
