// The worker's loop over a scripted device library: the result tables, success, cancel,
// silent ends and the upload folder of a failed upload.
#include "TransferResults.h"
#include "TransferSession.h"
#include "TransferState.h"
#include "UserMessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace {

// Plays a device library from a list of results. The session under test owns it and calls start,
// cycle and end, while the test sets the script beforehand, steps in through onCycle and reads the
// counters afterwards.
class ScriptedEndpoint final : public TransferEndpoint {
public:
    int startResult = 0;
    std::vector<int> cycles;  // the last one repeats
    int total = 10;
    int cycleCalls = 0;
    int endCalls = 0;
    // Runs inside cycle(), before the result is returned, with the number of the call counted from
    // 1. A cancel made here therefore arrives while a cycle is in progress.
    std::function<void(int cycle)> onCycle;
    DeviceProgressFn progress = nullptr;
    void* window = nullptr;

    int start(void* w, DeviceProgressFn p) override
    {
        // Kept so that a test can call the progress function back as a library would.
        window = w;
        progress = p;
        return startResult;
    }
    int cycle(int, int* t, QString* status, int* sub, int) override
    {
        // With {3, -5} the first call gives 3 and every later one -5. The empty list is tested
        // first, because size() - 1 would wrap around to a huge index.
        const int r = cycles.empty() ? 0 : cycles[std::min<size_t>(size_t(cycleCalls), cycles.size() - 1)];
        ++cycleCalls;
        *t = total;
        *status = QStringLiteral("step %1").arg(cycleCalls);
        *sub = cycleCalls;
        if (onCycle)
            onCycle(cycleCalls);
        return r;
    }
    void end(int) override { ++endCalls; }
};

// The endpoint belongs to the session, so its pointer is good only as long as the session lives.
struct SessionRun {
    ScriptedEndpoint* endpoint;
    std::unique_ptr<TransferSession> session;
    int endedSignals = 0;
    unsigned caption = 0, message = 0;
};

SessionRun makeRun(TransferSession::Kind kind, const QString& folder = QString())
{
    auto endpoint = std::make_unique<ScriptedEndpoint>();
    // The pointer is taken before the move, which leaves the unique_ptr empty.
    SessionRun run{endpoint.get(), nullptr};
    run.session = std::make_unique<TransferSession>(kind, std::move(endpoint), folder);
    return run;
}

// Calls run() on the test's own thread, so the transfer is over when this returns. The connected
// lambda holds a reference to the caller's SessionRun, which must stay where it is until then.
void execute(SessionRun& run)
{
    QObject::connect(run.session.get(), &TransferSession::ended, [&run](int, unsigned c, unsigned m, bool) {
        ++run.endedSignals;
        run.caption = c;
        run.message = m;
    });
    run.session->run();
}

TEST(TransferResultTables, StartAndCycleResultsBecomeTheirMessages)
{
    const unsigned E = CaptionError, W = CaptionWarning;
    struct Case {
        const char* table;
        int result;
        TransferOutcome expected;
    };
    // Codes without an entry of their own share a default: a download start gives 716 for -11 and
    // -5000 alike. The same code can differ by direction, as -101 does with 715 for a download and
    // 835 for an upload. An upload cycle of -100000 gives neither caption nor message, which is
    // the silent end.
    const Case cases[] = {
        {"download start", -1, {E, 726}},     {"download start", -2, {E, 716}},   {"download start", -3, {E, 716}},
        {"download start", -4, {E, 734}},     {"download start", -5, {E, 0}},     {"download start", -6, {E, 716}},
        {"download start", -7, {E, 816}},     {"download start", -8, {E, 845}},   {"download start", -9, {E, 847}},
        {"download start", -10, {E, 905}},    {"download start", -11, {E, 716}},  {"download start", -5000, {E, 716}},
        {"upload start", -1, {E, 821}},       {"upload start", -2, {E, 825}},     {"upload start", -6, {E, 825}},
        {"upload start", -4, {E, 826}},       {"upload start", -7, {E, 825}},     {"upload start", -100000, {E, 0}},
        {"download cycle", -1, {E, 736}},     {"download cycle", -2, {E, 735}},   {"download cycle", -3, {E, 735}},
        {"download cycle", -5, {E, 717}},     {"download cycle", -100, {E, 732}}, {"download cycle", -101, {W, 715}},
        {"download cycle", -102, {E, 707}},   {"download cycle", -103, {E, 716}}, {"download cycle", -104, {E, 719}},
        {"download cycle", -1002, {E, 719}},  {"download cycle", -5003, {E, 719}}, {"download cycle", -1001, {E, 718}},
        {"download cycle", -4, {E, 718}},     {"upload cycle", -1, {E, 736}},     {"upload cycle", -3, {E, 735}},
        {"upload cycle", -5, {E, 717}},       {"upload cycle", -100, {E, 732}},   {"upload cycle", -101, {W, 835}},
        {"upload cycle", -103, {E, 825}},     {"upload cycle", -104, {E, 824}},   {"upload cycle", -100000, {0, 0}},
        {"upload cycle", -1002, {E, 824}},    {"upload cycle", -102, {E, 718}},
    };
    for (const Case& c : cases) {
        // A std::string, so that == compares the text and not the pointers. The last branch takes
        // whatever is left, so a misspelt label would be looked up as an upload cycle.
        const std::string table = c.table;
        const TransferOutcome got = table == "download start"   ? downloadStartMessage(c.result)
                                    : table == "upload start"   ? uploadStartMessage(c.result)
                                    : table == "download cycle" ? downloadCycleMessage(c.result)
                                                                : uploadCycleMessage(c.result);
        EXPECT_EQ(got.caption, c.expected.caption) << c.table << " " << c.result;
        EXPECT_EQ(got.message, c.expected.message) << c.table << " " << c.result;
    }
}

TEST(TransferSessionLoop, ACycleReachingTheTotalAtOnceEndsAfterOneTick)
{
    // A process-wide flag that a successful transfer sets. It is cleared before the run, so that
    // the later check means something, and again afterwards for other tests.
    g_bTransferFinished = 0;
    SessionRun run = makeRun(TransferSession::Download);
    // The endpoint's total is 10, so the first result already completes the transfer.
    run.endpoint->cycles = {10};
    execute(run);
    EXPECT_EQ(run.endpoint->cycleCalls, 1);
    EXPECT_EQ(run.endpoint->endCalls, 1);
    EXPECT_EQ(run.endedSignals, 1);
    EXPECT_EQ(run.caption, CaptionWarning);
    EXPECT_EQ(run.message, 714u);
    EXPECT_TRUE(run.session->succeeded());
    EXPECT_EQ(g_bTransferFinished.load(), 1);
    g_bTransferFinished = 0;
}

TEST(TransferSessionLoop, AFailedStartEndsWithoutCyclesOrEnd)
{
    SessionRun run = makeRun(TransferSession::Download);
    // A failed start gives no handle, so there is nothing to cycle or to end. The message is the
    // one of the download start table for -4.
    run.endpoint->startResult = -4;
    execute(run);
    EXPECT_EQ(run.endpoint->cycleCalls, 0);
    EXPECT_EQ(run.endpoint->endCalls, 0);
    EXPECT_EQ(run.message, 734u);
    EXPECT_EQ(run.session->result(), -4);
}

TEST(TransferSessionLoop, CancelEndsTheTransferOnceWithANotice)
{
    SessionRun run = makeRun(TransferSession::Download);
    run.endpoint->cycles = {1, 2, 3, 4};
    TransferSession* session = run.session.get();
    // The cancel comes during the third cycle. That cycle still finishes, the fourth is not begun,
    // and the message equals that of cycle result -101.
    run.endpoint->onCycle = [session](int n) {
        if (n == 3)
            session->requestCancel();
    };
    execute(run);
    EXPECT_EQ(run.endpoint->cycleCalls, 3);
    EXPECT_EQ(run.endpoint->endCalls, 1);
    EXPECT_EQ(run.caption, CaptionWarning);
    EXPECT_EQ(run.message, 715u);
    EXPECT_FALSE(run.session->succeeded());
}

TEST(TransferSessionLoop, ClosingTheProgramCancelsDownloadsButNotUploads)
{
    // Set before either session runs. The download sees it ahead of its first cycle and ends with
    // the cancel notice, while the upload runs on to its total and reports success with 830.
    g_bCloseAfterTransfer = 1;
    SessionRun download = makeRun(TransferSession::Download);
    download.endpoint->cycles = {1};
    execute(download);
    EXPECT_EQ(download.message, 715u);
    EXPECT_EQ(download.endpoint->cycleCalls, 0);

    QTemporaryDir dir;
    SessionRun upload = makeRun(TransferSession::Upload, dir.path());
    upload.endpoint->cycles = {5, 10};
    execute(upload);
    EXPECT_EQ(upload.message, 830u);
    // Put back, because any later download in this process would be cancelled at once.
    g_bCloseAfterTransfer = 0;
}

TEST(TransferSessionLoop, AFailedOrCancelledUploadRemovesItsFolder)
{
    struct Case {
        std::vector<int> cycles;
        bool cancel;
        unsigned message;
    };
    // A silent end, an error with a message, and a cancel in the second cycle. The folder has to
    // go in all three, even where the user is told nothing.
    const Case cases[] = {{{3, -100000}, false, 0}, {{3, -5}, false, 717}, {{1, 2, 3}, true, 835}};
    for (const Case& c : cases) {
        QTemporaryDir root;
        // A folder inside the temporary one, so the session can remove it while root stays for its
        // own clean-up.
        const QString folder = root.filePath(QStringLiteral("Upload_0"));
        ASSERT_TRUE(QDir().mkpath(folder));
        // With a file in it the folder is not empty, so a plain rmdir would not be enough.
        QFile part(folder + QStringLiteral("/proj.dat"));
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.close();
        SessionRun run = makeRun(TransferSession::Upload, folder);
        run.endpoint->cycles = c.cycles;
        TransferSession* session = run.session.get();
        if (c.cancel)
            run.endpoint->onCycle = [session](int n) {
                if (n == 2)
                    session->requestCancel();
            };
        execute(run);
        EXPECT_EQ(run.message, c.message);
        // Once in each case, so a cancel or an error neither skips the end nor repeats it.
        EXPECT_EQ(run.endpoint->endCalls, 1);
        EXPECT_FALSE(QFileInfo::exists(folder)) << c.message;
    }
}

TEST(TransferSessionLoop, TheProgressCallbackWakesTheWorkerFromAnyThread)
{
    SessionRun run = makeRun(TransferSession::Upload);
    run.endpoint->cycles = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::vector<int> shown;
    // Collects the results in the order in which they are reported.
    QObject::connect(run.session.get(), &TransferSession::progress,
                     [&shown](int result, int, const QString&, int) { shown.push_back(result); });
    ScriptedEndpoint* endpoint = run.endpoint;
    // The callback comes from a foreign thread, which is joined before cycle() returns. The call
    // thus arrives while the worker is still inside the cycle, and it must not get lost.
    endpoint->onCycle = [endpoint](int) {
        std::thread([endpoint] { endpoint->progress(endpoint->window); }).join();
    };
    execute(run);
    // Each result is shown once and in order, so the extra wake-ups neither repeat a step nor skip
    // one.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(run.message, 830u);
}

}  // namespace
