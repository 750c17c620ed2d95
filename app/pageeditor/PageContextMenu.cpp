/*
 * Holds the page editor's context menu as plain data and rules. The command table gives the order
 * of the items, and the state function works out enabled and checked from the facts passed in,
 * without touching the view. It first drops commands that have no handler, then takes one path for
 * exactly one selected object and another for none or several.
 */
#include "PageContextMenu.h"

#include <algorithm>

namespace {

constexpr int Cut = 57635, Copy = 57634, Paste = 57637, Delete = 57632, CharTable = 846, ToFront = 32777,
              ToBack = 32778, Forward = 32779, Backward = 32780, HelpPage = 32781, Properties = 32785;

bool helpKind(int shape) { return shape != 0 && shape != 2 && shape != 4 && shape != 9; }

}  // namespace

const std::vector<int>& PageContextMenuCommands()
{
    static const std::vector<int> commands = {Cut,     Copy,   Paste,   Delete,   0,        CharTable, 0,
                                              ToFront, ToBack, Forward, Backward, 0,        HelpPage,  Properties};
    return commands;
}

bool IsPageContextCommand(int command)
{
    const auto& all = PageContextMenuCommands();
    // Zero needs its own test because it stands in the table as the separator.
    return command != 0 && std::find(all.begin(), all.end(), command) != all.end();
}

PageMenuItemState PageContextMenuItemState(int command, const PageMenuFacts& f, bool handled)
{
    PageMenuItemState state;
    // Commands from 0xF000 (61440) up need no handler; Paste, 57637, lies below and does.
    if (command < 0xF000 && !handled)
        return state;
    if (f.selected == 1) {
        switch (command) {
        case Copy: state.enabled = true; break;
        case Cut: state.enabled = f.editingText && f.textSelection; break;
        case Paste: state.enabled = f.objectsOnClipboard || (f.editingText && f.textOnClipboard); break;
        // Delete is off only for a text in editing with no characters selected; any other single
        // object can be deleted.
        case Delete: state.enabled = !(f.editingText && !f.textSelection); break;
        case CharTable: state.enabled = f.editingText; break;
        case ToFront: case ToBack: case Forward: case Backward: state.enabled = true; break;
        case HelpPage:
            state.enabled = helpKind(f.shape) && f.helpFeatures;
            state.checked = f.helpSet;
            break;
        case Properties: state.enabled = f.shape != 4; break;
        default: break;
        }
        return state;
    }
    // None or several selected: with 0 Properties is on and Delete off, with 3 it is the reverse.
    switch (command) {
    case Properties: state.enabled = f.selected == 0; break;
    case Delete: state.enabled = f.selected > 0; break;
    case Copy: case Cut: state.enabled = true; break;
    case Paste: state.enabled = f.objectsOnClipboard; break;
    default: break;
    }
    return state;
}
