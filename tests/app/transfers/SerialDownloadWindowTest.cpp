// The generated demo through the download thread and its progress window over COM1: the
// device library hands the download to the program's serial session, which talks to our
// simulated panel on a pseudo-terminal that the settings file maps to COM1.
#include "EventWait.h"
#include "DocumentFixture.h"

#include "CDeviceDll.h"
#include "CDownloadThread.h"
#include "CodeGeneratorServices.h"
#include "CommandIds.h"
#include "CUpdateDatabase.h"
#include "Linvar.h"
#include "MainFrameHooks.h"
#include "MaintenanceServices.h"
#include "ProjectCodeGenerator.h"
#include "SerialDownloadExports.h"
#include "SerialDownloadHost.h"
#include "SerialPanel.h"
#include "TestApplication.h"
#include "TransferState.h"

#include <QSignalSpy>

#include <cstring>

namespace {

// A file that cannot be opened reads as an empty array, so a caller cannot tell a missing file
// from an empty one.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SerialDownloadWindow : public DocumentFixture {
protected:
    // The generator and the update step are installed before a test opens the demo, because a
    // project gets its generator while it is being loaded.
    void SetUp() override
    {
        testApplication();
        DocumentFixture::SetUp();
        installCodeGenerator();
        maintenanceServices().RunUpdateDatabase = RunDocumentUpdate;
        installSerialDownload();
    }
    // The services and hooks are process-wide, so each goes back to its default-constructed state
    // here; otherwise the next test in the same process would inherit them. The document is
    // released before the base fixture is taken down.
    void TearDown() override
    {
        panel.stop();
        UnipSetComDevice(1, nullptr);
        serialdownload::setEnvironment(nullptr);
        codeGeneratorServices() = CodeGeneratorServices();
        maintenanceServices() = MaintenanceServices();
        mainFrameHooks() = MainFrameHooks();
        g_bTransferFinished = 0;
        document.reset();
        DocumentFixture::TearDown();
    }
    std::unique_ptr<CVisuDoc> document;
    SerialPanel panel;
};

TEST_F(SerialDownloadWindow, TheGeneratedDemoReachesThePanelOverCom1)
{
    document = openDemo();
    ASSERT_TRUE(document && document->codeGenerator());
    CDeviceDll* device = document->currentDevice();
    ASSERT_TRUE(device && device->IsInitialised());
    ASSERT_TRUE(device->SetupSimulator(QString(), 0, 0));
    ASSERT_TRUE(document->runCommand(Cmd::Generate));
    auto* generator = dynamic_cast<ProjectCodeGenerator*>(document->codeGenerator());
    ASSERT_TRUE(generator);
    // What goes: every generated area that is no driver area (the project expects no version).
    QStringList expected;
    // An area counts when its number and state are both non-zero and bit 0 of its attribute is
    // clear: attribute 2 passes, attribute 3 is left out.
    for (auto* list : {&generator->document().applicationAreas(), &generator->document().bankAreas()})
        for (const sMemoryArea& a : *list)
            if (a.number != 0 && a.state != 0 && !(a.attribute & 1))
                expected.append(QString::fromLatin1(a.name) + ".VDD");
    // Without this check an empty list would let the comparison loop at the end pass without
    // having compared a file.
    ASSERT_FALSE(expected.isEmpty());

    QTemporaryDir memory;
    SerialPanel::Options options;
    options.folder = memory.path().toStdString();
    options.panelType = device->GetDescInt12();
    std::string error;
    // The panel has to run before the settings are written, as the path of its pseudo-terminal is
    // asked from the started panel.
    ASSERT_TRUE(panel.start(options, &error)) << error;
    // The program finds the panel through its settings file's COM-port map.
    ProgramSettings::writeString("ComPorts", "COM1", QString::fromStdString(panel.devicePath()));
    ProgramSettings::writeString("UnipChannel1", "TeleTimeout", "100");
    ProgramSettings::writeInt("ProjectDownload", "ConfigDelay", 20);
    ProgramSettings::writeInt("ProjectDownload", "ConfigRepeat", 1);

    sDownloadParams params{};
    params.useCallback = 1;
    params.pcPort = 1;
    params.downloadBaud = 57600;
    params.stationNo = 1;
    params.panelBaud = 19200;
    // Four bytes are the three characters and the terminating zero.
    std::memcpy(params.lineFrame, "8E1", 4);
    params.one = 1;
    CDownloadThread* thread = CDownloadThread::Start(document.get(), params);
    ASSERT_TRUE(thread && thread->window());
    // The spy is attached before the event loop runs again. Its wait then spins that loop, which
    // lets the progress window work while the transfer runs, and gives up after EventWaitMs.
    QSignalSpy spy(thread, &CDownloadThread::finished);
    ASSERT_TRUE(spy.wait(EventWaitMs));
    QStringList captions;
    for (const auto& prompt : prompts.prompts())
        captions.append(prompt.caption);
    // The whole list is compared, so an additional prompt fails the test just as a missing one
    // does.
    EXPECT_EQ(captions, QStringList{"Note 714"});
    EXPECT_TRUE(panel.errors().empty());
    EXPECT_EQ(panel.downloadsCompleted(), 1);
    for (const QString& name : expected)
        EXPECT_EQ(contentOf(memory.filePath(name)), contentOf(document->GetProjectFolder() + name)) << str(name);
}

}  // namespace
