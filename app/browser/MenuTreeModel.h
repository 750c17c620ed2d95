#pragma once
// The panel's page menu without windows: four levels of six positions, filled from the
// page rows' [MenuKey] ([State] 128 marks a submenu record), and the edits of the menu
// tree dialog on it. Rows that have no place in the menu are left out and listed.
#include <QList>
#include <QString>

#include <functional>
#include <vector>

class CDaoUserRecordset;
class CMenuEntryRecord;
class CVisuDoc;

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

class MenuTreeModel {
public:
    static constexpr int PositionsPerMenu = 6;
    static constexpr unsigned TextEmpty = 81105;
    static constexpr unsigned TextRoot = 81106;
    static constexpr unsigned TextFifthLevel = 81107;
    static constexpr unsigned TextUnplaced = 81114;

    explicit MenuTreeModel(CVisuDoc* doc);
    ~MenuTreeModel();

    // Reads the menu; lists rows without a place in the output window.
    void Load();
    const std::vector<sMenuTreeItem>& items() const { return m_items; }
    const sMenuTreeItem& item(int index) const { return m_items[std::size_t(index)]; }
    int startItem() const { return m_startItem; }
    int language() const { return m_language; }
    const QList<MenuRow>& unplaced() const { return m_unplaced; }
    // The item at a key, -1 when none is shown.
    int itemAt(qint32 key) const;
    bool isStartPage(int index) const { return index >= 0 && index == m_startItem; }

    // Puts the page into an empty position; false when it cannot be read.
    bool PutPage(int index, qint32 pageId);
    // 0 done or cancelled, or the message id when the position is on level 4.
    int CreateSubmenu(int index);
    // A submenu's text sheet; true when the item changed.
    bool EditSubmenu(int index);
    // A page's property sheet; true when the item changed.
    bool EditPage(int index);
    // Takes a page out of the menu, or deletes a submenu with all below it.
    void DeleteItem(int index);
    void SetStartPage(int index);
    // Shows the headline texts of the document's current language; true when it changed.
    bool UpdateLanguage();
    // The headline texts from level 1 down to the item, each followed by a blank.
    QString PathText(int index) const;

    // How a menu entry's text sheet runs; tests put a double here.
    std::function<bool(CMenuEntryRecord&)> editEntry;

private:
    QString headline(qint32 id) const;
    void makeEmpty(int index);
    void takeOut(int index);
    void addEmptyChildren(int index);

    CVisuDoc* m_doc;
    std::vector<sMenuTreeItem> m_items;
    QList<MenuRow> m_unplaced;
    int m_startItem = -1;
    int m_language = 0;
};

// The page rows in the menu ([CommonID] > 0, [MenuKey] > 0), ordered by [MenuKey].
std::vector<MenuRow> ReadMenuRows(CVisuDoc* doc);
std::vector<MenuRow> ReadMenuRows(CDaoUserRecordset* pages);
