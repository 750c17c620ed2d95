// The reaction flags of messages: the word and its boxes, the checks of text and graphic
// panels, and which boxes a device's feature word offers.
#include "MessageFlags.h"

#include <gtest/gtest.h>

using namespace msgflags;

namespace {

// Starts with the boxes off and switches on the listed ones.
Boxes boxesWith(std::initializer_list<Box> on)
{
    Boxes boxes{};
    for (Box b : on)
        boxes[std::size_t(b)] = true;
    return boxes;
}

}  // namespace

TEST(MessageFlags, BoxesAndWordMatchAndForeignBitsAreCleared)
{
    for (int i = 0; i < BoxCount; ++i) {
        const Boxes one = boxesWith({Box(i)});
        // The word is signed, so the cast compares bit patterns rather than signed numbers.
        // Setting one box at a time ties it to its own bit.
        EXPECT_EQ(quint16(FlagsFromBoxes(one)), Bits[std::size_t(i)]) << i;
        EXPECT_EQ(BoxesFromFlags(qint16(Bits[std::size_t(i)])), one) << i;
    }
    // An imported word with bits 9-11 and 13-15 set loses them on any save.
    EXPECT_EQ(quint16(FlagsFromBoxes(BoxesFromFlags(qint16(0xFFFF)))), 0x11FF);
    // 0xEE00 consists of just bits 9-11 and 13-15, so nothing is left, while 0x11FF above keeps
    // bits 0-8 and 12.
    EXPECT_EQ(quint16(FlagsFromBoxes(BoxesFromFlags(qint16(0xEE00)))), 0x0000);
}

TEST(MessageFlags, TextAndGraphicPanelsNeedWindowAndArrival)
{
    struct Case {
        int family;
        Boxes boxes;
        unsigned message;
        int focus;
    };
    // Families 1 and 2 refuse Quit without Window, then MsgGoes without MsgCome, and focus names
    // the box that has to be checked. The other families listed accept such combinations.
    const Case cases[] = {
        {2, boxesWith({Quit}), 8953, Window},
        {1, boxesWith({Quit, MsgGoes}), 8953, Window},  // 8953 is tested first
        {2, boxesWith({MsgGoes}), 8954, MsgCome},
        {1, boxesWith({Quit, Window, MsgGoes, MsgCome}), 0, -1},
        {3, boxesWith({Quit, MsgGoes}), 0, -1},
        {4, boxesWith({Quit}), 0, -1},
        {0, boxesWith({MsgGoes}), 0, -1},
    };
    for (const Case& c : cases) {
        // The start value -1 shows that an accepted combination leaves focus alone.
        int focus = -1;
        EXPECT_EQ(CheckBoxes(c.family, c.boxes, &focus), c.message) << c.family;
        EXPECT_EQ(focus, c.focus) << c.family;
    }
    EXPECT_TRUE(StartsWithWindow(1));
    EXPECT_TRUE(StartsWithWindow(2));
    EXPECT_FALSE(StartsWithWindow(3));
    EXPECT_FALSE(StartsWithWindow(4));
}

TEST(MessageFlags, FeatureWordEnablesTheBoxes)
{
    struct Case {
        unsigned word;
        int relay;
        bool error;
        Box box;
        bool enabled;
    };
    // Quit and MsgQuit need their bit and error set, Relay its bit and a non-zero relay. 0x0FFF
    // has the twelve low bits but lacks 0x1000, so Quit stays off. Window is enabled even with
    // word 0.
    const Case cases[] = {
        {0x0002, 1, true, Horn, true},       {0x0000, 1, true, Horn, false},
        {0x0004, 1, true, Lamp, true},       {0x0001, 1, true, Printer, true},
        {0x0010, 1, true, Disk, true},       {0x0008, 1, true, MsgCome, true},
        {0x0040, 1, true, MsgGoes, true},    {0x0020, 1, true, Relay, true},
        {0x0020, 0, true, Relay, false},     {0x0000, 1, true, Relay, false},
        {0x1000, 1, true, Quit, true},       {0x1000, 1, false, Quit, false},
        {0x0FFF, 1, true, Quit, false},      {0x0080, 1, true, MsgQuit, true},
        {0x0080, 1, false, MsgQuit, false},  {0x0000, 0, false, Window, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatesFor(c.word, c.relay, c.error).enabled[std::size_t(c.box)], c.enabled)
            << std::hex << c.word << " box " << c.box;
    // Priority and number depend on separate bits: this word shows the first and hides the second.
    EXPECT_TRUE(StatesFor(FeaturePriority, 0, true).priorityShown);
    EXPECT_FALSE(StatesFor(FeaturePriority, 0, true).numberShown);
    EXPECT_TRUE(StatesFor(FeatureNumber, 0, false).numberShown);
    EXPECT_FALSE(StatesFor(0x03FF, 0, false).priorityShown);
}
