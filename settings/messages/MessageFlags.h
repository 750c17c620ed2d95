#pragma once
// The reaction flags of error and status messages ([ErrorGroup]): the ten check boxes of
// the message page, the checks their combination must pass on text and graphic panels,
// and which boxes the device's feature word of the kind offers. No widgets.
#include <QtGlobal>

#include <array>

namespace msgflags {

// Box order as the page lists them; bit and control id of each.
enum Box { Printer, Horn, Lamp, MsgCome, Disk, Relay, MsgGoes, MsgQuit, Window, Quit, BoxCount };
inline constexpr std::array<quint16, BoxCount> Bits{0x0001, 0x0002, 0x0004, 0x0008, 0x0010,
                                                    0x0020, 0x0040, 0x0080, 0x0100, 0x1000};
inline constexpr std::array<int, BoxCount> ControlIds{1731, 1728, 1729, 1733, 1732, 1730, 1157, 1158, 1714, 1135};
// Feature-word bits beyond the flags.
inline constexpr unsigned FeaturePriority = 0x0400, FeatureNumber = 0x0800;

using Boxes = std::array<bool, BoxCount>;

Boxes BoxesFromFlags(qint16 flags);
// The whole word from the boxes: bits no box owns are cleared.
qint16 FlagsFromBoxes(const Boxes& boxes);

// Text and graphic panels (families 1 and 2) need the window for an acknowledgement and
// the arrival for the departure: 0 accepted, else the message (8953 first, then 8954);
// *focusBox gets the box to focus.
unsigned CheckBoxes(int family, const Boxes& boxes, int* focusBox = nullptr);
// A new message starts with the window on text and graphic panels.
bool StartsWithWindow(int family);

struct ControlStates {
    Boxes enabled{};
    bool priorityShown = false;
    bool numberShown = false;
};
// What the feature word of the kind offers; relayValue is the device's relay value.
ControlStates StatesFor(unsigned featureWord, int relayValue, bool errorMessage);

}  // namespace msgflags
