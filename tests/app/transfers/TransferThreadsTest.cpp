// The download and upload threads over the demo project and our simulated panel (the
// folder flavour): messages, slots, the hand-over of an upload to the store step.
#include "DocumentFixture.h"

#include "CDeviceDll.h"
#include "CommandIds.h"
#include "CUpdateDatabase.h"
#include "EventWait.h"
#include "MaintenanceServices.h"
#include "CodeGeneratorServices.h"
#include "ProjectCodeGenerator.h"
#include "SimPanelServer.h"
#include "SimulatedPanelPort.h"
#include "CDeviceDllList.h"
#include "CDownloadDlg.h"
#include "CDownloadThread.h"
#include "CUploadDlg.h"
#include "CUploadThread.h"
#include "CMainFrame.h"
#include "CVisuApp.h"
#include "GuiHandover.h"
#include "MainFrameHooks.h"
#include "TestApplication.h"
#include "TransferSession.h"
#include "TransferState.h"

#include <QEventLoop>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <thread>

#include <dlfcn.h>

namespace {

// Gives an empty array for a file that cannot be opened; where absence matters, the tests ask
// QFileInfo::exists instead.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the content of an existing file. A failed ASSERT leaves just this helper: the failure
// is recorded, but the calling test goes on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Builds a repeatable pattern, so that a test can compute the expected content again instead of
// keeping it. Byte i is seed + 7 * i cut down to a char: seed 2 gives 2, 9, 16 and so on. The
// pattern repeats after 256 bytes, and two different seeds differ at each position.
QByteArray bytes(int size, char seed)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char(seed + i * 7);
    return data;
}

class TransferThreadRuns : public DocumentFixture {
protected:
    // Points the user's data folder into the test's own directory before the demo is opened, then
    // lets the device library use the panel folder as the memory of a simulated panel. The project
    // gets two files with known patterns to send, and both parameter blocks start zeroed, so a
    // test sets just the fields it is about.
    void SetUp() override
    {
        testApplication();
        DocumentFixture::SetUp();
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        document = openDemo();
        ASSERT_TRUE(document);
        device = document->currentDevice();
        ASSERT_TRUE(device && device->IsInitialised());
        ASSERT_TRUE(device->SetupSimulator(panel.path(), 0, 0));
        const QString project = document->GetProjectFolder();
        writeBytes(project + "MemoryAreas.sys", bytes(64, 1));
        writeBytes(project + "APPL.VDD", bytes(100000, 2));
        std::memset(&download, 0, sizeof download);
        download.useCallback = 1;
        download.pcPort = 1;
        std::memset(&upload, 0, sizeof upload);
        upload.useCallback = 1;
        upload.pcPort = 1;
    }
    // The panel is released first, since a test that stopped at a failed ASSERT may have left it
    // held, and the hold lives in the loaded library rather than in this fixture. The simulator is
    // switched back while the document still exists, because the device pointer comes from it. The
    // device is null when SetUp failed early, hence the check.
    void TearDown() override
    {
        holdPanel(-1);
        if (device)
            device->SetupSimulator(QString(), 0, 0);
        mainFrameHooks() = MainFrameHooks();
        g_bCloseAfterTransfer = 0;
        g_bTransferFinished = 0;
        document.reset();
        qputenv("XDG_DATA_HOME", m_oldData);
        DocumentFixture::TearDown();
    }
    // The simulated panel stands still after that many chunks until released (-1): a
    // download held after its first chunk is surely running, whatever the machine's load,
    // and cannot end before the test has acted on it.
    void holdPanel(int afterChunks)
    {
        if (!device)
            return;
        const QByteArray path = QStringLiteral(VISTREL_BIN_DIR "/%1").arg(device->GetFileName()).toUtf8();
        // RTLD_NOLOAD yields a handle just for a library that is already loaded, so the hold
        // reaches the very instance the device works with, and a wrong path fails the assertion
        // instead of loading something new.
        void* library = dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD);
        ASSERT_TRUE(library) << path.constData();
        auto hold = reinterpret_cast<DevSimulatorHoldFn>(dlsym(library, "SimulatorHold"));
        ASSERT_TRUE(hold);
        hold(afterChunks);
        // Gives back the one reference that the dlopen above added; the device's own use of the
        // library keeps it loaded.
        dlclose(library);
    }
    // Runs the event loop until the thread reports its end, or returns false after EventWaitMs.
    // The spy sees just what is emitted after this call, so call it before events have had a
    // chance to deliver the end, and do not touch the thread afterwards, as it deletes itself.
    template <typename Thread>
    static bool waitFinished(Thread* thread)
    {
        QSignalSpy spy(thread, &Thread::finished);
        return spy.wait(EventWaitMs);
    }
    // Joins the caption and text of each recorded prompt, one per line, as extra output for a
    // failed expectation.
    QString messageTexts() const
    {
        QStringList list;
        for (const auto& prompt : prompts.prompts())
            list.append(prompt.caption + QStringLiteral(": ") + prompt.text);
        return list.join(u'\n');
    }
    // Lists the captions of message boxes in the order they appeared. Other prompts, such as the
    // "save" dialog of a history upload, are left out.
    QStringList messageCaptions() const
    {
        QStringList list;
        for (const auto& prompt : prompts.prompts())
            if (prompt.kind == QLatin1String("message"))
                list.append(prompt.caption);
        return list;
    }

    QTemporaryDir panel;
    std::unique_ptr<CVisuDoc> document;
    // Borrowed from the document: it is valid just as long as that document, and has to be fetched
    // again after a reopen.
    CDeviceDll* device = nullptr;
    sDownloadParams download{};
    sUploadParams upload{};
    QByteArray m_oldData;
};

TEST_F(TransferThreadRuns, ADownloadEndsWithItsMessageAndFreesItsSlot)
{
    CDownloadThread* thread = CDownloadThread::Start(document.get(), download);
    ASSERT_TRUE(thread);
    ASSERT_TRUE(thread->window());
    EXPECT_EQ(thread->window()->windowTitle(), "Download of Demo");
    // No events have run since Start, so the slot and the counter must already be taken when Start
    // returns.
    EXPECT_TRUE(IsDownloadRunning(document->GetPathName()));
    EXPECT_EQ(g_nRunningDownloads.load(), 1);
    // Kept for its address alone. It is compared with the owner of the message after the thread
    // has ended and is not dereferenced then.
    const QObject* progressWindow = thread->window();
    ASSERT_TRUE(waitFinished(thread));
    EXPECT_EQ(messageCaptions(), QStringList{"Note 714"});
    // Good news with the information icon, over the progress window that stays on top.
    EXPECT_EQ(prompts.prompts().back().type & MessageBox::IconMask, MessageBox::IconInformation);
    EXPECT_EQ(prompts.prompts().back().owner, progressWindow);
    EXPECT_FALSE(IsDownloadRunning(document->GetPathName()));
    EXPECT_TRUE(downloadSlots().isEmpty());
    EXPECT_EQ(g_nRunningTransfers.load(), 0);
    EXPECT_EQ(g_bTransferFinished.load(), 1);
    EXPECT_EQ(fileBytes(panel.filePath("APPL.VDD")), bytes(100000, 2));
    EXPECT_EQ(fileBytes(panel.filePath("MemoryAreas.sys")), bytes(64, 1));
}

TEST_F(TransferThreadRuns, TwoDownloadsShareTheListAndSwitchToTheShortCaption)
{
    writeBytes(document->GetProjectFolder() + "APPL.VDD", bytes(100000, 3));
    std::strcpy(download.modelName, "QP-51");
    // Holding the panel after one chunk keeps both downloads alive together. Without it the first
    // could end and free slot 0 before the second is looked at.
    holdPanel(1);
    CDownloadThread* first = CDownloadThread::Start(document.get(), download);
    CDownloadThread* second = CDownloadThread::Start(document.get(), download);
    // Each deletes itself once it has ended.
    QSignalSpy firstDone(first, &CDownloadThread::finished);
    QSignalSpy secondDone(second, &CDownloadThread::finished);
    EXPECT_EQ(first->slotIndex(), 0);
    EXPECT_EQ(second->slotIndex(), 1);
    EXPECT_EQ(downloadSlots().size(), 2);
    // A guarded pointer, as the window may go away while the event loop runs in the wait below.
    QPointer<CDownloadDlg> window = second->window();
    ASSERT_TRUE(window);
    // The title changes through events, so it is polled. With two downloads in the list the window
    // shows its short caption, made of the project, the port from pcPort 1 and the model name
    // copied above: "Demo to COM1 (QP-51)".
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), window->caption(1), EventWaitMs);
    EXPECT_EQ(window->caption(1), "Demo to COM1 (QP-51)");
    holdPanel(-1);
    // The count is looked at first because wait reports just new emissions. Both downloads run at
    // once, so one may have ended while the test was waiting for something else, and waiting for
    // it again would time out.
    ASSERT_TRUE(firstDone.count() || firstDone.wait(EventWaitMs));
    ASSERT_TRUE(secondDone.count() || secondDone.wait(EventWaitMs));
    EXPECT_TRUE(downloadSlots().isEmpty());
    EXPECT_EQ(messageCaptions(), (QStringList{"Note 714", "Note 714"}));
}

TEST_F(TransferThreadRuns, CancelShowsTheNoticeAndLeavesNoHalfFile)
{
    writeBytes(document->GetProjectFolder() + "APPL.VDD", bytes(100000, 3));
    holdPanel(1);
    CDownloadThread* thread = CDownloadThread::Start(document.get(), download);
    ASSERT_TRUE(thread && thread->window());
    // The click is handled before the panel is released, so the cancel surely meets a transfer
    // under way. The button is checked without running events first, which means the click itself
    // has to disable it.
    thread->window()->cancelButton()->click();
    holdPanel(-1);
    EXPECT_FALSE(thread->window()->cancelButton()->isEnabled());
    ASSERT_TRUE(waitFinished(thread));
    EXPECT_EQ(messageCaptions(), QStringList{"Note 715"});
    // Neither the final name nor the temporary ".part" name may remain after a cancel.
    EXPECT_FALSE(QFileInfo::exists(panel.filePath("APPL.VDD")));
    EXPECT_FALSE(QFileInfo::exists(panel.filePath("APPL.VDD.part")));
}

TEST_F(TransferThreadRuns, ClosingTheProgramEndsTheDownloadWithoutItsResult)
{
    writeBytes(document->GetProjectFolder() + "APPL.VDD", bytes(100000, 3));
    holdPanel(1);
    CDownloadThread* thread = CDownloadThread::Start(document.get(), download);
    // Set while the download is held, so the thread cannot have reached its result message before
    // it sees the flag. The transfer must still be counted out, though no message appears.
    g_bCloseAfterTransfer = 1;
    holdPanel(-1);
    ASSERT_TRUE(waitFinished(thread));
    EXPECT_TRUE(messageCaptions().isEmpty());
    EXPECT_EQ(g_nRunningTransfers.load(), 0);
}

// The whole road through a live main window: the close question, the download that ends
// itself without its result, and the window that closes after it.
TEST_F(TransferThreadRuns, TheMainWindowClosesAfterTheDownloadItsCloseEnded)
{
    CVisuApp app(StartupFolders{QStringLiteral(VISTREL_BIN_DIR), dir.filePath(QStringLiteral("config/vistrel.ini")),
                                dir.filePath(QStringLiteral("appdata/"))});
    ASSERT_TRUE(app.InitInstance({QStringLiteral("/nobanner"), QStringLiteral("-outputfile::off")}));
    CMainFrame* frame = app.mainFrame();
    ASSERT_TRUE(frame && frame->isVisible());
    bool closed = false;
    QObject::connect(frame, &CMainFrame::frameClosed, [&closed] { closed = true; });
    // The larger steps of this test depend on the download being held after its first chunk: both
    // close attempts below have to meet a running transfer.
    writeBytes(document->GetProjectFolder() + "APPL.VDD", bytes(100000, 3));
    holdPanel(1);
    CDownloadThread* thread = CDownloadThread::Start(document.get(), download);
    ASSERT_TRUE(thread && thread->window());
    // With a live main window the progress window is its child.
    EXPECT_EQ(thread->window()->parentWidget(), frame);

    // Answers are queued before the prompt that takes them. Cancel keeps the program open and
    // leaves the flag at 0. Ok sets the flag to 1, yet close still returns false, because the
    // window may go just after the transfer has ended.
    prompts.answer(Answer::Cancel);
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(g_bCloseAfterTransfer.load(), 0);
    prompts.answer(Answer::Ok);
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(g_bCloseAfterTransfer.load(), 1);
    holdPanel(-1);
    // The frame's own close question quits no event loop, so poll instead of spying.
    ASSERT_TRUE(QTest::qWaitFor([&closed] { return closed; }, EventWaitMs));
    // The two entries are the two close questions; a result message of the download would show up
    // here as a third.
    EXPECT_EQ(messageCaptions(), (QStringList{"Note 700", "Note 700"}));
    EXPECT_EQ(g_nRunningTransfers.load(), 0);
    EXPECT_FALSE(IsDownloadRunning(document->GetPathName()));
    EXPECT_FALSE(QFileInfo::exists(panel.filePath("APPL.VDD")));
    // Delivers what is still queued while the application object and its frame exist.
    QCoreApplication::processEvents();
}

TEST_F(TransferThreadRuns, ALibraryErrorBecomesItsMessageWithTheResult)
{
    // Makes the simulated panel fail with -5, the number the message text has to carry.
    ASSERT_TRUE(device->SetupSimulator(panel.path(), -5, 2));
    CDownloadThread* thread = CDownloadThread::Start(document.get(), download);
    ASSERT_TRUE(waitFinished(thread));
    ASSERT_EQ(messageCaptions(), QStringList{"Error 717"});
    EXPECT_TRUE(prompts.prompts().last().text.contains("-5"));
}

TEST_F(TransferThreadRuns, AnUploadHandsItsFolderToTheStoreStepAndWaits)
{
    writeBytes(panel.filePath("APPL.VDD"), bytes(50000, 4));
    writeBytes(panel.filePath("PROJ.DAT"), bytes(10, 5));
    QList<QPair<int, int>> told;
    QStringList stored;
    // The folder is listed inside the hook, while the upload is being handed over, because it need
    // not exist once the thread has ended. A negative n names no folder, so it is recorded without
    // a listing. Sorting by name keeps the comparison below independent of the directory's own
    // order.
    mainFrameHooks().storeUploadedProject = [&](int n, int second) {
        told.append({n, second});
        if (n >= 0)
            stored = QDir(uploadFolderPath(n)).entryList(QDir::Files, QDir::Name);
        return 0;
    };
    auto devices = std::make_unique<CDeviceDllList>(QStringLiteral(VISTREL_BIN_DIR));
    devices->SelectDevice("dev___graphic.so", "QP-51");
    // The device list moves into the thread, so the model has to be selected beforehand.
    CUploadThread* thread = CUploadThread::Start(std::move(devices), upload);
    ASSERT_TRUE(thread && thread->window());
    EXPECT_EQ(thread->uploadName(), uploadFolderName(0));
    EXPECT_TRUE(IsUploadRunning(uploadFolderName(0)));
    ASSERT_TRUE(waitFinished(thread));
    EXPECT_EQ(messageCaptions(), QStringList{"Note 830"});
    // One entry means the hook ran exactly once, with folder number 0.
    EXPECT_EQ(told, (QList<QPair<int, int>>{{0, 0}}));
    EXPECT_EQ(stored, (QStringList{"APPL.VDD", "PROJ.DAT"}));
    EXPECT_FALSE(IsUploadRunning(uploadFolderName(0)));
    EXPECT_EQ(g_nRunningTransfers.load(), 0);
}

TEST_F(TransferThreadRuns, AFailedUploadRemovesItsFolderAndReportsMinusOne)
{
    writeBytes(panel.filePath("APPL.VDD"), bytes(100000, 4));
    ASSERT_TRUE(device->SetupSimulator(panel.path(), -103, 2));
    QList<QPair<int, int>> told;
    mainFrameHooks().storeUploadedProject = [&](int n, int second) {
        told.append({n, second});
        return 0;
    };
    auto devices = std::make_unique<CDeviceDllList>(QStringLiteral(VISTREL_BIN_DIR));
    devices->SelectDevice("dev___graphic.so", "QP-51");
    CUploadThread* thread = CUploadThread::Start(std::move(devices), upload);
    // Read now, because the thread deletes itself once it has ended and the path is needed
    // afterwards.
    const QString folder = thread->targetFolder();
    ASSERT_TRUE(waitFinished(thread));
    EXPECT_EQ(messageCaptions(), QStringList{"Error 825"});
    EXPECT_EQ(prompts.prompts().last().type & MessageBox::IconMask, MessageBox::IconError);
    // A failed upload still calls the store step, once, with -1 for both numbers, so whoever waits
    // for it learns of the end.
    EXPECT_EQ(told, (QList<QPair<int, int>>{{-1, -1}}));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(TransferThreadRuns, AHistoryUploadAsksWhereItsFilesGoAmongCsvFiles)
{
    writeBytes(panel.filePath("TREND.CSV"), "1;2\n");
    upload.history = 1;
    std::memcpy(upload.modelText, "VISU", 5);
    const QString chosen = dir.filePath(QStringLiteral("history/Plant/History Files.csv"));
    // Queued before Start, since Start itself asks for the place: the target folder is checked
    // right after it, before events run. Of the chosen path just the directory counts, so
    // ".../Plant/History Files.csv" gives ".../Plant", and the file arrives there under the
    // panel's own name.
    prompts.answerText(chosen);
    auto devices = std::make_unique<CDeviceDllList>(QStringLiteral(VISTREL_BIN_DIR));
    devices->SelectDevice("dev___graphic.so", "QP-51");
    CUploadThread* thread = CUploadThread::Start(std::move(devices), upload, QStringLiteral("Demo"));
    ASSERT_TRUE(thread);
    EXPECT_EQ(thread->targetFolder(), dir.filePath(QStringLiteral("history/Plant")));
    ASSERT_TRUE(waitFinished(thread));
    // Counts prompts of each kind, the save dialog as well as the message, which messageCaptions
    // would not do.
    ASSERT_EQ(prompts.prompts().size(), 2) << str(messageTexts());
    const auto& save = prompts.prompts()[0];
    EXPECT_EQ(save.kind, "save");
    EXPECT_EQ(save.caption, loadText(856));
    EXPECT_EQ(save.filter, "History files (*.csv);;All files (*)");
    EXPECT_EQ(prompts.prompts()[1].caption, "Note 830");
    EXPECT_EQ(prompts.prompts()[1].type & MessageBox::IconMask, MessageBox::IconInformation);
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("history/Plant/TREND.CSV"))), "1;2\n");
}

TEST_F(TransferThreadRuns, TheGeneratedDemoDownloadsOverEthernetToSimpanel)
{
    installCodeGenerator();
    maintenanceServices().RunUpdateDatabase = RunDocumentUpdate;
    // A project gets its generator when it is loaded.
    document.reset();
    document = reopen();
    // The old device went with the old document. TearDown uses this pointer too, so it must be
    // renewed here.
    device = document->currentDevice();
    ASSERT_TRUE(document->codeGenerator());
    const QString project = document->GetProjectFolder();
    // Removes the patterned file from SetUp, so that an APPL.VDD found later can come just from
    // the generator.
    QFile::remove(project + "APPL.VDD");
    ASSERT_TRUE(document->runCommand(Cmd::Generate));
    // The download preparation writes the index and the area files.
    ASSERT_EQ(document->codeGenerator()->WriteMemoryAreas(), 0);
    codeGeneratorServices() = CodeGeneratorServices();
    maintenanceServices() = MaintenanceServices();
    // The panel's folder is later compared with this list, so a generated area that is not sent
    // fails the test, and so does a file that is no area, such as MemoryAreas.sys.
    const QStringList generated = QDir(project).entryList({"*.VDD"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(generated.isEmpty());

    QTemporaryDir memory;
    SimPanelServer server;
    SimPanelServer::Options options;
    options.folder = memory.path().toStdString();
    ASSERT_TRUE(server.start(options));
    // The port number is known once the server has started, and it is in the settings before the
    // simulated port is registered.
    ProgramSettings::writeInt(QStringLiteral("SimulatedPanel"), QStringLiteral("TcpPort"), server.port());
    registerSimulatedPanelPort();
    download.pcPort = 600;
    download.ethernet = 1;
    std::strcpy(download.ipAddress, "127.0.0.1");
    CDownloadThread* thread = CDownloadThread::Start(document.get(), download);
    ASSERT_TRUE(thread->window());
    // A picture of the progress window for a look by eye.
    QDir().mkpath(VISTREL_SCREENSHOT_DIR);
    thread->window()->grab().save(VISTREL_SCREENSHOT_DIR "/download-progress.png");
    ASSERT_TRUE(waitFinished(thread));
    EXPECT_EQ(messageCaptions(), QStringList{"Note 714"}) << messageTexts().toStdString();
    EXPECT_EQ(QDir(memory.path()).entryList(QDir::Files, QDir::Name), generated);
    for (const QString& name : generated)
        EXPECT_EQ(fileBytes(memory.filePath(name)), fileBytes(project + name)) << str(name);
    server.stop();
}

TEST(GuiHandover, AWorkerGetsItsAnswerWhileTheWindowIsInANestedLoop)
{
    testApplication();
    std::atomic<bool> abandoned{false};
    std::atomic<bool> answered{false};
    int ranOnGui = 0;
    QEventLoop closing;  // as a close question of the main window spins one
    // The worker blocks until the function handed to the user-interface thread calls done, while
    // this thread sits in the nested loop below.
    std::thread worker([&] {
        answered = runOnGuiAndWait(
            [&](std::function<void()> done) {
                ++ranOnGui;
                done();
            },
            abandoned);
        // Queued, so it runs inside the loop even when the worker is faster than exec. A direct
        // quit before exec would be lost and the loop would run on to the timer.
        QMetaObject::invokeMethod(&closing, [&closing] { closing.quit(); }, Qt::QueuedConnection);
    });
    // Ends the loop after ten seconds if no answer comes, so that a broken hand-over fails instead
    // of hanging.
    QTimer::singleShot(10000, &closing, &QEventLoop::quit);
    closing.exec();
    worker.join();
    EXPECT_TRUE(answered.load());
    EXPECT_EQ(ranOnGui, 1);

    // An owner that gives up while the user-interface thread does not answer frees its worker.
    std::thread late([&] { answered = runOnGuiAndWait([](std::function<void()>) {}, abandoned); });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    abandoned = true;
    late.join();
    EXPECT_FALSE(answered.load());
    // Runs a call that may still be posted here, while the test's locals exist, rather than in a
    // later test.
    QCoreApplication::processEvents();
}

}  // namespace
