/*
 * Converts between the stored flag word and the page's boxes, and decides which combinations and
 * controls are allowed. The functions hold no state; Bits, indexed by Box, is the one mapping both
 * conversions share, so they cannot drift apart.
 */
#include "MessageFlags.h"

namespace msgflags {

Boxes BoxesFromFlags(qint16 flags)
{
    Boxes boxes{};
    for (int i = 0; i < BoxCount; ++i)
        boxes[std::size_t(i)] = (quint16(flags) & Bits[std::size_t(i)]) != 0;
    return boxes;
}

// Window and Quit alone give 0x0100 | 0x1000 = 0x1100.
qint16 FlagsFromBoxes(const Boxes& boxes)
{
    quint16 word = 0;
    for (int i = 0; i < BoxCount; ++i)
        if (boxes[std::size_t(i)])
            word |= Bits[std::size_t(i)];
    return qint16(word);
}

bool StartsWithWindow(int family)
{
    return family == 1 || family == 2;
}

unsigned CheckBoxes(int family, const Boxes& boxes, int* focusBox)
{
    if (family != 1 && family != 2)
        return 0;
    if (boxes[Quit] && !boxes[Window]) {
        if (focusBox)
            *focusBox = Window;
        return 8953;
    }
    if (boxes[MsgGoes] && !boxes[MsgCome]) {
        if (focusBox)
            *focusBox = MsgCome;
        return 8954;
    }
    return 0;
}

// Feature bits sit where the flag bits do, except that Window needs none. Relay also needs a
// nonzero relay value, and the two acknowledgement boxes exist for error messages only.
ControlStates StatesFor(unsigned featureWord, int relayValue, bool errorMessage)
{
    ControlStates s;
    auto has = [&](unsigned bit) { return (featureWord & bit) != 0; };
    s.enabled[Horn] = has(0x0002);
    s.enabled[Lamp] = has(0x0004);
    s.enabled[Relay] = has(0x0020) && relayValue != 0;
    s.enabled[Quit] = has(0x1000) && errorMessage;
    s.enabled[Printer] = has(0x0001);
    s.enabled[Disk] = has(0x0010);
    s.enabled[MsgCome] = has(0x0008);
    s.enabled[MsgGoes] = has(0x0040);
    s.enabled[MsgQuit] = has(0x0080) && errorMessage;
    s.enabled[Window] = true;
    s.priorityShown = has(FeaturePriority);
    s.numberShown = has(FeatureNumber);
    return s;
}

}  // namespace msgflags
