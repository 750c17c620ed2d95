#include "CDeviceDll.h"
#include "ProgramSettings.h"
#include "PrivateProfile.h"
#include "TreeNodes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

namespace {

std::set<int> nodeSet(const std::vector<TreeNode>& nodes)
{
    std::set<int> types;
    for (const TreeNode& n : nodes)
        types.insert(n.type);
    return types;
}

std::set<int> range(int first, int last)
{
    std::set<int> s;
    for (int i = first; i <= last; ++i)
        s.insert(i);
    return s;
}

std::set<int> join(std::initializer_list<std::set<int>> parts)
{
    std::set<int> s;
    for (const auto& p : parts)
        s.insert(p.begin(), p.end());
    return s;
}

struct FamilyCase {
    const char* library;
    int model;
    std::set<int> expected;
};

// Our four device families, read through their own libraries.
TEST(TreeNodesTest, NodeSetOfEachDeviceFamily)
{
    const std::set<int> always{0, 27, 29, 52, 53, 54, 57};
    const FamilyCase cases[] = {
        // Text panel: no print records, no graphic objects, text lists and digital screen
        // objects only, the page menu tree, two serial ports, keys and languages.
        {"dev___text.so", 0,
         join({always, {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 20, 21, 22, 23, 25, 30, 31, 55, 56}})},
        // Graphic panel: every screen object, curves, collections, no page menu tree; its
        // one Ethernet port's kind comes from the last class.
        {"dev___graphic.so", 0,
         join({always, range(1, 6), range(8, 26), {30, 31, 45, 55, 56}})},
        {"dev___graphic.so", 1,
         join({always, range(1, 6), range(8, 26), {30, 31, 45, 55, 56}})},
        // VISU: recipes, ports of every class (two serial ones of the first); no
        // semigraphic, pointer or digital screen objects.
        {"dev___visu.so", 0,
         join({always, range(1, 6), range(8, 11), {12, 13, 15, 16, 17, 19}, range(21, 26), {28, 30, 31},
               range(38, 45), {56}})},
        // Panel PC: two Ethernet ports.
        {"dev___ipc.so", 0,
         join({always, range(1, 6), range(8, 11), {12, 13, 15, 16, 17, 19}, range(21, 26), {28, 30, 31},
               range(38, 46), {56}})},
    };
    for (const FamilyCase& c : cases) {
        CDeviceDll device(QStringLiteral(VISTREL_BIN_DIR), QString::fromLatin1(c.library), c.model);
        ASSERT_TRUE(device.IsInitialised()) << c.library;
        const TreeDeviceFacts facts = TreeDeviceFacts::fromDevice(device);
        EXPECT_EQ(nodeSet(BuildTreeNodes(facts, false)), c.expected) << c.library << " model " << c.model;
        // Dialog pages never show on text and graphic panels.
        const bool dialogPages = DecideDialogPagesNode(facts.family, 1, 0).shown;
        EXPECT_EQ(dialogPages, facts.family >= 3) << c.library;
        EXPECT_EQ(nodeSet(BuildTreeNodes(facts, dialogPages)).count(58), dialogPages ? 1u : 0u);
    }
}

TEST(TreeNodesTest, GroupsComeBeforeTheirChildrenAndOnlyWithThem)
{
    CDeviceDll device(QStringLiteral(VISTREL_BIN_DIR), QStringLiteral("dev___graphic.so"), 0);
    ASSERT_TRUE(device.IsInitialised());
    const std::vector<TreeNode> nodes = BuildTreeNodes(TreeDeviceFacts::fromDevice(device), false);
    std::set<int> seen;
    for (const TreeNode& n : nodes) {
        EXPECT_TRUE(n.parent < 0 || seen.count(n.parent)) << "node " << n.type << " before its parent " << n.parent;
        seen.insert(n.type);
    }
    auto parentOf = [&](int type) {
        for (const TreeNode& n : nodes)
            if (n.type == type)
                return n.parent;
        return -2;
    };
    EXPECT_EQ(parentOf(2), 1);
    EXPECT_EQ(parentOf(6), 0);
    EXPECT_EQ(parentOf(17), 12);
    EXPECT_EQ(parentOf(26), 21);
    EXPECT_EQ(parentOf(31), 29);
    EXPECT_EQ(parentOf(56), 52);

    TreeDeviceFacts none;
    const std::set<int> bare = nodeSet(BuildTreeNodes(none, false));
    EXPECT_EQ(bare, (std::set<int>{0, 27, 29, 52, 53, 54, 57}));
}

TEST(TreeNodesTest, DescriptionEdgeCases)
{
    TreeDeviceFacts f;
    f.family = 2;
    // Pages of the second kind need pages.
    f.desc660 = 1;
    EXPECT_EQ(nodeSet(BuildTreeNodes(f, false)).count(6), 0u);
    // A port class shows at most its count, the first ones in order; 0 or less none.
    f.ports[0] = 3;
    f.ports[1] = 5;
    f.ports[4] = 0;
    std::set<int> nodes = nodeSet(BuildTreeNodes(f, false));
    EXPECT_TRUE(nodes.count(30) && nodes.count(31) && nodes.count(32));
    EXPECT_FALSE(nodes.count(33));
    EXPECT_TRUE(nodes.count(38) && nodes.count(39));
    for (int n = 45; n <= 48; ++n)
        EXPECT_FALSE(nodes.count(n));
    f.ports[0] = -1;  // "not loaded" reads as -1
    EXPECT_FALSE(nodeSet(BuildTreeNodes(f, false)).count(30));

    // Family 2 without graphic objects: text lists and digital screen objects only, no curves.
    f = TreeDeviceFacts();
    f.family = 2;
    f.limit844 = 1;
    f.limit864 = f.limit884 = f.limit908 = f.limit948 = 1;
    f.desc144 = f.desc992 = 1;
    nodes = nodeSet(BuildTreeNodes(f, false));
    std::set<int> objects;
    for (int n = 12; n <= 20; ++n) {
        if (nodes.count(n))
            objects.insert(n);
    }
    EXPECT_EQ(objects, (std::set<int>{12, 13, 20}));
    EXPECT_FALSE(nodes.count(24));

    // Recipes: never on text panels, on VISU with all three fields.
    f = TreeDeviceFacts();
    f.desc160 = f.desc1016 = f.desc1020 = 1;
    f.family = 1;
    EXPECT_FALSE(nodeSet(BuildTreeNodes(f, false)).count(28));
    f.family = 3;
    EXPECT_TRUE(nodeSet(BuildTreeNodes(f, false)).count(28));
    f.desc1020 = 0;
    EXPECT_FALSE(nodeSet(BuildTreeNodes(f, false)).count(28));
}

TEST(TreeNodesTest, DialogPagesRuleAndSettingWrittenBack)
{
    struct Case {
        int family, setting, company;
        bool shown, writesZero;
    };
    const Case cases[] = {
        {3, 1, 0, true, false}, {4, 0, 1, true, false}, {2, 1, 1, false, false},
        {1, 1, 0, false, false}, {3, 0, 3, false, true}, {3, 2, 0, false, true},
    };
    for (const Case& c : cases) {
        const DialogPagesRule rule = DecideDialogPagesNode(c.family, c.setting, c.company);
        EXPECT_EQ(rule.shown, c.shown) << c.family << "/" << c.setting << "/" << c.company;
        EXPECT_EQ(rule.writeSettingZero, c.writesZero) << c.family << "/" << c.setting << "/" << c.company;
    }

    // Our branding is not company 1: without the setting the node stays away and the
    // setting is written as 0.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("vistrel.ini"));
    ProgramSettings::setFile(file);
    EXPECT_FALSE(DialogPagesNodeAllowed(3));
    EXPECT_TRUE(PrivateProfile(file).hasKey(QStringLiteral("Flags"), QStringLiteral("DisplayDlg")));
    EXPECT_EQ(ProgramSettings::getInt(QStringLiteral("Flags"), QStringLiteral("DisplayDlg"), -1), 0);
    ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("DisplayDlg"), 1);
    EXPECT_TRUE(DialogPagesNodeAllowed(3));
    EXPECT_FALSE(DialogPagesNodeAllowed(2));
    EXPECT_EQ(ProgramSettings::getInt(QStringLiteral("Flags"), QStringLiteral("DisplayDlg"), -1), 1);
}

TEST(TreeNodesTest, ItemFlagsAndLabels)
{
    const std::pair<int, int> flags[] = {{30, 0x28}, {48, 0x28}, {53, 0x20}, {55, 0x20}, {7, 0},  {12, 0},
                                         {21, 0},    {27, 0},    {49, 0},    {52, 0},    {1, 0},  {59, 0},
                                         {2, 0x08},  {23, 0x08}, {56, 0x08}, {57, 0x08}, {58, 0x08}};
    for (const auto& [node, expected] : flags)
        EXPECT_EQ(NodeItemFlags(node), expected) << node;

    EXPECT_EQ(CommaToken(QStringLiteral("Messages,Errors,Status,"), 0), QStringLiteral("Messages"));
    EXPECT_EQ(CommaToken(QStringLiteral("Messages,Errors,Status,"), 2), QStringLiteral("Status"));
    // A last label without its comma is empty, as is anything past the end.
    EXPECT_EQ(CommaToken(QStringLiteral("Messages,Errors,Status"), 2), QString());
    EXPECT_EQ(CommaToken(QStringLiteral("a,"), 5), QString());
    EXPECT_EQ(TreeNodeLabel(3).textId, 10001u);
    EXPECT_EQ(TreeNodeLabel(3).token, 2);
    EXPECT_EQ(TreeNodeLabel(48).token, 19);
    EXPECT_EQ(TreeNodeLabel(58).textId, 10021u);
    EXPECT_EQ(TreeNodeLabel(0).textId, 0u);
}

TEST(TreeNodesTest, WhatTheListShowsPerNode)
{
    EXPECT_EQ(ListActionForNode(1).kind, NodeListKind::GroupList);
    EXPECT_EQ(ListActionForNode(21).captionList, 10004u);
    EXPECT_EQ(ListActionForNode(52).captionList, 10008u);
    EXPECT_EQ(ListActionForNode(23).kind, NodeListKind::Objects);
    EXPECT_EQ(ListActionForNode(44).kind, NodeListKind::Objects);
    EXPECT_EQ(ListActionForNode(60).kind, NodeListKind::Nothing);
    for (int node : {0, 49, 51, 59, 61})
        EXPECT_EQ(ListActionForNode(node).kind, NodeListKind::ProjectInfo) << node;
}

}  // namespace
