#pragma once
// The pictures of the project tree's nodes, by node type, from the program's icon theme:
// the group nodes show a closed or an open folder.
#include <QIcon>
#include <QString>

// The theme name of a node's picture; open only matters for a group node.
QString TreeNodeIconName(int nodeType, bool open);
// Whether the node is a group that shows its open state.
bool TreeNodeHasOpenState(int nodeType);
// The picture; a node the theme has no picture for gets the style's file or folder.
QIcon TreeNodeIcon(int nodeType, bool open);
