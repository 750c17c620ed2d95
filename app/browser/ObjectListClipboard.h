#pragma once
// Copy, paste and duplicate of the object list through the "Visu" clipboard format: the
// selected objects go to the clipboard with everything they depend on; a paste from
// another project rebuilds them here, a single object of this project is copied under a
// new name and renamed in place.
#include "ObjectListRules.h"

#include <QString>

class CBaseListView;
class QMenu;
class QMimeData;

VisuClipboardSummary SummarizeVisuData(const QMimeData* data);
// The summary of what the clipboard holds now (cached until it changes).
const VisuClipboardSummary& CurrentVisuClipboard();

// The source-project string of the list's document.
QString OwnSourceString(CBaseListView& list);
// 0, -1 (a kind that cannot be copied, an object that cannot be read), -2 (nothing selected).
int CopySelection(CBaseListView& list);
// The selection as "Visu" data (a drag carries its own, the clipboard stays as it is);
// null with *rc as CopySelection answers.
QMimeData* SelectionData(CBaseListView& list, int* rc);
// Pastes dropped data; false when the drop is not accepted.
bool DropObjects(CBaseListView& list, const QMimeData* data, bool control);
// Pastes the "Visu" data: from this project a copy under a new name, from another one
// each object in order, stopping at the first that fails. 0 or -1.
int PasteObjects(CBaseListView& list, const QMimeData* data);
// The object key of type as a copy under a new name; the copy is selected and renamed in
// place. 0, or -1 when nothing was made.
int DuplicateObject(CBaseListView& list, qint32 key, int type);

void registerObjectListClipboard(CBaseListView& list);
