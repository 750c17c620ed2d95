// The object list's context menus and the commands it hands to the kinds' entries, on the
// demo project with doubles of the entries and of the main window.
#include "ObjectListCommands.h"
#include "ObjectListContextMenu.h"
#include "ViewFixture.h"

#include "BrowserServices.h"
#include "CDaoUserRecordset.h"
#include "ObjectServices.h"
#include "ProjectSchema.h"

#include <QAction>
#include <QMenu>

namespace {

// The defaults matter: QMap::value() returns such an item for an id the menu lacks, so a missing
// command reads as disabled. Where the difference counts, a test asks contains() first.
struct MenuItem {
    bool enabled = false;
    bool checked = false;
};

// A test fills the list with show(), marks rows by key with selectRows() and calls openMenu(). The
// tracker then notes the state of the menu's commands in items and runs the one named by trigger,
// if it is there and enabled. Commands meant for the main window end up in mainCommands.
class ObjectListMenus : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        contextMenuTracker() = [this](QMenu& menu, const QPoint& at) {
            // Only the latest menu is kept in items, while shown goes on counting over the whole
            // test.
            items.clear();
            shownAt = at;
            ++shown;
            QAction* chosen = nullptr;
            for (QAction* action : menu.actions()) {
                if (action->isSeparator())
                    continue;
                const int id = action->data().toInt();
                items[id] = {action->isEnabled(), action->isChecked()};
                if (id == trigger)
                    chosen = action;
            }
            // Triggered after the loop, so the states noted are those from before the command ran.
            if (chosen && chosen->isEnabled())
                chosen->trigger();
        };
        documentShell().sendMainWindowCommand = [this](int command) { mainCommands << command; };
    }
    void TearDown() override
    {
        contextMenuTracker() = nullptr;
        // The double for this service refers to locals of the test that set it, so it must not
        // outlive that test.
        objectServices().ShowCrossReference = nullptr;
        ViewFixture::TearDown();
    }
    void show(int node)
    {
        selectNode(node);
        list->FillObjectList(node);
    }
    void selectRows(std::initializer_list<qint32> keys)
    {
        list->clearSelection();
        for (const qint32 key : keys) {
            // Rows are looked up by key, which keeps the tests independent of the sort order. A
            // missing key ends this helper only; the calling test continues.
            const int row = list->objectModel()->rowOfKey(key);
            ASSERT_GE(row, 0) << key;
            const QModelIndex index = list->model()->index(row, 0);
            list->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            // NoUpdate moves the current row without touching the selection. After {temperature,
            // pressure} both rows are selected and pressure is current.
            list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        }
    }
    void openMenu() { ShowContextMenu(*list, ContextMenuResource(list->objectType()), QPoint(5, 5)); }

    QMap<int, MenuItem> items;
    QPoint shownAt;
    int shown = 0;
    int trigger = 0;
    QList<int> mainCommands;
};

TEST_F(ObjectListMenus, VariableMenuStatesFollowTheSelection)
{
    show(23);
    selectRows({ids.temperature});
    openMenu();
    ASSERT_EQ(shown, 1);
    EXPECT_TRUE(items.value(32898).enabled);
    EXPECT_TRUE(items.value(34138).enabled);
    EXPECT_TRUE(items.value(902).enabled);
    EXPECT_FALSE(items.contains(1086));  // the start page belongs to the page list

    selectRows({ids.temperature, ids.pressure});
    openMenu();
    // With a second row selected, the commands that work on one object turn gray, while 57632 and
    // 57634 stay available.
    EXPECT_FALSE(items.value(34138).enabled);
    EXPECT_FALSE(items.value(32785).enabled);
    EXPECT_FALSE(items.value(105).enabled);
    EXPECT_TRUE(items.value(57632).enabled);
    EXPECT_TRUE(items.value(57634).enabled);
}

TEST_F(ObjectListMenus, VpcListGraysNew)
{
    show(27);
    selectRows({ids.boilerPc});
    openMenu();
    // Asked first, because a missing command would pass the check for a disabled one too.
    ASSERT_TRUE(items.contains(32898));
    EXPECT_FALSE(items.value(32898).enabled);
    EXPECT_TRUE(items.value(32785).enabled);
}

TEST_F(ObjectListMenus, StartPageFromThePageMenuIsStored)
{
    show(5);
    selectRows({ids.detailsPage});
    trigger = 1086;
    openMenu();
    ASSERT_TRUE(items.value(1086).enabled);
    EXPECT_EQ(doc->projectInfo().StartPageID, ids.detailsPage);
    // Read back through a recordset of its own: the page must have reached the table and not just
    // the document's copy in memory.
    CDaoUserRecordset info(VCOMMON_Def, doc->GetDatabase());
    svCommon common;
    ASSERT_EQ(info.Read(-2, &common), 0);
    EXPECT_EQ(common.StartPageID, ids.detailsPage);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(ObjectListMenus, NewPageOpensItsEditorOnlyWhenTheEntryStored)
{
    // Captured by reference, so the same double first answers 0, nothing stored, and later 77, the
    // key of a new page.
    int stored = 0;
    propertyEntries().OnPropertyFtast = [&](CVisuDoc* d, int) {
        EXPECT_EQ(d->currentCommand(), 32898);
        EXPECT_EQ(d->currentObjectId(), 0);
        return stored;
    };
    show(5);
    selectRows({ids.startPage});
    ExecuteCommand(*list, 32898);
    EXPECT_TRUE(mainCommands.isEmpty());
    stored = 77;
    ExecuteCommand(*list, 32898);
    EXPECT_EQ(mainCommands, QList<int>{33013});
    // The document pointed at object 0 while the entry ran; afterwards it points at the key the
    // entry returned.
    EXPECT_EQ(doc->currentObjectId(), 77);
}

TEST_F(ObjectListMenus, WindowDisplayAndWhereUsedGoThroughTheirEntries)
{
    // Both start values differ from the expected ones, so the checks fail if the entry is never
    // called.
    int displayKind = -1;
    int command = 0;
    propertyEntries().OnPropertyWindow = [&](CVisuDoc* d) {
        displayKind = d->currentObjectId();
        command = d->currentCommand();
        return 1;
    };
    show(2);
    selectRows({ids.overheat});
    // The entry does not see the command as given: 33141 arrives as 32785, and the current object
    // is the dialog kind 4 instead of the selected row's key.
    ExecuteCommand(*list, 33141);
    EXPECT_EQ(displayKind, 4);  // the error messages' dialog kind
    EXPECT_EQ(command, 32785);

    int crossRef = 0;
    objectServices().ShowCrossReference = [&](CVisuDoc* d, int node) {
        crossRef = node;
        EXPECT_EQ(d->currentObjectId(), ids.startPage);
    };
    show(5);
    selectRows({ids.startPage});
    ExecuteCommand(*list, 34138);
    EXPECT_EQ(crossRef, 5);
}

TEST_F(ObjectListMenus, SemigraphicsUseTheirOwnEntry)
{
    QStringList calls;
    propertyEntries().OnPropertySemigrafic = [&](CVisuDoc*, const QString*) {
        calls << QStringLiteral("Semigrafic");
        return 0;
    };
    propertyEntries().OnPropertyTMIB = [&](CVisuDoc*, const QString*) {
        calls << QStringLiteral("TMIB");
        return 0;
    };
    // The tree is not moved here; the type the list was filled with picks the entry, 14 for
    // Semigrafic and 13 for TMIB.
    list->FillObjectList(14);
    ExecuteCommand(*list, 32898);
    list->FillObjectList(13);
    ExecuteCommand(*list, 32898);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("Semigrafic"), QStringLiteral("TMIB")}));
}

TEST_F(ObjectListMenus, GroupListOpensTheChosenKind)
{
    show(1);
    ASSERT_EQ(list->listMode(), CBaseListView::GroupMode);
    ASSERT_GT(list->model()->rowCount(), 0);
    // Which kind stands in row 0 is left open. The test asks only that the list leaves the group
    // and that the tree ends on the same type.
    list->selectRow(0);
    ExecuteCommand(*list, 32937);
    EXPECT_EQ(list->listMode(), CBaseListView::ObjectMode);
    EXPECT_NE(list->objectType(), 1);
    EXPECT_EQ(tree->currentNodeType(), list->objectType());
}

}  // namespace

TEST_F(ObjectListMenus, PanelKeyRowsOpenTheirAssignmentByDoubleClickAndHaveNoMenu)
{
    QList<qint32> opened;
    // Puts the saved service back when the test ends, also when an assertion leaves it early.
    // Being declared after opened, it does so while the list the double writes to still exists.
    struct Restore {
        std::function<void(CVisuDoc*)> saved = browserServices().ShowPanelKeys;
        ~Restore() { browserServices().ShowPanelKeys = saved; }
    } restore;
    browserServices().ShowPanelKeys = [&opened](CVisuDoc* document) { opened << document->currentObjectId(); };
    show(55);
    ASSERT_GT(list->objectModel()->rowCount(), 0);
    const qint32 first = list->objectModel()->keyAt(0);
    ASSERT_GT(first, 0);
    list->OpenItem(0);
    EXPECT_EQ(opened, QList<qint32>{first});
    list->clearSelection();
    selectRows({first});
    // Had a menu come up, the tracker would have counted it and tried this command. Neither shown
    // nor opened may change.
    trigger = 32785;
    openMenu();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(opened, QList<qint32>{first});
}
