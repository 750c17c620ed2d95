#pragma once
// One download: its worker thread drives the transfer, its progress window lives on the
// user-interface thread. The object deletes itself when the download has ended, the
// engineer has seen its message and its slot is free again.
#include "device_api.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <memory>
#include <thread>

#include "CDownloadDlg.h"
class CVisuDoc;
class TransferSession;

class CDownloadThread : public QObject {
    Q_OBJECT
public:
    // Starts the download of the document with a copy of the block.
    static CDownloadThread* Start(CVisuDoc* document, const sDownloadParams& params);
    ~CDownloadThread() override;

    CDownloadDlg* window() const { return m_window; }
    TransferSession* session() const { return m_session.get(); }
    int slotIndex() const { return m_slot; }

signals:
    void finished();

private:
    CDownloadThread() = default;
    void workerMain();
    void exitOnGui(std::function<void()> done);

    std::unique_ptr<TransferSession> m_session;
    QPointer<CDownloadDlg> m_window;
    std::thread m_worker;
    std::atomic<bool> m_abandoned{false};
    int m_slot = -1;
};
