/*
 * Runs a download on a worker thread and brings its end back to the user interface. Start builds
 * session, slot and window and then the worker; workerMain runs the session, waits while exitOnGui
 * shows the result, frees the slot and then queues the finished signal and the deletion.
 * m_abandoned tells the worker that the object is being destroyed.
 */
#include "CDownloadThread.h"

#include "CDeviceDll.h"
#include "CDownloadDlg.h"
#include "CMainFrame.h"
#include "CVisuApp.h"
#include "CVisuDoc.h"
#include "GuiHandover.h"
#include "TransferSession.h"
#include "TransferState.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QApplication>
#include <QPushButton>

namespace {

constexpr int NoDeviceResult = -5;

QWidget* mainWindow()
{
    CVisuApp* app = CVisuApp::instance();
    return app ? app->mainFrame() : nullptr;
}

}  // namespace

CDownloadThread* CDownloadThread::Start(CVisuDoc* document, const sDownloadParams& params)
{
    if (!document)
        return nullptr;
    auto* thread = new CDownloadThread;
    CDeviceDll* device = document->currentDevice();
    // Without an initialised device there is no session and no window, but the worker still runs,
    // so the missing device is reported at the usual end.
    if (device && device->IsInitialised())
        thread->m_session = std::make_unique<TransferSession>(
            TransferSession::Download, makeDownloadEndpoint(device, params, document->GetProjectFolder()));
    thread->m_slot = AddDownloadSlot(document->GetPathName());
    if (thread->m_session) {
        thread->m_window = new CDownloadDlg(mainWindow(), *thread->m_session, thread->m_slot, params,
                                            document->GetProjectName());
        thread->m_window->show();
    }
    // Started last, because the worker reads the session and the slot set above.
    thread->m_worker = std::thread([thread] { thread->workerMain(); });
    return thread;
}

CDownloadThread::~CDownloadThread()
{
    // Set before the join: the worker may be waiting for the user-interface thread, and this flag
    // is what it hands to that wait.
    m_abandoned = true;
    if (m_session)
        m_session->requestCancel();
    if (m_worker.joinable())
        m_worker.join();
    delete m_window;
}

void CDownloadThread::workerMain()
{
    if (m_session)
        m_session->run();
    runOnGuiAndWait(
        [self = QPointer<CDownloadThread>(this)](std::function<void()> done) {
            // done must be called on both ways, or the worker would go on waiting.
            if (self)
                self->exitOnGui(std::move(done));
            else
                done();
        },
        m_abandoned);
    // The slot is freed after the result was dealt with. The last download then closes the main
    // window if that was asked for; with others still running, one of their progress windows is
    // asked to come forward.
    const int remaining = ReleaseDownloadSlot(m_slot);
    if (remaining <= 0 && g_bCloseAfterTransfer.load()) {
        QMetaObject::invokeMethod(
            qApp,
            [] {
                if (QWidget* frame = mainWindow())
                    frame->close();
            },
            Qt::QueuedConnection);
    } else if (remaining > 0) {
        g_bDownloadActivateRequest = 1;
    }
    if (!m_abandoned.load())
        QMetaObject::invokeMethod(
            this,
            [this] {
                emit finished();
                deleteLater();
            },
            Qt::QueuedConnection);
}

void CDownloadThread::exitOnGui(std::function<void()> done)
{
    const auto finish = [this, done] {
        // Closing the program after the downloads shows no result.
        if (!g_bCloseAfterTransfer.load()) {
            const TransferOutcome outcome =
                m_session ? m_session->outcome() : TransferOutcome{CaptionError, TransferText::NoDevice};
            const int result = m_session ? m_session->result() : NoDeviceResult;
            // An outcome whose caption or message is 0 ends silently.
            if (outcome.caption && outcome.message) {
                if (m_window)
                    m_window->cancelButton()->setEnabled(false);
                // Over the progress window, which stays on top and would hide the box.
                const PromptOwner owner(m_window);
                DisplayUserMessage(outcome.message, outcome.caption,
                                   m_session && m_session->succeeded() ? MessageBox::IconInformation : 0, result);
            }
        }
        // m_window is a QPointer and turns null here, so the delete in the destructor does nothing
        // later.
        delete m_window;
        done();
    };
    if (m_window)
        m_window->whenNoticed(finish);
    else
        finish();
}
