/*
 * Keeps the menu tree of a document in memory and carries each edit through to the page table.
 * Load reads the rows, sorts them and has FillMenuTree place them; the edit methods then change
 * single items by index and write the matching record themselves, without loading again. Items are
 * never erased from the vector between loads, so indexes stay valid while positions are emptied
 * and refilled. Items cut off from the tree remain with parent -1, and lookups must skip them.
 * Headline texts follow m_language, which counts from 0 while the document counts from 1.
 */
#include "MenuTreeModel.h"

#include "CDaoUserRecordset.h"
#include "CMenuEntryRecord.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "MenuKeyNumber.h"
#include "MessageFormat.h"
#include "OutText.h"
#include "PropertyEntries.h"

#include <algorithm>

namespace {
constexpr int TypePage = 5;
constexpr int MaxLevel = 4;
}  // namespace

std::vector<MenuRow> ReadMenuRows(CVisuDoc* doc) { return ReadMenuRows(doc ? doc->recordset(TabFtast) : nullptr); }

std::vector<MenuRow> ReadMenuRows(CDaoUserRecordset* pages)
{
    std::vector<MenuRow> rows;
    if (!pages)
        return rows;
    const auto inMenu = dao::Filter::where(u"CommonID", dao::Compare::Greater, 0)
                        && dao::Filter::where(u"MenuKey", dao::Compare::Greater, 0);
    svFTAST page;
    for (int rc = pages->Find(inMenu, &page); rc == 0; rc = pages->FindNext(&page))
        rows.push_back({page.CommonID, page.Name, MenuKeyNumber(page.MenuKey), page.State});
    // FillMenuTree needs rising numbers, and the filter asks for no order. The stable sort keeps
    // rows with equal keys as they were read, so the first one read gets the position.
    std::stable_sort(rows.begin(), rows.end(), [](const MenuRow& a, const MenuRow& b) { return a.menuKey < b.menuKey; });
    return rows;
}

MenuTreeModel::MenuTreeModel(CVisuDoc* doc) : m_doc(doc)
{
    editEntry = [](CMenuEntryRecord& record) { return record.EditProperties(); };
}

MenuTreeModel::~MenuTreeModel() = default;

// An unknown id, a missing table or a language outside 0 to 31 gives an empty text, not an error.
QString MenuTreeModel::headline(qint32 id) const
{
    CDaoUserRecordset* texts = m_doc ? m_doc->recordset(TabHeadlineText) : nullptr;
    if (!texts || id <= 0 || m_language < 0 || m_language > 31)
        return QString();
    svHEADLINE_TEXT row;
    return texts->Read(id, &row) == 0 ? row.text(m_language) : QString();
}

void MenuTreeModel::Load()
{
    // Set before the fill, because the headline callback passed to FillMenuTree reads m_language.
    m_language = m_doc ? m_doc->currentLanguage() - 1 : 0;
    const qint32 start = m_doc ? m_doc->projectInfo().StartPageID : 0;
    MenuTreeFill fill = FillMenuTree(ReadMenuRows(m_doc), start, [this](qint32 id) { return headline(id); },
                                     loadText(TextEmpty), loadText(TextRoot));
    // The whole vector is replaced, so item indexes taken before Load no longer hold.
    m_items = std::move(fill.items);
    m_unplaced = std::move(fill.unplaced);
    m_startItem = fill.startItem;
    for (const MenuRow& row : m_unplaced)
        outtext(formatMessage(loadText(TextUnplaced), {row.name, int(row.menuKey)}), OutWarning, 2);
}

int MenuTreeModel::itemAt(qint32 key) const
{
    // The root at index 0 is skipped. The parent test matters after a submenu was deleted and
    // created again at one position: the old children are still in the vector with the same keys
    // as the new ones.
    for (std::size_t i = 1; i < m_items.size(); ++i)
        if (m_items[i].key == key && m_items[i].parent >= 0)
            return int(i);
    return -1;
}

bool MenuTreeModel::PutPage(int index, qint32 pageId)
{
    CDaoUserRecordset* pages = m_doc ? m_doc->recordset(TabFtast) : nullptr;
    if (!pages || index <= 0 || item(index).kind != sMenuTreeItem::Empty)
        return false;
    svFTAST page;
    if (pageId <= 0 || pages->Read(pageId, &page) != 0)
        return false;
    sMenuTreeItem& entry = m_items[std::size_t(index)];
    page.MenuKey = MenuKeyToStored(entry.key);
    // The row is written first; when that fails, the item stays empty and the tree still matches
    // the table.
    if (pages->Write(page.CommonID, &page) != 0)
        return false;
    entry.id = page.CommonID;
    entry.name = page.Name;
    entry.kind = sMenuTreeItem::Page;
    entry.text = headline(page.CommonID);
    return true;
}

// Each push_back may move the vector, so the parent is looked up by index every time and
// references to items held by a caller are no longer valid afterwards.
void MenuTreeModel::addEmptyChildren(int index)
{
    for (int p = 1; p <= PositionsPerMenu; ++p) {
        sMenuTreeItem child;
        child.kind = sMenuTreeItem::Empty;
        child.name = loadText(TextEmpty);
        child.level = item(index).level + 1;
        child.key = MenuChildKey(item(index).key, item(index).level, p);
        child.parent = index;
        m_items.push_back(child);
        m_items[std::size_t(index)].children.append(int(m_items.size()) - 1);
    }
}

int MenuTreeModel::CreateSubmenu(int index)
{
    if (index <= 0 || item(index).kind != sMenuTreeItem::Empty)
        return 0;
    // The digits of the key end at level 4, so a submenu there could have no positions of its own.
    if (item(index).level >= MaxLevel)
        return int(TextFifthLevel);
    // The record is constructed while the document's current object id is 0, and the previous id
    // is put back right after.
    const qint32 previous = m_doc->currentObjectId();
    m_doc->setCurrentObjectId(0);
    CMenuEntryRecord record(m_doc);
    m_doc->setCurrentObjectId(previous);
    // Missing default texts leave the new entry without texts; only a database error stops.
    if (record.Read(0) < 0)
        return 0;
    record.SetExisting(false);
    if (!editEntry(record))
        return 0;
    sMenuTreeItem& entry = m_items[std::size_t(index)];
    entry.name = record.GetName();
    entry.kind = sMenuTreeItem::Submenu;
    entry.text = record.GetText(m_language);
    record.SetMenuKey(MenuKeyToStored(entry.key));
    addEmptyChildren(index);
    record.Store();
    // Looked up again because adding the children may have moved the item that `entry` refers to.
    // The id is taken after Store, when the new record has been written.
    m_items[std::size_t(index)].id = record.GetCommonID();
    return 0;
}

bool MenuTreeModel::EditSubmenu(int index)
{
    if (index <= 0 || item(index).kind != sMenuTreeItem::Submenu || item(index).id == 0)
        return false;
    CMenuEntryRecord record(m_doc);
    // A submenu without headline texts is still edited; its row must be there.
    if (record.Read(item(index).id) < 0 || record.GetCommonID() != item(index).id)
        return false;
    record.SetExisting(true);
    const bool ok = editEntry(record);
    if (record.IsModified())
        record.Store();
    if (!ok)
        return false;
    sMenuTreeItem& entry = m_items[std::size_t(index)];
    entry.name = record.GetName();
    entry.text = record.GetText(m_language);
    return true;
}

bool MenuTreeModel::EditPage(int index)
{
    if (index <= 0 || item(index).kind != sMenuTreeItem::Page || !propertyEntries().OnPropertyFtast)
        return false;
    sMenuTreeItem& entry = m_items[std::size_t(index)];
    // The property sheet gets its object, type and command through the document, so the type and
    // command are saved here and put back before the result is looked at.
    const qint16 type = m_doc->currentObjectType();
    const int command = m_doc->currentCommand();
    m_doc->setCurrentObjectId(entry.id);
    m_doc->setCurrentObjectType(TypePage);
    m_doc->setCurrentCommand(DocCommand::Properties);
    const int result = propertyEntries().OnPropertyFtast(m_doc, m_language);
    m_doc->setCurrentObjectType(type);
    m_doc->setCurrentCommand(command);
    if (result <= 0)
        return false;
    svFTAST page;
    // The sheet hands back no name, so it is read again from the row; if that fails, the old name
    // stays.
    if (CDaoUserRecordset* pages = m_doc->recordset(TabFtast); pages && pages->Read(entry.id, &page) == 0)
        entry.name = page.Name;
    entry.text = headline(entry.id);
    return true;
}

// Key, level and parent are kept: the position remains in the tree and can be filled again by
// PutPage or CreateSubmenu.
void MenuTreeModel::makeEmpty(int index)
{
    sMenuTreeItem& entry = m_items[std::size_t(index)];
    entry.id = 0;
    entry.kind = sMenuTreeItem::Empty;
    entry.name = loadText(TextEmpty);
    entry.text.clear();
    entry.children.clear();
}

// Works from the bottom up: everything below a submenu is taken out before its own row is deleted.
// A page keeps its row and only loses its place in the menu.
void MenuTreeModel::takeOut(int index)
{
    const sMenuTreeItem& entry = item(index);
    if (entry.kind == sMenuTreeItem::Page) {
        CDaoUserRecordset* pages = m_doc->recordset(TabFtast);
        svFTAST page;
        if (pages && pages->Read(entry.id, &page) == 0) {
            // ReadMenuRows takes only keys above 0, so the page is gone from the menu at the next
            // load as well.
            page.MenuKey = 0;
            pages->Write(page.CommonID, &page);
        }
        // The start page must be in the menu, so taking it out clears the setting in the document
        // and in the table too.
        if (index == m_startItem)
            SetStartPage(-1);
    } else if (entry.kind == sMenuTreeItem::Submenu) {
        const QList<int> children = entry.children;
        for (const int child : children) {
            takeOut(child);
            // The item stays in the vector so that other indexes do not shift; -1 makes itemAt and
            // UpdateLanguage pass over it.
            m_items[std::size_t(child)].parent = -1;  // no longer in the tree
        }
        CDaoUserRecordset* pages = m_doc->recordset(TabFtast);
        svFTAST row;
        if (pages && entry.id > 0 && pages->Read(entry.id, &row) == 0) {
            CMenuEntryRecord record(m_doc);
            record.Read(entry.id);
            record.Delete();
        }
    }
    makeEmpty(index);
}

void MenuTreeModel::DeleteItem(int index)
{
    if (index <= 0 || item(index).kind == sMenuTreeItem::Empty || item(index).kind == sMenuTreeItem::Root)
        return;
    takeOut(index);
}

// A negative index clears the start page and stores id 0. The root and anything other than a page
// are ignored.
void MenuTreeModel::SetStartPage(int index)
{
    if (index >= 0 && (index == 0 || item(index).kind != sMenuTreeItem::Page))
        return;
    m_startItem = index;
    const qint32 id = index > 0 ? item(index).id : 0;
    // Both copies are written: Load takes the start page from the project info in memory, and the
    // table row keeps it stored.
    m_doc->projectInfo().StartPageID = id;
    if (CDaoUserRecordset* info = m_doc->recordset(TabCommon)) {
        svCommon common;
        if (info->Read(-2, &common) == 0) {
            common.StartPageID = id;
            info->Write(-2, &common);
        }
    }
}

bool MenuTreeModel::UpdateLanguage()
{
    const int language = m_doc ? m_doc->currentLanguage() - 1 : 0;
    if (language == m_language)
        return false;
    m_language = language;
    // Only the headline texts depend on the language. Empty positions have id 0 and are skipped,
    // as are items no longer in the tree.
    for (sMenuTreeItem& entry : m_items)
        if (entry.id > 0 && entry.parent >= 0)
            entry.text = headline(entry.id);
    return true;
}

// Climbs from the item through its parents and stops before the root, putting each text in front.
// An item "Pumps" below "Main" gives "Main Pumps " with the closing blank; the root gives an empty
// text.
QString MenuTreeModel::PathText(int index) const
{
    QStringList path;
    for (int i = index; i > 0; i = item(i).parent)
        path.prepend(item(i).text + QLatin1Char(' '));
    return path.join(QString());
}
