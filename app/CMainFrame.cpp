/*
 * Builds the main window from an MDI area, a status bar and a docked output window, and acts as
 * the output host for code that reports to the user. The constructor registers the window with
 * setOutputHost as its last step, so a message sent through the host finds the dock window and the
 * panes in place. Tab messages are passed on to the dock window. Pane texts go to the status bar's
 * message area for pane 0 and to the labels in m_panes for the others.
 */
#include "CMainFrame.h"

#include "CDockWin.h"
#include "LanguagePack.h"
#include "MainStatusBar.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>
#include <QStyle>

namespace {

constexpr unsigned TextIdlePrompt = 57345;
// Indicator texts whose length sets the width of panes 1 to 3.
constexpr unsigned PaneWidthTexts[] = {33131, 33133, 32937};

}  // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainFrame"));
    setCentralWidget(new QMdiArea(this));
    setDockOptions(dockOptions() | QMainWindow::AllowNestedDocks);
    createStatusBar();
    createOutputWindow();
    resize(1024, 720);
    g_pwndStatusBar = statusBar();
    setOutputHost(this);
}

CMainFrame::~CMainFrame()
{
    // Only this window's own registration is withdrawn; a host that has replaced it in the
    // meantime stays installed.
    if (outputHost() == this)
        setOutputHost(nullptr);
}

void CMainFrame::createStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    const QFontMetrics metrics(bar->font());
    // The loop starts at 1 because pane 0 is the bar's message area and has no label. m_panes[0]
    // stays null, so SetPaneText and paneText must handle pane 0 before they index the array.
    for (int pane = 1; pane < PaneCount; ++pane) {
        auto* label = new QLabel(bar);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setObjectName(QStringLiteral("Pane%1").arg(pane));
        // Pane 1 reads entry 0 of the table and pane 3 reads entry 2. Pane 4 has no entry, so its
        // sample stays empty here and becomes the lock key text below.
        QString sample = pane <= 3 ? loadText(PaneWidthTexts[pane - 1]) : QString();
        // Without a substitute, a text missing from the language pack would leave an empty label
        // only 8 pixels wide.
        if (sample.isEmpty())
            sample = pane <= 3 ? QStringLiteral("0000 x 0000") : QStringLiteral("CAP NUM");
        label->setMinimumWidth(metrics.horizontalAdvance(sample) + 8);
        bar->addPermanentWidget(label);
        m_panes[pane] = label;
    }
    bar->showMessage(loadText(TextIdlePrompt));
}

void CMainFrame::createOutputWindow()
{
    m_wndDockWin = new CDockWin(QStringLiteral("Output"), this);
    m_wndDockWin->setObjectName(QStringLiteral("DockedWindow"));
    m_wndDockWin->setAllowedAreas(Qt::AllDockWidgetAreas);
    QStyle* s = style();
    m_wndDockWin->SetImageList({s->standardIcon(QStyle::SP_FileDialogDetailedView),
                                s->standardIcon(QStyle::SP_DialogSaveButton),
                                s->standardIcon(QStyle::SP_MessageBoxInformation)});
    m_wndDockWin->AddView(0, QStringLiteral("Editor"));
    m_wndDockWin->AddView(1, QStringLiteral("Clipboard"));
    m_wndDockWin->AddView(2, QStringLiteral("Output"));
    addDockWidget(Qt::BottomDockWidgetArea, m_wndDockWin);
}

void CMainFrame::ShowBarIfCreated(bool show)
{
    if (m_wndDockWin)
        m_wndDockWin->setVisible(show);
}

void CMainFrame::SetPaneText(int pane, const QString& text)
{
    // A pane number outside 0 to 4 is ignored here and gives an empty string in paneText.
    if (pane == 0)
        statusBar()->showMessage(text);
    else if (pane > 0 && pane < PaneCount)
        m_panes[pane]->setText(text);
}

QString CMainFrame::paneText(int pane) const
{
    if (pane == 0)
        return statusBar()->currentMessage();
    return pane > 0 && pane < PaneCount ? m_panes[pane]->text() : QString();
}

int CMainFrame::addMessage(int tab, const QString& text, QRgb colour, bool underline, bool bold, bool italic,
                           bool lineEnd, bool toFront)
{
    // There is no null test here or in clearEdit: the constructor creates the dock window before
    // the object becomes the host.
    return m_wndDockWin->AddMessage(tab, text, colour, underline, bold, italic, lineEnd, toFront);
}

int CMainFrame::clearEdit(int tab) { return m_wndDockWin->ClearEdit(tab); }

void CMainFrame::showOutputWindow()
{
    // isHidden tells whether the dock itself is hidden, not whether it can be seen, so a dock
    // behind a minimized main window is left alone.
    if (m_wndDockWin->isHidden())
        m_wndDockWin->show();
}

void CMainFrame::pumpMessages()
{
    // Repaints and timers run; the user's input waits for the operation to end, so a
    // click cannot start a second command in the middle of the first.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// No project document exists yet: without an active document the output file goes to
// the data folder and no code generation runs. The document takes these over.
QString CMainFrame::activeProjectFolder() const { return {}; }

bool CMainFrame::activeDocumentGenerating() const { return false; }
