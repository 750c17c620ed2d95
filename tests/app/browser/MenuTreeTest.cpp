// The page menu: filling from page rows, the edits of the menu tree dialog on the demo
// project, and a user working the dialog with the mouse and keys.
#include "ViewFixture.h"

#include "CDaoUserRecordset.h"
#include "CDlgMenuTree.h"
#include "CMenuEntryRecord.h"
#include "MenuKeyNumber.h"
#include "ModalDialogs.h"
#include "QStringPrint.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QTreeWidget>

namespace {

// A sheet double for the menu entry: gives the entry a name and a text and says OK.
struct EntryEdits {
    // Counts how often the model asked for an entry, so a test can tell a refusal made before the
    // sheet opens from one made after it.
    int runs = 0;
    // What the sheet returns: false stands for Cancel.
    bool answer = true;
    QString name = QStringLiteral("Sub");
};

// Tests write rows straight into the document's tables and only then call Load(), because the
// model builds its tree from what is stored. Results are read back with row(), so they show what
// reached the tables and not only what the model holds.
class MenuTreeModelTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        prompts.clear();
    }
    void TearDown() override
    {
        // The runner is set through a free function and not held by the fixture, so one left
        // behind would go on answering the dialogs of later tests.
        SetModalRunner({});
        // The dialog's model works on doc, so it is closed before the base fixture tears down.
        CDlgMenuTree::CloseFor(doc.get());
        ViewFixture::TearDown();
    }
    // Each digit of the key is a position on one menu level: 2000 is position 2 of the main menu,
    // 2110 is position 1 of submenu 2100, and 0 is outside the menu. State 128 marks a submenu, 0
    // a page.
    qint32 addRow(const QString& name, int key, int state = 0)
    {
        svFTAST row;
        doc->recordset(TabFtast)->GetDefault(&row);
        row.CommonID = doc->GetNewMasterID();
        row.Name = name;
        // The decimal digits of the number become hex digits in the stored field: 2300 is stored
        // as 0x2300.
        row.MenuKey = MenuKeyToStored(key);
        row.State = quint8(state);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_EQ(doc->recordset(TabFtast)->Write(row.CommonID, &row), 0);
        return row.CommonID;
    }
    void addHeadline(qint32 id, const QString& english, const QString& german)
    {
        svHEADLINE_TEXT text;
        // Texts count from 0 but languages from 1, so language 1 shows text(0) and language 2
        // shows text(1).
        text.ParentID = id;
        text.text(0) = english;
        text.text(1) = german;
        EXPECT_EQ(doc->recordset(TabHeadlineText)->Write(id, &text), 0);
    }
    svFTAST row(qint32 id)
    {
        svFTAST r;
        // Set before the read, so a row that cannot be read comes back as -1; the delete test
        // relies on this.
        r.CommonID = -1;
        doc->recordset(TabFtast)->Read(id, &r);
        return r;
    }
    void useEntryDouble(MenuTreeModel& model)
    {
        // The lambda keeps a pointer to the fixture and fills the record even when the answer is
        // false, so a cancelled entry still carries edits that must not be stored.
        model.editEntry = [this](CMenuEntryRecord& record) {
            ++edits.runs;
            record.SetName(edits.name);
            record.SetText(edits.name + QStringLiteral(" text"), 0);
            record.SetModified(true);
            return edits.answer;
        };
    }
    EntryEdits edits;
};

TEST_F(MenuTreeModelTest, DeletingASubmenuTakesEverythingBelowOutOfTheMenu)
{
    // Sub 2000 holds Deeper 2100 and P1 2200, and Deeper holds P2 2110, so the delete has to reach
    // two levels down.
    const qint32 sub = addRow(QStringLiteral("Sub"), 2000, 128);
    const qint32 deeper = addRow(QStringLiteral("Deeper"), 2100, 128);
    const qint32 p1 = addRow(QStringLiteral("P1"), 2200, 0);
    const qint32 p2 = addRow(QStringLiteral("P2"), 2110, 0);
    addHeadline(sub, QStringLiteral("S"), QStringLiteral("S"));
    const qint32 other = addRow(QStringLiteral("Other"), 3000, 0);
    MenuTreeModel model(doc.get());
    model.Load();
    const int subItem = model.itemAt(2000);
    ASSERT_GE(subItem, 0);
    model.DeleteItem(subItem);
    EXPECT_EQ(MenuKeyNumber(row(p1).MenuKey), 0);
    EXPECT_EQ(MenuKeyNumber(row(p2).MenuKey), 0);
    EXPECT_EQ(MenuKeyNumber(row(other).MenuKey), 3000);
    // The submenu records are soft-deleted: their key is negated, so they read no more.
    EXPECT_EQ(row(sub).CommonID, -1);
    EXPECT_EQ(row(deeper).CommonID, -1);
    svHEADLINE_TEXT text;
    EXPECT_NE(doc->recordset(TabHeadlineText)->Read(sub, &text), 0);
    // The index outlives the delete: the same item is now a free position that keeps key 2000,
    // while the positions below it are gone and itemAt gives -1 for them.
    EXPECT_EQ(model.item(subItem).kind, sMenuTreeItem::Empty);
    EXPECT_EQ(model.item(subItem).key, 2000);
    EXPECT_EQ(model.itemAt(2100), -1);

    // A page put into the freed position takes its key.
    EXPECT_TRUE(model.PutPage(subItem, p1));
    EXPECT_EQ(MenuKeyNumber(row(p1).MenuKey), 2000);
    EXPECT_EQ(model.item(subItem).kind, sMenuTreeItem::Page);
    // A second model loaded from the tables shows that the placement was stored, not only changed
    // in memory.
    MenuTreeModel again(doc.get());
    again.Load();
    EXPECT_EQ(again.item(again.itemAt(2000)).id, p1);
}

TEST_F(MenuTreeModelTest, ASubmenuInPositionThreeOfSubmenu2000)
{
    addRow(QStringLiteral("Sub"), 2000, 128);
    MenuTreeModel model(doc.get());
    useEntryDouble(model);
    model.Load();
    const int position = model.itemAt(2300);
    ASSERT_GE(position, 0);
    EXPECT_EQ(model.CreateSubmenu(position), 0);
    const sMenuTreeItem& created = model.item(position);
    EXPECT_EQ(created.kind, sMenuTreeItem::Submenu);
    EXPECT_GT(created.id, 0);
    const svFTAST stored = row(created.id);
    EXPECT_EQ(MenuKeyNumber(stored.MenuKey), 2300);
    EXPECT_EQ(quint16(stored.MenuKey), 0x2300);  // as the page sheet and the panel read it
    EXPECT_EQ(stored.State, 128);
    EXPECT_EQ(stored.Name, QStringLiteral("Sub"));
    std::vector<int> keys;
    for (const int child : created.children)
        keys.push_back(model.item(child).key);
    // The new submenu gets six free positions, counted in the next digit: 2300 + 10 up to 2300 +
    // 60.
    EXPECT_EQ(keys, (std::vector<int>{2310, 2320, 2330, 2340, 2350, 2360}));

    // Cancelled: nothing is stored and the position stays free.
    edits.answer = false;
    const int free = model.itemAt(2400);
    // 0 means only that there is no error text to show, and a cancelled entry returns it too; the
    // kind tells whether a submenu was made.
    EXPECT_EQ(model.CreateSubmenu(free), 0);
    EXPECT_EQ(model.item(free).kind, sMenuTreeItem::Empty);
}

TEST_F(MenuTreeModelTest, AFifthLevelIsRefused)
{
    addRow(QStringLiteral("L1"), 5000, 128);
    addRow(QStringLiteral("L2"), 5100, 128);
    addRow(QStringLiteral("L3"), 5110, 128);
    MenuTreeModel model(doc.get());
    useEntryDouble(model);
    model.Load();
    // 5111 already uses all four digits, so positions below it would need a fifth. 5120 still has
    // its last digit free.
    EXPECT_EQ(model.CreateSubmenu(model.itemAt(5111)), int(MenuTreeModel::TextFifthLevel));
    EXPECT_EQ(edits.runs, 0);
    EXPECT_EQ(model.CreateSubmenu(model.itemAt(5120)), 0);
    EXPECT_EQ(edits.runs, 1);
}

TEST_F(MenuTreeModelTest, UnplacedRowsAreListedOnceAndKeepTheirKeys)
{
    const qint32 page = addRow(QStringLiteral("Under"), 3000, 0);
    // 3000 is a page and not a submenu, so nothing can hold 3200. Loading must list the row as
    // unplaced without rewriting its key.
    const qint32 lost = addRow(QStringLiteral("Lost"), 3200, 0);
    const qint32 later = addRow(QStringLiteral("Later"), 4000, 0);
    (void)page;
    doc->setCurrentLanguage(1);
    MenuTreeModel model(doc.get());
    model.Load();
    EXPECT_EQ(model.item(model.itemAt(4000)).id, later);
    bool listed = false;
    for (const MenuRow& r : model.unplaced())
        listed = listed || r.id == lost;
    EXPECT_TRUE(listed);
    EXPECT_EQ(MenuKeyNumber(row(lost).MenuKey), 3200);
}

TEST_F(MenuTreeModelTest, StartPageAndLanguageChange)
{
    const qint32 first = addRow(QStringLiteral("First"), 3000, 0);
    const qint32 second = addRow(QStringLiteral("Second"), 4000, 0);
    addHeadline(second, QStringLiteral("Boiler"), QStringLiteral("Kessel"));
    doc->projectInfo().StartPageID = first;
    doc->setCurrentLanguage(1);
    CDlgMenuTree* dialog = CDlgMenuTree::Show(doc.get(), nullptr);
    MenuTreeModel& model = dialog->model();
    const int a = model.itemAt(3000), b = model.itemAt(4000);
    auto image = [dialog](int index) { return dialog->treeItem(index)->data(0, CDlgMenuTree::ImageRole).toInt(); };
    EXPECT_EQ(image(a), 4);
    EXPECT_EQ(image(b), 3);
    // OnCommand is given no item, so the page has to be the current one first.
    dialog->tree()->setCurrentItem(dialog->treeItem(b));
    dialog->tree()->setFocus();
    dialog->OnCommand(CDlgMenuTree::StartPage);
    EXPECT_EQ(image(a), 3);
    EXPECT_EQ(image(b), 4);
    EXPECT_EQ(doc->projectInfo().StartPageID, second);
    // In the list of the main menu as well.
    dialog->tree()->setCurrentItem(dialog->treeItem(0));
    // Item 0 is the main menu. Its list rows count from 0, so row 2 is key 3000 and row 3 is key
    // 4000.
    ASSERT_EQ(dialog->list()->count(), 6);
    EXPECT_EQ(dialog->list()->item(2)->data(CDlgMenuTree::ImageRole).toInt(), 3);
    EXPECT_EQ(dialog->list()->item(3)->data(CDlgMenuTree::ImageRole).toInt(), 4);

    EXPECT_EQ(model.item(b).text, QStringLiteral("Boiler"));
    doc->setCurrentLanguage(2);
    EXPECT_TRUE(model.UpdateLanguage());
    EXPECT_EQ(model.item(b).text, QStringLiteral("Kessel"));
}

// --- a user at the dialog

class MenuTreeUserTest : public MenuTreeModelTest {
protected:
    // Works only while the menu is shown without blocking: sendEvent returns once the event is
    // handled, and the open menu is then looked up among the dialog's children.
    QMenu* rightClick(QWidget* viewport, const QPoint& at)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        for (QMenu* menu : dialog->findChildren<QMenu*>())
            if (menu->isVisible())
                return menu;
        return nullptr;
    }
    void choose(QMenu* menu, int command)
    {
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->data().toInt() == command) {
                // A disabled action ignores trigger(), so without this check the test would fail
                // later and less clearly.
                ASSERT_TRUE(action->isEnabled()) << command;
                // Closed first, so that the next rightClick cannot find this menu still visible.
                menu->close();
                action->trigger();
                return;
            }
        FAIL() << "no command " << command;
    }
    QPoint pointOf(int index)
    {
        QTreeWidgetItem* item = dialog->treeItem(index);
        // The rectangle is in viewport coordinates, so an item scrolled out of view would give a
        // point no click can hit.
        dialog->tree()->scrollToItem(item);
        return dialog->tree()->visualItemRect(item).center();
    }
    // Set by the test from Show() before any helper is used; TearDown closes it.
    CDlgMenuTree* dialog = nullptr;
};

TEST_F(MenuTreeUserTest, PutAPageCreateASubmenuRemoveAndOpen)
{
    const qint32 free = addRow(QStringLiteral("FreePage"), 0, 0);
    const qint32 placed = addRow(QStringLiteral("Placed"), 2000, 0);
    dialog = CDlgMenuTree::Show(doc.get(), nullptr);
    useEntryDouble(dialog->model());
    // Clicks are aimed by item rectangles, so the window must be laid out and the branches
    // expanded first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    dialog->tree()->expandAll();

    // Put a page into position 1 through the free-page choice.
    SetModalRunner([free](QDialog& d) {
        // Runs in place of the modal dialog: it picks the page by the id stored with the combo
        // entry and rejects a dialog that has no combo.
        auto* combo = d.findChild<QComboBox*>();
        if (!combo)
            return int(QDialog::Rejected);
        combo->setCurrentIndex(combo->findData(QVariant::fromValue<qlonglong>(free)));
        d.accept();
        return int(QDialog::Accepted);
    });
    choose(rightClick(dialog->tree()->viewport(), pointOf(dialog->model().itemAt(4000))), CDlgMenuTree::PutPage);
    EXPECT_EQ(MenuKeyNumber(row(free).MenuKey), 4000);
    EXPECT_EQ(dialog->treeItem(dialog->model().itemAt(4000))->text(0), QStringLiteral("FreePage"));

    // A submenu in position 3.
    choose(rightClick(dialog->tree()->viewport(), pointOf(dialog->model().itemAt(3000))), CDlgMenuTree::NewSubmenu);
    const sMenuTreeItem& sub = dialog->model().item(dialog->model().itemAt(3000));
    EXPECT_EQ(sub.kind, sMenuTreeItem::Submenu);
    EXPECT_EQ(MenuKeyNumber(row(sub.id).MenuKey), 3000);
    EXPECT_EQ(dialog->treeItem(dialog->model().itemAt(3000))->childCount(), 6);

    // Delete on a page asks, and Yes takes it out of the menu.
    const int placedItem = dialog->model().itemAt(2000);
    dialog->tree()->setCurrentItem(dialog->treeItem(placedItem));
    dialog->tree()->setFocus();
    // Queued before the key press, because the question is asked while keyClick is still running.
    prompts.answer(Answer::Yes);
    QTest::keyClick(dialog->tree(), Qt::Key_Delete);
    EXPECT_EQ(MenuKeyNumber(row(placed).MenuKey), 0);
    EXPECT_EQ(dialog->model().item(placedItem).kind, sMenuTreeItem::Empty);
    ASSERT_FALSE(prompts.prompts().isEmpty());
    EXPECT_TRUE(prompts.prompts().back().caption.endsWith(QStringLiteral("51535")));

    // A double click opens the page in the editor.
    int sent = 0;
    qint32 opened = 0;
    documentShell().sendMainWindowCommand = [&](int command) {
        sent = command;
        // The command carries only a number; the page to open is read from the document at that
        // moment.
        opened = doc->currentObjectId();
    };
    // A view acts on a double click only on the item the press before it hit.
    const QPoint page = pointOf(dialog->model().itemAt(4000));
    QTest::mouseClick(dialog->tree()->viewport(), Qt::LeftButton, {}, page);
    QTest::mouseDClick(dialog->tree()->viewport(), Qt::LeftButton, {}, page);
    EXPECT_EQ(sent, 33013);
    EXPECT_EQ(opened, free);
}

}  // namespace
