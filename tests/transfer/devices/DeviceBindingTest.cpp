/*
 * Checks how a device list binds the libraries found in a folder and how one binding answers for
 * one model. The list tests copy built libraries into a temporary folder, construct a
 * CDeviceDllList over it, and compare its entries, its current device and the global family-name
 * lists it fills. The binding tests construct CDeviceDll directly, once on a missing library to
 * pin the defaults and otherwise on a fake whose record holds known numbers. The folder has to be
 * filled before the list or binding is constructed. The family names and the info-line cursor
 * outlive a single list, so tests must not leave them half used.
 */
#include "CDeviceDll.h"
#include "CDeviceDllList.h"
#include "DeviceFamilyNames.h"
#include "DeviceTestFolder.h"
#include "ScriptedPrompts.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceDllList, EmptyFolderGivesEmptyListAndDefaults)
{
    DeviceTestFolder folder;
    // Seeded so that the emptiness check below proves the constructor clears old names, even when
    // no library adds new ones.
    g_astrDevTEXT << QStringLiteral("stale");
    CDeviceDllList list(folder.path());
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.GetCurrentDevice(), nullptr);
    EXPECT_TRUE(g_astrDevTEXT.isEmpty());
    sDeviceInfoLine line;
    // An empty list answers -2, which callers can tell from the -1 that marks the end of a walk
    // over a filled list.
    EXPECT_EQ(list.GetNextInfoLine(&line), -2);
}

TEST(DeviceDllList, BrokenLibrariesContributeNothing)
{
    // Must exist before the list is constructed, because the message about the unloadable file
    // comes up during that scan.
    ScriptedPrompts prompts;
    DeviceTestFolder folder;
    ASSERT_TRUE(folder.addFake("dev___nolngu.so"));     // lacks an entry needed before Init
    ASSERT_TRUE(folder.addFake("dev___initnull.so"));   // Init answers null
    ASSERT_TRUE(folder.addFake("dev___initbad.so"));    // record's first field is 0
    ASSERT_TRUE(folder.addFake("dev___nomodels.so"));   // model count 0
    // The upper-case name and extension also check that the scan ignores case: the one expected
    // prompt appears only if this file is picked up and tried.
    QFile junk(folder.dir.filePath("DEV___junk.SO"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
    // Closing flushes the bytes to disk before the list tries to load the file.
    junk.close();

    CDeviceDllList list(folder.path());
    EXPECT_EQ(list.count(), 0);
    // Only the file that does not load at all is reported (message 1171).
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].caption.endsWith(QStringLiteral(" 1171")) ||
                prompts.prompts()[0].caption.isEmpty());
}

// One library file yields one entry per model, each with its own initialised binding, in model
// order.
TEST(DeviceDllList, ThreeModelLibraryGivesThreeEntriesAndFamilyNames)
{
    DeviceTestFolder folder;
    ASSERT_TRUE(folder.addFake("dev___three.so"));
    CDeviceDllList list(folder.path());
    ASSERT_EQ(list.count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.entry(i).model, i);
        ASSERT_NE(list.entry(i).binding, nullptr);
        EXPECT_TRUE(list.entry(i).binding->IsInitialised());
    }
    // The fake's family number sends its models to the graphics list, so the text list has to stay
    // empty.
    EXPECT_EQ(g_astrDevGRAPHICS, (QStringList{"FAKE-0", "FAKE-1", "FAKE-2"}));
    EXPECT_TRUE(g_astrDevTEXT.isEmpty());
}

TEST(DeviceDllList, FamilyNamesStayWhileAnyListLives)
{
    DeviceTestFolder folder;
    ASSERT_TRUE(folder.addFake("dev___three.so"));
    const QStringList names{"FAKE-0", "FAKE-1", "FAKE-2"};
    // Held by pointer so that the test can end this list's life before the end of the scope.
    auto first = std::make_unique<CDeviceDllList>(folder.path());
    {
        // A second project (or the program-information window) comes and goes.
        CDeviceDllList second(folder.path());
        EXPECT_EQ(g_astrDevGRAPHICS, names);  // refilled, not doubled
    }
    // The second list's destructor has run by now; it must not clear names that the first list
    // still needs.
    EXPECT_EQ(g_astrDevGRAPHICS, names);
    // With the last list gone, the shared names are cleared.
    first.reset();
    EXPECT_TRUE(g_astrDevGRAPHICS.isEmpty());
}

// The fake writes its key records byte by byte, so a getter that reads a field at a wrong offset
// picks up filler or a neighbouring field and fails here.
TEST(DeviceDllList, KeyDefinitionsAreReadAtThePublishedOffsets)
{
    DeviceTestFolder folder;
    ASSERT_TRUE(folder.addFake("dev___keys.so"));
    CDeviceDllList list(folder.path());
    ASSERT_EQ(list.count(), 1);
    CDeviceDll* device = list.entry(0).binding.get();
    ASSERT_EQ(device->GetKeyCount(), 2);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        QRect rect;
        QString name, text, picture, focus;
        unsigned char flag = 0;
        ASSERT_EQ(device->GetKeyDefinition(k, &rect, &name, &flag, &text), 1);
        // Built from two corner points, which QRect treats as inclusive: key 1 runs from x 10 to x
        // 18 and is 9 wide.
        EXPECT_EQ(rect, QRect(QPoint(10 * k, 20), QPoint(10 * k + 8, 28)));
        EXPECT_EQ(name, QStringLiteral("K%1").arg(k + 1));
        EXPECT_EQ(flag, 0xB0 + k);
        // A marker of -1 is a genuine stored value, not an error; an index out of range answers 0,
        // as checked after the loop.
        EXPECT_EQ(device->GetKeyMarker(k), k == 0 ? -1 : 7);
        EXPECT_EQ(text, QStringLiteral("func%1.fct").arg(k + 1));
        // The focus picture is the first output and the normal picture the second, the reverse of
        // their order in the record.
        ASSERT_EQ(device->GetKeyBitmaps(k, &focus, &picture), 1);
        EXPECT_EQ(picture, QStringLiteral("k%1.bmp").arg(k + 1));
        EXPECT_EQ(focus, QStringLiteral("k%1_focus.bmp").arg(k + 1));
    }
    EXPECT_EQ(device->GetKeyMarker(2), 0);
}

TEST(DeviceDllList, FindAndSelectCompareAsTheProjectRecordsThem)
{
    DeviceTestFolder folder;
    ASSERT_TRUE(folder.addOurs("dev___text.so"));
    ASSERT_TRUE(folder.addOurs("dev___graphic.so"));
    CDeviceDllList list(folder.path());

    // The library name matches in any case and trailing blanks of the model name are ignored,
    // while the case of the model name counts.
    CDeviceDll* found = list.FindDevice("DEV___TEXT.SO", "QP-21  ");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetFileName(), "dev___text.so");
    EXPECT_EQ(found->GetModelName(), "QP-21");
    EXPECT_EQ(list.FindDevice("dev___text.so", "qp-21"), nullptr);  // model names compare exactly
    EXPECT_EQ(list.FindDevice("dev___visu.so", "QP-21"), nullptr);

    struct Owner : DeviceListOwner {
        // A deliberately non-null start value, compared but never dereferenced here; it shows that
        // attaching really passes on a null device.
        CDeviceDll* current = reinterpret_cast<CDeviceDll*>(1);
        int shown = 0;
        void setCurrentDevice(CDeviceDll* d) override { current = d; }
        void showTargetDevice() override { ++shown; }
    } owner;
    list.AttachDocument(&owner);
    EXPECT_EQ(owner.current, nullptr);
    list.SelectDevice("dev___graphic.so", "QP-51");
    ASSERT_NE(list.GetCurrentDevice(), nullptr);
    EXPECT_EQ(owner.current, list.GetCurrentDevice());
    // One call in total: attaching with no device selected shows nothing, and the selection shows
    // the target once.
    EXPECT_EQ(owner.shown, 1);
    // An unknown model clears the selection and tells the owner, instead of keeping the previous
    // device.
    list.SelectDevice("dev___graphic.so", "nothing");
    EXPECT_EQ(list.GetCurrentDevice(), nullptr);
    EXPECT_EQ(owner.current, nullptr);

    list.SelectDevice("dev___graphic.so", "QP-51");
    CDeviceDll* current = list.GetCurrentDevice();
    // Drops every binding except the current one. The entries stay in the list with a null
    // binding, so loops over them must check for null until BindAll has run.
    list.ReleaseUnused();
    int bound = 0;
    for (int i = 0; i < list.count(); ++i)
        bound += list.entry(i).binding != nullptr;
    EXPECT_EQ(bound, 1);
    // The same object survives the release, so the pointer held by the owner stays valid.
    EXPECT_EQ(list.GetCurrentDevice(), current);
    list.BindAll();
    for (int i = 0; i < list.count(); ++i)
        EXPECT_NE(list.entry(i).binding, nullptr);
}

TEST(DeviceDllList, ListingIsSortedByDescendingNameThenLargerModel)
{
    DeviceTestFolder folder;
    ASSERT_TRUE(folder.addOurs("dev___text.so"));
    ASSERT_TRUE(folder.addOurs("dev___visu.so"));
    CDeviceDllList list(folder.path());
    QStringList names;
    QList<CDeviceDll*> bindings;
    QList<int> indices;
    // Fills three parallel lists: row i holds a file name, its binding and its model index.
    list.Scan(&names, &bindings, &indices);
    ASSERT_EQ(names.size(), list.count());
    EXPECT_EQ(names.front(), "dev___visu.so");
    EXPECT_EQ(names.back(), "dev___text.so");
    // Needs at least two models in dev___visu.so, so that the first two rows share a file name.
    EXPECT_GT(indices[0], indices[1]);  // equal names: larger model index first
    EXPECT_EQ(indices.back(), 0);
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(bindings[i]->GetModelIndex(), indices[i]);
}

TEST(DeviceDllList, InfoLinesWalkWithAProcessWideCursor)
{
    DeviceTestFolder folder;
    // The same three-model fake goes in under another file name; with the second fake that makes
    // six entries from two files.
    ASSERT_TRUE(folder.addFake("dev___three.so", "dev___two.so"));
    ASSERT_TRUE(folder.addFake("dev___oldthree.so"));
    CDeviceDllList list(folder.path());
    ASSERT_EQ(list.count(), 6);
    sDeviceInfoLine line;
    int results[7];
    for (int& r : results)
        r = list.GetNextInfoLine(&line);
    // With six entries the sixth call answers -1 and rewinds the cursor, so the seventh answers 0
    // and delivers entry 0 again.
    EXPECT_EQ(std::vector<int>(results, results + 7), (std::vector<int>{0, 0, 0, 0, 0, -1, 0}));
    EXPECT_EQ(line.modelName, list.entry(0).binding->GetModelName());
    EXPECT_FALSE(line.fileVersion.isEmpty());
    // Seven calls plus these five make twelve, two full rounds of six. The cursor is shared by the
    // process, so stopping midway would shift the next walk.
    for (int i = 0; i < 5; ++i)
        list.GetNextInfoLine(&line);  // back to the start
}

// Pins what callers get when the library could not be loaded: the constructor prompts once, and
// afterwards every getter and wrapper tried here answers a fixed default.
TEST(DeviceDll, UninitialisedBindingAnswersDefaults)
{
    ScriptedPrompts prompts;
    DeviceTestFolder folder;
    CDeviceDll dev(folder.path(), "dev___missing.so", 0);
    EXPECT_FALSE(dev.IsInitialised());
    EXPECT_EQ(prompts.prompts().size(), 1);

    EXPECT_EQ(dev.GetDeviceType(), 0);
    EXPECT_EQ(dev.GetModelCount(), 0);
    EXPECT_TRUE(dev.GetModelName().isNull());
    EXPECT_TRUE(dev.GetDeviceFolder().isNull());
    // These numbers answer -1 when there is no record, while the next group answers 0; callers
    // have to test for the right one.
    for (int v : {dev.GetDescInt72(), dev.GetDescInt76(), dev.GetDescInt80(), dev.GetDescInt84(),
                  dev.GetDescInt88(), dev.GetDescInt144(), dev.GetDescInt148(), dev.GetDescInt152(),
                  dev.GetDescInt160(), dev.GetDescInt1384(), dev.GetMemorySize(), dev.GetBlockSize()})
        EXPECT_EQ(v, -1);
    for (int v : {dev.GetColorCount(), dev.GetDescInt180(), dev.GetDescInt728(), dev.GetDescInt1344(),
                  dev.GetObjectLimitA(5), dev.HasFeature(0), dev.HasFeature(5), dev.MapKindCode(600),
                  dev.GetKeyCount(), dev.GetSoftkeyCount()})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(dev.GetDescWord740(), 0u);

    // Non-zero corners make it visible that the rectangle getters leave the caller's value alone.
    QRect rect(1, 2, 3, 4);
    dev.GetDisplayRect(&rect);
    EXPECT_EQ(rect, QRect(1, 2, 3, 4));
    EXPECT_EQ(dev.GetWindowRect(&rect, 1), 0);
    EXPECT_EQ(rect, QRect(1, 2, 3, 4));
    int pair[2] = {7, 8};
    dev.GetDescPair1072(pair);
    EXPECT_EQ(pair[0], 7);
    // Unlike the getter before it, this one overwrites the caller's pair with zeros when there is
    // no record.
    dev.GetDescPair748(pair);
    EXPECT_EQ(pair[0], 0);

    // Wrappers answer their defaults and never call into a missing entry.
    EXPECT_EQ(dev.DownloadStart(nullptr, QString(), nullptr, nullptr), -6);
    // The missing entry has its own code, -104, distinct from the -103 a loaded library gives for
    // an unknown handle.
    EXPECT_EQ(dev.DownloadCycle(0, nullptr, nullptr, nullptr, 0), -104);
    EXPECT_EQ(dev.UploadStart(nullptr, QString(), nullptr, nullptr), -4);
    EXPECT_EQ(dev.UploadCycle(0, nullptr, nullptr, nullptr, 0), -104);
    EXPECT_EQ(dev.IsPortAvailable(1), 0);
    EXPECT_EQ(dev.GenerateCode(nullptr), 0);
    EXPECT_EQ(dev.GetFixedOffset(19, nullptr), -1);
    EXPECT_EQ(dev.GetFieldAttributes(nullptr), 0);
    EXPECT_EQ(dev.ProjectImport(nullptr, {}, {}, 0), 0);
    // Ending without a library has no result to check; the calls only have to return.
    dev.DownloadEnd(0);
    dev.UploadEnd(0);
}

// Binds model 1 of the three-model fake, whose record holds computed values that the tests below
// can predict.
class FakeBinding : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.addFake("dev___three.so"));
        dev = std::make_unique<CDeviceDll>(folder.path(), "dev___three.so", 1);
        ASSERT_TRUE(dev->IsInitialised());
    }
    // Declared before the binding, so that it is destroyed after it and the library file outlasts
    // its user.
    DeviceTestFolder folder;
    std::unique_ptr<CDeviceDll> dev;
};

// The fake stores 11, 22, 33, 44 and 55 in five slots. Kinds 5, 6 and 58 share the first slot and
// so answer 11; kinds without a slot, such as 7, answer 0.
TEST_F(FakeBinding, LimitGroupsFollowTheKindCodeMap)
{
    const std::pair<int, int> cases[] = {{5, 11}, {6, 11}, {58, 11}, {8, 22}, {9, 22}, {10, 33},
                                         {11, 33}, {4711, 44}, {4712, 55}, {7, 0}, {0, 0}, {12, 0}};
    for (auto [kind, value] : cases)
        EXPECT_EQ(dev->GetObjectLimitA(kind), value) << "kind " << kind;
}

TEST_F(FakeBinding, FeatureCodesSelectTheirBits)
{
    // The fake sets only bit 20, which codes 29 to 51 share.
    for (int code = 1; code <= 60; ++code)
        EXPECT_EQ(dev->HasFeature(code), code >= 29 && code <= 51 ? 1 : 0) << "code " << code;
    // Code 0 answers 1 on a live binding, but 0 on an uninitialised one.
    EXPECT_EQ(dev->HasFeature(0), 1);

    // The mapping is neither one to one nor in order: codes 5 and 58 share bit 3, 20 and 22 share
    // bit 14, and 18 uses bit 25 while 19 uses 13.
    const std::pair<int, int> bits[] = {{2, 0},   {3, 1},   {4, 2},   {5, 3},   {58, 3},  {6, 4},   {8, 5},
                                        {9, 6},   {10, 7},  {11, 8},  {13, 9},  {15, 10}, {16, 11}, {17, 12},
                                        {18, 25}, {19, 13}, {20, 14}, {22, 14}, {21, 24}, {23, 15}, {24, 16},
                                        {25, 17}, {27, 18}, {28, 19}, {53, 21}, {55, 22}, {56, 23}};
    for (auto [code, bit] : bits)
        EXPECT_EQ(g_FeatureBit(code), bit) << "code " << code;
    // Codes without a bit give -1, which cannot be used as a shift count; HasFeature answers 0 for
    // those in the range looped over above.
    for (int code : {1, 7, 12, 14, 26, 52, 54, 57, 59, -1})
        EXPECT_EQ(g_FeatureBit(code), -1) << "code " << code;
}

TEST_F(FakeBinding, WindowTableIsCheckedByIndex)
{
    QRect rect;
    // Row 3 of the fake's table holds 300 to 303 and the mark 1003; the mark is the return value.
    EXPECT_EQ(dev->GetWindowRect(&rect, 3), 1003);
    EXPECT_EQ(rect, QRect(QPoint(300, 301), QPoint(302, 303)));
    const QRect before = rect;
    // Valid rows are 0 to 15, so 16 is the first index past the table. A refused index must leave
    // the rectangle untouched.
    EXPECT_EQ(dev->GetWindowRect(&rect, 16), 0);
    EXPECT_EQ(dev->GetWindowRect(&rect, -1), 0);
    EXPECT_EQ(rect, before);
    EXPECT_EQ(dev->MapKindCode(602), 602);
    EXPECT_EQ(dev->MapKindCode(7), 0);
}

TEST(DeviceDll, OurLibrariesDescribeTheirModels)
{
    DeviceTestFolder folder;
    for (const char* lib : {"dev___text.so", "dev___graphic.so", "dev___graphicext.so", "dev___zns.so",
                            "dev___WJX.so", "dev___visu.so", "dev___ipc.so"})
        ASSERT_TRUE(folder.addOurs(lib)) << lib;
    CDeviceDllList list(folder.path());
    for (const char* model : {"QP-21", "QP-51", "QP-23", "QP-ZNS", "WJX-2", "QP-60", "QP-62", "QP-63", "RV-3",
                              "RV-3A", "rv-14", "rv-16", "rv-19"}) {
        // Looks through all four family lists, so the check does not depend on which family a
        // model belongs to.
        const bool found = g_astrDevTEXT.contains(model) || g_astrDevGRAPHICS.contains(model) ||
                           g_astrDevVISU.contains(model) || g_astrDevIPC.contains(model);
        EXPECT_TRUE(found) << model;
    }
    CDeviceDll* graphic = list.FindDevice("dev___graphic.so", "QP-51");
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->GetDeviceType(), 2);
    EXPECT_EQ(graphic->GetDescInt180(), 3);  // the code generator's memory layout
    QRect page;
    EXPECT_EQ(graphic->GetWindowRect(&page, 1), 1);
    // QRect counts both edges, so a 320 by 240 page has its far corner 319 and 239 pixels from its
    // near one.
    EXPECT_EQ(page.size(), QSize(320, 240));
    // The display's width and height are right minus left and bottom minus top.
    struct DisplayCase { const char* library; const char* model; QSize size; };
    for (const DisplayCase& c : {DisplayCase{"dev___graphic.so", "QP-51", {320, 240}},
                                 DisplayCase{"dev___visu.so", "QP-60", {640, 480}}}) {
        CDeviceDll* device = list.FindDevice(c.library, c.model);
        ASSERT_NE(device, nullptr) << c.model;
        QRect display;
        device->GetDisplayRect(&display);
        // The subtraction is deliberate: QRect's own width() would add one and give 321 for a
        // display 320 wide.
        EXPECT_EQ(QSize(display.right() - display.left(), display.bottom() - display.top()), c.size) << c.model;
    }
    // The fixed windows carry a placement for the window sheet's Default, marked 0 so that no
    // window row is made from them; the message window 4 is the display's bottom eighth.
    CDeviceDll* visu = list.FindDevice("dev___visu.so", "QP-60");
    ASSERT_NE(visu, nullptr);
    QRect message;
    EXPECT_EQ(visu->GetWindowRect(&message, 4), 0);
    EXPECT_EQ(message, QRect(QPoint(0, 420), QPoint(639, 479)));
    for (int window : {2, 3, 6, 7, 8, 14}) {
        QRect placed;
        EXPECT_EQ(visu->GetWindowRect(&placed, window), 0) << window;
        EXPECT_GE(placed.width(), 8) << window;
        EXPECT_GE(placed.height(), 8) << window;
    }
    const auto areas = graphic->CopyApplicationAreas();
    ASSERT_FALSE(areas.empty());
    const int32_t lastSize = areas.back().size;
    // The copy keeps the closing entry of size 0, by which a reader of the array finds its end.
    EXPECT_EQ(lastSize, 0);
    EXPECT_NE(areas.data(), graphic->GetDescPtr168());  // a copy the generator may change

    EXPECT_GT(graphic->GetKeyCount(), 0);
    QRect keyRect;
    QString name, description;
    unsigned char flag = 0;
    EXPECT_EQ(graphic->GetKeyDefinition(0, &keyRect, &name, &flag, &description), 1);
    EXPECT_EQ(name, "F1");
    // The key count is itself the first invalid index; it and -1 both answer 0.
    EXPECT_EQ(graphic->GetKeyDefinition(graphic->GetKeyCount(), &keyRect, &name, &flag, &description), 0);
    EXPECT_EQ(graphic->GetKeyDefinition(-1, &keyRect, &name, &flag, &description), 0);

    QString version, file, text1, text2;
    EXPECT_EQ(graphic->GetVersionTexts(&version, &file, &text1, &text2), 1);
    EXPECT_EQ(version, "2.0.0");
    EXPECT_EQ(file, "dev___graphic.so");
}

}  // namespace
