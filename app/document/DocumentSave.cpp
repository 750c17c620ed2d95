/*
 * Writes the in-memory project-info record and clears the modified flag only once that succeeded;
 * a missing record set or database also gives -1.
 */
#include "DocumentSave.h"

#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"

int SaveDocument(CVisuDoc& document)
{
    CDaoUserRecordset* info = document.GetProjectInfoSet();
    if (!info || !document.GetDatabase() || info->Write(-2, &document.projectInfo()) != 0)
        return -1;
    document.SetModifiedFlag(false);
    return 0;
}
