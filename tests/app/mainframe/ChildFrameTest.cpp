/*
 * Exercises the child windows of an MDI main frame: how a view type picks the kind of window, how
 * a view can veto a close, and how menus, status panes, titles and the maximised state follow the
 * open windows. The ChildFrames fixture builds a shown CMainFrame and a FakeDocument over a
 * temporary settings file, and hooks childViewFactory so that page editors hold FakeEditorView
 * objects. Tests steer those views through m_charSets and m_kinds before an editor opens, and
 * through mayClose afterwards. The splitter test drives its widget directly; the two plain TESTs
 * call free functions without the fixture.
 */
#include "AppContext.h"
#include "CChildFrame.h"
#include "CDrawSplitterWnd.h"
#include "CommandCatalog.h"
#include "CMainFrame.h"
#include "CommandRegistry.h"
#include "FrameFixtures.h"
#include "LanguagePack.h"
#include "MainStatusBar.h"
#include "PrivateProfile.h"
#include "ProgramSettings.h"
#include "QStringPrint.h"
#include "ScriptedPrompts.h"
#include "WindowList.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QSet>
#include <QSplitter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

class ChildFrames : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testApp(); }
    // The settings file, language pack, AppContext and view factory are process-wide, so they are
    // put in place before the frame is built and can be read by its constructor.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ProgramSettings::setFile(m_dir.filePath("vistrel.ini"));
        auto pack = std::make_shared<LanguagePack>();
        pack->setText(51554, "Warning");
        pack->setText(51750, "Character set");
        pack->setText(2005, "Empty the clipboard?");
        pack->setText(57345, "Ready");
        setCurrentLanguagePack(pack);
        appContext() = AppContext();
        appContext().starting = false;
        m_views.clear();
        // The lists are copied into the view at the moment it is created: filling m_charSets or
        // m_kinds after openEditor() has no effect on an editor already open.
        childViewFactory().editorView = [this](FrameDocument* document, int, QWidget* parent) {
            auto* view = new FakeEditorView(document, parent);
            view->charSets = m_charSets;
            view->kinds = m_kinds;
            m_views.append(view);
            return view;
        };
        m_frame = std::make_unique<CMainFrame>();
        m_frame->show();
        m_document = std::make_unique<FakeDocument>(m_frame.get(), m_dir.filePath("Plant.mdb"));
    }
    void TearDown() override
    {
        // The factory's lambda captures this fixture, so it must not outlive the test. The
        // explicit resets destroy the frame before the document; left to member destruction, the
        // document would go first.
        childViewFactory() = ChildViewFactory();
        m_frame.reset();
        m_document.reset();
        setCurrentLanguagePack(nullptr);
    }
    CChildFrame* openEditor(int viewType)
    {
        // The type is handed over through a reference to the frame's own field as well as the
        // argument; the frame falls back to 1 once a window has been made.
        m_frame->nextChildViewType() = short(viewType);
        return m_frame->OpenPageEditor(viewType, 77);
    }
    // Flattens a menu into numbers that can be compared in one go: 0 for a separator, -1 for a
    // sub-menu, otherwise the command id. An action without a commandId property also gives 0 and
    // would read as a separator.
    QList<int> commandsOf(QMenu* menu) const
    {
        QList<int> ids;
        for (QAction* a : menu->actions())
            ids.append(a->isSeparator() ? 0 : a->menu() ? -1 : a->property("commandId").toInt());
        return ids;
    }

    // Declared first and so destroyed last: the folder holding the settings file outlasts the
    // other members.
    QTemporaryDir m_dir;
    ScriptedPrompts m_prompts;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<FakeDocument> m_document;
    // In order of creation, so m_views[0] belongs to the first editor opened. The pointers do not
    // own the views, which go with their parent widgets.
    QList<FakeEditorView*> m_views;
    QStringList m_charSets;
    QList<int> m_kinds;
};

TEST_F(ChildFrames, TheNextChildViewTypeDecidesTheKindOfFrame)
{
    CChildFrame* browser = m_frame->OpenDocumentFrame(m_document.get());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->viewType(), 1);
    ASSERT_NE(browser->browserSplitter(), nullptr);
    EXPECT_EQ(browser->browserSplitter()->count(), 2);
    EXPECT_EQ(browser->activeView(), browser->mainView());  // the tree

    for (int type : {4, 5, 11}) {
        CChildFrame* editor = openEditor(type);
        ASSERT_NE(editor, nullptr) << type;
        EXPECT_NE(editor->editorSplitter(), nullptr);
        EXPECT_EQ(m_frame->nextChildViewType(), 1);
    }
    // Refused types give no frame, yet still use up the setting: it is back at 1, so a failed
    // attempt cannot affect the next window.
    for (short type : {0, 2, 3, 6, 8, 12}) {
        m_frame->nextChildViewType() = type;
        EXPECT_EQ(CChildFrame::Create(m_frame.get(), m_document.get()), nullptr) << type;
        EXPECT_EQ(m_frame->nextChildViewType(), 1);
    }
}

TEST_F(ChildFrames, AnEditorThatRefusesKeepsTheProjectAndAllItsWindowsOpen)
{
    CChildFrame* browser = m_frame->OpenDocumentFrame(m_document.get());
    openEditor(4);
    openEditor(11);
    ASSERT_EQ(m_views.size(), 2);
    m_views[1]->mayClose = false;
    // The browser is made active to show that closing the project's window asks the editors too,
    // not just the window in front.
    m_frame->mdiArea()->setActiveSubWindow(browser);

    EXPECT_FALSE(browser->close());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_frame->childFrames().size(), 3);
    EXPECT_EQ(m_document->closeCount, 0);
    // The walk stopped at the refusal: the other editor was not even asked.
    EXPECT_EQ(m_views[1]->queryCloses, 1);
    EXPECT_EQ(m_views[0]->queryCloses, 0);

    m_views[1]->mayClose = true;
    browser->close();
    // Objects given to deleteLater() wait for an event loop, and none runs in a test. Sending the
    // DeferredDelete events by hand lets closed windows really go before they are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_document->closeCount, 1);
    EXPECT_TRUE(m_frame->childFrames().isEmpty());
}

TEST_F(ChildFrames, ClosingTheMainWindowStopsWhenAnEditorRefusesAndSavesNothing)
{
    m_frame->OpenDocumentFrame(m_document.get());
    openEditor(4);
    m_views[0]->mayClose = false;
    EXPECT_FALSE(m_frame->close());
    EXPECT_EQ(m_frame->childFrames().size(), 2);
    // Without this the reader below could answer from memory instead of from the file that the
    // refused close must have left untouched.
    PrivateProfile::clearCache();
    const PrivateProfile ini(ProgramSettings::file());
    EXPECT_FALSE(ini.hasSection("Toolbar-Summary"));
    EXPECT_FALSE(ini.hasKey("Windows", "MainFrame"));

    // The same frame closes on the second try, so a refusal leaves nothing behind that blocks a
    // later close.
    m_views[0]->mayClose = true;
    EXPECT_TRUE(m_frame->close());
    EXPECT_TRUE(m_frame->childFrames().isEmpty());
}

TEST_F(ChildFrames, AnEditorClosesOnlyWhenItsPageMayGo)
{
    m_frame->OpenDocumentFrame(m_document.get());
    CChildFrame* editor = openEditor(4);
    m_views[0]->mayClose = false;
    EXPECT_FALSE(editor->close());
    m_views[0]->mayClose = true;

    auto* data = new QMimeData;
    data->setData(PageObjectsMimeType, "objects");
    // The clipboard takes ownership of the data, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(data);
    // Queued before the close, because the prompt is answered while close() is still running. No
    // means the clipboard keeps its objects, and the window closes all the same.
    m_prompts.answer(Answer::No);
    EXPECT_TRUE(editor->close());
    // Exactly one prompt in the whole test: the refused close above did not ask about the
    // clipboard.
    ASSERT_EQ(m_prompts.prompts().size(), 1);
    // The caption joins text 51554, "Warning", with the id of the message shown, 2005.
    EXPECT_EQ(m_prompts.prompts()[0].caption, "Warning 2005");
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(PageObjectsMimeType));
    PrivateProfile::clearCache();
    EXPECT_TRUE(PrivateProfile(ProgramSettings::file()).hasKey("Windows", "DrawView"));
}

TEST_F(ChildFrames, TheEditorMenuListsTheDefinedSetsAndTheAllowedKinds)
{
    m_frame->OpenDocumentFrame(m_document.get());
    // Four slots with two named: the empty ones get no entry, so the sub-menu holds 32950 and
    // 32951 alone.
    m_charSets = {"Standard", "Large", "", ""};
    // 12345 is no object kind the menu knows and is dropped; the other three appear in this order
    // between two separators.
    m_kinds = {32771, 32816, 12345, 51716};
    openEditor(4);
    const MainMenus& menus = m_frame->menus();
    EXPECT_TRUE(menus.draw->menuAction()->isVisible());
    EXPECT_EQ(commandsOf(menus.draw), QList<int>({32770, 0, -1, 0, 32771, 32816, 51716, 0, 32777, 32778, 32779, 32780, 0,
                                                  32961, 32962, 32963, 32964, 32965, 32966, 32967, 32969, 32970, 0,
                                                  32913, 32943, 32944, 32942}));
    QMenu* setMenu = nullptr;
    for (QAction* a : menus.draw->actions())
        if (a->menu())
            setMenu = a->menu();
    ASSERT_NE(setMenu, nullptr);
    EXPECT_EQ(setMenu->title(), "Character set");
    EXPECT_EQ(commandsOf(setMenu), QList<int>({32950, 32951}));
}

// A set is defined here as well, so the missing sub-menu comes from view type 11 and not from an
// empty list. Switching to a type 4 editor must take the three section commands out of the Edit
// menu together with the separator before them, hence the check that the last entry is not 0.
TEST_F(ChildFrames, ThePrintLayoutHasSectionsButNoCharacterSets)
{
    m_frame->OpenDocumentFrame(m_document.get());
    m_charSets = {"Standard", "", "", ""};
    openEditor(11);
    const MainMenus& menus = m_frame->menus();
    QList<int> edit = commandsOf(menus.edit);
    EXPECT_EQ(edit.mid(edit.size() - 4), QList<int>({0, 33123, 33124, 33125}));
    for (QAction* a : menus.draw->actions())
        EXPECT_EQ(a->menu(), nullptr);

    openEditor(4);
    edit = commandsOf(menus.edit);
    EXPECT_FALSE(edit.contains(33123));
    EXPECT_NE(edit.last(), 0);
}

TEST_F(ChildFrames, ActivationTellsTheMainWindowItsViewType)
{
    CChildFrame* browser = m_frame->OpenDocumentFrame(m_document.get());
    CChildFrame* editor = openEditor(5);
    EXPECT_EQ(m_frame->currentViewType(), 5);
    EXPECT_EQ(appContext().activeViewKind, 5);
    m_frame->mdiArea()->setActiveSubWindow(browser);
    EXPECT_EQ(m_frame->currentViewType(), 1);
    EXPECT_FALSE(m_frame->menus().draw->menuAction()->isVisible());
    // Changing the type of the window already in front must reach the main window at once, with no
    // new activation. Type 8 is accepted here although Create() refuses to build a frame of that
    // type.
    browser->setViewType(8);
    EXPECT_EQ(m_frame->currentViewType(), 8);
    EXPECT_EQ(appContext().activeDocument, m_document.get());
    Q_UNUSED(editor);
}

// The editor's object status ("16, 8;  40 x 24;") says nothing once another window is
// active or the editor has gone.
TEST_F(ChildFrames, TheEditorsStatusGivesWayToTheIdlePrompt)
{
    CChildFrame* browser = m_frame->OpenDocumentFrame(m_document.get());
    CChildFrame* editor = openEditor(4);
    const QString status = QStringLiteral("16, 8;  40 x 24;");
    SetMainPaneText(0, status);
    SetMainPaneText(1, QStringLiteral("312"));
    SetMainPaneText(2, QStringLiteral("56"));
    m_frame->mdiArea()->setActiveSubWindow(browser);
    EXPECT_EQ(str(MainPaneText(0)), "Ready");
    // Joined, the two panes are empty just when both are.
    EXPECT_EQ(MainPaneText(1) + MainPaneText(2), QString());

    m_frame->mdiArea()->setActiveSubWindow(editor);
    SetMainPaneText(0, status);
    ASSERT_TRUE(editor->close());
    EXPECT_EQ(str(MainPaneText(0)), "Ready");

    // A browser losing the activation leaves the text alone.
    CChildFrame* second = openEditor(4);
    // The text is set after this switch, since leaving the second editor would itself clear it.
    // The next activation then tests the browser's side alone.
    m_frame->mdiArea()->setActiveSubWindow(browser);
    SetMainPaneText(0, status);
    m_frame->mdiArea()->setActiveSubWindow(second);
    EXPECT_EQ(MainPaneText(0), status);
}

class SplitterTest : public ChildFrames {};

TEST_F(SplitterTest, AllPanesShareTheObjectsAndKeepThemWhenPanesGo)
{
    CDrawSplitterWnd splitter;
    QList<FakeEditorView*> panes;
    ASSERT_TRUE(splitter.Create([&panes, this](QWidget* parent) {
        auto* view = new FakeEditorView(m_document.get(), parent);
        panes.append(view);
        return view;
    }));
    panes[0]->m_objects = {fakeObject(1), fakeObject(2)};
    // The grid grows from 1 x 1 to 2 x 1 to 2 x 2, the factory making one view for each new pane.
    // A further SplitRow() fails because there are two rows already.
    ASSERT_TRUE(splitter.SplitRow());
    ASSERT_TRUE(splitter.SplitColumn());
    EXPECT_FALSE(splitter.SplitRow());
    ASSERT_EQ(panes.size(), 4);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(splitter.paneView(r, c)->objects(), QList<CDrawObj*>({fakeObject(1), fakeObject(2)})) << r << c;

    auto* lower = static_cast<FakeEditorView*>(splitter.pane(1, 1));
    // Gives this pane a list that differs from the others, so the check after its deletion can
    // tell whose list survived: the departing pane's {3} replaces {1, 2} in the first pane, which
    // is also left as the owner.
    lower->m_objects = {fakeObject(3)};
    splitter.DeleteView(1, 1);
    EXPECT_EQ(panes[0]->objects(), QList<CDrawObj*>({fakeObject(3)}));
    EXPECT_TRUE(panes[0]->ownsObjects);

    // With (1, 1) gone, these two empty the second row and the second column, and the first view
    // made stays at (0, 0).
    splitter.DeleteView(1, 0);
    splitter.DeleteView(0, 1);
    EXPECT_EQ(splitter.rowCount(), 1);
    EXPECT_EQ(splitter.columnCount(), 1);
    EXPECT_EQ(splitter.pane(0, 0), panes[0]);
}

}  // namespace

// File names are compared without regard to case, so Demo.mdb and demo.mdb clash, while each title
// keeps its own spelling. The list contains the asking project too, and that entry does not count
// as a clash.
TEST(ProjectWindowTitles, TheFolderShowsOnlyWhileAnotherProjectHasTheSameFileName)
{
    const QString a = QStringLiteral("/plant/a/Demo.mdb"), b = QStringLiteral("/plant/b/demo.mdb"),
                  other = QStringLiteral("/plant/a/Line.mdb");
    EXPECT_EQ(ProjectWindowTitle(a, {a, other}), "Demo.mdb");
    EXPECT_EQ(ProjectWindowTitle(a, {a, b, other}), "Demo.mdb - /plant/a");
    EXPECT_EQ(ProjectWindowTitle(b, {a, b, other}), "demo.mdb - /plant/b");
    EXPECT_EQ(ProjectWindowTitle(other, {a, b, other}), "Line.mdb");
}

TEST_F(ChildFrames, TheWindowMenuListsTheOpenWindowsAndBringsTheChosenOneToTheFront)
{
    CChildFrame* browser = m_frame->OpenDocumentFrame(m_document.get());
    CChildFrame* editor = openEditor(4);
    editor->setWindowTitle(QStringLiteral("Start & stop"));
    QMenu* menu = m_frame->menus().window;
    // Reads back just the entries marked as window list items, leaving out the menu's fixed
    // commands, and adds " *" to the checked one, which is the active window.
    const auto entries = [menu] {
        QStringList texts;
        for (QAction* action : menu->actions())
            if (action->property("windowListEntry").toBool() && !action->isSeparator())
                texts << action->text() + (action->isChecked() ? QStringLiteral(" *") : QString());
        return texts;
    };
    // The list is built when the menu is about to show, so emitting the signal fills it without
    // opening a popup. A single & would mark a shortcut letter, so the one in the title comes out
    // doubled.
    emit menu->aboutToShow();
    EXPECT_EQ(entries(), (QStringList{"&1 Plant.mdb", "&2 Start && stop *"}));
    // Shown again, the list is made afresh, not appended.
    emit menu->aboutToShow();
    EXPECT_EQ(entries().size(), 2);
    for (QAction* action : menu->actions())
        if (action->text() == QLatin1String("&1 Plant.mdb"))
            action->trigger();
    EXPECT_EQ(m_frame->mdiArea()->activeSubWindow(), browser);

    // A second project of the same file name: both windows say which folder they show.
    QTemporaryDir other;
    FakeDocument second(m_frame.get(), other.filePath("Plant.mdb"));
    CChildFrame* secondWindow = m_frame->OpenDocumentFrame(&second);
    EXPECT_EQ(browser->windowTitle(), "Plant.mdb - " + QDir::toNativeSeparators(m_dir.path()));
    EXPECT_EQ(secondWindow->windowTitle(), "Plant.mdb - " + QDir::toNativeSeparators(other.path()));
    // Closes the second project while its stack object still exists. The clash ends with it: the
    // first window drops its folder, and the list is back to the browser and the editor.
    second.runCommand(57602);
    EXPECT_EQ(browser->windowTitle(), "Plant.mdb");
    emit menu->aboutToShow();
    EXPECT_EQ(entries().size(), 2);
}

TEST_F(ChildFrames, MaximisedStaysMaximisedAcrossWindowsAndTheNextProjectWindow)
{
    CChildFrame* browser = m_frame->OpenDocumentFrame(m_document.get());
    browser->showMaximized();
    CChildFrame* editor = openEditor(4);
    EXPECT_TRUE(editor->isMaximized());
    // Closing the page editor leaves the project window maximised.
    ASSERT_TRUE(editor->close());
    // Pending events and deferred deletions are both run, so the state is checked after the editor
    // has really gone and the browser has been activated again.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(m_frame->childFrames().size(), 1);
    EXPECT_TRUE(browser->isMaximized());

    // The next project window opens as the last one closed: maximised ...
    m_document->runCommand(57602);
    FakeDocument next(m_frame.get(), m_dir.filePath("Line.mdb"));
    CChildFrame* again = m_frame->OpenDocumentFrame(&next);
    EXPECT_TRUE(again->isMaximized());
    // ... or at the size it had.
    again->showNormal();
    // Set after showNormal(), so this is the ordinary size that closing the window must remember.
    again->setGeometry(QRect(10, 20, 500, 300));
    next.runCommand(57602);
    // The document object outlives its windows: closed by command above, it can be opened again in
    // a new frame.
    CChildFrame* normal = m_frame->OpenDocumentFrame(m_document.get());
    EXPECT_FALSE(normal->isMaximized());
    EXPECT_EQ(normal->geometry(), QRect(10, 20, 500, 300));
    m_document->runCommand(57602);
}

// Compares text ids, not wording, and so needs no language pack. An id of 0 means the command has
// no text; the set catches two kinds that share one.
TEST(DrawMenu, EveryObjectKindIsNamedOnceInTheMenu)
{
    QSet<unsigned> texts;
    for (int command : {32771, 32772, 32773, 32774, 32815, 32816, 32817, 32818, 32819, 32820, 32825, 32914, 32915,
                        33143, 33148, 34167, 51716}) {
        const unsigned text = CommandTextId(command);
        EXPECT_NE(text, 0u) << command;
        EXPECT_FALSE(texts.contains(text)) << command << " shares its name with another kind";
        texts.insert(text);
    }
}
