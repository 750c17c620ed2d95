/*
 * Drives a real CDockWin with three tabs and reads the result back from its Qt widgets: text, run
 * formats, current tab, highlight, icons and scroll position. Messages mostly go straight to
 * AddMessage; one test sends them through the outtext functions, with DockHost passing them on to
 * the window. Text can be checked right after a call, while layout and scrolling are settled only
 * after processEvents. The fixture builds a new window and a temporary settings file for each
 * test, but the application object, the registered output host and the settings path are shared by
 * the whole process.
 */
#include "CDockWin.h"
#include "COutputEdit.h"
#include "OutText.h"
#include "ProgramSettings.h"

#include <QApplication>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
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

// Mirrors COutputEdit::Run with a QColor in place of the raw colour value, so that tests can
// compare it with QColor(r, g, b).
struct Run {
    QString text;
    QColor colour;
    bool bold, italic, underline;
};

// The formatted pieces of one line of a view.
QList<Run> runs(COutputEdit* view, int line)
{
    // fromRgb ignores the alpha of the stored value and yields an opaque colour, which is what
    // QColor(0, 0, 255) is as well. A run that differed only in alpha would therefore still
    // compare equal.
    QList<Run> out;
    for (const COutputEdit::Run& r : view->lineRuns(line))
        out.append({r.text, QColor::fromRgb(r.colour), r.bold, r.italic, r.underline});
    return out;
}

// Joins the outtext functions to the window under test. It does not own the window, so the window
// has to outlive it, and it has to be unregistered before it goes out of scope.
class DockHost final : public OutputHost {
public:
    explicit DockHost(CDockWin* win) : m_win(win) {}
    int addMessage(int tab, const QString& text, QRgb colour, bool underline, bool bold, bool italic, bool lineEnd,
                   bool toFront) override
    {
        return m_win->AddMessage(tab, text, colour, underline, bold, italic, lineEnd, toFront);
    }
    int clearEdit(int tab) override { return m_win->ClearEdit(tab); }
    void showOutputWindow() override { m_win->show(); }
    void pumpMessages() override { QCoreApplication::processEvents(); }
    // An empty folder stands for no open project.
    QString activeProjectFolder() const override { return {}; }
    bool activeDocumentGenerating() const override { return false; }

private:
    CDockWin* m_win;
};

class DockWin : public ::testing::Test {
protected:
    // Widgets need a QApplication, and the fixture's members are built before SetUp runs. Making
    // the application there would be too late for m_owner.
    static void SetUpTestSuite() { app(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ProgramSettings::setFile(m_dir.filePath(QStringLiteral("vistrel.ini")));
        // With OutPutFile at 0, lines for tab 2 are not mirrored into a file, so these tests
        // concern the widgets alone.
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
        EXPECT_EQ(m_win.AddView(0, QStringLiteral("Editor")), 1);
        EXPECT_EQ(m_win.AddView(1, QStringLiteral("Clipboard")), 1);
        EXPECT_EQ(m_win.AddView(2, QStringLiteral("Output")), 1);
        m_win.show();
    }

    // Declared first and so destroyed last: the folder with the settings file is still there while
    // the window is torn down.
    QTemporaryDir m_dir;
    // Built after SetUpTestSuite made the application.
    std::unique_ptr<CDockWin> m_owner = std::make_unique<CDockWin>(QStringLiteral("Output"));
    // Bound to the object m_owner holds, so it must stay declared after m_owner, and m_owner must
    // not be reset during a test.
    CDockWin& m_win = *m_owner;
};

}  // namespace

TEST_F(DockWin, ViewsAreTabsInOrderAndTheFirstIsShown)
{
    QTabWidget* tabs = m_win.tabWidget();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Editor"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Clipboard"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Output"));
    EXPECT_EQ(tabs->tabPosition(), QTabWidget::South);
    // AddView leaves the first view current although two more were added after it.
    EXPECT_EQ(tabs->currentWidget(), m_win.view(0));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(m_win.view(i)->isReadOnly());
}

TEST_F(DockWin, TabsOutsideTheViewsAreRefused)
{
    // The valid tabs are 0 to 2. The values are one below the range, the first one above it, and
    // one further out.
    for (int tab : {-1, 3, 5}) {
        EXPECT_EQ(m_win.AddMessage(tab, QStringLiteral("x"), qRgb(0, 0, 0), 0, 0, 0, 1, 1), 0) << tab;
        EXPECT_EQ(m_win.ClearEdit(tab), 0) << tab;
    }
    EXPECT_EQ(m_win.view(5), nullptr);
}

TEST_F(DockWin, LinesKeepTheirLook)
{
    m_win.AddMessage(2, QStringLiteral("plain"), qRgb(0, 0, 0), 0, 0, 0, 1, 1);
    m_win.AddMessage(2, QStringLiteral("warn"), qRgb(0, 0, 255), 0, 0, 0, 1, 1);
    m_win.AddMessage(2, QStringLiteral("bad"), qRgb(255, 0, 0), 0, 1, 0, 1, 1);
    COutputEdit* view = m_win.view(2);
    // Each ended line leaves a line break behind it, so the text ends in one and an empty line
    // follows "bad".
    EXPECT_EQ(view->toPlainText(), QStringLiteral("plain\nwarn\nbad\n"));
    EXPECT_EQ(runs(view, 1)[0].colour, QColor(0, 0, 255));
    EXPECT_FALSE(runs(view, 1)[0].bold);
    EXPECT_EQ(runs(view, 2)[0].colour, QColor(255, 0, 0));
    EXPECT_TRUE(runs(view, 2)[0].bold);
    // The last argument of AddMessage is toFront; it has moved the view from tab 0 to tab 2.
    EXPECT_EQ(m_win.tabWidget()->currentWidget(), view);

    EXPECT_EQ(m_win.ClearEdit(2), 1);
    EXPECT_TRUE(view->toPlainText().isEmpty());
    EXPECT_TRUE(view->isReadOnly());
}

TEST_F(DockWin, HiddenTabWithNewTextIsHighlightedUntilSelected)
{
    // The final 0 is toFront: the text goes into tab 1 while tab 0 stays current, and this is what
    // sets the highlight.
    m_win.AddMessage(1, QStringLiteral("quiet"), qRgb(0, 0, 0), 0, 0, 0, 1, 0);
    EXPECT_EQ(m_win.tabWidget()->currentIndex(), 0);
    EXPECT_TRUE(m_win.isHighlighted(1));
    // An invalid colour means the tab bar uses its default, so a valid one shows that the
    // highlight has reached the widget as well as the window's own state.
    EXPECT_TRUE(m_win.tabWidget()->tabBar()->tabTextColor(1).isValid());
    m_win.tabWidget()->setCurrentIndex(1);
    EXPECT_FALSE(m_win.isHighlighted(1));

    // Tab 1 is current now. The message brings tab 0 forward itself, so there is no unseen text
    // left to highlight.
    m_win.AddMessage(0, QStringLiteral("loud"), qRgb(0, 0, 0), 0, 0, 0, 1, 1);
    EXPECT_EQ(m_win.tabWidget()->currentIndex(), 0);
    EXPECT_FALSE(m_win.isHighlighted(0));
}

TEST_F(DockWin, MarkedLineThroughTheOutputFunctions)
{
    DockHost host(&m_win);
    setOutputHost(&host);
    // The mark starts at 2 and is 3 long, which cuts "abcdefg" into "ab", "cde" and "fg". The
    // three flags after it are underline, bold and italic, and they apply to "cde" only.
    outtext_select_clip(QStringLiteral("abcdefg"), OutNormal, qRgb(0, 128, 0), 2, 3, 1, 0, 1);
    outtext_clip(QStringLiteral("error"), OutError);
    // The host is a local object; the registered pointer would dangle once the test returns.
    setOutputHost(nullptr);

    COutputEdit* view = m_win.view(1);
    EXPECT_EQ(view->toPlainText(), QStringLiteral("abcdefg\nerror\n"));
    const auto line = runs(view, 0);
    // Checked with ASSERT because the lines below index all three runs.
    ASSERT_EQ(line.size(), 3);
    EXPECT_EQ(line[0].text, QStringLiteral("ab"));
    EXPECT_EQ(line[0].colour, QColor(0, 0, 0));
    EXPECT_EQ(line[1].text, QStringLiteral("cde"));
    EXPECT_EQ(line[1].colour, QColor(0, 128, 0));
    EXPECT_TRUE(line[1].underline);
    EXPECT_TRUE(line[1].italic);
    EXPECT_FALSE(line[1].bold);
    EXPECT_EQ(line[2].text, QStringLiteral("fg"));
    EXPECT_FALSE(line[2].underline);
    EXPECT_TRUE(runs(view, 1)[0].bold);
    EXPECT_EQ(m_win.tabWidget()->currentIndex(), 1);
}

TEST_F(DockWin, ImageListIsSwappedAndGivenToTheTabs)
{
    QPixmap red(16, 16);
    red.fill(Qt::red);
    const QList<QIcon> first{QIcon(red), QIcon(red), QIcon(red)};
    // SetImageList returns the list it replaces: nothing the first time, the three icons the
    // second time. Setting an empty list also takes the icons off the tabs.
    EXPECT_TRUE(m_win.SetImageList(first).isEmpty());
    EXPECT_FALSE(m_win.tabWidget()->tabIcon(2).isNull());
    EXPECT_EQ(m_win.SetImageList({}).size(), 3);
    EXPECT_TRUE(m_win.tabWidget()->tabIcon(2).isNull());
}

TEST_F(DockWin, NewLinesScrollIntoView)
{
    // A low window makes sure that 200 lines cannot fit, otherwise the scroll range would be 0 and
    // the last check would hold for nothing.
    m_win.resize(400, 150);
    for (int i = 0; i < 200; ++i)
        m_win.AddMessage(0, QStringLiteral("line %1").arg(i), qRgb(0, 0, 0), 0, 0, 0, 1, 1);
    QCoreApplication::processEvents();
    QScrollBar* bar = m_win.view(0)->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
}

// Lines wait for the event loop only to be laid out: they are there at once, a clear in
// between takes them, and the view ends on the last line once the loop runs.
TEST_F(DockWin, LinesWrittenBetweenTurnsOfTheEventLoopAreThereAtOnce)
{
    m_win.resize(400, 150);
    for (int i = 0; i < 200; ++i)
        m_win.AddMessage(1, QStringLiteral("gone %1").arg(i), qRgb(0, 0, 0), 0, 0, 0, 1, 1);
    EXPECT_EQ(m_win.ClearEdit(1), 1);
    for (int i = 0; i < 100; ++i) {
        m_win.AddMessage(1, QStringLiteral("part "), qRgb(0, 0, 0), 0, 0, 0, 0, 1);
        m_win.AddMessage(1, QStringLiteral("line %1").arg(i), qRgb(255, 0, 0), 0, 1, 0, 1, 1);
    }
    COutputEdit* view = m_win.view(1);
    // The 100 ended lines and the empty one after the last line break. None of the 200 cleared
    // lines is counted.
    EXPECT_EQ(view->lineCount(), 101);
    EXPECT_EQ(view->lineText(99), QStringLiteral("part line 99"));
    const auto last = runs(view, 99);
    ASSERT_EQ(last.size(), 2);
    EXPECT_TRUE(last[1].bold);
    QCoreApplication::processEvents();
    QScrollBar* bar = view->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_FALSE(view->toPlainText().contains(QStringLiteral("gone")));
}

// A tab nobody looks at only keeps its lines; the view places them when it is shown, once
// for all of them, and then once per turn of the event loop however many lines came.
TEST_F(DockWin, LinesOfAHiddenViewAreNotLaidOutUntilItIsShown)
{
    m_win.resize(400, 150);
    // Lets layout work from showing and resizing finish first, so that it does not count towards
    // the passes measured below.
    QCoreApplication::processEvents();
    COutputEdit* hidden = m_win.view(1);
    ASSERT_FALSE(hidden->isVisible());
    const int before = hidden->layoutPasses();
    for (int i = 0; i < 5000; ++i)
        m_win.AddMessage(1, QStringLiteral("line %1").arg(i), qRgb(0, 0, 0), 0, 0, 0, 1, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(hidden->layoutPasses(), before);
    // All lines are stored although none was laid out: 5000 and the empty last one.
    EXPECT_EQ(hidden->lineCount(), 5001);

    m_win.tabWidget()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_GT(hidden->layoutPasses(), before);
    EXPECT_EQ(hidden->verticalScrollBar()->value(), hidden->verticalScrollBar()->maximum());
    // The range can only get this large if the lines that came while the view was hidden have been
    // placed.
    EXPECT_GT(hidden->verticalScrollBar()->maximum(), 4000);

    const int shown = hidden->layoutPasses();
    for (int i = 0; i < 5000; ++i)
        m_win.AddMessage(1, QStringLiteral("more %1").arg(i), qRgb(0, 0, 0), 0, 0, 0, 1, 1);
    QCoreApplication::processEvents();
    // Exactly one pass for 5000 lines written in one turn; a pass for each line would make long
    // output very slow.
    EXPECT_EQ(hidden->layoutPasses(), shown + 1);
}

// Text with line breaks of its own makes lines of its own; the selection copies plain text.
TEST_F(DockWin, EmbeddedLineBreaksSplitLinesAndTheSelectionCopiesPlainText)
{
    COutputEdit* view = m_win.view(0);
    // The carriage return and line feed count as one break, and the message's own line end closes
    // "two". Two messages thus give three lines, with no blank line between "one" and "two".
    m_win.AddMessage(0, QStringLiteral("one\r\ntwo"), qRgb(0, 0, 0), 0, 0, 0, 1, 1);
    m_win.AddMessage(0, QStringLiteral("three"), qRgb(255, 0, 0), 0, 1, 0, 1, 1);
    EXPECT_EQ(view->toPlainText(), QStringLiteral("one\ntwo\nthree\n"));
    view->selectAll();
    EXPECT_EQ(view->selectedText(), QStringLiteral("one\ntwo\nthree\n"));
}
