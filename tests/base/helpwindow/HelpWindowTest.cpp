// The help window over the window that asked for it: in front of a modal sheet and open to
// the mouse there, and wholly on the asking window's screen, on a desktop of two screens
// side by side (1600 x 1000 at the left, 1280 x 800 at its right).
#include "CHelp.h"
#include "CHelpWindow.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The screens touch at x = 1600, so the right one covers x from 1600 to 2879 and y from 0 to 799.
const QRect LeftScreen(0, 0, 1600, 1000);
const QRect RightScreen(1600, 0, 1280, 800);

// Qt reads QT_QPA_PLATFORM while the application object is constructed, so the screen file has to
// be written and the variable set before that. An application that already exists is returned with
// the screens it has; SetUp then fails unless there are two.
QApplication& twoScreenApplication()
{
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    static QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (file.open(QIODevice::WriteOnly)) {
        auto screen = [](const char* name, const QRect& r) {
            return QStringLiteral("{\"name\": \"%1\", \"x\": %2, \"y\": %3, \"width\": %4, \"height\": %5, "
                                  "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}")
                .arg(QLatin1String(name))
                .arg(r.x())
                .arg(r.y())
                .arg(r.width())
                .arg(r.height());
        };
        // The form of arg with two strings replaces both markers in one pass, so nothing inside
        // the first screen's text can be taken for a marker.
        file.write(QStringLiteral("{\"screens\": [%1, %2]}")
                       .arg(screen("left", LeftScreen), screen("right", RightScreen))
                       .toUtf8());
        file.close();
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so both are
    // static and outlast this call.
    static int argc = 1;
    static char name[] = "vistrel_test";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = new QApplication(argc, argv);
    return *instance;
}

// Counts the mouse presses that reach the object it is installed on. It returns false so that the
// object still gets them.
class PressCounter final : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        return false;
    }
};

class HelpWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { twoScreenApplication(); }
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::screens().size(), 2);
        ASSERT_TRUE(m_dir.isValid());
        m_page = m_dir.filePath(QStringLiteral("Index.html"));
        QFile page(m_page);
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html><head><title>Help</title></head><body><h1>Help</h1></body></html>");
    }
    void TearDown() override
    {
        // The one help window goes with its test.
        if (QPointer<CHelpWindow> help = CHelpWindow::instance()) {
            help->close();
            // A deferred deletion normally waits for an event loop to take over, which does not
            // happen inside a test. Sending these events by hand carries out a deletion posted by
            // the close, so that the next test does not meet this window.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QCoreApplication::processEvents();
    }
    // The events are handled before the window is returned, so that its screen and window handle
    // can be used at once. The caller owns it and must keep it while help is shown over it.
    static std::unique_ptr<QMainWindow> mainWindowAt(const QRect& geometry)
    {
        auto main = std::make_unique<QMainWindow>();
        main->setGeometry(geometry);
        main->show();
        main->activateWindow();
        QCoreApplication::processEvents();
        return main;
    }

    QTemporaryDir m_dir;
    QString m_page;
};

TEST_F(HelpWindow, ASheetsHelpComesInFrontOfTheModalSheetAndTakesTheMouse)
{
    QMainWindow main;
    main.setGeometry(100, 100, 1200, 800);
    main.show();
    QDialog sheet(&main);
    sheet.setWindowModality(Qt::ApplicationModal);
    sheet.resize(500, 400);
    sheet.show();
    sheet.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), &sheet);

    // F1 in a sheet ends here, through the help display the sheets use.
    helpDisplay().showPage(m_page, 0);
    QCoreApplication::processEvents();
    CHelpWindow* help = CHelpWindow::instance();
    ASSERT_TRUE(help->isVisible());
    // An application-modal dialog blocks windows that do not descend from it. Having the sheet as
    // transient parent is what keeps the help in front and lets it take input.
    EXPECT_EQ(help->windowHandle()->transientParent(), sheet.windowHandle());
    EXPECT_TRUE(help->isActiveWindow());
    EXPECT_EQ(help->browser()->documentTitle(), QStringLiteral("Help"));
    PressCounter counter;
    // A text browser receives its mouse events on the viewport, so a filter on the browser itself
    // would count nothing.
    help->browser()->viewport()->installEventFilter(&counter);
    // The click goes to the QWindow and not to the widget, because only that way does it pass Qt's
    // check for modal blocking. The position is therefore mapped from the viewport to the help
    // window.
    QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {},
                      help->browser()->viewport()->mapTo(help, QPoint(10, 10)));
    EXPECT_EQ(counter.presses, 1) << "the modal sheet blocks the help";

    // The sheet closes: the help stays, now belonging to no window.
    sheet.close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(help->isVisible());
}

TEST_F(HelpWindow, TheHelpLiesWhollyOnTheScreenOfTheWindowThatAsked)
{
    struct Case {
        const char* what;
        QRect asker;
        QSize helpSize;   // the help window's size before it is shown again
        QRect screen;
    };
    // Centring alone would fail in the later cases. Over the corner window, with its centre near x
    // = 1450, help 640 wide would reach x = 1770, past the left screen's end at 1600. The window
    // at 2780 itself extends to 3080, beyond 2880. Help of 1500 x 950 cannot fit into 1280 x 800
    // at any position, so it must be made smaller.
    const Case cases[] = {
        {"a full-screen main window", QRect(0, 0, 1600, 1000), QSize(640, 520), LeftScreen},
        {"a window in the left screen's corner", QRect(1300, 800, 300, 200), QSize(640, 520), LeftScreen},
        {"a window on the right screen's edge", QRect(2780, 700, 300, 200), QSize(640, 520), RightScreen},
        {"help larger than the right screen", QRect(1700, 100, 600, 400), QSize(1500, 950), RightScreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto asker = mainWindowAt(c.asker);
        // The asking window may lie partly off the desktop, so the test first makes sure that Qt
        // counts it to the expected screen.
        ASSERT_EQ(asker->screen()->geometry(), c.screen);
        CHelpWindow* help = CHelpWindow::instance();
        help->resize(c.helpSize);
        help->showPageOver(m_page, 0, asker.get());
        QCoreApplication::processEvents();
        EXPECT_EQ(help->screen(), asker->screen());
        // The frame geometry includes the title bar and borders, so these have to lie on the
        // screen as well.
        EXPECT_TRUE(c.screen.contains(help->frameGeometry()))
            << help->frameGeometry().x() << "," << help->frameGeometry().y() << " "
            << help->frameGeometry().width() << "x" << help->frameGeometry().height();
        EXPECT_EQ(help->windowHandle()->transientParent(), asker->windowHandle());
        // The help is closed and its deletion carried out while the asker still exists; the asker
        // is destroyed at the end of the round.
        help->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(HelpWindow, HelpAskedAgainFromAnotherScreenFollowsIt)
{
    const auto left = mainWindowAt(QRect(200, 200, 800, 600));
    CHelpWindow* help = CHelpWindow::instance();
    help->showPageOver(m_page, 0, left.get());
    QCoreApplication::processEvents();
    ASSERT_TRUE(LeftScreen.contains(help->frameGeometry()));
    // The engineer drags it partly off the screen, then asks from the right screen.
    help->move(1400, 900);
    const auto right = mainWindowAt(QRect(2000, 100, 600, 400));
    help->showPageOver(m_page, 0, right.get());
    QCoreApplication::processEvents();
    // The check that follows lets the two centres differ by at most 3 pixels, x and y together,
    // which leaves room for the rounding of halved sizes.
    EXPECT_TRUE(RightScreen.contains(help->frameGeometry()));
    // Centred over the window that asked.
    EXPECT_LT((help->frameGeometry().center() - right->frameGeometry().center()).manhattanLength(), 4);
    EXPECT_EQ(help->windowHandle()->transientParent(), right->windowHandle());
}

}  // namespace
