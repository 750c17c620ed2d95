// The print-record layout on the demo's boiler log: what the mouse may do where, sections
// by double click, select all, the close question, read-only in a second language, the
// record's sheet through the entry registry, the picture for the report and the list's
// way in.
#include "PageEditorFixtures.h"

#include "CDruPro.h"
#include "DocumentEditor.h"
#include "CommandIds.h"
#include "DrawPrintRecord.h"
#include "EditorServices.h"
#include "PageRenderService.h"
#include "PropertyEntries.h"

#include <QHelpEvent>
#include <QToolTip>

namespace {

// Drives the print-record editor with synthetic mouse events and commands, then checks the record
// object behind the view. The document carries the state: openLayout sets the object id and type
// on it and builds the view from that. Mouse positions are given in page coordinates and pass
// through at() to become device positions. Tool, zoom and grid are globals, so they are set before
// a view exists and the tool and grid are put back afterwards. The last two tests do without
// openLayout: one renders the record as a picture, the other opens it by a double click in the
// main window's list.
class PrintLayoutTest : public PageEditorTest {
protected:
    void SetUp() override
    {
        PageEditorTest::SetUp();
        // Set after the base class has run, so that this value holds whatever the base leaves.
        // Page positions are turned into device positions by the view, so the tests need not know
        // the factor.
        g_ZoomFaktor = 2;
        savedDrupro = g_nDruproGrid;
        g_nDruproGrid = 0;  // no snapping: the drags land where they are aimed
    }
    void TearDown() override
    {
        // The view was built on a bare pointer to the document, so it goes before the base class
        // takes its own things down.
        view.reset();
        // Several tests end with another tool chosen, and the tool is a global that the next test
        // would inherit.
        g_nCurrentTool = Tool::Select;
        g_nDruproGrid = savedDrupro;
        PageEditorTest::TearDown();
    }
    CDruPro* openLayout()
    {
        // The view's constructor takes nothing but the document, so the id and type of the record
        // must be set there before the view is made.
        doc->setCurrentObjectId(ids.protocol);
        doc->setCurrentObjectType(10);
        view = std::make_unique<CDruPro>(doc.get());
        view->resize(1000, 800);
        view->show();
        return view.get();
    }
    QPoint at(QPoint page) const { return view->pageToDevice(page); }
    // Takes page coordinates and maps them anew for each event. The extra move through the
    // midpoint makes it a real drag rather than a jump: from (200, t) to (260, t + 20) the mouse
    // passes (230, t + 10).
    void drag(QPoint from, QPoint to)
    {
        QWidget* port = view->viewport();
        QTest::mousePress(port, Qt::LeftButton, {}, at(from));
        QTest::mouseMove(port, at((from + to) / 2));
        QTest::mouseMove(port, at(to));
        QTest::mouseRelease(port, Qt::LeftButton, {}, at(to));
    }
    // Counts what the database holds, not what an open view shows: the record is read again
    // through an editor and a record object of its own. Unsaved drawings in the view therefore
    // don't count.
    int storedObjects()
    {
        DocumentEditor editor(doc.get());
        DrawPrintRecord record(&editor, doc->recordset(TabPrintRecord));
        QSize size;
        record.AttachDocument(ids.protocol, &size);
        return int(record.objects().size());
    }

    std::unique_ptr<CDruPro> view;
    int savedDrupro = 0;
};

TEST_F(PrintLayoutTest, TheDemoLogShowsItsSectionsObjects)
{
    CDruPro* layout = openLayout();
    DrawPrintRecord& r = layout->record();
    // Other tests rely on this start: they draw in the table without choosing a section first.
    EXPECT_EQ(r.currentSection(), int(DrawPrintRecord::Table));
    EXPECT_EQ(r.headLines(), 4);
    EXPECT_EQ(r.feetLines(), 2);
    // One counter for head, table and foot. An object whose section lies beyond Feet is skipped,
    // as it would index past the end of the array.
    int perSection[3] = {0, 0, 0};
    for (CDrawObj* object : r.objects())
        if (r.sectionOf(object) <= DrawPrintRecord::Feet)
            ++perSection[r.sectionOf(object)];
    EXPECT_EQ(perSection[0], 2);
    EXPECT_EQ(perSection[1], 2);  // a text and the temperature field
    EXPECT_EQ(perSection[2], 1);
}

TEST_F(PrintLayoutTest, ClicksOutsideTheCurrentSectionDoNothing)
{
    CDruPro* layout = openLayout();
    DrawPrintRecord& r = layout->record();
    const int before = int(r.objects().size());
    g_nCurrentTool = Tool::Rectangle;
    // Both heights come from the record's own measures, so they follow its line height: one lies
    // just inside the head, the other five lines below the head's end, in the table.
    const int head = r.sectionArea(DrawPrintRecord::Head).top() + 8;
    const int table = r.headHeight() + 5 * r.lineHeight();
    // The left margin strip and the head (not current) take no press.
    drag(QPoint(10, table), QPoint(30, table + 20));
    drag(QPoint(200, head), QPoint(260, head + 20));
    EXPECT_EQ(r.objects().size(), before);
    // A refused press must not mark the record as changed either, or closing would ask about
    // nothing.
    EXPECT_FALSE(r.isModified());

    // In the table a rectangle is drawn; moved far down, it stays in the table.
    g_nCurrentTool = Tool::Rectangle;
    drag(QPoint(200, table), QPoint(260, table + 20));
    ASSERT_EQ(r.objects().size(), before + 1);
    // A newly drawn object is appended, so the last one is the rectangle just made.
    CDrawObj* drawn = r.objects().last();
    // The stored rectangle may have its corners swapped, depending on the direction of the drag,
    // so it is normalised before edges are compared.
    const QRect made = normalisedRect(drawn->m_rcPos);
    EXPECT_GE(made.top(), r.headHeight());
    // With the rectangle tool still active the next drag would draw a second shape instead of
    // moving this one.
    g_nCurrentTool = Tool::Select;
    // The target lies 4 units above the page's end, well inside the foot. The rectangle can't
    // follow the mouse all the way without leaving its section.
    drag(made.center(), QPoint(made.center().x(), r.pageHeight() - 4));
    const QRect moved = normalisedRect(drawn->m_rcPos);
    // Shows that the drag took hold. A rectangle that never moved would pass the two limits below
    // as well.
    EXPECT_GT(moved.top(), made.top());
    EXPECT_LE(moved.bottom(), r.feetTop());
    EXPECT_GE(moved.top(), r.headHeight());
}

TEST_F(PrintLayoutTest, DoubleClickChoosesTheSectionAndSelectAllStaysInIt)
{
    CDruPro* layout = openLayout();
    DrawPrintRecord& r = layout->record();
    CommandUpdate ui;
    ASSERT_TRUE(layout->updateCommand(Cmd::SectionFirst, ui));
    EXPECT_TRUE(ui.enabled);
    // The optional tells an explicit "not checked" from a state that was never set. The table is
    // current here, so the head's command must say false.
    EXPECT_EQ(ui.checked, std::optional<bool>(false));
    // An empty spot of the head.
    QTest::mouseDClick(layout->viewport(), Qt::LeftButton, {}, at(QPoint(r.pageWidth() - 20, r.lineHeight() + 4)));
    EXPECT_EQ(r.currentSection(), int(DrawPrintRecord::Head));
    layout->runCommand(Cmd::SelectAll);
    // The same two head objects that the first test counts. The table's and the foot's objects
    // must stay out.
    ASSERT_EQ(layout->selection().size(), 2);
    for (CDrawObj* object : layout->selection())
        EXPECT_EQ(r.sectionOf(object), int(DrawPrintRecord::Head));
    // The section commands are consecutive: SectionFirst is the head, and adding 2 gives the foot.
    layout->runCommand(Cmd::SectionFirst + 2);
    EXPECT_EQ(r.currentSection(), int(DrawPrintRecord::Feet));
    // Changing the section drops the selection, so a later command can't act on head objects while
    // the foot is current.
    EXPECT_TRUE(layout->selection().isEmpty());
}

TEST_F(PrintLayoutTest, SavingWithNoKeepsNothingAndYesStores)
{
    // Taken before the view is opened, as the number to compare with after the answer No.
    const int stored = storedObjects();
    CDruPro* layout = openLayout();
    DrawPrintRecord& r = layout->record();
    g_nCurrentTool = Tool::Rectangle;
    const int table = r.headHeight() + 5 * r.lineHeight();
    drag(QPoint(200, table), QPoint(260, table + 20));
    ASSERT_TRUE(r.isModified());
    // The answer is laid ready before the question comes. Cancel must refuse the close and leave
    // the record modified, which is why the second QueryClose asks again.
    prompts.answer(Answer::Cancel);
    EXPECT_FALSE(layout->QueryClose());
    EXPECT_TRUE(r.isModified());
    prompts.answer(Answer::No);
    EXPECT_TRUE(layout->QueryClose());
    EXPECT_EQ(storedObjects(), stored);
    // One question for each of the two QueryClose calls.
    ASSERT_EQ(prompts.prompts().size(), 2);
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("Protocol_Boiler")));

    // The old view goes first, and the unsaved rectangle with it. Assigning in openLayout alone
    // would build the new view while the old one still lived. The shape is then drawn again to
    // have something to save.
    view.reset();
    layout = openLayout();
    g_nCurrentTool = Tool::Rectangle;
    drag(QPoint(200, table), QPoint(260, table + 20));
    prompts.answer(Answer::Yes);
    EXPECT_TRUE(layout->QueryClose());
    EXPECT_FALSE(layout->record().isModified());
    // The shape's row is written under the table (the demo panel offers no shapes on print
    // records, so the layout does not show it again).
    const qint32 tableId = layout->record().sectionPage(DrawPrintRecord::Table).CommonID;
    EXPECT_EQ(pageRow(tableId).StalineID, tableId);
}

TEST_F(PrintLayoutTest, ASecondLanguageWindowIsReadOnlyAndSaysSoOnce)
{
    CDruPro* first = openLayout();
    // The document must know the first view, or there would be no open window in another language
    // to find below.
    doc->addEditorView(first);
    const qint16 language = doc->currentLanguage();
    doc->setCurrentLanguage(qint16(language + 1));
    // The page is open, but in another language, so its window is not brought forward. The
    // document notes this in otherLanguageView.
    EXPECT_FALSE(doc->ActivateViewForPage(ids.protocol));
    ASSERT_TRUE(doc->otherLanguageView());
    doc->setCurrentObjectId(ids.protocol);
    CDruPro second(doc.get());
    // The note is taken back once the second view is built, so it can't make a later window
    // read-only.
    EXPECT_FALSE(doc->otherLanguageView());
    // Cleared here so that the count below covers just the calls that follow.
    prompts.clear();
    EXPECT_TRUE(second.UpdateTitle().contains(loadText(51618)));
    // The second call is the point of the test: the title is updated repeatedly, but the message
    // may come once.
    second.UpdateTitle();
    EXPECT_TRUE(second.isReadOnly());
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].caption.contains(QString::number(51617)));
    // The document holds a plain pointer to this view, which TearDown destroys, so it has to be
    // taken off first.
    doc->removeEditorView(first);
    doc->setCurrentLanguage(language);
}

TEST_F(PrintLayoutTest, PropertiesOpenTheRecordsSheetThroughTheEntries)
{
    CDruPro* layout = openLayout();
    int calls = 0;
    // Stands in for the real sheet. The entry is handed nothing but the document, so command, id
    // and type must already be set there when it is called.
    propertyEntries().OnPropertyPrint = [&](CVisuDoc* d) {
        ++calls;
        EXPECT_EQ(d->currentCommand(), DocCommand::Properties);
        EXPECT_EQ(d->currentObjectId(), ids.protocol);
        EXPECT_EQ(d->currentObjectType(), 10);
        return 1;
    };
    // Counted beforehand, so that objects lost or doubled by the trip through the sheet would
    // show.
    const int objects = int(layout->objects().size());
    layout->runCommand(Cmd::Properties);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(layout->objects().size(), objects);
}

TEST_F(PrintLayoutTest, FieldTipsNameTheVariableInEverySectionAndOnTheBaseRecord)
{
    CDruPro* layout = openLayout();
    DrawPrintRecord& r = layout->record();
    const CDrawObj* field = nullptr;
    for (CDrawObj* object : r.objects())
        if (object->IsKindOf(CDrawObj::Kind::DynField))
            field = object;
    ASSERT_NE(field, nullptr);
    const QPoint centre = normalisedRect(field->m_rcPos).center();
    const QString tip = field->m_strToolTip;
    ASSERT_FALSE(tip.isEmpty());
    EXPECT_EQ(r.toolTipAt(centre), tip);
    // Same height as the field, but 2 units right of the margin, where no object lies.
    EXPECT_TRUE(r.toolTipAt(QPoint(r.borderWidth() + 2, centre.y())).isEmpty());
    // With the head current the field cannot be picked, but still shows its tip.
    layout->SelectSection(DrawPrintRecord::Head);
    EXPECT_EQ(r.ObjectAt(centre), nullptr);
    // The event is sent directly instead of waiting for the mouse to rest. It needs the position
    // twice, in the viewport and on the screen.
    QHelpEvent help(QEvent::ToolTip, at(centre), layout->viewport()->mapToGlobal(at(centre)));
    QApplication::sendEvent(layout->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), tip);
    // The tip is shared by the whole application and would otherwise stay up after the test.
    QToolTip::hideText();
    r.toolTipsOn = false;
    EXPECT_TRUE(r.toolTipAt(centre).isEmpty());

    // A record on the demo log as its base shows the log's field only while base tips are on.
    CDaoUserRecordset* pages = doc->recordset(TabFtast);
    CDaoUserRecordset* records = doc->recordset(TabPrintRecord);
    // Starts as a copy of the log's record, so the layout is the same and the field of the base
    // lies at the same point.
    svPRINTRECORD derived = r.printRecord();
    derived.CommonID = doc->GetNewMasterID();
    derived.Name = QStringLiteral("Derived");
    derived.BPageID = ids.protocol;
    // The copy still points to the log's own section pages. Each is replaced by a new empty page,
    // so a tip found later can come from nowhere but the base.
    for (qint32* section : {&derived.HeadPageID, &derived.TabPageID, &derived.FeetPageID}) {
        svFTAST page;
        page.CommonID = doc->GetNewMasterID();
        page.Name = QStringLiteral("D%1").arg(page.CommonID);
        page.State = 16;
        ASSERT_EQ(pages->Write(page.CommonID, &page), 0);
        *section = page.CommonID;
    }
    // Written after the loop, because the ids of the three new pages must be in the row.
    ASSERT_EQ(records->Write(derived.CommonID, &derived), 0);
    DocumentEditor editor(doc.get());
    DrawPrintRecord onBase(&editor, records);
    onBase.SetupEditor(10);
    ASSERT_EQ(onBase.LoadPrintRecord(derived.CommonID), 0);
    ASSERT_FALSE(onBase.baseObjects().empty());
    EXPECT_EQ(onBase.toolTipAt(centre), tip);
    // The field belongs to the base alone, so with base tips off nothing is left to answer at this
    // point.
    onBase.baseToolTipsOn = false;
    EXPECT_TRUE(onBase.toolTipAt(centre).isEmpty());
}

TEST_F(PrintLayoutTest, TheReportGetsTheRecordsPicture)
{
    installPageRenderer();
    const QImage image = editorServices().renderPrintRecord(doc.get(), ids.protocol);
    // The services are global. Both functions are emptied so that later tests don't find a
    // renderer they did not install.
    editorServices().renderPage = nullptr;
    editorServices().renderPrintRecord = nullptr;
    DocumentEditor editor(doc.get());
    // A second reading of the same record gives the page size that the picture must have.
    DrawPrintRecord r(&editor, doc->recordset(TabPrintRecord));
    QSize size;
    ASSERT_EQ(r.AttachDocument(ids.protocol, &size), 0);
    EXPECT_EQ(image.size(), size);
    // The left margin strip is shaded.
    EXPECT_NE(image.pixelColor(2, r.lineHeight() * 10), image.pixelColor(r.borderWidth() + 300, r.lineHeight() * 10));
}

TEST_F(PageEditorUserTest, APrintRecordOpensFromTheListInItsLayout)
{
    frame = std::make_unique<CMainFrame>();
    frame->resize(1100, 800);
    frame->show();
    installBrowserViews();
    installPageEditor();
    CMainFrame* main = frame.get();
    documentShell().sendMainWindowCommand = [main](int command) { main->runCommand(command); };
    CChildFrame* browser = frame->OpenDocumentFrame(doc.get());
    ASSERT_NE(browser, nullptr);
    browser->showMaximized();
    auto* tree = dynamic_cast<CBaseTreeView*>(doc->treeView());
    auto* list = dynamic_cast<CBaseListView*>(doc->listView());
    ASSERT_TRUE(tree && list);
    tree->setCurrentItem(tree->itemOfNode(10));
    QAbstractItemModel* model = list->model();
    QModelIndex protocol;
    // Every cell is searched, so the test does not depend on which column holds the name. Without
    // a match the index stays invalid and the assertion below stops the test before the click.
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->index(r, c).data().toString() == QStringLiteral("Protocol_Boiler"))
                protocol = model->index(r, c);
    ASSERT_TRUE(protocol.isValid());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(protocol).center());
    editor = frame->activeChildFrame();
    ASSERT_TRUE(editor && editor->isEditor());
    auto* layout = dynamic_cast<CDruPro*>(editor->activeEditorView());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->pageId(), ids.protocol);
    EXPECT_TRUE(editor->windowTitle().contains(QStringLiteral("Protocol_Boiler")));
    // A second opening brings the same window back.
    EXPECT_TRUE(doc->ActivateViewForPage(ids.protocol));
}

}  // namespace
