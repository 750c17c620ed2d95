// The progress window's status bits as the device library's cycle entry sees them, and the
// end that waits while the window is being moved or has its window menu open.
#include "CDownloadDlg.h"
#include "CUploadDlg.h"
#include "EventWait.h"
#include "LanguagePack.h"
#include "TestApplication.h"
#include "TransferSession.h"

#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Runs until told to finish; remembers the flags of the latest cycle call.
class FlagRecorder final : public TransferEndpoint {
public:
    std::atomic<int> lastFlags{-1};
    std::atomic<bool> finishNow{false};

    int start(void*, DeviceProgressFn) override { return 1; }
    int cycle(int, int* total, QString* status, int* sub, int flags) override
    {
        lastFlags = flags;
        *total = 10;
        *status = QStringLiteral("Sending");
        *sub = 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return finishNow.load() ? 10 : 0;
    }
    void end(int) override {}
};

class ProgressWindowBits : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        auto pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        auto endpoint = std::make_unique<FlagRecorder>();
        recorder = endpoint.get();
        session = std::make_unique<TransferSession>(TransferSession::Download, std::move(endpoint));
        sDownloadParams params{};
        params.pcPort = 1;
        window = std::make_unique<CDownloadDlg>(nullptr, *session, 0, params, QStringLiteral("Line4"));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        worker = std::thread([this] { session->run(); });
    }
    void TearDown() override
    {
        recorder->finishNow = true;
        worker.join();
        window.reset();
        session.reset();
        setCurrentLanguagePack(nullptr);
    }
    // The cycle entry has seen the bit the window has set. No events run meanwhile, so that
    // nothing (the end of a move's settle time) clears it before a slow worker got to it.
    bool cycleSeesSet(int bit)
    {
        if (!(window->windowStatus() & bit))
            return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(EventWaitMs);
        while (!(recorder->lastFlags.load() >= 0 && (recorder->lastFlags.load() & bit))) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // The cycle entry has seen the bit clear; events run, as what clears it is one.
    bool cycleSeesClear(int bit)
    {
        return QTest::qWaitFor([&] {
            const int flags = recorder->lastFlags.load();
            return flags >= 0 && !(flags & bit);
        }, EventWaitMs);
    }

    FlagRecorder* recorder = nullptr;
    std::unique_ptr<TransferSession> session;
    std::unique_ptr<CDownloadDlg> window;
    std::thread worker;
};

TEST_F(ProgressWindowBits, AMoveSetsBitOneUntilTheWindowRests)
{
    ASSERT_TRUE(cycleSeesClear(TransferSession::MovingOrSizing));
    window->move(window->pos() + QPoint(40, 30));
    EXPECT_TRUE(window->windowStatus() & TransferSession::MovingOrSizing);
    EXPECT_TRUE(cycleSeesSet(TransferSession::MovingOrSizing));
    // No further move: the bit clears after the settle time.
    EXPECT_TRUE(cycleSeesClear(TransferSession::MovingOrSizing));
    EXPECT_FALSE(window->windowStatus() & TransferSession::MovingOrSizing);
}

TEST_F(ProgressWindowBits, TheMenusMoveHoldsBitOneUntilAClickOrAKeyEndsIt)
{
    const QPoint start = window->pos();
    window->startMoveLoop();
    ASSERT_TRUE(window->inMoveLoop());
    EXPECT_TRUE(cycleSeesSet(TransferSession::MovingOrSizing));
    const QPoint grip = QCursor::pos() - start;
    const QPoint target(start.x() + 70, start.y() + 40);
    QMouseEvent drag(QEvent::MouseMove, QPointF(5, 5), QPointF(target + grip), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &drag);
    EXPECT_EQ(window->pos(), target);
    // The loop, not the settle time, ends the move.
    QTest::qWait(CTransferProgressDlg::MoveSettleMs + 200);
    EXPECT_TRUE(window->windowStatus() & TransferSession::MovingOrSizing);

    // Escape puts the window back and does not cancel the transfer.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->inMoveLoop());
    EXPECT_EQ(window->pos(), start);
    EXPECT_TRUE(cycleSeesClear(TransferSession::MovingOrSizing));
    EXPECT_TRUE(window->cancelButton()->isEnabled());

    // A click leaves it where it was taken.
    window->startMoveLoop();
    QCoreApplication::sendEvent(window.get(), &drag);
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(target + grip), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &click);
    EXPECT_FALSE(window->inMoveLoop());
    EXPECT_EQ(window->pos(), target);
    EXPECT_FALSE(window->windowStatus() & TransferSession::MovingOrSizing);
}

TEST_F(ProgressWindowBits, TheOpenWindowMenuSetsBitTwoAndOffersWhatFitsTheState)
{
    window->openWindowMenu(window->mapToGlobal(QPoint(5, 5)));
    QMenu* menu = window->windowMenu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, EventWaitMs));
    EXPECT_TRUE(cycleSeesSet(TransferSession::SystemMenuOpen));
    const QList<QAction*> entries = menu->actions();
    ASSERT_GE(entries.size(), 3);
    EXPECT_EQ(entries[0]->text(), "Restore");
    EXPECT_FALSE(entries[0]->isEnabled());  // the window is not minimised
    EXPECT_TRUE(entries[1]->isEnabled());   // Move
    EXPECT_TRUE(entries[2]->isEnabled());   // Minimize
    menu->hide();
    EXPECT_TRUE(cycleSeesClear(TransferSession::SystemMenuOpen));
}

TEST_F(ProgressWindowBits, TheEndWaitsWhileTheMenuIsOpenOrTheWindowMoves)
{
    QMenu* menu = window->windowMenu();
    window->openWindowMenu(window->mapToGlobal(QPoint(5, 5)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, EventWaitMs));
    recorder->finishNow = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isDone(); }, EventWaitMs));
    bool noticed = false;
    window->whenNoticed([&] { noticed = true; });
    QTest::qWait(50);
    EXPECT_FALSE(noticed);
    menu->hide();
    // Closing the menu is no move; the end goes on at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return noticed; }, EventWaitMs));

    noticed = false;
    window->move(window->pos() + QPoint(25, 25));
    window->whenNoticed([&] { noticed = true; });
    EXPECT_FALSE(noticed);
    EXPECT_TRUE(QTest::qWaitFor([&] { return noticed; }, EventWaitMs));
}

// What runs at the end may delete the window; restoring it must not run that inside the
// window's own event (the sanitizer build sees the difference).
TEST_F(ProgressWindowBits, RestoringAFinishedWindowMayDeleteIt)
{
    window->showMinimized();
    if (!QTest::qWaitFor([&] { return window->isMinimized(); }, 1000))
        GTEST_SKIP() << "the platform does not minimise windows";
    recorder->finishNow = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isDone(); }, EventWaitMs));
    bool noticed = false;
    window->whenNoticed([&] {
        noticed = true;
        window.reset();
    });
    EXPECT_FALSE(noticed);
    window->showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return noticed; }, EventWaitMs));
    EXPECT_EQ(window, nullptr);
}

TEST_F(ProgressWindowBits, OnlyTheDownloadWindowReportsBeingMinimised)
{
    window->showMinimized();
    if (!QTest::qWaitFor([&] { return window->isMinimized(); }, 1000))
        GTEST_SKIP() << "the platform does not minimise windows";
    EXPECT_TRUE(cycleSeesSet(TransferSession::Minimized));

    TransferSession uploadSession(TransferSession::Upload, std::make_unique<FlagRecorder>());
    sUploadParams params{};
    params.pcPort = 1;
    CUploadDlg upload(nullptr, uploadSession, 1, params);
    upload.show();
    upload.showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return upload.isMinimized(); }, EventWaitMs));
    EXPECT_FALSE(upload.windowStatus() & TransferSession::Minimized);
    window->showNormal();
}

}  // namespace
