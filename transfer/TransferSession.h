#pragma once
// One download or upload as its worker thread drives it: the device library's start entry,
// then its cycle entry until the position reaches the total, an error or a cancel. After
// each cycle the worker waits at most 1 ms; the library's progress callback (from any
// thread) only wakes it. Progress and the end reach the progress window as queued signals.
#include "TransferResults.h"
#include "device_api.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class CDeviceDll;

// The three entries of one transfer kind.
class TransferEndpoint {
public:
    virtual ~TransferEndpoint() = default;
    virtual int start(void* progressWindow, DeviceProgressFn progress) = 0;
    virtual int cycle(int handle, int* total, QString* statusText, int* subPosition, int windowFlags) = 0;
    virtual void end(int handle) = 0;
};

std::unique_ptr<TransferEndpoint> makeDownloadEndpoint(CDeviceDll* device, const sDownloadParams& params,
                                                       const QString& projectFolder);
std::unique_ptr<TransferEndpoint> makeUploadEndpoint(CDeviceDll* device, const sUploadParams& params,
                                                     const QString& targetFolder);

// Deletes every file of the folder (one that cannot be deleted is skipped), then the folder.
void RemoveUploadFolder(const QString& folder);

class TransferSession : public QObject {
    Q_OBJECT
public:
    enum Kind { Download, Upload };
    // Window status bits the cycle entries get.
    enum WindowFlag { Minimized = 1, MovingOrSizing = 2, SystemMenuOpen = 4, Inactive = 8 };

    TransferSession(Kind kind, std::unique_ptr<TransferEndpoint> endpoint, QString uploadFolder = QString());
    ~TransferSession() override;

    // The worker's whole run; returns when the transfer has ended. Emits ended() once.
    void run();
    // Any thread.
    void requestCancel();
    void setWindowFlags(int flags) { m_windowFlags = flags; }
    int windowFlags() const { return m_windowFlags.load(); }

    Kind kind() const { return m_kind; }
    int result() const { return m_result; }
    TransferOutcome outcome() const { return m_outcome; }
    bool succeeded() const { return m_succeeded; }
    int endCalls() const { return m_endCalls; }

    // Handed to the start entry; the library may call it from any thread.
    static void progressCallback(void* session);
    // A library asks for the progress window's attention (any thread): bring it to the
    // front, or flash it. Pointers that are no live session are ignored.
    static void requestAttention(void* session, bool flash);
    // The session whose worker runs on this thread (null elsewhere), and its cancel flag:
    // what a library's question waits on besides the answer.
    static TransferSession* current();
    const std::atomic<bool>& cancelFlag() const { return m_cancel; }
    // A library says in its own words why the transfer failed (any thread; the host
    // function "TransferFailureText"); the box that reports the failure shows it too.
    static void reportFailureText(void* session, const char* text);
    QString failureText() const;

signals:
    void progress(int result, int total, const QString& statusText, int subPosition);
    // The transfer has ended: the message to show (none when both are 0).
    void ended(int result, unsigned caption, unsigned message, bool succeeded);
    void attentionWanted(bool flash);

private:
    void wake();
    void finish(int result, TransferOutcome outcome, bool succeeded);
    bool cancelWanted() const;

    Kind m_kind;
    std::unique_ptr<TransferEndpoint> m_endpoint;
    QString m_uploadFolder;
    std::timed_mutex m_cycleLock;
    std::mutex m_wakeLock;
    std::condition_variable m_wake;
    bool m_woken = false;
    std::atomic<bool> m_cancel{false};
    std::atomic<int> m_windowFlags{0};
    int m_handle = -1;
    int m_result = 0;
    int m_endCalls = 0;
    bool m_succeeded = false;
    TransferOutcome m_outcome;
    QString m_failureText;
};

// Offers reportFailureText to the libraries.
void registerTransferFailureText();
