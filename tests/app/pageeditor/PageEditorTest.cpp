// The page editor on the demo project: opening a page with its base page, zoom, grid,
// storing, the close question and what a page paints.
#include "PageEditorFixtures.h"

#include "CColor16Bar.h"
#include "CComboToolBar.h"
#include "CDlgViewCommand.h"
#include "CDrawItemList.h"
#include "CDrawRect.h"
#include "CDrawText.h"
#include "CDrawToolBar.h"
#include "CDrawView.h"
#include "ColorTable.h"
#include "CommandIds.h"
#include "DrawPage.h"
#include "ColorPrompt.h"
#include "DocumentStyleLists.h"
#include "EventWait.h"
#include "FieldSheets.h"
#include "CSheetTrendProp.h"
#include "PropertyEntries.h"
#include "TrendEntry.h"
#include "ModalRunner.h"
#include "PageEditorCommandIds.h"
#include "StyleListSource.h"
#include "WriteProtection.h"
#include "MainStatusBar.h"
#include "ProgramSettings.h"
#include "PageTools.h"
#include "ProgramGlobals.h"
#include "ProjectSchema.h"

#include <QCheckBox>
#include <QLabel>
#include <QStatusBar>
#include <QComboBox>
#include <QDir>
#include <QSpinBox>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTest>

namespace {


TEST_F(PageEditorTest, DemoStartPageOpensWithItsObjectsOnTheBasePage)
{
    auto view = open(ids.startPage);
    DrawPage& page = view->page();
    const QRect window = doc->deviceWindowRect(1);
    // In a QRect, right() minus left() is one less than width(), so a window from 0 to 639 makes a
    // page 639 wide.
    EXPECT_EQ(page.pageSize(), QSize(window.right() - window.left(), window.bottom() - window.top()));
    const QList<CDrawObj*> objects = view->objects();
    ASSERT_EQ(objects.size(), 18);
    // Shapes, the picture and the fields first, then the texts of the language being
    // edited: the drawing order.
    for (int i = 0; i < 15; ++i)
        EXPECT_FALSE(objects[i]->IsKindOf(CDrawObj::Kind::Text)) << i;
    // The 18 objects are nine shapes and pictures at 0 to 8, six fields at 9 to 14 and three texts
    // at 15 to 17.
    for (int i = 9; i < 15; ++i)
        EXPECT_TRUE(objects[i]->IsKindOf(CDrawObj::Kind::DynField)) << i;
    for (int i = 15; i < 18; ++i)
        EXPECT_TRUE(objects[i]->IsKindOf(CDrawObj::Kind::Text)) << i;
    EXPECT_EQ(static_cast<CDrawText*>(objects[17])->m_strText, QStringLiteral("Line pressure"));
    ASSERT_NE(page.basePage(), nullptr);
    // The base page's two items are kept apart and do not count among the page's own 18 objects.
    EXPECT_EQ(page.basePage()->items().size(), 2u);
    EXPECT_TRUE(page.hasWindowFrame());
    EXPECT_FALSE(page.isModified());
    EXPECT_EQ(view->UpdateTitle(), QStringLiteral("Demo.mdb : Page# 1 : Start : English"));
    // The topmost object under a point wins.
    EXPECT_EQ(page.ObjectAt(QPoint(30, 60)), objects[15]);
    // The first object in drawing order lies at the bottom, so it is hit only where nothing drawn
    // later covers the point.
    EXPECT_EQ(page.ObjectAt(QPoint(20, 90)), objects[0]);
}

// Zoom goes by doubling, 1, 2, 4, 8, and is written to a global from which the next editor starts.
TEST_F(PageEditorTest, ZoomStopsAtOneAndEightAndTheNextEditorKeepsIt)
{
    auto view = open(ids.startPage);
    CommandUpdate ui;
    EXPECT_EQ(view->page().zoom(), 1);
    ASSERT_TRUE(view->updateCommand(Cmd::ZoomOut, ui));
    EXPECT_FALSE(ui.enabled);
    // The direct call goes past the disabled command, so the limit has to hold in the method too.
    view->ZoomOut();
    EXPECT_EQ(view->page().zoom(), 1);
    const double one = view->scale();
    // Three steps lead from 1 to 8; the fourth must change nothing.
    for (int i = 0; i < 4; ++i)
        view->runCommand(Cmd::ZoomIn);
    EXPECT_EQ(view->page().zoom(), 8);
    EXPECT_DOUBLE_EQ(view->scale(), 8 * one);
    ui = CommandUpdate();
    view->updateCommand(Cmd::ZoomIn, ui);
    EXPECT_FALSE(ui.enabled);
    view->runCommand(Cmd::ZoomOut);
    // One step down from 8 is 4, and the global follows at once.
    EXPECT_EQ(g_ZoomFaktor, 4);
    auto next = open(ids.startPage);
    EXPECT_EQ(next->page().zoom(), 4);
    // Only the new editor goes back to 1 here; its zoom is its own once it is open.
    next->runCommand(Cmd::ZoomOne);
    EXPECT_EQ(next->page().zoom(), 1);

    // The grid command toggles the lines and the kind's grid mode with them.
    view->runCommand(Cmd::Grid);
    EXPECT_FALSE(view->page().gridShown());
    // SetUp starts with 3, so the lines are on at first and the command clears bit 2.
    EXPECT_EQ(g_nBildGrid & 2, 0);
    ui = CommandUpdate();
    view->updateCommand(Cmd::Grid, ui);
    // An unset optional is not equal to false, so this also proves that the command reports a
    // check state at all.
    EXPECT_EQ(ui.checked, std::optional<bool>(false));
}

// An editor stores only what it loaded. Rows it passed over and text keys of other languages must
// survive a save, even when the page has been emptied.
TEST_F(PageEditorTest, StoreKeepsSkippedRowsAndOtherLanguagesTexts)
{
    // A single-point shape is never loaded, but its row must stay reachable.
    svSTALINE point;
    point.ParentID = ids.basePage;
    point.ID = doc->GetNewMasterID();
    point.Left = point.Right = 40;
    point.Top = point.Bottom = 50;
    ASSERT_EQ(doc->recordset(TabStaLine)->Write(point.ID, &point), 0);
    svIDTAB keys;
    CDaoUserRecordset* idtab = doc->recordset(TabIdTab);
    // The key row holds one text key per language. The base page's StapagID leads to it, and ID_01
    // gets a number that stands for texts in a language not being edited.
    ASSERT_EQ(idtab->Read(pageRow(ids.basePage).StapagID, &keys), 0);
    keys.ID_01 = 4711;
    ASSERT_EQ(idtab->Write(keys.ParentID, &keys), 0);

    auto view = open(ids.basePage);
    DrawPage& page = view->page();
    // The point is counted but is not among the objects, so the page still has only its two real
    // ones.
    EXPECT_EQ(page.skippedShapes(), 1);
    ASSERT_EQ(page.objects().size(), 2);
    for (CDrawObj* object : page.objects())
        page.RemoveObject(object);
    EXPECT_TRUE(page.isModified());
    ASSERT_EQ(view->StorePage(), 0);
    EXPECT_FALSE(page.isModified());

    const svFTAST row = pageRow(ids.basePage);
    // No shape is left on the page, yet the reference must stay, because the skipped point still
    // hangs on it.
    EXPECT_EQ(row.StalineID, ids.basePage);
    // This one stays for the other language: its key 4711 is found only through this reference.
    EXPECT_EQ(row.StapagID, ids.basePage);
    EXPECT_EQ(row.State, 0x40);  // still a base page
    ASSERT_EQ(idtab->Read(ids.basePage, &keys), 0);
    // The edited language has lost its texts, so its key becomes 0, while its neighbour in the
    // same row is untouched.
    EXPECT_EQ(keys.ID_00, 0);
    EXPECT_EQ(keys.ID_01, 4711);
    svSTALINE stored;
    ASSERT_EQ(doc->recordset(TabStaLine)->Read_ID(point.ID, &stored), 0);
    EXPECT_EQ(stored.ParentID, ids.basePage);

    // A fresh editor reads the tables again and so shows what was really written: no objects, one
    // skipped shape.
    auto again = open(ids.basePage);
    EXPECT_TRUE(again->objects().isEmpty());
    EXPECT_EQ(again->page().skippedShapes(), 1);
}

// QueryClose returns whether the editor may close. Cancel returns false and keeps the change, No
// drops it, Yes stores it first.
TEST_F(PageEditorTest, CloseQuestionCancelNoYes)
{
    auto view = open(ids.startPage);
    DrawPage& page = view->page();
    page.RemoveObject(page.objects().last());

    prompts.answer(Answer::Cancel);
    EXPECT_FALSE(view->QueryClose());
    EXPECT_TRUE(page.isModified());
    ASSERT_EQ(prompts.prompts().size(), 1);
    // The question names the page, so the user knows which editor is asking.
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("Start")));

    prompts.answer(Answer::No);
    EXPECT_TRUE(view->QueryClose());
    // No clears the flag without writing, so a later close does not ask again.
    EXPECT_FALSE(page.isModified());
    // The removed object is back in a new editor, because the stored page was never touched.
    EXPECT_EQ(open(ids.startPage)->objects().size(), 18);

    auto second = open(ids.startPage);
    second->page().RemoveObject(second->page().objects().last());
    prompts.answer(Answer::Yes);
    EXPECT_TRUE(second->QueryClose());
    // After Yes the stored page has one object fewer, 17 instead of 18.
    EXPECT_EQ(open(ids.startPage)->objects().size(), 17);

    // Unmodified: no question.
    prompts.clear();
    // Storing has cleared the flag. The earlier prompts were wiped first, so the list can only
    // hold a question asked by this call.
    EXPECT_TRUE(second->QueryClose());
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(PageEditorTest, CaptionInHexAndNoKeepsTheSoftKeysInLine)
{
    auto view = open(ids.startPage);
    const svFTAST stored = pageRow(ids.startPage);
    view->page().pageRecord().MenuKey = 255;
    // The number in the caption is hexadecimal: 255 appears as ff. The change is made in the
    // editor's record only and is not stored.
    EXPECT_TRUE(view->UpdateTitle().contains(QStringLiteral("# ff : Start"))) << str(view->UpdateTitle());
    // The soft keys dialog wrote its rows already: No keeps the stored page pointing at them.
    view->page().pageRecord().SoftKeyID = stored.SoftKeyID + 4242;
    // Writing to the record directly does not go through an editing method, so the flag is set by
    // hand; without it no question would be asked.
    view->page().setModified();
    prompts.answer(Answer::No);
    EXPECT_TRUE(view->QueryClose());
    const svFTAST after = pageRow(ids.startPage);
    // No writes this one field and nothing else: the soft key reference moves by 4242, while the
    // changed MenuKey is dropped.
    EXPECT_EQ(after.SoftKeyID, stored.SoftKeyID + 4242);
    EXPECT_EQ(after.MenuKey, stored.MenuKey);
}

TEST_F(PageEditorTest, PaintsGridBorderFrameAndHatchedBasePage)
{
    auto view = open(ids.startPage);
    DrawPage& page = view->page();
    const QSize size = page.pageSize();
    // Ten spare pixels on each side leave room for the border, which is painted just outside the
    // page.
    QImage image(size + QSize(20, 20), QImage::Format_RGB32);
    // Each call starts from a white image, so nothing from the painting before can be mistaken for
    // the new one.
    auto paint = [&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(10, 10);
        page.Paint(painter, true);
    };
    paint();
    // Takes page coordinates, adds the margin and cuts off the alpha byte, so the result compares
    // with plain RGB numbers.
    auto at = [&](int x, int y) { return image.pixel(x + 10, y + 10) & 0xFFFFFF; };
    // The grid is drawn in the page colour with the top bit of each channel flipped: a white page,
    // FFFFFF, would give 7F7F7F.
    const QRgb gridColor = (page.pageColor().rgb() & 0xFFFFFF) ^ 0x808080;
    // Columns 8 and 16 lie on the grid and 12 lies between. Row 170 is no multiple of 8, so a
    // horizontal line cannot produce the hit.
    EXPECT_EQ(at(8, 170), gridColor);
    EXPECT_EQ(at(16, 170), gridColor);
    EXPECT_NE(at(12, 170), gridColor);
    // The border takes the grid's colour and lies one pixel outside, at -1 on the left and at the
    // page width on the right.
    EXPECT_EQ(at(-1, 100), gridColor);
    EXPECT_EQ(at(size.width(), 100), gridColor);
    // The base page's window frame, drawn over the objects.
    EXPECT_EQ(at(0, 100), 0xFFFFFFu);
    // From the outside in, the left edge runs white, light grey, dark grey; the right edge ends in
    // dark grey.
    EXPECT_EQ(at(1, 100), 0xC0C0C0u);
    EXPECT_EQ(at(3, 100), 0x808080u);
    EXPECT_EQ(at(size.width() - 1, 100), 0x808080u);
    // The base page's title bar is hatched as not editable here.
    int hatched = 0;
    // Each matching pixel in row 26 adds one. A lower bound is enough, since the exact number
    // depends on how the hatching falls.
    for (int x = 40; x < 300; ++x)
        hatched += at(x, 26) == 0xC0C0C0u;
    EXPECT_GT(hatched, 10);

    // Switching the grid off removes the lines inside the page but leaves the border around it.
    page.setGridShown(false);
    paint();
    EXPECT_NE(at(8, 170), gridColor);
    EXPECT_EQ(at(-1, 100), gridColor);
}

TEST_F(PageEditorTest, GridDialogChecksRangeAndUnits)
{
    // Page steps must be multiples of 6 and text steps multiples of 2, as set up below. So 12
    // passes, 10 and 7 fail with the message of their own field, and 0 and 101 fail on the range.
    // 101 is no multiple of 6 either, which shows that the range is checked first; 100 is still
    // allowed.
    const struct {
        int field;
        int value;
        bool accepted;
        QString message;
    } cases[] = {
        {258, 12, true, {}},        {257, 12, true, {}},
        {258, 10, false, "5662"},   {257, 10, false, "5661"},
        {258, 0, false, "65248"},   {257, 101, false, "65248"},
        {260, 7, false, "5660"},    {259, 100, true, {}},
    };
    for (const auto& c : cases) {
        // A new dialog for each case, so a refused value cannot carry over into the next one.
        CDlgViewCommand dialog;
        dialog.m_nPageX = dialog.m_nPageY = 6;
        dialog.m_nGraphicX = dialog.m_nGraphicY = 4;
        dialog.m_nUnitPageX = dialog.m_nUnitPageY = 6;
        dialog.m_nUnitGraphicX = dialog.m_nUnitGraphicY = 2;
        dialog.OnInitDialog();
        dialog.field(c.field)->setValue(c.value);
        prompts.clear();
        EXPECT_EQ(dialog.OnOK(), c.accepted) << c.field << " " << c.value;
        if (c.accepted) {
            EXPECT_TRUE(prompts.prompts().isEmpty());
            continue;
        }
        ASSERT_EQ(prompts.prompts().size(), 1) << c.field << " " << c.value;
        const auto& shown = prompts.prompts()[0];
        // Message numbers are looked for in caption and text alike, so it does not matter which of
        // the two carries them.
        EXPECT_TRUE(shown.caption.contains(c.message) || shown.text.contains(c.message))
            << str(shown.caption) << " / " << str(shown.text);
        // A refused OK leaves the members as they were, not half updated.
        EXPECT_EQ(dialog.m_nPageX, 6u);  // nothing taken over
    }

    // Through the view: OK sets snapping, the page grid and the text step.
    auto view = open(ids.startPage);
    QSize wanted;
    // The runner stands in for the user: it fills in the open dialog and presses OK. The cast
    // holds because the grid command is the only one run while it is installed.
    setModalRunner([&wanted](QDialog& d) {
        auto& grid = static_cast<CDlgViewCommand&>(d);
        // Built from the dialog's own units, so the values are valid multiples whatever units the
        // view hands over. The different factors 3 and 4 would reveal swapped axes.
        wanted = QSize(int(grid.m_nUnitPageX) * 3, int(grid.m_nUnitPageY) * 4);
        grid.gridOn()->setChecked(false);
        grid.field(258)->setValue(wanted.width());
        grid.field(257)->setValue(wanted.height());
        grid.field(260)->setValue(int(grid.m_nUnitGraphicX));
        grid.field(259)->setValue(int(grid.m_nUnitGraphicY));
        return grid.OnOK() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    view->runCommand(Cmd::GridSettings);
    // The runner refers to a local variable and must not stay installed after the test.
    setModalRunner(nullptr);
    EXPECT_EQ(g_BildGrid, wanted);
    // Clearing the check box switches off bit 1, the snapping, and the open page follows.
    EXPECT_EQ(g_nBildGrid & 1, 0);
    EXPECT_FALSE(view->page().snapToGrid());
    // New grid values count as a change to the page, so closing would ask about them.
    EXPECT_TRUE(view->page().isModified());
}

TEST_F(PageEditorTest, WriteProtectedPageSaysSoOnceAndIsNeverStored)
{
    // Protection is set before opening, so the editor meets it from the start.
    SetWriteProtected(doc.get(), true);
    auto view = open(ids.startPage);
    EXPECT_TRUE(view->UpdateTitle().endsWith(QStringLiteral(" (write-protected)")));
    view->UpdateTitle();
    // The title was built twice, but the user is told only once.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("write-protected")));

    view->page().RemoveObject(view->objects().last());
    CommandUpdate ui;
    view->updateCommand(Cmd::FileSave, ui);
    EXPECT_FALSE(ui.enabled);
    // Storing refuses by itself with -1, so a call that goes past the disabled command writes
    // nothing either.
    EXPECT_EQ(view->StorePage(), -1);
    prompts.clear();
    // The page has been changed, yet there is no question: Yes could not be carried out.
    EXPECT_TRUE(view->QueryClose());
    EXPECT_TRUE(prompts.prompts().isEmpty());
    // Protection is lifted before the last look, which then finds all 18 objects still stored.
    SetWriteProtected(doc.get(), false);
    EXPECT_EQ(open(ids.startPage)->objects().size(), 18);
}

TEST_F(PageEditorTest, PageColourComesFromTheColourPromptPrintStaysOff)
{
    auto view = open(ids.startPage);
    const QColor before = view->page().pageColor();
    QList<QColor> answers;
    QStringList asked;
    // Takes the place of the colour dialog: it notes the caption and hands out the prepared
    // colours in turn. An empty list means that the user cancelled.
    setColorPrompt([&](const QString& caption, QColor* color) {
        asked.append(caption);
        if (answers.isEmpty())
            return false;
        *color = answers.takeFirst();
        return true;
    });
    view->runCommand(Cmd::PageColor);  // cancelled
    EXPECT_EQ(view->page().pageColor(), before);
    EXPECT_FALSE(view->page().isModified());
    // The prompt was asked exactly once, so a cancelled choice is not offered again.
    EXPECT_EQ(asked, QStringList{QStringLiteral("Colour of the page")});

    answers = {QColor(0x12, 0x34, 0x56)};
    view->runCommand(Cmd::PageColor);
    // The function refers to lists on this stack frame, so it is removed as soon as the last
    // answer has been used.
    setColorPrompt(nullptr);
    EXPECT_EQ(view->page().pageColor(), QColor(0x12, 0x34, 0x56));
    EXPECT_TRUE(view->page().isModified());
    // The colour belongs to this editor only: the page row keeps its colour.
    EXPECT_NE(open(ids.startPage)->page().pageColor(), QColor(0x12, 0x34, 0x56));

    for (int command : {Cmd::FilePrint, Cmd::FilePrintPreview, Cmd::GraphicPreview}) {
        CommandUpdate ui;
        // True means that the view knows the command. It answers for printing itself and keeps it
        // disabled, rather than leaving the command to others.
        ASSERT_TRUE(view->updateCommand(command, ui)) << command;
        EXPECT_FALSE(ui.enabled) << command;
    }
    // The colour change is still pending; the flag is cleared so that the view ends with nothing
    // left to store.
    view->page().setModifiedFlag(false);
}

TEST_F(PageEditorTest, ToolBarAndStyleBarFollowThePage)
{
    CDrawToolBar tools(167, 0x64, QStringLiteral("Tools"));
    tools.Setup({});
    // Without a page's list there are only the fixed buttons. The page's own commands go between
    // the 0 and the colour bar.
    EXPECT_EQ(tools.commands(), (QList<int>{Cmd::SelectTool, Cmd::ZoomIn, Cmd::ZoomOut, Cmd::ColorPick, 0, Cmd::ColorBar}));
    // Entries without a button of their own take no place.
    tools.Setup({32816, 32815, 0, 4711, 32771});
    // The unknown 4711 drops out, the 0 before it stays, and the order given is kept.
    EXPECT_EQ(tools.commands(), (QList<int>{Cmd::SelectTool, Cmd::ZoomIn, Cmd::ZoomOut, Cmd::ColorPick, 0, 32816,
                                            32815, 0, 32771, Cmd::ColorBar}));
    auto view = open(ids.startPage);
    EXPECT_TRUE(view->objectKindCommands().contains(32772));  // the demo's panel draws rectangles

    // The style bar gets its lists through this global factory, so it is set before a document is
    // attached. For a document of another type the cast yields null.
    styleListFactory() = [](FrameDocument* document) {
        return makeDocumentStyleLists(dynamic_cast<CVisuDoc*>(document));
    };
    CComboToolBar style(102, 0x30, QStringLiteral("Style"));
    EXPECT_EQ(style.GetCurSel(), -1);
    style.SetDocument(doc.get());
    // Sets 3 and 4 without a face: two entries; index 3 then selects the first.
    style.SetSelection(3, {QStringLiteral("Set 1"), QStringLiteral("Set 2"), QString(), QString()});
    EXPECT_EQ(style.charSetCombo()->count(), 2);
    EXPECT_EQ(style.charSetCombo()->currentIndex(), 0);
    // Set 4 has no entry in the box, but the document still keeps index 3: what is shown and what
    // is set may differ.
    EXPECT_EQ(doc->currentFont(), 3);
    style.ClearSelection();
    EXPECT_EQ(style.GetCurSel(), 0);
    style.SetSelection(1, {QString(), QStringLiteral("Set 2"), QStringLiteral("Set 3"), QString()});
    EXPECT_EQ(style.GetCurSel(), 0);
    // With sets 2 and 3 filled, index 1 is found at entry 0. Each entry carries its set's index as
    // data, because positions shift when sets are left out.
    EXPECT_EQ(style.charSetCombo()->currentData().toInt(), 1);
    // Choosing an entry makes its set the document's.
    emit style.charSetCombo()->activated(1);
    // Entry 1 is Set 3, so the document gets index 2 from the entry's data and not the position 1.
    EXPECT_EQ(doc->currentFont(), 2);
    // The language list holds the project's languages, the one edited selected.
    style.AttachDocument(doc.get());
    ASSERT_GT(style.languageCombo()->count(), 0);
    EXPECT_EQ(style.languageCombo()->currentData().toInt(), doc->currentLanguage());
    style.AttachDocument(nullptr);
    EXPECT_EQ(style.languageCombo()->count(), 0);
    // The factory outlives the test, so it is taken back here along with the font choice.
    doc->setCurrentFont(0);
    styleListFactory() = nullptr;
}


TEST_F(PageToolsTest, DrawClickMoveAndResizeWithTheMouse)
{
    const QSize step = view->page().graphicStep();
    ASSERT_EQ(step, QSize(8, 8));
    view->runCommand(32772);  // rectangle
    drag({17, 17}, {60, 45});
    ASSERT_EQ(view->objects().size(), 1);
    CDrawObj* rect = view->objects()[0];
    // Corners snap down to the grid of 8: 17 becomes 16, 60 becomes 56 and 45 becomes 40. Rounding
    // to the nearest line would have put the right edge at 64.
    EXPECT_EQ(normal(rect), QRect(QPoint(16, 16), QPoint(56, 40)));
    // A drawing tool is good for one object, after which the mouse selects again. That is why the
    // tests choose the tool anew before each shape.
    EXPECT_EQ(g_nCurrentTool, Tool::Select);

    // A click with the rectangle tool draws nothing and selects what lies there.
    view->DeselectObject(nullptr);
    view->runCommand(32772);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at(30, 30));
    EXPECT_EQ(view->objects().size(), 1);
    // The click passes through to the selection: the point 30, 30 lies inside the rectangle drawn
    // before.
    EXPECT_EQ(view->selection(), QList<CDrawObj*>{rect});

    // Dragged 5, 3 and 4 units left it moves 8, 0 and 8.
    const struct {
        // Moves round the distance to the nearest step, and half a step still counts as a whole
        // one; drawing, in contrast, snaps down.
        int dx, moved;
    } moves[] = {{-5, -8}, {-3, 0}, {-4, -8}};
    for (const auto& m : moves) {
        // Read afresh each time because the moves add up: the left edge goes from 16 to 8, stays
        // there, then reaches 0. The point 30, 30 stays inside throughout.
        const int left = normal(rect).left();
        drag({30, 30}, {30 + m.dx, 30});
        EXPECT_EQ(normal(rect).left(), left + m.moved) << m.dx;
    }
    // A flat line stays; a flat rectangle goes.
    view->runCommand(32771);
    drag({200, 200}, {240, 200});
    // The count goes to two with the line and stays there after the rectangle, which has no
    // height.
    EXPECT_EQ(view->objects().size(), 2);
    view->runCommand(32772);
    drag({304, 200}, {344, 200});
    EXPECT_EQ(view->objects().size(), 2);

    // A handle drag moves only that edge, onto the grid.
    view->SelectObject(rect);
    const QRect before = normal(rect);
    // The corner now lies at 40, 40. Pulled to 53 it snaps down to 48, which is 8 more, while the
    // edges that were not pulled stay.
    drag(before.bottomRight(), before.bottomRight() + QPoint(13, 0));
    EXPECT_EQ(normal(rect).left(), before.left());
    EXPECT_EQ(normal(rect).right(), before.right() + 8);
    EXPECT_EQ(normal(rect).bottom(), before.bottom());
}

TEST_F(PageToolsTest, TheStatusBarShowsPositionsAndSizesWhileDrawingMovingAndSizing)
{
    QStatusBar bar;
    for (int pane : {1, 2}) {
        auto* label = new QLabel(&bar);
        label->setObjectName(QStringLiteral("Pane%1").arg(pane));
        bar.addPermanentWidget(label);
    }
    // The editor writes through this global pointer. It is cleared at the end because the bar
    // lives only in this test.
    g_pwndStatusBar = &bar;
    auto panes = [&bar] {
        return QStringList{bar.currentMessage(), bar.findChild<QLabel*>(QStringLiteral("Pane1"))->text(),
                           bar.findChild<QLabel*>(QStringLiteral("Pane2"))->text()};
    };
    QWidget* port = view->viewport();

    // Drawing: the rectangle as it grows on the grid, the pointer in page units.
    view->runCommand(32772);
    QTest::mousePress(port, Qt::LeftButton, {}, at(17, 17));
    QTest::mouseMove(port, at(60, 45));
    // Position and size come from the snapped corners: from 16, 16 to 56, 40 makes 40 by 24.
    EXPECT_TRUE(panes()[0].startsWith(QStringLiteral("16, 16;  40 x 24;  "))) << str(panes()[0]);
    // The panes show the pointer itself and are not snapped, hence 60 and 45.
    EXPECT_EQ(panes().mid(1), (QStringList{QStringLiteral("60"), QStringLiteral("45")}));
    QTest::mouseRelease(port, Qt::LeftButton, {}, at(60, 45));
    ASSERT_EQ(view->objects().size(), 1);

    // Moving one object: its new place; sizing by a handle: its new size.
    QTest::mousePress(port, Qt::LeftButton, {}, at(30, 30));
    QTest::mouseMove(port, at(46, 30));
    // Moving by 16 shifts the left edge from 16 to 32; the size stays the same.
    EXPECT_TRUE(panes()[0].startsWith(QStringLiteral("32, 16;  40 x 24;  "))) << str(panes()[0]);
    QTest::mouseRelease(port, Qt::LeftButton, {}, at(46, 30));
    // After the move the bottom right corner lies at 72, 40, so this press catches its handle and
    // not the body. Pulling it to 88 makes the width 88 less 32, which is 56.
    QTest::mousePress(port, Qt::LeftButton, {}, at(72, 40));
    QTest::mouseMove(port, at(88, 40));
    EXPECT_TRUE(panes()[0].startsWith(QStringLiteral("32, 16;  56 x 24;  "))) << str(panes()[0]);
    QTest::mouseRelease(port, Qt::LeftButton, {}, at(88, 40));

    // Several objects: the press shows "0, 0;", the move its offset.
    view->runCommand(32772);
    drag({160, 16}, {200, 40});
    view->SelectAll();
    QTest::mousePress(port, Qt::LeftButton, {}, at(170, 20));
    EXPECT_EQ(panes()[0], QStringLiteral("0, 0;"));
    QTest::mouseMove(port, at(186, 28));
    // From 170, 20 to 186, 28 is 16 across and 8 down. No single position would fit a selection of
    // several objects.
    EXPECT_EQ(panes()[0], QStringLiteral("16, 8;"));
    QTest::mouseRelease(port, Qt::LeftButton, {}, at(186, 28));

    // At another zoom the pointer is still given in page units.
    view->ZoomIn();
    // at() converts with the new zoom, so the same page point now lies elsewhere on the screen and
    // must still read 123, 77.
    QTest::mouseMove(port, at(123, 77));
    EXPECT_EQ(panes().mid(1), (QStringList{QStringLiteral("123"), QStringLiteral("77")}));
    g_pwndStatusBar = nullptr;
}

TEST_F(PageToolsTest, ToolTipsToggleIntoTheSettingsAndTheColourPickerOnlyShows)
{
    // Gives the base page's setting a known value, so that a change to it would show below.
    ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("PcToolTipBk"), 0);
    CommandUpdate ui;
    ASSERT_TRUE(view->updateCommand(Cmd::PageToolTips, ui));
    ASSERT_TRUE(ui.checked.has_value());
    // The state comes from the program's settings, so it is read and not assumed. Toggling twice
    // then leaves it as it was found.
    const bool on = *ui.checked;
    EXPECT_EQ(on, view->page().toolTipsOn);
    for (bool expected : {!on, on}) {
        view->runCommand(Cmd::PageToolTips);
        EXPECT_EQ(view->page().toolTipsOn, expected);
        // The default of -1 tells an entry that was never written from one stored as 0.
        EXPECT_EQ(ProgramSettings::getInt(QStringLiteral("Flags"), QStringLiteral("PcToolTip"), -1), expected ? 1 : 0);
        // The base page's setting is written back as it stands.
        EXPECT_EQ(ProgramSettings::getInt(QStringLiteral("Flags"), QStringLiteral("PcToolTipBk"), -1), 0);
        CommandUpdate again;
        view->updateCommand(Cmd::PageToolTips, again);
        EXPECT_EQ(again.checked, std::optional<bool>(expected));
    }

    // The 16-colour picker is shown and changes nothing.
    int shown = 0;
    setModalRunner([&shown](QDialog& dialog) {
        // The dialog is recognised by its class name, and the count shows that it came up exactly
        // once. Even an accepted dialog must leave the page unchanged.
        shown += dialog.inherits("CDlgColor16Modal");
        return int(QDialog::Accepted);
    });
    view->runCommand(Cmd::Colors16);
    setModalRunner(nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(view->page().isModified());
}

TEST_F(PageToolsTest, GroupMovesStopTogetherAtTheEdge)
{
    view->runCommand(32772);
    drag({16, 16}, {40, 40});
    view->runCommand(32772);
    drag({64, 16}, {96, 40});
    ASSERT_EQ(view->objects().size(), 2);
    CDrawObj* first = view->objects()[0];
    CDrawObj* second = view->objects()[1];
    view->SelectAll();
    drag({70, 20}, {20, 20});  // fifty units left, the group can go sixteen
    // The first rectangle starts at 16 and stops the whole group there: both move by 16, so the
    // second goes from 64 to 48 and the gap between them is kept.
    EXPECT_EQ(normal(first).left(), 0);
    EXPECT_EQ(normal(second).left(), 48);

    // Shift-clicking a third object takes in everything within the box.
    view->runCommand(32772);
    drag({160, 16}, {200, 40});
    CDrawObj* third = view->objects()[2];
    view->DeselectObject(nullptr);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at(4, 20));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(170, 20));
    // The first lies at 0 to 24 and the third at 160 to 200. The second, at 48 to 80, was never
    // clicked but lies within the box around both.
    EXPECT_EQ(view->selection().size(), 3);
    EXPECT_TRUE(view->IsSelected(second));
    EXPECT_TRUE(view->IsSelected(third));

    // A rubber band from an empty place selects what it meets.
    view->DeselectObject(nullptr);
    // The band spans 150 to 165 across and 30 to 100 down. It covers only a corner of the third
    // rectangle, and touching is enough.
    drag({150, 100}, {165, 30});
    EXPECT_EQ(view->selection(), QList<CDrawObj*>{third});
}

TEST_F(PageToolsTest, KeysTypeMoveSelectAndDelete)
{
    CommandUpdate ui;
    // The page is still empty, so there is nothing to select or delete and both commands are off.
    view->updateCommand(Cmd::SelectAll, ui);
    EXPECT_FALSE(ui.enabled);
    ui = CommandUpdate();
    view->updateCommand(Cmd::EditDelete, ui);
    EXPECT_FALSE(ui.enabled);

    // Typing with nothing selected starts a text there.
    view->setFocus();
    QTest::keyClicks(view.get(), QStringLiteral("A"));
    ASSERT_EQ(view->objects().size(), 1);
    auto* text = dynamic_cast<CDrawText*>(view->objects()[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_strText, QStringLiteral("A"));
    EXPECT_TRUE(text->m_bEditing);
    // Ends the typing first; the keys that follow are meant for shapes and must not land in the
    // text.
    QTest::keyClick(view.get(), Qt::Key_Escape);
    view->DeselectObject(nullptr);

    // Left stops at x = 0; Shift+arrows resize shapes, not texts.
    view->runCommand(32772);
    drag({8, 200}, {40, 240});
    CDrawObj* rect = view->objects().last();
    const int deviceStep = view->page().deviceGraphicStep().width();
    // The limit of 20 makes a key that does nothing fail the check below instead of looping for
    // ever.
    for (int i = 0; i < 20 && normal(rect).left() > 0; ++i)
        QTest::keyClick(view.get(), Qt::Key_Left);
    EXPECT_EQ(normal(rect).left(), 0);
    const QRect stopped = rect->m_rcPos;
    QTest::keyClick(view.get(), Qt::Key_Left);
    // At the edge a further Left leaves the whole rectangle alone; it is not squeezed narrower
    // either.
    EXPECT_EQ(rect->m_rcPos, stopped);
    QTest::keyClick(view.get(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(normal(rect).width(), stopped.width() + deviceStep);
    view->SelectObject(text);
    const QRect textBox = text->m_rcPos;
    QTest::keyClick(view.get(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(text->m_rcPos, textBox);

    // Ordering needs exactly one; select all and delete empty the page.
    view->SelectObject(rect);
    view->runCommand(Cmd::ToBack);
    // First in the list is first drawn, and so lies behind everything else.
    EXPECT_EQ(view->objects().first(), rect);
    QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
    // The text and the rectangle are both selected, which is one too many for the ordering
    // commands.
    EXPECT_EQ(view->selection().size(), 2);
    ui = CommandUpdate();
    view->updateCommand(Cmd::ToFront, ui);
    EXPECT_FALSE(ui.enabled);
    QTest::keyClick(view.get(), Qt::Key_Delete);
    EXPECT_TRUE(view->objects().isEmpty());
    EXPECT_TRUE(view->selection().isEmpty());
}

TEST_F(PageToolsTest, ColourCellsColourTheSelectionAndThePickToolTakesColours)
{
    view->runCommand(32772);
    drag({16, 16}, {40, 40});
    view->runCommand(32772);
    drag({64, 16}, {96, 40});
    view->SelectAll();
    // Each colour cell has a command of its own, the bar's first number plus the colour's index,
    // so adding 4 means colour 4.
    view->runCommand(CColor16Bar::FillCommand + 4);
    view->runCommand(CColor16Bar::LineCommand + 9);
    for (const CDrawObj* object : view->objects()) {
        EXPECT_EQ(object->m_nFillColor, 4);
        EXPECT_EQ(object->m_nLineColor, 9);
    }
    // Other colours for new objects, then the pick tool takes them from a shape.
    view->DeselectObject(nullptr);
    // With nothing selected the colours are kept for the next object, and the shapes already on
    // the page stay as they are.
    view->runCommand(CColor16Bar::FillCommand + 1);
    view->runCommand(CColor16Bar::LineCommand + 2);
    view->runCommand(32872);
    // One click takes both the fill and the line colour from the shape, replacing the 1 and 2 just
    // chosen, and then gives the tool back.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at(20, 20));
    EXPECT_EQ(g_nCurrentTool, Tool::Select);
    view->runCommand(32772);
    drag({120, 16}, {160, 40});
    ASSERT_EQ(view->objects().size(), 3);
    EXPECT_EQ(view->objects().last()->m_nFillColor, 4);
    EXPECT_EQ(view->objects().last()->m_nLineColor, 9);
}

TEST_F(PageToolsTest, DrawnPageReopensWithTheSameRows)
{
    view->runCommand(32774);  // ellipse
    drag({16, 16}, {64, 48});
    view->runCommand(32771);  // line
    drag({80, 80}, {120, 96});
    // The point 100, 88 lies exactly on the line from 80, 80 to 120, 96: halfway across is halfway
    // down. So the press catches the line and moves it by 8 each way.
    drag({100, 88}, {108, 96});  // moved by the select tool
    ASSERT_EQ(view->objects().size(), 2);
    // Taken down before storing, to be compared with what a second editor reads from the tables.
    const QList<QRect> drawn = {view->objects()[0]->m_rcPos, view->objects()[1]->m_rcPos};
    const QList<int> shapes = {view->objects()[0]->m_nShape, view->objects()[1]->m_nShape};
    ASSERT_EQ(view->StorePage(), 0);
    auto again = open(pageId);
    ASSERT_EQ(again->objects().size(), 2);
    for (int i = 0; i < 2; ++i) {
        // Compared in normalised form, since the order in which the corners are kept does not
        // matter here.
        EXPECT_EQ(normalisedRect(again->objects()[i]->m_rcPos), normalisedRect(drawn[i])) << i;
        EXPECT_EQ(again->objects()[i]->m_nShape, shapes[i]) << i;
    }
}

TEST_F(PageEditorTest, DemoPagePictureAtZoomTwo)
{
    // Set before opening, because an editor takes its zoom from the global when it is created.
    g_ZoomFaktor = 2;
    auto view = open(ids.startPage);
    view->resize(760, 560);
    view->show();
    view->UpdateTitle();
    const QImage picture = view->grab().toImage();
    // The directory macro must be a plain string literal: it is joined to the file name at compile
    // time.
    QDir().mkpath(QStringLiteral(VISTREL_SCREENSHOT_DIR));
    EXPECT_TRUE(picture.save(QStringLiteral(VISTREL_SCREENSHOT_DIR "/page-editor-demo.png")));
}

// The demo's details page shows the boiler trend, with the trend sheet installed as the
// program installs it. Repainting draws the trend its field read when the page opened:
// nothing is read or built, so the status bar keeps what the editor wrote there.
TEST_F(PageEditorTest, DemoTrendPageRepaintsFromTheTrendItsFieldRead)
{
    // These are copies of program-wide registrations. Installing the trend changes the originals,
    // which are restored at the end for the other tests.
    const FieldSheets savedSheets = fieldSheets();
    const PropertyEntries savedEntries = propertyEntries();
    installTrendEntry();
    SetTrendMultiplexMaker(MakeTrendPageMultiplex);
    QStatusBar bar;
    g_pwndStatusBar = &bar;

    auto view = open(ids.detailsPage);
    view->resize(760, 560);
    view->show();
    // The window must be on the screen before the first picture is taken, since every later one is
    // compared with it pixel by pixel.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    const QImage first = view->grab().toImage();
    const QString status = QStringLiteral("16, 16;  40 x 24;");
    // A marker text: had a repaint read or built the trend again and reported it, this line would
    // have been overwritten.
    bar.showMessage(status);
    const qsizetype widgets = QApplication::allWidgets().size();
    for (int i = 0; i < 3; ++i) {
        view->viewport()->repaint();
        EXPECT_EQ(view->grab().toImage(), first) << i;
    }
    // The same number of widgets means that no repaint left a new one behind.
    EXPECT_EQ(QApplication::allWidgets().size(), widgets);
    EXPECT_EQ(bar.currentMessage(), status);
    QDir().mkpath(QStringLiteral(VISTREL_SCREENSHOT_DIR));
    EXPECT_TRUE(first.save(QStringLiteral(VISTREL_SCREENSHOT_DIR "/page-editor-trend.png")));

    // The view goes while the status bar and the registrations it worked with are still in place.
    view.reset();
    g_pwndStatusBar = nullptr;
    SetTrendMultiplexMaker(nullptr);
    fieldSheets() = savedSheets;
    propertyEntries() = savedEntries;
}

}  // namespace

// The way a user goes: the page list of the project browser, a double click on the page,
// zoom by keys and buttons, a second pane, and the close question.
#include "BrowserViews.h"
#include "CBaseListView.h"
#include "CBaseTreeView.h"
#include "CChildFrame.h"
#include "CDrawSplitterWnd.h"
#include "ChildViewFactory.h"
#include "CommandRegistry.h"
#include "ToolbarSets.h"

#include <QMdiArea>
#include <QScrollBar>
#include <QTest>

namespace {


TEST_F(PageEditorUserTest, OpensFromTheListZoomsSplitsAndAsksOnClose)
{
    CDrawView* view = openStartPageByMouse();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetObjectId(), ids.startPage);
    EXPECT_EQ(view->objects().size(), 18);
    EXPECT_TRUE(editor->windowTitle().contains(QStringLiteral("# 1 : Start")));
    // A second double click brings the open editor back instead of opening another.
    EXPECT_TRUE(doc->ActivateViewForPage(ids.startPage));

    // Qt delivers shortcuts only to the active window, so without this wait the key presses below
    // could go nowhere.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    view->setFocus();
    // The idle update enables the commands after each one.
    QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(view->page().zoom(), 2);
    QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(view->page().zoom(), 1);
    // The registry runs the command as a button or menu entry would, and it must reach the active
    // editor.
    theCommandRegistry().execute(Cmd::ZoomIn);
    EXPECT_EQ(view->page().zoom(), 2);
    theCommandRegistry().execute(Cmd::Grid);
    EXPECT_FALSE(view->page().gridShown());
    theCommandRegistry().execute(Cmd::Grid);
    // The bars follow the page: its tools, its language and character sets.
    auto* tools = qobject_cast<CViewToolBar*>(frame->toolBar(ToolbarId::DrawTools));
    ASSERT_NE(tools, nullptr);
    // The bar in the main window is built from the same list the view reports, so the two are
    // compared rather than spelled out.
    EXPECT_EQ(tools->commands(), CDrawToolBar::ButtonCommands(view->objectKindCommands()));
    EXPECT_TRUE(tools->isVisible());
    EXPECT_GT(frame->comboToolBar()->charSetCombo()->count(), 0);
    EXPECT_EQ(frame->comboToolBar()->document(), doc.get());

    // Scrolling by mouse: a click below the vertical scroll bar's handle pages down.
    QScrollBar* vertical = view->verticalScrollBar();
    ASSERT_GT(vertical->maximum(), 0);
    QTest::mouseClick(vertical, Qt::LeftButton, {}, QPoint(vertical->width() / 2, vertical->height() - 20));
    EXPECT_GT(vertical->value(), 0);
    view->horizontalScrollBar()->setValue(40);
    // With both scroll bars moved, the way to the screen and back must still give the same point;
    // an offset used in only one direction would show here.
    EXPECT_EQ(view->deviceToPage(view->pageToDevice(QPoint(100, 50))), QPoint(100, 50));

    // Two panes show the same objects: a click on the split box of the horizontal bar.
    auto* splitBox = view->findChild<QWidget*>(QStringLiteral("SplitColumnBox"));
    ASSERT_NE(splitBox, nullptr);
    ASSERT_TRUE(splitBox->isVisible());
    QTest::mouseClick(splitBox, Qt::LeftButton, {}, splitBox->rect().center());
    ASSERT_EQ(editor->editorSplitter()->columnCount(), 2);
    auto* second = dynamic_cast<CDrawView*>(editor->editorSplitter()->paneView(0, 1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->objects(), view->objects());
    // The same address, not an equal copy: both panes work on one page, so a change made in one
    // belongs to the other as well.
    EXPECT_EQ(&second->page(), &view->page());

    // A double click on a text selects its word; typing replaces it, Escape ends editing.
    CDrawText* boiler = nullptr;
    for (CDrawObj* object : view->objects())
        if (auto* text = dynamic_cast<CDrawText*>(object); text && text->m_strText == QStringLiteral("Boiler"))
            boiler = text;
    ASSERT_NE(boiler, nullptr);
    const QRect box = normalisedRect(boiler->m_rcPos);
    // Four units in from the corner puts the click inside the text and off its edge.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->pageToDevice(box.topLeft() + QPoint(4, 4)));
    EXPECT_TRUE(boiler->m_bEditing);
    QTest::keyClicks(view, QStringLiteral("Tank"));
    EXPECT_EQ(boiler->m_strText, QStringLiteral("Tank"));
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(boiler->m_bEditing);
    EXPECT_TRUE(view->page().isModified());

    editor->showMaximized();
    QTest::qWait(50);
    QDir().mkpath(QStringLiteral(VISTREL_SCREENSHOT_DIR));
    EXPECT_TRUE(frame->grab().toImage().save(QStringLiteral(VISTREL_SCREENSHOT_DIR "/page-editor-mainframe.png")));

    view->page().RemoveObject(view->objects().last());
    prompts.answer(Answer::Cancel);
    editor->close();
    // After Cancel the window is still there and still the active one.
    EXPECT_EQ(frame->activeChildFrame(), editor);
    prompts.answer(Answer::No);
    // Clears itself when the window is deleted, whereas the plain pointer would go on pointing at
    // it.
    QPointer<CChildFrame> closing = editor;
    editor->close();
    // The window deletes itself once its close has returned.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !closing; }, EventWaitMs));
    EXPECT_FALSE(doc->ActivateViewForPage(ids.startPage));
}

TEST_F(PageEditorUserTest, NextAndPreviousShowTheListsPagesInTheSameWindow)
{
    CDrawView* view = openStartPageByMouse();
    ASSERT_NE(view, nullptr);
    const int windows = int(frame->mdiArea()->subWindowList().size());
    // Split on purpose, to see below that paging joins the panes before another page is shown.
    ASSERT_TRUE(editor->editorSplitter()->SplitColumn());
    // The demo lists its base page "Frame" and its recipe's pages before "Start".
    theCommandRegistry().updateAll();
    ASSERT_TRUE(theCommandRegistry().action(Cmd::NavPrev)->isEnabled());
    // Start is the last page in the list, so there is only a way back.
    EXPECT_FALSE(theCommandRegistry().action(Cmd::NavNext)->isEnabled());

    // A change the user will not give up keeps the page.
    view->page().RemoveObject(view->objects().last());
    prompts.answer(Answer::Cancel);
    theCommandRegistry().execute(Cmd::NavPrev);
    // The panes are joined into one either way.
    EXPECT_EQ(editor->editorSplitter()->columnCount(), 1);
    // The pane is fetched again after the joining, and the rest of the test uses this one in place
    // of the first pointer.
    auto* pane = dynamic_cast<CDrawView*>(editor->activeEditorView());
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetObjectId(), ids.startPage);
    EXPECT_TRUE(pane->page().isModified());

    prompts.answer(Answer::No);
    theCommandRegistry().execute(Cmd::NavPrev);
    // The very same view now shows another page: paging loads into the open editor instead of
    // creating a new one.
    ASSERT_EQ(editor->activeEditorView(), pane);
    EXPECT_NE(pane->GetObjectId(), ids.startPage);
    const QString previous = pageRow(pane->GetObjectId()).Name;
    // The caption must carry the stored name of whichever page came up, so the test does not
    // depend on the demo's exact order.
    EXPECT_TRUE(editor->windowTitle().contains(QStringLiteral(": %1 :").arg(previous))) << qPrintable(previous);
    EXPECT_EQ(int(frame->mdiArea()->subWindowList().size()), windows);
    // Just one editor is registered with the document, so neither the split nor the paging left
    // one behind.
    EXPECT_EQ(doc->editorViews(), QList<EditorView*>{pane});

    theCommandRegistry().execute(Cmd::NavNext);
    EXPECT_EQ(pane->GetObjectId(), ids.startPage);
    EXPECT_EQ(pane->objects().size(), 18);  // the removal was not stored
    EXPECT_TRUE(editor->windowTitle().contains(QStringLiteral("# 1 : Start")));
    EXPECT_FALSE(pane->page().isModified());
    // Nothing is modified any more, so this close goes through without a question.
    editor->close();
}

}  // namespace
