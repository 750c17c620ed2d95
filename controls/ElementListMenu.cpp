/*
 * Supplies the fixed item tables of the element lists' menus and turns such a table into the menu
 * to show. PlanElementMenu works in two passes: the first drops masked items and decides what is
 * enabled, the second tidies the separators.
 */
#include "ElementListMenu.h"

namespace {

// Positions count in the masks the lists compute: Properties, Compact, Delete.
constexpr ElementMenuItem kMibListMenu[] = {
    {ElementMenu::CmdProperties, 40703},
    {ElementMenu::CmdCompact, 41852},
    {ElementMenu::CmdDelete, 52921},
};
constexpr ElementMenuItem kRangeListMenu[] = {
    {ElementMenu::CmdDelete, 52921},
};
constexpr ElementMenuItem kRefListMenu[] = {
    {ElementMenu::CmdProperties, 40703},
    {ElementMenu::CmdNew, 40701},
    {ElementMenu::CmdDelete, 52921},
};

}  // namespace

// The spans refer to static tables, so they stay valid after the call.
std::span<const ElementMenuItem> ElementMenuItems(unsigned menuId)
{
    switch (menuId) {
    case ElementMenu::MibList: return kMibListMenu;
    case ElementMenu::RangeList: return kRangeListMenu;
    case ElementMenu::RefList: return kRefListMenu;
    default: return {};
    }
}

QList<PlannedMenuItem> PlanElementMenu(std::span<const ElementMenuItem> items, int positionMask,
                                       const std::function<bool(int)>& hasHandler, bool rowUnderPoint,
                                       int selectedRows)
{
    QList<PlannedMenuItem> kept;
    bool previousEnabled = false;
    for (std::size_t p = 0; p < items.size(); ++p) {
        const ElementMenuItem& item = items[p];
        if (item.command == 0) {
            kept.append({0, 0, true});
            continue;
        }
        // Separators take up a position but cannot be masked out. A mask of 5 (bits 0 and 2) on
        // the MibList table keeps Properties and Delete. From position 32 on the mask has no bit,
        // so those items stay.
        if (p < 32 && !(positionMask & (1 << p)))
            continue;
        // System commands are not looked up and follow the item before them.
        bool enabled = item.command >= 0xF000 ? previousEnabled : (hasHandler && hasHandler(item.command));
        if (item.command == ElementMenu::CmdProperties || item.command == ElementMenu::CmdCopyAsNew)
            enabled = enabled && rowUnderPoint && selectedRows == 1;
        if (item.command == ElementMenu::CmdDelete)
            enabled = enabled && selectedRows > 0;
        previousEnabled = enabled;
        kept.append({item.command, item.textId, enabled});
    }
    // Has to wait for the first pass, since removing items can leave separators side by side or at
    // an end.
    QList<PlannedMenuItem> plan;
    for (const PlannedMenuItem& item : kept) {
        if (item.command == 0 && (plan.isEmpty() || plan.last().command == 0))
            continue;
        plan.append(item);
    }
    while (!plan.isEmpty() && plan.last().command == 0)
        plan.removeLast();
    return plan;
}
