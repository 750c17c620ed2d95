/*
 * Checks which toolbars the frame shows for a view type and how that choice survives a restart.
 * The first test covers the pure table functions; the others call SetViewType on a real frame and
 * compare the visible bars, buttons and combo boxes. Bars the user hid are remembered in the
 * settings file, so tests play a restart by destroying the frame, clearing the profile cache and
 * building another frame on the same file. The document matters too: its family and its pages
 * change what some bars offer.
 */
#include "CComboToolBar.h"
#include "CMainFrame.h"
#include "CViewToolBar.h"
#include "ColorBarDock.h"
#include "CommandRegistry.h"
#include "FrameFixtures.h"
#include "LanguagePack.h"
#include "PrivateProfile.h"
#include "ProgramSettings.h"
#include "QStringPrint.h"
#include "ToolbarSets.h"

#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using BarSet = std::set<int>;

TEST(ToolbarSets, ViewTypesChooseTheirGroups)
{
    // View types 0, 2, 9, 12 and the invalid -1 share one row of values, so a type without bars of
    // its own is treated like 0.
    const struct {
        int viewType;
        unsigned short bits;
        bool language;
        bool charSet;
    } cases[] = {
        {0, 0x01, true, true},  {1, 0x02, true, true},   {2, 0x01, true, true},   {3, 0x0A, true, true},
        {4, 0x14, false, true}, {5, 0x30, false, true},  {6, 0x12, true, false},  {7, 0x12, true, false},
        {8, 0x12, true, true},  {9, 0x01, true, true},   {10, 0x12, true, false}, {11, 0x54, false, false},
        {12, 0x01, true, true}, {-1, 0x01, true, true},
    };
    for (const auto& c : cases) {
        const ToolbarSet set = ToolbarSetForViewType(c.viewType, 1);
        EXPECT_EQ(set.bits, c.bits) << c.viewType;
        EXPECT_EQ(set.languageSwitch, c.language) << c.viewType;
        EXPECT_EQ(set.charSetSwitch, c.charSet) << c.viewType;
    }
    // Only the page lists ask the document; the other lists never show the navigator.
    EXPECT_TRUE(ToolbarSetForViewType(8, 1).navigatorShown);
    EXPECT_FALSE(ToolbarSetForViewType(8, 0).navigatorShown);
    EXPECT_FALSE(ToolbarSetForViewType(6, 1).navigatorShown);
    // For view type 4 the navigator is shown even when the document's answer is 0, unlike type 8
    // above.
    EXPECT_TRUE(ToolbarSetForViewType(4, 0).navigatorShown);
    EXPECT_EQ(NavigatorCommands(1), QList<int>({34157}));
    EXPECT_EQ(NavigatorCommands(0), QList<int>({34153, 34154, 34155, 34156, 34157}));
    // The five flags stand for the language buttons 32924 to 32928 in that order: family 1 gets
    // just the last, family 2 the first three, family 3 the first four.
    EXPECT_EQ(LanguageButtonsForFamily(1), QList<bool>({false, false, false, false, true}));
    EXPECT_EQ(LanguageButtonsForFamily(2), QList<bool>({true, true, true, false, false}));
    EXPECT_EQ(LanguageButtonsForFamily(3), QList<bool>({true, true, true, true, false}));
}

class ToolbarFrame : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testApp(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ProgramSettings::setFile(m_dir.filePath("vistrel.ini"));
        setCurrentLanguagePack(std::make_shared<LanguagePack>());
        makeFrame();
    }
    void TearDown() override
    {
        // The frame goes here; the document follows when the fixture's members are destroyed, so
        // it outlives the windows that use it.
        m_frame.reset();
        setCurrentLanguagePack(nullptr);
    }
    // Kept apart from SetUp so that a test can build a second frame on the same settings, as a new
    // start of the program would.
    void makeFrame()
    {
        m_frame = std::make_unique<CMainFrame>();
        m_frame->show();
    }
    // isVisible() is true only if the parents are shown too, which is why makeFrame shows the
    // frame.
    BarSet shownBars() const
    {
        BarSet shown;
        for (const ViewToolBarInfo& info : ViewToolBars) {
            if (m_frame->toolBar(info.id)->isVisible())
                shown.insert(info.id);
        }
        return shown;
    }
    // A browser window of a document, so that the frame has an active document.
    FakeDocument* openDocument(int family = 0)
    {
        m_document = std::make_unique<FakeDocument>(m_frame.get(), m_dir.filePath("Plant.mdb"));
        // Set before the windows open, so that they see the right family from the start.
        m_document->family = family;
        m_frame->OpenDocumentFrame(m_document.get());
        return m_document.get();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<FakeDocument> m_document;
};

TEST_F(ToolbarFrame, EachViewTypeShowsItsBarsWithoutSavedSettings)
{
    // The bars follow from the bits tested above. Type 1 has 0x02 and shows 129; type 3 has 0x0A,
    // which is 0x02 and 0x08, and adds 168; type 6 has 0x12, which is 0x02 and 0x10, and adds 102.
    // Type 11 has 0x40 over type 4 and adds 409.
    const std::pair<int, BarSet> cases[] = {
        {0, {128}},
        {1, {129}},
        {3, {129, 168}},
        {4, {165, 102, 317, 3148, 167}},
        {5, {165, 102, 317, 3148, 167}},
        {6, {129, 102}},
        {8, {129, 102}},
        {11, {165, 102, 317, 409, 3148, 167}},
        {2, {128}},
        {9, {128}},
        {42, {128}},
    };
    // One frame goes through all the cases, so bars of the previous view must also disappear.
    for (const auto& [viewType, bars] : cases) {
        m_frame->SetViewType(viewType);
        EXPECT_EQ(shownBars(), bars) << "view type " << viewType;
        EXPECT_FALSE(m_frame->colorBar()->isVisible());
    }
    // An unknown type is kept as the current one although its bars are those of type 0.
    EXPECT_EQ(m_frame->currentViewType(), 42);
}

TEST_F(ToolbarFrame, AHiddenBarStaysHiddenAcrossViewsAndRuns)
{
    ASSERT_TRUE(theCommandRegistry().execute(32960));
    for (int viewType : {4, 1, 5, 11}) {
        m_frame->SetViewType(viewType);
        EXPECT_FALSE(m_frame->toolBar(317)->isVisible()) << viewType;
    }
    EXPECT_FALSE(theCommandRegistry().state(32960).checked.value_or(true));
    // The run ends here. The values below are then read from the file, with defaults opposite to
    // what is expected, so a missing key would fail.
    m_frame.reset();
    PrivateProfile::clearCache();
    EXPECT_EQ(ProgramSettings::getInt("Toolbar", "317", 1), 0);
    EXPECT_EQ(ProgramSettings::getInt("Toolbar", "165", 0), 1);

    makeFrame();
    m_frame->SetViewType(4);
    EXPECT_FALSE(m_frame->toolBar(317)->isVisible());
    EXPECT_TRUE(m_frame->toolBar(165)->isVisible());
}

TEST_F(ToolbarFrame, TheColourBarShowsOnlyInEditorsOnceTurnedOn)
{
    m_frame->SetViewType(4);
    EXPECT_FALSE(m_frame->colorBar()->isVisible());
    ASSERT_TRUE(theCommandRegistry().execute(32827));
    EXPECT_TRUE(m_frame->colorBar()->isVisible());
    // Leaving the editor hides the colour bar without turning it off: it returns with view type 11
    // and no further command.
    m_frame->SetViewType(1);
    EXPECT_FALSE(m_frame->colorBar()->isVisible());
    m_frame->SetViewType(11);
    EXPECT_TRUE(m_frame->colorBar()->isVisible());
}

TEST_F(ToolbarFrame, TheNavigatorFollowsThePagesOfTheListedKind)
{
    FakeDocument* document = openDocument();
    m_frame->SetViewType(8);
    EXPECT_FALSE(m_frame->toolBar(3148)->isVisible());
    document->hasObjects = 1;
    // Setting the flag on the document tells nobody. The same view type is set again because that
    // is when the document is asked.
    m_frame->SetViewType(8);
    EXPECT_TRUE(m_frame->toolBar(3148)->isVisible());
    EXPECT_EQ(m_frame->toolBar(3148)->commands(), QList<int>({34157}));
    m_frame->SetViewType(4);
    EXPECT_EQ(m_frame->toolBar(3148)->commands().size(), 5);
}

TEST_F(ToolbarFrame, TheLanguageBarOfATextPanelOffersOnlyItsOwnSlot)
{
    openDocument(1);
    m_frame->SetViewType(3);
    CViewToolBar* bar = m_frame->toolBar(168);
    QList<bool> visible;
    // The ids run in the order of the flags of LanguageButtonsForFamily; family 1 leaves 32928
    // alone.
    for (int id = 32924; id <= 32928; ++id)
        visible.append(bar->commandAction(id)->isVisible());
    EXPECT_EQ(visible, QList<bool>({false, false, false, false, true}));
}

TEST_F(ToolbarFrame, TheListsOfTheComboBarFollowTheViewType)
{
    openDocument(2);
    CComboToolBar* combo = m_frame->comboToolBar();
    const struct {
        int viewType;
        bool language;
        bool charSet;
    } cases[] = {{4, false, true}, {5, false, true}, {6, true, false}, {7, true, false},
                 {10, true, false}, {11, false, false}, {8, true, true}};
    // Type 8 comes last because it enables both lists, which shows that types before it have not
    // disabled one for good.
    for (const auto& c : cases) {
        m_frame->SetViewType(c.viewType);
        EXPECT_EQ(combo->languageCombo()->isEnabled(), c.language) << c.viewType;
        EXPECT_EQ(combo->charSetCombo()->isEnabled(), c.charSet) << c.viewType;
        EXPECT_TRUE(combo->isCharSetComboShown());
    }
    // The family is changed on the open document and takes effect with the next SetViewType.
    m_document->family = 1;
    m_frame->SetViewType(4);
    EXPECT_FALSE(combo->isCharSetComboShown());
}

// Saved over an older state: every bar by its number and visibility, the count and the
// arrangement, all in the one file the next start reads.
TEST_F(ToolbarFrame, TheSavedStateNamesEveryBarAndReplacesAnOlderOne)
{
    {
        // The block ends the profile object before the frame saves to the same file.
        PrivateProfile ini(ProgramSettings::file());
        ini.writeInt("Toolbar-Summary", "Bars", 1);
        ini.writeInt("Toolbar-Bar0", "BarID", 999);
        ini.writeString("Toolbar-Summary", "State", "old");
    }
    ASSERT_TRUE(theCommandRegistry().execute(32960));  // hides bar 317
    m_frame->SaveToolbarState();
    PrivateProfile::clearCache();
    EXPECT_EQ(ProgramSettings::getInt("Toolbar-Summary", "Bars", -1), int(std::size(ViewToolBars)));
    // Sections are numbered by position in ViewToolBars, so Toolbar-Bar0 must now hold the first
    // bar's number instead of 999.
    int index = 0;
    for (const ViewToolBarInfo& info : ViewToolBars) {
        const QString section = QStringLiteral("Toolbar-Bar%1").arg(index++);
        EXPECT_EQ(ProgramSettings::getInt(section, "BarID", -1), info.id) << qPrintable(section);
        EXPECT_EQ(ProgramSettings::getInt(section, "Visible", -1), m_frame->toolBar(info.id)->isVisible() ? 1 : 0);
    }
    const QString state = ProgramSettings::getString("Toolbar-Summary", "State");
    EXPECT_NE(state, "old");
    EXPECT_FALSE(QByteArray::fromBase64(state.toLatin1()).isEmpty());

    // Nothing changed since: the file is not written again.
    QFile file(ProgramSettings::file());
    // An hour back, so that a rewrite would show in the file time however coarse the file system's
    // clock is.
    const QDateTime past = QDateTime::currentDateTime().addSecs(-3600);
    // setFileTime works on an open file only; it is closed again before the frame saves.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(past, QFileDevice::FileModificationTime));
    file.close();
    m_frame->SaveToolbarState();
    EXPECT_EQ(QFileInfo(ProgramSettings::file()).lastModified(), past);
}

TEST_F(ToolbarFrame, AStateNamingMissingBarsIsCutBackBeforeLoading)
{
    // The frame goes first, so that nothing it saves on its way out replaces the state written
    // below.
    m_frame.reset();
    {
        PrivateProfile ini(ProgramSettings::file());
        // Five bars are claimed but two are described. The new frame must lower the count to 2 and
        // write that back.
        ini.writeInt("Toolbar-Summary", "Bars", 5);
        ini.writeInt("Toolbar-Bar0", "BarID", 128);
        ini.writeInt("Toolbar-Bar1", "BarID", 129);
    }
    makeFrame();
    PrivateProfile::clearCache();
    EXPECT_EQ(ProgramSettings::getInt("Toolbar-Summary", "Bars", -1), 2);
}

}  // namespace
