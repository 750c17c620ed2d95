/*
 * Runs one property command for the document's current object. It checks the id against the
 * command, builds a sheet only for commands that need one, and turns the sheet's answer into the
 * returned id or flag. The sheet lives only for the duration of the call.
 */
#include "PropertyEntry.h"

#include "CVisuDoc.h"
#include "MissingService.h"
#include "ObjectServices.h"
#include "SheetProtocol.h"

namespace {

bool needsObject(int command)
{
    switch (command) {
    case SheetCommand::Edit:
    case SheetCommand::Clear:
    case SheetCommand::Cut:
    case SheetCommand::Properties:
    case SheetCommand::Paste:
    case SheetCommand::CopyAs:
        return true;
    default:
        return false;
    }
}

}  // namespace

qint32 RunPropertyEntry(CVisuDoc* doc, const PropertyEntryKind& kind,
                        const std::function<std::unique_ptr<SheetRun>()>& build)
{
    if (!doc)
        return 0;
    const qint32 id = doc->currentObjectId();
    const int command = doc->currentCommand();
    // A negative id refuses every command. Id 0 still passes for New and WhereUsed, but not for
    // Edit or Clear.
    if (id < 0 || (id == 0 && needsObject(command)))
        return 0;
    switch (command) {
    case SheetCommand::Properties:
    case SheetCommand::New:
    case SheetCommand::CopyAs:
    case SheetCommand::Edit: {
        std::unique_ptr<SheetRun> sheet = build();
        if (!sheet)
            return 0;
        // The flag is reset before the sheet is shown, so that a 1 afterwards can only come from
        // this run or the code it calls.
        doc->setLastSheetCancelled(0);
        const bool refresh = doc->listRefreshEnabled();
        if (kind.pausesListRefresh)
            doc->setListRefreshEnabled(false);
        const int answer = sheet->DoModal();
        // The earlier state is put back rather than true, so a refresh that was already off stays
        // off.
        if (kind.pausesListRefresh)
            doc->setListRefreshEnabled(refresh);
        if (answer == 1)
            return sheet->ResultId();
        if (answer == 2) {
            // An object stored with Apply before Cancel keeps its id.
            doc->setLastSheetCancelled(1);
            return sheet->ResultId();
        }
        return 0;
    }
    case SheetCommand::WhereUsed:
        callService(objectServices().ShowCrossReference, "CCrossRefDlg", doc, kind.crossRefCode);
        return 0;
    case SheetCommand::Clear:
    case SheetCommand::Cut: {
        std::unique_ptr<SheetRun> sheet = build();
        // No window is shown here. A sheet that could not be built counts as a refused delete, and
        // success returns 1, not the object's id.
        return sheet && sheet->DeleteObject() == 1 ? 1 : 0;
    }
    default:
        return 0;
    }
}
