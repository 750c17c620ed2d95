#pragma once
// The repair of "{#...}" object references in message texts and its run over the error and
// status message text tables of a project.
#include <QString>

class CVisuDoc;

// The text with stray braces removed: a brace group not starting with "#" goes with its
// content, an unclosed "{" and every "}" outside a reference go, a doubled "{" before "#"
// and "}" right after a reference are dropped.
QString RepairReferenceMarkup(const QString& text);

// Repairs every text of the error and then the status message text rows and writes back
// only the rows that changed, all in one transaction. 0, or -1 when a write failed (then
// nothing is kept).
int RewriteLanguageRecords(CVisuDoc* doc);
