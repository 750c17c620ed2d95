// When a page counts as changed: only what is stored marks it (and the grid dialog and
// the page colour, which mark it as well). Opening, zooming and the grid lines change
// nothing, so closing an editor, leaving the program and generating ask nothing; a
// changed page is asked about once by one command.
#include "PageEditorFixtures.h"

#include "CDruPro.h"
#include "CUpdateDatabase.h"
#include "CommandIds.h"
#include "GenerateCommand.h"
#include "LifecycleShell.h"
#include "MaintenanceServices.h"
#include "ModalDialogs.h"
#include "ProjectCodeGenerator.h"

#include <QCloseEvent>
#include <QDialog>

namespace {

class PageModifiedTest : public PageEditorUserTest {
protected:
    void SetUp() override
    {
        PageEditorUserTest::SetUp();
        // The code generator belongs to a document loaded with it in place.
        installCodeGenerator();
        doc.reset();
        doc = reopen();
        frame = std::make_unique<CMainFrame>();
        frame->resize(1100, 800);
        frame->show();
        installBrowserViews();
        installPageEditor();
        CMainFrame* main = frame.get();
        documentShell().sendMainWindowCommand = [main](int command) { main->runCommand(command); };
        lifecycleShell().closeEditorFrames = [main](CVisuDoc* document) {
            return main->CloseEditorFrames(document) != 0;
        };
        ASSERT_NE(frame->OpenDocumentFrame(doc.get()), nullptr);
        // As the program does: every record written changes the project.
        CDaoUserRecordset::SetModifiedHandler([this] { doc->SetModifiedFlag(true); });
    }
    void TearDown() override
    {
        lifecycleShell() = LifecycleShell();
        codeGeneratorServices() = CodeGeneratorServices();
        maintenanceServices() = MaintenanceServices();
        PageEditorUserTest::TearDown();
    }
    // Opens the editor that the list opens for an object of the type.
    CDrawView* openEditor(int type, qint32 id)
    {
        static const QHash<int, int> commands = {
            {5, Cmd::OpenPage1},       {6, Cmd::OpenPage2},          {8, Cmd::OpenHelpPage1},
            {9, Cmd::OpenHelpPage2},   {58, Cmd::OpenPage1},         {10, Cmd::OpenPrintLayout1},
        };
        doc->setCurrentObjectType(qint16(type));
        doc->setCurrentObjectId(id);
        frame->runCommand(commands.value(type));
        editor = frame->activeChildFrame();
        EXPECT_TRUE(editor && editor->isEditor()) << type;
        return editor ? dynamic_cast<CDrawView*>(editor->activeEditorView()) : nullptr;
    }
    qint32 newPage(const QString& name, qint16 state)
    {
        svFTAST page;
        page.CommonID = doc->GetNewMasterID();
        page.Name = name;
        page.State = state;
        EXPECT_EQ(doc->recordset(TabFtast)->Write(page.CommonID, &page), 0);
        return page.CommonID;
    }
    // Every page question asked so far ("The page ... has been changed").
    int pageQuestions() const
    {
        int n = 0;
        for (const auto& prompt : prompts.prompts())
            n += prompt.text.contains(QStringLiteral("has been changed"));
        return n;
    }
    void closeMainWindow()
    {
        QCloseEvent close;
        QApplication::sendEvent(frame.get(), &close);
    }
};

struct EditorKind {
    int type;
    const char* name;
};

TEST_F(PageModifiedTest, NoEditorCountsOpeningZoomingOrTheGridLinesAsAChange)
{
    const EditorKind kinds[] = {{5, "page"}, {6, "base page"}, {8, "help page"}, {9, "base help page"},
                                {58, "dialog page"}, {10, "print record"}};
    const qint32 help = newPage(QStringLiteral("Help"), 32);
    const qint32 baseHelp = newPage(QStringLiteral("BaseHelp"), 96);
    const qint32 dialog = newPage(QStringLiteral("Dialog"), 0);
    const QHash<int, qint32> pages = {{5, ids.startPage}, {6, ids.basePage}, {8, help},
                                      {9, baseHelp},      {58, dialog},      {10, ids.protocol}};
    doc->SetModifiedFlag(false);
    for (const EditorKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        CDrawView* view = openEditor(kind.type, pages.value(kind.type));
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(view->page().isModified());
        for (int command : {Cmd::ZoomIn, Cmd::ZoomIn, Cmd::ZoomOut, Cmd::ZoomOne, Cmd::Grid, Cmd::Grid})
            view->runCommand(command);
        EXPECT_FALSE(view->page().isModified());
        // Closing the window alone asks nothing either.
        EXPECT_TRUE(editor->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(doc->IsModified());
    }
    EXPECT_TRUE(prompts.prompts().isEmpty());

    // All of them open at once: the project's own close (saving walks the editors) asks nothing.
    for (const EditorKind& kind : kinds)
        ASSERT_NE(openEditor(kind.type, pages.value(kind.type)), nullptr) << kind.name;
    EXPECT_EQ(frame->CloseEditorFrames(doc.get()), 1);
    EXPECT_EQ(doc->DoFileSave(), 1);
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(PageModifiedTest, CancelInTheSoftkeysDialogLeavesThePageUnchangedAndOkMarksIt)
{
    CDrawView* view = openEditor(5, ids.startPage);
    ASSERT_NE(view, nullptr);
    struct Restore {
        ~Restore() { SetModalRunner(nullptr); }
    } restore;
    for (const bool ok : {false, true}) {
        int shown = 0;
        SetModalRunner([&](QDialog& dialog) {
            ++shown;
            if (ok)
                dialog.accept();
            else
                dialog.reject();
            return dialog.result();
        });
        ASSERT_TRUE(view->runCommand(32912));
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(view->page().isModified(), ok) << ok;
    }
}

TEST_F(PageModifiedTest, LeavingTheProgramAfterOpeningThePrintRecordAsksNothing)
{
    CDrawView* layout = openEditor(10, ids.protocol);
    ASSERT_NE(dynamic_cast<CDruPro*>(layout), nullptr);
    layout->runCommand(Cmd::ZoomIn);
    closeMainWindow();
    EXPECT_TRUE(prompts.prompts().isEmpty());
    EXPECT_TRUE(frame->childFrames().isEmpty());
}

TEST_F(PageModifiedTest, LeavingTheProgramWithAChangedPageAsksAboutItOnce)
{
    CDrawView* view = openEditor(5, ids.startPage);
    ASSERT_NE(view, nullptr);
    view->page().RemoveObject(view->objects().last());
    prompts.answer(Answer::No);
    closeMainWindow();
    EXPECT_EQ(pageQuestions(), 1);
    EXPECT_TRUE(frame->childFrames().isEmpty());
}

TEST_F(PageModifiedTest, GenerateAsksAboutAChangedPageOnceAndAboutAnUnchangedOneNever)
{
    // The update always finds work: the command saves before and after it, and the
    // generator saves once more at its end.
    maintenanceServices().RunUpdateDatabase = [](CVisuDoc* document) {
        RunDocumentUpdate(document);
        return 1;
    };
    CDrawView* view = openEditor(5, ids.startPage);
    ASSERT_NE(view, nullptr);
    const auto objects = view->objects().size();
    EXPECT_EQ(OnGenerateCode(*doc), 0);
    EXPECT_EQ(pageQuestions(), 0);

    // Cancel keeps the change in the editor, and the later saves leave it alone.
    view->page().RemoveObject(view->objects().last());
    prompts.answer(Answer::Cancel);
    OnGenerateCode(*doc);
    EXPECT_EQ(pageQuestions(), 1);
    EXPECT_TRUE(view->page().isModified());

    prompts.clear();
    prompts.answer(Answer::Yes);
    EXPECT_EQ(OnGenerateCode(*doc), 0);
    EXPECT_EQ(pageQuestions(), 1);
    EXPECT_FALSE(view->page().isModified());
    EXPECT_EQ(open(ids.startPage)->objects().size(), objects - 1);
}

}  // namespace
