/*
 * Derives the project tree from a device description and answers what a node may do.
 * TreeDeviceFacts copies the needed description values, and BuildTreeNodes turns them into a flat
 * list in which a parent precedes its children, so a caller can insert it in one pass. The other
 * functions work on node numbers without the built list, so the number ranges in them and in
 * kPortClasses must change together. Only DialogPagesNodeAllowed and TreeNodeLabelText reach
 * beyond their arguments, to the settings, the branding and the language texts.
 */
#include "TreeNodes.h"

#include "CDeviceDll.h"
#include "Company.h"
#include "LanguagePack.h"
#include "ProgramSettings.h"

namespace {

// Port-kind nodes 30 to 48 by class: first node, number of nodes, index into the counts.
struct PortClass {
    int first;
    int nodes;
};
// A class's position here is also its index into TreeDeviceFacts::ports, so both must keep the
// same order. The ranges adjoin without gaps: 30 to 37, 38 and 39, 40 to 43, 44, and 45 to 48.
constexpr PortClass kPortClasses[5] = {{30, 8}, {38, 2}, {40, 4}, {44, 1}, {45, 4}};

}  // namespace

TreeDeviceFacts TreeDeviceFacts::fromDevice(const CDeviceDll& d)
{
    TreeDeviceFacts f;
    f.family = d.GetDeviceType();
    // The counts are cut to 16 bits: 65537 becomes 1, and 65535 becomes -1, which yields no port
    // nodes. Field 84 comes before field 80 because the ports are stored in node order.
    f.ports[0] = qint16(d.GetDescInt72());
    f.ports[1] = qint16(d.GetDescInt76());
    f.ports[2] = qint16(d.GetDescInt84());
    f.ports[3] = qint16(d.GetDescInt80());
    f.ports[4] = qint16(d.GetDescInt1384());
    f.desc144 = d.GetDescInt144();
    f.desc160 = d.GetDescInt160();
    f.desc656 = d.GetDescInt656();
    f.desc660 = d.GetDescInt660();
    f.desc672 = d.GetDescInt672();
    f.desc676 = d.GetDescInt676();
    f.desc680 = d.GetDescInt680();
    f.desc684 = d.GetDescInt684();
    f.desc704 = d.GetDescInt704();
    f.desc724 = d.GetDescInt724();
    f.desc728 = d.GetDescInt728();
    f.desc756 = d.GetDescInt756();
    f.desc780 = d.GetDescInt780();
    f.desc980 = d.GetDescInt980();
    f.desc984 = d.GetDescInt984();
    f.desc988 = d.GetDescInt988();
    f.desc992 = d.GetDescInt992();
    f.desc1016 = d.GetDescInt1016();
    f.desc1020 = d.GetDescInt1020();
    f.desc1028 = d.GetDescInt1028();
    f.desc1336 = d.GetDescInt1336();
    f.limit528 = d.GetObjectLimitA(5);
    f.limit844 = d.GetObjectLimitE(5);
    f.limit864 = d.GetObjectLimitF(5);
    f.limit884 = d.GetObjectLimitG(5);
    f.limit908 = d.GetObjectLimitH(5);
    f.limit948 = d.GetObjectLimitJ(5);
    return f;
}

std::vector<TreeNode> BuildTreeNodes(const TreeDeviceFacts& f, bool dialogPages)
{
    std::vector<TreeNode> nodes;
    auto add = [&](int type, int parent) { nodes.push_back({type, parent}); };
    // A group appears before its children and only when one of them does.
    auto group = [&](int type, int parent, const std::vector<std::pair<int, bool>>& children) {
        bool any = false;
        for (const auto& c : children)
            any = any || c.second;
        if (!any)
            return;
        add(type, parent);
        for (const auto& c : children)
            if (c.second)
                add(c.first, type);
    };
    const bool graphicObjects = f.limit528 != 0;
    const bool textOrGraphic = f.family == 1 || f.family == 2;

    add(0, -1);
    group(1, 0, {{2, f.desc728 != 0}, {3, f.desc756 != 0}, {4, f.desc780 != 0}});
    const bool pages = f.desc656 != 0;
    if (pages)
        add(5, 0);
    if (pages && f.desc660 != 0)
        add(6, 0);
    if (f.desc704 != 0)
        add(7, 0);
    const bool helpPages = f.desc672 != 0;
    if (helpPages)
        add(8, 0);
    if (helpPages && f.desc676 != 0)
        add(9, 0);
    const bool printRecords = f.desc680 != 0;
    if (printRecords)
        add(10, 0);
    if (printRecords && f.desc684 != 0)
        add(11, 0);
    // Nodes 14 to 19 also need a non-zero limit528; 13 and 20 do not, so a TEXT device without it
    // can still show the group with node 20 alone.
    group(12, 0,
          {{13, f.limit844 != 0},
           {14, graphicObjects && f.family == 2},
           {15, graphicObjects && f.limit864 != 0},
           {16, graphicObjects && f.desc144 != 0 && f.limit884 != 0},
           {17, graphicObjects && f.limit908 != 0},
           {18, graphicObjects && f.family == 2},
           {19, graphicObjects && f.limit948 != 0},
           {20, textOrGraphic}});
    group(21, 0,
          {{22, f.desc984 > 0},
           {23, f.desc980 > 0},
           {24, graphicObjects && f.desc992 != 0 && f.limit948 != 0},
           {25, f.desc988 > 0},
           {26, f.desc1336 > 0}});
    add(27, 0);
    if (!textOrGraphic && f.desc160 != 0 && f.desc1016 != 0 && f.desc1020 != 0)
        add(28, 0);
    add(29, 0);
    for (int c = 0; c < 5; ++c) {
        const int count = f.ports[c];
        // The table caps the count: 12 in the first class still gives only nodes 30 to 37, while 3
        // gives 30 to 32 and zero or a negative count gives none.
        for (int k = 0; k < kPortClasses[c].nodes && k < count; ++k)
            add(kPortClasses[c].first + k, 29);
    }
    add(52, 0);
    add(53, 52);
    add(54, 52);
    if (f.desc1028 != 0)
        add(55, 52);
    if (f.desc724 != 0)
        add(56, 52);
    add(57, 0);
    if (dialogPages)
        add(58, 0);
    return nodes;
}

DialogPagesRule DecideDialogPagesNode(int family, int displayDlgSetting, int companyIdentifier)
{
    DialogPagesRule rule;
    if (displayDlgSetting == 1 || companyIdentifier == 1)
        rule.shown = family != 1 && family != 2;
    else
        rule.writeSettingZero = true;
    return rule;
}

// Asking has a side effect: when neither the setting nor the company allows the node, 0 is stored,
// even if the setting was absent and merely read as the default.
bool DialogPagesNodeAllowed(int family)
{
    const QString flags = QStringLiteral("Flags");
    const QString key = QStringLiteral("DisplayDlg");
    const DialogPagesRule rule =
        DecideDialogPagesNode(family, ProgramSettings::getInt(flags, key, 0), g_GetCompanyIdentifier());
    if (rule.writeSettingZero)
        ProgramSettings::writeInt(flags, key, 0);
    return rule.shown;
}

int NodeItemFlags(int nodeType)
{
    if (nodeType >= 30 && nodeType <= 48)
        return 0x28;
    if (nodeType >= 53 && nodeType <= 55)
        return 0x20;
    if (nodeType < 2 || nodeType > 58 || nodeType == 7 || nodeType == 12 || nodeType == 21 || nodeType == 27 ||
        (nodeType >= 49 && nodeType <= 52))
        return 0;
    return 0x08;
}

NodeLabelRef TreeNodeLabel(int nodeType)
{
    // Subtracting the group's own number makes token 0 the group's label and the following tokens
    // its children's: node 1 takes token 0 and node 4 token 3 of text 10001.
    if (nodeType >= 1 && nodeType <= 4)
        return {10001, nodeType - 1};
    if (nodeType >= 12 && nodeType <= 20)
        return {10003, nodeType - 12};
    if (nodeType >= 21 && nodeType <= 26)
        return {10004, nodeType - 21};
    if (nodeType >= 29 && nodeType <= 48)
        return {10011, nodeType - 29};
    if (nodeType >= 52 && nodeType <= 56)
        return {10008, nodeType - 52};
    switch (nodeType) {
    case 5: return {10002, -1};
    case 6: return {10009, -1};
    case 7: return {10010, -1};
    case 8: return {10014, -1};
    case 9: return {10015, -1};
    case 10: return {10018, -1};
    case 11: return {10019, -1};
    case 27: return {10005, -1};
    case 28: return {10006, -1};
    case 57: return {10020, -1};
    case 58: return {10021, -1};
    default: return {};
    }
}

QString CommaToken(const QString& list, int index)
{
    qsizetype start = 0;
    // For "a,b,c," and index 1 the loop moves start to 2, the closing comma is found at 3, and the
    // result is "b". Index 3 moves start to 6, the end of the text, where no comma follows, so the
    // result is empty.
    for (int i = 0; i < index; ++i) {
        const qsizetype comma = list.indexOf(u',', start);
        if (comma < 0)
            return QString();
        start = comma + 1;
    }
    const qsizetype end = list.indexOf(u',', start);
    return end < 0 ? QString() : list.mid(start, end - start);
}

QString TreeNodeLabelText(int nodeType)
{
    const NodeLabelRef ref = TreeNodeLabel(nodeType);
    if (ref.textId == 0)
        return QString();
    const QString text = loadText(ref.textId);
    return ref.token < 0 ? text : CommaToken(text, ref.token);
}

NodeListAction ListActionForNode(int nodeType)
{
    switch (nodeType) {
    case 1: return {NodeListKind::GroupList, 10001};
    case 12: return {NodeListKind::GroupList, 10003};
    case 21: return {NodeListKind::GroupList, 10004};
    case 52: return {NodeListKind::GroupList, 10008};
    case 60: return {NodeListKind::Nothing, 0};
    default: break;
    }
    if ((nodeType >= 2 && nodeType <= 11) || (nodeType >= 13 && nodeType <= 20) ||
        (nodeType >= 22 && nodeType <= 48) || (nodeType >= 53 && nodeType <= 58))
        return {NodeListKind::Objects, 0};
    // The root ends here, and so do 49 to 51, 59 and numbers outside the tree's range.
    return {NodeListKind::ProjectInfo, 0};
}

bool TreeDropAccepted(int draggedKind, int listedKind, int itemNodeType, bool ctrlDown, bool sameProject,
                      int objectCount)
{
    if (sameProject && (objectCount > 1 || draggedKind == 55))
        return false;
    // This test comes before the item's own kind, so objects of the listed kind dropped within the
    // project without Ctrl are refused even on the node of their kind. With the list showing kind
    // 8, a single object of kind 5 is accepted on node 5 with or without Ctrl.
    if (draggedKind == listedKind)
        return ctrlDown || !sameProject;
    return draggedKind == itemNodeType;
}
