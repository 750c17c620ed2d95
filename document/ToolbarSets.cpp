/*
 * Decides from the view type, the device family and the navigator count which toolbars, buttons
 * and commands apply. ToolbarSetForViewType starts from the defaults of ToolbarSet and changes
 * only what a view needs; IsToolbarShown then tests its bits.
 */
#include "ToolbarSets.h"

ToolbarSet ToolbarSetForViewType(int viewType, int hasObjectsOfKind)
{
    ToolbarSet s;
    switch (viewType) {
    case 1:
        s.bits = 0x02;
        break;
    case 3:
        s.bits = 0x0A;
        s.languageButtons = true;
        break;
    case 4:
        s.bits = 0x14;
        s.languageSwitch = false;
        break;
    case 5:
        s.bits = 0x30;
        s.languageSwitch = false;
        break;
    case 6:
    case 7:
    case 8:
    case 10:
        if (viewType != 8)
            s.charSetSwitch = false;
        s.refillCombo = true;
        // Only view type 8 passes the caller's value on, so the navigator is shown there alone,
        // and only for a value of exactly 1.
        s.navigatorCount = viewType == 8 ? hasObjectsOfKind : 0;
        s.navigatorShown = s.navigatorCount == 1;
        s.bits = 0x12;
        break;
    case 11:
        s.bits = 0x54;
        s.languageSwitch = false;
        s.charSetSwitch = false;
        break;
    default:
        s.bits = 0x01;
        break;
    }
    return s;
}

bool IsToolbarShown(const ToolbarSet& set, unsigned short mask, bool showFlag)
{
    // With bits 0x0A, mask 0x08 passes and 0x04 does not; a cleared flag hides the bar either way.
    return (set.bits & mask) != 0 && showFlag;
}

QList<bool> LanguageButtonsForFamily(int deviceFamily)
{
    switch (deviceFamily) {
    case 1:
        return {false, false, false, false, true};
    case 2:
        return {true, true, true, false, false};
    default:
        return {true, true, true, true, false};
    }
}

QList<int> NavigatorCommands(int navigatorCount)
{
    if (navigatorCount == 1)
        return {34157};
    return {34153, 34154, 34155, 34156, 34157};
}
