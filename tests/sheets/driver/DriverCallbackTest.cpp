// The host page's handlers that the g_Driver* callbacks run, driven on a driver sheet
// offscreen: protocol list and change, names typed and picked, the checks of OK.
#include "DriverFixture.h"

#include "CCBObjektDriverName.h"
#include "CDeviceDll.h"
#include "CPageDriverBase.h"
#include "CSheetDriver.h"
#include "DriverPageCallbacks.h"
#include "HostFunctions.h"
#include "InstallPropertySheets.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Calls the exported callbacks directly on the host page of a sheet that is never run modally.
// Each test first opens a sheet with openSheet() and then looks at the page, its model or the
// recorded prompts.
class DriverCallbackTest : public DriverFixture {
protected:
    void SetUp() override
    {
        DriverFixture::SetUp();
        installPropertySheets();
        // Properties of the application object outlive a single test. Without this reset the
        // expected counts of 1 would depend on which tests ran before in the same process.
        qApp->setProperty("drvpagePages", 0);
        qApp->setProperty("drvpageAdjustments", 0);
    }
    std::unique_ptr<CSheetDriver> openSheet(int command, qint32 id, int objectType)
    {
        // The sheet takes command, object and type from the document, so they must be selected
        // before it is constructed.
        select(command, id, objectType);
        auto sheet = std::make_unique<CSheetDriver>(doc.get(), 0);
        EXPECT_TRUE(sheet->IsValid());
        return sheet;
    }
    static QStringList items(QComboBox* combo)
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts.append(combo->itemText(i));
        return texts;
    }
    static void choose(CPageDriverBase* host, const QString& protocol)
    {
        // The list is filled first, because findText() gives -1 for a missing entry and
        // setCurrentIndex(-1) would leave nothing chosen. The callback is then called by hand, as
        // it would be after a user's choice.
        host->InitDriverProtocolType();
        host->protocolCombo()->setCurrentIndex(host->protocolCombo()->findText(protocol));
        g_DriverOnSelchangeDriverProtocolType(host);
    }
    int counted(const char* what) const { return qApp->property(what).toInt(); }
};

TEST_F(DriverCallbackTest, TheProtocolListHoldsWhatRunsOnThePortAndType10OnlyWhereTheDeviceOffersIt)
{
    struct Case {
        int objectType;
        QStringList expected;
    };
    // QP-51 answers 0 at 1340, so "Test 10" is never listed; "Test 50" runs on Ethernet only.
    const Case cases[] = {{30, {QStringLiteral("Test 40")}}, {45, {QStringLiteral("Test 40"), QStringLiteral("Test 50")}}};
    for (const Case& c : cases) {
        auto sheet = openSheet(32898, 0, c.objectType);
        CPageDriverBase* host = sheet->hostPage();
        // The return value is not the length of the list: it is 3 for both object types, while the
        // combo shows one entry for type 30 and two for type 45.
        EXPECT_EQ(g_InitDriverProtocolType(host), 3) << "every enabled protocol counts";
        EXPECT_EQ(items(host->protocolCombo()), c.expected);
    }
    // A panel PC offers protocol 10.
    CDeviceDll panelPc(QStringLiteral(VISTREL_BIN_DIR), QStringLiteral("dev___ipc.so"), 0);
    ASSERT_TRUE(panelPc.IsInitialised());
    // A non-zero answer is the precondition for "Test 10" in the list; checking it here tells a
    // wrong device from a wrong filter.
    ASSERT_NE(panelPc.GetDescInt1340(), 0);
    // The panel PC is a local object, so the document must get its former device back before the
    // test ends. Otherwise it would keep a pointer to a destroyed device into TearDown(). The
    // inner block makes sure the sheet is gone before the switch back.
    CDeviceDll* before = doc->currentDevice();
    doc->setCurrentDevice(&panelPc);
    {
        auto sheet = openSheet(32898, 0, 30);
        sheet->hostPage()->InitDriverProtocolType();
        EXPECT_EQ(items(sheet->hostPage()->protocolCombo()), QStringList({QStringLiteral("Test 40"), QStringLiteral("Test 10")}));
    }
    doc->setCurrentDevice(before);
}

TEST_F(DriverCallbackTest, ChoosingTheProtocolAlreadyChosenSwapsAndAdjustsNothing)
{
    auto sheet = openSheet(32785, ids.driver, 29);
    CPageDriverBase* host = sheet->hostPage();
    // The first choice creates the plug-in page and adjusts once, which also brings "K9600" into
    // Parameter1.
    choose(host, QStringLiteral("Test 40"));
    EXPECT_EQ(counted("drvpagePages"), 1);
    EXPECT_EQ(counted("drvpageAdjustments"), 1);
    ASSERT_NE(host->pluginPage(), nullptr);
    EXPECT_EQ(host->model().record.Parameter1, QStringLiteral("K9600"));
    // Kept to show that the second choice leaves the very same widget in place, which the counters
    // alone would not prove.
    QWidget* page = host->pluginPage();
    choose(host, QStringLiteral("Test 40"));
    EXPECT_EQ(counted("drvpagePages"), 1);
    EXPECT_EQ(counted("drvpageAdjustments"), 1);
    EXPECT_EQ(host->pluginPage(), page);
    // The shared controls stand on the plug-in page now.
    EXPECT_TRUE(page->isAncestorOf(host->nameCombo()));
    EXPECT_TRUE(page->isAncestorOf(host->protocolCombo()));
}

TEST_F(DriverCallbackTest, ATypedNameSelectsTheDriverWithoutLoadingPickingItLoadsIt)
{
    // Stored with protocol 40, so that loading it is visible in the model as protocolInSheet going
    // from 0 to 40.
    const qint32 spare = addDriver(QStringLiteral("Spare"), 40);
    auto sheet = openSheet(32898, 0, 31);
    CPageDriverBase* host = sheet->hostPage();
    sheet->show();
    CCBObjektDriverName* name = host->nameCombo();
    // Fills the name combo; without its entries the typed name would have nothing to match.
    name->GetList();
    ASSERT_GE(name->findText(QStringLiteral("Spare")), 0);
    name->setEditText(QStringLiteral("Spare"));
    g_DriverOnUserEditChange(host, 0, CPageDriverBase::IdName);
    EXPECT_EQ(name->currentIndex(), name->findText(QStringLiteral("Spare")));
    EXPECT_EQ(name->currentText(), QStringLiteral("Spare"));
    // The combo points at Spare, but the model still holds the new driver. Loading on every
    // keystroke that happens to match would throw away what was entered.
    EXPECT_EQ(host->model().loadedId, 0);
    EXPECT_EQ(host->model().protocolInSheet, 0);

    // Picking passes the id of the driver, and this is the path that loads the record and brings
    // in the plug-in page of its protocol.
    g_DriverOnSelendok(host, spare, CPageDriverBase::IdName);
    EXPECT_EQ(host->model().loadedId, spare);
    EXPECT_EQ(host->model().protocolInSheet, 40);
    EXPECT_NE(host->pluginPage(), nullptr);
}

TEST_F(DriverCallbackTest, ANewDriverIsChangedOnceShownSoOkRunsTheChecks)
{
    auto sheet = openSheet(32898, 0, 31);
    CPageDriverBase* host = sheet->hostPage();
    sheet->show();
    // Showing the sheet is what marks the new driver as touched; before that it counts as
    // untouched and could be left without checks.
    EXPECT_FALSE(host->model().untouched);
    EXPECT_TRUE(host->IsModified());
    host->nameCombo()->setEditText(QStringLiteral("Line_2"));
    // Drops earlier prompts, so the size of 1 below counts only what ApplyNow() raised.
    prompts.clear();
    EXPECT_FALSE(sheet->ApplyNow());
    ASSERT_EQ(prompts.prompts().size(), 1);
    // Only a name was entered and no protocol chosen. The blank in front of the number keeps a
    // longer one, such as 152, from matching.
    EXPECT_TRUE(prompts.prompts()[0].caption.endsWith(QStringLiteral(" 52")));

    // An entry the plug-ins no longer offer.
    host->InitDriverProtocolType();
    // Appended after the list was built, with -1 as its data, so it is the last entry and matches
    // no protocol.
    host->protocolCombo()->addItem(QStringLiteral("Gone"), -1);
    host->protocolCombo()->setCurrentIndex(host->protocolCombo()->count() - 1);
    prompts.clear();
    EXPECT_EQ(g_DriverDoDataExchange(host, 1, CPageDriverBase::IdName), 0);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].caption.endsWith(QStringLiteral(" 53")));
}

TEST_F(DriverCallbackTest, CycleTimeMustLieBetween2And20)
{
    auto sheet = openSheet(32785, ids.driver, 29);
    CPageDriverBase* host = sheet->hostPage();
    // A protocol is chosen first because its absence is refused too, as the test above shows; here
    // only the cycle time is to decide.
    choose(host, QStringLiteral("Test 40"));
    // The values stand directly on both sides of each bound: 2 and 20 still pass, 1 and 21 do not.
    const std::pair<const char*, bool> cases[] = {{"1", false}, {"21", false}, {"2", true}, {"20", true}};
    for (const auto& [text, passes] : cases) {
        SCOPED_TRACE(text);
        prompts.clear();
        host->cycleTimeEdit()->setText(QString::fromLatin1(text));
        // The exchange answers 1 when the values are taken and 0 when they are refused, and a
        // refusal comes with a prompt. Both signs are checked against the same flag.
        EXPECT_EQ(g_DriverDoDataExchange(host, 1, CPageDriverBase::IdName), passes ? 1 : 0);
        EXPECT_EQ(prompts.prompts().isEmpty(), passes);
    }
}

TEST_F(DriverCallbackTest, ThePlugInsFindEveryCallbackByName)
{
    // The plug-ins look the callbacks up by string, so the compiler does not notice a renamed or
    // dropped one. A new callback has to be added to this list to be covered.
    for (const char* name : {"g_DriverOnInitDialog", "g_DriverDoDataExchange", "g_DriverOnSetActive",
                             "g_DriverPreTranslateMessage", "g_DriverOnSetModified", "g_DriverOnSelendok",
                             "g_DriverOnUserCheckChange", "g_DriverOnUserEditChange", "g_DriverOnUserNewObj",
                             "g_DriverOnUserCopyAsObj", "g_DriverOnUserPropertiesObj", "g_DriverOnUserRenameObj",
                             "g_DriverOnSetfocusName", "g_DriverOnSetfocusDriverProtocolType",
                             "g_DriverOnDropdownDriverProtocolType", "g_DriverOnSelchangeDriverProtocolType",
                             "g_InitDriverProtocolType", "g_DriverOnSymbolUpdate", "g_DriverOnUserApply",
                             "g_CreateCCBObjektGruppe", "g_RegisterCCBObjektName", "g_GetDefaultIpAddress",
                             "g_GetDefaultSubNetMask", "g_CreateCCBDriverPage"})
        EXPECT_NE(hostFunction(name), nullptr) << name;
    // A widget that is no host page is refused.
    QWidget stranger;
    // The callbacks receive a plain widget pointer, so they have to find out themselves whether it
    // is a host page; 0 means that nothing was done.
    EXPECT_EQ(g_DriverOnSetActive(&stranger), 0);
}

}  // namespace
