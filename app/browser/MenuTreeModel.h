#pragma once
// The panel's page menu of one document and the edits of the menu tree dialog on it.
#include "MenuTreeFill.h"

class CDaoUserRecordset;
class CMenuEntryRecord;
class CVisuDoc;

class MenuTreeModel {
public:
    static constexpr int PositionsPerMenu = MenuPositions;
    static constexpr unsigned TextEmpty = 60;
    static constexpr unsigned TextRoot = 61;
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
