// The upload commands: the panel family detection over a scripted line, the family checks,
// and the VISU item upload a waiting page receives.
#include "DocumentFixture.h"

#include "AppContext.h"
#include "CDeviceDll.h"
#include "CDeviceDllList.h"
#include "CProjectTransfer.h"
#include "CUploadThread.h"
#include "DetectPanelType.h"
#include "DeviceFamilyNames.h"
#include "EventWait.h"
#include "InstallTransferCommands.h"
#include "MessageFormat.h"
#include "MainFrameHooks.h"
#include "ProgramGlobals.h"
#include "PanelTypes.h"
#include "PtyArguments.h"
#include "SerialPanel.h"
#include "SimPanelServer.h"
#include "SimulatedPanelPort.h"
#include "UploadedProjectStore.h"
#include "TestApplication.h"
#include "TransferServices.h"
#include "TransferState.h"
#include "TransferThreads.h"

#include <QDialog>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <deque>
#include <set>
#include <thread>

namespace {

// An unopenable file gives an empty array, which no expected content in these tests equals.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A line whose sends and answers come from a script.
class ScriptedLine final : public PanelLine {
public:
    // A handle to go on with. The failure cases put a negative error code here instead, and
    // detection then ends at the open.
    int openResult = 3;
    std::deque<int> sendResults;  // an empty script sends
    // When this script is empty, evaluate returns 1, which delivers the answer. A test of silence
    // therefore has to supply enough zeros.
    std::deque<int> evaluateResults;
    QByteArray answer;
    int sends = 0, closes = 0;
    // The parameters last set on the line, kept so that a test can check what detection asked for.
    sUnipComParameter applied{};

    void defaults(sUnipComParameter* p) override { std::memset(p, 0, sizeof *p); }
    int open(int) override { return openResult; }
    int setParameter(int, const sUnipComParameter& p) override
    {
        applied = p;
        return 0;
    }
    // Checks that each telegram is the same family question, "1880", then takes the next scripted
    // result. Once the script has run out, sends succeed with 0.
    int sendUser(int, int, const uint8_t* data, int length) override
    {
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(data), length), "1880");
        ++sends;
        if (sendResults.empty())
            return 0;
        const int r = sendResults.front();
        sendResults.pop_front();
        return r;
    }
    // Fills the buffer and the length just for result 1; for other results both stay untouched, as
    // there is no telegram to read. The caller's buffer has to hold the whole answer, which is 20
    // bytes when it comes from answerWith.
    int evaluate(int, uint8_t* data, sUnipTeleInfo* info) override
    {
        int r = 1;
        if (!evaluateResults.empty()) {
            r = evaluateResults.front();
            evaluateResults.pop_front();
        }
        if (r == 1) {
            std::memcpy(data, answer.constData(), size_t(answer.size()));
            info->length = int(answer.size());
        }
        return r;
    }
    void close(int) override { ++closes; }
};

// Builds a telegram of 20 zero bytes with the name written over them at the given position. As
// many bytes are replaced as are inserted, so the size stays 20 while the name fits: "QP-21 B" at
// 5 covers bytes 5 to 11.
QByteArray answerWith(int position, const char* name)
{
    QByteArray answer(20, '\0');
    answer.replace(position, int(std::strlen(name)), name);
    return answer;
}

class PanelDetection : public DocumentFixture {
protected:
    // Swaps the global model lists for two short ones, so that the results do not depend on which
    // models are known otherwise. The pacing callbacks count instead of sleeping, which makes the
    // tests fast and lets them check the exact waiting time.
    void SetUp() override
    {
        testApplication();
        DocumentFixture::SetUp();
        m_text = g_astrDevTEXT;
        m_graphics = g_astrDevGRAPHICS;
        g_astrDevTEXT = QStringList{"QP-21", "QP-31A"};
        g_astrDevGRAPHICS = QStringList{"QP-51", "QP-23"};
        pacing.wait = [this](int ms) { waited += ms; };
        pacing.tick = [this] { ++ticks; };
        std::memset(&block, 0, sizeof block);
        block.pcPort = 2;
        block.pcBaud = 9600;
        std::memcpy(block.lineFrame, "8E1", 4);
        block.stationNo = 7;
    }
    void TearDown() override
    {
        g_astrDevTEXT = m_text;
        g_astrDevGRAPHICS = m_graphics;
        DocumentFixture::TearDown();
    }
    // Captions of all recorded prompts, dialogs included, in the order they appeared.
    QStringList captions() const
    {
        QStringList list;
        for (const auto& prompt : prompts.prompts())
            list.append(prompt.caption);
        return list;
    }

    ScriptedLine line;
    DetectionPacing pacing;
    sUploadParams block{};
    // The sum of the milliseconds detection asked to wait, and the number of its ticks.
    int waited = 0, ticks = 0;
    QStringList m_text, m_graphics;
};

TEST_F(PanelDetection, APanelFoundAtTheFourthAttemptCounts)
{
    // Three sends fail and the fourth goes out; two polls then find nothing and the third brings
    // the answer. That is 500 ms for each of four attempts and 100 ms for each of two empty polls,
    // 2200 in all, with the line closed once.
    line.sendResults = {-1000, -1000, -1000, 0};
    line.evaluateResults = {0, 0, 1};
    line.answer = answerWith(5, "QP-21 B");
    EXPECT_EQ(DetectPanelType(block, line, pacing), 1);
    EXPECT_EQ(line.sends, 4);
    EXPECT_EQ(waited, 4 * 500 + 2 * 100);
    EXPECT_EQ(line.closes, 1);
    EXPECT_EQ(line.applied.mode, 'M');
    EXPECT_EQ(line.applied.variant, 'A');
    EXPECT_EQ(line.applied.teleTimeout, 3500);
    EXPECT_EQ(line.applied.baudRate, 9600);
    EXPECT_STREQ(line.applied.frame, "8E1");
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(PanelDetection, ModelNamesMatchWithoutBlanksAndTrailingLetters)
{
    // The result is 1 for a name of the text list, 2 for one of the graphics list and 0 for a name
    // in neither.
    const QStringList text = g_astrDevTEXT, graphics = g_astrDevGRAPHICS;
    EXPECT_EQ(PanelFamilyOfAnswer(answerWith(5, "QP-21 B"), text, graphics), 1);
    EXPECT_EQ(PanelFamilyOfAnswer(answerWith(5, "QP-31"), text, graphics), 1);   // the list's QP-31A
    EXPECT_EQ(PanelFamilyOfAnswer(answerWith(6, "QP-51 C"), text, graphics), 2);
    EXPECT_EQ(PanelFamilyOfAnswer(answerWith(6, "qp-51"), text, graphics), 0);   // case counts
    EXPECT_EQ(PanelFamilyOfAnswer(answerWith(5, "QP-99"), text, graphics), 0);
}

TEST_F(PanelDetection, FailuresEndWithTheirMessageAndNoHang)
{
    struct Case {
        int openResult;
        std::deque<int> sends;
        std::deque<int> evaluates;
        const char* caption;
    };
    // The cases fail at successive stages: the first two at the open, the third after ten refused
    // sends, the others while waiting for the answer. Each must return 0 and show exactly one
    // message.
    const Case cases[] = {
        {UnipErrPortLibrary, {}, {}, "Error 826"},
        {-1004, {}, {}, "Error 825"},
        {3, std::deque<int>(10, -1000), {}, "Error 15562"},
        {3, {}, {UnipResAck}, "Error 732"},  // an ACK alone would leave the line idle for ever
        {3, {}, {0, UnipResIdle}, "Error 732"},
        {3, {}, {-5}, "Error 732"},
    };
    for (const Case& c : cases) {
        prompts.clear();
        // A new object rather than a cleared one, so that no leftover results or counts reach the
        // next case.
        line = ScriptedLine();
        line.openResult = c.openResult;
        line.sendResults = c.sends;
        line.evaluateResults = c.evaluates;
        EXPECT_EQ(DetectPanelType(block, line, pacing), 0) << c.caption;
        EXPECT_EQ(captions(), QStringList{c.caption});
    }
    // Silence ends at the deadline.
    prompts.clear();
    line = ScriptedLine();
    // Far more empty polls than the deadline allows. If the script ran out, evaluate would fall
    // back to 1 and detection would see an answer.
    line.evaluateResults = std::deque<int>(100000, 0);
    pacing.deadlineMs = 50;
    // Here the wait really sleeps. At 5 ms a wait, the 50 ms deadline passes after roughly ten of
    // them, whatever duration detection asked for.
    pacing.wait = [](int) { std::this_thread::sleep_for(std::chrono::milliseconds(5)); };
    EXPECT_EQ(DetectPanelType(block, line, pacing), 0);
    EXPECT_EQ(captions(), QStringList{"Error 732"});
}

class UploadCommands : public PanelDetection {
protected:
    void SetUp() override
    {
        PanelDetection::SetUp();
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        // Where a simulated panel on a pseudo-terminal announces its memory.
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", dir.filePath(QStringLiteral("run")).toUtf8());
        projectTransferSteps().deviceFolder = QStringLiteral(VISTREL_BIN_DIR);
        projectTransferSteps().runUploadSheet = [this](CDeviceDllList& devices, sUploadParams* params) {
            sheetModels.append(devices.GetCurrentDevice()->GetModelName());
            params->pcPort = 1;
            return sheetAnswer;
        };
        installTransferCommands();
        // The commands make device lists of their own. This one keeps the library loaded for the
        // whole test, and with it the simulator setting made through it, since a library is loaded
        // once per process.
        keep = std::make_unique<CDeviceDllList>(QStringLiteral(VISTREL_BIN_DIR));
        keep->SelectDevice("dev___visu.so", "QP-62");
        ASSERT_TRUE(keep->GetCurrentDevice()->SetupSimulator(panel.path(), 0, 0));
    }
    void TearDown() override
    {
        // The simulator is switched back while keep still holds the device. After that the global
        // steps, services, hooks and parameters return to their defaults, and the environment is
        // restored before the base fixture goes.
        keep->GetCurrentDevice()->SetupSimulator(QString(), 0, 0);
        keep.reset();
        projectTransferSteps() = ProjectTransferSteps();
        transferServices() = TransferServices();
        transferThreads() = TransferThreads();
        mainFrameHooks() = MainFrameHooks();
        g_pUploadReceiver = nullptr;
        std::memset(&g_UploadParams, 0, sizeof g_UploadParams);
        qputenv("XDG_DATA_HOME", m_oldData);
        qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
        PanelDetection::TearDown();
    }

    QTemporaryDir panel;
    std::unique_ptr<CDeviceDllList> keep;
    QStringList sheetModels;
    // A test sets this to Rejected to act as a user who cancels the sheet.
    int sheetAnswer = QDialog::Accepted;
    QByteArray m_oldData, m_oldRuntime;
};

TEST_F(UploadCommands, AGraphicUploadMeetingATextPanelStartsNothing)
{
    // Detection reports a text panel, family 1, while the command expects a graphic one, family 2.
    // The mismatch must end in a message, with no thread and no running upload.
    projectTransferSteps().detectPanelType = [](const sUploadParams&) { return 1; };
    CProjectTransfer transfer;
    transfer.m_nExpectedFamily = 2;
    transfer.UploadPanel();
    EXPECT_EQ(sheetModels, QStringList{"QP-51"});
    ASSERT_EQ(captions(), QStringList{"Error 2356"});
    EXPECT_TRUE(prompts.prompts()[0].text.contains("GRAPHIC"));
    EXPECT_EQ(transfer.m_pUploadThread, nullptr);
    EXPECT_EQ(g_nRunningUploads.load(), 0);
}

TEST_F(UploadCommands, AGraphicPanelUploadOverEthernetComesBackAndIsStored)
{
    QTemporaryDir memory;
    // Each file holds its own original name, so after the upload renames it the content still
    // tells which file it was.
    for (const char* name : {"proj.pin", "proj.dat"}) {
        QFile file(QDir(memory.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name);
    }
    SimPanelServer server;
    SimPanelServer::Options options;
    options.folder = memory.path().toStdString();
    ASSERT_TRUE(server.start(options));
    ProgramSettings::writeInt(QStringLiteral("SimulatedPanel"), QStringLiteral("TcpPort"), server.port());
    registerSimulatedPanelPort();
    projectTransferSteps().runUploadSheet = [](CDeviceDllList&, sUploadParams* params) {
        params->pcPort = 600;
        params->ethernet = 1;
        std::strcpy(params->ipAddress, "127.0.0.1");
        return int(QDialog::Accepted);
    };
    // Fails the test if it is called: with ethernet set there is no serial line to question.
    projectTransferSteps().detectPanelType = [](const sUploadParams&) -> int {
        ADD_FAILURE() << "no serial detection over Ethernet";
        return 0;
    };
    QStringList opened;
    // Records the path instead of opening the project. The lambda refers to a local, and the
    // fixture's TearDown does not reset these steps, so the test puts them back itself before it
    // ends.
    uploadStoreSteps().openProject = [&opened](const QString& path) { opened.append(path); };
    const QString saved = g_sSaveOpenDir;
    g_sSaveOpenDir = dir.filePath(QStringLiteral("projects/"));
    // The path a user would enter. Its last part becomes both the project folder and the base
    // name, so "proj.pin" ends up as "Line4/Uploaded/Line4.pin".
    prompts.answerText(g_sSaveOpenDir + QStringLiteral("Line4"));

    CProjectTransfer transfer;
    transfer.m_nExpectedFamily = 2;
    transfer.UploadPanel();
    ASSERT_TRUE(transfer.m_pUploadThread);
    // Attached before events run again, so the end of the thread cannot be missed.
    QSignalSpy finished(transfer.m_pUploadThread, &CUploadThread::finished);
    ASSERT_TRUE(finished.wait(EventWaitMs));
    const QString uploaded = g_sSaveOpenDir + QStringLiteral("Line4/Uploaded/");
    EXPECT_EQ(fileBytes(uploaded + "Line4.pin"), "proj.pin");
    EXPECT_EQ(fileBytes(uploaded + "Line4.dat"), "proj.dat");
    EXPECT_EQ(opened, QStringList{uploaded + "Line4.pin"});
    EXPECT_EQ(captions(), (QStringList{"Note 830", loadText(8720)}));
    uploadStoreSteps() = UploadStoreSteps();
    g_sSaveOpenDir = saved;
    server.stop();
}

// The simulated panel on a pseudo-terminal answers the family question as a QP-51 does, and
// the upload over the COM port ends with the files in the folder the user names.
class ComPortUpload : public UploadCommands {
protected:
    void SetUp() override
    {
        // The base setup installs a sheet of its own, so it has to run before the replacement
        // below.
        UploadCommands::SetUp();
        projectTransferSteps().runUploadSheet = [](CDeviceDllList&, sUploadParams* params) {
            // The upload sheet's defaults.
            params->pcPort = Com;
            params->pcBaud = 57600;
            std::memcpy(params->lineFrame, "8N1", 4);
            params->stationNo = 1;
            return int(QDialog::Accepted);
        };
        uploadStoreSteps().openProject = [this](const QString& path) { opened.append(path); };
        m_saved = g_sSaveOpenDir;
        g_sSaveOpenDir = dir.filePath(QStringLiteral("projects/"));
    }
    void TearDown() override
    {
        // The panel stops and the port mapping is cleared before the rest. The store steps are
        // reset because their lambda refers to this fixture.
        simulated.stop();
        UnipSetComDevice(Com, nullptr);
        uploadStoreSteps() = UploadStoreSteps();
        g_sSaveOpenDir = m_saved;
        UploadCommands::TearDown();
    }
    // `simpanel --pty --folder <memory> [more]`, read as simpanel reads its command line, on
    // COM5 as the README maps it in the settings.
    void startPanel(const QString& memory, std::vector<std::string> more = {})
    {
        SerialPanel::Options options;
        // Set before the arguments are read, so it acts as a default: a "--type" among the
        // additional arguments replaces it.
        setPanelType(&options, 0x51);
        std::vector<std::string> arguments = {"--pty", "--folder", memory.toStdString()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        std::string error;
        ASSERT_TRUE(parsePtyArguments(arguments, &options, &error)) << error;
        // The device path written to the settings comes from the started panel, so the start
        // cannot move below that line.
        ASSERT_TRUE(simulated.start(options));
        ProgramSettings::writeString(QStringLiteral("ComPorts"), QStringLiteral("COM5"),
                                     QString::fromStdString(simulated.devicePath()));
    }
    // Runs the upload command of a graphic panel (or of a text panel) to its end.
    void upload(int family = 2)
    {
        CProjectTransfer transfer;
        transfer.m_nExpectedFamily = family;
        transfer.UploadPanel();
        // On failure the recorded captions say why no upload started. The ASSERT leaves just this
        // helper, so the caller's own expectations still run.
        ASSERT_TRUE(transfer.m_pUploadThread) << str(captions().join(u','));
        QSignalSpy finished(transfer.m_pUploadThread, &CUploadThread::finished);
        ASSERT_TRUE(finished.wait(EventWaitMs));
    }

    // A panel memory holding a project's two files.
    QString panelMemory()
    {
        const QString memory = dir.filePath(QStringLiteral("panel-memory"));
        QDir().mkpath(memory);
        // The content of each file is its name, which lets a test recognise it after the rename.
        for (const char* name : {"proj.pin", "proj.dat"}) {
            QFile file(QDir(memory).filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(name);
        }
        return memory;
    }

    // Has to agree with the "COM5" key that startPanel and the test of the missing port write to
    // the settings.
    static constexpr int Com = 5;
    SerialPanel simulated;
    QStringList opened;
    QString m_saved;
};

TEST_F(ComPortUpload, TheFilesComeFromThePanelsOwnFolder)
{
    const QString memory = panelMemory();
    startPanel(memory);
    // Queued in advance; the prompt that takes it appears while upload runs the event loop.
    prompts.answerText(g_sSaveOpenDir + QStringLiteral("Line5"));
    upload();
    const QString uploaded = g_sSaveOpenDir + QStringLiteral("Line5/Uploaded/");
    EXPECT_EQ(fileBytes(uploaded + "Line5.pin"), "proj.pin");
    EXPECT_EQ(fileBytes(uploaded + "Line5.dat"), "proj.dat");
    // The store step opens the project once, by its ".pin" file.
    EXPECT_EQ(opened, QStringList{uploaded + "Line5.pin"});
    EXPECT_EQ(captions(), (QStringList{"Note 830", loadText(8720)}));
    EXPECT_EQ(prompts.prompts()[0].type & MessageBox::IconMask, MessageBox::IconInformation);
}

// `simpanel --pty --type 33` is a QP-21 through and through: the text panel's upload takes
// it, and the graphic panel's refuses it as no graphic panel.
TEST_F(ComPortUpload, ASimulatedTextPanelServesTheTextPanelsUpload)
{
    // The type is decimal here: 33 is 0x21, the hardware id of the QP-21, and it replaces the
    // fixture's 0x51.
    startPanel(panelMemory(), {"--type", "33"});
    prompts.answerText(g_sSaveOpenDir + QStringLiteral("Text1"));
    upload(1);
    const QString uploaded = g_sSaveOpenDir + QStringLiteral("Text1/Uploaded/");
    EXPECT_EQ(fileBytes(uploaded + "Text1.pin"), "proj.pin");
    EXPECT_EQ(opened, QStringList{uploaded + "Text1.pin"});
    EXPECT_EQ(captions(), (QStringList{"Note 830", loadText(8720)}));

    // Drops the prompts of the first upload, so that the refusal below is checked alone. The same
    // panel is still running and now meets a command that expects family 2.
    prompts.clear();
    CProjectTransfer graphic;
    graphic.m_nExpectedFamily = 2;
    graphic.UploadPanel();
    EXPECT_EQ(graphic.m_pUploadThread, nullptr);
    ASSERT_EQ(captions(), QStringList{"Error 2356"});
    EXPECT_TRUE(prompts.prompts()[0].text.contains("GRAPHIC"));
}

// A COM port whose simulated panel has ended: the box names the port, its device and why
// it cannot be used, with every insert in place.
TEST_F(ComPortUpload, APortWithoutItsPanelSaysWhichPortAndWhy)
{
    // Nothing is created under this name, so the settings map COM5 to a device that does not
    // exist.
    const QString gone = dir.filePath(QStringLiteral("ended-pty"));
    ProgramSettings::writeString(QStringLiteral("ComPorts"), QStringLiteral("COM5"), gone);
    CProjectTransfer transfer;
    transfer.m_nExpectedFamily = 2;
    transfer.UploadPanel();
    EXPECT_EQ(transfer.m_pUploadThread, nullptr);
    ASSERT_EQ(captions(), QStringList{"Error 825"});
    const QString text = prompts.prompts()[0].text;
    // Checked in three parts: the text starts with message 825 carrying the error number, then it
    // has to name the port with its device, and then the reason.
    EXPECT_TRUE(text.startsWith(formatMessage(loadText(825), {int(UnipErrNoComPort)}))) << str(text);
    EXPECT_TRUE(text.contains(QStringLiteral("COM5 (%1)").arg(gone))) << str(text);
    EXPECT_TRUE(text.contains(loadText(53850))) << str(text);  // the file or folder does not exist
}

// A cancelled history upload and a cancelled VISU upload leave nothing behind: the panel
// upload after each is a panel upload of its own, stored where the user says and handed to
// the main window, with no question where history files go.
TEST_F(ComPortUpload, AnUploadAfterACancelledHistoryOrVisuUploadStartsFromItsOwnParameters)
{
    std::unique_ptr<CVisuDoc> document = openDemo();
    ASSERT_TRUE(document);
    const QString savedProjects = appContext().projectsFolder;
    appContext().projectsFolder = dir.filePath(QStringLiteral("Projects"));
    startPanel(panelMemory());
    // A copy of the fixture's accepting sheet, taken before the loop replaces the step, so that
    // the second sheet of each case can still use it.
    const auto accepted = projectTransferSteps().runUploadSheet;
    struct Case {
        const char* cancelled;
        std::function<void()> start;
    };
    const Case cases[] = {
        {"history", [&] { transferServices().UploadHistory(document.get()); }},
        {"VISU",
         [] {
             CProjectTransfer visu;
             visu.m_nExpectedFamily = 3;
             visu.UploadVisu();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cancelled);
        int sheets = 0;
        // The first sheet of a case is cancelled and later ones are accepted: sheets is 0 at the
        // first call, which rejects, and 1 at the second, which passes on to the saved sheet.
        projectTransferSteps().runUploadSheet = [&](CDeviceDllList& devices, sUploadParams* block) {
            return sheets++ == 0 ? int(QDialog::Rejected) : accepted(devices, block);
        };
        c.start();
        // Proves that the command really got as far as its sheet; otherwise the case would say
        // nothing about cancelling.
        ASSERT_EQ(sheets, 1);
        prompts.clear();
        opened.clear();
        // A name for each case, "Afterhistory" and "AfterVISU", keeps the second from finding the
        // files of the first.
        const QString name = QStringLiteral("After%1").arg(c.cancelled);
        prompts.answerText(g_sSaveOpenDir + name);
        upload();
        const QString uploaded = g_sSaveOpenDir + name + QStringLiteral("/Uploaded/");
        EXPECT_EQ(fileBytes(uploaded + name + ".pin"), "proj.pin");
        EXPECT_EQ(opened, QStringList{uploaded + name + ".pin"});
        EXPECT_EQ(captions(), (QStringList{"Note 830", loadText(8720)}));
        // Neither a history folder at the root nor one in the demo's project may appear, as either
        // would mean the panel upload had taken over history parameters.
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/History")));
        EXPECT_FALSE(QFileInfo::exists(appContext().projectsFolder + QStringLiteral("/Demo/History")));
    }
    appContext().projectsFolder = savedProjects;
}

// A history upload goes to its project's history folder; a name that would put it anywhere
// else (none, absolute, "..") is refused with a message before anything is asked or written.
TEST_F(UploadCommands, AHistoryUploadStaysInsideTheProjectsFolder)
{
    const QString saved = appContext().projectsFolder;
    appContext().projectsFolder = dir.filePath(QStringLiteral("Projects"));
    EXPECT_EQ(HistoryFolderOrRefuse(QStringLiteral("Plant")), appContext().projectsFolder + "/Plant/History");
    EXPECT_TRUE(prompts.prompts().isEmpty());
    // The last name shows why the whole path has to be resolved: "Plant/../.." enters the folder,
    // returns to the projects folder and then leaves it.
    for (const char* name : {"", "/etc", "../Plant", "Plant/../.."}) {
        prompts.clear();
        EXPECT_TRUE(HistoryFolderOrRefuse(QString::fromUtf8(name)).isEmpty()) << name;
        ASSERT_EQ(captions(), QStringList{"Error 81309"}) << name;
        EXPECT_TRUE(prompts.prompts()[0].text.contains(appContext().projectsFolder)) << str(prompts.prompts()[0].text);
    }
    // Without a project the command asks nothing and starts nothing.
    prompts.clear();
    // With no document there is no project name, which gives the same refusal as an empty one,
    // before a sheet is shown.
    transferServices().UploadHistory(nullptr);
    EXPECT_TRUE(sheetModels.isEmpty());
    EXPECT_EQ(captions(), QStringList{"Error 81309"});
    EXPECT_EQ(g_nRunningUploads.load(), 0);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/History")));
    appContext().projectsFolder = saved;
}

// Every model of our device libraries answers as simpanel's --type of its hardware id says.
TEST(SimulatedPanelTypes, EveryModelOfOurLibrariesIsTheTypeItsHardwareIdNames)
{
    CDeviceDllList devices{QStringLiteral(VISTREL_BIN_DIR)};
    // Binds the entries first, as the loop reads each one's binding and requires it to be there.
    devices.BindAll();
    ASSERT_GT(devices.count(), 0);
    // Collects the types whose own model name turned up in a library. The first loop shows that
    // each library model has a type of the same family; the second uses this set for the other
    // direction, that each type in the table stands for a model the libraries have.
    std::set<int> seen;
    for (int i = 0; i < devices.count(); ++i) {
        const CDeviceDll* device = devices.entry(i).binding.get();
        ASSERT_TRUE(device);
        const QString name = device->GetModelName();
        const PanelTypeModel* model = panelModelOfType(device->GetDescInt12());
        ASSERT_TRUE(model) << str(name);
        EXPECT_EQ(model->family, device->GetDeviceType()) << str(name);
        // The first model of each type speaks for it, as the libraries list them.
        if (QString::fromStdString(model->model) == name)
            seen.insert(model->type);
    }
    for (const PanelTypeModel& model : panelTypeModels())
        EXPECT_TRUE(seen.count(model.type)) << model.model;
    SerialPanel::Options options;
    std::string error;
    // An unknown type is refused, and the error lists the known ones, here recognised by the entry
    // for 0x21.
    EXPECT_FALSE(parsePtyArguments({"--pty", "--type", "0x99"}, &options, &error));
    EXPECT_NE(error.find("0x21 QP-21"), std::string::npos) << error;
}

// A failure is an error box, and it says what the library looked for and where.
TEST_F(ComPortUpload, APanelWithoutMemoryFailsWithAnErrorNamingWhatIsMissing)
{
    const QString memory = dir.filePath(QStringLiteral("gone"));
    startPanel(memory);
    // The folder goes after the panel has started, so the port and the family question still work.
    // The helper requires a started thread, which places the failure in the transfer itself and
    // not in the checks before it.
    QDir(memory).removeRecursively();
    upload();
    ASSERT_EQ(captions(), QStringList{"Error 825"});
    const auto& box = prompts.prompts()[0];
    EXPECT_EQ(box.type & MessageBox::IconMask, MessageBox::IconError);
    // The message carries the library's result, -2, and further on the port with its device and
    // the folder that is gone.
    EXPECT_TRUE(box.text.startsWith(formatMessage(loadText(825), {FormatArg(-2)}))) << str(box.text);
    EXPECT_TRUE(box.text.contains(QStringLiteral("COM5 (%1)").arg(QString::fromStdString(simulated.devicePath()))))
        << str(box.text);
    EXPECT_TRUE(box.text.contains(memory)) << str(box.text);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(UploadCommands, AWaitingPageReceivesTheItemItAskedFor)
{
    QFile file(panel.filePath("PASSWORD.DAT"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("users");
    // Closed so that the content is on disk before the device library reads it.
    file.close();
    QObject page;
    g_pUploadReceiver = &page;
    std::unique_ptr<CVisuDoc> document = openDemo();
    QList<QPair<int, QString>> done;
    QByteArray received;
    // The file is read inside the callback because the upload folder is removed once the page has
    // taken its item, as the last expectation checks.
    transferServices().UploadVisuProject(document.get(), "PASSWORD_DAT", [&](int status, const QString& folder) {
        done.append({status, folder});
        received = fileBytes(folder + "/PASSWORD.DAT");
    });
    EXPECT_EQ(sheetModels, QStringList{"QP-62"});
    // The callback comes through the event loop, so it is awaited; a second call would be caught
    // by the size as well if it came in time.
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, EventWaitMs);
    EXPECT_EQ(done[0].first, 0);
    EXPECT_EQ(received, "users");
    EXPECT_EQ(captions(), QStringList{"Note 830"});
    // The page took it: nothing is left to store.
    QTRY_COMPARE_WITH_TIMEOUT(g_nRunningUploads.load(), 0, EventWaitMs);
    EXPECT_FALSE(QFileInfo::exists(done[0].second));
}

TEST_F(UploadCommands, ACancelledSheetTellsTheWaitingPage)
{
    QObject page;
    g_pUploadReceiver = &page;
    sheetAnswer = QDialog::Rejected;
    QList<int> done;
    transferServices().UploadVisuProject(nullptr, "PASSWORD_DAT", [&](int status, const QString&) { done.append(status); });
    // Checked without running events: a cancelled sheet calls back with -1 before the command
    // returns, so the page is not left waiting. No document is needed to get that far.
    EXPECT_EQ(done, QList<int>{-1});
    EXPECT_EQ(g_nRunningUploads.load(), 0);
}

}  // namespace
