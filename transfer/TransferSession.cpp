/*
 * Runs one download or upload as a loop over an endpoint that hides the direction: start gives a
 * handle, cycle is called until it reports an error or the total, and end closes the handle. run()
 * does the work and reports through signals, while other threads may cancel, wake the loop or
 * leave a failure text. Callbacks bring the session back as a bare pointer, so living sessions are
 * kept in a locked set. Each way out of the loop goes through finish(), after the handle is
 * closed.
 */
#include "TransferSession.h"

#include "CDeviceDll.h"
#include "HostFunctions.h"
#include "TransferState.h"
#include "UserMessages.h"

#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <set>

using namespace std::chrono_literals;

namespace {

// Guards g_live and also each session's m_failureText.
std::mutex g_liveLock;
std::set<void*> g_live;
thread_local TransferSession* t_current = nullptr;

// Clears the thread's current session on every return from run().
struct CurrentSession {
    explicit CurrentSession(TransferSession* session) { t_current = session; }
    ~CurrentSession() { t_current = nullptr; }
};

// Keeps its own copy of the parameters, because the device library gets a pointer to them. The
// device is not owned and must outlive the endpoint.
class DownloadEndpoint final : public TransferEndpoint {
public:
    DownloadEndpoint(CDeviceDll* device, const sDownloadParams& params, QString folder)
        : m_device(device), m_params(params), m_folder(std::move(folder))
    {
    }
    int start(void* window, DeviceProgressFn progress) override
    {
        return m_device->DownloadStart(&m_params, m_folder, window, progress);
    }
    int cycle(int handle, int* total, QString* status, int* sub, int flags) override
    {
        return m_device->DownloadCycle(handle, total, status, sub, flags);
    }
    void end(int handle) override { m_device->DownloadEnd(handle); }

private:
    CDeviceDll* m_device;
    sDownloadParams m_params;
    QString m_folder;
};

class UploadEndpoint final : public TransferEndpoint {
public:
    UploadEndpoint(CDeviceDll* device, const sUploadParams& params, QString folder)
        : m_device(device), m_params(params), m_folder(std::move(folder))
    {
    }
    int start(void* window, DeviceProgressFn progress) override
    {
        return m_device->UploadStart(&m_params, m_folder, window, progress);
    }
    int cycle(int handle, int* total, QString* status, int* sub, int flags) override
    {
        return m_device->UploadCycle(handle, total, status, sub, flags);
    }
    void end(int handle) override { m_device->UploadEnd(handle); }

private:
    CDeviceDll* m_device;
    sUploadParams m_params;
    QString m_folder;
};

}  // namespace

std::unique_ptr<TransferEndpoint> makeDownloadEndpoint(CDeviceDll* device, const sDownloadParams& params,
                                                       const QString& projectFolder)
{
    return std::make_unique<DownloadEndpoint>(device, params, projectFolder);
}

std::unique_ptr<TransferEndpoint> makeUploadEndpoint(CDeviceDll* device, const sUploadParams& params,
                                                     const QString& targetFolder)
{
    return std::make_unique<UploadEndpoint>(device, params, targetFolder);
}

void RemoveUploadFolder(const QString& folder)
{
    if (folder.isEmpty())
        return;
    QDir dir(folder);
    if (!dir.exists())
        return;
    // Deletes only files directly in the folder. rmdir removes nothing but an empty folder, so one
    // with subfolders stays.
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(file.absoluteFilePath());
    dir.rmdir(dir.absolutePath());
}

TransferSession::TransferSession(Kind kind, std::unique_ptr<TransferEndpoint> endpoint, QString uploadFolder)
    : m_kind(kind), m_endpoint(std::move(endpoint)), m_uploadFolder(std::move(uploadFolder))
{
    std::lock_guard lock(g_liveLock);
    g_live.insert(this);
}

TransferSession::~TransferSession()
{
    std::lock_guard lock(g_liveLock);
    g_live.erase(this);
}

TransferSession* TransferSession::current() { return t_current; }

void TransferSession::requestAttention(void* session, bool flash)
{
    // The pointer is only compared until it is found among the living sessions; the lock keeps the
    // session from being destroyed meanwhile. It is still held during the emit, so a directly
    // connected slot must not call failureText() or create or delete a session.
    std::lock_guard lock(g_liveLock);
    if (g_live.count(session))
        emit static_cast<TransferSession*>(session)->attentionWanted(flash);
}

void TransferSession::reportFailureText(void* session, const char* text)
{
    std::lock_guard lock(g_liveLock);
    if (text && g_live.count(session))
        static_cast<TransferSession*>(session)->m_failureText = QString::fromUtf8(text).trimmed();
}

QString TransferSession::failureText() const
{
    std::lock_guard lock(g_liveLock);
    return m_failureText;
}

void registerTransferFailureText()
{
    registerHostFunction("TransferFailureText", reinterpret_cast<void*>(&TransferSession::reportFailureText));
}

void TransferSession::progressCallback(void* session)
{
    if (session)
        static_cast<TransferSession*>(session)->wake();
}

void TransferSession::wake()
{
    {
        // Set under the lock, so that a wake arriving just before the loop starts waiting is not
        // lost.
        std::lock_guard lock(m_wakeLock);
        m_woken = true;
    }
    m_wake.notify_one();
}

void TransferSession::requestCancel()
{
    // The flag is set before the wake, so that the woken loop finds it at its next check.
    m_cancel = true;
    wake();
}

bool TransferSession::cancelWanted() const
{
    // Closing the program ends every download.
    return m_cancel.load() || (m_kind == Download && g_bCloseAfterTransfer.load() != 0);
}

void TransferSession::finish(int result, TransferOutcome outcome, bool succeeded)
{
    // The results are stored and a failed upload's folder is removed before the signal goes out,
    // so receivers see the final state.
    m_result = result;
    m_outcome = outcome;
    m_succeeded = succeeded;
    if (m_kind == Upload && !succeeded)
        RemoveUploadFolder(m_uploadFolder);
    emit ended(result, outcome.caption, outcome.message, succeeded);
}

void TransferSession::run()
{
    const bool download = m_kind == Download;
    const CurrentSession running(this);
    // The session itself is passed as the window argument, and progressCallback casts it back to
    // wake this loop. A negative handle means that nothing was opened, so end() is not called for
    // it.
    m_handle = m_endpoint->start(this, &TransferSession::progressCallback);
    if (m_handle < 0) {
        finish(m_handle, download ? downloadStartMessage(m_handle) : uploadStartMessage(m_handle), false);
        return;
    }
    int result = 0;
    int total = 0;
    int lastSub = -1;
    int lastResult = -1;
    QString status;
    for (;;) {
        // Checked between cycles, so a cancel waits for a running cycle to return. It is reported
        // with the result of the last cycle, 0 if none has run.
        if (cancelWanted()) {
            m_endpoint->end(m_handle);
            ++m_endCalls;
            finish(result, {CaptionWarning, download ? TransferText::DownloadCancelled : TransferText::UploadCancelled},
                   false);
            return;
        }
        // If the lock is held elsewhere for longer than 1 ms, this round goes without a cycle:
        // result keeps its value and a cancel is still noticed.
        if (m_cycleLock.try_lock_for(1ms)) {
            // The cycle gets a copy, so that lastSub still holds the old value for the comparison;
            // progress is emitted only when the result or the sub value has changed.
            int sub = lastSub;
            result = m_endpoint->cycle(m_handle, &total, &status, &sub, m_windowFlags.load());
            m_cycleLock.unlock();
            if (result >= 0 && (sub != lastSub || result != lastResult)) {
                lastSub = sub;
                lastResult = result;
                emit progress(result, total, status, sub);
            }
        }
        if (result < 0) {
            m_endpoint->end(m_handle);
            ++m_endCalls;
            finish(result, download ? downloadCycleMessage(result) : uploadCycleMessage(result), false);
            return;
        }
        // The test for a positive result keeps 0 of 0, before a total is known, from counting as
        // finished; 200 of 200 ends the transfer.
        if (result > 0 && result >= total) {
            m_endpoint->end(m_handle);
            ++m_endCalls;
            // Set before finish(), so that the flag already stands when receivers of ended run.
            if (download)
                g_bTransferFinished = 1;
            finish(result, {CaptionWarning, download ? TransferText::Downloaded : TransferText::Uploaded}, true);
            return;
        }
        std::unique_lock lock(m_wakeLock);
        // Pauses for about 1 ms at most; a wake ends the pause early, and one that came during the
        // cycle skips it. Clearing the flag afterwards makes several wakes count as one.
        m_wake.wait_for(lock, 1ms, [this] { return m_woken; });
        m_woken = false;
    }
}
