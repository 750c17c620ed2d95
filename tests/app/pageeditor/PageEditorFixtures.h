/*
 * Prepares the state the page editor tests run in. Each test opens the demo project with known
 * global zoom and grid values, and open() builds an editor view on a page by first telling the
 * document which page is wanted. Two fixtures build on that: one stores and shows an empty page
 * and turns page coordinates into mouse events, the other starts the main window and reaches the
 * editor through the project browser. Views and windows have to go before the document they work
 * on, so the derived teardowns drop theirs first and then call the base.
 */
#pragma once
// The page editor's test fixtures: the demo project opened per test, a page of its own
// shown for the drawing tools, and the program's main window for the user's way in.
#include "DocumentFixture.h"
#include "FrameFixtures.h"

#include "BrowserViews.h"
#include "CBaseListView.h"
#include "CBaseTreeView.h"
#include "CChildFrame.h"
#include "CDrawObj.h"
#include "CDrawView.h"
#include "ChildViewFactory.h"
#include "ColorTable.h"
#include "DrawPage.h"
#include "PageTools.h"
#include "ProgramGlobals.h"
#include "ProjectSchema.h"
#include "StyleListSource.h"

#include <QAbstractItemModel>
#include <QMdiArea>
#include <QTest>

class PageEditorTest : public DocumentFixture {
protected:
    static void SetUpTestSuite() { testApp(); }
    void SetUp() override
    {
        DocumentFixture::SetUp();
        InitPalette256();
        // Zoom and grid live in globals shared by the whole test program, so the old values are
        // put back in TearDown.
        savedZoom = g_ZoomFaktor;
        savedGrid = g_nBildGrid;
        savedGridSize = g_BildGrid;
        savedGraphicGrid = g_GraficGrid;
        g_ZoomFaktor = 1;
        // Bit 1 is snapping to the grid, bit 2 the visible grid lines; 3 switches both on.
        g_nBildGrid = 3;
        doc = openDemo();
        ASSERT_TRUE(doc);
    }
    void TearDown() override
    {
        doc.reset();
        g_ZoomFaktor = savedZoom;
        g_nBildGrid = savedGrid;
        g_BildGrid = savedGridSize;
        g_GraficGrid = savedGraphicGrid;
        DocumentFixture::TearDown();
    }
    std::unique_ptr<CDrawView> open(qint32 pageId)
    {
        // The view's constructor takes no page id. It finds the page through the document, so this
        // call has to come first.
        doc->setPageToOpen(pageId);
        return std::make_unique<CDrawView>(doc.get(), 4, nullptr);
    }
    svFTAST pageRow(qint32 id)
    {
        svFTAST row;
        // A failed read is reported but does not stop the test; the caller then gets the row as it
        // stands.
        EXPECT_EQ(doc->recordset(TabFtast)->Read(id, &row), 0);
        return row;
    }

    std::unique_ptr<CVisuDoc> doc;
    int savedZoom = 1;
    int savedGrid = 0;
    QSize savedGridSize;
    QSize savedGraphicGrid;
};

// A page of its own, shown, for the drawing tools; the mouse goes to its viewport.
class PageToolsTest : public PageEditorTest {
protected:
    void SetUp() override
    {
        PageEditorTest::SetUp();
        g_GraficGrid = QSize(8, 8);
        g_ZoomFaktor = 2;  // a page pixel is two device pixels: no rounding between them
        svFTAST page;
        page.CommonID = doc->GetNewMasterID();
        page.Name = QStringLiteral("Tools");
        // The row must be in the table before open() can find the page by its id.
        ASSERT_EQ(doc->recordset(TabFtast)->Write(page.CommonID, &page), 0);
        pageId = page.CommonID;
        view = open(pageId);
        view->resize(900, 700);
        view->show();
    }
    void TearDown() override
    {
        view.reset();
        // The chosen tool is global as well, and a test may end with a drawing tool still active.
        g_nCurrentTool = Tool::Select;
        PageEditorTest::TearDown();
    }
    QPoint at(int x, int y) const { return view->pageToDevice(QPoint(x, y)); }
    // Both points are in page units. Snapping to the grid is left to the view.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {})
    {
        QWidget* port = view->viewport();
        QTest::mousePress(port, Qt::LeftButton, keys, at(from.x(), from.y()));
        QTest::mouseMove(port, at(to.x(), to.y()));
        QTest::mouseRelease(port, Qt::LeftButton, keys, at(to.x(), to.y()));
    }
    QRect normal(const CDrawObj* object) const { return normalisedRect(object->m_rcPos); }

    qint32 pageId = 0;
    std::unique_ptr<CDrawView> view;
};

class PageEditorUserTest : public PageEditorTest {
protected:
    void TearDown() override
    {
        frame.reset();
        childViewFactory() = ChildViewFactory();
        styleListFactory() = nullptr;
        PageEditorTest::TearDown();
    }
    // Opens the demo in a main window and double-clicks the start page in the page list.
    CDrawView* openStartPageByMouse()
    {
        frame = std::make_unique<CMainFrame>();
        frame->resize(1100, 800);
        frame->show();
        installBrowserViews();
        installPageEditor();
        CMainFrame* main = frame.get();
        documentShell().sendMainWindowCommand = [main](int command) { main->runCommand(command); };
        CChildFrame* browser = frame->OpenDocumentFrame(doc.get());
        EXPECT_NE(browser, nullptr);
        if (!browser)
            return nullptr;
        browser->showMaximized();
        frame->mdiArea()->setActiveSubWindow(browser);
        auto* tree = dynamic_cast<CBaseTreeView*>(doc->treeView());
        auto* list = dynamic_cast<CBaseListView*>(doc->listView());
        EXPECT_TRUE(tree && list);
        if (!tree || !list)
            return nullptr;
        // The list shows what belongs to the chosen tree node, so the node is selected before the
        // list's cells are searched.
        tree->setCurrentItem(tree->itemOfNode(5));
        QAbstractItemModel* model = list->model();
        QModelIndex start;
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c)
                if (model->index(r, c).data().toString() == QStringLiteral("Start"))
                    start = model->index(r, c);
        EXPECT_TRUE(start.isValid());
        if (!start.isValid())
            return nullptr;
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(start).center());
        editor = frame->activeChildFrame();
        EXPECT_TRUE(editor && editor->isEditor());
        return editor ? dynamic_cast<CDrawView*>(editor->activeEditorView()) : nullptr;
    }

    std::unique_ptr<CMainFrame> frame;
    // Belongs to the main window, not to the fixture.
    CChildFrame* editor = nullptr;
};
