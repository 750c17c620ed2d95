// Stepping through the list, showing a page in place, one window per page and language,
// the kinds present, and the page preview, with recording views.
#include "DocumentFixture.h"

#include "CommandIds.h"
#include "DocumentViews.h"
#include "EditorView.h"
#include "PagePreview.h"
#include "ViewDoubles.h"

namespace {

// Drives a demo document's list stepping, in-place page switching, window reuse, kind queries and
// page preview through doubles for the list, the tree, the page windows and the preview. The
// fixture hands the list and tree doubles to the document; a test then sets the ids, the tree node
// or the open windows and runs commands. Page windows write to one shared log, main window
// commands go to windowCommands and the preview writes to a list owned by its test, so the exact
// order of calls can be compared. Page windows register with the document, so they must be built
// after it opens and be gone before it closes.
class NavigationTree final : public TreeViewDouble {
public:
    // Node 5 is also the type that the preview test expects its factory to be called with.
    NavigationTree() { node = 5; }
};

class NavigationList final : public ListViewDouble {
public:
    int itemCount() const override { return int(ids.size()); }
    // An item outside the list, -1 included, gives id 0 instead of an access beyond the ids.
    qint32 itemObjectId(int item) const override { return item >= 0 && item < ids.size() ? ids.at(item) : 0; }
    QList<qint32> ids;
};

// A page window that writes down what the document asks of it.
class RecordingPageView final : public EditorView {
public:
    // The window joins the document's editor views as soon as it is built. The document pointer is
    // only borrowed.
    RecordingPageView(CVisuDoc* doc, QString name, qint32 page, int language, bool pageEditor = true)
        : m_doc(doc), m_name(std::move(name)), m_page(page), m_language(language), m_pageEditor(pageEditor)
    {
        doc->addEditorView(this);
    }
    // A window closed through closeFrame is removed a second time here, so removeEditorView has to
    // accept a view that is no longer registered.
    ~RecordingPageView() override { m_doc->removeEditorView(this); }
    FrameDocument* document() const override { return m_doc; }
    bool QueryClose() override { return true; }
    bool isPageEditor() const override { return m_pageEditor; }
    qint32 pageId() const override { return m_page; }
    int languageIndex() const override { return m_language; }
    bool isFrameVisible() const override { return true; }
    void activateFrame() override { calls << m_name + QStringLiteral(" activate"); }
    // Closing only takes the window out of the document's views. The object itself lives on in the
    // test, which can still compare its address.
    void closeFrame() override
    {
        calls << m_name + QStringLiteral(" close");
        m_doc->removeEditorView(this);
    }
    // Returning true lets every switch go on; no test here has a page that refuses to be left.
    bool leavePage() override
    {
        calls << m_name + QStringLiteral(" leave");
        return true;
    }
    // The new id is kept so that pageId() names the page now shown when the document next compares
    // windows.
    void loadPage(qint32 page) override
    {
        calls << m_name + QStringLiteral(" load %1").arg(page);
        m_page = page;
    }
    // One log for all windows shows the order of calls across them. Being static it outlives a
    // test, so SetUp clears it.
    static inline QStringList calls;

private:
    CVisuDoc* m_doc;
    QString m_name;
    qint32 m_page;
    int m_language;
    bool m_pageEditor;
};

// The log is passed in by pointer because the preview is gone after closing, while its "close"
// entry is still to be read.
class RecordingPreview final : public PagePreview {
public:
    explicit RecordingPreview(QStringList* calls) : m_calls(calls) {}
    void Close() override { m_calls->append(QStringLiteral("close")); }
    void Refresh() override { m_calls->append(QStringLiteral("refresh")); }
    double zoom() const override { return zoomFactor; }
    bool isChecked() const override { return true; }
    // The maps keep the last state sent for each command, so a test reads the result of the latest
    // update.
    void enableCommand(int command, bool on) override { enabled[command] = on; }
    void checkCommand(int command, bool on) override { checked[command] = on; }
    double zoomFactor = 1.0;
    QHash<int, bool> enabled;
    QHash<int, bool> checked;

private:
    QStringList* m_calls;
};

class ListNavigationTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        doc = openDemo();
        // Three ids give a place at each end and one with neighbours on both sides.
        list.ids = {101, 102, 103};
        doc->setListView(&list);
        doc->setTreeView(&tree);
        RecordingPageView::calls.clear();
        // Opening a window ends here as a recorded command number.
        documentShell().sendMainWindowCommand = [this](int command) { windowCommands.append(command); };
    }
    // Takes SetUp back in reverse: the views are detached while the document still exists, and the
    // base fixture goes last.
    void TearDown() override
    {
        doc->setListView(nullptr);
        doc->setTreeView(nullptr);
        doc.reset();
        DocumentFixture::TearDown();
    }
    // Asks the document for the state of one command. With an open preview, asking for PagePreview
    // also passes the button states on to the preview.
    CommandUpdate stateOf(int id)
    {
        CommandUpdate ui;
        ui.id = id;
        doc->updateCommand(id, ui);
        return ui;
    }

    // Both doubles are declared before doc and so destroyed after it, since the document is given
    // their addresses.
    NavigationList list;
    NavigationTree tree;
    std::unique_ptr<CVisuDoc> doc;
    QList<int> windowCommands;
};

TEST_F(ListNavigationTest, FirstLastNextAndPreviousOpenTheRightIds)
{
    // Page 0 is none of the listed ids, so even the first step has to leave and load.
    RecordingPageView editor(doc.get(), QStringLiteral("A"), 0, 0);
    struct Step {
        int command;
        qint32 id;
        bool previousEnabled;
        bool nextEnabled;
    };
    // From 101 there is no previous item, from 102 both steps work, and from 103 there is no next
    // one. Two steps back from 103 pass 102 and end at 101 again.
    const Step steps[] = {
        {Cmd::NavFirst, 101, false, true}, {Cmd::NavNext, 102, true, true}, {Cmd::NavLast, 103, true, false},
        {Cmd::NavPrev, 102, true, true},   {Cmd::NavPrev, 101, false, true},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(doc->runCommand(s.command));
        EXPECT_EQ(doc->currentObjectId(), s.id) << s.command;
        EXPECT_EQ(doc->listObjectId(), s.id);
        EXPECT_EQ(doc->currentCommand(), DocCommand::Edit);
        EXPECT_EQ(stateOf(Cmd::NavPrev).enabled, s.previousEnabled) << s.command;
        EXPECT_EQ(stateOf(Cmd::NavNext).enabled, s.nextEnabled) << s.command;
        // The switching flag must be down again once the command has returned.
        EXPECT_FALSE(doc->isPageSwitching());
    }
    // The page editor showed each page in place.
    EXPECT_EQ(RecordingPageView::calls,
              (QStringList{QStringLiteral("A leave"), QStringLiteral("A load 101"), QStringLiteral("A leave"),
                           QStringLiteral("A load 102"), QStringLiteral("A leave"), QStringLiteral("A load 103"),
                           QStringLiteral("A leave"), QStringLiteral("A load 102"), QStringLiteral("A leave"),
                           QStringLiteral("A load 101")}));
    // An invalid item is answered with -1, where an opened one gives 0.
    EXPECT_EQ(doc->OpenListItem(-1, false), -1);

    // An empty list: last does nothing, neither step is enabled.
    list.ids.clear();
    RecordingPageView::calls.clear();
    // The commands count as handled, returning true, although there is nothing to open; the
    // current id stays the 101 of the last step.
    EXPECT_TRUE(doc->runCommand(Cmd::NavLast));
    EXPECT_TRUE(doc->runCommand(Cmd::NavFirst));
    EXPECT_EQ(doc->currentObjectId(), 101);
    EXPECT_TRUE(RecordingPageView::calls.isEmpty());
    EXPECT_FALSE(stateOf(Cmd::NavNext).enabled);
    EXPECT_FALSE(stateOf(Cmd::NavPrev).enabled);
}

TEST_F(ListNavigationTest, AnInPlaceSwitchClosesAnotherWindowOnThePageInTheCurrentLanguage)
{
    // Print layouts are passed over; B shows the page in the current language, C in another.
    RecordingPageView layout(doc.get(), QStringLiteral("L"), 0, 0, false);
    // A is the window to be reused: a page editor in the current language that shows a page other
    // than the wanted one.
    RecordingPageView editor(doc.get(), QStringLiteral("A"), 101, 0);
    RecordingPageView other(doc.get(), QStringLiteral("C"), 103, 1);
    RecordingPageView same(doc.get(), QStringLiteral("B"), 103, 0);
    // Language numbers start at 1 and the windows' language indexes at 0, so language 1 matches A
    // and B but not C.
    doc->setCurrentLanguage(1);
    // Item 2 is id 103. B already shows it, so B is brought up and closed before A leaves 101 and
    // loads 103; otherwise two windows would show one page in the same language.
    EXPECT_EQ(doc->OpenListItem(2, false), 0);
    EXPECT_EQ(RecordingPageView::calls, (QStringList{QStringLiteral("B activate"), QStringLiteral("B close"),
                                                     QStringLiteral("A leave"), QStringLiteral("A load 103")}));
    // C still shows 103 in the other language, which is what this flag reports.
    EXPECT_TRUE(doc->otherLanguageView());
    EXPECT_FALSE(doc->isPageSwitching());
    EXPECT_FALSE(doc->editorViews().contains(&same));
}

TEST_F(ListNavigationTest, AWindowInAnotherLanguageIsNotReused)
{
    RecordingPageView other(doc.get(), QStringLiteral("C"), 102, 1);
    doc->setCurrentLanguage(1);
    // Pairs of tree node and expected command. The node alone picks the command, as item and
    // language stay the same in all six runs.
    const std::pair<int, int> windows[] = {{5, Cmd::OpenPage1},        {6, Cmd::OpenPage2},
                                           {8, Cmd::OpenHelpPage1},    {9, Cmd::OpenHelpPage2},
                                           {10, Cmd::OpenPrintLayout1}, {11, Cmd::OpenPrintLayout2}};
    for (const auto& [node, command] : windows) {
        windowCommands.clear();
        tree.node = node;
        // Item 1 is id 102, which C shows at language index 1. With current language 1 that does
        // not match, so a new window is asked for.
        EXPECT_EQ(doc->OpenListItem(1, true), 0);
        EXPECT_EQ(windowCommands, QList<int>{command}) << node;
        EXPECT_TRUE(doc->otherLanguageView());
    }
    // In its own language the window comes to the front instead, and stays open.
    doc->setCurrentLanguage(2);
    windowCommands.clear();
    EXPECT_EQ(doc->OpenListItem(1, true), 0);
    EXPECT_TRUE(windowCommands.isEmpty());
    EXPECT_FALSE(doc->otherLanguageView());
    // The log is not cleared in this test, so only its last entry is compared.
    EXPECT_EQ(RecordingPageView::calls.last(), QStringLiteral("C activate"));
    // A list of no page kind opens no window.
    tree.node = 22;
    windowCommands.clear();
    EXPECT_EQ(doc->OpenListItem(0, true), 0);
    EXPECT_TRUE(windowCommands.isEmpty());
}

TEST_F(ListNavigationTest, KindsPresentAreOnlyPageAndPrintKinds)
{
    // The demo holds plain pages and a base page; no help pages.
    EXPECT_EQ(doc->HasObjectsOfKind(5), 1);
    // Numbers that stand for no page or print kind, and kinds without objects, both answer 0.
    for (int type : {7, 12, 0, 22})
        EXPECT_EQ(doc->HasObjectsOfKind(type), 0) << type;
    svFTAST help;
    help.CommonID = doc->GetNewMasterID();
    help.Name = QStringLiteral("Help");
    help.State = 32;
    // Asked before the write, so that the 1 found afterwards must come from the new row.
    const bool hadHelp = doc->HasObjectsOfKind(8) != 0;
    ASSERT_EQ(doc->GetRecordsetForType('P')->Write(0, &help), 0);
    EXPECT_FALSE(hadHelp);
    EXPECT_EQ(doc->HasObjectsOfKind(8), 1);
    // A detached row counts for nothing.
    svFTAST detached;
    // The negative id is what makes the row detached. Its state 96 is 32 + 64, the help value
    // together with the 0x40 of a base page, so kind 9 would otherwise be found.
    detached.CommonID = -7;
    detached.State = 96;
    ASSERT_EQ(doc->GetRecordsetForType('P')->Write(0, &detached), 0);
    EXPECT_EQ(doc->HasObjectsOfKind(9), 0);
    // Its base page Frame is of kind 0x40.
    EXPECT_EQ(doc->HasObjectsOfKind(6), 1);
}

TEST_F(ListNavigationTest, PrintRecordKindsAreToldApartByBitZeroAsTheirListsShowThem)
{
    // The demo's Protocol_Boiler is a print record with [State] 64: bit 0 clear.
    EXPECT_EQ(doc->HasObjectsOfKind(10), 1);
    EXPECT_EQ(doc->HasObjectsOfKind(11), 0);
    svPRINTRECORD log;
    log.CommonID = doc->GetNewMasterID();
    log.Name = QStringLiteral("Log");
    // 0x41 is 64 with bit 0 set, so the record counts for kind 11; 64 alone counts for kind 10.
    log.State = 0x41;
    ASSERT_EQ(doc->recordset(TabPrintRecord)->Write(0, &log), 0);
    EXPECT_EQ(doc->HasObjectsOfKind(11), 1);
}

TEST_F(ListNavigationTest, ThePreviewToggledTwiceIsClosedWithTheFlagCleared)
{
    QStringList calls;
    RecordingPreview* preview = nullptr;
    int madeFor = -1;
    documentShell().makePagePreview = [&](CVisuDoc*, int type) {
        madeFor = type;
        auto made = std::make_unique<RecordingPreview>(&calls);
        // Ownership leaves with the returned pointer. The raw one may be used only until the
        // second PagePreview command closes the preview.
        preview = made.get();
        return made;
    };
    EXPECT_TRUE(doc->runCommand(Cmd::PagePreview));
    EXPECT_TRUE(doc->isPagePreviewOpen());
    EXPECT_EQ(madeFor, 5);
    EXPECT_EQ(stateOf(Cmd::PagePreview).checked, std::optional<bool>(true));
    struct Zoom {
        double factor;
        bool in;
        bool out;
    };
    // At factor 1.0 both directions are open, at 5.0 zooming in is off and at 0.2 zooming out is
    // off.
    for (const Zoom& z : {Zoom{1.0, true, true}, Zoom{5.0, false, true}, Zoom{0.2, true, false}}) {
        preview->zoomFactor = z.factor;
        // Called for its effect: the update reads the zoom factor and sends the button states to
        // the preview.
        stateOf(Cmd::PagePreview);
        EXPECT_EQ(preview->enabled.value(PreviewCommand::ZoomIn), z.in) << z.factor;
        EXPECT_EQ(preview->enabled.value(PreviewCommand::ZoomOut), z.out) << z.factor;
        EXPECT_TRUE(preview->enabled.value(PreviewCommand::Check));
        EXPECT_TRUE(preview->checked.value(PreviewCommand::Check));
    }
    doc->RefreshPagePreview();
    EXPECT_TRUE(doc->runCommand(Cmd::PagePreview));
    EXPECT_FALSE(doc->isPagePreviewOpen());
    EXPECT_EQ(doc->pagePreview(), nullptr);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("refresh"), QStringLiteral("close")}));
    EXPECT_EQ(stateOf(Cmd::PagePreview).checked, std::optional<bool>(false));
    // With the preview closed a refresh must reach nothing, so the log stays at its two entries.
    doc->RefreshPagePreview();
    EXPECT_EQ(calls.size(), 2);
}

}  // namespace
