// Finding and binding the plug-ins of the program folder, once per process.
#include "CPlcDriverDll.h"
#include "InstallFolder.h"
#include "PlcHostExports.h"
#include "PlcTestHost.h"
#include "ProgramGlobals.h"

namespace {

using PlcRegistryTest = PlcFolderTest;

TEST_F(PlcRegistryTest, EmptyFolderMapsEveryTypeToTheDefaultBinding)
{
    // Making the list is what scans the folder; the default binding exists even when nothing was
    // found, so FindPlcDriver() has something to return for a type without a plug-in.
    CPlcDriverList list;
    EXPECT_EQ(CPlcDriverList::entryCount(), 0);
    CPlcDriverDll* fallback = CPlcDriverList::defaultBinding();
    ASSERT_NE(fallback, nullptr);
    EXPECT_FALSE(fallback->isLoaded());
    EXPECT_EQ(fallback->fileName(), QStringLiteral("DefaultPlc.dll"));
    for (int type : {0, 100, 1100, 65535})
        EXPECT_EQ(list.FindPlcDriver(type), fallback) << type;
    EXPECT_EQ(list.IsProtocolAvailable(100), 0);
    // The scan adds to the caller's lists and does not clear them, so the name already there
    // survives.
    QStringList names{QStringLiteral("kept")};
    QList<quint16> types;
    EXPECT_EQ(list.ScanDrivers(&names, &types), 0);
    EXPECT_EQ(names, QStringList{QStringLiteral("kept")});
    EXPECT_TRUE(types.isEmpty());
}

TEST_F(PlcRegistryTest, ThreeProtocolsShareOneBinding)
{
    ASSERT_TRUE(addPlugin(QStringLiteral("PLC___three")));
    CPlcDriverList list;
    // A plug-in gets one table entry per protocol; protocolIndex is the protocol's place within
    // the plug-in, and the shared binding shows that the file is bound once, not three times.
    const auto entries = plcEntries();
    ASSERT_EQ(entries.size(), 3);
    const int types[] = {100, 102, 103};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(entries[i]->fileName, QStringLiteral("PLC___three.so"));
        EXPECT_EQ(entries[i]->fileVersion, QStringLiteral("2.3.0.1"));
        EXPECT_EQ(entries[i]->protocolType, types[i]);
        EXPECT_EQ(entries[i]->protocolIndex, i);
        EXPECT_EQ(entries[i]->protocolName, QStringLiteral("Protocol %1").arg(types[i]));
        EXPECT_EQ(entries[i]->enabled, 1);
        EXPECT_EQ(entries[i]->binding, entries[0]->binding);
        EXPECT_EQ(list.FindPlcDriver(types[i]), entries[0]->binding);
    }
    EXPECT_TRUE(entries[0]->binding->isLoaded());
    QStringList names;
    QList<quint16> found;
    list.ScanDrivers(&names, &found);
    EXPECT_EQ(found, (QList<quint16>{100, 102, 103}));
    EXPECT_EQ(names.size(), 3);
}

// An updated plug-in in the installation folder stands in for the program's file of that name.
TEST_F(PlcRegistryTest, InstalledPluginsComeBeforeTheProgramsOwn)
{
    QTemporaryDir installed;
    ASSERT_TRUE(installed.isValid());
    setInstallationFolder(installed.path());
    // Both folders get a file named PLC___same.so, but with different contents: protocol 301 in
    // the program folder and 777 in the installation folder. The types found therefore tell which
    // copy was taken.
    ASSERT_TRUE(addPlugin(QStringLiteral("PLC___old"), QStringLiteral("PLC___same.so")));
    ASSERT_TRUE(addPlugin(QStringLiteral("PLC___three")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_PLC_PLUGIN_DIR "/PLC___extra.so"),
                            installed.filePath(QStringLiteral("PLC___same.so"))));
    {
        CPlcDriverList list;
        QList<int> types;
        for (const sPlcDriverEntry* entry : plcEntries())
            types.append(entry->protocolType);
        // Sorted because the order in which the files are found is not part of the test.
        std::sort(types.begin(), types.end());
        EXPECT_EQ(types, (QList<int>{100, 102, 103, 777})) << "the program's PLC___same.so (301) is passed over";
    }
    // The folder is set outside the fixture, so it is put back here; otherwise later tests would
    // look in a temporary folder that is gone.
    setInstallationFolder(QString());
}

TEST_F(PlcRegistryTest, OnlyVersionTwoIsEnabled)
{
    const struct {
        const char* version;
        bool enabled;
    } cases[] = {{"2.3.0.1", true}, {"02.01.01", true}, {"2", true}, {"1.9", false}, {"12.0", false}, {"", false}, {"v2", false}};
    for (const auto& c : cases)
        EXPECT_EQ(CPlcDriverList::IsEnabledVersion(QString::fromLatin1(c.version)), c.enabled) << c.version;
}

TEST_F(PlcRegistryTest, TypeOfADisabledPluginAnswersThroughTheDefault)
{
    ASSERT_TRUE(addPlugin(QStringLiteral("PLC___three")));
    ASSERT_TRUE(addPlugin(QStringLiteral("PLC___old")));
    CPlcDriverList list;
    // Three entries from PLC___three and one from PLC___old: a disabled plug-in is still
    // registered, but lookups and scans pass it over.
    ASSERT_EQ(CPlcDriverList::entryCount(), 4);
    const sPlcDriverEntry* old = nullptr;
    for (const auto* e : plcEntries())
        if (e->protocolType == 301)
            old = e;
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->enabled, 0);
    EXPECT_EQ(old->fileVersion, QStringLiteral("1.9"));
    EXPECT_EQ(list.FindPlcDriver(301), CPlcDriverList::defaultBinding());
    EXPECT_EQ(list.IsProtocolAvailable(301), 0);
    QList<quint16> types;
    list.ScanDrivers(nullptr, &types);
    EXPECT_FALSE(types.contains(301));

    // The type asked for becomes the current protocol even when no enabled plug-in answers.
    EXPECT_EQ(g_GetPlcAnswer(301, 1, nullptr), 0);
    EXPECT_EQ(g_ActProtocolType, 301);
    // The test plug-in answers 1000 plus the type it was asked with, so the result shows both that
    // it was reached and which number it received.
    EXPECT_EQ(g_GetPlcAnswer(102, 1, nullptr), 1102);
    // Only the low 16 bits choose the plug-in.
    EXPECT_EQ(g_GetPlcAnswer(0x10000 + 102, 1, nullptr), 1000 + 0x10000 + 102);
}

TEST_F(PlcRegistryTest, AFamilyNoProtocolNumbersAnswersThroughItsFirstProtocol)
{
    ASSERT_TRUE(addPlugin(QStringLiteral("PLC___three")));
    ASSERT_TRUE(addPlugin(QStringLiteral("PLC___extra")));
    ASSERT_TRUE(addPlugin(QStringLiteral("PLC___old")));
    CPlcDriverList list;
    // A type ending in 0 that is no protocol itself is passed on to an enabled protocol with the
    // same leading digits. 770 reaches the plug-in as 777 and gives 1777, not 1770; 771 shares
    // those digits but does not end in 0, so it gets no answer.
    const struct {
        int asked;
        int answer;
    } cases[] = {
        {770, 1777},                        // 777's family: 777 answers as itself
        {0x10000 + 770, 1000 + 0x10000 + 777},  // the high bits stay with the question
        {100, 1100},                        // a family type that is a protocol of its own
        {300, 0},                           // 301 is disabled: no family member
        {771, 0},                           // not a family type
    };
    for (const auto& c : cases)
        EXPECT_EQ(g_GetPlcAnswer(c.asked, 1, nullptr), c.answer) << c.asked;
}

TEST_F(PlcRegistryTest, NoListNoAnswer)
{
    EXPECT_EQ(g_GetPlcAnswer(100, 1, nullptr), 0);
}

TEST_F(PlcRegistryTest, SecondListRegistersOnlyTheNewFile)
{
    ASSERT_TRUE(addPlugin(QStringLiteral("PLC___three")));
    CPlcDriverList first;
    ASSERT_EQ(CPlcDriverList::entryCount(), 3);
    // Noted before the second list exists, to show that its scan leaves existing bindings in
    // place; pointers taken from the first list stay good.
    CPlcDriverDll* threeBinding = CPlcDriverList::entry(0)->binding;
    CPlcDriverDll* fallback = CPlcDriverList::defaultBinding();

    ASSERT_TRUE(addPlugin(QStringLiteral("PLC___extra")));
    {
        CPlcDriverList second;
        EXPECT_EQ(CPlcDriverList::instanceCount(), 2);
        const auto entries = plcEntries();
        ASSERT_EQ(entries.size(), 4);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(entries[i]->binding, threeBinding);
        // New entries go to the end of the table, so the indexes of the earlier ones do not move.
        EXPECT_EQ(entries[3]->fileName, QStringLiteral("PLC___extra.so"));
        // The table is shared: the first list finds a plug-in that only the second one's scan
        // registered.
        EXPECT_EQ(first.FindPlcDriver(777), entries[3]->binding);
        EXPECT_EQ(CPlcDriverList::defaultBinding(), fallback);
    }
    // The first list still holds the table.
    EXPECT_EQ(CPlcDriverList::entryCount(), 4);
    EXPECT_EQ(CPlcDriverList::instanceCount(), 1);
}

TEST_F(PlcRegistryTest, PluginsThatAreNoPluginsOrRefuseAreNotRegistered)
{
    ASSERT_TRUE(addPlugin(QStringLiteral("PLC___noversion")));
    ASSERT_TRUE(addPlugin(QStringLiteral("PLC___refusing")));
    // A one-byte file with a fitting name, which cannot be loaded as a module; it is skipped
    // without stopping the scan.
    ASSERT_TRUE(addFile(QStringLiteral("PLC___broken.so")));
    // Prefix and extension match regardless of case, and the entry keeps the name as spelled in
    // the folder.
    ASSERT_TRUE(addPlugin(QStringLiteral("PLC___extra"), QStringLiteral("plc___Mixed.SO")));
    CPlcDriverList list;
    const auto entries = plcEntries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0]->fileName, QStringLiteral("plc___Mixed.SO"));
    EXPECT_EQ(list.FindPlcDriver(501), CPlcDriverList::defaultBinding());
    EXPECT_EQ(list.FindPlcDriver(601), CPlcDriverList::defaultBinding());
}

TEST_F(PlcRegistryTest, ListsMadeWhileStartingUpDoNotScan)
{
    ASSERT_TRUE(addPlugin(QStringLiteral("PLC___three")));
    // Has to be set before the list is made, because the constructor does the scan. The default
    // binding is created all the same, so lookups work during start-up.
    m_host.starting = true;
    CPlcDriverList list;
    EXPECT_EQ(CPlcDriverList::entryCount(), 0);
    EXPECT_NE(CPlcDriverList::defaultBinding(), nullptr);
}

TEST_F(PlcRegistryTest, LanguageModuleNameFollowsTheLanguageCode)
{
    ASSERT_TRUE(addPlugin(QStringLiteral("PLC___three"), QStringLiteral("PLC___Servane.so")));
    const struct {
        const char* code;
        const char* name;
    } cases[] = {{"D", "PLCD__Servane.so"}, {"GB", "PLCGB_Servane.so"}, {"", "PLC___Servane.so"}};
    for (const auto& c : cases) {
        m_host.language = QString::fromLatin1(c.code);
        // The list ends with each pass and takes the table with it, so the next pass binds the
        // plug-in afresh with the new language code.
        CPlcDriverList list;
        ASSERT_EQ(CPlcDriverList::entryCount(), 3);
        const sPlcDriverEntry* e = CPlcDriverList::entry(0);
        // The plug-in answers with its own module: no separate language module.
        EXPECT_EQ(e->languageLoaded, 1);
        EXPECT_EQ(e->languageModuleName, QString());
        // The second version text repeats the module name handed to the plug-in, which makes the
        // name built from the code visible here.
        EXPECT_EQ(e->versionText2, QStringLiteral("v:") + QString::fromLatin1(c.name)) << c.code;
        QString dllName;
        // The DLL name is that of the plug-in file itself and does not change with the language.
        e->binding->GetDllName(&dllName);
        EXPECT_EQ(dllName, QStringLiteral("PLC___Servane.so"));
    }
}

}  // namespace
