/*
 * Lays the sorted page rows onto a tree of fixed positions in one forward pass. Each menu computes
 * the keys of its six positions, takes the row that matches, and descends at once into a submenu
 * before going on to its next position. The recursion shares a single cursor into the rows, which
 * works only because both rows and positions come in rising key order. Positions without a row
 * become empty items, and rows without a position are collected aside.
 */
#include "MenuTreeFill.h"

namespace {
constexpr int MaxLevel = 4;

// The digit a level occupies in the key: 1000, 100, 10 and 1 for levels 1 to 4.
int weightOf(int level)
{
    int weight = 1000;
    for (int l = 1; l < level; ++l)
        weight /= 10;
    return weight;
}

struct Walk {
    const std::vector<MenuRow>& rows;
    qint32 startPageId;
    const std::function<QString(qint32)>& headline;
    const QString& emptyText;
    MenuTreeFill& fill;
    std::size_t next = 0;

    void leaveOut(std::size_t row) { fill.unplaced.append(rows[row]); }

    // Items refer to each other by index, since push_back may move them.
    int add(int parent, sMenuTreeItem item)
    {
        item.parent = parent;
        fill.items.push_back(std::move(item));
        const int index = int(fill.items.size()) - 1;
        fill.items[std::size_t(parent)].children.append(index);
        return index;
    }

    // Positions are visited in rising key order, so every row below the current key
    // has no position left: it is listed and the walk goes on with the others.
    void menu(int parent, qint32 base, int level)
    {
        const int weight = weightOf(level);
        for (int p = 1; p <= MenuPositions; ++p) {
            const qint32 key = base + weight * p;
            // With submenu 1000 and a row 1700, the submenu ends at position 1600; the row is then
            // left out when level 1 reaches key 2000.
            while (next < rows.size() && rows[next].menuKey < key)
                leaveOut(next++);
            sMenuTreeItem item;
            item.key = key;
            item.level = level;
            // A submenu row on level 4 is not taken: its position becomes empty, and the row is
            // left out once a later key or the final sweep passes it.
            if (next < rows.size() && rows[next].menuKey == key
                && (rows[next].state == 0 || level < MaxLevel)) {
                const MenuRow& row = rows[next++];
                item.id = row.id;
                item.name = row.name;
                item.kind = row.state == 0 ? sMenuTreeItem::Page : sMenuTreeItem::Submenu;
                item.text = headline ? headline(row.id) : QString();
                const int index = add(parent, std::move(item));
                if (row.state == 0 && row.id == startPageId && startPageId > 0)
                    fill.startItem = index;
                // A second row with the same key would give two entries one position.
                while (next < rows.size() && rows[next].menuKey == key)
                    leaveOut(next++);
                if (fill.items[std::size_t(index)].kind == sMenuTreeItem::Submenu)
                    menu(index, key, level + 1);
                continue;
            }
            item.name = emptyText;
            item.kind = sMenuTreeItem::Empty;
            add(parent, std::move(item));
        }
    }
};
}  // namespace

// Position 3 of menu 1200 on level 2 is 1200 + 10 * 3 = 1230. The level must be below 4, as the
// weight is 0 past that.
qint32 MenuChildKey(qint32 menuKey, int level, int position) { return menuKey + weightOf(level + 1) * position; }

MenuTreeFill FillMenuTree(const std::vector<MenuRow>& rows, qint32 startPageId,
                          const std::function<QString(qint32)>& headline, const QString& emptyText,
                          const QString& rootText)
{
    MenuTreeFill fill;
    // The size of a completely filled tree, 1555 items.
    fill.items.reserve(1 + 6 + 36 + 216 + 1296);
    sMenuTreeItem root;
    root.kind = sMenuTreeItem::Root;
    root.name = rootText;
    fill.items.push_back(root);
    Walk walk{rows, startPageId, headline, emptyText, fill};
    walk.menu(0, 0, 1);
    // Rows above the last position visited, such as key 7000, are still waiting here.
    while (walk.next < rows.size())
        walk.leaveOut(walk.next++);
    return fill;
}

