#include "DocumentSave.h"

#include "CVisuDoc.h"

int SaveDocument(CVisuDoc& document)
{
    if (!document.GetDatabase())
        return -1;
    // As the save command: the project counts as saved by the engineer from here on.
    document.setNewProject(false);
    return document.DoFileSave() == 1 ? 0 : -1;
}
