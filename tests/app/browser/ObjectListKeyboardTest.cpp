// The object list with keyboard and mouse only: Delete, Tab, the Menu key and Shift+F10,
// Ctrl+C/Ctrl+V between two open projects and the service chord of the page list.
#include "ObjectListContextMenu.h"
#include "ViewFixture.h"

#include "ClipboardFormats.h"
#include "UserPrompts.h"

#include <QClipboard>
#include <QMenu>
#include <QMimeData>

namespace {

// Menus that reach the tracker are recorded in pairs: menus[i] holds the object name and
// positions[i] the point of the same opening, so a test can check how many came up and where.
class ObjectListKeyboard : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        contextMenuTracker() = [this](QMenu& menu, const QPoint& at) {
            menus << menu.objectName();
            positions << at;
        };
    }
    void TearDown() override
    {
        // The tracker's lambda captures this fixture, so it is dropped before the base class tears
        // down; a later menu would otherwise write into lists that are gone.
        contextMenuTracker() = nullptr;
        ViewFixture::TearDown();
    }
    static void clickRow(CBaseListView& view, const QString& name, Qt::KeyboardModifiers modifiers = {})
    {
        // Rows are found by the text shown in column 0 and the first match wins. If no row
        // matches, the failure is recorded but the calling test goes on without a click.
        QAbstractItemModel* m = view.model();
        for (int r = 0; r < m->rowCount(); ++r) {
            if (m->index(r, 0).data().toString() != name)
                continue;
            // The second column: a click on the name would start the slow-click rename.
            const QRect cell = view.visualRect(m->index(r, 1));
            // visualRect() gives viewport coordinates, so the click goes to the viewport and not
            // to the view itself.
            QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, cell.center());
            return;
        }
        ADD_FAILURE() << qPrintable(name);
    }
    static QStringList names(const CBaseListView& view)
    {
        QStringList result;
        for (int r = 0; r < view.model()->rowCount(); ++r)
            result << view.model()->index(r, 0).data().toString();
        return result;
    }

    QStringList menus;
    QList<QPoint> positions;
};

TEST_F(ObjectListKeyboard, DeleteAsksOnceForTheRowsClicked)
{
    selectNode(23);
    list->FillObjectList(23);
    const int before = list->model()->rowCount();
    clickRow(*list, QStringLiteral("Temperature"));
    clickRow(*list, QStringLiteral("Pressure"), Qt::ControlModifier);
    ASSERT_EQ(list->selectionModel()->selectedRows().size(), 2);
    // The answer is laid ready before the key press, because the question is put and answered
    // while keyClick() is still running.
    prompts.answer(Answer::No);
    QTest::keyClick(list, Qt::Key_Delete);
    // Two selected rows must lead to one question, not one per row. The assertion also guards the
    // front() below.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts().front().text.contains(QStringLiteral("Delete the selected objects")));
    EXPECT_EQ(list->model()->rowCount(), before);
}

TEST_F(ObjectListKeyboard, MenuKeyAndShiftF10OpenTheMenuAtTheListsCorner)
{
    selectNode(23);
    list->FillObjectList(23);
    clickRow(*list, QStringLiteral("Temperature"));
    QTest::keyClick(list, Qt::Key_Menu);
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus.front(), QStringLiteral("ObjectListMenu409"));
    // Both keys use the viewport's top left corner in global coordinates, wherever the selected
    // row lies.
    for (const QPoint& at : positions)
        EXPECT_EQ(at, list->viewport()->mapToGlobal(QPoint(0, 0)));
}

TEST_F(ObjectListKeyboard, TabGoesToTheProjectTree)
{
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_TRUE(tree->hasFocus());
}

TEST_F(ObjectListKeyboard, ServiceChordRefillsThePageListOnce)
{
    selectNode(5);
    list->FillObjectList(5);
    // The flag has to start out false, or the check after the chord would prove nothing.
    ASSERT_FALSE(list->objectModel()->setup().serviceFlag);
    QTest::keyClick(list, Qt::Key_F12, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_TRUE(list->objectModel()->setup().serviceFlag);
    // Filling the list again takes the flag back, so one chord holds for one refill.
    list->FillObjectList(5);
    EXPECT_FALSE(list->objectModel()->setup().serviceFlag);
    // Other lists ignore the chord.
    list->FillObjectList(23);
    QTest::keyClick(list, Qt::Key_F12, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_FALSE(list->objectModel()->setup().serviceFlag);
}

TEST_F(ObjectListKeyboard, CtrlCAndCtrlVCopyBetweenTwoOpenProjects)
{
    // Declared before the target document, so the folder outlives the document that has a database
    // open in it.
    QTemporaryDir other;
    const QString path = other.filePath(QStringLiteral("Demo.mdb"));
    QString error;
    ASSERT_TRUE(BuildDemoProject(path, QStringLiteral(VISTREL_BIN_DIR), &error));
    CVisuDoc target(QStringLiteral(VISTREL_BIN_DIR));
    ASSERT_TRUE(target.OpenDatabase(path));
    auto* targetList = new CBaseListView(&target, window.get());
    targetList->FillObjectList(23);
    QCoreApplication::processEvents();
    const int before = targetList->model()->rowCount();

    selectNode(23);
    list->FillObjectList(23);
    clickRow(*list, QStringLiteral("Pressure"));
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(g_cfVisu));
    prompts.answer(Answer::Ok);
    QTest::keyClick(targetList, Qt::Key_V, Qt::ControlModifier);
    // Filled anew before counting, so the result does not hang on when the list notices the pasted
    // row.
    targetList->FillObjectList(23);
    EXPECT_EQ(targetList->model()->rowCount(), before + 1);
    EXPECT_TRUE(names(*targetList).contains(QStringLiteral("Pressure_0"))) << qPrintable(names(*targetList).join(u','));
    // The list's parent is the fixture's window, but it works on the local document. It has to go
    // first, since the window would destroy it only after that document.
    delete targetList;
}

}  // namespace
