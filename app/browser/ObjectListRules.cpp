/*
 * Answers whether a list command, paste or drop may run, using only the values passed in and
 * keeping no state between calls. Toolbar and main-menu states come from ListCommandEnabled, while
 * a context menu goes from node type to resource, from resource to command list, and from each
 * command to ContextMenuItemState. Both paths share PasteAllowed and CanOpenDisplayDialog, but
 * other commands have separate conditions in each, so a rule changed in one switch leaves the
 * other as it was.
 */
#include "ObjectListRules.h"

#include <map>

namespace {

constexpr int FunctionKeysNode = 55;

bool oneOf(int value, std::initializer_list<int> values)
{
    for (const int v : values)
        if (v == value)
            return true;
    return false;
}

}  // namespace

bool PasteAllowed(const VisuClipboardSummary& summary, int nodeType, const QString& ownSource)
{
    if (summary.count == 0)
        return false;
    const bool own = summary.firstSource == ownSource;
    // Own objects may be pasted one at a time, so two from this project are refused while two from
    // another project pass if the node type matches. Only the first object's type and source are
    // examined.
    if ((own && summary.count > 1) || summary.firstType == FunctionKeysNode)
        return false;
    return summary.firstType == nodeType;
}

bool DropAccepted(const VisuClipboardSummary& summary, int nodeType, const QString& ownSource, bool control)
{
    if (summary.count == 0 || summary.firstType != nodeType)
        return false;
    if (summary.firstSource != ownSource)
        return true;
    // firstType equals nodeType here, so the function-key test keeps such keys from being
    // duplicated inside their own list. Objects from another project have already been accepted
    // above, whatever their count.
    return control && summary.count == 1 && summary.firstType != FunctionKeysNode;
}

bool CanOpenDisplayDialog(const ListCommandFacts& f)
{
    return f.displayDialogKind > 0 && f.deviceType == 3 && (f.displayDlgSetting == 1 || f.companyIdentifier == 1)
           && oneOf(f.nodeType, {2, 4, 8, 9, 58}) && f.selected > 0;
}

bool ListCommandEnabled(int command, const ListCommandFacts& f)
{
    switch (command) {
    // A mask of 0x18 holds bits 0x10 and 0x08: it enables this command for selected objects and
    // 32898 even without a selection, but leaves 32785 off.
    case 57632: return f.objects && f.selected > 0 && (f.commandMask & 0x10) != 0;
    case 32785: return f.objects && f.selected > 0 && (f.commandMask & 0x20) != 0;
    case 32898: return (f.commandMask & 0x08) != 0;
    case 57635: return false;
    case 57634: return f.objects && f.selected > 0;
    case 57637: return f.objects && PasteAllowed(f.clipboard, f.nodeType, f.ownSource);
    case 57642:
    case 32924: return true;
    case 33141: return CanOpenDisplayDialog(f);
    default: return true;
    }
}

int ContextMenuResource(int nodeType)
{
    switch (nodeType) {
    case 2:
    case 3: return 412;
    case 4: return 411;
    case 5: return 410;
    case 8:
    case 9:
    case 58: return 416;
    case 28: return 434;
    case 56: return 436;
    case 57: return 345;
    case 60: return 134;
    default: break;
    }
    // Types outside these ranges, such as 7, 12 and 21, have no menu and give 0.
    if (nodeType == 6 || nodeType == 10 || nodeType == 11 || (nodeType >= 13 && nodeType <= 20)
        || (nodeType >= 22 && nodeType <= 27) || (nodeType >= 29 && nodeType <= 48))
        return 409;
    return 0;
}

const std::vector<int>& ContextMenuCommands(int resource)
{
    static const std::map<int, std::vector<int>> menus = {
        {409, {32898, 32785, 902, 105, 0, 57632, 57634, 57637, 57642, 0, 34138, 32781, 0, 41851}},
        {410, {32898, 32937, 32785, 902, 105, 0, 57632, 57634, 57637, 57642, 0, 1086, 32981, 0, 34138, 32781}},
        {411, {32898, 32785, 902, 105, 0, 57632, 57634, 57637, 57642, 0, 33141, 32781}},
        {412, {32898, 32785, 902, 105, 0, 57632, 57634, 57637, 57642, 0, 33141, 32781}},
        {416, {32898, 32937, 32785, 902, 105, 0, 57632, 57634, 57637, 57642, 0, 33141, 34138}},
        {434, {32898, 32785, 902, 0, 57632, 57642}},
        {436, {32898, 32785, 0, 57632, 57642, 0, 32924, 32925, 32926, 32927, 32928, 32929, 32930, 0, 33128, 33129}},
        {345, {32898, 32785, 902, 105, 0, 57632, 57634, 57637, 57642, 0, 33143, 33144}},
        {134, {41851}},
    };
    static const std::vector<int> none;
    const auto it = menus.find(resource);
    return it == menus.end() ? none : it->second;
}

// Each case narrows a state that starts enabled and unchecked. With two items selected, 57632
// stays enabled but 32785 does not, although ListCommandEnabled accepts several items for it.
MenuItemState ContextMenuItemState(int command, const ListCommandFacts& f, bool handled)
{
    MenuItemState state;
    const bool one = f.selected == 1;
    switch (command) {
    case 34138: state.enabled = oneOf(f.nodeType, {5, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23, 25, 27}) && one; break;
    case 902: state.enabled = f.renameAllowed && one; break;
    case 33141: state.enabled = CanOpenDisplayDialog(f); break;
    case 32785:
    case 105:
    case 33128: state.enabled = one; break;
    case 1086: state.enabled = f.nodeType == 5 && one; break;
    case 32781:
        state.enabled = f.helpPages && one;
        state.checked = f.helpPageOfItem > 0;
        break;
    case 32898: state.enabled = f.nodeType != 27; break;
    case 32981: state.enabled = f.errorMessages && (f.deviceType == 3 || f.deviceType == 4) && one && f.nodeType == 5; break;
    case 57632:
    case 57634:
    case 33143: state.enabled = f.selected > 0; break;
    case 57637: state.enabled = PasteAllowed(f.clipboard, f.nodeType, f.ownSource); break;
    case 33144: state.enabled = f.groupOnClipboard; break;
    case 41851: state.checked = f.anchor04 > 0 || f.anchor05 > 0; break;
    default: break;
    }
    // A command without a handler ends up disabled whatever its case decided, while its check mark
    // is kept.
    state.enabled = state.enabled && handled;
    return state;
}
