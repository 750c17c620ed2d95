#pragma once
// The pictures of the project tree's nodes, by node type, from the program's icon theme:
// one picture per node type, the same whether the node is selected, open or closed.
#include <QIcon>
#include <QString>

// The theme name of a node type's picture.
QString TreeNodeIconName(int nodeType);
// The picture; a type the theme has no picture for gets the style's file or folder.
QIcon TreeNodeIcon(int nodeType);
