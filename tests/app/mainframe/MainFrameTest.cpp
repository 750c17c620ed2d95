/*
 * Checks the parts of the main window that exist without a project: the event loop, the docked
 * output window with its tabs, and the status bar. The fixture builds a frame on a temporary
 * settings file and data folder, with a language pack holding the texts the panes need. Output
 * functions and progress displays find the frame through global pointers, so the tests also check
 * that destroying the frame clears them.
 */
#include "CDockWin.h"
#include "FrameFixtures.h"
#include "QStringPrint.h"
#include "CMainFrame.h"
#include "COutputEdit.h"
#include "CStatusProgress.h"
#include "LanguagePack.h"
#include "MainStatusBar.h"
#include "OutText.h"
#include "ProgramSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

QApplication& app() { return testApp(); }

class MainFrame : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ProgramSettings::setFile(m_dir.filePath(QStringLiteral("vistrel.ini")));
        // Qt takes its data folder from this variable on Linux, so the output file is written
        // below the temporary folder. It has to be set before the first output.
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
        auto pack = std::make_shared<LanguagePack>();
        pack->setText(57345, QStringLiteral("Ready"));
        pack->setText(33131, QStringLiteral("-00000"));
        pack->setText(33133, QStringLiteral("-00000 x -00000 x -00000"));
        pack->setText(32937, QStringLiteral("Target device name"));
        setCurrentLanguagePack(pack);
        m_frame = std::make_unique<CMainFrame>();
        m_frame->show();
    }
    void TearDown() override
    {
        // The frame goes while its language pack is still current.
        m_frame.reset();
        setCurrentLanguagePack(nullptr);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<CMainFrame> m_frame;
};

}  // namespace

TEST_F(MainFrame, StartsAndQuitsCleanly)
{
    // The timer can fire only once exec() runs, so the quit request is not lost before the loop
    // starts.
    QTimer::singleShot(50, &app(), &QApplication::quit);
    EXPECT_EQ(app().exec(), 0);
}

TEST_F(MainFrame, OutputWindowHasItsThreeTabsDockedAtTheBottom)
{
    CDockWin* dock = m_frame->dockWin();
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Output"));
    EXPECT_EQ(m_frame->dockWidgetArea(dock), Qt::BottomDockWidgetArea);
    QTabWidget* tabs = dock->tabWidget();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Editor"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Clipboard"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Output"));
    EXPECT_FALSE(tabs->tabIcon(0).isNull());
}

TEST_F(MainFrame, OutputFunctionsReachTheWindowAndShowIt)
{
    EXPECT_EQ(outputHost(), m_frame.get());
    // Hidden first, so that being visible afterwards proves that the output itself brought the
    // window back.
    m_frame->ShowBarIfCreated(false);
    EXPECT_EQ(outtext_outp(QStringLiteral("Generated"), OutNormal), 1);
    EXPECT_TRUE(m_frame->dockWin()->isVisible());
    EXPECT_EQ(m_frame->dockWin()->view(2)->toPlainText(), QStringLiteral("Generated\n"));
    EXPECT_EQ(m_frame->dockWin()->tabWidget()->currentIndex(), 2);
    // No project open: the output file lives in the data folder.
    QFile file(m_dir.filePath(QStringLiteral("data/vistrel/output.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file differs from the window: it has a prefix in brackets and ends the line with CR LF,
    // while the tab shows the bare text and a single line feed.
    EXPECT_EQ(file.readAll(), QByteArray("(0)Generated\r\n"));
    EXPECT_EQ(outtext(QStringLiteral("x"), OutNormal, 5), 0);

    // The frame withdraws as output host when destroyed, so late output returns 0 instead of
    // reaching a dead window.
    m_frame.reset();
    EXPECT_EQ(outputHost(), nullptr);
    EXPECT_EQ(outtext_outp(QStringLiteral("late"), OutNormal), 0);
}

TEST_F(MainFrame, StatusBarHasFivePanesAndIsPublished)
{
    EXPECT_EQ(g_pwndStatusBar.data(), m_frame->statusBar());
    EXPECT_EQ(m_frame->paneText(0), QStringLiteral("Ready"));
    m_frame->SetPaneText(3, QStringLiteral("Panel 7"));
    EXPECT_EQ(m_frame->paneText(3), QStringLiteral("Panel 7"));
    // PaneCount is one past the last pane; such an index yields an empty text.
    EXPECT_TRUE(m_frame->paneText(CMainFrame::PaneCount).isEmpty());
    {
        // The progress display takes over pane 0 while it lives, and its destructor brings "Ready"
        // back.
        CStatusProgress progress(0, 3, QStringLiteral("Generating"));
        EXPECT_TRUE(m_frame->paneText(0).isEmpty());
        progress.StepIt();
    }
    EXPECT_EQ(m_frame->paneText(0), QStringLiteral("Ready"));
    m_frame.reset();
    EXPECT_TRUE(g_pwndStatusBar.isNull());
}

// Panes 1 to 3 are as wide as the pack's texts 33131, 33133 and 32937 at least.
TEST_F(MainFrame, StatusPanesAreSizedByTheirTexts)
{
    QStatusBar* bar = m_frame->statusBar();
    const QFontMetrics metrics(bar->font());
    const struct {
        const char* pane;
        unsigned text;
    } panes[] = {{"Pane1", 33131}, {"Pane2", 33133}, {"Pane3", 32937}};
    for (const auto& p : panes) {
        // Labels are found by object name, so renaming one breaks this lookup.
        auto* label = bar->findChild<QLabel*>(QLatin1String(p.pane));
        ASSERT_NE(label, nullptr) << p.pane;
        EXPECT_GE(label->minimumWidth(), metrics.horizontalAdvance(loadText(p.text))) << p.pane;
    }
    // Text 33133 holds three numbers of the kind 33131 holds once, so its pane must be the wider
    // one.
    EXPECT_GT(bar->findChild<QLabel*>(QStringLiteral("Pane2"))->minimumWidth(),
              bar->findChild<QLabel*>(QStringLiteral("Pane1"))->minimumWidth());
}
