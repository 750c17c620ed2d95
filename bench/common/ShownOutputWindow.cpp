/*
 * Puts a real, visible output window behind the output functions: the constructor registers the
 * object as their host, and calls on it go on to the window. The project folder and the OutPutFile
 * setting change together, and the destructor clears the host and the setting. The two free
 * functions wait for pool work and pending events, so that a timing can include what a command
 * left running.
 */
#include "ShownOutputWindow.h"

#include "CVisuDoc.h"
#include "ProgramSettings.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>

ShownOutputWindow::ShownOutputWindow(const QString& projectFolder)
    : m_window(QStringLiteral("Output")), m_folder(projectFolder)
{
    m_window.AddView(0, QStringLiteral("Editor"));
    m_window.AddView(1, QStringLiteral("Clipboard"));
    m_window.AddView(2, QStringLiteral("Output"));
    m_window.resize(900, 250);
    m_window.show();
    setProjectFolder(projectFolder);
    setOutputHost(this);
    WaitUntilIdle();
}

ShownOutputWindow::~ShownOutputWindow()
{
    setOutputHost(nullptr);
    ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
}

int ShownOutputWindow::addMessage(int tab, const QString& text, QRgb colour, bool underline, bool bold, bool italic,
                                  bool lineEnd, bool toFront)
{
    return m_window.AddMessage(tab, text, colour, underline, bold, italic, lineEnd, toFront);
}

void ShownOutputWindow::setProjectFolder(const QString& folder)
{
    m_folder = folder;
    ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), m_folder.isEmpty() ? 0 : 1);
}

void ShownOutputWindow::setActiveDocument(const CVisuDoc* document)
{
    m_document = document;
    if (!document) {
        // An empty folder also switches the OutPutFile setting off.
        setProjectFolder({});
        return;
    }
    // For /tmp/Large.mdb this gives /tmp/Large/; only the last suffix is dropped.
    const QFileInfo database(document->GetPathName());
    setProjectFolder(database.path() + u'/' + database.completeBaseName() + u'/');
}

bool ShownOutputWindow::activeDocumentGenerating() const { return m_document && m_document->isGenerating(); }

int ShownOutputWindow::clearEdit(int tab) { return m_window.ClearEdit(tab); }

void ShownOutputWindow::showOutputWindow()
{
    if (m_window.isHidden())
        m_window.show();
}

// User input stays queued, so no click or key is handled in the middle of a command's output.
void ShownOutputWindow::pumpMessages() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void WaitForThreadPool()
{
    // Not waitForDone(): it ends the pool's threads, which the program keeps, so the next
    // command would pay for new ones and this wait for their exit.
    const QThreadPool* pool = QThreadPool::globalInstance();
    while (pool->activeThreadCount() > 0)
        QThread::usleep(50);
}

void WaitUntilIdle()
{
    // The pool comes first, because its tasks may post events that the loop below then handles.
    WaitForThreadPool();
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    // A turn that handled something may have posted more (a layout posts its paint).
    for (int turn = 0; turn < 100; ++turn) {
        QCoreApplication::sendPostedEvents();
        // False means that nothing was handled, which ends the wait; the limit of 100 turns ends
        // it when events keep coming, as from a repeating timer.
        if (!dispatcher || !dispatcher->processEvents(QEventLoop::AllEvents))
            break;
    }
}
