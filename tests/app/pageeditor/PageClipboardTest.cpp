// The page editor's clipboard, drag and drop, alignment, polygons and context menu, driven
// by mouse and keys on a page of its own.
#include "PageEditorFixtures.h"

#include "CDeviceDll.h"
#include "CDrawPoly.h"
#include "CDrawRect.h"
#include "CDrawText.h"
#include "CDrawToolBar.h"
#include "ClipboardFormats.h"
#include "CommandIds.h"
#include "CommandRegistry.h"
#include "Database.h"
#include "ObjectListContextMenu.h"
#include "PageAlign.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMap>
#include <QMenu>
#include <QMimeData>

#include <sqlite3.h>

#include <algorithm>

namespace {

// Counts the rows by SQL on the database handle, past the record sets, which may answer from what
// they read earlier. It returns -1 when the query fails, so a failure differs from an empty table.
// Finalizing a null statement is allowed, so one exit serves both cases.
int stalineRows(CVisuDoc& doc)
{
    sqlite3_stmt* st = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(doc.GetDatabase()->handle(), "SELECT COUNT(*) FROM VSTALINE WHERE ParentID > 0", -1, &st,
                           nullptr)
        == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return n;
}

// The shape rows of a page, one line each, in the order they are read.
QStringList shapeRowDump(CVisuDoc& doc, qint32 pageId)
{
    QStringList lines;
    CDaoUserRecordset* set = doc.recordset(TabStaLine);
    svSTALINE row;
    // The first Read looks the page up by its id; the key -1 then asks for the following row. A
    // result other than 0 ends the list.
    for (long key = pageId; set->Read(key, &row) == 0; key = -1)
        lines.append(QStringLiteral("%1 %2,%3 %4,%5").arg(row.Type).arg(row.Left).arg(row.Top).arg(row.Right).arg(row.Bottom));
    return lines;
}

// Menu 406 as the tracker saw it: command -> enabled.
struct SeenMenu {
    // Holds the last menu alone, while shown counts the menus of the whole test.
    QMap<int, bool> enabled;
    int shown = 0;
};

// Adds a clean clipboard and hooks for menus and drags to the page tools fixture, so that neither
// a menu nor a system drag has to run its own loop during a test.
class PageClipboardTest : public PageToolsTest {
protected:
    void SetUp() override
    {
        PageToolsTest::SetUp();
        QGuiApplication::clipboard()->clear();
        // Stands in for the display of the menu and notes its entries. It captures the fixture, so
        // TearDown must remove it before the fixture goes.
        contextMenuTracker() = [this](QMenu& menu, const QPoint&) {
            ++seen.shown;
            seen.enabled.clear();
            for (QAction* action : menu.actions())
                if (!action->isSeparator())
                    seen.enabled[action->data().toInt()] = action->isEnabled();
        };
    }
    void TearDown() override
    {
        contextMenuTracker() = nullptr;
        // A test's drag hook refers to that test's local variables and must not outlive it.
        pageDragStarter() = nullptr;
        // Emptied before the base class closes the view, because closing a page whose objects are
        // on the clipboard raises a question.
        QGuiApplication::clipboard()->clear();
        PageToolsTest::TearDown();
    }
    // The tool is chosen anew for each shape: after a shape is drawn, a plain drag selects and
    // moves again.
    void draw(int command, QPoint from, QPoint to)
    {
        view->runCommand(command);
        drag(from, to);
    }
    // Sends the two events a real drop consists of, enter first, and expects the target to accept
    // both. The data stays with the caller, so the same object can be dropped again.
    void dropOn(CDrawView& target, QMimeData* data)
    {
        const QPoint point = target.viewport()->rect().center();
        QDragEnterEvent enter(point, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(target.viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(point, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(target.viewport(), &drop);
        EXPECT_TRUE(drop.isAccepted());
    }
    // Counts the prompts whose caption contains the text's number. Prompts pile up until
    // prompts.clear(), so clear them to count one step alone.
    int asked(unsigned textId) const
    {
        int n = 0;
        for (const auto& p : prompts.prompts())
            n += p.caption.contains(QString::number(textId));
        return n;
    }
    // A move without a button, as the pointer goes over the page.
    void hover(QPoint device)
    {
        // Sent directly, without a held button, so the view sees a move between clicks and not a
        // drag.
        QMouseEvent move(QEvent::MouseMove, device, view->viewport()->mapToGlobal(device), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
    }
    // False without a device; otherwise both descriptor values must be non-zero. The context menu
    // test uses this because command 32781 depends on the device.
    bool helpPagesOnDevice() const
    {
        CDeviceDll* device = doc->currentDevice();
        return device && device->GetDescInt672() != 0 && device->GetDescInt664() != 0;
    }
    // Asks the view itself for the state, without going through the registry and its actions.
    bool enabled(int command)
    {
        CommandUpdate ui;
        view->updateCommand(command, ui);
        return ui.enabled;
    }

    SeenMenu seen;
};

TEST_F(PageClipboardTest, CopyStoresThePageAndPastesTwiceUnasked)
{
    draw(32772, {16, 16}, {48, 40});
    ASSERT_TRUE(view->page().isModified());
    view->SelectAll();
    view->setFocus();
    // Copying stores a modified page first: the modified mark goes and the output reports the
    // save.
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(view->page().isModified());
    EXPECT_EQ(linesWith(QStringLiteral("Page \"Tools\" has been saved !")), 1);
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(g_cfDrawSample));

    // Taken after the copy has stored the page, so the drawn shape is already counted and the two
    // pastes alone make the difference.
    const int rows = stalineRows(*doc);
    QTest::keyClick(view.get(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(view.get(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(view->objects().size(), 3);
    EXPECT_TRUE(prompts.prompts().isEmpty());
    // Pasted objects keep their places; the last paste is selected.
    for (const CDrawObj* object : view->objects())
        EXPECT_EQ(normal(object), QRect(QPoint(16, 16), QPoint(48, 40)));
    EXPECT_EQ(view->selection(), QList<CDrawObj*>{view->objects().last()});
    // Pasted objects get their rows at once, before the page is stored, although the page counts
    // as modified.
    EXPECT_EQ(stalineRows(*doc), rows + 2);
    EXPECT_TRUE(view->page().isModified());
}

TEST_F(PageClipboardTest, DiscardedPastesTellTheRecordSetsTheirTableChanged)
{
    draw(32772, {16, 16}, {48, 40});
    view->SelectAll();
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(view.get(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(view.get(), Qt::Key_V, Qt::ControlModifier);
    // Record sets answer again from what they read while their table's count stands still.
    const quint64 changes = doc->GetDatabase()->changeCount(u"VSTALINE");
    const int rows = stalineRows(*doc);
    // Takes out the two rows the pastes inserted; the row stored by the copy stays. The change
    // count must rise with it, or record sets would go on answering with the deleted rows.
    view->page().DiscardChanges();
    EXPECT_EQ(stalineRows(*doc), rows - 2);
    EXPECT_GT(doc->GetDatabase()->changeCount(u"VSTALINE"), changes);
}

TEST_F(PageClipboardTest, DropOntoTheSourcePageAsksOnceAndNoLeavesNoRows)
{
    draw(32772, {16, 16}, {48, 40});
    draw(32774, {64, 16}, {96, 40});
    view->SelectObject(view->objects()[0]);
    // A Ctrl-drag: the objects go back and a copy travels; the clipboard stays alone.
    std::unique_ptr<QMimeData> dragged;
    // Replaces the system drag and takes over the data, which the test then drops by hand as often
    // as it needs.
    pageDragStarter() = [&](CDrawView& from, QMimeData* data) {
        EXPECT_EQ(&from, view.get());
        dragged.reset(data);
    };
    QWidget* port = view->viewport();
    // With Ctrl the press adds the second shape to the one already selected, so both travel.
    QTest::mousePress(port, Qt::LeftButton, Qt::ControlModifier, at(70, 20));
    ASSERT_EQ(view->selection().size(), 2);
    // Built by hand to carry the held left button and Ctrl together; the distance from (70, 20) to
    // (110, 60) is enough to start the drag.
    QMouseEvent move(QEvent::MouseMove, at(110, 60), port->mapToGlobal(at(110, 60)), Qt::NoButton, Qt::LeftButton,
                     Qt::ControlModifier);
    QApplication::sendEvent(port, &move);
    ASSERT_TRUE(dragged);
    QTest::mouseRelease(port, Qt::LeftButton, Qt::ControlModifier, at(110, 60));
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    EXPECT_FALSE(clipboard && clipboard->hasFormat(g_cfDrawSample));
    // The shape is back where it was drawn: the drag carries a copy and moves nothing on the page.
    EXPECT_EQ(normal(view->objects()[1]), QRect(QPoint(64, 16), QPoint(96, 40)));
    ASSERT_TRUE(dragged->hasFormat(g_cfDrawSample));

    const int rows = stalineRows(*doc);
    // Dropping on the page the objects came from is questioned once for the whole drop, although
    // two objects travel.
    prompts.answer(Answer::No);
    dropOn(*view, dragged.get());
    EXPECT_EQ(asked(9139), 1);
    EXPECT_EQ(view->objects().size(), 2);
    EXPECT_EQ(stalineRows(*doc), rows);  // nothing inserted

    // Cleared before the new answer is queued, so that the count below covers the second drop
    // alone.
    prompts.clear();
    prompts.answer(Answer::Yes);
    dropOn(*view, dragged.get());
    EXPECT_EQ(asked(9139), 1);
    // Two objects plus two copies. The copies, not the originals, end up selected.
    EXPECT_EQ(view->objects().size(), 4);
    EXPECT_EQ(view->selection().size(), 2);
}

TEST_F(PageClipboardTest, EmptyOrCorruptClipboardChangesNothing)
{
    draw(32772, {16, 16}, {48, 40});
    EXPECT_FALSE(enabled(Cmd::EditPaste));
    // Called directly although the command is grey, to reach the message the handler gives when
    // there is nothing to paste.
    view->OnEditPaste();
    ASSERT_EQ(asked(9056), 1);
    EXPECT_TRUE(prompts.prompts().first().text.contains(g_strProductName));

    // Data that no page editor wrote: a count of objects far beyond the bytes that follow.
    auto* bad = new QMimeData;
    bad->setData(g_cfDrawSample, QByteArray::fromHex("ffff0000ff7f"));
    // The clipboard takes ownership of the data, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(bad);
    // The command goes by the format's presence and does not look into the bytes. The contents are
    // checked when pasting, which then adds neither objects nor rows.
    EXPECT_TRUE(enabled(Cmd::EditPaste));
    const int rows = stalineRows(*doc);
    prompts.clear();
    view->OnEditPaste();
    EXPECT_EQ(view->objects().size(), 1);
    EXPECT_EQ(stalineRows(*doc), rows);
    EXPECT_TRUE(prompts.prompts().isEmpty());
    EXPECT_FALSE(output.lines.isEmpty());  // the reader said why in the clipboard tab
}

TEST_F(PageClipboardTest, TextInEditingTakesTheClipboardKeys)
{
    view->setFocus();
    // Typing on a page with nothing in editing starts a new text object.
    QTest::keyClicks(view.get(), QStringLiteral("AB"));
    // value(0) yields null for an empty list and dynamic_cast passes null on, so a missing object
    // ends in the assertion and not in a crash.
    auto* text = dynamic_cast<CDrawText*>(view->objects().value(0));
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(text->m_bEditing);
    // Selects the text typed so far; the cut below takes all of it.
    text->ExtendSelection(-1);
    QTest::keyClick(view.get(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("AB"));
    EXPECT_TRUE(text->m_strText.isEmpty());
    // Each paste goes in after the one before, so "AB" twice reads "ABAB". The emptied text was
    // still in editing, or the keys would have gone to the page.
    QTest::keyClick(view.get(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(view.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text->m_strText, QStringLiteral("ABAB"));
    EXPECT_EQ(view->objects().size(), 1);  // no page objects were pasted
}

TEST_F(PageClipboardTest, ContextMenuFollowsTheSelection)
{
    // Goes through the entries the menu showed: those in the list must be enabled and the others
    // grey. The assertion leaves just this lambda, and the test carries on with the next menu.
    const auto expect = [&](std::initializer_list<int> on, const char* where) {
        ASSERT_FALSE(seen.enabled.isEmpty()) << where;
        for (auto it = seen.enabled.cbegin(); it != seen.enabled.cend(); ++it) {
            const bool want = std::find(on.begin(), on.end(), it.key()) != on.end();
            EXPECT_EQ(it.value(), want) << where << " " << it.key();
        }
    };
    view->setFocus();
    // Nothing selected, from the Menu key.
    QTest::keyClick(view.get(), Qt::Key_Menu);
    EXPECT_EQ(seen.shown, 1);
    // Command 32781 is enabled only where the device has help pages, so the expected list depends
    // on the device in use.
    if (helpPagesOnDevice())
        expect({Cmd::EditCopy, Cmd::EditCut, Cmd::Properties, 32781}, "none");
    else
        expect({Cmd::EditCopy, Cmd::EditCut, Cmd::Properties}, "none");

    draw(32772, {16, 16}, {48, 40});
    // Shift+F10 must open the same menu as the Menu key. The shape just drawn is still selected,
    // which makes this the case of one object.
    QTest::keyClick(view.get(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(seen.shown, 2);
    expect({Cmd::EditCopy, Cmd::EditDelete, 32777, 32778, 32779, 32780, Cmd::Properties}, "one shape");

    draw(32772, {64, 16}, {96, 40});
    view->SelectAll();
    view->ShowContextMenu(QPoint(5, 5));
    // With several objects the ordering commands 32777 to 32780 and the properties go grey, since
    // they take a single object.
    expect({Cmd::EditCopy, Cmd::EditCut, Cmd::EditDelete}, "several");

    // A null pointer clears the whole selection, so the typed letters begin a new text.
    view->DeselectObject(nullptr);
    QTest::keyClicks(view.get(), QStringLiteral("Hi"));
    auto* text = dynamic_cast<CDrawText*>(view->objects().last());
    ASSERT_TRUE(text && text->m_bEditing);
    view->ShowContextMenu(QPoint(-1, -1));
    // A text in editing without a text selection: nothing to cut or delete.
    expect({Cmd::EditCopy, Cmd::CharTable, 32777, 32778, 32779, 32780}, "text in editing");
    // With a text selection there is something to remove, so cut and delete join the enabled
    // commands.
    text->ExtendSelection(-1);
    view->ShowContextMenu(QPoint(-1, -1));
    expect({Cmd::EditCopy, Cmd::EditCut, Cmd::EditDelete, Cmd::CharTable, 32777, 32778, 32779, 32780},
           "text with a selection");
}

TEST_F(PageClipboardTest, AlignmentKeepsTheReferenceAndCentres)
{
    draw(32772, {16, 16}, {48, 40});
    draw(32771, {64, 80}, {96, 96});  // its first point follows the pointer: it runs leftwards
    draw(32774, {120, 8}, {200, 48});
    const QList<CDrawObj*> all = view->objects();
    // Drawing leaves just the last shape selected, and alignment needs more than one.
    EXPECT_FALSE(enabled(AlignCommand::Left));
    // The object selected first is the reference: it stays put and the ones added later move to
    // it.
    view->SelectObject(all[2]);
    view->SelectObject(all[0], true);
    view->SelectObject(all[1], true);
    ASSERT_TRUE(enabled(AlignCommand::Left));
    EXPECT_FALSE(enabled(Cmd::ToFront));  // ordering takes one object
    const QRect reference = normal(all[2]);
    view->runCommand(AlignCommand::CentreX);
    EXPECT_EQ(normal(all[2]), reference);
    // The reference centre is 160 and the shape is 32 wide, so its left edge lands on 144.
    EXPECT_EQ(normal(all[0]).left(), 160 - 16);  // centred on 120 + 80 / 2
    view->runCommand(AlignCommand::Left);
    EXPECT_EQ(normal(all[0]).left(), reference.left());
    // The line is measured by its points and keeps its direction.
    EXPECT_EQ(std::min(all[1]->m_rcPos.left(), all[1]->m_rcPos.right()), reference.left());
    // The first point still lies to the right of the second: aligning shifts the line and does not
    // swap its ends.
    EXPECT_GT(all[1]->m_rcPos.left(), all[1]->m_rcPos.right());
    EXPECT_TRUE(view->page().isModified());
}

TEST_F(PageClipboardTest, PolygonIsDrawnByClicksAndNeverStored)
{
    // The polygon tool is on no bar; the rounded rectangle is.
    const QList<int> buttons = CDrawToolBar::ButtonCommands(view->objectKindCommands());
    EXPECT_FALSE(buttons.contains(32783));
    EXPECT_TRUE(buttons.contains(32773));

    view->runCommand(32783);
    QWidget* port = view->viewport();
    QTest::mouseClick(port, Qt::LeftButton, {}, at(16, 16));
    // The pointer's place shows the open side for now. The next click at (80, 16) fixes the point,
    // and (80, 20) must not remain in the polygon.
    hover(at(80, 20));
    QTest::mouseClick(port, Qt::LeftButton, {}, at(80, 16));
    hover(at(80, 64));
    // A double click arrives as press, release, double click, release.
    QTest::mouseClick(port, Qt::LeftButton, {}, at(80, 64));
    QTest::mouseDClick(port, Qt::LeftButton, {}, at(80, 64));
    QTest::mouseRelease(port, Qt::LeftButton, {}, at(80, 64));
    ASSERT_EQ(view->objects().size(), 1);
    auto* polygon = dynamic_cast<CDrawPoly*>(view->objects()[0]);
    ASSERT_NE(polygon, nullptr);
    // Three points for three places: the double click ends the polygon without adding its own
    // position again.
    EXPECT_EQ(polygon->points(), QPolygon({QPoint(16, 16), QPoint(80, 16), QPoint(80, 64)}));
    EXPECT_EQ(g_nCurrentTool, Tool::Select);

    // Closed on its first point with one point: it deletes itself.
    view->runCommand(32783);
    // Clicking twice on the same spot closes the polygon at once, too short to keep. The object
    // count stays 1 and the tool still returns to selecting.
    QTest::mouseClick(port, Qt::LeftButton, {}, at(160, 160));
    QTest::mouseClick(port, Qt::LeftButton, {}, at(160, 160));
    EXPECT_EQ(view->objects().size(), 1);
    EXPECT_EQ(g_nCurrentTool, Tool::Select);

    // A rounded rectangle drawn beside it is stored; the polygon is named in a warning.
    draw(32773, {120, 16}, {200, 64});
    // Storing succeeds although the polygon is left out; the loss is reported as a line of output,
    // not as an error.
    ASSERT_EQ(view->StorePage(), 0);
    EXPECT_EQ(linesWith(QStringLiteral("\"Tools\": polygons are not stored")), 1);
    // A second view reads the page from the database, so it shows what was stored and not what the
    // first view holds in memory.
    auto again = open(pageId);
    ASSERT_EQ(again->objects().size(), 1);
    EXPECT_EQ(again->objects()[0]->m_nShape, ShapeRoundRect);
}

TEST_F(PageClipboardTest, DrawnMovedAlignedAndCopiedPageReopensWithTheSameRows)
{
    draw(32772, {16, 16}, {48, 40});
    draw(32774, {64, 64}, {120, 96});
    draw(32771, {160, 16}, {200, 48});
    drag({30, 30}, {46, 38});                       // moved by 16, 8
    const QRect ellipse = normal(view->objects()[1]);
    view->SelectObject(view->objects()[1]);
    // The drag starts on the corner handle of the selected ellipse and moves 16 to the right, so
    // the right edge goes from 120 to 136 and the height stays.
    drag(ellipse.bottomRight(), ellipse.bottomRight() + QPoint(16, 0));  // resized
    // Selected first, the rectangle is the reference for the alignment: the ellipse moves up to
    // its top of 24.
    view->SelectObject(view->objects()[0]);
    view->SelectObject(view->objects()[1], true);
    view->runCommand(AlignCommand::Top);
    view->SelectAll();
    view->OnEditCopy();

    // A second editor on another page takes the copy and stores it.
    svFTAST other;
    other.CommonID = doc->GetNewMasterID();
    other.Name = QStringLiteral("Other");
    // The page's own row must exist before an editor can open it by its id.
    ASSERT_EQ(doc->recordset(TabFtast)->Write(other.CommonID, &other), 0);
    auto second = open(other.CommonID);
    second->OnEditPaste();
    ASSERT_EQ(second->objects().size(), 3);
    EXPECT_TRUE(prompts.prompts().isEmpty());
    ASSERT_EQ(second->StorePage(), 0);
    // The editor is closed before the rows are read, so the result rests on the stored page alone.
    second.reset();
    // Traced: the rectangle 16,16 to 48,40 moved by 16,8 gives 32,24 to 64,48. The ellipse 64,64
    // to 120,96, widened to 136 and lifted from 64 to 24, gives 64,24 to 136,56. The line was not
    // touched, but its first point follows the pointer, so its ends read 200,48 and 160,16.
    const QStringList golden = {
        QStringLiteral("0 32,24 64,48"),
        QStringLiteral("2 64,24 136,56"),
        QStringLiteral("3 200,48 160,16"),
    };
    EXPECT_EQ(shapeRowDump(*doc, other.CommonID), golden);
    auto reopened = open(other.CommonID);
    ASSERT_EQ(reopened->objects().size(), 3);
    EXPECT_EQ(normal(reopened->objects()[1]), QRect(QPoint(64, 24), QPoint(136, 56)));
    // The source page still has its own rows.
    EXPECT_EQ(shapeRowDump(*doc, pageId), golden);
}

// The way a user goes: Page Up and Down through the list, menu 406 from the keyboard, and
// objects copied from the start page into a second page editor.
TEST_F(PageEditorUserTest, PageKeysStepThroughTheListAndObjectsCopyAcross)
{
    CDrawView* view = openStartPageByMouse();
    ASSERT_NE(view, nullptr);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_PageUp);
    // The view is fetched from the editor again after the page change instead of relying on the
    // earlier pointer.
    auto* pane = dynamic_cast<CDrawView*>(editor->activeEditorView());
    ASSERT_NE(pane, nullptr);
    const qint32 previous = pane->GetObjectId();
    EXPECT_NE(previous, ids.startPage);
    // Back on the start page: stepping down undoes the step up, so the list order holds in both
    // directions.
    QTest::keyClick(pane, Qt::Key_PageDown);
    EXPECT_EQ(pane->GetObjectId(), ids.startPage);

    // The first three shapes of the start page, copied and pasted into the previous page.
    pane->SelectObject(pane->objects()[1]);
    pane->SelectObject(pane->objects()[2], true);
    pane->SelectObject(pane->objects()[3], true);
    // Actions keep the state of the last update, so they are refreshed after a change of selection
    // or clipboard before isEnabled() is asked.
    theCommandRegistry().updateAll();
    ASSERT_TRUE(theCommandRegistry().action(Cmd::EditCopy)->isEnabled());
    theCommandRegistry().execute(Cmd::EditCopy);
    QTest::keyClick(pane, Qt::Key_PageUp);
    ASSERT_EQ(pane->GetObjectId(), previous);
    // The previous page may hold objects of its own, so the paste is measured against this count.
    const qsizetype before = pane->objects().size();
    theCommandRegistry().updateAll();
    ASSERT_TRUE(theCommandRegistry().action(Cmd::EditPaste)->isEnabled());
    theCommandRegistry().execute(Cmd::EditPaste);
    EXPECT_EQ(pane->objects().size(), before + 3);
    EXPECT_EQ(pane->selection().size(), 3);
    EXPECT_TRUE(pane->page().isModified());
    editor->showMaximized();
    // Gives the maximized window time to lay out and paint before its picture is taken.
    QTest::qWait(50);
    // Saving the picture does not create folders, so the target folder has to exist first.
    QDir().mkpath(QStringLiteral(VISTREL_SCREENSHOT_DIR));
    EXPECT_TRUE(frame->grab().toImage().save(QStringLiteral(VISTREL_SCREENSHOT_DIR "/page-editor-pasted.png")));
    // With the page's objects on the clipboard closing would ask 2005 first.
    QGuiApplication::clipboard()->clear();
    // The paste left the page modified, so an answer is ready for the question on closing; No
    // gives up the pasted objects.
    prompts.answer(Answer::No);
    editor->close();
}

}  // namespace

TEST_F(PageClipboardTest, PageCommandsStoreOpenThePropertiesAndShowACopyAsNewPage)
{
    // The entry is global and the replacement refers to local variables, so the original is kept
    // here and put back at the end.
    const auto savedSheet = propertyEntries().OnPropertyFtast;
    QList<int> sheetCommands;
    qint32 copyId = 0;
    // Plays the property sheet. It notes the command it was opened for and returns 0, as a
    // cancelled sheet does, until copyId is set. From then on a copy command writes a page row
    // under that id and returns it, and the view moves to that page.
    propertyEntries().OnPropertyFtast = [&](CVisuDoc* d, int) {
        sheetCommands.append(d->currentCommand());
        EXPECT_EQ(d->currentObjectId(), pageId);
        if (d->currentCommand() != DocCommand::CopyAsNew || copyId == 0)
            return 0;
        svFTAST copy;
        copy.CommonID = copyId;
        copy.Name = QStringLiteral("Tools_1");
        EXPECT_EQ(d->recordset(TabFtast)->Write(copyId, &copy), 0);
        return int(copyId);
    };

    draw(32772, {16, 16}, {64, 48});
    ASSERT_TRUE(view->page().isModified());
    EXPECT_TRUE(enabled(Cmd::PageStore));
    // A drawn shape has no row until the page is stored, unlike a pasted one, so storing adds
    // exactly one.
    const int rowsBefore = stalineRows(*doc);
    view->runCommand(Cmd::PageStore);
    EXPECT_FALSE(view->page().isModified());
    // With nothing left to store the command goes grey again.
    EXPECT_FALSE(enabled(Cmd::PageStore));
    EXPECT_EQ(stalineRows(*doc), rowsBefore + 1);
    EXPECT_TRUE(prompts.prompts().empty());

    view->runCommand(Cmd::PageProperties);
    EXPECT_EQ(sheetCommands, QList<int>{DocCommand::Properties});

    // A cancelled copy leaves the editor on its page; a copy is shown in its place.
    view->runCommand(Cmd::PageSaveAsNew);
    EXPECT_EQ(view->pageId(), pageId);
    // Setting the id turns the next call of the sheet from a cancelled copy into a finished one.
    copyId = doc->GetNewMasterID();
    view->runCommand(Cmd::PageSaveAsNew);
    // The parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(sheetCommands, (QList<int>{DocCommand::Properties, DocCommand::CopyAsNew, DocCommand::CopyAsNew}));
    EXPECT_EQ(view->pageId(), copyId);
    // The command number is set just for the time the sheet is open and is back to 0 afterwards.
    EXPECT_EQ(doc->currentCommand(), 0);
    propertyEntries().OnPropertyFtast = savedSheet;
}
