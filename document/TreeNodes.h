#pragma once
// Which nodes the project tree shows, as a pure function of the target device's
// description: the tree asks the description for each node kind, so a text panel shows
// no pages of the second kind and a panel PC may show recipes. A node's number is at the
// same time its image, its object type and what the object list is told to show.
#include <QString>
#include <QtGlobal>

#include <vector>

class CDeviceDll;

// The description values the tree reads ("desc+N": the 32-bit field at byte N).
struct TreeDeviceFacts {
    int family = 0;  // 1 TEXT, 2 GRAPHIC, 3 VISU, 4 IPC
    // Port counts in node order: desc+72, +76, +84, +80, +1384, each read as 16-bit signed.
    qint16 ports[5] = {};
    int desc144 = 0, desc160 = 0;
    int desc656 = 0, desc660 = 0, desc672 = 0, desc676 = 0, desc680 = 0, desc684 = 0, desc704 = 0;
    int desc724 = 0, desc728 = 0, desc756 = 0, desc780 = 0;
    int desc980 = 0, desc984 = 0, desc988 = 0, desc992 = 0;
    int desc1016 = 0, desc1020 = 0, desc1028 = 0, desc1336 = 0;
    // Object limits of standard pages: the first value of the groups at 528, 844, ...
    int limit528 = 0, limit844 = 0, limit864 = 0, limit884 = 0, limit908 = 0, limit948 = 0;

    static TreeDeviceFacts fromDevice(const CDeviceDll& device);
};

struct TreeNode {
    int type = 0;
    int parent = -1;  // node type of the parent; -1 for the root
};

// The nodes in order of insertion (root first). dialogPages: node 58 may appear.
std::vector<TreeNode> BuildTreeNodes(const TreeDeviceFacts& facts, bool dialogPages);

// Node 58 (dialog pages): allowed when the setting "Flags"/"DisplayDlg" is 1 or the
// branding's company identifier is 1, and then only for families other than TEXT and
// GRAPHIC. When neither allows it, the setting is to be written back as 0.
struct DialogPagesRule {
    bool shown = false;
    bool writeSettingZero = false;
};
DialogPagesRule DecideDialogPagesNode(int family, int displayDlgSetting, int companyIdentifier);
// The same from the program settings and the branding library; writes the setting back
// as 0 when the rule says so.
bool DialogPagesNodeAllowed(int family);

// What a node's context menu and commands may do: 0x08 New, 0x20 Properties.
int NodeItemFlags(int nodeType);

// The label of a node: the text id and the token within it (-1: the whole text). The
// root has none (it shows the project database's name).
struct NodeLabelRef {
    unsigned textId = 0;
    int token = -1;
};
NodeLabelRef TreeNodeLabel(int nodeType);

// Token `index` of a list of comma-terminated labels ("a,b,c,"). A last label without
// its comma, and any index past the end, give an empty text.
QString CommaToken(const QString& list, int index);
// The node's label from the language texts.
QString TreeNodeLabelText(int nodeType);

// What selecting a node makes the object list show.
enum class NodeListKind { GroupList, Objects, Nothing, ProjectInfo };
struct NodeListAction {
    NodeListKind kind = NodeListKind::ProjectInfo;
    unsigned captionList = 0;  // group lists: the caption list text
};
NodeListAction ListActionForNode(int nodeType);

// Objects dragged onto a tree item: accepted as a copy when they are of the kind the
// object list shows and Ctrl is down or they come from another project, or when they are
// of the item's own kind while the list shows another; refused when they come from this
// project and are several, or are panel keys (55).
bool TreeDropAccepted(int draggedKind, int listedKind, int itemNodeType, bool ctrlDown, bool sameProject,
                      int objectCount);
