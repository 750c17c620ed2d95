/*
 * Holds back a fixed set of commands while the active document is busy, through a callback given
 * to the command registry.
 */
#include "BusyCommands.h"

#include "CommandIds.h"
#include "CommandRegistry.h"
#include "FrameDocument.h"

bool IsRefusedWhileBusy(int id)
{
    switch (id) {
    case Cmd::FileClose:
    case Cmd::EditPaste:
    case Cmd::EditCut:
    case Cmd::EditDelete:
    case Cmd::WhereUsed:
        return true;
    default:
        return false;
    }
}

void InstallBusyRefusal(CommandRegistry& registry, std::function<FrameDocument*()> activeDocument)
{
    registry.setCommandRefusal([activeDocument = std::move(activeDocument)](int id) {
        if (!IsRefusedWhileBusy(id))
            return false;
        // Looked up at each request, so the answer follows the document active then; without a
        // document nothing is refused.
        const FrameDocument* document = activeDocument();
        return document && document->isBusy();
    });
}
