/*
 * Checks the progress display in the main window's status bar and the way it holds back user input
 * while it lives. The fixture builds a window with an edit field, a button and a shortcut, and
 * points g_pwndStatusBar at its status bar, which the progress objects use. Tests queue or send
 * events during the lifetime of a CStatusProgress and then check what reached the widgets. Others
 * cover its text and bar, nesting, the width calculation and the choice made by startProgress.
 */
#include "CStatusProgress.h"
#include "LanguagePack.h"
#include "MainStatusBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QAction>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include "TestApplication.h"
#include "QStringPrint.h"


namespace {

QApplication& app()
{
    return testApplication();
}

// Counts the close events that get as far as the window. A request stopped before delivery leaves
// the count alone.
class ClosingWindow : public QMainWindow {
public:
    int closeEvents = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closeEvents;
        QMainWindow::closeEvent(event);
    }
};

// The events are posted, not sent, so they wait in the queue like keys typed while the program is
// busy. The queue takes ownership of them.
void postKey(QWidget* target, Qt::Key key, const QString& text)
{
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

void postClick(QWidget* target)
{
    // Both events hit the middle of the widget, because a button counts a click only if press and
    // release fall on it. The release names no held buttons, as that argument describes the state
    // after the event.
    const QPointF pos = QRectF(target->rect()).center();
    const QPointF global = target->mapToGlobal(pos);
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, pos, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

class StatusProgress : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app(); }
    void SetUp() override
    {
        m_window = std::make_unique<ClosingWindow>();
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        m_edit = new QLineEdit;
        m_button = new QPushButton(QStringLiteral("Go"));
        layout->addWidget(m_edit);
        layout->addWidget(m_button);
        // The window now owns the edit field and the button, so the raw pointers m_edit and
        // m_button are valid just as long as m_window.
        m_window->setCentralWidget(central);
        QObject::connect(m_button, &QPushButton::clicked, [this] { ++m_clicks; });
        auto* shortcut = new QAction(m_window.get());
        shortcut->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
        m_window->addAction(shortcut);
        // The shortcut and the button share one counter, so a single number shows whether either
        // got through.
        QObject::connect(shortcut, &QAction::triggered, [this] { ++m_clicks; });
        auto* pane1 = new QLabel(QStringLiteral("pane 1"));
        m_window->statusBar()->addPermanentWidget(pane1);
        // This is the message a progress has to put back when it ends.
        m_window->statusBar()->showMessage(QStringLiteral("Ready"));
        m_window->resize(800, 400);
        m_window->show();
        m_edit->setFocus();
        // Lets the window finish showing before a test relies on its layout and focus.
        QCoreApplication::processEvents();
        g_pwndStatusBar = m_window->statusBar();

        auto pack = std::make_shared<LanguagePack>();
        pack->setText(51648, QStringLiteral("Updating the project"));
        setCurrentLanguagePack(pack);
    }
    void TearDown() override
    {
        // The global must be cleared here, since the window that owns the status bar is destroyed
        // right after TearDown.
        g_pwndStatusBar = nullptr;
        setCurrentLanguagePack(nullptr);
    }

    std::unique_ptr<ClosingWindow> m_window;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_button = nullptr;
    int m_clicks = 0;
};

}  // namespace

TEST_F(StatusProgress, QueuedInputIsDroppedNotDeliveredLater)
{
    // Without a progress the same events do arrive: the test can tell.
    postKey(m_edit, Qt::Key_A, QStringLiteral("a"));
    postClick(m_button);
    QCoreApplication::processEvents();
    QTest::keySequence(m_window.get(), QKeySequence(QStringLiteral("Ctrl+G")));
    ASSERT_EQ(m_edit->text(), QStringLiteral("a"));
    // One click came from the posted mouse events and one from Ctrl+G.
    ASSERT_EQ(m_clicks, 2);

    {
        CStatusProgress progress(51648, 10);
        postKey(m_edit, Qt::Key_B, QStringLiteral("b"));
        postClick(m_button);
        // The first batch is already queued when the step is made, so it tests what StepIt does
        // with waiting input.
        progress.StepIt();
        // No step follows this batch. Whatever is still queued when the scope ends must be
        // discarded too, or it would arrive in the processEvents calls below.
        postKey(m_edit, Qt::Key_C, QStringLiteral("c"));
        postClick(m_button);
        // The same through the window system's path.
        QTest::mouseClick(m_button, Qt::LeftButton);
        QTest::keyClick(m_edit, Qt::Key_D);
        QTest::keySequence(m_window.get(), QKeySequence(QStringLiteral("Ctrl+G")));
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_edit->text(), QStringLiteral("a"));
    EXPECT_EQ(m_clicks, 2);
}

TEST_F(StatusProgress, UserCloseRequestIsRefused)
{
    {
        CStatusProgress progress(51648, 3);
        QCloseEvent close;
        // A spontaneous event is one that comes from the window system, such as the user closing
        // the window. It goes through notify because sendEvent would clear that mark again.
        QSpontaneKeyEvent::setSpontaneous(&close);
        QCoreApplication::instance()->notify(m_window.get(), &close);
        EXPECT_FALSE(close.isAccepted());
        EXPECT_EQ(m_window->closeEvents, 0);
        // The operation itself may still close its own windows.
        QCloseEvent own;
        // sendEvent makes the same kind of event an internal one, and this one is let through.
        QCoreApplication::sendEvent(m_window.get(), &own);
        EXPECT_EQ(m_window->closeEvents, 1);
    }
    QCloseEvent later;
    QSpontaneKeyEvent::setSpontaneous(&later);
    // With the progress gone, the user's request reaches the window again, which brings the count
    // to 2.
    QCoreApplication::instance()->notify(m_window.get(), &later);
    EXPECT_EQ(m_window->closeEvents, 2);
}

TEST_F(StatusProgress, ABoxOpenedByTheOperationStillTakesInput)
{
    CStatusProgress progress(51648, 3);
    QDialog box(m_window.get());
    auto* answer = new QLineEdit(&box);
    box.setModal(true);
    box.show();
    answer->setFocus();
    // Both keys wait in the queue for the same step. The one for the modal box is delivered, the
    // one for the window behind it is dropped.
    postKey(answer, Qt::Key_Y, QStringLiteral("y"));
    postKey(m_edit, Qt::Key_N, QStringLiteral("n"));
    progress.StepIt();
    EXPECT_EQ(answer->text(), QStringLiteral("y"));
    EXPECT_TRUE(m_edit->text().isEmpty());
}

TEST_F(StatusProgress, ShowsTextAndBarThenRestoresThePane)
{
    {
        CStatusProgress progress(51648, 2);
        EXPECT_EQ(progress.text(), QStringLiteral("Updating the project"));
        EXPECT_TRUE(m_window->statusBar()->currentMessage().isEmpty());
        EXPECT_TRUE(progress.progressBar()->isVisible());
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        EXPECT_EQ(progress.progressBar()->maximum(), 2);
        // Four steps on a range of 2: the bar must stop at its maximum instead of running past it.
        for (int i = 0; i < 4; ++i)
            progress.StepIt();
        EXPECT_EQ(progress.progressBar()->value(), 2);

        // A text passed in takes precedence over the numbered one. The newer progress hides the
        // bar of the older, and being declared later it is also destroyed first.
        CStatusProgress given(51648, 5, QStringLiteral("Copying"));
        EXPECT_EQ(given.text(), QStringLiteral("Copying"));
        EXPECT_FALSE(progress.progressBar()->isVisible());
        EXPECT_TRUE(given.progressBar()->isVisible());
    }
    EXPECT_EQ(m_window->statusBar()->currentMessage(), QStringLiteral("Ready"));
    // The cursor is null only when every override has been taken back, so this covers both
    // progress objects.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The bars must be deleted and not merely hidden, or they would pile up in the status bar.
    EXPECT_TRUE(m_window->statusBar()->findChildren<QProgressBar*>().isEmpty());
}

TEST_F(StatusProgress, InnerProgressGivesTheOuterOneBackItsBar)
{
    CStatusProgress outer(51648, 5);
    {
        CStatusProgress inner(0, 5, QStringLiteral("inner"));
        EXPECT_FALSE(outer.progressBar()->isVisible());
    }
    EXPECT_TRUE(outer.progressBar()->isVisible());
}

TEST_F(StatusProgress, UnknownTextGivesAnEmptyText)
{
    // The pack holds only number 51648, so 4711 finds nothing.
    CStatusProgress progress(4711, 5);
    EXPECT_TRUE(progress.text().isEmpty());
}

TEST(StatusProgressBar, WidthFollowsTheRoomBesideTheText)
{
    struct Case {
        int pane1Left, textWidth, right, want;
    };
    // The room is pane1Left less the text width, here 450 - 150 = 300. The rest in the third row
    // is 800 - 150 = 650, and nine tenths of it are 585. The last row has no room at all: 0
    // becomes 5, which is too narrow, so it gets nine tenths of 800.
    const Case cases[] = {
        {450, 150, 800, 150},  // half the room
        {300, 150, 800, 155},  // 75 doubled plus 5
        {200, 150, 800, 585},  // 25 -> 55, still narrow: nine tenths of the rest
        {0, 0, 800, 720},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CStatusProgress::barWidth(c.pane1Left, c.textWidth, c.right), c.want) << c.pane1Left;
}

TEST(StatusProgressSink, IsSilentWithoutAStatusBar)
{
    app();
    g_pwndStatusBar = nullptr;
    auto sink = startProgress(51648, 10);
    // Callers get a usable object even without a status bar and can step it with no check of their
    // own. It leaves the cursor alone as well.
    ASSERT_TRUE(sink);
    EXPECT_EQ(dynamic_cast<CStatusProgress*>(sink.get()), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    sink->StepIt();
}

TEST_F(StatusProgress, SinkStepsTheStatusBarProgress)
{
    auto sink = startProgress(51648, 10);
    // The cast shows which kind startProgress chose and gives access to the bar.
    auto* progress = dynamic_cast<CStatusProgress*>(sink.get());
    ASSERT_NE(progress, nullptr);
    sink->StepIt();
    EXPECT_EQ(progress->progressBar()->value(), 1);
}
