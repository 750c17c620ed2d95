#pragma once
// The page menu filled from the page rows: four levels of six positions named by a
// row's four-digit key number ([MenuKey] read as digits), [State] 128 a submenu record.
// Rows the menu has no position for are left out and listed, so that one stray row
// hides nothing else.
#include <QList>
#include <QString>

#include <functional>
#include <vector>

inline constexpr int MenuPositions = 6;  // per menu, on every level

struct sMenuTreeItem {
    enum Kind { Root = -1, Page = 0, Submenu = 1, Empty = 2 };
    qint32 id = 0;
    QString name;
    int kind = Empty;
    qint32 key = 0;
    QString text;  // headline text in the language shown
    int level = 0;
    int parent = -1;      // index of the menu item, -1 for the root
    QList<int> children;  // indices, in position order
};

struct MenuRow {
    qint32 id = 0;
    QString name;
    qint32 menuKey = 0;
    int state = 0;
};

struct MenuTreeFill {
    std::vector<sMenuTreeItem> items;  // item 0 is the root
    QList<MenuRow> unplaced;           // rows the menu has no position for, in key order
    int startItem = -1;
};

// rows sorted by [MenuKey]; headline(id) gives the text shown for a page or submenu.
MenuTreeFill FillMenuTree(const std::vector<MenuRow>& rows, qint32 startPageId,
                          const std::function<QString(qint32)>& headline, const QString& emptyText,
                          const QString& rootText);
// The key of position p (1..6) of the menu with key menuKey on level (0 for the root).
qint32 MenuChildKey(qint32 menuKey, int level, int position);
