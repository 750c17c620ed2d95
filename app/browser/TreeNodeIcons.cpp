/*
 * Picks the picture of a project tree node in two steps: the node type gives an icon name, and the
 * name gives an icon from the current theme. When the theme lacks the name, the widget style
 * supplies a plain folder or file instead, so a node is not left without a picture. Both steps ask
 * the same folder test, which keeps the group nodes alike with and without a theme.
 */
#include "TreeNodeIcons.h"

#include <QApplication>
#include <QStyle>

namespace {

// The group nodes: pages, lists, variables, interfaces, settings.
bool showsFolder(int nodeType)
{
    switch (nodeType) {
    case 1: case 12: case 21: case 29: case 52: return true;
    default: return false;
    }
}

}  // namespace

// Group nodes and the number ranges are settled first, the remaining types one by one in the
// switch. The ranges do not overlap the cases, so a new type belongs in one place only: a case
// added for 35 would not be reached.
QString TreeNodeIconName(int nodeType)
{
    if (showsFolder(nodeType))
        return QStringLiteral("folder");
    if (nodeType >= 30 && nodeType <= 37)  // serial ports
        return QStringLiteral("chardevice");
    if (nodeType >= 38 && nodeType <= 39)  // field buses
        return QStringLiteral("network-server");
    if (nodeType >= 40 && nodeType <= 43)  // networks
        return QStringLiteral("network-workgroup");
    if (nodeType >= 45 && nodeType <= 48)  // Ethernet
        return QStringLiteral("network-wired");
    // Type 44 lies between two ranges and gets its own case here. Numbers without a case, such as
    // 49 to 51 or a negative one, end in the default and look like a text file.
    switch (nodeType) {
    case 0: return QStringLiteral("x-office-document");
    case 2: return QStringLiteral("dialog-error");
    case 3: return QStringLiteral("dialog-information");
    case 4: return QStringLiteral("dialog-warning");
    case 5: return QStringLiteral("video-display");
    case 6: return QStringLiteral("preferences-system-windows");
    case 7: return QStringLiteral("format-indent-more");
    case 8:
    case 9: return QStringLiteral("help-browser");
    case 10: return QStringLiteral("printer");
    case 11: return QStringLiteral("document-print-preview");
    case 13: return QStringLiteral("text-x-generic");
    case 14: return QStringLiteral("accessories-character-map");
    case 15:
    case 16: return QStringLiteral("image-x-generic");
    case 17: return QStringLiteral("x-office-presentation");
    case 18: return QStringLiteral("appointment");
    case 19: return QStringLiteral("utilities-system-monitor");
    case 20: return QStringLiteral("input-mouse");
    case 22: return QStringLiteral("binary");
    case 23: return QStringLiteral("accessories-calculator");
    case 24: return QStringLiteral("x-office-drawing");
    case 25: return QStringLiteral("accessories-text-editor");
    case 26: return QStringLiteral("package-x-generic");
    case 27: return QStringLiteral("network-transmit-receive");
    case 28: return QStringLiteral("x-office-address-book");
    case 44: return QStringLiteral("printer");
    case 53: return QStringLiteral("computer");
    case 54: return QStringLiteral("system-users");
    case 55: return QStringLiteral("input-keyboard");
    case 56: return QStringLiteral("preferences-desktop-locale");
    case 57: return QStringLiteral("folder-saved-search");
    case 58: return QStringLiteral("window-new");
    default: return QStringLiteral("text-x-generic");
    }
}

// Needs a running QApplication, whose style draws the fallback.
QIcon TreeNodeIcon(int nodeType)
{
    const QString name = TreeNodeIconName(nodeType);
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    return QApplication::style()->standardIcon(showsFolder(nodeType) ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
}
