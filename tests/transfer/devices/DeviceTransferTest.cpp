/*
 * Runs whole transfers through a device binding and compares the files that arrive with those
 * sent. A transfer is a start call that answers a handle or a negative error, cycle calls that
 * answer the progress so far until it reaches the total or turns negative, and an end call for the
 * handle. The SimulatedPanel fixture lets a temporary folder play the panel's memory, while the
 * COM-port test lets the library find that folder through an announcement. Host functions,
 * environment variables and the active-device provider are process-wide, so the tests that set
 * them put them back.
 */
#include "ActiveDevice.h"
#include "CDeviceDll.h"
#include "CDeviceDllList.h"
#include "DeviceTestFolder.h"
#include "HostFunctions.h"
#include "PanelAnnouncement.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The buffer starts uninitialised, so the loop has to write every byte; bounded(256) gives 0
    // to 255.
    for (char& c : bytes)
        c = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// Returns void because ASSERT_TRUE needs that. A failed open leaves only this function, and the
// caller carries on. The file is flushed and closed when f goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so it compares equal to a file of no bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Selects QP-51, points its simulator at the panel folder and fills a project with files of known
// content, the source for every download below.
class SimulatedPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.addOurs("dev___graphic.so"));
        list = std::make_unique<CDeviceDllList>(folder.path());
        list->SelectDevice("dev___graphic.so", "QP-51");
        dev = list->GetCurrentDevice();
        ASSERT_NE(dev, nullptr);
        // The last two arguments request a failure code and the cycle at which it comes; zeros ask
        // for none.
        ASSERT_TRUE(dev->SetupSimulator(panel.path(), 0, 0));

        // The sizes cover a small file, two that need many cycles and an empty one, and the
        // extensions mix upper and lower case.
        files = {{"MemoryAreas.sys", randomBytes(200)},
                 {"APPL.VDD", randomBytes(40000)},
                 {"BANK1.vdd", randomBytes(70000)},
                 {"empty.VDD", QByteArray()}};
        for (const auto& [name, bytes] : files)
            writeFile(project.filePath(name), bytes);
        // Lies beside the download files to show that the library chooses what it sends.
        writeFile(project.filePath("Project.ini"), "not for the panel");
        // Zeroes every field, so that only those set on purpose carry a value.
        std::memset(&params, 0, sizeof params);
        params.useCallback = 1;
    }

    // Runs the cycles to the end or the first error; returns the last result.
    int runDownload(int handle, int* cycles, QStringList* statuses = nullptr)
    {
        int total = 0, sub = 0, result = 0;
        *cycles = 0;
        // At least one cycle must run, because total is 0 until the first call fills it. The 10000
        // limit ends the loop if the progress never reaches the total.
        do {
            QString status;
            result = dev->DownloadCycle(handle, &total, &status, &sub, 0);
            ++*cycles;
            if (statuses)
                *statuses << status;
        } while (result >= 0 && result < total && *cycles < 10000);
        return result;
    }

    // Members are destroyed in reverse order, so the list goes before the folder its libraries
    // were loaded from.
    DeviceTestFolder folder;
    QTemporaryDir project, panel;
    std::unique_ptr<CDeviceDllList> list;
    // Borrowed from the list, which must outlive it.
    CDeviceDll* dev = nullptr;
    std::vector<std::pair<QString, QByteArray>> files;
    sDownloadParams params;
};

// A global because the progress callback is a plain function pointer; each test that counts must
// reset it first.
int g_progressCalls = 0;
void countProgress(void*) { ++g_progressCalls; }

TEST_F(SimulatedPanel, DownloadCarriesTheDownloadFilesOverSeveralCycles)
{
    g_progressCalls = 0;
    const int handle = dev->DownloadStart(&params, project.path(), this, &countProgress);
    ASSERT_GE(handle, 0);
    int cycles = 0;
    QStringList statuses;
    const int result = runDownload(handle, &cycles, &statuses);
    dev->DownloadEnd(handle);

    // 200 + 40000 + 70000 + 1 = 110201. The extra byte gives the empty file a share in the
    // progress.
    EXPECT_EQ(result, 200 + 40000 + 70000 + 1);  // an empty file counts one byte
    // More than five cycles shows that the data goes out in pieces rather than in one call.
    EXPECT_GT(cycles, 5);
    // The library reports progress exactly once per cycle.
    EXPECT_EQ(g_progressCalls, cycles);
    EXPECT_TRUE(statuses.contains("Sending APPL.VDD"));
    EXPECT_EQ(statuses.back(), "Sending MemoryAreas.sys");  // the index goes last
    for (const auto& [name, bytes] : files)
        EXPECT_EQ(readFile(QDir(panel.path()).filePath(name)), bytes) << name.toStdString();
    EXPECT_FALSE(QFile::exists(QDir(panel.path()).filePath("Project.ini")));
}

TEST_F(SimulatedPanel, RequestedFailureComesBackAtTheRequestedCycle)
{
    for (int code : {-1, -2, -5, -100, -101, -102, -103}) {
        // Sets the simulator up again on the same binding, so each code gets a fresh transfer that
        // fails at its third cycle.
        ASSERT_TRUE(dev->SetupSimulator(panel.path(), code, 3));
        const int handle = dev->DownloadStart(&params, project.path(), nullptr, nullptr);
        ASSERT_GE(handle, 0);
        int cycles = 0;
        EXPECT_EQ(runDownload(handle, &cycles), code);
        EXPECT_EQ(cycles, 3);
        // A failed transfer is ended like a finished one.
        dev->DownloadEnd(handle);
    }
    // Nothing half-written is left behind.
    for (const QString& name : QDir(panel.path()).entryList(QDir::Files))
        EXPECT_FALSE(name.endsWith(".part")) << name.toStdString();
}

TEST_F(SimulatedPanel, StartErrors)
{
    QTemporaryDir emptyProject;
    // A project folder without files to send answers -4, missing parameters answer -2.
    EXPECT_EQ(dev->DownloadStart(&params, emptyProject.path(), nullptr, nullptr), -4);
    EXPECT_EQ(dev->DownloadStart(nullptr, project.path(), nullptr, nullptr), -2);
    EXPECT_EQ(dev->DownloadCycle(12345, nullptr, nullptr, nullptr, 0), -103);  // unknown handle
}

TEST_F(SimulatedPanel, UploadBringsTheFilesBack)
{
    int cycles = 0;
    const int down = dev->DownloadStart(&params, project.path(), nullptr, nullptr);
    // Fills the panel first; 110201 is the full total, empty file included, so the upload starts
    // from a complete memory.
    ASSERT_EQ(runDownload(down, &cycles), 110201);
    dev->DownloadEnd(down);

    QTemporaryDir target;
    sUploadParams up;
    std::memset(&up, 0, sizeof up);
    const int handle = dev->UploadStart(&up, target.path(), nullptr, nullptr);
    ASSERT_GE(handle, 0);
    int total = 0, sub = 0, result = 0;
    do
        result = dev->UploadCycle(handle, &total, nullptr, &sub, 0);
    while (result >= 0 && result < total);
    dev->UploadEnd(handle);
    EXPECT_EQ(result, total);
    for (const auto& [name, bytes] : files)
        EXPECT_EQ(readFile(QDir(target.path()).filePath(name)), bytes) << name.toStdString();

    // A named upload fetches just that file.
    QTemporaryDir single;
    // The name is given in upper case with an underscore in place of the dot, and still has to
    // match MemoryAreas.sys.
    std::strcpy(up.projectName, "MEMORYAREAS_SYS");
    const int one = dev->UploadStart(&up, single.path(), nullptr, nullptr);
    ASSERT_GE(one, 0);
    do
        result = dev->UploadCycle(one, &total, nullptr, &sub, 0);
    while (result >= 0 && result < total);
    dev->UploadEnd(one);
    EXPECT_EQ(QDir(single.path()).entryList(QDir::Files), QStringList{"MemoryAreas.sys"});
}

// What the library tells the program about a failed start, and the device COM ports open.
std::string g_failureText;
void keepFailureText(void*, const char* text) { g_failureText = text; }
// Gives each COM number its own made-up device path, so COM2 becomes /dev/pts/902, the name under
// which the test announces its panel.
int comDevice(int com, char* buffer, int size)
{
    return std::snprintf(buffer, size_t(size), "/dev/pts/%d", 900 + com);
}

// An upload over a COM port reads the memory the simulated panel on that port announced;
// when there is none to read, the library says what it looked for and where.
TEST(DeviceUpload, OverAComPortTheMemoryComesFromThePanelOnThatPort)
{
    QTemporaryDir home, memory, target;
    // A null array means the variable was not set, which the restore at the end tells apart from a
    // set value.
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR"), oldData = qgetenv("XDG_DATA_HOME");
    // Redirected before anything is announced, so that announcements and default memory land in
    // the temporary home.
    qputenv("XDG_RUNTIME_DIR", home.filePath("run").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    registerHostFunction("TransferFailureText", reinterpret_cast<void*>(&keepFailureText));
    registerHostFunction("SimulatedPanelComDevice", reinterpret_cast<void*>(&comDevice));
    DeviceTestFolder folder;
    ASSERT_TRUE(folder.addOurs("dev___graphic.so"));
    CDeviceDllList list(folder.path());
    list.SelectDevice("dev___graphic.so", "QP-51");
    CDeviceDll* dev = list.GetCurrentDevice();
    ASSERT_NE(dev, nullptr);
    writeFile(QDir(memory.path()).filePath("proj.pin"), "pin");
    const QString defaultMemory = home.filePath("data/vistrel/panel");
    sUploadParams up{};
    up.pcPort = 2;

    // A panel started with --folder: the files come from that folder.
    ASSERT_TRUE(panel::announceMemory("/dev/pts/902", memory.path().toStdString()));
    g_failureText.clear();
    const int handle = dev->UploadStart(&up, target.path(), nullptr, nullptr);
    ASSERT_GE(handle, 0) << g_failureText;
    int total = 0, sub = 0, result = 0;
    do
        result = dev->UploadCycle(handle, &total, nullptr, &sub, 0);
    while (result >= 0 && result < total);
    dev->UploadEnd(handle);
    EXPECT_EQ(readFile(QDir(target.path()).filePath("proj.pin")), "pin");

    // A panel killed without withdrawing its record counts as absent.
    const pid_t child = fork();
    // The child leaves through _exit, which skips destructors; otherwise it would delete the
    // temporary folders the parent still uses.
    if (child == 0) {
        panel::announceMemory("/dev/pts/903", "/nowhere");
        _exit(0);
    }
    // Waits for the child and reaps it, so the announcing process is really gone when its record
    // is looked up.
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    EXPECT_EQ(panel::announcedMemory("/dev/pts/903"), "");

    struct Case {
        const char* what;
        int pcPort;
        std::function<void()> arrange;
        int result;
        QStringList named;  // what the failure text names
    };
    // The order matters: the second case needs the default memory folder to be absent and gets -2,
    // and the third creates it empty and gets -4.
    const Case cases[] = {
        {"announced folder gone", 2, [&] { ASSERT_TRUE(panel::announceMemory("/dev/pts/902", "/nowhere/panel")); },
         -2, {"COM2 (/dev/pts/902)", "/nowhere/panel"}},
        {"no panel on the port", 3, [] {}, -2,
         {"COM3 (/dev/pts/903)", QString::fromStdString(panel::announcementFolder()), defaultMemory}},
        {"empty default memory", 4, [&] { ASSERT_TRUE(QDir().mkpath(defaultMemory)); }, -4,
         {defaultMemory, "no files"}},
    };
    for (const Case& c : cases) {
        c.arrange();
        g_failureText.clear();
        up.pcPort = c.pcPort;
        EXPECT_EQ(dev->UploadStart(&up, target.path(), nullptr, nullptr), c.result) << c.what;
        for (const QString& name : c.named)
            EXPECT_TRUE(QString::fromStdString(g_failureText).contains(name))
                << c.what << ": " << g_failureText << " does not name " << name.toStdString();
    }
    panel::withdrawMemory("/dev/pts/902");
    EXPECT_EQ(panel::announcedMemory("/dev/pts/902"), "");
    registerHostFunction("TransferFailureText", nullptr);
    registerHostFunction("SimulatedPanelComDevice", nullptr);
    for (const auto& [name, old] : {std::pair{"XDG_RUNTIME_DIR", oldRuntime}, std::pair{"XDG_DATA_HOME", oldData}})
        old.isNull() ? qunsetenv(name) : qputenv(name, old);
}

TEST(DeviceUpload, VisuTargetUploadsThroughTheProjectModel)
{
    DeviceTestFolder folder;
    ASSERT_TRUE(folder.addOurs("dev___visu.so"));
    ASSERT_TRUE(folder.addFake("dev___three.so"));
    CDeviceDllList projectList(folder.path());
    projectList.SelectDevice("dev___visu.so", "RV-3");
    ASSERT_NE(projectList.GetCurrentDevice(), nullptr);
    // The lambda refers to projectList, so the provider has to be removed before that list goes
    // out of scope.
    setActiveDeviceProvider([&] { return projectList.GetCurrentDevice(); });

    CDeviceDll upload(folder.path(), "dev___three.so", 0);
    sUploadParams params{};
    // The fake answers the model index it was called with as its handle.
    EXPECT_EQ(upload.UploadStart(&params, QString(), nullptr, nullptr), 5);
    EXPECT_EQ(upload.GetModelIndex(), 5);

    // Starts at -1 so that written and untouched values can be told apart.
    int rect[4] = {-1, -1, -1, -1};
    EXPECT_EQ(GetDeviceWindow(rect, 1), 1);
    // The third number is the inclusive right edge, 639 for a page 640 wide.
    EXPECT_EQ(rect[2], 639);
    int untouched[4] = {-1, -1, -1, -1};
    EXPECT_EQ(GetDeviceWindow(untouched, 99), 0);
    EXPECT_EQ(untouched[0], -1);

    setActiveDeviceProvider(nullptr);
    // Without a provider there is no device to ask, so even window 1 answers 0.
    EXPECT_EQ(GetDeviceWindow(rect, 1), 0);
}

}  // namespace
