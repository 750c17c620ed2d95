#pragma once
// The trend kind's entry: edit, new and copy-as run the trend sheet (the trend id after
// it), delete deletes the trend (1, 0 refused, -1 failed), where-used opens the
// cross-reference with code 19 (0); every other command, and edit or delete of id 0,
// answers 0.
#include <QString>

class CVisuDoc;

qint32 OnPropertyHMIB(CVisuDoc* doc, const QString* name);
// Fills the document's entry of the trend kind.
void installTrendEntry();
