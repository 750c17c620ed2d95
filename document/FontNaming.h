#pragma once
// The document's font-naming flag (0 for a new project): when set, a project font pairs
// with the ".fnt" file of its own title instead of "i_" + title, and print records drawn
// off screen reach the project faces as "i_" + their names. Kept beside the document.
class CVisuDoc;

int FontNamingFlag(const CVisuDoc* doc);
void SetFontNamingFlag(const CVisuDoc* doc, int flag);
