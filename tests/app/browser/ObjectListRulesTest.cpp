// The object list's command states, context menus and dialog-page kinds as plain rules.
#include "ObjectListCommands.h"
#include "ObjectListRules.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Drives the object list's rule functions without a document, a project or a window: each test
// builds a ListCommandFacts, passes it to a rule and compares the answer with a table row. The
// tests on command states start from the facts built here and then overwrite the fields their rows
// vary, so a field that no row sets keeps the value given here. The menu and page-kind tests call
// their lookups with plain numbers. No state passes from one row to the next.
ListCommandFacts objectList(int node, int selected, quint16 mask = 0x38)
{
    ListCommandFacts f;
    f.nodeType = node;
    f.objects = true;
    f.selected = selected;
    f.commandMask = mask;
    f.ownSource = QStringLiteral("/p/A/Demo");
    return f;
}

// Describes a clipboard by its count plus the type and source of the first object alone, so a row
// with count 3 says nothing about the kinds of the other two.
VisuClipboardSummary clip(int count, int type, const QString& source)
{
    VisuClipboardSummary s;
    s.count = count;
    s.firstType = type;
    s.firstSource = source;
    return s;
}

TEST(ObjectListRulesTable, EnableRulesFollowSelectionMaskAndClipboard)
{
    // Has to match the ownSource that objectList sets. If the two strings differed, the row with
    // three objects of this project would look like a paste from another project, which is
    // allowed, and its expected false would fail.
    const QString own = QStringLiteral("/p/A/Demo");
    const QString other = QStringLiteral("/p/B/Demo");
    struct Case {
        int command;
        int node;
        int selected;
        // Three bits matter in the rows: 0x08 for new, 0x10 for delete and 0x20 for properties.
        // 0x38 sets all three, and 0x28 leaves out delete, so that row is refused although three
        // objects are selected. Copy is expected to work with mask 0x00 and so does not depend on
        // the mask.
        quint16 mask;
        VisuClipboardSummary clipboard;
        bool objects;
        bool enabled;
    } cases[] = {
        {57632, 23, 1, 0x10, {}, true, true},
        {57632, 23, 0, 0x10, {}, true, false},   // delete needs a selection
        {57632, 23, 3, 0x28, {}, true, false},   // ... and bit 0x10
        {32785, 23, 1, 0x20, {}, true, true},
        {32785, 55, 1, 0x18, {}, true, false},   // properties need bit 0x20
        {32785, 23, 0, 0x20, {}, true, false},
        {32898, 23, 0, 0x08, {}, true, true},    // new needs no selection
        {32898, 27, 0, 0x30, {}, true, false},
        {57635, 23, 1, 0x38, {}, true, false},   // cut never
        {57634, 23, 2, 0x00, {}, true, true},    // copy with any selection
        {57634, 23, 0, 0x38, {}, true, false},
        {57634, 1, 1, 0x00, {}, false, false},   // a group list copies nothing
        {57642, 23, 0, 0x00, {}, true, true},    // select all and the first slot always
        {32924, 23, 0, 0x00, {}, false, true},
        {57637, 23, 0, 0x38, clip(1, 23, own), true, true},
        {57637, 23, 0, 0x38, clip(3, 23, own), true, false},   // several of this project
        {57637, 23, 0, 0x38, clip(3, 23, other), true, true},
        {57637, 55, 0, 0x20, clip(1, 55, other), true, false}, // function keys
        {57637, 22, 0, 0x38, clip(1, 23, other), true, false}, // another kind
        {57637, 23, 0, 0x38, {}, true, false},                 // no "Visu" data
    };
    for (const Case& c : cases) {
        ListCommandFacts f = objectList(c.node, c.selected, c.mask);
        // objectList sets this to true, so the rows for group lists must overwrite it before the
        // rule runs.
        f.objects = c.objects;
        f.clipboard = c.clipboard;
        EXPECT_EQ(ListCommandEnabled(c.command, f), c.enabled) << c.command << " node " << c.node << " sel "
                                                               << c.selected << " mask " << c.mask;
    }
}

// The dialog needs a dialog kind other than 0, device type 3, a selection, and either the setting
// or the company. Each refused row breaks one of these conditions and meets the others, so a
// failure points to a single condition. The row for node 3 meets them all and is still refused,
// which shows that the node type is tested by itself.
TEST(ObjectListRulesTable, DisplayDialogNeedsKindVisuSettingNodeAndSelection)
{
    struct Case {
        int node;
        int kind;
        int device;
        int setting;
        int company;
        int selected;
        bool open;
    } cases[] = {
        {2, 4, 3, 1, 0, 1, true},  {4, 3, 3, 0, 1, 1, true},   // the setting or the company
        {58, 9, 3, 1, 0, 1, true}, {2, 4, 3, 0, 0, 1, false},  // neither
        {2, 4, 2, 1, 0, 1, false},                             // not a VISU device
        {2, 0, 3, 1, 0, 1, false},                             // no dialog kind
        {3, 14, 3, 1, 1, 1, false},                            // status messages are not offered
        {8, 5, 3, 1, 0, 0, false},                             // nothing selected
    };
    for (const Case& c : cases) {
        ListCommandFacts f = objectList(c.node, c.selected);
        f.displayDialogKind = c.kind;
        f.deviceType = c.device;
        f.displayDlgSetting = c.setting;
        f.companyIdentifier = c.company;
        EXPECT_EQ(CanOpenDisplayDialog(f), c.open) << c.node << ' ' << c.device << ' ' << c.setting;
        // The command's state must agree with the predicate on the same facts, or the menu would
        // offer a dialog that cannot open, or gray one that can.
        EXPECT_EQ(ListCommandEnabled(33141, f), c.open);
    }
}

TEST(ObjectListRulesTable, EachNodeTypeHasItsMenu)
{
    // Pairs a node type with its menu, where 0 means that the node has no menu. Several types
    // share one menu, such as 8, 9 and 58 with 416, so a change to that menu reaches all of them.
    const std::pair<int, int> menus[] = {{2, 412}, {3, 412}, {4, 411},  {5, 410},  {8, 416},  {9, 416},
                                         {58, 416}, {28, 434}, {56, 436}, {57, 345}, {60, 134}, {6, 409},
                                         {10, 409}, {13, 409}, {20, 409}, {22, 409}, {27, 409}, {29, 409},
                                         {48, 409}, {0, 0},    {1, 0},    {7, 0},    {12, 0},   {21, 0},
                                         {49, 0},   {54, 0},   {55, 0},   {59, 0}};
    for (const auto& [node, menu] : menus) {
        EXPECT_EQ(ContextMenuResource(node), menu) << node;
        // Only a real menu must have commands; 0 stands for no menu and is not looked up.
        if (menu != 0) {
            EXPECT_FALSE(ContextMenuCommands(menu).empty()) << menu;
        }
    }
    // Every menu with objects offers new, delete and the clipboard.
    for (const int menu : {409, 410, 411, 412, 416, 345}) {
        // The search below ignores position, so the commands of a menu can be reordered without
        // failing here. Menus 434, 436 and 134 are left out of the loop and need not offer these
        // four.
        const std::vector<int>& ids = ContextMenuCommands(menu);
        for (const int id : {32898, 57632, 57634, 57637})
            EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << menu << ' ' << id;
    }
}

TEST(ObjectListRulesTable, MenuItemStates)
{
    struct Case {
        int command;
        int node;
        int selected;
        // Passed on as the third argument of ContextMenuItemState. Without a handler the item is
        // grayed whatever the facts say.
        bool handled;
        bool enabled;
        // Independent of enabled: the help page item is enabled in both rows with help pages, but
        // checked only in the one where helpPageOfItem is 7.
        bool checked;
        // Sets the facts that objectList leaves at their defaults. The lambdas capture nothing,
        // which is what lets them convert to a plain function pointer; a capturing one would not
        // compile here.
        void (*adjust)(ListCommandFacts&);
    } cases[] = {
        {34138, 23, 1, true, true, false, nullptr},
        {34138, 23, 2, true, false, false, nullptr},     // where-used of one object only
        {34138, 24, 1, true, false, false, nullptr},     // curves have none
        {34138, 5, 1, false, false, false, nullptr},     // no handler in the route
        {1086, 5, 1, true, true, false, nullptr},
        {1086, 6, 1, true, false, false, nullptr},
        {1086, 5, 2, true, false, false, nullptr},
        {32898, 27, 0, true, false, false, nullptr},     // VPC: "new" grayed
        {32898, 26, 0, true, true, false, nullptr},
        {32781, 23, 1, true, true, true, [](ListCommandFacts& f) { f.helpPages = true; f.helpPageOfItem = 7; }},
        {32781, 23, 1, true, true, false, [](ListCommandFacts& f) { f.helpPages = true; }},
        {32781, 23, 1, true, false, false, nullptr},     // the device has no help pages
        {32981, 5, 1, true, true, false, [](ListCommandFacts& f) { f.errorMessages = true; f.deviceType = 4; }},
        {32981, 5, 1, true, false, false, [](ListCommandFacts& f) { f.errorMessages = true; f.deviceType = 2; }},
        {32981, 5, 1, true, false, false, [](ListCommandFacts& f) { f.deviceType = 3; }},
        {902, 23, 1, true, true, false, [](ListCommandFacts& f) { f.renameAllowed = true; }},
        {902, 23, 1, true, false, false, nullptr},
        {57632, 23, 3, true, true, false, nullptr},
        {57634, 23, 0, true, false, false, nullptr},
        {105, 23, 2, true, false, false, nullptr},
        {33144, 57, 0, true, true, false, [](ListCommandFacts& f) { f.groupOnClipboard = true; }},
        {33144, 57, 0, true, false, false, nullptr},
        {41851, 60, 0, true, true, true, [](ListCommandFacts& f) { f.anchor05 = 12; }},
        {41851, 60, 0, true, true, false, nullptr},
        {57637, 23, 0, true, true, false,
         [](ListCommandFacts& f) { f.clipboard = clip(1, 23, QStringLiteral("/p/B/Demo")); }},
    };
    for (const Case& c : cases) {
        // The mask stays at 0x38 for all rows, so bit 0x08 is set when "new" is refused for node
        // 27. The refusal therefore comes from the node type and not from the mask.
        ListCommandFacts f = objectList(c.node, c.selected);
        // Rows that need no extra facts hold nullptr, and calling through it would be undefined
        // behavior.
        if (c.adjust)
            c.adjust(f);
        const MenuItemState state = ContextMenuItemState(c.command, f, c.handled);
        EXPECT_EQ(state.enabled, c.enabled) << c.command << " node " << c.node << " sel " << c.selected;
        EXPECT_EQ(state.checked, c.checked) << c.command << " node " << c.node;
    }
}

TEST(ObjectListRulesTable, DialogPageWindowKindsAndEditorCommands)
{
    // Different flags may share a kind: 0x20 and 0x30 both give 11. 0x60 and 0xF0 give 0.
    const std::pair<int, int> kinds[] = {{0x00, 9}, {0x10, 12}, {0x20, 11}, {0x30, 11},
                                         {0x40, 13}, {0x5F, 10}, {0x60, 0},  {0xF0, 0}};
    for (const auto& [flags, kind] : kinds)
        EXPECT_EQ(DialogPageDisplayKind(flags), kind) << flags;
    // For nodes 5 to 11 the listed commands equal 33008 plus the node, for example 33008 + 9 =
    // 33017. Node 58 breaks the pattern, since it shares 33013 with node 5 instead of giving
    // 33066, so an offset alone cannot replace the lookup.
    const std::pair<int, int> editors[] = {{5, 33013}, {58, 33013}, {6, 33014}, {8, 33016},
                                           {9, 33017}, {10, 33018}, {11, 33019}};
    for (const auto& [node, command] : editors)
        EXPECT_EQ(ListEditorCommand(node), command) << node;
}

}  // namespace
