#pragma once
// The context menus of the element lists, judged item by item as a pure function: a clear
// bit of the position mask removes the item at that position, a command without handler
// is greyed, Properties and Copy need exactly one selected row under the point, Delete
// any selected row; separators left at an end or doubled go.
#include <QList>

#include <functional>
#include <span>

namespace ElementMenu {
inline constexpr unsigned MibList = 435;
inline constexpr unsigned RangeList = 437;
inline constexpr unsigned RefList = 409;

inline constexpr int CmdProperties = 32785;
inline constexpr int CmdNew = 32898;
inline constexpr int CmdCopyAsNew = 32917;
inline constexpr int CmdCompact = 41852;
inline constexpr int CmdDelete = 57632;
}  // namespace ElementMenu

struct ElementMenuItem {
    int command;  // 0: separator
    unsigned textId;
};

struct PlannedMenuItem {
    int command;  // 0: separator
    unsigned textId;
    bool enabled;
};

// The items of one of the three menus; empty for another id.
std::span<const ElementMenuItem> ElementMenuItems(unsigned menuId);

QList<PlannedMenuItem> PlanElementMenu(std::span<const ElementMenuItem> items, int positionMask,
                                       const std::function<bool(int)>& hasHandler, bool rowUnderPoint,
                                       int selectedRows);
