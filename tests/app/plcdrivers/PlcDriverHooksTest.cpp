// The registry as the program uses it: the documents' driver lists, the main window's scan
// message, the PLC answers and the program information's rows.
#include "DocumentFixture.h"

#include "CDeviceDll.h"
#include "CDlgProgramInfo.h"
#include "CPlcDriverList.h"
#include "FrameFixtures.h"
#include "HostFunctions.h"
#include "LanguagePackList.h"
#include "MainFrameHooks.h"
#include "PlcDriverHooks.h"
#include "PlcDriverHost.h"
#include "PlcDriverInfo.h"
#include "TransferServices.h"

#include <QFile>
#include <QTreeWidget>

namespace {

// Runs the driver registry against a real plug-in copied into a temporary program folder, and
// looks at it from its users: the information dialog, a document, the main window's scan and the
// functions found by name. SetUp installs the hooks and points the application at that folder
// before any test opens a document. The hooks are global, so TearDown empties them and then checks
// that no driver list is left alive.
class PlcDriverHooksTest : public DocumentFixture {
protected:
    static void SetUpTestSuite() { testApp(); }
    void SetUp() override
    {
        DocumentFixture::SetUp();
        ASSERT_TRUE(m_program.isValid());
        // The folder holds this one file, so the counts in the tests depend on no other plug-in.
        ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_PLC_PLUGIN), m_program.filePath(QStringLiteral("PLC___three.so"))));
        installPlcDriverHooks();
        appContext().starting = false;
        // After the fixture: documents and lists now look into this folder.
        appContext().programFolder = m_program.path() + u'/';
    }
    void TearDown() override
    {
        transferServices() = TransferServices();
        mainFrameHooks() = MainFrameHooks();
        setPlcDriverInfoSource(nullptr);
        setPlcDriverHost(nullptr);
        DocumentFixture::TearDown();
        // Checked after the base class has finished, as documents hold driver lists too. A count
        // above zero means that someone still keeps one.
        EXPECT_EQ(CPlcDriverList::instanceCount(), 0);
    }
    QTemporaryDir m_program;
};

TEST_F(PlcDriverHooksTest, ProgramInformationListsThePlugins)
{
    // An empty folder for the language packs, so the driver rows are the ones that matter here.
    QTemporaryDir noPacks;
    CLanguageDllList languages(noPacks.path());
    {
        CDlgProgramInfo dialog(nullptr, &languages, noPacks.path());
        // The dialog fills its list step by step. Calling Step until it answers false completes
        // the list without an event loop.
        while (dialog.Step()) {
        }
        QStringList files, protocols;
        for (int i = 0; i < dialog.list()->topLevelItemCount(); ++i) {
            files.append(dialog.list()->topLevelItem(i)->text(1));
            protocols.append(dialog.list()->topLevelItem(i)->text(3));
        }
        EXPECT_TRUE(files.contains(QStringLiteral("PLC___three.so"))) << str(files.join(u','));
        for (const char* name : {"Protocol 100", "Protocol 102", "Protocol 103"})
            EXPECT_TRUE(protocols.contains(QString::fromLatin1(name))) << name;
        EXPECT_EQ(CPlcDriverList::instanceCount(), 1);
    }
    // Closing the window lets its list go.
    EXPECT_EQ(CPlcDriverList::instanceCount(), 0);
}

TEST_F(PlcDriverHooksTest, DocumentsBindThePluginsOfTheProgramFolder)
{
    auto doc = openDemo();
    ASSERT_TRUE(doc);
    // The functions called by name further down are given no document, so the active one has to be
    // set first.
    appContext().activeDocument = doc.get();
    // One plug-in file, three protocols: the count is of drivers, not of files.
    EXPECT_EQ(doc->plcDrivers().count(), 3);
    doc->plcDrivers().SetLastStation(7, 8);
    qint32 driver = 0, station = 0;
    doc->plcDrivers().GetLastStation(&driver, &station);
    EXPECT_EQ(driver, 7);
    EXPECT_EQ(station, 8);

    // Message 3026: the document's list names the enabled protocols.
    QStringList names;
    QList<quint16> types;
    ASSERT_TRUE(mainFrameHooks().scanPlcDrivers);
    EXPECT_EQ(mainFrameHooks().scanPlcDrivers(doc.get(), &names, &types), 0);
    EXPECT_EQ(types, (QList<quint16>{100, 102, 103}));

    // The document's answers and the functions plug-ins call by name.
    ASSERT_TRUE(transferServices().GetPlcAnswer);
    EXPECT_EQ(transferServices().GetPlcAnswer(102, 1, nullptr), 1102);
    // A number that belongs to no loaded driver answers 0 instead of failing.
    EXPECT_EQ(transferServices().GetPlcAnswer(4242, 1, nullptr), 0);
    for (const char* name : {"g_GetPlcAnswer", "g_GetPlcFormatString", "g_PcGetFromFormat", "g_PcGetDllName",
                             "g_PcGetDevAnswer", "g_GetPcInfo"})
        EXPECT_NE(hostFunction(name), nullptr) << name;
    using DevAnswer = int (*)(int, int*);
    // Starts at a value that shows whether the function wrote its result at all.
    int value = -1;
    // The lookup returns an untyped pointer, so the compiler can't check this signature. It must
    // match the function behind the name exactly.
    EXPECT_EQ(reinterpret_cast<DevAnswer>(hostFunction("g_PcGetDevAnswer"))(1, &value), 1);
    EXPECT_EQ(value, doc->currentDevice()->GetDescInt840());
    // Cleared while the document still exists, since it is destroyed at the end of this test.
    appContext().activeDocument = nullptr;
}

}  // namespace
