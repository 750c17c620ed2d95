/*
 * Runs the main frame's commands through the shared command registry and checks when they are
 * enabled, when they are refused and what they leave behind. Two plain tests cover free functions
 * first. The fixture then gives each test a settings file in a temporary folder, a small language
 * pack, scripted answers to questions and a new frame; openDocument adds a fake document with its
 * window. Much of the state is global, such as the context, the transfer counter and the view
 * factory, so SetUp and TearDown set it anew around a test, and the frame is destroyed before its
 * document.
 */
#include "AppContext.h"
#include "CDockWin.h"
#include "CMainFrame.h"
#include "CStatusProgress.h"
#include "CViewToolBar.h"
#include "CommandRegistry.h"
#include "FrameFixtures.h"
#include "InfoDialogHiding.h"
#include "LanguagePack.h"
#include "PrivateProfile.h"
#include "ProgramGlobals.h"
#include "ProgramSettings.h"
#include "QStringPrint.h"
#include "ScriptedPrompts.h"
#include "TempFolderList.h"
#include "TextPanelEditorSize.h"
#include "TransferState.h"
#include "WindowPlacement.h"

#include <QDir>
#include <QMdiArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(TextPanelEditor, SizeFollowsThePanelAndTheZoom)
{
    // The same 240 x 64 panel at three zooms gives widths of 400, 750 and 1220, so the width does
    // not grow by a fixed step.
    EXPECT_EQ(TextPanelEditorSize(QSize(240, 64), 2), QSize(750, 350));
    EXPECT_EQ(TextPanelEditorSize(QSize(240, 64), 1), QSize(400, 232));
    EXPECT_EQ(TextPanelEditorSize(QSize(240, 64), 3).width(), 1220);
    // At zoom 3 the width of 1220 exceeds the 1024 of the area, so the editor is maximized; 750 x
    // 350 fits and stays a normal window.
    EXPECT_TRUE(TextPanelEditorMaximized(TextPanelEditorSize(QSize(240, 64), 3), QSize(1024, 768)));
    EXPECT_FALSE(TextPanelEditorMaximized(QSize(750, 350), QSize(1024, 768)));
}

TEST(InfoDialog, NodeTypesDecideWhenItGoes)
{
    // The node type decides, not the command: 32785 gives Later for type 5 but AtOnce for type 13,
    // and 32898 gives Later for type 2 but Keep for type 8.
    const struct {
        int nodeType;
        int command;
        InfoDialogHiding hiding;
    } cases[] = {
        {2, 32898, InfoDialogHiding::Later}, {22, 0, InfoDialogHiding::Later},
        {5, 32785, InfoDialogHiding::Later}, {58, 0, InfoDialogHiding::Later},
        {8, 32898, InfoDialogHiding::Keep},  {13, 32785, InfoDialogHiding::AtOnce},
        {-1, 0, InfoDialogHiding::AtOnce},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InfoDialogHidingFor(c.nodeType, c.command), c.hiding) << c.nodeType << " " << c.command;
}

class FrameCommands : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget, so it is made ahead of the frames.
    static void SetUpTestSuite() { testApp(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Set before the frame is built, so that settings the frame reads or writes from its first
        // moment lie in this test's folder.
        ProgramSettings::setFile(m_dir.filePath("vistrel.ini"));
        auto pack = std::make_shared<LanguagePack>();
        pack->setText(51554, "Warning");
        pack->setText(51553, "Error");
        pack->setText(77, "Page");
        pack->setText(700, "Transfers run");
        pack->setText(61705, "Command failed");
        setCurrentLanguagePack(pack);
        // The context outlives a test. A new value drops an activeDocument that an earlier test
        // set and whose document has since been destroyed.
        appContext() = AppContext();
        appContext().starting = false;
        m_frame = std::make_unique<CMainFrame>();
        m_frame->show();
        // Page editors are made by this factory, so tests may cast the views they get to
        // FakeEditorView. It must be in place before a page editor is opened.
        childViewFactory().editorView = [](FrameDocument* document, int, QWidget* parent) {
            return new FakeEditorView(document, parent);
        };
    }
    void TearDown() override
    {
        childViewFactory() = ChildViewFactory();
        // Reset by hand because members are destroyed in reverse order, which would take the
        // document away before the frame that still has its windows.
        m_frame.reset();
        m_document.reset();
        // Left above zero, the counter would make the frame of a later test ask before it closes.
        g_nRunningTransfers = 0;
        g_bCloseAfterTransfer = 0;
        setCurrentLanguagePack(nullptr);
    }
    // The fixture owns the document and callers borrow the pointer. A second call in one test
    // would destroy the first document.
    FakeDocument* openDocument()
    {
        m_document = std::make_unique<FakeDocument>(m_frame.get(), m_dir.filePath("Plant.mdb"));
        m_frame->OpenDocumentFrame(m_document.get());
        return m_document.get();
    }

    QTemporaryDir m_dir;
    ScriptedPrompts m_prompts;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<FakeDocument> m_document;
};

TEST_F(FrameCommands, OutputWindowCommandShowsAndHidesIt)
{
    CommandRegistry& registry = theCommandRegistry();
    ASSERT_TRUE(m_frame->dockWin()->isVisible());
    // The fallback is the opposite of what is expected, here and below, so a command without a
    // checked state fails the test too.
    EXPECT_TRUE(registry.state(32998).checked.value_or(false));
    registry.execute(32998);
    EXPECT_FALSE(m_frame->dockWin()->isVisible());
    EXPECT_FALSE(registry.state(32998).checked.value_or(true));
    registry.execute(32998);
    EXPECT_TRUE(m_frame->dockWin()->isVisible());
}

TEST_F(FrameCommands, UploadCommandsAreGreyedByTheSettingAndWhileOneRuns)
{
    CommandRegistry& registry = theCommandRegistry();
    EXPECT_FALSE(registry.state(34181).enabled);  // a fresh installation avoids VISU uploads
    // Dropping the cache makes the next read show what the file holds, not a remembered value.
    PrivateProfile::clearCache();
    EXPECT_EQ(ProgramSettings::getString("Flags", "AvoidVisuUpLoad"), "1");
    ProgramSettings::writeInt("Flags", "AvoidVisuUpLoad", 0);
    EXPECT_TRUE(registry.state(34181).enabled);
    EXPECT_TRUE(registry.state(34182).enabled);
    // The setting allows uploads by now, so the grey state below comes from the running upload
    // alone. Command 32910 is not affected by it.
    m_frame->setUploadRunning(true);
    for (int id : {34181, 34182, 34137})
        EXPECT_FALSE(registry.state(id).enabled) << id;
    EXPECT_FALSE(registry.state(33146).enabled);
    EXPECT_FALSE(registry.state(33147).enabled);
    EXPECT_TRUE(registry.state(32910).enabled);
}

TEST_F(FrameCommands, GenerateNeedsAProjectThatIsNotBeingDownloaded)
{
    CommandRegistry& registry = theCommandRegistry();
    EXPECT_FALSE(registry.state(32896).enabled);
    FakeDocument* document = openDocument();
    appContext().activeDocument = document;
    EXPECT_TRUE(registry.state(32896).enabled);
    // Registered in upper case but looked up by the document's own spelling: the command still
    // goes grey, so the comparison ignores case. The entry is taken out again below because the
    // register is shared by all tests.
    RegisterDownload(document->GetPathName().toUpper());
    EXPECT_FALSE(registry.state(32896).enabled);
    UnregisterDownload(document->GetPathName());
}

TEST_F(FrameCommands, ClosingWhileTransfersRunAsksAndClosesAfterTheLast)
{
    QSignalSpy closed(m_frame.get(), &CMainFrame::frameClosed);
    g_nRunningTransfers = 1;
    // Answers are queued before the call that asks, since close() needs the answer before it
    // returns.
    m_prompts.answer(Answer::Cancel);
    EXPECT_FALSE(m_frame->close());
    EXPECT_EQ(g_bCloseAfterTransfer.load(), 0);
    ASSERT_EQ(m_prompts.prompts().size(), 1);
    EXPECT_EQ(m_prompts.prompts()[0].caption, "Warning 700");

    m_prompts.answer(Answer::Ok);
    // With Ok the window still refuses to close, but the flag now remembers the wish; after Cancel
    // it stayed 0.
    EXPECT_FALSE(m_frame->close());
    EXPECT_EQ(g_bCloseAfterTransfer.load(), 1);
    EXPECT_EQ(closed.count(), 0);

    g_nRunningTransfers = 0;  // the last transfer ended and closes the window
    EXPECT_TRUE(m_frame->close());
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(FrameCommands, CommandsAndClicksAreRefusedWhileAnOperationRuns)
{
    CommandRegistry& registry = theCommandRegistry();
    CViewToolBar* bar = m_frame->toolBar(317);
    m_frame->SetViewType(4);
    ASSERT_TRUE(bar->isVisible());
    // The View menu's toggle, placed on a bar for the test.
    bar->addAction(registry.action(32960));
    // The button is fetched to reach the action by a real click, a way that does not start at
    // registry.execute.
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(registry.action(32960)));
    ASSERT_NE(button, nullptr);
    {
        // The progress object marks the operation as running for as long as it lives, so the inner
        // block is the time in which commands are refused.
        CStatusProgress progress(0, 10, QStringLiteral("Working"));
        EXPECT_FALSE(registry.execute(32960));
        QTest::mouseClick(button, Qt::LeftButton);
        progress.StepIt();
        EXPECT_TRUE(bar->showFlag());
    }
    // A click that was merely put off would arrive now and hide the bar. It has to be lost, not
    // delayed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar->showFlag());
    EXPECT_TRUE(registry.execute(32960));
    EXPECT_FALSE(bar->showFlag());
}

TEST_F(FrameCommands, TheTemporaryFolderTimerRetriesUntilTheListIsEmpty)
{
    const QString left = m_dir.filePath("left-over");
    // The inner folder makes the left-over one non-empty, so removing it has to work recursively.
    ASSERT_TRUE(QDir().mkpath(left + "/inner"));
    g_aTempFolders.clear();
    rememberTempFolder(left);
    EXPECT_TRUE(m_frame->tempFolderTimerActive());
    // Called directly instead of waiting for the timer. The folder can be deleted, so the list
    // runs empty and the timer stops.
    m_frame->OnTempFolderTimer();
    EXPECT_TRUE(g_aTempFolders.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_FALSE(m_frame->tempFolderTimerActive());
}

TEST_F(FrameCommands, ThePageEditorNeedsAnActiveDocument)
{
    EXPECT_EQ(m_frame->OpenPageEditor(4, 77), nullptr);
    ASSERT_EQ(m_prompts.prompts().size(), 1);
    EXPECT_EQ(m_prompts.prompts()[0].caption, "Error 61705");
    // The view type for the next child window falls back to 1 after a failed attempt as well as
    // after a successful one, so a later window does not inherit 4.
    EXPECT_EQ(m_frame->nextChildViewType(), 1);

    FakeDocument* document = openDocument();
    // The command carries no page number; it opens the document's current object, which shows up
    // below as pageToOpen.
    document->objectId = 4711;
    ASSERT_TRUE(theCommandRegistry().execute(33013));
    CChildFrame* editor = m_frame->activeChildFrame();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->viewType(), 4);
    EXPECT_EQ(m_frame->currentViewType(), 4);
    EXPECT_EQ(document->pageToOpen, 4711);
    ASSERT_EQ(document->editors.size(), 1);
    EXPECT_EQ(static_cast<FakeEditorView*>(document->editors[0])->kindText, "Page");
    EXPECT_EQ(m_frame->nextChildViewType(), 1);
}

TEST_F(FrameCommands, ATextPanelsEditorOpensAtThePanelsSize)
{
    // A stored size of 300 x 200 that must lose: for a text panel (family 1) the size comes from
    // the page and the zoom, 240 x 64 at 2 giving 750 x 350.
    WindowPlacement stored;
    stored.normal = QRect(10, 10, 300, 200);
    SaveWindowPlacement(stored, "DrawView");
    FakeDocument* document = openDocument();
    document->family = 1;
    document->pageRect = QRect(0, 0, 240, 64);
    g_ZoomFaktor = 2;
    CChildFrame* editor = m_frame->OpenPageEditor(4, 77);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->size(), QSize(750, 350));
}

TEST_F(FrameCommands, RestoredWindowsComeBackWhollyInsideTheFreeArea)
{
    // Stored when the output window took less room, or on a larger screen.
    m_frame->resize(900, 700);
    // Lets the layout follow the new size before the free area is measured.
    QCoreApplication::processEvents();
    const QRect area = m_frame->mdiArea()->viewport()->rect();
    ASSERT_FALSE(area.isEmpty());
    for (const char* key : {"ProjectView", "DrawView"}) {
        WindowPlacement stored;
        // Sticks out by 300 to the right and 250 at the bottom. The window must be moved back, not
        // shrunk, so it keeps 400 x 300.
        stored.normal = QRect(area.width() - 100, area.height() - 50, 400, 300);
        SaveWindowPlacement(stored, key);
    }
    FakeDocument* document = openDocument();
    CChildFrame* project = m_frame->activeChildFrame();
    ASSERT_NE(project, nullptr);
    EXPECT_TRUE(area.contains(project->geometry())) << project->geometry().x() << "," << project->geometry().y();
    EXPECT_EQ(project->size(), QSize(400, 300));
    document->objectId = 4711;
    CChildFrame* editor = m_frame->OpenPageEditor(4, 77);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(area.contains(editor->geometry()));

    // Larger than the area: as large as it.
    EXPECT_EQ(fitInside(QRect(-20, 30, 2000, 100), QRect(0, 0, 800, 600)), QRect(0, 30, 800, 100));
    EXPECT_EQ(fitInside(QRect(10, 10, 50, 50), QRect(0, 0, 800, 600)), QRect(10, 10, 50, 50));
}

TEST_F(FrameCommands, EditRequestsFromOutsideGoToTheActiveDocument)
{
    EXPECT_EQ(m_frame->OnEditObjectRequest('A', 12), 0);
    FakeDocument* document = openDocument();
    // Letter and number reach the document joined as "A12". Without a document the same request
    // returned 0.
    EXPECT_EQ(m_frame->OnEditObjectRequest('A', 12), 7);
    EXPECT_EQ(document->edited, "A12");
}

TEST_F(FrameCommands, TheInfoDialogGoesAtOnceOrAfterTheAction)
{
    QWidget info;
    m_frame->setInfoDialog(&info);
    info.show();
    // Node type 2 means later: the dialog outlives the call and goes when events are processed.
    // Type 13 below hides it before the call returns.
    m_frame->HideInfoDialog(2, 0);
    EXPECT_TRUE(info.isVisible());
    QCoreApplication::processEvents();
    EXPECT_FALSE(info.isVisible());
    info.show();
    m_frame->HideInfoDialog(13, 0);
    EXPECT_FALSE(info.isVisible());
}

}  // namespace
