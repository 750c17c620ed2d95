/*
 * Takes over the status bar and the application's input for the lifetime of one object. Living
 * progresses form a chain from g_current through m_previous; the constructor hides the outer
 * panel, shows its own and installs an event filter on the application, and the destructor undoes
 * this. In between, StepIt advances the bar and pumps events, which pass through the filter, so
 * the windows repaint while input is dropped. startProgress chooses between this display and a
 * sink that does nothing.
 */
#include "CStatusProgress.h"

#include "LanguagePack.h"
#include "MainStatusBar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSizeGrip>
#include <QStatusBar>
#include <QThread>
#include <QWindow>

namespace {

// The innermost progress alive; an inner one hides the outer one's pane until it ends.
CStatusProgress* g_current = nullptr;

class SilentProgress final : public ProgressSink {
public:
    void StepIt() override {}
};

// Releases are listed with presses so that no widget sees half a click. Types not listed, such as
// paint and timer events, pass, which keeps the windows alive during the operation.
bool isRefusedInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// Left edge of the first pane right of pane 0: the leftmost other widget of the bar.
int pane1Left(QStatusBar* bar, const QWidget* own)
{
    int left = bar->width();
    for (QWidget* child : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Panels of other progresses carry the property and are skipped too, so a nested progress
        // measures the same room as an outer one.
        if (child == own || !child->isVisible() || qobject_cast<QSizeGrip*>(child)
            || child->property("statusProgressPanel").toBool())
            continue;
        left = std::min(left, child->geometry().left());
    }
    return left;
}

}  // namespace

// With text 100 wide and a status bar of 800: pane 1 at 500 gives 200; at 250 it gives 75, then
// 155; at 150 it gives 25, then 55, and finally 700 * 9 / 10 = 630. A text wider than the bar
// would give a negative width, hence the floor of 0.
int CStatusProgress::barWidth(int pane1Left, int textWidth, int statusBarRight)
{
    int width = (pane1Left - textWidth) / 2;
    if (width < 100)
        width = width * 2 + 5;
    if (width < 100)
        width = (statusBarRight - textWidth) * 9 / 10;
    return std::max(width, 0);
}

bool CStatusProgress::IsRunning() { return g_current != nullptr; }

CStatusProgress::CStatusProgress(unsigned textId, int steps, const QString& text)
    : m_text(text.isNull() ? loadText(textId) : text)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);

    m_previous = g_current;
    g_current = this;
    if (m_previous && m_previous->m_panel) {
        m_previousPanelWasVisible = m_previous->m_panel->isVisible();
        m_previous->m_panel->hide();
    }

    m_statusBar = g_pwndStatusBar;
    // The panel is built even without a status bar, because StepIt uses m_bar unconditionally.
    auto* panel = new QWidget;
    panel->setProperty("statusProgressPanel", true);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(m_text, panel);
    m_bar = new QProgressBar(panel);
    // With 0 steps the range is 0 to 0, which QProgressBar shows as a busy indicator.
    m_bar->setRange(0, std::max(steps, 0));
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addStretch(1);
    m_panel = panel;

    if (m_statusBar) {
        // QStatusBar hides its normal widgets behind a temporary message, so the message is put
        // aside here and shown again by the destructor.
        m_savedMessage = m_statusBar->currentMessage();
        m_statusBar->clearMessage();
        const int textWidth = m_label->fontMetrics().horizontalAdvance(m_text);
        m_bar->setFixedWidth(barWidth(pane1Left(m_statusBar, panel), textWidth, m_statusBar->width()));
        m_statusBar->insertWidget(0, panel, 1);
        panel->show();
        // No event loop has run since the insertion; without this the repaint would use a layout
        // not yet done.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        m_statusBar->repaint();
    }

    m_modalAtStart = QApplication::activeModalWidget();
    qApp->installEventFilter(this);
}

CStatusProgress::~CStatusProgress()
{
    // Input that came in after the last step belongs to the operation too: drop it.
    QCoreApplication::processEvents();
    // The filter goes after the events above have run, or the waiting input would reach the
    // widgets.
    qApp->removeEventFilter(this);

    if (m_statusBar && m_panel)
        m_statusBar->removeWidget(m_panel);
    // removeWidget takes the panel out of the bar without deleting it. The QPointer is null if the
    // bar was destroyed first and took the panel with it.
    delete m_panel.data();
    if (m_statusBar) {
        if (m_savedMessage.isEmpty())
            m_statusBar->clearMessage();
        else
            m_statusBar->showMessage(m_savedMessage);
        m_statusBar->repaint();
    }

    // Unlink, also when progresses end in another order than they began.
    if (g_current == this) {
        g_current = m_previous;
        if (m_previous && m_previous->m_panel && m_previousPanelWasVisible)
            m_previous->m_panel->show();
    } else {
        // If A, B and C began in this order and B ends first, C is linked to A and keeps no
        // pointer to the destroyed B.
        for (CStatusProgress* p = g_current; p; p = p->m_previous) {
            if (p->m_previous == this) {
                p->m_previous = m_previous;
                break;
            }
        }
    }

    QApplication::restoreOverrideCursor();
}

// Handlers of timers and other events run inside this call, so the operation's data must be
// consistent at each step. Steps beyond the maximum leave the bar full but still run events.
void CStatusProgress::StepIt()
{
    if (m_bar->value() < m_bar->maximum())
        m_bar->setValue(m_bar->value() + 1);
    // Input is swallowed by the filter while these run, so it is never delivered later.
    QCoreApplication::processEvents();
}

bool CStatusProgress::belongsToNewModal(QObject* watched) const
{
    QWidget* modal = QApplication::activeModalWidget();
    // A modal box that was already open when the operation began is refused input like the other
    // windows.
    if (!modal || modal == m_modalAtStart)
        return false;
    if (auto* widget = qobject_cast<QWidget*>(watched))
        return widget == modal || modal->isAncestorOf(widget);
    // Native input reaches the QWindow before its widget, so both must be let through for the box
    // to react.
    if (auto* window = qobject_cast<QWindow*>(watched))
        return window == modal->windowHandle();
    return false;
}

bool CStatusProgress::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Only the user's close requests are refused; the operation may still close its own windows.
    const bool refusedClose = type == QEvent::Close && event->spontaneous();
    if (!refusedClose && !isRefusedInput(type))
        return false;
    if (belongsToNewModal(watched))
        return false;
    // Qt takes an accepted ShortcutOverride as a key the widget wants for itself and does not look
    // for a shortcut.
    if (type == QEvent::ShortcutOverride)
        event->accept();  // no shortcut fires either
    else
        event->ignore();
    return true;
}

// The result is never null, so callers can step without a check; destroying it ends the display.
std::unique_ptr<ProgressSink> startProgress(unsigned textId, int steps, const QString& text)
{
    // Widgets only on the user-interface thread of a widget application.
    if (!g_pwndStatusBar || !qobject_cast<QApplication*>(QCoreApplication::instance())
        || QThread::currentThread() != qApp->thread())
        return std::make_unique<SilentProgress>();
    return std::make_unique<CStatusProgress>(textId, steps, text);
}
