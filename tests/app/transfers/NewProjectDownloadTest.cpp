// New projects as File › New makes them: each family generates without a picture warning,
// and a VISU project finds its driver image, keeps its version and reaches the simulated
// panel over COM1 with and without the panel's system files.
#include "EventWait.h"
#include "DocumentFixture.h"

#include "CDeviceDll.h"
#include "CDeviceDllList.h"
#include "CDownloadDlg.h"
#include "CDownloadThread.h"
#include "CUpdateDatabase.h"
#include "CodeGeneratorServices.h"
#include "CommandIds.h"
#include "DownloadCommand.h"
#include "Linvar.h"
#include "GenerateCommand.h"
#include "MainFrameHooks.h"
#include "MaintenanceServices.h"
#include "ProjectCodeGenerator.h"
#include "QtUserPrompts.h"
#include "SerialDownloadExports.h"
#include "SerialDownloadHost.h"
#include "SerialPanel.h"
#include "SimPanelServer.h"
#include "SimulatedPanelPort.h"
#include "TargetSystemChoice.h"
#include "TestApplication.h"
#include "TransferState.h"
#include "UserPrompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <cstring>

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class NewProjectDownload : public DocumentFixture {
protected:
    void SetUp() override
    {
        testApplication();
        DocumentFixture::SetUp();
        appContext().projectsFolder = dir.path() + u'/';
        m_starting = appContext().starting;
        appContext().starting = false;  // File › New in the running program
        installCodeGenerator();
        maintenanceServices().RunUpdateDatabase = RunDocumentUpdate;
        installSerialDownload();
    }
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
        appContext().projectsFolder.clear();
        appContext().starting = m_starting;
        DocumentFixture::TearDown();
    }
    static int choiceOf(const QString& model)
    {
        CDeviceDllList list(QStringLiteral(VISTREL_BIN_DIR));
        list.BindAll();
        int index = 0;
        for (int i = 0; i < list.count(); ++i) {
            CDeviceDll* device = list.entry(i).binding.get();
            if (!IsUsableDevice(device))
                continue;
            if (device->GetModelName() == model)
                return index;
            ++index;
        }
        ADD_FAILURE() << "no model " << str(model);
        return -1;
    }
    // File › New with the name and the model as the answers.
    void newProject(const QString& model)
    {
        document.reset();
        prompts.answerText(dir.filePath(model + QStringLiteral(".mdb")));
        prompts.answerChoice(choiceOf(model));
        document = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
        ASSERT_TRUE(document->OnNewDocument()) << str(model);
        ASSERT_TRUE(document->codeGenerator());
    }
    ProjectCodeGenerator& generator() { return *dynamic_cast<ProjectCodeGenerator*>(document->codeGenerator()); }
    // The generated areas a download sends: system areas only with the system files.
    QStringList sentAreas(bool withSystemFiles)
    {
        QStringList names;
        for (auto* list : {&generator().document().applicationAreas(), &generator().document().bankAreas()})
            for (const sMemoryArea& a : *list)
                if (a.number != 0 && a.state != 0 && (withSystemFiles || !(a.attribute & 1)))
                    names.append(QString::fromLatin1(a.name) + QStringLiteral(".VDD"));
        names.sort();
        return names;
    }
    // The panel of the project's type unless another is given.
    void startPanel(QTemporaryDir& memory, int panelType = -1)
    {
        panel.stop();
        SerialPanel::Options options;
        options.folder = memory.path().toStdString();
        options.panelType = panelType >= 0 ? panelType : document->currentDevice()->GetDescInt12();
        std::string error;
        ASSERT_TRUE(panel.start(options, &error)) << error;
        ProgramSettings::writeString("ComPorts", "COM1", QString::fromStdString(panel.devicePath()));
        ProgramSettings::writeString("UnipChannel1", "TeleTimeout", "100");
        ProgramSettings::writeInt("ProjectDownload", "ConfigDelay", 20);
        ProgramSettings::writeInt("ProjectDownload", "ConfigRepeat", 1);
    }
    // A download over COM1 as the download sheet would start it.
    void downloadOverCom1()
    {
        sDownloadParams params{};
        params.useCallback = 1;
        params.pcPort = 1;
        params.downloadBaud = 57600;
        params.stationNo = 1;
        params.panelBaud = 19200;
        std::memcpy(params.lineFrame, "8E1", 4);
        params.one = 1;
        params.systemVersion = int(generator().document().driverVersion());
        CDownloadThread* thread = CDownloadThread::Start(document.get(), params);
        ASSERT_TRUE(thread && thread->window());
        QSignalSpy spy(thread, &CDownloadThread::finished);
        if (!spy.wait(EventWaitMs)) {
            thread->window()->cancelButton()->click();  // a hung session ends before the fixture goes
            spy.wait(EventWaitMs);
            FAIL() << "the download did not end";
        }
    }
    QStringList panelFiles(const QTemporaryDir& memory)
    {
        QStringList names = QDir(memory.path()).entryList({QStringLiteral("*.VDD")}, QDir::Files);
        names.sort();
        return names;
    }

    std::unique_ptr<CVisuDoc> document;
    SerialPanel panel;
    bool m_starting = false;
};

TEST_F(NewProjectDownload, EveryFamilyGeneratesWithoutAPictureWarning)
{
    const QString missingPicture = loadText(51726).section(u'%', 0, 0);
    ASSERT_FALSE(missingPicture.isEmpty());
    for (const char* model : {"QP-21", "QP-51", "QP-60", "rv-14"}) {
        SCOPED_TRACE(model);
        newProject(QString::fromLatin1(model));
        output.lines.clear();
        // Also a text or graphic panel's, which has no error page to choose: it can go to the panel.
        EXPECT_EQ(OnGenerateCode(*document), 0) << str(output.lines.join(u'\n'));
        EXPECT_EQ(linesWith(missingPicture), 0) << str(output.lines.join(u'\n'));
    }
}

TEST_F(NewProjectDownload, AVisuProjectGoesToThePanelWithAndWithoutItsSystemFiles)
{
    newProject(QStringLiteral("QP-60"));
    ASSERT_TRUE(document->runCommand(Cmd::Generate));
    ASSERT_EQ(PrepareDriverFiles(*document), 0) << str(output.lines.join(u'\n'));
    // The shipped image's date is the project's driver version, also in the index.
    EXPECT_EQ(generator().document().driverVersion(), 0x1A010Fu);
    const QByteArray index = contentOf(document->GetProjectFolder() + QStringLiteral("MemoryAreas.sys"));
    ASSERT_GE(index.size(), 33);
    EXPECT_EQ(index.right(33).mid(7, 3).toHex(), "1a010f");
    const QStringList withSystem = sentAreas(true);
    ASSERT_TRUE(withSystem.contains(QStringLiteral("SYSTEM.VDD"))) << str(withSystem.join(u' '));

    // The panel's other version asks; Yes sends the system files too, No leaves them out.
    struct Case {
        int answer;
        bool withSystemFiles;
    };
    int downloads = 0;
    for (const Case& c : {Case{Answer::Yes, true}, Case{Answer::No, false}}) {
        SCOPED_TRACE(c.answer);
        QTemporaryDir memory;
        startPanel(memory);
        prompts.answer(c.answer);
        downloadOverCom1();
        EXPECT_TRUE(panel.errors().empty());
        EXPECT_EQ(panel.downloadsCompleted(), ++downloads);
        EXPECT_EQ(panelFiles(memory), sentAreas(c.withSystemFiles));
        for (const QString& name : panelFiles(memory))
            EXPECT_EQ(contentOf(memory.filePath(name)), contentOf(document->GetProjectFolder() + name)) << str(name);
    }
}

// The program's own message boxes: another panel type, then another driver version. The
// session asks only while its progress window is active, so the new window and the window
// a box leaves must be active without a window manager's help (run it on xcb under
// xvfb-run too, where no one else activates them).
TEST_F(NewProjectDownload, TheProgramsOwnBoxesAskEveryQuestionOfTheDownload)
{
    newProject(QStringLiteral("QP-60"));
    ASSERT_TRUE(document->runCommand(Cmd::Generate));
    ASSERT_EQ(PrepareDriverFiles(*document), 0);
    QTemporaryDir memory;
    startPanel(memory, 0x51);
    QtUserPrompts boxes;
    setUserPrompts(&boxes);
    QStringList asked;
    QTimer answering;
    answering.setInterval(20);
    QStringList told;
    QStringList progressShown;  // the progress window's status line at each question
    QObject::connect(&answering, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
            asked.append(box->text());
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* progress = qobject_cast<CDownloadDlg*>(window); progress && progress->isVisible())
                    progressShown.append(progress->statusText());
            yes->click();
        } else if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            told.append(box->text());
            ok->click();
        }
    });
    answering.start();
    downloadOverCom1();
    answering.stop();
    setUserPrompts(&prompts);
    ASSERT_EQ(asked.size(), 2) << str(asked.join(u'\n'));
    EXPECT_EQ(asked[0], loadText(706));
    EXPECT_EQ(told, QStringList{loadText(714)});
    // The step's text stays while the step runs, though the session names it only once.
    EXPECT_EQ(progressShown, QStringList(2, loadText(709)));
    EXPECT_EQ(panel.downloadsCompleted(), 1);
    EXPECT_EQ(panelFiles(memory), sentAreas(true));
}

TEST_F(NewProjectDownload, AVisuProjectGoesToThePanelOverEthernet)
{
    newProject(QStringLiteral("QP-60"));
    ASSERT_TRUE(document->runCommand(Cmd::Generate));
    ASSERT_EQ(PrepareDriverFiles(*document), 0);
    const QString project = document->GetProjectFolder();
    const QStringList generated = QDir(project).entryList({QStringLiteral("*.VDD")}, QDir::Files, QDir::Name);
    ASSERT_TRUE(generated.contains(QStringLiteral("SYSTEM.VDD")));

    CDeviceDll* device = document->currentDevice();
    ASSERT_TRUE(device->SetupSimulator(QString(), 0, 0));
    QTemporaryDir memory;
    SimPanelServer server;
    SimPanelServer::Options options;
    options.folder = memory.path().toStdString();
    ASSERT_TRUE(server.start(options));
    ProgramSettings::writeInt(QStringLiteral("SimulatedPanel"), QStringLiteral("TcpPort"), server.port());
    registerSimulatedPanelPort();
    sDownloadParams params{};
    params.useCallback = 1;
    params.pcPort = 600;
    params.ethernet = 1;
    std::strcpy(params.ipAddress, "127.0.0.1");
    CDownloadThread* thread = CDownloadThread::Start(document.get(), params);
    ASSERT_TRUE(thread && thread->window());
    QSignalSpy spy(thread, &CDownloadThread::finished);
    ASSERT_TRUE(spy.wait(EventWaitMs));
    server.stop();
    EXPECT_EQ(QDir(memory.path()).entryList({QStringLiteral("*.VDD")}, QDir::Files, QDir::Name), generated);
    for (const QString& name : generated)
        EXPECT_EQ(contentOf(memory.filePath(name)), contentOf(project + name)) << str(name);
}

}  // namespace
