/*
 * Carries one upload from its start to the main window's store step. Start fixes the target
 * folder, takes a slot, shows the window and launches the worker. The worker runs the session,
 * then has the user-interface thread report the outcome and delete the window, then has it store
 * the result; after that it frees the slot and queues the object's deletion. The destructor sets
 * m_abandoned, which goes into both of the worker's waits and suppresses that last queued step.
 */
#include "CUploadThread.h"

#include "AppContext.h"
#include "CDeviceDll.h"
#include "CDeviceDllList.h"
#include "CMainFrame.h"
#include "CUploadDlg.h"
#include "CVisuApp.h"
#include "FileFilter.h"
#include "GuiHandover.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "MainFrameHooks.h"
#include "PathConfinement.h"
#include "ProgramOptions.h"
#include "TransferSession.h"
#include "TransferState.h"
#include "TransferThreads.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>

#include <cstring>

namespace {

constexpr unsigned TextUploadName = 838;
constexpr unsigned TextHistoryFilter = 855;
constexpr unsigned TextHistoryTitle = 856;
constexpr unsigned TextNoHistoryFolder = 81309;

CMainFrame* mainFrame()
{
    CVisuApp* app = CVisuApp::instance();
    return app ? app->mainFrame() : nullptr;
}

// The comparison stops at the size of the field, so a model text without a terminator is not read
// past its end.
bool isVisu(const sUploadParams& params) { return std::strncmp(params.modelText, "VISU", sizeof params.modelText) == 0; }

// Good news informs, a failure is an error; a failure the library explained in its own
// words shows them below the numbered message.
void showOutcome(const TransferOutcome& outcome, int result, const QString& detail)
{
    const unsigned icon = outcome.caption == CaptionError ? MessageBox::IconError : MessageBox::IconInformation;
    if (detail.isEmpty()) {
        DisplayUserMessage(outcome.message, outcome.caption, icon, result);
        return;
    }
    QString caption, format;
    FormatUserMessage(outcome.message, outcome.caption, &caption, &format);
    userPrompts().messageBox(caption, formatMessage(format, {FormatArg(result)}) + QStringLiteral("\n\n") + detail,
                             icon);
}

// "Upload_12" gives 12 and "History" gives -1; digits too large for an int give 0, as toInt does
// on failure.
int trailingNumber(const QString& name)
{
    static const QRegularExpression digits(QStringLiteral("(\\d+)$"));
    const QRegularExpressionMatch match = digits.match(name);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

}  // namespace

QString uploadFolderName(int number) { return QStringLiteral("%1_%2").arg(loadText(TextUploadName)).arg(number); }

QString uploadFolderPath(int number) { return defaultDataFolder() + uploadFolderName(number); }

// The hooks are used only when there is no main window; without a hook the result is 0.
int notifyUploadEnded(bool visu, int number, int second)
{
    if (CMainFrame* frame = mainFrame())
        return visu ? frame->OnVisuUploadFinished(number, second) : frame->OnUploadFinished(number, second);
    MainFrameHooks& hooks = mainFrameHooks();
    const auto& hook = visu ? hooks.storeUploadedArchive : hooks.storeUploadedProject;
    return hook ? hook(number, second) : 0;
}

QString HistoryFolderOrRefuse(const QString& projectName)
{
    const QString projects = appContext().projectsFolder;
    const QString name = projectName + QStringLiteral("/History");
    // A relative projects folder counts as no folder at all and ends in the same message.
    const QString folder = QDir::isAbsolutePath(projects) ? confinedPath(projects, name) : QString();
    if (folder.isEmpty())
        DisplayUserMessage(TextNoHistoryFolder, CaptionError, 0, QDir::toNativeSeparators(name),
                           QDir::toNativeSeparators(projects));
    return folder;
}

CUploadThread* CUploadThread::Start(std::unique_ptr<CDeviceDllList> devices, const sUploadParams& params,
                                    const QString& historyProject)
{
    // A history upload goes to the project's history folder unless the user names another.
    QString historyFolder;
    // Checked before the thread object and its slot exist, so a refusal has nothing to undo; the
    // device list goes with the parameter.
    if (params.history != 0 && (historyFolder = HistoryFolderOrRefuse(historyProject)).isEmpty())
        return nullptr;
    auto* thread = new CUploadThread;
    thread->m_devices = std::move(devices);
    thread->m_params = params;
    thread->m_history = params.history != 0;
    // The name is made in the callback because it needs the count passed in. The callback holds
    // references to locals and parameters of Start, so it must run before Start returns.
    thread->m_slot = AddUploadSlot(
        [thread, &historyProject, &historyFolder](int count) {
            if (!thread->m_history) {
                thread->m_uploadName = uploadFolderName(count);
                thread->m_targetFolder = defaultDataFolder() + thread->m_uploadName;
                return thread->m_uploadName;
            }
            const QString& folder = historyFolder;
            thread->m_targetFolder = folder;
            thread->m_uploadName = historyProject + QStringLiteral("/History");
            const QString chosen = userPrompts().saveFileName(
                loadText(TextHistoryTitle), QDir(folder).filePath(QStringLiteral("History Files.csv")),
                QtFilterFromList(loadText(TextHistoryFilter)), false);
            // A cancelled dialog keeps the project's own folder. Choosing /data/run1/x.csv makes
            // /data/run1 the target and "run1" the name; the file name itself is not used.
            if (!chosen.isEmpty()) {
                thread->m_targetFolder = QFileInfo(chosen).absolutePath();
                thread->m_uploadName = QFileInfo(thread->m_targetFolder).fileName();
            }
            return thread->m_uploadName;
        },
        nullptr);
    QDir().mkpath(thread->m_targetFolder);
    CDeviceDll* device = thread->m_devices ? thread->m_devices->GetCurrentDevice() : nullptr;
    thread->m_session = std::make_unique<TransferSession>(
        TransferSession::Upload,
        device ? makeUploadEndpoint(device, thread->m_params, thread->m_targetFolder) : nullptr,
        thread->m_history ? QString() : thread->m_targetFolder);
    // Without a current device there is no window, and the worker skips the transfer and goes
    // straight to the outcome.
    if (device) {
        thread->m_window = new CUploadDlg(mainFrame(), *thread->m_session, thread->m_slot, thread->m_params);
        thread->m_window->show();
    }
    // Started last: the worker reads the members set above without a lock.
    thread->m_worker = std::thread([thread] { thread->workerMain(); });
    return thread;
}

CUploadThread::~CUploadThread()
{
    // Set before the join: the worker may be waiting for the user-interface thread, which cannot
    // serve it while blocked in the join.
    m_abandoned = true;
    if (m_session)
        m_session->requestCancel();
    if (m_worker.joinable())
        m_worker.join();
    // Already null, and so without effect, when exitOnGui has deleted the window.
    delete m_window;
}

void CUploadThread::workerMain()
{
    CDeviceDll* device = m_devices ? m_devices->GetCurrentDevice() : nullptr;
    if (device)
        m_session->run();
    else if (!m_history)
        RemoveUploadFolder(m_targetFolder);
    // The worker waits for done, so each path has to call it, even when the object is gone by the
    // time the call is served.
    runOnGuiAndWait(
        [self = QPointer<CUploadThread>(this)](std::function<void()> done) {
            if (self)
                self->exitOnGui(std::move(done));
            else
                done();
        },
        m_abandoned);
    handOver();
    // Freed only after the hand-over, so the slot stays taken while the main window stores the
    // folder.
    const int remaining = ReleaseUploadSlot(m_slot);
    // Other uploads are still running: the next progress report of a window that is not minimised
    // takes this request and brings that window forward.
    if (remaining > 0)
        g_bUploadActivateRequest = 1;
    // Queued to the object's own thread, because the destructor joins the worker and a delete from
    // here would make the worker join itself.
    if (!m_abandoned.load())
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (CMainFrame* frame = mainFrame())
                    frame->setUploadRunning(false);
                emit finished();
                deleteLater();
            },
            Qt::QueuedConnection);
}

// This can take as long as the engineer likes: while the window is minimised, being moved or has
// its menu open, the whole step is held back and the worker waits with it.
void CUploadThread::exitOnGui(std::function<void()> done)
{
    const auto finish = [this, done] {
        const TransferOutcome outcome = m_session->outcome();
        if (outcome.caption && outcome.message) {
            if (m_window)
                m_window->cancelButton()->setEnabled(false);
            const PromptOwner owner(m_window);
            showOutcome(outcome, m_session->result(), m_session->succeeded() ? QString() : m_session->failureText());
        }
        delete m_window;
        // The process-wide block forgets the VISU upload; this upload reads its own copy.
        if (isVisu(g_UploadParams))
            std::memset(g_UploadParams.modelText, 0, sizeof g_UploadParams.modelText);
        // Comes last, so the message is answered and the window gone before the worker goes on to
        // the store step.
        done();
    };
    if (m_window)
        m_window->whenNoticed(finish);
    else
        finish();
}

void CUploadThread::handOver()
{
    const bool visu = isVisu(m_params);
    const bool succeeded = m_session && m_session->succeeded();
    // The history files already lie in their target folder, so the main window has nothing to
    // store.
    if (succeeded && visu && m_history)
        return;
    // Read back from the end of the name that Start built from the count: upload 7 is handed over
    // as (7, 0).
    const int number = succeeded ? trailingNumber(m_uploadName) : -1;
    const int second = succeeded ? 0 : -1;
    // The worker waits while the main window stores; the main window never waits on it.
    runOnGuiAndWait(
        [visu, number, second](std::function<void()> done) {
            notifyUploadEnded(visu, number, second);
            done();
        },
        m_abandoned);
}
