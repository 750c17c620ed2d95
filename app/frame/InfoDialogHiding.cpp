/*
 * Picks when the info dialog hides from the node type, and for four types from the command too.
 */
#include "InfoDialogHiding.h"

InfoDialogHiding InfoDialogHidingFor(int nodeType, int command)
{
    switch (nodeType) {
    case 2:
    case 3:
    case 4:
    case 20:
    case 22:
        return InfoDialogHiding::Later;
    case 5:
    case 8:
    case 9:
    case 58:
        // Command 0, meaning none, counts like 32785; another command keeps the dialog.
        return (command == 32785 || command == 0) ? InfoDialogHiding::Later : InfoDialogHiding::Keep;
    default:
        return InfoDialogHiding::AtOnce;
    }
}
